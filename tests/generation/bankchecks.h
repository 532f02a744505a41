#pragma once

// The checks a card bank must pass, asked of the sqlite3 program, which knows nothing of the
// generator: every grid within its slots and ascending, no block shared within a chance,
// no grid repeated by another chance, cards numbered without a gap, and security codes
// unique and of their form. The generation tests run them on small banks and the
// generation benchmark on a full one (its --check option).

#include "common/cardmodel.h"
#include "generation/gridrules.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace fixture::bankchecks {

// Cards whose grid of `chance` breaks a column range or the ascending order, the ranges
// taken from the written-out slot table; every card from 1 to `holders` must carry the
// grid, and one that does not counts as bad.
qint64 badGrids(const QString& file, const common::CardModel& model, const QString& table, int chance,
                qint64 holders);

// Groups of cards of one chance that share the fields first..last.
qint64 sharedBlocks(const QString& file, const QString& table, int first, int last, int chance);

// Pairs of equal grids between two chances.
qint64 equalGrids(const QString& file, const common::CardModel& model, const QString& table, int c1, int c2);

// True when the cards are numbered 1 to N without a gap or a repeat, with Cod_barra in
// six digits.
bool numberedWithoutGaps(const QString& file, const QString& table);

// The slot ranges of each model, column by column, as the model's table of draws gives
// them ("1-10 1-10 6-15 6-15 / 16-25 ...").
QString slotTable(int modelNumbers);

// Empty when some order of each column's slots holds each number of the grid in its
// slot's range; else the first column that does not fit ("column 3").
QString offTheSlotTable(const generation::Grid& grid, const common::CardModel& model,
                        const QString& slotTable);

// Cards whose grid of `chance` does not fit the slot table, with the first of them.
struct SlotCheck
{
    qint64 grids = 0;
    qint64 misfits = 0;
    QString first;
};
SlotCheck gridsOffTheSlotTable(const QString& file, const common::CardModel& model, const QString& table,
                               int chance);

// Cards with a security code, and the distinct codes among them.
qint64 codedCards(const QString& file, const QString& table);
qint64 distinctCodes(const QString& file, const QString& table);
// Codes not of the form "CS/..." of 9 to 13 characters.
qint64 malformedCodes(const QString& file, const QString& table);
// Codes of cards of three or more digits that do not end with the card's last two digits.
qint64 codesWithWrongEnd(const QString& file, const QString& table);
// The form of the code of card `card`, piece by piece (R, F, the letter, S, E), with the
// card's own digits where F and E take them; R of `rDigits` digits, or of one or two.
QRegularExpression codePattern(int card, int rDigits = 0);
// The slots of the chance-1 grid whose numbers make a code's value S, in the order the
// value takes them: fifteen, or the ten of the 60x10 model, whose codes add five drawn
// numbers from 0 to the model's highest ball.
QList<int> valueSlots(int modelNumbers);
// Empty when `value` is the value S that a code with random part `r` takes from the card's
// value numbers (as valueSlots picks them); else what their value is.
QString valueOff(int value, int r, const QList<int>& numbers, const common::CardModel& model);
// Every stored code (their number in `read`) checked piece by piece against its own card:
// its number's digits, the letter table and the value S of its chance-1 grid. Those that
// break it, each with its card and what is wrong.
QStringList codesOffTheirPieces(const QString& file, const common::CardModel& model, const QString& table,
                                int* read = nullptr);

} // namespace fixture::bankchecks
