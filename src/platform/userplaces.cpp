#include "platform/userplaces.h"

#include <QDir>
#include <QMutex>
#include <QStorageInfo>

namespace platform {

namespace {

QMutex g_testVolumesLock;
std::optional<QList<MountedVolume>> g_testVolumes;

// A folder as the places name it: Qt's separators, no trailing one but the root's.
QString cleaned(const QString& folder)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

bool isSystemVolume(const QString& root)
{
#ifdef Q_OS_WIN
    Q_UNUSED(root);
    return false;
#else
    // The system's root holds the system, not the user's files: even where it can be
    // written (run as root) it is no place for an export, a backup or a transfer.
    if (root == QLatin1String("/"))
        return true;
    static const QStringList system = {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var", "/tmp"};
    if (root.startsWith(QLatin1String("/run/media/")))
        return false;
    for (const QString& folder : system)
        if (root == folder || root.startsWith(folder + QLatin1Char('/')))
            return true;
    return false;
#endif
}

QStringList placesAmong(bool writableOnly, const QString& home, const QList<MountedVolume>& mounted,
                        bool leaveSystemOut)
{
    QStringList volumes;
    for (const MountedVolume& v : mounted) {
        if (!v.ready || (writableOnly && v.readOnly))
            continue;
        const QString root = QDir::fromNativeSeparators(v.root);
        if (!(leaveSystemOut && isSystemVolume(root)) && !volumes.contains(root))
            volumes << root;
    }
    volumes.sort();
    QStringList places{home};
    for (const QString& root : std::as_const(volumes))
        if (!places.contains(root))
            places << root;
    return places;
}

} // namespace

QStringList userPlaces(bool writableOnly, const QString& home, const QList<MountedVolume>& volumes)
{
    return placesAmong(writableOnly, home, volumes, true);
}

QStringList userPlaces(bool writableOnly)
{
    {
        const QMutexLocker lock(&g_testVolumesLock);
        if (g_testVolumes)
            return placesAmong(writableOnly, QDir::homePath(), *g_testVolumes, false);
    }
    return userPlaces(writableOnly, QDir::homePath(), mountedVolumes());
}

QList<MountedVolume> mountedVolumes()
{
    {
        const QMutexLocker lock(&g_testVolumesLock);
        if (g_testVolumes)
            return *g_testVolumes;
    }
    QList<MountedVolume> mounted;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid())
            mounted << MountedVolume{v.rootPath(), v.isReady(), v.isReadOnly()};
    return mounted;
}

void setMountedVolumesForTesting(const std::optional<QList<MountedVolume>>& volumes)
{
    const QMutexLocker lock(&g_testVolumesLock);
    g_testVolumes = volumes;
}

namespace {

// Whether a volume is mounted at `root` now, ready: known by the system's list of mounts, not
// by a folder being there (the mount folder of a pen drive pulled out stays, empty).
bool mountedAt(const QString& root, const QList<MountedVolume>& volumes)
{
    const QString wanted = cleaned(root);
    for (const MountedVolume& v : volumes)
        if (v.ready && cleaned(v.root) == wanted)
            return true;
    return false;
}

bool holds(const QString& drive, const QString& folder)
{
    const QString root = cleaned(drive);
    const QString path = cleaned(folder);
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif
    return path.compare(root, kCase) == 0 ||
           path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'), kCase);
}

} // namespace

QStringList drivesAmong(const QStringList& places)
{
    const QList<MountedVolume> volumes = mountedVolumes();
    QStringList drives;
    for (const QString& place : places)
        if (mountedAt(place, volumes))
            drives << place;
    return drives;
}

WritePlace WritePlace::among(const QString& folder, const QStringList& drives)
{
    QString drive;
    for (const QString& d : drives)
        if (holds(d, folder) && cleaned(d).size() > cleaned(drive).size())
            drive = d;
    return {folder, drive};
}

QString driveGoneReason(const WritePlace& place)
{
    if (place.drive.isEmpty() || mountedAt(place.drive, mountedVolumes()))
        return {};
    return QStringLiteral("a unidade %1 não está mais conectada a este computador (o pen drive pode ter "
                          "sido retirado)")
        .arg(QDir::toNativeSeparators(place.drive));
}

} // namespace platform
