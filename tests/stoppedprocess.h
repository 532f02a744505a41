#pragma once

// The state of a child process as the system holds it (Linux's /proc), for a test that stops
// a child or lets one stop itself: a signal that continues it (SIGCONT) is lost when it comes
// before the stop, and the child then stays stopped for good. So the test waits for the stop
// itself, never for a time.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

namespace testsupport {

// The state letter of process `pid` ("R", "S", "T" for stopped, "t" stopped by a tracer,
// "Z" ended and not yet waited for ...); empty when there is no such process.
inline QByteArray processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return {};
    // After the name in parentheses, which may itself hold spaces and parentheses.
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1);
}

// Whether every thread of process `pid` is stopped. A process stops whole: one thread seen
// stopped alone may be a traced thread its tracer holds for a moment (a signal it is about to
// pass on, SIGSTOP among them), while the stop itself has not come yet.
inline bool wholeProcessStopped(qint64 pid)
{
    const QStringList threads =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return false;
    for (const QString& thread : threads) {
        QFile stat(QStringLiteral("/proc/%1/task/%2/stat").arg(pid).arg(thread));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const QByteArray state = line.mid(line.lastIndexOf(')') + 2, 1);
        if (state != "T" && state != "t")
            return false;
    }
    return true;
}

// Waits until process `pid` is stopped, every thread of it (by a signal, its own or
// another's, or by its tracer); false when it ended or `ms` passed first. The bound only
// keeps a broken run from hanging: on a busy machine a stop may come late, and it is waited
// for.
inline bool waitUntilStopped(qint64 pid, int ms = 120000)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        if (wholeProcessStopped(pid))
            return true;
        const QByteArray state = processState(pid);
        if (state.isEmpty() || state == "Z" || state == "X" || deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
}

} // namespace testsupport
