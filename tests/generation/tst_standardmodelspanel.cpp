/*
 * Drives the standard-models panel and the four-in-one print from a test bank. Each test builds a
 * fixture::Bank of one card model and fills cards with addPreparedCards. It then hands a
 * StandardPrintContext from contextFor to printFourInOne, printStandardModel or a
 * StandardModelsPanel. A MessageRecorder and a PreviewCatcher kept in scope collect the dialogs
 * and the prepared reports those calls produce. Results are checked on the prepared pages, on the
 * event record read back from disk, or on PDFs examined with pdfinfo and zbarimg.
 * platform::setPrintModule is process-wide and is put back to false when the test that sets it
 * returns.
 */
#include "../report/outsidetools.h"
#include "../testsupport.h"
#include "bankfixture.h"
#include "common/cardtable.h"
#include "generation/standardmodelspanel.h"
#include "platform/programmode.h"
#include "report/output.h"
#include "report/preview.h"

#include <QTemporaryDir>
#include <QTest>

using namespace generation;

namespace {

// Cards 1..count of the bank, every one prepared, with the numbers of their first grid.
void addPreparedCards(fixture::Bank& bank, int count)
{
    // Each card inserts one row: the three fixed fields plus one value per slot of the first grid.
    // Values are appended in step with `columns`, because the INSERT binds them by position.
    const auto& model = bank.model();
    for (int n = 1; n <= count; ++n) {
        QStringList columns = {"Cartela", "Cod_barra", "Codigo_cab"};
        // Codigo_cab is written as 1. This is the value the other test file's addCards gives to
        // the cards it marks prepared.
        QVariantList values = {n, common::cardtable::codBarra(n), 1};
        for (int s = 1; s <= model.numbers; ++s) {
            const auto range = model.columnRange(model.columnOfSlot(s));
            columns << common::CardModel::slotField(s, 1);
            // Each number lies inside its slot's column range and shifts with the card. For a
            // column whose range is 16..30 (span 15), card 2 and slot 4 give 16 + (2 + 4) % 15 =
            // 22.
            values << range.low + (n + s) % (range.high - range.low + 1);
        }
        // One `?` placeholder per column. The column names are quoted with double quotes and
        // joined into "a","b" form.
        QStringList marks(columns.size(), QStringLiteral("?"));
        bank.cards().exec(QStringLiteral("INSERT INTO %1 (\"%2\") VALUES (%3)")
                              .arg(bank.cards().sqlName(), columns.join(QStringLiteral("\",\"")),
                                   marks.join(QLatin1Char(','))),
                          values);
    }
}

using testsupport::PreviewCatcher;

// Builds the context for a single A4 print of cards 1 to 5, so totalCart, de and ate all match the
// five cards addPreparedCards writes. `chance` is the zero-based chance index (0 is single) and
// `prizes` is the prize count as text. The bank must outlive the context, which keeps pointers to
// its model and its database.
StandardPrintContext contextFor(fixture::Bank& bank, const QString& prizes, int chance, const QString& folder)
{
    StandardPrintContext c;
    c.model = &bank.model();
    c.choice.chance = chance;
    c.choice.format = QStringLiteral("A4");
    c.choice.totalCart = QStringLiteral("5");
    c.choice.totalPremio = prizes;
    c.bingoQz = &bank.database();
    c.programFolder = folder;
    // A minimal event row; tests add Art_capa or Art_borda to it when they need arts.
    c.eventRow = {{"TITULO", "BINGO DA FESTA"}, {"pri", "Uma Moto"}, {"Valor", 5.0}};
    c.de = QStringLiteral("1");
    c.ate = QStringLiteral("5");
    return c;
}

} // namespace

// QTest runs the private slots in the order declared. Each `_data` slot supplies the rows for the
// slot of the same name.
class TestStandardModelsPanel : public QObject
{
    Q_OBJECT
private slots:
    void numbersOnlySheetOfFiveCards_data();
    void numbersOnlySheetOfFiveCards();
    void miniCardWithArtDownThenAcross();
    void f7LeavesStubNumberOff_data();
    void f7LeavesStubNumberOff();
    void modelChoiceThatSelectsNothingSaysSo();
    void artChoiceIsWrittenAtOnce();
    void storedArtsRestoreChoosers();
    void samplePageShowsTheChoice_data();
    void samplePageShowsTheChoice();
    void printModuleTakesTheFolderArts_data();
    void printModuleTakesTheFolderArts();
};

// Every card model the bank fixture is given here, each printed once with the stub and once after
// F7 has taken it off.
void TestStandardModelsPanel::numbersOnlySheetOfFiveCards_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("stub");
    QTest::newRow("20 with stub") << 20 << true;
    QTest::newRow("20 after F7") << 20 << false;
    QTest::newRow("15 with stub") << 15 << true;
    QTest::newRow("15 after F7") << 15 << false;
    QTest::newRow("25 with stub") << 25 << true;
    QTest::newRow("25 after F7") << 25 << false;
    QTest::newRow("24 with stub") << 24 << true;
    QTest::newRow("24 after F7") << 24 << false;
    QTest::newRow("10 with stub") << 10 << true;
    QTest::newRow("10 after F7") << 10 << false;
}

// Five prepared cards on the numbers-only sheet: two A4 pages, and every barcode read from
// its own place at 300 dpi gives its card's six digits.
void TestStandardModelsPanel::numbersOnlySheetOfFiveCards()
{
    // Both outside tools are required: pdfinfo reads the page count and size, zbarimg the
    // barcodes.
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("zbarimg");
    QFETCH(int, model);
    QFETCH(bool, stub);
    fixture::Bank bank(model);
    addPreparedCards(bank, 5);
    testsupport::MessageRecorder messages;
    PreviewCatcher previews;
    // Prize count "1", chance 0, and `stub` passed straight through. The print goes to the
    // PreviewCatcher, which must hold exactly one prepared report afterwards.
    QVERIFY(printFourInOne(contextFor(bank, QStringLiteral("1"), 0, bank.folder()),
                           FourInOneSheet::NumbersOnly, stub));
    QCOMPARE(previews.reports.size(), 1);
    const auto& prepared = previews.reports.first();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
    const auto info = outside::pdfInfo(pdf);
    QCOMPARE(info.pages, 2);
    // pdfinfo gives the page size in points: 210 mm is about 595.3 pt and 297 mm about 841.9 pt,
    // checked with 1 pt of slack.
    QVERIFY(qAbs(info.pageSizePt.width() - outside::mmToPt(210)) < 1);
    QVERIFY(qAbs(info.pageSizePt.height() - outside::mmToPt(297)) < 1);
    // Each page is rasterised at 300 dpi to one image file, which is then the source of every
    // region cut from that page.
    const QStringList pages = outside::rasterise(pdf, dir.path(), 300);
    QCOMPARE(pages.size(), 2);
    // Every code cut from its own place; all of them read in one run.
    QList<outside::RegionOnPage> regions;
    QStringList expected;
    for (int p = 0; p < 2; ++p) {
        // Both barcode names are looked up on each page. With the stub off, the second name must
        // print nothing, so only the first name's codes are read.
        const QStringList names = {QStringLiteral("cod_barra_cab_3P"), QStringLiteral("CJVQrDbBarCode1")};
        for (const QString& name : names) {
            for (const auto* item : prepared.pages[p].itemsNamed(name)) {
                QVERIFY(item->text.size() == 6);
                regions.append({pages[p], item->rect});
                // zbarimg prefixes each decoded text with its symbology, here I2/5 for interleaved
                // 2 of 5. The expected reading is that prefix plus the six digits.
                expected << QStringLiteral("I2/5:") + item->text;
            }
        }
        if (!stub)
            QVERIFY(prepared.pages[p].itemsNamed(QStringLiteral("CJVQrDbBarCode1")).isEmpty());
    }
    // decodeRegions returns one list of readings per region, in the order the regions were
    // appended, so `read[i]` pairs with `expected[i]`. A region that reads no code, or two codes,
    // fails the compare.
    const QList<QStringList> read = outside::decodeRegions(regions, dir.path());
    for (int i = 0; i < regions.size(); ++i)
        QCOMPARE(read[i], QStringList{expected[i]});
    // Five cards with two codes each give 10 regions; without the stub they give 5.
    QCOMPARE(regions.size(), stub ? 10 : 5);
}

void TestStandardModelsPanel::miniCardWithArtDownThenAcross()
{
    REQUIRE_TOOL("pdfinfo");
    fixture::Bank bank(20);
    addPreparedCards(bank, 5);
    QTemporaryDir folder;
    // The cover sits under the program folder at the relative path the event row names, so it
    // resolves against `folder`.
    QDir(folder.path()).mkpath(QStringLiteral("mod/IMG_CAPA_20"));
    // The cover's own pixel size is compared with the printed item below, to show the picture was
    // not rescaled.
    QImage cover(213, 201, QImage::Format_RGB32);
    cover.fill(Qt::red);
    QVERIFY(cover.save(folder.filePath(QStringLiteral("mod/IMG_CAPA_20/Capa1.jpg"))));
    auto context = contextFor(bank, QStringLiteral("1"), 0, folder.path());
    context.eventRow.insert(QStringLiteral("Art_capa"), QStringLiteral("mod/IMG_CAPA_20/Capa1.jpg"));
    testsupport::MessageRecorder messages;
    PreviewCatcher previews;
    QVERIFY(printFourInOne(context, FourInOneSheet::WithArt, true));
    // No message means the cover was found and no missing-art question was asked.
    QVERIFY(messages.messages.isEmpty());
    const auto& prepared = previews.reports.first();
    QTemporaryDir dir;
    QCOMPARE(report::writePdf(prepared, dir.filePath(QStringLiteral("mini.pdf"))).reason, QString());
    QCOMPARE(outside::pdfInfo(dir.filePath(QStringLiteral("mini.pdf"))).pages, 2);
    // Cards 1 and 2 down the left column, 3 and 4 down the right, 5 at the top left of page 2.
    QList<QPair<int, QPointF>> corners;
    // Cod_barra items are collected page by page and then in item order within a page. The
    // position checks below rely on that order following card order.
    for (int p = 0; p < prepared.pages.size(); ++p) {
        for (const auto* item : prepared.pages[p].itemsNamed(QStringLiteral("QRDBText_Cod_barra")))
            corners.append({p, item->rect.topLeft()});
    }
    QCOMPARE(corners.size(), 5);
    // Four cards fit on a page. Card 2 keeps card 1's x and sits below it. Card 3 starts the right
    // column at card 1's y. Card 5 restarts page 2 at card 1's corner.
    QCOMPARE(corners[0].second.x(), corners[1].second.x());
    QVERIFY(corners[1].second.y() > corners[0].second.y());
    QVERIFY(corners[2].second.x() > corners[0].second.x());
    QCOMPARE(corners[2].second.y(), corners[0].second.y());
    QCOMPARE(corners[4].first, 1);
    QCOMPARE(corners[4].second, corners[0].second);
    // The cover prints at its own size from the corner of its slot.
    const auto* slot = prepared.pages[0].itemsNamed(QStringLiteral("IMG_QR1")).first();
    QCOMPARE(slot->image.size(), QSize(213, 201));
    // topLeft set means the image is drawn from the slot's corner instead of being fitted to the
    // slot.
    QVERIFY(slot->topLeft);
}

void TestStandardModelsPanel::f7LeavesStubNumberOff_data()
{
    QTest::addColumn<QString>("prizes");
    QTest::addColumn<int>("chance");
    QTest::addColumn<bool>("switchedOff");
    // Only one prize with a single chance lets F7 switch the stub number off. More prizes or more
    // chances leave it on, without a message.
    QTest::newRow("one prize, single chance") << "1" << 0 << true;
    QTest::newRow("two prizes") << "2" << 0 << false;
    QTest::newRow("double chance") << "1" << 1 << false;
    QTest::newRow("triple chance") << "1" << 2 << false;
}

void TestStandardModelsPanel::f7LeavesStubNumberOff()
{
    QFETCH(QString, prizes);
    QFETCH(int, chance);
    QFETCH(bool, switchedOff);
    fixture::Bank bank(20);
    testsupport::MessageRecorder messages;
    {
        StandardModelsPanel panel;
        // The panel pulls its context through this callback whenever it needs one. The callback
        // captures `bank`, `prizes` and `chance` by reference, so they must outlive the panel.
        panel.context = [&] { return contextFor(bank, prizes, chance, bank.folder()); };
        // F7 on Edit4 changes nothing; only Edit3 carries the switch.
        QTest::keyClick(panel.Edit4, Qt::Key_F7);
        QVERIFY(!panel.stubOff());
        QTest::keyClick(panel.Edit3, Qt::Key_F7);
        QCOMPARE(panel.stubOff(), switchedOff);
        // Switching off shows exactly one notice; the refused cases show none.
        QCOMPARE(int(messages.messages.size()), switchedOff ? 1 : 0);
        if (switchedOff)
            QVERIFY(messages.messages.first().text.startsWith(
                QStringLiteral("Você ativou o Recurso para Retira o Número da Cartela do Canhoto")));
    }
    // The panel lives as long as its generation window: a new window prints the stub again.
    StandardModelsPanel again;
    again.context = [&] { return contextFor(bank, prizes, chance, bank.folder()); };
    QVERIFY(!again.stubOff());
}

void TestStandardModelsPanel::modelChoiceThatSelectsNothingSaysSo()
{
    fixture::Bank bank(20);
    addPreparedCards(bank, 5);
    // Five prizes, triple chance (index 2) and A5 form a combination with no report.
    // printStandardModel therefore returns false, catches no preview and shows one message.
    auto context = contextFor(bank, QStringLiteral("5"), 2, bank.folder());
    context.choice.format = QStringLiteral("A5");
    testsupport::MessageRecorder messages;
    PreviewCatcher previews;
    QVERIFY(!printStandardModel(context));
    QVERIFY(previews.reports.isEmpty());
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages.first().text.contains(QStringLiteral("Nada foi impresso")));
}

// Every art choice is on disk as soon as it is made, with gallery files stored relative to
// the program folder and the organiser's own border stored whole.
void TestStandardModelsPanel::artChoiceIsWrittenAtOnce()
{
    fixture::Bank bank(20);
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("mod/IMG_CAPA_20"));
    QImage art(40, 20, QImage::Format_RGB32);
    art.fill(Qt::blue);
    for (const char* name : {"mod/cab0.jpg", "mod/cab1.jpg", "mod/cab2.jpg", "mod/IMG_CAPA_20/Capa0.jpg",
                             "mod/IMG_CAPA_20/Capa1.jpg", "mod/borda3.jpg"})
        QVERIFY(art.save(folder.filePath(QLatin1String(name))));
    testsupport::MessageRecorder messages;
    StandardModelsPanel panel;
    panel.eventTable = &bank.eventRecord();
    panel.context = [&] { return contextFor(bank, QStringLiteral("3"), 0, folder.path()); };
    const QString eventFile = bank.database().filePath(QStringLiteral("identifica.DB"));
    // Reads the named field of the first identifica row straight from the database file, so each
    // check sees what was written to disk. value(0) yields an empty string when no row comes back.
    auto stored = [&](const char* field) {
        return fixture::sqlRows(eventFile,
                                QStringLiteral("SELECT %1 FROM identifica").arg(QLatin1String(field)))
            .value(0);
    };
    // open() restores the choosers from the event record, which here holds no arts.
    panel.open();
    // Nothing stored: the header chooser shows number 0.
    QCOMPARE(panel.LBL_NUM_ARTCAB->text(), QStringLiteral("0"));
    // Two steps forward from 0 reach header 2. The choice only shows in the label until
    // Button3Click writes it.
    panel.img_avanca_cabClick();
    panel.img_avanca_cabClick();
    QCOMPARE(panel.LBL_NUM_ARTCAB->text(), QStringLiteral("2"));
    // Not stored yet: the print start refuses with its reminder.
    QVERIFY(!panel.artChoiceStored());
    QVERIFY(messages.texts().last().startsWith(QStringLiteral("Você escolheu uma Imagem de Cabeçalho")));
    panel.Button3Click();
    // Gallery files inside the program folder are stored relative to it.
    QCOMPARE(stored("Art_cab"), QStringLiteral("mod/cab2.jpg"));
    // Selecting border 3 writes at once, and selecting index 0 clears the field.
    panel.cmb_bordaSelect(3);
    QCOMPARE(stored("Art_borda"), QStringLiteral("mod/borda3.jpg"));
    panel.cmb_bordaSelect(0);
    QCOMPARE(stored("Art_borda"), QString());
    // The organiser's own border, in a folder with a long name, is kept whole.
    QTemporaryDir outside;
    // Three 60-character folders make the absolute path longer than 150 characters. A stored path
    // cut short would then fail to compare equal.
    const QString deep =
        outside.filePath(QString(60, QLatin1Char('a')) + QLatin1Char('/') + QString(60, QLatin1Char('b')) +
                         QLatin1Char('/') + QString(60, QLatin1Char('c')));
    QVERIFY(QDir().mkpath(deep));
    const QString own = deep + QStringLiteral("/minha borda.jpg");
    QVERIFY(art.save(own, "JPG"));
    QVERIFY(own.size() > 150);
    // A file chosen outside the program folder is stored as its absolute path.
    panel.OpenDialog1Accept(own);
    QCOMPARE(stored("Art_borda"), own);
    // Header 0 removes the header art.
    panel.img_retro_cabClick();
    panel.img_retro_cabClick();
    panel.Button3Click();
    QCOMPARE(stored("Art_cab"), QString());
    QVERIFY(messages.texts().contains(QStringLiteral("A Art do Cabeçaho será retirada da impressão!")));
}

void TestStandardModelsPanel::storedArtsRestoreChoosers()
{
    fixture::Bank bank(20);
    QTemporaryDir folder;
    // The three arts are stored in three forms: a relative gallery path, an absolute path inside
    // the program folder, and a path outside it. None of these files are created, so the choosers
    // are restored from the paths alone.
    bank.eventRecord().updateFirstRow(
        {{"Art_cab", "mod/cab17.jpg"},
         {"Art_capa", folder.filePath(QStringLiteral("mod/IMG_CAPA_20/Capa27.jpg"))},
         {"Art_borda", "/outro/lugar/borda.jpg"}});
    testsupport::MessageRecorder messages;
    StandardModelsPanel panel;
    panel.eventTable = &bank.eventRecord();
    panel.context = [&] { return contextFor(bank, QStringLiteral("3"), 0, folder.path()); };
    // Num_art_gravada fills the choosers from the stored arts, taking the numbers from the file
    // names.
    panel.Num_art_gravada();
    // A relative and an old absolute path inside the program folder both name gallery files.
    QCOMPARE(panel.LBL_NUM_ARTCAB->text(), QStringLiteral("17"));
    QCOMPARE(panel.LBL_NUM_ARTCAPA->text(), QStringLiteral("27"));
    // A border outside the gallery shows as the custom entry of the combo box.
    QCOMPARE(panel.cmb_borda->currentText(), QStringLiteral("Borda Personalizada"));
}

// `pictures` is prizes times the chance count (chance index plus one): three prizes at double
// chance give 6, five at triple give 15. Only triple pages have a fixed picture size.
void TestStandardModelsPanel::samplePageShowsTheChoice_data()
{
    QTest::addColumn<int>("chance");
    QTest::addColumn<QString>("prizes");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<QSize>("tripleSize");
    QTest::newRow("single, one prize") << 0 << "1" << 1 << QSize();
    QTest::newRow("single, ten prizes") << 0 << "10" << 10 << QSize();
    QTest::newRow("double, three prizes") << 1 << "3" << 6 << QSize();
    QTest::newRow("double, five prizes") << 1 << "5" << 10 << QSize();
    QTest::newRow("triple, four prizes") << 2 << "4" << 12 << QSize(85, 75);
    QTest::newRow("triple, five prizes") << 2 << "5" << 15 << QSize(67, 63);
}

// The sample page of the chosen chance shows the stored header and border and one picture
// of the stored cover per block; the other two pages stay hidden.
void TestStandardModelsPanel::samplePageShowsTheChoice()
{
    QFETCH(int, chance);
    QFETCH(QString, prizes);
    QFETCH(int, pictures);
    QFETCH(QSize, tripleSize);
    fixture::Bank bank(20);
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("mod/IMG_CAPA_20"));
    QImage art(40, 20, QImage::Format_RGB32);
    art.fill(Qt::darkCyan);
    for (const char* name : {"mod/cab0.jpg", "mod/cab1.jpg", "mod/IMG_CAPA_20/Capa0.jpg",
                             "mod/IMG_CAPA_20/Capa1.jpg", "mod/borda2.jpg"})
        QVERIFY(art.save(folder.filePath(QLatin1String(name))));
    // These stored arts should appear on the sample page once the panel opens.
    bank.eventRecord().updateFirstRow({{"Art_cab", "mod/cab1.jpg"},
                                       {"Art_capa", "mod/IMG_CAPA_20/Capa1.jpg"},
                                       {"Art_borda", "mod/borda2.jpg"}});
    testsupport::MessageRecorder messages;
    StandardModelsPanel panel;
    panel.eventTable = &bank.eventRecord();
    panel.context = [&] { return contextFor(bank, prizes, chance, folder.path()); };
    // open() succeeds without a message when every stored art exists.
    QVERIFY(panel.open());
    QVERIFY(messages.messages.isEmpty());
    for (int c = 0; c < 3; ++c)
        QCOMPARE(panel.samplePage(c)->isHidden(), c != chance);
    QFrame* page = panel.samplePage(chance);
    QCOMPARE(page->pos(), QPoint(405, 15));
    // Each chance has its own list of picture labels: ten for single and double, fifteen for
    // triple. Labels beyond the prize count stay hidden.
    const QList<QLabel*>& all = chance == 2 ? panel.img_p_c3 : chance == 1 ? panel.img_p_c2 : panel.img_p;
    QCOMPARE(int(all.size()), chance == 2 ? 15 : 10);
    QList<QLabel*> shown;
    for (QLabel* picture : all) {
        if (!picture->isHidden())
            shown << picture;
    }
    QCOMPARE(int(shown.size()), pictures);
    for (QLabel* picture : shown) {
        QCOMPARE(picture->parentWidget(), page);
        QVERIFY(!picture->pixmap().isNull());
        // Every visible picture must sit wholly inside its sample page.
        QVERIFY(page->rect().contains(picture->geometry()));
        if (tripleSize.isValid())
            QCOMPARE(picture->size(), tripleSize);
    }
    QLabel* header = chance == 2 ? panel.img_artcab_C3 : chance == 1 ? panel.img_artcab_C2 : panel.img_artcab;
    QLabel* border = chance == 2 ? panel.Img_borda_C3 : chance == 1 ? panel.Img_borda_C2 : panel.Img_borda;
    QVERIFY(!header->pixmap().isNull());
    QVERIFY(!border->pixmap().isNull());
    // Cover 0 takes the cover off the print and off every picture of the sample.
    panel.Image17Click();
    QCOMPARE(panel.LBL_NUM_ARTCAPA->text(), QStringLiteral("0"));
    // Button4Click saves the cover choice. Saving 0 removes the cover from the print and clears
    // every picture's pixmap, while the same labels stay visible.
    panel.Button4Click();
    QVERIFY(messages.texts().contains(QStringLiteral("A Capa será retirada da impressão!")));
    for (QLabel* picture : all)
        QVERIFY(picture->pixmap().isNull());
    QCOMPARE(int(std::count_if(all.begin(), all.end(), [](QLabel* p) { return !p->isHidden(); })), pictures);
}

// QTEST_MAIN defines main(), which runs every private slot. Slot bodies defined after it still
// compile, because the class declaration already names them.
QTEST_MAIN(TestStandardModelsPanel)
void TestStandardModelsPanel::printModuleTakesTheFolderArts_data()
{
    QTest::addColumn<bool>("printModule");
    QTest::addColumn<QSize>("coverPrinted"); // 0x0: none
    QTest::addColumn<QSize>("borderPrinted");
    QTest::addColumn<int>("questions"); // "Deseja imprimir sem essa(s) Art(s)?"
    // In the print module, the folder's Capa.jpg and BORDA.JPG stand in for the missing arts, and
    // no question is asked. In the main program nothing prints in those slots and one question is
    // asked.
    QTest::newRow("print module") << true << QSize(213, 201) << QSize(60, 30) << 0;
    QTest::newRow("main program") << false << QSize(0, 0) << QSize(0, 0) << 1;
}

// The event record names arts of the main program's computer that are not here; the
// print module prints the cover and the border the transfer copied into its folder
// (Capa.jpg, Borda.jpg, in any case), the main program asks whether to print without them.
void TestStandardModelsPanel::printModuleTakesTheFolderArts()
{
    QFETCH(bool, printModule);
    QFETCH(QSize, coverPrinted);
    QFETCH(QSize, borderPrinted);
    QFETCH(int, questions);
    fixture::Bank bank(20);
    addPreparedCards(bank, 5);
    QTemporaryDir folder;
    QImage cover(213, 201, QImage::Format_RGB32);
    cover.fill(Qt::red);
    QVERIFY(cover.save(folder.filePath(QStringLiteral("Capa.jpg"))));
    QImage border(60, 30, QImage::Format_RGB32);
    border.fill(Qt::blue);
    QVERIFY(border.save(folder.filePath(QStringLiteral("BORDA.JPG"))));
    auto context = contextFor(bank, QStringLiteral("1"), 0, folder.path());
    // Absolute paths that do not exist in the temporary setup, so the stored arts cannot be
    // loaded.
    context.eventRow.insert(QStringLiteral("Art_capa"),
                            QStringLiteral("C:/Valtremonia/mod/IMG_CAPA_20/Capa9.jpg"));
    context.eventRow.insert(QStringLiteral("Art_borda"), QStringLiteral("C:/Valtremonia/mod/borda4.jpg"));
    // The print-module flag is process-wide. The scope guard puts it back to false even when a
    // failed check returns from the slot early.
    platform::setPrintModule(printModule);
    const auto reset = qScopeGuard([] { platform::setPrintModule(false); });
    testsupport::MessageRecorder messages;
    // The queued answer says yes to the missing-arts question, so the main-program case still
    // prints.
    messages.answers << true; // print without the arts
    PreviewCatcher previews;
    QVERIFY(printFourInOne(context, FourInOneSheet::WithArt, true));
    QCOMPARE(messages.messages.size(), questions);
    const auto& page = previews.reports.first().pages.first();
    // The size of the picture printed in a slot, 0x0 for none.
    auto printed = [&page](const char* slot) {
        const auto items = page.itemsNamed(QLatin1String(slot));
        return items.isEmpty() ? QSize(0, 0) : items.first()->image.size();
    };
    QCOMPARE(printed("IMG_QR1"), coverPrinted);
    // The border is fitted to the mini card's frame: the folder's blue picture, or none.
    const auto borders = page.itemsNamed(QLatin1String("IMG_BORDA_MINI_1"));
    const QImage printedBorder = borders.isEmpty() ? QImage() : borders.first()->image;
    // A border must be present exactly when one is expected. Its size is not compared, because it
    // is fitted to the frame.
    QCOMPARE(!printedBorder.isNull(), !borderPrinted.isEmpty());
    if (!printedBorder.isNull()) {
        // JPEG compression shifts the colours a little, so the middle pixel is tested for strong
        // blue and weak red rather than an exact value. Its hex value is printed on failure.
        const QRgb middle = printedBorder.pixel(printedBorder.width() / 2, printedBorder.height() / 2);
        QVERIFY2(qBlue(middle) > 200 && qRed(middle) < 60, qPrintable(QString::number(middle, 16)));
    }
}

#include "tst_standardmodelspanel.moc"
