#pragma once

#include <QFont>
#include <QString>

namespace report {

// The installed family that prints a family named by the layouts. A family that is
// installed is used as it is; otherwise one table gives its closest installed stand-in:
// "Arial" prints in Liberation Sans (same metrics), "Arial Narrow" in Liberation Sans
// Narrow, "Times New Roman" in Liberation Serif, "Verdana" and "Bookman Old Style" in the
// closest family found.
QString installedFamily(const QString& family);

// The font as drawn: installed family and a size in pixels at 96 dpi (a size in points
// becomes points x 96 / 72 pixels), as a page font (see pageFont).
QFont resolvedFont(const QFont& font);

// The font with the style strategy of page texts, which window fonts never have. Qt keeps one
// font engine for each family, pixel size, weight and style, whatever the device, and the
// point size the engine reports is that of the last font that loaded it: a 12-pixel page text
// drawn on a 1200-dpi printer would leave a window's 9-point font of the same family and
// weight (12 pixels on the screen) reporting 0.72 points, and a style that sizes its list
// rows from that draws each row as a dash. With a strategy of their own, page texts load
// engines of their own, whatever device they are drawn on; the strategy changes nothing in
// how the scalable fonts reports use are drawn.
QFont pageFont(const QFont& font);
bool isPageFont(const QFont& font);

} // namespace report
