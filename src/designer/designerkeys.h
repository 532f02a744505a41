#pragma once

#include "designer/samplearrangement.h"

#include <QChar>
#include <QList>
#include <QPoint>
#include <QString>

namespace designer {

// The designer's keys and drags decided without a window: F10's starting grid, the keys
// the print range takes, the prize-name label, drag steps and the floating panels' place.
namespace designerkeys {

// F10: the starting grid of a block on the design surface. Rows beyond the model's
// count are not given (they keep their positions).
struct StartGrid
{
    QList<int> columns; // 18, 64, 100, 136, 172
    QList<int> rows;    // 18, 54, 90 (+126 for 20 and up, +162 for 24 and 25)
};
StartGrid startGrid(int modelNumbers);
// Both choosers after F10: on "TD", their references at the fields' 18.
samplearrangement::ChooserState startChooser();

// Switches a chooser to "TD" for a whole-block move: its reference becomes the value the
// field shows now, so the first drag step moves the block by the cursor's movement only.
samplearrangement::ChooserState toWholeBlock(const samplearrangement::ChooserState& chooser, int fieldValue);
// How far a "TD" change of the field moves every column (row): the new value minus the
// reference.
int wholeBlockShift(const samplearrangement::ChooserState& chooser, int newFieldValue);

// The print range fields take digits, "-", Backspace, Tab and Enter.
bool printRangeAccepts(QChar ch);

// The prize-name label over the block frame: "7º Prêmio" with single chance, else
// "2º Prêmio-Chance 3" by the code's chance; empty for a code that names no chance.
QString prizeName(const QString& code, int totalPremios, int chanceIndex);

// A floating panel dragged by its bar: its top-left in the window for the cursor's
// position in the window, keeping the point where the bar was grabbed under the cursor.
QPoint panelDragPos(QPoint cursorInWindow, QPoint grabOffset);

// The surface's scroll position after `notches` wheel notches (positive: down), by
// `step` pixels each, within 0..maximum.
int wheelScroll(int position, int notches, int step, int maximum);

} // namespace designerkeys
} // namespace designer
