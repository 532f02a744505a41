/*
 * Wraps a QTimer so that setInterval both records the interval and starts it, unless the
 * process-wide manual flag holds the QTimer stopped; fire() then ticks only while an interval is
 * set.
 */
#include "draw/steptimer.h"

namespace draw {

namespace {
bool s_manual = false;
}

StepTimer::StepTimer(QObject* parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &StepTimer::timeout);
}

void StepTimer::setInterval(int ms)
{
    m_interval = ms > 0 ? ms : 0;
    m_timer.stop();
    if (m_interval > 0 && !s_manual) {
        m_timer.setInterval(m_interval);
        m_timer.start();
    }
}

void StepTimer::setManual(bool manual)
{
    s_manual = manual;
}

bool StepTimer::manual()
{
    return s_manual;
}

void StepTimer::fire()
{
    if (m_interval > 0)
        Q_EMIT timeout();
}

} // namespace draw
