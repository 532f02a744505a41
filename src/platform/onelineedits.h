#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace platform {

// A line edit holds one line, but a paste (or a drop) puts into it whatever the clipboard
// holds: the lines of a document or the cells of a spreadsheet row. Stored as they came,
// the line breaks and tabs split the text on every print, report and file it reaches.

// The text on one line: every line break (CR, LF or both) and every tab becomes one space.
QString asOneLine(const QString& text);

// The edit takes every text on one line, as above, the moment it is typed, pasted or
// dropped, so that what it shows is what its window stores. A character that the edit's
// width cut in two (an emoji past the last place) is left out whole.
void keepOnOneLine(QLineEdit* edit);

// keepOnOneLine for every free-text edit of the window: those without a validator or an
// input mask of their own, and not a password.
void keepEditsOnOneLine(QWidget* window);

} // namespace platform
