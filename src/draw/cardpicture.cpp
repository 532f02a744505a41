/*
 * Paints a card grid with QPainter and places one centred label over each number cell. The
 * constructor and paintEvent both locate cells through cellPosition and cellRect, so labels and
 * squares share one geometry. m_model is held by reference and must outlive the widget.
 */
#include "draw/cardpicture.h"

#include "draw/cardcheck.h"

#include <QPainter>
#include <QPainterPath>

namespace draw {

CardPicture::CardPicture(const common::CardModel& model, const Look& look, const QString& prefix,
                         QWidget* parent)
    : QWidget(parent), m_model(model), m_look(look)
{
    resize(pictureSize());
    for (int i = 1; i <= model.numbers; ++i) {
        // Labels are children of the picture, start as a grey "00" and have a transparent
        // background so the painted square shows through.
        auto* label = new QLabel(QStringLiteral("00"), this);
        label->setObjectName(prefix + QString::number(i));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(
            QStringLiteral("color: rgb(192,192,192); font: bold %1px \"Arial\"; background: transparent;")
                .arg(look.fontPixels));
        const QPoint pos = cellPosition(model, i);
        const QRect r = cellRect(pos.x(), pos.y());
        // A label-sized box centred on the cell square; with the defaults, 26x25 inside a 38x28
        // square.
        label->setGeometry(QRect(0, 0, look.labelWidth, look.labelHeight)
                               .translated(r.center() - QPoint(look.labelWidth / 2, look.labelHeight / 2)));
        m_cells << label;
    }
}

QSize CardPicture::pictureSize() const
{
    // With the default look and 5 rows: 5*42+4 = 214 wide and 26+5*32+6 = 192 high.
    return {5 * m_look.cellWidth + 4, m_look.headerHeight + m_model.rows * m_look.cellHeight + 6};
}

QRect CardPicture::cellRect(int column, int row) const
{
    // Each square sits 2 pixels inside its column and row, after a 2-pixel outer margin: column 1,
    // row 1 with the defaults is at (4, 30), 38x28.
    return {2 + (column - 1) * m_look.cellWidth + 2,
            m_look.headerHeight + 2 + (row - 1) * m_look.cellHeight + 2, m_look.cellWidth - 4,
            m_look.cellHeight - 4};
}

void CardPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_look.card);
    p.drawRoundedRect(rect(), 6, 6);
    p.setBrush(m_look.header);
    p.drawRoundedRect(QRect(0, 0, width(), m_look.headerHeight), 6, 6);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    // Letters are sized to the header bar: 20 pixels with the default height.
    f.setPixelSize(m_look.headerHeight - 6);
    p.setFont(f);
    p.setPen(m_look.letters);
    const QString letters = QStringLiteral("BINGO");
    for (int c = 0; c < 5; ++c)
        p.drawText(QRect(2 + c * m_look.cellWidth, 0, m_look.cellWidth, m_look.headerHeight), Qt::AlignCenter,
                   letters.mid(c, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(m_look.cell);
    for (int i = 1; i <= m_model.numbers; ++i) {
        const QPoint pos = cellPosition(m_model, i);
        p.drawRoundedRect(cellRect(pos.x(), pos.y()), 5, 5);
    }
    if (m_model.numbers == 24) {
        // The free centre: a four-leaf clover.
        const QRect r = cellRect(3, 3);
        const QPointF c = r.center();
        // A quarter of the shorter side: 7 with the default 38x28 square. The four circles sit
        // diagonally around the centre, with a stem drawn below them.
        const qreal s = qMin(r.width(), r.height()) / 4.0;
        p.setBrush(m_look.clover);
        for (const QPointF d : {QPointF(-s, -s), QPointF(s, -s), QPointF(-s, s), QPointF(s, s)}) {
            QPainterPath leaf;
            leaf.addEllipse(c + d * 0.8, s * 1.05, s * 1.05);
            p.drawPath(leaf);
        }
        p.setPen(QPen(m_look.clover, 2));
        p.drawLine(c, c + QPointF(s * 0.6, s * 2.2));
    }
}

} // namespace draw
