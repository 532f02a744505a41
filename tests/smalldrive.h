#pragma once

// A small file system of its own mounted over a folder, for the length of a test, so that it
// fills up as a full drive does: a write answers "no space left" (SQLite's "full"), unlike
// the file-size limit, which answers a write error. Only the superuser can mount one; where
// the mount fails, ok() is false and the test skips.

#include <QProcess>
#include <QString>

namespace testsupport {

class SmallDrive
{
public:
    SmallDrive(const QString& path, const QString& size) : m_path(path)
    {
        QProcess p;
        p.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=") + size, QStringLiteral("tmpfs"), path});
        m_mounted = p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    ~SmallDrive()
    {
        if (!m_mounted)
            return;
        QProcess p;
        p.start(QStringLiteral("umount"), {m_path});
        p.waitForFinished();
    }
    SmallDrive(const SmallDrive&) = delete;
    SmallDrive& operator=(const SmallDrive&) = delete;
    bool ok() const { return m_mounted; }

private:
    QString m_path;
    bool m_mounted = false;
};

} // namespace testsupport
