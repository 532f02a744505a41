#pragma once

#include "report/preparedreport.h"

#include <QSpinBox>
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

// A sample of a card's barcode or QR code on the design surface or in a panel, drawn by the
// report layer exactly as the print draws the symbol: interleaved 2 of 5 bars one pixel per
// narrow module, starting 2 pixels in and as high as the sample, no caption; a QR code as
// an opaque square with its quiet zone, filling the sample's smaller side.
class SymbolSample : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Barcode, QrCode };

    explicit SymbolSample(QWidget* parent = nullptr);

    void setSymbol(Kind kind, const QString& value);
    Kind kind() const { return m_kind; }
    QString value() const { return m_value; }
    // What is drawn, in the sample's own pixels.
    report::DrawItem drawItem() const;

    // The print's barcode: bars from this many pixels in.
    static constexpr double kBarLeft = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind = Kind::Barcode;
    QString m_value = QStringLiteral("000001");
};

// A spin button whose arrows can be inverted: on a vertical position the up arrow lowers the
// number, so that the element moves up the page.
class UpDownSpin : public QSpinBox
{
    Q_OBJECT
    Q_PROPERTY(bool inverted READ inverted WRITE setInverted)
public:
    explicit UpDownSpin(QWidget* parent = nullptr);
    bool inverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    void stepBy(int steps) override;

private:
    bool m_inverted = false;
};

} // namespace designer
