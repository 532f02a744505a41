/*
 * Exercises the report engine's layout through Report::prepare. Each test builds a Report from
 * bands and elements, prepares it over a small data set, and reads back where the resulting draw
 * items landed and what text they carry. Helpers build the data sets (numbered, categorised) and
 * the standard reports (markedReport, groupedReport), and turn prepared pages into comparable
 * lists (placements, flow). Some tests call the free functions behind layout directly: font
 * resolution, colour values, interleaved 2 of 5 modules, display masks and the column-kept query
 * data set. Sizes are page pixels at 96 dpi, so A4 portrait is 794 x 1123 and A5 is 559 x 794.
 */
#include "report/displaymask.h"
#include "report/fonts.h"
#include "report/output.h"
#include "report/report.h"
#include "report/symbols.h"
#include "report/wincolor.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace report;

namespace {

// Records numbered 1..count in the field "n".
RowDataSet numbered(int count)
{
    // Each row is a record with the single field n. n starts at 1, while the row indices in
    // PreparedPage::rows count from 0 (as rowsOfEachPage expects), so row r holds n = r + 1.
    RowDataSet rows;
    for (int i = 1; i <= count; ++i)
        rows.append({{QStringLiteral("n"), i}});
    return rows;
}

// A report whose detail band carries a 10 x 10 marker at its corner and the record's
// number, so that each band's place can be read back from the prepared pages.
Report markedReport(Paper paper, Orientation orientation, int columns, double bandHeight)
{
    // Only a detail band is added, with no header or footer. With the default margins the first
    // band therefore lands at 0,0, as columnFlow expects, and each column is the page width
    // divided by `columns`.
    Report r;
    r.title = QStringLiteral("Teste");
    r.paper = paper;
    r.orientation = orientation;
    r.columns = columns;
    Band detail(QStringLiteral("Detalhe"), BandKind::Detail, bandHeight);
    // The marker sits at the band's own origin, so its top-left on the page is the band's corner.
    // placements reads the band's place from it.
    detail.add(Element::label(QStringLiteral("mark"), QStringLiteral("x"), QRectF(0, 0, 10, 10),
                              fontPx(QStringLiteral("Arial"), 8), false));
    // The number is a data field bound to n. placements pairs it with the marker, so that every
    // test using it also proves the records kept their order.
    detail.add(Element::dataText(QStringLiteral("num"), QStringLiteral("n"), QRectF(20, 0, 40, 20),
                                 fontPx(QStringLiteral("Arial"), 12)));
    r.addBand(detail);
    return r;
}

// page indexes PreparedReport::pages from 0. corner is the marker's top-left in page pixels.
// number is the printed text of field n.
struct Placed
{
    int page;
    QPointF corner;
    QString number;
};

// Where each record's band landed, in record order.
QList<Placed> placements(const PreparedReport& prepared)
{
    // Pairs the i-th marker with the i-th number on the same page. Each page must therefore carry
    // as many num items as mark items, both in record order; a page with fewer numbers would index
    // past the end of nums.
    QList<Placed> out;
    for (int p = 0; p < prepared.pages.size(); ++p) {
        const auto marks = prepared.pages[p].itemsNamed(QStringLiteral("mark"));
        const auto nums = prepared.pages[p].itemsNamed(QStringLiteral("num"));
        for (int i = 0; i < marks.size(); ++i)
            out.append({p, marks[i]->rect.topLeft(), nums[i]->text});
    }
    return out;
}

} // namespace

// QtTest runs the private slots in the order they are declared and feeds each X_data table to the
// slot X by name. So stepsTellProgressAndStop runs after itemsHoldOnlyWhatTheyDraw, although its
// table is declared earlier.
class TestReportLayout : public QObject
{
    Q_OBJECT
private slots:
    void pageSizes_data();
    void pageSizes();
    void columnFlow_data();
    void columnFlow();
    void columnsWithSpacing_data();
    void columnsWithSpacing();
    void qrCodeCentredInItsBox_data();
    void qrCodeCentredInItsBox();
    void rowsOfEachPage_data();
    void rowsOfEachPage();
    void forcedNewPage();
    void marginsPlaceBands();
    void headerTitleFooter();
    void bandWiderThanPaperIsClipped();
    void bandTallerThanColumn();
    void printIfEmpty_data();
    void printIfEmpty();
    void disabledElementsDoNotPrint();
    void hookChangesStay();
    void autoSizeLabel_data();
    void autoSizeLabel();
    void shrinkToFit_data();
    void shrinkToFit();
    void fieldTexts_data();
    void fieldTexts();
    void fixedRecordFields();
    void fontFamilies_data();
    void fontFamilies();
    void pointSizesBecomePixels();
    void windowsColors_data();
    void windowsColors();
    void interleaved2of5_data();
    void interleaved2of5();
    void groupBandsAndSums();
    void nestedGroupsStartAnew();
    void groupHeaderKeptWithFirstRecord();
    void summaryOfEmptyReport();
    void pageNumbers();
    void stepsTellProgressAndStop_data();
    void columnsGiveBackWhatTheQueryGave();
    void itemsHoldOnlyWhatTheyDraw();
    void stepsTellProgressAndStop();
    void displayMask_data();
    void displayMask();
    void maskedFieldsAndBlanks();
};

void TestReportLayout::pageSizes_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("px");
    // 210 x 297 mm at 96 dpi: 210 * 96 / 25.4 = 793.7 and 297 * 96 / 25.4 = 1122.5, rounded to 794
    // x 1123. Landscape swaps the two.
    QTest::newRow("A4 portrait") << int(Paper::A4) << int(Orientation::Portrait) << QSize(794, 1123);
    QTest::newRow("A4 landscape") << int(Paper::A4) << int(Orientation::Landscape) << QSize(1123, 794);
    // A4Small is expected to give exactly the pixels of A4.
    QTest::newRow("A4Small landscape")
        << int(Paper::A4Small) << int(Orientation::Landscape) << QSize(1123, 794);
    // A5 is 148 x 210 mm: 559.4 and 793.7 round to 559 x 794.
    QTest::newRow("A5 portrait") << int(Paper::A5) << int(Orientation::Portrait) << QSize(559, 794);
    QTest::newRow("A5 landscape") << int(Paper::A5) << int(Orientation::Landscape) << QSize(794, 559);
}

void TestReportLayout::pageSizes()
{
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(QSize, px);
    // One record in a band of 100 keeps the report to a single page. That page must carry the
    // paper's size, and the Report's own pageSizePx() must give the same size.
    Report r = markedReport(Paper(paper), Orientation(orientation), 1, 100);
    const PreparedReport prepared = r.prepare(numbered(1));
    QCOMPARE(prepared.pages.size(), 1);
    QCOMPARE(prepared.pages[0].sizePx, px);
    QCOMPARE(r.pageSizePx(), px);
}

void TestReportLayout::columnFlow_data()
{
    // Bands go down a column, then to the next column, then to a new page. The list
    // gives, per record, "page:x,y".
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("bandHeight");
    QTest::addColumn<int>("records");
    QTest::addColumn<QStringList>("expected");

    // A4 is 1123 high: three bands of 350 end at 1050, and a fourth would end at 1400. So 7
    // records take pages of 3, 3 and 1.
    QTest::newRow("1 column, 3 per page")
        << int(Paper::A4) << int(Orientation::Portrait) << 1 << 350.0 << 7
        << QStringList{"0:0,0", "0:0,350", "0:0,700", "1:0,0", "1:0,350", "1:0,700", "2:0,0"};
    // Two columns of 794 / 2 = 397. Two bands of 524 end at 1048, the third moves over to x 397,
    // and the fifth starts a new page.
    QTest::newRow("2 columns, 2 down") << int(Paper::A4) << int(Orientation::Portrait) << 2 << 524.0 << 5
                                       << QStringList{"0:0,0", "0:0,524", "0:397,0", "0:397,524", "1:0,0"};
    // Landscape height 794 holds one band of 793. Columns are 1123 / 3 = 374.33 wide and start at
    // 374 and 749, its multiples rounded: arg() of a fractional x would print decimals.
    QTest::newRow("3 columns, 1 down") << int(Paper::A4) << int(Orientation::Landscape) << 3 << 793.0 << 4
                                       << QStringList{"0:0,0", "0:374,0", "0:749,0", "1:0,0"};
    // A band exactly as tall as the page still fits. The first ends at 794 on page 0, and the
    // second goes to page 1.
    QTest::newRow("band fills page exactly")
        << int(Paper::A5) << int(Orientation::Portrait) << 1 << 794.0 << 2 << QStringList{"0:0,0", "1:0,0"};
}

void TestReportLayout::columnFlow()
{
    QFETCH(int, paper);
    QFETCH(int, orientation);
    QFETCH(int, columns);
    QFETCH(double, bandHeight);
    QFETCH(int, records);
    QFETCH(QStringList, expected);

    Report r = markedReport(Paper(paper), Orientation(orientation), columns, bandHeight);
    // placements lists bands in page order and marker order. The number check after the corner
    // check therefore proves the flow kept record order.
    const auto placed = placements(r.prepare(numbered(records)));
    QStringList got;
    for (const auto& p : placed)
        got << QStringLiteral("%1:%2,%3").arg(p.page).arg(p.corner.x()).arg(p.corner.y());
    QCOMPARE(got, expected);
    for (int i = 0; i < placed.size(); ++i)
        QCOMPARE(placed[i].number, QString::number(i + 1));
}

void TestReportLayout::columnsWithSpacing_data()
{
    // A4 portrait, 5 mm (19 px) side margins, per record "page:x,y".
    QTest::addColumn<int>("flow");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("spacingMm");
    QTest::addColumn<double>("bandHeight");
    QTest::addColumn<int>("records");
    QTest::addColumn<double>("columnWidth");
    // Across: x = 19 + k * (244.67 + 11) gives 19, 274.67 and 530.33, which the expected texts
    // show rounded to 275 and 530. Three rows of 300 end at 900, so the tenth record starts page
    // 1.
    QTest::addColumn<QStringList>("expected");
    // 756 px between the margins less two spaces of 3 mm (11 px): columns of 244.67.
    QTest::newRow("across, three per row")
        << int(ColumnFlow::Across) << 3 << 3.0 << 300.0 << 10 << 244.67
        << QStringList{"0:19,0",    "0:275,0",  "0:530,0",   "0:19,300",  "0:275,300",
                       "0:530,300", "0:19,600", "0:275,600", "0:530,600", "1:19,0"};
    // 10 mm is 37.8, taken as 38 px. (756 - 38) / 2 = 359 wide, so the second column starts at 19
    // + 359 + 38 = 416, and the third record wraps below at 500.
    QTest::newRow("across, last row short") << int(ColumnFlow::Across) << 2 << 10.0 << 500.0 << 3 << 359.0
                                            << QStringList{"0:19,0", "0:416,0", "0:19,500"};
    // Down the columns, the space still parts them.
    QTest::newRow("down, two columns apart") << int(ColumnFlow::Down) << 2 << 10.0 << 500.0 << 3 << 359.0
                                             << QStringList{"0:19,0", "0:19,500", "0:416,0"};
}

void TestReportLayout::columnsWithSpacing()
{
    QFETCH(int, flow);
    QFETCH(int, columns);
    QFETCH(double, spacingMm);
    QFETCH(double, bandHeight);
    QFETCH(int, records);
    QFETCH(double, columnWidth);
    QFETCH(QStringList, expected);
    Report r = markedReport(Paper::A4, Orientation::Portrait, columns, bandHeight);
    // margins are in millimetres. The last two are the sides, as the 19 px left edge of every
    // first column shows.
    r.margins = {0, 0, 5, 5};
    r.flow = ColumnFlow(flow);
    r.columnSpacingMm = spacingMm;
    // The column width is compared to within 0.01 because a width such as 244.67 is fractional;
    // the band positions are compared as text instead.
    QVERIFY(qAbs(r.columnWidthPx() - columnWidth) < 0.01);
    const auto placed = placements(r.prepare(numbered(records)));
    QStringList got;
    for (const auto& p : placed)
        got << QStringLiteral("%1:%2,%3").arg(p.page).arg(p.corner.x()).arg(p.corner.y());
    QCOMPARE(got, expected);
    for (int i = 0; i < placed.size(); ++i)
        QCOMPARE(placed[i].number, QString::number(i + 1));
}

void TestReportLayout::qrCodeCentredInItsBox_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<bool>("centredAcross");
    QTest::addColumn<bool>("centredDown");
    QTest::newRow("wide box, centred") << int(Qt::AlignCenter) << QRect(100, 100, 160, 60) << true << true;
    QTest::newRow("tall box, centred") << int(Qt::AlignCenter) << QRect(100, 100, 60, 160) << true << true;
    QTest::newRow("wide box, top-left")
        << int(Qt::AlignLeft | Qt::AlignTop) << QRect(100, 100, 160, 60) << false << true;
}

void TestReportLayout::qrCodeCentredInItsBox()
{
    QFETCH(int, alignment);
    QFETCH(QRect, box);
    QFETCH(bool, centredAcross);
    QFETCH(bool, centredDown);
    Report r;
    r.paper = Paper::A4;
    Band detail(QStringLiteral("Detalhe"), BandKind::Detail, 400);
    Element qr = Element::qrCode(QStringLiteral("qr"), QString(), box);
    qr.text = QStringLiteral("CS/ABC123000001");
    qr.alignment = Qt::Alignment(alignment);
    detail.add(qr);
    r.addBand(detail);
    // renderPage draws the prepared page into an image. Converting it to RGB32 makes pixel()
    // return plain RGB for qGray to judge.
    const QImage page =
        renderPage(r.prepare(numbered(1)).pages.first()).convertToFormat(QImage::Format_RGB32);
    // The dark modules' bounding box.
    QRect dark;
    // Every pixel darker than mid grey widens dark to cover it. The QR code is the page's only
    // element, so dark ends up as the code's bounding box.
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                dark |= QRect(x, y, 1, 1);
    QVERIFY(!dark.isEmpty());
    QVERIFY(box.contains(dark));
    // Two pixels of slack allow for rounding of the module size. In the wide box the code is
    // expected centred down even when aligned to the top, which holds only if it fills the box's
    // 60 px height, leaving just the width to align.
    const auto centred = [](int before, int after) { return qAbs(before - after) <= 2; };
    QCOMPARE(centred(dark.left() - box.left(), box.right() - dark.right()), centredAcross);
    QCOMPARE(centred(dark.top() - box.top(), box.bottom() - dark.bottom()), centredDown);
}

void TestReportLayout::rowsOfEachPage_data()
{
    // Which data-set rows each prepared page holds, page by page ("0,1|2" = rows 0 and 1
    // on the first page, row 2 on the second).
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("bandHeight");
    QTest::addColumn<bool>("forceNewPage");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("expected");
    QTest::newRow("3 per page") << 1 << 350.0 << false << 7 << "0,1,2|3,4,5|6";
    QTest::newRow("2 columns of 2") << 2 << 524.0 << false << 5 << "0,1,2,3|4";
    // A forced new page puts each of the three rows on its own page, although a band of 100 would
    // fit eleven times in 1123.
    QTest::newRow("one per page") << 1 << 100.0 << true << 3 << "0|1|2";
    // An empty data set joins to "" whether it yields one page without rows or no page at all.
    // This row only checks that no row index appears.
    QTest::newRow("empty data set") << 1 << 100.0 << false << 0 << "";
}

void TestReportLayout::rowsOfEachPage()
{
    QFETCH(int, columns);
    QFETCH(double, bandHeight);
    QFETCH(bool, forceNewPage);
    QFETCH(int, records);
    QFETCH(QString, expected);
    Report r = markedReport(Paper::A4, Orientation::Portrait, columns, bandHeight);
    // bands[0] is the detail band, the only band markedReport adds.
    r.bands[0].forceNewPage = forceNewPage;
    // A row prints on its page even when none of its elements is enabled.
    r.bands[0].beforePrint = [](Band& band, const Record& record) {
        // Disabling every element of row 1 leaves its band with nothing to draw, yet the expected
        // lists still place row 1 on its page.
        for (Element& e : band.elements)
            e.enabled = record.row() != 1;
    };
    const PreparedReport prepared = r.prepare(numbered(records));
    QStringList pages;
    for (const PreparedPage& page : prepared.pages) {
        QStringList rows;
        for (int row : page.rows)
            rows << QString::number(row);
        pages << rows.join(QLatin1Char(','));
    }
    QCOMPARE(pages.join(QLatin1Char('|')), expected);
}

void TestReportLayout::forcedNewPage()
{
    // A small band that would fit many times per page still takes a page per record.
    Report r = markedReport(Paper::A4, Orientation::Portrait, 1, 100);
    r.bands[0].forceNewPage = true;
    const auto placed = placements(r.prepare(numbered(3)));
    QCOMPARE(placed.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(placed[i].page, i);
        // Each band starts at the top-left corner of its own page.
        QCOMPARE(placed[i].corner, QPointF(0, 0));
    }
}

void TestReportLayout::marginsPlaceBands()
{
    // Margins in millimetres move the first band to whole pixels (8 mm = 30 px, 5 mm =
    // 19 px) and narrow the columns: 794 - 30 - 30 = 734 gives two columns of 367.
    Report r = markedReport(Paper::A4, Orientation::Portrait, 2, 524);
    // The corners put the top at 19 px (5 mm) and the left at 30 px (8 mm). Two bands of 524 from
    // 19 end at 1067, still inside the page, so all four records share page 0.
    r.margins = {5, 10, 8, 8};
    const auto placed = placements(r.prepare(numbered(4)));
    QCOMPARE(placed.size(), 4);
    QCOMPARE(placed[0].corner, QPointF(30, 19));
    QCOMPARE(placed[1].corner, QPointF(30, 543));
    // The second column starts at 30 + 734 / 2 = 397.
    QCOMPARE(placed[2].corner, QPointF(397, 19));
    QCOMPARE(placed[3].corner, QPointF(397, 543));
    QCOMPARE(placed[3].page, 0);
}

void TestReportLayout::headerTitleFooter()
{
    Report r = markedReport(Paper::A5, Orientation::Portrait, 1, 300);
    Band header(QStringLiteral("Cabecalho"), BandKind::PageHeader, 84);
    header.add(Element::label(QStringLiteral("head"), QStringLiteral("CABEÇALHO"), QRectF(0, 0, 100, 20),
                              fontPx(QStringLiteral("Arial"), 12)));
    Band title(QStringLiteral("Titulo"), BandKind::Title, 50);
    title.add(Element::label(QStringLiteral("title"), QStringLiteral("TÍTULO"), QRectF(0, 0, 100, 20),
                             fontPx(QStringLiteral("Arial"), 12)));
    Band footer(QStringLiteral("Rodape"), BandKind::PageFooter, 40);
    footer.add(Element::label(QStringLiteral("foot"), QStringLiteral("RODAPÉ"), QRectF(0, 0, 100, 20),
                              fontPx(QStringLiteral("Arial"), 12)));
    // The bands are added footer, title, header, so their kinds alone must decide where each one
    // prints.
    r.addBand(footer);
    r.addBand(title);
    r.addBand(header);

    // Page 1: header 0..84, title 84..134, details from 134 while they end above the
    // footer at 794 - 40 = 754: 134, 434; page 2: header, details from 84: 84, 384.
    const PreparedReport prepared = r.prepare(numbered(4));
    QCOMPARE(prepared.pages.size(), 2);
    const auto placed = placements(prepared);
    QCOMPARE(placed[0].corner, QPointF(0, 134));
    QCOMPARE(placed[1].corner, QPointF(0, 434));
    QCOMPARE(placed[2].page, 1);
    QCOMPARE(placed[2].corner, QPointF(0, 84));
    QCOMPARE(placed[3].corner, QPointF(0, 384));
    for (const auto& page : prepared.pages) {
        QCOMPARE(page.itemsNamed(QStringLiteral("head")).size(), 1);
        QCOMPARE(page.itemsNamed(QStringLiteral("head"))[0]->rect.topLeft(), QPointF(0, 0));
        QCOMPARE(page.itemsNamed(QStringLiteral("foot")).size(), 1);
        QCOMPARE(page.itemsNamed(QStringLiteral("foot"))[0]->rect.top(), 754.0);
    }
    QCOMPARE(prepared.pages[0].itemsNamed(QStringLiteral("title")).size(), 1);
    // The title band prints only on the first page, while the header and footer repeat on both
    // pages.
    QCOMPARE(prepared.pages[1].itemsNamed(QStringLiteral("title")).size(), 0);
}

void TestReportLayout::bandWiderThanPaperIsClipped()
{
    // A landscape-sized band on a portrait A5 page: nothing is scaled, what lies beyond
    // the paper's right edge is cut off and what lies wholly beyond it is dropped.
    Report r;
    r.paper = Paper::A5;
    // The band's height, 559, is A5's width. Its elements reach to 794, the width of a landscape
    // page.
    Band band(QStringLiteral("Larga"), BandKind::Detail, 559);
    band.add(Element::label(QStringLiteral("inside"), QStringLiteral("a"), QRectF(10, 10, 100, 20),
                            fontPx(QStringLiteral("Arial"), 12), false));
    band.add(Element::label(QStringLiteral("across"), QStringLiteral("b"), QRectF(500, 10, 200, 20),
                            fontPx(QStringLiteral("Arial"), 12), false));
    // The barcode starts at 600, past the 559 px edge, so it must yield no item at all.
    band.add(Element::barcode(QStringLiteral("beyond"), QString(), QRectF(600, 10, 67, 26), 26));
    band.add(Element::line(QStringLiteral("rule"), LineDirection::Horizontal, QRectF(0, 300, 794, 0)));
    r.addBand(band);

    const PreparedReport prepared = r.prepare(numbered(1));
    QCOMPARE(prepared.pages.size(), 1);
    const PreparedPage& page = prepared.pages[0];
    QCOMPARE(page.sizePx, QSize(559, 794));

    const auto inside = page.itemsNamed(QStringLiteral("inside"));
    QCOMPARE(inside.size(), 1);
    QVERIFY(!inside[0]->isClipped());

    const auto across = page.itemsNamed(QStringLiteral("across"));
    QCOMPARE(across.size(), 1);
    QCOMPARE(across[0]->rect, QRectF(500, 10, 200, 20)); // not moved, not scaled
    // visible is the item's rect cut at the paper's edge: 559 - 500 = 59 px of its 200 remain.
    QCOMPARE(across[0]->visible, QRectF(500, 10, 59, 20));
    QVERIFY(across[0]->isClipped());

    QVERIFY(page.itemsNamed(QStringLiteral("beyond")).isEmpty());

    const auto rule = page.itemsNamed(QStringLiteral("rule"));
    QCOMPARE(rule.size(), 1);
    // A line of zero height is cut the same way, from 794 px wide down to 559.
    QCOMPARE(rule[0]->visible, QRectF(0, 300, 559, 0));
}

void TestReportLayout::bandTallerThanColumn()
{
    // A band taller than the page prints once per page at the top (clipped below) and
    // the run still ends.
    Report r = markedReport(Paper::A5, Orientation::Landscape, 1, 794);
    const auto placed = placements(r.prepare(numbered(3)));
    QCOMPARE(placed.size(), 3);
    QCOMPARE(placed[2].page, 2);
    QCOMPARE(placed[2].corner, QPointF(0, 0));
}

void TestReportLayout::printIfEmpty_data()
{
    QTest::addColumn<bool>("printIfEmpty");
    QTest::addColumn<int>("pages");
    QTest::newRow("on: one page") << true << 1;
    QTest::newRow("off: no page") << false << 0;
}

void TestReportLayout::printIfEmpty()
{
    QFETCH(bool, printIfEmpty);
    QFETCH(int, pages);
    Report r = markedReport(Paper::A4, Orientation::Portrait, 2, 524);
    r.printIfEmpty = printIfEmpty;
    Band header(QStringLiteral("Cabecalho"), BandKind::PageHeader, 30);
    header.add(Element::label(QStringLiteral("head"), QStringLiteral("CABEÇALHO"), QRectF(0, 0, 100, 20),
                              fontPx(QStringLiteral("Arial"), 12)));
    r.addBand(header);
    // With no records and printIfEmpty on, the expected result is one full A4 page that carries
    // the page header but no detail marker.
    const PreparedReport prepared = r.prepare(RowDataSet());
    QCOMPARE(prepared.pages.size(), pages);
    if (pages == 1) {
        QCOMPARE(prepared.pages[0].sizePx, QSize(794, 1123));
        QVERIFY(prepared.pages[0].itemsNamed(QStringLiteral("mark")).isEmpty());
        QCOMPARE(prepared.pages[0].itemsNamed(QStringLiteral("head")).size(), 1);
    }
}

void TestReportLayout::disabledElementsDoNotPrint()
{
    Report r = markedReport(Paper::A4, Orientation::Portrait, 1, 100);
    // element() finds an element by name and returns a reference, so setting enabled here changes
    // the report itself for the next prepare.
    r.element(QStringLiteral("num")).enabled = false;
    const PreparedReport prepared = r.prepare(numbered(2));
    QCOMPARE(prepared.pages[0].itemsNamed(QStringLiteral("mark")).size(), 2);
    QVERIFY(prepared.pages[0].itemsNamed(QStringLiteral("num")).isEmpty());

    // setEnabled takes a list of names. An unknown name must throw std::out_of_range rather than
    // be passed over.
    r.setEnabled({QStringLiteral("num")}, true);
    QCOMPARE(r.prepare(numbered(2)).pages[0].itemsNamed(QStringLiteral("num")).size(), 2);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, r.setEnabled({QStringLiteral("nada")}, true));
}

void TestReportLayout::hookChangesStay()
{
    // The before-print hook sees each record and may change any property; the element
    // keeps what the hook set after the run.
    Report r = markedReport(Paper::A4, Orientation::Portrait, 1, 100);
    QList<int> seen;
    r.bands[0].beforePrint = [&seen](Band& band, const Record& record) {
        const int n = record.value(QStringLiteral("n")).toInt();
        seen << n;
        // Only odd records keep the marker, so of records 1, 2 and 3 two markers print.
        band.element(QStringLiteral("mark")).enabled = (n % 2 == 1);
        // The number moves to 20 + n: 21 for the first record and 23 for the third.
        band.element(QStringLiteral("num")).rect.moveLeft(20 + n);
    };
    const PreparedReport prepared = r.prepare(numbered(3));
    QCOMPARE(seen, (QList<int>{1, 2, 3}));
    const auto nums = prepared.pages[0].itemsNamed(QStringLiteral("num"));
    QCOMPARE(nums[0]->rect.left(), 21.0);
    QCOMPARE(nums[2]->rect.left(), 23.0);
    QCOMPARE(prepared.pages[0].itemsNamed(QStringLiteral("mark")).size(), 2);
    // After the run the report keeps what the hook set for the last record, n = 3: num stays at 23
    // and mark stays enabled.
    QCOMPARE(r.element(QStringLiteral("num")).rect.left(), 23.0);
    QCOMPARE(r.element(QStringLiteral("mark")).enabled, true);
}

void TestReportLayout::autoSizeLabel_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("anchor"); // which edge stays where it was put
    QTest::newRow("left grows right") << int(Qt::AlignLeft) << QStringLiteral("/0000020") << "left";
    QTest::newRow("left, short") << int(Qt::AlignLeft) << QStringLiteral("/1") << "left";
    QTest::newRow("centred keeps centre") << int(Qt::AlignHCenter) << QStringLiteral("07") << "centre";
    QTest::newRow("right keeps right edge") << int(Qt::AlignRight) << QStringLiteral("123456") << "right";
}

void TestReportLayout::autoSizeLabel()
{
    QFETCH(int, alignment);
    QFETCH(QString, caption);
    QFETCH(QString, anchor);
    // The 29 px box is resized to the caption's measured width and the font's height. Only the
    // edge named by the horizontal alignment stays where it was put, and the top stays at 50.
    const QRectF box(100, 50, 29, 10);
    Report r;
    Band band(QStringLiteral("B"), BandKind::Detail, 100);
    // The size is given in points. resolvedFont turns it into the pixel font the widths are
    // measured with, so the comparisons below can be exact.
    Element label = Element::label(QStringLiteral("lbl"), caption, box, fontPt(QStringLiteral("Arial"), 14));
    label.alignment = Qt::Alignment(alignment) | Qt::AlignTop;
    band.add(label);
    r.addBand(band);
    // value(0) gives null when no item named lbl was printed, and QVERIFY then reports the
    // failure.
    const DrawItem* item = r.prepare(numbered(1)).pages[0].itemsNamed(QStringLiteral("lbl")).value(0);
    QVERIFY(item);
    const QFontMetricsF fm(resolvedFont(fontPt(QStringLiteral("Arial"), 14)));
    QCOMPARE(item->rect.width(), fm.horizontalAdvance(caption));
    QCOMPARE(item->rect.height(), fm.height());
    QCOMPARE(item->rect.top(), box.top());
    if (anchor == QLatin1String("left"))
        QCOMPARE(item->rect.left(), box.left());
    else if (anchor == QLatin1String("centre"))
        QCOMPARE(item->rect.center().x(), box.center().x());
    else
        QCOMPARE(item->rect.right(), box.right());
}

void TestReportLayout::shrinkToFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("label");
    QTest::addColumn<double>("boxWidth");
    QTest::addColumn<QString>("expect"); // "same", "smaller" or "floor"
    QTest::newRow("field that fits keeps its size") << "1 TV" << false << 150.0 << "same";
    QTest::newRow("long field shrinks into its box") << "1 GELADEIRA DUPLEX" << false << 110.0 << "smaller";
    QTest::newRow("long caption shrinks into its box") << "1 MOTO BIZ 100" << true << 80.0 << "smaller";
    QTest::newRow("no room at all stops at the floor") << "1 CARRO ZERO KM" << false << 4.0 << "floor";
}

// A one-line text wider than its box prints smaller, so that its whole width lies inside the
// box; its text and the width of its box stay as they were, and a text centred on its line
// keeps the baseline of the size it was given.
void TestReportLayout::shrinkToFit()
{
    QFETCH(QString, text);
    QFETCH(bool, label);
    QFETCH(double, boxWidth);
    QFETCH(QString, expect);
    // A 14 px font in a box 18 high. The box widths in the data decide whether each text fits.
    const QFont font = fontPx(QStringLiteral("Arial"), 14, true);
    const QRectF box(20, 10, boxWidth, 18);
    Report r;
    Band band(QStringLiteral("B"), BandKind::Detail, 100);
    Element e = label
                    ? Element::label(QStringLiteral("t"), text, box, font, false)
                    : Element::dataText(QStringLiteral("t"), QStringLiteral("p"), box, font, Qt::AlignCenter);
    e.shrinkToFit = true;
    band.add(e);
    r.addBand(band);
    RowDataSet rows;
    rows.append({{QStringLiteral("p"), text}});
    const PreparedReport prepared = r.prepare(rows);
    const DrawItem* item = prepared.pages[0].itemsNamed(QStringLiteral("t")).value(0);
    QVERIFY(item);
    QCOMPARE(item->text, text);
    QCOMPARE(item->rect.left(), box.left());
    QCOMPARE(item->rect.width(), box.width());
    const int printed = item->font.pixelSize();
    // When nothing shrank, or for a label, the item keeps exactly its original box.
    if (printed == 14 || label) {
        QCOMPARE(item->rect, box);
    } else {
        const QFontMetricsF given(font);
        const QFontMetricsF now(item->font);
        // The smaller text is placed by its top rather than centred again, so the vertical centre
        // flag must be gone from the item.
        QVERIFY(!(item->alignment & Qt::AlignVCenter));
        // The baseline of the given size, centred in the box: the centre is 10 + 18 / 2 = 19,
        // minus half of ascent plus descent, plus the ascent. The smaller font's own ascent below
        // the item's top must land on that same line, within half a pixel.
        const double baseline = box.center().y() - (given.ascent() + given.descent()) / 2 + given.ascent();
        QVERIFY2(qAbs(item->rect.top() + now.ascent() - baseline) < 0.5,
                 qPrintable(QStringLiteral("%1 / %2").arg(item->rect.top() + now.ascent()).arg(baseline)));
    }
    if (expect == QLatin1String("same")) {
        QCOMPARE(printed, 14);
    } else if (expect == QLatin1String("floor")) {
        // kShrinkFloorPx is the smallest size shrinking reaches. A 4 px box cannot hold the text
        // even at that size, so the text stops there.
        QCOMPARE(printed, kShrinkFloorPx);
    } else {
        QVERIFY(printed < 14);
        // printed must be the largest whole pixel size that fits: the text fits at printed, and at
        // one pixel more it does not.
        QVERIFY(QFontMetricsF(item->font).horizontalAdvance(text) <= boxWidth);
        QFont larger = item->font;
        larger.setPixelSize(printed + 1);
        QVERIFY(QFontMetricsF(larger).horizontalAdvance(text) > boxWidth);
    }
}

void TestReportLayout::fieldTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("minDigits");
    QTest::addColumn<QString>("text");
    QTest::newRow("number below 10, two digits") << QVariant(7) << 2 << "07";
    QTest::newRow("number above 9, two digits") << QVariant(45) << 2 << "45";
    QTest::newRow("plain number") << QVariant(7) << 0 << "7";
    // A real with no fraction prints as a whole number, without decimals.
    QTest::newRow("whole real") << QVariant(12.0) << 0 << "12";
    QTest::newRow("text kept") << QVariant(QStringLiteral("000123")) << 0 << "000123";
    // A null int prints blank; minDigits does not pad it with zeros.
    QTest::newRow("null is blank") << QVariant(QMetaType(QMetaType::Int)) << 2 << "";
    // A date prints as day, month and year, two digits each for day and month, separated by
    // slashes.
    QTest::newRow("date") << QVariant(QDate(2026, 3, 7)) << 0 << "07/03/2026";
}

void TestReportLayout::fieldTexts()
{
    QFETCH(QVariant, value);
    QFETCH(int, minDigits);
    QFETCH(QString, text);
    Report r;
    Band band(QStringLiteral("B"), BandKind::Detail, 100);
    // The field is named in another case than the record's: field names match without
    // regard to case.
    Element e = Element::dataText(QStringLiteral("cell"), QStringLiteral("a1"), QRectF(0, 0, 50, 20),
                                  fontPx(QStringLiteral("Arial"), 12));
    e.minDigits = minDigits;
    band.add(e);
    r.addBand(band);
    // A data set of one record whose only field is named A1.
    const PreparedReport prepared = r.prepare(RowDataSet({{{QStringLiteral("A1"), value}}}));
    QCOMPARE(prepared.pages[0].itemsNamed(QStringLiteral("cell")).value(0)->text, text);
}

void TestReportLayout::fixedRecordFields()
{
    // A page header bound to the event record prints the same text on every page, beside
    // detail bands that print the cards.
    Report r = markedReport(Paper::A4, Orientation::Portrait, 1, 600);
    // fixedRecords maps a data-set name to one fixed record. An element whose dataSet names that
    // record reads its field from it instead of from the current row.
    r.fixedRecords.insert(QStringLiteral("tab_cab"),
                          {{QStringLiteral("TITULO"), QStringLiteral("BINGO DA PAROQUIA")}});
    Band header(QStringLiteral("Cabecalho"), BandKind::PageHeader, 99);
    Element title =
        Element::dataText(QStringLiteral("titulo"), QStringLiteral("titulo"), QRectF(0, 10, 700, 30),
                          fontPx(QStringLiteral("Bookman Old Style"), 19, true), Qt::AlignHCenter);
    title.dataSet = QStringLiteral("tab_cab");
    header.add(title);
    r.addBand(header);
    const PreparedReport prepared = r.prepare(numbered(3));
    // 99 + 600 = 699 leaves no room for a second band of 600 within 1123, so three records take
    // three pages.
    QCOMPARE(prepared.pages.size(), 3);
    for (const auto& page : prepared.pages)
        QCOMPARE(page.itemsNamed(QStringLiteral("titulo")).value(0)->text,
                 QStringLiteral("BINGO DA PAROQUIA"));
    // The second page's detail band starts right under the 99 px header.
    QCOMPARE(placements(prepared)[1].corner, QPointF(0, 99));
}

void TestReportLayout::fontFamilies_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QStringList>("acceptable");
    QTest::newRow("Arial") << "Arial" << QStringList{"Arial", "Liberation Sans"};
    QTest::newRow("Arial Narrow") << "Arial Narrow" << QStringList{"Arial Narrow", "Liberation Sans Narrow"};
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << QStringList{"Times New Roman", "Liberation Serif"};
    QTest::newRow("Verdana") << "Verdana" << QStringList{"Verdana", "DejaVu Sans", "Liberation Sans"};
    QTest::newRow("Bookman Old Style")
        << "Bookman Old Style" << QStringList{"Bookman Old Style", "URW Bookman",  "URW Bookman L",
                                              "TeX Gyre Bonum",    "DejaVu Serif", "Liberation Serif"};
}

void TestReportLayout::fontFamilies()
{
    QFETCH(QString, requested);
    QFETCH(QStringList, acceptable);
    // installedFamily maps the requested family to one that is installed. The acceptable list
    // holds the families this test takes as right for each request.
    const QString family = installedFamily(requested);
    QVERIFY2(acceptable.contains(family), qPrintable(family));
    QVERIFY2(QFontDatabase::families().contains(family), qPrintable(family + " is not installed"));
    // The family drawn is the one asked for, not a fallback of the font system.
    QCOMPARE(QFontInfo(resolvedFont(fontPx(requested, 20))).family(), family);
}

void TestReportLayout::pointSizesBecomePixels()
{
    // At 96 dpi a point is 96 / 72 px, so 18 pt is 24 px and 9 pt is 12 px. A size already given
    // in pixels passes unchanged.
    QCOMPARE(resolvedFont(fontPt(QStringLiteral("Arial"), 18)).pixelSize(), 24);
    QCOMPARE(resolvedFont(fontPt(QStringLiteral("Arial"), 9)).pixelSize(), 12);
    QCOMPARE(resolvedFont(fontPx(QStringLiteral("Arial"), 15)).pixelSize(), 15);
}

void TestReportLayout::windowsColors_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QColor>("color");
    // The value keeps red in its lowest byte and blue in its third. So 0x123456 gives red 0x56,
    // green 0x34 and blue 0x12.
    QTest::newRow("clRed") << qint64(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("clBlue") << qint64(0xFF0000) << QColor(0, 0, 255);
    QTest::newRow("clGreen") << qint64(0x008000) << QColor(0, 128, 0);
    QTest::newRow("clNavy") << qint64(0x800000) << QColor(0, 0, 128);
    QTest::newRow("clMaroon") << qint64(0x000080) << QColor(128, 0, 0);
    QTest::newRow("mixed") << qint64(0x123456) << QColor(0x56, 0x34, 0x12);
    // Values with the top bit set are expected to map to black and white here, and 0x1FFFFFFF to
    // an invalid QColor.
    QTest::newRow("clWindowText") << qint64(0x80000008) << QColor(0, 0, 0);
    QTest::newRow("clWindow") << qint64(0x80000005) << QColor(255, 255, 255);
    QTest::newRow("clNone") << qint64(0x1FFFFFFF) << QColor();
}

void TestReportLayout::windowsColors()
{
    QFETCH(qint64, value);
    QFETCH(QColor, color);
    QCOMPARE(fromWindowsColor(value), color);
    // The way back is checked only for valid colours taken from values below 0x1000000.
    if (color.isValid() && value < 0x1000000)
        QCOMPARE(toWindowsColor(color), value);
}

void TestReportLayout::interleaved2of5_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("modules");
    // Start (4) + 9 modules per digit + stop (5); wide elements are three modules.
    QTest::newRow("six digits") << "000123" << 63;
    // 12345 is padded to 012345 and so gives the same 63 modules as six digits: 4 + 6 x 9 + 5.
    QTest::newRow("odd count gets a leading zero") << "12345" << 63;
    // A letter, or an empty value, gives no modules at all.
    QTest::newRow("letters") << "12A4" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestReportLayout::interleaved2of5()
{
    QFETCH(QString, value);
    QFETCH(int, modules);
    const auto bars = interleaved2of5Modules(value);
    QCOMPARE(int(bars.size()), modules);
    if (modules > 0) {
        // Start pattern: narrow bar, narrow space, narrow bar, narrow space.
        QCOMPARE(bars[0], true);
        QCOMPARE(bars[1], false);
        QCOMPARE(bars[2], true);
        QCOMPARE(bars[3], false);
        // Stop pattern: wide bar, narrow space, narrow bar.
        QCOMPARE(bars[std::size_t(modules - 5)], true);
        QCOMPARE(bars[std::size_t(modules - 3)], true);
        QCOMPARE(bars[std::size_t(modules - 2)], false);
        QCOMPARE(bars[std::size_t(modules - 1)], true);
    }
}

namespace {

// Entries with a category and a value: "cat" and "v".
RowDataSet categorised(const QList<QPair<QString, QVariant>>& rows)
{
    // Each pair becomes a record with the fields cat and v. A null QVariant in v stays null, which
    // the sums must count as 0.
    RowDataSet out;
    for (const auto& [cat, v] : rows)
        out.append({{QStringLiteral("cat"), cat}, {QStringLiteral("v"), v}});
    return out;
}

// A report with a group on "cat": header 20 high ("gh" prints the category), detail 30
// ("d" prints the value), footer 25 ("gs" sums the group), summary 40 ("ts" sums all).
Report groupedReport(double detailHeight = 30)
{
    const QFont f = fontPx(QStringLiteral("Arial"), 12);
    Report r;
    r.paper = Paper::A5;
    Band gh(QStringLiteral("Grupo"), BandKind::GroupHeader, 20);
    // Both group bands name cat, so a change in cat closes the group with its footer and opens a
    // new header.
    gh.groupField = QStringLiteral("cat");
    gh.add(Element::dataText(QStringLiteral("gh"), QStringLiteral("cat"), QRectF(0, 0, 200, 20), f));
    Band d(QStringLiteral("Detalhe"), BandKind::Detail, detailHeight);
    d.add(Element::dataText(QStringLiteral("d"), QStringLiteral("v"), QRectF(0, 0, 200, 20), f));
    Band gf(QStringLiteral("Rodape do grupo"), BandKind::GroupFooter, 25);
    gf.groupField = QStringLiteral("cat");
    // The footer names the field V while the records carry v, so the sum relies on the case-blind
    // field match.
    gf.add(Element::sum(QStringLiteral("gs"), QStringLiteral("V"), QRectF(0, 0, 200, 20), f,
                        QStringLiteral("0.00")));
    Band sum(QStringLiteral("Resumo"), BandKind::Summary, 40);
    sum.add(Element::sum(QStringLiteral("ts"), QStringLiteral("v"), QRectF(0, 0, 200, 20), f,
                         QStringLiteral("0.00")));
    // Added out of order: the kinds, not the order, decide where each band prints.
    r.addBand(sum);
    r.addBand(gf);
    r.addBand(d);
    r.addBand(gh);
    return r;
}

// "name:text@y" for every text item of the page, top to bottom.
QStringList flow(const PreparedPage& page)
{
    QList<const DrawItem*> items;
    for (const auto& item : page.items)
        items << &item;
    // stable_sort keeps items with an equal top in the page's own order, so the items of one band
    // keep the order in which they were added.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->rect.top() < b->rect.top(); });
    QStringList out;
    for (const DrawItem* item : items)
        out << QStringLiteral("%1:%2@%3").arg(item->name, item->text).arg(item->rect.top());
    return out;
}

} // namespace

void TestReportLayout::groupBandsAndSums()
{
    // A blank value counts 0 in the sums; each group's footer sums its own records only.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Report r = groupedReport();
    const PreparedReport prepared = r.prepare(categorised({{"Diversos", 1.5},
                                                           {"Diversos", QVariant()},
                                                           {"Diversos", 2.25},
                                                           {"Viagens", 10.0},
                                                           {"Viagens", -4.0}}));
    QCOMPARE(prepared.pages.size(), 1);
    // The heights add up: header 20, details of 30 from 20, footer 25 at 110, the next header at
    // 135, and the summary at 215 + 25 = 240. The details print their values unmasked (1.5 with a
    // point), while the sums go through 0.00 in pt_BR: 1.5 + 0 + 2.25 = 3,75 and 10 - 4 = 6,00.
    QCOMPARE(flow(prepared.pages[0]),
             (QStringList{"gh:Diversos@0", "d:1.5@20", "d:@50", "d:2.25@80", "gs:3,75@110", "gh:Viagens@135",
                          "d:10@155", "d:-4@185", "gs:6,00@215", "ts:9,75@240"}));
    // The same report runs again with fresh sums.
    QCOMPARE(flow(r.prepare(categorised({{"A", 1.0}})).pages[0]),
             (QStringList{"gh:A@0", "d:1@20", "gs:1,00@50", "ts:1,00@75"}));
    QLocale::setDefault(QLocale::system());
}

void TestReportLayout::nestedGroupsStartAnew()
{
    // An inner group starts again when the outer one changes, even on the same value.
    const QFont f = fontPx(QStringLiteral("Arial"), 12);
    Report r;
    Band outer(QStringLiteral("Externo"), BandKind::GroupHeader, 10);
    outer.groupField = QStringLiteral("a");
    outer.add(Element::dataText(QStringLiteral("A"), QStringLiteral("a"), QRectF(0, 0, 50, 10), f));
    Band inner(QStringLiteral("Interno"), BandKind::GroupHeader, 10);
    inner.groupField = QStringLiteral("b");
    inner.add(Element::dataText(QStringLiteral("B"), QStringLiteral("b"), QRectF(0, 0, 50, 10), f));
    Band innerFoot(QStringLiteral("FimInterno"), BandKind::GroupFooter, 10);
    innerFoot.groupField = QStringLiteral("b");
    innerFoot.add(
        Element::sum(QStringLiteral("sb"), QStringLiteral("n"), QRectF(0, 0, 50, 10), f, QString()));
    Band outerFoot(QStringLiteral("FimExterno"), BandKind::GroupFooter, 10);
    outerFoot.groupField = QStringLiteral("a");
    outerFoot.add(
        Element::sum(QStringLiteral("sa"), QStringLiteral("n"), QRectF(0, 0, 50, 10), f, QString()));
    Band d(QStringLiteral("Detalhe"), BandKind::Detail, 10);
    // Bands are added in group order: outer, inner, detail, inner footer, outer footer. The detail
    // band carries no element, so only group items appear in the flow.
    for (const Band& b : {outer, inner, d, innerFoot, outerFoot})
        r.addBand(b);
    RowDataSet rows;
    // Rows 1 and 2 share both a and b. Row 3 changes a while b stays x.
    rows.append({{"a", "1"}, {"b", "x"}, {"n", 1}});
    rows.append({{"a", "1"}, {"b", "x"}, {"n", 2}});
    rows.append({{"a", "2"}, {"b", "x"}, {"n", 4}});
    QStringList got;
    for (const QString& item : flow(r.prepare(rows).pages[0]))
        got << item.section(QLatin1Char('@'), 0, 0);
    // Every band is 10 high and flow sorts by top, so the list is the print order. Sums with an
    // empty mask print 1 + 2 as 3, and the second group's 4 on its own.
    QCOMPARE(got, (QStringList{"A:1", "B:x", "sb:3", "sa:3", "A:2", "B:x", "sb:4", "sa:4"}));
}

void TestReportLayout::groupHeaderKeptWithFirstRecord()
{
    // A5 is 794 high. With details of 150 the first group fills 20 + 4 x 150 = 620 and its
    // footer ends at 645: the next header (20) would fit, its first record (150) not, so
    // both go to the next page.
    Report r = groupedReport(150);
    // The fifth record, in category B, is the one pushed to page 2 together with its header.
    const PreparedReport prepared =
        r.prepare(categorised({{"A", 1.0}, {"A", 1.0}, {"A", 1.0}, {"A", 1.0}, {"B", 2.0}}));
    QCOMPARE(prepared.pages.size(), 2);
    QCOMPARE(prepared.pages[0].itemsNamed(QStringLiteral("gh")).size(), 1);
    QCOMPARE(prepared.pages[0].itemsNamed(QStringLiteral("gs")).size(), 1);
    const auto second = prepared.pages[1].itemsNamed(QStringLiteral("gh"));
    QCOMPARE(second.size(), 1);
    QCOMPARE(second[0]->text, QStringLiteral("B"));
    // On the new page the header starts at 0, and its first detail sits right under it at 20.
    QCOMPARE(second[0]->rect.top(), 0.0);
    QCOMPARE(prepared.pages[1].itemsNamed(QStringLiteral("d"))[0]->rect.top(), 20.0);
}

void TestReportLayout::summaryOfEmptyReport()
{
    // An empty report that prints shows its summary with zero sums and no group band.
    Report r = groupedReport();
    const PreparedReport prepared = r.prepare(RowDataSet());
    QCOMPARE(prepared.pages.size(), 1);
    // The summary lands at the top of the page with no records above it. Its expected text comes
    // from formatMasked, so it follows whatever default locale is set.
    QCOMPARE(flow(prepared.pages[0]), QStringList{QStringLiteral("ts:%1@0").arg(formatMasked(0, "0.00"))});
    r.printIfEmpty = false;
    QVERIFY(r.prepare(RowDataSet()).pages.isEmpty());
}

void TestReportLayout::stepsTellProgressAndStop_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("perStep");
    QTest::addColumn<int>("stopAtStep"); // 0: never
    QTest::addColumn<QList<int>>("told");
    // Five records in one step of five: the only step is also the last, and the last step is never
    // told.
    QTest::newRow("one step tells nothing") << 5 << 5 << 1 << QList<int>{};
    // Steps of 2 over 5 records end at 2, 4 and 5. Only the first two are told, each with the
    // count of records done so far.
    QTest::newRow("three steps, the last untold") << 5 << 2 << 0 << QList<int>{2, 4};
    QTest::newRow("a whole last step is untold too") << 6 << 2 << 0 << QList<int>{2, 4};
    QTest::newRow("stopped after the first step") << 5 << 2 << 1 << QList<int>{2};
    QTest::newRow("stopped after the last step told") << 5 << 2 << 2 << QList<int>{2, 4};
}

void TestReportLayout::stepsTellProgressAndStop()
{
    QFETCH(int, records);
    QFETCH(int, perStep);
    QFETCH(int, stopAtStep);
    QFETCH(QList<int>, told);
    const RowDataSet rows = numbered(records);
    Report r = markedReport(Paper::A4, Orientation::Portrait, 1, 400);
    const PreparedReport whole = r.prepare(rows);

    QList<int> done;
    PrepareProgress progress;
    progress.recordsPerStep = perStep;
    progress.step = [&](int n, int total) {
        QCOMPARE(total, records);
        done << n;
    };
    // The stop is asked for once done holds stopAtStep entries. With stopAtStep 0 this answers
    // true before anything is told, yet the run must finish, so the expectations require the stop
    // to be weighed only after a step was told.
    progress.stopRequested = [&] { return done.size() == stopAtStep; };
    // prepare with progress gives no report when stopped. Otherwise it must give the same pages
    // and placements as the plain prepare above.
    const std::optional<PreparedReport> stepped = r.prepare(rows, progress);
    QCOMPARE(done, told);
    // A stop happens only if the told steps reach stopAtStep. stopAtStep 1 with nothing told never
    // stops.
    const bool stopped = stopAtStep > 0 && stopAtStep <= told.size();
    QCOMPARE(!stepped.has_value(), stopped);
    if (stepped) {
        QCOMPARE(stepped->pages.size(), whole.pages.size());
        const QList<Placed> got = placements(*stepped);
        const QList<Placed> expected = placements(whole);
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].page, expected[i].page);
            QCOMPARE(got[i].corner, expected[i].corner);
            QCOMPARE(got[i].number, expected[i].number);
        }
    }
}

// Rows kept column by column read back as the query gave them, type and NULLs included:
// whole numbers, a column of whole numbers and NULLs, a column that changes type midway,
// texts, reals and the one whole number a column of numbers cannot hold.
void TestReportLayout::columnsGiveBackWhatTheQueryGave()
{
    {
        // The connection lives in its own block so that every QSqlDatabase and QSqlQuery handle is
        // gone before removeDatabase. Otherwise Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("columns"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(
            QStringLiteral("CREATE TABLE t (n INTEGER, z INTEGER, mixed, t TEXT, d REAL, big INTEGER)")));
        QVERIFY(
            q.exec(QStringLiteral("INSERT INTO t VALUES (1, NULL, 5, 'a', 1.5, 3), (2, NULL, 'x', NULL, 2, "
                                  "-9223372036854775808), (NULL, 4, 7, 'ç', 2.5, 4)")));
        const QString select = QStringLiteral("SELECT n, z, mixed, t, d, big FROM t ORDER BY rowid");
        QVERIFY(q.exec(select));
        // ColumnDataSet reads the whole result from q. The query is then run again to walk the
        // same rows and compare them with the values the set kept.
        const ColumnDataSet set(q);
        QCOMPARE(set.size(), 3);
        QVERIFY(q.exec(select));
        for (int row = 0; q.next(); ++row) {
            for (int c = 0; c < 6; ++c) {
                const QString field = q.record().fieldName(c);
                const QVariant expected = q.value(c);
                // Each field is asked for as named and in upper case. It must give the same type
                // and the same nullness, not merely an equal value.
                for (const QString& asked : {field, field.toUpper()}) {
                    const QVariant got = set.value(row, asked);
                    QVERIFY2(got.metaType() == expected.metaType(), qPrintable(asked));
                    QCOMPARE(got.isNull(), expected.isNull());
                    QCOMPARE(got, expected);
                }
            }
        }
        // An unknown field and a row past the last (3, when the rows are 0 to 2) must both give an
        // invalid QVariant.
        QVERIFY(!set.value(0, QStringLiteral("other")).isValid());
        QVERIFY(!set.value(3, QStringLiteral("n")).isValid());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("columns"));
}

// A long report is mostly text items: they carry no pen or brush, the shapes of one
// element share one, and a finished page holds no room for items it will never get.
void TestReportLayout::itemsHoldOnlyWhatTheyDraw()
{
    // Bands of 20 in two columns under a 40 px header: 54 rows fit in a column (40 + 54 x 20 =
    // 1120), so 108 records fit on a page and 300 records take three pages.
    Report r = markedReport(Paper::A4, Orientation::Portrait, 2, 20);
    Band header(QStringLiteral("Cabecalho"), BandKind::PageHeader, 40);
    header.add(Element::shapeOf(QStringLiteral("box"), ShapeKind::Rectangle, QRectF(0, 0, 700, 30),
                                QPen(Qt::black, 2)));
    header.add(Element::line(QStringLiteral("rule"), LineDirection::Vertical, QRectF(350, 0, 0, 30)));
    r.addBand(header);
    const PreparedReport prepared = r.prepare(numbered(300));
    QVERIFY(prepared.pages.size() >= 3);
    // art holds a shape's drawing data. The first page's pointer is kept to compare with the box
    // on every page.
    const DrawArt* box = prepared.pages[0].itemsNamed(QStringLiteral("box")).first()->art.get();
    QVERIFY(box);
    QCOMPARE(box->pen, QPen(Qt::black, 2));
    QCOMPARE(prepared.pages[0].itemsNamed(QStringLiteral("rule")).first()->art->direction,
             LineDirection::Vertical);
    for (const PreparedPage& page : prepared.pages) {
        // capacity() equal to size() shows that no finished page keeps spare room for items.
        QCOMPARE(page.items.capacity(), page.items.size());
        // Every page's box item must point at the very same art.
        QCOMPARE(page.itemsNamed(QStringLiteral("box")).first()->art.get(), box);
        for (const DrawItem& item : page.items) {
            if (item.kind == ElementKind::Label || item.kind == ElementKind::DataText)
                QVERIFY(!item.art);
        }
    }
}

void TestReportLayout::pageNumbers()
{
    // Seven bands of 350 on A4 portrait take three pages; each footer numbers its page.
    Report r = markedReport(Paper::A4, Orientation::Portrait, 1, 350);
    Band footer(QStringLiteral("Rodape"), BandKind::PageFooter, 20);
    footer.add(Element::pageNumber(QStringLiteral("pg"), QStringLiteral("Página "), QRectF(600, 0, 100, 20),
                                   fontPx(QStringLiteral("Arial"), 12)));
    r.addBand(footer);
    const PreparedReport prepared = r.prepare(numbered(7));
    QCOMPARE(prepared.pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const auto pg = prepared.pages[p].itemsNamed(QStringLiteral("pg"));
        QCOMPARE(pg.size(), 1);
        QCOMPARE(pg[0]->text, QStringLiteral("Página %1").arg(p + 1));
        // The 20 px footer sits at 1123 - 20 = 1103. The number is the caption followed by the
        // page count, starting from 1.
        QCOMPARE(pg[0]->rect.top(), 1103.0);
    }
}

void TestReportLayout::displayMask_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    const QString money = QStringLiteral("R$ #,##0.00");
    QTest::newRow("zero") << 0.0 << money << "pt_BR"
                          << "R$ 0,00";
    QTest::newRow("thousands") << 1234.5 << money << "pt_BR"
                               << "R$ 1.234,50";
    QTest::newRow("millions") << 1234567.891 << money << "pt_BR"
                              << "R$ 1.234.567,89";
    // In binary, 2.675 is held just below itself, so adding 1e-9 lifts it over the half. The row
    // then checks half-up rounding at the second decimal.
    QTest::newRow("rounded half up") << 2.675 + 1e-9 << money << "pt_BR"
                                     << "R$ 2,68";
    QTest::newRow("negative") << -5.0 << money << "pt_BR"
                              << "-R$ 5,00";
    // A negative value that rounds to 0,00 prints without a sign.
    QTest::newRow("negative rounds to zero") << -0.001 << money << "pt_BR"
                                             << "R$ 0,00";
    QTest::newRow("below one") << 0.5 << money << "pt_BR"
                               << "R$ 0,50";
    // The grouping and decimal marks follow the locale: en_US gives 1,234.50, while the R$ text
    // stays as written.
    QTest::newRow("other locale") << 1234.5 << money << "en_US"
                                  << "R$ 1,234.50";
    QTest::newRow("no grouping") << 1234.5 << "0.00"
                                 << "pt_BR"
                                 << "1234,50";
    // # decimals are optional: 3 prints with no separator, and 3.1 keeps one digit.
    QTest::newRow("optional decimals") << 3.0 << "#,##0.##"
                                       << "pt_BR"
                                       << "3";
    QTest::newRow("optional decimals kept") << 3.1 << "#,##0.##"
                                            << "pt_BR"
                                            << "3,1";
    QTest::newRow("whole digits") << 7.0 << "000"
                                  << "pt_BR"
                                  << "007";
    QTest::newRow("suffix") << 12.0 << "0 un."
                            << "pt_BR"
                            << "12 un.";
    // A mask without digit marks prints as it stands, whatever the value.
    QTest::newRow("no digit mark") << 12.0 << "R$"
                                   << "pt_BR"
                                   << "R$";
}

void TestReportLayout::displayMask()
{
    QFETCH(double, value);
    QFETCH(QString, mask);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QCOMPARE(formatMasked(value, mask, QLocale(locale)), expected);
}

void TestReportLayout::maskedFieldsAndBlanks()
{
    // A masked field prints its number through the mask and a blank value as nothing.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Report r;
    Band d(QStringLiteral("Detalhe"), BandKind::Detail, 20);
    Element e = Element::dataText(QStringLiteral("v"), QStringLiteral("v"), QRectF(0, 0, 100, 20),
                                  fontPx(QStringLiteral("Arial"), 12), Qt::AlignRight);
    e.displayMask = QStringLiteral("R$ #,##0.00");
    d.add(e);
    r.addBand(d);
    // Three records: 1500, a null and an empty string. The last two must both give empty text,
    // although the mask alone would print R$ 0,00 for zero.
    const auto items =
        r.prepare(categorised({{"x", 1500.0}, {"x", QVariant()}, {"x", QString()}})).pages[0].itemsNamed("v");
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->text, QStringLiteral("R$ 1.500,00"));
    QCOMPARE(items[1]->text, QString());
    QCOMPARE(items[2]->text, QString());
    QLocale::setDefault(QLocale::system());
}

// QTEST_MAIN creates the Qt application object before it runs the slots. The moc include below
// supplies the Q_OBJECT code for the class declared in this file.
QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
