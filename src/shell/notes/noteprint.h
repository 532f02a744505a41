#pragma once

class QPagedPaintDevice;
class QTextDocument;

namespace shell {

// Prints a formatted note on a paged device (the default printer, a PDF writer): the text
// is laid out to the width of the device's printable area at the device's resolution and
// printed page after page, each page carrying the lines that follow the last one printed,
// with a new sheet between pages, until all of the text is printed. A line is never cut
// across two pages. Returns the number of pages printed; 0 when the device cannot be
// painted on.
int printNote(const QTextDocument& note, QPagedPaintDevice& device);

} // namespace shell
