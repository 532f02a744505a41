#include "shell/notes/noteprint.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextDocument>
#include <memory>

namespace shell {

int printNote(const QTextDocument& note, QPagedPaintDevice& device)
{
    // The painter's origin is the corner of the printable area; its size in device pixels
    // is the page that the text is laid out on.
    const QRect area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    if (area.isEmpty())
        return 0;
    std::unique_ptr<QTextDocument> doc(note.clone());
    doc->documentLayout()->setPaintDevice(&device);
    doc->setDocumentMargin(0);
    doc->setPageSize(QSizeF(area.size()));
    const int pages = qMax(1, doc->pageCount());

    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    const QSizeF page = doc->pageSize();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            device.newPage();
        painter.save();
        const QRectF shown(QPointF(0, i * page.height()), page);
        painter.translate(0, -shown.top());
        painter.setClipRect(shown);
        doc->drawContents(&painter, shown);
        painter.restore();
    }
    painter.end();
    return pages;
}

} // namespace shell
