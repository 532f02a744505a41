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

QStringList userPlaces(bool writableOnly)
{
    QStringList volumes;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady() || (writableOnly && v.isReadOnly()))
            continue;
        const QString root = QDir::fromNativeSeparators(v.rootPath());
        if (!isSystemVolume(root) && !volumes.contains(root))
            volumes << root;
    }
    volumes.sort();
    QStringList places{QDir::homePath()};
    for (const QString& root : std::as_const(volumes))
        if (!places.contains(root))
            places << root;
    return places;
}

} // namespace platform
