/*
 * Turns a typed card entry such as "123" or "10-40" into a first and last card number. The text is
 * trimmed, split on its dash, checked, and each side is then read as a whole number.
 */
#include "sales/validation/cardentry.h"

#include "common/usererror.h"

namespace sales::validation {

namespace {

// One side of the entry as a card number.
qint64 side(const QString& typed, const QString& characters)
{
    // Any side that wholeNumber cannot read refuses the whole entry. The message quotes the entry
    // as the operator typed it, not the side that failed.
    if (const auto value = cardentry::wholeNumber(characters))
        return *value;
    throw common::UserError(QStringLiteral("'%1' não é um número de cartela válido. Informe só números: "
                                           "uma cartela (123) ou uma sequência (10-40).")
                                .arg(typed));
}

} // namespace

CardEntry parseCardEntry(const QString& typed)
{
    CardEntry entry;
    entry.text = typed.trimmed();
    const cardentry::EntrySides sides = cardentry::splitEntry(entry.text);
    cardentry::checkBothSides(sides, entry.text);
    cardentry::checkNoCardZero(sides);
    entry.range = sides.range;
    entry.first = side(entry.text, sides.before);
    // A single card is stored as a range of one, with last equal to first.
    entry.last = entry.range ? side(entry.text, sides.after) : entry.first;
    return entry;
}

} // namespace sales::validation
