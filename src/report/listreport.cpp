/*
 * Builds the elements, page setup and footer band that list reports share, all drawn in one
 * family. Captions, fields and sums take the caller's horizontal alignment and are always centred
 * vertically.
 */
#include "report/listreport.h"

namespace report::list {

namespace {

// The single family used by every caption, field, sum and page number built here.
const QString kFamily = QStringLiteral("Arial");

} // namespace

Element caption(const QString& name, const QString& text, const QRectF& rect, double points, bool bold,
                Qt::Alignment alignment)
{
    Element e = Element::label(name, text, rect, fontPt(kFamily, points, bold), false);
    // Only vertical centring is added; the caller's horizontal alignment is kept.
    e.alignment = alignment | Qt::AlignVCenter;
    return e;
}

Element field(const QString& name, const QString& fieldName, const QRectF& rect, double points, bool bold,
              Qt::Alignment alignment)
{
    Element e = Element::dataText(name, fieldName, rect, fontPt(kFamily, points, bold), alignment);
    e.alignment = alignment | Qt::AlignVCenter;
    return e;
}

Element sum(const QString& name, const QString& fieldName, const QRectF& rect, double points,
            const QString& mask)
{
    // Sums are always bold and right-aligned, whatever the caller's layout.
    Element e = Element::sum(name, fieldName, rect, fontPt(kFamily, points, true), mask);
    e.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return e;
}

Report a4(const QString& name, const QString& title, int columns)
{
    Report r;
    r.name = name;
    r.title = title;
    r.paper = Paper::A4;
    r.orientation = Orientation::Portrait;
    r.margins = {10, 10, 10, 10};
    r.columns = columns;
    r.printIfEmpty = true;
    return r;
}

Band programFooter(double textHeight)
{
    // The band is textHeight + 12 high. With textHeight 14 that is 26 px: the rule sits at y 4 and
    // the texts at y 8 to 22, leaving 4 px below.
    Band footer(QStringLiteral("PageFooterBand1"), BandKind::PageFooter, textHeight + 12);
    footer.add(
        Element::line(QStringLiteral("QRShapeFooter"), LineDirection::Horizontal, QRectF(0, 4, kA4Width, 0)));
    footer.add(caption(QStringLiteral("QRLabelSoftware"),
                       QStringLiteral("SOFTWARE GERADOR: Valtremonia Versão 6.0"),
                       QRectF(0, 8, 400, textHeight), 8, false));
    Element page =
        Element::pageNumber(QStringLiteral("QRSysData1"), QStringLiteral("Página: "),
                            QRectF(kA4Width - 150, 8, 150, textHeight), fontPt(kFamily, 8), Qt::AlignRight);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    footer.add(page);
    return footer;
}

} // namespace report::list
