/*
 * Contains the design surface's painted helpers: rulers, the half-centimetre grid, barcode and QR
 * samples, and a spin box with reversible arrows. Distances use 38 pixels per centimetre.
 * SymbolSample builds a report DrawItem and hands it to the report painter, so a sample is drawn
 * by the same routine as the print.
 */
#include "designer/designerwidgets.h"

#include "report/pagepainter.h"

#include <QPainter>

namespace designer {

namespace {

constexpr int kCentimetre = 38;
constexpr int kHalf = 19;
// The grid's colour (Windows value 15593454).
const QColor kGridColour(0xEE, 0xEE, 0xED);

} // namespace

RulerStrip::RulerStrip(QWidget* parent) : QWidget(parent)
{
    // The strip fills its whole rectangle itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RulerStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xF2, 0xF2, 0xF2));
    p.setPen(Qt::black);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    p.setFont(f);
    const bool horizontal = width() >= height();
    const int length = horizontal ? width() : height();
    const int thickness = horizontal ? height() : width();
    // Example: a 200-pixel-wide strip gets long ticks at 0, 38, …, 190, labelled 0 to 5.
    for (int pos = 0, n = 0; pos <= length; pos += kCentimetre, ++n) {
        if (horizontal) {
            p.drawLine(pos, thickness - 18, pos, thickness);
            p.drawText(pos + 2, 9, QString::number(n));
        } else {
            p.drawLine(thickness - 18, pos, thickness, pos);
            p.drawText(1, pos + 10, QString::number(n));
        }
    }
    // Half-centimetre ticks start at 19 and are 10 pixels long, against 18 for whole centimetres.
    for (int pos = kHalf; pos <= length; pos += kCentimetre) {
        if (horizontal)
            p.drawLine(pos, thickness - 10, pos, thickness);
        else
            p.drawLine(thickness - 10, pos, thickness, pos);
    }
}

PageGrid::PageGrid(QWidget* parent) : QWidget(parent)
{
    // The grid lies over the page's elements, so clicks and drags go through to them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PageGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(kGridColour);
    // 58 vertical lines from x 38, 1120 long; 58 horizontal ones from y 37, 1112 long.
    for (int k = 0; k < 58; ++k)
        p.drawLine(38 + kHalf * k, 18, 38 + kHalf * k, 18 + 1120);
    for (int k = 0; k < 58; ++k) {
        // Integer division spreads 57 gaps over 1080 pixels, about 18.9 each. The last line lands
        // at y 1117.
        const int y = 37 + (k * 1080) / 57;
        p.drawLine(21, y, 21 + 1112, y);
    }
}

SymbolSample::SymbolSample(QWidget* parent) : QWidget(parent) {}

void SymbolSample::setSymbol(Kind kind, const QString& value)
{
    m_kind = kind;
    m_value = value;
    update();
}

report::DrawItem SymbolSample::drawItem() const
{
    report::DrawItem item;
    item.kind = m_kind == Kind::Barcode ? report::ElementKind::Barcode : report::ElementKind::QrCode;
    item.name = objectName();
    // The whole widget is the symbol's box and its visible part. A resize of the sample therefore
    // resizes the symbol.
    item.rect = QRectF(QPointF(0, 0), QSizeF(size()));
    item.visible = item.rect;
    item.text = m_value;
    item.color = Qt::black;
    // Only a barcode gets the bar settings, and a QR code keeps the DrawItem's defaults for them.
    if (m_kind == Kind::Barcode) {
        item.barLeft = kBarLeft;
        item.barHeight = height();
        item.moduleWidth = 1;
    }
    return item;
}

void SymbolSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    report::drawItem(painter, drawItem());
}

UpDownSpin::UpDownSpin(QWidget* parent) : QSpinBox(parent) {}

void UpDownSpin::stepBy(int steps)
{
    // Arrow buttons, arrow keys and the wheel all reach stepBy, so inverting here reverses every
    // one of them.
    QSpinBox::stepBy(m_inverted ? -steps : steps);
}

} // namespace designer
