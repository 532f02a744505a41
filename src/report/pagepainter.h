#pragma once

#include "report/preparedreport.h"

class QPainter;

namespace report {

// Draws one prepared page. The painter's coordinates must be page pixels at 96 dpi from
// the paper's corner (a caller that draws on another resolution scales the painter
// first). Everything is clipped to the paper. Bars and QR modules are drawn as filled
// rectangles on whole device pixels, without smoothing, so that scanners read them at
// the device's resolution.
void drawPage(QPainter& painter, const PreparedPage& page);

} // namespace report
