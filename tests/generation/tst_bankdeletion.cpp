/*
 * Checks bankdeletion on banks that CardGenerator fills, reading results back through sqlite3.
 * deleteBank removes every card and reports how many it removed. clearChanceGrids empties one
 * chance's fields on every card, while the other chance, the scores and the cards stay. Chance 1
 * is refused with an exception.
 */
#include "bankfixture.h"
#include "generation/bankdeletion.h"
#include "generation/cardgenerator.h"
#include "generation/chancecounts.h"

#include <QTest>

using namespace generation;
using fixture::sqlNumber;

class TestBankDeletion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deleteBank();
    void clearChanceGrids_data();
    void clearChanceGrids();
    void chanceOneIsNotCleared();
};

void TestBankDeletion::deleteBank()
{
    fixture::Bank bank(25);
    SeededRandom random(1);
    CardGenerator(bank.cards(), 25, random).run(1, 0, 500);
    // The count returned is the cards removed, so a second call on the empty table gives 0.
    QCOMPARE(bankdeletion::deleteBank(bank.cards()), 500);
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas25"), 0);
    QCOMPARE(bankdeletion::deleteBank(bank.cards()), 0);
    // A new bank starts again at card 1.
    CardGenerator(bank.cards(), 25, random).run(1, 0, 3);
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT MIN(Cartela) FROM cartelas25"), 1);
}

void TestBankDeletion::clearChanceGrids_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("chance");
    QTest::addColumn<int>("withGrid"); // cards that carry the chance before
    // withGrid is how many cards hold the chance before clearing. Chance 2 is run on 80 cards;
    // chance 3 is run on 50 only when withGrid is nonzero, so the last row clears a chance that no
    // card has.
    QTest::newRow("60x10 chance 2") << 10 << 2 << 80;
    QTest::newRow("75x24 chance 2") << 24 << 2 << 80;
    QTest::newRow("75x25 chance 3") << 25 << 3 << 50;
    QTest::newRow("75x20 chance 3 of none") << 20 << 3 << 0;
}

void TestBankDeletion::clearChanceGrids()
{
    QFETCH(int, model);
    QFETCH(int, chance);
    QFETCH(int, withGrid);
    fixture::Bank bank(model);
    SeededRandom random(2);
    CardGenerator gen(bank.cards(), model, random);
    gen.run(1, 0, 100);
    gen.run(2, 0, 80);
    if (withGrid)
        gen.run(3, 0, 50);
    // Every card gets known scores; a clear that touched PONTOS_C2 or PONTOS_C3 would drop the
    // count of 100 checked below.
    bank.cards().exec(QStringLiteral("UPDATE %1 SET PONTOS_C2=5, PONTOS_C3=6").arg(bank.cards().sqlName()));
    const QString file = bank.cardFile();
    // The table name is cut at its first dot, e.g. "cartelas25.db" becomes "cartelas25", the name
    // sqlite3 knows.
    const QString table = bank.cards().tableName().section(QLatin1Char('.'), 0, 0);
    const auto other = [&](int c) {
        return sqlNumber(file, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE A1C%2>0").arg(table).arg(c));
    };
    // 5 - chance is the chance left alone: 3 when clearing 2, 2 when clearing 3.
    const qint64 otherBefore = other(5 - chance);

    QCOMPARE(bankdeletion::clearChanceGrids(bank.cards(), model, chance), withGrid);
    // Every field of the chance is empty, on every card.
    QStringList anyField;
    for (int s = 1; s <= model; ++s)
        anyField << QStringLiteral("A%1C%2 IS NOT NULL").arg(s).arg(chance);
    QCOMPARE(
        sqlNumber(file, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, anyField.join(" OR "))),
        0);
    // The other chance's grids, the scores and the cards stay.
    QCOMPARE(other(5 - chance), otherBefore);
    QCOMPARE(
        sqlNumber(file,
                  QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PONTOS_C2=5 AND PONTOS_C3=6").arg(table)),
        100);
    // Chance 1 still counts all 100 cards after the clear.
    QCOMPARE(ChanceCounts::read(bank.cards()).c1, 100);
}

void TestBankDeletion::chanceOneIsNotCleared()
{
    fixture::Bank bank(20);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, bankdeletion::clearChanceGrids(bank.cards(), 20, 1));
}

QTEST_GUILESS_MAIN(TestBankDeletion)
#include "tst_bankdeletion.moc"
