#pragma once

#include "common/cardmodel.h"

#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <utility>

namespace common {

// The geometry the page arts are drawn to and printed by, in page pixels at 96 per inch:
// the installation draws the gallery to it, the standard pages fit the arts into their
// slots by it and the four-in-one sheets place their numbers on the cells of their covers
// by it. One home, so that a cell and the number printed on it cannot part.

// ---------------------------------------------------------------------------------------
// Headers. A header art is made for the A4 page header band. Its motifs stay within
// kHeaderEndWidth of each end and above the event's two lines, so the pages keep the rest
// of the band for their texts. A slot of another shape prints the ends at the band's
// height, whatever its width, and the middle between them made to the band's width.
constexpr double kHeaderArtWidth = 718;
constexpr double kHeaderArtHeight = 99;
constexpr double kHeaderEndWidth = 92;
// The trims along the top and the bottom edge; the event's lines stand above the bottom one.
constexpr double kHeaderTrimHeight = 7;
// Everything between the ends (ground, pattern and trims) repeats across every this many
// pixels and is the same down every column, so that a middle made longer or shorter by
// whole repeats shows no join.
constexpr double kHeaderRepeat = 21;

// ---------------------------------------------------------------------------------------
// Borders. A border art is made for the A4 card: a frame round a white inside.
constexpr double kBorderArtWidth = 718;
constexpr double kBorderArtHeight = 880;
// How wide the frame is: the card's top line, its blocks and its footer print inside it.
constexpr double kBorderFrame = 12;
// How far from the edges the corners and edges are kept as drawn when the border is fitted
// to another card: the frame with its corner medallions; at the bottom only the frame, so
// that the garland in the middle of the bottom edge is left out of a shorter card.
constexpr double kBorderKeep = 40;
constexpr double kBorderKeepBottom = 16;

// ---------------------------------------------------------------------------------------
// Covers. Where a cover keeps its number cells, in the cover's own pixels: the pages place
// their numbers on these cells wherever they print the cover.
struct CoverLayout
{
    QSizeF size;           // the cover as the pages print it at its own size
    double titleBottom;    // the strip with the letters B I N G O ends here
    QList<double> columns; // the centres of the five columns
    QList<double> rows;    // the centres of the rows, from the top
    QSizeF cell;           // the size of one cell
    // Cells that stand off their column, across, by (column, row).
    QMap<std::pair<int, int>, double> shifted;
    // The pixel size of the numbers the pages print on the cells, in the cover's pixels
    // (no larger wherever a page prints the cover larger or smaller).
    double numberPx = 0;

    QRectF cellRect(int column, int row) const
    {
        const double x = columns.at(column) + shifted.value({column, row}, 0.0);
        return QRectF(x - cell.width() / 2, rows.at(row) - cell.height() / 2, cell.width(), cell.height());
    }
    // Every cell together, from the left of the first column to the right of the last.
    QRectF cellsArea() const;
    // Where the digits of the widest number (two of them) ink in a cell, in the cover's
    // pixels: the cover's figures stay clear of it.
    QRectF numberInk(int column, int row) const;
};

// The standard pages' covers: evenly spaced cells on a panel centred across the cover,
// below the title strip.
const CoverLayout& coverLayout(const CardModel& model);

// How far the light panel behind a cover's cells reaches round them.
constexpr double kCoverPanelPadding = 3;

// ---------------------------------------------------------------------------------------
// The four-in-one sheets: each card of the sheet prints its numbers at fixed places of its
// 367 x 524 band, the same on the mini card with art and on the numbers-only sheet, whose
// paper carries the art printed beforehand.
struct FourInOneNumbers
{
    QList<double> columnLefts;  // the left of each column's number boxes
    QList<double> columnWidths; // the width of each column's boxes, each number centred across
    QList<double> rowTops;      // the top of each row's number boxes
    double fontPx = 20;         // Arial
    // Boxes of their own, by (column, row): their left and width.
    QMap<std::pair<int, int>, std::pair<double, double>> ownBoxes;

    // The box a number prints in (its text centred across, from the box's top).
    QRectF box(int column, int row) const;
    // The middle of the number's digits.
    QPointF digitsCentre(int column, int row) const;
};

const FourInOneNumbers& fourInOneNumbers(const CardModel& model);

// Where the mini card with art prints its cover, at its own size, in the band.
constexpr QPointF kFourInOneCoverCorner(71, 166);

// The cover of the mini card with art: the standard cover's size and title, its cells
// centred on the numbers the sheet prints over it.
const CoverLayout& fourInOneCoverLayout(const CardModel& model);

// Arial's digits: the middle of their ink stands this part of the font's pixel size below
// the top of the line; each digit is this part of it wide and its ink this part high.
constexpr double kArialDigitsMiddle = 0.547;
constexpr double kArialDigitWidth = 0.556;
constexpr double kArialDigitHeight = 0.716;

} // namespace common
