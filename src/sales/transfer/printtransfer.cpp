#include "sales/transfer/printtransfer.h"

#include "common/usererror.h"
#include "data/database.h"
#include "data/fileproblem.h"
#include "data/fileresolver.h"
#include "data/interruptedwrite.h"
#include "data/table.h"
#include "data/writegathering.h"
#include "generation/recreation.h"
#include "platform/durablefile.h"
#include "platform/lockfiles.h"
#include "platform/workwrites.h"
#include "platform/writeoutcome.h"
#include "shell/atrest.h"
#include "shell/programlock.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cerrno>

namespace sales {

namespace m = platform::messages;

const QString PrintTransfer::kFolderName = QStringLiteral("Valtremonia_Print");
const QString PrintTransfer::kWorkingSuffix = QStringLiteral("_incompleta");
const QString PrintTransfer::kAsideSuffix = QStringLiteral("_anterior");

namespace {

const QString kCaption = m::kValtremonia6Caps;

// Why a transfer stopped, in the program's words: what the system refused (or what the
// sources lack) and whether it was the place written to that refused.
struct Failure
{
    QString reason;
    bool ofThePlace = true;
};

// Stops the transfer: caught by PrintTransfer::run, which tells what became of the folders.
class Stop
{
public:
    explicit Stop(Failure failure) : failure(std::move(failure)) {}
    Failure failure;
};

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A path as the file system resolves it, links followed, so that two names of one folder
// compare equal.
QString realPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

bool isInside(const QString& path, const QString& folder)
{
    const QString p = realPath(path);
    const QString f = realPath(folder);
    return p.compare(f, Qt::CaseInsensitive) == 0 || p.startsWith(f + QLatin1Char('/'), Qt::CaseInsensitive);
}

// The sub-folders the system writes into a transfer folder itself, whose files are copies
// of what the main program holds: MINI, the cover's mini picture the transfer writes, and
// tmp, the one-time copy of the card table that a recreation in the print module keeps
// there. They go with the folder they are in.
const QStringList kOwnSubFolders = {QStringLiteral("MINI"), QStringLiteral("tmp")};

// The folder of this computer where a transfer finishes the tables before they go to the
// drive, and the lock a running transfer holds in it.
const QString kWorkPattern = QStringLiteral("valt_transferencia-*");
const QString kWorkLock = QStringLiteral(".em_uso");
// A work folder that holds no lock yet is one a transfer has just made, unless it is older.
constexpr qint64 kUnlockedWorkAge = 10 * 60;

// A transfer killed before its end (a crash, a power cut, the program ended by force) leaves
// its work folder behind, with copies of the event's tables: the next transfer removes every
// such folder that no running transfer holds. A lock whose transfer is gone is taken; a lock
// is never taken for stale by its age alone, since a large transfer runs for minutes.
void removeAbandonedWorkFolders(const QString& temp)
{
    const QFileInfoList found =
        QDir(temp).entryInfoList({kWorkPattern}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& folder : found) {
        const QString lockPath = QDir(folder.filePath()).filePath(kWorkLock);
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        if (QFileInfo::exists(lockPath)) {
            if (!lock.tryLock(0))
                continue; // a transfer running now, in this or another copy of the program
        } else if (folder.lastModified().secsTo(QDateTime::currentDateTime()) < kUnlockedWorkAge) {
            continue;
        }
        lock.unlock();
        QDir(folder.filePath()).removeRecursively();
    }
}

bool isLink(const QFileInfo& entry)
{
    return entry.isSymLink() || entry.isJunction();
}

// What replacing a transfer folder removes, found before anything is removed: its files
// (links among them, removed as links and never followed), then its folders, deepest first.
// When something would keep the folder in place nothing may be removed: `foreign` names a
// folder in it that the system did not write, `refused` tells of a folder that refuses the
// removal of its entries.
struct Removal
{
    QStringList files;
    QStringList folders;
    QString foreign;
    bool refused = false;

    bool stopped() const { return refused || !foreign.isEmpty(); }
};

QFileInfoList entriesOf(const QString& folder)
{
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A folder whose entries are removed must let them be removed: the system refuses every
// removal in a folder the user may not write, or on a drive mounted read-only.
bool lets(const QString& folder)
{
    return QFileInfo(folder).isWritable();
}

// The transfer folder's files go, and so do its empty sub-folders (nothing is lost with
// them) and the system's own sub-folders with their files. A sub-folder that holds anything
// else (lists the user saved in the print module's raffles, a folder put there by hand), a
// folder inside the system's own, or a folder that refuses removals stops the replacement.
Removal plannedRemoval(const QString& folder)
{
    Removal plan;
    plan.refused = !lets(folder) || !lets(QFileInfo(folder).absolutePath());
    if (plan.refused)
        return plan;
    for (const QFileInfo& entry : entriesOf(folder)) {
        if (isLink(entry) || !entry.isDir()) {
            plan.files << entry.filePath();
            continue;
        }
        const QFileInfoList inside = entriesOf(entry.filePath());
        if (!inside.isEmpty() && !kOwnSubFolders.contains(entry.fileName())) {
            plan.foreign = entry.filePath();
            return plan;
        }
        plan.refused = !inside.isEmpty() && !lets(entry.filePath());
        if (plan.refused)
            return plan;
        for (const QFileInfo& item : inside) {
            if (item.isDir() && !isLink(item)) {
                plan.foreign = item.filePath();
                return plan;
            }
            plan.files << item.filePath();
        }
        plan.folders << entry.filePath();
    }
    plan.folders << folder;
    return plan;
}

// 0, or the system's error number of the refused removal.
int removeLinkOrFile(const QString& path)
{
    const QFileInfo entry(path);
    // A junction is removed as the folder entry it is, never entered.
    if (entry.isJunction())
        return QDir().rmdir(path) ? 0 : EACCES;
    // A file kept read-only (the card table copied from a read-only medium) is still removed.
    if (!isLink(entry))
        QFile::setPermissions(path, entry.permissions() | QFile::WriteOwner);
    return platform::removeEntry(path);
}

// An entry whose removal the system refused, and its error number; none when `error` is 0.
struct RefusedRemoval
{
    QString path;
    int error = 0;

    explicit operator bool() const { return error != 0; }
    QString text() const { return QStringLiteral("%1: %2").arg(native(path), platform::refusalText(error)); }
};

// Removes what the plan names, stopping at the first refusal.
RefusedRemoval carryOut(const Removal& plan)
{
    for (const QString& file : plan.files)
        if (const int error = removeLinkOrFile(file); error != 0)
            return {file, error};
    for (const QString& folder : plan.folders)
        if (const int error = platform::removeEntry(folder); error != 0)
            return {folder, error};
    return {};
}

// What removing a folder the transfer wrote came to: removed (no reason), left where it is
// (why), or gone with its drive before it could be looked into.
struct LeftFolder
{
    QString why;
    bool gone = false;

    bool left() const { return !why.isEmpty(); }
};

// Removes a transfer folder that the transfer wrote itself (the working folder of a
// transfer that failed, the earlier folder once replaced).
LeftFolder removeTransferFolder(const QString& folder)
{
    // A folder this transfer made that is no longer there went with its drive (a pen drive
    // pulled out, its mount point left empty): no permission is lacking, and it is removed
    // by the next transfer once the drive is back.
    if (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink())
        return {QStringLiteral("a pasta %1 não está mais acessível (o pen drive pode ter sido retirado)")
                    .arg(native(folder)),
                true};
    const Removal plan = plannedRemoval(folder);
    if (!plan.foreign.isEmpty())
        return {QStringLiteral("a pasta %1 não foi gravada pela transferência").arg(native(plan.foreign))};
    if (plan.refused)
        return {QStringLiteral("a pasta %1 não permite apagar o que ela contém").arg(native(folder))};
    const RefusedRemoval refused = carryOut(plan);
    return {refused ? refused.text() : QString()};
}

// A reason given in the working folder's terms names the file as the folder will hold it,
// by its name inside the folder: the working folder is removed when the transfer stops,
// and a box never names a file that is not there.
QString inFolderTerms(QString reason, const QString& working)
{
    for (const QString& form : {native(working) + QDir::separator(), working + QLatin1Char('/')})
        reason.replace(form, QString());
    return reason;
}

QString sentence(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return text;
    text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char('!')))
        text += QLatin1Char('.');
    return text;
}

// The bytes of the files in `folder` and its sub-folders, links not followed.
qint64 folderSize(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += it.nextFileInfo().size();
    return bytes;
}

// A picture path as stored in a table: absolute, or relative to the program folder.
QString picturePath(const QString& stored, const QString& programFolder)
{
    const QString path = stored.trimmed();
    if (path.isEmpty())
        return {};
    const QString normal = QDir::fromNativeSeparators(path);
    if (QDir::isAbsolutePath(normal))
        return normal;
    return data::resolvePath(programFolder, normal);
}

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// One transfer under way. Its first failure stops it (Stop): the folder it writes is then
// removed whole, so nothing written after would be kept.
class Run
{
public:
    Run(const PrintTransfer::Sources& s, const QString& folder, const QString& work,
        const PrintTransfer::Progress& progress)
        : s(s), folder(folder), work(work), temp(QFileInfo(work).absolutePath()), progress(progress)
    {}

    const PrintTransfer::Sources& s;
    QString folder; // the working folder on the chosen drive
    // The folder on this computer where the tables are copied and finished (the arts and
    // pictures renamed, the card table cut): the drive receives each table once, finished,
    // through the checked copy, so what the print module reads is what was checked. It is
    // scratch: removed whichever way the transfer ends, so nothing in it is synced or read
    // back, and its tables keep no journal.
    QString work;
    QString temp; // the system's temporary folder, which holds the work folder
    const PrintTransfer::Progress& progress;
    int counter = 0;
    qint64 cardTableBytes = 0; // the event's card table, as copied into the work folder

    void gauge(int value, int maximum = 100)
    {
        if (progress)
            progress(value, maximum);
    }

    // Copies a table file of the event folder with its connections closed. A missing
    // source stops the transfer only for the tables the print module cannot start without.
    bool copyTable(const QString& source, const QString& target, bool required)
    {
        if (s.eventDatabase)
            s.eventDatabase->closeFile(source);
        if (!data::fileExists(s.eventFolder, source)) {
            if (required)
                throw Stop(
                    {QStringLiteral("%1 não existe na pasta %2").arg(source, native(s.eventFolder)), false});
            return false;
        }
        const QString path = data::resolvePath(s.eventFolder, source);
        if (source == s.model->cardTableFile())
            cardTableBytes = QFileInfo(path).size();
        copyWritable(path, target);
        return true;
    }

    // Copies a table into the work folder, to be finished there: the copy is rewritten there
    // and worked on by the print module, so a table that is read-only in the event folder
    // (restored from a read-only medium) is writable in both.
    void copyWritable(const QString& sourcePath, const QString& target)
    {
        // A write a crash interrupted is rolled back first: without its journal beside it,
        // the copy would keep the half-written pages as if they were committed.
        if (const data::FileProblem problem = data::rollBackInterruptedWrite(sourcePath);
            problem != data::FileProblem::None)
            throw Stop({data::problemText(problem, sourcePath), false});
        // The work folder is this transfer's own and goes with it: the copy is plain. A
        // refusal there is this computer's, told with the system's reason.
        QString reason;
        if (!platform::copyWorkFile(sourcePath, data::resolvePath(work, target),
                                    QFile::permissions(sourcePath) | QFile::ReadOwner | QFile::WriteOwner,
                                    &reason))
            throw Stop(workFailure(inFolderTerms(reason, work), platform::noRoom(reason)));
    }

    // A refusal of the tables' work on this computer, `what` in the program's words: it names
    // the temporary folder the work is done in and, where that had no room, the room the work
    // needs there (the copy of the card table and its cut copy beside it), so that the user
    // frees room on this computer, not on the drive written to.
    Failure workFailure(const QString& what, bool full) const
    {
        const QString where =
            QStringLiteral("na pasta temporária %1 deste computador, onde a transferência prepara as tabelas "
                           "antes de gravá-las no local escolhido")
                .arg(native(temp));
        if (!full)
            return {QStringLiteral("%1. Isso aconteceu %2").arg(what, where), false};
        const QString room = QLocale(QLocale::Portuguese, QLocale::Brazil)
                                 .formattedDataSize(qMax<qint64>(2 * cardTableBytes, 1), 1,
                                                    QLocale::DataSizeTraditionalFormat);
        return {
            QStringLiteral("não há espaço livre %1: ela precisa ter livre cerca de %2, o dobro da tabela "
                           "de cartelas. Libere espaço no disco deste computador (apague ou mova arquivos "
                           "que não são mais necessários) e repita a transferência")
                .arg(where, room),
            false};
    }

    // Whether the system refused a write of a table in the work folder for the file's size (the
    // session's file-size limit), not for want of room.
    bool refusedTooLarge() const
    {
        for (const QFileInfo& table : QDir(work).entryInfoList(QDir::Files | QDir::Hidden))
            if (data::refusedWriteErrno(table.filePath()) == EFBIG)
                return true;
        return false;
    }

    // The same for an error of the tables' work in the table layer: a write the system refused
    // is told in the words of this computer's disk, never in those of a drive to free room on.
    Failure workFailure(const common::UserError& error) const
    {
        switch (data::refusedWriteOf(error, work)) {
        case data::FileProblem::DiskFull:
            if (!refusedTooLarge())
                return workFailure({}, true);
            return workFailure(
                QStringLiteral("uma tabela passou do tamanho máximo que o sistema aceita para um "
                               "arquivo"),
                false);
        case data::FileProblem::RefusedWrite:
            return workFailure(QStringLiteral("o disco deste computador recusou a gravação de uma tabela"),
                               false);
        default:
            return workFailure(inFolderTerms(inFolderTerms(error.text(), folder), work).trimmed(), false);
        }
    }

    // Copies the finished tables of the work folder into the transfer folder under their
    // names, each through the checked copy. A journal beside a table means a write that did
    // not end: the table is not carried without it, and the transfer stops.
    void copyFinishedTables()
    {
        const QFileInfoList tables = QDir(work).entryInfoList(QDir::Files | QDir::Hidden | QDir::System,
                                                              QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& table : tables) {
            const QString name = table.fileName();
            if (name.endsWith(QLatin1String("-journal"), Qt::CaseInsensitive) ||
                name.endsWith(QLatin1String("-wal"), Qt::CaseInsensitive))
                throw Stop(workFailure(QStringLiteral("a tabela %1 não terminou de ser gravada")
                                           .arg(name.left(name.lastIndexOf(QLatin1Char('-')))),
                                       false));
        }
        for (const QFileInfo& table : tables)
            if (table.fileName() != kWorkLock) // the running transfer's own lock, not a table
                copy(table.filePath(), table.fileName(), table.permissions());
    }

    // Copies one file into the transfer folder under `target`, with the source's
    // permissions unless others are given. A copy in place whose folder the drive did not
    // confirm is kept: the whole folder is synced before it takes its name, and that sync
    // decides.
    void copy(const QString& sourcePath, const QString& target, QFileDevice::Permissions permissions = {})
    {
        platform::WholeFile how;
        how.permissions = permissions;
        QString reason;
        bool unconfirmed = false;
        if (platform::copyWholeFile(sourcePath, data::resolvePath(folder, target), how, &reason,
                                    &unconfirmed) ||
            unconfirmed)
            return;
        throw Stop({inFolderTerms(reason, folder)});
    }

    // Copies the picture named by `stored` as `<base><n>.jpg` with the next counter value;
    // returns the bare name, or nothing when the picture is not on this computer.
    std::optional<QString> copyPicture(const QString& stored, const QString& base)
    {
        const QString path = picturePath(stored, s.programFolder);
        if (!isFile(path))
            return std::nullopt;
        ++counter;
        const QString name = base + QString::number(counter) + QStringLiteral(".jpg");
        copy(path, name);
        return name;
    }
};

bool hasColumn(data::Database& db, const QString& file, const QString& column)
{
    QSqlQuery q = db.exec(file, QStringLiteral("PRAGMA table_info(%1)").arg(data::Database::sqlName(file)));
    while (q.next()) {
        if (q.value(1).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Rewrites the picture column of every row whose picture is on this computer to the bare
// name of its copy, in the table's order.
void rewritePictures(Run& run, data::Database& db, const QString& file, const QString& column,
                     const QString& base,
                     const std::function<std::optional<QString>(Run&, const QString&)>& special = {})
{
    if (!data::fileExists(run.work, file) || !hasColumn(db, file, column))
        return;
    const QString table = data::Database::sqlName(file);
    const QString col = QStringLiteral("\"%1\"").arg(column);
    QList<QPair<qint64, QString>> rows;
    QSqlQuery q = db.exec(file, QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(col, table));
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString()});
    q.finish();
    for (const auto& [rowid, stored] : rows) {
        std::optional<QString> name = special ? special(run, stored) : std::nullopt;
        if (!name)
            name = run.copyPicture(stored, base);
        if (name)
            db.exec(file, QStringLiteral("UPDATE %1 SET %2=? WHERE rowid=?").arg(table, col), {*name, rowid});
    }
}

// Writes the transfer folder's contents into the run's folder, in the order the counter
// of the pictures follows. Throws Stop, or common::UserError from the tables' work.
void build(Run& run, const common::CardModel& model, PrintTransfer::Outcome& outcome)
{
    run.gauge(10);

    // 2. The tables of the current model and of the event.
    const QString cardTable = model.cardTableFile();
    const bool haveCards = run.copyTable(cardTable, cardTable, true);
    run.gauge(20 + (model.numbers == 25   ? 5
                    : model.numbers == 15 ? 10
                    : model.numbers == 10 ? 15
                    : model.numbers == 24 ? 20
                                          : 0));
    const QString layoutTable = QStringLiteral("Pos") + model.suffix + QStringLiteral(".db");
    run.copyTable(model.layoutTableFile(), layoutTable, true);
    const bool haveEvent =
        run.copyTable(QStringLiteral("identifica.db"), QStringLiteral("identifica.db"), true);
    run.gauge(45);
    run.copyTable(QStringLiteral("Rifa_cad.db"), QStringLiteral("Rifa_cad.db"), false);
    run.gauge(50);
    run.copyTable(QStringLiteral("Rifa_rep.db"), QStringLiteral("Rifa_rep.db"), false);
    run.gauge(53);
    // The raffle bank under its working name while the program runs, else at rest.
    if (data::fileExists(run.s.eventFolder, QStringLiteral("RifaBase.db")))
        run.copyTable(QStringLiteral("RifaBase.db"), QStringLiteral("RifaBase.db"), false);
    else if (data::fileExists(run.s.eventFolder, QStringLiteral("RifaBase.xml")))
        run.copyWritable(data::resolvePath(run.s.eventFolder, QStringLiteral("RifaBase.xml")),
                         QStringLiteral("RifaBase.db"));
    run.gauge(55);
    run.copyTable(QStringLiteral("Bilhete.db"), QStringLiteral("Bilhete.db"), false);
    run.gauge(60);
    run.copyTable(QStringLiteral("DimEtiq.db"), QStringLiteral("DimEtiq.DB"), false);
    run.gauge(65);

    // The tables are worked on in the work folder, on this computer.
    data::Database copy(QStringLiteral("BingoQz_ModImpr"));
    copy.setWorkCopies(true);
    copy.setFolder(run.work);

    // 3. The event's arts under bare names.
    if (haveEvent) {
        data::Table ident(&copy, QStringLiteral("identifica.db"));
        const QSqlRecord row = ident.firstRow();
        if (!row.isEmpty()) {
            QVariantMap values;
            const QList<QPair<QString, QString>> arts = {
                {QStringLiteral("Art_borda"), QStringLiteral("Borda.jpg")},
                {QStringLiteral("Art_capa"), QStringLiteral("Capa.jpg")},
                {QStringLiteral("Art_cab"), QStringLiteral("Cab.jpg")}};
            for (const auto& [field, name] : arts) {
                const QString path = picturePath(row.value(field).toString(), run.s.programFolder);
                const bool there = isFile(path);
                if (there)
                    run.copy(path, name);
                values[field] = there ? name : QStringLiteral("");
            }
            // The four-in-one sheet prints its mini card on the cover's own mini picture,
            // whose cells stand where that card prints its numbers: it goes with the cover.
            const QString cover =
                picturePath(row.value(QStringLiteral("Art_capa")).toString(), run.s.programFolder);
            if (!values.value(QStringLiteral("Art_capa")).toString().isEmpty()) {
                const QFileInfo coverFile(cover);
                const QString miniFolder = QDir(coverFile.path()).filePath(QStringLiteral("MINI"));
                // Made in the working folder only while that is there: a working folder gone
                // with its drive is not made again, with this one, on the disk the drive was
                // mounted over.
                if (data::fileExists(miniFolder, coverFile.fileName())) {
                    if (const int error =
                            platform::makeFolder(QDir(run.folder).filePath(QStringLiteral("MINI")));
                        error != 0 && error != EEXIST)
                        throw Stop({QStringLiteral("não foi possível criar a pasta MINI: %1")
                                        .arg(platform::refusalText(error))});
                    run.copy(data::resolvePath(miniFolder, coverFile.fileName()),
                             QStringLiteral("MINI/Capa.jpg"));
                }
            }
            ident.updateFirstRow(values);
        }
        ident.close();
    }
    run.gauge(70);

    // 4. The print module's program is copied last (below).
    run.gauge(80);
    run.gauge(90);

    // 5. The pictures the tables name, numbered by one counter in this order.
    const QString defaultRafflePicture =
        data::resolvePath(run.s.programFolder, QStringLiteral("rifa/SemImagem.jpg"));
    if (isFile(defaultRafflePicture))
        run.copy(defaultRafflePicture, QStringLiteral("SemImagem.jpg"));
    rewritePictures(run, copy, QStringLiteral("Rifa_cad.db"), QStringLiteral("Imagem_rifa"),
                    QStringLiteral("ImagemDaRifa"));
    rewritePictures(
        run, copy, QStringLiteral("Bilhete.db"), QStringLiteral("Imagem_bilh"),
        QStringLiteral("ImagemDoBilhete"), [](Run& r, const QString& stored) -> std::optional<QString> {
            // The default ticket art lies in the program's mod folder.
            if (stored.trimmed() != QLatin1String("Art_ingresso.jpg"))
                return std::nullopt;
            return r.copyPicture(data::resolvePath(r.s.programFolder, QStringLiteral("mod/Art_ingresso.jpg")),
                                 QStringLiteral("ImagemDoBilhete"));
        });
    rewritePictures(run, copy, layoutTable, QStringLiteral("Imagem_fundo"), QStringLiteral("imagem_fundo"));
    rewritePictures(run, copy, QStringLiteral("DimEtiq.DB"), QStringLiteral("ImgMarcD"),
                    QStringLiteral("ImagemEtiqueta"));
    // The help manual, which the print module's help menu opens from its own folder.
    const QString help = data::resolvePath(run.s.programFolder, QStringLiteral("Ajuda.html"));
    if (isFile(help))
        run.copy(help, QStringLiteral("Ajuda.html"));
    run.gauge(100);

    // 6. Only the cards prepared for the event stay.
    if (haveCards) {
        QSqlQuery total = copy.exec(
            cardTable, QStringLiteral("SELECT COUNT(*) FROM %1").arg(data::Database::sqlName(cardTable)));
        const int all = total.next() ? total.value(0).toInt() : 0;
        total.finish();
        run.gauge(0, qMax(all, 1));
        copy.exec(cardTable, QStringLiteral("DELETE FROM %1 WHERE \"Codigo_cab\" IS NULL")
                                 .arg(data::Database::sqlName(cardTable)));
        QSqlQuery kept = copy.exec(
            cardTable, QStringLiteral("SELECT COUNT(*) FROM %1").arg(data::Database::sqlName(cardTable)));
        outcome.keptCards = kept.next() ? kept.value(0).toInt() : 0;
        kept.finish();
        outcome.removedCards = all - outcome.keptCards;
        // The removed cards' pages are given back, so the copy is no bigger than it holds.
        copy.exec(cardTable, QStringLiteral("VACUUM"));
        run.gauge(outcome.removedCards, qMax(all, 1));
    }
    copy.disconnect();

    // 7. The card table and the raffle bank under their at-rest names, and the finished
    // tables into the transfer folder.
    const shell::atrest::RenameReport names = shell::atrest::giveAtRestNames(run.work);
    if (!names.clean())
        throw Stop({inFolderTerms(shell::atrest::reportText(names, run.work), run.work), false});
    run.copyFinishedTables();

    // 8. The print module's program, keeping its execute permission; copied last, so
    // that the working folder of a transfer killed half-way holds no program to start.
    const QString program = PrintTransfer::programName();
    if (!data::fileExists(run.s.programFolder, program))
        throw Stop(
            {QStringLiteral("%1 não existe na pasta %2").arg(program, native(run.s.programFolder)), false});
    run.copy(data::resolvePath(run.s.programFolder, program), program);
}

} // namespace

QString PrintTransfer::programName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("ValtPrint6.exe");
#else
    return QStringLiteral("ValtPrint6");
#endif
}

PrintTransfer::PrintTransfer(const Sources& sources) : m_sources(sources) {}

PrintTransfer::Outcome PrintTransfer::run(const platform::WritePlace& chosen, const Progress& progress)
{
    const QString& chosenFolder = chosen.folder;
    if (!m_sources.model)
        throw common::UserError(QStringLiteral("Nenhum modelo de bingo está ativo."), kCaption);
    const common::CardModel& model = *m_sources.model;
    // A recreation left unfinished left a broken bank: its copy would take the place of the
    // earlier folder's, which may hold the only whole bank.
    if (const QString refusal = generation::recreation::refusalWhileUnfinished(
            m_sources.eventFolder,
            QStringLiteral("A transferência para o Módulo Compacto de Impressão NÃO foi feita, e nenhuma "
                           "pasta foi alterada"));
        !refusal.isEmpty())
        throw common::UserError(refusal, kCaption);

    // 1. The places: the folder under its own name, the working folder the new one is
    // written in, and the name the earlier folder takes for a moment where the drive cannot
    // exchange two names in one step.
    if (chosenFolder.trimmed().isEmpty())
        throw common::UserError(
            QStringLiteral("Escolha a unidade e a pasta onde a pasta %1 será gravada.").arg(kFolderName),
            kCaption);
    // A folder chosen on a drive is written only while that drive is mounted where it was
    // chosen: the mount folder of a pen drive pulled out stays, an empty folder of this
    // computer's disk, and a transfer into it would be told done while the pen holds the
    // earlier one. Asked as the transfer starts, before anything is written there, again where
    // its working folder lands, and once more before the folder takes its name: what was
    // written off the drive is then removed.
    const auto offTheDrive = [&chosen, &progress](const QString& gone, const QString& written) {
        QString fate = QStringLiteral("Nada foi gravado.");
        if (!written.isEmpty()) {
            // What this transfer wrote where the drive is no longer: its working folder, on the
            // computer's disk under the empty mount folder (or gone with the drive).
            const LeftFolder left = removeTransferFolder(written);
            fate = left.left() && !left.gone
                       ? QStringLiteral("Não foi possível apagar a pasta %1, gravada fora da unidade (%2): "
                                        "apague-a.")
                             .arg(native(written), left.why)
                       : QStringLiteral("Nada desta transferência ficou gravado fora da unidade.");
        }
        if (progress)
            progress(0, 100);
        return common::UserError(
            QStringLiteral(
                "A transferência para o Módulo Compacto de Impressão não foi feita: %1. %2 Conecte "
                "a unidade novamente, escolha de novo a pasta nela e repita a transferência, ou "
                "escolha outra unidade.")
                .arg(gone, fate),
            kCaption);
    };
    if (const QString gone = platform::driveGoneReason(chosen); !gone.isEmpty())
        throw offTheDrive(gone, {});
    if (!QFileInfo(chosenFolder).isDir())
        throw common::UserError(
            QStringLiteral("O local de gravação %1 não existe. Escolha outra unidade ou pasta.")
                .arg(native(chosenFolder)),
            kCaption);
    const auto place = [&chosenFolder](const QString& name) {
        return QDir::cleanPath(QFileInfo(data::resolvePath(chosenFolder, name)).absoluteFilePath());
    };
    const QString folder = place(kFolderName);
    const QString working = place(kFolderName + kWorkingSuffix);
    const QString aside = place(kFolderName + kAsideSuffix);
    const QString where = QFileInfo(folder).absolutePath();
    const QList<QString> folders = {folder, working, aside};
    // The earlier folder and the leftovers are removed, so they must hold none of the data
    // the transfer copies.
    for (const QString& path : folders) {
        if (isInside(m_sources.programFolder, path) || isInside(m_sources.eventFolder, path))
            throw common::UserError(
                QStringLiteral(
                    "A pasta %1 é a pasta do programa ou contém a pasta do programa. Escolha outro local "
                    "de gravação.")
                    .arg(native(path)),
                kCaption);
    }
    for (const QString& path : folders) {
        // A print module running from the folder has its tables open there under their
        // working names: replacing the folder would delete them from under it (the system
        // lets it where no open file stops a deletion), and what it saves after would be
        // lost. The earlier folder is kept whole and the transfer stops.
        const QFileInfo existing(path);
        if (existing.isDir() && !existing.isSymLink() && shell::ProgramLock::heldByRunningProgram(path))
            throw common::UserError(
                QStringLiteral("O Módulo Compacto de Impressão (%1) está aberto na pasta %2. Feche-o "
                               "e repita a transferência: a pasta não foi alterada.")
                    .arg(programName(), native(path)),
                kCaption);
    }
    for (const QString& path : folders) {
        const QFileInfo existing(path);
        // A link (or junction) under any of the names leads elsewhere: emptying it would
        // delete the files of the folder it points to.
        if (existing.isSymLink() || existing.isJunction())
            throw common::UserError(
                QStringLiteral("A pasta %1 é um atalho para outra pasta (%2) e não será esvaziada. Apague o "
                               "atalho ou escolha outro local de gravação.")
                    .arg(native(path), native(existing.symLinkTarget())),
                kCaption);
        if (existing.exists() && !existing.isDir())
            throw common::UserError(
                QStringLiteral("Já existe um arquivo chamado %1 em %2, e a pasta da transferência não pode "
                               "ter esse nome. Apague ou renomeie o arquivo, ou escolha outro local de "
                               "gravação.")
                    .arg(existing.fileName(), native(where)),
                kCaption);
    }

    // How a transfer that stops ends: what was refused, what became of the folders, and
    // what to do. Whether the earlier folder stands under its name is known from what the
    // transfer did to it, not from a look at the drive at the stop: a pen drive pulled out
    // shows no folder at all, yet the earlier one is on it untouched.
    bool began = false;
    bool earlierInPlace = QFileInfo(folder).isDir();
    const auto stopped = [&](const Failure& failure, const LeftFolder& leftWorking) {
        QString fate;
        // A place that is gone at the stop (a pen drive pulled out) was not looked into: what
        // this transfer began there is removed by the next one.
        // So is a working folder that went with its drive while its place stayed (the empty
        // mount point of a pen drive pulled out).
        if (began && (!QFileInfo(where).isDir() || leftWorking.gone))
            fate = QStringLiteral("O local de gravação %1 não está mais acessível (o pen drive pode ter sido "
                                  "retirado): a pasta incompleta desta transferência, se ficou nele, será "
                                  "apagada na próxima transferência.")
                       .arg(native(where));
        else if (began)
            fate = !leftWorking.left()
                       ? QStringLiteral("A pasta incompleta desta transferência foi removida.")
                       : QStringLiteral("Não foi possível apagar a pasta %1 (%2): ela será apagada na "
                                        "próxima transferência.")
                             .arg(native(working), leftWorking.why);
        const QString earlier =
            earlierInPlace
                ? QStringLiteral("A pasta %1 da transferência anterior continua como estava.")
                      .arg(native(folder))
                : QStringLiteral("Nenhuma pasta %1 foi gravada em %2.").arg(kFolderName, native(where));
        // What to do only where the drive had no room: beside an earlier folder, the new one
        // needs about its size free next to it.
        QString advice;
        if (failure.ofThePlace)
            advice = earlierInPlace ? platform::roomBesideAdvice(failure.reason, folder, folderSize(folder))
                                    : platform::refusalAdvice(failure.reason);
        // Nothing of this transfer stands: the gauge does not show a part of it as done.
        if (progress)
            progress(0, 100);
        return common::UserError(
            QStringLiteral(
                "A transferência para o Módulo Compacto de Impressão não foi concluída:\n\n%1\n\n%2")
                    .arg(sentence(failure.reason),
                         fate.isEmpty() ? earlier : fate + QLatin1Char(' ') + earlier) +
                (advice.isEmpty() ? QString() : QLatin1Char(' ') + advice),
            kCaption);
    };

    // The place is held by one transfer at a time, from before it removes anything there until
    // it ends: another one writing its folder into this place now (another event's program, or
    // another computer on a shared folder) is let alone, and this one touches nothing, so that
    // neither is told done over the other's tables and a working folder is removed as a
    // leftover only when no live transfer holds it. The lock is the temporary folder's kind,
    // which only a dead holder makes stale. One that cannot be made here (a place that refuses
    // writes) is told by the making of the working folder below, which then fails.
    const QString placeLockPath = place(kFolderName + kWorkLock);
    platform::removeDeadLock(placeLockPath);
    QLockFile placeLock(placeLockPath);
    placeLock.setStaleLockTime(0);
    // A lock of another computer's transfer is never taken for a dead one's: one that computer
    // left behind is named, for the user to remove once no transfer runs there.
    const auto heldByAnother = [&where, &placeLockPath] {
        return common::UserError(
            QStringLiteral("A transferência para o Módulo Compacto de Impressão não foi feita: outra "
                           "transferência está gravando %1 nesta pasta agora (%2). Nada foi alterado. Espere "
                           "que ela termine e repita a transferência. Se nenhuma outra transferência estiver "
                           "gravando nesta pasta, apague o arquivo %3 e repita a transferência.")
                .arg(kFolderName, native(where), native(placeLockPath)),
            kCaption);
    };
    if (!placeLock.tryLock(0) && placeLock.error() == QLockFile::LockFailedError)
        throw heldByAnother();

    // 2. What a transfer killed half-way left. A kill between the two renames of a drive
    // that cannot exchange names leaves the earlier folder aside and none under its name: it
    // takes its name back first.
    if (!QFileInfo::exists(folder) && QFileInfo(aside).isDir()) {
        if (const int error = platform::driveCalls().rename(aside, folder); error != 0)
            throw stopped({QStringLiteral("não foi possível devolver à pasta %1, que uma transferência "
                                          "anterior deixou, o nome %2: %3")
                               .arg(native(aside), kFolderName, platform::refusalText(error))},
                          {});
        earlierInPlace = true;
    }
    // What stands in the way of replacing the earlier folder, or of removing a leftover, is
    // found before anything is removed: a refusal leaves them all as they were.
    QList<Removal> leftovers;
    for (const QString& path : folders) {
        if (!QFileInfo::exists(path))
            continue;
        const Removal plan = plannedRemoval(path);
        if (!plan.foreign.isEmpty())
            throw common::UserError(
                QStringLiteral("A pasta %1 não foi substituída: ela contém a pasta %2, que não foi gravada "
                               "pela transferência nem pelo Módulo Compacto de Impressão. Nada foi apagado. "
                               "Guarde em outro local o que quiser manter dessa pasta, apague-a e repita a "
                               "transferência.")
                    .arg(native(path), native(plan.foreign)),
                kCaption);
        if (plan.refused)
            throw stopped({QStringLiteral("a pasta %1, ou uma pasta dentro dela, não permite apagar arquivos "
                                          "(está protegida contra gravação ou sem permissão)")
                               .arg(native(path))},
                          {});
        if (path != folder)
            leftovers << plan;
    }
    for (const Removal& plan : std::as_const(leftovers))
        if (const RefusedRemoval refused = carryOut(plan))
            throw stopped({QStringLiteral("não foi possível apagar %1, que uma transferência anterior "
                                          "deixou: %2")
                               .arg(native(refused.path), platform::refusalText(refused.error))},
                          {});

    // 3. The new folder, written whole under its working name; its tables are finished first
    // in a folder of this computer that goes when the transfer ends.
    removeAbandonedWorkFolders(QDir::tempPath());
    errno = 0;
    const QTemporaryDir work(QDir(QDir::tempPath()).filePath(QStringLiteral("valt_transferencia-XXXXXX")));
    // The system's reason for a work folder refused, in the program's words where it left its
    // error number, else in Qt's.
    const int workError = work.isValid() ? 0 : errno;
    QLockFile workLock(QDir(work.path()).filePath(kWorkLock));
    if (!work.isValid())
        throw stopped(
            {QStringLiteral("não foi possível criar uma pasta de trabalho em %1, neste computador: %2")
                 .arg(native(QDir::tempPath()),
                      workError != 0 ? platform::refusalText(workError) : work.errorString()),
             false},
            {});
    if (!workLock.tryLock(0))
        throw stopped({QStringLiteral("não foi possível reservar a pasta de trabalho %1, neste computador")
                           .arg(native(work.path())),
                       false},
                      {});
    // The working folder is made by this transfer alone: one there already is another's, made
    // since the leftovers went by a transfer that does not take the place's lock.
    if (const int error = platform::makeFolder(working); error == EEXIST)
        throw heldByAnother();
    else if (error != 0)
        throw stopped({QStringLiteral("não foi possível criar a pasta da transferência em %1: %2")
                           .arg(native(where), platform::refusalText(error))},
                      {});
    began = true;
    if (!placeLock.isLocked())
        throw stopped({QStringLiteral("não foi possível criar em %1 o arquivo %2, que reserva a pasta para "
                                      "esta transferência")
                           .arg(native(where), QFileInfo(placeLockPath).fileName())},
                      removeTransferFolder(working));
    // Where the working folder landed is asked of the drive: a drive pulled out since the
    // transfer began leaves it on this computer's disk, under the empty mount folder.
    if (const QString gone = platform::driveGoneReason(chosen, working); !gone.isEmpty())
        throw offTheDrive(gone, working);

    Run run(m_sources, working, work.path(), progress);
    Outcome outcome;
    outcome.folder = folder;
    try {
        {
            // The tables are cut and rewritten in the work folder, whose copies go: a commit
            // there whose folder sync the system refused is no write to tell. So what the work
            // holds is forgotten as it ends, whichever way, and never handed to the transfer's
            // own work.
            platform::WorkWrites workingFolder;
            const auto forget = qScopeGuard([&workingFolder] { workingFolder.take(); });
            build(run, model, outcome);
        }
        // Its files and names are on the drive before it takes the earlier one's place: a
        // pulled pen drive never holds a folder under its own name that lacks what was
        // written into it.
        for (const QString& inside : {QDir(working).filePath(QStringLiteral("MINI")), working}) {
            if (!QFileInfo(inside).isDir())
                continue;
            if (const int error = platform::folderSyncError(inside); error != 0)
                throw Stop({QStringLiteral("a unidade não confirmou a gravação da nova pasta: %1")
                                .arg(platform::refusalText(error))});
        }
    } catch (const Stop& stop) {
        throw stopped(stop.failure, removeTransferFolder(working));
    } catch (const common::UserError& e) {
        // The tables' work is done on this computer: what it tells is not of the drive.
        throw stopped(run.workFailure(e), removeTransferFolder(working));
    }
    // The drive is asked once more before the new folder takes the name: pulled out during the
    // writing, it leaves the earlier folder as it was, and what went astray is removed.
    if (const QString gone = platform::driveGoneReason(chosen, working); !gone.isEmpty())
        throw offTheDrive(gone, working);

    // 4. The new folder takes the name. Where the drive exchanges two names in one step,
    // the earlier folder leaves the name as the new one takes it; elsewhere it is moved
    // aside first and put back when the new one cannot take the name. Either way a kill
    // leaves a whole folder under the name, or the earlier one aside, which the next
    // transfer puts back.
    QString old;
    if (QFileInfo::exists(folder)) {
        int error = platform::driveCalls().exchange(working, folder);
        if (error == 0) {
            old = working;
        } else if (error == ENOTSUP || error == ENOSYS || error == EINVAL) {
            error = platform::driveCalls().rename(folder, aside);
            if (error == 0) {
                error = platform::driveCalls().rename(working, folder);
                if (error == 0)
                    old = aside;
                else if (const int back = platform::driveCalls().rename(aside, folder); back != 0) {
                    earlierInPlace = false;
                    throw stopped(
                        {QStringLiteral("não foi possível dar à nova pasta o nome %1 (%2), nem devolver "
                                        "esse nome à pasta da transferência anterior, que ficou "
                                        "como %3: %4. A próxima transferência devolve o nome a ela")
                             .arg(kFolderName, platform::refusalText(error), native(aside),
                                  platform::refusalText(back))},
                        removeTransferFolder(working));
                }
            }
        }
        if (error != 0)
            throw stopped({QStringLiteral("não foi possível trocar a pasta da transferência anterior pela "
                                          "nova: %1")
                               .arg(platform::refusalText(error))},
                          removeTransferFolder(working));
    } else if (const int error = platform::driveCalls().rename(working, folder); error != 0) {
        throw stopped({QStringLiteral("não foi possível dar à nova pasta o nome %1: %2")
                           .arg(kFolderName, platform::refusalText(error))},
                      removeTransferFolder(working));
    }

    // 5. The new name on the drive. A drive that does not confirm it still holds the whole
    // folder under its name: the transfer is done, and the user is told the drive's word is
    // missing.
    if (platform::folderSyncError(where) != 0)
        outcome.written = {platform::WriteOutcome::State::Unconfirmed, {}};
    // 6. The earlier folder goes. One that cannot be removed is left under the name it
    // took, where the next transfer removes it.
    const LeftFolder leftOld = old.isEmpty() ? LeftFolder() : removeTransferFolder(old);
    // The gauge stands full under the notice of a finished transfer.
    run.gauge(100);

    QStringList notice = {
        QStringLiteral("IMPORTANTE: Para executar o programa na outra máquina, acesse a pasta %1, "
                       "no Meio de Armazenamento que você Gravou e execute o arquivo \"%2\"")
            .arg(native(folder), programName())};
    if (outcome.written.unconfirmed())
        notice << platform::unconfirmedText(folder);
    if (leftOld.left())
        notice << QStringLiteral(
                      "A pasta da transferência anterior, agora %1, não pôde ser apagada (%2): ela "
                      "será apagada na próxima transferência.")
                      .arg(native(old), leftOld.why);
    outcome.notice = m::message(m::Kind::Warning, notice.join(QStringLiteral("\n\n")), kCaption);
    return outcome;
}

} // namespace sales
