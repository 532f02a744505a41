#include "sales/validation/validationreports.h"

#include "report/element.h"
#include "sales/validation/soldlist.h"

namespace sales::validation {

namespace {

using report::Band;
using report::BandKind;
using report::Element;

const QString kFamily = QStringLiteral("Arial");
constexpr double kWidth = 718; // A4 with 10 mm margins
constexpr double kColumn = kWidth / 2;

Element text(const QString& name, const QString& caption, const QRectF& rect, double points, bool bold,
             Qt::Alignment alignment = Qt::AlignLeft)
{
    Element e = Element::label(name, caption, rect, report::fontPt(kFamily, points, bold), false);
    e.alignment = alignment | Qt::AlignVCenter;
    return e;
}

Element field(const QString& name, const QString& fieldName, const QRectF& rect,
              Qt::Alignment alignment = Qt::AlignLeft)
{
    Element e = Element::dataText(name, fieldName, rect, report::fontPt(kFamily, 8), alignment);
    e.alignment = alignment | Qt::AlignVCenter;
    return e;
}

QString sixDigits(const QVariant& card)
{
    return QStringLiteral("%1").arg(card.toLongLong(), 6, 10, QLatin1Char('0'));
}

// The page number and the program's name at the foot of every page.
Band pageFooter()
{
    Band footer(QStringLiteral("PageFooterBand1"), BandKind::PageFooter, 28);
    footer.add(Element::line(QStringLiteral("QRShape9"), report::LineDirection::Horizontal,
                             QRectF(0, 4, kWidth, 0)));
    footer.add(text(QStringLiteral("QRLabel9"), QStringLiteral("SOFTWARE GERADOR: Valtremonia Versão 6.0"),
                    QRectF(0, 8, 400, 16), 8, false));
    Element page =
        Element::pageNumber(QStringLiteral("QRSysData1"), QStringLiteral("Página: "),
                            QRectF(kWidth - 150, 8, 150, 16), report::fontPt(kFamily, 8), Qt::AlignRight);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    footer.add(page);
    return footer;
}

} // namespace

report::RowDataSet soldCardsRecords(const QList<QSqlRecord>& rows)
{
    report::RowDataSet set;
    for (const QSqlRecord& r : rows) {
        const qint64 cents = toCents(r.value(QStringLiteral("Valor")).toDouble());
        set.append({{QStringLiteral("Cartela"), sixDigits(r.value(QStringLiteral("Cartela")))},
                    {QStringLiteral("Validado"), r.value(QStringLiteral("Validado")).toString()},
                    {QStringLiteral("valor"), moneyText(cents).mid(3)},
                    {QStringLiteral("Lote"), r.value(QStringLiteral("Lote")).toString()},
                    {QStringLiteral("Vendedor"), r.value(QStringLiteral("Vendedor")).toString()}});
    }
    return set;
}

report::Report soldCardsReport(const QString& eventTitle, const QList<QSqlRecord>& rows)
{
    report::Report r;
    r.name = QStringLiteral("TQR_CartVend");
    r.title = QStringLiteral("RELATÓRIO GERAL DE CARTELAS VALIDADAS DO BINGO");
    r.paper = report::Paper::A4;
    r.margins = {10, 10, 10, 10};
    r.columns = 2;
    r.printIfEmpty = true;

    Band header(QStringLiteral("PageHeaderBand1"), BandKind::PageHeader, 100);
    header.add(Element::shapeOf(QStringLiteral("QRShape1"), report::ShapeKind::Rectangle,
                                QRectF(0, 0, kWidth, 62), QPen(Qt::black, 2)));
    header.add(text(QStringLiteral("QRLabel1"),
                    QStringLiteral("RELATÓRIO GERAL DE CARTELAS VALIDADAS DO BINGO"),
                    QRectF(0, 4, kWidth, 26), 13, true, Qt::AlignHCenter));
    header.add(
        text(QStringLiteral("QRDBText6"), eventTitle, QRectF(0, 32, kWidth, 24), 11, true, Qt::AlignHCenter));
    for (int c = 0; c < 2; ++c) {
        const double x = c * kColumn;
        const QString n = QString::number(c + 1);
        header.add(text(QStringLiteral("QRLabelCart") + n, QStringLiteral("Cart. Nº"), QRectF(x, 72, 60, 20),
                        8, true));
        header.add(text(QStringLiteral("QRLabelPagou") + n, QStringLiteral("Pagou"),
                        QRectF(x + 62, 72, 40, 20), 8, true));
        header.add(text(QStringLiteral("QRLabelValor") + n, QStringLiteral("Valor"),
                        QRectF(x + 100, 72, 56, 20), 8, true, Qt::AlignRight));
        header.add(text(QStringLiteral("QRLabelLote") + n, QStringLiteral("Lote"),
                        QRectF(x + 164, 72, 60, 20), 8, true));
        header.add(text(QStringLiteral("QRLabelVend") + n, QStringLiteral("Vendedor"),
                        QRectF(x + 226, 72, 130, 20), 8, true));
    }
    header.add(Element::line(QStringLiteral("QRShape2"), report::LineDirection::Horizontal,
                             QRectF(0, 94, kWidth, 0)));
    r.addBand(header);

    Band detail(QStringLiteral("DetailBand1"), BandKind::Detail, 17);
    detail.add(field(QStringLiteral("QRDBText1"), QStringLiteral("Cartela"), QRectF(0, 0, 60, 17)));
    detail.add(field(QStringLiteral("QRDBText2"), QStringLiteral("Validado"), QRectF(62, 0, 36, 17)));
    detail.add(
        field(QStringLiteral("QRDBText3"), QStringLiteral("valor"), QRectF(100, 0, 56, 17), Qt::AlignRight));
    detail.add(field(QStringLiteral("QRDBText4"), QStringLiteral("Lote"), QRectF(164, 0, 60, 17)));
    detail.add(field(QStringLiteral("QRDBText5"), QStringLiteral("Vendedor"), QRectF(226, 0, 130, 17)));
    r.addBand(detail);

    const SoldTotals totals = soldTotals(rows);
    Band summary(QStringLiteral("SummaryBand1"), BandKind::Summary, 40);
    summary.add(Element::line(QStringLiteral("QRShape3"), report::LineDirection::Horizontal,
                              QRectF(0, 4, kWidth, 0), QPen(Qt::black, 2)));
    summary.add(
        text(QStringLiteral("QRLabel7"), QStringLiteral("Total...:"), QRectF(0, 12, 80, 20), 10, true));
    summary.add(
        text(QStringLiteral("QRExpr1"), QString::number(totals.count), QRectF(84, 12, 100, 20), 10, true));
    summary.add(text(QStringLiteral("QRExpr2"), moneyText(totals.cents), QRectF(200, 12, 200, 20), 10, true));
    r.addBand(summary);
    r.addBand(pageFooter());
    return r;
}

report::RowDataSet batchCardsRecords(const QList<QSqlRecord>& rows)
{
    report::RowDataSet set;
    for (const QSqlRecord& r : rows)
        set.append({{QStringLiteral("CARTELA"), sixDigits(r.value(QStringLiteral("Cartela")))},
                    {QStringLiteral("validado"), r.value(QStringLiteral("Validado")).toString()},
                    {QStringLiteral("LOTE"), r.value(QStringLiteral("Lote")).toString()},
                    {QStringLiteral("VENDEDOR"), r.value(QStringLiteral("Vendedor")).toString()}});
    return set;
}

report::Report batchCardsReport(const QList<QSqlRecord>& rows)
{
    report::Report r;
    r.name = QStringLiteral("TQRY_REL_CARTELAS_LOTE");
    r.title = QStringLiteral("LISTA DE CARTELAS POR LOTE");
    r.paper = report::Paper::A4;
    r.margins = {10, 10, 10, 10};
    r.columns = 2;
    r.printIfEmpty = true;

    Band header(QStringLiteral("PageHeaderBand1"), BandKind::PageHeader, 70);
    header.add(Element::shapeOf(QStringLiteral("QRShape1"), report::ShapeKind::Rectangle,
                                QRectF(0, 0, kWidth, 36), QPen(Qt::black, 2)));
    header.add(text(QStringLiteral("QRLabel1"), QStringLiteral("LISTA DE CARTELAS POR LOTE"),
                    QRectF(0, 0, kWidth, 36), 13, true, Qt::AlignHCenter));
    for (int c = 0; c < 2; ++c) {
        const double x = c * kColumn;
        const QString n = QString::number(c + 1);
        header.add(text(QStringLiteral("QRLabelCart") + n, QStringLiteral("CARTELA"), QRectF(x, 44, 64, 20),
                        8, true));
        header.add(text(QStringLiteral("QRLabelVal") + n, QStringLiteral("VALIDOU"),
                        QRectF(x + 66, 44, 56, 20), 8, true));
        header.add(text(QStringLiteral("QRLabelLote") + n, QStringLiteral("LOTE"),
                        QRectF(x + 124, 44, 70, 20), 8, true));
        header.add(text(QStringLiteral("QRLabelVend") + n, QStringLiteral("VENDEDOR"),
                        QRectF(x + 196, 44, 160, 20), 8, true));
    }
    header.add(Element::line(QStringLiteral("QRShape2"), report::LineDirection::Horizontal,
                             QRectF(0, 66, kWidth, 0)));
    r.addBand(header);

    Band detail(QStringLiteral("DetailBand1"), BandKind::Detail, 17);
    detail.add(field(QStringLiteral("QRDBText1"), QStringLiteral("CARTELA"), QRectF(0, 0, 64, 17)));
    detail.add(field(QStringLiteral("QRDBText2"), QStringLiteral("validado"), QRectF(66, 0, 56, 17)));
    detail.add(field(QStringLiteral("QRDBText3"), QStringLiteral("LOTE"), QRectF(124, 0, 70, 17)));
    detail.add(field(QStringLiteral("QRDBText4"), QStringLiteral("VENDEDOR"), QRectF(196, 0, 160, 17)));
    r.addBand(detail);

    Band summary(QStringLiteral("SummaryBand1"), BandKind::Summary, 36);
    summary.add(Element::line(QStringLiteral("QRShape3"), report::LineDirection::Horizontal,
                              QRectF(0, 4, kWidth, 0)));
    summary.add(text(QStringLiteral("QRLabel6"), QStringLiteral("Total de Cartelas..............:"),
                     QRectF(0, 10, 220, 20), 10, true));
    summary.add(
        text(QStringLiteral("QRExpr1"), QString::number(rows.size()), QRectF(224, 10, 100, 20), 10, true));
    r.addBand(summary);
    r.addBand(pageFooter());
    return r;
}

} // namespace sales::validation
