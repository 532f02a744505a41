#include "platform/durablefile.h"

#include "platform/workwrites.h"
#include "platform/writeoutcome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <new>
#include <xxhash.h>
#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>
#else
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

int DriveCalls::sync(int descriptor)
{
#ifdef Q_OS_WIN
    return _commit(descriptor) == 0 ? 0 : errno;
#else
    return ::fsync(descriptor) == 0 ? 0 : errno;
#endif
}

namespace {

// The system's own error, as the error numbers name it (the same number here; on Windows the
// nearest one); 0 for none.
int errorNumber(const std::error_code& ec)
{
    if (!ec)
        return 0;
    const std::error_condition named = ec.default_error_condition();
    return named.category() == std::generic_category() && named.value() != 0 ? named.value() : EIO;
}

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

int DriveCalls::rename(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    return errorNumber(ec);
}

int DriveCalls::dropCachedPages(int descriptor)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Q_UNUSED(descriptor);
    return 0;
#else
    // Pages still dirty are not dropped: the caller syncs the file first. The call answers
    // with the error number itself.
    return ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
#endif
}

int DriveCalls::exchange(const QString& first, const QString& second)
{
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    const QByteArray a = QFile::encodeName(first);
    const QByteArray b = QFile::encodeName(second);
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0 ? 0 : errno;
#else
    Q_UNUSED(first);
    Q_UNUSED(second);
    return ENOTSUP;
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

int DriveCalls::setMode(int descriptor, unsigned mode)
{
#ifdef Q_OS_WIN
    Q_UNUSED(descriptor);
    Q_UNUSED(mode);
    return ENOSYS;
#else
    return ::fchmod(descriptor, mode_t(mode)) == 0 ? 0 : errno;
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

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString refusalText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre na unidade");
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho máximo que a unidade ou o sistema aceita");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("acabou o espaço reservado a este usuário na unidade");
#endif
    case EIO:
        return QStringLiteral("a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar "
                              "com defeito)");
    case EROFS:
        return QStringLiteral("a unidade está protegida contra gravação");
    case EACCES:
    case EPERM:
        return QStringLiteral("não há permissão para gravar nele ou na sua pasta");
    // A file or folder the write had found, or a drive it was writing on, that is no longer
    // there: a pen drive pulled out, a folder removed meanwhile.
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QStringLiteral("a unidade ou a pasta deixou de existir durante a gravação (o pen drive pode "
                              "ter sido retirado, ou a pasta apagada)");
    default:
        // The system's number of the error: its own words are not the program's language.
        return QStringLiteral("o sistema recusou a gravação (erro %1)").arg(error);
    }
}

QString readRefusalText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("não há permissão para lê-lo");
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QStringLiteral(
            "o arquivo ou a unidade deixou de existir (o pen drive pode ter sido retirado)");
    case EIO:
        return QStringLiteral("a unidade acusou um erro de leitura (ela pode ter sido desconectada ou estar "
                              "com defeito)");
    default:
        return QStringLiteral("o sistema recusou a leitura (erro %1)").arg(error);
    }
}

namespace {

// A file that keeps the system's error number of its first refused read or write, which Qt
// does not keep (it keeps the system's words, in the system's language).
class ErrorKeepingFile : public QFile
{
public:
    using QFile::QFile;
    // 0 until a read or write was refused.
    int firstError() const { return m_firstError; }

protected:
    qint64 readData(char* data, qint64 size) override
    {
        errno = 0;
        const qint64 read = QFile::readData(data, size);
        keep(read < 0);
        return read;
    }
    qint64 writeData(const char* data, qint64 size) override
    {
        errno = 0;
        const qint64 written = QFile::writeData(data, size);
        keep(written < size);
        return written;
    }

private:
    void keep(bool refused)
    {
        if (refused && m_firstError == 0 && errno != 0)
            m_firstError = errno;
    }
    int m_firstError = 0;
};

// A step of the write refused by the system: the file was not written.
QString notWritten(const QString& path, int error)
{
    return QStringLiteral("não foi possível gravar %1: %2").arg(native(path), refusalText(error));
}

// The new file is in place, but the drive refused the sync of its folder: the new name (and
// with it the file) may be lost if the drive goes before it writes it. The drive's own answer
// goes to the log; the user reads the one sentence every such write is told with.
QString notConfirmed(const QString& path, int error)
{
    qWarning("%s: %s", qPrintable(native(path)), qPrintable(refusalText(error)));
    return unconfirmedText(path);
}

// 0, or the error number of the refused flush or sync. Qt keeps no error number of a
// refused flush, only its kind: no room left (ResourceError), or another refusal.
int syncError(QFileDevice& file)
{
    if (!file.flush())
        return file.error() == QFileDevice::ResourceError ? ENOSPC : EIO;
    return driveCalls().sync(file.handle());
}

#ifndef Q_OS_WIN
// Why the system refuses to open the file at `path` with `flags`: its own error number,
// which Qt does not keep when its open fails; 0 when it opens now.
int openRefusal(const QString& path, int flags)
{
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}
#endif

// Why Qt could not open the file at `path` (for writing, or else for reading), as the
// system's error number, which Qt does not keep: the system's own open tells it (EIO when the
// file opens now); on Windows, where no such open is made, a refusal of access.
int refusedOpenError(const QString& path, bool forWriting)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(forWriting);
    return EACCES;
#else
    const int error = openRefusal(path, forWriting ? O_WRONLY | O_CREAT : O_RDONLY);
    return error != 0 ? error : EIO;
#endif
}

// A read of `source` that the system refused with `error`, in the program's words.
QString unreadableText(const QString& source, int error)
{
    return QStringLiteral("não foi possível ler %1: %2").arg(native(source), readRefusalText(error));
}

int syncFolderError(const QString& folder)
{
#ifdef Q_OS_WIN
    // A folder's handle is flushed like a file's; opening it so needs the backup semantics.
    const HANDLE h =
        CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(folder).utf16()),
                    GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return EIO;
    // The descriptor owns the handle from here: closing it closes both.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY);
    if (fd < 0) {
        CloseHandle(h);
        return EIO;
    }
    const int error = driveCalls().sync(fd);
    _close(fd);
    return error;
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = driveCalls().sync(fd);
    ::close(fd);
    return error;
#endif
}

// Syncs the file at `path` and drops its cached pages; 0, or the error number of the step
// that failed.
int dropPagesError(const QString& path)
{
    // A missing file is not made by opening it.
    if (!QFileInfo(path).isFile())
        return ENOENT;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) && !f.open(QIODevice::ReadOnly))
        return refusedOpenError(path, false);
    // Pages still dirty are not dropped: the sync makes them clean.
    if (const int error = syncError(f); error != 0)
        return error;
    return driveCalls().dropCachedPages(f.handle());
}

// Why the write into `out` (the temporary file of `path`) failed. A write the drive refused
// outright is told by Qt; one it cut short (a drive that filled up, a file-size limit) is
// taken for done, and its reason lost: one more byte written draws it from the system. The
// temporary file is removed after, so the byte goes nowhere.
QString writeRefusal(ErrorKeepingFile& out, const QString& path)
{
    const QString name = QDir::toNativeSeparators(path);
    // The first refusal's own error number tells why, also when the drive takes the next byte.
    if (out.firstError() != 0)
        return QStringLiteral("não foi possível gravar %1 inteiro: %2")
            .arg(name, refusalText(out.firstError()));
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
    // Refused without an error number kept: told by the kind of refusal Qt keeps, in the
    // program's words.
    if (out.error() != QFileDevice::NoError)
        return QStringLiteral("não foi possível gravar %1 inteiro: %2")
            .arg(name, refusalText(out.error() == QFileDevice::ResourceError ? ENOSPC : EIO));
    return QStringLiteral("a gravação de %1 foi interrompida").arg(name);
}

#ifndef Q_OS_WIN
// The mode bits of Qt's permissions (the owner's and the user's alike: this user owns the file).
mode_t modeOf(QFileDevice::Permissions permissions)
{
    mode_t mode = 0;
    const std::pair<QFileDevice::Permissions, mode_t> bits[] = {
        {QFileDevice::ReadOwner | QFileDevice::ReadUser, S_IRUSR},
        {QFileDevice::WriteOwner | QFileDevice::WriteUser, S_IWUSR},
        {QFileDevice::ExeOwner | QFileDevice::ExeUser, S_IXUSR},
        {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP},
        {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH},
        {QFileDevice::WriteOther, S_IWOTH},
        {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto& [given, bit] : bits)
        if (permissions & given)
            mode |= bit;
    return mode;
}
#endif

// Gives the temporary file `out` of `path` the permissions asked for, else those of the
// file it replaces (a link in its place is not followed), else leaves the system's default.
// Empty when done, else why not, in the program's words.
QString givePermissions(QFile& out, const QString& path, const WholeFile& how)
{
    const QString refused =
        QStringLiteral("não foi possível dar as permissões ao arquivo %1").arg(native(path));
#ifdef Q_OS_WIN
    if (how.permissions.toInt() != 0)
        return out.setPermissions(how.permissions) ? QString() : refused;
    const QFileInfo replaced(path);
    if (replaced.isSymLink() || !replaced.isFile())
        return {};
    return out.setPermissions(replaced.permissions()) ? QString() : refused;
#else
    mode_t wanted = 0;
    if (how.permissions.toInt() != 0) {
        wanted = modeOf(how.permissions);
    } else {
        // The mode bits themselves: Qt's permissions tell what this user may do, and would give
        // a read-only file its owner's write bit back for a user who may write anything.
        struct stat replaced = {};
        if (::lstat(QFile::encodeName(path).constData(), &replaced) != 0 || !S_ISREG(replaced.st_mode))
            return {};
        wanted = replaced.st_mode & 07777;
    }
    const int error = driveCalls().setMode(out.handle(), wanted);
    if (error == 0)
        return {};
    if (error != EPERM && error != ENOSYS && error != ENOTSUP && error != EOPNOTSUPP)
        return refused + QStringLiteral(": ") + refusalText(error);
    // A drive that keeps no modes of its own files (a FAT pen drive) gives every file the
    // mode it was mounted with, and this writer, who made the file, is refused the change. The
    // file is written with the drive's mode, unless that lets other users read or write what
    // the mode asked for keeps from them.
    struct stat made = {};
    if (::fstat(out.handle(), &made) == 0 &&
        (made.st_mode & ~wanted & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) == 0)
        return {};
    return refused + QStringLiteral(
                         ": a unidade não guarda permissões de arquivo (como um pen drive formatado em FAT), "
                         "e nela o arquivo ficaria aberto a outros usuários do computador");
#endif
}

// A file made by openNew that vanished before it was open (a sweep took it): another name
// is tried.
constexpr int kVanished = -1;

// Opens a new file at `name` for writing, unbuffered (so that every refused write shows at
// once), under that name (a caller's writer may write the file by its name); 0, or the
// system's error number (kVanished for a file a sweep took meanwhile).
int openNew(QFile& out, const QString& name)
{
    out.setFileName(name);
#ifdef Q_OS_WIN
    return out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) ? 0 : EACCES;
#else
    // Made here, not by Qt, whose answer holds only its words: the error number is what
    // tells a protected drive from a folder the user may not write. Qt then opens the file
    // made, by its name.
    const QByteArray encoded = QFile::encodeName(name);
    int fd = -1;
    do
        fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    const bool opened = out.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered);
    // Qt keeps no error number of its refusal: the system's own open of the name tells it.
    const int error = opened ? 0 : openRefusal(name, O_WRONLY);
    ::close(fd);
    if (opened)
        return 0;
    ::unlink(encoded.constData());
    return error == ENOENT ? kVanished : (error != 0 ? error : EIO);
#endif
}

// Makes and holds the temporary file of `path`, named ".<name>.<8 hex digits>.parcial" and
// still under that name once held: a sweep of another process that took it between its
// making and the hold for a killed write's leftover removes it, and another name is tried
// (as it is when the name is taken).
bool makeTemporary(QFile& out, const QFileInfo& info, QString* temporary, QString* why)
{
    for (int tries = 0; tries < 16; ++tries) {
        const QString name =
            info.dir().filePath(QStringLiteral(".%1.%2.parcial")
                                    .arg(info.fileName())
                                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        if (const int error = openNew(out, name); error == EEXIST || error == kVanished) {
            continue;
        } else if (error == ENOENT) {
            // Nothing was written yet: the folder is not there to write in.
            *why = QStringLiteral("não foi possível gravar %1: a pasta %2 não existe (se ela fica em um pen "
                                  "drive, ele pode ter sido retirado)")
                       .arg(native(info.filePath()), native(info.absolutePath()));
            return false;
        } else if (error != 0) {
            *why = notWritten(info.filePath(), error);
            return false;
        }
        if (driveCalls().hold(out.handle()) && stillNamed(out.handle(), name)) {
            *temporary = name;
            return true;
        }
        // Taken by a sweep, which removes it (or has): it is no longer this writer's.
        out.close();
    }
    *why = QStringLiteral("o arquivo temporário de %1 foi apagado por outro programa enquanto era criado")
               .arg(native(info.filePath()));
    return false;
}

// The checksum of bytes taken as they pass, piece by piece (see platform::checksum).
class Checksum
{
public:
    Checksum() : m_state(XXH3_createState())
    {
        if (!m_state)
            throw std::bad_alloc();
        XXH3_128bits_reset(m_state);
    }
    ~Checksum() { XXH3_freeState(m_state); }
    Checksum(const Checksum&) = delete;
    Checksum& operator=(const Checksum&) = delete;

    void add(const char* bytes, qint64 size) { XXH3_128bits_update(m_state, bytes, size_t(size)); }
    QByteArray result() const
    {
        XXH128_canonical_t canonical;
        XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(m_state));
        return QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest);
    }

private:
    XXH3_state_t* m_state;
};

// The piece in which a copy's source and a read-back are read: a few system calls for the
// largest file copied (the print module's program, a card table).
constexpr qint64 kPiece = qint64(1) << 20;

// What a read-back of a file from the drive gives: its checksum, or why it cannot be read (a
// refused drop of its cached pages, a refused read).
struct ReadBack
{
    QByteArray checksum;
    QString failure;
};

// Reads back the file at `path` as the drive holds it: synced, its cached pages dropped, then
// read once, in large pieces, into its checksum. `named` is the name the user knows it by.
ReadBack readBack(const QString& path, const QString& named)
{
    if (const int error = dropPagesError(path); error != 0)
        return {{}, notWritten(named, error)};
    const QString unreadable =
        QStringLiteral(
            "não foi possível reler %1 da unidade para conferir a gravação: a unidade acusou um erro "
            "de leitura (ela pode ter sido desconectada ou estar com defeito)")
            .arg(native(named));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {{}, unreadable};
    Checksum sum;
    QByteArray piece(kPiece, Qt::Uninitialized);
    qint64 read = 0;
    while ((read = f.read(piece.data(), kPiece)) > 0)
        sum.add(piece.constData(), read);
    if (read < 0)
        return {{}, unreadable};
    return {sum.result(), {}};
}

// The last steps of a whole write, once `temporary` holds the whole file, synced: renames it
// over `path` and syncs the folder. `renamed` tells whether the file took its name (also when
// the folder's sync failed after).
bool putInPlace(const QString& temporary, const QString& path, bool syncFolder, QString* why, bool* renamed)
{
    *renamed = false;
    if (const int error = driveCalls().rename(temporary, path); error != 0) {
        *why = notWritten(path, error);
        return false;
    }
    *renamed = true;
    if (!syncFolder)
        return true;
    if (const int error = syncFolderError(QFileInfo(path).absolutePath()); error != 0) {
        *why = notConfirmed(path, error);
        return false;
    }
    return true;
}

// A file in place at `path` whose folder's sync the drive refused, for a caller that does not
// ask (`unconfirmed` not given): the write is done, noted in the work that made it, which
// tells it in its box (platform/workwrites.h). False when no work is open to tell it: the
// caller then gets it as its failure, whose words say the file was written.
bool noteUnconfirmed(const QString& path)
{
    return WorkWrites::note(path);
}

// The write itself. `expected`, when given, is asked after `write` for the checksum the file
// must have as the drive holds it; an empty answer fails the write.
bool writeWhole(const QString& path, const std::function<bool(QFileDevice&)>& write, const WholeFile& how,
                const std::function<QByteArray()>& expected, QString* reason, bool* unconfirmed)
{
    if (unconfirmed)
        *unconfirmed = false;
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    sweepLeftovers(folder);
    ErrorKeepingFile out;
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
    if (!makeTemporary(out, info, &temporary, &why))
        return fail(why);
    made = true;
    // Given before the first byte: what a file readable by its owner alone holds is never in
    // a file others may read.
    if (const QString refused = givePermissions(out, path, how); !refused.isEmpty())
        return fail(refused);
    try {
        if (!write(out) || out.error() != QFileDevice::NoError)
            return fail(writeRefusal(out, path));
    } catch (...) {
        fail(QString());
        throw;
    }
    if (const int error = syncError(out); error != 0)
        return fail(notWritten(path, error));
    if (expected) {
        const QByteArray meant = expected();
        const QString mismatch =
            QStringLiteral("não foi possível gravar %1: o arquivo gravado não confere com o original ao ser "
                           "relido")
                .arg(native(path));
        if (meant.isEmpty())
            return fail(mismatch);
        const ReadBack held = readBack(temporary, path);
        if (!held.failure.isEmpty())
            return fail(held.failure);
        if (held.checksum != meant)
            return fail(mismatch);
    }
    if (!how.replace && present())
        return fail(exists);
#ifdef Q_OS_WIN
    // A file still open here cannot be renamed.
    out.close();
#endif
    bool renamed = false;
    const bool placed = putInPlace(temporary, path, how.syncFolder, &why, &renamed);
    // Once renamed, the temporary's name is the file's: nothing is left to remove.
    made = !renamed;
    if (!placed) {
        if (unconfirmed)
            *unconfirmed = renamed;
        if (!renamed || unconfirmed || !noteUnconfirmed(path))
            return fail(why);
    }
    out.close();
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
    return syncError(file) == 0;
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
    return syncFolderError(folder) == 0;
}

int folderSyncError(const QString& folder)
{
    return syncFolderError(folder);
}

int makeFolder(const QString& folder)
{
    std::error_code ec;
    if (!std::filesystem::create_directory(fsPath(folder), ec) && !ec)
        return EEXIST;
    return errorNumber(ec);
}

int removeEntry(const QString& path)
{
    std::error_code ec;
    if (!std::filesystem::remove(fsPath(path), ec) && !ec)
        return ENOENT;
    return errorNumber(ec);
}

bool dropCachedPages(const QString& path, QString* reason)
{
    const int error = dropPagesError(path);
    if (error != 0 && reason)
        *reason = notWritten(path, error);
    return error == 0;
}

QByteArray checksum(QByteArrayView bytes)
{
    Checksum sum;
    sum.add(bytes.data(), bytes.size());
    return sum.result();
}

bool writeWholeFile(const QString& path, const std::function<bool(QFileDevice&)>& write, const WholeFile& how,
                    QString* reason, bool* unconfirmed)
{
    const QByteArray meant = how.checksum;
    return writeWhole(
        path, write, how, meant.isEmpty() ? std::function<QByteArray()>() : [meant] { return meant; }, reason,
        unconfirmed);
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, const WholeFile& how, QString* reason,
                    bool* unconfirmed)
{
    return writeWholeFile(
        path, [&bytes](QFileDevice& out) { return out.write(bytes) == bytes.size(); }, how, reason,
        unconfirmed);
}

bool writeWholeFile(const QString& path, QIODevice& source, const WholeFile& how, QString* reason,
                    bool* unconfirmed)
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
        how, reason, unconfirmed);
    if (!written && reason && readFailed) {
        const auto* file = qobject_cast<const QFileDevice*>(&source);
        *reason = file ? unreadableText(file->fileName(), EIO)
                       : QStringLiteral("não foi possível gravar %1: o que seria gravado não pôde ser lido")
                             .arg(native(path));
    }
    return written;
}

bool copyWholeFile(const QString& source, const QString& path, const WholeFile& how, QString* reason,
                   bool* unconfirmed)
{
    if (unconfirmed)
        *unconfirmed = false;
    ErrorKeepingFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (reason)
            *reason = unreadableText(source, refusedOpenError(source, false));
        return false;
    }
    // A file replaced keeps its own permissions (the write gives them); a new copy, or one
    // that takes the place of a link, gets the source's.
    WholeFile copy = how;
    const QFileInfo replaced(path);
    if (copy.permissions.toInt() == 0 && (replaced.isSymLink() || !replaced.isFile()))
        copy.permissions = in.permissions();
    // The checksum of the bytes as they pass, read once: the copy must be them, also on the
    // drive.
    Checksum sum;
    bool readFailed = false;
    const bool written = writeWhole(
        path,
        [&](QFileDevice& out) {
            QByteArray piece(kPiece, Qt::Uninitialized);
            qint64 read = 0;
            while ((read = in.read(piece.data(), kPiece)) > 0) {
                sum.add(piece.constData(), read);
                if (out.write(piece.constData(), read) != read)
                    return false;
            }
            readFailed = read < 0 || in.error() != QFileDevice::NoError;
            return !readFailed;
        },
        copy,
        [&]() -> QByteArray {
            const QByteArray meant = sum.result();
            return how.checksum.isEmpty() || how.checksum == meant ? meant : QByteArray();
        },
        reason, unconfirmed);
    if (!written && reason && readFailed)
        *reason = unreadableText(source, in.firstError() != 0 ? in.firstError() : EIO);
    return written;
}

bool copyWorkFile(const QString& source, const QString& path, QFileDevice::Permissions permissions,
                  QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    ErrorKeepingFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(unreadableText(source, refusedOpenError(source, false)));
    ErrorKeepingFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(notWritten(path, refusedOpenError(path, true)));
    const auto dropCopy = [&out, &path] {
        out.close();
        QFile::remove(path);
    };
    if (!out.setPermissions(permissions)) {
        dropCopy();
        return fail(QStringLiteral("não foi possível dar as permissões ao arquivo %1").arg(native(path)));
    }
    QByteArray piece(kPiece, Qt::Uninitialized);
    qint64 read = 0;
    while ((read = in.read(piece.data(), kPiece)) > 0) {
        if (out.write(piece.constData(), read) != read) {
            const QString why = writeRefusal(out, path);
            dropCopy();
            return fail(why);
        }
    }
    if (read < 0 || in.error() != QFileDevice::NoError) {
        dropCopy();
        return fail(unreadableText(source, in.firstError() != 0 ? in.firstError() : EIO));
    }
    return true;
}

void removeLeftovers(const QString& folder)
{
    sweep(folder);
}

bool putWholeFileInPlace(const QString& temporary, const QString& path, QString* reason, bool* unconfirmed)
{
    if (unconfirmed)
        *unconfirmed = false;
    QString why;
    // The temporary takes the mode of the file it replaces before its name, synced with it.
    QFile file(temporary);
    const QString refused = file.open(QIODevice::ReadOnly)
                                ? givePermissions(file, path, {})
                                : QStringLiteral("não foi possível dar as permissões ao arquivo %1: %2")
                                      .arg(native(path), file.errorString());
    const int error = refused.isEmpty() ? syncError(file) : 0;
    file.close();
    if (!refused.isEmpty())
        why = refused;
    else if (error != 0)
        why = notWritten(path, error);
    bool renamed = false;
    if (why.isEmpty() && putInPlace(temporary, path, true, &why, &renamed))
        return true;
    if (unconfirmed)
        *unconfirmed = renamed;
    if (renamed && !unconfirmed && noteUnconfirmed(path))
        return true;
    if (reason)
        *reason = why;
    return false;
}

void failWritesPastTheSizeLimit()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace platform
