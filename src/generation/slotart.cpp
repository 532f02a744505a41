#include "generation/slotart.h"

#include "common/pageartgeometry.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace generation {

namespace {

// For each position of a run of `target` pixels, the source position in a run of `source`
// pixels whose first `head` and last `tail` pixels are kept at both ends, the middle cut
// from its centre or continued in mirror.
QList<int> spanMap(int source, int target, int head, int tail)
{
    head = std::clamp(head, 0, source / 2);
    tail = std::clamp(tail, 0, source / 2);
    head = std::min(head, target / 2);
    tail = std::min(tail, target - head);
    QList<int> map(target);
    for (int i = 0; i < head; ++i)
        map[i] = i;
    for (int i = 0; i < tail; ++i)
        map[target - tail + i] = source - tail + i;
    const int middle = source - head - tail;
    const int wanted = target - head - tail;
    for (int i = 0; i < wanted; ++i) {
        if (middle <= 0) {
            map[head + i] = std::min(head, source - 1);
            continue;
        }
        // The centres of the two middles meet; outwards the source reflects at its ends.
        const double offset = i - (wanted - 1) / 2.0 + (middle - 1) / 2.0;
        qint64 q = qint64(std::floor(offset + 0.5));
        const qint64 period = 2 * qint64(middle);
        q %= period;
        if (q < 0)
            q += period;
        if (q >= middle)
            q = period - 1 - q;
        map[head + i] = head + int(q);
    }
    return map;
}

QImage remapped(const QImage& source, const QSize& size, int left, int top, int right, int bottom)
{
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    const QList<int> xs = spanMap(src.width(), size.width(), left, right);
    const QList<int> ys = spanMap(src.height(), size.height(), top, bottom);
    QImage out(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(ys[y]));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = in[xs[x]];
    }
    out.setDotsPerMeterX(src.dotsPerMeterX());
    out.setDotsPerMeterY(src.dotsPerMeterY());
    return out;
}

} // namespace

QImage headerForSlot(const QImage& art, const QSizeF& slot)
{
    if (art.isNull() || slot.isEmpty())
        return art;
    const double perPixel = art.height() / slot.height();
    const int width = std::max(1, qRound(slot.width() * perPixel));
    const int ends = qRound(art.height() * common::kHeaderEndWidth / common::kHeaderArtHeight);
    const int middle = art.width() - 2 * ends;
    const int wanted = width - 2 * ends;
    if (middle <= 0 || wanted <= 0)
        return remapped(art, QSize(width, art.height()), ends, 0, ends, 0);
    // The middle repeats across: whole repeats are taken out of it or put into it, so that
    // no join shows, and the few pixels left over are spread over the whole middle.
    const double repeat = common::kHeaderRepeat * art.height() / common::kHeaderArtHeight;
    const int extra = qRound((wanted - middle) / repeat);
    const int made = std::max(1, middle + qRound(extra * repeat));
    const int split = middle / 2;
    const QImage src = art.convertToFormat(QImage::Format_RGB32);
    QList<int> xs(width);
    for (int i = 0; i < ends; ++i) {
        xs[i] = i;
        xs[width - ends + i] = art.width() - ends + i;
    }
    for (int i = 0; i < wanted; ++i) {
        // Where in the made middle this pixel falls, and where the made middle takes it from.
        const int j = std::min(made - 1, int(double(i) * made / wanted));
        int from;
        if (j < split)
            from = j;
        else if (extra > 0 && j < split + qRound(extra * repeat))
            from = split - qRound(repeat) + int(std::fmod(j - split, repeat));
        else
            from = j - qRound(extra * repeat);
        xs[ends + i] = ends + std::clamp(from, 0, middle - 1);
    }
    QImage out(width, src.height(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = in[xs[x]];
    }
    out.setDotsPerMeterX(src.dotsPerMeterX());
    out.setDotsPerMeterY(src.dotsPerMeterY());
    return out;
}

QImage borderForSlot(const QImage& art, const QSizeF& slot)
{
    if (art.isNull() || slot.isEmpty())
        return art;
    const double artPerDesign = art.width() / common::kBorderArtWidth;
    const double frameScale = std::min(1.0, slot.width() / common::kBorderArtWidth);
    const double perPixel = artPerDesign / frameScale;
    const QSize size(qRound(slot.width() * perPixel), qRound(slot.height() * perPixel));
    const int keep = qRound(common::kBorderKeep * artPerDesign);
    return remapped(art, size, keep, keep, keep, qRound(common::kBorderKeepBottom * artPerDesign));
}

QRectF coverPlacement(const QRectF& block, const common::CardModel& model, bool ownSize)
{
    const QSizeF design = common::coverLayout(model).size;
    if (ownSize)
        return QRectF(block.topLeft(), design);
    const double k = std::min(block.width() / design.width(), block.height() / design.height());
    const QSizeF size = design * k;
    // Centred across, at the top of the block: the room left, if any, falls between the
    // cover and the prize under it.
    return QRectF(QPointF(block.center().x() - size.width() / 2, block.top()), size);
}

QImage coverForSlot(const QImage& art, const QSizeF& slot, const common::CardModel& model)
{
    if (art.isNull() || slot.isEmpty())
        return art;
    const QSizeF design = common::coverLayout(model).size;
    const double perPixel = std::max(1.0, art.width() / design.width());
    QImage out(qCeil(slot.width() * perPixel), qCeil(slot.height() * perPixel), QImage::Format_RGB32);
    out.setDotsPerMeterX(art.dotsPerMeterX());
    out.setDotsPerMeterY(art.dotsPerMeterY());
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(out.width() / slot.width(), out.height() / slot.height());
    p.drawImage(coverPlacement(QRectF(QPointF(0, 0), slot), model, false), art);
    return out;
}

QImage coverAtOwnSize(const QImage& art, const common::CardModel& model)
{
    QImage out = art;
    if (!out.isNull())
        out.setDevicePixelRatio(std::max(1.0, art.width() / common::coverLayout(model).size.width()));
    return out;
}

} // namespace generation
