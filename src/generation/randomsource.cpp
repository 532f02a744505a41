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

std::uint32_t SecureRandom::next()
{
    if (m_used == m_words.size()) {
        randombytes_buf(m_words.data(), sizeof(m_words));
        m_used = 0;
    }
    const std::uint32_t word = m_words[m_used];
    // A word is used once and forgotten.
    m_words[m_used++] = 0;
    return word;
}

int SecureRandom::between(int low, int high)
{
    if (high <= low)
        return low;
    const std::uint32_t range = std::uint32_t(high - low) + 1;
    // Uniform over the range: words below 2^32 mod range would favour the low values and
    // are drawn again.
    const std::uint32_t below = (0u - range) % range;
    std::uint32_t word = next();
    while (word < below)
        word = next();
    return low + int(word % range);
}

} // namespace generation
