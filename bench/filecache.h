#pragma once

// The benchmarks that time a cold read (the first start after the computer was turned on):
// a file's pages dropped from the system's cache, and the drive a bank lies on.

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QString>
#include <cstdio>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace bench {

// Drops the file's pages from the system's cache, so that the next read goes to the disk;
// false where that cannot be done.
inline bool dropFromCache(const QString& path)
{
#if defined(__unix__)
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    ::fdatasync(fd);
    const bool dropped = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return dropped;
#else
    Q_UNUSED(path);
    return false;
#endif
}

// Prints the bank's size and the drive it lies on; on a memory file system every read is
// cached, and that is said too.
inline void printBankDrive(const QString& bank)
{
    const QStorageInfo drive(QFileInfo(bank).absolutePath());
    std::printf("bank %s: %.0f MB on %s (%s)\n", qPrintable(bank), QFileInfo(bank).size() / 1e6,
                qPrintable(drive.device()), drive.fileSystemType().constData());
    if (drive.fileSystemType() == "tmpfs")
        std::printf("  the folder is in memory: every read is cached, the cold figures mean nothing\n");
    std::fflush(stdout);
}

} // namespace bench
