#include "shell/events/backup.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/busytimeout.h"
#include "data/fileproblem.h"
#include "data/fileresolver.h"
#include "data/interruptedwrite.h"
#include "generation/recreation.h"
#include "platform/durablefile.h"
#include "platform/fileattributes.h"
#include "platform/lockfiles.h"
#include "platform/writeoutcome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <cerrno>
#include <memory>
#include <sqlite3.h>
#include <zip.h>
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace shell::events {

namespace {

const QByteArray kSqliteHeader("SQLite format 3\0", 16);
constexpr zip_uint32_t kCompressionLevel = 1;

// The hidden names a backup and a restore work under. A partial archive is the archive's
// name with a random suffix; libzip writes it through a temporary file of its own (six more
// characters), and a lock file beside it tells a live backup from a dead one.
const QString kPartPrefix = QStringLiteral(".BackupBingo6.zip-");
const QString kStagePrefix = QStringLiteral(".restauracao-");
const QString kStageLock = QStringLiteral("restauracao.lck");
const QString kMovesFile = QStringLiteral("movimentos.lista");
const QString kAsideFolder = QStringLiteral(".anteriores");
const QByteArray kMovesHeader = "RESTAURACAO 1";
const QByteArray kMovesEnd = "FIM";

const QRegularExpression& partPattern()
{
    static const QRegularExpression re(QStringLiteral(
        "^\\.BackupBingo6\\.zip-([0-9a-f]{8})(\\.lck|\\.lck\\.rmlock|\\.destino|\\.[A-Za-z0-9]{6})?$"));
    return re;
}

const QRegularExpression& stagePattern()
{
    static const QRegularExpression re(QStringLiteral("^\\.restauracao-[0-9a-f]{8}$"));
    return re;
}

bool isTableFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == kSqliteHeader;
}

// The table a file of that bare name holds: its stem, or the card table's for a card table
// under its at-rest name.
QString tableNameOf(const QString& fileName)
{
    for (const auto& model : common::CardModel::all()) {
        if (fileName.compare(model.atRestFile(), Qt::CaseInsensitive) == 0)
            return QFileInfo(model.cardTableFile()).completeBaseName();
    }
    return QFileInfo(fileName).completeBaseName();
}

// The columns by which the system finds the rows of its own tables: a file that lacks them
// is no table of this system, whatever its name.
QStringList keyColumnsOf(const QString& table)
{
    for (const auto& model : common::CardModel::all()) {
        if (table.compare(QFileInfo(model.cardTableFile()).completeBaseName(), Qt::CaseInsensitive) == 0)
            return {QStringLiteral("Cartela")};
        if (table.compare(QFileInfo(model.layoutTableFile()).completeBaseName(), Qt::CaseInsensitive) == 0)
            return {QStringLiteral("TOTAL_PREMIO"), QStringLiteral("PREMIO"), QStringLiteral("FORMATO"),
                    QStringLiteral("TIPO"), QStringLiteral("CONJ_PR")};
    }
    if (table.compare(QLatin1String("identifica"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("ModeloB")};
    if (table.compare(QLatin1String("Event_ger"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("EVENTO_GER"), QStringLiteral("CAMINHO_BD")};
    return {};
}

QString firstText(sqlite3* db, const char* sql, const QString& bound = {}, int* rc = nullptr)
{
    sqlite3_stmt* st = nullptr;
    QString text;
    int result = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (result == SQLITE_OK && !bound.isNull()) {
        const QByteArray utf8 = bound.toUtf8();
        sqlite3_bind_text(st, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (result == SQLITE_OK) {
        result = sqlite3_step(st);
        if (result == SQLITE_ROW) {
            text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            result = SQLITE_OK;
        } else if (result == SQLITE_DONE) {
            result = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    if (rc)
        *rc = result;
    return text;
}

// A connection to a table file that holds SQLite's shared lock while it lives, so that no
// other program commits to the file while its bytes are read. A writable connection rolls
// back, as it takes the lock, a write that a crash left in the file's rollback journal.
class TableHold
{
public:
    enum class State { Held, Busy, NotATable, Damaged, Interrupted };

    TableHold(const QString& path, bool writable)
    {
        const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
            m_state = State::Damaged;
            return;
        }
        sqlite3_busy_timeout(m_db, data::checkBusyTimeoutMs());
        if (sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
            m_state = State::Busy;
            return;
        }
        m_began = true;
        const int rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        switch (rc & 0xff) {
        case SQLITE_OK:
            m_state = State::Held;
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            m_state = State::Busy;
            break;
        case SQLITE_NOTADB:
            m_state = State::NotATable;
            break;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
            // A journal that a read-only file or folder does not let SQLite roll back.
            m_state = State::Interrupted;
            break;
        default:
            m_state = State::Damaged;
        }
    }
    ~TableHold()
    {
        if (m_began)
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    TableHold(const TableHold&) = delete;
    TableHold& operator=(const TableHold&) = delete;

    State state() const { return m_state; }

    // What is wrong with the table held, as the end of a sentence, or an empty text;
    // `damaged` tells a damaged table from one that is not the table its name says.
    QString fault(const QString& table, bool* damaged = nullptr) const
    {
        const QString text = faultText(table);
        if (damaged)
            *damaged = text == damagedText();
        return text;
    }

private:
    static QString damagedText() { return QStringLiteral("está danificada"); }
    QString faultText(const QString& table) const
    {
        switch (m_state) {
        case State::Held:
            break;
        case State::Busy:
            return QStringLiteral("está em uso por outro programa");
        case State::NotATable:
            return QStringLiteral("não é uma tabela do sistema");
        case State::Damaged:
            return damagedText();
        case State::Interrupted:
            return QStringLiteral("tem uma gravação interrompida que não pôde ser desfeita");
        }
        int rc = SQLITE_OK;
        const QString found = firstText(
            m_db, "SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE", table, &rc);
        if (rc != SQLITE_OK)
            return damagedText();
        if (found.isEmpty())
            return QStringLiteral("não contém a tabela %1").arg(table);
        for (const QString& column : keyColumnsOf(table)) {
            const QByteArray sql = QStringLiteral("SELECT name FROM pragma_table_info(%1) WHERE name=? "
                                                  "COLLATE NOCASE")
                                       .arg(quoted(found))
                                       .toUtf8();
            if (firstText(m_db, sql.constData(), column, &rc).isEmpty())
                return rc == SQLITE_OK ? QStringLiteral("não tem a coluna %1 da tabela %2").arg(column, table)
                                       : damagedText();
        }
        if (firstText(m_db, "PRAGMA quick_check(1)", {}, &rc) != QLatin1String("ok"))
            return damagedText();
        return {};
    }
    static QString quoted(const QString& text)
    {
        QString q = text;
        q.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + q + QLatin1Char('\'');
    }
    sqlite3* m_db = nullptr;
    bool m_began = false;
    State m_state = State::Damaged;
};

// The rollback journal lying beside a table file, if any: its own, or, for a card table
// under its at-rest name, the journal of its working name that a crash left behind when
// the table was renamed without it.
QString journalBeside(const QString& folder, const QString& fileName)
{
    QStringList names = {fileName};
    for (const auto& model : common::CardModel::all()) {
        if (fileName.compare(model.atRestFile(), Qt::CaseInsensitive) == 0)
            names << model.cardTableFile();
    }
    for (const QString& name : std::as_const(names)) {
        const QString journal = name + QStringLiteral("-journal");
        if (data::fileExists(folder, journal))
            return QFileInfo(data::resolvePath(folder, journal)).fileName();
    }
    return {};
}

// Forces what was written to a file onto the disk before the file replaces another.
bool syncToDisk(QFile& file)
{
    return platform::syncFile(file);
}

std::unique_ptr<QLockFile> lockFor(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // Only a dead holder makes the lock stale, never its age: a backup of a large bank on
    // a slow drive may take minutes.
    lock->setStaleLockTime(0);
    return lock;
}

// Takes the lock of a run found left behind, or returns null while the run still lives. A
// lock file left empty (the run killed, or the power cut, right after it was made) names no
// holder: it is a dead run's when no process holds it, or, where that cannot be asked, once
// it is older than the writing of its few bytes can take.
std::unique_ptr<QLockFile> takeLeftLock(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.size() == 0 &&
        (!platform::lockFileHeld(path) || info.lastModified().secsTo(QDateTime::currentDateTime()) > 60))
        QFile::remove(path);
    auto lock = lockFor(path);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

QString zipText(zip_t* za)
{
    return QString::fromLocal8Bit(zip_strerror(za));
}

// Why the archive library could not write the archive, in the program's words: the system's
// error number it kept (a full or protected drive, a file-size limit, a failing disk), or
// what it met itself.
QString zipRefusal(const zip_error_t* error)
{
    if (zip_error_code_zip(error) == ZIP_ER_READ || zip_error_code_zip(error) == ZIP_ER_OPEN)
        return QStringLiteral("um dos arquivos do evento não pôde ser lido (a unidade pode ter sido "
                              "desconectada ou estar com defeito)");
    if (zip_error_code_zip(error) == ZIP_ER_MEMORY)
        return QStringLiteral("faltou memória no computador");
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        return platform::refusalText(zip_error_code_system(error));
    return platform::refusalText(EIO);
}

#ifndef Q_OS_WIN
// The system's error number of making a file at `path` (0 when it can be made; the file
// made is removed again): what a refused lock file's own error does not say.
int creationRefusal(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(name.constData());
    return 0;
}
#endif

// The archive refused in the program folder, named as the user knows it: the drive's reason,
// and what to do where that helps.
common::UserError archiveRefused(const QString& reason)
{
    const QString advice = platform::refusalAdvice(reason);
    return common::UserError(
        QStringLiteral(
            "O arquivo de backup não pôde ser gravado na pasta do programa: %1. O backup anterior foi "
            "mantido.")
            .arg(reason) +
        (advice.isEmpty() ? QString() : QLatin1Char(' ') + advice));
}

struct ZipCloser
{
    void operator()(zip_t* za) const
    {
        if (za)
            zip_discard(za);
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// The system's error number of an open of the file at `path` for reading; 0 when it opens.
int openRefusal(const QString& path)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    return errno;
#else
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        return 0;
    return f.exists() ? EACCES : ENOENT;
#endif
}

// Whether the archive library's error is the system's refusal to open or read the file, not
// what it found in it: the archive is unreadable, which says nothing of whether it is whole.
bool isSystemRefusal(int zipError)
{
    return zipError == ZIP_ER_OPEN || zipError == ZIP_ER_READ || zipError == ZIP_ER_SEEK ||
           zipError == ZIP_ER_NOENT || zipError == ZIP_ER_TELL;
}

// Throws UnreadableArchive for the archive library's error `error` (zip_error_t) met reading
// `path`, when it is the system's refusal, with the system's error number it kept, else the
// one an open of the file meets now (EIO where none does).
void throwIfUnreadable(const zip_error_t* error, const QString& path)
{
    if (!isSystemRefusal(zip_error_code_zip(error)))
        return;
    int system = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    if (system == 0)
        system = openRefusal(path);
    throw UnreadableArchive(path, system != 0 ? system : EIO);
}

ZipHandle openArchive(const QString& path, int flags)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), flags, &error);
    if (!za) {
        if (isSystemRefusal(error)) {
            const int system = openRefusal(path);
            throw UnreadableArchive(path, system != 0 ? system : EIO);
        }
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        throw DamagedArchive(text);
    }
    return ZipHandle(za);
}

QString uniqueName(const QString& stem)
{
    return QStringLiteral("%1-%2").arg(stem).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                 QLatin1Char('0'));
}

// Reads an archive back and checks that it holds exactly `names`, each entry readable
// (libzip checks each entry's checksum as it is read) and of `sizes` bytes.
void verifyArchive(const QString& path, const QStringList& names, const QList<qint64>& sizes)
{
    ZipHandle za = openArchive(path, ZIP_RDONLY | ZIP_CHECKCONS);
    if (zip_get_num_entries(za.get(), 0) != names.size())
        throw DamagedArchive(QStringLiteral("número de arquivos"));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (int i = 0; i < names.size(); ++i) {
        zip_stat_t st;
        if (zip_stat_index(za.get(), i, 0, &st) != 0 || QString::fromUtf8(st.name) != names.at(i) ||
            qint64(st.size) != sizes.at(i))
            throw DamagedArchive(names.at(i));
        zip_file_t* zf = zip_fopen_index(za.get(), i, 0);
        if (!zf)
            throw DamagedArchive(names.at(i));
        qint64 total = 0;
        zip_int64_t n = 0;
        while ((n = zip_fread(zf, buffer.data(), buffer.size())) > 0)
            total += n;
        zip_fclose(zf);
        if (n < 0 || total != sizes.at(i))
            throw DamagedArchive(names.at(i));
    }
}

// The working name of a card table archived under its at-rest name, or the name itself.
QString workingNameOf(const QString& entry)
{
    for (const auto& model : common::CardModel::all()) {
        if (entry.compare(model.atRestFile(), Qt::CaseInsensitive) == 0)
            return model.cardTableFile();
    }
    return entry;
}

// One move of a restore's last step. A move aside takes a file of the event folder (`from`,
// its bare name) into the stage folder's aside folder (`to`, relative to the stage folder);
// a move in takes an extracted file (`from`, in the stage folder) to its name in the event
// folder (`to`).
struct Move
{
    bool aside = false;
    QString from;
    QString to;
};

QString sourceOf(const Move& m, const QString& eventFolder, const QString& stage)
{
    return QDir(m.aside ? eventFolder : stage).filePath(m.from);
}

QString targetOf(const Move& m, const QString& eventFolder, const QString& stage)
{
    return QDir(m.aside ? stage : eventFolder).filePath(m.to);
}

bool isBareName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':')) && !name.contains(QLatin1Char('\t')) &&
           !name.contains(QLatin1Char('\n')) && !name.contains(QChar(0));
}

bool isAsideName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^\\.anteriores/[0-9]+$"));
    return re.match(name).hasMatch();
}

// The list of moves is written whole, and onto the disk, before the first move.
bool writeMoves(const QString& stage, const QList<Move>& moves)
{
    QByteArray text = kMovesHeader + '\n';
    for (const Move& m : moves)
        text += (m.aside ? "A\t" : "N\t") + m.from.toUtf8() + '\t' + m.to.toUtf8() + '\n';
    text += kMovesEnd + '\n';
    return platform::writeWholeFile(QDir(stage).filePath(kMovesFile), text);
}

enum class MovesList { None, Complete, Unreadable };

// Reads the list of moves back; a list that is not exactly what a restore writes is
// unreadable, and nothing is moved by it.
MovesList readMoves(const QString& stage, QList<Move>* moves)
{
    QFile f(QDir(stage).filePath(kMovesFile));
    if (!f.exists())
        return MovesList::None;
    if (!f.open(QIODevice::ReadOnly))
        return MovesList::Unreadable;
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.size() < 3 || lines.first() != kMovesHeader || lines.at(lines.size() - 2) != kMovesEnd ||
        !lines.last().isEmpty())
        return MovesList::Unreadable;
    for (int i = 1; i < lines.size() - 2; ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        if (fields.size() != 3 || (fields.at(0) != "A" && fields.at(0) != "N"))
            return MovesList::Unreadable;
        const Move m{fields.at(0) == "A", QString::fromUtf8(fields.at(1)), QString::fromUtf8(fields.at(2))};
        const bool sound = m.aside ? isBareName(m.from) && isAsideName(m.to)
                                   : isBareName(m.from) && matchesBackupMask(m.from) && isBareName(m.to);
        if (!sound)
            return MovesList::Unreadable;
        moves->append(m);
    }
    return MovesList::Complete;
}

// Makes the moves not made yet, in order. A move aside is made once its target exists, a
// move in once its source is gone, so that a list cut short anywhere is taken up where it
// stopped. Returns false, naming the file, when a move cannot be made.
bool applyMoves(const QString& eventFolder, const QString& stage, const QList<Move>& moves, QString* failed,
                const std::function<void()>& step)
{
    for (const Move& m : moves) {
        const QString from = sourceOf(m, eventFolder, stage);
        const QString to = targetOf(m, eventFolder, stage);
        const bool made = m.aside ? QFileInfo::exists(to) || !QFileInfo::exists(from)
                                  : !QFileInfo::exists(from) && QFileInfo::exists(to);
        if (!made) {
            if (!QFileInfo::exists(from) || QFileInfo::exists(to) || !QFile::rename(from, to)) {
                *failed = m.aside ? from : to;
                return false;
            }
        }
        if (step)
            step();
    }
    return true;
}

// Undoes the moves made, last first: the files moved in go back to the stage folder and
// the files moved aside come back. Returns false when a file cannot be put back.
bool undoMoves(const QString& eventFolder, const QString& stage, const QList<Move>& moves)
{
    bool ok = true;
    for (auto it = moves.crbegin(); it != moves.crend(); ++it) {
        const QString from = sourceOf(*it, eventFolder, stage);
        const QString to = targetOf(*it, eventFolder, stage);
        if (!QFileInfo::exists(to) || (!it->aside && QFileInfo::exists(from)))
            continue;
        if (QFileInfo::exists(from) || !QFile::rename(to, from))
            ok = false;
    }
    return ok;
}

// The card tables moved in get the hidden and system attributes of working tables.
void markCardTables(const QString& eventFolder, const QList<Move>& moves)
{
    for (const Move& m : moves) {
        if (m.aside)
            continue;
        for (const auto& model : common::CardModel::all()) {
            if (m.to.compare(model.cardTableFile(), Qt::CaseInsensitive) == 0)
                platform::setHiddenSystem(QDir(eventFolder).filePath(m.to), true);
        }
    }
}

// Whether a folder holds only what a restore puts in its stage folder: the extracted
// files, the list of moves (or its temporary file), the lock and the aside folder with its
// numbered files. Anything else means the folder is not, or no longer only, a restore's.
bool isStageShape(const QString& stage)
{
    static const QRegularExpression own(
        QStringLiteral("^(restauracao\\.lck(\\.rmlock)?|movimentos\\.lista(\\.[A-Za-z0-9]{6})?)$"));
    const auto entries =
        QDir(stage).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& f : entries) {
        if (f.isSymLink())
            return false;
        if (f.isDir()) {
            if (f.fileName() != kAsideFolder)
                return false;
            static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
            const auto aside =
                QDir(f.absoluteFilePath())
                    .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QFileInfo& a : aside) {
                if (a.isSymLink() || !a.isFile() || !number.match(a.fileName()).hasMatch())
                    return false;
            }
        } else if (!own.match(f.fileName()).hasMatch() && !matchesBackupMask(f.fileName())) {
            return false;
        }
    }
    return true;
}

// Removes what a stage folder holds but its lock.
void removeStageContents(const QString& stage)
{
    const QString aside = asideFolder(stage);
    if (QFileInfo(aside).isDir() && !QFileInfo(aside).isSymLink()) {
        const auto files = QDir(aside).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& f : files)
            QFile::remove(f.absoluteFilePath());
        QDir().rmdir(aside);
    }
    const auto files = QDir(stage).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : files) {
        if (!f.fileName().startsWith(kStageLock))
            QFile::remove(f.absoluteFilePath());
    }
}

} // namespace

bool matchesBackupMask(const QString& fileName)
{
    static const QStringList suffixes = {"db", "px", "xg0", "yg0", "txt", "mb"};
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return suffixes.contains(fileName.mid(dot + 1).toLower());
}

QStringList backupFiles(const QString& folder)
{
    QStringList files;
    const auto entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& f : entries) {
        if (matchesBackupMask(f.fileName()) && !f.isSymLink())
            files << f.fileName();
    }
    return files;
}

bool isNamedAsTable(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        return true;
    for (const auto& model : common::CardModel::all()) {
        if (fileName.compare(model.atRestFile(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

BackupOutcome writeBackup(const QString& eventFolder, const QStringList& files, const QString& programFolder,
                          const platform::WritePlace& chosen,
                          const std::function<void(int, const QString&)>& fileDone)
{
    const QString& destination = chosen.folder;
    // A recreation left unfinished left a broken bank: its archive would take the place of
    // the last one, which may hold the only whole bank.
    if (const QString refusal = generation::recreation::refusalWhileUnfinished(
            eventFolder, QStringLiteral("O backup NÃO foi feito, e nenhum backup anterior foi alterado"));
        !refusal.isEmpty())
        throw common::UserError(refusal);

    BackupOutcome outcome;
    // A destination on a drive is written only while the drive is mounted where it was chosen:
    // the mount folder of a pen drive pulled out stays, an empty folder of this computer's disk.
    if (const QString gone = platform::driveGoneReason(chosen); !gone.isEmpty())
        throw common::UserError(
            QStringLiteral("O backup NÃO foi feito: %1. Nada foi gravado. Conecte a unidade "
                           "novamente, escolha de novo a pasta nela e repita o backup, ou escolha outra "
                           "unidade.")
                .arg(gone));
    if (destination.isEmpty() || !QFileInfo(destination).isDir())
        throw common::UserError(QStringLiteral("Escolha uma pasta existente para gravar o backup: %1")
                                    .arg(QDir::toNativeSeparators(destination)));
    removeDeadBackupParts(programFolder);
    removeDeadBackupParts(destination);

    // A card table found under both its names would go into the archive twice, and a
    // restore refuses such an archive whole: the backup is refused before it can replace
    // an earlier archive that can still be restored.
    // Names are compared as the drive holds them: on a drive that tells case apart,
    // "Cartelas.db" beside "cartelas.db" is a second file. The one in use is the one the
    // program opens: the working name's own spelling first, else the at-rest file.
    QStringList doubled;
    for (const auto& model : common::CardModel::all()) {
        QStringList present;
        for (const QString& name : {model.cardTableFile(), model.atRestFile()}) {
            for (const QString& spelling : data::spellingsOf(eventFolder, name))
                if (files.contains(spelling))
                    present << spelling;
        }
        if (present.size() < 2)
            continue;
        const QString inUse =
            QFileInfo(data::resolvePath(eventFolder, data::fileExists(eventFolder, model.cardTableFile())
                                                         ? model.cardTableFile()
                                                         : model.atRestFile()))
                .fileName();
        present.removeOne(inUse);
        doubled << QStringLiteral("- %1 e %2 estão os dois na pasta do evento; o programa usa %2.")
                       .arg(present.join(QStringLiteral(" e ")), inUse);
    }
    if (!doubled.isEmpty())
        throw common::UserError(
            QStringLiteral(
                "O backup NÃO foi feito, para não substituir o backup anterior, que foi mantido:\n\n%1"
                "\n\nUm backup com os dois nomes do mesmo banco de cartelas não poderia ser restaurado. "
                "Guarde uma cópia do arquivo que o programa não usa fora da pasta %2, retire-o dela e "
                "faça o backup novamente.")
                .arg(doubled.join(QLatin1Char('\n')), QDir::toNativeSeparators(eventFolder)));

    // Every table is checked, and held, before anything is written: a damaged table must
    // never replace the good archive of an earlier backup. The holds stay until the
    // archive is written.
    std::vector<std::unique_ptr<TableHold>> holds;
    QStringList faults;
    QStringList paths;
    for (const QString& name : files) {
        const QString path = data::resolvePath(eventFolder, name);
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable()) {
            outcome.failedFiles << path;
            continue;
        }
        paths << path;
        if (!isNamedAsTable(info.fileName()) && !isTableFile(path))
            continue;
        auto hold = std::make_unique<TableHold>(path, true);
        if (hold->state() == TableHold::State::Busy) {
            outcome.failedFiles << path;
            continue;
        }
        QString fault = hold->fault(tableNameOf(info.fileName()));
        if (fault.isEmpty()) {
            if (const QString journal = journalBeside(eventFolder, info.fileName()); !journal.isEmpty())
                fault = QStringLiteral("tem uma gravação interrompida (%1) que não pôde ser desfeita")
                            .arg(journal);
        }
        if (!fault.isEmpty())
            faults << QStringLiteral("- %1 %2.").arg(info.fileName(), fault);
        holds.push_back(std::move(hold));
    }
    if (!faults.isEmpty())
        throw common::UserError(
            QStringLiteral(
                "O backup NÃO foi feito, para não substituir o backup anterior, que foi mantido:\n\n%1"
                "\n\nFeche e abra o programa novamente; se o problema continuar, restaure os dados "
                "pelo backup anterior.")
                .arg(faults.join(QLatin1Char('\n'))));
    if (!outcome.ok()) {
        holds.clear();
        return outcome;
    }

    const QString part = QDir(programFolder).filePath(uniqueName(QStringLiteral(".BackupBingo6.zip")));
    const QString archive = QDir(programFolder).filePath(kBackupArchive);
    // The partial archive's lock is taken before the partial exists and released after it
    // is gone, so that a partial without a live lock is a dead backup's.
    const auto partLock = lockFor(part + QStringLiteral(".lck"));
    auto dropPart = [&part, &partLock] {
        QFile::remove(part);
        partLock->unlock();
    };
    int error = 0;
    const bool locked = partLock->tryLock(0);
    zip_t* raw =
        locked ? zip_open(QFile::encodeName(part).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    if (!raw) {
        partLock->unlock();
        int system = EIO;
#ifdef Q_OS_WIN
        if (!locked)
            system = EACCES;
#else
        // Neither the lock file beside the archive nor the archive library say why the
        // program folder refused them: the system says it, asked to make the same file.
        if (const int made = creationRefusal(locked ? part : part + QStringLiteral(".lck")); made != 0)
            system = made;
#endif
        throw archiveRefused(QStringLiteral("não foi possível gravar %1: %2")
                                 .arg(QDir::toNativeSeparators(archive), platform::refusalText(system)));
    }
    ZipHandle za(raw);

    QStringList names;
    QList<qint64> sizes;
    int done = 0;
    for (const QString& path : std::as_const(paths)) {
        const QFileInfo info(path);
        zip_source_t* src = zip_source_file(za.get(), QFile::encodeName(path).constData(), 0, -1);
        const zip_int64_t index =
            src ? zip_file_add(za.get(), info.fileName().toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src)
                zip_source_free(src);
            outcome.failedFiles << path;
        } else {
            // Deflate at its fastest level: the card tables come out about 7% larger than at
            // the highest level, in a third of the time, so that a large bank is saved in seconds.
            zip_set_file_compression(za.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, kCompressionLevel);
            names << info.fileName();
            sizes << info.size();
        }
        if (fileDone)
            fileDone(++done, path);
    }
    if (!outcome.ok()) {
        za.reset();
        dropPart();
        return outcome;
    }
    if (zip_close(za.get()) != 0) {
        // The archive library's own words (in English) go to the log; the user is told why in
        // the program's words, naming the archive by its name, not the hidden one it is written
        // under.
        qWarning("%s: %s", qPrintable(part), qPrintable(zipText(za.get())));
        const QString why = zipRefusal(zip_get_error(za.get()));
        za.reset();
        dropPart();
        throw archiveRefused(
            QStringLiteral("não foi possível gravar %1: %2").arg(QDir::toNativeSeparators(archive), why));
    }
    za.release();
    holds.clear();
    if (names.isEmpty()) {
        // libzip writes no file for an empty archive.
        dropPart();
        throw common::UserError(QStringLiteral("Não existe arquivos na lista para ser copiados."));
    }
    // The archive is read back from the drive, not from the system's cache: what is checked
    // is what a power cut would leave.
    QString reason;
    const bool synced = platform::dropCachedPages(part, &reason);
    // The reason names the hidden partial archive; the user knows the archive by its own name.
    reason.replace(QDir::toNativeSeparators(part), QDir::toNativeSeparators(archive));
    try {
        verifyArchive(part, names, sizes);
    } catch (const DamagedArchive&) {
        dropPart();
        throw common::UserError(
            QStringLiteral("O arquivo de backup gravado na pasta do programa não confere com "
                           "os dados ao ser relido. O backup anterior foi mantido."));
    } catch (const UnreadableArchive& e) {
        dropPart();
        throw archiveRefused(QStringLiteral("ele não pôde ser relido: ") +
                             platform::readRefusalText(e.error()));
    }
    // The archive keeps the mode of the one it replaces (it holds the buyers' names and
    // phones).
    bool unconfirmed = false;
    if (!synced || !platform::putWholeFileInPlace(part, archive, &reason, &unconfirmed)) {
        qWarning("%s: %s", qPrintable(archive), qPrintable(reason));
        if (!unconfirmed) {
            dropPart();
            throw archiveRefused(reason);
        }
        // The archive is in place, only the drive's word is missing: the copy goes on, and the
        // user is told.
        outcome.unconfirmed = platform::unconfirmedText(archive);
    }
    outcome.archive = archive;

    const QString target = QDir(destination).filePath(kBackupArchive);
    if (QFileInfo(target) == QFileInfo(archive)) {
        partLock->unlock();
        outcome.copy = archive;
        return outcome;
    }
    // The copy is written whole (platform::copyWholeFile): it takes the archive's name only
    // once the destination's drive holds exactly the archive's bytes. A note beside the program folder's
    // lock, held until the copy ends, names the destination, so that the next start clears the temporary file
    // that a backup killed during the copy left there.
    const QString note = part + QStringLiteral(".destino");
    auto dropNote = [&] {
        QFile::remove(note);
        partLock->unlock();
    };
    bool noted = false;
    {
        QFile f(note);
        noted = f.open(QIODevice::WriteOnly) && f.write(QFile::encodeName(destination)) > 0 && syncToDisk(f);
    }
    if (!noted)
        reason = QStringLiteral("não foi possível anotar o destino da cópia na pasta do programa %1")
                     .arg(QDir::toNativeSeparators(programFolder));
    // The drive is asked again: it may have been pulled out while the archive was written.
    const QString gone = noted ? platform::driveGoneReason(chosen) : QString();
    if (!gone.isEmpty())
        reason = gone;
    if (!noted || !gone.isEmpty() || !platform::copyWholeFile(archive, target, {}, &reason, &unconfirmed)) {
        dropNote();
        qWarning("%s: %s", qPrintable(target), qPrintable(reason));
        // The archive itself, when the drive did not confirm it either, is still told: the
        // failed copy is no reason to drop what is known of the backup that stands.
        // The reason first; what to do only where the drive had no room, and there, beside
        // an earlier copy, the room the new one needs next to it.
        if (!noted || !gone.isEmpty() || !unconfirmed) {
            const QString advice = QFileInfo::exists(target)
                                       ? platform::roomBesideAdvice(reason, target, QFileInfo(archive).size())
                                       : platform::refusalAdvice(reason);
            throw common::UserError(
                QStringLiteral("O backup foi gravado em %1, mas NÃO pôde ser copiado para %2: %3.")
                    .arg(QDir::toNativeSeparators(archive), QDir::toNativeSeparators(destination), reason) +
                (advice.isEmpty() ? QString() : QLatin1Char(' ') + advice) +
                (outcome.unconfirmed.isEmpty() ? QString() : QStringLiteral("\n\n") + outcome.unconfirmed));
        }
        // Only the folder's sync, after the rename, failed: the whole copy is in place.
        if (!outcome.unconfirmed.isEmpty())
            outcome.unconfirmed += QStringLiteral("\n\n");
        outcome.unconfirmed += platform::unconfirmedText(target);
        outcome.copy = target;
        return outcome;
    }
    dropNote();
    // Once more before the backup is told done: a drive pulled out while the copy was written
    // leaves it on this computer's disk, under the empty mount folder, where it is removed.
    if (const QString goneSince = platform::driveGoneReason(chosen); !goneSince.isEmpty()) {
        const bool removed = !QFileInfo::exists(target) || QFile::remove(target);
        throw common::UserError(
            QStringLiteral("O backup foi gravado em %1, mas NÃO pôde ser copiado para %2: %3. %4 Conecte a "
                           "unidade novamente, escolha de novo a pasta nela e copie o backup outra vez, ou "
                           "escolha outra unidade.")
                .arg(QDir::toNativeSeparators(archive), QDir::toNativeSeparators(destination), goneSince,
                     removed ? QStringLiteral("Nada desta cópia ficou gravado fora da unidade.")
                             : QStringLiteral("Não foi possível apagar a cópia %1, gravada fora da unidade: "
                                              "apague-a.")
                                   .arg(QDir::toNativeSeparators(target))) +
            (outcome.unconfirmed.isEmpty() ? QString() : QStringLiteral("\n\n") + outcome.unconfirmed));
    }
    outcome.copy = target;
    return outcome;
}

QStringList restorableEntries(const QString& archive)
{
    ZipHandle za = openArchive(archive, ZIP_RDONLY | ZIP_CHECKCONS);
    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    QStringList entries;
    QSet<QString> seen;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            throw DamagedArchive(zipText(za.get()));
        const QString name = QString::fromUtf8(raw);
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            name.contains(QLatin1Char(':')) || name == QLatin1String(".") || name == QLatin1String("..") ||
            name.contains(QChar(0)))
            throw common::UserError(
                QStringLiteral(
                    "O arquivo de backup contém o item \"%1\", que não é um simples nome de arquivo. "
                    "Por segurança, nada foi restaurado.")
                    .arg(name));
        if (!matchesBackupMask(name))
            continue;
        // A card table may be archived under either of its names, but only once.
        const QString key = workingNameOf(name).toLower();
        if (seen.contains(key))
            throw common::UserError(
                QStringLiteral(
                    "O arquivo de backup contém o arquivo \"%1\" mais de uma vez. Por segurança, nada "
                    "foi restaurado.")
                    .arg(name));
        seen.insert(key);
        entries << name;
    }
    return entries;
}

StagedRestore::StagedRestore(const QString& archive, const QString& eventFolder) : m_eventFolder(eventFolder)
{
    m_entries = restorableEntries(archive);
    if (m_entries.isEmpty())
        return;
    const QString stageName = uniqueName(kStagePrefix.chopped(1));
    if (!QDir(eventFolder).mkdir(stageName))
        throw common::UserError(
            QStringLiteral("A pasta do evento %1 não permite gravação: nada foi restaurado.")
                .arg(QDir::toNativeSeparators(eventFolder)));
    m_stage = QDir(eventFolder).filePath(stageName);
    // The lock tells the next start that this restore still runs.
    m_lock = lockFor(QDir(m_stage).filePath(kStageLock));
    try {
        if (!m_lock->tryLock(0))
            throw common::UserError(
                QStringLiteral("A pasta do evento %1 não permite gravação: nada foi restaurado.")
                    .arg(QDir::toNativeSeparators(eventFolder)));
        extract(archive);
    } catch (...) {
        // A constructor that throws runs no destructor: the folder goes here.
        removeStage();
        throw;
    }
}

void StagedRestore::extract(const QString& archive)
{
    ZipHandle za = openArchive(archive, ZIP_RDONLY | ZIP_CHECKCONS);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (const QString& name : std::as_const(m_entries)) {
        const zip_int64_t index = zip_name_locate(za.get(), name.toUtf8().constData(), ZIP_FL_ENC_GUESS);
        zip_stat_t st;
        zip_file_t* zf = index < 0 || zip_stat_index(za.get(), zip_uint64_t(index), 0, &st) != 0
                             ? nullptr
                             : zip_fopen_index(za.get(), zip_uint64_t(index), 0);
        if (!zf) {
            throwIfUnreadable(zip_get_error(za.get()), archive);
            throw DamagedArchive(name);
        }
        const QString path = QDir(m_stage).filePath(name);
        // Each entry is written whole through the shared write, which says why the drive
        // refused it, naming the file; the stage's folder is synced when it is put in place.
        qint64 total = 0;
        zip_int64_t n = 0;
        bool cut = false;
        platform::WholeFile how;
        how.syncFolder = false;
        QString reason;
        bool unconfirmed = false;
        const bool written = platform::writeWholeFile(
            path,
            [&](QFileDevice& out) {
                while ((n = zip_fread(zf, buffer.data(), buffer.size())) > 0) {
                    if (out.write(buffer.constData(), n) != n)
                        return false;
                    total += n;
                }
                cut = n < 0 || ((st.valid & ZIP_STAT_SIZE) && total != qint64(st.size));
                return !cut;
            },
            how, &reason, &unconfirmed);
        // A read the system refused is no damage of the archive: the drive failed or went away.
        zip_error_t readError;
        zip_error_init(&readError);
        if (n < 0)
            zip_error_set(&readError, zip_error_code_zip(zip_file_get_error(zf)),
                          zip_error_code_system(zip_file_get_error(zf)));
        zip_fclose(zf);
        const auto forget = qScopeGuard([&readError] { zip_error_fini(&readError); });
        if (n < 0)
            throwIfUnreadable(&readError, archive);
        if (cut)
            throw DamagedArchive(name);
        if (!written)
            throw common::UserError(
                platform::refusedText(QString(), reason, QStringLiteral("Nada foi restaurado.")));
        // A file named as a table replaces a table: it must be that table, whole. Its
        // stage copy is only read, so the check changes nothing.
        if (!isNamedAsTable(name) && !isTableFile(path))
            continue;
        QString fault;
        bool damaged = false;
        {
            const TableHold hold(path, false);
            fault = hold.fault(tableNameOf(name), &damaged);
        }
        if (damaged)
            throw common::UserError(
                QStringLiteral(
                    "A tabela %1 dentro do arquivo de backup está danificada. Por segurança, nada foi "
                    "restaurado.")
                    .arg(name));
        if (!fault.isEmpty())
            throw common::UserError(
                QStringLiteral(
                    "O arquivo %1 dentro do arquivo de backup %2. Por segurança, nada foi restaurado.")
                    .arg(name, fault));
    }
}

StagedRestore::~StagedRestore()
{
    if (!m_keepStage)
        removeStage();
}

void StagedRestore::removeStage()
{
    if (m_stage.isEmpty())
        return;
    removeStageContents(m_stage);
    if (m_lock)
        m_lock->unlock();
    QDir().rmdir(m_stage);
}

void StagedRestore::commit(const std::function<void(int)>& moved)
{
    if (m_stage.isEmpty())
        return;
    QList<Move> moves;
    int n = 0;
    for (const QString& entry : std::as_const(m_entries)) {
        const QString target = workingNameOf(entry);
        QStringList present = {target};
        if (target != entry)
            present << entry;
        for (const QString& name : std::as_const(present)) {
            if (data::fileExists(m_eventFolder, name))
                moves.append({true, QFileInfo(data::resolvePath(m_eventFolder, name)).fileName(),
                              kAsideFolder + QLatin1Char('/') + QString::number(n++)});
        }
        moves.append({false, entry, target});
    }
    // A table never moves with a journal beside it: the journal would stay behind and pair
    // with the file moved in under its name. Interrupted writes are rolled back first; one
    // that cannot be stops the restore before anything moves.
    for (const Move& m : std::as_const(moves)) {
        const QString path = QDir(m_eventFolder).filePath(m.aside ? m.from : m.to);
        if (data::rollBackInterruptedWrite(path) != data::FileProblem::None ||
            data::hasInterruptedWrite(path))
            throw common::UserError(
                QStringLiteral("A gravação interrompida de %1 não pôde ser desfeita: nada foi restaurado.")
                    .arg(QDir::toNativeSeparators(path)));
    }
    if (!QDir(m_stage).mkpath(kAsideFolder) || !writeMoves(m_stage, moves) || !platform::syncFolder(m_stage))
        throw common::UserError(
            QStringLiteral("A pasta do evento %1 não permite gravação: nada foi restaurado.")
                .arg(QDir::toNativeSeparators(m_eventFolder)));
    if (moved)
        moved(0);
    QString failed;
    int done = 0;
    const bool complete = applyMoves(m_eventFolder, m_stage, moves, &failed, [&] {
        if (moved)
            moved(++done);
    });
    if (!complete) {
        if (!undoMoves(m_eventFolder, m_stage, moves)) {
            // The list stays with the files: the next start completes the restore.
            m_keepStage = true;
            throw common::UserError(
                QStringLiteral(
                    "O arquivo %1 não pôde ser gravado e a restauração não pôde ser desfeita. Feche o "
                    "programa e abra-o novamente: a restauração será concluída ao abrir.")
                    .arg(QDir::toNativeSeparators(failed)));
        }
        throw common::UserError(
            QStringLiteral("O arquivo %1 não pôde ser substituído (está em uso ou a pasta não permite "
                           "gravação). Nada foi restaurado.")
                .arg(QDir::toNativeSeparators(failed)));
    }
    markCardTables(m_eventFolder, moves);
    // The moved names are on the drive before the user is told the restore is done.
    if (!platform::syncFolder(m_eventFolder))
        throw common::UserError(
            QStringLiteral("Os arquivos foram restaurados na pasta %1, mas ela não pôde ser gravada no "
                           "disco. Feche o programa e verifique o disco.")
                .arg(QDir::toNativeSeparators(m_eventFolder)));
}

// Leftovers ------------------------------------------------------------------------------

namespace {

void removeDeadParts(const QString& folder, bool followNotes)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QMap<QString, QStringList> parts; // by random suffix: the partial, its temporary files, its lock
    const auto entries = QDir(folder).entryInfoList({kPartPrefix + QLatin1Char('*')},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : entries) {
        const auto m = partPattern().match(f.fileName());
        if (m.hasMatch() && !f.isSymLink())
            parts[m.captured(1)] << f.fileName();
    }
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        const QString base = QDir(folder).filePath(kPartPrefix + it.key());
        // A backup that runs holds its lock: its partial is its live work.
        const auto lock = takeLeftLock(base + QStringLiteral(".lck"));
        if (!lock)
            continue;
        if (followNotes) {
            QFile note(base + QStringLiteral(".destino"));
            if (note.open(QIODevice::ReadOnly)) {
                const QString destination = QFile::decodeName(note.readAll());
                if (QFileInfo(destination).isDir() && QFileInfo(destination) != QFileInfo(folder)) {
                    platform::removeLeftovers(destination);
                    removeDeadParts(destination, false);
                }
            }
        }
        for (const QString& name : it.value()) {
            if (!name.endsWith(QLatin1String(".lck")) && !name.endsWith(QLatin1String(".rmlock")))
                QFile::remove(QDir(folder).filePath(name));
        }
        lock->unlock();
    }
}

} // namespace

void removeDeadBackupParts(const QString& folder)
{
    removeDeadParts(folder, true);
}

QStringList stageFolders(const QString& eventFolder)
{
    QStringList stages;
    const auto entries = QDir(eventFolder)
                             .entryInfoList({kStagePrefix + QLatin1Char('*')},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& f : entries) {
        if (stagePattern().match(f.fileName()).hasMatch() && !f.isSymLink())
            stages << f.absoluteFilePath();
    }
    return stages;
}

QString asideFolder(const QString& stage)
{
    return QDir(stage).filePath(kAsideFolder);
}

StageOutcome recoverStageFolder(const QString& eventFolder, const QString& stage, bool discard)
{
    const QFileInfo info(stage);
    if (!stagePattern().match(info.fileName()).hasMatch() || info.isSymLink() || !info.isDir() ||
        QFileInfo(info.absolutePath()) != QFileInfo(eventFolder))
        return StageOutcome::Left;
    // The entries are extracted through the shared whole-file write: a restore killed in the
    // middle of one left its temporary file, which no live writer holds.
    platform::removeLeftovers(stage);
    // Tables a dead restore moved aside and that nothing here can put back stay where they
    // are, and the caller is told where they lie.
    const QString aside = asideFolder(stage);
    const bool holdsAside = QFileInfo(aside).isDir() && !QFileInfo(aside).isSymLink() &&
                            !QDir(aside).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty();
    if (!isStageShape(stage)) {
        if (!holdsAside)
            return StageOutcome::Left;
        const auto lock = takeLeftLock(QDir(stage).filePath(kStageLock));
        if (!lock)
            return StageOutcome::Left;
        lock->unlock();
        return StageOutcome::Stuck;
    }
    const auto lock = takeLeftLock(QDir(stage).filePath(kStageLock));
    if (!lock)
        return StageOutcome::Left;
    StageOutcome outcome = StageOutcome::Removed;
    QList<Move> moves;
    const MovesList list = readMoves(stage, &moves);
    if (list == MovesList::Unreadable && !discard) {
        lock->unlock();
        return holdsAside ? StageOutcome::Stuck : StageOutcome::Left;
    }
    if (list == MovesList::None && !discard && holdsAside) {
        // Tables moved aside with no list to put them back by: they stay where they are.
        lock->unlock();
        return StageOutcome::Stuck;
    }
    if (list == MovesList::Complete && !discard) {
        QString failed;
        if (applyMoves(eventFolder, stage, moves, &failed, {})) {
            markCardTables(eventFolder, moves);
            outcome = StageOutcome::Completed;
        } else if (undoMoves(eventFolder, stage, moves)) {
            outcome = StageOutcome::Undone;
        } else {
            lock->unlock();
            return StageOutcome::Kept;
        }
    }
    removeStageContents(stage);
    lock->unlock();
    QDir().rmdir(stage);
    return outcome;
}

} // namespace shell::events
