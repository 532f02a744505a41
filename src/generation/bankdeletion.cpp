/*
 * Runs each deletion as a single SQL statement on the card table inside a transaction. The
 * transaction is committed when the statement returns and rolled back when it throws, so a bank is
 * changed whole or not at all.
 */
#include "generation/bankdeletion.h"

#include "common/cardmodel.h"
#include "data/table.h"

#include <QSqlQuery>
#include <stdexcept>

namespace generation::bankdeletion {

namespace {

template <typename Fn> int inTransaction(data::Table& cards, Fn&& fn)
{
    cards.beginTransaction();
    try {
        const int affected = fn();
        cards.commit();
        return affected;
    } catch (...) {
        cards.rollback();
        throw;
    }
}

} // namespace

int deleteBank(data::Table& cards)
{
    return inTransaction(cards, [&] {
        return cards.exec(QStringLiteral("DELETE FROM %1").arg(cards.sqlName())).numRowsAffected();
    });
}

int clearChanceGrids(data::Table& cards, int modelNumbers, int chance)
{
    // Chance 1 is refused because its grid is the card itself.
    if (chance != 2 && chance != 3)
        throw std::invalid_argument("only the chance-2 and chance-3 grids can be cleared");
    const int n = common::CardModel::byNumbers(modelNumbers).numbers;
    QStringList sets;
    // Builds one assignment per slot of the model, from slot 1 to the model's number count.
    for (int s = 1; s <= n; ++s)
        sets << QLatin1Char('"') + common::CardModel::slotField(s, chance) + QStringLiteral("\"=NULL");
    // Only cards whose first slot of the chance holds a number above zero are updated and counted;
    // a NULL or zero there leaves the card untouched.
    const QString first = common::CardModel::slotField(1, chance);
    return inTransaction(cards, [&] {
        return cards
            .exec(QStringLiteral("UPDATE %1 SET %2 WHERE \"%3\">0")
                      .arg(cards.sqlName(), sets.join(QLatin1Char(',')), first))
            .numRowsAffected();
    });
}

} // namespace generation::bankdeletion
