// The cost of a folder chosen in a chooser of drives (its drive found from the mounts of the
// moment) and of one drive check (is the drive still mounted where it was chosen, asked where a
// write lands and before a write is told done), on a computer with some 500 mounts (containers,
// network shares, snaps), against the way they were found before: the whole list of volumes
// asked of Qt at every call, which reads the system's table of mounts once per volume.
//
//     bench_userplaces [mounts [rounds]]
//
// The mounts are memory file systems made in a mount namespace of the program's own, so that
// no other program sees them; it needs the right to make one (the system's administrator).

#include "platform/userplaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace before {

// The way the drive of a chosen folder and its check were found before: every call asks Qt for
// the whole list of mounted volumes, then the device of each, then the real folder of each.
using platform::MountedVolume;

quint64 deviceOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return static_cast<quint64>(st.st_dev);
}

QList<MountedVolume> mountedVolumes()
{
    QList<MountedVolume> mounted;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid())
            mounted << MountedVolume{v.rootPath(), v.isReady(), v.isReadOnly()};
    for (MountedVolume& v : mounted)
        if (v.device == 0 && v.ready)
            v.device = deviceOf(v.root);
    return mounted;
}

bool holds(const QString& root, const QString& path)
{
    return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

QString realRoot(const QString& root)
{
    const QString real = QFileInfo(root).canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(root) : real;
}

platform::WritePlace of(const QString& folder)
{
    platform::WritePlace place(folder);
    const QString path = QFileInfo(folder).canonicalFilePath();
    QString holder;
    for (const MountedVolume& v : mountedVolumes()) {
        const QString root = realRoot(v.root);
        if (v.ready && holds(root, path) && (holder.isEmpty() || root.size() > holder.size())) {
            holder = root;
            place.drive = QDir::cleanPath(v.root);
            place.volumeDevice = v.device;
        }
    }
    if (!place.drive.isEmpty())
        place.device = deviceOf(path);
    return place;
}

bool driveThere(const platform::WritePlace& place)
{
    bool mounted = false;
    for (const MountedVolume& v : mountedVolumes())
        if (v.ready && QDir::cleanPath(v.root) == place.drive && v.device == place.volumeDevice)
            mounted = true;
    return mounted && deviceOf(QFileInfo(place.folder).canonicalFilePath()) == place.device;
}

} // namespace before

namespace {

QString g_refusal;

// A mount namespace of the program's own, entered before any thread starts.
const bool g_private = [] {
    if (::unshare(CLONE_NEWNS) != 0)
        g_refusal = QStringLiteral("no mount namespace of its own: %1").arg(std::strerror(errno));
    else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        g_refusal = QStringLiteral("mounts not private: %1").arg(std::strerror(errno));
    return g_refusal.isEmpty();
}();

bool mountMemory(const QString& folder)
{
    return QDir().mkpath(folder) &&
           ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=1m") == 0;
}

template <typename Call> double millisecondsEach(int rounds, Call call)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        call();
    return double(timer.nsecsElapsed()) / 1e6 / rounds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int mounts = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 20;
    if (!g_private) {
        std::fprintf(stderr, "bench_userplaces: %s\n", qPrintable(g_refusal));
        return 1;
    }
    // The many mounts lie among the system's own folders (as containers' and snaps' do); the
    // pen at a folder of this computer's disk.
    QTemporaryDir many;
    char base[] = "/mnt/valt-bench-XXXXXX";
    if (!many.isValid() || !::mkdtemp(base)) {
        std::fprintf(stderr, "bench_userplaces: no scratch folder\n");
        return 1;
    }
    const QString pen = QDir(QString::fromLocal8Bit(base)).filePath(QStringLiteral("PEN"));
    for (int i = 0; i < mounts; ++i)
        if (!mountMemory(QDir(many.path()).filePath(QStringLiteral("m%1").arg(i)))) {
            std::fprintf(stderr, "bench_userplaces: mount %d refused: %s\n", i, std::strerror(errno));
            return 1;
        }
    if (!mountMemory(pen)) {
        std::fprintf(stderr, "bench_userplaces: the pen's mount refused: %s\n", std::strerror(errno));
        return 1;
    }
    const QString folder = QDir(pen).filePath(QStringLiteral("EVENTO"));
    QDir().mkpath(folder);
    std::printf("%lld entries in the table of mounts, %d rounds\n",
                qlonglong(QStorageInfo::mountedVolumes().size()), rounds);

    platform::PlaceChoice choice;
    const double chosenBefore = millisecondsEach(rounds, [&] { before::of(folder); });
    const double chosenNow = millisecondsEach(rounds, [&] { choice.choose(folder); });
    const platform::WritePlace place = choice.place(folder);
    const platform::WritePlace placeBefore = before::of(folder);
    if (place.drive != pen || placeBefore.drive != pen || !platform::driveGoneReason(place).isEmpty() ||
        !before::driveThere(placeBefore)) {
        std::fprintf(stderr, "bench_userplaces: the pen is not found as the drive of %s\n",
                     qPrintable(folder));
        return 1;
    }
    const double checkBefore = millisecondsEach(rounds, [&] { before::driveThere(placeBefore); });
    const double checkNow = millisecondsEach(rounds, [&] { platform::driveGoneReason(place); });
    std::printf("a folder chosen:  %9.3f ms before, %9.3f ms now (x%.0f)\n", chosenBefore, chosenNow,
                chosenBefore / chosenNow);
    std::printf("one drive check:  %9.3f ms before, %9.3f ms now (x%.0f)\n", checkBefore, checkNow,
                checkBefore / checkNow);

    ::umount2(QFile::encodeName(pen).constData(), MNT_DETACH);
    QDir().rmdir(pen);
    QDir().rmdir(QString::fromLocal8Bit(base));
    for (int i = 0; i < mounts; ++i)
        ::umount2(QFile::encodeName(QDir(many.path()).filePath(QStringLiteral("m%1").arg(i))).constData(),
                  MNT_DETACH);
    return 0;
}
