#include "shell/cashbook/cashbookreport.h"

#include "report/displaymask.h"

namespace shell {

namespace {

using report::Band;
using report::BandKind;
using report::Element;

const QString kFamily = QStringLiteral("Arial");

// Columns across the printable width of 718 pixels (10 mm margins on A4).
constexpr double kWidth = 718;
const QRectF kDescricao(6, 0, 318, 18);
const QRectF kDespesas(330, 0, 136, 18);
const QRectF kReceitas(476, 0, 136, 18);
const QRectF kData(630, 0, 84, 18);

Element text(const QString& name, const QString& caption, const QRectF& rect, double points, bool bold,
             Qt::Alignment alignment = Qt::AlignLeft)
{
    Element e = Element::label(name, caption, rect, report::fontPt(kFamily, points, bold), false);
    e.alignment = alignment | Qt::AlignVCenter;
    return e;
}

Element field(const QString& name, const QString& fieldName, const QRectF& rect, bool bold = false,
              Qt::Alignment alignment = Qt::AlignLeft)
{
    Element e = Element::dataText(name, fieldName, rect, report::fontPt(kFamily, 9, bold), alignment);
    e.alignment = alignment | Qt::AlignVCenter;
    return e;
}

Element sumOf(const QString& name, const QString& fieldName, const QRectF& rect)
{
    Element e = Element::sum(name, fieldName, rect, report::fontPt(kFamily, 9, true), kMoneyMask);
    e.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return e;
}

} // namespace

QString moneyText(double value)
{
    return report::formatMasked(value, kMoneyMask);
}

report::Report cashBookReport(const QString& bookName)
{
    report::Report r;
    r.name = QStringLiteral("TQR_Desp_rece");
    r.title = QStringLiteral("RELATÓRIO DE DESPESAS X RECEITAS DO BINGO");
    r.paper = report::Paper::A4;
    r.margins = {10, 10, 10, 10};
    r.printIfEmpty = true;

    // Page header: the framed title, the book's name and the framed column heads.
    Band header(QStringLiteral("PageHeaderBand1"), BandKind::PageHeader, 112);
    header.add(Element::shapeOf(QStringLiteral("QRShape1"), report::ShapeKind::Rectangle,
                                QRectF(0, 0, kWidth, 36), QPen(Qt::black, 2)));
    header.add(text(QStringLiteral("QRLabel1"), QStringLiteral("RELATÓRIO DE DESPESAS X RECEITAS DO BINGO"),
                    QRectF(0, 0, kWidth, 36), 14, true, Qt::AlignHCenter));
    header.add(text(QStringLiteral("QRL_EVENTO"),
                    bookName.isEmpty() ? QStringLiteral("NOME DO BINGO") : bookName,
                    QRectF(0, 42, kWidth, 24), 12, true, Qt::AlignHCenter));
    header.add(Element::shapeOf(QStringLiteral("QRShape2"), report::ShapeKind::Rectangle,
                                QRectF(0, 80, kWidth, 26)));
    header.add(text(QStringLiteral("QRLabel2"), QStringLiteral("DESCRIÇÃO"), kDescricao.translated(0, 84), 10,
                    true));
    header.add(text(QStringLiteral("QRLabel3"), QStringLiteral("DESPESAS"), kDespesas.translated(0, 84), 10,
                    true, Qt::AlignRight));
    header.add(text(QStringLiteral("QRLabel4"), QStringLiteral("RECEITAS"), kReceitas.translated(0, 84), 10,
                    true, Qt::AlignRight));
    header.add(text(QStringLiteral("QRLabel5"), QStringLiteral("DATA"), kData.translated(0, 84), 10, true));
    r.addBand(header);

    Band group(QStringLiteral("QRGroup1"), BandKind::GroupHeader, 28);
    group.groupField = QStringLiteral("Categoria");
    group.add(text(QStringLiteral("QRLabel6"), QStringLiteral("CATEGORIA:"), QRectF(0, 6, 90, 20), 10, true));
    Element category =
        field(QStringLiteral("QRDBText5"), QStringLiteral("Categoria"), QRectF(92, 6, 400, 20), true);
    category.font = report::fontPt(kFamily, 10, true);
    group.add(category);
    r.addBand(group);

    Band detail(QStringLiteral("DetailBand1"), BandKind::Detail, 19);
    detail.add(field(QStringLiteral("QRDBText1"), QStringLiteral("Descricao"), kDescricao));
    Element despesas =
        field(QStringLiteral("QRDBText2"), QStringLiteral("Despesas"), kDespesas, false, Qt::AlignRight);
    despesas.displayMask = kMoneyMask;
    detail.add(despesas);
    Element receita =
        field(QStringLiteral("QRDBText3"), QStringLiteral("Receita"), kReceitas, false, Qt::AlignRight);
    receita.displayMask = kMoneyMask;
    detail.add(receita);
    detail.add(field(QStringLiteral("QRDBText4"), QStringLiteral("Data"), kData));
    r.addBand(detail);

    Band groupFooter(QStringLiteral("QRBand1"), BandKind::GroupFooter, 30);
    groupFooter.groupField = QStringLiteral("Categoria");
    groupFooter.add(Element::line(QStringLiteral("QRShape3"), report::LineDirection::Horizontal,
                                  QRectF(kDespesas.left(), 2, kReceitas.right() - kDespesas.left(), 0)));
    groupFooter.add(text(QStringLiteral("QRLabel7"), QStringLiteral("Total.....:"), QRectF(200, 5, 120, 18),
                         9, true, Qt::AlignRight));
    groupFooter.add(sumOf(QStringLiteral("QRExpr1"), QStringLiteral("Despesas"), kDespesas.translated(0, 5)));
    groupFooter.add(sumOf(QStringLiteral("QRExpr2"), QStringLiteral("Receita"), kReceitas.translated(0, 5)));
    r.addBand(groupFooter);

    Band summary(QStringLiteral("SummaryBand1"), BandKind::Summary, 66);
    summary.add(Element::line(QStringLiteral("QRShape4"), report::LineDirection::Horizontal,
                              QRectF(0, 6, kWidth, 0), QPen(Qt::black, 2)));
    summary.add(text(QStringLiteral("QRLabel8"), QStringLiteral("Total geral.....:"),
                     QRectF(170, 14, 150, 18), 10, true, Qt::AlignRight));
    summary.add(sumOf(QStringLiteral("QRExpr3"), QStringLiteral("Despesas"), kDespesas.translated(0, 14)));
    summary.add(sumOf(QStringLiteral("QRExpr4"), QStringLiteral("Receita"), kReceitas.translated(0, 14)));
    summary.add(text(QStringLiteral("QRLabel9"), QStringLiteral("Saldo..............:"),
                     QRectF(170, 40, 150, 18), 10, true, Qt::AlignRight));
    summary.add(sumOf(QStringLiteral("QRExpr5"), QStringLiteral("Saldo"), kReceitas.translated(0, 40)));
    r.addBand(summary);

    Band footer(QStringLiteral("PageFooterBand1"), BandKind::PageFooter, 30);
    footer.add(Element::line(QStringLiteral("QRShape5"), report::LineDirection::Horizontal,
                             QRectF(0, 4, kWidth, 0)));
    footer.add(text(QStringLiteral("QRLabel10"), QStringLiteral("SOFTWARE GERADOR: Valtremonia Versão 6.0"),
                    QRectF(0, 8, 400, 18), 8, false));
    Element page =
        Element::pageNumber(QStringLiteral("QRSysData1"), QStringLiteral("Página: "),
                            QRectF(kWidth - 150, 8, 150, 18), report::fontPt(kFamily, 8), Qt::AlignRight);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    footer.add(page);
    r.addBand(footer);
    return r;
}

report::RowDataSet cashBookRecords(const QList<CashEntry>& entries)
{
    report::RowDataSet rows;
    const QVariant blank = QVariant(QMetaType(QMetaType::Double));
    for (const CashEntry& e : entries) {
        rows.append({{QStringLiteral("Categoria"), e.category},
                     {QStringLiteral("Descricao"), e.description},
                     {QStringLiteral("Despesas"), e.debit ? QVariant(*e.debit) : blank},
                     {QStringLiteral("Receita"), e.credit ? QVariant(*e.credit) : blank},
                     {QStringLiteral("Data"), e.date.toString(QStringLiteral("dd/MM/yy"))},
                     {QStringLiteral("Saldo"), e.credit.value_or(0) - e.debit.value_or(0)}});
    }
    return rows;
}

} // namespace shell
