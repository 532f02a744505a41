#pragma once

#include "report/preparedreport.h"

#include <memory>

class QPainter;

namespace report {

// Draws one prepared page. The painter's coordinates must be page pixels at 96 dpi from
// the paper's corner (a caller that draws on another resolution scales the painter
// first). Everything is clipped to the paper. Bars and QR modules are drawn as filled
// rectangles on whole device pixels, without smoothing, so that scanners read them at
// the device's resolution.
void drawPage(QPainter& painter, const PreparedPage& page);

// Texts laid out while pages are drawn, kept for the texts that repeat: a run that draws
// many pages on one painter keeps one for all of them. Used by one thread at a time.
class TextLayouts
{
public:
    TextLayouts();
    ~TextLayouts();
    TextLayouts(const TextLayouts&) = delete;
    TextLayouts& operator=(const TextLayouts&) = delete;
    struct Data;

private:
    friend void drawPage(QPainter& painter, const PreparedPage& page, TextLayouts& layouts);
    std::unique_ptr<Data> d;
};

// The same, keeping the texts' layouts in `layouts` for the next pages.
void drawPage(QPainter& painter, const PreparedPage& page, TextLayouts& layouts);

// Draws one resolved element exactly as a page draws it, on any painter whose coordinates
// are pixels at 96 dpi (a window showing where an element will print draws its sample
// through this, so that the sample is the printed symbol).
void drawItem(QPainter& painter, const DrawItem& item);

} // namespace report
