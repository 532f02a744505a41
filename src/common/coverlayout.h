#pragma once

#include "common/cardmodel.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace common {

// Where a cover art of the standard pages keeps its number cells, in the cover's own
// pixels at 96 per inch. The cells stand where the four-in-one sheets print their numbers
// over a cover drawn at its own size, so one cover serves those sheets and every standard
// page, which places its numbers on these cells wherever it prints the cover.
struct CoverLayout
{
    QSizeF size;           // the cover as the pages print it at its own size
    double titleBottom;    // the strip with the letters B I N G O ends here
    QList<double> columns; // the centres of the five columns
    QList<double> rows;    // the centres of the rows, from the top
    QSizeF cell;           // the size of one cell

    QRectF cellRect(int column, int row) const
    {
        return QRectF(columns.at(column) - cell.width() / 2, rows.at(row) - cell.height() / 2, cell.width(),
                      cell.height());
    }
    // Every cell together, from the left of the first column to the right of the last.
    QRectF cellsArea() const { return cellRect(0, 0).united(cellRect(4, int(rows.size()) - 1)); }
};

const CoverLayout& coverLayout(const CardModel& model);

// A header art is made for a band 99 pixels high; its motifs stay within this many pixels
// of each end and above the two lines of the event's texts, so the page keeps the rest of
// the band for its texts. The ends are printed at the band's height, whatever its width.
constexpr double kHeaderArtHeight = 99;
constexpr double kHeaderEndWidth = 92;
// The part of a header's height, from the top, where its motifs stand at the ends.
constexpr double kHeaderMotifBottom = 48;

} // namespace common
