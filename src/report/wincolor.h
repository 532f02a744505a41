#pragma once

#include <QColor>

namespace report {

// Colours stored by the system are Windows colour values: red in the low byte, green in
// the middle, blue in the high byte. System colours (high byte 0x80) map to their usual
// look; "no colour" (0x1FFFFFFF) and "default" (0x20000000) give an invalid colour.
QColor fromWindowsColor(qint64 value);
qint64 toWindowsColor(const QColor& color);

} // namespace report
