/*
 * Builds the cash book's printed report and the rows it prints. cashBookReport lays out the bands
 * top to bottom: page header, a group header and a group footer both keyed on "Categoria", the
 * detail band, the summary and the program footer. cashBookRecords yields one row per entry whose
 * field names ("Categoria", "Descricao", "Despesas", "Receita", "Data", "Saldo") are the ones the
 * bands' fields and sums name, so a name changed on one side must change on the other. The four
 * column rectangles are shared by the heads, the detail fields and the sums, so each value sits
 * under its head.
 */
#include "shell/cashbook/cashbookreport.h"

#include "common/money.h"
#include "report/displaymask.h"
#include "report/listreport.h"

namespace shell {

namespace {

using report::Band;
using report::BandKind;
using report::Element;

using report::list::caption;

// Columns across the printable width of 718 pixels (10 mm margins on A4).
constexpr double kWidth = report::list::kA4Width;
// Each column is placed at y 0 and moved down with translated() in every band; the gaps between
// them (324 to 330, 466 to 476, 612 to 630) keep neighbouring values apart.
const QRectF kDescricao(6, 0, 318, 18);
const QRectF kDespesas(330, 0, 136, 18);
const QRectF kReceitas(476, 0, 136, 18);
const QRectF kData(630, 0, 84, 18);

// All detail and group fields are 9 pt; a caller that needs another font sets it afterwards, as
// the category field does.
Element field(const QString& name, const QString& fieldName, const QRectF& rect, bool bold = false,
              Qt::Alignment alignment = Qt::AlignLeft)
{
    return report::list::field(name, fieldName, rect, 9, bold, alignment);
}

// The total of one field over the rows of its band, in 9 pt and the money pattern.
Element sumOf(const QString& name, const QString& fieldName, const QRectF& rect)
{
    return report::list::sum(name, fieldName, rect, 9, kMoneyMask);
}

} // namespace

// The value is turned into whole cents before it is written, the unit CashTotals adds in.
QString moneyText(double value)
{
    return common::moneyTextReais(common::toCents(value));
}

report::Report cashBookReport(const QString& bookName)
{
    report::Report r = report::list::a4(QStringLiteral("TQR_Desp_rece"),
                                        QStringLiteral("RELATÓRIO DE DESPESAS X RECEITAS DO BINGO"));

    // Page header: the framed title, the book's name and the framed column heads.
    Band header(QStringLiteral("PageHeaderBand1"), BandKind::PageHeader, 112);
    header.add(Element::shapeOf(QStringLiteral("QRShape1"), report::ShapeKind::Rectangle,
                                QRectF(0, 0, kWidth, 36), QPen(Qt::black, 2)));
    header.add(caption(QStringLiteral("QRLabel1"),
                       QStringLiteral("RELATÓRIO DE DESPESAS X RECEITAS DO BINGO"), QRectF(0, 0, kWidth, 36),
                       14, true, Qt::AlignHCenter));
    // A book with no name still prints a heading line in its place.
    header.add(caption(QStringLiteral("QRL_EVENTO"),
                       bookName.isEmpty() ? QStringLiteral("NOME DO BINGO") : bookName,
                       QRectF(0, 42, kWidth, 24), 12, true, Qt::AlignHCenter));
    // The column heads' frame runs from y 80 to 106; the heads are moved down by 84 so their
    // 18-pixel boxes sit inside it, within the 112-pixel header.
    header.add(Element::shapeOf(QStringLiteral("QRShape2"), report::ShapeKind::Rectangle,
                                QRectF(0, 80, kWidth, 26)));
    header.add(caption(QStringLiteral("QRLabel2"), QStringLiteral("DESCRIÇÃO"), kDescricao.translated(0, 84),
                       10, true));
    header.add(caption(QStringLiteral("QRLabel3"), QStringLiteral("DESPESAS"), kDespesas.translated(0, 84),
                       10, true, Qt::AlignRight));
    header.add(caption(QStringLiteral("QRLabel4"), QStringLiteral("RECEITAS"), kReceitas.translated(0, 84),
                       10, true, Qt::AlignRight));
    header.add(
        caption(QStringLiteral("QRLabel5"), QStringLiteral("DATA"), kData.translated(0, 84), 10, true));
    r.addBand(header);

    Band group(QStringLiteral("QRGroup1"), BandKind::GroupHeader, 28);
    group.groupField = QStringLiteral("Categoria");
    group.add(
        caption(QStringLiteral("QRLabel6"), QStringLiteral("CATEGORIA:"), QRectF(0, 6, 90, 20), 10, true));
    Element category =
        field(QStringLiteral("QRDBText5"), QStringLiteral("Categoria"), QRectF(92, 6, 400, 20), true);
    // Replaces the 9 pt font that field() gave with Arial 10 bold, matching the "CATEGORIA:"
    // caption beside it.
    category.font = report::fontPt(QStringLiteral("Arial"), 10, true);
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
    // The rule runs from the left of the Despesas column (330) to the right of Receitas (612), 282
    // pixels, above the group's sums.
    groupFooter.add(Element::line(QStringLiteral("QRShape3"), report::LineDirection::Horizontal,
                                  QRectF(kDespesas.left(), 2, kReceitas.right() - kDespesas.left(), 0)));
    groupFooter.add(caption(QStringLiteral("QRLabel7"), QStringLiteral("Total.....:"),
                            QRectF(200, 5, 120, 18), 9, true, Qt::AlignRight));
    groupFooter.add(sumOf(QStringLiteral("QRExpr1"), QStringLiteral("Despesas"), kDespesas.translated(0, 5)));
    groupFooter.add(sumOf(QStringLiteral("QRExpr2"), QStringLiteral("Receita"), kReceitas.translated(0, 5)));
    r.addBand(groupFooter);

    Band summary(QStringLiteral("SummaryBand1"), BandKind::Summary, 66);
    summary.add(Element::line(QStringLiteral("QRShape4"), report::LineDirection::Horizontal,
                              QRectF(0, 6, kWidth, 0), QPen(Qt::black, 2)));
    summary.add(caption(QStringLiteral("QRLabel8"), QStringLiteral("Total geral.....:"),
                        QRectF(170, 14, 150, 18), 10, true, Qt::AlignRight));
    summary.add(sumOf(QStringLiteral("QRExpr3"), QStringLiteral("Despesas"), kDespesas.translated(0, 14)));
    summary.add(sumOf(QStringLiteral("QRExpr4"), QStringLiteral("Receita"), kReceitas.translated(0, 14)));
    summary.add(caption(QStringLiteral("QRLabel9"), QStringLiteral("Saldo..............:"),
                        QRectF(170, 40, 150, 18), 10, true, Qt::AlignRight));
    // "Saldo" holds credit minus debit per row, so its sum is the balance: rows of credit 100 and
    // debit 30 give 100 and -30, summed 70. It is printed in the Receitas column, below the grand
    // totals.
    summary.add(sumOf(QStringLiteral("QRExpr5"), QStringLiteral("Saldo"), kReceitas.translated(0, 40)));
    r.addBand(summary);

    // The footer with the page number, 18 pixels high.
    r.addBand(report::list::programFooter(18));
    return r;
}

report::RowDataSet cashBookRecords(const QList<CashEntry>& entries)
{
    report::RowDataSet rows;
    // Given for a side the entry has no value on, so that every row carries a Double in both money
    // fields.
    const QVariant blank = QVariant(QMetaType(QMetaType::Double));
    for (const CashEntry& e : entries) {
        // One row per entry, kept in the order given, so the group bands break on category only as
        // far as the caller sorted by it.
        rows.append({{QStringLiteral("Categoria"), e.category},
                     {QStringLiteral("Descricao"), e.description},
                     {QStringLiteral("Despesas"), e.debit ? QVariant(*e.debit) : blank},
                     {QStringLiteral("Receita"), e.credit ? QVariant(*e.credit) : blank},
                     {QStringLiteral("Data"), e.date.toString(QStringLiteral("dd/MM/yy"))},
                     {QStringLiteral("Saldo"), e.credit.value_or(0) - e.debit.value_or(0)}});
    }
    // An empty list gives no rows; the report still prints its header and zero totals.
    return rows;
}

} // namespace shell
