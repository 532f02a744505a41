#include "draw/roundreport.h"

#include <memory>

namespace draw {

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
    int k = 0;
    for (const auto& h : heads) {
        titles.add(Element::shapeOf(QStringLiteral("Box%1").arg(++k), ShapeKind::Rectangle,
                                    QRectF(h.x, 2, h.w, 24)));
        Element e = Element::label(QStringLiteral("Head%1").arg(k), QString::fromUtf8(h.text),
                                   QRectF(h.x, 6, h.w, 18), bold9, false);
        e.alignment = Qt::AlignCenter;
        titles.add(e);
    }
    Band& detail = r.addBand(Band(QStringLiteral("Detail"), BandKind::Detail, 97));
    const QFont bold10 = fontPt(QStringLiteral("Arial"), 10, true);
    const QFont plain9 = fontPt(QStringLiteral("Arial"), 9);
    detail.add(Element::dataText(QStringLiteral("NOME_EVENTO"), QStringLiteral("NOME_EVENTO"),
                                 {3, 4, 332, 16}, plain9));
    detail.add(Element::dataText(QStringLiteral("RODADA"), QStringLiteral("RODADA"), {339, 4, 51, 16}, bold10,
                                 Qt::AlignHCenter));
    detail.add(Element::dataText(QStringLiteral("DATA_GRAV"), QStringLiteral("DATA_GRAV"), {397, 4, 50, 16},
                                 plain8));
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
    Element pedras = Element::dataText(QStringLiteral("PEDRAS_CHAM"), QStringLiteral("PEDRAS_CHAM"),
                                       {6, 40, 497, 50}, plain9);
    pedras.wordWrap = true;
    detail.add(pedras);
    detail.add(Element::shapeOf(QStringLiteral("Box_ganha"), ShapeKind::Rectangle, {520, 39, 197, 53}));
    Element ganha = Element::dataText(QStringLiteral("CART_GANHA"), QStringLiteral("CART_GANHA"),
                                      {523, 42, 191, 47}, plain8, Qt::AlignHCenter);
    ganha.wordWrap = true;
    ganha.color = Qt::blue;
    detail.add(ganha);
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
