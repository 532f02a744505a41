#include "report/pagepainter.h"

#include "report/fonts.h"
#include "report/richtext.h"
#include "report/symbols.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QVector>
#include <cmath>
#include <memory>

namespace report {

namespace {

// A point of page pixels in device pixels, rounded to the device grid.
QPoint devicePoint(const QTransform& t, const QPointF& p)
{
    const QPointF d = t.map(p);
    return QPoint(int(std::lround(d.x())), int(std::lround(d.y())));
}

void fillDeviceRects(QPainter& painter, const QVector<QRect>& rects, const QColor& color)
{
    if (rects.isEmpty())
        return;
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRects(rects);
    painter.restore();
}

void setTextStyle(QPainter& painter, const DrawItem& item)
{
    // Setting a font makes the painter look its font engine up again (under a lock that
    // every drawing thread shares): a page's texts mostly share one font, set once. A text
    // not laid out by a report is drawn as a page font too, so that no drawing on a printer
    // changes how a window's text of the same family and size is drawn.
    const QFont font = pageFont(item.font);
    if (painter.font() != font)
        painter.setFont(font);
    painter.setPen(item.color);
}

void drawText(QPainter& painter, const DrawItem& item)
{
    if (item.background.isValid())
        painter.fillRect(item.rect, item.background);
    if (item.text.isEmpty())
        return;
    setTextStyle(painter, item);
    int flags = int(item.alignment);
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(item.rect, flags, item.text);
}

} // namespace

// A text laid out as QPainter::drawText(rect, flags, text) lays it out, kept for the next
// item with the same text, font, flags and box size: the numbers of a card repeat on every
// frame and page, and laying a text out costs more than drawing it. Only plain texts are
// kept (no tabs, breaks, spaces or mnemonics; no decorations; not right-to-left), for which
// drawing the kept lines is exactly what drawText draws.
struct TextLayouts::Data
{
    struct Key
    {
        QFont font;
        int flags;
        QSizeF size;
        QString text;
        bool operator==(const Key& o) const
        {
            return flags == o.flags && size == o.size && text == o.text && font == o.font;
        }
    };
    struct Laid
    {
        std::shared_ptr<QTextLayout> layout;
        double width = 0;  // of the widest line
        double height = 0; // of the lines with the leading between them
    };
    friend size_t qHash(const Key& k, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, k.text, k.flags, k.size.width(), k.size.height(), k.font);
    }
    QHash<Key, Laid> laid;
};

TextLayouts::TextLayouts() : d(std::make_unique<Data>()) {}
TextLayouts::~TextLayouts() = default;

namespace {

constexpr int kKeptFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop |
                           Qt::AlignBottom | Qt::AlignVCenter | Qt::TextWordWrap;
constexpr int kMostKeptTexts = 4096;

bool isPlainText(const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u <= 0x20 || u == '&' || u == 0x9c || u >= 0x0590)
            return false;
    }
    return true;
}

void drawText(QPainter& painter, const DrawItem& item, TextLayouts::Data& kept)
{
    int flags = int(item.alignment);
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    if ((flags & ~kKeptFlags) != 0 || !isPlainText(item.text) || item.font.underline() ||
        item.font.overline() || item.font.strikeOut() || painter.layoutDirection() == Qt::RightToLeft) {
        drawText(painter, item);
        return;
    }
    if (item.background.isValid())
        painter.fillRect(item.rect, item.background);
    setTextStyle(painter, item);
    const QRectF r = item.rect;
    TextLayouts::Data::Key key{item.font, flags, r.size(), item.text};
    auto it = kept.laid.find(key);
    if (it == kept.laid.end()) {
        if (kept.laid.size() >= kMostKeptTexts)
            kept.laid.clear();
        TextLayouts::Data::Laid laid;
        const QFont font = painter.font();
        laid.layout = std::make_shared<QTextLayout>(item.text, font);
        QTextLayout& layout = *laid.layout;
        QTextOption option = layout.textOption();
        option.setTextDirection(painter.layoutDirection());
        option.setAlignment(Qt::AlignLeft);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        const bool wordWrap = flags & Qt::TextWordWrap;
        const double lineWidth = wordWrap ? qMax<qreal>(0, r.width()) : 0x01000000;
        const double leading = QFontMetricsF(font).leading();
        double height = -leading;
        double width = 0;
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(lineWidth);
            height += leading;
            // Lines stand on whole pixels.
            height = std::ceil(height);
            line.setPosition(QPointF(0., height));
            height += line.ascent() + line.descent();
            width = qMax(width, line.naturalTextWidth());
            if (height >= r.height())
                break;
        }
        layout.endLayout();
        laid.width = width;
        laid.height = height;
        it = kept.laid.insert(key, std::move(laid));
    }
    const TextLayouts::Data::Laid& laid = *it;
    double yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = r.height() - laid.height;
    else if (flags & Qt::AlignVCenter)
        yoff = (r.height() - laid.height) / 2;
    double xoff = 0;
    if (flags & Qt::AlignRight)
        xoff = r.width() - laid.width;
    else if (flags & Qt::AlignHCenter)
        xoff = (r.width() - laid.width) / 2;
    const QRectF bounds(r.x() + xoff, r.y() + yoff, laid.width, laid.height);
    const bool clip = !r.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    for (int i = 0; i < laid.layout->lineCount(); ++i) {
        const QTextLine line = laid.layout->lineAt(i);
        const double advance = line.horizontalAdvance();
        xoff = 0;
        if (flags & Qt::AlignRight)
            xoff = r.width() - advance;
        else if (flags & Qt::AlignHCenter)
            xoff = (r.width() - advance) / 2;
        line.draw(&painter, QPointF(r.x() + xoff, r.y() + yoff));
    }
    if (clip)
        painter.restore();
}

void drawPicture(QPainter& painter, const DrawItem& item)
{
    if (item.image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (item.stretch) {
        painter.drawImage(item.rect, item.image);
    } else {
        // Natural size (one image pixel per page pixel, or per device pixel of a picture
        // drawn at a higher resolution), centred in the box or from its top-left corner;
        // what overhangs the box is cut off.
        const QSizeF natural(item.image.deviceIndependentSize());
        const QRectF target(item.topLeft
                                ? item.rect.topLeft()
                                : item.rect.center() - QPointF(natural.width() / 2, natural.height() / 2),
                            natural);
        painter.setClipRect(item.rect, Qt::IntersectClip);
        painter.drawImage(target, item.image);
    }
    painter.restore();
}

void drawShape(QPainter& painter, const DrawItem& item)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const DrawArt& art = item.artOrDefault();
    painter.setPen(art.pen);
    painter.setBrush(art.brush);
    if (item.kind == ElementKind::Line) {
        const QRectF r = item.rect;
        if (art.direction == LineDirection::Horizontal)
            painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        else
            painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    } else {
        // The stroke stays inside the box.
        const double half = art.pen.style() == Qt::NoPen ? 0.0 : art.pen.widthF() / 2;
        const QRectF r = item.rect.adjusted(half, half, -half, -half);
        switch (art.shape) {
        case ShapeKind::Rectangle:
            painter.drawRect(r);
            break;
        case ShapeKind::RoundedRectangle: {
            const double radius = qMin(r.width(), r.height()) / 8;
            painter.drawRoundedRect(r, radius, radius);
            break;
        }
        case ShapeKind::Ellipse:
            painter.drawEllipse(r);
            break;
        }
    }
    painter.restore();
}

void drawBarcode(QPainter& painter, const DrawItem& item)
{
    const std::vector<bool> bars = interleaved2of5Modules(item.text);
    if (bars.empty())
        return;
    const QTransform t = painter.worldTransform();
    const int module = qMax(1, int(std::floor(item.moduleWidth * t.m11() + 1e-6)));
    const QPoint origin = devicePoint(t, item.rect.topLeft() + QPointF(item.barLeft, item.barTop));
    const double barHeight = item.barHeight > 0 ? item.barHeight : item.rect.height() - item.barTop;
    const int height = qMax(1, int(std::lround(barHeight * t.m22())));

    QVector<QRect> rects;
    std::size_t i = 0;
    while (i < bars.size()) {
        if (!bars[i]) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < bars.size() && bars[j])
            ++j;
        rects.append(QRect(origin.x() + int(i) * module, origin.y(), int(j - i) * module, height));
        i = j;
    }
    fillDeviceRects(painter, rects, item.color);
}

void drawQrCode(QPainter& painter, const DrawItem& item)
{
    const QrMatrix qr = qrMatrix(item.text);
    if (qr.size == 0)
        return;
    const QTransform t = painter.worldTransform();
    const double width = item.rect.width() * t.m11();
    const double height = item.rect.height() * t.m22();
    const int side = int(std::floor(qMin(width, height) + 1e-6));
    // In a box that is not square the code keeps to the top-left corner, or to the middle
    // of the box in the directions its alignment centres.
    QPoint origin = devicePoint(t, item.rect.topLeft());
    if (item.alignment & Qt::AlignHCenter)
        origin.rx() += int(std::floor((width - side) / 2));
    if (item.alignment & Qt::AlignVCenter)
        origin.ry() += int(std::floor((height - side) / 2));
    const int span = qr.size + 2 * kQrQuietModules;
    const int wholeModule = qMax(1, side / span);
    // On a coarse device (a 96-dpi card image) whole-pixel modules can leave the code a
    // quarter smaller than its box. There the modules take the fractional width that fills
    // the box, each edge on the nearest whole pixel, so that the code keeps its size and its
    // edges stay sharp (modules differ by one pixel at most, which scanners take).
    const double module = wholeModule < 8 ? qMax(1.0, double(side) / span) : double(wholeModule);
    const double offset = std::floor((side - module * qr.size) / 2);
    const auto edge = [&](int k) { return int(std::lround(offset + k * module)); };
    // The code is an opaque square, so that no art below it disturbs a scanner; the
    // modules sit in its middle with a quiet zone around them.
    painter.save();
    painter.resetTransform();
    painter.fillRect(QRect(origin, QSize(side, side)), Qt::white);
    painter.restore();

    QVector<QRect> rects;
    for (int y = 0; y < qr.size; ++y) {
        int x = 0;
        while (x < qr.size) {
            if (!qr.dark(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < qr.size && qr.dark(end, y))
                ++end;
            rects.append(QRect(origin.x() + edge(x), origin.y() + edge(y), edge(end) - edge(x),
                               edge(y + 1) - edge(y)));
            x = end;
        }
    }
    fillDeviceRects(painter, rects, item.color);
}

} // namespace

void drawItem(QPainter& painter, const DrawItem& item)
{
    switch (item.kind) {
    case ElementKind::DataText:
    case ElementKind::Label:
    case ElementKind::PageNumber:
        drawText(painter, item);
        break;
    case ElementKind::Picture:
        drawPicture(painter, item);
        break;
    case ElementKind::Shape:
    case ElementKind::Line:
        drawShape(painter, item);
        break;
    case ElementKind::Barcode:
        drawBarcode(painter, item);
        break;
    case ElementKind::QrCode:
        drawQrCode(painter, item);
        break;
    case ElementKind::RichText:
        drawRichText(painter, item.rect, item.text);
        break;
    }
}

void drawPage(QPainter& painter, const PreparedPage& page)
{
    TextLayouts layouts;
    drawPage(painter, page, layouts);
}

void drawPage(QPainter& painter, const PreparedPage& page, TextLayouts& layouts)
{
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(page.sizePx)));
    for (const DrawItem& item : page.items) {
        switch (item.kind) {
        case ElementKind::DataText:
        case ElementKind::Label:
        case ElementKind::PageNumber:
            if (!item.text.isEmpty())
                drawText(painter, item, *layouts.d);
            else if (item.background.isValid())
                painter.fillRect(item.rect, item.background);
            break;
        default:
            drawItem(painter, item);
            break;
        }
    }
    painter.restore();
}

} // namespace report
