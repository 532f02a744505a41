/*
 * Derives the names, sample captions and places of a block's number labels, and the frame and
 * handle rectangles drawn around them. layout gives each label's top-left either in the grid, from
 * the per-column and per-row positions, or on one line, from a start point and a step.
 */
#include "designer/numberlabels.h"

#include "common/layoutrow.h"

namespace designer::numberlabels {

QString labelName(int block, int column, int row)
{
    // Block 1 has no number in the name, so labelName(1, 1, 1) gives "LBL_C1_1" and labelName(2,
    // 3, 4) gives "LBL2_C3_4".
    const QString b = block >= 2 ? QString::number(block) : QString();
    return QStringLiteral("LBL%1_C%2_%3").arg(b).arg(column).arg(row);
}

QString sampleCaption(int modelNumbers, int column, int row)
{
    const int rows = common::layouttable::rowsInUse(modelNumbers);
    // Rows past those in use show "00".
    if (row > rows)
        return QStringLiteral("00");
    const bool freeCentre = modelNumbers == 24;
    if (freeCentre && column == 3 && row == 3)
        return QString();
    // Counted down each column: with five rows in use, column 2 row 1 is 6. On the 24-number card
    // every label after the empty centre counts one less, so column 4 row 1 gives 15 instead of
    // 16.
    int n = (column - 1) * rows + row;
    if (freeCentre && (column > 3 || (column == 3 && row > 3)))
        --n;
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QList<Placement> layout(int modelNumbers, const BlockPositions& p, bool linha)
{
    QList<Placement> out;
    const int rows = common::layouttable::rowsInUse(modelNumbers);
    int step = 0;
    for (int c = 1; c <= 5; ++c) {
        for (int r = 1; r <= rows; ++r) {
            Placement pl{c, r, {}};
            if (!linha) {
                pl.topLeft = {p.colunas[c - 1], p.linhas[r - 1]};
            } else {
                // On 75x24 the empty centre shares the place of the number below it, so
                // the line holds 24 steps.
                const bool centre = modelNumbers == 24 && c == 3 && r == 3;
                // Example: start 30 and step 20 put the first label at x 30 and the second at 50.
                // On the 24-number card the centre does not advance the step, so it and the label
                // after it share one x.
                pl.topLeft = {p.posColMod2 + step * p.espMod2, p.posLinMod2};
                if (!centre)
                    ++step;
            }
            out << pl;
        }
    }
    return out;
}

QRect frameRect(QPoint first, QPoint last)
{
    // Spans from the first label's top-left to the far corner of the last label, inset 2 pixels on
    // each side and trimmed 10 pixels at the bottom.
    return {first.x() + 2, first.y(), last.x() + kLabelSize - first.x() - 4,
            last.y() + kLabelSize - first.y() - 10};
}

QRect handleRect(QPoint first, QPoint last)
{
    // The same span without the side inset, trimmed 6 pixels at the bottom.
    return {first.x(), first.y(), last.x() + kLabelSize - first.x(), last.y() + kLabelSize - first.y() - 6};
}

QString blockName(int prize, int chance, int chanceIndex)
{
    const QString n = QString::number(prize) + QStringLiteral("º");
    // Chance index 0 leaves the chance out: (3, 1, 0) gives "3º Prêmio" and (2, 2, 1) gives "2º
    // Prêmio-Chance 2".
    if (chanceIndex == 0)
        return n + QStringLiteral(" Prêmio");
    return n + QStringLiteral(" Prêmio-Chance %1").arg(chance);
}

} // namespace designer::numberlabels
