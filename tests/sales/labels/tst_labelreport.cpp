#include "report/output.h"
#include "report/outsidetools.h"
#include "sales/labels/labelreport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace sales::labels;

namespace {

QList<LabelRecord> cards(int first, int last, int blanks = 0)
{
    QList<LabelRecord> labels;
    for (int i = 0; i < blanks; ++i) {
        LabelRecord blank;
        blank.blank = true;
        labels << blank;
    }
    for (int c = first; c <= last; ++c) {
        LabelRecord l;
        l.cartelaBarra = QStringLiteral("%1").arg(c, 6, 10, QLatin1Char('0'));
        l.qrcode = QStringLiteral("CS/Q%1").arg(c, 6, 10, QLatin1Char('0'));
        l.nomeNu = QStringLiteral("Nº");
        l.serie = QStringLiteral("A-12");
        l.nomeSerie = QStringLiteral("Série");
        labels << l;
    }
    return labels;
}

QList<const report::DrawItem*> named(const report::PreparedReport& r, const QString& name)
{
    QList<const report::DrawItem*> out;
    for (const report::PreparedPage& page : r.pages)
        out << page.itemsNamed(name);
    return out;
}

QImage backgroundPicture()
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(QColor(255, 240, 200));
    return picture;
}

} // namespace

class TestLabelReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placesOfEachSize_data();
    void placesOfEachSize();
    void threeColumnsAcrossThenDown();
    void blankLabelsPrintNothing();
    void textColourOfTheSheet();
    void pdfCarriesOneReadableQrPerCard();
};

void TestLabelReport::placesOfEachSize_data()
{
    // The medium sheet: A4, 5 mm margins, 3 columns 3 mm apart, 33.9 mm high (128 px).
    // Its column is 244.67 px wide: the QR code's left is trunc((244.67 - R) / 2 + 3), its
    // top trunc((128 - 60) / 2) = 34.
    QTest::addColumn<int>("size");
    QTest::addColumn<QRect>("qr");
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<QPoint>("number");
    QTest::addColumn<QPoint>("serie");
    QTest::newRow("small") << int(LabelSize::Small) << QRect(56, 39, 50, 50) << QRect(56, 34, 120, 60)
                           << QPoint(126, 40) << QPoint(111, 72);
    QTest::newRow("medium") << int(LabelSize::Medium) << QRect(50, 34, 69, 60) << QRect(50, 29, 132, 72)
                            << QPoint(135, 34) << QPoint(120, 74);
    QTest::newRow("large") << int(LabelSize::Large) << QRect(42, 34, 84, 80) << QRect(42, 9, 170, 125)
                           << QPoint(144, 46) << QPoint(127, 86);
}

void TestLabelReport::placesOfEachSize()
{
    QFETCH(int, size);
    QFETCH(QRect, qr);
    QFETCH(QRect, picture);
    QFETCH(QPoint, number);
    QFETCH(QPoint, serie);
    LabelSheet sheet = shippedLabelSheets().at(1);
    LabelPrint print = labelPrint(sheet, LabelSize(size), cards(1, 1), backgroundPicture());
    const report::PreparedReport r = print.prepare();
    // The first label's band starts at the margins: 19 px left, 45 px down (12 mm).
    const QPoint band(19, 45);
    QCOMPARE(named(r, QStringLiteral("QRDB_QRCODE")).first()->rect.toRect(), qr.translated(band));
    QCOMPARE(named(r, QStringLiteral("QR_imgFundo")).first()->rect.toRect(), picture.translated(band));
    QCOMPARE(named(r, QStringLiteral("QRDBText1")).first()->rect.topLeft().toPoint(), number + band);
    QCOMPARE(named(r, QStringLiteral("QRDBText2")).first()->rect.topLeft().toPoint(), serie + band);
    QCOMPARE(named(r, QStringLiteral("QRDBText1")).first()->text, QStringLiteral("000001"));
}

void TestLabelReport::threeColumnsAcrossThenDown()
{
    const LabelSheet sheet = shippedLabelSheets().at(1);
    QCOMPARE(sheet.numCol, 3);
    LabelPrint print = labelPrint(sheet, LabelSize::Medium, cards(1, 7), QImage());
    const auto numbers = named(print.prepare(), QStringLiteral("QRDBText1"));
    QCOMPARE(numbers.size(), 7);
    const auto at = [&](int i) { return numbers.at(i)->rect.topLeft(); };
    // Left to right along a row, then the next row.
    QCOMPARE(at(0).y(), at(1).y());
    QCOMPARE(at(1).y(), at(2).y());
    QVERIFY(at(0).x() < at(1).x() && at(1).x() < at(2).x());
    QCOMPARE(at(3).x(), at(0).x());
    QVERIFY(qAbs(at(3).y() - at(0).y() - report::mmToPx(33.9)) < 0.01);
    QCOMPARE(at(6).x(), at(0).x());
    // Columns 3 mm (11 px) apart across the A4 page of 794 px less its margins of 5 mm (19 px):
    // each column (794 - 19 - 19 - 2 x 11) / 3 px wide, so the next one starts 256 px on.
    QCOMPARE(qRound(at(1).x() - at(0).x()), 256);
}

void TestLabelReport::blankLabelsPrintNothing()
{
    LabelPrint print =
        labelPrint(shippedLabelSheets().at(1), LabelSize::Medium, cards(1, 10, 3), backgroundPicture());
    const report::PreparedReport r = print.prepare();
    QCOMPARE(r.pages.size(), 1);
    QCOMPARE(r.pages.first().rows.size(), 13);
    // Pictures and numbers only on the ten cards' labels, the first in the fourth place.
    QCOMPARE(named(r, QStringLiteral("QR_imgFundo")).size(), 10);
    QStringList numbers;
    for (const auto* item : named(r, QStringLiteral("QRDBText1")))
        if (!item->text.isEmpty())
            numbers << item->text;
    QCOMPARE(numbers.size(), 10);
    QCOMPARE(numbers.first(), QStringLiteral("000001"));
    const auto pictures = named(r, QStringLiteral("QR_imgFundo"));
    // Position 4 is the first of the second row.
    QCOMPARE(pictures.first()->rect.left(), 19 + 50);
    QVERIFY(pictures.first()->rect.top() > 45 + 100);
}

void TestLabelReport::textColourOfTheSheet()
{
    LabelSheet sheet = shippedLabelSheets().at(0);
    sheet.corFonte = 0x0000FF; // red in the low byte
    LabelPrint print = labelPrint(sheet, LabelSize::Small, cards(1, 1), QImage());
    const report::PreparedReport r = print.prepare();
    for (const char* name : {"QRDBText1", "QRDBText2", "QRDBText3", "QRDBText4"})
        QCOMPARE(named(r, QString::fromLatin1(name)).first()->color, QColor(255, 0, 0));
    // Without a background there is no picture at all.
    QVERIFY(named(r, QStringLiteral("QR_imgFundo")).isEmpty());
}

// Cards 1 to 10 after three used positions, each size: at 300 dpi zbarimg reads one QR
// code per card, its security code, on one A4 page.
void TestLabelReport::pdfCarriesOneReadableQrPerCard()
{
    for (const char* tool : {"zbarimg", "pdfinfo", "pdftoppm"})
        if (!outside::available(QString::fromLatin1(tool)))
            QFAIL("zbarimg and poppler-utils are needed (scripts/deps installs them)");
    QTemporaryDir dir;
    for (int size = 0; size < 3; ++size) {
        LabelPrint print =
            labelPrint(shippedLabelSheets().at(size), LabelSize(size), cards(1, 10, 3), backgroundPicture());
        const QString pdf = dir.filePath(QStringLiteral("etiquetas%1.pdf").arg(size));
        QCOMPARE(report::writePdf(print.prepare(), pdf).reason, QString());
        const outside::PdfInfo info = outside::pdfInfo(pdf);
        // The large labels, two by five on a sheet, take a second sheet for the last three.
        QCOMPARE(info.pages, size == 2 ? 2 : 1);
        QVERIFY(qAbs(info.pageSizePt.width() - 595.28) < 1 && qAbs(info.pageSizePt.height() - 841.89) < 1);
        const QStringList pages = outside::rasterise(pdf, dir.path(), 300);
        QStringList read;
        for (const QString& page : pages)
            read << outside::decode(page);
        read.sort();
        QStringList expected;
        for (int c = 1; c <= 10; ++c)
            expected << QStringLiteral("QR-Code:CS/Q%1").arg(c, 6, 10, QLatin1Char('0'));
        QCOMPARE(read, expected);
    }
}

QTEST_MAIN(TestLabelReport)
#include "tst_labelreport.moc"
