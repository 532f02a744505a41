/*
 * Reads and writes the sale columns of the event's card table. selectCards turns a card entry into
 * the list of prepared cards and refuses entries that cannot be sold. runValidation then writes
 * saleValues or clearedValues into each of those cards inside one transaction. While the batch
 * panel is shown, runValidation also keeps the batch counts in the attached batch file in step
 * with the cards. The string helpers fix how the chance type, phone and seller are stored, so that
 * other readers of the table can match on them.
 */
#include "sales/validation/salewriter.h"

#include "common/usererror.h"
#include "data/database.h"
#include "data/fileproblem.h"
#include "platform/workwrites.h"
#include "sales/sellertables.h"
#include "sales/validation/authcode.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace sales::validation {

using common::UserError;
namespace m = platform::messages;

namespace {

// A text column never takes NULL: an empty text is stored as ''.
QString text(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

QString preparedCondition()
{
    return QStringLiteral("Codigo_cab = 1");
}

QString soldCondition()
{
    return QStringLiteral("Validado = 'Sim'");
}

QString chanceTypeText(int index)
{
    static const QStringList types = {QStringLiteral("Unc"), QStringLiteral("Ch2"), QStringLiteral("Ch3")};
    // An index outside 0..2 gives a null text, which text() stores as ''.
    return index >= 0 && index < types.size() ? types.at(index) : QString();
}

int chanceIndex(const QString& validTipo)
{
    // The stored type is trimmed before matching, so "Ch2 " gives 1. Empty or unknown text gives
    // -1.
    for (int i = 0; i < 3; ++i)
        if (chanceTypeText(i) == validTipo.trimmed())
            return i;
    return -1;
}

QString phoneDigits(const QString& typed)
{
    QString digits;
    for (QChar c : typed)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    // Everything but the digits is dropped and at most 13 are kept. For example, "(11) 98765-4321"
    // gives "11987654321", which is 11 digits.
    return digits.left(13);
}

QString sellerText(const QString& code, const QString& name)
{
    // The name is cut to 21 characters, then the whole text to 30. Code "12" gives at most 3 + 21
    // = 24 characters, so only a code longer than 8 characters makes the final cut shorten the
    // name.
    return (code.trimmed() + QLatin1Char('-') + name.left(21)).left(30);
}

std::optional<QString> registeredSellerName(data::Database& db, const QString& code)
{
    bool ok = false;
    // A code that is not an integer, empty included, returns nothing without running a query.
    const int number = code.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    QSqlQuery q = db.exec(QString::fromLatin1(kSellersFile),
                          QStringLiteral("SELECT Nome FROM cadVendedor WHERE Codvend = ?"), {number});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

QString unknownSellerText()
{
    return QStringLiteral("Código de Vendedor não encontrado...");
}

QVariantMap saleValues(EntryMode mode, int chance, const SaleFields& fields, const QDate& today,
                       const QString& lote, const QString& authCode)
{
    QVariantMap v;
    // Every sale sets Validado, the chance type and the first 8 characters of the auth code. Lote
    // is written only when a batch position was given, so a sale without one leaves the card's
    // Lote as it was.
    v[QStringLiteral("Validado")] = QStringLiteral("Sim");
    v[QStringLiteral("Valid_tipo")] = text(chanceTypeText(chance));
    v[QStringLiteral("AutDigital")] = text(authCode.left(8));
    if (!lote.isEmpty())
        v[QStringLiteral("Lote")] = lote;
    // Quick mode stops here with today as Pago. The buyer, address, city, phone and seller keys
    // are absent, so the UPDATE leaves those columns untouched.
    if (mode == EntryMode::Quick) {
        v[QStringLiteral("Pago")] = today.toString(Qt::ISODate);
        return v;
    }
    // An invalid sale date writes NULL into Pago, not ''.
    v[QStringLiteral("Pago")] =
        fields.date.isValid() ? QVariant(fields.date.toString(Qt::ISODate)) : QVariant();
    v[QStringLiteral("Identifica")] = text(fields.buyer.left(50));
    v[QStringLiteral("Endereco")] = text(fields.address.left(50));
    v[QStringLiteral("Cidade")] = text(fields.city.left(30));
    v[QStringLiteral("Fone")] = text(phoneDigits(fields.phone));
    // A blank seller code leaves Vendedor out of the map, so the card keeps the seller it had.
    if (!fields.sellerCode.trimmed().isEmpty())
        v[QStringLiteral("Vendedor")] = sellerText(fields.sellerCode, fields.sellerName);
    return v;
}

QVariantMap clearedValues()
{
    QVariantMap v;
    // Every text column is set to '', as text() does for a sale; only Pago is set to NULL.
    for (const char* c : {"Validado", "Identifica", "Endereco", "Cidade", "Fone", "Valid_tipo", "Vendedor",
                          "Lote", "AutDigital", "Env_online"})
        v[QString::fromLatin1(c)] = QStringLiteral("");
    v[QStringLiteral("Pago")] = QVariant();
    return v;
}

Selection selectCards(data::Database& db, const QString& cardFile, const CardEntry& entry, bool invalidating)
{
    Selection s;
    s.entry = entry;
    const QString table = data::Database::sqlName(cardFile);
    // A range reads only the prepared cards between its bounds, in card order; a single card reads
    // at most its own row. Validado comes in the same row, so sold cards are counted in the same
    // pass.
    QSqlQuery q =
        entry.range
            ? db.exec(cardFile,
                      QStringLiteral("SELECT Cartela, Validado FROM %1 WHERE %2 AND Cartela BETWEEN ? AND ? "
                                     "ORDER BY Cartela")
                          .arg(table, preparedCondition()),
                      {entry.first, entry.last})
            : db.exec(cardFile,
                      QStringLiteral("SELECT Cartela, Validado FROM %1 WHERE %2 AND Cartela = ?")
                          .arg(table, preparedCondition()),
                      {entry.first});
    QList<qint64> sold;
    while (q.next()) {
        s.cards << q.value(0).toLongLong();
        if (q.value(1).toString() == QStringLiteral("Sim"))
            sold << s.cards.last();
    }
    s.soldCount = int(sold.size());
    const bool anySold = !sold.isEmpty();
    // An entry with no prepared card at all is refused before any sold check is made.
    if (s.cards.isEmpty())
        throw UserError(
            QStringLiteral("Cartela não existente ou não faz parte do Bingo em Andamento(Ativo)."),
            m::kValtremonia6Caps);
    // In validation, one sold card refuses the whole entry, so a range is never sold partly over
    // earlier sales. Invalidation goes on with sold and unsold cards alike.
    if (anySold && !invalidating) {
        if (entry.range)
            throw UserError(
                QStringLiteral("Processo Cancelado. Alguma Cartela do LOTE já foi Validada. Verifiquei "
                               "isso, e informe números no Lote que não Foi Validada ainda."),
                m::kValtremonia6Caps);
        throw UserError(QStringLiteral("Cartela não Disponível para Validação. A mesma já foi validada"),
                        m::kValtremonia6Caps);
    }
    if (entry.range && s.cards.last() < entry.last) {
        // The notice is given only when the highest prepared card is below the typed upper bound,
        // for example "10-40" when the prepared cards stop at 35. Gaps inside the range give no
        // notice if card 40 itself is present. With kHandfulOfCards at 5, six cards ask a question
        // and five only inform.
        const QString notice =
            QStringLiteral("O Sistema encontrou alguma(s) cartela(s) nesta seqüência que não faz parte do "
                           "bingo atual, então serão validadas entre: %1 e %2")
                .arg(entry.first)
                .arg(entry.last);
        // A mistyped upper bound ("53-79999" for "53-79") would sell every card up to the end
        // of the event: more than a handful of cards is sold only when the operator says so.
        if (s.cards.size() > kHandfulOfCards && !invalidating)
            s.notice = m::message(m::Kind::Question,
                                  notice + QStringLiteral("\n\nSão %1 cartela(s) do bingo atual nesta "
                                                          "seqüência, da %2 à %3. Deseja validar todas elas?")
                                               .arg(s.cards.size())
                                               .arg(s.cards.first())
                                               .arg(s.cards.last()),
                                  m::kValtremonia6Caps);
        // The same mistyped bound in an invalidation would clear every sale up to the end of
        // the event, buyers and all.
        else if (sold.size() > kHandfulOfCards && invalidating)
            s.notice =
                m::message(m::Kind::Question,
                           notice + QStringLiteral("\n\nSão %1 cartela(s) validada(s) nesta seqüência, "
                                                   "da %2 à %3. Deseja retirar a validação de todas "
                                                   "elas?")
                                        .arg(sold.size())
                                        .arg(sold.first())
                                        .arg(sold.last()),
                           m::kValtremonia6Caps);
        else
            s.notice = m::message(m::Kind::Information, notice);
    }
    return s;
}

namespace {

// Runs one statement on the run's connection; throws with the database's text.
QSqlQuery run(QSqlDatabase& c, const QString& sql, const QVariantList& params = {})
{
    return data::execOn(c, sql, params);
}

} // namespace

RunResult runValidation(data::Database& db, const QString& cardFile, const QList<qint64>& cards,
                        RunRequest request, generation::RandomSource& random)
{
    RunResult result;
    // The result starts from the request's batch slot and advances only after each card's
    // savepoint is released.
    result.batch = request.batch;
    // The run is one work: its commit the drive did not confirm is the run's own outcome.
    platform::WorkWrites work;
    // The seller is looked up here, whatever the window did with the code: a code left in
    // the field without its lookup never sells a card to a seller the register lacks.
    if (!request.invalidating && request.mode == EntryMode::ExtraFields &&
        !request.fields.sellerCode.trimmed().isEmpty()) {
        const std::optional<QString> name = registeredSellerName(db, request.fields.sellerCode);
        if (!name)
            throw UserError(unknownSellerText());
        // The register's name replaces whatever name the window held.
        request.fields.sellerName = *name;
    }
    // Every statement of the run goes through this one connection, so the attached batch file and
    // the card table share the same transaction and savepoints.
    QSqlDatabase c = db.connection(cardFile);
    const QString table = data::Database::sqlName(cardFile);
    const bool batches = request.batchPanelShown;
    // The batch file is attached as "lotes" whenever the panel is shown, in validation and
    // invalidation alike. This lets ControleLotes be updated in the same transaction as the cards.
    if (batches) {
        QSqlQuery a(c);
        const QString batchesPath = db.filePath(QString::fromLatin1(kBatchesFile));
        a.prepare(QStringLiteral("ATTACH DATABASE ? AS lotes"));
        a.addBindValue(data::existingFileUri(batchesPath));
        if (!a.exec()) {
            // A failed attach is reported as a missing table when the path is not a file, and
            // otherwise with the database's own text.
            if (!QFileInfo(batchesPath).isFile())
                throw UserError(
                    QStringLiteral("Tabela não encontrada: %1. ").arg(QDir::toNativeSeparators(batchesPath)));
            throw UserError(a.lastError().text());
        }
    }
    // Detach runs on every way out of the function, throws included. Being destroyed at the end of
    // the function, it runs after the COMMIT or ROLLBACK.
    struct Detach
    {
        QSqlDatabase& c;
        bool on;
        ~Detach()
        {
            if (on)
                QSqlQuery(c).exec(QStringLiteral("DETACH DATABASE lotes"));
        }
    } detach{c, batches};

    // BEGIN IMMEDIATE takes the write lock at the start, so a busy database fails here, before any
    // card is written.
    run(c, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (qint64 card : cards) {
            // The savepoint lets one card's failure undo only that card's row and its batch
            // update.
            run(c, QStringLiteral("SAVEPOINT card"));
            bool closes = false;
            // The batch is advanced on a copy, which is taken into the result only once the card
            // is released. A failed card therefore leaves the result's counts as they were.
            std::optional<BatchSlot> after = result.batch;
            try {
                QVariantMap values;
                if (request.invalidating) {
                    values = clearedValues();
                    if (batches) {
                        QSqlQuery l =
                            run(c, QStringLiteral("SELECT Lote FROM main.%1 WHERE Cartela = ?").arg(table),
                                {card});
                        // A card with no row, or with an empty Lote, gives nothing back. The
                        // QtValidadas > 0 guard keeps a batch count from going below zero.
                        const QString lote = l.next() ? l.value(0).toString() : QString();
                        if (!lote.isEmpty())
                            // The count goes back to the batch the card was counted in; the
                            // position stays, since the stubs after it keep theirs.
                            run(c,
                                QStringLiteral(
                                    "UPDATE lotes.ControleLotes SET QtValidadas = QtValidadas - 1 WHERE "
                                    "NomeLote = ? AND QtValidadas > 0"),
                                {batchNameOf(lote)});
                    }
                } else {
                    QString lote;
                    // Without the batch panel or an open batch, lote stays empty, and saleValues
                    // then leaves the card's Lote column alone.
                    if (batches && after) {
                        lote = loteText(after->name, after->position);
                        // A position too wide for the column refuses this card. Being a UserError,
                        // it ends the run and keeps the cards written before it.
                        if (lote.size() > kLoteWidth)
                            throw UserError(
                                QStringLiteral("A posição %1 do Lote [ %2 ] não cabe no campo Lote da "
                                               "cartela. Abra um Novo Lote.")
                                    .arg(after->position)
                                    .arg(after->name));
                    }
                    // Each card gets its own auth code from the random source.
                    values = saleValues(request.mode, request.chance, request.fields, request.today, lote,
                                        newAuthCode(random));
                }
                // The SET list and params follow the map's key order, which QVariantMap keeps
                // sorted. The card is appended last, for the WHERE.
                QStringList sets;
                QVariantList params;
                for (auto it = values.cbegin(); it != values.cend(); ++it) {
                    sets << QStringLiteral("\"%1\" = ?").arg(it.key());
                    params << it.value();
                }
                params << card;
                QSqlQuery u = run(c,
                                  QStringLiteral("UPDATE main.%1 SET %2 WHERE Cartela = ? AND %3")
                                      .arg(table, sets.join(QStringLiteral(", ")), preparedCondition()),
                                  params);
                // The WHERE also requires a prepared card, so a card that left the active event
                // after selection changes no row and fails here.
                if (u.numRowsAffected() != 1)
                    throw UserError(
                        QStringLiteral("A cartela %1 não faz parte do Bingo em Andamento.").arg(card));
                // Counting the card also moves the position. The batch closes when the count
                // reaches its limit: with a limit of 50 and a count of 49, this card makes 50 and
                // Status becomes 'Fechado'.
                if (!request.invalidating && batches && after) {
                    after->count += 1;
                    after->position += 1;
                    closes = after->count >= after->limit;
                    run(c,
                        QStringLiteral(
                            "UPDATE lotes.ControleLotes SET QtValidadas = ?, Ult_posicao = ?, Status = "
                            "CASE WHEN ? THEN 'Fechado' ELSE Status END WHERE AutoLote = ?"),
                        {after->count, after->position, closes ? 1 : 0, after->id});
                }
                run(c, QStringLiteral("RELEASE card"));
            } catch (const UserError& e) {
                QSqlQuery(c).exec(QStringLiteral("ROLLBACK TO card"));
                QSqlQuery(c).exec(QStringLiteral("RELEASE card"));
                result.failed = true;
                result.failedCard = card;
                result.failure = e.text();
                break;
            }
            result.batch = after;
            ++result.written;
            result.lastWritten = card;
            // When countCard() returns true, the seller is released. The later cards of this run
            // then have an empty seller code, so saleValues leaves their Vendedor out.
            if (request.quota.countCard()) {
                result.sellerReleased = true;
                request.fields.sellerCode.clear();
                request.fields.sellerName.clear();
            }
            // A closed batch ends the run after its last card; the cards left in the list are not
            // written.
            if (closes) {
                result.batchClosed = true;
                break;
            }
        }
        // A commit the drive does not confirm leaves the cards sold: the table layer takes
        // it as done and notes its words in the run, whose result carries them.
        run(c, QStringLiteral("COMMIT"));
    } catch (...) {
        // Any other throw inside the transaction rolls back every card of the run and is thrown
        // again.
        QSqlQuery(c).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    // request is a copy, so the quota as counted during the run is handed back through the result.
    result.quota = request.quota;
    result.unconfirmed = work.take();
    return result;
}

} // namespace sales::validation
