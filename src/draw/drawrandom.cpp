/*
 * Gives every draw one generator for the whole process, seeded once from the system generator,
 * unless a test installs its own source; both live in function-local statics.
 */
#include "draw/drawrandom.h"

#include <QRandomGenerator>

namespace draw {

namespace {

RandomSource& source()
{
    static RandomSource s;
    return s;
}

QRandomGenerator& generator()
{
    static QRandomGenerator g(QRandomGenerator::system()->generate());
    return g;
}

} // namespace

int randomBetween(int low, int high)
{
    // Reversed bounds give low.
    if (high < low)
        return low;
    if (source())
        return source()(low, high);
    return int(generator().bounded(qint64(low), qint64(high) + 1));
}

void setRandomSource(RandomSource s)
{
    source() = std::move(s);
}

} // namespace draw
