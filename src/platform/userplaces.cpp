#include "platform/userplaces.h"

#include "platform/durablefile.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QSocketNotifier>
#include <QStorageInfo>
#include <QTimer>
#include <cerrno>
#include <memory>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif
#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <poll.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

QMutex g_testVolumesLock;
std::optional<QList<MountedVolume>> g_testVolumes;
// The watches alive, told at once when a test puts its own list in place.
QList<QPointer<MountWatch>> g_watches;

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

// One line of the table of mounts. What costs a call to the system (whether the volume answers,
// the device mounted there) is asked only of the volumes a question is about, at each ask.
struct MountEntry
{
    QString root;
    bool readOnly = false;
    std::optional<bool> ready; // as a test or the system's list told it; else asked
    quint64 device = 0;        // as a test told it; else asked
    bool listedByTest = false;
};
using MountEntries = std::shared_ptr<const QList<MountEntry>>;

#ifdef Q_OS_LINUX

// A mount folder as the table writes it: a blank, a tab, a line break and a backslash as
// three octal digits after a backslash.
QString mountFolder(const QByteArray& field)
{
    QByteArray path;
    path.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = false;
            const int code = digits.toInt(&ok, 8);
            if (ok && digits.size() == 3) {
                path += char(code);
                i += 3;
                continue;
            }
        }
        path += field[i];
    }
    return QFile::decodeName(path);
}

QList<MountEntry> parseMountInfo(const QByteArray& text)
{
    QList<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        // id parent major:minor root mount-folder options [optional fields] - type source options
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (dash < 6 || dash + 1 >= fields.size())
            continue;
        const QByteArray type = fields.value(dash + 1);
        // An automount point stands for a volume not mounted yet: asking it would mount it.
        if (type == "autofs")
            continue;
        const auto readOnly = [](const QByteArray& options) { return options.split(',').contains("ro"); };
        MountEntry e;
        e.root = mountFolder(fields[4]);
        e.readOnly = readOnly(fields[5]) || readOnly(fields.value(dash + 3));
        entries << e;
    }
    return entries;
}

// The system's table of mounts, read once per change of it: the kernel marks a file of the table
// held open as having news (POLLPRI) whenever a volume is mounted, unmounted or mounted again
// otherwise, in the mount namespace the file was opened in.
class MountTable
{
public:
    MountEntries entries()
    {
        const QMutexLocker lock(&m_lock);
        struct stat space;
        const bool known = ::stat("/proc/self/ns/mnt", &space) == 0;
        bool stale = !m_entries;
        if (m_file < 0 || !known || space.st_ino != m_space || space.st_dev != m_spaceDevice) {
            if (m_file >= 0)
                ::close(m_file);
            m_file = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
            m_space = known ? space.st_ino : 0;
            m_spaceDevice = known ? space.st_dev : 0;
            stale = true;
        } else {
            pollfd news{m_file, POLLPRI, 0};
            if (::poll(&news, 1, 0) != 0)
                stale = true;
        }
        if (m_file < 0)
            return std::make_shared<const QList<MountEntry>>(fromQt());
        if (stale) {
            QByteArray text;
            bool read = ::lseek(m_file, 0, SEEK_SET) == 0;
            char buffer[65536];
            for (ssize_t n = 0; read;) {
                n = ::read(m_file, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    read = n == 0;
                    break;
                }
                text.append(buffer, n);
            }
            if (!read) {
                // A file that cannot be read again is opened again at the next ask.
                ::close(m_file);
                m_file = -1;
                return std::make_shared<const QList<MountEntry>>(fromQt());
            }
            m_entries = std::make_shared<const QList<MountEntry>>(parseMountInfo(text));
        }
        return m_entries;
    }

    static QList<MountEntry> fromQt()
    {
        QList<MountEntry> entries;
        for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
            if (v.isValid())
                entries << MountEntry{v.rootPath(), v.isReadOnly(), v.isReady()};
        return entries;
    }

private:
    QMutex m_lock;
    int m_file = -1;
    ino_t m_space = 0;
    dev_t m_spaceDevice = 0;
    MountEntries m_entries;
};

#endif

bool testVolumesListed()
{
    const QMutexLocker lock(&g_testVolumesLock);
    return g_testVolumes.has_value();
}

MountEntries currentEntries()
{
    {
        const QMutexLocker lock(&g_testVolumesLock);
        if (g_testVolumes) {
            QList<MountEntry> entries;
            for (const MountedVolume& v : *g_testVolumes)
                entries << MountEntry{v.root, v.readOnly, v.ready, v.device, true};
            return std::make_shared<const QList<MountEntry>>(entries);
        }
    }
#ifdef Q_OS_LINUX
    static MountTable table;
    return table.entries();
#else
    QList<MountEntry> entries;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid())
            entries << MountEntry{v.rootPath(), v.isReadOnly(), v.isReady()};
    return std::make_shared<const QList<MountEntry>>(entries);
#endif
}

// Whether the volume answers: listed ready, or its file system tells its size (a volume of no
// size stands for none, as a place to write).
bool isReady(const MountEntry& e)
{
    if (e.ready)
        return *e.ready;
#ifdef Q_OS_LINUX
    struct statfs space;
    if (::statfs(QFile::encodeName(e.root).constData(), &space) != 0)
        return false;
    return space.f_blocks > 0 || e.root == QLatin1String("/");
#else
    return QStorageInfo(e.root).isReady();
#endif
}

// The device mounted at the volume's folder, as the system tells it now: a volume mounted again
// at the same folder is another device.
quint64 deviceOfEntry(const MountEntry& e)
{
    return e.device != 0 ? e.device : deviceOf(e.root);
}

// The mount at the volume's folder, as the system tells it now: its device and, where the
// system numbers its mounts once for all (Linux 6.8 on), the mount itself. A pen pulled out
// and plugged in again is another mount though the system may give it the device number it
// had, and so is another pen given that number.
quint64 mountOfEntry(const MountEntry& e)
{
#ifdef Q_OS_LINUX
    if (!e.listedByTest) {
        constexpr unsigned kUniqueMountId = 0x4000U; // STATX_MNT_ID_UNIQUE
        struct statx seen;
        if (::statx(AT_FDCWD, QFile::encodeName(e.root).constData(), 0, STATX_BASIC_STATS | kUniqueMountId,
                    &seen) != 0)
            return 0;
        const quint64 device = quint64(makedev(seen.stx_dev_major, seen.stx_dev_minor));
        if (!(seen.stx_mask & kUniqueMountId))
            return device;
        return (quint64(seen.stx_mnt_id) << 32 ^ device) | 1;
    }
#endif
    return deviceOfEntry(e);
}

// A volume's mount folder as the file system resolves it; the system's own table names them so.
QString realRoot(const MountEntry& e)
{
    if (!e.listedByTest)
        return cleaned(e.root);
    const QString real = QFileInfo(e.root).canonicalFilePath();
    return real.isEmpty() ? cleaned(e.root) : real;
}

QStringList placesAmong(bool writableOnly, const QString& home, const QList<MountEntry>& mounted,
                        bool leaveSystemOut)
{
    QStringList volumes;
    for (const MountEntry& v : mounted) {
        if (writableOnly && v.readOnly)
            continue;
        const QString root = QDir::fromNativeSeparators(v.root);
        if ((leaveSystemOut && isSystemVolume(root)) || volumes.contains(root) || !isReady(v))
            continue;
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
    QList<MountEntry> entries;
    for (const MountedVolume& v : volumes)
        entries << MountEntry{v.root, v.readOnly, v.ready, v.device, true};
    return placesAmong(writableOnly, home, entries, true);
}

QStringList userPlaces(bool writableOnly)
{
    // A test's own volumes stand for the user's drives, though their folders lie among the
    // system's (see setMountedVolumesForTesting).
    const bool testing = testVolumesListed();
    return placesAmong(writableOnly, QDir::homePath(), *currentEntries(), !testing);
}

QList<MountedVolume> mountedVolumes()
{
    QList<MountedVolume> mounted;
    for (const MountEntry& e : *currentEntries()) {
        const bool ready = isReady(e);
        if (!e.listedByTest && !ready)
            continue;
        mounted << MountedVolume{e.root, ready, e.readOnly, ready ? deviceOfEntry(e) : e.device};
    }
    return mounted;
}

void setMountedVolumesForTesting(const std::optional<QList<MountedVolume>>& volumes)
{
    QList<QPointer<MountWatch>> watches;
    {
        const QMutexLocker lock(&g_testVolumesLock);
        g_testVolumes = volumes;
        watches = g_watches;
    }
    // Told as the system's notice is: when the event loop next runs.
    for (const QPointer<MountWatch>& watch : std::as_const(watches))
        if (watch)
            QMetaObject::invokeMethod(watch, &MountWatch::changed, Qt::QueuedConnection);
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

WritePlace placeAt(const QString& folder, const Location& location, const QList<MountEntry>& entries)
{
    WritePlace place(folder);
    // The deepest volume that holds the folder and answers; of two mounted at one folder, the
    // later, which hides the earlier.
    const MountEntry* found = nullptr;
    QList<const MountEntry*> candidates;
    for (const MountEntry& v : entries)
        if (holds(realRoot(v), location.path))
            candidates << &v;
    std::stable_sort(candidates.begin(), candidates.end(), [](const MountEntry* a, const MountEntry* b) {
        return realRoot(*a).size() > realRoot(*b).size();
    });
    for (qsizetype i = 0; i < candidates.size() && !found; ++i) {
        // Of the volumes at the deepest folder that holds it, the last listed.
        qsizetype last = i;
        while (last + 1 < candidates.size() && realRoot(*candidates[last + 1]) == realRoot(*candidates[i]))
            ++last;
        for (qsizetype j = last; j >= i && !found; --j)
            if (isReady(*candidates[j]))
                found = candidates[j];
        i = last;
    }
    if (!found)
        return place;
    place.drive = cleaned(found->root);
    place.volumeDevice = mountOfEntry(*found);
    place.device = location.device;
    return place;
}

} // namespace

WritePlace WritePlace::of(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return WritePlace(folder);
    return placeAt(folder, locationOf(folder), *currentEntries());
}

QString driveGoneReason(const WritePlace& place, const QString& landed)
{
    if (place.drive.isEmpty())
        return {};
    const auto gone = [&place] {
        return QStringLiteral("a unidade %1 não está mais conectada a este computador neste local (o pen "
                              "drive pode ter sido retirado, ou conectado de novo em outro local)")
            .arg(QDir::toNativeSeparators(place.drive));
    };
    const MountEntries entries = currentEntries();
    bool mounted = false;
    for (const MountEntry& v : *entries) {
        if (mounted || cleaned(v.root) != place.drive || !isReady(v))
            continue;
        const quint64 device = mountOfEntry(v);
        mounted = device == 0 || place.volumeDevice == 0 || device == place.volumeDevice;
    }
    if (!mounted)
        return gone();
    // The folder, and the one the writer made or opened in it, on the device the folder was
    // chosen on: the mount folder of a drive pulled out is on this computer's disk.
    const Location location = locationOf(place.folder);
    bool moved = location.device != place.device;
    if (!moved && !landed.isEmpty() && (deviceOf(landed) != place.device || !QFileInfo(landed).isDir()))
        moved = true;
    if (!moved)
        return {};
    // A volume mounted since inside the drive (a pen plugged in at a folder of this computer's
    // disk) holds the folder now: the drive chosen on is still there, and is not told as gone.
    const QString holder = placeAt(place.folder, location, *entries).drive;
    if (holder.isEmpty() || holder == place.drive || !holds(place.drive, holder))
        return gone();
    return QStringLiteral("a pasta %1 passou a ser da unidade %2, conectada depois que a pasta foi escolhida")
        .arg(QDir::toNativeSeparators(place.folder), QDir::toNativeSeparators(holder));
}

QString removeOffTheDrive(const QStringList& written, const QStringList& made)
{
    QStringList left;
    QStringList entries = written;
    for (auto folder = made.crbegin(); folder != made.crend(); ++folder)
        entries << *folder;
    for (const QString& path : std::as_const(entries)) {
        const QFileInfo entry(path);
        if (!entry.exists() && !entry.isSymLink())
            continue;
        if (const int error = removeEntry(path); error != 0 && error != ENOENT)
            left << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(path), refusalText(error));
    }
    return left.join(QStringLiteral("; "));
}

QStringList PlaceChoice::offer(bool writableOnly)
{
    const QStringList places = userPlaces(writableOnly);
    offered(places);
    return places;
}

void PlaceChoice::offered(const QStringList& places)
{
    const MountEntries entries = currentEntries();
    for (const QString& place : places) {
        const QString folder = cleaned(place);
        for (const MountEntry& v : *entries)
            if (cleaned(v.root) == folder && isReady(v)) {
                WritePlace drive(folder);
                drive.drive = folder;
                drive.volumeDevice = mountOfEntry(v);
                remember(drive);
                break;
            }
    }
}

void PlaceChoice::remember(const WritePlace& place)
{
    if (place.drive.isEmpty())
        return;
    for (Drive& d : m_drives)
        if (d.root == place.drive) {
            d.device = place.volumeDevice;
            return;
        }
    const QString real = QFileInfo(place.drive).canonicalFilePath();
    m_drives << Drive{place.drive, real.isEmpty() ? place.drive : real, place.volumeDevice};
}

PlaceChoice::Judged PlaceChoice::judge(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return {WritePlace(folder), false};
    const Location location = locationOf(folder);
    const MountEntries entries = currentEntries();
    const WritePlace now = placeAt(folder, location, *entries);
    QString nowRoot;
    for (const MountEntry& v : *entries)
        if (cleaned(v.root) == now.drive)
            nowRoot = realRoot(v);
    // A drive known in this chooser's life, holding the folder deeper than any volume mounted
    // now: not mounted there now.
    const Drive* known = nullptr;
    for (const Drive& d : m_drives)
        if (holds(d.real, location.path) && (nowRoot.isEmpty() || (d.real.size() > nowRoot.size())) &&
            (!known || d.real.size() > known->real.size()))
            known = &d;
    if (!known)
        return {now, false};
    WritePlace gone(folder);
    gone.drive = known->root;
    gone.volumeDevice = known->device;
    gone.device = known->device;
    return {gone, true};
}

void PlaceChoice::choose(const QString& folder)
{
    const Judged judged = judge(folder);
    m_place = judged.place;
    m_chosenAbsent = judged.absent;
    if (!judged.absent)
        remember(judged.place);
}

WritePlace PlaceChoice::place(const QString& folder)
{
    if (!m_place || m_place->folder != folder) {
        choose(folder);
        return *m_place;
    }
    const Judged now = judge(folder);
    // Chosen while its drive was not mounted: as the mounts are now.
    if (m_chosenAbsent)
        return now.place;
    // A drive mounted at the folder since it was chosen on a volume that holds that drive's
    // folder (this computer's disk, where the pen was not in yet): the folder is that drive's.
    if (!now.place.drive.isEmpty() && now.place.drive != m_place->drive &&
        (m_place->drive.isEmpty() || holds(m_place->drive, now.place.drive))) {
        if (!now.absent)
            remember(now.place);
        return now.place;
    }
    return *m_place;
}

MountWatch::MountWatch(QObject* parent) : QObject(parent)
{
    {
        const QMutexLocker lock(&g_testVolumesLock);
        g_watches.removeAll(nullptr);
        g_watches << QPointer<MountWatch>(this);
    }
#ifdef Q_OS_LINUX
    m_file = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (m_file >= 0) {
        auto* notice = new QSocketNotifier(m_file, QSocketNotifier::Exception, this);
        connect(notice, &QSocketNotifier::activated, this, [this] {
            // The notice is taken by the look of the system's poll; what changed is read by
            // whoever asks for the volumes.
            pollfd news{m_file, POLLPRI, 0};
            ::poll(&news, 1, 0);
            Q_EMIT changed();
        });
        return;
    }
#endif
    m_seen = userPlaces(false);
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MountWatch::look);
    timer->start(2000);
}

MountWatch::~MountWatch()
{
    {
        const QMutexLocker lock(&g_testVolumesLock);
        g_watches.removeAll(QPointer<MountWatch>(this));
        g_watches.removeAll(nullptr);
    }
#ifdef Q_OS_LINUX
    if (m_file >= 0)
        ::close(m_file);
#endif
}

void MountWatch::look()
{
    const QStringList now = userPlaces(false);
    if (now != m_seen) {
        m_seen = now;
        Q_EMIT changed();
    }
}

} // namespace platform
