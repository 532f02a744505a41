#pragma once

// A file's pages dropped from the system's cache, for the benchmarks that time a cold read
// (the first start after the computer was turned on).

#include <QFile>
#include <QString>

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

} // namespace bench
