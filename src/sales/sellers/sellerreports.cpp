/*
 * Builds the three seller report forms, each as a SellerPrint of a form and its records. Each
 * builder starts an A4 list report and puts a framed title and column heads in a page-header band.
 * It then adds a detail band whose fields print record keys by name, a summary band with totals
 * computed here, and the program footer. The records are built alongside as maps keyed by the same
 * names, so each column's `field` must be a key of the records. Column rects are given at band top
 * 0: the heads shift them down, and the detail fields use them unchanged.
 */
#include "sales/sellers/sellerreports.h"

#include "report/listreport.h"

namespace sales::sellers {

namespace {

using report::Band;
using report::BandKind;
using report::Element;

using report::list::caption;
// The page width used by every full-width frame and rule.
constexpr double kWidth = report::list::kA4Width;

// Every field of these forms prints at 9 points; only weight and alignment vary.
Element field(const QString& name, const QString& fieldName, const QRectF& rect, bool bold = false,
              Qt::Alignment alignment = Qt::AlignLeft)
{
    return report::list::field(name, fieldName, rect, 9, bold, alignment);
}

// The framed title across the page.
void addTitle(Band& band, const QString& title)
{
    // A 36-high frame drawn with a 2-wide pen, with the title centred horizontally over the same
    // rect at 14 points, bold.
    band.add(Element::shapeOf(QStringLiteral("QRShape1"), report::ShapeKind::Rectangle,
                              QRectF(0, 0, kWidth, 36), QPen(Qt::black, 2)));
    band.add(
        caption(QStringLiteral("QRLabel1"), title, QRectF(0, 0, kWidth, 36), 14, true, Qt::AlignHCenter));
}

// One report column: its head text, the record key its detail field prints, its rect at band top
// 0, and an alignment shared by head and field.
struct Column
{
    QString head;
    QString field;
    QRectF rect;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Draws a 24-high box across the page at `top` and puts each head 3 below it. With top 44 the
// heads sit at y 47 inside a box spanning 44 to 68. Heads are named QRHead1, QRHead2 and so on in
// column order.
void addHeads(Band& band, const QList<Column>& columns, double top)
{
    band.add(Element::shapeOf(QStringLiteral("QRShapeHeads"), report::ShapeKind::Rectangle,
                              QRectF(0, top, kWidth, 24)));
    int i = 0;
    for (const Column& c : columns)
        band.add(caption(QStringLiteral("QRHead%1").arg(++i), c.head, c.rect.translated(0, top + 3), 9, true,
                         c.alignment));
}

// Fields are named QRDBText1, QRDBText2 and so on in column order and sit at the column rects
// unchanged.
void addFields(Band& band, const QList<Column>& columns)
{
    int i = 0;
    for (const Column& c : columns)
        band.add(field(QStringLiteral("QRDBText%1").arg(++i), c.field, c.rect, false, c.alignment));
}

void addPageFooter(report::Report& r)
{
    r.addBand(report::list::programFooter(18));
}

// A null date prints as empty text. A valid one prints with two digits each for day, month and
// year.
QString shortDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : QString();
}

// Pads the code to at least three digits: 7 becomes "007" and 42 becomes "042". A code of four or
// more digits prints in full, since the width is only a minimum.
QString code3(int code)
{
    return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

} // namespace

// The 74-high header holds the title from 0 to 36 and the heads box from 44 to 68.
SellerPrint sellersListPrint(const QList<Seller>& sellers)
{
    SellerPrint print;
    report::Report& r = print.form;
    // The title given here is read back as r.title for the framed title below.
    r = report::list::a4(QStringLiteral("TQR_LISTARVEND"), QStringLiteral("RELATÓRIO DE VENDEDORES"));
    const QList<Column> columns = {
        {QStringLiteral("Cod."), QStringLiteral("Codvend"), QRectF(4, 0, 50, 18)},
        {QStringLiteral("Vendedor"), QStringLiteral("nome"), QRectF(60, 0, 260, 18)},
        {QStringLiteral("Cidade/UF"), QStringLiteral("Cidade"), QRectF(326, 0, 250, 18)},
        {QStringLiteral("Fone"), QStringLiteral("Fone"), QRectF(582, 0, 134, 18)},
    };
    Band header(QStringLiteral("PageHeaderBand1"), BandKind::PageHeader, 74);
    addTitle(header, r.title);
    addHeads(header, columns, 44);
    r.addBand(header);

    Band detail(QStringLiteral("DetailBand1"), BandKind::Detail, 19);
    addFields(detail, columns);
    r.addBand(detail);

    Band summary(QStringLiteral("SummaryBand1"), BandKind::Summary, 34);
    summary.add(Element::line(QStringLiteral("QRShapeSummary"), report::LineDirection::Horizontal,
                              QRectF(0, 4, kWidth, 0), QPen(Qt::black, 2)));
    summary.add(caption(QStringLiteral("QRLabelTotal"), QStringLiteral("Total Geral de Vendedores:"),
                        QRectF(4, 10, 200, 20), 10, true));
    // The count is fixed as text when the form is built, so it always equals the number of records
    // appended below.
    summary.add(caption(QStringLiteral("QRExprTotal"), QString::number(sellers.size()),
                        QRectF(206, 10, 80, 20), 10, true));
    r.addBand(summary);
    addPageFooter(r);

    // One record per seller, in the order received, with the keys the four columns print.
    for (const Seller& s : sellers)
        print.records.append({{QStringLiteral("Codvend"), code3(s.code)},
                              {QStringLiteral("nome"), s.nome},
                              {QStringLiteral("Cidade"), s.cidade},
                              {QStringLiteral("Fone"), s.fone}});
    return print;
}

SellerPrint deliveriesPrint(const QList<Delivery>& deliveries)
{
    SellerPrint print;
    report::Report& r = print.form;
    r = report::list::a4(QStringLiteral("TQR_CART_ENTREGA"),
                         QStringLiteral("RELATÓRIO DE ENTREGA DE CARTELAS"));
    const QList<Column> columns = {
        {QStringLiteral("Cod."), QStringLiteral("Codvend"), QRectF(4, 0, 44, 18)},
        {QStringLiteral("Vendedor"), QStringLiteral("nome"), QRectF(52, 0, 250, 18)},
        {QStringLiteral("Data Entrega"), QStringLiteral("DataEntrega"), QRectF(306, 0, 90, 18)},
        {QStringLiteral("Quant."), QStringLiteral("Total_cart"), QRectF(400, 0, 70, 18), Qt::AlignRight},
        {QStringLiteral("Comis.P/Cart."), QStringLiteral("Comissao"), QRectF(476, 0, 100, 18),
         Qt::AlignRight},
        {QStringLiteral("Comissão Total"), QStringLiteral("SaldoApagarComis"), QRectF(582, 0, 132, 18),
         Qt::AlignRight},
    };
    Band header(QStringLiteral("PageHeaderBand1"), BandKind::PageHeader, 74);
    addTitle(header, r.title);
    addHeads(header, columns, 44);
    r.addBand(header);

    Band detail(QStringLiteral("DetailBand1"), BandKind::Detail, 19);
    addFields(detail, columns);
    r.addBand(detail);

    // Cards are summed in 64 bits, so a long list of deliveries cannot wrap the total.
    qint64 cards = 0;
    Cents commission = 0;
    for (const Delivery& d : deliveries) {
        cards += d.totalCart;
        // The line's commission total and the grand total both use commissionToPay, so the grand
        // total equals the sum of the printed lines.
        commission += d.commissionToPay();
        print.records.append({{QStringLiteral("Codvend"), code3(d.codvend)},
                              {QStringLiteral("nome"), d.nome},
                              {QStringLiteral("DataEntrega"), shortDate(d.dataEntrega)},
                              {QStringLiteral("Total_cart"), QString::number(d.totalCart)},
                              {QStringLiteral("Comissao"), moneyText(d.comissao)},
                              {QStringLiteral("SaldoApagarComis"), moneyText(d.commissionToPay())}});
    }

    Band summary(QStringLiteral("SummaryBand1"), BandKind::Summary, 34);
    summary.add(Element::line(QStringLiteral("QRShapeSummary"), report::LineDirection::Horizontal,
                              QRectF(0, 4, kWidth, 0), QPen(Qt::black, 2)));
    // The label ends at x 396, just left of the quantity column. The card total sits at the same x
    // as Quant., and the commission total ends at 714 like the Comissão Total column but starts
    // further left, at 556 instead of 582.
    summary.add(caption(QStringLiteral("QRLabelTotal"), QStringLiteral("Total Geral........:"),
                        QRectF(200, 10, 196, 20), 10, true, Qt::AlignRight));
    summary.add(caption(QStringLiteral("QRExprCards"), QString::number(cards), QRectF(400, 10, 70, 20), 10,
                        true, Qt::AlignRight));
    summary.add(caption(QStringLiteral("QRExprCommission"), moneyTextReais(commission),
                        QRectF(556, 10, 158, 20), 10, true, Qt::AlignRight));
    r.addBand(summary);
    addPageFooter(r);
    return print;
}

// The 100-high header stacks the framed title, the event title at 40, and the heads box at 70. A
// separate "Cod." head at 73 sits over the group header's code, since the detail lines do not
// print the code.
SellerPrint salesPrint(const QList<Delivery>& deliveries, const QString& eventTitle)
{
    SellerPrint print;
    report::Report& r = print.form;
    r = report::list::a4(QStringLiteral("TQR_Vendas"),
                         QStringLiteral("RELATÓRIO GERAL DE VENDAS DE CARTELAS"));
    const QList<Column> columns = {
        {QStringLiteral("Data Entrega"), QStringLiteral("DataEntrega"), QRectF(60, 0, 100, 18)},
        {QStringLiteral("Cart. Vendidas"), QStringLiteral("Total_vend"), QRectF(230, 0, 100, 18),
         Qt::AlignRight},
        {QStringLiteral("Comis.P/Cart."), QStringLiteral("Comissao"), QRectF(336, 0, 110, 18),
         Qt::AlignRight},
        {QStringLiteral("Comissão Paga"), QStringLiteral("Comis_paga"), QRectF(452, 0, 124, 18),
         Qt::AlignRight},
        {QStringLiteral("Falta Receber"), QStringLiteral("SaldoDevedor"), QRectF(582, 0, 132, 18),
         Qt::AlignRight},
    };
    Band header(QStringLiteral("PageHeaderBand1"), BandKind::PageHeader, 100);
    addTitle(header, r.title);
    header.add(caption(QStringLiteral("QRDBTitulo"), eventTitle, QRectF(0, 40, kWidth, 24), 12, true,
                       Qt::AlignHCenter));
    header.add(caption(QStringLiteral("QRHeadCod"), QStringLiteral("Cod."), QRectF(4, 73, 50, 18), 9, true));
    addHeads(header, columns, 70);
    r.addBand(header);

    // Both group bands key on the Codvend record field, which holds the zero-padded code.
    const QString group = QStringLiteral("Codvend");
    Band groupHeader(QStringLiteral("QRGroup1"), BandKind::GroupHeader, 24);
    groupHeader.groupField = group;
    groupHeader.add(
        field(QStringLiteral("QRDBCodvend"), QStringLiteral("Codvend"), QRectF(4, 4, 50, 18), true));
    groupHeader.add(field(QStringLiteral("QRDBNome"), QStringLiteral("nome"), QRectF(60, 4, 400, 18), true));
    r.addBand(groupHeader);

    Band detail(QStringLiteral("DetailBand1"), BandKind::Detail, 19);
    addFields(detail, columns);
    r.addBand(detail);

    // The group and grand totals are summed here in cents and printed as text, so that
    // they are exact and in the Brazilian form whatever the computer's settings.
    Band groupFooter(QStringLiteral("QRBand1"), BandKind::GroupFooter, 28);
    groupFooter.groupField = group;
    groupFooter.add(Element::line(QStringLiteral("QRShapeGroup"), report::LineDirection::Horizontal,
                                  QRectF(230, 2, kWidth - 230, 0)));
    groupFooter.add(caption(QStringLiteral("QRLabelGroup"), QStringLiteral("Total do Vendedor...:"),
                            QRectF(60, 6, 160, 18), 9, true, Qt::AlignRight));
    // The footer fields read the seller totals from the records. Every record of one seller
    // carries the same three totals, so any of them gives the group's figures.
    groupFooter.add(field(QStringLiteral("QRExprGroupSold"), QStringLiteral("GrupoVendidas"),
                          QRectF(230, 6, 100, 18), true, Qt::AlignRight));
    groupFooter.add(field(QStringLiteral("QRExprGroupPaid"), QStringLiteral("GrupoPaga"),
                          QRectF(452, 6, 124, 18), true, Qt::AlignRight));
    groupFooter.add(field(QStringLiteral("QRExprGroupOwed"), QStringLiteral("GrupoFalta"),
                          QRectF(582, 6, 132, 18), true, Qt::AlignRight));
    r.addBand(groupFooter);

    // Two passes over the deliveries: the first sums per seller and overall, and the second writes
    // each record with its seller's sums. For example, a seller with two deliveries sold 10 and
    // not written off, paid 300 and 0 cents, gets GrupoVendidas "10" and GrupoPaga moneyText(300).
    struct Sums
    {
        qint64 sold = 0;
        Cents paid = 0;
        Cents owed = 0;
    };
    QHash<int, Sums> perSeller;
    Sums all;
    for (const Delivery& d : deliveries) {
        Sums& s = perSeller[d.codvend];
        // Each delivery is added to both its seller's sums and the grand sums.
        for (Sums* sums : {&s, &all}) {
            // A delivery with no sold count adds 0 here but prints a blank in its own line.
            sums->sold += d.totalVend.value_or(0);
            sums->paid += d.comisPaga;
            sums->owed += d.salesBalance();
        }
    }
    for (const Delivery& d : deliveries) {
        // Every code read here was entered as a key by the first loop, so value() finds its sums.
        const Sums& s = perSeller.value(d.codvend);
        print.records.append(
            {{QStringLiteral("Codvend"), code3(d.codvend)},
             {QStringLiteral("nome"), d.nome},
             {QStringLiteral("titulo"), eventTitle},
             {QStringLiteral("DataEntrega"), shortDate(d.dataEntrega)},
             {QStringLiteral("Total_vend"), d.totalVend ? QString::number(*d.totalVend) : QString()},
             {QStringLiteral("Comissao"), moneyText(d.comissao)},
             {QStringLiteral("Comis_paga"), moneyText(d.comisPaga)},
             {QStringLiteral("SaldoDevedor"), moneyText(d.salesBalance())},
             {QStringLiteral("GrupoVendidas"), QString::number(s.sold)},
             {QStringLiteral("GrupoPaga"), moneyText(s.paid)},
             {QStringLiteral("GrupoFalta"), moneyText(s.owed)}});
    }

    Band summary(QStringLiteral("SummaryBand1"), BandKind::Summary, 34);
    summary.add(Element::line(QStringLiteral("QRShapeSummary"), report::LineDirection::Horizontal,
                              QRectF(0, 4, kWidth, 0), QPen(Qt::black, 2)));
    summary.add(caption(QStringLiteral("QRLabelTotal"), QStringLiteral("Total Geral...:"),
                        QRectF(60, 10, 160, 20), 10, true, Qt::AlignRight));
    // The grand totals print as fixed captions from the `all` sums, in the same columns as the
    // seller totals.
    summary.add(caption(QStringLiteral("QRExprSold"), QString::number(all.sold), QRectF(230, 10, 100, 20), 10,
                        true, Qt::AlignRight));
    summary.add(caption(QStringLiteral("QRExprPaid"), moneyText(all.paid), QRectF(452, 10, 124, 20), 10, true,
                        Qt::AlignRight));
    summary.add(caption(QStringLiteral("QRExprOwed"), moneyText(all.owed), QRectF(582, 10, 132, 20), 10, true,
                        Qt::AlignRight));
    r.addBand(summary);
    addPageFooter(r);
    return print;
}

} // namespace sales::sellers
