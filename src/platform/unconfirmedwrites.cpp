#include "platform/unconfirmedwrites.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <atomic>

namespace platform {

namespace {

QMutex g_lock;
QStringList g_waiting;
// Read without the lock by the boundaries that ask after every handler.
std::atomic<bool> g_any{false};

} // namespace

void noteUnconfirmedWrite(const QString& text)
{
    const QMutexLocker lock(&g_lock);
    if (!g_waiting.contains(text))
        g_waiting.append(text);
    g_any = true;
}

bool unconfirmedWritesWaiting()
{
    return g_any.load();
}

QString takeUnconfirmedWrites()
{
    if (!g_any.load())
        return QString();
    const QMutexLocker lock(&g_lock);
    const QString text = g_waiting.join(QStringLiteral("\n\n"));
    g_waiting.clear();
    g_any = false;
    return text;
}

} // namespace platform
