/*
 * Keeps the list of bingo events and the "BINGO_nn" folders under the program folder. It reads and
 * edits the rows of the event list table, picks and checks folder names, and builds a new event
 * folder: it copies the tables, makes the picture folders, renews the bank marks and then resets
 * the copied tables. Creating and deleting an event each write a hidden marker file before any
 * work and remove it at the end. At the next start, removeUnfinishedEventFolders and
 * finishInterruptedDeletions use these markers to clean up or finish what a crash cut short.
 * eventFolderOf, deletionRefusal and the link checks keep every operation on a plain folder
 * directly under the program folder, and FolderDeletion with deletionReport tells the user what a
 * deletion could not remove.
 */
#include "shell/events/eventfolders.h"

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/eventrecord.h"
#include "common/scrambler.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/fileresolver.h"
#include "data/table.h"
#include "generation/bankmark.h"
#include "shell/atrest.h"
#include "shell/events/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <algorithm>

namespace shell::events {

namespace {

// The pattern is compiled once and shared by every check. It is anchored at both ends and ignores
// case, so "bingo_07" and "BINGO_123" match, while "BINGO_7", "BINGO_07/x" and "../BINGO_07" do
// not. Capture 1 holds the digits.
const QRegularExpression& folderPattern()
{
    static const QRegularExpression re(QStringLiteral("^BINGO_(\\d{2,})$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The picture folders of the full-screen display, parents first.
const QStringList& pictureFolders()
{
    // The order is parents first, so mkpath in fillEventFolder follows the tree. deleteEventFolder
    // walks the list backwards so that each child is removed before "Public", because rmdir fails
    // on a folder that is not empty.
    static const QStringList folders = {QStringLiteral("Public"), QStringLiteral("Public/imagem_maior"),
                                        QStringLiteral("Public/imagem_menor"),
                                        QStringLiteral("Public/Imagem_por_num")};
    return folders;
}

// Tables whose rows belong to one event only: a new event starts with none.
const QStringList& emptiedTables()
{
    // resetEventTables deletes every row of each of these tables that the new folder holds.
    static const QStringList names = {QStringLiteral("ControleLotes.DB"), QStringLiteral("cart_entre.DB"),
                                      QStringLiteral("Conf_Grav.db"), QStringLiteral("despesas.DB")};
    return names;
}

} // namespace

// An unparseable or NULL DATA_CR gives an invalid QDate. The folder is trimmed here, but callers
// still trim it again where they compare it.
QList<EventRow> readEventList(data::Table& list)
{
    QList<EventRow> rows;
    QSqlQuery q =
        list.exec(QStringLiteral("SELECT rowid, EVENTO_GER, DATA_CR, CAMINHO_BD FROM %1 ORDER BY rowid")
                      .arg(list.sqlName()));
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString(),
                     QDate::fromString(q.value(2).toString(), Qt::ISODate), q.value(3).toString().trimmed()});
    return rows;
}

// The name is cut to 100 characters and an invalid date is stored as NULL. The returned id is the
// query's lastInsertId, the row id of the new row.
qint64 appendEvent(data::Table& list, const QString& name, const QDate& created, const QString& folder)
{
    QSqlQuery q = list.exec(
        QStringLiteral("INSERT INTO %1 (EVENTO_GER, DATA_CR, CAMINHO_BD) VALUES (?, ?, ?)")
            .arg(list.sqlName()),
        {name.left(100), created.isValid() ? QVariant(created.toString(Qt::ISODate)) : QVariant(), folder});
    return q.lastInsertId().toLongLong();
}

// Uses the same 100-character cut and NULL-date rule as appendEvent. CAMINHO_BD is left untouched,
// so an edit never moves an event to another folder.
void updateEvent(data::Table& list, qint64 rowId, const QString& name, const QDate& created)
{
    list.exec(
        QStringLiteral("UPDATE %1 SET EVENTO_GER = ?, DATA_CR = ? WHERE rowid = ?").arg(list.sqlName()),
        {name.left(100), created.isValid() ? QVariant(created.toString(Qt::ISODate)) : QVariant(), rowId});
}

void removeEvent(data::Table& list, qint64 rowId)
{
    list.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(list.sqlName()), {rowId});
}

bool isEventFolderName(const QString& name)
{
    return folderPattern().match(name).hasMatch();
}

// Collects the numbers of the rows whose folders match the pattern, so "BINGO_002" marks 2 as
// taken. It then tries n from 2 upward, padded to two digits: if rows name BINGO_02 and BINGO_04
// and an entry "BINGO_03" exists, the loop returns "BINGO_05". The loop has no upper bound and
// ends at the first free number.
QString nextEventFolder(const QString& programFolder, const QList<EventRow>& rows)
{
    QSet<qint64> taken;
    for (const EventRow& row : rows) {
        const auto m = folderPattern().match(row.folder.trimmed());
        if (m.hasMatch())
            taken.insert(m.captured(1).toLongLong());
    }
    for (qint64 n = 2;; ++n) {
        const QString name = QStringLiteral("BINGO_%1").arg(n, 2, 10, QLatin1Char('0'));
        // The link test is a separate check: a link with this name is refused whether or not its
        // target exists.
        if (!taken.contains(n) && !data::fileExists(programFolder, name) &&
            !QFileInfo(QDir(programFolder).filePath(name)).isSymLink())
            return name;
    }
}

// A name that is empty after trimming means the default event and yields the program folder
// itself. Any other name must match the pattern, which rules out separators and "..", and must not
// be a link. The result is a cleaned path, so callers can compare it with
// QDir::cleanPath(programFolder).
QString eventFolderOf(const QString& programFolder, const QString& caminho)
{
    const QString name = caminho.trimmed();
    if (name.isEmpty())
        return QDir::cleanPath(programFolder);
    if (!isEventFolderName(name))
        throw common::UserError(
            QStringLiteral(
                "A pasta \"%1\" registrada para este evento não é uma pasta de evento (BINGO_ e um "
                "número, dentro da pasta do programa). Nada foi feito.")
                .arg(name));
    const QString path = data::resolvePath(programFolder, name);
    const QFileInfo info(path);
    if (info.isSymLink())
        throw common::UserError(
            QStringLiteral("A pasta do evento %1 é um atalho para outro lugar. Nada foi feito.")
                .arg(native(path)));
    return QDir::cleanPath(path);
}

const QList<TableCopy>& newEventTables()
{
    // The list is built once, on the first call, by this immediately invoked lambda. The order is:
    // card tables of every model, then layout tables of every model, then the fixed tables, then
    // RifaBase.
    static const QList<TableCopy> copies = [] {
        QList<TableCopy> list;
        // When no sources are given, the target's own name is the only source.
        auto add = [&list](const QString& target, QStringList sources = {}) {
            if (sources.isEmpty())
                sources << target;
            list.append({target, sources});
        };
        // A card table reaches the new folder under its working name whichever name it has.
        for (const auto& model : common::CardModel::all())
            add(model.cardTableFile(), {model.cardTableFile(), model.atRestFile()});
        for (const auto& model : common::CardModel::all())
            add(model.layoutTableFile());
        for (const char* name : {"cadVendedor.db", "cart_entre.DB", "ControleLotes.DB", "CadastroLogin.DB",
                                 "Conf_Grav.db", "identifica.DB", "Rifa_cad.DB", "Rifa_rep.DB", "Rifa_edy.DB",
                                 "Bilhete.db", "DimEtiq.db", "despesas.DB"})
            add(QString::fromLatin1(name));
        // RifaBase is taken from "RifaBase.db" or, when that is missing, from "RifaBase.xml", and
        // lands as "RifaBase.db" either way.
        add(QStringLiteral("RifaBase.db"), {QStringLiteral("RifaBase.db"), QStringLiteral("RifaBase.xml")});
        return list;
    }();
    return copies;
}

// The steps run in a fixed order: check the name, refuse an existing entry, make the folder, and
// write the creation mark before any copy. A crash after mkdir then always leaves a marked folder
// that removeUnfinishedEventFolders can find.
void fillEventFolder(const QString& programFolder, const QString& folderName)
{
    if (!isEventFolderName(folderName))
        throw common::UserError(QStringLiteral("Nome de pasta de evento inválido: %1").arg(folderName));
    const QString folder = QDir(programFolder).filePath(folderName);
    // exists() follows links, so a dangling link reports false. The isSymLink test refuses that
    // case too.
    if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink())
        throw common::UserError(
            QStringLiteral("A pasta %1 já existe: nenhum evento novo será criado sobre ela.")
                .arg(native(folder)));
    // mkdir makes one level only and fails when the program folder is missing or the name is
    // already taken.
    if (!QDir(programFolder).mkdir(folderName))
        throw common::UserError(
            QStringLiteral(
                "Não foi possível criar a pasta do novo evento %1. Verifique se a pasta do programa "
                "permite gravação.")
                .arg(native(folder)));
    {
        QFile mark(QDir(folder).filePath(kCreationMark));
        // flush confirms the empty mark could be written. The file closes when `mark` leaves the
        // braces.
        if (!mark.open(QIODevice::WriteOnly) || !mark.flush())
            throw common::UserError(
                QStringLiteral("Não foi possível gravar na pasta do novo evento %1. Verifique o espaço livre "
                               "no disco.")
                    .arg(native(folder)));
    }
    // For each target, the first source present in the program folder is copied under the target's
    // name, with overwrite on, and the break skips the other sources. A working card table
    // therefore wins over its at-rest copy. A target with no source present is skipped without
    // error.
    for (const TableCopy& copy : newEventTables()) {
        for (const QString& source : copy.sources) {
            if (!data::fileExists(programFolder, source))
                continue;
            if (!data::copyFile(programFolder, source, folder, copy.target, true))
                throw common::UserError(
                    QStringLiteral("Não foi possível copiar %1 para a pasta do novo evento %2. Verifique o "
                                   "espaço livre no disco e se os arquivos não estão em uso.")
                        .arg(native(data::resolvePath(programFolder, source)), native(folder)));
            // Gives owner read and write, and read only to group and others. The result of the
            // call is not checked.
            QFile::setPermissions(data::resolvePath(folder, copy.target),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            break;
        }
    }
    // Must run before the ini copy below, which writes into "Public".
    for (const QString& sub : pictureFolders()) {
        if (!QDir(folder).mkpath(sub))
            throw common::UserError(
                QStringLiteral("Não foi possível criar a pasta %1.").arg(native(QDir(folder).filePath(sub))));
    }
    const QString ini = QStringLiteral("Public/img_tmp.ini");
    // The ini keeps its relative path, "Public/img_tmp.ini", inside the new folder. A missing ini
    // is skipped.
    if (data::fileExists(programFolder, ini) && !data::copyFile(programFolder, ini, folder, ini, true))
        throw common::UserError(
            QStringLiteral("Não foi possível copiar %1.").arg(native(data::resolvePath(programFolder, ini))));
    // The banks copied from the default event are this event's own from now on: each takes a
    // mark of its own, so that validations made for another event's bank are never taken for
    // this one's, however alike their models and counts.
    for (const auto& model : common::CardModel::all()) {
        // A bank counts as copied under either of its names, since the copy above keeps the
        // working name as target but a model's at-rest file may also be present.
        if (data::fileExists(folder, model.cardTableFile()) || data::fileExists(folder, model.atRestFile()))
            generation::bankmark::renew(folder, model, generation::bankmark::Reason::NewEvent);
    }
}

// A missing mark is no error: the result of remove is ignored.
void eventFolderCreated(const QString& eventFolder)
{
    QFile::remove(QDir(eventFolder).filePath(kCreationMark));
}

// Only directories whose names match the pattern, that are not links and that hold the creation
// mark are touched. If a row names the folder (trimmed, case-insensitive), the creation finished
// and only its mark goes. Otherwise the whole folder is deleted, because no row lists it.
void removeUnfinishedEventFolders(const QString& programFolder, const QList<EventRow>& rows)
{
    const auto entries = QDir(programFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& f : entries) {
        if (!isEventFolderName(f.fileName()) || f.isSymLink() ||
            !QFileInfo::exists(QDir(f.absoluteFilePath()).filePath(kCreationMark)))
            continue;
        const bool named = std::any_of(rows.cbegin(), rows.cend(), [&f](const EventRow& row) {
            return row.folder.trimmed().compare(f.fileName(), Qt::CaseInsensitive) == 0;
        });
        if (named)
            eventFolderCreated(f.absoluteFilePath());
        else
            deleteEventFolder(f.absoluteFilePath());
    }
}

// Works through a connection named "NovoEvento" on the event folder. Progress is optional. It
// climbs by 8 for each model whose card table exists (three such models give 8, 16, 24), then
// reports 45, 50 and 100.
void resetEventTables(const QString& eventFolder, quint8 scramblerKey,
                      const std::function<void(int)>& progress)
{
    auto report = [&progress](int value) {
        if (progress)
            progress(value);
    };
    data::Database db(QStringLiteral("NovoEvento"));
    db.setFolder(eventFolder);

    QVariantMap counts;
    int step = 0;
    for (const auto& model : common::CardModel::all()) {
        const QString field = model.perModelField(QStringLiteral("Total_cart"));
        // Every model first gets a scrambled count of "0", even one with no card table here. The
        // count is overwritten below once that model's bank is reset.
        counts.insert(field, common::scrambleText(QStringLiteral("0"), scramblerKey));
        if (!db.exists(model.cardTableFile()))
            continue;
        data::Table cards(&db, model.cardTableFile());
        // The number of prepared cards is the bank size capped at 60: a bank of 40 cards gives 40,
        // and one of 1000 gives 60.
        const int prepared = qMin(kNewEventPreparedCards, cards.count());
        const common::TableDef def = common::cardtable::definition(model);
        QStringList sets = {QStringLiteral("PONTOS = 0"), QStringLiteral("PONTOS_C2 = 0"),
                            QStringLiteral("PONTOS_C3 = 0"), QStringLiteral("Pontos_Total_Maior = NULL"),
                            QStringLiteral("Pontos_Total_Menor = NULL")};
        // Only the sales columns present in this model's table definition are cleared: text
        // columns to '', all others to NULL.
        for (const QString& column : common::cardtable::salesColumns()) {
            const common::ColumnDef* c = def.column(column);
            if (c)
                sets << QStringLiteral("%1 = %2").arg(column, c->type == common::ColumnType::Text
                                                                  ? QStringLiteral("''")
                                                                  : QStringLiteral("NULL"));
        }
        // The single bound parameter is `prepared`. With 60 prepared cards, Cartela 60 gets
        // Codigo_cab 1 and Cartela 61 gets NULL.
        sets << QStringLiteral("Codigo_cab = CASE WHEN Cartela <= ? THEN 1 ELSE NULL END");
        cards.exec(QStringLiteral("UPDATE %1 SET %2").arg(cards.sqlName(), sets.join(QStringLiteral(", "))),
                   {prepared});
        cards.close();
        counts.insert(field, common::scrambleText(QString::number(prepared), scramblerKey));
        // `step` only advances for models whose table exists, so the progress values stay
        // consecutive multiples of 8.
        report(++step * 8);
    }

    for (const QString& name : emptiedTables()) {
        if (db.exists(name))
            db.exec(name, QStringLiteral("DELETE FROM %1").arg(data::Database::sqlName(name)));
    }
    report(45);
    for (const auto& model : common::CardModel::all()) {
        if (db.exists(model.layoutTableFile()))
            db.exec(model.layoutTableFile(),
                    QStringLiteral("UPDATE %1 SET Imagem_fundo = '', Modo_imagem = ''")
                        .arg(data::Database::sqlName(model.layoutTableFile())));
    }
    report(50);

    if (db.exists(QStringLiteral("identifica.DB"))) {
        data::Table record(&db, QStringLiteral("identifica.DB"));
        const QString footer =
            QStringLiteral("Digite aqui alguma informação que desejar sair no final da cartela "
                           "( apague este e insira o seu )");
        // Starts from `counts`, so the per-model Total_cart fields are written in the same update
        // as the sample record.
        QVariantMap values = counts;
        values.insert(QStringLiteral("Situacao"), QStringLiteral("Bingo Ativo"));
        values.insert(QStringLiteral("TITULO"), QStringLiteral("BINGO EM PROL DA ENTIDADE QUE DESEJAR"));
        values.insert(QStringLiteral("PROMOVIDO"), QStringLiteral("DIRETORIA DA ENTIDADE"));
        values.insert(QStringLiteral("Local"), QStringLiteral("RUA XXXXXXXXXXXXXXXXXXXXXXXXX, Nº 0000"));
        values.insert(QStringLiteral("ORGANIZAÇÃO"), footer);
        values.insert(QStringLiteral("RODAPÉ"), footer);
        values.insert(QStringLiteral("Valor"), 10.0);
        values.insert(QStringLiteral("Serie"), QStringLiteral("1256-B"));
        // Total_premio is scrambled with the same key as the card counts.
        values.insert(QStringLiteral("Total_premio"),
                      common::scrambleText(QStringLiteral("5"), scramblerKey));
        values.insert(QStringLiteral("ModeloB"), QStringLiteral("75x20"));
        const QStringList prizes = {"1 GELADEIRA DUPLEX", "1 TV LED 32\"",  "1 MOTO BIZ 100", "1 GARROTE",
                                    "1 BICICLETA",        "1 MINI-SISTEM",  "1 MOTO 125",     "1 MOTO 150",
                                    "1 FREEZER",          "1 CARRO ZERO KM"};
        // Prizes pair with the field names by index, so prizeFields must hold at least ten names
        // or fields.at throws.
        const QStringList& fields = common::eventrecord::prizeFields();
        for (int i = 0; i < prizes.size(); ++i)
            values.insert(fields.at(i), prizes.at(i));
        for (const char* art : {"Art_cab", "Art_capa", "Art_borda"})
            values.insert(QString::fromLatin1(art), QStringLiteral(""));
        record.updateFirstRow(values);
        record.close();
    }
    report(100);
    // Runs after every Table on this connection has been closed.
    db.disconnect();
}

// Models are matched on `numbers`. Each other model's working card table is renamed to its at-rest
// name without overwriting an existing file.
void restAllCardTablesExcept(const QString& folder, int currentModel)
{
    for (const auto& model : common::CardModel::all()) {
        if (model.numbers == currentModel)
            continue;
        data::renameNoOverwrite(folder, model.cardTableFile(), model.atRestFile());
    }
}

// The checks run in this order: default or out-of-range index (including negative), invalid folder
// name, a folder shared with another row (trimmed, case-insensitive), and a link or a non-folder
// at the path. A folder that does not exist passes, and deleteEvent then only removes the rows.
QString deletionRefusal(const QString& programFolder, const QList<EventRow>& rows, int index)
{
    if (index <= 0 || index >= rows.size())
        return QStringLiteral("Não é permitido excluir o Evento Padrão!");
    const QString name = rows.at(index).folder.trimmed();
    if (!isEventFolderName(name))
        return QStringLiteral(
                   "O evento \"%1\" não registra uma pasta de evento válida (\"%2\"): por segurança, "
                   "nenhum arquivo será apagado.")
            .arg(rows.at(index).name, name);
    for (int i = 0; i < rows.size(); ++i) {
        if (i != index && rows.at(i).folder.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("A pasta %1 também pertence a outro evento da lista: por segurança, nenhum "
                                  "arquivo será apagado.")
                .arg(name);
    }
    const QString path = data::resolvePath(programFolder, name);
    if (QFileInfo(path).isSymLink() || (QFileInfo::exists(path) && !QFileInfo(path).isDir()))
        return QStringLiteral("%1 não é uma pasta de evento: por segurança, nenhum arquivo será apagado.")
            .arg(native(path));
    return {};
}

// A missing folder counts as removed and nothing is touched.
FolderDeletion deleteEventFolder(const QString& eventFolder)
{
    FolderDeletion result;
    const QDir root(eventFolder);
    if (!root.exists()) {
        result.folderRemoved = true;
        return result;
    }
    const QString mark = root.filePath(kDeletionMark);
    // Deletes only the files directly in `dir`, hidden and system ones included; it never recurses
    // into subfolders. The deletion mark is skipped so that it outlives the files. A file that
    // will not go is given owner read and write and tried once more, and if it still stays it is
    // listed.
    auto deleteFiles = [&result, &mark](const QDir& dir) {
        const auto entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& f : entries) {
            if (f.absoluteFilePath() == mark)
                continue;
            QFile file(f.absoluteFilePath());
            if (!file.remove()) {
                file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
                if (!file.remove())
                    result.filesLeft << f.absoluteFilePath();
            }
        }
    };
    deleteFiles(root);
    // The picture folders and the event's own one-time copies of its card tables.
    QStringList folders = pictureFolders();
    folders << QStringLiteral("tmp");
    for (const QString& sub : std::as_const(folders)) {
        const QString path = data::resolvePath(eventFolder, sub);
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            deleteFiles(QDir(path));
    }
    // Runs in reverse list order, so "tmp" and the three picture subfolders go before "Public".
    // rmdir fails silently on any folder that still holds something.
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        const QString path = data::resolvePath(eventFolder, *it);
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir().rmdir(path);
    }
    // What restores left in the folder goes with the event.
    for (const QString& stage : stageFolders(eventFolder))
        recoverStageFolder(eventFolder, stage, true);
    // Fails while anything remains, the deletion mark included. Under deleteEvent this result is
    // therefore replaced after the mark is removed.
    result.folderRemoved = QDir().rmdir(eventFolder);
    return result;
}

namespace {

// Matches the trimmed, upper-cased CAMINHO_BD, so every row naming the folder goes, duplicates and
// rows differing only in case included.
void removeRowsNaming(data::Table& list, const QString& folderName)
{
    list.exec(QStringLiteral("DELETE FROM %1 WHERE upper(trim(CAMINHO_BD)) = upper(?)").arg(list.sqlName()),
              {folderName});
}

} // namespace

// eventFolderOf throws for a bad name. An empty name resolves to the program folder and is refused
// here. For a folder that does not exist, only the rows are removed and the result reports no
// files left and the folder removed.
FolderDeletion deleteEvent(data::Table& list, const QString& programFolder, const QString& folderName)
{
    const QString folder = eventFolderOf(programFolder, folderName);
    if (folder == QDir::cleanPath(programFolder))
        throw common::UserError(QStringLiteral("Não é permitido excluir o Evento Padrão!"));
    if (!QFileInfo::exists(folder)) {
        removeRowsNaming(list, folderName.trimmed());
        return {{}, true};
    }
    // The mark goes first: a crash in the middle leaves an event whose deletion the next start
    // finishes, never one listed with half of its files.
    const QString markPath = QDir(folder).filePath(kDeletionMark);
    {
        QFile mark(markPath);
        if (!mark.open(QIODevice::WriteOnly) || !mark.flush())
            throw common::UserError(
                QStringLiteral("Não foi possível gravar na pasta do evento %1: nenhum arquivo foi apagado. "
                               "Verifique se a pasta permite gravação.")
                    .arg(native(folder)));
    }
    FolderDeletion result = deleteEventFolder(folder);
    // With files left, both the rows and the mark stay. The event remains listed, and the next
    // start tries again.
    if (!result.filesLeft.isEmpty())
        return result;
    // The row goes before the mark: a crash between the two leaves a marked folder that no
    // row names, which the next start removes.
    removeRowsNaming(list, folderName.trimmed());
    QFile::remove(markPath);
    // Only now can rmdir succeed, since the mark was the last file that deleteEventFolder kept.
    result.folderRemoved = QDir().rmdir(folder);
    return result;
}

// Scans the directories of the program folder in name order and collects the event folders, other
// than links, that hold the deletion mark. Each marked folder is deleted in its own try, so one
// failure does not stop the others. A deletion that removed every file but left the folder adds
// nothing to the returned text.
QString finishInterruptedDeletions(const QString& programFolder)
{
    QStringList marked;
    const auto entries = QDir(programFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& f : entries) {
        if (isEventFolderName(f.fileName()) && !f.isSymLink() &&
            QFileInfo::exists(QDir(f.absoluteFilePath()).filePath(kDeletionMark)))
            marked << f.fileName();
    }
    if (marked.isEmpty())
        return {};
    QStringList said;
    auto unfinished = [&said](const QString& folder, const QString& why) {
        said << QStringLiteral("O programa foi encerrado no meio da exclusão do evento da pasta %1, que não "
                               "pôde ser concluída agora. %2")
                    .arg(native(folder), why);
    };
    // Any std::exception escaping this block, for instance from opening Event_ger.db, leaves every
    // collected folder marked and reported.
    try {
        data::Database db(QStringLiteral("Exclusao"));
        db.setFolder(programFolder);
        data::Table list(&db, QStringLiteral("Event_ger.db"));
        for (const QString& name : std::as_const(marked)) {
            const QString folder = QDir(programFolder).filePath(name);
            try {
                const FolderDeletion d = deleteEvent(list, programFolder, name);
                if (!d.filesLeft.isEmpty())
                    unfinished(folder, deletionReport(d, folder) +
                                           QStringLiteral(
                                               "\n\nO evento continua na lista: feche outros programas que "
                                               "estejam usando esses arquivos e abra o programa novamente."));
            } catch (const common::UserError& e) {
                unfinished(folder, e.text());
            }
        }
        list.close();
        db.disconnect();
    } catch (const std::exception& e) {
        // Without the list no row can go: the folders keep their mark for the next start.
        for (const QString& name : std::as_const(marked))
            unfinished(QDir(programFolder).filePath(name),
                       QStringLiteral("A lista de eventos (Event_ger.db) não pôde ser aberta: %1")
                           .arg(QString::fromUtf8(e.what())));
    }
    return said.join(QStringLiteral("\n\n"));
}

// Returns empty only when no file was left and the folder was removed. Otherwise it gives one or
// two paragraphs, separated by a blank line.
QString deletionReport(const FolderDeletion& deletion, const QString& eventFolder)
{
    if (deletion.filesLeft.isEmpty() && deletion.folderRemoved)
        return {};
    QStringList lines;
    if (!deletion.filesLeft.isEmpty()) {
        QStringList files;
        for (const QString& f : deletion.filesLeft)
            files << native(f);
        lines
            << QStringLiteral("Não foi possível apagar estes arquivos do evento:\n%1").arg(files.join('\n'));
    }
    if (!deletion.folderRemoved)
        lines << QStringLiteral(
                     "A pasta %1 não pôde ser removida: ela ainda contém arquivos ou pastas. Verifique "
                     "o conteúdo e apague-a manualmente se não precisar mais dela.")
                     .arg(native(eventFolder));
    return lines.join(QStringLiteral("\n\n"));
}

} // namespace shell::events
