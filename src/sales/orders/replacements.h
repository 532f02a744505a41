#pragma once

#include "sales/orders/orderreader.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace common {
class CardModel;
}
namespace data {
class Database;
}

namespace sales::orders {

// Whether the card is prepared for the active event and sold.
bool isSoldCard(data::Database& db, const QString& cardFile, qint64 card);

// The cards of the block that can replace a sold one: prepared for the active event and
// unsold, in card order (the cards a sales page of that block offers).
QList<qint64> replacementCards(data::Database& db, const QString& cardFile, const OrderBlock& block);

// The numbers of grid 1 of a card in the card table's order (A1 upwards); empty when the
// card does not exist.
QList<int> gridNumbers(data::Database& db, const QString& cardFile, const common::CardModel& model,
                       qint64 card);

// What the suggestion list shows in its "Vendido" column: the card is not sold.
QString notSoldText();

// The seller list of the order panel: "Não Informar", then one "<code>-<name>" per seller
// of the table, in code order, the code with three digits.
QString noSellerItem();
QStringList sellerItems(data::Database& db);
// The code of an item (the text before its first "-"; empty for "Não Informar") and the
// name (after the first "-", at most 25 characters; empty for "Não Informar").
QString sellerItemCode(const QString& item);
QString sellerItemName(const QString& item);
// Whether a seller with this code exists. Throws common::UserError with "Código de
// Vendedor não encontrado..." when it does not (or the code is no whole number).
void requireSeller(data::Database& db, const QString& code);

} // namespace sales::orders
