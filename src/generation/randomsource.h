#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

namespace generation {

// Where the card rules take their random numbers from. The generators and the security
// codes receive one, so that tests can hand in a scripted sequence.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    // A whole number drawn uniformly from low to high, both included.
    virtual int between(int low, int high) = 0;
};

// A good pseudo-random generator, seeded once from the system's random source (or from a
// given seed, for reproducible benchmarks). Used for the grids of the cards.
class SeededRandom : public RandomSource
{
public:
    SeededRandom();
    explicit SeededRandom(std::uint64_t seed);
    int between(int low, int high) override;

private:
    std::mt19937_64 m_engine;
};

// The operating system's cryptographic random source. Used for the random parts of the
// security codes, which must not be predictable from codes already printed. The bytes are
// fetched a few thousand at a time: a pass over a large bank draws millions of numbers, and
// one request to the system for each would cost more than the rest of the pass.
class SecureRandom : public RandomSource
{
public:
    SecureRandom();
    int between(int low, int high) override;

private:
    std::uint32_t next();
    std::array<std::uint32_t, 1024> m_words{};
    std::size_t m_used = 1024;
};

} // namespace generation
