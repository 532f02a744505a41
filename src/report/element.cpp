/*
 * Builds report elements: two font helpers, a millimetre resize and one factory per element kind.
 * Each factory starts from a default Element and sets only the kind, name, box and the fields that
 * kind reads. sum and pageNumber are built on dataText, so they share its font, its alignment and
 * its default of standing at the top of the box.
 */
#include "report/element.h"

namespace report {

// The pixel size is rounded and kept at least 1, so 0.4 gives 1 and 10.6 gives 11.
QFont fontPx(const QString& family, double pixels, bool bold)
{
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(pixels)));
    f.setBold(bold);
    return f;
}

QFont fontPt(const QString& family, double points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Only the size changes and the top-left corner stays where it was: 25.4 mm becomes 96 pixels.
void Element::setSizeMm(double widthMm, double heightMm)
{
    rect.setSize(QSizeF(mmToPx(widthMm), mmToPx(heightMm)));
}

// An alignment that already holds a vertical flag, such as Qt::AlignCenter, is kept as given,
// while Qt::AlignLeft alone becomes left and top.
Element Element::dataText(const QString& name, const QString& field, const QRectF& rect, const QFont& font,
                          Qt::Alignment alignment)
{
    Element e;
    e.kind = ElementKind::DataText;
    e.name = name;
    e.field = field;
    e.rect = rect;
    e.font = font;
    // A text given no vertical alignment stands at the top of its box.
    e.alignment = alignment & Qt::AlignVertical_Mask ? alignment : alignment | Qt::AlignTop;
    return e;
}

Element Element::label(const QString& name, const QString& caption, const QRectF& rect, const QFont& font,
                       bool autoSize)
{
    Element e;
    e.kind = ElementKind::Label;
    e.name = name;
    e.text = caption;
    e.rect = rect;
    e.font = font;
    e.autoSize = autoSize;
    return e;
}

// Every other picture property, topLeft included, keeps its default.
Element Element::image(const QString& name, const QRectF& rect, const QImage& picture, bool stretch)
{
    Element e;
    e.kind = ElementKind::Picture;
    e.name = name;
    e.rect = rect;
    e.picture = picture;
    e.stretch = stretch;
    return e;
}

Element Element::shapeOf(const QString& name, ShapeKind shape, const QRectF& rect, const QPen& pen,
                         const QBrush& brush)
{
    Element e;
    e.kind = ElementKind::Shape;
    e.name = name;
    e.shape = shape;
    e.rect = rect;
    e.pen = pen;
    e.brush = brush;
    return e;
}

Element Element::line(const QString& name, LineDirection direction, const QRectF& rect, const QPen& pen)
{
    Element e;
    e.kind = ElementKind::Line;
    e.name = name;
    e.direction = direction;
    e.rect = rect;
    e.pen = pen;
    return e;
}

Element Element::barcode(const QString& name, const QString& field, const QRectF& rect, double barHeight)
{
    Element e;
    e.kind = ElementKind::Barcode;
    e.name = name;
    e.field = field;
    e.rect = rect;
    e.barHeight = barHeight;
    return e;
}

Element Element::qrCode(const QString& name, const QString& field, const QRectF& rect)
{
    Element e;
    e.kind = ElementKind::QrCode;
    e.name = name;
    e.field = field;
    e.rect = rect;
    return e;
}

Element Element::richText(const QString& name, const QString& field, const QRectF& rect)
{
    Element e;
    e.kind = ElementKind::RichText;
    e.name = name;
    e.field = field;
    e.rect = rect;
    return e;
}

// The sum reads `field` and keeps dataText's alignment rule, and the mask formats the total it
// prints.
Element Element::sum(const QString& name, const QString& field, const QRectF& rect, const QFont& font,
                     const QString& mask, Qt::Alignment alignment)
{
    Element e = dataText(name, field, rect, font, alignment);
    e.aggregate = Aggregate::Sum;
    e.displayMask = mask;
    return e;
}

Element Element::pageNumber(const QString& name, const QString& prefix, const QRectF& rect, const QFont& font,
                            Qt::Alignment alignment)
{
    // The field is left empty and the kind is replaced after dataText runs, so only the font, box
    // and alignment carry over; `text` holds the prefix.
    Element e = dataText(name, QString(), rect, font, alignment);
    e.kind = ElementKind::PageNumber;
    e.text = prefix;
    return e;
}

} // namespace report
