/*
 * Provides widgets that lie over the main window's board. Hotspot and MenuLabel turn a press and a
 * release inside them into signals, and RoundedShape paints a black rounded box and reports mouse
 * moves. Presses are accepted, so a release made outside the widget's rectangle emits nothing.
 */
#include "shell/hotspot.h"

#include <QMouseEvent>
#include <QPainter>

namespace shell {

Hotspot::Hotspot(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    // The board shows through the label.
    setAttribute(Qt::WA_TranslucentBackground);
}

Hotspot::Hotspot(const QString& name, const QRect& geometry, QWidget* parent) : Hotspot(parent)
{
    setObjectName(name);
    setGeometry(geometry);
}

void Hotspot::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void Hotspot::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Any button released inside gives mouseUp; only the left one also gives clicked.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside)
        Q_EMIT mouseUp(event->button());
    if (inside && event->button() == Qt::LeftButton)
        Q_EMIT clicked();
}

MenuLabel::MenuLabel(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Moves are reported even with no button held.
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(14);
    f.setBold(true);
    setFont(f);
}

void MenuLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void MenuLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void MenuLabel::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT mouseMoved();
    QLabel::mouseMoveEvent(event);
}

RoundedShape::RoundedShape(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    // Mouse events stop here instead of reaching the parent.
    setAttribute(Qt::WA_NoMousePropagation);
}

void RoundedShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::black);
    // The half-pixel inset keeps the one-pixel pen inside the widget; the corners have a radius of
    // 8.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void RoundedShape::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT mouseMoved();
    QWidget::mouseMoveEvent(event);
}

} // namespace shell
