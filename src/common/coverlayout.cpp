#include "common/coverlayout.h"

#include <algorithm>

namespace common {

namespace {

// The four-in-one sheets print a number's box from `left` (36 pixels wide, its text
// centred) and `top` (Arial 24 px: the digits' middle 13 pixels below the top), over a
// cover whose corner is at (71, 166).
CoverLayout layoutOf(QSizeF size, const QList<double>& numberLefts, const QList<double>& numberTops,
                     double boxWidth = 36)
{
    CoverLayout l;
    l.size = size;
    for (double left : numberLefts)
        l.columns << left + boxWidth / 2 - 71;
    for (double top : numberTops)
        l.rows << top + 13 - 166;
    double across = size.width();
    for (int i = 1; i < l.columns.size(); ++i)
        across = std::min(across, l.columns[i] - l.columns[i - 1]);
    double down = size.height();
    for (int i = 1; i < l.rows.size(); ++i)
        down = std::min(down, l.rows[i] - l.rows[i - 1]);
    // Neighbouring cells nearly touch: the widest cells, for numbers that stand a few
    // pixels off their column.
    l.cell = QSizeF(across - 1.5, down - 1.5);
    l.titleBottom = l.rows.first() - l.cell.height() / 2 - 3;
    return l;
}

} // namespace

const CoverLayout& coverLayout(const CardModel& model)
{
    // The middle column of the 75x20 sheet holds its first number 7 pixels right of the
    // others; its cell stands between the two.
    static const CoverLayout l20 =
        layoutOf(QSizeF(217, 201), {77, 118, 155.5, 194, 236}, {211, 250, 289, 329});
    static const CoverLayout l15 = layoutOf(QSizeF(217, 170), {79, 120, 160, 196, 238}, {224, 263, 302});
    static const CoverLayout l25 =
        layoutOf(QSizeF(217, 229), {77, 118, 154, 194, 237}, {203, 242, 281, 321, 358});
    static const CoverLayout l24 =
        layoutOf(QSizeF(217, 229), {83, 122, 161, 200, 240}, {203, 242, 281, 321, 358});
    static const CoverLayout l10 = layoutOf(QSizeF(217, 161), {77, 115, 154, 191, 230}, {224, 259}, 29);
    switch (model.numbers) {
    case 15:
        return l15;
    case 25:
        return l25;
    case 24:
        return l24;
    case 10:
        return l10;
    default:
        return l20;
    }
}

} // namespace common
