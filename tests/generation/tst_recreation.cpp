#include "bankfixture.h"
#include "common/usererror.h"
#include "drivecallrecorder.h"
#include "generation/cardgenerator.h"
#include "generation/chancecounts.h"
#include "generation/recreation.h"
#include "readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <optional>

using namespace generation;
using fixture::sqlNumber;

namespace {

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A bank of `n` cards with three grids each and sold cards among them.
void fillBank(fixture::Bank& bank, int n)
{
    SeededRandom random(3);
    CardGenerator generator(bank.cards(), bank.model().numbers, random);
    for (int chance = 1; chance <= 3; ++chance)
        generator.run(chance, 0, n);
    bank.cards().exec(QStringLiteral("UPDATE %1 SET Identifica = 'Comprador', QRV = 'CS/' || Cartela")
                          .arg(bank.cards().sqlName()));
}

} // namespace

class TestRecreation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recreatesEveryCardWithThreeGrids_data();
    void recreatesEveryCardWithThreeGrids();
    void stopEndsTheWholeRecreation_data();
    void stopEndsTheWholeRecreation();
    void oneTimeCopyIsMadeOnceAndPutBack();
    void oneTimeCopyIsOnTheDriveWhole_data();
    void oneTimeCopyIsOnTheDriveWhole();
    void oneTimeCopyIsPerEvent();
    void failedCopyStopsBeforeAnythingIsDeleted();
    void restoreWithoutCopy();
};

void TestRecreation::recreatesEveryCardWithThreeGrids_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("75x20") << 20;
    QTest::newRow("75x25") << 25;
    QTest::newRow("60x10") << 10;
}

void TestRecreation::recreatesEveryCardWithThreeGrids()
{
    QFETCH(int, model);
    fixture::Bank bank(model);
    fillBank(bank, 200);
    const QStringList before =
        fixture::sqlRows(bank.cardFile(), "SELECT * FROM " + bank.model().cardTableFile().section('.', 0, 0) +
                                              " ORDER BY Cartela");
    SeededRandom random(99);
    QList<int> chances;
    recreation::RecreationHooks hooks;
    hooks.beforeChance = [&](int c) {
        chances << c;
        return true;
    };
    const auto r = recreation::recreate(bank.cards(), model, 200, random, hooks);
    QVERIFY(!r.stopped);
    QCOMPARE(r.deleted, 200);
    QCOMPARE(chances, (QList<int>{1, 2, 3}));
    const ChanceCounts counts = ChanceCounts::read(bank.cards());
    QCOMPARE(counts.c1, 200);
    QCOMPARE(counts.c2, 200);
    QCOMPARE(counts.c3, 200);
    const QString table = bank.model().cardTableFile().section('.', 0, 0);
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT MIN(Cartela) || MAX(Cartela)"
                                        " FROM " +
                                            table),
             1200);
    // New cards carry no buyer and no security code.
    QCOMPARE(
        sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM " + table + " WHERE Identifica <> '' OR QRV <> ''"),
        0);
    QVERIFY(fixture::sqlRows(bank.cardFile(), "SELECT * FROM " + table + " ORDER BY Cartela") != before);
}

void TestRecreation::stopEndsTheWholeRecreation_data()
{
    QTest::addColumn<int>("stopChance");
    QTest::addColumn<bool>("beforeTheChance"); // stopped between chances, or during one
    QTest::newRow("during chance 1") << 1 << false;
    QTest::newRow("during chance 2") << 2 << false;
    QTest::newRow("before chance 3") << 3 << true;
}

void TestRecreation::stopEndsTheWholeRecreation()
{
    QFETCH(int, stopChance);
    QFETCH(bool, beforeTheChance);
    fixture::Bank bank(20);
    fillBank(bank, 100);
    SeededRandom random(5);
    int current = 0;
    QList<int> started;
    recreation::RecreationHooks hooks;
    hooks.beforeChance = [&](int c) {
        current = c;
        if (beforeTheChance && c == stopChance)
            return false;
        started << c;
        return true;
    };
    hooks.run.stopRequested = [&] { return !beforeTheChance && current == stopChance; };
    hooks.run.confirmStop = [](int) { return true; };
    const auto r = recreation::recreate(bank.cards(), 20, 100, random, hooks);
    QVERIFY(r.stopped);
    QCOMPARE(r.lastChance, stopChance);
    // No chance after the stop was generated.
    QCOMPARE(started.isEmpty() ? 0 : started.last(), beforeTheChance ? stopChance - 1 : stopChance);
    const ChanceCounts counts = ChanceCounts::read(bank.cards());
    if (stopChance <= 2)
        QCOMPARE(counts.c3, 0);
    QVERIFY(counts.c1 < 100 || counts.c2 < 100 || counts.c3 < 100);
}

void TestRecreation::oneTimeCopyIsMadeOnceAndPutBack()
{
    fixture::Bank bank(25);
    fillBank(bank, 80);
    bank.cards().close();
    bank.database().closeFile(bank.model().cardTableFile());
    const QByteArray original = bytes(bank.cardFile());
    QVERIFY(recreation::ensureOneTimeCopy(bank.folder(), bank.model()));
    const QString copy = QDir(bank.folder()).filePath("tmp/bingo25.txt");
    QCOMPARE(recreation::oneTimeCopyPath(bank.folder(), bank.model()), copy);
    QCOMPARE(bytes(copy), original);

    SeededRandom random(8);
    recreation::recreate(bank.cards(), 25, 80, random);
    bank.cards().close();
    bank.database().closeFile(bank.model().cardTableFile());
    // A second recreation leaves the first copy as it was.
    QVERIFY(!recreation::ensureOneTimeCopy(bank.folder(), bank.model()));
    QCOMPARE(bytes(copy), original);

    recreation::restoreOneTimeCopy(bank.folder(), bank.model());
    QCOMPARE(bytes(bank.cardFile()), original);
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas25 WHERE Identifica = 'Comprador'"),
             80);
    // The copy stays, so F12 can be pressed again.
    QVERIFY(QFile::exists(copy));
}

void TestRecreation::oneTimeCopyIsOnTheDriveWhole_data()
{
    QTest::addColumn<bool>("putBack");
    QTest::newRow("the copy made before a recreation") << false;
    QTest::newRow("the copy put back") << true;
}

// The recreation is committed to the drive at once, so the copy that undoes it must be
// there before it: synced and read back from the drive before it takes its name, and its
// folder synced, before ensureOneTimeCopy returns. Putting it back replaces the table so.
void TestRecreation::oneTimeCopyIsOnTheDriveWhole()
{
    QFETCH(bool, putBack);
    fixture::Bank bank(25);
    fillBank(bank, 40);
    bank.cards().close();
    bank.database().closeFile(bank.model().cardTableFile());
    const QByteArray original = bytes(bank.cardFile());
    std::optional<testsupport::DriveCallRecorder> recorder;
    if (!putBack)
        recorder.emplace();
    QVERIFY(recreation::ensureOneTimeCopy(bank.folder(), bank.model()));
    if (putBack) {
        recorder.emplace();
        recreation::restoreOneTimeCopy(bank.folder(), bank.model());
    }
    const QString written =
        putBack ? bank.cardFile() : recreation::oneTimeCopyPath(bank.folder(), bank.model());
    const QString fault = recorder->wholeWriteFault(written, true);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(bytes(written), original);
}

void TestRecreation::oneTimeCopyIsPerEvent()
{
    fixture::Bank first(20);
    fixture::Bank second(20);
    fillBank(first, 30);
    first.cards().close();
    first.database().closeFile(first.model().cardTableFile());
    QVERIFY(recreation::ensureOneTimeCopy(first.folder(), first.model()));
    // The other event has no copy of its own: F12 there finds none, and never the first one's.
    QVERIFY(!recreation::hasOneTimeCopy(second.folder(), second.model()));
    QVERIFY_THROWS_EXCEPTION(common::UserError,
                             recreation::restoreOneTimeCopy(second.folder(), second.model()));
    QCOMPARE(sqlNumber(second.cardFile(), "SELECT COUNT(*) FROM cartelas"), 0);
}

void TestRecreation::failedCopyStopsBeforeAnythingIsDeleted()
{
    fixture::Bank bank(20);
    fillBank(bank, 40);
    bank.cards().close();
    bank.database().closeFile(bank.model().cardTableFile());
    QVERIFY(QDir(bank.folder()).mkdir("tmp"));
    testsupport::ReadOnlyFolder readOnly(QDir(bank.folder()).filePath("tmp"));
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    QVERIFY_THROWS_EXCEPTION(common::UserError, recreation::ensureOneTimeCopy(bank.folder(), bank.model()));
    QVERIFY(!recreation::hasOneTimeCopy(bank.folder(), bank.model()));
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas"), 40);
}

void TestRecreation::restoreWithoutCopy()
{
    fixture::Bank bank(15);
    try {
        recreation::restoreOneTimeCopy(bank.folder(), bank.model());
        QFAIL("a restore without a copy reported success");
    } catch (const common::UserError& e) {
        QCOMPARE(e.text(),
                 QString("Não foi possível localizar a base de dados ( bingo15.txt) feita automática pelo "
                         "sistema no momento da Recriação de cartelas anteriores"));
    }
}

QTEST_GUILESS_MAIN(TestRecreation)
#include "tst_recreation.moc"
