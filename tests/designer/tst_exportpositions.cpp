/*
 * Tests how positions and spacing are copied from one prize to another. It checks the target codes
 * offered, the spacing measured from a source block and applied at a new corner, the values
 * written to a seeded layout table, the refusal messages and where the view scrolls. Tests that
 * touch the table build a Fixture, which seeds a fresh copy of one model's layout table in a
 * temporary folder.
 */
#include "common/cardmodel.h"
#include "common/layoutrow.h"
#include "data/database.h"
#include "data/table.h"
#include "designer/exportpositions.h"
#include "designer/layoutseed.h"
#include "designer/layoutstore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace designer;
using namespace designer::exportpositions;
using common::LayoutRowKey;

namespace {

// A folder holding one model's layout table with its shipped rows.
struct Fixture
{
    // Members are destroyed in reverse order: store, table, database, and last the temporary
    // folder.
    QTemporaryDir dir;
    data::Database db{QStringLiteral("BingoQz")};
    std::unique_ptr<data::Table> table;
    std::unique_ptr<LayoutStore> store;
    explicit Fixture(int model)
    {
        // The folder is set before the table is created and seeded, and the Table is opened on the
        // model's layout file only afterwards.
        db.setFolder(dir.path());
        const auto& cm = common::CardModel::byNumbers(model);
        db.createTable(common::layouttable::definition(cm));
        layoutseed::fill(db, cm);
        table = std::make_unique<data::Table>(&db, cm.layoutTableFile());
        store = std::make_unique<LayoutStore>(*table);
    }
};

} // namespace

class TestExportPositions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void targets_data();
    void targets();
    void workedExample();
    void tenNumbersWriteTwoRows();
    void linhaKeepsTheLine();
    void refusals_data();
    void refusals();
    void scroll_data();
    void scroll();
};

// Targets use two-digit codes even for 12 single prizes, followed by the "D" and "T" codes of each
// further chance. A negative chance index or zero prizes offers none.
void TestExportPositions::targets_data()
{
    QTest::addColumn<int>("chance");
    QTest::addColumn<int>("premios");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("double 3") << 1 << 3 << QStringList{"01", "02", "03", "1D", "2D", "3D"};
    QTest::newRow("single 12") << 0 << 12 << QStringList{"01", "02", "03", "04", "05", "06",
                                                         "07", "08", "09", "10", "11", "12"};
    QTest::newRow("triple 2") << 2 << 2 << QStringList{"01", "02", "1D", "2D", "1T", "2T"};
    QTest::newRow("no chance") << -1 << 3 << QStringList{};
    QTest::newRow("no prizes") << 0 << 0 << QStringList{};
}

void TestExportPositions::targets()
{
    QFETCH(int, chance);
    QFETCH(int, premios);
    QFETCH(QStringList, codes);
    QCOMPARE(exportpositions::targets(chance, premios), codes);
}

// 75x20: source "01" at x 40..280 step 60, y 200..320 step 40; target "02" starts at 450, 200.
void TestExportPositions::workedExample()
{
    Fixture f(20);
    const auto key = LayoutRowKey::of(4, 2, "A4", 0, 1);
    const int linha5 = f.store->require(key).linha[4];
    const int srcCols[5] = {40, 100, 160, 220, 280};
    const int srcRows[5] = {200, 240, 280, 320, 360};
    // The source block steps 60 across and 40 down, so applying it at (450, 200) gives columns 450
    // to 690 and rows 200 to 320. Only four rows are compared, since model 20 uses four.
    const auto spacing = measure(srcCols, srcRows);
    const auto block = apply(450, 200, spacing);
    QCOMPARE(QList<int>(block.col, block.col + 5), (QList<int>{450, 510, 570, 630, 690}));
    QCOMPARE(QList<int>(block.row, block.row + 4), (QList<int>{200, 240, 280, 320}));
    f.store->update(key, rowValues(20, block));
    const auto row = f.store->require(key);
    QCOMPARE(QList<int>(row.col, row.col + 5), (QList<int>{446, 506, 566, 626, 686}));
    QCOMPARE(QList<int>(row.linha, row.linha + 4), (QList<int>{206, 246, 286, 326}));
    QCOMPARE(row.linha[4], linha5);
}

void TestExportPositions::tenNumbersWriteTwoRows()
{
    const int cols[5] = {0, 30, 60, 90, 120};
    const int rows[5] = {0, 40, 80, 120, 160};
    // Model 10 writes only LINHA1 and LINHA2. The second row is shown at 10 + 40 = 50 and stored
    // at 56.
    const auto values = rowValues(10, apply(10, 10, measure(cols, rows)));
    QVERIFY(values.contains("LINHA2"));
    QVERIFY(!values.contains("LINHA3"));
    QVERIFY(!values.contains("LINHA5"));
    QCOMPARE(values.value("LINHA2").toInt(), 56);
}

void TestExportPositions::linhaKeepsTheLine()
{
    Fixture f(25);
    const auto key = LayoutRowKey::of(3, 3, "A4", 0, 1);
    f.store->update(key, {{"Pos_LinMod2", 500}});
    // linhaValues carries the line's column and spacing but not Pos_LinMod2, so the 500 written
    // first survives.
    f.store->update(key, linhaValues(30, 35));
    const auto row = f.store->require(key);
    QCOMPARE(row.posColMod2, 30);
    QCOMPARE(row.dlMod2, 35);
    QCOMPARE(row.posLinMod2, 500);
}

// An empty choice is an error, and choosing the source prize "1D" itself is a warning; any other
// prize passes without a message.
void TestExportPositions::refusals_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing chosen") << "" << int(platform::messages::Kind::Error)
                                    << "Você deve informar um Prêmio no campo \"PARA O PRÊMIO\"";
    QTest::newRow("the source itself") << "1D" << int(platform::messages::Kind::Warning)
                                       << "A Exportação de posições/espaçamento deverá ser para um prêmio "
                                          "diferente... você informou no campo "
                                          "\"PARA O PRÊMIO\" o mesmo!";
    QTest::newRow("another prize") << "3D" << -1 << "";
}

void TestExportPositions::refusals()
{
    QFETCH(QString, chosen);
    QFETCH(int, kind);
    QFETCH(QString, text);
    const auto m = refusal(chosen, "1D");
    QCOMPARE(m.has_value(), kind >= 0);
    if (!m)
        return;
    QCOMPARE(int(m->kind), kind);
    QCOMPARE(m->text, text);
    QCOMPARE(m->caption, QString("Valtremonia"));
}

// scrollTo gets the block top, 30 and the current position: 930 from 0 scrolls to 930 − 30 = 900,
// and 230 while at 600 goes back to 200. 230 from 0 and 30 from 100 leave the view where it is.
void TestExportPositions::scroll_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("scrollPos");
    QTest::addColumn<int>("expected"); // -1: stays
    QTest::newRow("far down") << 930 << 0 << 900;
    QTest::newRow("in view") << 230 << 0 << -1;
    QTest::newRow("above while scrolled") << 230 << 600 << 200;
    QTest::newRow("above near the top") << 30 << 100 << -1;
}

void TestExportPositions::scroll()
{
    QFETCH(int, top);
    QFETCH(int, scrollPos);
    QFETCH(int, expected);
    QCOMPARE(scrollTo(top, 30, scrollPos).value_or(-1), expected);
}

QTEST_GUILESS_MAIN(TestExportPositions)
#include "tst_exportpositions.moc"
