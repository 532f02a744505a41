/*
 * Holds an override of the program folder; until one is set, the executable's folder is returned.
 */
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {
QString g_programFolder;
}

QString programFolder()
{
    // An empty folder, set or cleaned, falls back to the executable's.
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

void setProgramFolder(const QString& folder)
{
    g_programFolder = QDir::cleanPath(folder);
}

} // namespace platform
