#pragma once

#include "generation/gridrules.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <vector>

namespace generation {

// A run of up to 27 grid numbers packed seven bits each, as a hash-set key: equal keys
// mean equal numbers in the same fields.
struct GridKey
{
    std::array<quint64, 3> w{};
    bool operator==(const GridKey& o) const { return w == o.w; }
};

struct GridKeyHash
{
    std::size_t operator()(const GridKey& k) const noexcept
    {
        quint64 h = k.w[0] * 0x9E3779B97F4A7C15ull;
        h ^= (k.w[1] + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2)) * 0xC2B2AE3D27D4EB4Full;
        h ^= (k.w[2] + 0x165667B19E3779F9ull + (h << 6) + (h >> 2)) * 0x9E3779B97F4A7C15ull;
        return std::size_t(h ^ (h >> 31));
    }
};

// The 64-bit fingerprint of a key (never 0): GridKeyHash mixed once more, so that every
// bit depends on every field.
inline quint64 gridKeyFingerprint(const GridKey& k)
{
    quint64 h = GridKeyHash()(k);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h ? h : 1;
}

// The slot count of an open-addressing table for `n` entries: a power of two, at most
// about two thirds full.
inline std::size_t gridKeySlotsFor(std::size_t n)
{
    return std::bit_ceil(std::max<std::size_t>(16, n + n / 2));
}

// The keys already taken, as their fingerprints in one flat array (open addressing,
// linear probing): eight bytes a key, a lookup touches one cache line and an insertion
// allocates nothing until the set grows. Two keys that share a fingerprint (about one
// chance in 2^64 per pair) read as equal, so the only effect is that a free key is, very
// rarely, taken for a used one and drawn again: a used key is never taken for a free one.
class GridKeySet
{
public:
    // Makes room for `n` keys in all.
    void reserve(std::size_t n)
    {
        if (gridKeySlotsFor(n) > m_slots.size())
            rehash(gridKeySlotsFor(n));
    }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    std::size_t count(const GridKey& k) const
    {
        if (m_slots.empty())
            return 0;
        const quint64 f = gridKeyFingerprint(k);
        for (std::size_t i = f & m_mask;; i = (i + 1) & m_mask) {
            if (m_slots[i] == f)
                return 1;
            if (m_slots[i] == 0)
                return 0;
        }
    }

    // True when the key was not in the set yet.
    bool insert(const GridKey& k) { return insertFingerprint(gridKeyFingerprint(k)); }
    // The same for a key given by its fingerprint (gridKeyFingerprint).
    bool insertFingerprint(quint64 f)
    {
        if ((m_size + 1) * 3 > m_slots.size() * 2)
            rehash(std::max<std::size_t>(16, m_slots.size() * 2));
        for (std::size_t i = f & m_mask;; i = (i + 1) & m_mask) {
            if (m_slots[i] == f)
                return false;
            if (m_slots[i] == 0) {
                m_slots[i] = f;
                ++m_size;
                return true;
            }
        }
    }

private:
    void rehash(std::size_t slotCount)
    {
        std::vector<quint64> old = std::move(m_slots);
        m_slots.assign(slotCount, 0);
        m_mask = slotCount - 1;
        for (quint64 f : old) {
            if (f == 0)
                continue;
            std::size_t i = f & m_mask;
            while (m_slots[i] != 0)
                i = (i + 1) & m_mask;
            m_slots[i] = f;
        }
    }

    std::vector<quint64> m_slots; // 0: free
    std::size_t m_mask = 0;
    std::size_t m_size = 0;
};

// Keys that may repeat, each with a nonzero value, kept as GridKeySet keeps them: a
// lookup yields the values of its key and, very rarely, of another key with the same
// fingerprint, so the caller confirms every value it is given.
class GridKeyMultiMap
{
public:
    void reserve(std::size_t n)
    {
        if (gridKeySlotsFor(n) > m_slots.size())
            rehash(gridKeySlotsFor(n));
    }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    void insert(const GridKey& k, quint32 value) { insertFingerprint(gridKeyFingerprint(k), value); }
    // The same for a key given by its fingerprint (gridKeyFingerprint).
    void insertFingerprint(quint64 f, quint32 value)
    {
        Q_ASSERT(value != 0);
        if ((m_size + 1) * 3 > m_slots.size() * 2)
            rehash(std::max<std::size_t>(16, m_slots.size() * 2));
        place(f, value);
        ++m_size;
    }

    // Calls `f(value)` for the values stored under `k` until it returns true; true then.
    template <typename F> bool anyOf(const GridKey& k, F&& f) const
    {
        if (m_slots.empty())
            return false;
        const quint64 h = gridKeyFingerprint(k);
        const auto tag = quint32(h >> 32);
        for (std::size_t i = h & m_mask; m_slots[i].value != 0; i = (i + 1) & m_mask)
            if (m_slots[i].tag == tag && f(m_slots[i].value))
                return true;
        return false;
    }

private:
    struct Entry
    {
        quint32 tag = 0;   // high half of the fingerprint
        quint32 value = 0; // 0: free slot
        quint32 low = 0;   // low half, for placing the entry again when the table grows
    };
    void place(quint64 h, quint32 value)
    {
        std::size_t i = h & m_mask;
        while (m_slots[i].value != 0)
            i = (i + 1) & m_mask;
        m_slots[i] = {quint32(h >> 32), value, quint32(h)};
    }
    void rehash(std::size_t slotCount)
    {
        std::vector<Entry> old = std::move(m_slots);
        m_slots.assign(slotCount, Entry());
        m_mask = slotCount - 1;
        for (const Entry& e : old)
            if (e.value != 0)
                place((quint64(e.tag) << 32) | e.low, e.value);
    }

    std::vector<Entry> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_size = 0;
};

// The key of fields first..last (1-based, inclusive) of a grid.
inline GridKey keyOf(const Grid& g, int first, int last)
{
    GridKey k;
    for (int i = first, pos = 0; i <= last; ++i, ++pos)
        k.w[std::size_t(pos / 9)] |= quint64(g[i - 1] & 0x7F) << (7 * (pos % 9));
    return k;
}

inline GridKey keyOf(const Grid& g, const FieldSpan& span)
{
    return keyOf(g, span.first, span.last);
}

// A nonzero 32-bit tag of a whole grid. Two grids with the same numbers in the same fields
// have the same tag; two different grids share one about once in 2^32 comparisons, and
// then the newer grid is merely drawn again: an equal grid is never taken for a new one.
inline quint32 gridTag(const Grid& g)
{
    const quint64 f = gridKeyFingerprint(keyOf(g, 1, g.size));
    const auto tag = quint32(f ^ (f >> 32));
    return tag ? tag : 1;
}

} // namespace generation
