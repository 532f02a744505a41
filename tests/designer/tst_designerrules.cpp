/*
 * Checks the designer's pure rules with data-driven Qt tests. It covers how prize codes map to
 * prize numbers, blocks and chance sets, the order codes are walked in, and how the fifteen prize
 * buttons look. It also covers how stored layout offsets convert to surface positions and back,
 * and how number labels are captioned, placed, framed and spanned. Each `_data` slot fills a
 * table, and Qt runs each of its rows through the slot of the same name, which fetches the columns
 * by name. No test here touches files or settings.
 */
#include "common/layoutrow.h"
#include "designer/layoutoffsets.h"
#include "designer/numberlabels.h"
#include "designer/prizecodes.h"
#include "designer/samplearrangement.h"

#include <QTest>

using namespace designer;
using common::LayoutRowKey;

class TestDesignerRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void prizeCode_data();
    void prizeCode();
    void rowKey_data();
    void rowKey();
    void walkOrder_data();
    void walkOrder();
    void buttons_data();
    void buttons();
    void offsetsRoundTrip_data();
    void offsetsRoundTrip();
    void sampleCaptions_data();
    void sampleCaptions();
    void blockLayout();
    void linhaLayout_data();
    void linhaLayout();
    void frameSpan_data();
    void frameSpan();
};

// The rows follow block = (chance set − 1) × prizes + prize: "2D" of 3 gives 3 + 2 = 5, "1T" of 3
// gives 2 × 3 + 1 = 7 and "5T" of 5 gives 15. An empty code, "10" with fewer than ten prizes, or
// an unknown suffix gives 0 for both and no set.
void TestDesignerRules::prizeCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("chanceIndex");
    QTest::addColumn<int>("prize");
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("set");
    QTest::newRow("single 01") << "01" << 5 << 0 << 1 << 1 << "";
    QTest::newRow("single 07 of 9") << "07" << 9 << 0 << 7 << 7 << "";
    // Both the bare "7" and the padded "07" resolve to prize 7 among 12 prizes.
    QTest::newRow("single 7 of 12 (walk)") << "7" << 12 << 0 << 7 << 7 << "";
    QTest::newRow("single 07 of 12 (button)") << "07" << 12 << 0 << 7 << 7 << "";
    QTest::newRow("single 12 of 12") << "12" << 12 << 0 << 12 << 12 << "";
    // Under a double chance the bare number "01" belongs to the first set, while a single chance
    // names no set at all.
    QTest::newRow("double 01") << "01" << 3 << 1 << 1 << 1 << "CONJ_1";
    QTest::newRow("double 2D of 3") << "2D" << 3 << 1 << 2 << 5 << "CONJ_2";
    QTest::newRow("triple 1T of 3") << "1T" << 3 << 2 << 1 << 7 << "CONJ_3";
    QTest::newRow("triple 5T of 5") << "5T" << 5 << 2 << 5 << 15 << "CONJ_3";
    QTest::newRow("triple 3D of 5") << "3D" << 5 << 2 << 3 << 8 << "CONJ_2";
    QTest::newRow("no code") << "" << 5 << 0 << 0 << 0 << "";
    QTest::newRow("10 with fewer than 10 prizes") << "10" << 5 << 0 << 0 << 0 << "";
    QTest::newRow("unknown suffix") << "2X" << 5 << 1 << 0 << 0 << "";
}

void TestDesignerRules::prizeCode()
{
    QFETCH(QString, code);
    QFETCH(int, prizes);
    QFETCH(int, chanceIndex);
    QFETCH(int, prize);
    QFETCH(int, block);
    QFETCH(QString, set);
    QCOMPARE(prizecodes::numeroDoPremio(code, prizes), prize);
    QCOMPARE(prizecodes::quadroDoPremio(code, prizes), block);
    // conjunto gets a null QString as its third argument in every row, so the expected sets hold
    // for that argument only.
    QCOMPARE(prizecodes::conjunto(code, chanceIndex, QString()), set);
}

// A single chance gives set "C0" whatever chance number is passed. Double and triple chances use
// "C" plus the chance number, and the chance index picks the type name.
void TestDesignerRules::rowKey_data()
{
    QTest::addColumn<int>("chanceIndex");
    QTest::addColumn<int>("chance");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("set");
    QTest::newRow("single ignores the chance") << 0 << 2 << "UNICA"
                                               << "C0";
    QTest::newRow("double, chance 1") << 1 << 1 << "DUPLA"
                                      << "C1";
    QTest::newRow("double, chance 2") << 1 << 2 << "DUPLA"
                                      << "C2";
    QTest::newRow("triple, chance 3") << 2 << 3 << "TRIPLA"
                                      << "C3";
}

void TestDesignerRules::rowKey()
{
    QFETCH(int, chanceIndex);
    QFETCH(int, chance);
    QFETCH(QString, tipo);
    QFETCH(QString, set);
    const auto key = LayoutRowKey::of(3, 2, "A5", chanceIndex, chance);
    QCOMPARE(key.totalPremio, 3);
    QCOMPARE(key.premio, 2);
    QCOMPARE(key.formato, QString("A5"));
    QCOMPARE(key.tipo, tipo);
    QCOMPARE(key.conjPr, set);
    // firstRow yields prize 1 with set C0 for a single chance and C1 otherwise, and isFirstRow
    // tells it apart from the prize-2 key.
    const auto first = LayoutRowKey::firstRow(3, "A5", chanceIndex);
    QCOMPARE(first.premio, 1);
    QCOMPARE(first.conjPr, chanceIndex == 0 ? QString("C0") : QString("C1"));
    QVERIFY(first.isFirstRow());
    QVERIFY(!key.isFirstRow());
}

// Single 3 walks two-digit codes and single 12 walks bare numbers. A triple chance walks the plain
// codes, then the "D" codes, then the "T" codes, so 3 prizes give nine codes. Zero prizes or a
// negative chance index give an empty walk, and numQuadros must then be 0.
void TestDesignerRules::walkOrder_data()
{
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("chanceIndex");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("single 3") << 3 << 0 << QStringList{"01", "02", "03"};
    QTest::newRow("single 12") << 12 << 0
                               << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
    QTest::newRow("triple 3") << 3 << 2 << QStringList{"01", "02", "03", "1D", "2D", "3D", "1T", "2T", "3T"};
    QTest::newRow("no prizes") << 0 << 1 << QStringList{};
    QTest::newRow("no chance") << 4 << -1 << QStringList{};
}

void TestDesignerRules::walkOrder()
{
    QFETCH(int, prizes);
    QFETCH(int, chanceIndex);
    QFETCH(QStringList, codes);
    QCOMPARE(prizecodes::walk(prizes, chanceIndex), codes);
    // Every code of the walk names a block, and the blocks run 1 to P x chances in order.
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(prizecodes::quadroDoPremio(codes[i], prizes), i + 1);
    QCOMPARE(prizecodes::numQuadros(prizes, chanceIndex), codes.size());
}

// Each looks string has one character per button, fifteen in all. Under a double chance the D
// codes start at button 6, so "2D" of 3 is the seventh: buttons 1–3 and 6–8 are active, and 4–5
// and 9–15 are not.
void TestDesignerRules::buttons_data()
{
    QTest::addColumn<int>("prizes");
    QTest::addColumn<int>("chanceIndex");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("looks"); // per button: . inactive, a active, S selected
    QTest::addColumn<QString>("row2");
    QTest::addColumn<bool>("thirdRow");
    QTest::newRow("single 5") << 5 << 0 << "01"
                              << "Saaaa.........."
                              << "06" << false;
    QTest::newRow("single 12, button 13 style") << 12 << 0 << "12"
                                                << "aaaaaaaaaaaS..."
                                                << "06" << true;
    QTest::newRow("double 3, 2D") << 3 << 1 << "2D"
                                  << "aaa..aSa......."
                                  << "1D" << false;
    QTest::newRow("triple 5, 5T") << 5 << 2 << "5T"
                                  << "aaaaaaaaaaaaaaS"
                                  << "1D" << true;
    // Only the padded "07" matches a button, so the walk code "7" selects nothing even though
    // prize 7 exists.
    QTest::newRow("walk code 7 selects none") << 12 << 0 << "7"
                                              << "aaaaaaaaaaaa..."
                                              << "06" << true;
}

void TestDesignerRules::buttons()
{
    QFETCH(int, prizes);
    QFETCH(int, chanceIndex);
    QFETCH(QString, code);
    QFETCH(QString, looks);
    QFETCH(QString, row2);
    QFETCH(bool, thirdRow);
    const auto got = prizecodes::buttonLooks(prizes, chanceIndex, code);
    QString text;
    for (auto l : got)
        text += l == prizecodes::ButtonLook::Selected ? 'S' : l == prizecodes::ButtonLook::Active ? 'a' : '.';
    QCOMPARE(text, looks);
    // Button 6 reads "06" under a single chance and "1D" under a double or triple one.
    QCOMPARE(prizecodes::buttonCaption(6, prizes, chanceIndex), row2);
    QCOMPARE(prizecodes::thirdRowShown(prizes, chanceIndex), thirdRow);
    // Button 11 reads "1T" under a triple chance, and "11" for a single chance whose third row
    // shows. Rows with neither condition leave button 11 unchecked.
    if (chanceIndex == 2)
        QCOMPARE(prizecodes::buttonCaption(11, prizes, chanceIndex), QString("1T"));
    else if (thirdRow)
        QCOMPARE(prizecodes::buttonCaption(11, prizes, chanceIndex), QString("11"));
}

// COL fields are shown at stored + 4 and the line fields at stored − 6, while CAB_COL, ROD_COL and
// Pos_LinMod2 are shown as stored.
void TestDesignerRules::offsetsRoundTrip_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("shift");
    for (int i = 1; i <= 5; ++i) {
        QTest::addRow("COL%d", i) << QString("COL%1").arg(i) << 4;
        QTest::addRow("LINHA%d", i) << QString("LINHA%1").arg(i) << -6;
    }
    QTest::newRow("CAB_LIN") << "CAB_LIN" << -6;
    QTest::newRow("ROD_LIN") << "ROD_LIN" << -6;
    QTest::newRow("Codbarra1_Lin") << "Codbarra1_Lin" << -6;
    QTest::newRow("Codbarra2_Lin") << "Codbarra2_Lin" << -6;
    QTest::newRow("CAB_COL unshifted") << "CAB_COL" << 0;
    QTest::newRow("ROD_COL unshifted") << "ROD_COL" << 0;
    QTest::newRow("Pos_LinMod2 unshifted") << "Pos_LinMod2" << 0;
}

void TestDesignerRules::offsetsRoundTrip()
{
    QFETCH(QString, field);
    QFETCH(int, shift);
    // A stored 0 becomes −6 for a line field, so toSurface may return negatives and toStored must
    // undo them exactly.
    for (int stored : {0, 6, 126, 1128}) {
        const int shown = layoutoffsets::toSurface(field, stored);
        QCOMPARE(shown, stored + shift);
        QCOMPARE(layoutoffsets::toStored(field, shown), stored);
    }
}

// Captions run down each column. With four rows in model 20, column 2 row 1 is (2 − 1) × 4 + 1 =
// 5. Model 24 leaves column 3 row 3 empty, so the labels after it drop by one, and column 3 row 4
// reads "13" instead of 14.
void TestDesignerRules::sampleCaptions_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::newRow("75x20 first") << 20 << 1 << 1 << "01";
    QTest::newRow("75x20 down column 1") << 20 << 1 << 4 << "04";
    QTest::newRow("75x20 column 2") << 20 << 2 << 1 << "05";
    QTest::newRow("75x20 last") << 20 << 5 << 4 << "20";
    QTest::newRow("75x24 centre empty") << 24 << 3 << 3 << "";
    QTest::newRow("75x24 below centre") << 24 << 3 << 4 << "13";
    QTest::newRow("75x24 last") << 24 << 5 << 5 << "24";
    QTest::newRow("75x25 centre") << 25 << 3 << 3 << "13";
    QTest::newRow("60x10 last") << 10 << 5 << 2 << "10";
}

void TestDesignerRules::sampleCaptions()
{
    QFETCH(int, model);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(QString, caption);
    QCOMPARE(numberlabels::sampleCaption(model, column, row), caption);
}

// The worked example: 75x20 "Bloco", stored COL 14..158 and LINHA 24..132.
void TestDesignerRules::blockLayout()
{
    numberlabels::BlockPositions p;
    const int cols[5] = {14, 50, 86, 122, 158};
    const int rows[4] = {24, 60, 96, 132};
    for (int c = 0; c < 5; ++c)
        p.colunas[c] = layoutoffsets::toSurface(QString("COL%1").arg(c + 1), cols[c]);
    for (int r = 0; r < 4; ++r)
        p.linhas[r] = layoutoffsets::toSurface(QString("LINHA%1").arg(r + 1), rows[r]);
    // The third argument is false here and true in linhaLayout. Model 20 places its twenty labels
    // from (18, 18) to (162, 126).
    const auto placed = numberlabels::layout(20, p, false);
    QCOMPARE(placed.size(), 20);
    QCOMPARE(placed.first().topLeft, QPoint(18, 18));
    QCOMPARE(placed.last().topLeft, QPoint(162, 126));
    // The frame starts 2 pixels right of the first label. Its width is last x − first x + 26 = 162
    // − 18 + 26 = 170, and its height is last y − first y + 20 = 126 − 18 + 20 = 128.
    QCOMPARE(numberlabels::frameRect(placed.first().topLeft, placed.last().topLeft), QRect(20, 18, 170, 128));
    // labelName leaves the block number out for block 1 and writes it after "LBL" from block 2 on,
    // two-digit blocks included.
    QCOMPARE(numberlabels::labelName(1, 5, 5), QString("LBL_C5_5"));
    QCOMPARE(numberlabels::labelName(2, 3, 4), QString("LBL2_C3_4"));
    QCOMPARE(numberlabels::labelName(15, 5, 5), QString("LBL15_C5_5"));
}

// Every label sits on Pos_LinMod2 and steps by the spacing from Pos_ColMod2. Model 10 with step 35
// ends at 40 + 9 × 35 = 355, and its frame is 355 − 40 + 26 = 341 wide. Step 0 piles all 25 labels
// of model 25 onto x 40.
void TestDesignerRules::linhaLayout_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastLeft");
    QTest::addColumn<int>("frameWidth");
    QTest::newRow("60x10 worked example") << 10 << 35 << 10 << 355 << 341;
    QTest::newRow("75x24 holds 24 steps") << 24 << 10 << 25 << 40 + 23 * 10 << 40 + 23 * 10 + 30 - 40 - 4;
    QTest::newRow("75x25 step 0 piles up") << 25 << 0 << 25 << 40 << 26;
}

void TestDesignerRules::linhaLayout()
{
    QFETCH(int, model);
    QFETCH(int, step);
    QFETCH(int, count);
    QFETCH(int, lastLeft);
    QFETCH(int, frameWidth);
    numberlabels::BlockPositions p;
    p.posColMod2 = 40;
    p.posLinMod2 = 300;
    p.espMod2 = step;
    const auto placed = numberlabels::layout(model, p, true);
    QCOMPARE(placed.size(), count);
    for (const auto& pl : placed)
        QCOMPARE(pl.topLeft.y(), 300);
    QCOMPARE(placed.last().topLeft.x(), lastLeft);
    const QRect frame = numberlabels::frameRect(placed.first().topLeft, placed.last().topLeft);
    QCOMPARE(frame.width(), frameWidth);
    QCOMPARE(frame.left(), 42);
    // Under model 24 the empty centre takes the same position as the label below it, which is why
    // 25 labels cover only 24 steps.
    if (model == 24) {
        QPoint centre, below;
        for (const auto& pl : placed) {
            if (pl.column == 3 && pl.row == 3)
                centre = pl.topLeft;
            if (pl.column == 3 && pl.row == 4)
                below = pl.topLeft;
        }
        QCOMPARE(centre, below);
    }
}

// frameSpan gets two chooser states, each a text, a flag and a zero. "G-4" with its flag spans
// column 4 over every row of model 20, and row "3" with its flag spans row 3 of model 24 across
// all five columns, centre included. "TD", block 16, neither flag set, or an empty column text
// lays nothing.
void TestDesignerRules::frameSpan_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("block");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("columnLast");
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("rowLast");
    QTest::addColumn<bool>("laid");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("75x20 block 7 column G-4")
        << 20 << 7 << "G-4" << true << "1" << false << true << "LBL7_C4_1"
        << "LBL7_C4_4";
    QTest::newRow("75x24 row 3 across the centre")
        << 24 << 1 << "B-1" << false << "3" << true << true << "LBL_C1_3"
        << "LBL_C5_3";
    QTest::newRow("60x10 column O-5") << 10 << 2 << "O-5" << true << "1" << false << true << "LBL2_C5_1"
                                      << "LBL2_C5_2";
    QTest::newRow("75x25 column N-3") << 25 << 15 << "N-3" << true << "2" << false << true << "LBL15_C3_1"
                                      << "LBL15_C3_5";
    QTest::newRow("column TD lays nothing") << 20 << 1 << "TD" << true << "2" << false << false << ""
                                            << "";
    QTest::newRow("row TD lays nothing") << 20 << 1 << "B-1" << true << "TD" << false << false << ""
                                         << "";
    QTest::newRow("block out of range") << 20 << 16 << "B-1" << true << "1" << false << false << ""
                                        << "";
    QTest::newRow("no chooser chosen") << 20 << 1 << "B-1" << false << "1" << false << false << ""
                                       << "";
    QTest::newRow("no item") << 20 << 1 << "" << true << "" << false << false << ""
                             << "";
}

void TestDesignerRules::frameSpan()
{
    QFETCH(int, model);
    QFETCH(int, block);
    QFETCH(QString, column);
    QFETCH(bool, columnLast);
    QFETCH(QString, row);
    QFETCH(bool, rowLast);
    QFETCH(bool, laid);
    QFETCH(QString, first);
    QFETCH(QString, last);
    const auto span = samplearrangement::frameSpan(model, block, {column, columnLast, 0}, {row, rowLast, 0});
    QCOMPARE(span.has_value(), laid);
    // Rows that lay nothing stop here, so label names and the handle are checked only for laid
    // spans.
    if (!span)
        return;
    QCOMPARE(numberlabels::labelName(block, span->firstColumn, span->firstRow), first);
    QCOMPARE(numberlabels::labelName(block, span->lastColumn, span->lastRow), last);
    // The handle spans the two labels, 6 pixels short at the bottom.
    QCOMPARE(numberlabels::handleRect({18, 18}, {18, 126}), QRect(18, 18, 30, 132));
}

QTEST_GUILESS_MAIN(TestDesignerRules)
#include "tst_designerrules.moc"
