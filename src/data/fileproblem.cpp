#include "data/fileproblem.h"

#include "data/busytimeout.h"
#include "data/interruptedwrite.h"
#include "data/nativestatement.h"
#include "data/writegathering.h"
#include "platform/folderdrives.h"
#include "platform/workwrites.h"
#include "platform/writeoutcome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QUuid>
#include <cerrno>
#include <sqlite3.h>
#include <vector>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace data {

namespace {

// SQLite's primary result codes that the user can act on.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADatabase = 26;

const QString kRestaurar = QStringLiteral("Restaure os Dados com a Cópia de Segurança(Backup).");

} // namespace

FileProblem problemOf(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        return error.type() == QSqlError::NoError ? FileProblem::None : FileProblem::Other;
    return problemOfCode(code);
}

namespace {

// What SQLite's I/O error (an extended code of SQLITE_IOERR) stands for.
FileProblem problemOfIoError(int code)
{
    switch (code) {
    // A write the system refused: the write did not happen and the transaction is rolled
    // back. Why the system refused it (no room left, a file that may grow no more, a drive
    // that failed or went away) only the file's drive can tell: see problemAt. A refused
    // sync of a write-ahead log is one only once the commit's frames, which the log keeps,
    // are written over: the table layer does so at once (see refusedcommit.h).
    case SQLITE_IOERR_WRITE:
    case SQLITE_IOERR_FSYNC:
    case SQLITE_IOERR_TRUNCATE:
    case SQLITE_IOERR_SHMSIZE:
    case SQLITE_IOERR_BEGIN_ATOMIC:
    case SQLITE_IOERR_COMMIT_ATOMIC:
    case SQLITE_IOERR_ROLLBACK_ATOMIC:
    // The rollback journal of a commit could not be removed: it stays beside the file and
    // undoes the commit at the next read, so the write is not kept.
    case SQLITE_IOERR_DELETE:
        return FileProblem::RefusedWrite;
    // The commit is in the file and its journal removed; only the folder's sync after the
    // removal (or a close) was refused, and with it the drive's word that it all reached
    // the disk.
    case SQLITE_IOERR_DIR_FSYNC:
    case SQLITE_IOERR_CLOSE:
    case SQLITE_IOERR_DIR_CLOSE:
    case SQLITE_IOERR_DELETE_NOENT:
        return FileProblem::Unconfirmed;
    case SQLITE_IOERR_NOMEM:
        return FileProblem::OutOfMemory;
    // Reads, locks, looks at the file, its shared memory and mapping, the temporary folder:
    // the drive failed them and nothing was written.
    default:
        return FileProblem::DriveFailed;
    }
}

} // namespace

FileProblem problemOfCode(int code)
{
    // Extended result codes carry the primary code in their low byte.
    switch (code & 0xff) {
    case 0:
        return FileProblem::None;
    case kSqliteBusy:
    case kSqliteLocked:
        return FileProblem::InUse;
    case kSqliteReadOnly:
        return FileProblem::ReadOnly;
    case kSqliteCorrupt:
        return FileProblem::Damaged;
    case kSqliteNotADatabase:
        return FileProblem::NotADatabase;
    case kSqliteCantOpen:
        return FileProblem::Missing;
    case kSqliteFull:
        return FileProblem::DiskFull;
    case SQLITE_IOERR:
        return problemOfIoError(code);
    default:
        return FileProblem::Other;
    }
}

namespace {

// Below this much room a drive counts as full: no table write fits in it any more.
constexpr qint64 kFullDriveRoom = 1024 * 1024;

bool driveIsFull(const QString& folder)
{
    const QStorageInfo drive(folder);
    return drive.isValid() && drive.isReady() && drive.bytesAvailable() < kFullDriveRoom;
}

// Whether the system's error number says that a write found no room: the disk is full,
// the user's quota is used up, or the file may grow no more (a size limit, a pen drive's
// largest file).
bool saysNoRoom(int error)
{
#ifdef EDQUOT
    if (error == EDQUOT)
        return true;
#endif
    return error == ENOSPC || error == EFBIG;
}

// Whether a refused write of the table file at `path` is a full disk: the system said so
// when it refused, or the drive has no room left now.
bool refusalIsFull(const QString& path)
{
    return saysNoRoom(refusedWriteErrno(path)) || driveIsFull(QFileInfo(path).absolutePath());
}

} // namespace

namespace {

// Whether the file at `path` itself refuses to be written: the system answers a look for
// writing with a refusal (a read-only attribute, a read-only medium, no permission), not that
// the file or its drive is gone or failed.
bool fileRefusesWrites(const QString& path)
{
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    return info.isFile() && !info.isWritable();
#else
    if (::access(QFile::encodeName(path).constData(), W_OK) == 0)
        return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
#endif
}

// The problem `problem` (SQLite's extended result `code`, -1 where none is known) stands for
// at the table file at `path`, as its drive and the file itself explain it.
FileProblem problemAtFile(FileProblem problem, int code, const QString& path)
{
    // A pen drive pulled out shows as anything at all: a file SQLite finds moved, a journal
    // its folder refuses, a read that fails. Only another program holding the file is told
    // as that.
    if (problem != FileProblem::None && problem != FileProblem::InUse && driveGoneAt(path))
        return FileProblem::DriveGone;
    const QFileInfo info(path);
    // A file in write-ahead mode that refuses writes is opened for reading only, and SQLite
    // then answers the lock of a write with a bare I/O error: the file is read-only.
    if (problem == FileProblem::DriveFailed && info.isFile() && fileRefusesWrites(path))
        return FileProblem::ReadOnly;
    // A file removed or replaced since SQLite opened it is answered as read-only: it is gone.
    if (problem == FileProblem::ReadOnly && code == SQLITE_READONLY_DBMOVED && !info.isFile())
        return FileProblem::Missing;
    if (problem == FileProblem::RefusedWrite)
        return refusalIsFull(path) ? FileProblem::DiskFull : FileProblem::RefusedWrite;
    // Where a write-ahead log or its index cannot grow, SQLite answers a bare I/O error, not
    // "full": on a drive with no room left that error is the full disk, and the user is told
    // so in the words that say what to do.
    if ((problem == FileProblem::DriveFailed || problem == FileProblem::OutOfMemory) &&
        driveIsFull(info.absolutePath()))
        return FileProblem::DiskFull;
    if (problem != FileProblem::Missing || !info.isFile())
        return problem;
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        return FileProblem::ReadOnly;
    return FileProblem::Other;
}

} // namespace

FileProblem problemAt(const QSqlError& error, const QString& path)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return problemAtFile(problemOf(error), ok ? code : -1, path);
}

FileProblem problemAtCode(int code, const QString& path)
{
    return problemAtFile(problemOfCode(code), code, path);
}

bool driveGoneAt(const QString& path)
{
    return !platform::goneDriveOf(path).isEmpty();
}

QString problemText(FileProblem problem, const QString& path)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (problem) {
    case FileProblem::None:
        return QString();
    case FileProblem::Missing:
        return QStringLiteral("O arquivo %1 não foi encontrado. ").arg(file) + kRestaurar;
    case FileProblem::NotADatabase:
        return QStringLiteral(
                   "O arquivo %1 não é uma tabela do sistema: está danificado ou foi substituído. ")
                   .arg(file) +
               kRestaurar;
    case FileProblem::Damaged:
        return QStringLiteral("O arquivo %1 está danificado. ").arg(file) + kRestaurar;
    case FileProblem::ReadOnly:
        return QStringLiteral(
                   "O arquivo %1 não pode ser gravado: ele ou a sua pasta está somente para leitura. "
                   "Libere a gravação do arquivo e da pasta e abra o programa novamente.")
            .arg(file);
    case FileProblem::InUse:
        return QStringLiteral(
                   "O arquivo %1 está em uso por outro programa. Feche o outro programa (ou a outra "
                   "cópia do Valtremonia) e tente novamente.")
            .arg(file);
    case FileProblem::DiskFull:
        // The file may grow no more although the disk may have room: a size limit of the
        // system or the session, or the largest file the drive takes. Freeing space does not
        // help there.
        if (refusedWriteErrno(path) == EFBIG)
            return QStringLiteral(
                       "Não foi possível gravar o arquivo %1: ele chegou ao tamanho máximo que a unidade ou "
                       "o sistema aceita para um arquivo. O que já estava gravado continua no arquivo. "
                       "Coloque o evento em uma unidade que aceite arquivos maiores (ou peça para aumentar o "
                       "limite de tamanho de arquivo do sistema) e tente novamente.")
                .arg(file);
        return QStringLiteral(
                   "Não foi possível gravar o arquivo %1: o disco está cheio. O que já estava gravado "
                   "continua no arquivo. Libere espaço no disco (apague ou mova arquivos que não são mais "
                   "necessários) e tente novamente.")
            .arg(file);
    case FileProblem::RefusedWrite:
        return QStringLiteral(
                   "Não foi possível gravar o arquivo %1: a unidade de disco recusou a gravação. O que já "
                   "estava gravado continua no arquivo. Verifique se a unidade (disco ou pen drive) continua "
                   "conectada e funcionando e tente novamente.")
            .arg(file);
    case FileProblem::Unconfirmed:
        return platform::unconfirmedText(path);
    case FileProblem::DriveFailed:
        return QStringLiteral(
                   "Não foi possível usar o arquivo %1: a unidade de disco falhou ao lê-lo. Nada foi "
                   "gravado. "
                   "Verifique se a unidade (disco ou pen drive) continua conectada e funcionando e tente "
                   "novamente.")
            .arg(file);
    case FileProblem::DriveGone: {
        QString gone = platform::goneDriveOf(path);
        if (gone.isEmpty())
            gone = QStringLiteral("a unidade onde ele está não está mais conectada a este computador (o pen "
                                  "drive pode ter sido retirado)");
        return QStringLiteral("Não foi possível usar o arquivo %1: %2. Nada foi gravado agora; o que já "
                              "estava gravado continua na unidade. Feche o programa, conecte a unidade "
                              "novamente no mesmo local e abra o programa outra vez.")
            .arg(file, gone);
    }
    case FileProblem::OutOfMemory:
        return QStringLiteral(
                   "Não foi possível usar o arquivo %1: faltou memória no computador. Nada foi gravado. "
                   "Feche outros programas e tente novamente.")
            .arg(file);
    case FileProblem::Journal: {
        const QString journal = QDir::toNativeSeparators(QFileInfo::exists(path + QStringLiteral("-journal"))
                                                             ? path + QStringLiteral("-journal")
                                                             : path + QStringLiteral("-wal"));
        return QStringLiteral(
                   "O arquivo %1 tem uma gravação interrompida que não pôde ser desfeita: %2, ao lado dele, "
                   "não pôde ser lido nem apagado. Veja o que é %2 (deve ser o arquivo que desfaz a "
                   "gravação interrompida; uma pasta ou um arquivo de outro programa com esse nome impede o "
                   "uso da tabela), retire-o da pasta e abra o programa novamente.")
            .arg(file, journal);
    }
    case FileProblem::Other:
        break;
    }
    return QStringLiteral("Não foi possível ler o arquivo %1. ").arg(file) + kRestaurar;
}

FileProblem refusedWriteOf(const std::exception& error, const QString& path)
{
    if (dynamic_cast<const DiskFullError*>(&error))
        return FileProblem::DiskFull;
    if (dynamic_cast<const RefusedWriteError*>(&error))
        return FileProblem::RefusedWrite;
    const auto* native = dynamic_cast<const NativeError*>(&error);
    if (!native || !native->isRefusedWrite())
        return FileProblem::None;
    return native->code() == kSqliteFull || refusalIsFull(path) ? FileProblem::DiskFull
                                                                : FileProblem::RefusedWrite;
}

bool keepUnconfirmed(FileProblem problem, const QString& path)
{
    return problem == FileProblem::Unconfirmed && platform::WorkWrites::note(path);
}

void throwUndoneWriteUnconfirmed(const QString& path, const QString& prefix)
{
    throw RefusedWriteError(
        prefix +
        QStringLiteral(
            "Não foi possível usar o arquivo %1: ele tinha uma gravação interrompida (de um programa "
            "fechado ou de um desligamento no meio dela), que foi desfeita agora, mas a unidade de "
            "disco não confirmou que isso chegou ao disco. Nada foi gravado. Verifique se a unidade "
            "(disco ou pen drive) continua conectada e funcionando e tente novamente.")
            .arg(QDir::toNativeSeparators(path)));
}

void throwProblem(FileProblem problem, const QString& path, const QString& prefix, const QString& caption)
{
    const QString text = prefix + problemText(problem, path);
    if (problem == FileProblem::DiskFull)
        throw DiskFullError(text, caption);
    if (problem == FileProblem::RefusedWrite || problem == FileProblem::DriveGone)
        throw RefusedWriteError(text, caption);
    if (problem == FileProblem::Unconfirmed)
        throw UnconfirmedWriteError(text, caption);
    throw common::UserError(text, caption);
}

namespace {

// Reads the file at `path` from its first byte to its last in large pieces, so that the
// system keeps it in its cache, telling `progress` the share read. A file that cannot be
// read is left to the check's own open, which says why.
void readInOrder(const QString& path, const CheckProgress& progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return;
    const qint64 size = file.size();
    std::vector<char> piece(std::size_t(1) << 20);
    qint64 done = 0;
    int told = -1;
    for (;;) {
        const qint64 n = file.read(piece.data(), qint64(piece.size()));
        if (n <= 0)
            break;
        done += n;
        const int percent = size > 0 ? int(qMin<qint64>(99, done * 100 / size)) : 99;
        if (progress && percent != told) {
            told = percent;
            progress(percent);
        }
    }
}

} // namespace

FileProblem checkTableFile(const QString& path, const CheckProgress& progress)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return FileProblem::Missing;
    if (info.size() == 0)
        return FileProblem::Damaged;
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        return FileProblem::ReadOnly;
    // A write that a crash interrupted is rolled back first, as the program's next write
    // would: the read-only open below cannot, and would answer that the file is read-only.
    if (const FileProblem rollBack = rollBackInterruptedWrite(path); rollBack != FileProblem::None)
        return rollBack;

    readInOrder(path, progress);
    if (progress)
        progress(100);

    FileProblem problem = FileProblem::None;
    const QString name = QStringLiteral("check#") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Read-only: the check never changes the file it looks at.
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(checkBusyTimeoutMs()));
        if (!db.open()) {
            problem = problemOf(db.lastError());
            logDatabaseError(path, db.lastError(), QString());
        } else {
            QSqlQuery q(db);
            const QString stem = info.completeBaseName();
            const QString find = QStringLiteral(
                "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE");
            if (!q.prepare(find) || (q.addBindValue(stem), !q.exec()) || !q.next()) {
                problem = problemOf(q.lastError());
                logDatabaseError(path, q.lastError(), find);
            } else if (q.value(0).toInt() == 0) {
                problem = FileProblem::Damaged;
                qWarning("%s: the table %s is missing from the file", qPrintable(path), qPrintable(stem));
            } else {
                q.finish();
                const QString check = QStringLiteral("PRAGMA quick_check(1)");
                if (!q.exec(check) || !q.next()) {
                    problem = problemOf(q.lastError());
                    logDatabaseError(path, q.lastError(), check);
                } else if (q.value(0).toString() != QLatin1String("ok")) {
                    problem = FileProblem::Damaged;
                    qWarning("%s: integrity check: %s", qPrintable(path), qPrintable(q.value(0).toString()));
                }
            }
            q.finish();
            db.close();
        }
        if (problem == FileProblem::Other)
            problem = FileProblem::Damaged;
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

bool fileQuickCheckOk(const QString& path)
{
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            ok = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

QByteArray fileSha256(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return hash.result();
}

void logDatabaseError(const QString& path, const QSqlError& error, const QString& sql)
{
    qWarning("%s: %s [%s]%s%s", qPrintable(QDir::toNativeSeparators(path)), qPrintable(error.text()),
             qPrintable(error.nativeErrorCode()), sql.isEmpty() ? "" : " SQL: ", qPrintable(sql));
}

} // namespace data
