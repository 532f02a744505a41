/*
 * Checks the free-layout card printer of the five print forms (the 20, 25, 24, 15 and 10 number
 * models) against a designed layout that the helpers below build in code. Each test makes a
 * FreeLayoutPrinter for one model's FreeFormConfig and builds a PrintRequest whose row callback
 * returns a designed LayoutRow for each prize and set. It calls Exibir_quadros to switch frames
 * on, then Imprimir_cart to lay out the band and prepare pages from made-up cards. The printer's
 * report members keep what a run set, so a later run in the same test sees the earlier layout
 * unless resetToDesign is called. The read-back tests write a PDF and check it with pdfinfo,
 * zbarimg and pdftotext.
 */
#include "common/cardtable.h"
#include "common/layoutrow.h"
#include "common/usererror.h"
#include "printing/freeprint.h"
#include "report/output.h"
#include "report/outsidetools.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace printing;
using common::LayoutRow;
using common::LayoutRowKey;

namespace {

// A designed page: every block's grid 50 px apart, the card-level elements of the first
// row in fixed places.
LayoutRow blockRow(const LayoutRowKey& key)
{
    // Every value is a plain pixel place or size, so the geometry tests can predict element
    // positions from this row alone. Prize and set move only the grid, so card-level elements land
    // on the same spot for every key.
    LayoutRow row;
    row.key = key;
    row.fonte = 18;
    row.cor = 0x0000FF; // red
    // The shift spreads the prizes over the page. Prize 1 of C0 or C1 gives 0, prize 2 gives 230
    // and prize 3 gives 460, and a C2 row adds 5. So frame 3 of a two-chance request, prize 1 of
    // C2, sits 5 px right of frame 1.
    const int shift = (key.premio - 1) * 230 + (key.conjPr == QLatin1String("C2") ? 5 : 0);
    for (int c = 0; c < 5; ++c)
        row.col[c] = 40 + c * 40 + (shift % 460);
    for (int r = 0; r < 5; ++r)
        row.linha[r] = 200 + r * 36 + (shift / 460) * 200;
    row.posColMod2 = 30;
    // The one-line arrangement's row depends on the prize: 190 for prize 1, 230 for prize 2. Cells
    // print 5 below it, which is why oneCardGeometry expects 195 for frame 3.
    row.posLinMod2 = 150 + key.premio * 40;
    row.dlMod2 = 34;
    row.cabCol = 100;
    row.cabLin = 40;
    row.rodCol = 120;
    row.rodLin = 700;
    row.tfonte = 22;
    row.tfonte2 = 16;
    row.corCr = 0xFF0000; // blue
    // With "S" the tests expect QRL_TotalPrep to be switched on, at the size given below.
    row.usaTotalPrep = QStringLiteral("S");
    row.tamFontTotalPrep = 12;
    row.nbarra1 = 33;
    row.codbarra1Col = 400;
    row.codbarra1Lin = 40;
    row.nbarra2 = 25;
    row.codbarra2Col = 400;
    row.codbarra2Lin = 640;
    // With "Q" the tests expect the QR element QRDB_QRC1 on and the text code QRDB_CS off.
    // oneCardGeometry switches to "C" to see the reverse.
    row.tipoSeg = QStringLiteral("Q");
    row.qrvCsCol = 560;
    row.qrvCsLin = 30;
    row.tamQrv = 85;
    row.tamFonteCs = 11;
    // The tests expect the authentication field at (327, 106) and its caption at (300, 106), both
    // 6 below this line.
    row.autDigCol = 300;
    row.autDigLin = 100;
    row.tipoLinha = 1;
    // posCT is the conference line's top and posLL its left. With dl 30 the tests expect L_Am at
    // (40 + (m - 1) * 30, 1005).
    row.posCT = 1000;
    row.posLL = 40;
    row.dl = 30;
    row.fonteConf = 12;
    return row;
}

// Builds a request that passes the printer's checks for the given model, format, chance index and
// prize count. Tests then change single fields of the result to reach other cases.
designer::PrintRequest request(int model, const QString& format, int chance, int premios,
                               bool twoPerSheet = false, int disposition = 0)
{
    designer::PrintRequest r;
    r.modelNumbers = model;
    r.choice.chance = chance;
    r.choice.format = format;
    r.choice.disposition = disposition;
    // The card total fills the zeros of totalCaption: "/0000" with "20" is expected to print as
    // "/0020".
    r.choice.totalCart = QStringLiteral("20");
    r.formato = format;
    r.totalPremios = premios;
    // There is one frame per prize per chance. Chance 0 with 2 prizes gives 2 frames and chance 1
    // with 2 prizes gives 4. Chance 0 with 7 prizes, or chance 2 with 3 prizes, gives 7 or 9
    // frames, which the refusals test expects to be turned down.
    r.numQuadros = premios * (chance + 1);
    r.twoPerSheet = twoPerSheet;
    r.modoConjNumero = QStringLiteral("Bloco");
    r.conjuntoAtual = QStringLiteral("CONJ_1");
    // The total label's place and colour. The tests expect it at x 375 one per sheet and x 380 two
    // per sheet, in this colour.
    r.cartelaCab = QRect(300, 34, 80, 40);
    r.cartelaCabColor = Qt::darkGreen;
    r.totalCaption = QStringLiteral("/0000");
    r.autVisible = true;
    r.autCaption = QStringLiteral("Aut.Digital");
    // The default callback returns a designed row for every key. Tests that need a missing or
    // changed row swap in their own lambda.
    r.row = [](const LayoutRowKey& key) -> std::optional<LayoutRow> { return blockRow(key); };
    return r;
}

// A card of `numbers` numbers per grid, column-major, every column within its range.
// All five models' forms are run through the same tables of cases.
const int kModels[] = {20, 25, 24, 15, 10};

// Builds one card row holding its number, bar-code text, QR text and authentication text, plus
// three grids of numbers for each of the model's numbers.
QVariantMap card(int n, int numbers)
{
    QVariantMap row;
    row.insert(QStringLiteral("Cartela"), n);
    row.insert(QStringLiteral("Cod_barra"), common::cardtable::codBarra(n));
    // The number is zero-filled to six digits, so card 3 gets "CS000003X". The QR read-back
    // compares against this text.
    row.insert(QStringLiteral("QRV"), QStringLiteral("CS%1X").arg(n, 6, 10, QLatin1Char('0')));
    row.insert(QStringLiteral("AutDigital"), QStringLiteral("AD%1").arg(n));
    const FreeFormConfig& config = FreeFormConfig::of(numbers);
    // The 10-number model's columns span 12 numbers and the others span 15. A value is span *
    // column + 1 + 2 * row, plus 0 or 1. For example, span 15, column 2, row 4 of card 1, grid 1
    // gives 30 + 1 + 8 + 0 = 39, inside 31 to 45.
    const int span = numbers == 10 ? 12 : 15;
    for (int m = 1; m <= numbers; ++m) {
        const int c = config.place(m).column;
        const int r = config.place(m).row;
        // For odd cards, (n + g) % 2 adds 1 on grid 2 and not on grids 1 and 3; even cards get the
        // reverse. This keeps neighbouring grids, and the same grid on neighbouring cards, from
        // holding equal numbers.
        for (int g = 1; g <= 3; ++g)
            row.insert(common::CardModel::slotField(m, g), span * c + 1 + r * 2 + (n + g) % 2 + (g - 1) * 0);
    }
    return row;
}

// Returns cards first to last, inclusive and in order. The read-back tests rely on this order to
// match page p to card p + 1.
report::RowDataSet cards(int first, int last, int numbers)
{
    report::RowDataSet set;
    for (int n = first; n <= last; ++n)
        set.append(card(n, numbers));
    return set;
}

// Returns the first item of that name on the page, or null when none is printed. Callers that
// dereference the result expect the item to be there.
const report::DrawItem* itemOn(const report::PreparedPage& page, const QString& name)
{
    const auto items = page.itemsNamed(name);
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

class TestFreePrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pageModeRule_data();
    void pageModeRule();
    void frameSwitch_data();
    void frameSwitch();
    void walkMapping_data();
    void walkMapping();
    void oneCardGeometry_data();
    void oneCardGeometry();
    void twoAndThreePerSheetPositions_data();
    void twoAndThreePerSheetPositions();
    void totalLabelAdjustment_data();
    void totalLabelAdjustment();
    void freeCentre_data();
    void freeCentre();
    void pageSetUpEveryRun_data();
    void pageSetUpEveryRun();
    void refusals_data();
    void refusals();
    void imageModeAndTwoDigits();
    void conferenceLineSpacingWhole();
    void fivePagesReadBack_data();
    void fivePagesReadBack();
    void threePerSheetReadBack_data();
    void threePerSheetReadBack();
    void twoPerSheetReadBack_data();
    void twoPerSheetReadBack();
};

// Each row gives a model, the two-per-sheet flag and a format, plus the page mode the printer must
// choose or -1 where printing must be refused.
void TestFreePrint::pageModeRule_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("mode"); // -1: the print is refused
    // Modes are carried as ints so that one table column can hold both the enum values and -1.
    const int one = int(PageMode::OnePerSheet), two = int(PageMode::TwoPerSheet),
              three = int(PageMode::ThreePerSheet), none = int(PageMode::None), refused = -1;
    for (int model : kModels) {
        // 75x24 is the one model where the flag alone decides. A4 and A5 give two per sheet with
        // the flag and one per sheet without it, and "P3" is refused either way.
        if (model == 24) {
            // 75x24 follows the flag alone and has no three per sheet.
            QTest::addRow("%d A4", model) << model << false << "A4" << one;
            QTest::addRow("%d A5", model) << model << false << "A5" << one;
            QTest::addRow("%d P3", model) << model << false << "P3" << refused;
            QTest::addRow("%d flag A5", model) << model << true << "A5" << two;
            QTest::addRow("%d flag A4", model) << model << true << "A4" << two;
            QTest::addRow("%d flag P3", model) << model << true << "P3" << refused;
            QTest::addRow("%d other", model) << model << false << "a4" << one;
            continue;
        }
        // The 10-number model has no three per sheet, so "P3" gives it no mode, not a refusal.
        const int p3 = model == 10 ? none : three;
        QTest::addRow("%d A4", model) << model << false << "A4" << one;
        QTest::addRow("%d A5", model) << model << false << "A5" << one;
        QTest::addRow("%d P3", model) << model << false << "P3" << p3;
        QTest::addRow("%d flag A5", model) << model << true << "A5" << two;
        // On these models, only "A5" gives two per sheet with the flag; "A4" with the flag gives
        // no mode.
        QTest::addRow("%d flag A4", model) << model << true << "A4" << none;
        // The flag with "P3" prints three per sheet on every form, in all three places.
        QTest::addRow("%d flag P3", model) << model << true << "P3" << p3;
        // The format is matched exactly: lower-case "a4" gives no mode here, but one per sheet on
        // 75x24.
        QTest::addRow("%d other", model) << model << false << "a4" << none;
    }
}

// For a valid mode, the test also checks that the printer really uses it. Frame 1's first cell
// must be switched on in that mode's report, and the prepared page must hold that cell once.
void TestFreePrint::pageModeRule()
{
    QFETCH(int, model);
    QFETCH(bool, flag);
    QFETCH(QString, format);
    QFETCH(int, mode);
    const FreeFormConfig& config = FreeFormConfig::of(model);
    FreeLayoutPrinter printer(config);
    designer::PrintRequest r = request(model, format, 0, 2, flag);
    // A refused case throws UserError from Imprimir_cart with the P3 format in its text, and the
    // mode is never asked for.
    if (mode < 0) {
        try {
            printer.Imprimir_cart(r, 2, cards(1, 1, model));
            QFAIL("the print was not refused");
        } catch (const common::UserError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("(formato P3)")), qPrintable(e.text()));
        }
        return;
    }
    QCOMPARE(int(pageMode(config, flag, format)), mode);

    // The band switched, the band laid out and the report previewed are the mode's.
    printer.Exibir_quadros(r, true, 2);
    // Two frames were switched on beforehand. In mode None the printer prepares no page at all.
    const report::PreparedReport prepared = printer.Imprimir_cart(r, 2, cards(1, 1, model));
    if (mode == int(PageMode::None)) {
        QVERIFY(prepared.pages.isEmpty());
        return;
    }
    // cellName(config, mode, frame, number) gives the element name of one number of one frame on
    // that mode's band.
    const QString first = cellName(config, PageMode(mode), 1, 1);
    QVERIFY(printer.reportOf(PageMode(mode))->element(first).enabled);
    QCOMPARE(prepared.pages.size(), 1);
    QCOMPARE(prepared.pages[0].itemsNamed(first).size(), 1);
}

// The one-card band holds 15 frames and the two- and three-per-sheet bands 6 each. Three per sheet
// is listed only for models that have it.
void TestFreePrint::frameSwitch_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("frames");
    for (int model : kModels) {
        QTest::addRow("%d one per sheet", model) << model << "A5" << false << 15;
        QTest::addRow("%d two per sheet", model) << model << "A5" << true << 6;
        if (FreeFormConfig::of(model).hasThreePerSheet)
            QTest::addRow("%d three per sheet", model) << model << "P3" << false << 6;
    }
}

// Checks that Exibir_quadros switches on no more frames than the band holds, and that it touches
// only the band of the request's mode.
void TestFreePrint::frameSwitch()
{
    QFETCH(int, model);
    QFETCH(QString, format);
    QFETCH(bool, flag);
    QFETCH(int, frames);
    const FreeFormConfig& config = FreeFormConfig::of(model);
    const PageMode mode = pageMode(config, flag, format);
    FreeLayoutPrinter printer(config);
    const designer::PrintRequest r = request(model, format, 0, 1, flag);
    // Counts a frame as on when the cell of its last number exists and is enabled. find guards
    // frames 7 to 15, which the six-frame bands lack.
    auto enabledFrames = [&] {
        int n = 0;
        for (int f = 1; f <= 15; ++f) {
            const QString name = cellName(config, mode, f, config.numbers);
            if (printer.reportOf(mode)->find(name) && printer.reportOf(mode)->element(name).enabled)
                ++n;
        }
        return n;
    };
    // Asking for 20 frames switches on only as many as the band has.
    printer.Exibir_quadros(r, true, 20);
    QCOMPARE(enabledFrames(), frames);
    // With false, a count of zero leaves the switched frames as they were, and a count of 15 turns
    // every one off.
    printer.Exibir_quadros(r, false, 0);
    QCOMPARE(enabledFrames(), frames);
    printer.Exibir_quadros(r, false, 15);
    QCOMPARE(enabledFrames(), 0);
    // The other bands are left alone.
    QVERIFY(!printer.QRP_IMPRI_POS2FOLHAS.element(cellName(config, PageMode::TwoPerSheet, 1, 1)).enabled ||
            mode == PageMode::TwoPerSheet);
}

// Frames are numbered across chances. With 5 prizes and two chances, frames 1 to 5 are prizes 1 to
// 5 of C1 and frame 6 starts C2 at prize 1. A single chance uses set C0.
void TestFreePrint::walkMapping_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("chanceIndex");
    QTest::addColumn<int>("premios");
    QTest::addColumn<int>("premio");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("suffix");
    // The suffix added to field names is empty for the first set and is the set's name for later
    // ones.
    QTest::newRow("single 15") << 15 << 0 << 15 << 15 << "C0"
                               << "";
    QTest::newRow("double first") << 3 << 1 << 5 << 3 << "C1"
                                  << "";
    QTest::newRow("double second") << 6 << 1 << 5 << 1 << "C2"
                                   << "C2";
    QTest::newRow("triple third") << 11 << 2 << 5 << 1 << "C3"
                                  << "C3";
    // With 2 prizes and three chances, frames 3 and 4 belong to C2 and frames 5 and 6 to C3. So
    // frame 4 is prize 2 of C2 and frame 5 is prize 1 of C3.
    QTest::newRow("triple P=2 frame 5") << 5 << 2 << 2 << 1 << "C3"
                                        << "C3";
    QTest::newRow("triple P=2 frame 4") << 4 << 2 << 2 << 2 << "C2"
                                        << "C2";
}

void TestFreePrint::walkMapping()
{
    QFETCH(int, frame);
    QFETCH(int, chanceIndex);
    QFETCH(int, premios);
    QFETCH(int, premio);
    QFETCH(QString, set);
    QFETCH(QString, suffix);
    const FrameSlot s = frameSlot(frame, chanceIndex, premios);
    QCOMPARE(s.premio, premio);
    QCOMPARE(s.conjPr, set);
    QCOMPARE(s.suffix, suffix);
}

void TestFreePrint::oneCardGeometry_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("arrangement");
    for (int model : kModels) {
        QTest::addRow("%d Bloco", model) << model << "Bloco";
        QTest::addRow("%d Linha", model) << model << "Linha";
    }
}

// Runs a two-chance, two-prize A4 request, which gives 4 frames, in both arrangements. It checks
// where each element of the one-card report ends up and which ones are switched on.
void TestFreePrint::oneCardGeometry()
{
    QFETCH(int, model);
    QFETCH(QString, arrangement);
    const FreeFormConfig& config = FreeFormConfig::of(model);
    FreeLayoutPrinter printer(config);
    designer::PrintRequest r = request(model, QStringLiteral("A4"), 1, 2);
    r.modoConjNumero = arrangement;
    printer.Exibir_quadros(r, true, r.numQuadros);
    printer.Imprimir_cart(r, r.numQuadros, cards(1, 1, model));
    // The checks read the report's own elements after the run, since Imprimir_cart leaves its
    // layout on QRP_IMPRI_POS.
    report::Report& rep = printer.QRP_IMPRI_POS;

    // Frame 3 is prize 1 of the second chance: its fields carry "C2", its row the "C2" set.
    const LayoutRow row3 = blockRow(LayoutRowKey::of(2, 1, QStringLiteral("A4"), 1, 2));
    // In blocks, each number follows the row's grid at its place's column and row. In a line,
    // numbers are dlMod2 apart from posColMod2, 5 below posLinMod2. For frame 3's row, a number at
    // column 0, row 0 goes to (45, 200) in blocks, and number 1 goes to (30, 195) in a line.
    for (int m = 1; m <= config.numbers; ++m) {
        const report::Element& cell = rep.element(cellName(config, PageMode::OnePerSheet, 3, m));
        QCOMPARE(cell.field, QStringLiteral("A%1C2").arg(m));
        QCOMPARE(cell.color, QColor(Qt::red));
        QCOMPARE(cell.font.pointSize(), 18);
        const QPointF expected =
            arrangement == QLatin1String("Bloco")
                ? QPointF(row3.col[config.place(m).column], row3.linha[config.place(m).row])
                : QPointF(row3.posColMod2 + (m - 1) * row3.dlMod2, row3.posLinMod2 + 5);
        QCOMPARE(cell.rect.topLeft(), expected);
    }
    // On this band the card-number heading goes 4 left of cabCol (96 for 100), while the footer
    // sits exactly at rodCol and rodLin.
    QCOMPARE(rep.element(QStringLiteral("DB_CART1")).rect.topLeft(), QPointF(96, 40));
    QCOMPARE(rep.element(QStringLiteral("DB_CART1")).color, QColor(Qt::blue));
    QCOMPARE(rep.element(QStringLiteral("DB_CART2")).rect.topLeft(), QPointF(120, 700));
    const report::Element& qr = rep.element(QStringLiteral("QRDB_QRC1"));
    QVERIFY(qr.enabled);
    QVERIFY(!rep.element(QStringLiteral("QRDB_CS")).enabled);
    // The QR code lands 3 left of qrvCsCol and 5 below qrvCsLin. Its width comes from tamQrv: 85
    // is expected to print at 23 mm and 72 at 19 mm.
    QCOMPARE(qr.rect.topLeft(), QPointF(557, 35));
    QCOMPARE(qRound(report::pxToMm(qr.rect.width())), 23);
    // The top bar code's height is nbarra1, and the bottom one's bar height is nbarra2.
    QCOMPARE(rep.element(QStringLiteral("cod_barra_cab")).rect.height(), 33.0);
    QCOMPARE(rep.element(QStringLiteral("cod_barra_rod")).barHeight, 25.0);
    QCOMPARE(rep.element(QStringLiteral("QRDB_AUT")).rect.topLeft(), QPointF(327, 106));
    QVERIFY(rep.element(QStringLiteral("QR_Aut")).enabled);
    QCOMPARE(rep.element(QStringLiteral("QR_Aut")).rect.topLeft(), QPointF(300, 106));
    const report::Element& total = rep.element(QStringLiteral("QRL_TotalPrep"));
    QVERIFY(total.enabled);
    QCOMPARE(total.text, QStringLiteral("/0020"));
    // The label is at x 375 on this band against 380 on the two-per-sheet band, and neither case
    // has a top adjustment.
    QCOMPARE(total.rect.topLeft(), QPointF(375, 40));
    QCOMPARE(total.color, QColor(Qt::darkGreen));
    // The conference line has one label per number, dl apart from posLL and 5 below posCT, each
    // bound to the number's plain field.
    for (int m = 1; m <= config.numbers; ++m) {
        const report::Element& e = rep.element(QStringLiteral("L_A%1").arg(m));
        QVERIFY(e.enabled);
        QCOMPARE(e.rect.topLeft(), QPointF(40 + (m - 1) * 30, 1005));
        QCOMPARE(e.field, QStringLiteral("A%1").arg(m));
    }

    // 72 gives 19 mm; the text code sits 6 below; a caption without "Aut" drops "AUT".
    r.row = [](const LayoutRowKey& key) -> std::optional<LayoutRow> {
        LayoutRow row = blockRow(key);
        row.tamQrv = 72;
        return row;
    };
    // Each Imprimir_cart lays out the band again from the row callback. Changing r.row between
    // runs therefore changes the elements of the same report.
    printer.Imprimir_cart(r, r.numQuadros, cards(1, 1, model));
    QCOMPARE(qRound(report::pxToMm(rep.element(QStringLiteral("QRDB_QRC1")).rect.width())), 19);
    r.row = [](const LayoutRowKey& key) -> std::optional<LayoutRow> {
        LayoutRow row = blockRow(key);
        row.tipoSeg = QStringLiteral("C");
        return row;
    };
    r.autCaption = QStringLiteral("Código");
    // With "C" the QR code is off and the text code goes to qrvCsCol, 6 below qrvCsLin. A caption
    // without "Aut" switches the caption off but keeps the authentication field.
    printer.Imprimir_cart(r, r.numQuadros, cards(1, 1, model));
    QVERIFY(!rep.element(QStringLiteral("QRDB_QRC1")).enabled);
    QCOMPARE(rep.element(QStringLiteral("QRDB_CS")).rect.topLeft(), QPointF(560, 36));
    QVERIFY(rep.element(QStringLiteral("QRDB_AUT")).enabled);
    QVERIFY(!rep.element(QStringLiteral("QR_Aut")).enabled);
}

void TestFreePrint::twoAndThreePerSheetPositions_data()
{
    QTest::addColumn<int>("model");
    for (int model : kModels)
        QTest::addRow("%d", model) << model;
}

// Checks the two-per-sheet band, whose element names carry the config's suffix, with three prizes.
// Then, for models that have it, it checks the three-per-sheet band with three chances of two
// prizes.
void TestFreePrint::twoAndThreePerSheetPositions()
{
    QFETCH(int, model);
    const FreeFormConfig& config = FreeFormConfig::of(model);
    const QString p2 = config.twoPerSheetSuffix;
    const QString last = QString::number(config.numbers);
    FreeLayoutPrinter printer(config);
    designer::PrintRequest two = request(model, QStringLiteral("A5"), 0, 3, true);
    two.ajusteTopoTotalPrep = 5; // used by no band but the one-card band
    printer.Exibir_quadros(two, true, 3);
    printer.Imprimir_cart(two, 3, cards(1, 2, model));
    report::Report& r2 = printer.QRP_IMPRI_POS2FOLHAS;
    // Two per sheet keeps cabCol as it is (100, not 96) and lifts the footer by 6 (694 for 700).
    // The total label stays at 380 even though the adjustment is 5.
    QCOMPARE(r2.element(QStringLiteral("DB_CART1") + p2).rect.topLeft(), QPointF(100, 40));
    QCOMPARE(r2.element(QStringLiteral("DB_CART2") + p2).rect.topLeft(), QPointF(120, 694));
    QCOMPARE(r2.element(QStringLiteral("QRL_TotalPrep") + p2).rect.topLeft(), QPointF(380, 40));
    // The designed colours print two per sheet as well.
    QCOMPARE(r2.element(QStringLiteral("P1_C1_A1") + p2).color, QColor(Qt::red));
    QCOMPARE(r2.element(QStringLiteral("DB_CART1") + p2).color, QColor(Qt::blue));
    // Three prizes switch on frames 1 to 3 and no others.
    QVERIFY(r2.element(QStringLiteral("P3_C1_A1") + p2).enabled);
    QVERIFY(!r2.element(QStringLiteral("P4_C1_A1") + p2).enabled);
    QVERIFY(r2.element(QStringLiteral("L_A") + last + p2).enabled);
    // The band has conference labels for the model's own numbers and none past them.
    QVERIFY(!r2.find(QStringLiteral("L_A%1").arg(config.numbers + 1) + p2));
    // The conference line's design size, before any layout sets it.
    QCOMPARE(designTwoPerSheet(config).element(QStringLiteral("L_A1") + p2).font.pointSizeF(),
             config.conferenceFontTwo);
    QCOMPARE(designOnePerSheet(config).element(QStringLiteral("L_A1")).font.pointSizeF(),
             config.conferenceFontOne);
    if (!config.hasThreePerSheet)
        return;

    // Chance index 2 with 2 prizes gives 6 frames, the band's full count.
    designer::PrintRequest three = request(model, QStringLiteral("P3"), 2, 2);
    three.ajusteTopoTotalPrep = 5;
    printer.Exibir_quadros(three, true, 6);
    printer.Imprimir_cart(three, 6, cards(1, 3, model));
    report::Report& r3 = printer.QRP_IMPRI_POS3P;
    const QString lastCell = printing::cellName(config, PageMode::ThreePerSheet, 6, config.numbers);
    QCOMPARE(r3.element(QStringLiteral("DB_CART1_3P")).rect.topLeft(), QPointF(96, 40));
    QCOMPARE(r3.element(QStringLiteral("DB_CART2_3P")).rect.topLeft(), QPointF(120, 700));
    QCOMPARE(r3.element(QStringLiteral("QRL_TotalPrep_3P")).rect.topLeft(), QPointF(375, 40));
    // On this band the first chance's cells have no "DT" in their names and take the plain fields.
    // Cells with "DT" take the C2 and C3 fields, and frame 6's last cell is P3_DT, bound to a C3
    // field.
    QCOMPARE(r3.element(QStringLiteral("P1_C1_A1_3P")).field, QStringLiteral("A1"));
    QCOMPARE(r3.element(QStringLiteral("P1_DT_C1_A1_3P")).field, QStringLiteral("A1C2"));
    QCOMPARE(r3.element(QStringLiteral("P2_DT_C1_A1_3P")).field, QStringLiteral("A1C3"));
    QCOMPARE(lastCell, QStringLiteral("P3_DT_C5_A%1_3P").arg(config.numbers));
    QCOMPARE(r3.element(lastCell).field, QStringLiteral("A%1C3").arg(config.numbers));
    // The band prints three cards across the page (3 columns), with no conference line and no top
    // margin.
    QVERIFY(!r3.find(QStringLiteral("L_A1_3P")));
    QCOMPARE(r3.columns, 3);
    QCOMPARE(r3.margins.top, 0.0);
}

// 75x25's one-card total label stands the designer's adjustment below the top card number;
// 75x20 and the other bands take none.
void TestFreePrint::totalLabelAdjustment_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("adjustment");
    QTest::addColumn<double>("top");
    // The other rows read 40, the heading's designed top, as the adjustment is not applied to
    // them.
    QTest::newRow("75x25, 0") << 25 << 0 << 40.0;
    QTest::newRow("75x25, 5") << 25 << 5 << 45.0;
    QTest::newRow("75x24, 5") << 24 << 5 << 40.0;
    QTest::newRow("75x20, 5") << 20 << 5 << 40.0;
}

// Reads the label from the prepared page rather than the report, so the offset is checked as
// printed.
void TestFreePrint::totalLabelAdjustment()
{
    QFETCH(int, model);
    QFETCH(int, adjustment);
    QFETCH(double, top);
    FreeLayoutPrinter printer(FreeFormConfig::of(model));
    designer::PrintRequest r = request(model, QStringLiteral("A4"), 0, 1);
    r.ajusteTopoTotalPrep = adjustment;
    const report::PreparedReport prepared = printer.Imprimir_cart(r, 1, cards(1, 1, model));
    QCOMPARE(itemOn(prepared.pages[0], QStringLiteral("QRL_TotalPrep"))->rect.top(), top);
    QCOMPARE(itemOn(prepared.pages[0], QStringLiteral("QRL_TotalPrep"))->text, QStringLiteral("/0020"));
}

// 75x24: column 3 holds numbers 11, 12, 13 and 14 on rows 1, 2, 4 and 5; the centre stays
// empty; in one line the 24 numbers follow each other at the same step.
void TestFreePrint::freeCentre_data()
{
    QTest::addColumn<bool>("twoPerSheet");
    QTest::newRow("one per sheet") << false;
    QTest::newRow("two per sheet") << true;
}

void TestFreePrint::freeCentre()
{
    QFETCH(bool, twoPerSheet);
    const FreeFormConfig& config = FreeFormConfig::of(24);
    const PageMode mode = twoPerSheet ? PageMode::TwoPerSheet : PageMode::OnePerSheet;
    FreeLayoutPrinter printer(config);
    designer::PrintRequest r = request(24, QStringLiteral("A5"), 0, 1, twoPerSheet);
    printer.Exibir_quadros(r, true, 1);
    report::PreparedReport prepared = printer.Imprimir_cart(r, 1, cards(1, 1, 24));
    const LayoutRow row = blockRow(LayoutRowKey::of(1, 1, QStringLiteral("A5"), 0, 1));
    const QString sfx = twoPerSheet ? QStringLiteral("_P2") : QString();
    // The 24 numbers fill 25 places, so frame 1 gets no cell for the centre.
    QCOMPARE(printing::frameCells(config, mode, 1).size(), 24);
    const QList<QPair<int, QPointF>> column3 = {{11, QPointF(row.col[2], row.linha[0])},
                                                {12, QPointF(row.col[2], row.linha[1])},
                                                {13, QPointF(row.col[2], row.linha[3])},
                                                {14, QPointF(row.col[2], row.linha[4])}};
    for (const auto& [m, at] : column3) {
        const report::DrawItem* cell = itemOn(prepared.pages[0], QStringLiteral("P1_C3_A%1").arg(m) + sfx);
        QVERIFY(cell);
        QCOMPARE(cell->rect.topLeft(), at);
    }
    QCOMPARE(itemOn(prepared.pages[0], QStringLiteral("P1_C4_A15") + sfx)->rect.topLeft(),
             QPointF(row.col[3], row.linha[0]));
    QCOMPARE(itemOn(prepared.pages[0], QStringLiteral("P1_C5_A24") + sfx)->rect.topLeft(),
             QPointF(row.col[4], row.linha[4]));
    // The centre is where a number at column index 2, row index 2 would start, and no item on the
    // page may start there. Only the top-left corner is compared.
    const QRectF centre(QPointF(row.col[2], row.linha[2]), QSizeF(36, 33));
    for (const report::DrawItem& item : prepared.pages[0].items)
        QVERIFY2(item.rect.topLeft() != centre.topLeft(), qPrintable(item.name));

    // One line of 24 numbers 20 apart fits the A5 page.
    r.modoConjNumero = QStringLiteral("Linha");
    // With dlMod2 set to 20, the line runs from x 30 for number 1 to x 490 for number 24.
    r.row = [](const LayoutRowKey& key) -> std::optional<LayoutRow> {
        LayoutRow row = blockRow(key);
        row.dlMod2 = 20;
        return row;
    };
    prepared = printer.Imprimir_cart(r, 1, cards(1, 1, 24));
    for (int m = 1; m <= 24; ++m) {
        const report::DrawItem* cell = itemOn(prepared.pages[0], printing::cellName(config, mode, 1, m));
        QVERIFY(cell);
        QCOMPARE(cell->rect.topLeft(), QPointF(row.posColMod2 + (m - 1) * 20, row.posLinMod2 + 5));
    }
}

void TestFreePrint::pageSetUpEveryRun_data()
{
    QTest::addColumn<int>("model");
    for (int model : kModels)
        QTest::addRow("%d", model) << model;
}

// Each run first resets the printer to its design, so this checks that the page set-up is worked
// out again on every run. The last argument of request is the disposition, 0 or 1.
void TestFreePrint::pageSetUpEveryRun()
{
    QFETCH(int, model);
    const FreeFormConfig& config = FreeFormConfig::of(model);
    FreeLayoutPrinter printer(config);
    auto run = [&](const designer::PrintRequest& r) {
        printer.resetToDesign();
        printer.Exibir_quadros(r, true, r.numQuadros);
        return printer.Imprimir_cart(r, r.numQuadros, cards(1, 2, model));
    };
    // A5 landscape two per sheet: two landscape cards one above the other, portrait sheet.
    auto prepared = run(request(model, QStringLiteral("A5"), 0, 2, true, 1));
    QCOMPARE(printer.QRP_IMPRI_POS2FOLHAS.columns, 1);
    QCOMPARE(prepared.pages.size(), 1);
    QVERIFY(prepared.pages[0].sizePx.height() > prepared.pages[0].sizePx.width());
    QCOMPARE(printer.QRP_IMPRI_POS2FOLHAS.band(QStringLiteral("DetailBand2_A5_HOR"))->height, 560.0);
    // A portrait run after it gets the designed set-up back: two A5 bands side by side.
    prepared = run(request(model, QStringLiteral("A5"), 0, 2, true, 0));
    // 793 against the earlier 560 shows that the portrait run restores the band height rather than
    // keeping the landscape one.
    QCOMPARE(printer.QRP_IMPRI_POS2FOLHAS.columns, 2);
    QVERIFY(prepared.pages[0].sizePx.width() > prepared.pages[0].sizePx.height());
    QCOMPARE(printer.QRP_IMPRI_POS2FOLHAS.band(QStringLiteral("DetailBand2_A5_HOR"))->height, 793.0);
    // One per sheet: paper by format, orientation by disposition.
    run(request(model, QStringLiteral("A5"), 0, 2, false, 1));
    QCOMPARE(printer.QRP_IMPRI_POS.paper, report::Paper::A5);
    QCOMPARE(printer.QRP_IMPRI_POS.orientation, report::Orientation::Landscape);
    run(request(model, QStringLiteral("A4"), 0, 2, false, 0));
    QCOMPARE(printer.QRP_IMPRI_POS.paper, report::Paper::A4);
    QCOMPARE(printer.QRP_IMPRI_POS.orientation, report::Orientation::Portrait);
    if (!config.hasThreePerSheet)
        return;
    // Three per sheet: one landscape A4 page holds three cards.
    prepared = run(request(model, QStringLiteral("P3"), 0, 2, false, 0));
    QCOMPARE(prepared.pages.size(), 1);
    QVERIFY(prepared.pages[0].sizePx.width() > prepared.pages[0].sizePx.height());
}

// Each row gives a request and a fragment that the UserError text must contain. Every model is
// tried with too many two-per-sheet blocks, with two chances on two per sheet, and with a missing
// designed row.
void TestFreePrint::refusals_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<int>("chance");
    QTest::addColumn<int>("premios");
    QTest::addColumn<bool>("missingRow");
    QTest::addColumn<QString>("message");
    for (int model : kModels) {
        // Chance 0 with 7 prizes asks for 7 frames, one more than the 6 a two-per-sheet band
        // holds.
        QTest::addRow("%d two per sheet, 7 blocks", model)
            << model << "A5" << true << 0 << 7 << false << "no máximo 6";
        if (FreeFormConfig::of(model).hasThreePerSheet)
            QTest::addRow("%d three per sheet, 9 blocks", model)
                << model << "P3" << false << 2 << 3 << false << "no máximo 6";
        QTest::addRow("%d two per sheet, double chance", model)
            << model << "A5" << true << 1 << 2 << false << "Tradicional";
        // With chance 1 and 2 prizes, frame 4 is prize 2 of C2. The callback withholds that row,
        // so the message must name that prize and set.
        QTest::addRow("%d missing row", model)
            << model << "A4" << false << 1 << 2 << true << "prêmio 2 do conjunto C2";
    }
    QTest::newRow("75x24 P3") << 24 << "P3" << false << 0 << 2 << false << "(formato P3)";
}

void TestFreePrint::refusals()
{
    QFETCH(int, model);
    QFETCH(QString, format);
    QFETCH(bool, flag);
    QFETCH(int, chance);
    QFETCH(int, premios);
    QFETCH(bool, missingRow);
    QFETCH(QString, message);
    FreeLayoutPrinter printer(FreeFormConfig::of(model));
    designer::PrintRequest r = request(model, format, chance, premios, flag);
    // Only prize 2 of C2 gets no row, so the refusal comes from looking up that row and not from
    // another check.
    if (missingRow)
        r.row = [](const LayoutRowKey& key) -> std::optional<LayoutRow> {
            if (key.premio == 2 && key.conjPr == QLatin1String("C2"))
                return std::nullopt;
            return blockRow(key);
        };
    try {
        printer.Imprimir_cart(r, r.numQuadros, cards(1, 1, model));
        QFAIL("the print was not refused");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
}

// On the 75x20 form in image mode, a number below 10 prints with two digits, both in its cell and
// on the conference line.
void TestFreePrint::imageModeAndTwoDigits()
{
    FreeLayoutPrinter printer(FreeFormConfig::of(20));
    designer::PrintRequest r = request(20, QStringLiteral("A4"), 0, 1);
    r.imageMode = true;
    printer.Exibir_quadros(r, true, 1);
    report::RowDataSet set;
    QVariantMap c = card(3, 20);
    c.insert(QStringLiteral("A1"), 7);
    set.append(c);
    const report::PreparedReport prepared = printer.Imprimir_cart(r, 1, set);
    QCOMPARE(prepared.pages.size(), 1);
    QCOMPARE(itemOn(prepared.pages[0], QStringLiteral("P1_C1_A1"))->text, QStringLiteral("07"));
    QCOMPARE(itemOn(prepared.pages[0], QStringLiteral("L_A1"))->text, QStringLiteral("07"));
    // The title lines are on the one-card report, switched off until images need them.
    QVERIFY(!printer.QRP_IMPRI_POS.element(QStringLiteral("QRL_TIT_ZAP1")).enabled);
    QCOMPARE(printer.QRP_IMPRI_POS.element(QStringLiteral("QRL_TIT_ZAP2")).rect.left(), 0.0);
}

// A spacing and a font size of 300 are used as given, neither scaled nor capped. L_A2 sits 300
// right of L_A1 and uses a 300-point font.
void TestFreePrint::conferenceLineSpacingWhole()
{
    FreeLayoutPrinter printer(FreeFormConfig::of(20));
    designer::PrintRequest r = request(20, QStringLiteral("A4"), 0, 1);
    r.row = [](const LayoutRowKey& key) -> std::optional<LayoutRow> {
        LayoutRow row = blockRow(key);
        row.dl = 300;
        row.fonteConf = 300;
        return row;
    };
    printer.Imprimir_cart(r, 1, cards(1, 1, 20));
    const double l1 = printer.QRP_IMPRI_POS.element(QStringLiteral("L_A1")).rect.left();
    QCOMPARE(printer.QRP_IMPRI_POS.element(QStringLiteral("L_A2")).rect.left() - l1, 300.0);
    QCOMPARE(printer.QRP_IMPRI_POS.element(QStringLiteral("L_A2")).font.pointSize(), 300);
}

void TestFreePrint::fivePagesReadBack_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("20") << 20;
    QTest::newRow("25") << 25;
    QTest::newRow("24") << 24;
}

// Five cards, one per sheet on A4: five pages, every code read from its own place, the
// numbers read as text; on 75x24 the free centre stays blank.
void TestFreePrint::fivePagesReadBack()
{
    QFETCH(int, model);
    const FreeFormConfig& config = FreeFormConfig::of(model);
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("zbarimg");
    REQUIRE_TOOL("pdftotext");
    QTemporaryDir dir;
    FreeLayoutPrinter printer(config);
    designer::PrintRequest r = request(model, QStringLiteral("A4"), 0, 2);
    printer.Exibir_quadros(r, true, 2);
    const report::RowDataSet set = cards(1, 5, model);
    // Two frames per card and five cards give five A4 pages, one card on each.
    const report::PreparedReport prepared = printer.Imprimir_cart(r, 2, set);
    const QString pdf = dir.filePath(QStringLiteral("five.pdf"));
    QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
    const outside::PdfInfo info = outside::pdfInfo(pdf);
    QCOMPARE(info.pages, 5);
    // The page size is compared in points, within 2 of A4.
    QVERIFY(qAbs(info.pageSizePt.width() - outside::mmToPt(210)) < 2);
    QVERIFY(qAbs(info.pageSizePt.height() - outside::mmToPt(297)) < 2);
    // The PDF is rasterised at 300 dpi into one image per page, in page order.
    const QStringList pages = outside::rasterise(pdf, dir.path(), 300);
    QCOMPARE(pages.size(), 5);
    // The three codes of every page, each cut from its own place, read in one run.
    const QStringList names = {QStringLiteral("cod_barra_cab"), QStringLiteral("cod_barra_rod"),
                               QStringLiteral("QRDB_QRC1")};
    // Regions are queued in page order, three per page. So the result for page p, code n is read[p
    // * 3 + n], where 0 and 1 are the bar codes and 2 is the QR code.
    QList<outside::RegionOnPage> regions;
    for (int p = 0; p < 5; ++p)
        for (const QString& name : names)
            regions.append({pages[p], itemOn(prepared.pages[p], name)->rect});
    const QList<QStringList> read = outside::decodeRegions(regions, dir.path());
    for (int p = 0; p < 5; ++p) {
        const QString number = common::cardtable::codBarra(p + 1);
        for (int n = 0; n < 2; ++n) {
            const QStringList& codes = read[p * 3 + n];
            // zbarimg reports interleaved 2 of 5 bar codes with the "I2/5:" prefix. contains
            // allows extra reads from the same cut.
            QVERIFY2(codes.contains(QStringLiteral("I2/5:") + number), qPrintable(codes.join(',')));
        }
        QCOMPARE(read[p * 3 + 2], QStringList{QStringLiteral("QR-Code:") +
                                              set.rows()[p].value(QStringLiteral("QRV")).toString()});
        const outside::ToolResult text = outside::run(
            QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(p + 1), QStringLiteral("-l"),
                                          QString::number(p + 1), pdf, QStringLiteral("-")});
        const QStringList words = text.out.simplified().split(QLatin1Char(' '));
        for (int m = 1; m <= config.numbers; ++m) {
            // The first five numbers are shown with two digits and the rest as they are. Each must
            // appear at least twice in the page's text.
            const QString shown =
                report::displayText(set.rows()[p].value(QStringLiteral("A%1").arg(m)), m <= 5 ? 2 : 0);
            QVERIFY2(words.count(shown) >= 2, qPrintable(shown)); // both blocks and the conference line
        }
        QVERIFY(words.contains(number));
        // Only a model with a free centre gets this check on the raster.
        if (config.freeCentre) {
            // Nothing is printed in the centre of either block.
            const QImage raster(pages[p]);
            for (int k = 1; k <= 2; ++k) {
                // The centre of each of the two blocks is taken from its designed row.
                const LayoutRow row = blockRow(LayoutRowKey::of(2, k, QStringLiteral("A4"), 0, 1));
                // The centre is scaled from 96 px to the 300 dpi raster, then shrunk by 3 px on
                // each side so the edges of neighbouring cells do not count. A grey level above
                // 240 counts as blank.
                const QRect centre =
                    QRectF(QPointF(row.col[2], row.linha[2]) * 300 / 96, QSizeF(36, 33) * 300 / 96)
                        .toRect()
                        .adjusted(3, 3, -3, -3);
                for (int y = centre.top(); y <= centre.bottom(); ++y)
                    for (int x = centre.left(); x <= centre.right(); ++x)
                        QVERIFY2(qGray(raster.pixel(x, y)) > 240,
                                 qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }
    // A page of it to look at.
    QVERIFY(
        testsupport::keepPicture(report::renderPage(prepared.pages[0]), QStringLiteral("one%1").arg(model)));
}

void TestFreePrint::threePerSheetReadBack_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("20") << 20;
    QTest::newRow("25") << 25;
}

// Puts three cards on one landscape A4 page. The row callback narrows the design so each card's
// codes lie within its own third.
void TestFreePrint::threePerSheetReadBack()
{
    QFETCH(int, model);
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("zbarimg");
    QTemporaryDir dir;
    FreeLayoutPrinter printer(FreeFormConfig::of(model));
    designer::PrintRequest r = request(model, QStringLiteral("P3"), 0, 2);
    r.row = [](const LayoutRowKey& key) -> std::optional<LayoutRow> {
        LayoutRow row = blockRow(key);
        // A narrow card: everything within the third of the page.
        for (int c = 0; c < 5; ++c)
            row.col[c] = 60 + c * 45;
        for (int l = 0; l < 5; ++l)
            row.linha[l] = 200 + (key.premio - 1) * 250 + l * 40;
        row.codbarra1Col = 200;
        row.codbarra2Col = 60;
        row.codbarra2Lin = 720;
        row.qrvCsCol = 250;
        row.qrvCsLin = 60;
        row.cabCol = 60;
        row.rodCol = 160;
        return row;
    };
    printer.Exibir_quadros(r, true, 2);
    const report::RowDataSet set = cards(1, 3, model);
    const report::PreparedReport prepared = printer.Imprimir_cart(r, 2, set);
    const QString pdf = dir.filePath(QStringLiteral("three.pdf"));
    QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
    const outside::PdfInfo info = outside::pdfInfo(pdf);
    QCOMPARE(info.pages, 1);
    QVERIFY(qAbs(info.pageSizePt.width() - outside::mmToPt(297)) < 2);
    QVERIFY(qAbs(info.pageSizePt.height() - outside::mmToPt(210)) < 2);
    const QStringList pages = outside::rasterise(pdf, dir.path(), 300);
    // The page holds one top bar code and one QR code per card, three of each, in card order.
    const auto tops = prepared.pages[0].itemsNamed(QStringLiteral("cod_barra_cab_3P"));
    const auto qrs = prepared.pages[0].itemsNamed(QStringLiteral("QRDB_QRC1_3P"));
    QCOMPARE(tops.size(), 3);
    QCOMPARE(qrs.size(), 3);
    QList<outside::RegionOnPage> regions;
    // Regions alternate bar code and QR code per card, so read[2 * i] and read[2 * i + 1] belong
    // to card i + 1. The exact comparisons require each cut to read only its own code.
    for (int i = 0; i < 3; ++i)
        regions << outside::RegionOnPage{pages[0], tops[i]->rect}
                << outside::RegionOnPage{pages[0], qrs[i]->rect};
    const QList<QStringList> read = outside::decodeRegions(regions, dir.path());
    for (int i = 0; i < 3; ++i) {
        const QStringList& codes = read[2 * i];
        QCOMPARE(codes, QStringList{QStringLiteral("I2/5:") + common::cardtable::codBarra(i + 1)});
        const QStringList& qr = read[2 * i + 1];
        QCOMPARE(qr, QStringList{QStringLiteral("QR-Code:") +
                                 set.rows()[i].value(QStringLiteral("QRV")).toString()});
    }
    QVERIFY(testsupport::keepPicture(report::renderPage(prepared.pages[0]),
                                     QStringLiteral("three%1").arg(model)));
}

void TestFreePrint::twoPerSheetReadBack_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("disposition");
    QTest::newRow("10 portrait") << 10 << 0;
    QTest::newRow("10 landscape") << 10 << 1;
    QTest::newRow("25 portrait") << 25 << 0;
    QTest::newRow("25 landscape") << 25 << 1;
    QTest::newRow("24 portrait") << 24 << 0;
    QTest::newRow("24 landscape") << 24 << 1;
}

// Four cards, two per sheet with one frame each, give two A4 pages of two cards. The row callback
// pulls the bottom bar code, footer, QR code, top bar code and conference line in toward the top
// left of the card.
void TestFreePrint::twoPerSheetReadBack()
{
    QFETCH(int, model);
    QFETCH(int, disposition);
    const QString p2 = FreeFormConfig::of(model).twoPerSheetSuffix;
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("zbarimg");
    QTemporaryDir dir;
    FreeLayoutPrinter printer(FreeFormConfig::of(model));
    designer::PrintRequest r = request(model, QStringLiteral("A5"), 0, 1, true, disposition);
    r.cartelaCab = QRect(100, 34, 80, 40); // the total label clear of the QR code
    r.row = [](const LayoutRowKey& key) -> std::optional<LayoutRow> {
        LayoutRow row = blockRow(key);
        row.codbarra2Lin = 300;
        row.rodLin = 420;
        row.qrvCsCol = 380;
        row.codbarra1Col = 260;
        row.posCT = 380;
        return row;
    };
    printer.Exibir_quadros(r, true, 1);
    const report::RowDataSet set = cards(1, 4, model);
    const report::PreparedReport prepared = printer.Imprimir_cart(r, 1, set);
    const QString pdf = dir.filePath(QStringLiteral("two.pdf"));
    QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
    const outside::PdfInfo info = outside::pdfInfo(pdf);
    QCOMPARE(info.pages, 2);
    // A4: two portrait cards side by side on a landscape sheet, or two landscape cards one
    // above the other on a portrait sheet.
    const QSizeF a4(outside::mmToPt(210), outside::mmToPt(297));
    // Disposition 1 is the landscape card, two of which stack on a portrait sheet. Disposition 0
    // puts two portrait cards side by side on a landscape sheet.
    const QSizeF sheet = disposition == 1 ? a4 : a4.transposed();
    QVERIFY(qAbs(info.pageSizePt.width() - sheet.width()) < 2);
    QVERIFY(qAbs(info.pageSizePt.height() - sheet.height()) < 2);
    const QStringList pages = outside::rasterise(pdf, dir.path(), 300);
    QCOMPARE(pages.size(), 2);
    QList<outside::RegionOnPage> regions;
    for (int p = 0; p < 2; ++p) {
        const auto tops = prepared.pages[p].itemsNamed(QStringLiteral("cod_barra_cab") + p2);
        const auto qrs = prepared.pages[p].itemsNamed(QStringLiteral("QRDB_QRC1") + p2);
        QCOMPARE(tops.size(), 2);
        QCOMPARE(qrs.size(), 2);
        for (int i = 0; i < 2; ++i)
            regions << outside::RegionOnPage{pages[p], tops[i]->rect}
                    << outside::RegionOnPage{pages[p], qrs[i]->rect};
    }
    const QList<QStringList> read = outside::decodeRegions(regions, dir.path());
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < 2; ++i) {
            // The card in place i of page p is n = 2p + i + 1, and its codes were queued at 2(n -
            // 1) and 2(n - 1) + 1. For example, page 1, place 0 is card 3, read at 4 and 5.
            const int n = 2 * p + i + 1;
            QCOMPARE(read[2 * (n - 1)],
                     QStringList{QStringLiteral("I2/5:") + common::cardtable::codBarra(n)});
            QCOMPARE(read[2 * (n - 1) + 1],
                     QStringList{QStringLiteral("QR-Code:") +
                                 set.rows()[n - 1].value(QStringLiteral("QRV")).toString()});
        }
    }
    QVERIFY(testsupport::keepPicture(report::renderPage(prepared.pages[0]),
                                     QStringLiteral("two%1-%2").arg(model).arg(disposition)));
}

QTEST_MAIN(TestFreePrint)
#include "tst_freeprint.moc"
