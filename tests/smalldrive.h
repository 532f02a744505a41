#pragma once

// A small file system of its own mounted over a folder for the length of a test, so that it
// fills up as a full drive does: a write that needs space it has not got fails with ENOSPC
// (SQLite's SQLITE_FULL), unlike a lowered file-size limit (EFBIG, SQLite's
// SQLITE_IOERR_WRITE). Only the superuser can mount one: elsewhere ok() is false and
// whyNot() says why, and the test skips saying so, as the tests that need a read-only
// folder do.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

class SmallDrive
{
public:
    SmallDrive(const QString& path, const QString& size) : m_path(QDir(path).absolutePath())
    {
        if (::geteuid() != 0) {
            m_whyNot =
                QStringLiteral("a small drive cannot be mounted here: only the superuser can mount one");
            return;
        }
        QDir().mkpath(m_path);
        QProcess p;
        p.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=") + size, QStringLiteral("tmpfs"), m_path});
        m_mounted = p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!m_mounted)
            m_whyNot = QStringLiteral("a small drive cannot be mounted here: ") +
                       QString::fromLocal8Bit(p.readAllStandardError()).trimmed() + p.errorString();
    }
    ~SmallDrive()
    {
        if (!m_mounted)
            return;
        QProcess p;
        p.start(QStringLiteral("umount"), {m_path});
        if (!p.waitForFinished() || p.exitCode() != 0) {
            // A file still open on it: detached now, gone when it is closed.
            p.start(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
            p.waitForFinished();
        }
        // A drive that stays mounted would outlive the test and its folder: the test fails.
        struct stat drive = {}, above = {};
        if (::stat(QFile::encodeName(m_path).constData(), &drive) != 0 ||
            ::stat(QFile::encodeName(m_path + QStringLiteral("/..")).constData(), &above) != 0 ||
            drive.st_dev != above.st_dev)
            QTest::qFail(qPrintable(QStringLiteral("the small drive %1 could not be unmounted").arg(m_path)),
                         __FILE__, __LINE__);
    }
    SmallDrive(const SmallDrive&) = delete;
    SmallDrive& operator=(const SmallDrive&) = delete;

    bool ok() const { return m_mounted; }
    QString whyNot() const { return m_whyNot; }
    QString path() const { return m_path; }

    // Takes every free byte of the drive with a file of its own: from then on a file may be
    // rewritten where it has space already, but nothing can grow. True when the drive is
    // full.
    bool fill()
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        for (qint64 chunk = 1 << 20; chunk > 0; chunk /= 4) {
            const QByteArray bytes(chunk, '\0');
            while (filler.write(bytes) == chunk) {
            }
        }
        return filler.write("x", 1) != 1;
    }

    // Space freed again: the file fill() wrote is gone.
    void free() { QFile::remove(fillerPath()); }

    // Gives the drive another size, keeping what it holds.
    bool resize(const QString& size)
    {
        return QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-o"), QStringLiteral("remount,size=") + size, m_path}) == 0;
    }

private:
    QString fillerPath() const { return m_path + QStringLiteral("/.cheio"); }

    QString m_path;
    QString m_whyNot;
    bool m_mounted = false;
};

} // namespace testsupport
