#include "platform/folderdrives.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStorageInfo>
#include <cerrno>
#include <optional>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace platform {

namespace {

QMutex g_lock;
QHash<QString, WritePlace> g_noted;

QString cleaned(const QString& path)
{
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}

// Whether `drive` is the volume of the system itself, which holds the program's own disk.
bool isSystemDisk(const QString& drive)
{
    return QDir::cleanPath(drive) == QDir::cleanPath(QStorageInfo::root().rootPath());
}

// The system's error number for a look at `path`; 0 when it answers.
int lookError(const QString& path)
{
#ifdef Q_OS_WIN
    return QFileInfo::exists(path) ? 0 : ENOENT;
#else
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? 0 : errno;
#endif
}

bool saysDeviceGone(int error)
{
    return error == ENODEV || error == ENXIO || error == EIO;
}

} // namespace

void noteFolderDrive(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return;
    const WritePlace place = WritePlace::of(folder);
    const QMutexLocker lock(&g_lock);
    g_noted.insert(cleaned(folder), place);
}

QString goneDriveReason(const WritePlace& place)
{
    if (place.drive.isEmpty() || isSystemDisk(place.drive))
        return {};
    if (QString reason = driveGoneReason(place); !reason.isEmpty())
        return reason;
    // A pen drive pulled out while the system still lists its volume: the system answers for
    // its folders that the device is gone, or cannot be read.
    const int folderError = lookError(place.folder);
    const int driveError = folderError == ENOENT ? lookError(place.drive) : 0;
    const bool gone = saysDeviceGone(folderError) || saysDeviceGone(driveError) || driveError == ENOENT;
    if (!gone)
        return {};
    return QStringLiteral("a unidade %1 não responde mais a este computador (o pen drive pode ter sido "
                          "retirado, ou estar com defeito)")
        .arg(QDir::toNativeSeparators(place.drive));
}

QString goneDriveOf(const QString& path)
{
    if (path.trimmed().isEmpty())
        return {};
    QString at = cleaned(path);
    std::optional<WritePlace> place;
    {
        const QMutexLocker lock(&g_lock);
        if (g_noted.isEmpty())
            return {};
        // The deepest noted folder that holds the path: the path itself, then each folder above.
        for (;;) {
            if (const auto it = g_noted.constFind(at); it != g_noted.constEnd()) {
                place = it.value();
                break;
            }
            const QString up = QFileInfo(at).absolutePath();
            if (up == at || up.isEmpty())
                break;
            at = up;
        }
    }
    return place ? goneDriveReason(*place) : QString();
}

} // namespace platform
