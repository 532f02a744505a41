#pragma once

#include "generation/gridrules.h"

#include <QtGlobal>
#include <array>
#include <cstddef>
#include <unordered_set>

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

using GridKeySet = std::unordered_set<GridKey, GridKeyHash>;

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

} // namespace generation
