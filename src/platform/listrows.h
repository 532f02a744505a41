#pragma once

class QComboBox;

namespace platform {

// The styles that draw an open list as plain rows (the Windows styles) make each row as tall
// as the font's line, and the accent of a capital rises above that line: the first row's
// accent is cut off at the list's edge and "ÚNICA" reads "UNICA". Each row of the list gets
// the room its tallest text needs, the text centred in it; the styles that draw the list as a
// menu size their rows themselves and are left as they are. For a list of fixed items, after
// they are added.
void fitListRowsToText(QComboBox* list);

} // namespace platform
