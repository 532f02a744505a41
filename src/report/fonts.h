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
// becomes points x 96 / 72 pixels).
QFont resolvedFont(const QFont& font);

} // namespace report
