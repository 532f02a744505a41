/*
 * Tests the standard-model print from plan to paper. blockPlan and buildStandardReport lay out the
 * blocks of each family, prize count and card model. selectStandardReport and
 * checkOpenStandardModels choose or refuse a report, and prepareStandardPrint fills a report with
 * card rows, an event row and EventArts. Card rows come from hand-built maps or from a fixture
 * bank through printing::loadPreparedCards and readPreparedCards, which return prepared cards.
 * storedArtPath, resolveArtPath and loadEventArts handle the arts, and samplePagePlan lays out the
 * sample page. Printed output is read back with pdfinfo, pdftotext and pdftoppm.
 */
#include "../report/outsidetools.h"
#include "bankfixture.h"
#include "common/cardtable.h"
#include "common/pageartgeometry.h"
#include "generation/samplepage.h"
#include "generation/standardlayout.h"
#include "generation/standardprint.h"
#include "generation/standardreportform.h"
#include "printing/mine1psn.h"
#include "report/output.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace generation;
using platform::messages::Message;

// Registers StandardFamily with Qt's meta-type system, so it can serve as a QTest data column and
// be read with QFETCH.
Q_DECLARE_METATYPE(generation::StandardFamily)

namespace {

// A long title with accented capitals, meant to force the printed title to wrap or shrink.
const QString kTitle =
    QStringLiteral("GRANDE BINGO BENEFICENTE DA PARÓQUIA DE SÃO SEBASTIÃO DO PARAÍSO 2026");

// The number of slot `slot` of chance `chance` on card `n`: inside the slot's column and
// different from card to card.
int numberOf(const common::CardModel& model, int n, int slot, int chance)
{
    // Worked example for a column whose range is 16..30 (span 15), with card 2, slot 4 and chance
    // 1: 16 + (6 + 20 + 7) % 15 = 16 + 3 = 19. The modulo keeps every number inside its column.
    const auto range = model.columnRange(model.columnOfSlot(slot));
    const int span = range.high - range.low + 1;
    return range.low + (n * 3 + slot * 5 + chance * 7) % span;
}

// Cards 1..count of the fixture's model, every chance filled; cards up to `prepared` marked
// prepared for the event.
void addCards(fixture::Bank& bank, int count, int prepared, int chances)
{
    const auto& model = bank.model();
    for (int n = 1; n <= count; ++n) {
        QStringList columns = {"Cartela", "Cod_barra", "Codigo_cab"};
        // Codigo_cab 1 marks a card prepared, and loadPreparedCards returns only those cards. For
        // example, 14 cards with 10 prepared load 10 rows.
        QVariantList values = {n, common::cardtable::codBarra(n), n <= prepared ? 1 : 0};
        // Slots of every chance are written, slotField(s, c) naming slot s of chance c. A
        // triple-chance card of 25 numbers therefore carries 75 number fields.
        for (int c = 1; c <= chances; ++c) {
            for (int s = 1; s <= model.numbers; ++s) {
                columns << common::CardModel::slotField(s, c);
                values << numberOf(model, n, s, c);
            }
        }
        // One positional placeholder per column, bound in the order `values` was built.
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        bank.cards().exec(QStringLiteral("INSERT INTO %1 (\"%2\") VALUES (%3)")
                              .arg(bank.cards().sqlName(), columns.join(QStringLiteral("\",\"")),
                                   marks.join(QLatin1Char(','))),
                          values);
    }
}

// A full event row. The first prize can be overridden, even with an empty string, to check the
// prize label on its own.
QVariantMap eventRow(const QString& firstPrize = QStringLiteral("Uma Moto 0 km"))
{
    return {{"TITULO", kTitle},
            {"PROMOVIDO", "Comunidade São Sebastião"},
            {"Local", "Salão Paroquial"},
            {"REALIZAR", QDate(2026, 12, 20)},
            {"HORARIO", "19:30:00"},
            {"Valor", 10.0},
            {"Serie", "A"},
            {"ORGANIZAÇÃO", "Organização: Comissão de Festas"},
            {"RODAPÉ", "Boa sorte!"},
            {"pri", firstPrize},
            {"seg", "Uma TV"},
            {"ter", "Um Celular"}};
}

// The title a new event prints until the organiser types its own.
const QString kNewEventTitle = QStringLiteral("BINGO EM PROL DA ENTIDADE QUE DESEJAR");

// A single-colour picture of the given size, used for arts whose pixels are checked after
// printing.
QImage solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Texts of every item whose name begins with `prefix`, in page order.
QStringList texts(const report::PreparedPage& page, const QString& prefix)
{
    QStringList out;
    for (const auto& item : page.items) {
        if (item.name.startsWith(prefix))
            out << item.text;
    }
    return out;
}

} // namespace

// Slots run in the order declared; each `_data` slot feeds the slot of the same name.
class TestStandardPrint : public QObject
{
    Q_OBJECT
private slots:
    void cardsOfARangeHeldColumnByColumn();
    void blockArrangement_data();
    void blockArrangement();
    void everyPageFitsItsPaper_data();
    void everyPageFitsItsPaper();
    void titleStandsClearOfTheEventLines_data();
    void titleStandsClearOfTheEventLines();
    void selection_data();
    void selection();
    void openRefusals_data();
    void openRefusals();
    void rangeChecks_data();
    void rangeChecks();
    void tenPreparedCardsPrintTenPages();
    void chanceGridsPrint_data();
    void chanceGridsPrint();
    void freeCentreStaysEmpty();
    void emptyPrizeTextLeavesLabel();
    void rangeWithoutCardsGivesHeaderPage();
    void artPaths_data();
    void artPaths();
    void missingArtIsNamed();
    void coversNaturalOrStretched();
    void manyPrizesKeepCoversAtOwnSize_data();
    void manyPrizesKeepCoversAtOwnSize();
    void samplePagePlan_data();
    void samplePagePlan();
};

void TestStandardPrint::blockArrangement_data()
{
    // `rows` lists how many blocks stand in each row of the page, top to bottom, joined with '-'.
    // For example, "3-2-2-3" is ten blocks in four rows. An empty string marks a combination that
    // has no plan.
    QTest::addColumn<StandardFamily>("family");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<QString>("rows");
    using F = StandardFamily;
    // A4 single-chance layouts for 1 to 10 prizes, indexed by prize count minus one.
    const QStringList a4 = {"1",     "1-1",   "1-1-1", "2-2",   "2-1-2",
                            "2-2-2", "3-1-3", "3-2-3", "3-3-3", "3-2-2-3"};
    for (int n = 1; n <= 10; ++n)
        QTest::addRow("A4 single %d", n) << F::A4Single << 20 << n << a4[n - 1];
    const QStringList a5 = {"1", "1-1", "2-1", "2-2", "2-1-2", "2-2-2"};
    for (int n = 1; n <= 6; ++n)
        QTest::addRow("A5 single %d", n) << F::A5Single << 20 << n << a5[n - 1];
    const QStringList doubleI = {"1-1", "2-2", "3-3", "2-2-2-2", "3-2-3-2"};
    const QStringList doubleII = {"1-1", "2-2", "1-2-2-1", "2-2-2-2", "3-3-2-2"};
    const QStringList tripleI = {"1-1-1", "2-2-2", "3-3-3", "4-4-4", "5-5-5"};
    const QStringList tripleII = {"1-1-1", "2-2-2", "2-1-2-1-2-1", "4-4-4", "5-5-5"};
    for (int n = 1; n <= 5; ++n) {
        QTest::addRow("A4 double I %d", n) << F::A4DoubleI << 20 << n << doubleI[n - 1];
        QTest::addRow("A4 double II %d", n) << F::A4DoubleII << 20 << n << doubleII[n - 1];
        QTest::addRow("A4 triple I %d", n) << F::A4TripleI << 20 << n << tripleI[n - 1];
        QTest::addRow("A4 triple II %d", n) << F::A4TripleII << 20 << n << tripleII[n - 1];
        // A5 double reuses the rows of A4 double model I.
        QTest::addRow("A5 double %d", n) << F::A5Double << 20 << n << doubleI[n - 1];
    }
    // A5 triple stops at four prizes; five prizes is checked below as having no plan.
    for (int n = 1; n <= 4; ++n)
        QTest::addRow("A5 triple %d", n) << F::A5Triple << 20 << n << tripleI[n - 1];
    // The landscape double model II of the 5x5 models sets its groups side by side.
    QTest::newRow("75x25 double II 4") << F::A4DoubleII << 25 << 4 << "4-4";
    QTest::newRow("75x24 double II 5") << F::A4DoubleII << 24 << 5 << "5-5";
    QTest::newRow("75x15 double II 5") << F::A4DoubleII << 15 << 5 << "3-3-2-2";
    // These two rows expect an empty plan.
    QTest::newRow("75x25 single 10 does not exist") << F::A4Single << 25 << 10 << "";
    QTest::newRow("A5 triple 5 does not exist") << F::A5Triple << 20 << 5 << "";
}

void TestStandardPrint::blockArrangement()
{
    QFETCH(StandardFamily, family);
    QFETCH(int, model);
    QFETCH(int, prizes);
    QFETCH(QString, rows);
    const auto& m = common::CardModel::byNumbers(model);
    // blockPlan returns one BlockSlot per block, and blockRows renders the plan in the same dash
    // notation.
    const QList<BlockSlot> plan = blockPlan(family, prizes, m);
    QCOMPARE(blockRows(plan), rows);
    // Every prize has one block of each chance.
    QSet<QPair<int, int>> blocks;
    for (const auto& slot : plan)
        blocks.insert({slot.prize, slot.chance});
    QCOMPARE(int(blocks.size()), int(plan.size()));
    QCOMPARE(int(plan.size()), rows.isEmpty() ? 0 : prizes * chancesOf(family));
}

void TestStandardPrint::everyPageFitsItsPaper_data()
{
    QTest::addColumn<StandardFamily>("family");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("prizes");
    // One row per card model 20, 15, 25 and 24, per family, and per prize count up to maxPrizes
    // for that family and model.
    for (int model : {20, 15, 25, 24}) {
        for (StandardFamily family : allStandardFamilies()) {
            for (int n = 1; n <= maxPrizes(family, common::CardModel::byNumbers(model)); ++n)
                QTest::addRow("%d %s", model, qPrintable(standardReportName(family, n)))
                    << family << model << n;
        }
    }
}

// Every report of every form prints its page whole: nothing falls off the paper, every
// number lies inside its block's cover and no two blocks overlap.
void TestStandardPrint::everyPageFitsItsPaper()
{
    QFETCH(StandardFamily, family);
    QFETCH(int, model);
    QFETCH(int, prizes);
    const auto& m = common::CardModel::byNumbers(model);
    // A built report has one cover slot per block, and a border slot only on portrait pages.
    StandardReport standard = buildStandardReport(family, prizes, m);
    QCOMPARE(int(standard.coverSlots.size()), prizes * chancesOf(family));
    QCOMPARE(standard.borderSlot.isEmpty(), isLandscape(family, prizes, m));
    // One card with every slot of every chance filled, enough for a single page.
    QVariantMap card{{"Cartela", 1}, {"Cod_barra", "000001"}};
    for (int c = 1; c <= chancesOf(family); ++c) {
        for (int s = 1; s <= m.numbers; ++s)
            card.insert(common::CardModel::slotField(s, c), numberOf(m, 1, s, c));
    }
    const auto prepared = prepareStandardPrint(standard, {card}, eventRow(), EventArts());
    QCOMPARE(prepared.pages.size(), 1);
    const auto& page = prepared.pages[0];
    QList<QRectF> covers;
    for (const auto& item : page.items) {
        // No item may be clipped by the paper; the item's name is printed on failure.
        QVERIFY2(!item.isClipped(), qPrintable(item.name));
        if (standard.coverSlots.contains(item.name))
            covers << item.rect;
    }
    QCOMPARE(int(covers.size()), int(standard.coverSlots.size()));
    for (int i = 0; i < covers.size(); ++i) {
        for (int j = i + 1; j < covers.size(); ++j)
            QVERIFY2(!covers[i].intersects(covers[j]), qPrintable(QString::number(i)));
    }
    int numbers = 0;
    for (const auto& item : page.items) {
        // Number cells are named QRDBText_<prize>_<chance>_<slot>.
        const QStringList parts = item.name.split(QLatin1Char('_'));
        bool numeric = false;
        // The comma expression first runs toInt on the second part, which sets `numeric`, and then
        // tests !numeric. Names without four parts, without the QRDBText head, or with a
        // non-numeric second part (such as QRDBText_PREMIO_1_1) are skipped.
        if (parts.size() != 4 || parts[0] != QLatin1String("QRDBText") ||
            (parts[1].toInt(&numeric), !numeric))
            continue;
        ++numbers;
        bool inside = false;
        // A number counts as inside when its centre lies in any cover, not necessarily its own
        // block's.
        for (const QRectF& cover : covers)
            inside = inside || cover.contains(item.rect.center());
        QVERIFY2(inside, qPrintable(item.name));
    }
    // Every block prints every slot; 20 numbers in six blocks make 120 cells.
    QCOMPARE(numbers, m.numbers * int(covers.size()));
}

void TestStandardPrint::titleStandsClearOfTheEventLines_data()
{
    QTest::addColumn<StandardFamily>("family");
    QTest::addColumn<QString>("title");
    for (StandardFamily family : allStandardFamilies()) {
        // section(" - ", 0, -2) keeps the report title up to its last " - ", which gives one row
        // name per family.
        const QString name = standardReportTitle(family, 1).section(QStringLiteral(" - "), 0, -2);
        // Two titles per family: the default title of a new event and the long accented one.
        QTest::addRow("%s, new event's title", qPrintable(name)) << family << kNewEventTitle;
        QTest::addRow("%s, long title", qPrintable(name)) << family << kTitle;
    }
}

// On every page of a family, with every card model and prize count, the event's title,
// wrapped on two lines or shrunk where it must be, prints whole and ends 1 mm or more
// above the event's lines under it (the promoter and the date), whose capitals carry
// accents: read back from the printed pages, the lowest ink of the title against the
// highest ink of the lines.
void TestStandardPrint::titleStandsClearOfTheEventLines()
{
    REQUIRE_TOOL("pdftoppm");
    QFETCH(StandardFamily, family);
    QFETCH(QString, title);
    QVariantMap row = eventRow();
    row.insert(QStringLiteral("TITULO"), title);
    // A long promoter line in accented capitals, whose accents put its highest ink close to the
    // title.
    row.insert(QStringLiteral("PROMOVIDO"), QStringLiteral("COMISSÃO DE FESTAS DA PARÓQUIA SÃO JOSÉ"));
    // Only text items count among the lines under the title.
    const auto isText = [](const report::DrawItem& item) {
        return item.kind == report::ElementKind::DataText || item.kind == report::ElementKind::Label;
    };
    // For each page two pages: the title alone, and the header's other texts alone; the
    // portrait and the landscape pages each in a file of their own. Pages whose headers
    // print alike are read once.
    struct Printed
    {
        QString page;
        QRectF header;
        report::DrawItem title;
    };
    // Keyed by orientation (false for portrait, true for landscape), so each file holds pages of
    // one page layout. printed[k] lists the pages of files[k] in the same order.
    QMap<bool, report::PreparedReport> files;
    QMap<bool, QList<Printed>> printed;
    QSet<QString> seen;
    for (const auto& m : common::CardModel::all()) {
        for (int n = 1; n <= maxPrizes(family, m); ++n) {
            StandardReport standard = buildStandardReport(family, n, m);
            const auto prepared =
                prepareStandardPrint(standard, {QVariantMap{{"Cartela", 1}}}, row, EventArts());
            QCOMPARE(prepared.pages.size(), 1);
            const report::PreparedPage& page = prepared.pages.first();
            const auto headers = page.itemsNamed(standard.headerSlot);
            const auto titles = page.itemsNamed(QStringLiteral("QRDBText_TITULO"));
            QCOMPARE(int(headers.size()), 1);
            QCOMPARE(int(titles.size()), 1);
            QCOMPARE(titles.first()->text, title);
            const QRectF header = headers.first()->rect;
            // Copies of the page: one with only the title, one with only the other texts whose
            // centres lie in the header. Each copy can then be rasterised and measured alone.
            report::PreparedPage titleAlone = page;
            titleAlone.items.removeIf(
                [](const report::DrawItem& item) { return item.name != "QRDBText_TITULO"; });
            report::PreparedPage linesAlone = page;
            linesAlone.items.removeIf([&](const report::DrawItem& item) {
                return !isText(item) || item.name == "QRDBText_TITULO" ||
                       !header.contains(item.rect.center());
            });
            // At least four such lines must be present for the clearance check to mean anything.
            QVERIFY(linesAlone.items.size() >= 4);
            // A page whose header prints the same texts at the same places as one already
            // taken prints the same strip.
            QString key;
            // The key records the name, position, size, font and text of every item on both pages.
            // Equal keys print identical strips, so the later page is skipped.
            for (const report::PreparedPage* alone : {&titleAlone, &linesAlone}) {
                for (const report::DrawItem& item : alone->items)
                    key += QStringLiteral("%1 %2,%3 %4x%5 %6 %7|")
                               .arg(item.name)
                               .arg(item.rect.x())
                               .arg(item.rect.y())
                               .arg(item.rect.width())
                               .arg(item.rect.height())
                               .arg(item.font.toString(), item.text);
            }
            if (seen.contains(key))
                continue;
            seen.insert(key);
            const bool landscape = isLandscape(family, n, m);
            report::PreparedReport& file = files[landscape];
            // The first page of a file sets its layout; later pages of the same orientation share
            // it.
            if (file.pages.isEmpty())
                file.pageLayout = prepared.pageLayout;
            // Pages are appended in pairs, title first and lines second, so unique page i sits at
            // 2i and 2i+1.
            file.pages << titleAlone << linesAlone;
            printed[landscape].append(
                {QStringLiteral("%1 %2").arg(m.displayName, standardReportName(family, n)), header,
                 *titles.first()});
        }
    }
    QTemporaryDir scratch;
    constexpr int dpi = 300;
    // Converts page units to 300-dpi pixels: 300 divided by report::kPixelsPerInch.
    const double scale = dpi / report::kPixelsPerInch;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        // The header's strip of every page at print resolution.
        QRectF headers;
        for (const Printed& p : printed.value(file.key()))
            headers |= p.header;
        // toAlignedRect rounds outward to whole pixels.
        const QRect strip = QRectF(headers.topLeft() * scale, headers.size() * scale).toAlignedRect();
        const QString folder =
            scratch.filePath(file.key() ? QStringLiteral("landscape") : QStringLiteral("portrait"));
        QVERIFY(QDir().mkpath(folder));
        const QString pdf = QDir(folder).filePath(QStringLiteral("headers.pdf"));
        QCOMPARE(report::writePdf(file.value(), pdf).reason, QString());
        // pdftoppm renders every page at 300 dpi, cropped to the strip (-x, -y, -W and -H in
        // pixels), and writes one PPM per page with the `strip` prefix.
        const auto run = outside::run(
            QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-x"), QString::number(strip.x()),
             QStringLiteral("-y"), QString::number(strip.y()), QStringLiteral("-W"),
             QString::number(strip.width()), QStringLiteral("-H"), QString::number(strip.height()), pdf,
             QDir(folder).filePath(QStringLiteral("strip"))});
        QCOMPARE(run.exitCode, 0);
        // Sorted by name and taken as page order; there must be one image per page.
        const QStringList strips =
            QDir(folder).entryList({QStringLiteral("strip*.ppm")}, QDir::Files, QDir::Name);
        QCOMPARE(strips.size(), file.value().pages.size());
        // The first and the last row of a strip with ink.
        const auto inkRows = [&](int page) -> std::pair<int, int> {
            const QImage image =
                QImage(QDir(folder).filePath(strips.at(page))).convertToFormat(QImage::Format_RGB32);
            int first = -1, last = -1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qGray(image.pixel(x, y)) < 195) {
                        first = first < 0 ? y : first;
                        last = y;
                        break;
                    }
                }
            }
            return {first, last};
        };
        const QList<Printed>& pages = printed.value(file.key());
        for (int i = 0; i < pages.size(); ++i) {
            const Printed& p = pages.at(i);
            const auto [titleTop, titleBottom] = inkRows(2 * i);
            const int linesTop = inkRows(2 * i + 1).first;
            QVERIFY2(titleTop >= 0 && linesTop >= 0, qPrintable(p.page));
            // The title prints whole: its lines inside its box, at whatever size that takes.
            const QRectF box = p.title.rect.translated(-headers.topLeft());
            QVERIFY2(titleTop >= box.top() * scale - 1 && titleBottom <= box.bottom() * scale + 1,
                     qPrintable(QStringLiteral("%1: ink %2..%3, box %4..%5")
                                    .arg(p.page)
                                    .arg(titleTop)
                                    .arg(titleBottom)
                                    .arg(box.top() * scale)
                                    .arg(box.bottom() * scale)));
            // The blank rows between the title's last ink and the lines' first, converted to
            // millimetres; 1 mm at 300 dpi is about 11.8 pixels. With titleBottom 100 and linesTop
            // 113, 12 rows give 12 / 300 × 25.4 ≈ 1.02 mm and pass. With linesTop 112 the gap is
            // about 0.93 mm and fails.
            const double gapMm = (linesTop - titleBottom - 1) / double(dpi) * 25.4;
            QVERIFY2(gapMm >= 1.0,
                     qPrintable(QStringLiteral("%1: title at %2 px down to %3, lines from %4 (%5 dpi): %6 mm")
                                    .arg(p.page)
                                    .arg(p.title.font.pixelSize())
                                    .arg(titleBottom)
                                    .arg(linesTop)
                                    .arg(dpi)
                                    .arg(gapMm, 0, 'f', 2)));
        }
    }
}

void TestStandardPrint::selection_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("chance");
    QTest::addColumn<int>("modelo");
    QTest::addColumn<QString>("report");
    QTest::newRow("A5 single 3") << 20 << "A5" << 3 << 0 << 0 << "QR_IMP_COLOR2_A3";
    QTest::newRow("A5 double 2") << 20 << "A5" << 2 << 1 << 0 << "QR_IMP_C2_A5_2";
    QTest::newRow("A5 triple 4") << 20 << "A5" << 4 << 2 << 0 << "QR_IMP_C3_A5_4";
    QTest::newRow("A5 triple 5 selects nothing") << 20 << "A5" << 5 << 2 << 0 << "";
    QTest::newRow("A5 double 5") << 15 << "A5" << 5 << 1 << 0 << "QR_IMP_C2_A5_5";
    // With six prizes the single-chance report is selected, whatever chance was asked for.
    QTest::newRow("A5 six prizes whatever the chance") << 20 << "A5" << 6 << 2 << 0 << "QR_IMP_COLOR2_A6";
    QTest::newRow("A5 seven prizes") << 20 << "A5" << 7 << 0 << 0 << "";
    QTest::newRow("A4 single 1") << 20 << "A4" << 1 << 0 << 0 << "QR_IMP_COLOR_A1";
    QTest::newRow("A4 double model I") << 20 << "A4" << 3 << 1 << 1 << "QR_IMP_C2_A4_3";
    QTest::newRow("A4 double model II") << 24 << "A4" << 3 << 1 << 2 << "QR_IMP_C2_A4_3_MOD2";
    QTest::newRow("A4 triple not chosen is model I") << 25 << "A4" << 5 << 2 << 0 << "QR_IMP_C3_A4_5";
    QTest::newRow("A4 triple model II") << 15 << "A4" << 4 << 2 << 2 << "QR_IMP_C3_A4_4_MOD2";
    QTest::newRow("A4 six prizes whatever the chance") << 20 << "A4" << 6 << 1 << 2 << "QR_IMP_COLOR_A6";
    QTest::newRow("A4 ten prizes 75x20") << 20 << "A4" << 10 << 0 << 0 << "QR_IMP_COLOR_A10";
    QTest::newRow("A4 ten prizes 75x25") << 25 << "A4" << 10 << 0 << 0 << "";
    QTest::newRow("no chance") << 20 << "A4" << 2 << -1 << 0 << "";
    QTest::newRow("P3") << 20 << "P3" << 1 << 0 << 0 << "";
    QTest::newRow("60x10") << 10 << "A4" << 1 << 0 << 0 << "";
}

void TestStandardPrint::selection()
{
    QFETCH(int, model);
    QFETCH(QString, format);
    QFETCH(int, prizes);
    QFETCH(int, chance);
    QFETCH(int, modelo);
    QFETCH(QString, report);
    const auto selected =
        selectStandardReport(common::CardModel::byNumbers(model), format, prizes, chance, modelo);
    // The selected report's name must match the expected one, or both must be empty.
    QCOMPARE(selected ? selected->reportName() : QString(), report);
    if (selected) {
        // The form of the family holds that report.
        StandardReportForm form(model, formKindOf(selected->family), QStringLiteral("F"), nullptr);
        QVERIFY(form.report(report));
    }
}

void TestStandardPrint::openRefusals_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("chance");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("disposition");
    QTest::addColumn<QString>("prepared");
    QTest::addColumn<QString>("prizes");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("opens") << 20 << 0 << "A4"
                           << "Vertical"
                           << "50"
                           << "3"
                           << "Ativo"
                           << "";
    QTest::newRow("60x10 one prize opens") << 10 << 0 << "A4"
                                           << "Vertical"
                                           << "50"
                                           << "1"
                                           << "Ativo"
                                           << "";
    QTest::newRow("60x10 two prizes")
        << 10 << 0 << "A4"
        << "Vertical"
        << "50"
        << "2"
        << "Ativo"
        << "Não está Disponivel em Modelos Pré-Prontos fazer cartelas no modelo 60x10";
    QTest::newRow("P3") << 20 << 0 << "P3"
                        << "Horizontal"
                        << "50"
                        << "1"
                        << "Ativo"
                        << "Não está Disponivel em Modelos P3";
    QTest::newRow("A5 triple five")
        << 20 << 2 << "A5"
        << "Vertical"
        << "50"
        << "5"
        << "Ativo"
        << "Não está Disponivel em Modelos Pré-Prontos, fazer cartelas com 5 prêmios";
    QTest::newRow("nothing prepared") << 20 << 0 << "A4"
                                      << "Vertical"
                                      << "0"
                                      << "1"
                                      << "Ativo"
                                      << "ATENÇÃO... Você não Preparou Cartelas";
    QTest::newRow("inactive") << 20 << 0 << "A4"
                              << "Vertical"
                              << "5"
                              << "1"
                              << "Inativo"
                              << "ATENÇÃO... Seu bingo está INATIVO";
    QTest::newRow("75x25 ten prizes")
        << 25 << 0 << "A4"
        << "Vertical"
        << "5"
        << "10"
        << "Ativo"
        << "Não está Disponivel em Modelos Pré-Prontos, fazer cartelas TIPO 75X25 com 10";
    QTest::newRow("75x24 ten prizes")
        << 24 << 0 << "A4"
        << "Vertical"
        << "5"
        << "10"
        << "Ativo"
        << "Não está Disponivel em Modelos Pré-Prontos, fazer cartelas TIPO 75X24 com 10";
    QTest::newRow("eleven prizes")
        << 20 << 0 << "A4"
        << "Vertical"
        << "5"
        << "11"
        << "Ativo"
        << "Não está Disponivel em Modelos Pré-Prontos, fazer cartelas com mais de 10";
    QTest::newRow("landscape") << 20 << 0 << "A4"
                               << "Horizontal"
                               << "5"
                               << "1"
                               << "Ativo"
                               << "Página com Orientação Horizontal";
    QTest::newRow("no format") << 20 << 0 << ""
                               << ""
                               << "5"
                               << "1"
                               << "Ativo"
                               << "Favor, escolha o formato...";
}

void TestStandardPrint::openRefusals()
{
    QFETCH(int, model);
    QFETCH(int, chance);
    QFETCH(QString, format);
    QFETCH(QString, disposition);
    QFETCH(QString, prepared);
    QFETCH(QString, prizes);
    QFETCH(QString, state);
    QFETCH(QString, refusal);
    GenerationChoice choice;
    choice.chance = chance;
    choice.format = format;
    // Disposition maps to -1 when empty, to 1 for Horizontal on any format but P3, and to 0
    // otherwise. The P3 row is therefore refused for its format, not its orientation.
    choice.disposition = disposition.isEmpty()                                                           ? -1
                         : (format != QLatin1String("P3") && disposition == QLatin1String("Horizontal")) ? 1
                                                                                                         : 0;
    choice.totalCart = prepared;
    choice.totalPremio = prizes;
    const Message m = checkOpenStandardModels(common::CardModel::byNumbers(model), choice, state);
    // Refusal texts are compared by prefix only, and the full text is printed on failure.
    QVERIFY2(refusal.isEmpty() || m.text.startsWith(refusal), qPrintable(m.text));
    QCOMPARE(m.isEmpty(), refusal.isEmpty());
    // Any refusal carries the same fixed caption.
    if (!m.isEmpty())
        QCOMPARE(m.caption, QStringLiteral("Valtremonia 6"));
}

void TestStandardPrint::rangeChecks_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<int>("prepared");
    QTest::addColumn<QString>("error");
    // Ranges from "0" up to the prepared total pass. Empty, reversed, past-the-total and
    // non-integer input each give their own message.
    QTest::newRow("whole range") << "1"
                                 << "50" << 50 << "";
    QTest::newRow("one card") << "7"
                              << "7" << 50 << "";
    QTest::newRow("from zero") << "0"
                               << "5" << 50 << "";
    QTest::newRow("empty") << ""
                           << "5" << 50 << "Campo DE: e ATÉ: tem que estar com algum número";
    QTest::newRow("reversed") << "9"
                              << "5" << 50
                              << "O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:";
    QTest::newRow("past the prepared")
        << "1"
        << "51" << 50
        << "Você está tentando imprimir uma numeração de cartela que ultrapassa ao "
           "Total Preparado para o Bingo Ativo.";
    QTest::newRow("not a number") << "1"
                                  << "5' OR 1=1" << 50
                                  << "Campo DE: e ATÉ: tem que estar com um número inteiro";
}

void TestStandardPrint::rangeChecks()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(int, prepared);
    QFETCH(QString, error);
    // printRangeError returns an empty string when the range passes.
    QCOMPARE(printRangeError(de, ate, prepared), error);
}

// A print reads its range of cards into memory before the first page: tens of thousands of
// cards of a hundred fields each. Held column by column they cost a few hundred bytes a
// card instead of a map of every field, and the print draws the same.
void TestStandardPrint::cardsOfARangeHeldColumnByColumn()
{
    fixture::Bank bank(25);
    // 30 cards of the 25-number model, 25 of them prepared, three chances each.
    addCards(bank, 30, 25, 3);
    // Puts text into two more fields of the first five cards, so string fields are compared with
    // real values in them.
    bank.cards().exec(QStringLiteral("UPDATE %1 SET Validado = 'Sim', Vendedor = '7-ANA' WHERE Cartela <= 5")
                          .arg(bank.cards().sqlName()));
    // The same 25 prepared cards are read twice: as a list of maps and column by column.
    const QList<QVariantMap> maps = printing::loadPreparedCards(bank.database(), bank.model(), 1, 30);
    const report::ColumnDataSet columns = printing::readPreparedCards(bank.database(), bank.model(), 1, 30);
    QCOMPARE(columns.size(), 25);
    QCOMPARE(maps.size(), 25);
    for (int row = 0; row < maps.size(); ++row) {
        for (auto it = maps[row].cbegin(); it != maps[row].cend(); ++it) {
            const QVariant got = columns.value(row, it.key());
            // Types must match as well as values, so a number read back as text would fail.
            QVERIFY2(got.metaType() == it.value().metaType(), qPrintable(it.key()));
            QCOMPARE(got, it.value());
        }
    }
    const qsizetype fields = maps.first().size();
    // More than 90 fields per card: 75 number fields plus the card's other columns.
    QVERIFY(fields > 90);
    // The column set must hold fewer than 16 bytes per field per card on average; for 100 fields,
    // that is under 1600 bytes a card.
    QVERIFY2(columns.heldBytes() / columns.size() < fields * 16,
             qPrintable(QString::number(columns.heldBytes())));

    StandardReportForm form(25, StandardFormKind::A4C1, QStringLiteral("F"), nullptr);
    StandardReport* standard = form.report(QStringLiteral("QR_IMP_COLOR_A3"));
    QVERIFY(standard);
    // prepareStandardPrint takes either form of the cards, and both must give the same pages, item
    // for item.
    const auto fromMaps = prepareStandardPrint(*standard, maps, eventRow(), EventArts());
    const auto fromColumns = prepareStandardPrint(*standard, columns, eventRow(), EventArts());
    QCOMPARE(fromColumns.pages.size(), fromMaps.pages.size());
    for (int p = 0; p < fromMaps.pages.size(); ++p) {
        const auto& a = fromMaps.pages[p].items;
        const auto& b = fromColumns.pages[p].items;
        QCOMPARE(b.size(), a.size());
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(b[i].name, a[i].name);
            QCOMPARE(b[i].text, a[i].text);
            QCOMPARE(b[i].rect, a[i].rect);
        }
    }
}

void TestStandardPrint::tenPreparedCardsPrintTenPages()
{
    REQUIRE_TOOL("pdftotext");
    fixture::Bank bank(20);
    // 14 cards, 10 prepared, with only the first chance filled.
    addCards(bank, 14, 10, 1);
    const auto cards = printing::loadPreparedCards(bank.database(), bank.model(), 1, 14);
    QCOMPARE(cards.size(), 10);
    StandardReportForm form(20, StandardFormKind::A4C1, QStringLiteral("F"), nullptr);
    StandardReport* standard = form.report(QStringLiteral("QR_IMP_COLOR_A3"));
    QVERIFY(standard);
    const auto prepared = prepareStandardPrint(*standard, cards, eventRow(), EventArts());
    // One page per prepared card.
    QCOMPARE(prepared.pages.size(), 10);
    for (int p = 0; p < 10; ++p) {
        const auto& page = prepared.pages[p];
        QCOMPARE(texts(page, QStringLiteral("QRDBText_TITULO")), QStringList{kTitle});
        QCOMPARE(texts(page, QStringLiteral("QRDBText_Cod_barra")).first(),
                 common::cardtable::codBarra(p + 1));
        for (int prize = 1; prize <= 3; ++prize) {
            for (int s = 1; s <= 20; ++s) {
                // Each of the three prize blocks prints the same card's chance-1 numbers.
                const auto items = page.itemsNamed(QStringLiteral("QRDBText_%1_1_%2").arg(prize).arg(s));
                QCOMPARE(items.size(), 1);
                QCOMPARE(items[0]->text, QString::number(numberOf(bank.model(), p + 1, s, 1)));
            }
        }
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cartelas.pdf"));
    QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
    QCOMPARE(outside::pdfInfo(pdf).pages, 10);
    // With -layout and "-", pdftotext writes the text to standard output. Form feeds separate the
    // pages, and SkipEmptyParts drops the empty part after the last one.
    const auto text =
        outside::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QCOMPARE(text.exitCode, 0);
    const QStringList pages = text.out.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 10);
    for (int p = 0; p < 10; ++p) {
        // The whole title, on one or two lines.
        const QString flat = pages[p].simplified();
        QVERIFY2(flat.contains(QStringLiteral("GRANDE BINGO BENEFICENTE")), qPrintable(flat.left(200)));
        QVERIFY2(flat.contains(QStringLiteral("PARAÍSO 2026")), qPrintable(flat.left(200)));
        QVERIFY(flat.contains(common::cardtable::codBarra(p + 1)));
        // The first prize must print after its label.
        QVERIFY(flat.contains(QStringLiteral("1º) Uma Moto 0 km")));
    }
}

void TestStandardPrint::chanceGridsPrint_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("reportName");
    QTest::addColumn<int>("chances");
    QTest::addColumn<int>("prizes");
    QTest::newRow("75x20 double model I") << 20 << "QR_IMP_C2_A4_2" << 2 << 2;
    QTest::newRow("75x15 double model II") << 15 << "QR_IMP_C2_A4_3_MOD2" << 2 << 3;
    QTest::newRow("75x25 double A5") << 25 << "QR_IMP_C2_A5_1" << 2 << 1;
    QTest::newRow("75x20 triple model I") << 20 << "QR_IMP_C3_A4_5" << 3 << 5;
    QTest::newRow("75x24 triple model II landscape") << 24 << "QR_IMP_C3_A4_4_MOD2" << 3 << 4;
    QTest::newRow("75x15 triple A5") << 15 << "QR_IMP_C3_A5_2" << 3 << 2;
}

void TestStandardPrint::chanceGridsPrint()
{
    QFETCH(int, model);
    QFETCH(QString, reportName);
    QFETCH(int, chances);
    QFETCH(int, prizes);
    fixture::Bank bank(model);
    // Two cards, both prepared, with every chance filled.
    addCards(bank, 2, 2, chances);
    const auto cards = printing::loadPreparedCards(bank.database(), bank.model(), 1, 2);
    // The form is picked by chance count, and the named report, A4 or A5, is looked up in it.
    StandardReportForm form(model, chances == 2 ? StandardFormKind::A4C2 : StandardFormKind::A4C3,
                            QStringLiteral("F"), nullptr);
    StandardReport* standard = form.report(reportName);
    QVERIFY(standard);
    const auto prepared = prepareStandardPrint(*standard, cards, eventRow(), EventArts());
    QCOMPARE(prepared.pages.size(), 2);
    for (int p = 0; p < 2; ++p) {
        for (int prize = 1; prize <= prizes; ++prize) {
            for (int c = 1; c <= chances; ++c) {
                // The loop bound uses `model` as the slot count, the same number the bank's card
                // model was built from.
                for (int s = 1; s <= model; ++s) {
                    const auto items = prepared.pages[p].itemsNamed(
                        QStringLiteral("QRDBText_%1_%2_%3").arg(prize).arg(c).arg(s));
                    QCOMPARE(items.size(), 1);
                    QCOMPARE(items[0]->text, QString::number(numberOf(bank.model(), p + 1, s, c)));
                }
            }
        }
    }
}

void TestStandardPrint::freeCentreStaysEmpty()
{
    // The 24-number model leaves the centre of its grid free.
    const auto& m = common::CardModel::byNumbers(24);
    StandardReport standard = buildStandardReport(StandardFamily::A4Single, 1, m);
    QVariantMap card{{"Cartela", 1}, {"Cod_barra", "000001"}};
    for (int s = 1; s <= 24; ++s)
        card.insert(common::CardModel::slotField(s, 1), numberOf(m, 1, s, 1));
    const auto page = prepareStandardPrint(standard, {card}, eventRow(), EventArts()).pages[0];
    auto rectOf = [&](int slot) {
        return page.itemsNamed(QStringLiteral("QRDBText_1_1_%1").arg(slot))[0]->rect;
    };
    // The third column holds A11 and A12 above the free centre and A13 and A14 below it.
    const double step = rectOf(12).top() - rectOf(11).top();
    QVERIFY(step > 0);
    // The rows stand where the four-in-one sheet prints them, a pixel or two apart from
    // even steps.
    QVERIFY(qAbs(rectOf(13).top() - rectOf(12).top() - 2 * step) < step / 10);
    // Where A13 would stand without the free centre: one step below A12.
    const QRectF centre = rectOf(12).translated(0, step);
    // No number cell of the first block may overlap the centre. Each cell is shrunk by one unit on
    // every side, so cells that only touch it do not count.
    for (const auto& item : page.items)
        QVERIFY2(!item.name.startsWith(QLatin1String("QRDBText_1_1_")) ||
                     !centre.intersects(item.rect.adjusted(1, 1, -1, -1)),
                 qPrintable(item.name));
    // Its neighbours in the centre row are A3 and A17.
    QCOMPARE(rectOf(3).top(), centre.top());
    QCOMPARE(rectOf(17).top(), centre.top());
}

void TestStandardPrint::emptyPrizeTextLeavesLabel()
{
    // Two prizes, with the first prize's text empty.
    StandardReport standard =
        buildStandardReport(StandardFamily::A4Single, 2, common::CardModel::byNumbers(20));
    const auto page =
        prepareStandardPrint(standard, {QVariantMap{{"Cartela", 1}}}, eventRow(QString()), EventArts())
            .pages[0];
    // The label stays, the text item prints empty, and the second prize keeps its own text.
    QCOMPARE(texts(page, QStringLiteral("QRLabel_PREMIO_1_1")), QStringList{QStringLiteral("1º)")});
    QCOMPARE(texts(page, QStringLiteral("QRDBText_PREMIO_1_1")), QStringList{QString()});
    QCOMPARE(texts(page, QStringLiteral("QRDBText_PREMIO_2_1")), QStringList{QStringLiteral("Uma TV")});
}

void TestStandardPrint::rangeWithoutCardsGivesHeaderPage()
{
    fixture::Bank bank(15);
    // Five cards, none prepared, so the load returns nothing.
    addCards(bank, 5, 0, 1);
    const auto cards = printing::loadPreparedCards(bank.database(), bank.model(), 1, 5);
    QVERIFY(cards.isEmpty());
    StandardReport standard = buildStandardReport(StandardFamily::A5Single, 2, bank.model());
    const auto prepared = prepareStandardPrint(standard, cards, eventRow(), EventArts());
    QCOMPARE(prepared.pages.size(), 1);
    QCOMPARE(texts(prepared.pages[0], QStringLiteral("QRDBText_TITULO")), QStringList{kTitle});
    // With no cards, the only page holds exactly the header band's elements, one item each.
    const auto& header = standard.report.bands.first();
    QCOMPARE(prepared.pages[0].items.size(), header.elements.size());
}

void TestStandardPrint::artPaths_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("stored");
    // '@' stands for the program folder and is replaced below. The sibling row shares the folder's
    // name as a string prefix but lies outside it, so it stays absolute.
    QTest::newRow("inside the program folder") << "@/mod/cab3.jpg"
                                               << "mod/cab3.jpg";
    QTest::newRow("cover folder") << "@/mod/IMG_CAPA_25/Capa2.jpg"
                                  << "mod/IMG_CAPA_25/Capa2.jpg";
    QTest::newRow("outside file stays absolute") << "/fotos/minha borda.jpg"
                                                 << "/fotos/minha borda.jpg";
    QTest::newRow("sibling folder with the same prefix") << "@-old/mod/cab1.jpg"
                                                         << "@-old/mod/cab1.jpg";
    QTest::newRow("none") << ""
                          << "";
}

void TestStandardPrint::artPaths()
{
    QFETCH(QString, file);
    QFETCH(QString, stored);
    const QString folder = QStringLiteral("/opt/valt");
    file.replace(QLatin1Char('@'), folder);
    stored.replace(QLatin1Char('@'), folder);
    // Files inside the folder are stored relative to it. Anything else, including the empty path,
    // is stored as given.
    QCOMPARE(storedArtPath(folder, file), stored);
    // Resolved against wherever the program folder now is.
    const QString moved = QStringLiteral("/srv/bingo");
    QString expected = file;
    // Relative stored paths resolve under the new folder; absolute and empty ones come back
    // unchanged.
    if (!stored.isEmpty() && !stored.startsWith(QLatin1Char('/')))
        expected = moved + QLatin1Char('/') + stored;
    QCOMPARE(resolveArtPath(moved, stored), expected);
    // An old absolute path written with backslashes still opens.
    if (!file.isEmpty())
        QCOMPARE(resolveArtPath(moved, QString(file).replace(QLatin1Char('/'), QLatin1Char('\\'))), file);
}

void TestStandardPrint::missingArtIsNamed()
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("mod"));
    // A readable header picture. The cover file is never written, and the border file holds plain
    // text, so neither loads as an image.
    QVERIFY(solid(QSize(718, 99), Qt::blue).save(folder.filePath(QStringLiteral("mod/cab1.jpg"))));
    QFile text(folder.filePath(QStringLiteral("mod/borda1.jpg")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    const EventArts arts = loadEventArts(folder.path(), QStringLiteral("mod/cab1.jpg"),
                                         QStringLiteral("mod/Capa9.jpg"), QStringLiteral("mod/borda1.jpg"));
    QCOMPARE(arts.header.size(), QSize(718, 99));
    QVERIFY(arts.cover.isNull());
    QVERIFY(arts.border.isNull());
    // Both failures are named with native separators, cover before border; the readable header is
    // not listed.
    QCOMPARE(arts.missing,
             (QStringList{QDir::toNativeSeparators(folder.filePath(QStringLiteral("mod/Capa9.jpg"))),
                          QDir::toNativeSeparators(folder.filePath(QStringLiteral("mod/borda1.jpg")))}));
    // The question names the missing files and asks whether to print without them.
    const Message question = missingArtsQuestion(arts.missing);
    QCOMPARE(question.kind, platform::messages::Kind::Question);
    QVERIFY(question.text.contains(arts.missing[0]));
    QVERIFY(question.text.contains(QStringLiteral("Deseja imprimir sem")));
    // Printing without them leaves their slots empty and prints the rest.
    StandardReport standard =
        buildStandardReport(StandardFamily::A4Single, 1, common::CardModel::byNumbers(20));
    const auto page =
        prepareStandardPrint(standard, {QVariantMap{{"Cartela", 1}}}, eventRow(), arts).pages[0];
    // The header prints at its own pixel size, and the border slot stays empty.
    QCOMPARE(page.itemsNamed(standard.headerSlot)[0]->image.size(), QSize(718, 99));
    QVERIFY(page.itemsNamed(standard.borderSlot)[0]->image.isNull());
}

void TestStandardPrint::coversNaturalOrStretched()
{
    // Pages of two or more prizes draw the cover from the block's corner at its own size;
    // one prize scales it over the block with the proportions the covers are drawn in.
    const auto& m = common::CardModel::byNumbers(20);
    EventArts arts;
    arts.cover = solid(QSize(40, 30), Qt::red);
    StandardReport one = buildStandardReport(StandardFamily::A4Single, 1, m);
    StandardReport two = buildStandardReport(StandardFamily::A4Single, 2, m);
    const auto pageOne = prepareStandardPrint(one, {QVariantMap{{"Cartela", 1}}}, eventRow(), arts).pages[0];
    const auto pageTwo = prepareStandardPrint(two, {QVariantMap{{"Cartela", 1}}}, eventRow(), arts).pages[0];
    const QImage imageOne = report::renderPage(pageOne);
    const QImage imageTwo = report::renderPage(pageTwo);
    const QRectF blockOne = pageOne.itemsNamed(one.coverSlots[0])[0]->rect;
    const QRectF blockTwo = pageTwo.itemsNamed(two.coverSlots[0])[0]->rect;
    // Points three units in from the block's corners. Near the top-left the unscaled 40x30 cover
    // shows red; near the bottom-right the page shows white.
    const QPoint nearCorner = (blockTwo.topLeft() + QPointF(3, 3)).toPoint();
    const QPoint farCorner = (blockTwo.bottomRight() - QPointF(3, 3)).toPoint();
    QCOMPARE(imageTwo.pixelColor(nearCorner), QColor(Qt::red));
    QCOMPARE(imageTwo.pixelColor(farCorner), QColor(Qt::white));
    // The height the cover takes when stretched to the block's width in the proportions of
    // coverLayout. For a 300-wide block and a 240x180 layout this is 225. It must fit within the
    // block's height.
    const QSizeF drawn = common::coverLayout(m).size;
    const double scaled = blockOne.width() * drawn.height() / drawn.width();
    QVERIFY(scaled <= blockOne.height());
    // Red at the top-right, and at the left edge just above that height, shows the cover was
    // scaled across the block.
    QCOMPARE(imageOne.pixelColor((blockOne.topRight() + QPointF(-3, 3)).toPoint()), QColor(Qt::red));
    QCOMPARE(imageOne.pixelColor((blockOne.topLeft() + QPointF(3, scaled - 3)).toPoint()), QColor(Qt::red));
}

void TestStandardPrint::manyPrizesKeepCoversAtOwnSize_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("prizes");
    QTest::newRow("75x20, two prizes") << 20 << 2;
    QTest::newRow("75x20, nine prizes") << 20 << 9;
    QTest::newRow("75x15, three prizes") << 15 << 3;
    QTest::newRow("75x15, nine prizes") << 15 << 9;
    QTest::newRow("75x25, five prizes") << 25 << 5;
    QTest::newRow("75x24, nine prizes") << 24 << 9;
}

// The A4 single-chance pages of two prizes or more (three for 75x15), up to three rows of
// blocks, print every cover at its own size from its block's corner, whatever room their
// captions take.
void TestStandardPrint::manyPrizesKeepCoversAtOwnSize()
{
    QFETCH(int, model);
    QFETCH(int, prizes);
    const auto& m = common::CardModel::byNumbers(model);
    StandardReport standard = buildStandardReport(StandardFamily::A4Single, prizes, m);
    QCOMPARE(int(standard.coverSlots.size()), prizes);
    for (const QString& slot : standard.coverSlots) {
        // Each cover element must be drawn unstretched from its corner, in a rectangle the size of
        // the model's coverLayout.
        const report::Element& cover = standard.report.element(slot);
        QVERIFY2(!cover.stretch && cover.topLeft, qPrintable(slot));
        QCOMPARE(cover.rect.size(), common::coverLayout(m).size);
    }
}

void TestStandardPrint::samplePagePlan_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("chance");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QSize>("tripleSize"); // empty: sized to fit
    // `rows` counts pictures per distinct top edge, from top to bottom. Triple pages use a fixed
    // picture size; the others must be at least 60 wide.
    QTest::newRow("single 1") << 20 << "A4" << 1 << 0 << "1" << QSize();
    QTest::newRow("single 3 steps diagonally") << 20 << "A4" << 3 << 0 << "1-1-1" << QSize();
    QTest::newRow("single 10") << 20 << "A4" << 10 << 0 << "3-2-2-3" << QSize();
    QTest::newRow("A5 single 3") << 20 << "A5" << 3 << 0 << "2-1" << QSize();
    // A5 with eight prizes follows the A4 layout.
    QTest::newRow("A5 single 8 as on A4") << 15 << "A5" << 8 << 0 << "3-2-3" << QSize();
    QTest::newRow("75x25 single 9") << 25 << "A4" << 9 << 0 << "3-3-3" << QSize();
    QTest::newRow("double 2") << 20 << "A4" << 2 << 1 << "2-2" << QSize();
    QTest::newRow("double 5") << 24 << "A4" << 5 << 1 << "3-2-3-2" << QSize();
    // With double chance and seven prizes, the plan shows pictures for five prizes only.
    QTest::newRow("double with 7 prizes shows five") << 20 << "A4" << 7 << 1 << "3-2-3-2" << QSize();
    QTest::newRow("triple 1") << 20 << "A4" << 1 << 2 << "1-1-1" << QSize(85, 75);
    QTest::newRow("triple 4") << 20 << "A4" << 4 << 2 << "4-4-4" << QSize(85, 75);
    QTest::newRow("triple 5") << 15 << "A4" << 5 << 2 << "5-5-5" << QSize(67, 63);
    QTest::newRow("A5 triple 4") << 25 << "A5" << 4 << 2 << "4-4-4" << QSize(85, 75);
}

// The sample page shows one picture per block of the chosen page, in its rows, inside the
// card area and without overlaps; double and triple pages title each chance above its rows.
void TestStandardPrint::samplePagePlan()
{
    QFETCH(int, model);
    QFETCH(QString, format);
    QFETCH(int, prizes);
    QFETCH(int, chance);
    QFETCH(QString, rows);
    QFETCH(QSize, tripleSize);
    // The card area that every picture and chance title must stay within.
    const QRect area(8, 90, 344, 356);
    const auto plan =
        generation::samplePagePlan(common::CardModel::byNumbers(model), format, prizes, chance, area);
    QMap<int, int> perRow;
    for (const QRect& cover : plan.covers) {
        QVERIFY2(area.contains(cover), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(cover.x())
                                                      .arg(cover.y())
                                                      .arg(cover.width())
                                                      .arg(cover.height())));
        // Pictures with the same top edge form a row. QMap keeps the tops in ascending order, so
        // the counts read top to bottom.
        ++perRow[cover.top()];
        if (tripleSize.isValid())
            QCOMPARE(cover.size(), tripleSize);
        else
            QVERIFY(cover.width() >= 60);
    }
    QStringList counts;
    for (int n : perRow)
        counts << QString::number(n);
    QCOMPARE(counts.join(QLatin1Char('-')), rows);
    // The plan never holds more pictures than samplePictureCount allows for the chance.
    QVERIFY(plan.covers.size() <= samplePictureCount(chance));
    for (int i = 0; i < plan.covers.size(); ++i) {
        for (int j = i + 1; j < plan.covers.size(); ++j)
            QVERIFY(!plan.covers[i].intersects(plan.covers[j]));
    }
    // Each chance's title stands above the first picture of its chance and below the last
    // picture of the chance before it.
    const int chances = chance + 1;
    QCOMPARE(int(plan.chanceTitles.size()), chances > 1 ? chances : 0);
    // Covers are listed chance by chance, `shown` pictures each. Triple with four prizes gives 12
    // covers, 4 per chance, so chance 2's title must lie below cover 7 and above cover 8.
    const int shown = int(plan.covers.size()) / chances;
    for (int c = 0; c < plan.chanceTitles.size(); ++c) {
        const QRect title = plan.chanceTitles[c];
        QVERIFY(area.contains(title));
        QVERIFY(title.bottom() < plan.covers[c * shown].top());
        if (c > 0)
            QVERIFY(title.top() > plan.covers[c * shown - 1].bottom());
    }
}

// Defines main() to run every private slot of TestStandardPrint.
QTEST_MAIN(TestStandardPrint)
#include "tst_standardprint.moc"
