#include "platform/userplaces.h"

#include <QDir>
#include <QStorageInfo>

namespace platform {

namespace {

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

} // namespace

QStringList userPlaces(bool writableOnly, const QString& home, const QList<MountedVolume>& mounted)
{
    QStringList volumes;
    for (const MountedVolume& v : mounted) {
        if (!v.ready || (writableOnly && v.readOnly))
            continue;
        const QString root = QDir::fromNativeSeparators(v.root);
        if (!isSystemVolume(root) && !volumes.contains(root))
            volumes << root;
    }
    volumes.sort();
    QStringList places{home};
    for (const QString& root : std::as_const(volumes))
        if (!places.contains(root))
            places << root;
    return places;
}

QStringList userPlaces(bool writableOnly)
{
    QList<MountedVolume> mounted;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid())
            mounted << MountedVolume{v.rootPath(), v.isReady(), v.isReadOnly()};
    return userPlaces(writableOnly, QDir::homePath(), mounted);
}

} // namespace platform
