#include "printing/mine1psn.h"

#include "common/cardmodel.h"
#include "data/database.h"

#include <QSqlField>
#include <QSqlRecord>

namespace printing {

namespace {

using report::Element;

struct NumberCell
{
    const char* name;
    int index; // A<index>
};

// The ten number texts, A1 to A10.
const NumberCell kNumberCells[] = {
    {"QRDBText1008", 1}, {"QRDBText1009", 2}, {"QRDBText1010", 3}, {"QRDBText1013", 4}, {"QRDBText1012", 5},
    {"QRDBText1011", 6}, {"QRDBText1015", 7}, {"QRDBText1016", 8}, {"QRDBText1017", 9}, {"QRDBText1020", 10},
};

// Column c (1..5) of the grid holds A(2c-1) above A(2c).
const int kColumnLeft[] = {77, 115, 154, 191, 230};
const int kRowTop[] = {224, 259};

// The barcode component of the print forms: interleaved 2 of 5 of Cod_barra, 67 x 26,
// bars 26 high starting 2 pixels in, no caption.
Element cardBarcode(const QString& name, int left, int top)
{
    Element e = Element::barcode(name, QStringLiteral("Cod_barra"), QRectF(left, top, 67, 26), 26);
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

} // namespace

report::Report mine1PSnReport()
{
    report::Report r;
    r.name = QStringLiteral("QRP_MINE_1P_SN");
    r.title = QStringLiteral("Impressão de Cartela Especial 4 em 1");
    r.paper = report::Paper::A4;
    r.orientation = report::Orientation::Portrait;
    r.columns = 2;
    r.margins = {5, 10, 8, 8};
    r.printIfEmpty = true;

    report::Band band(QStringLiteral("QRBand20"), report::BandKind::Detail, 524);
    band.add(cardBarcode(QStringLiteral("cod_barra_cab_3P"), 142, 137));
    band.add(sizedText(QStringLiteral("QRDBText1076"), QStringLiteral("Cod_barra"), QRectF(150, 162, 70, 20),
                       11, Qt::AlignLeft));
    for (const auto& cell : kNumberCells) {
        const int column = (cell.index + 1) / 2;
        const int row = (cell.index + 1) % 2;
        const double width = cell.index == 10 ? 42 : 29;
        Element e = sizedText(QLatin1String(cell.name), common::CardModel::slotField(cell.index, 1),
                              QRectF(kColumnLeft[column - 1], kRowTop[row], width, 28), 18, Qt::AlignHCenter);
        // The first five numbers of a card print with two digits ("07").
        if (cell.index <= 5)
            e.minDigits = 2;
        band.add(e);
    }
    band.add(cardBarcode(QStringLiteral("CJVQrDbBarCode1"), 289, 475));
    band.add(sizedText(QStringLiteral("QRDB_NUM_CANHOTO"), QStringLiteral("Cod_barra"),
                       QRectF(300, 502, 60, 19), 9, Qt::AlignLeft));
    r.addBand(band);
    return r;
}

void setStubEnabled(report::Report& sheet, bool enabled)
{
    sheet.setEnabled({QStringLiteral("QRDB_NUM_CANHOTO"), QStringLiteral("CJVQrDbBarCode1")}, enabled);
}

QList<QVariantMap> loadCards10(data::Database& bingoQz, int first, int last)
{
    const QString file = common::CardModel::byNumbers(10).cardTableFile();
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE Cartela >= ? AND Cartela <= ? AND Codigo_cab = 1 "
                       "ORDER BY Cartela")
            .arg(data::Database::sqlName(file));
    QSqlQuery q = bingoQz.exec(file, sql, {first, last});
    QList<QVariantMap> rows;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        QVariantMap row;
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i), rec.value(i));
        rows.append(row);
    }
    return rows;
}

} // namespace printing
