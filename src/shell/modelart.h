#pragma once

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSize>

namespace shell::modelart {

// Pictures of the five card models, drawn for the registration window's model choice and
// for the sample cards of the model gallery.

// A small sample card of the model with its name ("75x15") underneath.
QPixmap modelPicture(int model, const QSize& size);

// The empty frame of a card of the model: the B I N G O header and the grid, the free
// centre of 75x24 marked. The numbers are printed over it, one per cell.
QImage cardFrame(int model, const QSize& size);

// The cell of row `row` (0-based) and column `column` (1..5) in a frame of that size.
QRectF cardCell(int model, const QSize& size, int row, int column);

// The grid row (0-based) of the n-th number (0-based) of a column: the free centre of
// 75x24 pushes the last two numbers of its middle column down one row.
int rowOfNumber(int model, int column, int index);

// Height of the header row of a card frame.
constexpr double kHeaderHeight = 40;

} // namespace shell::modelart
