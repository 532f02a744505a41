#include "printing/mine1psn.h"

#include "common/pageartgeometry.h"
#include "data/database.h"
#include "printing/freeprint.h"

namespace printing {

namespace {

using report::Element;

// Where one model's card numbers stand within the 367 x 524 band; its numbers stand where
// common::fourInOneNumbers puts them.
struct FourInOneModel
{
    QPoint cardBarcode;
    QPoint cardNumber;
    QPoint stubBarcode;
    QPoint stubNumber;
};

FourInOneModel fourInOneModel(int modelNumbers)
{
    // 60x10: the positions of its free-layout print form, a few pixels off the others.
    if (modelNumbers == 10)
        return {QPoint(142, 137), QPoint(150, 162), QPoint(289, 475), QPoint(300, 502)};
    return {QPoint(142, 133), QPoint(150, 158), QPoint(289, 478), QPoint(300, 504)};
}

// The barcode component of the print forms: interleaved 2 of 5 of Cod_barra, 67 x 26,
// bars 26 high starting 2 pixels in, no caption.
Element cardBarcode(const QString& name, const QPoint& at)
{
    Element e = Element::barcode(name, QStringLiteral("Cod_barra"), QRectF(at.x(), at.y(), 67, 26), 26);
    e.barLeft = 2;
    return e;
}

Element sizedText(const QString& name, const QString& field, const QRectF& rect, double points,
                  Qt::Alignment alignment)
{
    Element e =
        Element::dataText(name, field, rect, report::fontPt(QStringLiteral("Arial"), points), alignment);
    e.autoSize = true;
    return e;
}

// The ten number texts of the 60x10 sheet, A1 to A10, under the names its form gives them.
const char* const kNumberNames10[] = {"QRDBText1008", "QRDBText1009", "QRDBText1010", "QRDBText1013",
                                      "QRDBText1012", "QRDBText1011", "QRDBText1015", "QRDBText1016",
                                      "QRDBText1017", "QRDBText1020"};

void addNumbers(report::Band& band, const common::CardModel& model)
{
    const common::FourInOneNumbers& at = common::fourInOneNumbers(model);
    const int rows = model.rows;
    for (int column = 1; column <= 5; ++column) {
        const int first = model.firstSlotOfColumn(column);
        const int count = model.perColumn.value(column - 1);
        for (int i = 0; i < count; ++i) {
            int row = i;
            if (count < rows && i >= rows / 2)
                ++row; // the free centre of the 75x24 card
            const int slot = first + i;
            const QString name = model.numbers == 10 ? QLatin1String(kNumberNames10[slot - 1])
                                                     : QStringLiteral("QRDBText_A%1").arg(slot);
            Element e = sizedText(name, common::CardModel::slotField(slot, 1), at.box(column - 1, row),
                                  at.fontPx * 72 / 96, Qt::AlignHCenter);
            // The first five numbers of a 60x10 card print with two digits ("07").
            if (model.numbers == 10 && slot <= 5)
                e.minDigits = 2;
            band.add(e);
        }
    }
}

report::Report fourInOneSheet(const QString& name)
{
    report::Report r;
    r.name = name;
    r.title = QStringLiteral("Impressão de Cartela Especial 4 em 1");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Portrait;
    r.columns = 2;
    r.margins = {5, 10, 8, 8};
    r.printIfEmpty = true;
    return r;
}

// A text of the event record; a text longer than its box prints smaller so that it stays
// inside it (the organiser's texts have any length).
Element eventText(const QString& name, const QString& field, const QRectF& rect, const QFont& font,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    Element e = Element::dataText(name, field, rect, font, alignment);
    e.dataSet = QStringLiteral("tab_cab");
    e.shrinkToFit = true;
    return e;
}

Element caption(const QString& name, const QString& text, const QRectF& rect, const QFont& font)
{
    Element e = Element::label(name, text, rect, font, false);
    e.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return e;
}

} // namespace

report::Report mine1PSnReport(int modelNumbers)
{
    const common::CardModel& model = common::CardModel::byNumbers(modelNumbers);
    const FourInOneModel at = fourInOneModel(modelNumbers);
    report::Report r = fourInOneSheet(QStringLiteral("QRP_MINE_1P_SN"));
    report::Band band(QStringLiteral("QRBand20"), report::BandKind::Detail, 524);
    band.add(cardBarcode(QStringLiteral("cod_barra_cab_3P"), at.cardBarcode));
    band.add(sizedText(QStringLiteral("QRDBText1076"), QStringLiteral("Cod_barra"),
                       QRectF(at.cardNumber.x(), at.cardNumber.y(), 70, 20), 11, Qt::AlignLeft));
    addNumbers(band, model);
    band.add(cardBarcode(QStringLiteral("CJVQrDbBarCode1"), at.stubBarcode));
    band.add(sizedText(QStringLiteral("QRDB_NUM_CANHOTO"), QStringLiteral("Cod_barra"),
                       QRectF(at.stubNumber.x(), at.stubNumber.y(), 60, 19), 9, Qt::AlignLeft));
    r.addBand(band);
    return r;
}

report::Report mine1PReport(int modelNumbers)
{
    const common::CardModel& model = common::CardModel::byNumbers(modelNumbers);
    report::Report r = fourInOneSheet(QStringLiteral("QRP_MINE_1P"));
    report::Band band(QStringLiteral("QRBand1"), report::BandKind::Detail, 524);
    const QString arial = QStringLiteral("Arial");
    const QFont narrow = report::fontPx(QStringLiteral("Arial Narrow"), 13, true);
    const QRectF headerSlot(1, 5, 365, 86);
    band.add(Element::image(QStringLiteral("IMG_CAB_MINI_1"), headerSlot, QImage(), true));
    // The title stands below the header's top trim and between its ends, where the
    // header art has its motifs, with room for two lines so that the longest prints whole.
    const double ends =
        headerSlot.left() + common::kHeaderEndWidth * headerSlot.height() / common::kHeaderArtHeight;
    Element title =
        eventText(QStringLiteral("QRDBText_TITULO"), QStringLiteral("TITULO"),
                  QRectF(ends, 13, headerSlot.right() - 2 * ends, 36),
                  report::fontPx(QStringLiteral("Verdana"), 13, true), Qt::AlignHCenter | Qt::AlignTop);
    title.wordWrap = true;
    band.add(title);
    // Below the motifs: the promoter with the date and time at the right, then the place
    // on a line of its own, so that a long place keeps a readable size; its letters that
    // reach below the line stay as clear of the border's frame as the pages keep their
    // texts from it.
    band.add(eventText(QStringLiteral("QRDBText_PROMOVIDO"), QStringLiteral("PROMOVIDO"),
                       QRectF(10, 49, 224, 15), report::fontPx(arial, 11, true)));
    band.add(eventText(QStringLiteral("QRDBText_REALIZAR"), QStringLiteral("REALIZAR"),
                       QRectF(236, 49, 62, 15), narrow, Qt::AlignRight | Qt::AlignVCenter));
    band.add(caption(QStringLiteral("QRLabel_AS"), QStringLiteral("às"), QRectF(300, 49, 16, 15), narrow));
    band.add(eventText(QStringLiteral("QRDBText_HORARIO"), QStringLiteral("HORARIO"), QRectF(316, 49, 46, 15),
                       narrow));
    band.add(caption(QStringLiteral("QRLabel_LOCAL"), QStringLiteral("LOCAL:"), QRectF(10, 64, 44, 15),
                     report::fontPx(arial, 11, true)));
    band.add(eventText(QStringLiteral("QRDBText_Local"), QStringLiteral("Local"), QRectF(54, 64, 306, 15),
                       report::fontPx(arial, 11)));
    band.add(Element::image(QStringLiteral("IMG_BORDA_MINI_1"), QRectF(1, 83, 365, 338), QImage(), true));
    band.add(caption(QStringLiteral("QRLabel_CARTELA"), QStringLiteral("Cartela Nº"),
                     QRectF(100, 110, 80, 20), report::fontPx(arial, 15, true)));
    band.add(Element::dataText(QStringLiteral("QRDBText_Cod_barra"), QStringLiteral("Cod_barra"),
                               QRectF(180, 110, 80, 20), report::fontPx(arial, 15, true),
                               Qt::AlignLeft | Qt::AlignVCenter));
    band.add(Element::shapeOf(QStringLiteral("QRShape_VALOR"), report::ShapeKind::Rectangle,
                              QRectF(276, 107, 80, 40)));
    Element valueCaption = caption(QStringLiteral("QRLabel_VALOR"), QStringLiteral("Valor R$"),
                                   QRectF(276, 108, 80, 18), report::fontPx(arial, 12, true));
    valueCaption.alignment = Qt::AlignCenter;
    band.add(valueCaption);
    band.add(eventText(QStringLiteral("QRDBText_Valor"), QStringLiteral("Valor"), QRectF(276, 126, 80, 18),
                       report::fontPx(arial, 13, true), Qt::AlignCenter));
    const QSizeF coverSize = common::fourInOneCoverLayout(model).size;
    Element cover = Element::image(QStringLiteral("IMG_QR1"),
                                   QRectF(common::kFourInOneCoverCorner, coverSize), QImage(), false);
    cover.topLeft = true;
    band.add(cover);
    addNumbers(band, model);
    // Under the cover, inside the border's frame.
    const double prizeTop = std::max(368.0, cover.rect.bottom() + 2);
    band.add(eventText(QStringLiteral("QRDBText_pri"), QStringLiteral("pri"), QRectF(71, prizeTop, 285, 16),
                       report::fontPx(arial, 13, true)));
    band.add(eventText(QStringLiteral("QRDBText_ORGANIZACAO"), QStringLiteral("ORGANIZAÇÃO"),
                       QRectF(6, 424, 355, 16), report::fontPx(arial, 11), Qt::AlignCenter));
    band.add(eventText(QStringLiteral("QRDBText_RODAPE"), QStringLiteral("RODAPÉ"), QRectF(6, 441, 355, 16),
                       report::fontPx(arial, 11), Qt::AlignCenter));
    band.add(Element::line(QStringLiteral("QRShape_CORTE"), report::LineDirection::Horizontal,
                           QRectF(0, 459, 367, 2), QPen(Qt::black, 1, Qt::DashLine)));
    band.add(caption(QStringLiteral("QRLabel_SOFT"), QStringLiteral("Soft: Valtremonia 6.0"),
                     QRectF(272, 466, 92, 12), report::fontPx(arial, 9)));
    band.add(caption(QStringLiteral("QRLabel_COMPRADOR"), QStringLiteral("COMPRADOR:"),
                     QRectF(6, 480, 80, 16), report::fontPx(arial, 11, true)));
    band.add(Element::line(QStringLiteral("QRShape_COMPRADOR"), report::LineDirection::Horizontal,
                           QRectF(86, 492, 274, 2)));
    band.add(caption(QStringLiteral("QRLabel_END"), QStringLiteral("END.:"), QRectF(6, 503, 40, 16),
                     report::fontPx(arial, 11, true)));
    band.add(Element::line(QStringLiteral("QRShape_END"), report::LineDirection::Horizontal,
                           QRectF(46, 515, 234, 2)));
    band.add(caption(QStringLiteral("QRLabel_N"), QStringLiteral("Nº"), QRectF(287, 505, 18, 16),
                     report::fontPx(arial, 11, true)));
    band.add(Element::dataText(QStringLiteral("QRDBText_Cod_barra_stub"), QStringLiteral("Cod_barra"),
                               QRectF(305, 505, 60, 16), report::fontPx(arial, 11, true),
                               Qt::AlignLeft | Qt::AlignVCenter));
    r.addBand(band);
    return r;
}

void setStubEnabled(report::Report& sheet, bool enabled)
{
    sheet.setEnabled({QStringLiteral("QRDB_NUM_CANHOTO"), QStringLiteral("CJVQrDbBarCode1")}, enabled);
}

QList<QVariantMap> loadPreparedCards(data::Database& bingoQz, const common::CardModel& model, int first,
                                     int last)
{
    return loadCards(bingoQz, model.numbers, first, last, false);
}

report::ColumnDataSet readPreparedCards(data::Database& bingoQz, const common::CardModel& model, int first,
                                        int last)
{
    return readCards(bingoQz, model.numbers, first, last, false);
}

} // namespace printing
