#pragma once

#include "common/cardmodel.h"
#include "install/pageartthemes.h"

#include <QImage>
#include <QSize>

namespace install {

// Draws the pictures of the page-art gallery with QPainter, from a theme. Every picture
// is made for where the standard pages print it: a header is stretched over the page
// header band under the event's texts, so it stays light where they stand; a cover is the
// ground of a prize block, with light, quiet cells where the block prints its numbers; a
// border is a frame round the card that leaves its inside white. The same theme and seed
// always give the same picture.

// The sizes, in page pixels at 96 per inch, the arts are drawn for (common/pageartgeometry.h):
// the A4 page header band, the part of the A4 card the border covers and, for covers, the
// block where a cover prints at its own size. The pictures themselves hold 300 pixels per
// inch of the largest size a page prints them at, and say so in their files.
QSize headerArtSize();
QSize borderArtSize();
QSize coverArtSize(const common::CardModel& model);

QImage drawHeaderArt(const PageArtTheme& theme, quint32 seed);
QImage drawCoverArt(const PageArtTheme& theme, const common::CardModel& model, quint32 seed);
// The same cover for the mini card of the four-in-one sheet, its cells where that sheet
// prints its numbers (common::fourInOneCoverLayout).
QImage drawFourInOneCoverArt(const PageArtTheme& theme, const common::CardModel& model, quint32 seed);
QImage drawBorderArt(const PageArtTheme& theme, quint32 seed);

// The "no art" pictures of number 0: a blank header, and the bare grid of the model's
// numbers (with its free centre on 75x24), so that the chooser shows what prints.
QImage drawBlankHeader();
QImage drawBlankCover(const common::CardModel& model);
QImage drawBlankFourInOneCover(const common::CardModel& model);

} // namespace install
