#pragma once

#include "report/preparedreport.h"

#include <functional>

class QWidget;

namespace report {

// Shows the report in the modal print preview, captioned with the report's title, from
// which the user prints. Returns when the preview window is closed. A print to a PDF file is
// written whole or not at all (writeWholePdf): a file it would replace keeps its bytes until
// the new one is whole on the drive. A print that could not be made (a PDF file refused,
// told with the drive's reason; a printer that refused) is told to the user in one box, and
// so is a PDF file in place that the drive did not confirm.
void preview(const PreparedReport& report, QWidget* parent = nullptr);

// The preview draws every page before it shows: a long report tells the pages drawn and the
// total after every `pagesPerStep` pages, and once more with every page drawn; a stop asked
// meanwhile closes the preview before it shows. A report of one step tells nothing.
struct PreviewProgress
{
    int pagesPerStep = 20;
    std::function<void(int drawn, int total)> step;
    std::function<bool()> stopRequested;
};
void preview(const PreparedReport& report, QWidget* parent, const PreviewProgress& progress);

// A handler that receives every report sent to the preview instead of the window, so that
// a print can be driven and checked offscreen. An empty function shows the window again.
using PreviewHandler = std::function<void(const PreparedReport&)>;
void setPreviewHandler(PreviewHandler handler);

} // namespace report
