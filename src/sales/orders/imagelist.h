#pragma once

#include <QString>

namespace sales::orders {

// Card lists handed to the card images: card numbers, each followed by ";".

// The list of a card entry as the validation window wrote it: "12" gives "12;", a range
// "10-13" gives each of its cards, "10;11;12;13;". Empty when the entry names no card.
QString entryCardList(const QString& entryText);
// Whether "Última Validada:" names a card to send (neither empty nor "00").
bool hasLastValidated(const QString& lastText);
// The group with one more card.
QString withGroupedCard(const QString& group, qint64 card);

} // namespace sales::orders
