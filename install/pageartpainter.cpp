/*
 * Draws the printable art for bingo cards into QImages: themed cover, header and border art, and
 * plain blanks. Each public draw function makes a canvas at print resolution with canvas() and
 * beginArt(). It fills a ground, then layers the pieces built here: paintPattern for grounds,
 * paintTrim for bands, paintCells and paintCoverTitle for covers. All of these are made from
 * paintMotif figures and paintLetter letters. A PageArtTheme chooses every colour, motif, pattern,
 * trim, lettering and cell shape. A seeded QRandomGenerator makes the random patterns come out the
 * same for the same seed. Helpers save and restore the painter around their work, but callers set
 * the opacity a pattern is drawn at.
 */
#include "install/pageartpainter.h"

#include "common/pageartgeometry.h"
#include "install/pagearts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>
#include <algorithm>
#include <functional>
#include <optional>

namespace install {

namespace {

// Blends a towards b one channel at a time. t = 0 gives a, t = 1 gives b, and t = 0.16 moves 16%
// of the way. The result is always opaque, because fromRgbF gets no alpha, whatever the alphas of
// a and b are.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Takes the colour by value and returns a copy with alpha (0 to 255) replaced, so callers can pass
// constants such as Qt::white.
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// The colour of the i-th motif or letter: the party's colours in turn, or the accent.
QColor motifColour(const PageArtTheme& theme, int i)
{
    if (!theme.party)
        return theme.accent;
    const auto& colours = partyColours();
    // Indexes wrap round the list: with n party colours, i and i + n give the same colour, so
    // callers can count figures without bounding them.
    return colours.at(i % colours.size());
}

// A colour that reads on the theme's main colour: the accent, or the paper when the
// accent is too close to it.
QColor onMain(const PageArtTheme& theme)
{
    // Qt lightness runs from 0 to 255, and the accent wins only when it differs from main by more
    // than 60. An accent of 200 on a main of 120 differs by 80 and keeps the accent; 150 on 120
    // falls back to the paper.
    return qAbs(theme.accent.lightness() - theme.main.lightness()) > 60 ? theme.accent : theme.paper;
}

// ---------------------------------------------------------------------------------------
// The letters B I N G O as strokes in a box 10 wide and 14 high.

QPainterPath glyph(int letter)
{
    QPainterPath p;
    // Only the remainder by five picks the letter, so 5 draws B again. B is an upright with two
    // bowls, and each bowl is a cubic curve closing back onto the upright.
    switch (letter % 5) {
    case 0: // B
        p.moveTo(2, 1);
        p.lineTo(2, 13);
        p.moveTo(2, 1);
        p.lineTo(5.4, 1);
        p.cubicTo(8.6, 1, 8.6, 6.8, 5.4, 6.8);
        p.lineTo(2, 6.8);
        p.moveTo(2, 6.8);
        p.lineTo(5.9, 6.8);
        p.cubicTo(9.4, 6.8, 9.4, 13, 5.9, 13);
        p.lineTo(2, 13);
        break;
    case 1: // I
        p.moveTo(5, 1);
        p.lineTo(5, 13);
        p.moveTo(2.4, 1);
        p.lineTo(7.6, 1);
        p.moveTo(2.4, 13);
        p.lineTo(7.6, 13);
        break;
    case 2: // N
        p.moveTo(1.8, 13);
        p.lineTo(1.8, 1);
        p.lineTo(8.2, 13);
        p.lineTo(8.2, 1);
        break;
    case 3: { // G
        const QRectF r(1.2, 1, 7.8, 12);
        // Qt angles run counter-clockwise from three o'clock. The arc starts at 48 degrees, upper
        // right, and sweeps 267 degrees round the left to 315 degrees, lower right, where the bar
        // turns inwards to form the G's spur.
        p.arcMoveTo(r, 48);
        p.arcTo(r, 48, 267);
        p.lineTo(8.9, 7.6);
        p.lineTo(5.6, 7.6);
        break;
    }
    default: // O
        p.addEllipse(QRectF(1.2, 1, 7.6, 12));
        break;
    }
    return p;
}

// Draws letter `letter` (0 = B ... 4 = O) centred on `centre`, `height` pixels high; with
// an outline colour the stroke is drawn twice, the outline first and wider.
void paintLetter(QPainter& p, int letter, const QPointF& centre, double height, const QColor& colour,
                 const QColor& outline = QColor(), double weight = 2.4)
{
    // s maps the glyph box's 14 units onto `height`, and the translation puts the box's middle (5,
    // 7) on `centre`. For a height of 28, s = 2, so the box spans 20 by 28 pixels starting at
    // centre minus (10, 14).
    const double s = height / 14.0;
    QTransform t;
    t.translate(centre.x() - 5 * s, centre.y() - 7 * s);
    t.scale(s, s);
    // The path is mapped, not the painter transformed, so the pen widths below stay in the
    // caller's units and are scaled by s by hand.
    const QPainterPath path = t.map(glyph(letter));
    p.setBrush(Qt::NoBrush);
    if (outline.isValid()) {
        // The outline is the stroke widened by 2 pixels, or by 12% of the height when that is
        // larger, so it shows at least a pixel on each side. For height 20 and weight 2.4: s ≈
        // 1.43, the stroke is ≈ 3.43 and the outline ≈ 3.43 + 2.4 = 5.83.
        p.setPen(QPen(outline, weight * s + std::max(2.0, height * 0.12), Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPath(path);
    }
    p.setPen(QPen(colour, weight * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// ---------------------------------------------------------------------------------------
// Motifs, drawn in a unit circle.

QPainterPath starPath(double inner = 0.45, int points = 5)
{
    QPainterPath p;
    // Alternates outer points at radius 1 with inner points at `inner`, 180/points degrees apart.
    // It starts straight up at -90 degrees, since y grows downwards; five points give ten vertices
    // 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        const double a = qDegreesToRadians(-90.0 + i * 180.0 / points);
        const double r = i % 2 == 0 ? 1.0 : inner;
        const QPointF pt(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

QPainterPath heartPath()
{
    QPainterPath h;
    // The heart's tip is at (0, 0.85), its cleft at (0, -0.48), and its lobes reach about x = ±1.
    // The clover below depends on the tip's position.
    h.moveTo(0, 0.85);
    h.cubicTo(-0.55, 0.45, -1.1, 0.05, -0.95, -0.42);
    h.cubicTo(-0.8, -0.92, -0.18, -0.95, 0, -0.48);
    h.cubicTo(0.18, -0.95, 0.8, -0.92, 0.95, -0.42);
    h.cubicTo(1.1, 0.05, 0.55, 0.45, 0, 0.85);
    h.closeSubpath();
    return h;
}

QPainterPath circle(const QPointF& c, double r)
{
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

// Fills a path with a thin outline a shade darker, which gives the motifs a finished edge.
void fillOutlined(QPainter& p, const QPainterPath& path, const QColor& fill, double outline = 0.06)
{
    // Widths are in the painter's units, which inside paintMotif are radii, so the default 0.06 is
    // 6% of the motif's radius. darker(150) divides the fill's value by 1.5.
    p.setPen(QPen(fill.darker(150), outline));
    p.setBrush(fill);
    p.drawPath(path);
}

void paintMotif(QPainter& p, Motif motif, const QPointF& centre, double radius, const QColor& fill,
                const QColor& detail, double angle = 0, int variant = 0)
{
    // From here on all drawing is in a unit circle round the centre, turned by `angle` degrees and
    // scaled by `radius`, pen widths included. Every case must leave through the restore after the
    // switch, except Ball, which restores early and returns.
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.scale(radius, radius);
    const QPen detailPen(detail, 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (motif) {
    case Motif::Star:
        fillOutlined(p, starPath(), fill);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(Qt::white, 90));
        p.drawPath(QTransform::fromScale(0.45, 0.45).map(starPath()));
        break;
    case Motif::Heart: {
        fillOutlined(p, heartPath(), fill);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(Qt::white, 110));
        p.drawEllipse(QPointF(-0.48, -0.45), 0.16, 0.1);
        break;
    }
    case Motif::Flower: {
        // Built once, on first use, and shared by every later call. The winding fill counts
        // overlapping petals as inside, and simplified() merges them into one outline, so
        // fillOutlined strokes only the flower's edge and not the overlaps.
        static const QPainterPath petals = [] {
            QPainterPath all;
            all.setFillRule(Qt::WindingFill);
            for (int i = 0; i < 6; ++i) {
                QPainterPath petal;
                petal.addEllipse(QPointF(0, -0.52), 0.3, 0.48);
                all.addPath(QTransform().rotate(i * 60).map(petal));
            }
            return all.simplified();
        }();
        fillOutlined(p, petals, fill);
        fillOutlined(p, circle({0, 0}, 0.3), detail);
        break;
    }
    case Motif::Blossom: {
        static const QPainterPath petals = [] {
            QPainterPath all;
            all.setFillRule(Qt::WindingFill);
            for (int i = 0; i < 5; ++i)
                all.addPath(QTransform().rotate(i * 72).map(circle({0, -0.52}, 0.42)));
            return all.simplified();
        }();
        fillOutlined(p, petals, fill);
        p.setPen(Qt::NoPen);
        p.setBrush(detail);
        p.drawEllipse(QPointF(0, 0), 0.2, 0.2);
        for (int i = 0; i < 5; ++i) {
            // The dots fall between the petals, 36 degrees past each one. Using sin for x and -cos
            // for y puts angle 0 straight up.
            const double a = qDegreesToRadians(i * 72.0 + 36);
            p.drawEllipse(QPointF(0.36 * std::sin(a), -0.36 * std::cos(a)), 0.06, 0.06);
        }
        break;
    }
    case Motif::Clover: {
        // The stem is drawn first so that the leaves cover its top end at the centre.
        p.setPen(QPen(fill.darker(130), 0.12, Qt::SolidLine, Qt::RoundCap));
        QPainterPath stem;
        stem.moveTo(0, 0);
        stem.cubicTo(0.05, 0.4, 0.2, 0.7, 0.42, 0.98);
        p.setBrush(Qt::NoBrush);
        p.drawPath(stem);
        for (int k = 0; k < 4; ++k) {
            // QTransform applies its last step first. The heart moves up 0.85, so its tip (0,
            // 0.85) lands on the origin; it then shrinks to 0.52 and turns onto a diagonal. Each
            // leaf's tip therefore meets the centre, and the leaves point to 45, 135, 225 and 315
            // degrees.
            QTransform t;
            t.rotate(k * 90 + 45);
            t.scale(0.52, 0.52);
            t.translate(0, -0.85);
            fillOutlined(p, t.map(heartPath()), fill, 0.08);
        }
        fillOutlined(p, circle({0, 0}, 0.1), fill.darker(120));
        break;
    }
    case Motif::Balloon: {
        // The string goes first, the knot next and the body last, so that the body hides the
        // joins. The body's ellipse reaches down to y = -0.13 + 0.76 = 0.63, just over the knot's
        // tip at 0.6.
        QPainterPath string;
        string.moveTo(0, 0.7);
        string.cubicTo(0.18, 0.82, -0.12, 0.92, 0.06, 1.05);
        p.setPen(QPen(detail, 0.05));
        p.setBrush(Qt::NoBrush);
        p.drawPath(string);
        QPainterPath knot;
        knot.moveTo(-0.1, 0.72);
        knot.lineTo(0.1, 0.72);
        knot.lineTo(0, 0.6);
        knot.closeSubpath();
        fillOutlined(p, knot, fill);
        QPainterPath body;
        body.addEllipse(QPointF(0, -0.13), 0.62, 0.76);
        fillOutlined(p, body, fill);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(Qt::white, 130));
        p.drawEllipse(QPointF(-0.26, -0.42), 0.11, 0.2);
        break;
    }
    case Motif::Pennant: {
        QPainterPath flag;
        flag.moveTo(-0.75, -0.8);
        flag.lineTo(0.75, -0.8);
        flag.lineTo(0, 0.85);
        flag.closeSubpath();
        fillOutlined(p, flag, fill);
        p.setPen(QPen(detail, 0.08));
        p.drawLine(QPointF(-1, -0.8), QPointF(1, -0.8));
        break;
    }
    case Motif::Snowflake: {
        p.setPen(QPen(fill, 0.14, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 6; ++i) {
            // Each arm is drawn in a turned frame; save and restore stop the turns from adding up.
            p.save();
            p.rotate(i * 60);
            p.drawLine(QPointF(0, 0), QPointF(0, -1));
            for (double at : {0.5, 0.75}) {
                // Branches at 0.5 along the arm are 0.32 long and those at 0.75 are 0.2. Both
                // pairs slant outwards, towards the arm's tip.
                const double len = at < 0.6 ? 0.32 : 0.2;
                p.drawLine(QPointF(0, -at), QPointF(-len * 0.75, -at - len * 0.7));
                p.drawLine(QPointF(0, -at), QPointF(len * 0.75, -at - len * 0.7));
            }
            p.restore();
        }
        p.setPen(QPen(detail, 0.06));
        p.setBrush(fill);
        p.drawEllipse(QPointF(0, 0), 0.16, 0.16);
        break;
    }
    case Motif::Note: {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        // Two note heads tilted by -22 degrees. The stems below start near the heads' right edges,
        // and the beam joins the stems' tops.
        for (const QPointF& head : {QPointF(-0.48, 0.62), QPointF(0.5, 0.46)}) {
            p.save();
            p.translate(head);
            p.rotate(-22);
            p.drawEllipse(QPointF(0, 0), 0.31, 0.22);
            p.restore();
        }
        // Flat caps end the stems square where the beam covers them.
        p.setPen(QPen(fill, 0.11, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(-0.2, 0.58), QPointF(-0.2, -0.72));
        p.drawLine(QPointF(0.78, 0.42), QPointF(0.78, -0.88));
        QPainterPath beam;
        beam.moveTo(-0.255, -0.72);
        beam.lineTo(0.835, -0.88);
        beam.lineTo(0.835, -0.62);
        beam.lineTo(-0.255, -0.46);
        beam.closeSubpath();
        p.setPen(Qt::NoPen);
        p.drawPath(beam);
        break;
    }
    case Motif::Leaf: {
        QPainterPath leaf;
        // Two quadratic curves, from the top point to the bottom and back, give a pointed leaf. It
        // is widest near y = -0.1, where each curve's midpoint lies.
        leaf.moveTo(0, -1);
        leaf.quadTo(0.95, -0.2, 0, 1);
        leaf.quadTo(-0.95, -0.2, 0, -1);
        fillOutlined(p, leaf, fill);
        p.setPen(QPen(detail, 0.06, Qt::SolidLine, Qt::RoundCap));
        // The midrib runs a little past the leaf's lower point, like a stalk. Three pairs of veins
        // slant upwards from it.
        p.drawLine(QPointF(0, -0.8), QPointF(0, 1.05));
        for (double y : {-0.35, 0.05, 0.45}) {
            p.drawLine(QPointF(0, y + 0.12), QPointF(-0.3, y - 0.12));
            p.drawLine(QPointF(0, y + 0.12), QPointF(0.3, y - 0.12));
        }
        break;
    }
    case Motif::Diamond: {
        // A cut-gem outline: a flat table, edges down to the girdle at y = -0.4, and a point at
        // the bottom. The lines drawn after it trace the facets.
        QPainterPath gem;
        gem.moveTo(-0.85, -0.4);
        gem.lineTo(-0.45, -0.85);
        gem.lineTo(0.45, -0.85);
        gem.lineTo(0.85, -0.4);
        gem.lineTo(0, 0.95);
        gem.closeSubpath();
        fillOutlined(p, gem, fill);
        p.setPen(QPen(detail, 0.05));
        p.drawLine(QPointF(-0.85, -0.4), QPointF(0.85, -0.4));
        p.drawPolyline(QPolygonF({QPointF(-0.45, -0.85), QPointF(-0.2, -0.4), QPointF(0, 0.95)}));
        p.drawPolyline(QPolygonF({QPointF(0.45, -0.85), QPointF(0.2, -0.4), QPointF(0, 0.95)}));
        break;
    }
    case Motif::Egg: {
        QPainterPath egg;
        egg.moveTo(0, -1);
        egg.cubicTo(0.78, -1, 0.82, 0.95, 0, 0.95);
        egg.cubicTo(-0.82, 0.95, -0.78, -1, 0, -1);
        fillOutlined(p, egg, fill);
        p.save();
        // The clip keeps the zigzag band and the dots inside the egg. The restore drops the clip
        // again before the next motif is drawn.
        p.setClipPath(egg);
        QPolygonF zig;
        // Eleven points 0.2 apart from x = -1 to 1, alternating between y = 0.12 and -0.12; the
        // clip trims the ends.
        for (int i = 0; i <= 10; ++i)
            zig << QPointF(-1 + i * 0.2, i % 2 ? -0.12 : 0.12);
        p.setPen(QPen(detail, 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(zig);
        p.setPen(Qt::NoPen);
        p.setBrush(detail);
        for (double x : {-0.35, 0.0, 0.35})
            p.drawEllipse(QPointF(x, 0.48), 0.08, 0.08);
        p.restore();
        break;
    }
    case Motif::Ball: {
        // A highlight at the upper left: lighter at (-0.35, -0.4), the plain fill at 60% of the
        // 1.3 radius, and darker at the rim.
        QRadialGradient g(QPointF(-0.35, -0.4), 1.3);
        g.setColorAt(0, fill.lighter(150));
        g.setColorAt(0.6, fill);
        g.setColorAt(1, fill.darker(130));
        p.setPen(QPen(fill.darker(160), 0.05));
        p.setBrush(g);
        p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
        p.setBrush(QColor(255, 255, 255));
        p.setPen(QPen(fill.darker(140), 0.04));
        p.drawEllipse(QPointF(0, 0), 0.6, 0.6);
        // The painter is restored before the letter because paintLetter works in the caller's
        // coordinates. The letter is centred on `centre`, 72% of the radius high, inside the white
        // disc of radius 0.6. `variant` picks the letter (0 = B ... 4 = O), and only this case
        // uses it. The return skips the restore after the switch, which would otherwise pop one
        // saved state too many.
        p.restore();
        paintLetter(p, variant, centre, radius * 0.72, detail);
        return;
    }
    case Motif::Sun: {
        QPainterPath rays;
        // Twelve triangular rays, one every 30 degrees. Each has a base 18 degrees wide on radius
        // 0.6 and a tip on radius 1. The disc of radius 0.56 and the half-transparent inner disc
        // drawn next make the sun's face.
        for (int i = 0; i < 12; ++i) {
            const double a = qDegreesToRadians(i * 30.0);
            const double h = qDegreesToRadians(9.0);
            QPolygonF ray({QPointF(0.6 * std::cos(a - h), 0.6 * std::sin(a - h)),
                           QPointF(1.0 * std::cos(a), 1.0 * std::sin(a)),
                           QPointF(0.6 * std::cos(a + h), 0.6 * std::sin(a + h))});
            rays.addPolygon(ray);
            rays.closeSubpath();
        }
        fillOutlined(p, rays, fill);
        fillOutlined(p, circle({0, 0}, 0.56), fill);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(detail, 150));
        p.drawEllipse(QPointF(0, 0), 0.38, 0.38);
        break;
    }
    case Motif::Crown: {
        QPainterPath crown;
        // Three spikes rise from a band. Jewels sit just above the two outer spike tips and the
        // middle one, and three small studs sit on the darker band.
        crown.moveTo(-0.9, 0.6);
        crown.lineTo(-0.9, -0.3);
        crown.lineTo(-0.45, 0.12);
        crown.lineTo(0, -0.62);
        crown.lineTo(0.45, 0.12);
        crown.lineTo(0.9, -0.3);
        crown.lineTo(0.9, 0.6);
        crown.closeSubpath();
        fillOutlined(p, crown, fill);
        p.setPen(Qt::NoPen);
        p.setBrush(fill.darker(125));
        p.drawRect(QRectF(-0.9, 0.42, 1.8, 0.22));
        p.setBrush(detail);
        for (const QPointF& j : {QPointF(-0.9, -0.38), QPointF(0, -0.72), QPointF(0.9, -0.38)})
            p.drawEllipse(j, 0.12, 0.12);
        for (double x : {-0.45, 0.0, 0.45})
            p.drawEllipse(QPointF(x, 0.53), 0.07, 0.07);
        break;
    }
    case Motif::Coin: {
        // Lit from the upper left like the ball. The ring at 0.74 marks the rim, and a star at 42%
        // of the size is stamped in a darker shade.
        QRadialGradient g(QPointF(-0.3, -0.35), 1.3);
        g.setColorAt(0, fill.lighter(145));
        g.setColorAt(1, fill.darker(115));
        p.setPen(QPen(fill.darker(160), 0.06));
        p.setBrush(g);
        p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
        p.setPen(QPen(fill.darker(140), 0.07));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, 0), 0.74, 0.74);
        p.setPen(Qt::NoPen);
        p.setBrush(fill.darker(135));
        p.drawPath(QTransform::fromScale(0.42, 0.42).map(starPath()));
        break;
    }
    case Motif::Burst: {
        p.setPen(QPen(fill, 0.09, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 12; ++i) {
            // Twelve lines from radius 0.22 to 0.8, set 15 degrees off the axes. The dots at 0.93
            // beyond their ends alternate between the fill and detail colours.
            const double a = qDegreesToRadians(i * 30.0 + 15);
            p.drawLine(QPointF(0.22 * std::cos(a), 0.22 * std::sin(a)),
                       QPointF(0.8 * std::cos(a), 0.8 * std::sin(a)));
        }
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 12; ++i) {
            const double a = qDegreesToRadians(i * 30.0 + 15);
            p.setBrush(i % 2 ? detail : fill);
            p.drawEllipse(QPointF(0.93 * std::cos(a), 0.93 * std::sin(a)), 0.08, 0.08);
        }
        p.setBrush(detail);
        p.drawEllipse(QPointF(0, 0), 0.14, 0.14);
        break;
    }
    case Motif::Moon: {
        // Built once: the unit disc minus a disc of radius 0.82 centred up and to the right, which
        // leaves a crescent. In the star's transform the scale applies before the translation, so
        // the star has radius 0.26 and sits at (0.5, 0.28), in the bitten-out part.
        static const QPainterPath moon = circle({0, 0}, 1.0).subtracted(circle({0.45, -0.28}, 0.82));
        fillOutlined(p, moon, fill);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(QTransform::fromTranslate(0.5, 0.28).scale(0.26, 0.26).map(starPath()));
        break;
    }
    }
    p.restore();
}

// ---------------------------------------------------------------------------------------
// Grounds.

// Fills `area` with the pattern in `colour` at the painter's opacity; `step` is the size
// of one repeat. With `across` the pattern repeats across every `across` pixels from the
// area's left, whatever it is made of (the regular patterns' steps divide it).
void paintPattern(QPainter& p, const QRectF& area, Pattern pattern, const PageArtTheme& theme,
                  const QColor& colour, double step, QRandomGenerator& random, double across = 0)
{
    p.save();
    // The clip is intersected with any clip the caller set. The save and restore return the
    // painter, opacity included, as it came; callers set the opacity beforehand, and it fades the
    // whole pattern.
    p.setClipRect(area, Qt::IntersectClip);
    // The copies of one drawing side by side, for the patterns made at random or round a
    // centre: each drawn once and shown wherever it falls in every repeat.
    const auto repeated = [&](const std::function<void(double)>& draw) {
        // Without a repeat the drawing appears once. With one, copies shift by whole repeats, from
        // one repeat left of the area to one past its right, so a figure hanging over a repeat's
        // edge shows again on the other side. For an area from 0 to 700 with across = 100, the
        // shifts run -100, 0, ..., 700: nine copies.
        if (across <= 0) {
            draw(0);
            return;
        }
        for (double x = area.left() - across; x < area.right() + across; x += across)
            draw(x - area.left());
    };
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double s = step;
    switch (pattern) {
    case Pattern::Dots: {
        int row = 0;
        // Rows are 0.8 of a step apart, every other row is shifted half a step, and each dot's
        // radius is 0.15 of a step. The loops run a step past the right and bottom edges, so edge
        // dots are cut by the clip rather than left out.
        for (double y = area.top() + s / 2; y < area.bottom() + s; y += s * 0.8, ++row) {
            for (double x = area.left() + (row % 2 ? s / 2 : 0); x < area.right() + s; x += s)
                p.drawEllipse(QPointF(x, y), s * 0.15, s * 0.15);
        }
        break;
    }
    case Pattern::Stripes: {
        const double h = area.height();
        // Each stripe is a parallelogram 0.42 of a step wide. It leans so that its top is one
        // area-height to the right of its bottom, which is 45 degrees. Starting one height left of
        // the area fills the lower-left corner as well.
        for (double x = area.left() - h; x < area.right() + s; x += s) {
            p.drawPolygon(QPolygonF({QPointF(x, area.bottom()), QPointF(x + s * 0.42, area.bottom()),
                                     QPointF(x + s * 0.42 + h, area.top()), QPointF(x + h, area.top())}));
        }
        break;
    }
    case Pattern::Rays: {
        if (across > 0) {
            // A fan of rays in each repeat, from the middle of its top.
            for (double x = area.left(); x < area.right(); x += across) {
                p.save();
                // Each repeat is clipped to its own column, so its fan never spills into a
                // neighbour. The radius reaches the column's far corners. Odd i from 1 to 15 give
                // eight wedges of 11.25 degrees, all pointing downwards, since a positive sine is
                // down.
                p.setClipRect(QRectF(x, area.top(), across, area.height()), Qt::IntersectClip);
                const QPointF c(x + across / 2, area.top());
                const double r = std::hypot(across, area.height());
                for (int i = 1; i < 16; i += 2) {
                    const double a1 = qDegreesToRadians(i * 180.0 / 16);
                    const double a2 = qDegreesToRadians((i + 1) * 180.0 / 16);
                    p.drawPolygon(QPolygonF({c, c + QPointF(r * std::cos(a1), r * std::sin(a1)),
                                             c + QPointF(r * std::cos(a2), r * std::sin(a2))}));
                }
                p.restore();
            }
            break;
        }
        // Without a repeat there is one sunburst centred 35% of the way down the area. Sixteen
        // wedges of 11.25 degrees alternate with gaps round the whole circle, and they are long
        // enough to reach every corner.
        const QPointF c(area.center().x(), area.top() + area.height() * 0.35);
        const double r = std::hypot(area.width(), area.height());
        for (int i = 0; i < 32; i += 2) {
            const double a1 = qDegreesToRadians(i * 360.0 / 32);
            const double a2 = qDegreesToRadians((i + 1) * 360.0 / 32);
            p.drawPolygon(QPolygonF({c, c + QPointF(r * std::cos(a1), r * std::sin(a1)),
                                     c + QPointF(r * std::cos(a2), r * std::sin(a2))}));
        }
        break;
    }
    case Pattern::Waves: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, s * 0.12, Qt::SolidLine, Qt::RoundCap));
        // Lines are 0.55 of a step apart. Each step of a line is two cubic halves whose control
        // points sit 0.22 of a step above and then below, giving one crest and one trough per
        // step; each line starts a step left of the area.
        for (double y = area.top(); y < area.bottom() + s; y += s * 0.55) {
            QPainterPath wave;
            wave.moveTo(area.left() - s, y);
            for (double x = area.left() - s; x < area.right() + s; x += s) {
                wave.cubicTo(x + s * 0.25, y - s * 0.22, x + s * 0.25, y - s * 0.22, x + s * 0.5, y);
                wave.cubicTo(x + s * 0.75, y + s * 0.22, x + s * 0.75, y + s * 0.22, x + s, y);
            }
            p.drawPath(wave);
        }
        break;
    }
    case Pattern::Checks: {
        // Gingham: half-transparent bands both ways, darker where they cross.
        const qreal opacity = p.opacity();
        // The bands take 60% of the caller's opacity. Where a row band crosses a column band the
        // colour is laid twice and comes out darker. The restore at the end brings the opacity
        // back.
        p.setOpacity(opacity * 0.6);
        for (double y = area.top(); y < area.bottom(); y += s)
            p.drawRect(QRectF(area.left(), y, area.width(), s / 2));
        for (double x = area.left(); x < area.right(); x += s)
            p.drawRect(QRectF(x, area.top(), s / 2, area.height()));
        break;
    }
    case Pattern::Confetti: {
        const double width = across > 0 ? across : area.width();
        // About 2.2 pieces per squared step of one repeat, or of the whole area. For a repeat 700
        // wide and 100 high with a step of 50: 700 × 100 / 2500 × 2.2 = 61.6, so 61 pieces.
        const int pieces = int(width * area.height() / (s * s) * 2.2);
        const QList<QColor> own = {theme.accent, theme.paper, theme.second.lighter(140)};
        QList<QPointF> places;
        QList<QColor> colours;
        QList<double> turns;
        QList<int> kinds;
        // All random values are drawn before any drawing, so every repeated copy shows the same
        // pieces. The order of these calls decides which pattern a seed yields; reordering them
        // changes the pattern a given seed gives.
        for (int i = 0; i < pieces; ++i) {
            places << QPointF(area.left() + random.bounded(width),
                              area.top() + random.bounded(area.height()));
            // Party themes draw from the party colours; other themes draw from the accent, the
            // paper and a lighter second colour.
            colours << (theme.party ? partyColours().at(random.bounded(int(partyColours().size())))
                                    : own.at(random.bounded(int(own.size()))));
            turns << random.bounded(180.0);
            kinds << random.bounded(3);
        }
        repeated([&](double shift) {
            for (int i = 0; i < pieces; ++i) {
                const QPointF at = places.at(i) + QPointF(shift, 0);
                const QColor c = colours.at(i);
                p.setBrush(c);
                p.save();
                p.translate(at);
                p.rotate(turns.at(i));
                switch (kinds.at(i)) {
                case 0:
                    p.drawRect(QRectF(-s * 0.12, -s * 0.05, s * 0.24, s * 0.1));
                    break;
                case 1:
                    p.drawEllipse(QPointF(0, 0), s * 0.07, s * 0.07);
                    break;
                default: {
                    // The curl is stroked, not filled, so it sets its own pen and clears it again
                    // afterwards, because the rectangles and dots depend on there being no pen.
                    QPainterPath curl;
                    curl.moveTo(-s * 0.15, 0);
                    curl.cubicTo(-s * 0.05, -s * 0.12, s * 0.05, s * 0.12, s * 0.15, 0);
                    p.setPen(QPen(c, s * 0.05, Qt::SolidLine, Qt::RoundCap));
                    p.setBrush(Qt::NoBrush);
                    p.drawPath(curl);
                    p.setPen(Qt::NoPen);
                    break;
                }
                }
                p.restore();
            }
        });
        break;
    }
    case Pattern::Scales: {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, s * 0.07));
        int row = 0;
        // Rows are 0.4 of a step apart and staggered by half a step. Each scale is the lower half
        // of a circle one step across. Qt arc angles are in sixteenths of a degree, so 180 × 16
        // starts at nine o'clock and sweeps half a turn.
        for (double y = area.top(); y < area.bottom() + s; y += s * 0.4, ++row) {
            for (double x = area.left() + (row % 2 ? s / 2 : 0) - s; x < area.right() + s; x += s)
                p.drawArc(QRectF(x - s / 2, y - s / 2, s, s), 180 * 16, 180 * 16);
        }
        break;
    }
    case Pattern::Zigzag: {
        // Half a zigzag; a whole number of zigzags to a repeat.
        const double half = across > 0 ? across / std::max(1.0, std::round(across / (s * 0.8))) / 2 : s * 0.4;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, s * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (double y = area.top(); y < area.bottom() + s; y += s * 0.6) {
            QPolygonF line;
            int i = 0;
            // Starting one whole zigzag left of the area, with an upper point first, keeps the
            // phase the same at the area's left and at every repeat after it.
            for (double x = area.left() - 2 * half; x < area.right() + s; x += half, ++i)
                line << QPointF(x, y + (i % 2 ? s * 0.18 : -s * 0.18));
            p.drawPolyline(line);
        }
        break;
    }
    case Pattern::Scatter: {
        struct Figure
        {
            QPointF at;
            double radius, angle;
            int i;
        };
        QList<Figure> figures;
        int i = 0;
        int row = 0;
        // With a repeat, the columns stop a quarter step before its end, so only one repeat's
        // figures are placed and `repeated` copies them across. Without a repeat they run half a
        // step past the right.
        const double right = across > 0 ? area.left() + across - s / 4 : area.right() + s / 2;
        for (double y = area.top() + s * 0.3; y < area.bottom() + s / 2; y += s * 0.85, ++row) {
            for (double x = area.left() + (row % 2 ? s / 2 : 0); x < right; x += s, ++i) {
                // Each figure is jittered up to 0.15 of a step either way, has a radius from 0.24
                // to under 0.34 of a step, and is turned up to 25 degrees either way. i numbers
                // the figures in the order they are placed and picks their colour and letter.
                const QPointF at(x + (random.bounded(1.0) - 0.5) * s * 0.3,
                                 y + (random.bounded(1.0) - 0.5) * s * 0.3);
                const double radius = s * (0.24 + random.bounded(0.1));
                figures.append({at, radius, random.bounded(50.0) - 25, i});
            }
        }
        repeated([&](double shift) {
            for (const Figure& f : figures) {
                const QColor c = theme.party ? partyColours().at(f.i % partyColours().size()) : colour;
                paintMotif(p, theme.motif, f.at + QPointF(shift, 0), f.radius, c, colour.darker(120), f.angle,
                           f.i);
            }
        });
        break;
    }
    }
    p.restore();
}

// ---------------------------------------------------------------------------------------
// Trims: the ornament of a band `t` thick that runs along its long side. Along a header
// (7 thick) every trim repeats within common::kHeaderRepeat.

void paintTrim(QPainter& p, const QRectF& band, const PageArtTheme& theme, int seed)
{
    p.save();
    // A band at least as wide as it is high runs across; a taller band runs down.
    const bool across = band.width() >= band.height();
    const double length = across ? band.width() : band.height();
    const double t = across ? band.height() : band.width();
    // Drawn as a horizontal band from the origin; a vertical band is the same turned.
    if (across) {
        p.translate(band.topLeft());
    } else {
        // Turning 90 degrees about the band's top-right corner sends x downwards and y to the
        // left, so the rectangle (0, 0, length, t) covers the band exactly.
        p.translate(band.right(), band.top());
        p.rotate(90);
    }
    const QRectF r(0, 0, length, t);
    p.setClipRect(r);
    p.setPen(Qt::NoPen);
    // Repeats centred on the band, so that both ends look alike.
    auto centres = [&](double step) {
        QList<double> xs;
        // n is the number of whole repeats that fit, at least one, and `start` centres the run. A
        // length of 100 with a step of 15 gives n = 6 and start = 12.5, so the centres run from
        // 12.5 to 87.5 and leave 5 at each end.
        const int n = std::max(1, int(length / step));
        const double start = (length - (n - 1) * step) / 2;
        for (int i = 0; i < n; ++i)
            xs << start + i * step;
        return xs;
    };
    switch (theme.trim) {
    case Trim::Dots:
        p.fillRect(r, theme.main);
        p.setBrush(onMain(theme));
        // Dots every 1.5 thicknesses, each with a radius of 0.26 of the thickness, in the colour
        // that reads on main.
        for (double x : centres(t * 1.5))
            p.drawEllipse(QPointF(x, t / 2), t * 0.26, t * 0.26);
        break;
    case Trim::Candy: {
        p.fillRect(r, theme.paper);
        const QList<QColor> colours = {theme.main, theme.paper, theme.party ? theme.second : theme.accent,
                                       theme.paper};
        // Four stripes to three times the band's thickness: a header's repeat.
        const double w = t * 0.75;
        int i = 0;
        // Starting at -4t, one whole colour cycle before the origin, ties the stripes' phase to
        // the band's start. Each stripe leans t to the right across the band, and the loop runs t
        // past the end so that both corners are covered.
        for (double x = -t - w * 4; x < length + t; x += w, ++i) {
            p.setBrush(colours.at(i % colours.size()));
            p.drawPolygon(
                QPolygonF({QPointF(x, t), QPointF(x + w, t), QPointF(x + w + t, 0), QPointF(x + t, 0)}));
        }
        break;
    }
    case Trim::Beads:
        p.fillRect(r, theme.main);
        for (double x : centres(t)) {
            p.setBrush(theme.paper);
            p.drawEllipse(QPointF(x, t / 2), t * 0.36, t * 0.36);
            // In a party theme each bead's centre colour comes from its x position in pixels, not
            // from its place in the row.
            p.setBrush(theme.party ? motifColour(theme, int(x)) : theme.second);
            p.drawEllipse(QPointF(x, t / 2), t * 0.15, t * 0.15);
        }
        break;
    case Trim::Zigzag: {
        p.fillRect(r, theme.main);
        QPolygonF zig;
        int i = 0;
        // Points every half thickness alternate between 80% and 20% of the band's height, from one
        // thickness before the start to one thickness past the end.
        for (double x = -t; x < length + t; x += t * 0.5, ++i)
            zig << QPointF(x, i % 2 ? t * 0.2 : t * 0.8);
        p.setPen(QPen(onMain(theme), t * 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(zig);
        break;
    }
    case Trim::Rope:
        p.fillRect(r, theme.main.darker(115));
        // Tilted ellipses every half thickness overlap each other and make a twisted strand; the
        // first one sits a quarter thickness in.
        for (double x = t * 0.25; x < length; x += t * 0.5) {
            p.save();
            p.translate(x, t / 2);
            p.rotate(-50);
            p.setPen(QPen(theme.main.darker(170), t * 0.06));
            p.setBrush(theme.accent);
            p.drawEllipse(QPointF(0, 0), t * 0.46, t * 0.2);
            p.restore();
        }
        break;
    case Trim::Checks: {
        const double q = t / 2;
        int i = 0;
        // Squares half the thickness on a side, in two rows that swap main and paper at each step
        // along; the last column may be cut by the clip.
        for (double x = 0; x < length; x += q, ++i) {
            p.fillRect(QRectF(x, 0, q, q), i % 2 ? theme.main : theme.paper);
            p.fillRect(QRectF(x, q, q, q), i % 2 ? theme.paper : theme.main);
        }
        break;
    }
    case Trim::Motifs: {
        p.fillRect(r, theme.paper);
        p.fillRect(QRectF(0, 0, length, t * 0.1), theme.main);
        p.fillRect(QRectF(0, t * 0.9, length, t * 0.1), theme.main);
        // Three figures to a repeat of the header's middle, their colours and letters in turn.
        int i = 0;
        for (double x : centres(t)) {
            // By precedence this is seed + (i % 3). Three figures cycle from the seed, so trims
            // drawn with seeds 0 and 1 start their colours and letters one apart.
            const int k = seed + i % 3;
            const QColor c = theme.party ? motifColour(theme, k) : theme.main;
            paintMotif(p, theme.motif, QPointF(x, t / 2), t * 0.38, c, theme.main.darker(130), 0, k);
            ++i;
        }
        break;
    }
    }
    p.restore();
}

// ---------------------------------------------------------------------------------------
// Covers: the cells stand where the pages print the numbers (common::CoverLayout).

// The middle cell of a column that holds one number fewer than the card has rows.
bool isFreeCell(const common::CardModel& model, int column, int row)
{
    // With 5 rows and a column holding 4 numbers, row 2 is the free cell. With an even row count
    // such as 4, it is row 2, the lower of the two middle rows.
    return model.perColumn.value(column) < model.rows && row == model.rows / 2;
}

// A strong colour that still prints light enough under a pale panel: a theme whose main
// colour is nearly black tints its panels with its accent instead.
bool isDarkTheme(const PageArtTheme& theme)
{
    // Lightness runs from 0 to 255, and below 90 counts as dark.
    return theme.main.lightness() < 90;
}

void paintCoverTitle(QPainter& p, const PageArtTheme& theme, const common::CoverLayout& g, double width)
{
    // The letters keep one size on every model: a taller strip centres them.
    const double strip = g.titleBottom;
    // The letters are at most 40 page pixels high; a taller strip only adds room above and below
    // them.
    const double h = std::min(strip, 40.0);
    // The letters' room across: the closest two columns', so that neighbours never touch.
    double cw = g.columns.at(1) - g.columns.at(0);
    for (int i = 2; i < int(g.columns.size()); ++i)
        cw = std::min(cw, g.columns.at(i) - g.columns.at(i - 1));
    // The letters sit 3% of their height below the strip's middle, and top0 is the top of their
    // box.
    const double cy = strip / 2 + h * 0.03;
    const double top0 = cy - h / 2;
    auto columnX = [&](int i) { return g.columns.at(i); };
    if (theme.lettering == Lettering::Balls || theme.lettering == Lettering::Tiles ||
        theme.lettering == Lettering::Stars) {
        // A ribbon behind the letters.
        p.setPen(QPen(onMain(theme), 1));
        p.setBrush(theme.main.darker(125));
        p.drawRoundedRect(QRectF(3, top0 + 3, width - 6, h - 7), h * 0.3, h * 0.3);
    }
    for (int i = 0; i < 5; ++i) {
        const QPointF c(columnX(i), cy);
        switch (theme.lettering) {
        case Lettering::Balls: {
            // The ball is limited both by the height and by the column spacing: h = 40 and cw = 60
            // give min(17.2, 27) = 17.2.
            const double r = std::min(h * 0.43, cw * 0.45);
            // Party themes start four colours along the party list; other themes alternate between
            // second and accent.
            QColor ball = motifColour(theme, i + 4);
            if (!theme.party)
                ball = i % 2 ? theme.accent : theme.second;
            paintMotif(p, Motif::Ball, c, r, ball, theme.main.darker(140), 0, i);
            break;
        }
        case Lettering::Tiles: {
            // A tile takes 84% of the narrowest column spacing and 74% of the height, which leaves
            // a gap between neighbours.
            const QRectF tile(c.x() - cw * 0.42, cy - h * 0.37, cw * 0.84, h * 0.74);
            p.setPen(QPen(theme.party ? motifColour(theme, i) : theme.accent, 1.2));
            p.setBrush(theme.paper);
            p.drawRoundedRect(tile, 3, 3);
            paintLetter(p, i, c, h * 0.52, theme.main);
            break;
        }
        case Lettering::Outline:
            paintLetter(p, i, c, h * 0.66, theme.paper, theme.main.darker(170), 2.2);
            break;
        case Lettering::Pennants: {
            // A line across the whole width holds the flags. Each flag is a downward triangle 90%
            // of the column spacing wide, reaching near the bottom of the letters' box, with a
            // white letter outlined in translucent black in its upper part.
            const double top = top0 + h * 0.08;
            p.setPen(QPen(theme.main.darker(150), 1));
            p.drawLine(QPointF(0, top), QPointF(width, top));
            QPainterPath flag;
            flag.moveTo(c.x() - cw * 0.45, top);
            flag.lineTo(c.x() + cw * 0.45, top);
            flag.lineTo(c.x(), top0 + h * 0.97);
            flag.closeSubpath();
            p.setPen(QPen(motifColour(theme, i + 1).darker(140), 0.8));
            p.setBrush(motifColour(theme, i + 1));
            p.drawPath(flag);
            paintLetter(p, i, QPointF(c.x(), top + h * 0.3), h * 0.4, Qt::white, QColor(0, 0, 0, 150), 2.3);
            break;
        }
        case Lettering::Stars: {
            // The star's radius is capped at 56% of both h and cw, and its letter is 58% of that
            // radius high.
            const double r = std::min(h * 0.56, cw * 0.56);
            paintMotif(p, Motif::Star, QPointF(c.x(), c.y() + r * 0.06), r, theme.accent, theme.main);
            paintLetter(p, i, QPointF(c.x(), c.y() + r * 0.08), r * 0.58, theme.main.darker(150), QColor(),
                        2.6);
            break;
        }
        }
    }
}

QPainterPath cellShape(CellShape shape, const QRectF& r)
{
    QPainterPath path;
    // m is the shorter side, and Rounded corners are 22% of it.
    const double m = std::min(r.width(), r.height());
    switch (shape) {
    case CellShape::Rounded:
        path.addRoundedRect(r, m * 0.22, m * 0.22);
        break;
    case CellShape::Round:
        // A circle, whatever the cell's proportions.
        path.addEllipse(r.center(), m / 2, m / 2);
        break;
    case CellShape::Square:
        path.addRect(r);
        break;
    }
    return path;
}

// Where a light cell's faint figure stands and its radius: as far towards the cell's lower
// right as its shape lets it, in the quarter below and right of the middle (the lines
// through the middle stay plain), and wholly clear of `ink`, where the widest number of
// the cell prints. Where the room is short the figure is smaller, and a cell without room
// for one that still reads goes without it.
std::optional<std::pair<QPointF, double>> figurePlace(const QPainterPath& shape, const QRectF& r,
                                                      const QRectF& ink)
{
    const double m = std::min(r.width(), r.height());
    // Kept from the digits and from the cell's outline, for the edges' smoothing.
    const double fromInk = 1.5;
    const double fromEdge = 1.5;
    const QRectF keepOff = ink.adjusted(-fromInk, -fromInk, fromInk, fromInk);
    // The corner first, then nearer below or beside the number.
    static const double angles[] = {45, 55, 35, 65, 25, 75, 15};
    // Tries sizes from 11% down to 6% of the shorter side in steps of 0.5%, so the first fit found
    // is the largest. The 1e-9 margin lets floating-point drift still reach 6%. For m = 40 the
    // radii run 4.4, 4.2, ..., 2.4.
    for (double radius = m * 0.11; radius >= m * 0.06 - 1e-9; radius -= m * 0.005) {
        const double reach = radius * 1.1; // every motif stays within this of its centre
        for (double angle : angles) {
            // Since y grows downwards, 45 degrees points to the lower right, and the other angles
            // fan out on either side of it.
            const QPointF towards(std::cos(qDegreesToRadians(angle)), std::sin(qDegreesToRadians(angle)));
            // From the edge inwards: the first place inside the shape; further in only
            // comes nearer the digits.
            for (double d = m; d >= 0; d -= 0.25) {
                const QPointF c = r.center() + towards * d;
                const QRectF figure(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach);
                if (figure.intersects(keepOff) || figure.left() < r.center().x() + 1 ||
                    figure.top() < r.center().y() + 1)
                    break;
                bool inside = true;
                // A place counts as inside when 24 points, 15 degrees apart on a circle of reach +
                // 1.5 round the centre, all lie in the shape; a single miss moves the walk further
                // in.
                for (int k = 0; k < 24 && inside; ++k) {
                    const double a = k * M_PI / 12;
                    inside = shape.contains(c + (reach + fromEdge) * QPointF(std::cos(a), std::sin(a)));
                }
                if (inside)
                    return std::make_pair(c, radius);
            }
        }
    }
    // No size and angle fit, so the caller draws no figure in this cell.
    return std::nullopt;
}

void paintCells(QPainter& p, const PageArtTheme& theme, const common::CardModel& model,
                const common::CoverLayout& g)
{
    // A light panel behind the cells, in a tint of the theme (never a grey of a dark one).
    p.setPen(Qt::NoPen);
    // The panel is the paper tinted 16% towards main, or towards the accent for a dark theme, and
    // padded out beyond the cells.
    p.setBrush(mix(theme.paper, isDarkTheme(theme) ? theme.accent : theme.main, 0.16));
    const double pad = common::kCoverPanelPadding;
    p.drawRoundedRect(g.cellsArea().adjusted(-pad, -pad, pad, pad), 5, 5);
    // Each cell is inset half a pixel on every side, which leaves a pixel between neighbours.
    const double gap = 0.5;
    // Counts only the light cells, so cells in turn get colours and letters in turn, and the free
    // cell uses up no step.
    int figure = 0;
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < int(g.rows.size()); ++row) {
            const QRectF r = g.cellRect(column, row).adjusted(gap, gap, -gap, -gap);
            if (isFreeCell(model, column, row)) {
                // The free cell glows in main: lighter at its middle and darker out to 70% of its
                // longer side. Its figure is 38% of the shorter side and uses index 2 for colour
                // and letter, so a Ball motif shows N.
                QRadialGradient free(r.center(), std::max(r.width(), r.height()) * 0.7);
                free.setColorAt(0, theme.main.lighter(130));
                free.setColorAt(1, theme.main.darker(120));
                p.setPen(QPen(onMain(theme), 1.2));
                p.setBrush(free);
                p.drawPath(cellShape(theme.cells, r));
                const QColor figure = theme.party ? motifColour(theme, 2) : onMain(theme);
                paintMotif(p, theme.motif, r.center(), std::min(r.width(), r.height()) * 0.38, figure,
                           theme.main.darker(150), 0, 2);
                continue;
            }
            // Quiet and light: the numbers print black over the middle of the cell.
            QLinearGradient light(r.topLeft(), r.bottomLeft());
            light.setColorAt(0, Qt::white);
            light.setColorAt(1, theme.paper);
            // The outline colour is halfway between the paper and main, or between the paper and
            // second for a dark theme.
            p.setPen(QPen(mix(theme.paper, isDarkTheme(theme) ? theme.second : theme.main, 0.5), 1));
            p.setBrush(light);
            p.drawPath(cellShape(theme.cells, r));
            // A faint figure towards the lower right, clear of the number's digits.
            const auto place = figurePlace(cellShape(theme.cells, r), r, g.numberInk(column, row));
            if (place) {
                // A motif colour equal to the paper would vanish on the light cell, so main
                // replaces it. The colour is then moved 62% of the way to white: a pure red (255,
                // 0, 0) becomes about (255, 158, 158).
                const QColor tint =
                    mix(motifColour(theme, figure) == theme.paper ? theme.main : motifColour(theme, figure),
                        Qt::white, 0.62);
                paintMotif(p, theme.motif, place->first, place->second, tint, mix(theme.main, Qt::white, 0.7),
                           0, figure);
            }
            ++figure;
        }
    }
}

// The arts are drawn at this many pixels per inch of the largest size a page prints them
// at, so that their edges print as sharp as the page's own texts.
constexpr double kArtPixelsPerInch = 300;
// The page's own unit: 96 pixels per inch.
constexpr double kPagePixelsPerInch = 96;

// An image of `design` page pixels at 96 per inch, drawn at the arts' resolution when it
// prints up to `largestScale` times that size; the painter draws in page pixels. The image
// records its resolution, so it prints at its design size where a page prints it at its
// own size.
QImage canvas(const QSizeF& design, double largestScale)
{
    // Image pixels per page pixel: 300 / 96 = 3.125 for an art printed at most at its own size,
    // and 3.90625 for a cover printed up to 1.25 times its size. When isDraftGallery() returns
    // true it is 1, one image pixel per page pixel.
    const double density = isDraftGallery() ? 1 : kArtPixelsPerInch / kPagePixelsPerInch * largestScale;
    // Format_RGB32 has no transparency and its pixels start unset, so each drawing fills the whole
    // image before drawing on it. qCeil keeps a fractional design size from losing its last row or
    // column.
    QImage image(qCeil(design.width() * density), qCeil(design.height() * density), QImage::Format_RGB32);
    // The recorded resolution is 96 × density pixels per inch. 375 dpi for a cover gives 375 /
    // 0.0254 ≈ 14764 dots per metre, and 300 dpi gives 11811.
    const int dotsPerMeter = qRound(kPagePixelsPerInch * density / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

void beginArt(QPainter& p, const QImage& image, const QSizeF& design)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The x and y factors are separate because rounding each side up can make them differ
    // slightly. After this call the painter draws in design (page) pixels.
    p.scale(image.width() / design.width(), image.height() / design.height());
}

} // namespace

QSize headerArtSize()
{
    // toSize rounds each side to the nearest whole pixel.
    return QSizeF(common::kHeaderArtWidth, common::kHeaderArtHeight).toSize();
}

QSize borderArtSize()
{
    return QSizeF(common::kBorderArtWidth, common::kBorderArtHeight).toSize();
}

QSize coverArtSize(const common::CardModel& model)
{
    // Reports the size of the single-card layout, not of the four-in-one layout.
    return common::coverLayout(model).size.toSize();
}

namespace {

QImage drawCover(const PageArtTheme& theme, const common::CardModel& model, const common::CoverLayout& g,
                 quint32 seed)
{
    const QSizeF size = g.size;
    // The largest block prints a cover a quarter larger than it is drawn.
    QImage image = canvas(size, 1.25);
    QRandomGenerator random(seed);
    QPainter p(&image);
    beginArt(p, image, size);
    const QRectF all(QPointF(0, 0), size);
    // A dark theme's ground is lightened a little, so that a page of covers is not a slab
    // of ink.
    const auto ground = [&theme](const QColor& c) {
        // Mixes 18% of the accent into a dark theme's ground colours; other themes keep their
        // colours unchanged.
        return isDarkTheme(theme) ? mix(c, theme.accent, 0.18) : c;
    };
    QLinearGradient fill(all.topLeft(), all.bottomRight());
    fill.setColorAt(0, ground(theme.main));
    fill.setColorAt(1, ground(theme.second));
    p.fillRect(all, fill);
    // Scatter and confetti are drawn at 75% opacity and the other patterns at 22%. paintPattern's
    // restore returns the painter to this opacity, so it is reset to 1 afterwards.
    p.setOpacity(theme.pattern == Pattern::Scatter || theme.pattern == Pattern::Confetti ? 0.75 : 0.22);
    const QColor patternColour = theme.pattern == Pattern::Scatter ? onMain(theme) : theme.paper;
    // The pattern's step is a seventh of the cover's width. No `across` is given, so random
    // patterns are drawn once over the whole area.
    paintPattern(p, all, theme.pattern, theme, patternColour, size.width() / 7.0, random);
    p.setOpacity(1);
    // The cells go over the pattern and the title over everything except the frame. The frame's
    // 2-pixel stroke is inset 1 pixel, so it lies wholly inside the image.
    paintCells(p, theme, model, g);
    paintCoverTitle(p, theme, g, size.width());
    p.setPen(QPen(theme.main.darker(170), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(1, 1, -1, -1));
    return image;
}

QImage blankCover(const common::CardModel& model, const common::CoverLayout& g)
{
    QImage image = canvas(g.size, 1.25);
    // Blank covers ignore any theme: a white image with dashed grey cells inset 2 pixels and a
    // cross over each free cell.
    image.fill(Qt::white);
    QPainter p(&image);
    beginArt(p, image, g.size);
    const QColor line(200, 200, 200);
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < int(g.rows.size()); ++row) {
            const QRectF r = g.cellRect(column, row).adjusted(2, 2, -2, -2);
            p.setPen(QPen(line, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r, 3, 3);
            if (isFreeCell(model, column, row)) {
                p.setPen(QPen(line, 1));
                p.drawLine(r.topLeft(), r.bottomRight());
                p.drawLine(r.topRight(), r.bottomLeft());
            }
        }
    }
    return image;
}

} // namespace

QImage drawCoverArt(const PageArtTheme& theme, const common::CardModel& model, quint32 seed)
{
    // Lays the cover out from the card model and draws it; the same seed gives the same pattern.
    return drawCover(theme, model, common::coverLayout(model), seed);
}

QImage drawFourInOneCoverArt(const PageArtTheme& theme, const common::CardModel& model, quint32 seed)
{
    // The same drawing as drawCoverArt, laid out four-in-one.
    return drawCover(theme, model, common::fourInOneCoverLayout(model), seed);
}

QImage drawHeaderArt(const PageArtTheme& theme, quint32 seed)
{
    const QSizeF size = headerArtSize();
    // A header prints at most at its own size, so its scale is 1, which gives 300 dpi.
    QImage image = canvas(size, 1);
    QRandomGenerator random(seed);
    QPainter p(&image);
    beginArt(p, image, size);
    const QRectF all(QPointF(0, 0), size);
    const double w = all.width();
    const double h = all.height();
    // Ground, pattern and trims are the same down every column and repeat across, so that
    // a page of another width takes the middle by whole repeats (common::kHeaderRepeat).
    QLinearGradient ground(all.topLeft(), all.bottomLeft());
    ground.setColorAt(0, theme.paper);
    ground.setColorAt(1, mix(theme.paper, theme.second, 0.1));
    p.fillRect(all, ground);
    // A faint pattern: the title and the event's texts print black over the whole band.
    p.setOpacity(theme.pattern == Pattern::Scatter ? 0.08 : 0.06);
    // The step is half the header's repeat, and `across` is the repeat itself, so random patterns
    // repeat exactly and a page can take the middle by whole repeats.
    paintPattern(p, all, theme.pattern, theme, theme.main, common::kHeaderRepeat / 2, random,
                 common::kHeaderRepeat);
    p.setOpacity(1);
    // A light band where the texts stand, the whole width across.
    QLinearGradient glow(all.topLeft(), all.bottomLeft());
    // About a third opaque at the top, about 80% at 40% of the way down and about a quarter at the
    // bottom, across the full width.
    glow.setColorAt(0, withAlpha(Qt::white, 90));
    glow.setColorAt(0.4, withAlpha(Qt::white, 200));
    glow.setColorAt(1, withAlpha(Qt::white, 60));
    p.fillRect(all, glow);
    // A cluster of motifs in each upper corner, within the ends the pages keep free of
    // texts: the title stands between them, the event's lines below them.
    const struct
    {
        double x, y, r, angle;
    } cluster[] = {{35, 28, 19, -12}, {74, 20, 10, 14}, {72, 40, 7, 24}, {12, 15, 5, -20}};
    int i = 0;
    for (bool right : {false, true}) {
        for (const auto& m : cluster) {
            // The right cluster mirrors the left: x counts from the right edge and each turn is
            // reversed. i runs from 0 to 7 across both clusters and picks colours and letters.
            const QPointF at(right ? w - m.x : m.x, m.y);
            // Each motif's colour is moved 15% of the way towards the paper.
            const QColor c = mix(theme.party ? motifColour(theme, i) : (i % 2 ? theme.second : theme.main),
                                 theme.paper, 0.15);
            paintMotif(p, theme.motif, at, m.r, c, mix(theme.accent, theme.paper, 0.2),
                       right ? -m.angle : m.angle, i);
            ++i;
        }
    }
    const double trim = common::kHeaderTrimHeight;
    // Seeds 0 and 1 make a motif trim's bottom band start one figure after its top band.
    paintTrim(p, QRectF(0, 0, w, trim), theme, 0);
    paintTrim(p, QRectF(0, h - trim, w, trim), theme, 1);
    return image;
}

QImage drawBorderArt(const PageArtTheme& theme, quint32 seed)
{
    const QSizeF size = borderArtSize();
    QImage image = canvas(size, 1);
    // The border draws nothing at random, so the seed is not used.
    Q_UNUSED(seed);
    QPainter p(&image);
    beginArt(p, image, size);
    const double w = size.width();
    const double h = size.height();
    // A frame round the card: the inside stays white paper.
    p.fillRect(QRectF(0, 0, w, h), Qt::white);
    // The card's top line, its blocks and its footer print inside the frame.
    const double t = common::kBorderFrame;
    paintTrim(p, QRectF(0, 0, w, t), theme, 0);
    paintTrim(p, QRectF(0, h - t, w, t), theme, 1);
    // The side bands run between the top and bottom bands and are h - 2t long; seeds 0 to 3 give
    // each band its own starting figure.
    paintTrim(p, QRectF(0, t, t, h - 2 * t), theme, 2);
    paintTrim(p, QRectF(w - t, t, t, h - 2 * t), theme, 3);
    p.setPen(QPen(theme.main.darker(130), 1.2));
    p.setBrush(Qt::NoBrush);
    // An inner line sits 1.5 pixels inside the frame. The outer hairline's 1-pixel pen is centred
    // half a pixel in, so it lies wholly on the image.
    p.drawRect(QRectF(t + 1.5, t + 1.5, w - 2 * t - 3, h - 2 * t - 3));
    p.setPen(QPen(theme.main.darker(160), 1));
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    // Medallions in the corners.
    int i = 0;
    for (const QPointF& c :
         {QPointF(10, 10), QPointF(w - 10, 10), QPointF(10, h - 10), QPointF(w - 10, h - 10)}) {
        p.setPen(QPen(onMain(theme), 1.5));
        p.setBrush(theme.main.darker(120));
        p.drawEllipse(c, 10, 10);
        paintMotif(p, theme.motif, c, 6.5, theme.party ? motifColour(theme, i) : onMain(theme),
                   theme.main.darker(150), 0, i);
        ++i;
    }
    // A garland under the card's footer, in the middle of the bottom edge; a shorter card
    // leaves it out (the middle of a border is cut to the card's height).
    const double gy = h - t - 16;
    p.setPen(QPen(theme.main, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int side : {-1, 1}) {
        QPainterPath swash;
        // Each swash runs from 58 to 140 pixels out from the middle, mirrored by `side`, with a
        // dot just past its end at 143.
        swash.moveTo(w / 2 + side * 58, gy);
        swash.cubicTo(w / 2 + side * 90, gy - 10, w / 2 + side * 110, gy + 8, w / 2 + side * 140, gy);
        p.drawPath(swash);
        p.setBrush(theme.main);
        p.drawEllipse(QPointF(w / 2 + side * 143, gy), 2, 2);
        p.setBrush(Qt::NoBrush);
    }
    for (int k = -2; k <= 2; ++k) {
        // Five motifs 22 pixels apart, with the middle one larger (radius 9 against 7). In C++ -1
        // % 2 is -1, which counts as true, so non-party themes go main, accent, main, accent, main
        // from left to right.
        const QColor c = theme.party ? motifColour(theme, k + 2) : (k % 2 ? theme.accent : theme.main);
        paintMotif(p, theme.motif, QPointF(w / 2 + k * 22, gy), k == 0 ? 9 : 7, c, theme.main.darker(140), 0,
                   k + 2);
    }
    return image;
}

QImage drawBlankHeader()
{
    const QSizeF size = headerArtSize();
    QImage image = canvas(size, 1);
    image.fill(Qt::white);
    QPainter p(&image);
    beginArt(p, image, size);
    p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
    // A dashed grey outline just inside the header's edges, on an otherwise white image.
    p.drawRect(QRectF(QPointF(0, 0), size).adjusted(2.5, 2.5, -3.5, -3.5));
    return image;
}

QImage drawBlankCover(const common::CardModel& model)
{
    // The single-card layout's blank cells.
    return blankCover(model, common::coverLayout(model));
}

QImage drawBlankFourInOneCover(const common::CardModel& model)
{
    // The same blank cells in the four-in-one layout.
    return blankCover(model, common::fourInOneCoverLayout(model));
}

} // namespace install
