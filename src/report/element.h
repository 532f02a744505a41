#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRectF>
#include <QString>

namespace report {

// What an element prints.
enum class ElementKind {
    DataText,   // a field of the current record
    Label,      // a fixed caption
    Picture,    // an image: natural size centred in its box or from its top-left corner, or stretched
    Shape,      // rectangle, rounded rectangle or ellipse
    Line,       // a horizontal or vertical line through the middle of its box
    Barcode,    // interleaved 2 of 5 of a field (or of a fixed value)
    QrCode,     // QR code of a field (or of a fixed value)
    PageNumber, // `text` followed by the number of the page it prints on (1 for the first)
    RichText,   // a formatted (RTF) text of a field (or a fixed one), word-wrapped in its box
};

// What a data text prints of its field.
enum class Aggregate {
    None, // the field of the record the band prints
    // The sum of the field over the records of the band's scope, a blank value counting 0:
    // the group's records on a group footer, every record on a summary band (0 when there
    // are none). On any other band, the sum of the records printed so far.
    Sum,
};

enum class ShapeKind { Rectangle, RoundedRectangle, Ellipse };
enum class LineDirection { Horizontal, Vertical };

// The smallest font size, in pixels, that a text shrunk to fit its box prints in.
constexpr int kShrinkFloorPx = 6;

// Pixels at 96 dots per inch, the unit of every position and size on a band.
constexpr double kPixelsPerInch = 96.0;
constexpr double mmToPx(double mm)
{
    return mm * kPixelsPerInch / 25.4;
}
constexpr double pxToMm(double px)
{
    return px * 25.4 / kPixelsPerInch;
}

// A font as the layouts state it: a family with a size in pixels or in points.
QFont fontPx(const QString& family, double pixels, bool bold = false);
QFont fontPt(const QString& family, double points, bool bold = false);

// One printable element of a band. Its rectangle is in band pixels at 96 dpi, measured
// from the band's top-left corner; nothing is ever scaled. Every property may be changed
// by code before a band prints, and it keeps the new value until code changes it again.
struct Element
{
    ElementKind kind = ElementKind::Label;
    QString name;
    QRectF rect;
    bool enabled = true; // a disabled element does not print

    // Texts. A data text prints `field` of the current record (or of the fixed record
    // named by `dataSet`); a label prints `text`. Barcodes and QR codes take their value
    // the same way: from `field` when it is set, else from `text`.
    QString text;
    QString field;
    QString dataSet;
    int minDigits = 0; // a number prints with at least this many digits ("07")
    // A display mask for numbers, such as "R$ #,##0.00" (see report/displaymask.h); a
    // blank value prints nothing. Empty: numbers print as displayText() gives them.
    QString displayMask;
    Aggregate aggregate = Aggregate::None;
    QFont font = fontPt(QStringLiteral("Arial"), 10);
    QColor color = Qt::black;
    QColor background; // invalid: transparent
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    // Auto-size fits the box to its text: a left-aligned text grows to the right, a
    // centred one keeps its centre, a right-aligned one keeps its right edge.
    bool autoSize = false;
    bool wordWrap = false;
    // A one-line text wider than its box prints in a smaller font, a pixel at a time down
    // to kShrinkFloorPx, so that it stays inside its box instead of running over its
    // neighbours or past the band's edge.
    bool shrinkToFit = false;

    // Pictures.
    QImage picture;
    bool stretch = false;
    // At natural size, the picture starts at the box's top-left corner instead of being
    // centred in it (a cover drawn as the artist made it over a block of numbers).
    bool topLeft = false;

    // Shapes and lines.
    ShapeKind shape = ShapeKind::Rectangle;
    LineDirection direction = LineDirection::Horizontal;
    QPen pen = QPen(Qt::black, 1);
    QBrush brush = Qt::NoBrush;

    // Barcodes: the bars start `barLeft` pixels right of and `barTop` pixels below the
    // box's corner, are `barHeight` pixels high and `moduleWidth` pixels per narrow bar
    // (wide bars are three modules). No caption is printed.
    double barHeight = 0;
    double barLeft = 0;
    double barTop = 0;
    double moduleWidth = 1;

    // The printed size of a QR code (or any element) in millimetres.
    void setSizeMm(double widthMm, double heightMm);

    static Element dataText(const QString& name, const QString& field, const QRectF& rect, const QFont& font,
                            Qt::Alignment alignment = Qt::AlignLeft);
    static Element label(const QString& name, const QString& caption, const QRectF& rect, const QFont& font,
                         bool autoSize = true);
    static Element image(const QString& name, const QRectF& rect, const QImage& picture, bool stretch);
    static Element shapeOf(const QString& name, ShapeKind shape, const QRectF& rect,
                           const QPen& pen = QPen(Qt::black, 1), const QBrush& brush = Qt::NoBrush);
    static Element line(const QString& name, LineDirection direction, const QRectF& rect,
                        const QPen& pen = QPen(Qt::black, 1));
    // An interleaved 2 of 5 barcode of `field`, bars `barHeight` pixels high.
    static Element barcode(const QString& name, const QString& field, const QRectF& rect, double barHeight);
    // A QR code is a square as large as its box allows, placed by `alignment` in the box.
    static Element qrCode(const QString& name, const QString& field, const QRectF& rect);
    // The formatted text of `field`, laid out at the box's width and clipped to the box.
    static Element richText(const QString& name, const QString& field, const QRectF& rect);
    // The sum of `field` over the band's scope, through `mask` (see Aggregate::Sum).
    static Element sum(const QString& name, const QString& field, const QRectF& rect, const QFont& font,
                       const QString& mask, Qt::Alignment alignment = Qt::AlignRight);
    // The page number after `prefix`.
    static Element pageNumber(const QString& name, const QString& prefix, const QRectF& rect,
                              const QFont& font, Qt::Alignment alignment = Qt::AlignLeft);
};

} // namespace report
