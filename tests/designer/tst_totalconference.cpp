/*
 * Qt data-driven tests for the designer's total-caption, total-label placement, conference-line
 * and two-per-sheet helpers, where each `_data` slot supplies rows that the matching slot reads
 * back with QFETCH. conferenceSaveAndRefusal builds a seeded layout table in a temporary folder
 * and round-trips saved conference values through LayoutStore. twoPerSheetRestore points settings
 * storage at a temporary folder, then resets it after its Settings object is gone.
 */
#include "common/cardmodel.h"
#include "common/layoutrow.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/table.h"
#include "designer/designersettings.h"
#include "designer/layoutseed.h"
#include "designer/layoutstore.h"
#include "designer/totalconference.h"
#include "platform/settings.h"

#include <QTemporaryDir>
#include <QTest>

using namespace designer;
using namespace designer::totalconference;
using common::LayoutRowKey;

class TestTotalConference : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void totalCaption_data();
    void totalCaption();
    void ajusteTopo_data();
    void ajusteTopo();
    void fontSizeZeroIsDefault();
    void conferenceCells_data();
    void conferenceCells();
    void conferenceSaveAndRefusal();
    void twoPerSheet_data();
    void twoPerSheet();
    void twoPerSheetRestore_data();
    void twoPerSheetRestore();
};

void TestTotalConference::totalCaption_data()
{
    QTest::addColumn<QString>("cards");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("caption");
    // The count is zero-padded to the digit width after a slash, so "320" with 4 gives "/0320",
    // and a count longer than the width is written whole.
    QTest::newRow("320 with 4") << "320" << 4 << "/0320";
    QTest::newRow("320 with 3") << "320" << 3 << "/320";
    QTest::newRow("12345 with 4 written whole") << "12345" << 4 << "/12345";
    QTest::newRow("5 with 6") << "5" << 6 << "/000005";
}

void TestTotalConference::totalCaption()
{
    QFETCH(QString, cards);
    QFETCH(int, digits);
    QFETCH(QString, caption);
    QCOMPARE(designersettings::totalCaption(cards, digits), caption);
}

void TestTotalConference::ajusteTopo_data()
{
    QTest::addColumn<int>("cab");
    QTest::addColumn<int>("label");
    QTest::addColumn<int>("ajuste");
    // A size difference of 2 keeps the same top (0), differences of 3 and 4 both give 5, and a
    // larger label gives 0.
    QTest::newRow("20 and 18: same top") << 20 << 18 << 0;
    QTest::newRow("20 and 16: 5 lower") << 20 << 16 << 5;
    QTest::newRow("difference exactly 3") << 14 << 11 << 5;
    QTest::newRow("label larger") << 10 << 14 << 0;
}

void TestTotalConference::ajusteTopo()
{
    QFETCH(int, cab);
    QFETCH(int, label);
    QFETCH(int, ajuste);
    QCOMPARE(ajusteTopoTotalPrep(cab, label), ajuste);
    // The label sits at the rectangle's right edge (100 + 80 = 180) and its top is moved down by
    // the adjustment.
    QCOMPARE(totalLabelPos(QRect(100, 40, 80, 20), ajuste), QPoint(180, 40 + ajuste));
}

void TestTotalConference::fontSizeZeroIsDefault()
{
    // "0" and an empty string both fall back to the default size, and any other value is used as
    // given.
    QCOMPARE(chosenFontSize("0", 14), 14);
    QCOMPARE(chosenFontSize("", 11), 11);
    QCOMPARE(chosenFontSize("16", 14), 16);
}

void TestTotalConference::conferenceCells_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("cell");
    QTest::addColumn<int>("left");
    // Cell n lies at left + (n - 1) * spacing, so cell 5 is at 40 + 4 * 30 = 160; with spacing
    // 300, cell 2 is at 340, showing the spacing is not clamped.
    QTest::newRow("60x10 shows 10, cell 5 at 160") << 10 << 30 << 5 << 160;
    QTest::newRow("75x24 shows 24") << 24 << 30 << 24 << 40 + 23 * 30;
    QTest::newRow("75x25 shows 25") << 25 << 30 << 25 << 40 + 24 * 30;
    QTest::newRow("spacing 300 stays 300") << 10 << 300 << 2 << 340;
}

void TestTotalConference::conferenceCells()
{
    QFETCH(int, model);
    QFETCH(int, spacing);
    QFETCH(int, cell);
    QFETCH(int, left);
    // Arguments 40 and 900 are the first cell's x and the shared y, and one cell is produced per
    // model number.
    const auto cells = totalconference::conferenceCells(model, 40, 900, spacing);
    QCOMPARE(cells.size(), model);
    QCOMPARE(cells.at(cell - 1), QPoint(left, 900));
}

// Saved for single chance on block 1's row, refused for double chance with nothing written.
void TestTotalConference::conferenceSaveAndRefusal()
{
    // The temporary directory is removed when the test ends, so the database files never outlive
    // it.
    QTemporaryDir dir;
    data::Database db{QStringLiteral("BingoQz")};
    db.setFolder(dir.path());
    const auto& cm = common::CardModel::byNumbers(20);
    db.createTable(common::layouttable::definition(cm));
    layoutseed::fill(db, cm);
    data::Table table(&db, cm.layoutTableFile());
    LayoutStore store(table);
    // The same key is used for both update and require, so the values read back are the ones just
    // written.
    const auto key = LayoutRowKey::of(4, 1, "A4", 0, 1);

    // Chance 0 is single chance, and its values map to tipoLinha 1, posCT 900, posLL 40, fonteConf
    // 12 and dl 300.
    const auto saved = saveConference(0, true, "900", "40", "12", "300");
    QVERIFY(saved.refusal.isEmpty());
    store.update(key, saved.values);
    const auto row = store.require(key);
    QCOMPARE(row.tipoLinha, 1);
    QCOMPARE(row.posCT, 900);
    QCOMPARE(row.posLL, 40);
    QCOMPARE(row.fonteConf, 12);
    QCOMPARE(row.dl, 300);

    // Chance 1 gets a warning refusal with no values, so nothing reaches the store.
    const auto refused = saveConference(1, true, "900", "40", "12", "30");
    QVERIFY(refused.values.isEmpty());
    QCOMPARE(refused.refusal.caption, QString("Linha de Conferência"));
    QCOMPARE(refused.refusal.kind, platform::messages::Kind::Warning);
    QVERIFY(refused.refusal.text.startsWith(
        "Linha de conferência não é permitido em cartelas com uso de Dupla/Tripla"));
    QVERIFY(refused.refusal.text.endsWith(
        "click no botão(símbolo de uma tabela) \"Obter Conferêcia da Cartela\""));
    // An empty first position throws UserError instead of returning a refusal.
    QVERIFY_THROWS_EXCEPTION(common::UserError, saveConference(0, true, "", "40", "12", "30"));
    QCOMPARE(maxConferenceSpacing(25, 794, 40, 30), 30);
    // The conference line is offered for A5 but not for P3.
    QVERIFY(!conferenceOffered("P3"));
    QVERIFY(conferenceOffered("A5"));
}

void TestTotalConference::twoPerSheet_data()
{
    QTest::addColumn<int>("chance");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("message");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("writes");
    QTest::addColumn<QString>("usar");
    QTest::addColumn<int>("premio");
    // Single chance with A5 or P3 ticked sets the flag, writes "S" and carries the prize count;
    // cleared, it writes "N" and 0.
    QTest::newRow("single A5 ticked") << 0 << "A5" << true << false << true << true << "S" << 3;
    QTest::newRow("single A5 cleared") << 0 << "A5" << false << false << false << true << "N" << 0;
    QTest::newRow("single P3 ticked") << 0 << "P3" << true << false << true << true << "S" << 3;
    // A4, or any ticked double or triple chance, gets a message and writes nothing; a cleared
    // double chance stays silent.
    QTest::newRow("single A4 refused") << 0 << "A4" << true << true << false << false << "" << 0;
    QTest::newRow("double A5 refused") << 1 << "A5" << true << true << false << false << "" << 0;
    QTest::newRow("triple A5 refused") << 2 << "A5" << true << true << false << false << "" << 0;
    QTest::newRow("double cleared says nothing") << 1 << "A5" << false << false << false << false << "" << 0;
}

void TestTotalConference::twoPerSheet()
{
    QFETCH(int, chance);
    QFETCH(QString, format);
    QFETCH(bool, ticked);
    QFETCH(bool, message);
    QFETCH(bool, flag);
    QFETCH(bool, writes);
    QFETCH(QString, usar);
    QFETCH(int, premio);
    // The last argument, 3, is the prize count copied into premio when the choice is accepted.
    const auto c = decideTwoPerSheet(chance, format, ticked, 3);
    QCOMPARE(!c.message.isEmpty(), message);
    QCOMPARE(c.flag, flag);
    QCOMPARE(c.writeSettings, writes);
    QCOMPARE(c.usar, usar);
    QCOMPARE(c.premio, premio);
    if (chance > 0 && ticked)
        QVERIFY(c.message.text.startsWith("Você está usando impressão em Dupla ou Tripla Chances."));
    // Two per sheet never reaches a print with double or triple chance.
    QCOMPARE(twoPerSheetPrintRefusal(chance, true).isEmpty(), chance == 0);
    // When the second argument is false, the print is never refused, whatever the chance.
    QVERIFY(twoPerSheetPrintRefusal(chance, false).isEmpty());
}

void TestTotalConference::twoPerSheetRestore_data()
{
    QTest::addColumn<int>("premios");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("chance");
    QTest::addColumn<bool>("restored");
    // Restore succeeds only when the prize count matches the stored 3, the format is A5 and chance
    // is single.
    QTest::newRow("3 prizes A5 single") << 3 << "A5" << 0 << true;
    QTest::newRow("4 prizes A5 single") << 4 << "A5" << 0 << false;
    QTest::newRow("3 prizes P3") << 3 << "P3" << 0 << false;
    QTest::newRow("3 prizes A5 double") << 3 << "A5" << 1 << false;
    QTest::newRow("3 prizes A5 triple") << 3 << "A5" << 2 << false;
}

void TestTotalConference::twoPerSheetRestore()
{
    QFETCH(int, premios);
    QFETCH(QString, format);
    QFETCH(int, chance);
    QFETCH(bool, restored);
    QTemporaryDir dir;
    platform::Settings::setStorageFolder(dir.filePath("registro"));
    {
        // The inner scope destroys Settings before the storage folder is reset and before the
        // temporary directory goes away.
        platform::Settings settings;
        storeTwoPerSheet(settings, decideTwoPerSheet(0, "A5", true, 3));
        QCOMPARE(settings.readString("USAR_2P"), QString("S"));
        QCOMPARE(settings.readInteger("Premio_2P"), 3);
        QCOMPARE(restoreTwoPerSheet(settings, premios, format, chance), restored);
    }
    // Resetting the folder stops later code from using a directory that is about to be deleted.
    platform::Settings::setStorageFolder(QString());
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application, and the moc include is needed
// because Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestTotalConference)
#include "tst_totalconference.moc"
