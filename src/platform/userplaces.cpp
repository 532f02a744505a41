#include "platform/userplaces.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStorageInfo>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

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

namespace {

// The number of the device that holds `path` (links followed), or 0 where it cannot be read.
quint64 deviceOf(const QString& path)
{
#ifdef Q_OS_WIN
    const QStorageInfo volume(path);
    return volume.isValid() ? qHash(volume.device()) | 1 : 0;
#else
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return static_cast<quint64>(st.st_dev);
#endif
}

} // namespace

QList<MountedVolume> mountedVolumes()
{
    QList<MountedVolume> mounted;
    bool listed = false;
    {
        const QMutexLocker lock(&g_testVolumesLock);
        if (g_testVolumes) {
            mounted = *g_testVolumes;
            listed = true;
        }
    }
    if (!listed)
        for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
            if (v.isValid())
                mounted << MountedVolume{v.rootPath(), v.isReady(), v.isReadOnly()};
    // The device mounted at each folder, as the system tells it now: a volume mounted again at
    // the same folder is another device.
    for (MountedVolume& v : mounted)
        if (v.device == 0 && v.ready)
            v.device = deviceOf(v.root);
    return mounted;
}

void setMountedVolumesForTesting(const std::optional<QList<MountedVolume>>& volumes)
{
    const QMutexLocker lock(&g_testVolumesLock);
    g_testVolumes = volumes;
}

namespace {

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

namespace {

// A folder as the file system resolves it and the device that holds it: links followed, so
// that a link into a drive is known as a folder of the drive. A folder that does not exist
// (typed before it is made) is where its nearest existing folder is, its own names following.
struct Location
{
    QString path;
    quint64 device = 0;
};

Location locationOf(const QString& folder)
{
    QString path = QFileInfo(cleaned(folder)).absoluteFilePath();
    QStringList names;
    for (;;) {
        const QFileInfo info(path);
        if (const QString real = info.canonicalFilePath(); !real.isEmpty()) {
            names.prepend(real);
            return {QDir::cleanPath(names.join(QLatin1Char('/'))), deviceOf(real)};
        }
        const QString parent = info.absolutePath();
        if (parent == path || info.fileName().isEmpty())
            return {cleaned(folder), 0};
        names.prepend(info.fileName());
        path = parent;
    }
}

// A volume's mount folder as the file system resolves it.
QString realRoot(const QString& root)
{
    const QString real = QFileInfo(root).canonicalFilePath();
    return real.isEmpty() ? cleaned(root) : real;
}

} // namespace

WritePlace WritePlace::of(const QString& folder)
{
    WritePlace place(folder);
    if (folder.trimmed().isEmpty())
        return place;
    const Location location = locationOf(folder);
    QString holder;
    for (const MountedVolume& v : mountedVolumes()) {
        const QString root = realRoot(v.root);
        if (v.ready && holds(root, location.path) && (holder.isEmpty() || root.size() > holder.size())) {
            holder = root;
            place.drive = cleaned(v.root);
            place.volumeDevice = v.device;
        }
    }
    if (!place.drive.isEmpty())
        place.device = location.device;
    return place;
}

QString driveGoneReason(const WritePlace& place, const QString& landed)
{
    if (place.drive.isEmpty())
        return {};
    bool mounted = false;
    for (const MountedVolume& v : mountedVolumes())
        if (v.ready && cleaned(v.root) == place.drive &&
            (v.device == 0 || place.volumeDevice == 0 || v.device == place.volumeDevice))
            mounted = true;
    // The folder, and the one the writer made or opened in it, on the device the folder was
    // chosen on: the mount folder of a drive pulled out is on this computer's disk.
    if (mounted && locationOf(place.folder).device != place.device)
        mounted = false;
    if (mounted && !landed.isEmpty() && (deviceOf(landed) != place.device || !QFileInfo(landed).isDir()))
        mounted = false;
    if (mounted)
        return {};
    return QStringLiteral("a unidade %1 não está mais conectada a este computador neste local (o pen drive "
                          "pode ter sido retirado, ou conectado de novo em outro local)")
        .arg(QDir::toNativeSeparators(place.drive));
}

void PlaceChoice::choose(const QString& folder)
{
    if (!m_place || m_place->folder != folder)
        m_place = WritePlace::of(folder);
}

WritePlace PlaceChoice::place(const QString& folder)
{
    choose(folder);
    return *m_place;
}

} // namespace platform
