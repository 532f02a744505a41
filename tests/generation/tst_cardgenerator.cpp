/*
 * Tests CardGenerator on temporary banks of every model. Seeded runs are checked through sqlite3
 * with the bankchecks queries. ScriptedRandom queues the exact draws that force a repeated block
 * or grid, so the generator must refuse it and take the next queued grid; an empty queue with no
 * out-of-range value shows the script was consumed as planned. Other tests cover request checks,
 * stopping and resuming, write errors, a killed run and the bank mark. main runs the tests, or
 * acts as the child that generates until killed when VALT_GENERATE_INTO is set.
 */
#include "bankchecks.h"
#include "bankfixture.h"
#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/database.h"
#include "generation/bankdeletion.h"
#include "generation/bankmark.h"
#include "generation/cardgenerator.h"
#include "generation/chancecounts.h"
#include "readonlyfolder.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <algorithm>

using namespace generation;
using fixture::sqlNumber;

using namespace fixture::bankchecks;

class TestCardGenerator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gridsFollowTheRules_data();
    void gridsFollowTheRules();
    void columnsMixLowAndHighNumbers();
    void firstBlockMatchDrawsAgain_data();
    void firstBlockMatchDrawsAgain();
    void secondBlockMatchRedrawsLastColumns_data();
    void secondBlockMatchRedrawsLastColumns();
    void redrawThatRepeatsAFirstBlockIsRefused();
    void gridOfAnotherChanceDrawsAgain_data();
    void gridOfAnotherChanceDrawsAgain();
    void requestChecks_data();
    void requestChecks();
    void runPastTheLastCardNumberIsRefused();
    void chanceGridsNeedTheirCards();
    void stopAndResume();
    void stopComesBetweenRunsOfCards();
    void declinedStopGoesOn();
    void errorKeepsTheCardsBefore();
    void everyColumnComesFromTheSlotTable_data();
    void everyColumnComesFromTheSlotTable();
    void requestPastWhatAChanceHoldsIsRefused_data();
    void requestPastWhatAChanceHoldsIsRefused();
    void exhaustedModelIsAPlainRefusal();
    void sharedFirstBlockWithAnotherChanceIsAccepted();
    void interruptedRunLeavesWholeCards();
    void largeBankKeysComeFromEveryPart_data();
    void largeBankKeysComeFromEveryPart();
    void bankMadeAnewTakesAMarkOfItsOwn();
};

// One row per model, named by its display name; firstBlockMatchDrawsAgain reuses these rows.
void TestCardGenerator::gridsFollowTheRules_data()
{
    QTest::addColumn<int>("model");
    for (const auto& m : common::CardModel::all())
        QTest::newRow(qPrintable(m.displayName)) << m.numbers;
}

void TestCardGenerator::gridsFollowTheRules()
{
    QFETCH(int, model);
    fixture::Bank bank(model);
    // A seed per model, so each model gets its own stream of grids.
    SeededRandom random(model * 1000 + 3);
    CardGenerator gen(bank.cards(), model, random);
    QCOMPARE(gen.run(1, 0, 1500).done, 1500);
    QCOMPARE(gen.run(2, 0, 1000).done, 1000);
    // Chance 2 is made in two runs, 1000 from card 1 and then 200 from card 1001, so it ends on
    // cards 1 to 1200.
    QCOMPARE(gen.run(2, 1000, 200).done, 200);
    QCOMPARE(gen.run(3, 0, 800).done, 800);

    const QString file = bank.cardFile();
    const QString table = bank.cards().tableName().section(QLatin1Char('.'), 0, 0);
    const auto& m = bank.model();
    const auto& rules = GridRules::forModel(model);
    QVERIFY(numberedWithoutGaps(file, table));
    QCOMPARE(sqlNumber(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 1500);
    // Chance grids lie on cards 1 to C2 and 1 to C3.
    QCOMPARE(fixture::sqlRows(
                 file, QStringLiteral("SELECT COUNT(*)||'/'||MAX(Cartela) FROM %1 WHERE A1C2>0").arg(table)),
             QStringList{"1200/1200"});
    QCOMPARE(fixture::sqlRows(
                 file, QStringLiteral("SELECT COUNT(*)||'/'||MAX(Cartela) FROM %1 WHERE A1C3>0").arg(table)),
             QStringList{"800/800"});
    // Cards that must carry each chance's grid: all 1500 for chance 1, then the 1200 and 800 that
    // chances 2 and 3 were run on.
    const int holders[] = {1500, 1200, 800};
    for (int c = 1; c <= 3; ++c) {
        QCOMPARE(badGrids(file, m, table, c, holders[c - 1]), 0);
        QCOMPARE(sharedBlocks(file, table, rules.firstBlock.first, rules.firstBlock.last, c), 0);
        // Only models whose rules have a second block are checked for shared second blocks.
        if (!rules.secondBlock.isEmpty())
            QCOMPARE(sharedBlocks(file, table, rules.secondBlock.first, rules.secondBlock.last, c), 0);
    }
    QCOMPARE(equalGrids(file, m, table, 1, 2), 0);
    QCOMPARE(equalGrids(file, m, table, 1, 3), 0);
    QCOMPARE(equalGrids(file, m, table, 2, 3), 0);
    // The query counts 75x24 cards where A11 is below 31, A14 is above 45, or A15 (the first
    // number past column 3) is below 46.
    if (model == 24) // the free centre: column 3 holds four numbers
        QCOMPARE(
            sqlNumber(file,
                      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE A11<31 OR A14>45 OR A15<46").arg(table)),
            0);
}

void TestCardGenerator::columnsMixLowAndHighNumbers()
{
    fixture::Bank bank(20);
    SeededRandom random(11);
    CardGenerator(bank.cards(), 20, random).run(1, 0, 500);
    // Counts 75x20 cards whose A1 to A4 hold fewer than two numbers up to 10, or fewer than two
    // from 6 up; no card may.
    QCOMPARE(sqlNumber(bank.cardFile(),
                       "SELECT COUNT(*) FROM cartelas WHERE (A1<=10)+(A2<=10)+(A3<=10)+(A4<=10)<2 "
                       "OR (A1>=6)+(A2>=6)+(A3>=6)+(A4>=6)<2"),
             0);
}

void TestCardGenerator::firstBlockMatchDrawsAgain_data()
{
    gridsFollowTheRules_data();
}

void TestCardGenerator::firstBlockMatchDrawsAgain()
{
    QFETCH(int, model);
    fixture::Bank bank(model);
    const auto& rules = GridRules::forModel(model);
    SeededRandom seeded(5);
    // x and w are drawn by the rules themselves, so their replayed draws fit every asked range.
    const Grid x = rules.drawGrid(seeded);
    const Grid w = rules.drawGrid(seeded);
    fixture::ScriptedRandom random;
    random.queue = fixture::drawsFor(x, bank.model());
    CardGenerator gen(bank.cards(), model, random);
    gen.run(1, 0, 1);
    // The second card is drawn as the first one again, then as w.
    random.queue = fixture::drawsFor(x, bank.model()) + fixture::drawsFor(w, bank.model());
    gen.run(1, 1, 1);
    QCOMPARE(random.outOfRange, 0);
    QVERIFY(random.queue.isEmpty());
    QVERIFY(fixture::storedGrid(bank.cards(), bank.model(), 1) == x);
    QVERIFY(fixture::storedGrid(bank.cards(), bank.model(), 2) == w);
}

void TestCardGenerator::secondBlockMatchRedrawsLastColumns_data()
{
    QTest::addColumn<int>("model");
    for (int m : {20, 25, 24, 15})
        QTest::newRow(qPrintable(common::CardModel::byNumbers(m).displayName)) << m;
}

void TestCardGenerator::secondBlockMatchRedrawsLastColumns()
{
    QFETCH(int, model);
    fixture::Bank bank(model);
    const auto& m = bank.model();
    const auto& rules = GridRules::forModel(model);
    SeededRandom seeded(9);
    const Grid x = rules.drawGrid(seeded);
    const Grid w = rules.drawGrid(seeded);
    fixture::ScriptedRandom random;
    random.queue = fixture::drawsFor(x, m);
    CardGenerator gen(bank.cards(), model, random);
    gen.run(1, 0, 1);
    // w's first columns with x's last ones repeat x's second block: only the last columns
    // are drawn again (as w's), so the card becomes w.
    const int k = rules.redrawFrom;
    // The queue holds exactly one refused card plus one redraw of columns k to 5, so an empty
    // queue proves that only those columns were drawn again.
    random.queue =
        fixture::drawsFor(w, m, 1, k - 1) + fixture::drawsFor(x, m, k, 5) + fixture::drawsFor(w, m, k, 5);
    gen.run(1, 1, 1);
    QCOMPARE(random.outOfRange, 0);
    QVERIFY(random.queue.isEmpty());
    QVERIFY(fixture::storedGrid(bank.cards(), m, 2) == w);
}

void TestCardGenerator::redrawThatRepeatsAFirstBlockIsRefused()
{
    // On 75x20 the redraw of columns 3 to 5 also changes A9 and A10 of the first block.
    // Card 3 starts with x's columns 1 and 2, two low numbers of its own in column 3 and
    // y's second block; the redraw then gives it x's columns 3 to 5, which repeats x's
    // first block, so the card must be drawn anew (as z).
    fixture::Bank bank(20);
    const auto& m = bank.model();
    const auto& rules = GridRules::forModel(20);
    SeededRandom seeded(21);
    const Grid x = rules.drawGrid(seeded);
    const Grid y = rules.drawGrid(seeded);
    const Grid z = rules.drawGrid(seeded);
    fixture::ScriptedRandom random;
    random.queue = fixture::drawsFor(x, m) + fixture::drawsFor(y, m);
    CardGenerator gen(bank.cards(), 20, random);
    gen.run(1, 0, 2);

    // Column 3 must start apart from x's A9 and A10, so the card does not repeat x's first block
    // before the redraw; 31 and 32 become 33 and 34 when x holds them.
    QList<int> low = {31, 32};
    if (x[8] == 31 && x[9] == 32)
        low = {33, 34};
    QList<int> first = fixture::drawsFor(x, m, 1, 2) + low;
    // y[10] and y[11] finish column 3, and y's columns 4 and 5 follow, completing the copy of y's
    // second block.
    first << y[10] << y[11] << fixture::drawsFor(y, m, 4, 5);
    // The redraw replays x's columns 3 to 5. z's draws follow for the fresh card, and the checks
    // below find card 3 equal to z.
    random.queue = first + fixture::drawsFor(x, m, 3, 5) + fixture::drawsFor(z, m);
    gen.run(1, 2, 1);
    QCOMPARE(random.outOfRange, 0);
    QVERIFY(random.queue.isEmpty());
    QVERIFY(fixture::storedGrid(bank.cards(), m, 3) == z);
    // Across all stored cards, no A1 to A10 combination may appear more than once.
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM (SELECT 1 FROM cartelas GROUP BY "
                                        "A1,A2,A3,A4,A5,A6,A7,A8,A9,A10 HAVING COUNT(*)>1)"),
             0);
}

void TestCardGenerator::gridOfAnotherChanceDrawsAgain_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("existingChance");
    QTest::addColumn<int>("newChance");
    QTest::newRow("chance 2 equal to a chance-1 grid") << 25 << 1 << 2;
    QTest::newRow("chance 3 equal to a chance-1 grid") << 10 << 1 << 3;
    QTest::newRow("chance 1 equal to a chance-2 grid") << 20 << 2 << 1;
    QTest::newRow("chance 3 equal to a chance-2 grid") << 15 << 2 << 3;
}

void TestCardGenerator::gridOfAnotherChanceDrawsAgain()
{
    QFETCH(int, model);
    QFETCH(int, existingChance);
    QFETCH(int, newChance);
    fixture::Bank bank(model);
    const auto& m = bank.model();
    const auto& rules = GridRules::forModel(model);
    SeededRandom seeded(33);
    QList<Grid> grids;
    for (int i = 0; i < 6; ++i)
        grids << rules.drawGrid(seeded);
    fixture::ScriptedRandom random;
    CardGenerator gen(bank.cards(), model, random);
    // Cards 1 and 2 with chance 1 and 2 grids (and chance 3 for the chance-1 case).
    random.queue = fixture::drawsFor(grids[0], m) + fixture::drawsFor(grids[1], m);
    gen.run(1, 0, 2);
    random.queue = fixture::drawsFor(grids[2], m);
    gen.run(2, 0, 1);
    const Grid& existing = existingChance == 1 ? grids[0] : grids[2];
    const Grid& fresh = grids[5];
    // start is the card before the one written: newChance 1 adds card 3, 2 puts chance 2 on card
    // 2, and 3 puts chance 3 on card 1, the only card with chance 2.
    const int start = newChance == 1 ? 2 : newChance == 2 ? 1 : 0;
    // The first replayed grid equals a stored grid of another chance, so it must be refused and
    // grids[5] taken; grids[3] and grids[4] are never used.
    random.queue = fixture::drawsFor(existing, m) + fixture::drawsFor(fresh, m);
    gen.run(newChance, start, 1);
    QVERIFY(random.queue.isEmpty());
    QVERIFY(fixture::storedGrid(bank.cards(), m, start + 1, newChance) == fresh);
}

void TestCardGenerator::requestChecks_data()
{
    QTest::addColumn<int>("c1");
    QTest::addColumn<int>("c2");
    QTest::addColumn<int>("c3");
    QTest::addColumn<int>("chance");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("refusal"); // start of the text, empty when accepted
    QTest::addColumn<int>("kind");
    // Kinds go into the data table as ints. Accepted rows put 0 there, which is never read since
    // no notice comes.
    const int error = int(platform::messages::Kind::Error);
    const int plain = int(platform::messages::Kind::Plain);
    const int warning = int(platform::messages::Kind::Warning);
    QTest::newRow("empty bank, chance 1") << 0 << 0 << 0 << 1 << 10 << "" << 0;
    QTest::newRow("empty bank, chance 2") << 0 << 0 << 0 << 2 << 10 << "Será necessário 1º criar" << error;
    QTest::newRow("empty bank, chance 3") << 0 << 0 << 0 << 3 << 10 << "Será necessário 1º criar" << error;
    QTest::newRow("chance 2 up to C1") << 100 << 40 << 0 << 2 << 60 << "" << 0;
    QTest::newRow("chance 2 past C1") << 100 << 40 << 0 << 2 << 61 << "A Chance Dupla deverá" << plain;
    QTest::newRow("chance 3 up to C2") << 100 << 40 << 10 << 3 << 30 << "" << 0;
    QTest::newRow("chance 3 past C2") << 100 << 40 << 10 << 3 << 31 << "A Chance Tripla deverá" << plain;
    QTest::newRow("chance 3 without chance 2")
        << 100 << 0 << 0 << 3 << 1 << "A Chance Tripla deverá" << plain;
    QTest::newRow("nothing to add") << 100 << 0 << 0 << 1 << 0 << "Por favor, preencha o campo" << warning;
    // 999990 cards plus 9 reach card 999999 and are accepted; plus 10 would need card 1000000.
    QTest::newRow("up to 999999") << 999990 << 0 << 0 << 1 << 9 << "" << 0;
    QTest::newRow("past 999999") << 999990 << 0 << 0 << 1 << 10 << "O banco de cartelas comporta" << error;
}

void TestCardGenerator::requestChecks()
{
    QFETCH(int, c1);
    QFETCH(int, c2);
    QFETCH(int, c3);
    QFETCH(int, chance);
    QFETCH(int, amount);
    QFETCH(QString, refusal);
    QFETCH(int, kind);
    const auto notice = checkGenerationRequest({c1, c1, c2, c3}, chance, amount);
    QCOMPARE(notice.has_value(), !refusal.isEmpty());
    if (notice) {
        QVERIFY2(notice->text.startsWith(refusal), qPrintable(notice->text));
        QCOMPARE(int(notice->kind), kind);
    }
}

void TestCardGenerator::runPastTheLastCardNumberIsRefused()
{
    fixture::Bank bank(10);
    // The bank holds every card number but the last, so a run of 2 from there would go past it.
    bank.addBareCards(common::cardtable::kMaxCardNumber - 1);
    SeededRandom random(1);
    CardGenerator gen(bank.cards(), 10, random);
    QVERIFY_THROWS_EXCEPTION(common::UserError, gen.run(1, common::cardtable::kMaxCardNumber - 1, 2));
    // The refused run wrote nothing. A run of exactly one card then reaches the last number, and
    // its Cod_barra reads back as 999999.
    QCOMPARE(bank.cards().count(), common::cardtable::kMaxCardNumber - 1);
    QCOMPARE(gen.run(1, common::cardtable::kMaxCardNumber - 1, 1).done, 1);
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT Cod_barra FROM cartelas10 WHERE Cartela=999999"), 999999);
}

void TestCardGenerator::chanceGridsNeedTheirCards()
{
    fixture::Bank bank(25);
    SeededRandom random(2);
    CardGenerator gen(bank.cards(), 25, random);
    gen.run(1, 0, 10);
    // Chance 2 on cards 6 to 11 needs card 11, which does not exist. The run is refused and no
    // chance-2 grid is written, not even on cards 6 to 10.
    QVERIFY_THROWS_EXCEPTION(common::UserError, gen.run(2, 5, 6));
    QCOMPARE(bank.cards().count(QStringLiteral("A1C2>0")), 0);
}

void TestCardGenerator::stopAndResume()
{
    fixture::Bank bank(24);
    SeededRandom random(3);
    CardGenerator gen(bank.cards(), 24, random);
    // PARAR is answered between two write statements: here one card each.
    gen.setCardsPerStatement(1);
    int asked = 0;
    RunCallbacks stopAt137;
    // stopRequested is asked once per statement, here once per card, so it says yes at the 137th
    // card.
    stopAt137.stopRequested = [&] { return ++asked == 137; };
    stopAt137.confirmStop = [&](int done) {
        // The cards made so far are already durable when the stop is confirmed.
        return sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas24") == done;
    };
    const RunResult first = gen.run(1, 0, 1000, stopAt137);
    QVERIFY(first.stopped);
    QCOMPARE(first.done, 137);
    QVERIFY(numberedWithoutGaps(bank.cardFile(), "cartelas24"));
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT MAX(Cartela) FROM cartelas24"), 137);

    // The resumed run starts after card 137 and adds 863, reaching 1000.
    const RunResult rest = gen.run(1, 137, 863);
    QVERIFY(!rest.stopped);
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT MAX(Cartela) FROM cartelas24"), 1000);
    QVERIFY(numberedWithoutGaps(bank.cardFile(), "cartelas24"));
    QCOMPARE(sharedBlocks(bank.cardFile(), "cartelas24", 1, 10, 1), 0);
    QCOMPARE(sharedBlocks(bank.cardFile(), "cartelas24", 11, 20, 1), 0);

    // Chance 2, stopped and resumed in the same way.
    asked = 0;
    RunCallbacks stopAt50;
    stopAt50.stopRequested = [&] { return ++asked == 50; };
    // Chance 2 stops the same way after 50 grids, and ChanceCounts sees those 50 before the rest
    // is made.
    QCOMPARE(gen.run(2, 0, 400, stopAt50).done, 50);
    QCOMPARE(ChanceCounts::read(bank.cards()).c2, 50);
    gen.run(2, 50, 350);
    QCOMPARE(
        fixture::sqlRows(bank.cardFile(), "SELECT COUNT(*)||'/'||MAX(Cartela) FROM cartelas24 WHERE A1C2>0"),
        QStringList{"400/400"});
}

// With the cards written a run at a time, PARAR is answered at the end of the run under
// way: every card of it is whole and durable, and the next run goes on from there.
void TestCardGenerator::stopComesBetweenRunsOfCards()
{
    fixture::Bank bank(25);
    SeededRandom random(9);
    CardGenerator gen(bank.cards(), 25, random);
    gen.setCardsPerStatement(128);
    int asked = 0;
    RunCallbacks stopAtThird;
    // Statements of 128 cards and a stop at the third ask give 3 × 128 = 384 cards.
    stopAtThird.stopRequested = [&] { return ++asked == 3; };
    int durable = -1;
    stopAtThird.confirmStop = [&](int) {
        // A25 is the last slot of a 75x25 grid, so this counts only cards written whole.
        durable = sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas25 WHERE A25>0");
        return true;
    };
    const RunResult first = gen.run(1, 0, 1000, stopAtThird);
    QVERIFY(first.stopped);
    QCOMPARE(first.done, 384);
    QCOMPARE(durable, 384);
    QCOMPARE(gen.run(1, 384, 616).done, 616);
    QVERIFY(numberedWithoutGaps(bank.cardFile(), "cartelas25"));
    // Every card's Cod_barra is its number in six digits, on both sides of the stop.
    QCOMPARE(
        sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas25 WHERE Cod_barra=printf('%06d', Cartela)"),
        1000);
    QCOMPARE(sharedBlocks(bank.cardFile(), "cartelas25", 1, 10, 1), 0);
}

void TestCardGenerator::declinedStopGoesOn()
{
    fixture::Bank bank(15);
    SeededRandom random(4);
    int asked = 0;
    RunCallbacks callbacks;
    callbacks.stopRequested = [&] { return ++asked % 40 == 0; };
    callbacks.confirmStop = [](int) { return false; };
    CardGenerator gen(bank.cards(), 15, random);
    gen.setCardsPerStatement(5); // PARAR asked 60 times, declined at the 40th
    const RunResult r = gen.run(1, 0, 300, callbacks);
    // A declined stop lets the run go on to all 300 cards, with stopped left false.
    QVERIFY(!r.stopped);
    QCOMPARE(r.done, 300);
    QCOMPARE(bank.cards().count(), 300);
}

void TestCardGenerator::errorKeepsTheCardsBefore()
{
    fixture::Bank bank(20);
    // The trigger aborts the insert of card 50, so cards 1 to 49 go in first.
    bank.cards().exec("CREATE TRIGGER falha BEFORE INSERT ON cartelas WHEN NEW.Cartela=50 "
                      "BEGIN SELECT RAISE(ABORT,'disco cheio'); END");
    SeededRandom random(5);
    CardGenerator gen(bank.cards(), 20, random);
    // No commit falls due within 200 cards, so the 49 cards that remain are not owed to a periodic
    // commit.
    gen.setCommitInterval(1000000);
    QVERIFY_THROWS_EXCEPTION(common::UserError, gen.run(1, 0, 200));
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas"), 49);
    QVERIFY(numberedWithoutGaps(bank.cardFile(), "cartelas"));
}

void TestCardGenerator::everyColumnComesFromTheSlotTable_data()
{
    // The slot ranges of each model, column by column, as the model's table of draws
    // gives them.
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("slotTable");
    // slotTable(m.numbers) gives the expected ranges of that model, carried in the row so a
    // failure can be read against it.
    for (const auto& m : common::CardModel::all())
        QTest::newRow(qPrintable(m.displayName)) << m.numbers << slotTable(m.numbers);
}

void TestCardGenerator::everyColumnComesFromTheSlotTable()
{
    QFETCH(int, model);
    QFETCH(QString, slotTable);
    fixture::Bank bank(model);
    SeededRandom random(model * 31 + 1);
    CardGenerator generator(bank.cards(), model, random);
    const auto& m = bank.model();
    for (int chance = 1; chance <= 3; ++chance) {
        // Each chance is run over cards 1 to 1500, so chances 2 and 3 reach every card chance 1
        // made.
        QCOMPARE(generator.run(chance, 0, 1500).done, 1500);
        const QMap<int, Grid> grids = fixture::storedGrids(bank.cards(), m, 1, 1500, chance);
        QCOMPARE(grids.size(), 1500);
        for (auto it = grids.cbegin(); it != grids.cend(); ++it) {
            // offTheSlotTable names the first column that fits no order of its slots; the message
            // adds the chance and the card.
            const QString off = offTheSlotTable(it.value(), m, slotTable);
            QVERIFY2(off.isEmpty(),
                     qPrintable(QStringLiteral("chance %1, card %2, %3").arg(chance).arg(it.key()).arg(off)));
        }
    }
}

void TestCardGenerator::requestPastWhatAChanceHoldsIsRefused_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("refused");
    // The second block of 75x15, columns 4 and 5, takes 398 x 398 different values.
    QTest::newRow("75x15, all of it") << 15 << 0 << 158404 << false;
    QTest::newRow("75x15, one more") << 15 << 0 << 158405 << true;
    // 150000 used plus 8404 is exactly 158404; one more is refused.
    QTest::newRow("75x15, the rest") << 15 << 150000 << 8404 << false;
    QTest::newRow("75x15, past the rest") << 15 << 150000 << 8405 << true;
    QTest::newRow("75x20, the whole bank") << 20 << 0 << 999999 << false;
    QTest::newRow("60x10, the whole bank") << 10 << 0 << 999999 << false;
}

void TestCardGenerator::requestPastWhatAChanceHoldsIsRefused()
{
    QFETCH(int, model);
    QFETCH(int, used);
    QFETCH(int, amount);
    QFETCH(bool, refused);
    const auto notice = checkGenerationRequest({used, used, 0, 0}, 1, amount, model);
    QCOMPARE(notice.has_value(), refused);
    if (refused) {
        QCOMPARE(notice->kind, platform::messages::Kind::Plain);
        // The notice names what is left: 158404 with none used, 8404 after 150000.
        QVERIFY2(notice->text.contains(QString::number(158404 - used)), qPrintable(notice->text));
        QVERIFY(!notice->text.contains("reinstale"));
        // The generator refuses it as well, before writing anything.
        fixture::Bank bank(model);
        SeededRandom seeded(1);
        // The generator is asked for 158405 whatever the row; only refused rows reach here, and
        // they are all 75x15.
        QVERIFY_THROWS_EXCEPTION(RunRefusal, CardGenerator(bank.cards(), model, seeded).run(1, 0, 158405));
        QCOMPARE(bank.cards().count(), 0);
    }
}

void TestCardGenerator::exhaustedModelIsAPlainRefusal()
{
    // A source that replays one grid for ever: the second card can never differ.
    fixture::Bank bank(15);
    SeededRandom seeded(4);
    const QList<int> oneGrid = fixture::drawsFor(GridRules::forModel(15).drawGrid(seeded), bank.model());
    struct Replay : RandomSource
    {
        QList<int> draws;
        qsizetype next = 0;
        // Ignores the asked range and replays the one grid's draws in a loop, so every card drawn
        // equals card 1.
        int between(int, int) override { return draws[next++ % draws.size()]; }
    } replay;
    replay.draws = oneGrid;
    CardGenerator gen(bank.cards(), 15, replay);
    try {
        gen.run(1, 0, 2);
        QFAIL("the run went on");
    } catch (const RunRefusal& e) {
        QVERIFY2(e.text().startsWith("Não é possível gerar mais cartelas diferentes neste modelo"),
                 qPrintable(e.text()));
        QVERIFY(!e.text().contains("reinstale"));
    }
    // Card 1 stays; only the second card is refused.
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas15"), 1);
}

void TestCardGenerator::sharedFirstBlockWithAnotherChanceIsAccepted()
{
    // Card 1's chance-2 grid keeps the first block of its chance-1 grid and differs in
    // columns 4 and 5: only equal whole grids are refused across chances.
    fixture::Bank bank(20);
    const auto& m = bank.model();
    const auto& rules = GridRules::forModel(20);
    SeededRandom seeded(21);
    const Grid x = rules.drawGrid(seeded);
    Grid y = x;
    // Only columns 4 and 5 are redrawn, until y differs from x, so y keeps x's columns 1 to 3.
    while (y == x)
        rules.drawColumns(y, 4, 5, seeded);
    fixture::ScriptedRandom random;
    random.queue = fixture::drawsFor(x, m);
    CardGenerator gen(bank.cards(), 20, random);
    gen.run(1, 0, 1);
    random.queue = fixture::drawsFor(y, m);
    gen.run(2, 0, 1);
    QVERIFY(random.queue.isEmpty());
    QCOMPARE(random.outOfRange, 0);
    QVERIFY(fixture::storedGrid(bank.cards(), m, 1, 2) == y);
}

void TestCardGenerator::largeBankKeysComeFromEveryPart_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("card");         // whose stored grid the first draw repeats
    QTest::addColumn<int>("storedChance"); // of that grid
    QTest::newRow("first card, same chance") << 20 << 1 << 2;
    QTest::newRow("middle card, same chance") << 15 << 12'345 << 2;
    // Only cards 1 to 23999 get a chance-2 grid, so 23999 is the last card that has one.
    QTest::newRow("last card, same chance") << 10 << 23'999 << 2;
    QTest::newRow("first card, other chance") << 25 << 1 << 1;
    QTest::newRow("middle card, other chance") << 24 << 11'111 << 1;
    QTest::newRow("last card, other chance") << 20 << 24'000 << 1;
}

// A bank large enough to be read on several connections at once: a chance-2 grid that
// repeats the chance-2 grid of any card, or the chance-1 grid of any card, is drawn again,
// whichever part of the bank holds that card.
void TestCardGenerator::largeBankKeysComeFromEveryPart()
{
    QFETCH(int, model);
    QFETCH(int, card);
    QFETCH(int, storedChance);
    constexpr int kCards = 24'000;
    fixture::Bank bank(model);
    const auto& m = bank.model();
    SeededRandom seeded(model * 1000 + card);
    CardGenerator filler(bank.cards(), model, seeded);
    // 24000 cards with chance 1 and all but the last with chance 2; the run under test then adds
    // chance 2 to card 24000.
    QCOMPARE(filler.run(1, 0, kCards).done, kCards);
    QCOMPARE(filler.run(2, 0, kCards - 1).done, kCards - 1);

    // The chosen card's grid is replayed first and must be found wherever in the bank that card
    // lies; fresh follows for the card actually stored.
    const Grid repeated = fixture::storedGrid(bank.cards(), m, card, storedChance);
    Grid fresh = GridRules::forModel(model).drawGrid(seeded);
    fixture::ScriptedRandom random;
    random.queue = fixture::drawsFor(repeated, m) + fixture::drawsFor(fresh, m);
    CardGenerator gen(bank.cards(), model, random);
    int lastRead = -1;
    RunCallbacks callbacks;
    // The reading callback may never report more than its total, and its last report must be
    // 24000.
    callbacks.reading = [&](int read, int total) {
        QVERIFY(read <= total);
        lastRead = read;
    };
    QCOMPARE(gen.run(2, kCards - 1, 1, callbacks).done, 1);
    QCOMPARE(lastRead, kCards);
    QVERIFY(random.queue.isEmpty());
    QCOMPARE(random.outOfRange, 0);
    QVERIFY(fixture::storedGrid(bank.cards(), m, kCards, 2) == fresh);
}

void TestCardGenerator::interruptedRunLeavesWholeCards()
{
    // A child process generates into a bank and is killed in the middle of its run.
    fixture::Bank bank(25);
    const QString folder = bank.folder();
    // The bank's own connection is closed before the child writes into the same file.
    bank.database().disconnect();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VALT_GENERATE_INTO"), folder);
    child.setProcessEnvironment(env);
    // The child is this same test program; the variable makes main run generateUntilKilled instead
    // of the tests.
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    const QString file = folder + QStringLiteral("/cartelas25.db");
    QDeadlineTimer deadline(60000);
    // Polls every 100 ms, for at most 60 s, until more than 2000 cards are visible, so the kill
    // lands mid-run.
    while (!deadline.hasExpired()) {
        QTest::qWait(100);
        if (sqlNumber(file, "SELECT COUNT(*) FROM cartelas25") > 2000)
            break;
    }
    child.kill();
    child.waitForFinished();
    // Opening the file rolls back the write the child was in the middle of.
    QCOMPARE(fixture::sqlRows(file, "PRAGMA integrity_check"), QStringList{"ok"});
    const qint64 cards = sqlNumber(file, "SELECT COUNT(*) FROM cartelas25");
    QVERIFY(cards > 2000);
    // The child asked for 500000 cards, so a count below that shows it stopped before the end.
    QVERIFY(cards < 500000);
    QVERIFY(numberedWithoutGaps(file, "cartelas25"));
    // Every card up to the count must hold a whole, valid chance-1 grid.
    QCOMPARE(badGrids(file, common::CardModel::byNumbers(25), "cartelas25", 1, cards), 0);
}

// The first cards of an empty bank make a bank of its own: it takes a new mark, which the
// cards added to it and the grids of its other chances keep. A mark that cannot be written
// refuses the generation before any card is written, the former mark left as it was.
void TestCardGenerator::bankMadeAnewTakesAMarkOfItsOwn()
{
    fixture::Bank bank(20);
    SeededRandom random(11);
    CardGenerator generator(bank.cards(), 20, random);
    // A bank that has never had cards has no mark.
    QCOMPARE(bankmark::read(bank.folder(), bank.model()), QString());
    generator.run(1, 0, 10);
    const QString first = bankmark::read(bank.folder(), bank.model());
    QVERIFY(!first.isEmpty());
    // Runs onto a bank that already has cards, and chance-2 grids on it, keep the first mark.
    generator.run(1, 0, 5);
    generator.run(2, 0, 15);
    QCOMPARE(bankmark::read(bank.folder(), bank.model()), first);

    bankdeletion::deleteBank(bank.cards());
    {
        // While readOnly lives, the "tmp" entry of the bank folder is read-only; the run must
        // refuse with the mark's message and write no card.
        testsupport::ReadOnlyFolder readOnly(QDir(bank.folder()).filePath(QStringLiteral("tmp")));
        QVERIFY2(readOnly.ok(), qPrintable(readOnly.whyNot()));
        try {
            generator.run(1, 0, 10);
            QFAIL("cards were generated into a bank whose mark could not be written");
        } catch (const RunRefusal& e) {
            QVERIFY2(
                e.text().startsWith(QStringLiteral("Não foi possível gravar a marca do banco de cartelas "
                                                   "75x20.")) &&
                    e.text().endsWith(QStringLiteral("Nenhuma cartela foi gerada.")),
                qPrintable(e.text()));
        }
        QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas"), 0);
        QCOMPARE(bankmark::read(bank.folder(), bank.model()), first);
    }
    // Once the scope ends the run succeeds, and the emptied bank takes a second mark that bankmark
    // reports as a renewal for a new bank.
    generator.run(1, 0, 10);
    const QString second = bankmark::read(bank.folder(), bank.model());
    QVERIFY(!second.isEmpty() && second != first);
    QCOMPARE(bankmark::renewalEnding(bank.folder(), bank.model(), first).value().reason,
             bankmark::Reason::NewBank);
}

// The child of interruptedRunLeavesWholeCards: generates until it is killed.
static int generateUntilKilled(const QString& folder)
{
    data::Database db(QStringLiteral("Filho"));
    db.setFolder(folder);
    data::Table cards(&db, QStringLiteral("cartelas25.db"));
    SeededRandom random(6);
    CardGenerator gen(cards, 25, random);
    // A commit every 20 cards, so many commits lie behind the point where the child is killed.
    gen.setCommitInterval(20);
    gen.run(1, 0, 500000);
    return 0;
}

int main(int argc, char** argv)
{
    const QString into = qEnvironmentVariable("VALT_GENERATE_INTO");
    // With the variable set, this process is the child and runs no test.
    if (!into.isEmpty()) {
        QCoreApplication app(argc, argv);
        return generateUntilKilled(into);
    }
    // Each branch makes its own QCoreApplication, so only one ever exists in a process.
    QCoreApplication app(argc, argv);
    TestCardGenerator test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cardgenerator.moc"
