#pragma once

#include "report/element.h"

#include <QList>
#include <QPageLayout>
#include <QSize>
#include <QSizeF>
#include <memory>

namespace report {

// What only shapes and lines draw with. Text items, most of a report's items, hold none, and
// the items of one element share one.
struct DrawArt
{
    ShapeKind shape = ShapeKind::Rectangle;
    LineDirection direction = LineDirection::Horizontal;
    QPen pen;
    QBrush brush;
};

// One resolved element on a prepared page: everything needed to draw it, with its
// rectangle in page pixels at 96 dpi measured from the paper's top-left corner.
struct DrawItem
{
    ElementKind kind = ElementKind::Label;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool stretch = false;
    bool topLeft = false;
    QString name;
    QRectF rect;
    // The part of `rect` that lies on the paper; smaller than `rect` when clipped.
    QRectF visible;
    // Text of a text item; value of a barcode or QR code.
    QString text;
    QFont font; // family resolved to an installed one, size in pixels
    QColor color;
    QColor background; // invalid: transparent
    QImage image;
    // Of shapes and lines; none draws with the defaults of DrawArt.
    std::shared_ptr<const DrawArt> art;
    double barHeight = 0;
    double barLeft = 0;
    double barTop = 0;
    double moduleWidth = 1;

    bool isClipped() const { return visible != rect; }
    const DrawArt& artOrDefault() const
    {
        static const DrawArt defaults;
        return art ? *art : defaults;
    }
};

} // namespace report

// Every member is a Qt value type, plain data or a shared pointer (two plain pointers, none
// pointing into the item), so a list of items may move them in memory.
Q_DECLARE_TYPEINFO(report::DrawItem, Q_RELOCATABLE_TYPE);

namespace report {

struct PreparedPage
{
    QSize sizePx;  // the paper in pixels at 96 dpi: A4 portrait is 794 x 1123
    QSizeF sizeMm; // the paper in millimetres
    QList<DrawItem> items;
    // The data-set rows (0-based, in the order printed) whose detail bands stand on this
    // page; empty on a page printed for an empty data set. A row whose detail bands are
    // split over two pages is on both.
    QList<int> rows;

    // Items of that element name, in drawing order.
    QList<const DrawItem*> itemsNamed(const QString& name) const;
};

// The outcome of running a report: its pages, ready for any paint device.
struct PreparedReport
{
    QString title;
    QPageLayout pageLayout; // paper and orientation, margins zero (pages are drawn whole)
    QList<PreparedPage> pages;
};

} // namespace report
