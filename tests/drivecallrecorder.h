#pragma once

// Stands in for the system's calls by which the whole-file write puts files on the drive:
// it makes each call as the system's own set does and keeps, in order, what was asked and
// on which file or folder. While it lives it is the set in place.

#include "platform/durablefile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <cerrno>

namespace testsupport {

class DriveCallRecorder : public platform::DriveCalls
{
public:
    enum class Kind { Sync, Rename, Drop };
    struct Call
    {
        Kind kind;
        QString path; // the file or folder; for a rename, the name it had
        QString to;   // for a rename, the name it took
    };

    DriveCallRecorder() : m_before(platform::setDriveCalls(this)) {}
    ~DriveCallRecorder() override { platform::setDriveCalls(m_before); }
    DriveCallRecorder(const DriveCallRecorder&) = delete;
    DriveCallRecorder& operator=(const DriveCallRecorder&) = delete;

    int sync(int descriptor) override
    {
        add({Kind::Sync, pathOf(descriptor), {}});
        return DriveCalls::sync(descriptor);
    }
    int rename(const QString& from, const QString& to) override
    {
        add({Kind::Rename, normal(from), normal(to)});
        return DriveCalls::rename(from, to);
    }
    int dropCachedPages(int descriptor) override
    {
        add({Kind::Drop, pathOf(descriptor), {}});
        return DriveCalls::dropCachedPages(descriptor);
    }

    QList<Call> calls() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_calls;
    }

    // Empty when the file at `path` was written whole and onto the drive: a temporary file
    // beside it synced, then renamed over it, then the folder synced. Otherwise what was
    // not done. With `checkedFromDrive`, the temporary file's cached pages must also have
    // been dropped (for a read-back from the drive) before the rename.
    QString wholeWriteFault(const QString& path, bool checkedFromDrive = false) const
    {
        const QList<Call> all = calls();
        const QString target = normal(path);
        qsizetype renamed = -1;
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].kind == Kind::Rename && all[i].to == target)
                renamed = i;
        if (renamed < 0)
            return QStringLiteral("no temporary file was renamed to %1").arg(target);
        const QString temporary = all[renamed].path;
        if (QFileInfo(temporary).absolutePath() != QFileInfo(target).absolutePath())
            return QStringLiteral("the temporary file %1 is not beside %2").arg(temporary, target);
        const auto before = [&](Kind kind) {
            for (qsizetype i = 0; i < renamed; ++i)
                if (all[i].kind == kind && all[i].path == temporary)
                    return true;
            return false;
        };
        if (!before(Kind::Sync))
            return QStringLiteral("%1 was not synced before its rename").arg(temporary);
        if (checkedFromDrive && !before(Kind::Drop))
            return QStringLiteral("%1 was not read back from the drive before its rename").arg(temporary);
        const QString folder = QFileInfo(target).absolutePath();
        for (qsizetype i = renamed + 1; i < all.size(); ++i)
            if (all[i].kind == Kind::Sync && all[i].path == folder)
                return {};
        return QStringLiteral("the folder %1 was not synced after the rename").arg(folder);
    }

    // The position of the last sync of `path` (a file or folder), or -1.
    qsizetype lastSync(const QString& path) const
    {
        const QList<Call> all = calls();
        const QString wanted = normal(path);
        for (qsizetype i = all.size() - 1; i >= 0; --i)
            if (all[i].kind == Kind::Sync && all[i].path == wanted)
                return i;
        return -1;
    }

    // A path with its folder's links resolved, as the system names an open descriptor.
    static QString normal(const QString& path)
    {
        const QFileInfo info(path);
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
    }

protected:
    static QString pathOf(int descriptor)
    {
        return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(descriptor)).symLinkTarget();
    }

private:
    void add(const Call& call)
    {
        const QMutexLocker lock(&m_mutex);
        m_calls.append(call);
    }

    platform::DriveCalls* m_before;
    mutable QMutex m_mutex;
    QList<Call> m_calls;
};

// A drive that refuses one step of every whole write into a folder, with the system's error
// number `error`, and makes every other call as the recorder does: the sync of a temporary
// file (its first: the write's own; its second: the sync before it is read back from the
// drive, for a copy or a write checked against a digest), the rename of a file into the
// folder, or the sync of the folder itself.
class RefusingDriveCalls : public DriveCallRecorder
{
public:
    enum class Step { TemporarySync, ReadBackSync, Rename, FolderSync };

    RefusingDriveCalls(Step step, int error, const QString& folder)
        : m_step(step), m_error(error),
          m_folder(QFileInfo(normal(QDir(folder).filePath(QStringLiteral("x")))).absolutePath())
    {}

    int sync(int descriptor) override
    {
        const QString path = pathOf(descriptor);
        const int done = DriveCallRecorder::sync(descriptor);
        if (m_step == Step::FolderSync && path == m_folder)
            return m_error;
        if ((m_step == Step::TemporarySync || m_step == Step::ReadBackSync) &&
            path.endsWith(QLatin1String(".parcial")) && QFileInfo(path).absolutePath() == m_folder &&
            ++m_syncs[path] == (m_step == Step::TemporarySync ? 1 : 2))
            return m_error;
        return done;
    }
    int rename(const QString& from, const QString& to) override
    {
        if (m_step == Step::Rename && QFileInfo(normal(to)).absolutePath() == m_folder)
            return m_error;
        return DriveCallRecorder::rename(from, to);
    }

private:
    Step m_step;
    int m_error;
    QString m_folder;
    QHash<QString, int> m_syncs;
};

// A drive that refuses with EIO the sync of every folder under `place` (the folder itself
// included), as a failing pen drive may, and makes every other call as the recorder does.
class RefusingFolderSyncs : public DriveCallRecorder
{
public:
    explicit RefusingFolderSyncs(const QString& place) : m_place(QFileInfo(place).canonicalFilePath()) {}

    int sync(int descriptor) override
    {
        const QString path = pathOf(descriptor);
        const int done = DriveCallRecorder::sync(descriptor);
        const bool under = path == m_place || path.startsWith(m_place + QLatin1Char('/'));
        return under && QFileInfo(path).isDir() ? EIO : done;
    }

private:
    QString m_place;
};

} // namespace testsupport
