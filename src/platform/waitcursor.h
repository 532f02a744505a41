#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

namespace platform {

// The hourglass over every window for the length of a wait or a run, put back however it
// ends. A process without windows (a tool, a test of rules) shows none.
class WaitCursor
{
public:
    WaitCursor() : m_set(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_set)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_set;
};

} // namespace platform
