/*
 * Paints every picture of the main window in code: the window background, the feature board, the
 * feature icons, the lock and close pictures and the small menu icons. features() is the layout
 * table that featureBoard() walks. Each entry's icon name picks a hue in iconHue() and a glyph in
 * glyph(), and its rectangles place the icon and the caption in the board's coordinates. Every
 * call paints a new pixmap from scratch, so the board repaints all its icons each time it is
 * built.
 */
#include "shell/mainwindow/mainboard.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace shell::mainboard {

namespace {

const QString kFamily = QStringLiteral("Liberation Sans");

// Sizes are set in pixels, not points, so text stays inside the fixed rectangles it is drawn into.
QFont font(int pixels, bool bold = false)
{
    QFont f(kFamily);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The tile colour of each icon: every feature keeps one hue on the board.
QColor iconHue(const QString& icon)
{
    static const QHash<QString, QColor> hues = {
        {QStringLiteral("cadastro"), QColor(0x1e, 0x88, 0xe5)},
        {QStringLiteral("gerar"), QColor(0x43, 0xa0, 0x47)},
        {QStringLiteral("confe"), QColor(0xfb, 0x8c, 0x00)},
        {QStringLiteral("validar"), QColor(0x00, 0x89, 0x7b)},
        {QStringLiteral("rifa"), QColor(0x8e, 0x24, 0xaa)},
        {QStringLiteral("ingresso"), QColor(0xd8, 0x1b, 0x60)},
        {QStringLiteral("vendedores"), QColor(0x3949ab)},
        {QStringLiteral("baixa"), QColor(0x6d, 0x4c, 0x41)},
        {QStringLiteral("sorteio"), QColor(0xe5, 0x39, 0x35)},
        {QStringLiteral("anota"), QColor(0xf9, 0xa8, 0x25)},
        {QStringLiteral("login"), QColor(0x54, 0x6e, 0x7a)},
    };
    // A name not in the table gets the fallback colour, so it still gets a tile, but glyph() draws
    // nothing on it.
    return hues.value(icon, QColor(0x60, 0x60, 0x60));
}

void tileBackground(QPainter& p, const QRectF& r, const QColor& hue)
{
    // Vertical gradient, lighter at the top of the tile and darker at the bottom.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, hue.lighter(135));
    g.setColorAt(1, hue.darker(140));
    p.setPen(QPen(hue.lighter(170), 1.5));
    p.setBrush(g);
    // The corner radius grows with the tile: the 72 px wide cadastro icon gets about 15.8 px.
    const double radius = r.width() * 0.22;
    // Inset by one pixel so the 1.5 px border is not cut at the pixmap's edge.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
    // A soft highlight over the upper half.
    QPainterPath shine;
    // The highlight runs from 3 px below the top down to half the height: on a 73 px tall icon its
    // bottom edge is at y 36.5.
    shine.addRoundedRect(r.adjusted(4, 3, -4, -r.height() * 0.5), radius * 0.8, radius * 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawPath(shine);
}

// Glyphs are drawn in a 100 x 100 box that the painter scales to the icon.
void glyph(QPainter& p, const QString& icon)
{
    const QColor white(0xff, 0xff, 0xff);
    const QColor ink(0x26, 0x32, 0x38);
    p.setRenderHint(QPainter::Antialiasing);
    if (icon == QLatin1String("cadastro")) {
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRoundedRect(QRectF(24, 18, 52, 66), 6, 6);
        p.setBrush(QColor(0x90, 0xa4, 0xae));
        p.drawRoundedRect(QRectF(38, 12, 24, 12), 4, 4);
        // The four ruled lines sit at y 36, 47, 58 and 69; the last one stops at x 52 instead of
        // 66.
        p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(34, 36 + i * 11), QPointF(i == 3 ? 52 : 66, 36 + i * 11));
    } else if (icon == QLatin1String("gerar")) {
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        // The sheet is drawn before the printer body, which starts at y 42 and covers the sheet's
        // lower edge. The output sheet at y 62 is drawn after the body, on top of it.
        p.drawRect(QRectF(30, 14, 40, 30));
        p.setPen(QPen(ink, 2));
        // Dividers at x 40, 50 and 60 and one across at y 29 split the sheet into cells.
        for (int i = 1; i < 4; ++i)
            p.drawLine(QPointF(30 + i * 10, 16), QPointF(30 + i * 10, 42));
        p.drawLine(QPointF(30, 29), QPointF(70, 29));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x26, 0x32, 0x38));
        p.drawRoundedRect(QRectF(16, 42, 68, 30), 6, 6);
        p.setBrush(white);
        p.drawRect(QRectF(28, 62, 44, 22));
        p.setBrush(QColor(0x76, 0xff, 0x03));
        p.drawEllipse(QRectF(72, 48, 6, 6));
    } else if (icon == QLatin1String("confe")) {
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRect(QRectF(16, 16, 50, 50));
        p.setPen(QPen(ink, 2));
        // Four lines each way at 10-unit steps split the 50-unit square into a 5 by 5 grid.
        for (int i = 1; i < 5; ++i) {
            p.drawLine(QPointF(16 + i * 10, 16), QPointF(16 + i * 10, 66));
            p.drawLine(QPointF(16, 16 + i * 10), QPointF(66, 16 + i * 10));
        }
        // The handle is drawn before the lens so the lens covers its inner end. The lens fill is
        // partly transparent so the grid shows through.
        p.setPen(QPen(QColor(0x26, 0x32, 0x38), 9, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(66, 66), QPointF(86, 86));
        p.setPen(QPen(ink, 6));
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawEllipse(QPointF(56, 56), 18, 18);
    } else if (icon == QLatin1String("validar")) {
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRoundedRect(QRectF(16, 22, 68, 52), 6, 6);
        p.setPen(QPen(QColor(0x00, 0x96, 0x88), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath check;
        check.moveTo(30, 48);
        check.lineTo(44, 62);
        check.lineTo(72, 32);
        p.drawPath(check);
    } else if (icon == QLatin1String("rifa") || icon == QLatin1String("ingresso")) {
        QPainterPath ticket;
        ticket.addRoundedRect(QRectF(12, 28, 76, 44), 5, 5);
        QPainterPath notch;
        notch.addEllipse(QPointF(12, 50), 7, 7);
        notch.addEllipse(QPointF(88, 50), 7, 7);
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        // Subtracting circles centred on the left and right edges cuts a half-circle notch into
        // each end of the ticket.
        p.drawPath(ticket.subtracted(notch));
        p.setPen(QPen(ink, 2, Qt::DashLine));
        p.drawLine(QPointF(34, 32), QPointF(34, 68));
        if (icon == QLatin1String("rifa")) {
            p.setPen(ink);
            p.setFont(font(22, true));
            p.drawText(QRectF(36, 28, 50, 44), Qt::AlignCenter, QStringLiteral("Nº"));
        } else {
            QPainterPath star;
            const QPointF c(61, 50);
            // Ten points alternate between radius 16 and 7 around (61,50), 36 degrees apart,
            // starting straight up. i = 0 gives (61,34), the top tip. The first point starts the
            // path and the rest extend it.
            for (int i = 0; i < 10; ++i) {
                const double r = i % 2 ? 7 : 16;
                const double a = -M_PI / 2 + i * M_PI / 5;
                const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
                i ? star.lineTo(pt) : star.moveTo(pt);
            }
            star.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xd8, 0x1b, 0x60));
            p.drawPath(star);
        }
    } else if (icon == QLatin1String("vendedores")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 170));
        // The back figure is half transparent and drawn first, so the front figure drawn after
        // overlaps it.
        p.drawEllipse(QPointF(66, 36), 12, 12);
        p.drawRoundedRect(QRectF(48, 52, 38, 30), 14, 14);
        p.setBrush(white);
        p.drawEllipse(QPointF(40, 38), 14, 14);
        p.drawRoundedRect(QRectF(18, 56, 44, 30), 16, 16);
    } else if (icon == QLatin1String("baixa")) {
        p.setPen(QPen(ink, 2));
        p.setBrush(white);
        // Two offset cards, the back one first. The arrow below them ends in a point at (50,90).
        p.drawRoundedRect(QRectF(26, 14, 48, 36), 4, 4);
        p.drawRoundedRect(QRectF(20, 20, 48, 36), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        QPainterPath arrow;
        arrow.moveTo(42, 56);
        arrow.lineTo(58, 56);
        arrow.lineTo(58, 70);
        arrow.lineTo(70, 70);
        arrow.lineTo(50, 90);
        arrow.lineTo(30, 70);
        arrow.lineTo(42, 70);
        arrow.closeSubpath();
        p.drawPath(arrow);
    } else if (icon == QLatin1String("sorteio")) {
        // The gradient's centre sits up and left of the ball's centre (50,50), so the lightest
        // spot falls toward the upper left.
        QRadialGradient ball(QPointF(42, 40), 44);
        ball.setColorAt(0, QColor(0xff, 0xff, 0xff));
        ball.setColorAt(1, QColor(0xcf, 0xd8, 0xdc));
        p.setPen(Qt::NoPen);
        p.setBrush(ball);
        p.drawEllipse(QPointF(50, 50), 36, 36);
        p.setBrush(QColor(0xe5, 0x39, 0x35));
        p.drawEllipse(QPointF(50, 50), 21, 21);
        p.setPen(white);
        p.setFont(font(22, true));
        // The label box is the 42-unit square around the inner disc of radius 21, so the number is
        // centred on it.
        p.drawText(QRectF(29, 29, 42, 42), Qt::AlignCenter, QStringLiteral("75"));
    } else if (icon == QLatin1String("anota")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xf9, 0xc4));
        p.drawRect(QRectF(18, 14, 56, 72));
        p.setPen(QPen(QColor(0x90, 0xa4, 0xae), 3));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(24, 30 + i * 11), QPointF(68, 30 + i * 11));
        p.setPen(QPen(ink, 8, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(56, 78), QPointF(86, 40));
        // The tip is drawn in another colour over the end of the pencil line, from (80,48) to
        // (86,40).
        p.setPen(QPen(QColor(0xff, 0x8a, 0x65), 8, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(80, 48), QPointF(86, 40));
    } else if (icon == QLatin1String("login")) {
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawEllipse(QPointF(38, 34), 15, 15);
        p.drawRoundedRect(QRectF(14, 54, 48, 32), 16, 16);
        p.setPen(QPen(QColor(0xff, 0xd5, 0x4f), 6));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles count in sixteenths of a degree, so 180 * 16 draws the upper half of the
        // ellipse as the shackle above the lock body.
        p.drawArc(QRectF(62, 28, 22, 26), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xd5, 0x4f));
        p.drawRoundedRect(QRectF(56, 44, 34, 30), 4, 4);
        p.setBrush(ink);
        p.drawEllipse(QPointF(73, 57), 4, 4);
    }
}

} // namespace

const QList<FeatureArt>& features()
{
    // Rectangles are in the feature board's coordinates, and each icon rectangle also sets the
    // size of its icon pixmap. The last two entries have no title, so featureBoard() draws their
    // captions at fixed spots instead.
    static const QList<FeatureArt> list = {
        {QStringLiteral("cadastro"),
         {48, 121, 72, 73},
         QStringLiteral("CADASTRO DO BINGO"),
         {136, 126, 132, 21},
         QStringLiteral("Evento, prêmios e modelo das cartelas")},
        {QStringLiteral("gerar"),
         {380, 121, 67, 64},
         QStringLiteral("GERAR / IMPRIMIR"),
         {464, 126, 132, 17},
         QStringLiteral("Banco de cartelas e impressão")},
        {QStringLiteral("confe"),
         {676, 117, 60, 60},
         QStringLiteral("CONFERÊNCIA"),
         {752, 120, 132, 25},
         QStringLiteral("Pontos das cartelas a cada pedra")},
        {QStringLiteral("validar"),
         {64, 243, 57, 56},
         QStringLiteral("VALIDAR CARTELAS"),
         {136, 242, 139, 16},
         QStringLiteral("Registro das cartelas vendidas")},
        {QStringLiteral("rifa"),
         {384, 235, 59, 59},
         QStringLiteral("RIFAS"),
         {455, 239, 140, 19},
         QStringLiteral("Números e bilhetes de rifa")},
        {QStringLiteral("ingresso"),
         {678, 239, 57, 56},
         QStringLiteral("INGRESSOS"),
         {744, 241, 143, 18},
         QStringLiteral("Ingressos e bilhetes de entrada")},
        {QStringLiteral("vendedores"),
         {61, 365, 59, 58},
         QStringLiteral("VENDEDORES"),
         {142, 367, 120, 18},
         QStringLiteral("Vendedores e entregas de lotes")},
        {QStringLiteral("baixa"),
         {383, 352, 59, 63},
         QStringLiteral("BAIXA DE CARTELAS"),
         {468, 358, 120, 18},
         QStringLiteral("Devoluções e acertos")},
        {QStringLiteral("sorteio"),
         {680, 359, 55, 53},
         QStringLiteral("SORTEIO"),
         {756, 359, 135, 18},
         QStringLiteral("Globo virtual e telão")},
        {QStringLiteral("anota"), {904, 516, 45, 41}, QString(), {}, QString()},
        {QStringLiteral("login"), {462, 482, 61, 56}, QString(), {}, QString()},
    };
    return list;
}

QPixmap featureIcon(const QString& icon, const QSize& size)
{
    QPixmap pix(size);
    // Filled transparent first so the corners outside the rounded tile stay see-through.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    tileBackground(p, QRectF(QPointF(0, 0), QSizeF(size)), iconHue(icon));
    // The tile is painted in pixels before scaling, and only the glyph is scaled. A 72 x 73 icon,
    // for example, gives factors 0.72 and 0.73.
    p.scale(size.width() / 100.0, size.height() / 100.0);
    glyph(p, icon);
    return pix;
}

QPixmap background(const QSize& size)
{
    QPixmap pix(size);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The second stop at 0.16 of the height puts most of the shade change in the top band; on a
    // 700 px tall pixmap that is within the first 112 px.
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x0d, 0x1b, 0x3e));
    g.setColorAt(0.16, QColor(0x06, 0x0c, 0x1c));
    g.setColorAt(1, QColor(0x00, 0x00, 0x00));
    p.fillRect(pix.rect(), g);

    // Three bingo balls and the product name in the top band.
    const QList<QPair<QColor, QString>> balls = {{QColor(0xe5, 0x39, 0x35), QStringLiteral("B")},
                                                 {QColor(0xfd, 0xd8, 0x35), QStringLiteral("I")},
                                                 {QColor(0x1e, 0x88, 0xe5), QStringLiteral("N")}};
    for (int i = 0; i < balls.size(); ++i) {
        // Ball centres are at x 52, 92 and 132 on y 46. Each gradient centre is shifted 6 px up
        // and left to give a highlight.
        const QPointF c(52 + i * 40, 46);
        QRadialGradient rg(c - QPointF(6, 6), 22);
        rg.setColorAt(0, balls.at(i).first.lighter(150));
        rg.setColorAt(1, balls.at(i).first.darker(120));
        p.setPen(Qt::NoPen);
        p.setBrush(rg);
        p.drawEllipse(c, 19, 19);
        p.setBrush(Qt::white);
        p.drawEllipse(c, 10, 10);
        p.setPen(QColor(0x21, 0x21, 0x21));
        p.setFont(font(13, true));
        p.drawText(QRectF(c.x() - 10, c.y() - 10, 20, 20), Qt::AlignCenter, balls.at(i).second);
    }
    p.setFont(font(34, true));
    p.setPen(Qt::white);
    p.drawText(QRectF(160, 14, 330, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VALTREMONIA"));
    p.setPen(QColor(0xff, 0xc1, 0x07));
    // Drawn in its own box and colour on the same 14 to 58 band as the name.
    p.drawText(QRectF(410, 14, 80, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("6.0"));
    p.setFont(font(14));
    p.setPen(QColor(0x80, 0xde, 0xea));
    p.drawText(QRectF(162, 58, 420, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Gerenciamento de Bingos e Eventos"));

    // A thin line between the top band and the board, and the frame of the status line.
    p.setPen(QPen(QColor(0x30, 0x4f, 0x8f), 1));
    // Both lines stop about 30 px from each side. The second is at a fixed y of 660, so on a
    // pixmap shorter than 661 px it is clipped away.
    p.drawLine(QPointF(29, 88), QPointF(size.width() - 31, 88));
    p.setPen(QPen(QColor(0x45, 0x45, 0x45), 1));
    p.drawLine(QPointF(29, 660), QPointF(size.width() - 31, 660));
    return pix;
}

QPixmap featureBoard(const QSize& size)
{
    QPixmap pix(size);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x13, 0x1f, 0x38));
    g.setColorAt(1, QColor(0x05, 0x08, 0x12));
    p.fillRect(pix.rect(), g);
    p.setPen(QPen(QColor(0x2c, 0x3e, 0x66), 2));
    p.setBrush(Qt::NoBrush);
    // The rectangle is inset by 1 px and is 3 px smaller than the pixmap, so the 2 px border stays
    // inside it.
    p.drawRoundedRect(QRectF(1, 1, size.width() - 3, size.height() - 3), 14, 14);

    // The menu strip at the top.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0a, 0x12, 0x24));
    p.drawRoundedRect(QRectF(12, 8, size.width() - 26, 38), 10, 10);
    p.setPen(QColor(0x90, 0xca, 0xf9));
    p.setFont(font(15, true));
    p.drawText(QRectF(28, 8, 400, 38), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("PAINEL DE RECURSOS"));

    // One tile behind each feature of the three rows.
    const int columns[3] = {28, 352, 652};
    // A 3 by 3 grid of 108 px tall tiles, with columns at x 28, 352 and 652 and rows at y 100, 222
    // and 340. For example, the cadastro icon at (48,121) falls inside the first tile.
    const int rows[3] = {100, 222, 340};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The third column is 272 px wide instead of 292, so it ends at x 924.
            const QRectF tile(columns[c], rows[r], c == 2 ? 272 : 292, 108);
            p.setPen(QPen(QColor(0x27, 0x37, 0x5c), 1));
            p.setBrush(QColor(0x11, 0x1b, 0x33));
            p.drawRoundedRect(tile, 12, 12);
        }
    }

    for (const FeatureArt& f : features()) {
        // Each icon is painted at its rectangle's size and placed at the rectangle's top-left.
        p.drawPixmap(f.iconRect.topLeft(), featureIcon(f.icon, f.iconRect.size()));
        if (f.title.isEmpty())
            continue;
        // Only the title rectangle's top-left is read. The title gets a 200 x 20 box, and the
        // subtitle a 150 x 32 word-wrapped box 22 px lower, room for about two lines.
        p.setPen(Qt::white);
        p.setFont(font(13, true));
        p.drawText(QRectF(f.titleRect.left(), f.titleRect.top(), 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   f.title);
        p.setPen(QColor(0x9e, 0xb3, 0xd0));
        p.setFont(font(11));
        p.drawText(QRectF(f.titleRect.left(), f.titleRect.top() + 22, 150, 32),
                   Qt::AlignLeft | Qt::TextWordWrap, f.subtitle);
    }

    // Captions of the two small features at the foot of the board.
    p.setPen(QColor(0x9e, 0xb3, 0xd0));
    p.setFont(font(11, true));
    // The box spans x 412 to 572, so its centre, 492, matches the centre of the login icon at x
    // 462 with width 61. The next caption ends at x 900, just left of the notes icon at 904.
    p.drawText(QRectF(412, 540, 160, 16), Qt::AlignCenter, QStringLiteral("USUÁRIOS / LOGIN"));
    p.drawText(QRectF(820, 528, 80, 16), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("ANOTAÇÕES"));
    return pix;
}

QPixmap lockPicture(const QSize& size)
{
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The lock is designed in a 27 by 42 box and scaled to the requested size.
    p.scale(size.width() / 27.0, size.height() / 42.0);
    p.setPen(QPen(QColor(0xb0, 0xbe, 0xc5), 4));
    p.setBrush(Qt::NoBrush);
    // The shackle is a rounded outline whose lower part is hidden by the body, drawn after it from
    // y 17.
    p.drawRoundedRect(QRectF(6, 3, 15, 22), 7, 7);
    QLinearGradient g(0, 16, 0, 40);
    g.setColorAt(0, QColor(0xff, 0xd5, 0x4f));
    g.setColorAt(1, QColor(0xf5, 0x7f, 0x17));
    p.setPen(QPen(QColor(0x5d, 0x40, 0x37), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 17, 24, 23), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3e, 0x27, 0x23));
    // The keyhole is a round head with a slot below it.
    p.drawEllipse(QPointF(13.5, 26), 3.5, 3.5);
    p.drawRect(QRectF(12, 27, 3, 8));
    return pix;
}

QPixmap closePicture(const QSize& size)
{
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // The circle's diameter follows the width alone, 2 px in from the left and 4 px down. A width
    // of 30, for example, gives a 26 x 26 circle at (2,4).
    const QRectF r(2, 4, size.width() - 4, size.width() - 4);
    QRadialGradient g(r.center() - QPointF(5, 5), r.width() / 2);
    g.setColorAt(0, QColor(0xff, 0x6e, 0x6e));
    g.setColorAt(1, QColor(0xb7, 0x1c, 0x1c));
    p.setPen(QPen(QColor(0xff, 0xcd, 0xd2), 2));
    p.setBrush(g);
    p.drawEllipse(r);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    // The cross is inset by 30% of the diameter: for 26 that is 7.8 px from each side of the
    // circle's box.
    const double m = r.width() * 0.3;
    p.drawLine(r.topLeft() + QPointF(m, m), r.bottomRight() - QPointF(m, m));
    p.drawLine(QPointF(r.right() - m, r.top() + m), QPointF(r.left() + m, r.bottom() - m));
    return pix;
}

QPixmap menuIcon(const QString& icon)
{
    // Always 16 x 16. A name not handled below leaves the pixmap fully transparent.
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x37, 0x47, 0x4f);
    if (icon == QLatin1String("caixa")) {
        p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 1));
        p.setBrush(QColor(0x81, 0xc7, 0x84));
        // The .5 offsets put 1 px outlines on pixel centres so they stay sharp.
        p.drawRect(QRectF(1.5, 4.5, 13, 8));
        p.setPen(QColor(0x1b, 0x5e, 0x20));
        p.setFont(font(9, true));
        p.drawText(QRectF(1, 4, 14, 9), Qt::AlignCenter, QStringLiteral("$"));
    } else if (icon == QLatin1String("backup") || icon == QLatin1String("restaurar")) {
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0x90, 0xca, 0xf9));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setPen(
            QPen(icon == QLatin1String("backup") ? QColor(0x2e, 0x7d, 0x32) : QColor(0xe6, 0x51, 0x00), 2));
        // Backup and restaurar share the disk, and the shaft runs from y 8.5 to 14. The arrowhead
        // sits at the bottom, pointing down, for backup, and at the top, pointing up, for
        // restaurar.
        const bool up = icon == QLatin1String("restaurar");
        p.drawLine(QPointF(8, 8.5), QPointF(8, 14));
        p.drawLine(QPointF(5, up ? 11.5 : 11), QPointF(8, up ? 8.5 : 14));
        p.drawLine(QPointF(11, up ? 11.5 : 11), QPointF(8, up ? 8.5 : 14));
    } else if (icon == QLatin1String("pontos")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xfb, 0x8c, 0x00));
        // Three bars of rising height, all ending at y 14.
        p.drawRect(QRectF(2, 9, 3, 5));
        p.drawRect(QRectF(6.5, 6, 3, 8));
        p.drawRect(QRectF(11, 2, 3, 12));
    } else if (icon == QLatin1String("video")) {
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0x42, 0xa5, 0xf5));
        p.drawRect(QRectF(1.5, 2.5, 13, 9));
        p.drawLine(QPointF(8, 11.5), QPointF(8, 14));
        p.drawLine(QPointF(5, 14.5), QPointF(11, 14.5));
    } else if (icon == QLatin1String("eventos")) {
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0xff, 0xca, 0x28));
        p.drawRect(QRectF(1.5, 4.5, 13, 10));
        p.drawRect(QRectF(1.5, 2.5, 6, 2));
    } else if (icon == QLatin1String("qrcode")) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // Three 5 x 5 squares at every corner except the bottom right, then three 2 x 2 dots.
        for (const QPointF& corner : {QPointF(1, 1), QPointF(10, 1), QPointF(1, 10)}) {
            p.drawRect(QRectF(corner, QSizeF(5, 5)));
        }
        p.drawRect(QRectF(10, 10, 2, 2));
        p.drawRect(QRectF(13, 13, 2, 2));
        p.drawRect(QRectF(7, 7, 2, 2));
    } else if (icon == QLatin1String("sair")) {
        p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    } else if (icon == QLatin1String("ajuda") || icon == QLatin1String("sobre")) {
        p.setPen(Qt::NoPen);
        // ajuda and sobre share the disc and differ only in its colour and in the letter drawn on
        // it.
        p.setBrush(icon == QLatin1String("ajuda") ? QColor(0x1e, 0x88, 0xe5) : QColor(0x00, 0x89, 0x7b));
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(Qt::white);
        p.setFont(font(11, true));
        p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter,
                   icon == QLatin1String("ajuda") ? QStringLiteral("?") : QStringLiteral("i"));
    }
    return pix;
}

} // namespace shell::mainboard
