#pragma once

#include <QLabel>
#include <QWidget>

namespace shell {

// A transparent, clickable area of the main window lying over the feature board, where the
// board shows a feature's icon or title. It reports a left click, like a button, and every
// button release (the login image switches user on the right button).
class Hotspot : public QLabel
{
    Q_OBJECT
public:
    // As a window's .ui file creates it; the file gives its name and geometry.
    explicit Hotspot(QWidget* parent = nullptr);
    Hotspot(const QString& name, const QRect& geometry, QWidget* parent);

Q_SIGNALS:
    void clicked();
    void mouseUp(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A text label that reports clicks and the mouse moving over it (the menu labels).
class MenuLabel : public QLabel
{
    Q_OBJECT
public:
    // A menu label's look (bold Arial, 17 pixels high, the hand pointer); a window's .ui
    // file gives its text and place.
    explicit MenuLabel(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();
    void mouseMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// A black rounded rectangle behind a menu label; it reports the mouse moving over it.
class RoundedShape : public QWidget
{
    Q_OBJECT
public:
    explicit RoundedShape(QWidget* parent = nullptr);

Q_SIGNALS:
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace shell
