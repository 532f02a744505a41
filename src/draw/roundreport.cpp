/*
 * Builds the layout of the recorded-rounds report and reshapes its rows for printing.
 * recordedRoundsForPrinting splits a round whose winners list is longer than kWinnersPerPrintedRow
 * entries into several rows. recordedRoundsReport lays out a page header, a band of column titles,
 * a detail band and a page footer. The detail band's beforePrint hook fills the date, the balls
 * and the winners for each record, and measures the wrapped winners text with wrappedHeight. It
 * then grows the winners label, its frame and the band by the same amount. The footer's hook
 * numbers the pages from a counter held in a shared pointer.
 */
#include "draw/roundreport.h"

#include <QDate>
#include <QFontMetricsF>
#include <QImage>
#include <cmath>
#include <memory>

namespace draw {

namespace {

// The called balls ("07-12-45") and the winners ("000042-000107") are one word to the line
// breaking of the text layout (no break between a hyphen and a digit), so a long list ran
// past its box and was cut. An invisible break opportunity after each hyphen lets the list
// wrap between two entries.
constexpr double kDetailHeight = 97;
// The frame sits 3 pixels outside the winners text on every side: 520+3=523 and 39+3=42, with
// widths 197-6=191 and heights 53-6=47. Both are grown by the same amount, so the inset is kept.
const QRectF kWinnersBox(520, 39, 197, 53);
const QRectF kWinnersRect(523, 42, 191, 47);

QString breakableList(QString list)
{
    // Each hyphen is followed by a zero-width space, so "07-12-45" prints the same but may wrap
    // after "07-" or after "12-".
    return list.replace(QLatin1Char('-'), QStringLiteral("-\u200B"));
}

// The height that a text takes word-wrapped at `width` pixels of 96 dpi in `font`, as the
// page painter lays it out.
double wrappedHeight(const QString& text, const QFont& font, double width)
{
    // A 1x1 image serves only as the paint device for the font metrics. 3780 dots per meter is
    // about 96/0.0254, so the measurement does not depend on the screen's resolution.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(3780);
    device.setDotsPerMeterY(3780);
    // The 1e6 height leaves the height unconstrained, so only the width causes wrapping. The flags
    // match those of the winners label.
    return QFontMetricsF(font, &device)
        .boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text)
        .height();
}

} // namespace

QList<QSqlRecord> recordedRoundsForPrinting(const QList<QSqlRecord>& rows)
{
    const QString winnersField = QStringLiteral("CART_GANHA");
    QList<QSqlRecord> out;
    out.reserve(rows.size());
    for (const QSqlRecord& row : rows) {
        const QStringList winners =
            row.value(winnersField).toString().split(QLatin1Char('-'), Qt::SkipEmptyParts);
        if (winners.size() <= kWinnersPerPrintedRow) {
            out << row;
            continue;
        }
        // For example, 350 winners at 160 per row start parts at 0, 160 and 320, giving three rows
        // of 160, 160 and 30 winners.
        for (qsizetype first = 0; first < winners.size(); first += kWinnersPerPrintedRow) {
            QSqlRecord part = row;
            // Only the continuation rows lose the balls and their count. Every part keeps the rest
            // of the round's fields, copied from the row.
            if (first > 0) {
                part.setValue(QStringLiteral("PEDRAS_CHAM"), QString());
                part.setValue(QStringLiteral("NUM_PEDRA_CHAM"), QVariant());
            }
            part.setValue(winnersField, winners.mid(first, kWinnersPerPrintedRow).join(QLatin1Char('-')));
            out << part;
        }
    }
    return out;
}

report::Report recordedRoundsReport()
{
    using namespace report;
    Report r;
    r.name = QStringLiteral("TQR_RODADA_GRAVADA");
    r.title = QStringLiteral("Relatório de Rodadas");
    r.paper = Paper::A4;
    r.margins = {10, 10, 10, 10};
    r.printIfEmpty = true;
    const QFont bold9 = fontPt(QStringLiteral("Arial"), 9, true);
    const QFont plain8 = fontPt(QStringLiteral("Arial"), 8);
    Band& header = r.addBand(Band(QStringLiteral("PageHeader"), BandKind::PageHeader, 30));
    header.add(Element::shapeOf(QStringLiteral("Shape_cab"), ShapeKind::Rectangle, {0, 0, 718, 28},
                                QPen(Qt::black), QBrush(Qt::black)));
    Element title =
        Element::label(QStringLiteral("QRLabel_titulo"), QStringLiteral("RELATÓRIO DE RODADAS GRAVADAS"),
                       {0, 2, 718, 26}, fontPt(QStringLiteral("Arial"), 16, true), false);
    title.color = Qt::white;
    title.alignment = Qt::AlignCenter;
    header.add(title);
    Band& titles = r.addBand(Band(QStringLiteral("Title"), BandKind::Title, 28));
    const struct
    {
        const char* text;
        int x, w;
    } heads[] = {{"NOME DO EVENTO", 1, 336}, {"RODADA", 336, 54}, {"DATA/HORA", 392, 99},
                 {"Nº PEDRAS", 490, 69},     {"CHANCE", 557, 70}, {"CONDIÇÃO", 626, 91}};
    // The counter runs from 1, so the shapes and labels are named Box1..Box6 and Head1..Head6.
    int k = 0;
    for (const auto& h : heads) {
        titles.add(Element::shapeOf(QStringLiteral("Box%1").arg(++k), ShapeKind::Rectangle,
                                    QRectF(h.x, 2, h.w, 24)));
        Element e = Element::label(QStringLiteral("Head%1").arg(k), QString::fromUtf8(h.text),
                                   QRectF(h.x, 6, h.w, 18), bold9, false);
        e.alignment = Qt::AlignCenter;
        titles.add(e);
    }
    // kDetailHeight is the band's height when the winners fit their four lines. The hook
    // recomputes the height from this base for each record.
    Band& detail = r.addBand(Band(QStringLiteral("Detail"), BandKind::Detail, kDetailHeight));
    const QFont bold10 = fontPt(QStringLiteral("Arial"), 10, true);
    const QFont plain9 = fontPt(QStringLiteral("Arial"), 9);
    detail.add(Element::dataText(QStringLiteral("NOME_EVENTO"), QStringLiteral("NOME_EVENTO"),
                                 {3, 4, 332, 16}, plain9));
    detail.add(Element::dataText(QStringLiteral("RODADA"), QStringLiteral("RODADA"), {339, 4, 51, 16}, bold10,
                                 Qt::AlignHCenter));
    // The date prints in the program's short form (dd/MM/yy): the four-digit year does not
    // fit its box and ran into the time.
    detail.add(Element::label(QStringLiteral("DATA_GRAV"), QString(), {397, 4, 50, 16}, plain8, false));
    detail.add(Element::dataText(QStringLiteral("HORA_INICIO"), QStringLiteral("HORA_INICIO"),
                                 {450, 4, 41, 16}, plain8));
    detail.add(Element::dataText(QStringLiteral("NUM_PEDRA_CHAM"), QStringLiteral("NUM_PEDRA_CHAM"),
                                 {492, 4, 64, 16}, bold10, Qt::AlignHCenter));
    detail.add(Element::dataText(QStringLiteral("TIPO_CHANCE"), QStringLiteral("TIPO_CHANCE"),
                                 {559, 4, 67, 16}, plain9, Qt::AlignHCenter));
    detail.add(Element::dataText(QStringLiteral("COND_CONF"), QStringLiteral("COND_CONF"), {627, 4, 89, 16},
                                 plain9, Qt::AlignHCenter));
    detail.add(Element::label(QStringLiteral("Lbl_pedras"), QStringLiteral("PEDRAS CHAMADAS"),
                              {192, 22, 150, 14}, bold9));
    detail.add(Element::label(QStringLiteral("Lbl_ganha"), QStringLiteral("CARTELA(S) GANHADORA(S)"),
                              {541, 22, 170, 14}, bold9));
    detail.add(Element::shapeOf(QStringLiteral("Box_pedras"), ShapeKind::Rectangle, {3, 37, 503, 56}));
    Element pedras =
        Element::label(QStringLiteral("PEDRAS_CHAM"), QString(), {6, 40, 497, 50}, plain9, false);
    pedras.wordWrap = true;
    detail.add(pedras);
    detail.add(Element::shapeOf(QStringLiteral("Box_ganha"), ShapeKind::Rectangle, kWinnersBox));
    Element ganha = Element::label(QStringLiteral("CART_GANHA"), QString(), kWinnersRect, plain8, false);
    ganha.alignment = Qt::AlignHCenter | Qt::AlignTop;
    ganha.wordWrap = true;
    ganha.color = Qt::blue;
    detail.add(ganha);
    detail.beforePrint = [](Band& band, const Record& record) {
        const QVariant day = record.value(QStringLiteral("DATA_GRAV"));
        // A QDate is printed as dd/MM/yy. Any other value is printed as its plain string.
        band.element(QStringLiteral("DATA_GRAV")).text =
            day.metaType().id() == QMetaType::QDate ? day.toDate().toString(QStringLiteral("dd/MM/yy"))
                                                    : day.toString();
        band.element(QStringLiteral("PEDRAS_CHAM")).text =
            breakableList(record.value(QStringLiteral("PEDRAS_CHAM")).toString());
        // The winners' box grows below its four lines as far as the list needs, and the
        // band with it.
        Element& winners = band.element(QStringLiteral("CART_GANHA"));
        winners.text = breakableList(record.value(QStringLiteral("CART_GANHA")).toString());
        // The rect and frame are rebuilt from the constants rather than from their current size,
        // so growth from an earlier record never accumulates. For example, a measured height of
        // 71.3 rounds up to 72, giving 72-47=25. The label then becomes 72 high, the frame 78 and
        // the band 122. Text that fits within 47 gives 0.
        const double grown =
            std::max(0.0, std::ceil(wrappedHeight(winners.text, winners.font, kWinnersRect.width())) -
                              kWinnersRect.height());
        winners.rect = kWinnersRect.adjusted(0, 0, 0, grown);
        band.element(QStringLiteral("Box_ganha")).rect = kWinnersBox.adjusted(0, 0, 0, grown);
        band.height = kDetailHeight + grown;
    };
    Band& footer = r.addBand(Band(QStringLiteral("PageFooter"), BandKind::PageFooter, 32));
    footer.add(Element::line(QStringLiteral("Linha"), LineDirection::Horizontal, {0, 2, 718, 2}));
    footer.add(Element::label(QStringLiteral("Lbl_software"),
                              QStringLiteral("SOFTWARE GERADOR: Valtremonia Versão 6.0"), {2, 10, 400, 18},
                              fontPt(QStringLiteral("Arial"), 10)));
    Element page = Element::label(QStringLiteral("PageNumber"), QStringLiteral("Página"), {616, 10, 100, 18},
                                  fontPt(QStringLiteral("Arial"), 10), false);
    footer.add(page);
    // The footer prints once per page: it counts the pages of the run.
    auto pageNo = std::make_shared<int>(0);
    footer.beforePrint = [pageNo](Band& band, const Record&) {
        band.element(QStringLiteral("PageNumber")).text = QStringLiteral("Página %1").arg(++*pageNo);
    };
    return r;
}

} // namespace draw
