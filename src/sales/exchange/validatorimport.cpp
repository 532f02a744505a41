/*
 * Imports a validator record file into the event's card table and provides the checks around it.
 * The window calls, in order, the file-name and reimport checks, checkBank against the export
 * note, loadRecordFile, checkImportBatchName and checkPreparedCount, and then
 * ValidatorImport::run, markImported and closingMessage. run writes each valid record as a sale in
 * one SQLite transaction, committed every kRecordsPerCommit records, with a savepoint per card so
 * that a card and its batch's count change together. A record that cannot go in is counted and
 * named, while a table that cannot be written at all stops the whole import.
 */
#include "sales/exchange/validatorimport.h"

#include "common/cardmodel.h"
#include "common/shortdate.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/fileproblem.h"
#include "exchangefiles/exportnote.h"
#include "generation/bankmark.h"
#include "sales/validation/authcode.h"
#include "sales/validation/batches.h"
#include "sales/validation/salewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace sales::exchange {

namespace m = platform::messages;
using common::TRegCartelaValida;
using common::UserError;

namespace {

// Marks a file as already imported; it is placed at the end of the base name, before the
// extension.
const QString kOk = QStringLiteral("-OK");

// Records written between two commits: a crash loses no more than these, and none by half.
constexpr int kRecordsPerCommit = 2000;
// Failed records named one by one in the closing message; the rest are counted.
constexpr int kFailuresListed = 20;

QSqlQuery sql(QSqlDatabase& c, const QString& text, const QVariantList& params = {})
{
    return data::execOn(c, text, params);
}

// A table the import writes that cannot be written at all (held by another program,
// read-only, damaged): no record can go in, so the import stops as a whole.
struct TableFailure : UserError
{
    using UserError::UserError;
};

// One statement prepared once and run for each record with its values bound.
class Prepared
{
public:
    // The table file's path is kept for the log and for naming the file in the failure text.
    Prepared(QSqlDatabase& c, const QString& text) : m_query(c), m_path(data::tableFilePath(c))
    {
        if (!m_query.prepare(text))
            fail();
    }
    QSqlQuery& exec(const QVariantList& params = {})
    {
        // Values bind by position, in the order of the ? marks in the statement.
        for (int i = 0; i < params.size(); ++i)
            m_query.bindValue(i, params.at(i));
        if (!m_query.exec())
            fail();
        // The same query object is returned each time, so its result must be read or finished
        // before the next exec.
        return m_query;
    }

private:
    [[noreturn]] void fail()
    {
        data::logDatabaseError(m_path, m_query.lastError(), m_query.lastQuery());
        const data::FileProblem problem = data::problemAt(m_query.lastError(), m_path);
        // Problems with the file itself (any FileProblem but Other) become TableFailure, which run
        // lets through to abort the import. Any other error is a plain UserError, which a record's
        // savepoint can absorb.
        if (problem != data::FileProblem::Other)
            throw TableFailure(data::problemText(problem, m_path));
        throw UserError(m_query.lastError().text());
    }

    QSqlQuery m_query;
    QString m_path;
};

// A text column never takes NULL: an empty text is stored as ''.
QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

// A card number as the record holds it: digits only, at least 1.
qint64 cardNumber(const QString& text)
{
    // One to nine digits after trimming, so the value always fits and is never negative.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = text.trimmed();
    // Anything else gives 0, and so does "0" itself; readRecord rejects both, for example "12a" or
    // "0".
    if (!digits.match(t).hasMatch())
        return 0;
    return t.toLongLong();
}

// The values a record writes, cut to the card table's columns, or the reason it cannot.
struct RecordValues
{
    qint64 card = 0;
    QVariant pago;
    QString buyer, address, city, phone, chance, seller;
    QString failure;
};

RecordValues readRecord(const TRegCartelaValida& r)
{
    RecordValues v;
    // The checks run in this order, and the first one that fails gives the record's only reason.
    v.card = cardNumber(r.Cartela);
    if (v.card <= 0) {
        v.failure = QStringLiteral("[ %1 ] não é um número de cartela válido").arg(r.Cartela);
        return v;
    }
    // Only the exact text Sim, after trimming, counts as validated.
    if (r.Validado.trimmed() != QStringLiteral("Sim")) {
        v.failure =
            QStringLiteral("o registro não marca a cartela como validada (Validado [ %1 ])").arg(r.Validado);
        return v;
    }
    v.chance = r.Tipo.trimmed();
    if (sales::validation::chanceIndex(v.chance) < 0) {
        v.failure = QStringLiteral("tipo de chance [ %1 ] desconhecido").arg(r.Tipo);
        return v;
    }
    // An empty date leaves pago as a null QVariant, so Pago is written as NULL.
    if (!r.Data.trimmed().isEmpty()) {
        const auto date = common::parseShortDate(r.Data);
        if (!date) {
            v.failure = QStringLiteral("data de venda [ %1 ] inválida").arg(r.Data);
            return v;
        }
        // Stored as an ISO date, yyyy-MM-dd.
        v.pago = date->toString(Qt::ISODate);
    }
    // The validator's texts are wider than some columns of the card table: they are cut
    // to the columns, as the validation window cuts what is typed there.
    v.buyer = text(r.Comprador.left(50));
    v.address = text(r.Endereco.left(50));
    v.city = text(r.Cidade.left(30));
    v.phone = text(r.Fone.left(13));
    v.seller = text(r.Vendedor.left(30));
    return v;
}

QString recordLabel(int index, const QString& card)
{
    // Numbering starts at 1: index 0 with card " 57 " gives Registro 1 (Cartela 57).
    return card.trimmed().isEmpty()
               ? QStringLiteral("Registro %1").arg(index + 1)
               : QStringLiteral("Registro %1 (Cartela %2)").arg(index + 1).arg(card.trimmed());
}

} // namespace

void checkRecordFileName(const QString& path)
{
    // The test ignores case and looks anywhere in the name, so cartelas.dat and a.DAT.bak both
    // pass.
    if (!QFileInfo(path).fileName().toUpper().contains(QStringLiteral(".DAT")))
        throw UserError(
            QStringLiteral("Não foi chamado corretamente o arquivo de Dados de Cartelas. Verifique "
                           "isso e repita o processo!"));
}

bool wasImported(const QString& path)
{
    // Any -OK in the name, in any case, counts as an earlier import.
    return QFileInfo(path).fileName().contains(kOk, Qt::CaseInsensitive);
}

m::Message reimportQuestion()
{
    return m::message(
        m::Kind::Question,
        QStringLiteral("Foi identificado que esse arquivo ja foi Importado, pois ele possui no final "
                       "do nome as letras \"-OK\".\n\nLembrando que Cartelas Já Validadas desse "
                       "arquivo serão descartadas, ficando somente as originais Validadas pela "
                       "importação anterior.\n\nConfirma a Importação desse Arquivo?"),
        m::kValtremoniaCaps);
}

::exchangefiles::ValidRecordFile loadRecordFile(const QString& path)
{
    // exists is false when the file cannot be found; damage is carried in the returned file, not
    // thrown.
    auto file = ::exchangefiles::readValidRecordFile(path);
    if (!file.exists)
        throw UserError(
            QStringLiteral("Não foi possível encontrar o arquivo Tab_validas.db no caminho especificado!"),
            m::kValtremonia);
    return file;
}

QString importedPath(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // The last dot starts the extension. cartelas.dat gives cartelas-OK.dat, and a name with no
    // dot gets -OK at its end. cartelas-ok.dat is already marked and is returned unchanged.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    if (base.endsWith(kOk, Qt::CaseInsensitive))
        return path;
    return info.dir().filePath(base + kOk + extension);
}

BankCheck checkBank(const QString& recordFile, const QString& eventFolder, const common::CardModel& model)
{
    namespace note = ::exchangefiles::exportnote;
    using Reason = ::exchangefiles::validations::Renewal::Reason;
    const QString file = QFileInfo(recordFile).fileName();
    const QString noteName = QFileInfo(note::pathFor(recordFile)).fileName();
    // The note sits beside the record file, and its state decides the first two verdicts.
    const note::Found found = note::read(recordFile);
    const QString notImported = QStringLiteral("\n\nNenhuma cartela foi importada.");
    // A missing note only warns: files exported without one are still imported.
    if (found.state == note::Found::State::Missing)
        return {BankCheck::Verdict::Unchecked,
                QStringLiteral("O arquivo %1 veio sem o arquivo %2, que diz para qual banco de cartelas as "
                               "validações foram feitas (foi exportado por uma versão anterior do "
                               "Validador, ou %2 não foi copiado junto com ele): não há como conferir se "
                               "elas são deste bingo. Ele será importado como sempre foi; importe-o só se "
                               "as validações foram feitas para este bingo.")
                    .arg(file, noteName)};
    // A damaged note refuses the import, since its bank cannot be read at all.
    if (found.state == note::Found::State::Damaged)
        return {BankCheck::Verdict::Refused,
                found.damage +
                    QStringLiteral(" Não há como conferir para qual bingo as validações foram feitas. "
                                   "Exporte-as de novo no Validador e importe o arquivo novo.") +
                    notImported};
    const QString bank = generation::bankmark::read(eventFolder, model);
    // With a mark missing on either side there is nothing to compare, so the import goes ahead
    // with a warning that names which side lacks it.
    if (found.note.bank.isEmpty() || bank.isEmpty())
        return {
            BankCheck::Verdict::Unchecked,
            (found.note.bank.isEmpty()
                 ? QStringLiteral(
                       "As validações de %1 foram feitas numa pasta do Validador que não registrou "
                       "o banco de cartelas")
                       .arg(file)
                 : QStringLiteral("O banco de cartelas %1 deste evento está sem a sua marca")
                       .arg(model.displayName)) +
                QStringLiteral(": não há como conferir se elas são deste bingo. Ele será importado como "
                               "sempre foi; importe-o só se as validações foram feitas para este bingo.")};
    // Matching marks give the default BankCheck, with no text to show.
    if (found.note.bank == bank)
        return {};
    std::optional<::exchangefiles::validations::Renewal> renewal;
    try {
        // Looks for a renewal of this model's bank that ended the mark the note carries; an error
        // while reading that history refuses the import.
        renewal = generation::bankmark::renewalEnding(eventFolder, model, found.note.bank);
    } catch (const UserError& e) {
        return {
            BankCheck::Verdict::Refused,
            QStringLiteral("As validações de %1 foram feitas para uma marca anterior do banco de cartelas "
                           "%2, e não há como saber o que houve com ele desde então: ")
                    .arg(file, model.displayName) +
                e.text() + notImported};
    }
    // No renewal ends that mark, so the mark belongs to another bank.
    if (!renewal)
        return {
            BankCheck::Verdict::Refused,
            QStringLiteral("As validações de %1 foram feitas para o banco de cartelas de outro evento (ou "
                           "de um banco que este evento não registra): as cartelas delas não são as "
                           "deste bingo. Importe o arquivo no evento para o qual foram feitas.")
                    .arg(file) +
                notImported};
    const QString when = renewal->whenText();
    // A zeroed bank started a new bingo, and the old sales would enter it as sold and paid.
    if (renewal->reason == Reason::Zeroed)
        return {BankCheck::Verdict::Refused,
                QStringLiteral("As validações de %1 são do bingo que o \"Zerar\"%2 encerrou neste banco de "
                               "cartelas %3: importadas, as vendas daquele bingo entrariam no novo bingo "
                               "como vendidas e pagas. Guarde o arquivo: ele é o registro daquelas vendas.")
                        .arg(file, when, model.displayName) +
                    notImported};
    // A renewal that renumbered the cards makes the file's numbers point at different cards.
    if (renewal->renumbers())
        return {
            BankCheck::Verdict::Refused,
            QStringLiteral("As validações de %1 foram feitas %2: com isso as cartelas deste banco %3 "
                           "receberam outros números, e elas são de cartelas que os compradores têm com os "
                           "números de antes, e que o banco não tem mais. Guarde o arquivo: ele é o "
                           "registro daquelas vendas.")
                    .arg(file, renewal->beforeText(), model.displayName) +
                notImported};
    // A restore or a lost mark may have kept this bingo's cards as they were.
    return {
        BankCheck::Verdict::Unchecked,
        QStringLiteral("As validações de %1 foram feitas para este banco de cartelas %2 %3. %4 Ele será "
                       "importado como sempre foi.")
            .arg(file, model.displayName, renewal->beforeText(),
                 renewal->reason == Reason::Restore
                     ? QStringLiteral("Se o backup restaurado é deste mesmo bingo, com as mesmas cartelas, "
                                      "elas são deste bingo; se não, não as importe.")
                     : QStringLiteral("Não há como conferir se elas são deste bingo: importe-o só se as "
                                      "validações foram feitas para este bingo."))};
}

QString checkImportBatchName(data::Database& db, const QString& typed, int records)
{
    // Names are stored in capitals and compared without case, so "Lote" and "LOTE" are the same
    // name.
    const QString name = typed.trimmed().toUpper();
    if (name.isEmpty())
        throw UserError(QStringLiteral("Favor digitar algo no campo Nome do Lote!"));
    if (name.size() > validation::kBatchNameWidth)
        throw UserError(QStringLiteral("Limite de caracteres é e 4 para o nome do Lote!"));
    // The longest Lote text this import writes is the one at the last position; for an empty file,
    // position 1 is checked.
    const QString last = validation::loteText(name, std::max(records, 1));
    // Example: with a field width of 10 and 250 records, the message suggests names of up to 10 -
    // 1 - 3 = 6 characters.
    if (last.size() > validation::kLoteWidth)
        throw UserError(
            QStringLiteral("O Lote [ %1 ] não comporta as %2 cartelas desta importação: a posição "
                           "%2 não cabe no campo Lote da cartela (%3 caracteres). Use um nome de "
                           "Lote com até %4 caracteres.")
                .arg(name)
                .arg(records)
                .arg(validation::kLoteWidth)
                .arg(validation::kLoteWidth - 1 - QString::number(records).size()));
    // The name is looked up in the batches file against the stored names in capitals.
    if (db.exec(QString::fromLatin1(validation::kBatchesFile),
                QStringLiteral("SELECT NomeLote FROM ControleLotes WHERE upper(NomeLote) = ?"), {name})
            .next())
        throw UserError(QStringLiteral("Já existe um Lote criado com Esse Nome. Favor mude o nome!"));
    return name;
}

ValidatorImport::ValidatorImport(data::Database& db, QString cardFile)
    : m_db(db), m_cardFile(std::move(cardFile))
{}

void ValidatorImport::checkPreparedCount(int records)
{
    QSqlQuery q =
        m_db.exec(m_cardFile, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                  .arg(data::Database::sqlName(m_cardFile), validation::preparedCondition()));
    // No row counts as 0 prepared.
    const qint64 prepared = q.next() ? q.value(0).toLongLong() : 0;
    // Compared with every record of the file, including those that will fail or are already sold:
    // 100 records against 80 prepared cards are refused.
    if (prepared < records)
        throw UserError(
            QStringLiteral("Você tem uma quantidade de cartelas a Importar superior ao Total "
                           "Gerado/Preparado para esse evento. Vá em Gerar/Imprimir e prepara mais!"));
}

ImportOutcome ValidatorImport::run(const ::exchangefiles::ValidRecordFile& file, const QString& batchName,
                                   generation::RandomSource& random, const Progress& progress)
{
    ImportOutcome out;
    // Each failure both adds to the count and adds a line for the closing message.
    const auto fail = [&out](const QString& line) {
        ++out.failed;
        out.failures << line;
    };
    const QString table = data::Database::sqlName(m_cardFile);
    // An empty batch name means no batch: the batches file is neither attached nor written.
    const bool withBatch = !batchName.isEmpty();
    QSqlDatabase c = m_db.connection(m_cardFile);
    // The batches file is attached to the card file's connection so that batch rows and cards
    // share one transaction.
    if (withBatch)
        sql(c, QStringLiteral("ATTACH DATABASE ? AS lotes"),
            {data::existingFileUri(m_db.filePath(QString::fromLatin1(validation::kBatchesFile)))});
    // Declared only after the ATTACH succeeded; its destructor detaches on every way out of run,
    // exceptions included.
    struct Detach
    {
        QSqlDatabase& c;
        bool on;
        ~Detach()
        {
            if (on)
                QSqlQuery(c).exec(QStringLiteral("DETACH DATABASE lotes"));
        }
    } detach{c, withBatch};

    const QString select =
        QStringLiteral("SELECT Codigo_cab, Validado FROM main.%1 WHERE Cartela = ?").arg(table);
    // The WHERE repeats the prepared condition and the not-yet-sold test, so a card that changed
    // since the select is not overwritten.
    const QString update =
        QStringLiteral(
            "UPDATE main.%1 SET Pago = ?, Validado = 'Sim', Identifica = ?, Endereco = ?, Cidade = ?, "
            "Fone = ?, Valid_tipo = ?, Lote = ?, Vendedor = ?, AutDigital = ? WHERE Cartela = ? AND %2 "
            "AND (Validado IS NULL OR Validado <> 'Sim')")
            .arg(table, validation::preparedCondition());
    const QString batchUpdate = QStringLiteral(
        "UPDATE lotes.ControleLotes SET LimiteLote = ?, QtValidadas = ?, Ult_posicao = ? WHERE AutoLote = ?");

    // IMMEDIATE takes the write lock at once, so a locked file fails here before any record is
    // touched.
    sql(c, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (withBatch) {
            // The batch starts with the file's record count as QtValidadas, a limit of 0 and
            // position 1; the batch updates below replace these with the real counts.
            QSqlQuery q =
                sql(c,
                    QStringLiteral("INSERT INTO lotes.ControleLotes (NomeEvento, LimiteLote, QtValidadas, "
                                   "Status, Ult_posicao, NomeLote) VALUES ('', 0, ?, 'Fechado', 1, ?)"),
                    {int(file.records.size()), batchName});
            out.batchId = q.lastInsertId().toInt();
        }
        Prepared selectCard(c, select);
        Prepared updateCard(c, update);
        std::optional<Prepared> updateBatch;
        if (withBatch)
            updateBatch.emplace(c, batchUpdate);
        // The savepoint and its release are prepared once, like the other statements, and run
        // around each card.
        Prepared savepoint(c, QStringLiteral("SAVEPOINT registro"));
        Prepared release(c, QStringLiteral("RELEASE registro"));
        // Indices of records whose fields had invalid sizes; these records are reported and never
        // written.
        const QSet<int> damaged(file.damagedRecords.cbegin(), file.damagedRecords.cend());
        // The Lote position of the next card validated. Only validated cards advance it, so
        // positions run 1, 2, 3 without gaps.
        int position = 1;
        for (int i = 0; i < file.records.size(); ++i) {
            const TRegCartelaValida& record = file.records.at(i);
            const auto failed = [&](const QString& why) { fail(recordLabel(i, record.Cartela) + why); };
            const RecordValues v = damaged.contains(i) ? RecordValues{} : readRecord(record);
            if (damaged.contains(i)) {
                failed(QStringLiteral(": registro danificado (campo com tamanho inválido)"));
            } else if (!v.failure.isEmpty()) {
                failed(QStringLiteral(": ") + v.failure);
            } else {
                QSqlQuery& s = selectCard.exec({v.card});
                const bool found = s.next();
                const QVariant mark = found ? s.value(0) : QVariant();
                const bool sold = found && s.value(1).toString() == QStringLiteral("Sim");
                // Releases the select's result before the update runs on the same connection.
                s.finish();
                if (!found) {
                    failed(QStringLiteral(": a cartela não existe no banco de cartelas deste modelo"));
                } else if (mark.isNull() || mark.toInt() != 1) {
                    ++out.notPrepared;
                } else if (sold) {
                    ++out.alreadySold;
                } else {
                    // The card and the batch's count change together or not at all.
                    savepoint.exec();
                    try {
                        // Example: the third card validated into batch A gets loteText(A, 3);
                        // without a batch, Lote is ''.
                        const QString lote = withBatch ? validation::loteText(batchName, position) : text({});
                        // Each card gets a fresh authentication code from the supplied random
                        // source.
                        QSqlQuery& u =
                            updateCard.exec({v.pago, v.buyer, v.address, v.city, v.phone, v.chance, lote,
                                             v.seller, validation::newAuthCode(random), v.card});
                        // Zero rows or several rows both undo this card as a record failure.
                        if (u.numRowsAffected() != 1)
                            throw UserError(QStringLiteral("%1 cartelas seriam alteradas em vez de uma")
                                                .arg(u.numRowsAffected()));
                        // The batch row follows each card: its limit and count become the
                        // validated count, and Ult_posicao becomes the next position.
                        if (updateBatch)
                            updateBatch->exec(
                                {out.validated + 1, out.validated + 1, position + 1, out.batchId});
                        release.exec();
                        ++out.validated;
                        ++position;
                    } catch (const TableFailure&) {
                        throw;
                    } catch (const UserError& e) {
                        // Undoes this card and its batch update only; both statements run
                        // unchecked so the loop can go on.
                        QSqlQuery(c).exec(QStringLiteral("ROLLBACK TO registro"));
                        QSqlQuery(c).exec(QStringLiteral("RELEASE registro"));
                        failed(QStringLiteral(
                                   ": Houver uma falha ao processa as cartelas importadas. Detalhes: ") +
                               e.text());
                    }
                }
            }
            // Every 2000 records, for example after records 2000 and 4000, the work so far is
            // committed and a new write transaction begins.
            if ((i + 1) % kRecordsPerCommit == 0) {
                // The batch is made durable with the count of the cards made durable with it:
                // created with the file's record count, it would otherwise keep that count
                // when the import is cut short before its first validated card.
                if (updateBatch)
                    updateBatch->exec({out.validated, out.validated, position, out.batchId});
                sql(c, QStringLiteral("COMMIT"));
                sql(c, QStringLiteral("BEGIN IMMEDIATE"));
            }
            if (progress)
                progress(i + 1);
        }
        // Writes the final counts for the batch, then makes the last commit.
        if (updateBatch)
            updateBatch->exec({out.validated, out.validated, position, out.batchId});
        sql(c, QStringLiteral("COMMIT"));
    } catch (...) {
        // Rolls back only what was written since the last commit; earlier chunks stay in the
        // database.
        QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    // A partial last record is reported after the transaction as one more failure, numbered after
    // the whole records.
    if (file.trailingBytes > 0)
        fail(QStringLiteral(
                 "Registro %1: o arquivo termina no meio deste registro (%2 de %3 bytes); ele não foi "
                 "importado")
                 .arg(file.records.size() + 1)
                 .arg(file.trailingBytes)
                 .arg(TRegCartelaValida::format().recordSize()));
    return out;
}

void markImported(const QString& path, ImportOutcome& outcome, const QByteArray& importedFingerprint)
{
    // Nothing is renamed unless the outcome is complete, so the file stays open to a later import.
    if (!outcome.complete())
        return;
    // A file that is gone meanwhile is told by the rename below.
    if (!importedFingerprint.isEmpty() && QFileInfo::exists(path) &&
        ::exchangefiles::fileFingerprint(path) != importedFingerprint) {
        // The file read for this import is compared by fingerprint with what is now on disk; an
        // empty fingerprint skips the comparison.
        outcome.renameFailure =
            QStringLiteral("O arquivo %1 foi alterado depois de lido para esta importação (o Validador "
                           "pode tê-lo exportado de novo) e não foi renomeado com -OK: registros "
                           "gravados nele depois da leitura não foram importados. Importe-o outra vez: "
                           "as cartelas já validadas serão mantidas como estão.")
                .arg(QDir::toNativeSeparators(QFileInfo(path).fileName()));
        return;
    }
    const QString target = importedPath(path);
    // A name that already ends in -OK counts as renamed, with nothing to do.
    if (target == path) {
        outcome.renamedTo = path;
        return;
    }
    // An existing target is never overwritten.
    if (QFileInfo::exists(target)) {
        outcome.renameFailure =
            QStringLiteral("O arquivo não foi renomeado para %1, pois já existe um arquivo com "
                           "esse nome.")
                .arg(QDir::toNativeSeparators(QFileInfo(target).fileName()));
        return;
    }
    if (!QFile::rename(path, target)) {
        outcome.renameFailure = QStringLiteral("O arquivo não pôde ser renomeado para %1.")
                                    .arg(QDir::toNativeSeparators(QFileInfo(target).fileName()));
        return;
    }
    // The record file counts as renamed even if its note then fails to follow.
    outcome.renamedTo = target;
    // The note of the bank goes with its file, so that a later import of it still finds it.
    const QString note = ::exchangefiles::exportnote::pathFor(path);
    const QString renamedNote = ::exchangefiles::exportnote::pathFor(target);
    // The note is moved only when it exists and nothing is at its new path.
    if (QFileInfo::exists(note) && !QFileInfo::exists(renamedNote) && !QFile::rename(note, renamedNote))
        outcome.renameFailure = QStringLiteral("O arquivo %1 não pôde ser renomeado para %2 junto com %3.")
                                    .arg(QFileInfo(note).fileName(), QFileInfo(renamedNote).fileName(),
                                         QFileInfo(target).fileName());
}

m::Message closingMessage(const ImportOutcome& o)
{
    // The four counts appear in both messages.
    const QString counts = QStringLiteral("Cartelas validadas agora: %1\nJá validadas antes (mantidas como "
                                          "estavam): %2\nNão preparadas para este evento: %3\nCom falha: %4")
                               .arg(o.validated)
                               .arg(o.alreadySold)
                               .arg(o.notPrepared)
                               .arg(o.failed);
    // A complete outcome gives an information message, or a warning when only the rename failed.
    if (o.complete()) {
        QString text =
            QStringLiteral("Processo de importação Concluído. Consulte As Validadas!\n\n") + counts;
        if (!o.renameFailure.isEmpty())
            text += QStringLiteral("\n\n") + o.renameFailure;
        return m::message(o.renameFailure.isEmpty() ? m::Kind::Information : m::Kind::Warning, text,
                          m::kValtremonia);
    }
    // At most kFailuresListed failures are named: 25 failures show 20 lines and one line saying 5
    // more.
    QStringList listed = o.failures.mid(0, kFailuresListed);
    if (o.failures.size() > kFailuresListed)
        listed << QStringLiteral("... e mais %1 registro(s).").arg(o.failures.size() - kFailuresListed);
    return m::message(
        m::Kind::Warning,
        QStringLiteral(
            "A importação terminou, mas há registros que não foram importados. Consulte As "
            "Validadas!\n\n%1\n\nRegistros com falha:\n%2\n\nO arquivo não foi renomeado com -OK. Corrija "
            "o arquivo (ou exporte-o de novo no Validador) e importe-o outra vez: as cartelas já "
            "validadas serão mantidas como estão.")
            .arg(counts, listed.join(QLatin1Char('\n'))),
        m::kValtremonia);
}

} // namespace sales::exchange
