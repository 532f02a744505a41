#include "platform/durablefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <filesystem>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace platform {

bool DriveCalls::sync(int descriptor)
{
#ifdef Q_OS_WIN
    return _commit(descriptor) == 0;
#else
    return ::fsync(descriptor) == 0;
#endif
}

bool DriveCalls::rename(const QString& from, const QString& to, QString* reason)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), ec);
    if (ec && reason)
        *reason = QString::fromLocal8Bit(ec.message());
    return !ec;
}

bool DriveCalls::dropCachedPages(int descriptor)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Q_UNUSED(descriptor);
    return true;
#else
    // Pages still dirty are not dropped: the caller syncs the file first.
    return ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED) == 0;
#endif
}

namespace {

DriveCalls g_systemCalls;
std::atomic<DriveCalls*> g_calls{&g_systemCalls};

// The temporary files writeWholeFile writes under: ".<name>.<8 hex digits>.parcial".
const QRegularExpression& temporaryPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\..+\\.[0-9a-f]{8}\\.parcial$"));
    return re;
}

// A writer holds its temporary file while it writes it: another process's sweep (or
// another thread's) then leaves it alone. The system gives the hold up when the writer
// dies.
void holdWhileWritten(QFile& file)
{
#ifdef Q_OS_WIN
    // A file open in another process cannot be deleted there: the open itself holds it.
    Q_UNUSED(file);
#else
    ::flock(file.handle(), LOCK_EX | LOCK_NB);
#endif
}

// Removes a temporary file that no live writer holds.
void removeAbandoned(const QString& path)
{
#ifdef Q_OS_WIN
    QFile::remove(path);
#else
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    // Only a hold taken here tells that its writer is gone; a system that cannot tell
    // keeps the file.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        QFile::remove(path);
    ::close(fd);
#endif
}

// Removes, once per process and folder, the temporary files a killed writer left in
// `folder`. A process leaves none behind while it lives (each failed write removes its
// own), so a folder swept once stays clean of this process's leftovers.
void sweepLeftovers(const QString& folder)
{
    static QMutex mutex;
    static QSet<QString> swept;
    // Held during the sweep, so that no thread of this process starts a temporary file in
    // the folder while it is looked through.
    const QMutexLocker lock(&mutex);
    if (swept.contains(folder))
        return;
    swept.insert(folder);
    QDirIterator it(folder, {QStringLiteral(".*.parcial")}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (!info.isSymLink() && temporaryPattern().match(info.fileName()).hasMatch())
            removeAbandoned(info.absoluteFilePath());
    }
}

QString folderNotSynced(const QString& folder)
{
    return QStringLiteral("a pasta %1 não pôde ser gravada no disco").arg(QDir::toNativeSeparators(folder));
}

// The write itself. `expected`, when given, is asked after `write` for the digest the file
// must have as the drive holds it; an empty answer fails the write.
bool writeWhole(const QString& path, const std::function<bool(QFileDevice&)>& write, const WholeFile& how,
                const std::function<QByteArray()>& expected, QString* reason)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    sweepLeftovers(folder);
    const QString temporary =
        info.dir().filePath(QStringLiteral(".%1.%2.parcial")
                                .arg(info.fileName())
                                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    QFile out(temporary);
    bool made = false;
    auto fail = [&](const QString& why) {
        out.close();
        if (made)
            QFile::remove(temporary);
        if (reason)
            *reason = why;
        return false;
    };
    const QString exists = QStringLiteral("o arquivo já existe");
    auto present = [&path] { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); };
    if (!how.replace && present())
        return fail(exists);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return fail(out.errorString());
    made = true;
    holdWhileWritten(out);
    try {
        if (!write(out) || out.error() != QFileDevice::NoError)
            return fail(out.errorString());
    } catch (...) {
        fail(QString());
        throw;
    }
    if (how.permissions.toInt() != 0 && !out.setPermissions(how.permissions))
        return fail(out.errorString());
    if (!syncFile(out))
        return fail(out.errorString());
    if (expected) {
        const QByteArray digest = expected();
        if (digest.isEmpty() || driveSha256(temporary) != digest)
            return fail(QStringLiteral("o arquivo gravado não confere com o original ao ser relido"));
    }
    if (!how.replace && present())
        return fail(exists);
#ifdef Q_OS_WIN
    // A file still open here cannot be renamed.
    out.close();
#endif
    QString why;
    if (!driveCalls().rename(temporary, path, &why))
        return fail(why);
    made = false;
    out.close();
    if (how.syncFolder && !syncFolder(folder)) {
        if (reason)
            *reason = folderNotSynced(folder);
        return false;
    }
    return true;
}

} // namespace

DriveCalls& driveCalls()
{
    return *g_calls.load();
}

DriveCalls* setDriveCalls(DriveCalls* calls)
{
    DriveCalls* before = g_calls.exchange(calls ? calls : &g_systemCalls);
    return before == &g_systemCalls ? nullptr : before;
}

bool syncFile(QFileDevice& file)
{
    return file.flush() && driveCalls().sync(file.handle());
}

bool syncFile(const QString& path)
{
    // A missing file is not made by opening it for writing.
    if (!QFileInfo(path).isFile())
        return false;
    QFile f(path);
    if (f.open(QIODevice::ReadWrite))
        return syncFile(f);
#ifdef Q_OS_WIN
    return false;
#else
    // Here a file is synced through any handle of it, a read-only one where the file itself
    // may not be written.
    return f.open(QIODevice::ReadOnly) && syncFile(f);
#endif
}

bool syncFolder(const QString& folder)
{
#ifdef Q_OS_WIN
    // A folder's handle is flushed like a file's; opening it so needs the backup semantics.
    const HANDLE h =
        CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(folder).utf16()),
                    GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // The descriptor owns the handle from here: closing it closes both.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY);
    if (fd < 0) {
        CloseHandle(h);
        return false;
    }
    const bool ok = driveCalls().sync(fd);
    _close(fd);
    return ok;
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = driveCalls().sync(fd);
    ::close(fd);
    return ok;
#endif
}

bool dropCachedPages(const QString& path)
{
    // A missing file is not made by opening it.
    if (!QFileInfo(path).isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) && !f.open(QIODevice::ReadOnly))
        return false;
    // Pages still dirty are not dropped: the sync makes them clean.
    return syncFile(f) && driveCalls().dropCachedPages(f.handle());
}

QByteArray driveSha256(const QString& path)
{
    if (!dropCachedPages(path))
        return {};
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f))
        return {};
    return hash.result();
}

bool writeWholeFile(const QString& path, const std::function<bool(QFileDevice&)>& write, const WholeFile& how,
                    QString* reason)
{
    const QByteArray digest = how.sha256;
    return writeWhole(
        path, write, how, digest.isEmpty() ? std::function<QByteArray()>() : [digest] { return digest; },
        reason);
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, const WholeFile& how, QString* reason)
{
    return writeWholeFile(
        path, [&bytes](QFileDevice& out) { return out.write(bytes) == bytes.size(); }, how, reason);
}

bool writeWholeFile(const QString& path, QIODevice& source, const WholeFile& how, QString* reason)
{
    const bool written = writeWholeFile(
        path,
        [&source](QFileDevice& out) {
            QByteArray block;
            while (!(block = source.read(1 << 20)).isEmpty()) {
                if (out.write(block) != block.size())
                    return false;
            }
            return source.atEnd();
        },
        how, reason);
    if (!written && reason && !source.atEnd())
        *reason = source.errorString();
    return written;
}

bool copyWholeFile(const QString& source, const QString& path, const WholeFile& how, QString* reason)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = in.errorString();
        return false;
    }
    WholeFile copy = how;
    if (copy.permissions.toInt() == 0)
        copy.permissions = in.permissions();
    // The digest of the bytes as they are read: the copy must be them, also on the drive.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool readFailed = false;
    const bool written = writeWhole(
        path,
        [&](QFileDevice& out) {
            QByteArray block;
            while (!(block = in.read(1 << 20)).isEmpty()) {
                hash.addData(block);
                if (out.write(block) != block.size())
                    return false;
            }
            readFailed = !in.atEnd() || in.error() != QFileDevice::NoError;
            return !readFailed;
        },
        copy,
        [&]() -> QByteArray {
            const QByteArray digest = hash.result();
            return how.sha256.isEmpty() || how.sha256 == digest ? digest : QByteArray();
        },
        reason);
    if (!written && reason && readFailed)
        *reason = in.errorString();
    return written;
}

bool putWholeFileInPlace(const QString& temporary, const QString& path, QString* reason)
{
    if (!driveCalls().rename(temporary, path, reason))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    if (!syncFolder(folder)) {
        if (reason)
            *reason = folderNotSynced(folder);
        return false;
    }
    return true;
}

} // namespace platform
