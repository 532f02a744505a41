/*
 * Tests of the conference rules that need no running round. They cover startSteps' refusals and
 * questions in their order, the cell-to-position mapping of each card model, and checkCard's
 * counts, sale fields and partial result on failure. They also cover parseCardNumber's refusals
 * and checkSecurityCode's lookup and refusals. The card tests write their cards into a temporary
 * Bank and read them back through the functions under test.
 */
#include "common/usererror.h"
#include "draw/cardcheck.h"
#include "draw/conferencerules.h"
#include "drawfixture.h"

#include <QTest>

using namespace draw;
using drawfixture::Bank;
using Kind = platform::messages::Kind;

// QTest runs each slot once per row that the _data slot of the same name adds.
class TestConferenceChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startChecksInOrder_data();
    void startChecksInOrder();
    void startQuestions();
    void cellPositions_data();
    void cellPositions();
    void cardCheckCounts_data();
    void cardCheckCounts();
    void cardCheckSaleData();
    void cardCheckFailures();
    void cardNumberAnswer_data();
    void cardNumberAnswer();
    void securityCode_data();
    void securityCode();
    void securityCodeRefusals();
};

void TestConferenceChecks::startChecksInOrder_data()
{
    QTest::addColumn<int>("prepared");
    QTest::addColumn<int>("validated");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("ch2");
    QTest::addColumn<int>("ch3");
    QTest::addColumn<QString>("begins"); // start of the first message; empty: starts
    // The rows follow the order the checks are made: with nothing prepared, that refusal comes
    // first even though level and condition are also 0.
    QTest::newRow("nothing prepared first")
        << 0 << 0 << 0 << 0 << 0 << 0 << "Você não tem Cartelas Preparada";
    QTest::newRow("no chance") << 10 << 0 << 0 << 0 << 0 << 0 << "Informe que Tipo de Chance";
    QTest::newRow("no condition") << 10 << 0 << 1 << 0 << 0 << 0 << "Informe a CONDIÇÃO";
    // Condition 1 with validated cards required but none present.
    QTest::newRow("no validated")
        << 10 << 0 << 1 << 1 << 0 << 0
        << "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO...Mas";
    // At level 2 with validated cards, Ch3 sales refuse CHANCE DUPLA and no Ch2 or Ch3 sales
    // refuse ÚNICA/DUPLA; at level 3 no Ch3 sale refuses TRIPLA.
    QTest::newRow("dupla with tripla") << 10 << 5 << 2 << 1 << 1 << 1
                                       << "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO "
                                          "PRÊMIO e em CONTROLE DE CONFÊRÊNCIA, escolheu CHANCE DUPLA";
    QTest::newRow("dupla without dupla")
        << 10 << 5 << 2 << 1 << 0 << 0
        << "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO e em CONTROLE DE "
           "CONFÊRÊNCIA, escolheu CHANCE ÚNICA/DUPLA";
    QTest::newRow("tripla without tripla")
        << 10 << 5 << 3 << 1 << 4 << 0
        << "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO e em CONTROLE DE "
           "CONFÊRÊNCIA, escolheu CHANCE TRIPLA";
    // At level 1, a Ch3 sale is reported as TRIPLA even when a Ch2 sale exists too; a Ch2 sale
    // alone is reported as DUPLA.
    QTest::newRow("única with tripla") << 10 << 5 << 1 << 1 << 1 << 1
                                       << "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO "
                                          "PRÊMIO e em CONTROLE DE CONFÊRÊNCIA, escolheu CHANCE ÚNICA... Mas "
                                          "o sistema Detectou que existe Cartelas Validadas em CHANCE TRIPLA";
    QTest::newRow("única with dupla") << 10 << 5 << 1 << 1 << 1 << 0
                                      << "Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO "
                                         "PRÊMIO e em CONTROLE DE CONFÊRÊNCIA, escolheu CHANCE ÚNICA... Mas "
                                         "o sistema Detectou que existe Cartelas Validadas em CHANCE DUPLA";
    // Empty begins: the start is allowed. The last row shows that condition 2 passes regardless of
    // the sold chance counts.
    QTest::newRow("única validadas starts") << 10 << 5 << 1 << 1 << 0 << 0 << "";
    QTest::newRow("tripla validadas starts") << 10 << 5 << 3 << 1 << 2 << 3 << "";
    QTest::newRow("todas ignores the sold chances") << 10 << 0 << 1 << 2 << 4 << 4 << "";
}

void TestConferenceChecks::startChecksInOrder()
{
    QFETCH(int, prepared);
    QFETCH(int, validated);
    QFETCH(int, level);
    QFETCH(int, condition);
    QFETCH(int, ch2);
    QFETCH(int, ch3);
    QFETCH(QString, begins);
    StartRequest r;
    r.prepared = prepared;
    r.validated = validated;
    r.level = level;
    r.condition = condition;
    r.soldCh2 = ch2;
    r.soldCh3 = ch3;
    // Every refusing row expects exactly one step, so a refusal ends the list of steps.
    const auto steps = startSteps(r);
    if (begins.isEmpty()) {
        QVERIFY(steps.isEmpty());
        return;
    }
    QCOMPARE(steps.size(), 1);
    QCOMPARE(steps.first().kind, StartStep::Kind::Refused);
    // The full text is printed on failure so a changed message can be seen.
    QVERIFY2(steps.first().message.text.startsWith(begins), qPrintable(steps.first().message.text));
}

void TestConferenceChecks::startQuestions()
{
    StartRequest r;
    r.prepared = 10;
    r.validated = 0;
    r.level = 1;
    r.condition = 1;
    r.quinaEndedMark = true;
    r.webRoundUnchanged = true;
    // Condition 1 with no validated card would refuse, but the quina question is asked first.
    auto steps = startSteps(r);
    // The quina question comes before the refusal of a round without validated cards.
    QCOMPARE(steps.size(), 2);
    QCOMPARE(steps[0].kind, StartStep::Kind::AskQuina);
    QCOMPARE(steps[0].message.kind, Kind::Question);
    QCOMPARE(steps[1].kind, StartStep::Kind::Refused);
    // Condition 2 drops the refusal, and webRoundUnchanged then puts AskWebRound second.
    r.condition = 2;
    steps = startSteps(r);
    QCOMPARE(steps.size(), 2);
    QCOMPARE(steps[1].kind, StartStep::Kind::AskWebRound);
    // drawWindowTypeOnly adds its step as the last one.
    r.drawWindowTypeOnly = true;
    steps = startSteps(r);
    QCOMPARE(steps.last().kind, StartStep::Kind::DrawWindowOnly);
    QVERIFY(steps.last().message.text.startsWith("Você abriu essa Tela apenas"));
}

void TestConferenceChecks::cellPositions_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QPoint>("position");
    // Positions are (column, row). With 20 numbers there are four per column, so cell 5 opens
    // column 2.
    QTest::newRow("75x20 1") << 20 << 1 << QPoint(1, 1);
    QTest::newRow("75x20 5") << 20 << 5 << QPoint(2, 1);
    QTest::newRow("75x20 20") << 20 << 20 << QPoint(5, 4);
    // In 75x24 the centre is skipped: column 3 holds cells 11 to 14, so cell 12 is row 2 and cell
    // 13 is row 4.
    QTest::newRow("75x24 12") << 24 << 12 << QPoint(3, 2);
    QTest::newRow("75x24 13") << 24 << 13 << QPoint(3, 4);
    QTest::newRow("75x24 15") << 24 << 15 << QPoint(4, 1);
    QTest::newRow("75x24 24") << 24 << 24 << QPoint(5, 5);
    // In 75x25 the centre is a real cell, so cell 13 sits at (3, 3).
    QTest::newRow("75x25 13") << 25 << 13 << QPoint(3, 3);
    QTest::newRow("75x15 4") << 15 << 4 << QPoint(2, 1);
    // With 10 numbers, two per column, cell 10 is the second row of column 5.
    QTest::newRow("60x10 10") << 10 << 10 << QPoint(5, 2);
}

void TestConferenceChecks::cellPositions()
{
    QFETCH(int, model);
    QFETCH(int, cell);
    QFETCH(QPoint, position);
    QCOMPARE(cellPosition(common::CardModel::byNumbers(model), cell), position);
}

void TestConferenceChecks::cardCheckCounts_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("called"); // how many of the card's numbers are called
    QTest::addColumn<QString>("label4");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("label5");
    // When one number is left, both labels turn singular; a full card leaves label4 and count
    // empty.
    QTest::newRow("75x24 none") << 24 << 0 << "FALTAM"
                                << "24"
                                << "PEDRAS PARA BATER";
    QTest::newRow("75x20 two short") << 20 << 18 << "FALTAM"
                                     << "2"
                                     << "PEDRAS PARA BATER";
    QTest::newRow("75x15 one short") << 15 << 14 << "FALTA"
                                     << "1"
                                     << "PEDRA PARA BATER";
    QTest::newRow("60x10 full") << 10 << 10 << ""
                                << ""
                                << "Cartela Ganhadora";
    QTest::newRow("75x25 full") << 25 << 25 << ""
                                << ""
                                << "Cartela Ganhadora";
}

void TestConferenceChecks::cardCheckCounts()
{
    QFETCH(int, model);
    QFETCH(int, called);
    QFETCH(QString, label4);
    QFETCH(QString, count);
    QFETCH(QString, label5);
    Bank bank(model);
    // Seeded with the model, so each row draws the same grids on every run.
    QRandomGenerator rng(model);
    const auto g1 = drawfixture::randomGrid(bank.model(), rng);
    const auto g3 = drawfixture::randomGrid(bank.model(), rng);
    // Grids 1 and 2 are the same and grid 3 differs, so reading chance 3 can be told from the
    // others.
    bank.add(drawfixture::card(77, {g1, g1, g3}));
    // Marks the first `called` numbers of grid 1 as called.
    const QSet<int> calledSet(g1.begin(), g1.begin() + called);
    const auto check =
        checkCard(bank.cards(), bank.model(), 77, 1, [&](int v) { return calledSet.contains(v); });
    // The card number is zero-padded to six digits.
    QCOMPARE(check.header, QStringLiteral("000077"));
    QCOMPARE(check.label4, label4);
    QCOMPARE(check.count, count);
    QCOMPARE(check.label5, label5);
    QCOMPARE(check.cells.size(), model);
    // Cells follow storage order, and exactly the first `called` of them are marked.
    for (int i = 0; i < model; ++i) {
        QCOMPARE(check.cells[i].text, QString::number(g1[i]));
        QCOMPARE(check.cells[i].called, i < called);
    }
    // Chance 3 reads the third grid.
    const auto third =
        checkCard(bank.cards(), bank.model(), 77, 3, [&](int v) { return calledSet.contains(v); });
    QCOMPARE(third.cells.first().text, QString::number(g3.first()));
}

void TestConferenceChecks::cardCheckSaleData()
{
    Bank bank(20);
    QRandomGenerator rng(1);
    auto sold = drawfixture::card(5, {drawfixture::randomGrid(bank.model(), rng)}, "Sim", "Unc");
    sold.lote = "L1/3";
    sold.autDigital = "AB12CD34";
    bank.add(sold);
    bank.add(drawfixture::card(6, {drawfixture::randomGrid(bank.model(), rng)}));
    auto none = [](int) { return false; };
    auto a = checkCard(bank.cards(), bank.model(), 5, 1, none);
    // A validated card shows its stored batch and digital code.
    QCOMPARE(a.validated + "|" + a.lote + "|" + a.autDigital, QStringLiteral("Sim|L1/3|AB12CD34"));
    auto b = checkCard(bank.cards(), bank.model(), 6, 1, none);
    // An unvalidated card shows "Não" and empty sale fields.
    QCOMPARE(b.validated + "|" + b.lote + "|" + b.autDigital, QStringLiteral("Não||"));
}

void TestConferenceChecks::cardCheckFailures()
{
    Bank bank(20);
    QRandomGenerator rng(1);
    bank.add(drawfixture::card(5, {drawfixture::randomGrid(bank.model(), rng)}, "Sim"));
    // Receives what checkCard filled in before it threw.
    CardCheck partial;
    QVERIFY_THROWS_EXCEPTION(common::UserError,
                             checkCard(
                                 bank.cards(), bank.model(), 9, 1, [](int) { return false; }, &partial));
    // Card 9 does not exist, yet the header and the "Não" status are still set.
    QCOMPARE(partial.header, QStringLiteral("000009"));
    QCOMPARE(partial.validated, QStringLiteral("Não"));
    // Card 5 has no second grid.
    QVERIFY_THROWS_EXCEPTION(common::UserError,
                             checkCard(
                                 bank.cards(), bank.model(), 5, 2, [](int) { return false; }, &partial));
    // The card row is read before the missing grid is found, so its validation shows through.
    QCOMPARE(partial.validated, QStringLiteral("Sim"));
}

void TestConferenceChecks::cardNumberAnswer_data()
{
    QTest::addColumn<QString>("typed");
    // parseCardNumber returns an empty optional on refusal, which value_or maps to 0 like a typed
    // "0".
    QTest::addColumn<int>("number"); // 0: refused
    QTest::newRow("plain") << "123" << 123;
    QTest::newRow("spaces") << " 42 " << 42;
    QTest::newRow("zeros") << "000123" << 123;
    QTest::newRow("zero") << "0" << 0;
    // Text that is not a plain number is refused, which keeps it out of any card filter.
    QTest::newRow("filter text") << "1' or Cartela>'0" << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("negative") << "-5" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestConferenceChecks::cardNumberAnswer()
{
    QFETCH(QString, typed);
    QFETCH(int, number);
    QCOMPARE(parseCardNumber(typed).value_or(0), number);
}

void TestConferenceChecks::securityCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("card"); // "000000": not found
    // The code is matched against the part of QRV after "CS/", ignoring case and surrounding
    // spaces.
    QTest::newRow("exact") << "AB12X"
                           << "000003";
    QTest::newRow("lower case") << "ab12x"
                                << "000003";
    QTest::newRow("spaces") << "  ab12x "
                            << "000003";
    // A quote in the typed text finds no card.
    QTest::newRow("quote") << "AB'12X"
                           << "000000";
    // Card 4 holds that code but is not prepared, so it is not found.
    QTest::newRow("unprepared card") << "ZZ99"
                                     << "000000";
    QTest::newRow("empty") << ""
                           << "000000";
}

void TestConferenceChecks::securityCode()
{
    QFETCH(QString, typed);
    QFETCH(QString, card);
    Bank bank(24);
    QRandomGenerator rng(2);
    auto c = drawfixture::card(3, {drawfixture::randomGrid(bank.model(), rng),
                                   drawfixture::randomGrid(bank.model(), rng),
                                   drawfixture::randomGrid(bank.model(), rng)});
    // The stored code of card 3 is AB12X after its "CS/" prefix.
    c.qrv = "CS/AB12X";
    c.lote = "L9/1";
    c.autDigital = "AUT00001";
    bank.add(c);
    auto out = drawfixture::card(4, {drawfixture::randomGrid(bank.model(), rng)});
    out.qrv = "CS/ZZ99";
    out.prepared = false;
    bank.add(out);
    const auto r = checkSecurityCode(bank.cards(), bank.model(), 1, typed);
    // The result echoes the typed text uppercased, untrimmed.
    QCOMPARE(r.typedUpper, typed.toUpper());
    QCOMPARE(r.cardNumber, card);
    // Three grids come back whether or not a card was found.
    QCOMPARE(r.grids.size(), 3);
    if (card == "000000") {
        QVERIFY(!r.found);
        // A code that is not found fills every grid with 24 "00" cells and leaves the sale fields
        // empty.
        QCOMPARE(r.grids[2], QStringList(24, "00"));
        QCOMPARE(r.autDigital + r.lote, QString());
        return;
    }
    QCOMPARE(r.autDigital + "|" + r.lote, QStringLiteral("AUT00001|L9/1"));
    // First column with two digits, the rest as stored.
    QCOMPARE(r.grids[0][0], QStringLiteral("%1").arg(c.grids[0][0], 2, 10, QLatin1Char('0')));
    QCOMPARE(r.grids[2][23], QString::number(c.grids[2][23]));
}

void TestConferenceChecks::securityCodeRefusals()
{
    Bank bank(20);
    QVERIFY_THROWS_EXCEPTION(common::UserError, checkSecurityCode(bank.cards(), bank.model(), 0, "AB"));
    // Typing the "CS/" prefix, in any case or after other text, is refused with the same message.
    for (const QString typed : {"CS/AB12", "cs/ab12", "x cs/"}) {
        try {
            checkSecurityCode(bank.cards(), bank.model(), 5, typed);
            QFAIL("no refusal");
        } catch (const common::UserError& e) {
            QCOMPARE(e.text(), QStringLiteral("Favor digitar somente os caracteres após o CS/"));
        }
    }
}

QTEST_GUILESS_MAIN(TestConferenceChecks)
#include "tst_conferencechecks.moc"
