#include "sales/validation/soldlist.h"

#include "common/ansi.h"
#include "common/money.h"
#include "common/usererror.h"
#include "data/database.h"
#include "sales/validation/batches.h"
#include "sales/validation/salewriter.h"

#include <QSqlQuery>
#include <cmath>

namespace sales::validation {

namespace {
const QString kEventFile = QStringLiteral("identifica.DB");
}

int sellerCodeOf(const QString& text)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    const QString code = (dash < 0 ? text : text.left(dash)).trimmed();
    bool ok = false;
    const int n = code.toInt(&ok);
    return ok && !code.isEmpty() ? n : -1;
}

namespace {

// The sold cards of the filter after card `after` (all of them when 0), in card order, as
// one forward query; `columns` is the select list, whose first parameter, when
// `priceColumn`, is the event's price. The city filter is applied on the rows read (see
// keeps()), so a caller stops reading when it has what it needs. No event record: no
// query is run, and `price` stays empty.
struct SoldQuery
{
    QSqlQuery query;
    QVariant price;
    bool byCity = false;
    QString city;
    int cityColumn = -1;

    bool keeps() const
    {
        return !byCity || common::upperCaseLetters(query.value(cityColumn).toString().trimmed()) == city;
    }
};

SoldQuery soldQuery(data::Database& db, const QString& cardFile, const SoldFilter& filter,
                    const QString& columns, bool priceColumn, qint64 after)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 C WHERE C.Codigo_cab = ? AND C.%3 AND C.%4")
                      .arg(columns, data::Database::sqlName(cardFile), preparedCondition(), soldCondition());
    SoldQuery s;
    // The event record holds one row: its key joins every card of the event, and every sold
    // card has its price.
    QSqlQuery event = db.exec(kEventFile, QStringLiteral("SELECT \"CÓDIGO\", Valor FROM identifica LIMIT 1"));
    if (!event.next())
        return s;
    s.price = event.value(1);
    QVariantList params;
    if (priceColumn)
        params << s.price;
    params << event.value(0);
    // The city is compared with every letter in capitals on both sides, so that a city stored
    // with only a-z in capitals ("SãO PAULO/SP") or as an order wrote it is found too; SQLite
    // knows the capitals of a-z only, so this comparison is made on the rows read.
    switch (filter.criterion) {
    case Criterion::None:
        break;
    case Criterion::City:
        s.byCity = true;
        s.city = common::upperCaseLetters(filter.text.trimmed());
        break;
    case Criterion::SaleDate:
        // A side without a date leaves the period open there: every card with a sale date
        // up to, or from, the other side's.
        if (filter.from.isValid()) {
            sql += QStringLiteral(" AND C.Pago >= ?");
            params << filter.from.toString(Qt::ISODate);
        } else {
            sql += QStringLiteral(" AND C.Pago <> ''");
        }
        if (filter.to.isValid()) {
            sql += QStringLiteral(" AND C.Pago <= ?");
            params << filter.to.toString(Qt::ISODate);
        }
        break;
    case Criterion::BatchName: {
        const BatchCondition cond = batchCondition(filter.text.trimmed().toUpper(), QStringLiteral("Lote"));
        sql += QStringLiteral(" AND ") +
               QString(cond.sql).replace(QStringLiteral("\"Lote\""), QStringLiteral("C.\"Lote\""));
        params << cond.params;
        break;
    }
    case Criterion::Seller: {
        // The code before "-" as a number, whichever way the name was stored.
        sql +=
            QStringLiteral(" AND instr(C.Vendedor, '-') > 1 AND trim(substr(C.Vendedor, 1, instr(C.Vendedor, "
                           "'-') - 1)) NOT GLOB '*[^0-9]*' AND CAST(substr(C.Vendedor, 1, instr(C.Vendedor, "
                           "'-') - 1) AS INTEGER) = ?");
        params << sellerCodeOf(filter.sellerEntry);
        break;
    }
    case Criterion::Card: {
        bool ok = false;
        const qint64 card = filter.text.trimmed().toLongLong(&ok);
        if (!ok)
            throw common::UserError(
                QStringLiteral("'%1' não é um número de cartela válido.").arg(filter.text.trimmed()));
        sql += QStringLiteral(" AND C.Cartela = ?");
        params << card;
        break;
    }
    }
    if (after > 0) {
        sql += QStringLiteral(" AND C.Cartela > ?");
        params << after;
    }
    sql += QStringLiteral(" ORDER BY C.Cartela");
    s.query = db.exec(cardFile, sql, params);
    s.cityColumn = s.query.record().indexOf(QStringLiteral("Cidade"));
    return s;
}

} // namespace

QList<QSqlRecord> soldCards(data::Database& db, const QString& cardFile, const SoldFilter& filter)
{
    return soldCardsPage(db, cardFile, filter, 0, -1);
}

QList<QSqlRecord> soldCardsPage(data::Database& db, const QString& cardFile, const SoldFilter& filter,
                                qint64 after, int limit)
{
    SoldQuery s =
        soldQuery(db, cardFile, filter,
                  QStringLiteral("C.Cartela, C.Validado, C.Pago, C.Identifica, C.Fone, C.Cidade, ? AS "
                                 "Valor, C.Codigo_cab, C.Valid_tipo, C.Lote, C.Vendedor, C.AutDigital, "
                                 "C.Env_online"),
                  true, after);
    QList<QSqlRecord> rows;
    // Every row shares the first row's field list; only the values are set.
    QSqlRecord proto;
    while ((limit < 0 || rows.size() < limit) && s.query.next()) {
        if (!s.keeps())
            continue;
        if (proto.isEmpty())
            proto = s.query.record();
        QSqlRecord r = proto;
        for (int i = 0; i < r.count(); ++i)
            r.setValue(i, s.query.value(i));
        rows.append(r);
    }
    s.query.finish();
    return rows;
}

QVariant readSoldCards(data::Database& db, const QString& cardFile, const SoldFilter& filter,
                       const QString& columns, const std::function<void(const QSqlQuery&)>& row)
{
    SoldQuery s = soldQuery(db, cardFile, filter, columns + QStringLiteral(", C.Cidade"), false, 0);
    while (s.query.next()) {
        if (s.keeps())
            row(s.query);
    }
    s.query.finish();
    return s.price;
}

SoldTotals soldTotals(data::Database& db, const QString& cardFile, const SoldFilter& filter)
{
    // Only the city is read: every sold card has the event's price.
    SoldQuery s = soldQuery(db, cardFile, filter, QStringLiteral("C.Cidade"), false, 0);
    SoldTotals t;
    while (s.query.next())
        if (s.keeps())
            ++t.count;
    t.cents = t.count * toCents(s.price.toDouble());
    return t;
}

qint64 toCents(double value)
{
    return common::toCents(value);
}

SoldTotals soldTotals(const QList<QSqlRecord>& rows)
{
    SoldTotals t;
    for (const QSqlRecord& r : rows) {
        ++t.count;
        t.cents += toCents(r.value(QStringLiteral("Valor")).toDouble());
    }
    return t;
}

QString moneyText(qint64 cents)
{
    return common::moneyTextReais(cents);
}

QString soldFilterText(const SoldFilter& filter)
{
    const auto date = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    switch (filter.criterion) {
    case Criterion::None:
        break;
    case Criterion::City:
        return QStringLiteral("Cidade: ") + common::upperCaseLetters(filter.text.trimmed());
    case Criterion::SaleDate:
        // A side without a date leaves the period open there, as the filter reads it.
        if (filter.from.isValid() && filter.to.isValid())
            return QStringLiteral("Data Validação: de %1 até %2").arg(date(filter.from), date(filter.to));
        if (filter.from.isValid())
            return QStringLiteral("Data Validação: de %1 em diante").arg(date(filter.from));
        if (filter.to.isValid())
            return QStringLiteral("Data Validação: até %1").arg(date(filter.to));
        return QStringLiteral("Data Validação: qualquer data");
    case Criterion::BatchName:
        return QStringLiteral("Nome do Lote: ") + filter.text.trimmed().toUpper();
    case Criterion::Seller:
        return QStringLiteral("Vendedor: ") + filter.sellerEntry.trimmed();
    case Criterion::Card: {
        bool ok = false;
        const qint64 card = filter.text.trimmed().toLongLong(&ok);
        return QStringLiteral("Nº da Cartela: ") +
               (ok ? QStringLiteral("%1").arg(card, 6, 10, QLatin1Char('0')) : filter.text.trimmed());
    }
    }
    return QStringLiteral("Todas as cartelas validadas");
}

QString eventTitle(data::Database& db)
{
    QSqlQuery q = db.exec(kEventFile, QStringLiteral("SELECT Titulo FROM identifica LIMIT 1"));
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace sales::validation
