#include "platform/durablefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#ifdef Q_OS_WIN
#include <io.h>
#include <qt_windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

bool syncFile(QFileDevice& file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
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
    const bool ok = FlushFileBuffers(h);
    CloseHandle(h);
    return ok;
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

bool dropCachedPages(const QString& path)
{
    if (!syncFile(path))
        return false;
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Pages still dirty are not dropped: the sync above made them clean.
    return ::posix_fadvise(f.handle(), 0, 0, POSIX_FADV_DONTNEED) == 0;
#endif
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
    const QFileInfo info(path);
    const QString temporary =
        info.dir().filePath(QStringLiteral(".%1.%2.parcial")
                                .arg(info.fileName())
                                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    auto fail = [&](const QString& why) {
        QFile::remove(temporary);
        if (reason)
            *reason = why;
        return false;
    };
    const QString exists = QStringLiteral("o arquivo já existe");
    auto present = [&path] { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); };
    if (!how.replace && present())
        return fail(exists);
    {
        QFile out(temporary);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return fail(out.errorString());
        if (!write(out) || out.error() != QFileDevice::NoError)
            return fail(out.errorString());
        if (how.permissions.toInt() != 0 && !out.setPermissions(how.permissions))
            return fail(out.errorString());
        if (!syncFile(out))
            return fail(out.errorString());
    }
    if (!how.sha256.isEmpty() && driveSha256(temporary) != how.sha256)
        return fail(QStringLiteral("o arquivo gravado não confere com o original ao ser relido"));
    if (!how.replace && present())
        return fail(exists);
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(temporary.toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), ec);
    if (ec)
        return fail(QString::fromLocal8Bit(ec.message()));
    if (how.syncFolder && !syncFolder(info.absolutePath())) {
        if (reason)
            *reason = QStringLiteral("a pasta %1 não pôde ser gravada no disco")
                          .arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    return true;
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

} // namespace platform
