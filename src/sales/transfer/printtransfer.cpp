#include "sales/transfer/printtransfer.h"

#include "common/usererror.h"
#include "data/database.h"
#include "data/fileproblem.h"
#include "data/fileresolver.h"
#include "data/interruptedwrite.h"
#include "data/table.h"
#include "platform/durablefile.h"
#include "shell/atrest.h"
#include "shell/programlock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace sales {

namespace m = platform::messages;

const QString PrintTransfer::kFolderName = QStringLiteral("Valtremonia_Print");
const QString PrintTransfer::kWorkingSuffix = QStringLiteral("_incompleta");

namespace {

const QString kCaption = m::kValtremonia6Caps;

const QString kCannotCreate = QStringLiteral(
    "Não foi possivel criar a pasta \\VALTREMONIA_PRINT no Local de Gravação Informado. Caso você "
    "esteja no Local de gravação, saia e volte a tentar essa Operação!");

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

bool removeLinkOrFile(const QString& path)
{
    const QFileInfo entry(path);
    // A junction is removed as the folder entry it is, never entered.
    if (entry.isJunction())
        return QDir().rmdir(path);
    // A file kept read-only (the card table copied from a read-only medium) is still removed.
    if (!isLink(entry))
        QFile::setPermissions(path, entry.permissions() | QFile::WriteOwner);
    return QFile::remove(path);
}

bool carryOut(const Removal& plan)
{
    for (const QString& file : plan.files)
        if (!removeLinkOrFile(file))
            return false;
    for (const QString& folder : plan.folders)
        if (!QDir().rmdir(folder))
            return false;
    return true;
}

// Removes a transfer folder that the transfer wrote itself and that nothing stops from
// going (the working folder of a transfer that failed).
bool removeTransferFolder(const QString& folder)
{
    const Removal plan = plannedRemoval(folder);
    return !plan.stopped() && carryOut(plan);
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

// One transfer under way: what it wrote and what failed.
class Run
{
public:
    Run(const PrintTransfer::Sources& s, const QString& folder, const PrintTransfer::Progress& progress)
        : s(s), folder(folder), progress(progress)
    {}

    const PrintTransfer::Sources& s;
    QString folder;
    const PrintTransfer::Progress& progress;
    QStringList failures;
    int counter = 0;

    void gauge(int value, int maximum = 100)
    {
        if (progress)
            progress(value, maximum);
    }

    // Copies a table file of the event folder with its connections closed. A missing
    // source is a failure only for the tables the print module cannot start without.
    bool copyTable(const QString& source, const QString& target, bool required)
    {
        if (s.eventDatabase)
            s.eventDatabase->closeFile(source);
        if (!data::fileExists(s.eventFolder, source)) {
            if (required)
                failures << QStringLiteral("%1: não existe na pasta %2")
                                .arg(source, QDir::toNativeSeparators(s.eventFolder));
            return false;
        }
        return copyWritable(data::resolvePath(s.eventFolder, source), target);
    }

    // Copies a table: the copy is rewritten here and worked on by the print module, so a
    // table that is read-only in the event folder (restored from a read-only medium) is
    // writable there.
    bool copyWritable(const QString& sourcePath, const QString& target)
    {
        // A write a crash interrupted is rolled back first: without its journal beside it,
        // the copy would keep the half-written pages as if they were committed.
        if (const data::FileProblem problem = data::rollBackInterruptedWrite(sourcePath);
            problem != data::FileProblem::None) {
            failures << data::problemText(problem, sourcePath);
            return false;
        }
        if (!copy(sourcePath, target))
            return false;
        const QString copied = data::resolvePath(folder, target);
        if (!QFile::setPermissions(copied,
                                   QFile::permissions(copied) | QFile::ReadOwner | QFile::WriteOwner)) {
            failures << QStringLiteral("%1: não foi possível liberar a gravação da cópia").arg(target);
            return false;
        }
        return true;
    }

    // Copies one file into the transfer folder under `target`, keeping its permissions.
    bool copy(const QString& sourcePath, const QString& target)
    {
        if (data::copyFile(QFileInfo(sourcePath).path(), QFileInfo(sourcePath).fileName(), folder, target,
                           true))
            return true;
        failures
            << QStringLiteral("%1: a cópia de %2 falhou").arg(target, QDir::toNativeSeparators(sourcePath));
        return false;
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
        if (!copy(path, name))
            return std::nullopt;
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
    if (!data::fileExists(run.folder, file) || !hasColumn(db, file, column))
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

PrintTransfer::Outcome PrintTransfer::run(const QString& chosenFolder, const Progress& progress)
{
    if (!m_sources.model)
        throw common::UserError(QStringLiteral("Nenhum modelo de bingo está ativo."), kCaption);
    const common::CardModel& model = *m_sources.model;

    // 1. The folder, made anew.
    if (chosenFolder.trimmed().isEmpty() || !QFileInfo(chosenFolder).isDir())
        throw common::UserError(kCannotCreate, kCaption);
    const QString folder =
        QDir::cleanPath(QFileInfo(data::resolvePath(chosenFolder, kFolderName)).absoluteFilePath());
    // The folder is written under a working name beside it and takes its own name only
    // when it is whole: a transfer killed half-way never leaves a folder that the print
    // module would take as a whole card set. A working folder left by such a transfer is
    // removed here.
    const QString working = QDir::cleanPath(
        QFileInfo(data::resolvePath(chosenFolder, kFolderName + kWorkingSuffix)).absoluteFilePath());
    // Both folders are emptied first, so they must hold none of the data the transfer copies.
    for (const QString& path : {folder, working}) {
        if (isInside(m_sources.programFolder, path) || isInside(m_sources.eventFolder, path))
            throw common::UserError(
                QStringLiteral(
                    "A pasta %1 é a pasta do programa ou contém a pasta do programa. Escolha outro local "
                    "de gravação.")
                    .arg(QDir::toNativeSeparators(path)),
                kCaption);
    }
    for (const QString& path : {folder, working}) {
        // A print module running from the folder has its tables open there under their
        // working names: emptying the folder would delete them from under it (the system
        // lets it where no open file stops a deletion), and what it saves after would be
        // lost. The earlier folder is kept whole and the transfer stops.
        const QFileInfo existing(path);
        if (existing.isDir() && !existing.isSymLink() && shell::ProgramLock::heldByRunningProgram(path))
            throw common::UserError(
                QStringLiteral("O Módulo Compacto de Impressão (%1) está aberto na pasta %2. Feche-o "
                               "e repita a transferência: a pasta não foi alterada.")
                    .arg(programName(), QDir::toNativeSeparators(path)),
                kCaption);
    }
    // What stands in the way of replacing either folder is found before anything in them is
    // removed: a refusal leaves both as they were.
    QList<Removal> removals;
    for (const QString& path : {folder, working}) {
        const QFileInfo existing(path);
        // A link (or junction) under either name leads elsewhere: emptying it would
        // delete the files of the folder it points to.
        if (existing.isSymLink() || existing.isJunction())
            throw common::UserError(
                QStringLiteral("A pasta %1 é um atalho para outra pasta (%2) e não será esvaziada. Apague o "
                               "atalho ou escolha outro local de gravação.")
                    .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(existing.symLinkTarget())),
                kCaption);
        if (!existing.exists())
            continue;
        if (!existing.isDir())
            throw common::UserError(kCannotCreate, kCaption);
        const Removal plan = plannedRemoval(path);
        if (!plan.foreign.isEmpty())
            throw common::UserError(
                QStringLiteral("A pasta %1 não foi substituída: ela contém a pasta %2, que não foi gravada "
                               "pela transferência nem pelo Módulo Compacto de Impressão. Nada foi apagado. "
                               "Guarde em outro local o que quiser manter dessa pasta, apague-a e repita a "
                               "transferência.")
                    .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(plan.foreign)),
                kCaption);
        if (plan.refused)
            throw common::UserError(kCannotCreate, kCaption);
        removals << plan;
    }
    for (const Removal& plan : removals)
        if (!carryOut(plan))
            throw common::UserError(kCannotCreate, kCaption);
    if (!QDir().mkdir(working))
        throw common::UserError(kCannotCreate, kCaption);

    Run run(m_sources, working, progress);
    Outcome outcome;
    outcome.folder = folder;
    try {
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
        if (data::fileExists(m_sources.eventFolder, QStringLiteral("RifaBase.db")))
            run.copyTable(QStringLiteral("RifaBase.db"), QStringLiteral("RifaBase.db"), false);
        else if (data::fileExists(m_sources.eventFolder, QStringLiteral("RifaBase.xml")))
            run.copyWritable(data::resolvePath(m_sources.eventFolder, QStringLiteral("RifaBase.xml")),
                             QStringLiteral("RifaBase.db"));
        run.gauge(55);
        run.copyTable(QStringLiteral("Bilhete.db"), QStringLiteral("Bilhete.db"), false);
        run.gauge(60);
        run.copyTable(QStringLiteral("DimEtiq.db"), QStringLiteral("DimEtiq.DB"), false);
        run.gauge(65);

        data::Database copy(QStringLiteral("BingoQz_ModImpr"));
        copy.setFolder(working);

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
                    const QString path = picturePath(row.value(field).toString(), m_sources.programFolder);
                    values[field] = isFile(path) && run.copy(path, name) ? name : QStringLiteral("");
                }
                // The four-in-one sheet prints its mini card on the cover's own mini picture,
                // whose cells stand where that card prints its numbers: it goes with the cover.
                const QString cover =
                    picturePath(row.value(QStringLiteral("Art_capa")).toString(), m_sources.programFolder);
                if (!values.value(QStringLiteral("Art_capa")).toString().isEmpty()) {
                    const QFileInfo coverFile(cover);
                    const QString miniFolder = QDir(coverFile.path()).filePath(QStringLiteral("MINI"));
                    if (data::fileExists(miniFolder, coverFile.fileName()) &&
                        QDir(run.folder).mkpath(QStringLiteral("MINI")))
                        run.copy(data::resolvePath(miniFolder, coverFile.fileName()),
                                 QStringLiteral("MINI/Capa.jpg"));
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
            data::resolvePath(m_sources.programFolder, QStringLiteral("rifa/SemImagem.jpg"));
        if (isFile(defaultRafflePicture))
            run.copy(defaultRafflePicture, QStringLiteral("SemImagem.jpg"));
        rewritePictures(run, copy, QStringLiteral("Rifa_cad.db"), QStringLiteral("Imagem_rifa"),
                        QStringLiteral("ImagemDaRifa"));
        rewritePictures(run, copy, QStringLiteral("Bilhete.db"), QStringLiteral("Imagem_bilh"),
                        QStringLiteral("ImagemDoBilhete"),
                        [](Run& r, const QString& stored) -> std::optional<QString> {
                            // The default ticket art lies in the program's mod folder.
                            if (stored.trimmed() != QLatin1String("Art_ingresso.jpg"))
                                return std::nullopt;
                            return r.copyPicture(
                                data::resolvePath(r.s.programFolder, QStringLiteral("mod/Art_ingresso.jpg")),
                                QStringLiteral("ImagemDoBilhete"));
                        });
        rewritePictures(run, copy, layoutTable, QStringLiteral("Imagem_fundo"),
                        QStringLiteral("imagem_fundo"));
        rewritePictures(run, copy, QStringLiteral("DimEtiq.DB"), QStringLiteral("ImgMarcD"),
                        QStringLiteral("ImagemEtiqueta"));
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

        // 7. The card table and the raffle bank under their at-rest names.
        const shell::atrest::RenameReport names = shell::atrest::giveAtRestNames(working);
        if (!names.clean())
            run.failures << shell::atrest::reportText(names, working);

        // 8. The print module's program, keeping its execute permission; copied last, so
        // that the working folder of a transfer killed half-way holds no program to start.
        const QString program = programName();
        if (data::fileExists(m_sources.programFolder, program))
            run.copy(data::resolvePath(m_sources.programFolder, program), program);
        else
            run.failures << QStringLiteral("%1: não existe na pasta %2")
                                .arg(program, QDir::toNativeSeparators(m_sources.programFolder));

        // 9. The whole folder under its own name. Its files and names are on the drive first,
        // and the new name after: a pulled pen drive never holds a folder under its own name
        // that lacks what was written into it.
        if (run.failures.isEmpty() && !platform::syncFolder(working))
            run.failures << QStringLiteral("%1: não foi possível gravar a pasta no disco")
                                .arg(QDir::toNativeSeparators(working));
        if (run.failures.isEmpty() && !QDir().rename(working, folder))
            run.failures << QStringLiteral("%1: não foi possível dar à pasta o nome %2")
                                .arg(QDir::toNativeSeparators(working), kFolderName);
        if (run.failures.isEmpty() && !platform::syncFolder(QFileInfo(folder).absolutePath()))
            run.failures << QStringLiteral("%1: não foi possível gravar a pasta no disco")
                                .arg(QDir::toNativeSeparators(folder));
        // The gauge stands full under the notice of a finished transfer.
        if (run.failures.isEmpty())
            run.gauge(100);
    } catch (const common::UserError& e) {
        run.failures << e.text();
    }

    if (!run.failures.isEmpty()) {
        const bool removed = removeTransferFolder(working);
        throw common::UserError(
            QStringLiteral(
                "A transferência para o Módulo Compacto de Impressão não foi concluída:\n\n%1\n\n%2 "
                "Verifique se o local de gravação tem espaço livre (libere espaço ou use outro "
                "Pen-drive) e não está protegido contra gravação, e repita a transferência.")
                .arg(run.failures.join(QLatin1Char('\n')),
                     removed ? QStringLiteral("A pasta %1 incompleta foi removida.")
                                   .arg(QDir::toNativeSeparators(working))
                             : QStringLiteral("A pasta %1 ficou incompleta: apague-a antes de usá-la.")
                                   .arg(QDir::toNativeSeparators(working))),
            kCaption);
    }

    outcome.notice = m::message(
        m::Kind::Warning,
        QStringLiteral(
            "IMPORTANTE: Para executar o programa na outra máquina, acesse a pasta %1Valtremonia_Print, no "
            "Meio de Armazenamento que você Gravou e execute o arquivo \"%2\"")
            .arg(QDir::separator())
            .arg(programName()),
        kCaption);
    return outcome;
}

} // namespace sales
