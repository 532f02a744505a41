#pragma once

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>

class QSqlQuery;

namespace data {
class Database;
}

namespace sales::validation {

// The criteria of the sold-card list's filter, in the list's order.
enum class Criterion { None = -1, City = 0, SaleDate, BatchName, Seller, Card };

struct SoldFilter
{
    Criterion criterion = Criterion::None;
    QString text;        // city, batch name or card number
    QDate from, to;      // sale dates, both included; an invalid one leaves that side open
    QString sellerEntry; // the chosen entry of the seller list: code, "-", name
};

// What the filter keeps, in words, for the paper that prints its cards: "Data Validação: de
// 13/12/2026 até 15/12/2026", "Cidade: CAMPINAS" ..., "Todas as cartelas validadas" without one.
QString soldFilterText(const SoldFilter& filter);

// Cards sold in the active event with the event's price per card, in card order. "Nº da
// Cartela" with a text that is not a whole number throws common::UserError.
QList<QSqlRecord> soldCards(data::Database& db, const QString& cardFile, const SoldFilter& filter = {});
// At most `limit` of those cards (all when negative), the first after card `after`: one page
// of the list, read without reading the cards past it.
QList<QSqlRecord> soldCardsPage(data::Database& db, const QString& cardFile, const SoldFilter& filter,
                                qint64 after, int limit);

// Reads the sold cards of the filter in card order without keeping them: each row, with the
// select list `columns` (C.Cartela, C.Lote ...) and C.Cidade after it, is handed to `row`.
// Returns the event's price; with no event record nothing is read and it is invalid.
QVariant readSoldCards(data::Database& db, const QString& cardFile, const SoldFilter& filter,
                       const QString& columns, const std::function<void(const QSqlQuery&)>& row);

// The count and the sum of `Valor` of the rows, in whole cents.
struct SoldTotals
{
    int count = 0;
    qint64 cents = 0;
};
SoldTotals soldTotals(const QList<QSqlRecord>& rows);
// The count and sum of every card of the filter, with only their cities read.
SoldTotals soldTotals(data::Database& db, const QString& cardFile, const SoldFilter& filter);
// A price as whole cents (5.0 -> 500; half a cent rounds away from zero).
qint64 toCents(double value);
// "R$ 1.234,50": the Brazilian separators whatever the machine's locale.
QString moneyText(qint64 cents);

// The seller code of a stored `Vendedor` or of a seller-list entry: the digits before
// "-", as a number (-1 when there are none). "7-ANA" and "007-ANA" give 7.
int sellerCodeOf(const QString& text);

// The event's title (identifica's Titulo), printed on the reports.
QString eventTitle(data::Database& db);

} // namespace sales::validation
