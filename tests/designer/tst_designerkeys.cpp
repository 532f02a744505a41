/*
 * Tests the designer's keyboard and mouse helpers: the F10 grid per card model, whole-block
 * chooser shifts, print-range key filtering, prize names, panel dragging, wheel scrolling and
 * RTF-to-plain-text conversion for the help panel. Each test calls one free function with fixed
 * inputs, and no state is shared between tests.
 */
#include "common/layoutrow.h"
#include "common/rtftext.h"
#include "designer/designerkeys.h"
#include "designer/samplearrangement.h"

#include <QTest>

using namespace designer;
using namespace designer::designerkeys;

class TestDesignerKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void f10Grid_data();
    void f10Grid();
    void wholeBlockMoveCountsFromTheField();
    void printRangeKeys_data();
    void printRangeKeys();
    void prizeName_data();
    void prizeName();
    void panelKeepsGrabOffset();
    void wheel();
    void rtfText_data();
    void rtfText();
};

// Rows start at 18 and step by 36. Only the first rowsInUse(model) rows are compared, and models
// 24 and 25 both use five.
void TestDesignerKeys::f10Grid_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("75x20") << 20 << QList<int>{18, 54, 90, 126};
    QTest::newRow("75x25") << 25 << QList<int>{18, 54, 90, 126, 162};
    QTest::newRow("75x24") << 24 << QList<int>{18, 54, 90, 126, 162};
    QTest::newRow("75x15") << 15 << QList<int>{18, 54, 90};
    QTest::newRow("60x10") << 10 << QList<int>{18, 54};
}

void TestDesignerKeys::f10Grid()
{
    QFETCH(int, model);
    QFETCH(QList<int>, rows);
    const auto g = startGrid(model);
    // The columns are the same for every model.
    QCOMPARE(g.columns, (QList<int>{18, 64, 100, 136, 172}));
    QCOMPARE(g.rows.mid(0, common::layouttable::rowsInUse(model)), rows);
    // Both choosers on "TD" at 18: changing ED_COL to 19 moves every column by one pixel.
    const auto chooser = startChooser();
    QCOMPARE(chooser.text, QString("TD"));
    // The shift is the new value minus the chooser's 18: 19 − 18 = 1.
    QCOMPARE(wholeBlockShift(chooser, 19), 1);
    QVERIFY(!samplearrangement::frameSpan(model, 1, chooser, chooser));
}

// A chooser switched to "TD" for a drag counts from the field as it stands, so the first
// step moves the block by the cursor's movement and no more.
void TestDesignerKeys::wholeBlockMoveCountsFromTheField()
{
    // Converting this chooser at field value 136 yields "TD" with chosenLast cleared, so moving to
    // 141 shifts by 141 − 136 = 5.
    const samplearrangement::ChooserState column{"G-4", true, 1};
    const auto whole = toWholeBlock(column, 136);
    QCOMPARE(whole.text, QString("TD"));
    QVERIFY(!whole.chosenLast);
    QCOMPARE(wholeBlockShift(whole, 136 + 5), 5);
}

void TestDesignerKeys::printRangeKeys_data()
{
    // Only ASCII digits, the dash, backspace, tab and carriage return are taken. Letters, commas
    // and non-ASCII digits such as U+0663 are refused.
    QTest::addColumn<QChar>("ch");
    QTest::addColumn<bool>("taken");
    QTest::newRow("digit") << QChar('7') << true;
    QTest::newRow("dash") << QChar('-') << true;
    QTest::newRow("backspace") << QChar(8) << true;
    QTest::newRow("tab") << QChar('\t') << true;
    QTest::newRow("enter") << QChar('\r') << true;
    QTest::newRow("letter a") << QChar('a') << false;
    QTest::newRow("comma") << QChar(',') << false;
    QTest::newRow("arabic-indic digit") << QChar(0x0663) << false;
}

void TestDesignerKeys::printRangeKeys()
{
    QFETCH(QChar, ch);
    QFETCH(bool, taken);
    QCOMPARE(printRangeAccepts(ch), taken);
}

void TestDesignerKeys::prizeName_data()
{
    // With 3 prizes, the chance suffix follows the code: a T gives Chance 3, a D gives Chance 2,
    // and plain digits give Chance 1. With chance −1, or with 9 prizes and chance 0, the name has
    // no suffix.
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("premios");
    QTest::addColumn<int>("chance");
    QTest::addColumn<QString>("name");
    QTest::newRow("single 07") << "07" << 9 << 0 << "7º Prêmio";
    QTest::newRow("triple 2T") << "2T" << 3 << 2 << "2º Prêmio-Chance 3";
    QTest::newRow("double 1D") << "1D" << 3 << 1 << "1º Prêmio-Chance 2";
    QTest::newRow("double 03") << "03" << 3 << 1 << "3º Prêmio-Chance 1";
    QTest::newRow("no chance chosen") << "02" << 3 << -1 << "2º Prêmio";
}

void TestDesignerKeys::prizeName()
{
    QFETCH(QString, code);
    QFETCH(int, premios);
    QFETCH(int, chance);
    QFETCH(QString, name);
    QCOMPARE(designerkeys::prizeName(code, premios, chance), name);
}

void TestDesignerKeys::panelKeepsGrabOffset()
{
    // Grabbed 30 pixels into the bar; the cursor moves 100 right: the panel moves 100.
    QCOMPARE(panelDragPos({330, 210}, {30, 8}), QPoint(300, 202));
    QCOMPARE(panelDragPos({430, 210}, {30, 8}), QPoint(400, 202));
}

void TestDesignerKeys::wheel()
{
    // A step up and then down returns to 100, 5 − 10 stops at 0, and 495 + 10 stops at 500.
    QCOMPARE(wheelScroll(wheelScroll(100, 1, 10, 500), -1, 10, 500), 100);
    QCOMPARE(wheelScroll(5, -1, 10, 500), 0);
    QCOMPARE(wheelScroll(495, 1, 10, 500), 500);
}

// The help text of Ajuda_per.rtf as the help panel shows it.
void TestDesignerKeys::rtfText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // The hex escapes become accented letters, \par becomes a newline and \tab a tab. Font tables,
    // colour tables and bold switches leave no text.
    QTest::newRow("paragraphs and accents")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
               "\\f0\\fs20 Numera\\'e7\\'e3o\\par\\b Passo\\b0  1\\tab fim\\par}")
        << QString("Numeração\nPasso 1\tfim\n");
    QTest::newRow("unicode escape with its stand-in")
        << QByteArray("{\\rtf1\\uc1 Pr\\u234?mio}") << QString("Prêmio");
    QTest::newRow("hidden destinations and escaped braces")
        << QByteArray("{\\rtf1{\\*\\generator Writer;}{\\info{\\title T}}a\\{b\\}c\\\\d}")
        << QString("a{b}c\\d");
    // Input that is not RTF comes back unchanged.
    QTest::newRow("no rich text") << QByteArray("texto simples") << QString("texto simples");
}

void TestDesignerKeys::rtfText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(common::rtfToPlainText(rtf), text);
}

QTEST_GUILESS_MAIN(TestDesignerKeys)
#include "tst_designerkeys.moc"
