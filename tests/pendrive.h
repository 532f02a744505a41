#pragma once

// A pen drive on a mount of its own, as the system lists it: a memory file system mounted at a
// folder of this computer's disk (under /mnt), which stays there, empty, when the pen is pulled
// out. The test program that includes this header (once) runs in a mount namespace of its own,
// entered before any thread starts, so that its mounts are seen by no other program and go when
// it ends. Where the system refuses a namespace or a mount (a user who is not the system's
// administrator), `unavailable()` says why, for the test to be skipped with that reason.

#include "drivecallrecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

// Why this program cannot make mounts of its own; empty when it can.
inline QString& privateMountsRefusal()
{
    static QString refusal;
    return refusal;
}

inline bool enterPrivateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0)
        privateMountsRefusal() =
            QStringLiteral("no mount namespace of its own: %1").arg(std::strerror(errno));
    else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        privateMountsRefusal() = QStringLiteral("mounts not private: %1").arg(std::strerror(errno));
    return privateMountsRefusal().isEmpty();
}

// Entered as the program loads, before main starts any thread.
inline const bool g_privateMounts = enterPrivateMounts();

class PenDrive
{
public:
    // Plugged in at `name`, a folder made for it in `folder` (by default in a folder made for
    // it under /mnt, where the program offers it as a drive; one in the home folder, in a
    // scratch folder of the test, is no place the program offers).
    // `in` false: its mount folder is made, and the pen is pulled out at once (a folder that is
    // chosen before its pen is plugged in).
    explicit PenDrive(const QString& name = QStringLiteral("PEN"), const QString& folder = {}, bool in = true)
    {
        if (!(m_refusal = privateMountsRefusal()).isEmpty())
            return;
        if (folder.isEmpty()) {
            char base[] = "/mnt/valt-pen-XXXXXX";
            if (!::mkdtemp(base)) {
                m_refusal = QStringLiteral("no folder under /mnt: %1").arg(std::strerror(errno));
                return;
            }
            m_base = QString::fromLocal8Bit(base);
        }
        m_folder = QDir(folder.isEmpty() ? m_base : folder).filePath(name);
        // What the pen holds lives in a memory file system of its own, out of the places the
        // program offers (/tmp), and is shown at the mount folder while the pen is in.
        if (!QDir().mkpath(m_folder) || !m_store.isValid() || !mountAt(m_store.path(), "tmpfs", 0) ||
            !mountAt(m_folder, m_store.path(), MS_BIND))
            return;
        m_in = true;
        if (!in)
            pull();
    }
    ~PenDrive()
    {
        pull();
        if (m_storeMounted)
            ::umount2(QFile::encodeName(m_store.path()).constData(), MNT_DETACH);
        if (!m_base.isEmpty())
            QDir(m_base).removeRecursively();
        else if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
    }
    PenDrive(const PenDrive&) = delete;
    PenDrive& operator=(const PenDrive&) = delete;

    QString unavailable() const { return m_refusal; }
    bool ok() const { return m_refusal.isEmpty() && m_in; }
    QString path() const { return m_folder; }

    // Pulled out: its mount folder stays, an empty folder of this computer's disk.
    bool pull()
    {
        while (m_in || m_others > 0) {
            if (::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH) != 0)
                return false;
            if (m_others > 0)
                --m_others;
            else
                m_in = false;
        }
        return true;
    }
    // Put back in, holding what it held: the same device.
    bool putBack() { return pull() && (m_in = mountAt(m_folder, m_store.path(), MS_BIND)); }
    // Another pen (or the same, taken by the system as another device) plugged in at the same
    // folder, empty.
    bool plugInAnother()
    {
        if (!pull() || !mountAt(m_folder, "tmpfs", 0))
            return false;
        ++m_others;
        return true;
    }

private:
    bool mountAt(const QString& folder, const QString& source, unsigned long flags)
    {
        const QByteArray what = QFile::encodeName(source);
        if (::mount(what.constData(), QFile::encodeName(folder).constData(),
                    flags & MS_BIND ? nullptr : "tmpfs", flags, nullptr) != 0) {
            m_refusal = QStringLiteral("no mount at %1: %2").arg(folder, std::strerror(errno));
            return false;
        }
        if (folder == m_store.path())
            m_storeMounted = true;
        return true;
    }

    QString m_refusal;
    QString m_base;
    QString m_folder;
    QTemporaryDir m_store;
    bool m_storeMounted = false;
    bool m_in = false;
    int m_others = 0;
};

// Pulls `pen` out as soon as a file named `name` takes its name in it, the last step of its
// whole write: a pen pulled out between the last write and "done".
class PulledOnceNamed : public DriveCallRecorder
{
public:
    PulledOnceNamed(PenDrive& pen, const QString& name) : m_pen(pen), m_name(name) {}
    int rename(const QString& from, const QString& to) override
    {
        const int done = DriveCallRecorder::rename(from, to);
        if (done == 0 && !pulled && QFileInfo(to).fileName() == m_name &&
            to.startsWith(m_pen.path() + QLatin1Char('/')))
            pulled = m_pen.pull();
        return done;
    }
    bool pulled = false;

private:
    PenDrive& m_pen;
    QString m_name;
};

// The roads of a window that holds a chooser of drives, open while pens come and go, as rows
// of a table of cases (the column "road"): offered as the window opened, pulled out, then
// picked; pulled out, another device plugged in, picked again; its folder chosen before the
// pen was plugged in.
inline void addPenRoads()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("offered as the window opened, pulled out, then picked") << QStringLiteral("pulled");
    QTest::newRow("pulled out, another device plugged in, picked again") << QStringLiteral("again");
    QTest::newRow("its folder chosen before the pen was plugged in") << QStringLiteral("before");
}

} // namespace testsupport
