#include "common/pageartgeometry.h"

#include <algorithm>

namespace common {

namespace {

// The cover sizes every page layout is made for.
QSizeF coverSize(const CardModel& model)
{
    switch (model.numbers) {
    case 15:
        return {217, 170};
    case 25:
    case 24:
        return {217, 229};
    case 10:
        return {217, 161};
    default:
        return {217, 201};
    }
}

// The title strip: shorter over the five rows of the 5x5 cards, which need the height.
double titleHeight(const CardModel& model)
{
    return model.rows == 5 ? 30 : 36;
}

// Evenly spaced cells, `gutter` apart, on a panel that stands `side` from the cover's
// edges at both sides and at the bottom, below the title strip; cells no taller than a
// little over their width, the panel then centred in the height below the title.
CoverLayout evenLayout(const CardModel& model)
{
    constexpr double side = 8;
    constexpr double gutter = 3;
    CoverLayout l;
    l.size = coverSize(model);
    const double pad = kCoverPanelPadding;
    const double left = side + pad;
    const double across = l.size.width() - 2 * left;
    const double width = (across - 4 * gutter) / 5;
    const double top = titleHeight(model) + pad;
    const double down = l.size.height() - side - pad - top;
    const int rows = model.rows;
    const double height = std::min((down - (rows - 1) * gutter) / rows, width * 1.15);
    const double first = top + (down - rows * height - (rows - 1) * gutter) / 2;
    for (int c = 0; c < 5; ++c)
        l.columns << left + width / 2 + c * (width + gutter);
    for (int r = 0; r < rows; ++r)
        l.rows << first + height / 2 + r * (height + gutter);
    l.cell = QSizeF(width, height);
    l.titleBottom = first - pad;
    // The pages print the numbers at this part of the cell's height or half its width.
    l.numberPx = std::min(height * 0.62, width * 0.5);
    return l;
}

// The widths of boxes from each of `lefts` whose middles stand evenly `pitch` apart about
// `centre`: the boxes keep their lefts, their widths put the numbers on an even grid.
QList<double> evenBoxWidths(const QList<double>& lefts, double centre, double pitch)
{
    QList<double> widths;
    const double middle = (lefts.size() - 1) / 2.0;
    for (int c = 0; c < int(lefts.size()); ++c)
        widths << 2 * (centre + (c - middle) * pitch - lefts.at(c));
    return widths;
}

FourInOneNumbers fourInOneOf(const CardModel& model)
{
    FourInOneNumbers n;
    // The middle of the mini card's cover, across the band: the columns stand evenly about
    // it, so that the cover keeps as much ground left of its grid as right of it.
    const double middle = kFourInOneCoverCorner.x() + coverSize(model).width() / 2;
    switch (model.numbers) {
    case 15:
        n.rowTops = {224, 263, 302};
        n.columnLefts = {79, 120, 160, 196, 238};
        n.columnWidths = evenBoxWidths(n.columnLefts, middle, 40);
        break;
    case 25:
        n.rowTops = {203, 242, 281, 321, 358};
        n.columnLefts = {77, 118, 154, 194, 237};
        n.columnWidths = evenBoxWidths(n.columnLefts, middle, 40);
        break;
    case 24:
        n.rowTops = {203, 242, 281, 321, 358};
        n.columnLefts = {83, 122, 161, 200, 240};
        n.columnWidths = evenBoxWidths(n.columnLefts, middle, 39.25);
        break;
    case 10:
        // The positions of its free-layout print form: narrower boxes, the last one wider,
        // and the numbers of its own size.
        n.rowTops = {224, 259};
        n.columnLefts = {77, 115, 154, 191, 230};
        n.columnWidths = {29, 29, 29, 29, 29};
        n.fontPx = 24;
        n.ownBoxes.insert({4, 1}, {230, 42});
        break;
    default: {
        n.rowTops = {211, 250, 289, 329};
        n.columnLefts = {77, 118, 152, 194, 236};
        n.columnWidths = evenBoxWidths(n.columnLefts, middle, 40);
        // The first number of the middle column starts 7 pixels right of the others, its
        // box narrower so that it stays on its column.
        const double left = 159;
        n.ownBoxes.insert({2, 0}, {left, n.columnWidths.at(2) - 2 * (left - n.columnLefts.at(2))});
        break;
    }
    }
    return n;
}

// Cells centred on the numbers the sheet prints, as large as the closest neighbours allow
// with a gutter between them; the cover keeps the standard cover's size and title.
CoverLayout fourInOneLayout(const CardModel& model)
{
    constexpr double gutter = 3;
    const FourInOneNumbers& numbers = fourInOneNumbers(model);
    const QPointF corner = kFourInOneCoverCorner;
    CoverLayout l;
    l.size = coverSize(model);
    const int rows = int(numbers.rowTops.size());
    for (int c = 0; c < 5; ++c)
        l.columns << numbers.columnLefts.at(c) + numbers.columnWidths.at(c) / 2 - corner.x();
    for (int r = 0; r < rows; ++r)
        l.rows << numbers.digitsCentre(0, r).y() - corner.y();
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < rows; ++r) {
            const double x = numbers.digitsCentre(c, r).x() - corner.x();
            if (x != l.columns.at(c))
                l.shifted.insert({c, r}, x - l.columns.at(c));
        }
    }
    // The closest centres across (cells of one row) and down.
    double across = l.size.width();
    for (int r = 0; r < rows; ++r) {
        for (int c = 1; c < 5; ++c) {
            const double a = numbers.digitsCentre(c - 1, r).x();
            const double b = numbers.digitsCentre(c, r).x();
            across = std::min(across, b - a);
        }
    }
    double down = l.size.height();
    for (int r = 1; r < rows; ++r)
        down = std::min(down, l.rows.at(r) - l.rows.at(r - 1));
    l.cell = QSizeF(across - gutter, down - gutter);
    l.titleBottom = l.rows.first() - l.cell.height() / 2 - kCoverPanelPadding;
    l.numberPx = numbers.fontPx;
    return l;
}

} // namespace

QRectF CoverLayout::cellsArea() const
{
    QRectF area;
    for (int c = 0; c < int(columns.size()); ++c) {
        for (int r = 0; r < int(rows.size()); ++r)
            area = area.isNull() ? cellRect(c, r) : area.united(cellRect(c, r));
    }
    return area;
}

namespace {

// One value per card model, made once from the model on first use; an unknown model
// gets the 75x20 one.
template <auto make> const auto& perModel(const CardModel& model)
{
    using Value = decltype(make(model));
    static const Value values[] = {make(CardModel::byNumbers(20)), make(CardModel::byNumbers(15)),
                                   make(CardModel::byNumbers(25)), make(CardModel::byNumbers(24)),
                                   make(CardModel::byNumbers(10))};
    switch (model.numbers) {
    case 15:
        return values[1];
    case 25:
        return values[2];
    case 24:
        return values[3];
    case 10:
        return values[4];
    default:
        return values[0];
    }
}

} // namespace

const CoverLayout& coverLayout(const CardModel& model)
{
    return perModel<evenLayout>(model);
}

QRectF CoverLayout::numberInk(int column, int row) const
{
    const QPointF centre = cellRect(column, row).center();
    const QSizeF ink(2 * kArialDigitWidth * numberPx, kArialDigitHeight * numberPx);
    return QRectF(centre.x() - ink.width() / 2, centre.y() - ink.height() / 2, ink.width(), ink.height());
}

QRectF FourInOneNumbers::box(int column, int row) const
{
    const auto own = ownBoxes.value({column, row}, {columnLefts.at(column), columnWidths.at(column)});
    return QRectF(own.first, rowTops.at(row), own.second, 28);
}

QPointF FourInOneNumbers::digitsCentre(int column, int row) const
{
    const QRectF b = box(column, row);
    return QPointF(b.center().x(), b.top() + kArialDigitsMiddle * fontPx);
}

const FourInOneNumbers& fourInOneNumbers(const CardModel& model)
{
    return perModel<fourInOneOf>(model);
}

const CoverLayout& fourInOneCoverLayout(const CardModel& model)
{
    return perModel<fourInOneLayout>(model);
}

} // namespace common
