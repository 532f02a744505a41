#include "report/pagepainter.h"

#include "report/symbols.h"

#include <QPainter>
#include <QVector>
#include <cmath>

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

void drawText(QPainter& painter, const DrawItem& item)
{
    if (item.background.isValid())
        painter.fillRect(item.rect, item.background);
    if (item.text.isEmpty())
        return;
    painter.setFont(item.font);
    painter.setPen(item.color);
    int flags = int(item.alignment);
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(item.rect, flags, item.text);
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
        // Natural size (one image pixel per page pixel), centred in the box or from its
        // top-left corner; what overhangs the box is cut off.
        const QSizeF natural(item.image.size());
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
    painter.setPen(item.pen);
    painter.setBrush(item.brush);
    if (item.kind == ElementKind::Line) {
        const QRectF r = item.rect;
        if (item.direction == LineDirection::Horizontal)
            painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        else
            painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    } else {
        // The stroke stays inside the box.
        const double half = item.pen.style() == Qt::NoPen ? 0.0 : item.pen.widthF() / 2;
        const QRectF r = item.rect.adjusted(half, half, -half, -half);
        switch (item.shape) {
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
    const int module = qMax(1, side / span);
    // The code is an opaque square, so that no art below it disturbs a scanner; the
    // modules sit in its middle with a quiet zone around them.
    const int offset = (side - module * qr.size) / 2;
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
            rects.append(QRect(origin.x() + offset + x * module, origin.y() + offset + y * module,
                               (end - x) * module, module));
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
    }
}

void drawPage(QPainter& painter, const PreparedPage& page)
{
    painter.save();
    painter.setClipRect(QRectF(QPointF(0, 0), QSizeF(page.sizePx)));
    for (const DrawItem& item : page.items)
        drawItem(painter, item);
    painter.restore();
}

} // namespace report
