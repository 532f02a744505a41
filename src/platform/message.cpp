/*
 * Holds the program's title, the caption of plain notices, in one file-local string that callers
 * replace and read back.
 */
#include "platform/message.h"

namespace platform::messages {

namespace {
// Stays at this default until setApplicationCaption runs; each later call overwrites it.
QString g_appCaption = QStringLiteral("ValtreMonia 6.0");
} // namespace

void setApplicationCaption(const QString& caption)
{
    g_appCaption = caption;
}

QString applicationCaption()
{
    return g_appCaption;
}

} // namespace platform::messages
