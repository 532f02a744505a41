/*
 * Checks the block typed for a sales page and reads the card table for it. parseBlock validates
 * the range, and offeredCards and cardNumbers query the table with offeredCardCondition and the
 * grid-1 slot fields. offeredCardCondition is shared with replacementCards and writeSalesPage, so
 * all of them agree on which cards are still offered. salesPageChanceRefusal decides from the
 * chosen chance type whether a page may be made at all.
 */
#include "sales/salespage/pagecards.h"

#include "common/shortdate.h"
#include "common/usererror.h"
#include "data/table.h"

#include <QSqlQuery>

namespace sales {

namespace {

std::optional<int> wholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    // At most nine digits, so toInt cannot overflow: 999999999 is below the int limit. A tenth
    // digit, a sign or blank text gives nullopt.
    if (!digitsOnly(t) || t.size() > 9)
        return std::nullopt;
    return t.toInt();
}

} // namespace

CardBlock parseBlock(const QString& de, const QString& ate)
{
    const auto from = wholeNumber(de);
    const auto to = wholeNumber(ate);
    // Zero and non-numbers share one message, so "0" to "20" is refused here before the order of
    // the ends is checked.
    if (!from || !to || *from < 1 || *to < 1)
        throw common::UserError(
            QStringLiteral("Informe o Bloco de Cartelas com números inteiros, a partir de 1, "
                           "nos campos De..: e Até.:"));
    if (*to < *from)
        throw common::UserError(QStringLiteral(
            "O campo Até.: tem que ser igual ou superior ao campo De..: do Bloco de Cartelas."));
    return {*from, *to};
}

QString offeredCardCondition()
{
    // COALESCE makes a NULL Validado count as empty, and TRIM makes a blank one count too. Only a
    // card with some text in Validado is left out.
    return QStringLiteral("\"Codigo_cab\"=1 AND TRIM(COALESCE(\"Validado\",''))=''");
}

QList<PageCardRow> offeredCards(data::Table& cards, const CardBlock& block)
{
    QSqlQuery q =
        cards.exec(QStringLiteral("SELECT \"Cartela\",\"Pago\",\"Identifica\",\"Endereco\",\"Cidade\","
                                  "\"Validado\",\"Vendedor\",\"Lote\" FROM %1 WHERE \"Cartela\" BETWEEN ? "
                                  "AND ? AND %2 ORDER BY \"Cartela\"")
                       .arg(cards.sqlName(), offeredCardCondition()),
                   {block.from, block.to});
    QList<PageCardRow> rows;
    while (q.next()) {
        PageCardRow r;
        r.cartela = q.value(0).toInt();
        // Pago is read as ISO date text. An empty or unreadable value leaves the column blank.
        const QDate paid = QDate::fromString(q.value(1).toString(), Qt::ISODate);
        r.pago = paid.isValid() ? common::formatShortDate(paid) : QString();
        r.identifica = q.value(2).toString();
        r.endereco = q.value(3).toString();
        r.cidade = q.value(4).toString();
        r.validado = q.value(5).toString();
        r.vendedor = q.value(6).toString();
        r.lote = q.value(7).toString();
        rows.append(r);
    }
    return rows;
}

QList<int> cardNumbers(data::Table& cards, const common::CardModel& model, int cartela)
{
    QStringList columns;
    for (int slot = 1; slot <= model.numbers; ++slot)
        columns << QStringLiteral("\"%1\"").arg(common::CardModel::slotField(slot, 1));
    QSqlQuery q = cards.exec(QStringLiteral("SELECT %1 FROM %2 WHERE \"Cartela\"=?")
                                 .arg(columns.join(QLatin1Char(',')), cards.sqlName()),
                             {cartela});
    QList<int> numbers;
    // With no row for the card the list stays empty, which is how a missing card shows.
    if (q.next()) {
        for (int i = 0; i < model.numbers; ++i)
            numbers << q.value(i).toInt();
    }
    return numbers;
}

platform::messages::Message salesPageChanceRefusal(const QString& chanceText)
{
    namespace m = platform::messages;
    if (chanceText.trimmed().isEmpty())
        return m::message(m::Kind::Error, QStringLiteral("Favor, defina o TIPO de Cartela a Trabalhar"));
    // Trimmed and case-insensitive, so "única" passes, but "UNICA" without the accent does not.
    if (chanceText.trimmed().compare(QStringLiteral("ÚNICA"), Qt::CaseInsensitive) != 0)
        return m::message(
            m::Kind::Error,
            QStringLiteral("Recurso de gerar Páginas HTML para vendas por Whatsapp, no momento só "
                           "disponível para Modelos de Chance UNICA"));
    // A default Message means the page may be made.
    return {};
}

bool digitsOnly(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // Only ASCII 0 to 9 count; other Unicode digits make the text fail.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace sales
