#pragma once

#include "platform/message.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace designer {

// Export of block positions: a target block takes the column and row spacing of a
// source block (or, in the one-line arrangement, its first x and spacing) while its own
// first column and first row stay where they are. Positions are surface positions.
namespace exportpositions {

// The target prize codes offered: chance by chance, prize by prize, two digits for chance
// 1 ("01".."15"), "kD" for chance 2 and "kT" for chance 3; none for no chance or no prizes.
QStringList targets(int chanceIndex, int totalPremios);

// Spacing measured on the source: column c+1 minus column c, row r+1 minus row r.
struct Spacing
{
    int col[4] = {};
    int row[4] = {};
};
Spacing measure(const int columns[5], const int rows[5]);

// The message that stops a confirmation: no target chosen, or the source itself.
std::optional<platform::messages::Message> refusal(const QString& chosen, const QString& source);

// The target's surface positions: first column and first row kept, the others following
// at the measured distances.
struct Block
{
    int col[5] = {};
    int row[5] = {};
};
Block apply(int firstX, int firstY, const Spacing& spacing);

// The fields of the target's row an export writes: COL1..COL5 and the LINHA fields of the
// model's rows, as stored values.
QVariantMap rowValues(int modelNumbers, const Block& block);
// The one-line arrangement: the target gets the source's first x and spacing and keeps its line.
QVariantMap linhaValues(int posColMod2, int espMod2);

// The surface's new scroll position after an export, when the target's first row is out of view.
std::optional<int> scrollTo(int firstRowTop, int firstNumberHeight, int scrollPos);

} // namespace exportpositions
} // namespace designer
