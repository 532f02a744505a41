#include "bankfixture.h"
#include "common/usererror.h"
#include "drivecallrecorder.h"
#include "generation/bankmark.h"
#include "generation/cardgenerator.h"
#include "generation/chancecounts.h"
#include "generation/recreation.h"
#include "platform/programmode.h"
#include "readonlyfolder.h"
#include "shell/events/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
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

// Closes the card table, so that a reader or a backup finds it at rest on the drive.
void closeCards(fixture::Bank& bank)
{
    bank.cards().close();
    bank.database().closeFile(bank.model().cardTableFile());
}

// The backup of the card table into `pen` (and the program folder, here the event's own).
void backUp(fixture::Bank& bank, const QString& pen)
{
    closeCards(bank);
    shell::events::writeBackup(bank.folder(), {QFileInfo(bank.cardFile()).fileName()}, bank.folder(), pen);
}

// A backup asked now: it must be refused, and both archives keep the earlier backup's bytes.
void backupIsRefused(fixture::Bank& bank, const QString& pen, const QByteArray& earlier)
{
    try {
        backUp(bank, pen);
        QFAIL("the backup of a bank left unfinished was made");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().startsWith("O backup NÃO foi feito"), qPrintable(e.text()));
    }
    QCOMPARE(bytes(QDir(pen).filePath(shell::events::kBackupArchive)), earlier);
    QCOMPARE(bytes(QDir(bank.folder()).filePath(shell::events::kBackupArchive)), earlier);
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
    void stopAfterTheLastCardOfAChance_data();
    void stopAfterTheLastCardOfAChance();
    void oneTimeCopyIsMadeOnceAndPutBack();
    void oneTimeCopyIsOnTheDriveWhole_data();
    void oneTimeCopyIsOnTheDriveWhole();
    void oneTimeCopyIsPerEvent();
    void failedCopyStopsBeforeAnythingIsDeleted();
    void refusedCopyIsToldWithItsReason_data();
    void refusedCopyIsToldWithItsReason();
    void restoreWithoutCopy();
    void unfinishedRecreationIsTold_data();
    void unfinishedRecreationIsTold();
    void nothingIsDeletedWithoutTheNote();
    void wholeBankLeftWithItsNoteIsNotTold();
    void bankPutBackIsNotTold();
    void smallerRecreationKeepsTheUnfinishedOne_data();
    void smallerRecreationKeepsTheUnfinishedOne();
    void unreadableNoteIsAnUnfinishedRecreation_data();
    void unreadableNoteIsAnUnfinishedRecreation();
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

void TestRecreation::stopAfterTheLastCardOfAChance_data()
{
    QTest::addColumn<int>("stopChance");
    QTest::addColumn<bool>("whole");
    QTest::newRow("chance 3, the last") << 3 << true;
    QTest::newRow("chance 1") << 1 << false;
}

// A stop asked while a chance's last card is written is seen once every card of that
// chance is committed: that chance is whole. After the last chance the bank is the new
// one, whole, and its note is gone; after an earlier chance the recreation ends there.
void TestRecreation::stopAfterTheLastCardOfAChance()
{
    QFETCH(int, stopChance);
    QFETCH(bool, whole);
    fixture::Bank bank(20);
    fillBank(bank, 100);
    SeededRandom random(6);
    int current = 0;
    bool atTheLastCard = false;
    QList<int> started;
    recreation::RecreationHooks hooks;
    hooks.beforeChance = [&](int c) {
        current = c;
        started << c;
        return true;
    };
    hooks.run.progress = [&](int done, int total) { atTheLastCard = done == total; };
    hooks.run.stopRequested = [&] { return current == stopChance && atTheLastCard; };
    hooks.run.confirmStop = [](int) { return true; };
    const auto r = recreation::recreate(bank.cards(), 20, 100, random, hooks);
    QCOMPARE(r.stopped, !whole);
    QCOMPARE(r.whole(), whole);
    QCOMPARE(r.lastChance, stopChance);
    QCOMPARE(started.last(), stopChance);
    for (int chance = 1; chance <= 3; ++chance)
        QCOMPARE(r.cards[chance - 1], chance <= stopChance ? 100 : 0);
    QCOMPARE(QFileInfo::exists(r.note), !whole);
    bank.cards().close();
    bank.database().closeFile(bank.model().cardTableFile());
    const QString said = recreation::unfinishedRecreations(bank.folder());
    if (whole)
        QCOMPARE(said, QString());
    else
        QVERIFY2(said.contains("somente a Chance 1 foi concluída"), qPrintable(said));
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
    const QString mark = generation::bankmark::read(bank.folder(), bank.model());
    recreation::recreate(bank.cards(), 25, 80, random);
    bank.cards().close();
    bank.database().closeFile(bank.model().cardTableFile());
    // The recreated bank is another bank: a mark of its own.
    const QString recreated = generation::bankmark::read(bank.folder(), bank.model());
    QVERIFY(!recreated.isEmpty() && recreated != mark);
    // The mark before it was ended by the recreation, and is told so.
    QCOMPARE(generation::bankmark::renewalEnding(bank.folder(), bank.model(), mark).value().reason,
             generation::bankmark::Reason::Recreation);
    // A second recreation leaves the first copy as it was.
    QVERIFY(!recreation::ensureOneTimeCopy(bank.folder(), bank.model()));
    QCOMPARE(bytes(copy), original);

    recreation::restoreOneTimeCopy(bank.folder(), bank.model());
    QCOMPARE(bytes(bank.cardFile()), original);
    // So is the bank put back.
    const QString putBack = generation::bankmark::read(bank.folder(), bank.model());
    QVERIFY(!putBack.isEmpty() && putBack != recreated);
    QCOMPARE(generation::bankmark::renewalEnding(bank.folder(), bank.model(), recreated).value().reason,
             generation::bankmark::Reason::PutBack);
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
    QVERIFY(QDir(bank.folder()).mkpath("tmp"));
    testsupport::ReadOnlyFolder readOnly(QDir(bank.folder()).filePath("tmp"));
    QVERIFY2(readOnly.ok(), "the folder cannot be made read-only here");
    QVERIFY_THROWS_EXCEPTION(common::UserError, recreation::ensureOneTimeCopy(bank.folder(), bank.model()));
    QVERIFY(!recreation::hasOneTimeCopy(bank.folder(), bank.model()));
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas"), 40);
}

void TestRecreation::refusedCopyIsToldWithItsReason_data()
{
    QTest::addColumn<bool>("putBack");
    QTest::addColumn<QString>("headline");
    QTest::addColumn<QString>("kept");
    QTest::newRow("the copy made before a recreation")
        << false << QStringLiteral("Não foi possível fazer a cópia de segurança da base de cartelas em")
        << QStringLiteral("A recriação foi cancelada e nada foi apagado.");
    QTest::newRow("the copy put back (F12)")
        << true << QStringLiteral("A base anterior NÃO pôde ser restaurada.")
        << QStringLiteral("A tabela de cartelas ficou como estava.");
}

// The drive refuses the write of the one-time copy (a pen drive pulled out, a failing disk):
// the box gives the drive's own reason, naming the file, and what stays as it was; it
// neither tells to free space nor calls a sound copy damaged.
void TestRecreation::refusedCopyIsToldWithItsReason()
{
    QFETCH(bool, putBack);
    QFETCH(QString, headline);
    QFETCH(QString, kept);
    fixture::Bank bank(25);
    fillBank(bank, 40);
    bank.cards().close();
    bank.database().closeFile(bank.model().cardTableFile());
    if (putBack)
        QVERIFY(recreation::ensureOneTimeCopy(bank.folder(), bank.model()));
    const QString target =
        putBack ? bank.cardFile() : recreation::oneTimeCopyPath(bank.folder(), bank.model());
    const QByteArray before = bytes(target);
    QString text;
    {
        testsupport::RefusingDriveCalls refusing(testsupport::RefusingDriveCalls::Step::Rename, EIO,
                                                 QFileInfo(target).absolutePath());
        try {
            if (putBack)
                recreation::restoreOneTimeCopy(bank.folder(), bank.model());
            else
                recreation::ensureOneTimeCopy(bank.folder(), bank.model());
        } catch (const common::UserError& e) {
            text = e.text();
        }
    }
    QVERIFY2(text.startsWith(headline), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Não foi possível gravar %1: a unidade acusou um erro de gravação")
                               .arg(QDir::toNativeSeparators(target))),
             qPrintable(text));
    QVERIFY2(text.contains(kept), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("espaço")) && !text.contains(QStringLiteral("danificad")),
             qPrintable(text));
    QCOMPARE(bytes(target), before);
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

void TestRecreation::unfinishedRecreationIsTold_data()
{
    QTest::addColumn<QString>("end");     // how the run of 2,000 cards ends: "box 1" (stopped at
                                          // the box before chance 1), "run 2" (stopped in chance
                                          // 2), "error 2" (failed in chance 2); empty: whole
    QTest::addColumn<bool>("copyKept");   // F12's copy made before the run
    QTest::addColumn<bool>("atRest");     // the table under its at-rest name when it is read
    QTest::addColumn<QString>("chances"); // the chances done, as told
    QTest::newRow("stopped at the box before chance 1")
        << "box 1" << true << false << "nenhuma chance foi concluída";
    QTest::newRow("stopped in chance 2, the table at rest")
        << "run 2" << false << true << "somente a Chance 1 foi concluída";
    QTest::newRow("stopped at the box before chance 3")
        << "box 3" << true << true << "somente as Chances 1 e 2 foram concluídas";
    QTest::newRow("failed in chance 2") << "error 2" << false << false << "somente a Chance 1 foi concluída";
    QTest::newRow("ended whole") << "" << true << true << "";
}

// A recreation that did not end whole is told at the next start (and every start after it)
// with what the bank holds of the cards it was to make, the chances done and F12's copy
// where one is kept; one that ended whole is not told and leaves nothing but that copy.
void TestRecreation::unfinishedRecreationIsTold()
{
    QFETCH(QString, end);
    QFETCH(bool, copyKept);
    QFETCH(bool, atRest);
    QFETCH(QString, chances);
    fixture::Bank bank(20);
    fillBank(bank, 2000);
    const QString tmp = QDir(bank.folder()).filePath("tmp");
    if (copyKept) {
        bank.cards().close();
        bank.database().closeFile(bank.model().cardTableFile());
        QVERIFY(recreation::ensureOneTimeCopy(bank.folder(), bank.model()));
    }
    const int stopChance = end.isEmpty() ? 0 : end.right(1).toInt();
    int current = 0;
    recreation::RecreationHooks hooks;
    hooks.beforeChance = [&](int c) {
        current = c;
        return !(end.startsWith("box") && c == stopChance);
    };
    hooks.run.progress = [&](int done, int total) {
        if (end.startsWith("error") && current == stopChance && done < total)
            throw common::UserError("A unidade recusou a gravação.");
    };
    hooks.run.stopRequested = [&] { return end.startsWith("run") && current == stopChance; };
    hooks.run.confirmStop = [](int) { return true; };
    SeededRandom random(5);
    try {
        recreation::recreate(bank.cards(), 20, 2000, random, hooks);
        QVERIFY(!end.startsWith("error"));
    } catch (const common::UserError&) {
        QVERIFY(end.startsWith("error"));
    }
    bank.cards().close();
    bank.database().closeFile(bank.model().cardTableFile());
    // A run that ended whole leaves nothing beside F12's copy and the new bank's mark.
    if (end.isEmpty())
        QCOMPARE(QDir(tmp).entryList(QDir::Files | QDir::Hidden), (QStringList{"Banco.ini", "bingo.txt"}));
    QString table = bank.cardFile();
    if (atRest) {
        const QString atRestTable = QDir(bank.folder()).filePath(bank.model().atRestFile());
        QVERIFY(QFile::rename(table, atRestTable));
        table = atRestTable;
    }

    const QString said = recreation::unfinishedRecreations(bank.folder());
    if (end.isEmpty()) {
        QCOMPARE(said, QString());
        return;
    }
    const qint64 cards = sqlNumber(table, "SELECT COUNT(*) FROM cartelas WHERE Cartela BETWEEN 1 AND 2000");
    const qint64 chance2 = sqlNumber(table, "SELECT COUNT(*) FROM cartelas WHERE A1C2 > 0");
    const qint64 chance3 = sqlNumber(table, "SELECT COUNT(*) FROM cartelas WHERE A1C3 > 0");
    QVERIFY2(said.contains(QStringLiteral("tem %1 das 2000 cartelas").arg(cards)), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("%1 na Chance 1, %2 na Chance 2 e %3 na Chance 3")
                               .arg(cards)
                               .arg(chance2)
                               .arg(chance3)),
             qPrintable(said));
    QVERIFY2(said.contains(chances), qPrintable(said));
    QCOMPARE(said.contains(QDir::toNativeSeparators(QDir(tmp).filePath("bingo.txt"))), copyKept);
    // Nothing is put right by telling it: the next start tells it again.
    QCOMPARE(recreation::unfinishedRecreations(bank.folder()), said);
}

// The note is on the drive before the first card is deleted: where it cannot be written,
// nothing is.
void TestRecreation::nothingIsDeletedWithoutTheNote()
{
    fixture::Bank bank(20);
    fillBank(bank, 40);
    QVERIFY(QDir(bank.folder()).mkpath("tmp"));
    testsupport::ReadOnlyFolder readOnly(QDir(bank.folder()).filePath("tmp"));
    QVERIFY2(readOnly.ok(), "the folder cannot be made read-only here");
    SeededRandom random(2);
    try {
        recreation::recreate(bank.cards(), 20, 40, random);
        QFAIL("the recreation ran without its note");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().contains("nada foi apagado"), qPrintable(e.text()));
    }
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas WHERE Identifica = 'Comprador'"), 40);
}

// The program ended after the last chance was committed, before the note went (here: the
// note could not be removed): the start finds the bank whole, tells nothing and drops the note.
void TestRecreation::wholeBankLeftWithItsNoteIsNotTold()
{
    fixture::Bank bank(20);
    fillBank(bank, 50);
    const QString tmp = QDir(bank.folder()).filePath("tmp");
    std::optional<testsupport::ReadOnlyFolder> readOnly;
    recreation::RecreationHooks hooks;
    hooks.beforeChance = [&](int c) {
        if (c == 3)
            readOnly.emplace(tmp);
        return true;
    };
    SeededRandom random(9);
    QVERIFY(!recreation::recreate(bank.cards(), 20, 50, random, hooks).stopped);
    QVERIFY2(readOnly->ok(), "the folder cannot be made read-only here");
    QCOMPARE(QDir(tmp).entryList(QDir::Files | QDir::Hidden), (QStringList{"Banco.ini", "Recriacao.ini"}));
    readOnly.reset();
    bank.cards().close();
    bank.database().closeFile(bank.model().cardTableFile());
    QCOMPARE(recreation::unfinishedRecreations(bank.folder()), QString());
    QCOMPARE(QDir(tmp).entryList(QDir::Files | QDir::Hidden), QStringList{"Banco.ini"});
}

// F12 puts back the bank of before the first recreation (here 60 cards of chance 1 only): a
// recreation stopped since is no longer told.
void TestRecreation::bankPutBackIsNotTold()
{
    fixture::Bank bank(25);
    {
        SeededRandom first(3);
        CardGenerator generator(bank.cards(), 25, first);
        generator.run(1, 0, 60);
    }
    bank.cards().close();
    bank.database().closeFile(bank.model().cardTableFile());
    QVERIFY(recreation::ensureOneTimeCopy(bank.folder(), bank.model()));
    recreation::RecreationHooks hooks;
    hooks.beforeChance = [](int c) { return c < 2; };
    SeededRandom random(4);
    QVERIFY(recreation::recreate(bank.cards(), 25, 60, random, hooks).stopped);
    bank.cards().close();
    bank.database().closeFile(bank.model().cardTableFile());
    QVERIFY(!recreation::unfinishedRecreations(bank.folder()).isEmpty());
    recreation::restoreOneTimeCopy(bank.folder(), bank.model());
    QCOMPARE(recreation::unfinishedRecreations(bank.folder()), QString());
    QCOMPARE(sqlNumber(bank.cardFile(), "SELECT COUNT(*) FROM cartelas25 WHERE A1C2 IS NULL"), 60);
}

void TestRecreation::smallerRecreationKeepsTheUnfinishedOne_data()
{
    QTest::addColumn<QString>("bank"); // what the bank holds beside the note of 3,000 cards
    QTest::newRow("0 cards") << "empty";
    QTest::newRow("1,000 of 3,000 in chance 1") << "cut";
    QTest::newRow("1,000 after a generation of 1,000") << "generated";
}

// A recreation of 3,000 cards, backed up before, is left unfinished; the bank then holds fewer
// cards, and the recreation of the bank's count (as the panel offered it from the balance)
// runs to its end. The note still names the 3,000 cards: the backup is refused with them, and
// both archives keep the earlier backup's bytes.
void TestRecreation::smallerRecreationKeepsTheUnfinishedOne()
{
    QFETCH(QString, bank);
    fixture::Bank b(20);
    fillBank(b, 3000);
    QTemporaryDir pen;
    backUp(b, pen.path());
    const QByteArray earlier = bytes(QDir(pen.path()).filePath(shell::events::kBackupArchive));
    QVERIFY(!earlier.isEmpty());

    b.cards().open();
    recreation::RecreationHooks hooks;
    // Stopped at the box before chance 1 (every card deleted), or before chance 2.
    hooks.beforeChance = [&](int c) { return bank == QLatin1String("cut") ? c < 2 : false; };
    SeededRandom random(6);
    QVERIFY(recreation::recreate(b.cards(), 20, 3000, random, hooks).stopped);
    // A kill during chance 1 leaves the cards its commits reached.
    if (bank == QLatin1String("cut"))
        b.cards().exec(QStringLiteral("DELETE FROM %1 WHERE Cartela > 1000").arg(b.cards().sqlName()));
    if (bank == QLatin1String("generated")) {
        CardGenerator generator(b.cards(), 20, random);
        for (int chance = 1; chance <= 3; ++chance)
            generator.run(chance, 0, 1000);
    }
    const int count = ChanceCounts::read(b.cards()).records;
    QCOMPARE(count, bank == QLatin1String("empty") ? 0 : 1000);

    const auto smaller = recreation::recreate(b.cards(), 20, count, random);
    QVERIFY(smaller.whole());
    closeCards(b);
    const QString refusal = recreation::refusalWhileUnfinished(b.folder(), "O backup NÃO foi feito");
    QVERIFY2(refusal.contains(QStringLiteral("tem %1 das 3000 cartelas").arg(count)), qPrintable(refusal));
    QCOMPARE(recreation::unfinishedCount(b.folder(), b.model()), std::optional<int>(3000));
    backupIsRefused(b, pen.path(), earlier);
}

void TestRecreation::unreadableNoteIsAnUnfinishedRecreation_data()
{
    QTest::addColumn<QByteArray>("note");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("garbage");
    QTest::newRow("no Cartelas=") << QByteArray(
        "[Recriacao]\r\nModelo=75x20\r\nInicio=2026-12-01T10:00:00\r\n");
    QTest::newRow("Cartelas=abc") << QByteArray("[Recriacao]\r\nModelo=75x20\r\nCartelas=abc\r\n");
    QTest::newRow("Cartelas=0") << QByteArray("[Recriacao]\r\nModelo=75x20\r\nCartelas=0\r\n");
}

// A note whose count cannot be read beside an emptied bank is a recreation of unknown size
// left unfinished: it is told, the backup is refused with both archives kept, and neither
// the telling nor a recreation since, stopped or whole, changes the note: no count is known
// to make that bank whole, so none is named, and the ways out named are F12's copy and the
// restore.
void TestRecreation::unreadableNoteIsAnUnfinishedRecreation()
{
    QFETCH(QByteArray, note);
    fixture::Bank b(20);
    fillBank(b, 40);
    QTemporaryDir pen;
    backUp(b, pen.path());
    const QByteArray earlier = bytes(QDir(pen.path()).filePath(shell::events::kBackupArchive));
    QVERIFY(!earlier.isEmpty());
    b.cards().open();
    b.cards().exec(QStringLiteral("DELETE FROM %1").arg(b.cards().sqlName()));
    closeCards(b);
    const QString path = recreation::unfinishedNotePath(b.folder(), b.model());
    QVERIFY(QDir(b.folder()).mkpath("tmp"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(note), qint64(note.size()));
    }

    const QString said = recreation::unfinishedRecreations(b.folder());
    QVERIFY2(said.contains("não diz quantas cartelas a recriação ia criar"), qPrintable(said));
    QVERIFY2(said.contains("tem 0 cartelas"), qPrintable(said));
    // The way back named is one the program offers: the print module restores no backup.
    QVERIFY2(said.contains("Restaure o último backup (MANUTENÇÃO)"), qPrintable(said));
    {
        platform::setPrintModule(true);
        const auto back = qScopeGuard([] { platform::setPrintModule(false); });
        const QString inPrintModule = recreation::unfinishedRecreations(b.folder());
        QVERIFY2(!inPrintModule.contains("MANUTENÇÃO") &&
                     inPrintModule.contains("Faça uma nova transferência do Valtremonia para o Módulo "
                                            "Compacto de Impressão"),
                 qPrintable(inPrintModule));
    }
    backupIsRefused(b, pen.path(), earlier);
    QCOMPARE(bytes(path), note);

    // A recreation stopped before its first chance leaves the note as it was.
    b.cards().open();
    recreation::RecreationHooks hooks;
    hooks.beforeChance = [](int) { return false; };
    SeededRandom random(8);
    QVERIFY(recreation::recreate(b.cards(), 20, 40, random, hooks).stopped);
    closeCards(b);
    QCOMPARE(bytes(path), note);
    backupIsRefused(b, pen.path(), earlier);

    // A whole recreation of 100 cards, a count nobody knows to be the bank's: the note stays,
    // and the bank is not taken for a whole one.
    b.cards().open();
    const auto whole = recreation::recreate(b.cards(), 20, 100, random);
    QVERIFY(whole.whole());
    QVERIFY(whole.noteStands);
    QVERIFY(!whole.bankWhole());
    closeCards(b);
    QCOMPARE(bytes(path), note);
    QCOMPARE(recreation::unfinishedCount(b.folder(), b.model()), std::optional<int>(0));
    const QString after = recreation::unfinishedRecreations(b.folder());
    QVERIFY2(after.contains("tem 100 cartelas") && after.contains("Restaure o último backup (MANUTENÇÃO)") &&
                 !after.contains("Recrie novamente"),
             qPrintable(after));
    backupIsRefused(b, pen.path(), earlier);
}

QTEST_GUILESS_MAIN(TestRecreation)
#include "tst_recreation.moc"
