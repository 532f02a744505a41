/*
 * Builds the drawing rules of each card model, counts how many different blocks a model's slot
 * ranges allow, and draws grids under those ranges. make fills one GridRules per model from its
 * slot table and derives cardsPerChance through blockValues, which multiplies the per-column
 * counts that columnSets enumerates. drawColumns draws each column slot by slot, rejecting numbers
 * already drawn in that column, and then sorts the column.
 */
#include "generation/gridrules.h"

#include "generation/randomsource.h"

#include <algorithm>
#include <climits>
#include <set>
#include <stdexcept>

namespace generation {

namespace {

using common::ColumnRange;

// Slot ranges written as the model's table of draws lists them.
QList<QList<ColumnRange>> slots75x20()
{
    QList<QList<ColumnRange>> cols;
    for (int c = 0; c < 5; ++c) {
        const int b = 15 * c;
        // Column c spans 15c+1 to 15c+15; for column 1 the slots are 1-10, 1-10, 6-15 and 6-15, so
        // the low pair and the high pair overlap on 6-10.
        cols.append({{b + 1, b + 10}, {b + 1, b + 10}, {b + 6, b + 15}, {b + 6, b + 15}});
    }
    return cols;
}

QList<QList<ColumnRange>> slots75x25(bool freeCentre)
{
    // The low slots reach 8 numbers into columns 1 and 3 and 7 into the others.
    const int lowWidth[5] = {8, 7, 8, 7, 7};
    QList<QList<ColumnRange>> cols;
    for (int c = 0; c < 5; ++c) {
        const int b = 15 * c;
        if (freeCentre && c == 2) {
            // With a free centre the middle column has four slots instead of five: its low pair is
            // capped at 37 and its high pair starts at 36.
            cols.append({{31, 37}, {31, 37}, {36, 45}, {36, 45}});
            continue;
        }
        const ColumnRange low{b + 1, b + lowWidth[c]};
        const ColumnRange high{b + 6, b + 15};
        cols.append({low, low, high, high, high});
    }
    return cols;
}

QList<QList<ColumnRange>> slots75x15()
{
    QList<QList<ColumnRange>> cols;
    for (int c = 0; c < 5; ++c) {
        const int b = 15 * c;
        cols.append({{b + 1, b + 9}, {b + 1, b + 12}, {b + 6, b + 15}});
    }
    return cols;
}

QList<QList<ColumnRange>> slots60x10()
{
    // Columns of twelve numbers (1-12 up to 49-60), two slots each: a first slot cut short and a
    // second one spanning the whole column.
    return {{{1, 9}, {1, 12}},
            {{13, 20}, {13, 24}},
            {{25, 33}, {25, 36}},
            {{37, 45}, {37, 48}},
            {{49, 57}, {49, 60}}};
}

GridRules make(int numbers)
{
    GridRules r;
    r.model = &common::CardModel::byNumbers(numbers);
    switch (numbers) {
    case 20:
        r.slotRanges = slots75x20();
        r.firstBlock = {1, 10};
        r.secondBlock = {11, 20};
        r.redrawFrom = 3;
        // The redraw of columns 3 to 5 also changes A9 and A10, which belong to the first
        // block, so the first block has to be tested again.
        r.retestFirstAfterRedraw = true;
        break;
    case 25:
    case 24:
        r.slotRanges = slots75x25(numbers == 24);
        r.firstBlock = {1, 10};
        r.secondBlock = {11, 20};
        r.redrawFrom = 3;
        r.retestFirstAfterRedraw = true;
        break;
    case 15:
        r.slotRanges = slots75x15();
        r.firstBlock = {1, 9};
        r.secondBlock = {10, 15};
        r.redrawFrom = 4;
        // Columns 4 and 5 lie wholly in the second block: the first block cannot change.
        r.retestFirstAfterRedraw = false;
        break;
    case 10:
        r.slotRanges = slots60x10();
        r.firstBlock = {1, 10};
        r.secondBlock = {};
        r.redrawFrom = 0;
        r.retestFirstAfterRedraw = false;
        break;
    default:
        throw std::invalid_argument("unknown card model");
    }
    // An empty span, or one that does not cover whole columns, gives INT_MAX and so drops out of
    // the minimum; for 60x10 the limit therefore comes from the first block alone.
    r.cardsPerChance = std::min(r.blockValues(r.firstBlock), r.blockValues(r.secondBlock));
    return r;
}

} // namespace

const GridRules& GridRules::forModel(int numbers)
{
    // Function-local static: it is built once on the first call, C++ guards that first
    // initialisation against concurrent callers, and the references handed out stay valid for the
    // program's life.
    static const GridRules rules[5] = {make(20), make(25), make(24), make(15), make(10)};
    for (const auto& r : rules) {
        if (r.model->numbers == numbers)
            return r;
    }
    throw std::invalid_argument("unknown card model");
}

namespace {

// The different sets of numbers the slots of one column can give: every slot takes a
// number of its range that the slots before it did not take.
qint64 columnSets(const QList<ColumnRange>& ranges)
{
    // Each pick is sorted before insertion, so a set counts once whatever order the slots drew it
    // in: slots {1,2},{1,2} give the picks (1,2) and (2,1), one set, so the count is 1.
    std::set<std::vector<int>> sets;
    std::vector<int> picked;
    auto walk = [&](auto&& self, int slot) -> void {
        if (slot == int(ranges.size())) {
            std::vector<int> sorted = picked;
            std::sort(sorted.begin(), sorted.end());
            sets.insert(std::move(sorted));
            return;
        }
        for (int x = ranges[slot].low; x <= ranges[slot].high; ++x) {
            if (std::find(picked.begin(), picked.end(), x) != picked.end())
                continue;
            picked.push_back(x);
            self(self, slot + 1);
            picked.pop_back();
        }
    };
    walk(walk, 0);
    return qint64(sets.size());
}

} // namespace

int GridRules::blockValues(const FieldSpan& span) const
{
    if (span.isEmpty())
        return INT_MAX;
    const int firstColumn = model->columnOfSlot(span.first);
    const int lastColumn = model->columnOfSlot(span.last);
    // The span must start at a column's first field and end at that column's last field, either
    // right before the next column or at the grid's last field; otherwise the result is INT_MAX.
    if (model->firstSlotOfColumn(firstColumn) != span.first ||
        (lastColumn < 5 && model->firstSlotOfColumn(lastColumn + 1) != span.last + 1) ||
        (lastColumn == 5 && span.last != model->numbers))
        return INT_MAX;
    // Columns are drawn independently, so their set counts multiply; the 64-bit product is capped
    // at INT_MAX after each column.
    qint64 values = 1;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        values *= columnSets(slotRanges.at(c - 1));
        if (values >= INT_MAX)
            return INT_MAX;
    }
    return int(values);
}

void GridRules::drawColumns(Grid& grid, int from, int to, RandomSource& random) const
{
    grid.size = model->numbers;
    for (int c = from; c <= to; ++c) {
        const auto& colSlots = slotRanges.at(c - 1);
        const int first = model->firstSlotOfColumn(c) - 1;
        int drawn = 0;
        for (const auto& range : colSlots) {
            int x = 0;
            bool taken = true;
            // Rejection draw: the number is drawn again until it is not among the slots already
            // filled in this column, so the loop ends only when the range still holds such a
            // number.
            while (taken) {
                x = random.between(range.low, range.high);
                taken = false;
                for (int i = 0; i < drawn; ++i) {
                    if (grid.n[std::size_t(first + i)] == x) {
                        taken = true;
                        break;
                    }
                }
            }
            grid.n[std::size_t(first + drawn)] = x;
            ++drawn;
        }
        // Column ranges do not overlap, so sorting each column sorts the grid.
        std::sort(grid.n.begin() + first, grid.n.begin() + first + drawn);
    }
}

Grid GridRules::drawGrid(RandomSource& random) const
{
    // Default-initialised, so fields past the model's size stay 0, and operator== compares those
    // fields too.
    Grid g;
    drawColumns(g, 1, 5, random);
    return g;
}

} // namespace generation
