#pragma once

// A folder made read-only for the length of a test. An ordinary user gets it by the file
// permissions; the superuser ignores those, so there the folder is bind-mounted read-only
// over itself (and unmounted again). ok() is false where neither can be done.
//
// The folder is given back writable when the fixture goes, also while files opened through
// the mount are still open (the mount is then detached and goes with their last handle); a
// folder that cannot be given back fails the running test, so that no mount outlives it.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTest>
#include <unistd.h>

namespace testsupport {

class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(QDir(path).absolutePath())
    {
        if (::geteuid() == 0) {
            m_mounted = run({QStringLiteral("--bind"), m_path, m_path});
            if (m_mounted && !run({QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), m_path})) {
                unmount();
                m_mounted = false;
            }
        } else {
            QDirIterator it(m_path, QDir::Files | QDir::Hidden);
            while (it.hasNext())
                QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
            m_chmodded = true;
        }
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            unmount();
        if (m_chmodded) {
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDirIterator it(m_path, QDir::Files | QDir::Hidden);
            while (it.hasNext())
                QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner);
        }
        if ((m_mounted || m_chmodded) && !QFileInfo(m_path).isWritable())
            QTest::qFail(
                qPrintable(QStringLiteral("the read-only folder %1 could not be given back").arg(m_path)),
                __FILE__, __LINE__);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // The folder really refuses writes.
    bool ok() const { return (m_mounted || m_chmodded) && !QFileInfo(m_path).isWritable(); }
    // Why ok() is false: the superuser ignores permissions, and a read-only bind mount needs
    // the right to mount, which a container may not give.
    QString whyNot() const
    {
        if (ok())
            return {};
        return m_chmodded ? QStringLiteral("the folder stays writable after its permissions were taken away")
                          : QStringLiteral("the superuser could not mount the folder read-only over itself");
    }

private:
    static bool run(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral("mount"), args);
        return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    // A mount whose files are still open cannot be taken away at once: it is detached, and
    // goes when the last of them is closed.
    void unmount()
    {
        QProcess p;
        p.start(QStringLiteral("umount"), {m_path});
        if (p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return;
        p.start(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
        p.waitForFinished();
    }
    QString m_path;
    bool m_mounted = false;
    bool m_chmodded = false;
};

} // namespace testsupport
