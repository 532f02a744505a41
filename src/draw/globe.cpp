#include "draw/globe.h"

#include "draw/drawrandom.h"

namespace draw {

void Globe::refill()
{
    m_drawn.fill(false);
}

int Globe::draw()
{
    if (m_count >= m_total)
        return 0;
    int ball = 0;
    // A source that keeps missing (it cannot with a uniform generator) must not hang the
    // window: after many tries the first ball still in the globe is taken.
    for (int tries = 0; tries < 100000; ++tries) {
        const int candidate = randomBetween(0, m_total);
        if (candidate >= 1 && candidate <= m_total && !m_drawn[candidate]) {
            ball = candidate;
            break;
        }
    }
    for (int b = 1; ball == 0 && b <= m_total; ++b)
        if (!m_drawn[b])
            ball = b;
    if (ball == 0)
        return 0;
    m_drawn[ball] = true;
    ++m_count;
    return ball;
}

void Globe::mark(int ball)
{
    if (ball >= 1 && ball <= 75)
        m_drawn[ball] = true;
}

bool Globe::takeBack(int ball)
{
    if (!isDrawn(ball))
        return false;
    m_drawn[ball] = false;
    if (m_count > 0)
        --m_count;
    return true;
}

} // namespace draw
