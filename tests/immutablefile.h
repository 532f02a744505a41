#pragma once

// A file that refuses to be written while this lives, whoever asks: marked immutable, an
// attribute that only the superuser can set and that the system then holds against everyone,
// the superuser included (who ignores the permission bits). ok() is false where the attribute
// cannot be set (another user, a file system without it).

#include <QFile>
#include <QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testsupport {

class ImmutableFile
{
public:
    explicit ImmutableFile(const QString& path) : m_path(path) { m_ok = set(true); }
    ~ImmutableFile()
    {
        if (m_ok)
            set(false);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool ok() const { return m_ok; }

private:
    bool set(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    QString m_path;
    bool m_ok = false;
};

} // namespace testsupport
