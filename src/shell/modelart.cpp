/*
 * Draws sample bingo cards for the card models: a full picture with sample numbers and a caption
 * for choosing a model, a blank frame image, and the rectangle of one cell of that frame. All
 * three share one geometry: a coloured header of BINGO letters taking kHeaderHeight/250 of the
 * card's height, five equal columns, and the model's row count from common::CardModel. The
 * 24-number model keeps its centre cell free, and rowOfNumber skips that cell when placing column
 * 3's numbers.
 */
#include "shell/modelart.h"

#include "common/cardmodel.h"

#include <QLinearGradient>
#include <QPainter>

namespace shell::modelart {

namespace {

// Falls back to 5 rows, so a count that is no model still draws a full grid.
int rowsOf(int model)
{
    const common::CardModel* m = common::CardModel::find(model);
    return m ? m->rows : 5;
}

// Each model gets its own header colour; any other count draws in grey.
QColor modelColour(int model)
{
    switch (model) {
    case 15:
        return QColor(0x00, 0x89, 0x7b);
    case 20:
        return QColor(0x1e, 0x88, 0xe5);
    case 24:
        return QColor(0x8e, 0x24, 0xaa);
    case 25:
        return QColor(0xe5, 0x39, 0x35);
    case 10:
        return QColor(0xf5, 0x7c, 0x00);
    default:
        return QColor(0x60, 0x60, 0x60);
    }
}

void drawFrame(QPainter& p, int model, const QRectF& r, bool withNumbers)
{
    const int rows = rowsOf(model);
    // The header's share of the height is kHeaderHeight/250, so it scales with the card's size.
    const double header = r.height() * (kHeaderHeight / 250.0);
    const QColor colour = modelColour(model);
    p.setPen(QPen(colour.darker(130), 2));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), header));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(int(header * 0.7));
    p.setFont(f);
    p.setPen(Qt::white);
    const double cw = r.width() / 5;
    const QString letters = QStringLiteral("BINGO");
    for (int c = 0; c < 5; ++c)
        p.drawText(QRectF(r.left() + c * cw, r.top(), cw, header), Qt::AlignCenter, letters.mid(c, 1));
    const double ch = (r.height() - header) / rows;
    p.setPen(QPen(colour.lighter(120), 1));
    for (int c = 1; c < 5; ++c)
        p.drawLine(QPointF(r.left() + c * cw, r.top() + header), QPointF(r.left() + c * cw, r.bottom()));
    for (int row = 1; row < rows; ++row)
        p.drawLine(QPointF(r.left(), r.top() + header + row * ch),
                   QPointF(r.right(), r.top() + header + row * ch));
    // Only the 24 model gets the free cell, at row and column index 2, shaded lighter with LIVRE
    // written in it.
    if (model == 24) {
        const QRectF centre(r.left() + 2 * cw, r.top() + header + 2 * ch, cw, ch);
        p.setPen(Qt::NoPen);
        p.setBrush(colour.lighter(170));
        p.drawRect(centre.adjusted(1, 1, -1, -1));
        QFont small = f;
        small.setPixelSize(qMax(6, int(ch * 0.3)));
        p.setFont(small);
        p.setPen(colour.darker(130));
        p.drawText(centre, Qt::AlignCenter, QStringLiteral("LIVRE"));
    }
    // cardFrame asks for no numbers and stops here, after the grid and free cell.
    if (!withNumbers)
        return;
    const common::CardModel* m = common::CardModel::find(model);
    if (!m)
        return;
    QFont nf(QStringLiteral("Liberation Sans"));
    nf.setBold(true);
    // The number size is the smaller of 55% of the row height and 42% of the column width, never
    // under 6 pixels.
    nf.setPixelSize(qMax(6, int(qMin(ch * 0.55, cw * 0.42))));
    p.setFont(nf);
    p.setPen(QColor(0x21, 0x21, 0x21));
    for (int c = 1; c <= 5; ++c) {
        const common::ColumnRange range = m->columnRange(c);
        const int count = m->perColumn.at(c - 1);
        for (int i = 0; i < count; ++i) {
            // A fixed spread of numbers through the column's range, so the sample reads true.
            const int number = range.low + (i * 3 + c) % (range.high - range.low + 1);
            const int row = rowOfNumber(model, c, i);
            p.drawText(QRectF(r.left() + (c - 1) * cw, r.top() + header + row * ch, cw, ch), Qt::AlignCenter,
                       QString::number(number));
        }
    }
}

} // namespace

int rowOfNumber(int model, int column, int index)
{
    // In the 24 model, column 3's indices from 2 up move down one row past the free cell at row 2,
    // so index 2 lands on row 3.
    if (model == 24 && column == 3 && index >= 2)
        return index + 1;
    return index;
}

QPixmap modelPicture(int model, const QSize& size)
{
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double captionHeight = 22;
    // The card keeps a 3-pixel margin and leaves room below for the 22-pixel caption; a 200x300
    // size gives a 194x270 card.
    const QRectF card(3, 3, size.width() - 6, size.height() - captionHeight - 8);
    drawFrame(p, model, card, true);
    const common::CardModel* m = common::CardModel::find(model);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(16);
    p.setFont(f);
    p.setPen(QColor(0x10, 0x20, 0x40));
    p.drawText(QRectF(0, size.height() - captionHeight - 2, size.width(), captionHeight), Qt::AlignCenter,
               m ? m->displayName : QString());
    return pix;
}

QImage cardFrame(int model, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Filled white rather than transparent, so the frame image has an opaque background.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawFrame(p, model, QRectF(1, 1, size.width() - 2, size.height() - 2), false);
    return image;
}

QRectF cardCell(int model, const QSize& size, int row, int column)
{
    // Repeats cardFrame's 1-pixel inset and header share, so the cell lines up with the drawn
    // grid; row counts from 0, column from 1.
    const QRectF r(1, 1, size.width() - 2, size.height() - 2);
    const double header = r.height() * (kHeaderHeight / 250.0);
    const double cw = r.width() / 5;
    const double ch = (r.height() - header) / rowsOf(model);
    return QRectF(r.left() + (column - 1) * cw, r.top() + header + row * ch, cw, ch);
}

} // namespace shell::modelart
