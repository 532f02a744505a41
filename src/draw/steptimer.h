#pragma once

#include <QObject>
#include <QTimer>

namespace draw {

// A timer of the draw's animations (globe, falling ball, lucky draw), which are state
// machines advanced one tick at a time. An interval of 0 stops it, as the windows keep
// their timers at rest. Tests switch every such timer to manual stepping and deliver the
// ticks themselves, so that a two-second turn runs at once and in a known order.
class StepTimer : public QObject
{
    Q_OBJECT
public:
    explicit StepTimer(QObject* parent = nullptr);

    void setInterval(int ms);
    int interval() const { return m_interval; }
    bool isActive() const { return m_interval > 0; }

    // Manual stepping for every StepTimer (tests).
    static void setManual(bool manual);
    static bool manual();
    // One tick now, when the timer runs (tests).
    void fire();

Q_SIGNALS:
    void timeout();

private:
    QTimer m_timer;
    int m_interval = 0;
};

} // namespace draw
