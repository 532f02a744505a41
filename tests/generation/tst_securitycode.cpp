/*
 * Tests the security codes stored in each card's QRV column. securitycode::CalculaQrCode builds a
 * code from fifteen value numbers, the card number and a random source. cardValue and valueNumbers
 * give its three-digit value piece. SecurityCodePass then writes a code to every card of a bank
 * that lacks one; it can be stopped and resumed, and it refuses when codes repeat. The bankchecks
 * helpers read the stored codes back and check each piece against its own card. Scripted and
 * seeded random sources keep the draws known, so expected codes can be written out.
 */
#include "bankchecks.h"
#include "bankfixture.h"
#include "common/usererror.h"
#include "generation/cardgenerator.h"
#include "generation/randomsource.h"
#include "generation/securitycode.h"

#include <QRegularExpression>
#include <QTest>
#include <utility>

using namespace generation;
using fixture::sqlNumber;
namespace bankchecks = fixture::bankchecks;

// Each private slot is one test, and a slot ending in _data supplies the rows for the slot of the
// same name without it.
class TestSecurityCode : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void codeOfOneCard_data();
    void codeOfOneCard();
    void valueStaysThreeDigits_data();
    void valueStaysThreeDigits();
    void passGivesEveryCardAUniqueCode_data();
    void passGivesEveryCardAUniqueCode();
    void bankCheckReadsEveryPieceFromItsCard_data();
    void bankCheckReadsEveryPieceFromItsCard();
    void stoppedPassContinuesLater();
    void codeAlreadyStoredIsDrawnAgain();
    void bankWithEveryCodeHasNothingToDo();
    void repeatedCodeRefusedAndTheBankLeftAsItWas();
    void everyLetterIsDrawnAndTheEmptyOneToo();
};

void TestSecurityCode::codeOfOneCard_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<QList<int>>("draws"); // R, then E's random number for cards below 100, then the letter
    QTest::addColumn<QString>("code");
    // Fifteen numbers summing to 2+4+...+30 = 240.
    QTest::newRow("card 5678") << 5678 << QList<int>{7, 3} << "CS/756M24078";
    QTest::newRow("card 5678 without letter") << 5678 << QList<int>{42, 0} << "CS/425624078";
    QTest::newRow("card 7") << 7 << QList<int>{12, 9, 1} << "CS/127K2409";
    QTest::newRow("card 45 cut to 13") << 45 << QList<int>{12, 34, 1} << "CS/1245K24034";
    QTest::newRow("card 123456") << 123456 << QList<int>{99, 18} << "CS/9912Y24056";
}

// The numbers are 2, 4, ..., 30, so every row's value piece is 240, as in "CS/756M24078": R 7,
// first digits 56, letter M, value 240, last digits 78.
void TestSecurityCode::codeOfOneCard()
{
    QFETCH(int, card);
    QFETCH(QList<int>, draws);
    QFETCH(QString, code);
    // Index i holds 2*(i+1): index 0 holds 2 and index 14 holds 30.
    std::array<int, 15> numbers{};
    for (int i = 0; i < 15; ++i)
        numbers[std::size_t(i)] = 2 * (i + 1);
    fixture::ScriptedRandom random;
    random.queue = draws;
    QCOMPARE(securitycode::CalculaQrCode(numbers, card, random), code);
    // An empty queue shows that the code took exactly the listed draws, no more and no fewer.
    QVERIFY(random.queue.isEmpty());
}

// There is one row per card model, named by its display name and carrying its count of numbers.
void TestSecurityCode::valueStaysThreeDigits_data()
{
    QTest::addColumn<int>("model");
    for (const auto& m : common::CardModel::all())
        QTest::newRow(qPrintable(m.displayName)) << m.numbers;
}

void TestSecurityCode::valueStaysThreeDigits()
{
    QFETCH(int, model);
    const auto& m = common::CardModel::byNumbers(model);
    // The lowest and the highest grid of the model, and many random ones.
    Grid low, high;
    low.size = high.size = m.numbers;
    // For each of the five columns, low takes the lowest numbers of the column's range and high
    // the highest. With count 3 and range.high 30, high gets 28, 29, 30. first turns the column's
    // 1-based first slot into a 0-based index.
    for (int c = 1; c <= 5; ++c) {
        const auto range = m.columnRange(c);
        const int first = m.firstSlotOfColumn(c) - 1;
        const int count = m.perColumn.at(c - 1);
        for (int i = 0; i < count; ++i) {
            low.n[std::size_t(first + i)] = range.low + i;
            high.n[std::size_t(first + i)] = range.high - count + 1 + i;
        }
    }
    QList<Grid> grids{low, high};
    // Seeding with the model number keeps each row's 2000 grids the same from run to run.
    SeededRandom seeded(model);
    for (int i = 0; i < 2000; ++i)
        grids << GridRules::forModel(model).drawGrid(seeded);
    fixture::ScriptedRandom extremes;
    for (const Grid& g : grids) {
        // Three values of R, spread from 1 to 99, are tried for every grid.
        for (int r : {1, 50, 99}) {
            // 60x10 adds five random numbers: the extremes 0 and 60 as well.
            for (int extra : {0, m.balls}) {
                extremes.queue = {extra, extra, extra, extra, extra};
                const int value = securitycode::cardValue(securitycode::valueNumbers(model, g, extremes), r);
                // A value outside 100..999 would change the length of the value piece. The failure
                // message shows the value.
                QVERIFY2(value >= 100 && value <= 999, qPrintable(QString::number(value)));
                // Models that draw no extra numbers leave the queue untouched, so it is emptied
                // before the next case.
                extremes.queue.clear();
            }
        }
    }
}

// Uses the same one-row-per-model data as valueStaysThreeDigits.
void TestSecurityCode::passGivesEveryCardAUniqueCode_data()
{
    valueStaysThreeDigits_data();
}

void TestSecurityCode::passGivesEveryCardAUniqueCode()
{
    QFETCH(int, model);
    fixture::Bank bank(model);
    SeededRandom seeded(model + 40);
    // The cards are generated with a seeded source, and the codes are then drawn with
    // SecureRandom.
    CardGenerator(bank.cards(), model, seeded).run(1, 0, 3000);
    SecureRandom secure;
    SecurityCodePass pass(bank.cards(), model, secure);
    QCOMPARE(pass.pending(), 3000);
    const RunResult r = pass.run();
    QCOMPARE(r.done, 3000);
    QVERIFY(!r.stopped);
    const QString file = bank.cardFile();
    // The bankchecks helpers take only the part of the table name before the first dot.
    const QString table = bank.cards().tableName().section(QLatin1Char('.'), 0, 0);
    // 3000 distinct codes for 3000 cards means no two cards share a code.
    QCOMPARE(bankchecks::distinctCodes(file, table), 3000);
    QCOMPARE(bankchecks::malformedCodes(file, table), 0);
    // Cards of three or more digits end with their last two digits.
    QCOMPARE(bankchecks::codesWithWrongEnd(file, table), 0);
    int read = 0;
    const QStringList off = bankchecks::codesOffTheirPieces(file, bank.model(), table, &read);
    QVERIFY2(
        off.isEmpty(),
        qPrintable(QStringLiteral("%1 codes off their cards, first %2").arg(off.size()).arg(off.value(0))));
    // read confirms that the check looked at all 3000 cards. An empty off list alone could also
    // come from reading none.
    QCOMPARE(read, 3000);
}

// The check of the stored codes (the tests' and the bank benchmark's) reads each piece of a
// code from its own card: a card with a written-out grid and one code, right or wrong in one
// piece.
void TestSecurityCode::bankCheckReadsEveryPieceFromItsCard_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QList<int>>("grid");
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("off"); // what the check says of the card; empty when the code is right
    // The value slots 1, 6, 11, 16, 21, 3, 8, 13, 18, 23, 5, 10, 15, 20, 25 hold
    // 2+17+32+47+62 + 9+24+39+54+69 + 14+29+44+59+74 = 575; slot 22 holds 65, slot 21 62.
    const QList<int> of25{2,  5,  9,  12, 14, 17, 20, 24, 27, 29, 32, 35, 39,
                          42, 44, 47, 50, 54, 57, 59, 62, 65, 69, 72, 74};
    // CS/771K57515 splits into R 77, first digits 71, letter K, value 575 and last digits 15 of
    // card 715.
    QTest::newRow("75x25 right") << 25 << of25 << 715 << "CS/771K57515"
                                 << "";
    // R 37 with the empty letter gives CS/37, 71, no letter, 575, 15.
    QTest::newRow("75x25 right, no letter, R of two digits") << 25 << of25 << 715 << "CS/377157515"
                                                             << "";
    // Summing slot 22 instead of slot 21 gives 575 - 62 + 65 = 578, which the check reports as a
    // wrong value.
    QTest::newRow("75x25 value from slot 22 for 21")
        << 25 << of25 << 715 << "CS/771K57815"
        << "card 715: CS/771K57815 (value 578, its numbers give 575)";
    QTest::newRow("75x25 value 999") << 25 << of25 << 715 << "CS/771K99915"
                                     << "card 715: CS/771K99915 (value 999, its numbers give 575)";
    QTest::newRow("75x25 first digits of another card") << 25 << of25 << 715 << "CS/772K57515"
                                                        << "card 715: CS/772K57515 (not of its form)";
    QTest::newRow("75x25 end of another card") << 25 << of25 << 715 << "CS/771K57516"
                                               << "card 715: CS/771K57516 (not of its form)";
    QTest::newRow("75x25 letter off the table") << 25 << of25 << 715 << "CS/771A57515"
                                                << "card 715: CS/771A57515 (not of its form)";
    QTest::newRow("75x25 R of zero") << 25 << of25 << 715 << "CS/071K57515"
                                     << "card 715: CS/071K57515 (not of its form)";
    // Card 45 has no separate first and last digits: 45 follows R, and the code ends with another
    // number, 35 here and 34 in the next row.
    QTest::newRow("75x25 card 45") << 25 << of25 << 45 << "CS/1245K57535"
                                   << "";
    QTest::newRow("75x25 card 45 cut to 13") << 25 << of25 << 45 << "CS/1245K57534"
                                             << "";
    QTest::newRow("75x25 card 45, value off") << 25 << of25 << 45 << "CS/1245K57635"
                                              << "card 45: CS/1245K57635 (value 576, its numbers give 575)";
    QTest::newRow("75x25 card 7") << 25 << of25 << 7 << "CS/97K5753"
                                  << "";
    // Fifteen numbers: 3+10+14 + 17+25+28 + 33+40+44 + 47+55+59 + 62+70+74 = 581.
    const QList<int> of15{3, 10, 14, 17, 25, 28, 33, 40, 44, 47, 55, 59, 62, 70, 74};
    QTest::newRow("75x15 right") << 15 << of15 << 2024 << "CS/4220Z58124"
                                 << "";
    QTest::newRow("75x15 value off by one") << 15 << of15 << 2024 << "CS/4220Z58024"
                                            << "card 2024: CS/4220Z58024 (value 580, its numbers give 581)";
    // Ten numbers summing to 305, and five drawn from 0 to 60 for each code.
    const QList<int> of10{3, 10, 15, 22, 27, 34, 40, 46, 50, 58};
    // The five drawn numbers add 0 to 5*60 = 300 to the sum, so 305 to 605 is valid. All zeros
    // give 305, and all sixties give 605.
    QTest::newRow("60x10 lowest") << 10 << of10 << 300 << "CS/53030500"
                                  << "";
    QTest::newRow("60x10 highest") << 10 << of10 << 300 << "CS/530H60500"
                                   << "";
    // 304 and 606 fall just outside 305..605.
    QTest::newRow("60x10 below its ten numbers")
        << 10 << of10 << 300 << "CS/53030400"
        << "card 300: CS/53030400 (value 304, its numbers give 305 to 605)";
    QTest::newRow("60x10 above its drawn numbers")
        << 10 << of10 << 300 << "CS/53060600"
        << "card 300: CS/53060600 (value 606, its numbers give 305 to 605)";
}

// One card row is inserted directly with SQL, so the check sees only this card and its written-out
// grid.
void TestSecurityCode::bankCheckReadsEveryPieceFromItsCard()
{
    QFETCH(int, model);
    QFETCH(QList<int>, grid);
    QFETCH(int, card);
    QFETCH(QString, code);
    QFETCH(QString, off);
    fixture::Bank bank(model);
    const QString table = bank.cards().sqlName();
    QStringList fields{"Cartela", "Cod_barra", "QRV"};
    // Cod_barra is the card zero-padded to six digits, so 715 becomes 000715.
    QVariantList values{card, QStringLiteral("%1").arg(card, 6, 10, QLatin1Char('0')), code};
    for (int s = 1; s <= int(grid.size()); ++s) {
        fields << common::CardModel::slotField(s, 1);
        values << grid.at(s - 1);
    }
    bank.cards().exec(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, fields.join(QLatin1Char(',')), QStringList(fields.size(), "?").join(',')),
        values);
    int read = 0;
    const QStringList found = bankchecks::codesOffTheirPieces(bank.cardFile(), bank.model(),
                                                              table.section(QLatin1Char('.'), 0, 0), &read);
    QCOMPARE(read, 1);
    // A right code must give no message, and a wrong one exactly the row's message.
    QCOMPARE(found, off.isEmpty() ? QStringList() : QStringList{off});
}

// A model-20 bank of 3000 cards is coded in three runs: stopped twice, then finished.
void TestSecurityCode::stoppedPassContinuesLater()
{
    fixture::Bank bank(20);
    SeededRandom seeded(77);
    CardGenerator(bank.cards(), 20, seeded).run(1, 0, 3000);
    SecureRandom secure;
    SecurityCodePass pass(bank.cards(), 20, secure);
    // PARAR is answered between two write statements, here of 100 cards each.
    pass.setCardsPerStatement(100);
    int asked = 0;
    RunCallbacks stopAt = {};
    int stopAfter = 10;
    // Stop is asked once per statement. The tenth ask returns true after ten statements of 100, so
    // 1000 cards are done.
    stopAt.stopRequested = [&] { return ++asked == stopAfter; };
    QCOMPARE(pass.run(stopAt).done, 1000);
    QCOMPARE(pass.pending(), 2000);

    asked = 0;
    stopAfter = 5;
    int total = 0;
    // The second argument of progress is the run's total, so total records how many cards the run
    // set out to code.
    stopAt.progress = [&](int, int t) { total = t; };
    const RunResult second = pass.run(stopAt);
    QVERIFY(second.stopped);
    // The second run starts with the 2000 cards still pending and stops on its fifth ask, after
    // 500.
    QCOMPARE(total, 2000);
    QCOMPARE(second.done, 500);
    // Each card has a whole code or none, and the coded ones are the first cards.
    QCOMPARE(
        fixture::sqlRows(bank.cardFile(), "SELECT COUNT(*)||'/'||MAX(Cartela) FROM cartelas WHERE QRV<>''"),
        QStringList{"1500/1500"});
    QCOMPARE(pass.pending(), 1500);

    asked = 0;
    // asked counts up from 1 and never equals -1, so the last run is never stopped.
    stopAfter = -1;
    QCOMPARE(pass.run(stopAt).done, 1500);
    QCOMPARE(total, 1500);
    QCOMPARE(pass.pending(), 0);
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(DISTINCT QRV) FROM cartelas"), 3000);
}

// A drawn code that some card already holds is drawn again with fresh random numbers.
void TestSecurityCode::codeAlreadyStoredIsDrawnAgain()
{
    fixture::Bank bank(15);
    SeededRandom seeded(3);
    CardGenerator(bank.cards(), 15, seeded).run(1, 0, 2);
    const Grid g2 = fixture::storedGrid(bank.cards(), bank.model(), 2);
    // Card 1 already holds the code that card 2 gets from the draws 5, 9, 0.
    fixture::ScriptedRandom first;
    // The draws are R 5, card 2's extra number 9, and letter entry 0, which leaves the code
    // without a letter.
    first.queue = {5, 9, 0};
    const QString taken = securitycode::CalculaQrCode(securitycode::valueNumbers(15, g2, first), 2, first);
    bank.cards().exec("UPDATE cartelas15 SET QRV=? WHERE Cartela=1", {taken});
    fixture::ScriptedRandom random;
    // The first three draws repeat the taken code. The next three, with R 6, give the code that is
    // kept.
    random.queue = {5, 9, 0, 6, 9, 0};
    SecurityCodePass pass(bank.cards(), 15, random);
    // Only card 2 is pending, because card 1 already holds a code. The empty queue shows there
    // were exactly two attempts.
    QCOMPARE(pass.run().done, 1);
    QVERIFY(random.queue.isEmpty());
    const QString code =
        fixture::sqlRows(bank.cardFile(), "SELECT QRV FROM cartelas15 WHERE Cartela=2").value(0);
    QVERIFY(code != taken);
    QVERIFY(code.startsWith(QStringLiteral("CS/62")));
}

// A second run over a fully coded bank writes nothing and is not reported as stopped.
void TestSecurityCode::bankWithEveryCodeHasNothingToDo()
{
    fixture::Bank bank(10);
    SeededRandom seeded(8);
    CardGenerator(bank.cards(), 10, seeded).run(1, 0, 50);
    SecureRandom secure;
    SecurityCodePass pass(bank.cards(), 10, secure);
    QCOMPARE(pass.run().done, 50);
    const RunResult again = pass.run();
    QCOMPARE(again.done, 0);
    QVERIFY(!again.stopped);
}

// The pass writes the codes with the code column's indexes taken out and builds them again
// before it commits. A code that another write repeated meanwhile makes the unique index
// fail: the pass refuses, and the bank keeps no code of it and both indexes.
void TestSecurityCode::repeatedCodeRefusedAndTheBankLeftAsItWas()
{
    fixture::Bank bank(20);
    SeededRandom seeded(21);
    CardGenerator(bank.cards(), 20, seeded).run(1, 0, 300);
    const QString file = bank.cardFile();
    // The index names and their SQL are taken in name order, so before and after can be compared
    // as one string.
    const char* indexes =
        "SELECT group_concat(name||':'||sql, ' | ') FROM (SELECT name, sql FROM sqlite_master "
        "WHERE type='index' AND sql LIKE '%QRV%' ORDER BY name)";
    const QStringList before = fixture::sqlRows(file, indexes);
    QCOMPARE(fixture::sqlRows(file, "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE "
                                    "type='index' AND sql LIKE '%QRV%' ORDER BY name)"),
             QStringList{"cartelas_QRV_chave"});
    SecureRandom secure;
    SecurityCodePass pass(bank.cards(), 20, secure);
    RunCallbacks callbacks;
    bool repeated = false;
    // std::exchange sets repeated and returns its old value, so the duplicate is written only
    // once, the first time progress reaches 200.
    callbacks.progress = [&](int done, int) {
        if (done >= 200 && !std::exchange(repeated, true))
            bank.cards().exec(
                "UPDATE cartelas SET QRV=(SELECT QRV FROM cartelas WHERE Cartela=1) WHERE Cartela=2");
    };
    QString refused;
    try {
        pass.run(callbacks);
    } catch (const common::UserError& e) {
        refused = e.text();
    }
    QCOMPARE(refused, QStringLiteral("Os QrCodes desta etapa não foram gravados: o banco de cartelas ficaria "
                                     "com QrCodes repetidos."));
    // After the refusal the database file must still pass SQLite's integrity check.
    QCOMPARE(fixture::sqlRows(file, "PRAGMA integrity_check"), QStringList{"ok"});
    QCOMPARE(sqlNumber(file, "SELECT COUNT(*) FROM cartelas WHERE QRV<>''"), 0);
    QCOMPARE(fixture::sqlRows(file, indexes), before);
    // Because nothing was kept, every card is pending again and the current card is back to 0.
    QCOMPARE(pass.pending(), 300);
    QCOMPARE(pass.currentCard(), 0);

    // The next pass gives every card its code and ends with the same indexes.
    QCOMPARE(pass.run().done, 300);
    QCOMPARE(bankchecks::distinctCodes(file, QStringLiteral("cartelas")), 300);
    QCOMPARE(fixture::sqlRows(file, indexes), before);
}

void TestSecurityCode::everyLetterIsDrawnAndTheEmptyOneToo()
{
    // A seeded source that notes which entry of the letter table each code drew.
    struct Noting : RandomSource
    {
        SeededRandom seeded{99};
        int lastLetter = -1;
        int between(int low, int high) override
        {
            const int x = seeded.between(low, high);
            // Only a draw over 0 to the last letter index is recorded as the letter draw.
            if (low == 0 && high == int(securitycode::letters().size()) - 1)
                lastLetter = x;
            return x;
        }
    } random;
    const std::array<int, 15> numbers{1, 16, 31, 46, 61, 2, 17, 32, 47, 62, 3, 18, 33, 48, 63};
    QSet<int> drawn;
    for (int card = 1; card <= 2000; ++card) {
        const QString code = securitycode::CalculaQrCode(numbers, card, random);
        drawn.insert(random.lastLetter);
        // The empty entry leaves the code without a letter.
        const bool hasLetter = code.mid(3).contains(QRegularExpression(QStringLiteral("[A-Z]")));
        QCOMPARE(hasLetter, random.lastLetter != 0);
    }
    // Over 2000 codes every table entry, the empty one included, must be drawn at least once.
    QCOMPARE(drawn.size(), int(securitycode::letters().size()));
}

// The tests run without a GUI application. The moc include is needed because the class with
// Q_OBJECT is declared in this file.
QTEST_GUILESS_MAIN(TestSecurityCode)
#include "tst_securitycode.moc"
