#pragma once

#include <QString>

class QLabel;

// Small helpers the designer window's source files share.
namespace designer::posui {

// The font colour of a label, from a Windows colour value.
void setFontColour(QLabel* label, int windowsColour);
// A size of 0 (or less) gives the label its design height in pixels.
void setFontSize(QLabel* label, int points, int designPixels);
// The whole number a text holds, or `fallback`.
int wholeOr(const QString& text, int fallback);

} // namespace designer::posui
