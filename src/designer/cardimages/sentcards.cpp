/*
 * Reads and writes the "sent" mark (Env_online = 'S') in the card table of a given model and
 * builds the list of marked cards for the image panel. Every query goes through the model's own
 * card file and connection, taken from cardFile and table, with values bound rather than spliced.
 * readSent is the one reader behind both the full list and each filter, while markSent batches its
 * updates in a transaction and clearSent removes one card's mark.
 */
#include "designer/cardimages/sentcards.h"

#include "common/ansi.h"
#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/database.h"
#include "designer/layoutstore.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace designer::cardimages {

namespace {

namespace m = platform::messages;

QString cardFile(int model)
{
    return common::CardModel::byNumbers(model).cardTableFile();
}

QString table(int model)
{
    return data::Database::sqlName(cardFile(model));
}

// A NULL column becomes an empty string, so the SentCard fields never need a null check.
QString text(const QSqlQuery& q, int column)
{
    return q.value(column).isNull() ? QString() : q.value(column).toString();
}

QString dateText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    // Takes a real date value, or else text parsed as ISO yyyy-MM-dd. Either becomes dd/MM/yyyy;
    // text that does not parse is shown as stored.
    const QDate d =
        v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString(), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
}

SentList readSent(data::Database& db, int model, const QString& condition, const QVariantList& params)
{
    // The condition is appended straight after the Env_online test, so it must be empty or begin
    // with " AND". Its placeholders bind to params in order. The column order here fixes the
    // indexes read below.
    const QString sql = QStringLiteral("SELECT Cartela, Identifica, Fone, Pago, Cidade, Lote, AutDigital, "
                                       "Vendedor FROM %1 WHERE Env_online = 'S'%2 ORDER BY Cartela")
                            .arg(table(model), condition);
    QSqlQuery q = db.exec(cardFile(model), sql, params);
    SentList list;
    while (q.next()) {
        SentCard c;
        c.card = q.value(0).toInt();
        c.comprador = text(q, 1);
        c.fone = text(q, 2);
        c.pago = dateText(q.value(3));
        c.cidade = text(q, 4);
        c.lote = text(q, 5);
        c.autDigital = text(q, 6);
        c.vendedor = text(q, 7);
        list.cards.append(c);
    }
    return list;
}

// A LIKE pattern that matches texts beginning with `prefix` and nothing else: the
// wildcards a user types are taken as the characters they are.
QString beginsWith(QString prefix)
{
    // Backslashes are doubled first; otherwise the backslashes added for % and _ would be escaped
    // again. For example, A_1% becomes A\_1\%% and matches only texts that begin with A_1%. It
    // relies on the ESCAPE '\' in the Lot query.
    prefix.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    prefix.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    prefix.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return prefix + QLatin1Char('%');
}

} // namespace

std::optional<int> firstMarkedInRange(data::Database& db, int model, int first, int last)
{
    // ORDER BY with LIMIT 1 gives the lowest marked card in the range. A range with first > last
    // finds no row and yields nullopt.
    QSqlQuery q = db.exec(cardFile(model),
                          QStringLiteral("SELECT Cartela FROM %1 WHERE Cartela >= ? AND Cartela <= ? "
                                         "AND Codigo_cab = 1 AND Env_online = 'S' ORDER BY Cartela LIMIT 1")
                              .arg(table(model)),
                          {first, last});
    if (q.next())
        return q.value(0).toInt();
    return std::nullopt;
}

bool isMarked(data::Database& db, int model, int card)
{
    // A one-card range: marked only when the row is prepared (Codigo_cab = 1) and holds 'S'.
    return firstMarkedInRange(db, model, card, card).has_value();
}

QString rangeStopText(int card)
{
    return QStringLiteral(
               "A cartela Nº %1 no intervalo de geração solicitada ja foi Validada e Gerada imagem. "
               "Entre na Guia GERADAS IMAGENS e Exclua essa cartela da Lista clicando com com o "
               "Botão Direito nela para Refazer o processo de Gerar!")
        .arg(card);
}

QString listStopText(int card)
{
    return QStringLiteral("A cartela Nº %1 ja foi Validada e Gerada imagem. Exclua essa cartela da Lista ao "
                          "Lado clicando com com o Botão Direito nela!")
        .arg(card);
}

void markSent(data::Database& db, int model, const QList<int>& cards)
{
    if (cards.isEmpty())
        return;
    QSqlDatabase connection = db.connection(cardFile(model));
    // All updates share one transaction on the model's connection, so a failure part-way leaves no
    // card marked.
    if (!connection.transaction())
        throw common::UserError(QStringLiteral("Não foi possível marcar as cartelas como enviadas: %1")
                                    .arg(connection.lastError().text()));
    try {
        QSqlQuery q(connection);
        // Rows without Codigo_cab = 1, or card numbers the table lacks, update nothing and raise
        // no error.
        q.prepare(QStringLiteral("UPDATE %1 SET Env_online = 'S' WHERE Cartela = ? AND Codigo_cab = 1")
                      .arg(table(model)));
        for (int card : cards) {
            q.addBindValue(card);
            if (!q.exec())
                throw common::UserError(
                    QStringLiteral("Não foi possível marcar a cartela %1 como enviada: %2")
                        .arg(card)
                        .arg(q.lastError().text()));
        }
        data::commitOn(connection, QStringLiteral("Não foi possível marcar as cartelas como enviadas: "),
                       QStringLiteral("Não foi possível marcar as cartelas como enviadas."));
    } catch (...) {
        // Any exception, including a failed commit, rolls back and is rethrown for the caller to
        // show.
        connection.rollback();
        throw;
    }
}

void clearSent(data::Database& db, int model, int card)
{
    // Unlike markSent, this clears the mark whatever Codigo_cab holds. The empty string no longer
    // matches readSent's 'S'.
    db.exec(cardFile(model),
            QStringLiteral("UPDATE %1 SET Env_online = '' WHERE Cartela = ?").arg(table(model)), {card});
}

QString storedPhone(data::Database& db, int model, int card)
{
    QSqlQuery q = db.exec(cardFile(model),
                          QStringLiteral("SELECT Fone FROM %1 WHERE Cartela = ?").arg(table(model)), {card});
    // A card with no row gives an empty phone, the same as a stored NULL.
    return q.next() ? text(q, 0) : QString();
}

SentList sentCards(data::Database& db, int model)
{
    return readSent(db, model, QString(), {});
}

SentList filteredSentCards(data::Database& db, int model, SentFilter filter, const QString& value)
{
    const QString typed = value.trimmed();
    // NoAuthentication is the only filter that accepts an empty value, and it ignores the value
    // entirely.
    if (typed.isEmpty() && filter != SentFilter::NoAuthentication)
        throw common::UserError(QStringLiteral("Favor digite alguma informação para Filtragem de Dados"));
    SentList list;
    switch (filter) {
    case SentFilter::Card:
        list = readSent(db, model, QStringLiteral(" AND Cartela = ?"), {parseWhole(typed)});
        // Only the Card and NoAuthentication filters attach a notice when nothing is found. City
        // and Lot simply return an empty list.
        if (list.cards.isEmpty())
            list.notice = m::message(
                m::Kind::Warning,
                QStringLiteral(
                    "A Cartela informada ainda não foi Gerada a Imagem e Enviada por meios Digitais!"),
                m::kValtremonia);
        break;
    case SentFilter::City: {
        // Every letter in capitals on both sides: a city stored with only a-z in capitals
        // ("SãO PAULO/SP") is found too. SQLite knows the capitals of a-z only, so the
        // comparison is made on the rows read.
        const QString city = common::upperCaseLetters(typed);
        // Every marked row is read and filtered here, so the cost grows with the whole marked
        // list.
        list = readSent(db, model, QString(), {});
        list.cards.removeIf(
            [&city](const SentCard& c) { return common::upperCaseLetters(c.cidade.trimmed()) != city; });
        break;
    }
    case SentFilter::Lot:
        // The typed lot is uppercased and matched as a prefix, with its wildcards taken literally.
        list = readSent(db, model, QStringLiteral(" AND Lote LIKE ? ESCAPE '\\'"),
                        {beginsWith(typed.toUpper())});
        break;
    case SentFilter::NoAuthentication:
        list = readSent(db, model, QStringLiteral(" AND (AutDigital = '' OR AutDigital IS NULL)"), {});
        if (list.cards.isEmpty())
            list.notice = m::message(
                m::Kind::Information,
                QStringLiteral("Não há cartelas que foram Geradas/Enviadas sem Validação/Autenticação"),
                m::kValtremonia);
        break;
    }
    return list;
}

} // namespace designer::cardimages
