/*
 * Builds two A4 list reports of validated bingo cards and the data each one prints.
 * SoldCardsRecords reads the sold cards of a filter through readSoldCards and answers them by
 * field name; soldCardsReport's detail band asks for those same names. batchCardsRecords turns
 * query records into a row data set whose keys match batchCardsReport's detail fields. Each report
 * has a framed page header with two sets of column captions, a detail band, a summary with totals
 * and the program footer. A records object and its report must be used together, because the field
 * names are the only link between them.
 */
#include "sales/validation/validationreports.h"

#include "report/element.h"
#include "report/listreport.h"
#include "sales/validation/soldlist.h"

#include <QHash>
#include <QSqlQuery>

namespace sales::validation {

namespace {

using report::Band;
using report::BandKind;
using report::Element;

constexpr double kWidth = report::list::kA4Width;
// The x offset of each caption group: group c starts at c * kColumn, so the first starts at 0 and
// the second at half the page width.
constexpr double kColumn = kWidth / 2;

// A fixed text element with the same arguments that report::list::caption takes.
Element text(const QString& name, const QString& caption, const QRectF& rect, double points, bool bold,
             Qt::Alignment alignment = Qt::AlignLeft)
{
    return report::list::caption(name, caption, rect, points, bold, alignment);
}

// A data-bound element, always 8 points and not bold, so every detail row prints at one size.
// fieldName must be a name the data set answers.
Element field(const QString& name, const QString& fieldName, const QRectF& rect,
              Qt::Alignment alignment = Qt::AlignLeft)
{
    return report::list::field(name, fieldName, rect, 8, false, alignment);
}

// A card number padded with zeros to six digits: 42 gives "000042". The width is a minimum, so
// 1234567 prints whole. A value that is not a number reads as 0 and gives "000000".
QString sixDigits(const QVariant& card)
{
    return QStringLiteral("%1").arg(card.toLongLong(), 6, 10, QLatin1Char('0'));
}

} // namespace

// Each row keeps its card number and three indexes into m_texts, so repeated Validado, Lote and
// Vendedor texts are stored once.
SoldCardsRecords::SoldCardsRecords(data::Database& db, const QString& cardFile, const SoldFilter& filter)
{
    QHash<QString, int> index;
    // Returns the position of a text in m_texts, adding it the first time it is seen. index and
    // m_texts grow together, so the values "A", "B", "A" give 0, 1, 0 and m_texts holds A and B.
    auto textIndex = [&](const QVariant& value) {
        const QString text = value.toString();
        const auto found = index.constFind(text);
        if (found != index.constEnd())
            return *found;
        m_texts.append(text);
        // insert returns an iterator to the new entry, whose value is the position just appended.
        return *index.insert(text, int(m_texts.size()) - 1);
    };
    // The callback gets each row's query with the columns in the order listed, so value(0) is
    // C.Cartela. The value readSoldCards returns is used as the event's price.
    const QVariant price =
        readSoldCards(db, cardFile, filter, QStringLiteral("C.Cartela, C.Validado, C.Lote, C.Vendedor"),
                      [&](const QSqlQuery& q) {
                          m_rows.append({q.value(0).toLongLong(), textIndex(q.value(1)),
                                         textIndex(q.value(2)), textIndex(q.value(3))});
                      });
    // Releases the spare capacity left after appending row by row.
    m_rows.squeeze();
    // The price is kept in integer cents so totals() multiplies integers.
    m_priceCents = toCents(price.toDouble());
    // The price is formatted once and shared by every row's valor field.
    m_price = moneyText(m_priceCents).mid(3);
}

// An out-of-range row or an unknown field gives an invalid QVariant. Field names match without
// regard to case, so "cartela" also works.
QVariant SoldCardsRecords::value(int row, const QString& field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const Row& r = m_rows.at(row);
    if (field.compare(QLatin1String("Cartela"), Qt::CaseInsensitive) == 0)
        return sixDigits(r.card);
    if (field.compare(QLatin1String("Validado"), Qt::CaseInsensitive) == 0)
        return m_texts.at(r.validado);
    if (field.compare(QLatin1String("valor"), Qt::CaseInsensitive) == 0)
        return m_price;
    if (field.compare(QLatin1String("Lote"), Qt::CaseInsensitive) == 0)
        return m_texts.at(r.lote);
    if (field.compare(QLatin1String("Vendedor"), Qt::CaseInsensitive) == 0)
        return m_texts.at(r.vendedor);
    return {};
}

// The summary prints the count and money total passed in as fixed text. It does not sum the rows,
// so totals must describe the same cards the data set holds.
report::Report soldCardsReport(const QString& eventTitle, const QString& filterText, const SoldTotals& totals)
{
    report::Report r = report::list::a4(QStringLiteral("TQR_CartVend"),
                                        QStringLiteral("RELATÓRIO GERAL DE CARTELAS VALIDADAS DO BINGO"), 2);

    Band header(QStringLiteral("PageHeaderBand1"), BandKind::PageHeader, 122);
    header.add(Element::shapeOf(QStringLiteral("QRShape1"), report::ShapeKind::Rectangle,
                                QRectF(0, 0, kWidth, 84), QPen(Qt::black, 2)));
    header.add(text(QStringLiteral("QRLabel1"),
                    QStringLiteral("RELATÓRIO GERAL DE CARTELAS VALIDADAS DO BINGO"),
                    QRectF(0, 4, kWidth, 26), 13, true, Qt::AlignHCenter));
    // The event's title takes up to 80 characters: a long one prints smaller (on two lines
    // at the last) instead of running out of the frame round it.
    Element title = text(QStringLiteral("QRDBText6"), eventTitle, QRectF(4, 32, kWidth - 8, 26), 11, true,
                         Qt::AlignHCenter);
    title.shrinkToFit = true;
    header.add(title);
    // Every page says which cards it lists: the paper of a filtered list is not taken for the
    // whole event's.
    Element filter = text(QStringLiteral("QRLabelFiltro"), filterText, QRectF(4, 60, kWidth - 8, 20), 10,
                          false, Qt::AlignHCenter);
    filter.shrinkToFit = true;
    header.add(filter);
    // The captions repeat in each half of the page. Their offsets (0, 62, 100, 164, 226) line up
    // with the detail fields, so each caption sits over its values.
    for (int c = 0; c < 2; ++c) {
        const double x = c * kColumn;
        const QString n = QString::number(c + 1);
        header.add(text(QStringLiteral("QRLabelCart") + n, QStringLiteral("Cart. Nº"), QRectF(x, 94, 60, 20),
                        8, true));
        header.add(text(QStringLiteral("QRLabelPagou") + n, QStringLiteral("Pagou"),
                        QRectF(x + 62, 94, 40, 20), 8, true));
        header.add(text(QStringLiteral("QRLabelValor") + n, QStringLiteral("Valor"),
                        QRectF(x + 100, 94, 56, 20), 8, true, Qt::AlignRight));
        header.add(text(QStringLiteral("QRLabelLote") + n, QStringLiteral("Lote"),
                        QRectF(x + 164, 94, 60, 20), 8, true));
        header.add(text(QStringLiteral("QRLabelVend") + n, QStringLiteral("Vendedor"),
                        QRectF(x + 226, 94, 130, 20), 8, true));
    }
    header.add(Element::line(QStringLiteral("QRShape2"), report::LineDirection::Horizontal,
                             QRectF(0, 116, kWidth, 0)));
    r.addBand(header);

    // The detail fields fill the band's full height of 17 points.
    Band detail(QStringLiteral("DetailBand1"), BandKind::Detail, 17);
    detail.add(field(QStringLiteral("QRDBText1"), QStringLiteral("Cartela"), QRectF(0, 0, 60, 17)));
    detail.add(field(QStringLiteral("QRDBText2"), QStringLiteral("Validado"), QRectF(62, 0, 36, 17)));
    detail.add(
        field(QStringLiteral("QRDBText3"), QStringLiteral("valor"), QRectF(100, 0, 56, 17), Qt::AlignRight));
    detail.add(field(QStringLiteral("QRDBText4"), QStringLiteral("Lote"), QRectF(164, 0, 60, 17)));
    detail.add(field(QStringLiteral("QRDBText5"), QStringLiteral("Vendedor"), QRectF(226, 0, 130, 17)));
    r.addBand(detail);

    Band summary(QStringLiteral("SummaryBand1"), BandKind::Summary, 40);
    summary.add(Element::line(QStringLiteral("QRShape3"), report::LineDirection::Horizontal,
                              QRectF(0, 4, kWidth, 0), QPen(Qt::black, 2)));
    summary.add(
        text(QStringLiteral("QRLabel7"), QStringLiteral("Total...:"), QRectF(0, 12, 80, 20), 10, true));
    summary.add(
        text(QStringLiteral("QRExpr1"), QString::number(totals.count), QRectF(84, 12, 100, 20), 10, true));
    // Unlike each row's valor, the total keeps moneyText's whole text.
    summary.add(text(QStringLiteral("QRExpr2"), moneyText(totals.cents), QRectF(200, 12, 200, 20), 10, true));
    r.addBand(summary);
    r.addBand(report::list::programFooter(16));
    return r;
}

// Keys are renamed to the names batchCardsReport's fields ask for. A record without one of the
// columns gives an empty text, or "000000" for the card.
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

// rows is used here only for its count, so it must be the same list passed to batchCardsRecords.
report::Report batchCardsReport(const QList<QSqlRecord>& rows)
{
    report::Report r = report::list::a4(QStringLiteral("TQRY_REL_CARTELAS_LOTE"),
                                        QStringLiteral("LISTA DE CARTELAS POR LOTE"), 2);

    Band header(QStringLiteral("PageHeaderBand1"), BandKind::PageHeader, 70);
    header.add(Element::shapeOf(QStringLiteral("QRShape1"), report::ShapeKind::Rectangle,
                                QRectF(0, 0, kWidth, 36), QPen(Qt::black, 2)));
    // The title has the same rectangle as the frame and is centred inside it.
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
    r.addBand(report::list::programFooter(16));
    return r;
}

} // namespace sales::validation
