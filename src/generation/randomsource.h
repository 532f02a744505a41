#pragma once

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
// security codes, which must not be predictable from codes already printed.
class SecureRandom : public RandomSource
{
public:
    SecureRandom();
    int between(int low, int high) override;
};

} // namespace generation
