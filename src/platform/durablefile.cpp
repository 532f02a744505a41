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
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

bool DriveCalls::hold(int descriptor)
{
#ifdef Q_OS_WIN
    // A file open in another process cannot be deleted there: the open itself holds it.
    Q_UNUSED(descriptor);
    return true;
#else
    int taken = 0;
    do
        taken = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (taken != 0 && errno == EINTR);
    // A file system without such holds refuses them to a sweep too.
    return taken == 0 || errno != EWOULDBLOCK;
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

// Whether `path` still names the file open as `descriptor` (itself, not a link to it): a
// temporary file a sweep removed, or removed and another made under its name, is not.
bool stillNamed(int descriptor, const QString& path)
{
#ifdef Q_OS_WIN
    // A file open here cannot be removed by another process.
    Q_UNUSED(descriptor);
    Q_UNUSED(path);
    return true;
#else
    struct stat open = {};
    struct stat named = {};
    return ::fstat(descriptor, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
#endif
}

// Removes a temporary file that no live writer holds.
void removeAbandoned(const QString& path)
{
#ifdef Q_OS_WIN
    QFile::remove(path);
#else
    const QByteArray name = QFile::encodeName(path);
    // Only a regular file is a writer's temporary: a pipe or a device under such a name is
    // not even opened (an open may wait for a writer, or act on the device).
    struct stat named = {};
    if (::lstat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    // Only a hold taken here tells that its writer is gone (a writer takes it before it
    // writes a byte, and gives the file up when it finds it taken); a system that cannot
    // tell keeps the file. What is removed is the file held, still under its name.
    struct stat opened = {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        stillNamed(fd, path))
        ::unlink(name.constData());
    ::close(fd);
#endif
}

void sweep(const QString& folder)
{
    QDirIterator it(folder, {QStringLiteral(".*.parcial")}, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (!info.isSymLink() && temporaryPattern().match(info.fileName()).hasMatch())
            removeAbandoned(info.absoluteFilePath());
    }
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
    sweep(folder);
}

QString folderNotSynced(const QString& folder)
{
    return QStringLiteral("a pasta %1 não pôde ser gravada no disco").arg(QDir::toNativeSeparators(folder));
}

#ifndef Q_OS_WIN
// Why the system refused a write, in the program's words.
QString refusalText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre na unidade");
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho máximo que a unidade ou o sistema aceita");
    case EDQUOT:
        return QStringLiteral("acabou o espaço reservado a este usuário na unidade");
    case EIO:
        return QStringLiteral("a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar "
                              "com defeito)");
    case EROFS:
        return QStringLiteral("a unidade está protegida contra gravação");
    case EACCES:
    case EPERM:
        return QStringLiteral("não há permissão para gravar nele");
    default:
        return QStringLiteral("o sistema recusou a gravação (%1)").arg(qt_error_string(error));
    }
}
#endif

// Why the write into `out` (the temporary file of `path`) failed. A write the drive refused
// outright is told by Qt; one it cut short (a drive that filled up, a file-size limit) is
// taken for done, and its reason lost: one more byte written draws it from the system. The
// temporary file is removed after, so the byte goes nowhere.
QString writeRefusal(QFile& out, const QString& path)
{
    const QString name = QDir::toNativeSeparators(path);
#ifndef Q_OS_WIN
    const char byte = 0;
    ssize_t written = 0;
    do
        written = ::write(out.handle(), &byte, 1);
    while (written < 0 && errno == EINTR);
    if (written < 0) {
        const int error = errno;
        return QStringLiteral("não foi possível gravar %1 inteiro: %2").arg(name, refusalText(error));
    }
#endif
    if (out.error() != QFileDevice::NoError)
        return QStringLiteral("não foi possível gravar %1 inteiro: %2").arg(name, out.errorString());
    return QStringLiteral("a gravação de %1 foi interrompida").arg(name);
}

// Gives the temporary file `out` of `path` the permissions asked for, else those of the
// file it replaces (a link in its place is not followed), else leaves the system's default.
bool givePermissions(QFile& out, const QString& path, const WholeFile& how)
{
    if (how.permissions.toInt() != 0)
        return out.setPermissions(how.permissions);
#ifdef Q_OS_WIN
    const QFileInfo replaced(path);
    if (replaced.isSymLink() || !replaced.isFile())
        return true;
    return out.setPermissions(replaced.permissions());
#else
    // The mode bits themselves: Qt's permissions tell what this user may do, and would give a
    // read-only file its owner's write bit back for a user who may write anything.
    struct stat replaced = {};
    if (::lstat(QFile::encodeName(path).constData(), &replaced) != 0 || !S_ISREG(replaced.st_mode))
        return true;
    return ::fchmod(out.handle(), replaced.st_mode & 07777) == 0;
#endif
}

// Makes and holds the temporary file of `path`, named ".<name>.<8 hex digits>.parcial" and
// still under that name once held: a sweep of another process that took it between its
// making and the hold for a killed write's leftover removes it, and another name is tried.
bool makeTemporary(QFile& out, const QFileInfo& info, QString* why)
{
    for (int tries = 0; tries < 16; ++tries) {
        out.setFileName(
            info.dir().filePath(QStringLiteral(".%1.%2.parcial")
                                    .arg(info.fileName())
                                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            *why = out.errorString();
            return false;
        }
        if (driveCalls().hold(out.handle()) && stillNamed(out.handle(), out.fileName()))
            return true;
        // Taken by a sweep, which removes it (or has): it is no longer this writer's.
        out.close();
    }
    *why = QStringLiteral("o arquivo temporário de %1 foi apagado por outro programa enquanto era criado")
               .arg(QDir::toNativeSeparators(info.filePath()));
    return false;
}

// The write itself. `expected`, when given, is asked after `write` for the digest the file
// must have as the drive holds it; an empty answer fails the write.
bool writeWhole(const QString& path, const std::function<bool(QFileDevice&)>& write, const WholeFile& how,
                const std::function<QByteArray()>& expected, QString* reason)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    sweepLeftovers(folder);
    QFile out;
    QString temporary;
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
    QString why;
    if (!makeTemporary(out, info, &why))
        return fail(why);
    temporary = out.fileName();
    made = true;
    // Given before the first byte: what a file readable by its owner alone holds is never in
    // a file others may read.
    if (!givePermissions(out, path, how))
        return fail(QStringLiteral("não foi possível dar as permissões ao arquivo %1")
                        .arg(QDir::toNativeSeparators(path)));
    try {
        if (!write(out) || out.error() != QFileDevice::NoError)
            return fail(writeRefusal(out, path));
    } catch (...) {
        fail(QString());
        throw;
    }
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
    bool readFailed = false;
    const bool written = writeWholeFile(
        path,
        [&](QFileDevice& out) {
            QByteArray block;
            while (!(block = source.read(1 << 20)).isEmpty()) {
                if (out.write(block) != block.size())
                    return false;
            }
            readFailed = !source.atEnd();
            return !readFailed;
        },
        how, reason);
    if (!written && reason && readFailed)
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

void removeLeftovers(const QString& folder)
{
    sweep(folder);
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
