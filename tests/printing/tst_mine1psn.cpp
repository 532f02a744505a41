/*
 * Tests the sheet from printing::mine1PSnReport, which puts four cards of ten numbers on each A4
 * page in two columns. It checks the page set-up, the down-then-across order, where each element
 * lands and how it is sized, the stub switch, the empty run, barcodes that decode from a rendered
 * PDF, and loading prepared cards from a database. The helpers build card rows without a database,
 * and bandCorners finds each band's corner from the card-number text. printedBarcodesDecode needs
 * pdfinfo, pdftoppm and zbarimg.
 */
#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "printing/mine1psn.h"
#include "report/output.h"
#include "report/outsidetools.h"

#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// A 60x10 card: number n, Cod_barra its six digits, the ten numbers of its first grid
// (two per column: 1-12, 13-24, 25-36, 37-48, 49-60).
QVariantMap card10(int n)
{
    // Each column's two numbers move together with n % 5, so neighbouring cards differ and every
    // value stays in its column's range: the largest, 49 + 6 + 4 = 59, is still below 60.
    QVariantMap row;
    row.insert(QStringLiteral("Cartela"), n);
    row.insert(QStringLiteral("Cod_barra"), common::cardtable::codBarra(n));
    // loadsPreparedCardsOfRange overrides this with 0 for the card it leaves unprepared, and
    // expects that card not to load.
    row.insert(QStringLiteral("Codigo_cab"), 1);
    const int lows[] = {1, 13, 25, 37, 49};
    for (int c = 0; c < 5; ++c) {
        // Example, n = 21: n % 5 = 1, so column 1 gets 2 and 8, and column 5 gets 50 and 56.
        row.insert(QStringLiteral("A%1").arg(2 * c + 1), lows[c] + (n % 5));
        row.insert(QStringLiteral("A%1").arg(2 * c + 2), lows[c] + 6 + (n % 5));
    }
    return row;
}

QList<QVariantMap> cards10(int first, int last)
{
    QList<QVariantMap> rows;
    // The range is inclusive; first > last gives an empty list.
    for (int n = first; n <= last; ++n)
        rows.append(card10(n));
    return rows;
}

// The corner of each card's band, in card order, read from the card-number text.
QList<QPair<int, QPointF>> bandCorners(const PreparedReport& prepared)
{
    QList<QPair<int, QPointF>> corners;
    // Card order is page order, then the order itemsNamed gives within a page;
    // fourCardsPerSheetDownThenAcross relies on that order being down then across.
    for (int p = 0; p < prepared.pages.size(); ++p) {
        for (const DrawItem* item : prepared.pages[p].itemsNamed(QStringLiteral("QRDBText1076")))
            corners.append({p, item->rect.topLeft() - QPointF(150, 162)});
    }
    return corners;
}

} // namespace

class TestMine1PSn : public QObject
{
    Q_OBJECT
private slots:
    void pageSetUp();
    void fourCardsPerSheetDownThenAcross();
    void cardElements_data();
    void cardElements();
    void numbersBelowTenHaveTwoDigits();
    void stubSwitch();
    void emptyRangeStillPreviewsOnePage();
    void printedBarcodesDecode_data();
    void printedBarcodesDecode();
    void loadsPreparedCardsOfRange();
};

void TestMine1PSn::pageSetUp()
{
    const Report sheet = printing::mine1PSnReport();
    QCOMPARE(sheet.name, QStringLiteral("QRP_MINE_1P_SN"));
    QCOMPARE(sheet.title, QStringLiteral("Impressão de Cartela Especial 4 em 1"));
    // A4 at 96 pixels per inch: 210 mm and 297 mm give about 794 and 1123 px.
    // printedBarcodesDecode checks the same size in the PDF.
    QCOMPARE(sheet.pageSizePx(), QSize(794, 1123));
    QCOMPARE(sheet.columns, 2);
    QCOMPARE(sheet.bands.size(), 1);
    QCOMPARE(sheet.bands[0].name, QStringLiteral("QRBand20"));
    // Two bands stack in a column: the second starts at 19 + 524 = 543 and ends at 1067, inside
    // the 1123 px page.
    QCOMPARE(sheet.bands[0].height, 524.0);
}

void TestMine1PSn::fourCardsPerSheetDownThenAcross()
{
    // Five cards: top left, bottom left, top right, bottom right; the fifth at the top
    // left of a second sheet. The bands stand 30 px from the left and 19 px from the top,
    // 367 px wide and 524 px high.
    Report sheet = printing::mine1PSnReport();
    // Five cards overflow one four-card page, so a second page is needed.
    const PreparedReport prepared = sheet.prepare(RowDataSet(cards10(1, 5)));
    QCOMPARE(prepared.pages.size(), 2);
    const auto corners = bandCorners(prepared);
    // The right column starts one band width further across: 30 + 367 = 397.
    const QList<QPair<int, QPointF>> expected = {
        {0, QPointF(30, 19)},   {0, QPointF(30, 543)}, {0, QPointF(397, 19)},
        {0, QPointF(397, 543)}, {1, QPointF(30, 19)},
    };
    QCOMPARE(corners, expected);
    // The third card on the page sits at the top right, so filling goes down the left column
    // first.
    QCOMPARE(prepared.pages[0].itemsNamed(QStringLiteral("QRDBText1076"))[2]->text, QStringLiteral("000003"));
    QCOMPARE(prepared.pages[1].itemsNamed(QStringLiteral("QRDBText1076"))[0]->text, QStringLiteral("000005"));
}

void TestMine1PSn::cardElements_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QPointF>("topLeft"); // of the design box, in the band
    QTest::addColumn<double>("boxWidth");
    QTest::addColumn<int>("pixelSize"); // 0 for barcodes
    QTest::addColumn<int>("alignment");

    // Card number: left-aligned, so cardElements checks its left edge rather than its centre.
    QTest::newRow("card number") << "QRDBText1076"
                                 << "Cod_barra" << QPointF(150, 162) << 70.0 << 15 << int(Qt::AlignLeft);
    QTest::newRow("A1 column 1 row 1") << "QRDBText1008"
                                       << "A1" << QPointF(77, 224) << 29.0 << 24 << int(Qt::AlignHCenter);
    QTest::newRow("A2 column 1 row 2") << "QRDBText1009"
                                       << "A2" << QPointF(77, 259) << 29.0 << 24 << int(Qt::AlignHCenter);
    QTest::newRow("A3 column 2 row 1") << "QRDBText1010"
                                       << "A3" << QPointF(115, 224) << 29.0 << 24 << int(Qt::AlignHCenter);
    QTest::newRow("A4 column 2 row 2") << "QRDBText1013"
                                       << "A4" << QPointF(115, 259) << 29.0 << 24 << int(Qt::AlignHCenter);
    QTest::newRow("A5 column 3 row 1") << "QRDBText1012"
                                       << "A5" << QPointF(154, 224) << 29.0 << 24 << int(Qt::AlignHCenter);
    QTest::newRow("A6 column 3 row 2") << "QRDBText1011"
                                       << "A6" << QPointF(154, 259) << 29.0 << 24 << int(Qt::AlignHCenter);
    QTest::newRow("A7 column 4 row 1") << "QRDBText1015"
                                       << "A7" << QPointF(191, 224) << 29.0 << 24 << int(Qt::AlignHCenter);
    QTest::newRow("A8 column 4 row 2") << "QRDBText1016"
                                       << "A8" << QPointF(191, 259) << 29.0 << 24 << int(Qt::AlignHCenter);
    QTest::newRow("A9 column 5 row 1") << "QRDBText1017"
                                       << "A9" << QPointF(230, 224) << 29.0 << 24 << int(Qt::AlignHCenter);
    // A10's box is 42 px wide, while the other nine are 29, so its centre lies 21 px in from the
    // box's left.
    QTest::newRow("A10 column 5 row 2") << "QRDBText1020"
                                        << "A10" << QPointF(230, 259) << 42.0 << 24 << int(Qt::AlignHCenter);
    QTest::newRow("stub number") << "QRDB_NUM_CANHOTO"
                                 << "Cod_barra" << QPointF(300, 502) << 60.0 << 12 << int(Qt::AlignLeft);
    // A pixel size of 0 sends cardElements down the barcode branch; the alignment of 0 is not read
    // there.
    QTest::newRow("card barcode") << "cod_barra_cab_3P"
                                  << "Cod_barra" << QPointF(142, 137) << 67.0 << 0 << 0;
    QTest::newRow("stub barcode") << "CJVQrDbBarCode1"
                                  << "Cod_barra" << QPointF(289, 475) << 67.0 << 0 << 0;
}

void TestMine1PSn::cardElements()
{
    QFETCH(QString, element);
    QFETCH(QString, field);
    QFETCH(QPointF, topLeft);
    QFETCH(double, boxWidth);
    QFETCH(int, pixelSize);
    QFETCH(int, alignment);

    // The fourth card of the sheet: bottom right, band corner (397, 543).
    Report sheet = printing::mine1PSnReport();
    // Cards 21 to 24 fill exactly one page, and the last of them is the bottom-right card that the
    // corner below refers to.
    const QList<QVariantMap> rows = cards10(21, 24);
    const PreparedReport prepared = sheet.prepare(RowDataSet(rows));
    const auto items = prepared.pages[0].itemsNamed(element);
    // Every element appears once per card, so a full page holds four of each.
    QCOMPARE(items.size(), 4);
    const DrawItem* item = items[3];
    const QPointF corner(397, 543);
    // Only A1 is passed 2. For card 24, A1 is 1 + 24 % 5 = 5, the only value below ten;
    // numbersBelowTenHaveTwoDigits shows such values print with a leading zero. The other fields
    // are 11 or more.
    const QString value = report::displayText(rows[3].value(field), field == QLatin1String("A1") ? 2 : 0);
    QCOMPARE(item->text, value);
    // The top is checked for every kind, since only the horizontal extent follows the text.
    QCOMPARE(item->rect.top(), corner.y() + topLeft.y());
    if (pixelSize == 0) {
        QCOMPARE(item->kind, ElementKind::Barcode);
        // Barcodes keep a fixed 67 x 26 box at the design position, whatever the text's length.
        QCOMPARE(item->rect, QRectF(corner + topLeft, QSizeF(67, 26)));
        QCOMPARE(item->barHeight, 26.0);
        QCOMPARE(item->barLeft, 2.0);
        return;
    }
    QCOMPARE(item->kind, ElementKind::DataText);
    QCOMPARE(item->font.pixelSize(), pixelSize);
    QVERIFY(!item->background.isValid()); // transparent
    // Sized to the text: a left-aligned text keeps its left edge, a centred one its centre.
    if (alignment == int(Qt::AlignLeft))
        QCOMPARE(item->rect.left(), corner.x() + topLeft.x());
    else
        QCOMPARE(item->rect.center().x(), corner.x() + topLeft.x() + boxWidth / 2);
}

void TestMine1PSn::numbersBelowTenHaveTwoDigits()
{
    Report sheet = printing::mine1PSnReport();
    QVariantMap row = card10(1);
    // A one-digit value gets a leading zero ("07"); a two-digit value such as 11 prints as it is.
    row.insert(QStringLiteral("A1"), 7);
    row.insert(QStringLiteral("A2"), 11);
    const PreparedReport prepared = sheet.prepare(RowDataSet({row}));
    QCOMPARE(prepared.pages[0].itemsNamed(QStringLiteral("QRDBText1008"))[0]->text, QStringLiteral("07"));
    QCOMPARE(prepared.pages[0].itemsNamed(QStringLiteral("QRDBText1009"))[0]->text, QStringLiteral("11"));
}

void TestMine1PSn::stubSwitch()
{
    // The stub elements print unless switched off; the sheet keeps the last choice, and a
    // later run with the switch on prints them again.
    Report sheet = printing::mine1PSnReport();
    const RowDataSet rows(cards10(1, 5));
    // The lambda prepares the sheet again on each call, so each count reflects the switch as set
    // at that moment.
    auto count = [&](const QString& name) {
        int n = 0;
        for (const auto& page : sheet.prepare(rows).pages)
            n += int(page.itemsNamed(name).size());
        return n;
    };
    QCOMPARE(count(QStringLiteral("QRDB_NUM_CANHOTO")), 5);
    QCOMPARE(count(QStringLiteral("CJVQrDbBarCode1")), 5);

    printing::setStubEnabled(sheet, false);
    QCOMPARE(count(QStringLiteral("QRDB_NUM_CANHOTO")), 0);
    QCOMPARE(count(QStringLiteral("CJVQrDbBarCode1")), 0);
    // The card's own number and barcode still print once per card with the stub off.
    QCOMPARE(count(QStringLiteral("QRDBText1076")), 5);
    QCOMPARE(count(QStringLiteral("cod_barra_cab_3P")), 5);
    // A second run with the switch still off prints no stub, so the choice holds across runs.
    QCOMPARE(count(QStringLiteral("QRDB_NUM_CANHOTO")), 0);

    printing::setStubEnabled(sheet, true);
    QCOMPARE(count(QStringLiteral("QRDB_NUM_CANHOTO")), 5);
    QCOMPARE(count(QStringLiteral("CJVQrDbBarCode1")), 5);
}

void TestMine1PSn::emptyRangeStillPreviewsOnePage()
{
    Report sheet = printing::mine1PSnReport();
    // Even with no rows, the sheet still yields one page, and that page has no items.
    const PreparedReport prepared = sheet.prepare(RowDataSet());
    QCOMPARE(prepared.pages.size(), 1);
    QVERIFY(prepared.pages[0].items.isEmpty());
}

void TestMine1PSn::printedBarcodesDecode_data()
{
    QTest::addColumn<bool>("stub");
    QTest::addColumn<int>("codesPerCard");
    QTest::newRow("stub on: two codes per card") << true << 2;
    QTest::newRow("stub off: one code per card") << false << 1;
}

void TestMine1PSn::printedBarcodesDecode()
{
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("pdftoppm");
    REQUIRE_TOOL("zbarimg");
    QFETCH(bool, stub);
    QFETCH(int, codesPerCard);

    Report sheet = printing::mine1PSnReport();
    printing::setStubEnabled(sheet, stub);
    // These card numbers run from 1 to 999999, so the barcodes carry from one to six significant
    // digits within the six-digit code.
    const QList<QVariantMap> rows = {card10(1), card10(250), card10(4096), card10(80001), card10(999999)};
    const PreparedReport prepared = sheet.prepare(RowDataSet(rows));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("4em1.pdf"));
    // An empty reason means the PDF was written.
    QCOMPARE(writePdf(prepared, pdf).reason, QString());
    const outside::PdfInfo info = outside::pdfInfo(pdf);
    QCOMPARE(info.pages, 2);
    // A tolerance of 1 pt allows for rounding between the report's pixel size and A4 in points.
    QVERIFY(qAbs(info.pageSizePt.width() - outside::mmToPt(210)) < 1.0);
    QVERIFY(qAbs(info.pageSizePt.height() - outside::mmToPt(297)) < 1.0);

    // Each barcode is read at its own place, to its card's six digits.
    const QStringList pngs = outside::rasterise(pdf, dir.path(), 300);
    QCOMPARE(pngs.size(), 2);
    QMap<QString, int> codesOfCard;
    QList<outside::RegionOnPage> regions;
    QStringList texts;
    for (int p = 0; p < pngs.size(); ++p) {
        for (const DrawItem& item : prepared.pages[p].items) {
            if (item.kind != ElementKind::Barcode)
                continue;
            // Each barcode's cut is taken from the rendered page at the item's prepared rectangle;
            // texts keeps the same index so each read can be matched to its card.
            regions.append({pngs[p], item.rect});
            texts << item.text;
        }
    }
    // The cuts in one run. The whole pages each in a run of its own: what one image reads
    // can depend on the images read before it in the same run, and a code missed there
    // would let a stray code pass unseen.
    const QList<QStringList> read = outside::decodeRegions(regions, dir.path());
    for (int i = 0; i < regions.size(); ++i) {
        // "I2/5:" is the symbology tag that zbarimg puts before an Interleaved 2 of 5 code's data.
        QCOMPARE(read[i], QStringList{QStringLiteral("I2/5:") + texts[i]});
        ++codesOfCard[texts[i]];
    }
    for (int p = 0; p < pngs.size(); ++p) {
        // Nothing else on the page reads as a code.
        QStringList expectedOnPage;
        // The whole-page read is compared only with the card barcodes (cod_barra_cab_3P), not with
        // the stub ones.
        for (const DrawItem* item : prepared.pages[p].itemsNamed(QStringLiteral("cod_barra_cab_3P")))
            expectedOnPage << QStringLiteral("I2/5:") + item->text;
        // The list is sorted before the comparison, so decode's result must come in the same
        // sorted order.
        expectedOnPage.sort();
        QCOMPARE(outside::decode(pngs[p]), expectedOnPage);
    }
    // Five distinct numbers are expected, each read codesPerCard times: twice with the stub on,
    // once with it off.
    QCOMPARE(codesOfCard.size(), rows.size());
    for (const auto& row : rows)
        QCOMPARE(codesOfCard.value(row.value(QStringLiteral("Cod_barra")).toString()), codesPerCard);
}

void TestMine1PSn::loadsPreparedCardsOfRange()
{
    QTemporaryDir dir;
    // The database lives in the temporary folder, so nothing outside the test is touched.
    data::Database bingoQz(QStringLiteral("BingoQz"));
    bingoQz.setFolder(dir.path());
    // The model with ten numbers matches the A1 to A10 fields that card10 fills.
    const auto& model = common::CardModel::byNumbers(10);
    bingoQz.createTable(common::cardtable::definition(model));
    const QString file = model.cardTableFile();
    // Cards 1..8, of which 4 is not prepared; inserted out of order.
    for (int n : {8, 3, 1, 5, 2, 7, 4, 6}) {
        const QVariantMap c = card10(n);
        QStringList cols;
        QVariantList values;
        for (auto it = c.begin(); it != c.end(); ++it) {
            cols << it.key();
            // Codigo_cab 0 marks card 4 as not prepared, while every other card keeps 1.
            values << (it.key() == QLatin1String("Codigo_cab") ? QVariant(n == 4 ? 0 : 1) : it.value());
        }
        // The insert uses one "?" placeholder per column, with the values bound in the same key
        // order.
        bingoQz.exec(file,
                     QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(data::Database::sqlName(file), cols.join(QLatin1Char(',')),
                              QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                     values);
    }

    // Over the inclusive range 2 to 6, the cards come back in card order, not insertion order, and
    // card 4 is skipped: 2, 3, 5, 6.
    const QList<QVariantMap> rows =
        printing::loadPreparedCards(bingoQz, common::CardModel::byNumbers(10), 2, 6);
    QStringList numbers;
    for (const auto& r : rows)
        numbers << r.value(QStringLiteral("Cod_barra")).toString();
    QCOMPARE(numbers, (QStringList{"000002", "000003", "000005", "000006"}));
    QCOMPARE(rows[0].value(QStringLiteral("A10")).toInt(), card10(2).value(QStringLiteral("A10")).toInt());

    // A range past the last card gives nothing, and so does a reversed range (6 to 2).
    QVERIFY(printing::loadPreparedCards(bingoQz, common::CardModel::byNumbers(10), 9, 20).isEmpty());
    QVERIFY(printing::loadPreparedCards(bingoQz, common::CardModel::byNumbers(10), 6, 2).isEmpty());

    // Rows as read print on the sheet.
    Report sheet = printing::mine1PSnReport();
    const PreparedReport prepared = sheet.prepare(RowDataSet(rows));
    QCOMPARE(prepared.pages.size(), 1);
    // Four loaded rows fill exactly one sheet.
    QCOMPARE(prepared.pages[0].itemsNamed(QStringLiteral("QRDBText1020")).size(), 4);
}

QTEST_MAIN(TestMine1PSn)
#include "tst_mine1psn.moc"
