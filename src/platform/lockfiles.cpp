#include "platform/lockfiles.h"

#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace platform {

bool lockFileHeld(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true;
#else
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    // A shared lock is refused while another open of the file holds QLockFile's exclusive
    // one; closing the file gives ours up again.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
#endif
}

void removeEmptyDeadLock(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile() && !info.isSymLink() && info.size() == 0 && !lockFileHeld(path))
        QFile::remove(path);
}

void removeDeadLock(const QString& path)
{
    removeEmptyDeadLock(path);
#ifndef Q_OS_WIN
    const QFileInfo info(path);
    if (info.isFile() && !info.isSymLink() && info.size() > 0 && !lockFileHeld(path))
        QFile::remove(path);
#endif
}

} // namespace platform
