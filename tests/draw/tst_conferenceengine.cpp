/*
 * Tests of ConferenceEngine over cards that the fixture writes and RoundStore::loadPreparedCards
 * loads. The engine is built with a level, the only-validated condition, the quina switch and a
 * final flag; when that flag is false, lowestShown stays off and lowestCards stays empty. They
 * check grid scores under each level and condition and the slots a ball falls on. Random include
 * and remove sequences are compared after every step with the SQL count of sqlScores. They also
 * cover the top, lowest and winner lists, chance marks, and the quina line counters with their
 * answers. The helpers turn engine state into card numbers or score strings so results compare as
 * plain lists.
 */
#include "draw/conferenceengine.h"
#include "draw/roundstore.h"
#include "drawfixture.h"

#include <QTest>
#include <algorithm>

using namespace draw;
using drawfixture::Bank;
using drawfixture::Card;
using drawfixture::Grid;

namespace {

// A grid of the model whose first column is `first` (the rest random).
Grid gridWithFirstColumn(const common::CardModel& model, const QList<int>& first, QRandomGenerator& rng)
{
    // Overwrites the first first.size() slots; with model 20 the four values fill the whole first
    // column.
    Grid g = drawfixture::randomGrid(model, rng);
    for (int i = 0; i < first.size(); ++i)
        g[i] = first[i];
    return g;
}

// The scores of every card as "g1g2g3" joined by spaces, in card order.
QString scores(const ConferenceEngine& e)
{
    // Each score is one character, so a card scoring 1, 1, 0 reads "110"; the scoring test only
    // reaches 0 or 1.
    QStringList out;
    for (int c = 0; c < e.cards().size(); ++c)
        out << QStringLiteral("%1%2%3").arg(e.score(c, 1)).arg(e.score(c, 2)).arg(e.score(c, 3));
    return out.join(' ');
}

QList<int> numbers(const ConferenceEngine& e, const std::vector<int>& cards)
{
    // Turns engine card indices into card numbers so they compare with lists built from the table.
    QList<int> out;
    for (int c : cards)
        out << e.cards().number[c];
    return out;
}

} // namespace

// Each parameterized test takes its rows from the _data slot of the same name.
class TestConferenceEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scoringByLevelAndCondition_data();
    void scoringByLevelAndCondition();
    void columnOfABall_data();
    void columnOfABall();
    void randomBallsRemovedRestoreEveryCounter_data();
    void randomBallsRemovedRestoreEveryCounter();
    void oracleOfScoresListsAndWinners_data();
    void oracleOfScoresListsAndWinners();
    void marksFromTheThreshold_data();
    void marksFromTheThreshold();
    void markOfTheHighestGridAtLevelTwo();
    void winnersAndTheirRemoval();
    void lowestScoreCountsOnlyCompetingCards();
    void quinaOnTheFirstRow();
    void quinaCountersOfTheCentreBall();
    void quinaRemovalLowersTqOnlyForALineAlone();
    void quinaAnswers();
};

// Eight cards whose three grids hold ball 7, except card 8; card 5 is not prepared.
void TestConferenceEngine::scoringByLevelAndCondition_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("onlyValidated");
    QTest::addColumn<QString>("expected");
    //                       unsold     Unc     Ch2     Ch3    unprep.  Sim/""  Ch3 unval. no ball
    QTest::newRow("1 todas") << 1 << false << "100 100 100 100 000 100 100 000";
    QTest::newRow("2 todas") << 2 << false << "110 110 110 110 000 110 110 000";
    QTest::newRow("3 todas") << 3 << false << "111 111 111 111 000 111 111 000";
    // With only validated cards, the unsold card and the unvalidated Ch3 card score nothing.
    QTest::newRow("1 validadas") << 1 << true << "000 100 100 100 000 100 000 000";
    // At level 2 an Unc card and a "Sim" card with no type keep only grid 1, while Ch2 and Ch3
    // reach grid 2.
    QTest::newRow("2 validadas") << 2 << true << "000 100 110 110 000 100 000 000";
    QTest::newRow("3 validadas") << 3 << true << "000 100 110 111 000 100 000 000";
}

void TestConferenceEngine::scoringByLevelAndCondition()
{
    QFETCH(int, level);
    QFETCH(bool, onlyValidated);
    QFETCH(QString, expected);
    Bank bank(20);
    QRandomGenerator rng(11);
    const auto& m = bank.model();
    struct CardSale
    {
        bool prepared;
        QString validado, tipo;
        bool holds;
    };
    // The eight cards in the order of the column heads above; only the last gets a first column
    // without ball 7.
    const QList<CardSale> sales = {{true, "", "", true},        {true, "Sim", "Unc", true},
                                   {true, "Sim", "Ch2", true},  {true, "Sim", "Ch3", true},
                                   {false, "Sim", "Ch3", true}, {true, "Sim", "", true},
                                   {true, "", "Ch3", true},     {true, "Sim", "Ch3", false}};
    for (int i = 0; i < sales.size(); ++i) {
        Card c;
        c.cartela = i + 1;
        for (int g = 0; g < 3; ++g)
            c.grids << gridWithFirstColumn(
                m, sales[i].holds ? QList<int>{3, 7, 9, 12} : QList<int>{1, 2, 3, 4}, rng);
        c.prepared = sales[i].prepared;
        c.validado = sales[i].validado;
        c.validTipo = sales[i].tipo;
        bank.add(c);
    }
    ConferenceEngine e(RoundStore::loadPreparedCards(bank.cards(), m), {level, onlyValidated, false}, false);
    // The unprepared card is not in the round at all: show it as 000 in its place.
    QVERIFY(e.include(7));
    QStringList got = scores(e).split(' ');
    // The unprepared card is absent from e.cards(), so a placeholder goes at its index 4.
    got.insert(4, QStringLiteral("000"));
    QCOMPARE(got.join(' '), expected);
    QVERIFY(e.remove(7));
    // Removing the only called ball brings every score back to 0.
    QVERIFY(!scores(e).contains(QLatin1Char('1')));
}

void TestConferenceEngine::columnOfABall_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("ball");
    QTest::addColumn<QList<int>>("fields");
    // In 75x24, ball 40 is in column 3, whose slots are 11 to 14 because the centre is left out.
    QTest::newRow("75x24 40") << 24 << 40 << QList<int>{11, 12, 13, 14};
    QTest::newRow("75x24 46") << 24 << 46 << QList<int>{15, 16, 17, 18, 19};
    QTest::newRow("75x20 38") << 20 << 38 << QList<int>{9, 10, 11, 12};
    QTest::newRow("75x15 31") << 15 << 31 << QList<int>{7, 8, 9};
    QTest::newRow("75x25 75") << 25 << 75 << QList<int>{21, 22, 23, 24, 25};
    QTest::newRow("60x10 60") << 10 << 60 << QList<int>{9, 10};
    // In 60x10 ball 13 falls in column 2, slots 3 and 4.
    QTest::newRow("60x10 13") << 10 << 13 << QList<int>{3, 4};
    // A ball outside the model's range, such as 0 or 61 on a 60-ball model, has no slots.
    QTest::newRow("60x10 61") << 10 << 61 << QList<int>{};
    QTest::newRow("75x20 0") << 20 << 0 << QList<int>{};
}

void TestConferenceEngine::columnOfABall()
{
    QFETCH(int, model);
    QFETCH(int, ball);
    QFETCH(QList<int>, fields);
    QCOMPARE(columnSlots(common::CardModel::byNumbers(model), ball), fields);
}

void TestConferenceEngine::randomBallsRemovedRestoreEveryCounter_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("onlyValidated");
    QTest::addColumn<bool>("quina");
    QTest::newRow("75x20 3 todas") << 20 << 3 << false << false;
    QTest::newRow("75x20 2 validadas") << 20 << 2 << true << false;
    QTest::newRow("75x24 3 validadas") << 24 << 3 << true << false;
    QTest::newRow("75x15 1 todas") << 15 << 1 << false << false;
    QTest::newRow("60x10 3 todas") << 10 << 3 << false << false;
    QTest::newRow("75x25 1 quina") << 25 << 1 << false << true;
    QTest::newRow("75x25 3 validadas") << 25 << 3 << true << false;
}

// Balls included then removed in random order: after every step the scores equal a plain
// SQL count over the table, and the last ball is the last one still called.
void TestConferenceEngine::randomBallsRemovedRestoreEveryCounter()
{
    QFETCH(int, model);
    QFETCH(int, level);
    QFETCH(bool, onlyValidated);
    QFETCH(bool, quina);
    Bank bank(model);
    // The seed depends on the row, so each row draws fixed cards and balls.
    QRandomGenerator rng(model * 100 + level);
    // 300 cards with three grids, every second one validated.
    bank.addRandom(1, 300, 3, rng, 2);
    ConferenceEngine e(RoundStore::loadPreparedCards(bank.cards(), bank.model()),
                       {level, onlyValidated, quina}, true);
    QList<int> balls;
    for (int b = 1; b <= bank.model().balls; ++b)
        balls << b;
    std::shuffle(balls.begin(), balls.end(), rng);
    // Forty distinct balls out of the model's range.
    balls = balls.mid(0, 40);
    auto check = [&](const QList<int>& called) {
        const auto sql = drawfixture::sqlScores(bank.cards(), bank.model(), called, level, onlyValidated);
        for (int c = 0; c < e.cards().size(); ++c) {
            const auto want = sql.byCard.value(e.cards().number[c]);
            for (int g = 1; g <= 3; ++g)
                QCOMPARE(e.score(c, g), want[g - 1]);
        }
        // lastBall is 0 once no ball is called, and otherwise the latest ball still called.
        QCOMPARE(e.lastBall(), called.isEmpty() ? 0 : called.last());
        QCOMPARE(e.calledBalls(), called);
    };
    QList<int> called;
    for (int b : balls) {
        QVERIFY(e.include(b));
        called << b;
    }
    check(called);
    QList<int> removal = balls;
    std::shuffle(removal.begin(), removal.end(), rng);
    for (int b : removal) {
        QVERIFY(e.remove(b));
        called.removeOne(b);
        check(called);
    }
    // After every ball is removed, the quina counters must be back to 0 as well as the scores.
    for (int c = 0; c < e.cards().size(); ++c) {
        QCOMPARE(e.tq(c), 0);
        QCOMPARE(e.uv(c), 0);
        for (int line = 0; line < 12; ++line)
            QCOMPARE(e.lineCount(c, line), 0);
    }
    // With nothing called every card shares the top score of 0, so all of them are in the top
    // list.
    QCOMPARE(e.ranking().top, 0);
    QCOMPARE(int(e.ranking().topCards.size()), e.cards().size());
}

void TestConferenceEngine::oracleOfScoresListsAndWinners_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("onlyValidated");
    QTest::newRow("60x10 3 todas") << 10 << 3 << false;
    QTest::newRow("75x15 2 validadas") << 15 << 2 << true;
    QTest::newRow("75x20 1 todas") << 20 << 1 << false;
}

// Random rounds on a few thousand cards: after every ball the engine's scores, its top
// list, lowest list and winners equal what a plain SQL count over the table gives.
void TestConferenceEngine::oracleOfScoresListsAndWinners()
{
    QFETCH(int, model);
    QFETCH(int, level);
    QFETCH(bool, onlyValidated);
    Bank bank(model);
    QRandomGenerator rng(model * 7 + level);
    // 3000 cards, every third validated, so both conditions have competing cards.
    bank.addRandom(1, 3000, 3, rng, 3);
    ConferenceEngine e(RoundStore::loadPreparedCards(bank.cards(), bank.model()),
                       {level, onlyValidated, false}, true);
    QList<int> balls;
    for (int b = 1; b <= bank.model().balls; ++b)
        balls << b;
    std::shuffle(balls.begin(), balls.end(), rng);
    QList<int> called;
    for (int b : balls) {
        // Balls are called one at a time, and the engine is compared with a fresh SQL count after
        // each.
        e.include(b);
        called << b;
        const auto sql = drawfixture::sqlScores(bank.cards(), bank.model(), called, level, onlyValidated);
        // Grids above the level score 0 in sqlScores, so they cannot raise the maximum.
        int top = 0;
        for (const auto& s : sql.byCard)
            top = std::max({top, s[0], s[1], s[2]});
        // QMap iterates by card number, so the engine's top list must also be in card-number
        // order.
        QList<int> topList, lowList;
        for (auto it = sql.byCard.begin(); it != sql.byCard.end(); ++it)
            if (it.value()[0] == top || (level >= 2 && it.value()[1] == top) ||
                (level >= 3 && it.value()[2] == top))
                topList << it.key();
        QCOMPARE(e.ranking().top, top);
        QCOMPARE(numbers(e, e.ranking().topCards), topList);
        // Winners are the whole top list once the top reaches the model's count of numbers, and
        // empty before.
        QCOMPARE(numbers(e, e.ranking().winners), top >= bank.model().numbers ? topList : QList<int>{});
        if (!onlyValidated) {
            // The lowest score looks at grid 1 and, from level 2, grid 2 only; grid 3 never
            // counts.
            int low = 255;
            for (const auto& s : sql.byCard)
                low = std::min(low, s[0]);
            for (auto it = sql.byCard.begin(); it != sql.byCard.end(); ++it)
                if (it.value()[0] == low || (level >= 2 && it.value()[1] == low))
                    lowList << it.key();
            QCOMPARE(e.ranking().lowest, low);
            QCOMPARE(numbers(e, e.ranking().lowestCards), lowList);
        }
        // The round ends at the first winner.
        if (!e.ranking().winners.empty())
            break;
    }
}

void TestConferenceEngine::marksFromTheThreshold_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("sold");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QString>("mark");
    QTest::newRow("75x20 unsold") << 20 << "" << 18 << "Única";
    QTest::newRow("75x20 sold") << 20 << "Unc" << 18 << "Chance 1";
    QTest::newRow("75x15") << 15 << "" << 13 << "Única";
    QTest::newRow("75x25") << 25 << "Unc" << 23 << "Chance 1";
    QTest::newRow("75x24") << 24 << "" << 22 << "Única";
    QTest::newRow("60x10") << 10 << "" << 9 << "Única";
}

void TestConferenceEngine::marksFromTheThreshold()
{
    QFETCH(int, model);
    QFETCH(QString, sold);
    QFETCH(int, threshold);
    QFETCH(QString, mark);
    Bank bank(model);
    QRandomGenerator rng(5);
    Card c;
    c.cartela = 1;
    c.grids << drawfixture::randomGrid(bank.model(), rng);
    c.validTipo = sold;
    bank.add(c);
    ConferenceEngine e(RoundStore::loadPreparedCards(bank.cards(), bank.model()), {1, false, false}, false);
    // The mark starts two numbers short of a full card for models 15, 20, 24 and 25, and one short
    // for 60x10.
    QCOMPARE(markingThreshold(bank.model()), threshold);
    // One ball below the threshold leaves no mark.
    for (int i = 0; i < threshold - 1; ++i)
        e.include(c.grids[0][i]);
    QCOMPARE(e.markTop(0), ChanceMark::None);
    e.include(c.grids[0][threshold - 1]);
    // An unsold card is marked "Única" and a card sold as Unc "Chance 1".
    QCOMPARE(markText(e.markTop(0)), mark);
    // The mark stays when the card leaves the top.
    e.remove(c.grids[0][0]);
    QCOMPARE(markText(e.markTop(0)), mark);
}

void TestConferenceEngine::markOfTheHighestGridAtLevelTwo()
{
    Bank bank(20);
    QRandomGenerator rng(9);
    Card c;
    c.cartela = 1;
    const Grid g = drawfixture::randomGrid(bank.model(), rng);
    // Two equal grids at level 2 reach the threshold together, and the mark names chance 2.
    c.grids << g << g;
    bank.add(c);
    ConferenceEngine e(RoundStore::loadPreparedCards(bank.cards(), bank.model()), {2, false, false}, false);
    for (int i = 0; i < 18; ++i)
        e.include(g[i]);
    QCOMPARE(markText(e.markTop(0)), QStringLiteral("Chance 2"));
}

void TestConferenceEngine::winnersAndTheirRemoval()
{
    Bank bank(10);
    QRandomGenerator rng(3);
    const Grid g = drawfixture::randomGrid(bank.model(), rng);
    // Two cards share grid g, and card 200 has a grid of its own.
    for (int n : {123, 4567}) {
        Card c;
        c.cartela = n;
        c.grids << g;
        bank.add(c);
    }
    Card other;
    other.cartela = 200;
    other.grids << drawfixture::randomGrid(bank.model(), rng);
    bank.add(other);
    ConferenceEngine e(RoundStore::loadPreparedCards(bank.cards(), bank.model()), {1, false, false}, false);
    // Nine of ten numbers called: no winner yet.
    for (int i = 0; i < 9; ++i)
        e.include(g[i]);
    QVERIFY(e.ranking().winners.empty());
    e.include(g[9]);
    QCOMPARE(numbers(e, e.ranking().winners), (QList<int>{123, 4567}));
    // Winner numbers are padded to six digits and joined by hyphens.
    QCOMPARE(winnersText(numbers(e, e.ranking().winners)), QStringLiteral("000123-004567"));
    e.remove(g[9]);
    // Removing the tenth ball takes both cards out of the winners, and the top drops to 9.
    QVERIFY(e.ranking().winners.empty());
    QCOMPARE(e.ranking().top, 9);
}

// With only validated cards and level 2, an unsold card (grid 1 still 0) does not make the
// lowest score 0, and grid 2 counts only for cards sold as Ch2.
void TestConferenceEngine::lowestScoreCountsOnlyCompetingCards()
{
    Bank bank(20);
    QRandomGenerator rng(21);
    const Grid a = gridWithFirstColumn(bank.model(), {3, 7, 9, 12}, rng);
    const Grid b = gridWithFirstColumn(bank.model(), {1, 2, 3, 4}, rng);
    // Ball 7 is in grid a and not in grid b.
    bank.add(drawfixture::card(1, {a, a}, "Sim", "Ch2"));
    // After ball 7, card 1 scores 1 and 1, card 2 scores 1 and 0, and unsold card 3 does not
    // compete.
    bank.add(drawfixture::card(2, {a, b}, "Sim", "Ch2"));
    bank.add(drawfixture::card(3, {b, b}, "", ""));
    ConferenceEngine e(RoundStore::loadPreparedCards(bank.cards(), bank.model()), {2, true, false}, true);
    e.include(7);
    QVERIFY(e.ranking().lowestShown);
    // The lowest of 0 comes from card 2's grid 2 alone.
    QCOMPARE(e.ranking().lowest, 0);
    QCOMPARE(numbers(e, e.ranking().lowestCards), QList<int>{2});
    ConferenceEngine all(RoundStore::loadPreparedCards(bank.cards(), bank.model()), {2, true, false}, false);
    all.include(7);
    QVERIFY(!all.ranking().lowestShown);
    QVERIFY(all.ranking().lowestCards.empty());
}

void TestConferenceEngine::quinaOnTheFirstRow()
{
    Bank bank(25);
    // Row 1 is A1, A6, A11, A16, A21.
    const Grid g = {7,  8,  9,  10, 11, 19, 20, 21, 22, 23, 38, 39, 40,
                    41, 42, 50, 51, 52, 53, 54, 66, 67, 68, 69, 70};
    bank.add(drawfixture::card(1, {g}));
    QRandomGenerator rng(4);
    bank.addRandom(2, 50, 1, rng);
    ConferenceEngine e(RoundStore::loadPreparedCards(bank.cards(), bank.model()), {1, false, true}, false);
    // Four numbers of the row are not yet a quina, so card index 0 stays out of quinaCards.
    for (int ball : {7, 19, 38, 50}) {
        e.include(ball);
        QVERIFY(std::find(e.ranking().quinaCards.begin(), e.ranking().quinaCards.end(), 0) ==
                e.ranking().quinaCards.end());
    }
    e.include(66);
    QCOMPARE(e.lineCount(0, 5), 5); // L1
    QCOMPARE(e.tq(0), 5);
    QCOMPARE(e.ranking().highestQuina, 5);
    QVERIFY(std::find(e.ranking().quinaCards.begin(), e.ranking().quinaCards.end(), 0) !=
            e.ranking().quinaCards.end());
}

void TestConferenceEngine::quinaCountersOfTheCentreBall()
{
    Bank bank(25);
    const Grid g = {1,  2,  3,  4,  5,  16, 17, 18, 19, 20, 31, 32, 38,
                    40, 41, 46, 47, 48, 49, 50, 61, 62, 63, 64, 65};
    bank.add(drawfixture::card(1, {g}));
    ConferenceEngine e(RoundStore::loadPreparedCards(bank.cards(), bank.model()), {1, false, true}, false);
    // Slot 13 is the centre, so one ball counts on column 3, row 3 and both diagonals.
    e.include(38); // A13
    QString counts;
    for (int line = 0; line < 12; ++line)
        counts += QString::number(e.lineCount(0, line));
    QCOMPARE(counts, QStringLiteral("001000010011")); // C3, L3, CRZ1, CRZ2
    // UV and TQ both read 1 after this single ball.
    QCOMPARE(e.uv(0), 1);
    QCOMPARE(e.tq(0), 1);
}

void TestConferenceEngine::quinaRemovalLowersTqOnlyForALineAlone()
{
    Bank bank(25);
    const Grid g = {1,  2,  3,  4,  5,  16, 17, 18, 19, 20, 31, 32, 38,
                    40, 41, 46, 47, 48, 49, 50, 61, 62, 63, 64, 65};
    bank.add(drawfixture::card(1, {g}));
    ConferenceEngine e(RoundStore::loadPreparedCards(bank.cards(), bank.model()), {1, false, true}, false);
    // Row 3 (A3, A8, A13, A18, A23) = 3, 18, 38, 48, 63: three of them alone on top.
    for (int b : {3, 18, 48})
        e.include(b);
    // TQ follows the highest line, here row 3 with 3, 18 and 48.
    QCOMPARE(e.tq(0), 3);
    e.remove(48);
    // Row 3 is the only line at 3, so removing 48 lowers TQ to its new count of 2.
    QCOMPARE(e.tq(0), 2);
    // Column 1 reaches 2 as well: removing from row 3 keeps TQ, another line holds 2.
    e.include(1);
    QCOMPARE(e.lineCount(0, 0), 2);
    e.remove(18);
    // Removing 18 drops row 3 to 1, yet TQ stays 2 because column 1 still holds 2.
    QCOMPARE(e.tq(0), 2);
}

void TestConferenceEngine::quinaAnswers()
{
    Bank bank(25);
    const Grid g = {7,  8,  9,  10, 11, 19, 20, 21, 22, 23, 38, 39, 40,
                    41, 42, 50, 51, 52, 53, 54, 66, 67, 68, 69, 70};
    bank.add(drawfixture::card(1, {g}));
    ConferenceEngine e(RoundStore::loadPreparedCards(bank.cards(), bank.model()), {1, false, true}, false);
    for (int ball : {7, 19, 38, 50, 66})
        e.include(ball);
    // Answering yes clears TQ and the quina list, but the line keeps its count of 5.
    e.answerQuina(true);
    QCOMPARE(e.tq(0), 0);
    QCOMPARE(e.lineCount(0, 5), 5);
    QVERIFY(e.ranking().quinaCards.empty());
    // Column 1 (7..11) completes a further quina.
    for (int ball : {8, 9, 10, 11})
        e.include(ball);
    // A second full line brings TQ back to 5 and puts the card on the list again.
    QCOMPARE(e.tq(0), 5);
    QCOMPARE(e.ranking().quinaCards.size(), std::size_t(1));
    // Answering no switches quina counting off for the rest of the round.
    e.answerQuina(false);
    QVERIFY(!e.quinaOn());
    e.include(20);
    QVERIFY(e.ranking().quinaCards.empty());
    QCOMPARE(e.lineCount(0, 1), 1); // C2 keeps the count of 19 alone: 20 is no longer counted
}

QTEST_GUILESS_MAIN(TestConferenceEngine)
#include "tst_conferenceengine.moc"
