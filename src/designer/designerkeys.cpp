/*
 * Holds the designer's key, drag and wheel decisions as plain functions of their inputs, without
 * touching any widget. F10 uses startGrid and startChooser, and whole-block drags pair
 * toWholeBlock with wholeBlockShift. The rest are stand-alone checks and arithmetic.
 */
#include "designer/designerkeys.h"

#include "common/layoutrow.h"
#include "designer/prizecodes.h"

#include <algorithm>

namespace designer::designerkeys {

StartGrid startGrid(int modelNumbers)
{
    StartGrid g;
    g.columns = {18, 64, 100, 136, 172};
    const QList<int> rows{18, 54, 90, 126, 162};
    // The first three rows are always set (a 60x10 block shows and stores two of them).
    g.rows = rows.mid(0, std::max(3, common::layouttable::rowsInUse(modelNumbers)));
    return g;
}

samplearrangement::ChooserState startChooser()
{
    // The same TD state toWholeBlock produces, with reference 18 matching the grid's first column
    // and row.
    return {QStringLiteral("TD"), false, 18};
}

samplearrangement::ChooserState toWholeBlock(const samplearrangement::ChooserState& chooser, int fieldValue)
{
    samplearrangement::ChooserState s = chooser;
    s.text = QStringLiteral("TD");
    s.chosenLast = false;
    s.reference = fieldValue;
    return s;
}

int wholeBlockShift(const samplearrangement::ChooserState& chooser, int newFieldValue)
{
    // Example: with reference 18, a field changed to 30 moves the block by 12.
    return newFieldValue - chooser.reference;
}

bool printRangeAccepts(QChar ch)
{
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
        return true;
    // QChar(8) is Backspace, and '\r' and '\n' both cover Enter.
    return ch == QLatin1Char('-') || ch == QChar(8) || ch == QLatin1Char('\t') || ch == QLatin1Char('\r') ||
           ch == QLatin1Char('\n');
}

QString prizeName(const QString& code, int totalPremios, int chanceIndex)
{
    const int n = prizecodes::numeroDoPremio(code, totalPremios);
    const QString base = QString::number(n) + QStringLiteral("º");
    if (chanceIndex <= 0)
        return base + QStringLiteral(" Prêmio");
    // Chance 1 codes are "0k" and "10". A two-character code ending in D is chance 2, and one
    // ending in T is chance 3.
    if (code.startsWith(QLatin1Char('0')) || code == QLatin1String("10"))
        return base + QStringLiteral(" Prêmio-Chance 1");
    if (code.size() == 2 && code.at(1) == QLatin1Char('D'))
        return base + QStringLiteral(" Prêmio-Chance 2");
    if (code.size() == 2 && code.at(1) == QLatin1Char('T'))
        return base + QStringLiteral(" Prêmio-Chance 3");
    return QString();
}

QPoint panelDragPos(QPoint cursorInWindow, QPoint grabOffset)
{
    return cursorInWindow - grabOffset;
}

int wheelScroll(int position, int notches, int step, int maximum)
{
    // The upper bound is raised to 0 first because std::clamp needs low ≤ high. Example: position
    // 100, notches -3, step 40 gives -20, which becomes 0.
    return std::clamp(position + notches * step, 0, std::max(0, maximum));
}

} // namespace designer::designerkeys
