/*
 * Runs the order panel's database queries: whether a card is sold, which cards of its block can
 * replace it, and a card's grid numbers. It also builds the seller list, parses its items back and
 * checks seller codes. Card queries run on the card file passed in, and seller queries on
 * kSellersFile. Each query binds its values in place of the ? marks.
 */
#include "sales/orders/replacements.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/database.h"
#include "sales/salespage/pagecards.h"
#include "sales/sellertables.h"

#include <QSqlQuery>

namespace sales::orders {

bool isSoldCard(data::Database& db, const QString& cardFile, qint64 card)
{
    // Sold means Codigo_cab 1 and Validado exactly 'Sim'. A card whose Validado holds some other
    // non-empty text is neither sold here nor offered by replacementCards.
    QSqlQuery q = db.exec(cardFile,
                          QStringLiteral("SELECT 1 FROM %1 WHERE \"Cartela\" = ? AND \"Codigo_cab\" = 1 AND "
                                         "\"Validado\" = 'Sim'")
                              .arg(data::Database::sqlName(cardFile)),
                          {card});
    return q.next();
}

QList<qint64> replacementCards(data::Database& db, const QString& cardFile, const OrderBlock& block)
{
    QSqlQuery q =
        db.exec(cardFile,
                QStringLiteral("SELECT \"Cartela\" FROM %1 WHERE \"Cartela\" BETWEEN ? AND ? AND %2 ORDER BY "
                               "\"Cartela\"")
                    .arg(data::Database::sqlName(cardFile), sales::offeredCardCondition()),
                {block.from, block.to});
    QList<qint64> cards;
    // Rows arrive in card order, so the first entry is the lowest free card of the block.
    while (q.next())
        cards << q.value(0).toLongLong();
    return cards;
}

QList<int> gridNumbers(data::Database& db, const QString& cardFile, const common::CardModel& model,
                       qint64 card)
{
    QStringList columns;
    for (int slot = 1; slot <= model.numbers; ++slot)
        columns << QStringLiteral("\"%1\"").arg(common::CardModel::slotField(slot, 1));
    QSqlQuery q = db.exec(cardFile,
                          QStringLiteral("SELECT %1 FROM %2 WHERE \"Cartela\" = ?")
                              .arg(columns.join(QLatin1Char(',')), data::Database::sqlName(cardFile)),
                          {card});
    QList<int> numbers;
    if (q.next())
        for (int i = 0; i < model.numbers; ++i)
            numbers << q.value(i).toInt();
    return numbers;
}

QString notSoldText()
{
    return QStringLiteral("    Não");
}

QString noSellerItem()
{
    return QStringLiteral("Não Informar");
}

QStringList sellerItems(data::Database& db)
{
    // "Não Informar" always comes first, even when the seller table is empty.
    QStringList items{noSellerItem()};
    QSqlQuery q = db.exec(QString::fromLatin1(kSellersFile),
                          QStringLiteral("SELECT Codvend, Nome FROM cadVendedor ORDER BY Codvend"));
    while (q.next())
        items << QStringLiteral("%1-%2")
                     .arg(q.value(0).toLongLong(), 3, 10, QLatin1Char('0'))
                     .arg(q.value(1).toString());
    return items;
}

QString sellerItemCode(const QString& item)
{
    const qsizetype dash = item.indexOf(QLatin1Char('-'));
    // Splits at the first dash, so "Não Informar" gives an empty code and "007-Ana-Maria" gives
    // "007".
    return dash < 0 ? QString() : item.left(dash).trimmed();
}

QString sellerItemName(const QString& item)
{
    const qsizetype dash = item.indexOf(QLatin1Char('-'));
    // The name is everything after the first dash, so "007-Ana-Maria" gives "Ana-Maria".
    return dash < 0 ? QString() : item.mid(dash + 1, 25);
}

void requireSeller(data::Database& db, const QString& code)
{
    bool ok = false;
    // Leading zeros parse away, so "007" finds seller 7. An empty or non-numeric code skips the
    // query and falls through to the throw.
    const qint64 number = code.trimmed().toLongLong(&ok);
    if (ok) {
        QSqlQuery q = db.exec(QString::fromLatin1(kSellersFile),
                              QStringLiteral("SELECT 1 FROM cadVendedor WHERE Codvend = ?"), {number});
        if (q.next())
            return;
    }
    throw common::UserError(QStringLiteral("Código de Vendedor não encontrado..."));
}

} // namespace sales::orders
