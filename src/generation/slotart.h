#pragma once

#include "common/cardmodel.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

namespace generation {

// The arts of the standard pages are drawn for one shape of their slots; a page whose slot
// has another shape gets the art fitted to it without stretching anything round into an
// oval. Every fitted art keeps at least the resolution of the art it comes from.

// A header keeps its two ends (where its motifs stand) at the band's height; the middle
// between them, which repeats across, loses or gains whole repeats to the band's width.
QImage headerForSlot(const QImage& art, const QSizeF& slot);

// A border is a frame: its corners and edges keep their proportions, a narrower card
// taking a proportionally finer frame, and the middle of each edge is cut or continued to
// the card's size.
QImage borderForSlot(const QImage& art, const QSizeF& slot);

// Where the cover of `model` stands in a block of the page: at its own size from the
// block's corner, or as large as the block allows with its proportions, centred across at
// the top of the block.
QRectF coverPlacement(const QRectF& block, const common::CardModel& model, bool ownSize);

// A cover scaled with its proportions into a block of `slot` size (coverPlacement), on
// white paper.
QImage coverForSlot(const QImage& art, const QSizeF& slot, const common::CardModel& model);

// A cover printed at its own size: the picture's pixels are spread over the cover's size
// on the page, whatever its resolution.
QImage coverAtOwnSize(const QImage& art, const common::CardModel& model);

} // namespace generation
