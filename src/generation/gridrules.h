#pragma once

#include "common/cardmodel.h"

#include <QList>
#include <array>

namespace generation {

class RandomSource;

// The numbers of one grid in field order (A1, A2 ...), ascending once sorted.
struct Grid
{
    std::array<int, 25> n{};
    int size = 0;

    int operator[](int i) const { return n[std::size_t(i)]; }
    bool operator==(const Grid& o) const { return size == o.size && n == o.n; }
};

// Fields of a block, 1-based and inclusive (A1-A10 is {1, 10}).
struct FieldSpan
{
    int first = 0;
    int last = 0;
    bool isEmpty() const { return first == 0; }
};

// How the cards of one model are drawn and when two of them are too alike.
//
// Every slot of a column has a range narrower than its column, so that each column mixes
// low and high numbers; the slots of a column are drawn in order and a number already
// drawn in the column is drawn again. Within one chance no two cards may share the first
// or the second block; after a second-block match only the columns of `redrawFrom` on are
// drawn again, and `retestFirstAfterRedraw` says whether the first block is tested again
// (it is whenever the redrawn columns reach into the first block, and for the 5x5 models
// as well).
struct GridRules
{
    const common::CardModel* model = nullptr;
    // Slot ranges, column by column: slotRanges[c][s] for column c (0-based), slot s.
    QList<QList<common::ColumnRange>> slotRanges;
    FieldSpan firstBlock;
    FieldSpan secondBlock; // empty for 60x10, whose first block is the whole grid
    int redrawFrom = 0;    // first column (1-based) drawn again after a second-block match
    bool retestFirstAfterRedraw = true;
    // How many cards one chance of the model can hold: the number of different values its
    // narrower block can take under the slot ranges (158,404 for the second block of
    // 75x15), or INT_MAX when that is beyond any bank.
    int cardsPerChance = 0;

    static const GridRules& forModel(int numbers);

    // The different values fields first..last can take, when they are whole columns;
    // INT_MAX otherwise or when there are more.
    int blockValues(const FieldSpan& span) const;

    // Draws columns from..to (1-based) of `grid` anew and keeps the grid sorted.
    void drawColumns(Grid& grid, int from, int to, RandomSource& random) const;
    // A complete new grid.
    Grid drawGrid(RandomSource& random) const;
};

} // namespace generation
