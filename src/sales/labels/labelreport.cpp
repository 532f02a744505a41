/*
 * Builds the label report for one sheet and size. The page takes the sheet's margins and columns,
 * and a single detail band as tall as a label holds the background picture, the QR code and four
 * data texts. Positions are derived so the size's content width sits centred in each column, then
 * shifted per size. Each LabelRecord becomes one data row, and a before-print hook hides the
 * picture on blank rows.
 */
#include "sales/labels/labelreport.h"

#include "report/wincolor.h"

#include <cmath>

namespace sales::labels {

namespace {

using report::Band;
using report::BandKind;
using report::Element;

const QString kFamily = QStringLiteral("Arial");

// The design sizes of the medium label's picture and QR code.
constexpr int kQrDesignHeight = 60;

} // namespace

LabelPrint labelPrint(const LabelSheet& sheet, LabelSize size, const QList<LabelRecord>& labels,
                      const QImage& background)
{
    LabelPrint print;
    report::Report& r = print.form;
    r.name = QStringLiteral("TQR_Etiqueta");
    r.title = QStringLiteral("Etiquetas");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Portrait;
    r.margins = {sheet.margPagSup, sheet.margPagInf, sheet.margPagEsq, sheet.margPagDir};
    // At least one column, even when the sheet stores 0 or less.
    r.columns = qMax(1, sheet.numCol);
    // Rounded to whole millimetres, the same rounding checkLabelSheet uses in its width test.
    r.columnSpacingMm = std::round(sheet.espCol);
    r.flow = report::ColumnFlow::Across;
    r.printIfEmpty = true;

    const double width = r.columnWidthPx();
    const double height = report::mmToPx(sheet.altura);
    const int content = contentWidth(size);
    // Left edge centring the content width in a column, plus 3; e.g. a 200 px column and the
    // medium width 150 give 25 + 3 = 28.
    const int qrLeft = int(std::trunc((width - content) / 2 + 3));
    // Top edge centring the 60 px QR design height in the label height, truncated toward zero.
    const int qrTop = int(std::trunc((height - kQrDesignHeight) / 2));

    // Medium layout, the default: "Nº" and the number on the QR code's top line to its right, the
    // caption 25 px and the series 40 px below it.
    QRect picture(qrLeft, qrTop - 5, 132, 72);
    QRect qr(qrLeft, qrTop, 69, 60);
    QPoint nomeNu(qrLeft + 69, qrTop);
    QPoint cartela(qrLeft + 85, qrTop);
    QPoint nomeSerie(qrLeft + 70, qrTop + 25);
    QPoint serie(qrLeft + 70, qrTop + 40);
    switch (size) {
    case LabelSize::Small:
        // Small puts the picture at qrTop (qrTop - 5 + 5) with a 50 px QR code 5 px lower; every
        // text moves 15 px left.
        picture = QRect(qrLeft, picture.top() + 5, 120, 60);
        qr = QRect(qrLeft, qrTop + 5, 50, 50);
        for (QPoint* p : {&nomeNu, &cartela, &nomeSerie, &serie})
            p->rx() -= 15;
        nomeNu.ry() += 6;
        cartela.ry() += 6;
        nomeSerie.ry() -= 2;
        serie.ry() -= 2;
        break;
    case LabelSize::Medium:
        break;
    case LabelSize::Large:
        // Large starts the picture 25 px above the wider 84 px code and moves every text 12 px
        // down and 15 to 17 px right.
        picture = QRect(qrLeft, qrTop - 25, 170, 125);
        qr = QRect(qrLeft, qrTop, 84, 80);
        nomeNu.rx() += 17;
        cartela.rx() += 17;
        nomeSerie.rx() += 15;
        serie.rx() += 15;
        for (QPoint* p : {&nomeNu, &cartela, &nomeSerie, &serie})
            p->ry() += 12;
        break;
    }

    const QColor color = report::fromWindowsColor(qint64(sheet.corFonte));
    Band detail(QStringLiteral("DetailBand1"), BandKind::Detail, height);
    Element back = Element::image(QStringLiteral("QR_imgFundo"), picture, background, sheet.imgNormal == 1);
    // With no picture the element starts disabled; the hook below keeps it so.
    back.enabled = !background.isNull();
    detail.add(back);
    Element code = Element::qrCode(QStringLiteral("QRDB_QRCODE"), QStringLiteral("QRCODE"), qr);
    code.alignment = Qt::AlignCenter;
    detail.add(code);
    Element number = Element::dataText(QStringLiteral("QRDBText1"), QStringLiteral("CartelaBarra"),
                                       QRectF(cartela, QSizeF(60, 16)), report::fontPt(kFamily, 9));
    number.autoSize = true;
    Element series =
        Element::dataText(QStringLiteral("QRDBText2"), QStringLiteral("Serie"), QRectF(serie, QSizeF(62, 16)),
                          report::fontPt(kFamily, 9), Qt::AlignHCenter);
    Element caption = Element::dataText(QStringLiteral("QRDBText3"), QStringLiteral("NomeSerie"),
                                        QRectF(nomeSerie, QSizeF(62, 15)), report::fontPt(kFamily, 8, true),
                                        Qt::AlignHCenter);
    caption.autoSize = true;
    Element no = Element::dataText(QStringLiteral("QRDBText4"), QStringLiteral("NomeNu"),
                                   QRectF(nomeNu, QSizeF(14, 16)), report::fontPt(kFamily, 9, true));
    for (Element* e : {&number, &series, &caption, &no}) {
        e->color = color;
        detail.add(*e);
    }
    // A blank label of a used position prints no picture either.
    const bool hasBackground = !background.isNull();
    // Runs per record: the picture shows only when a background exists and the row's Branco is
    // false.
    detail.beforePrint = [hasBackground](Band& band, const report::Record& record) {
        band.element(QStringLiteral("QR_imgFundo")).enabled =
            hasBackground && !record.value(QStringLiteral("Branco")).toBool();
    };
    r.addBand(detail);

    // These field names must match the ones the elements were bound to above; Branco feeds only
    // the hook.
    for (const LabelRecord& l : labels)
        print.records.append({{QStringLiteral("QRCODE"), l.qrcode},
                              {QStringLiteral("CartelaBarra"), l.cartelaBarra},
                              {QStringLiteral("NomeNu"), l.nomeNu},
                              {QStringLiteral("Serie"), l.serie},
                              {QStringLiteral("NomeSerie"), l.nomeSerie},
                              {QStringLiteral("Branco"), l.blank}});
    return print;
}

} // namespace sales::labels
