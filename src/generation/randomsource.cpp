#include "generation/randomsource.h"

#include <QRandomGenerator>
#include <sodium.h>
#include <stdexcept>

namespace generation {

SeededRandom::SeededRandom() : m_engine(QRandomGenerator::system()->generate64()) {}

SeededRandom::SeededRandom(std::uint64_t seed) : m_engine(seed) {}

int SeededRandom::between(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(m_engine);
}

SecureRandom::SecureRandom()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

int SecureRandom::between(int low, int high)
{
    if (high <= low)
        return low;
    return low + int(randombytes_uniform(std::uint32_t(high - low) + 1));
}

} // namespace generation
