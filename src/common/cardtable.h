#pragma once

#include "common/cardmodel.h"
#include "common/tabledef.h"

#include <QString>

namespace common {

// The card bank of one model: one row per card, numbered 1 to N without gaps.
namespace cardtable {

// Cod_barra holds the card number in six digits, which caps the bank.
constexpr int kMaxCardNumber = 999999;

// The card table's definition: Cartela, the three grids with their scores, the sales
// columns, Cod_barra, QRV and, for 75x25, the conference's quina counters.
TableDef definition(const CardModel& model);

// Cod_barra of a card: its number as six digits with leading zeros.
QString codBarra(int cartela);

// Refuses (with the Portuguese text the user sees) a run that would number cards past
// kMaxCardNumber: `existing` cards are in the bank and `adding` more are asked for.
void checkCapacity(int existing, int adding);

// The columns that zeroing the prepared cards clears.
QStringList salesColumns();

} // namespace cardtable
} // namespace common
