#pragma once

#include <QWidget>

namespace designer {

// The rulers beside the design surface: a long tick and the centimetre number every 38
// pixels, a short tick at every half centimetre. Horizontal when wider than high.
class RulerStrip : public QWidget
{
    Q_OBJECT
public:
    explicit RulerStrip(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The light grid of half-centimetre squares over the page. It lets every mouse event
// through to what lies under it.
class PageGrid : public QWidget
{
    Q_OBJECT
public:
    explicit PageGrid(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace designer
