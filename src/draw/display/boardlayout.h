#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace draw::display {

// Where the full-screen board puts things: the ball pictures and labels on the two grids
// (the normal board and the board beside the prize panel), the operator strip of each
// layout and the board's place on the screen. The window and its tests read the same
// tables.

constexpr QSize kBoardSize(931, 740);
constexpr int kBallsPerRow = 10;

struct BallPlace
{
    QRect picture;
    QRect label;
};

// Ball 1..75 on the normal grid or on the grid beside the prize panel.
BallPlace ballPlace(int ball, bool withPrize);

// The board centred on a screen (division rounding toward zero).
QPoint boardOrigin(const QSize& screen);

// The operator strip of the local display in one layout. `left` is the strip's left on
// the board: 465, or 240 on the 60-ball board.
struct StripLayout
{
    QRect strip;
    int entryRowTop = 0;
    int rowPictureWidth = 0;
    int rowPictureTop = 0;
    int includeLeft = 0, removeLeft = 0, startLeft = 0, optionsLeft = 0;
    int productLeft = 0;
    QPoint resultsHint;
    int closeLeft = 0;
    // The scoring gauge, shown while a round starts or scores: on the second row, between
    // the "Globo Virtual" box and the F7 hint, so that both stay readable above it.
    QRect gauge;
};

StripLayout stripLayout(bool withPrize, int totalBalls);

// The enlarged number panel on the board: taller while advertising shows a picture under it.
QRect enlargedPanel(bool advertising);

} // namespace draw::display
