#include "common/usererror.h"
#include "data/fileproblem.h"
#include "data/writegathering.h"
#include "draw/conferenceround.h"
#include "drawfixture.h"
#include "immutablefile.h"
#include "readonlyfolder.h"
#include "shell/events/interruptedruns.h"
#include "sqlitereader.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>
#include <optional>
#include <sqlite3.h>

using namespace draw;
using drawfixture::Bank;

namespace {

QStringList sqlRows(const QString& file, const QString& sql)
{
    const testsupport::SqliteRun run = testsupport::runSqlite(file, sql);
    if (run.exitCode != 0)
        return {QStringLiteral("<erro>") + QString::fromUtf8(run.err)};
    return QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The pages SQLite had to read from the file (not in its cache) for the statements run
// on the table's connection since the last call.
int cacheMisses(data::Table& table)
{
    const QVariant handle = table.connection().driver()->handle();
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
    int misses = 0;
    int highest = 0;
    sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 1);
    return misses;
}

int cacheSize(data::Table& table)
{
    QSqlQuery q = table.exec(QStringLiteral("PRAGMA cache_size"));
    return q.next() ? q.value(0).toInt() : 0;
}

struct Clock
{
    QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(20, 5));
};

} // namespace

class TestRoundStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundNumbersPerDayAndTitle();
    void calledBallsAndStartTime();
    void journalSyncsEveryBall_data();
    void journalSyncsEveryBall();
    void settleHeldByAnotherConnectionIsTold_data();
    void settleHeldByAnotherConnectionIsTold();
    void fileLeftInWriteAheadIsSettledAtTheNextStart_data();
    void fileLeftInWriteAheadIsSettledAtTheNextStart();
    void fileLeftInWriteAheadIsToldByItsCause_data();
    void fileLeftInWriteAheadIsToldByItsCause();
    void titleWithAnApostrophe();
    void everyWinnerIsStored();
    void longWinnersListReachesTheRowWhenSettled();
    void ballsStayInTheirOwnRound();
    void failedWriteLeavesTheBallUncalled();
    void roundRefusedWhereTheFileCannotTakeItsMode();
    void fileLeftWithoutItsTableIsCompleted_data();
    void fileLeftWithoutItsTableIsCompleted();
    void cardTableCaughtUpOnClose();
    void closingWriteFindsTheCardsInMemory_data();
    void closingWriteFindsTheCardsInMemory();
    void recoveryReplaysTheJournal();
    void resumeContinuesTheRound();
    void staleQuinaOfCardsOutOfPlayIsNeverAnnounced();
    void refusalsOfIncludeAndRemove();
    void roundRowRewrittenFromTheJournal();
    void secondOperationRefusedWhileOneRuns();
    void newRoundClearsThePreparedCardsOnly_data();
    void newRoundClearsThePreparedCardsOnly();
};

void TestRoundStore::roundNumbersPerDayAndTitle()
{
    Bank bank(20);
    QRandomGenerator rng(1);
    bank.addRandom(1, 20, 1, rng);
    Clock clock;
    ConferenceRound round(bank.database(), bank.model());
    round.store().setClock([&clock] { return clock.now; });
    auto play = [&](const QString& title) {
        round.start({1, false, false}, false);
        QCOMPARE(round.include(7, title), ConferenceRound::Result::Done);
    };
    play(QStringLiteral("BINGO"));
    play(QStringLiteral("BINGO"));
    play(QStringLiteral("OUTRO"));
    clock.now = clock.now.addDays(1);
    play(QStringLiteral("BINGO"));
    QCOMPARE(sqlRows(bank.file(RoundStore::roundRecordFile()),
                     "SELECT DATA_GRAV||'|'||NOME_EVENTO||'|'||RODADA||'|'||TIPO_CHANCE||'|'||COND_CONF FROM "
                     "Conf_Grav "
                     "ORDER BY COD_GRAV"),
             (QStringList{"2026-12-13|BINGO|1|ÚNICA|TODAS", "2026-12-13|BINGO|2|ÚNICA|TODAS",
                          "2026-12-13|OUTRO|1|ÚNICA|TODAS", "2026-12-14|BINGO|1|ÚNICA|TODAS"}));
}

void TestRoundStore::calledBallsAndStartTime()
{
    Bank bank(20);
    QRandomGenerator rng(2);
    bank.addRandom(1, 20, 3, rng);
    Clock clock;
    ConferenceRound round(bank.database(), bank.model());
    round.store().setClock([&clock] { return clock.now; });
    round.start({3, false, false}, false);
    for (int b : {7, 23, 41})
        round.include(b, "BINGO");
    QCOMPARE(round.remove(23), ConferenceRound::Result::Done);
    const QString file = bank.file(RoundStore::roundRecordFile());
    QCOMPARE(
        sqlRows(file,
                "SELECT PEDRAS_CHAM||'|'||NUM_PEDRA_CHAM||'|'||HORA_INICIO||'|'||TIPO_CHANCE FROM Conf_Grav"),
        QStringList{"07-41|2|20:05|TRIPLA"});
    round.remove(7);
    round.remove(41);
    QCOMPARE(sqlRows(file, "SELECT '['||PEDRAS_CHAM||']'||NUM_PEDRA_CHAM FROM Conf_Grav"),
             QStringList{"[]0"});
    clock.now = clock.now.addSecs(600);
    round.include(60, "BINGO");
    QCOMPARE(sqlRows(file, "SELECT PEDRAS_CHAM||'|'||HORA_INICIO||'|'||count(*) FROM Conf_Grav"),
             QStringList{"60|20:15|1"});
}

void TestRoundStore::journalSyncsEveryBall_data()
{
    QTest::addColumn<bool>("settled");
    QTest::addColumn<QString>("journalMode");
    QTest::newRow("during the round") << false << QStringLiteral("wal");
    QTest::newRow("once the round settles") << true << QStringLiteral("delete");
}

// A ball reported called is on the drive: the journal commits each one at the EXTRA level
// (FULL syncs the log at every commit too; EXTRA also syncs the folder once the journal
// is deleted again in rollback mode).
void TestRoundStore::journalSyncsEveryBall()
{
    QFETCH(bool, settled);
    QFETCH(QString, journalMode);
    Bank bank(20);
    QRandomGenerator rng(2);
    bank.addRandom(1, 20, 3, rng);
    ConferenceRound round(bank.database(), bank.model());
    round.start({3, false, false}, false);
    round.include(7, "BINGO");
    if (settled)
        round.store().settle();
    QSqlQuery q(bank.database().connection(RoundStore::journalFile()));
    const auto pragma = [&q](const char* sql) {
        return q.exec(QLatin1String(sql)) && q.next() ? q.value(0).toString() : QStringLiteral("<erro>");
    };
    QCOMPARE(pragma("PRAGMA main.synchronous"), QStringLiteral("3"));
    QCOMPARE(pragma("PRAGMA main.journal_mode"), journalMode);
}

void TestRoundStore::settleHeldByAnotherConnectionIsTold_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("the journal") << RoundStore::journalFile();
    QTest::newRow("the round record") << RoundStore::roundRecordFile();
}

// Another connection reading one of the round's files keeps it in write-ahead mode: the
// settle says so, naming the file, and the round is not taken as settled. Once that
// connection is gone, the settle leaves both files plain (their header's write and read
// versions 1 and 1, as they are copied and archived with the event).
void TestRoundStore::settleHeldByAnotherConnectionIsTold()
{
    QFETCH(QString, file);
    Bank bank(20);
    QRandomGenerator rng(2);
    bank.addRandom(1, 20, 3, rng);
    ConferenceRound round(bank.database(), bank.model());
    round.start({3, false, false}, false);
    QCOMPARE(round.include(7, "BINGO"), ConferenceRound::Result::Done);
    const auto header = [&bank](const QString& name) {
        QFile f(bank.file(name));
        return f.open(QIODevice::ReadOnly) ? f.read(20).mid(18, 2).toHex(' ') : QByteArray("<erro>");
    };
    {
        const auto forgetReader = qScopeGuard([] { QSqlDatabase::removeDatabase(QStringLiteral("leitor")); });
        {
            QSqlDatabase reader =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitor"));
            reader.setDatabaseName(bank.file(file));
            QVERIFY(reader.open());
            QSqlQuery q(reader);
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next());
            q.finish();
            QString told;
            try {
                round.settle();
            } catch (const common::UserError& e) {
                told = e.text();
            }
            QVERIFY2(told.contains(QFileInfo(bank.file(file)).fileName()), qPrintable(told));
            QVERIFY(!round.settled());
            QCOMPARE(header(file), QByteArray("02 02"));
            reader.close();
        }
    }
    round.settle();
    QVERIFY(round.settled());
    for (const QString& name : {RoundStore::journalFile(), RoundStore::roundRecordFile()})
        QCOMPARE(header(name), QByteArray("01 01"));
}

void TestRoundStore::fileLeftInWriteAheadIsSettledAtTheNextStart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("heldAtTheStart"); // the reader still has the file open then
    QTest::newRow("the journal") << RoundStore::journalFile() << false;
    QTest::newRow("the round record") << RoundStore::roundRecordFile() << false;
    QTest::newRow("the journal, still held at the start") << RoundStore::journalFile() << true;
}

// A round whose files another program held as it ended (the settle refused, told at the
// conference's close, and again as the round was freed) leaves that file in write-ahead mode.
// The program's next start settles it, once the other program is gone, telling nothing; a
// file still held then is told, naming it, and stays as it is for the start after.
void TestRoundStore::fileLeftInWriteAheadIsSettledAtTheNextStart()
{
    QFETCH(QString, file);
    QFETCH(bool, heldAtTheStart);
    Bank bank(20);
    QRandomGenerator rng(2);
    bank.addRandom(1, 20, 3, rng);
    const auto header = [&bank](const QString& name) {
        QFile f(bank.file(name));
        return f.open(QIODevice::ReadOnly) ? f.read(20).mid(18, 2).toHex(' ') : QByteArray("<erro>");
    };
    const auto forgetReader = qScopeGuard([] { QSqlDatabase::removeDatabase(QStringLiteral("leitor")); });
    QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitor"));
    reader.setDatabaseName(bank.file(file));
    {
        ConferenceRound round(bank.database(), bank.model());
        round.start({3, false, false}, false);
        QCOMPARE(round.include(7, "BINGO"), ConferenceRound::Result::Done);
        QVERIFY(reader.open());
        QSqlQuery q(reader);
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next());
        q.finish();
        QVERIFY_THROWS_EXCEPTION(common::UserError, round.settle());
    }
    // The program has ended: its tables closed, the file another program holds left as it is.
    bank.cards().close();
    bank.database().disconnect();
    QCOMPARE(header(file), QByteArray("02 02"));
    if (!heldAtTheStart)
        reader.close();

    const QString said = shell::events::recoverInterruptedRuns(bank.folder());
    reader.close();
    if (heldAtTheStart) {
        QVERIFY2(said.contains(QFileInfo(bank.file(file)).fileName()) &&
                     said.contains("modo normal de gravação"),
                 qPrintable(said));
        QCOMPARE(header(file), QByteArray("02 02"));
        return;
    }
    QCOMPARE(said, QString());
    for (const QString& name : {RoundStore::journalFile(), RoundStore::roundRecordFile()})
        QCOMPARE(header(name), QByteArray("01 01"));
    // The round's rows are kept: its ball is still in the journal and on the round's row.
    QCOMPARE(sqlRows(bank.file(RoundStore::journalFile()),
                     QStringLiteral("SELECT count(*) FROM conf_andamento WHERE OPERACAO='I' AND PEDRA=7")),
             QStringList{QStringLiteral("1")});
    QCOMPARE(sqlRows(bank.file(RoundStore::roundRecordFile()),
                     QStringLiteral("SELECT PEDRAS_CHAM FROM Conf_Grav")),
             QStringList{QStringLiteral("07")});
    QVERIFY(!QFileInfo::exists(bank.file(file) + QStringLiteral("-wal")));
}

void TestRoundStore::fileLeftInWriteAheadIsToldByItsCause_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("problem"); // data::FileProblem told; None: settled
    QTest::newRow("sound") << "sound" << int(data::FileProblem::None);
    QTest::newRow("damaged") << "damaged" << int(data::FileProblem::Damaged);
    QTest::newRow("read-only") << "read-only" << int(data::FileProblem::ReadOnly);
    // The file alone refuses writes, its folder does not: SQLite opens it for reading only and
    // answers the switch with a bare I/O error, which is no failing drive.
    QTest::newRow("file from a read-only medium") << "read-only file" << int(data::FileProblem::ReadOnly);
    QTest::newRow("file with the read-only attribute")
        << "read-only attribute" << int(data::FileProblem::ReadOnly);
    QTest::newRow("busy") << "busy" << int(data::FileProblem::InUse);
}

// The round's journal left in write-ahead mode, as the start finds it: a sound file is settled
// without a word; one that cannot be settled is told at the start by its own cause, in the
// table layer's words for it, and only a file another program holds sends the user to close
// that program.
void TestRoundStore::fileLeftInWriteAheadIsToldByItsCause()
{
    QFETCH(QString, state);
    QFETCH(int, problem);
    Bank bank(20);
    QRandomGenerator rng(2);
    bank.addRandom(1, 20, 3, rng);
    {
        ConferenceRound round(bank.database(), bank.model());
        round.start({3, false, false}, false);
        QCOMPARE(round.include(7, "BINGO"), ConferenceRound::Result::Done);
        round.settle();
    }
    bank.cards().close();
    bank.database().disconnect();
    const QString path = bank.file(RoundStore::journalFile());
    QCOMPARE(sqlRows(path, QStringLiteral("PRAGMA journal_mode=WAL;")), QStringList{QStringLiteral("wal")});
    const auto header = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(20).mid(18, 2).toHex(' ') : QByteArray("<erro>");
    };
    QCOMPARE(header(), QByteArray("02 02"));

    const auto forgetReader = qScopeGuard([] { QSqlDatabase::removeDatabase(QStringLiteral("leitor")); });
    QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitor"));
    std::optional<testsupport::ReadOnlyFolder> readOnly;
    std::optional<testsupport::ImmutableFile> attribute;
    if (state == QLatin1String("damaged")) {
        // The first page's tree, past the file's header, overwritten.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite) && f.seek(100));
        QVERIFY(f.write(QByteArray(400, char(0x5a))) == 400);
    } else if (state == QLatin1String("read-only")) {
        readOnly.emplace(bank.folder());
        if (!readOnly->ok())
            QSKIP(qPrintable(readOnly->whyNot()));
    } else if (state == QLatin1String("read-only file")) {
        readOnly.emplace(path);
        if (!readOnly->ok())
            QSKIP(qPrintable(readOnly->whyNot()));
    } else if (state == QLatin1String("read-only attribute")) {
        attribute.emplace(path);
        if (!attribute->ok())
            QSKIP("the file cannot be marked immutable here");
    } else if (state == QLatin1String("busy")) {
        reader.setDatabaseName(path);
        QVERIFY(reader.open());
        QSqlQuery q(reader);
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next());
        q.finish();
    }

    const QString said = shell::events::recoverInterruptedRuns(bank.folder());
    reader.close();
    if (problem == int(data::FileProblem::None)) {
        QCOMPARE(said, QString());
        QCOMPARE(header(), QByteArray("01 01"));
        return;
    }
    QVERIFY2(said.contains(QFileInfo(path).fileName()), qPrintable(said));
    if (problem == int(data::FileProblem::InUse)) {
        QVERIFY2(said.contains(QStringLiteral("aberto em outro programa")), qPrintable(said));
    } else {
        QVERIFY2(said.contains(data::problemText(data::FileProblem(problem), path)), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("outro programa")), qPrintable(said));
    }
    QCOMPARE(header(), QByteArray("02 02"));
}

void TestRoundStore::titleWithAnApostrophe()
{
    Bank bank(15);
    QRandomGenerator rng(3);
    bank.addRandom(1, 10, 1, rng);
    ConferenceRound round(bank.database(), bank.model());
    for (int i = 0; i < 2; ++i) {
        round.start({1, true, false}, false);
        round.include(5, QStringLiteral("Bingo d'Ajuda'; DROP TABLE x"));
        round.include(6, QStringLiteral("Bingo d'Ajuda'; DROP TABLE x"));
    }
    QCOMPARE(sqlRows(bank.file(RoundStore::roundRecordFile()),
                     "SELECT NOME_EVENTO||'|'||RODADA||'|'||PEDRAS_CHAM||'|'||COND_CONF FROM Conf_Grav ORDER "
                     "BY COD_GRAV"),
             (QStringList{"Bingo d'Ajuda'; DROP TABLE x|1|05-06|VALIDADAS",
                          "Bingo d'Ajuda'; DROP TABLE x|2|05-06|VALIDADAS"}));
}

// Forty cards with the same grid win together: all forty are in CART_GANHA, not the first 28.
void TestRoundStore::everyWinnerIsStored()
{
    Bank bank(10);
    QRandomGenerator rng(4);
    const auto grid = drawfixture::randomGrid(bank.model(), rng);
    QList<drawfixture::Card> cards;
    QStringList expected;
    for (int n = 1; n <= 40; ++n) {
        cards << drawfixture::card(n * 1000 + 123, {grid});
        expected << QStringLiteral("%1").arg(n * 1000 + 123, 6, 10, QLatin1Char('0'));
    }
    bank.addMany(cards);
    ConferenceRound round(bank.database(), bank.model());
    round.start({1, false, false}, false);
    for (int b : grid)
        round.include(b, "BINGO");
    QCOMPARE(sqlRows(bank.file(RoundStore::roundRecordFile()), "SELECT CART_GANHA FROM Conf_Grav"),
             QStringList{expected.join('-')});
    // A removal below the full card keeps the last winners text.
    round.remove(grid.last());
    QCOMPARE(sqlRows(bank.file(RoundStore::roundRecordFile()), "SELECT length(CART_GANHA) FROM Conf_Grav"),
             QStringList{QString::number(40 * 7 - 1)});
}

// A list past kWinnersWrittenWithBall waits for the row (the journal's balls determine
// it) and reaches it whole when the card table is brought up to date, when the round is
// resumed and when the files are settled; a removal below a full card keeps it.
void TestRoundStore::longWinnersListReachesTheRowWhenSettled()
{
    Bank bank(10);
    QRandomGenerator rng(15);
    const auto grid = drawfixture::randomGrid(bank.model(), rng);
    const int count = int(RoundStore::kWinnersWrittenWithBall) + 1;
    QList<drawfixture::Card> cards;
    QStringList expected;
    for (int n = 1; n <= count; ++n) {
        cards << drawfixture::card(n, {grid});
        expected << QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
    }
    bank.addMany(cards);
    const QString file = bank.file(RoundStore::roundRecordFile());
    {
        ConferenceRound round(bank.database(), bank.model());
        round.start({1, false, false}, false);
        for (int b : grid)
            round.include(b, "BINGO");
        QVERIFY(round.store().winnersPending());
        round.remove(grid.first());
        round.bringCardTableUpToDate();
        QVERIFY(!round.store().winnersPending());
        QCOMPARE(sqlRows(file, "SELECT CART_GANHA FROM Conf_Grav"), QStringList{expected.join('-')});
        round.include(grid.first(), "BINGO");
    }
    QCOMPARE(sqlRows(file, "SELECT CART_GANHA FROM Conf_Grav"), QStringList{expected.join('-')});
    // After a crash the row is written again from the journal.
    bank.database().exec(RoundStore::roundRecordFile(), "DELETE FROM Conf_Grav");
    {
        ConferenceRound again(bank.database(), bank.model());
        QVERIFY(again.resume());
    }
    QCOMPARE(sqlRows(file, "SELECT NUM_PEDRA_CHAM||'|'||CART_GANHA FROM Conf_Grav"),
             QStringList{QStringLiteral("10|") + expected.join('-')});
}

// A row added after the round's own (another window, a replay) does not take its balls.
void TestRoundStore::ballsStayInTheirOwnRound()
{
    Bank bank(20);
    QRandomGenerator rng(5);
    bank.addRandom(1, 10, 1, rng);
    ConferenceRound round(bank.database(), bank.model());
    round.start({1, false, false}, false);
    round.include(1, "A");
    bank.database().exec(RoundStore::roundRecordFile(),
                         "INSERT INTO Conf_Grav (NOME_EVENTO,PEDRAS_CHAM) VALUES ('OUTRA','99')");
    round.include(2, "A");
    QCOMPARE(sqlRows(bank.file(RoundStore::roundRecordFile()),
                     "SELECT NOME_EVENTO||':'||PEDRAS_CHAM FROM Conf_Grav ORDER BY COD_GRAV"),
             (QStringList{"A:01-02", "OUTRA:99"}));
}

// A file layer without shared memory (dot-file locks, as where a share cannot lock) answers the
// switch to the round's write-ahead mode with the rollback mode it keeps, and no error. The
// round does not start on it unnoticed: the user is told that the file could not take the
// round's mode, and no ball is called.
void TestRoundStore::roundRefusedWhereTheFileCannotTakeItsMode()
{
    // The table layer's own file layer is in place first; connections opened under the
    // dot-file layer below go straight to it.
    data::gatherTableWrites();
    sqlite3_vfs* const before = sqlite3_vfs_find(nullptr);
    sqlite3_vfs* const dotFiles = sqlite3_vfs_find("unix-dotfile");
    QVERIFY(before && dotFiles);
    QCOMPARE(sqlite3_vfs_register(dotFiles, 1), SQLITE_OK);
    const auto restore = qScopeGuard([before] { sqlite3_vfs_register(before, 1); });
    Bank bank(20);
    QRandomGenerator rng(3);
    bank.addRandom(1, 20, 3, rng);
    ConferenceRound round(bank.database(), bank.model());
    QString told;
    try {
        round.start({3, false, false}, false);
        round.include(7, "BINGO");
    } catch (const common::UserError& e) {
        told = e.text();
    }
    QVERIFY2(told.contains(QStringLiteral("não pôde passar ao modo de gravação da rodada")),
             qPrintable(told));
    QVERIFY(!round.engine() || round.engine()->calledBalls().isEmpty());
}

void TestRoundStore::failedWriteLeavesTheBallUncalled()
{
    Bank bank(20);
    QRandomGenerator rng(6);
    bank.addRandom(1, 50, 1, rng);
    ConferenceRound round(bank.database(), bank.model());
    round.start({1, false, false}, false);
    QCOMPARE(round.include(10, "A"), ConferenceRound::Result::Done);
    const auto before = drawfixture::sqlScores(bank.cards(), bank.model(), {10}, 1, false);
    bank.database().closeFile(RoundStore::roundRecordFile());
    bank.database().closeFile(RoundStore::journalFile());
    // A damaged round record: every write to it fails.
    const QString record = bank.file(RoundStore::roundRecordFile());
    QVERIFY(QFile::rename(record, record + ".bak"));
    {
        QFile broken(record);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(4096, 'x'));
    }
    QVERIFY_THROWS_EXCEPTION(common::UserError, round.include(11, "A"));
    QVERIFY(!round.engine()->isCalled(11));
    QCOMPARE(round.engine()->calledBalls(), QList<int>{10});
    for (int c = 0; c < round.engine()->cards().size(); ++c)
        QCOMPARE(round.engine()->score(c, 1), before.byCard.value(round.engine()->cards().number[c])[0]);
    QVERIFY_THROWS_EXCEPTION(common::UserError, round.remove(10));
    QCOMPARE(round.engine()->calledBalls(), QList<int>{10});
    bank.database().closeFile(RoundStore::roundRecordFile());
    QVERIFY(QFile::remove(record));
    QVERIFY(QFile::rename(record + ".bak", record));
    QCOMPARE(round.include(11, "A"), ConferenceRound::Result::Done);
    QCOMPARE(
        sqlRows(bank.file(RoundStore::journalFile()),
                "SELECT group_concat(OPERACAO||PEDRA,' ') FROM conf_andamento WHERE OPERACAO IN ('I','E')"),
        QStringList{"I10 I11"});
}

void TestRoundStore::fileLeftWithoutItsTableIsCompleted_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("journal") << RoundStore::journalFile();
    QTest::newRow("round record") << RoundStore::roundRecordFile();
}

// A first opening on a full disk left the file with no byte: once there is room again, the
// next round starts and records its balls.
void TestRoundStore::fileLeftWithoutItsTableIsCompleted()
{
    QFETCH(QString, file);
    Bank bank(20);
    QRandomGenerator rng(6);
    bank.addRandom(1, 20, 1, rng);
    {
        QFile empty(bank.file(file));
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    ConferenceRound round(bank.database(), bank.model());
    round.start({1, false, false}, false);
    QCOMPARE(round.include(10, "A"), ConferenceRound::Result::Done);
    bank.database().disconnect();
    QCOMPARE(sqlRows(bank.file(RoundStore::journalFile()),
                     "SELECT group_concat(OPERACAO||PEDRA,' ') FROM conf_andamento WHERE OPERACAO='I'"),
             QStringList{"I10"});
    QCOMPARE(sqlRows(bank.file(RoundStore::roundRecordFile()), "SELECT PEDRAS_CHAM FROM Conf_Grav"),
             QStringList{"10"});
}

void TestRoundStore::cardTableCaughtUpOnClose()
{
    Bank bank(25);
    QRandomGenerator rng(7);
    bank.addRandom(1, 200, 1, rng);
    ConferenceRound round(bank.database(), bank.model());
    round.start({1, false, true}, true);
    QList<int> balls;
    for (int b = 1; b <= 75; b += 3) {
        round.include(b, "A");
        balls << b;
    }
    QVERIFY(RoundStore::needsRecovery(bank.database()));
    round.bringCardTableUpToDate();
    QVERIFY(!RoundStore::needsRecovery(bank.database()));
    const auto want = drawfixture::sqlScores(bank.cards(), bank.model(), balls, 1, false);
    QSqlQuery q = bank.cards().exec("SELECT Cartela, PONTOS, TQ, Tipo_ganha_maior FROM cartelas25");
    auto* e = round.engine();
    while (q.next()) {
        const int card = e->indexOf(q.value(0).toInt());
        QCOMPARE(q.value(1).toInt(), want.byCard.value(q.value(0).toInt())[0]);
        QCOMPARE(q.value(2).toInt(), e->tq(card));
        QCOMPARE(q.value(3).toString(), markText(e->markTop(card)));
    }
}

void TestRoundStore::closingWriteFindsTheCardsInMemory_data()
{
    QTest::addColumn<bool>("pauses");
    QTest::newRow("pauses between the balls") << true;
    QTest::newRow("balls called without a pause") << false;
}

// While a round runs, the idle time between its balls reads the card table into the
// connection's cache: the closing write then reads no page from the file. Without the
// pauses (the event loop never idle) the pages are read by the write itself. The cache
// is given back when the round ends.
void TestRoundStore::closingWriteFindsTheCardsInMemory()
{
    QFETCH(bool, pauses);
    Bank bank(25);
    QRandomGenerator rng(11);
    bank.addRandom(1, 20000, 3, rng);
    data::Table& cards = bank.cards();
    const int cacheBefore = cacheSize(cards);
    // A connection with nothing of the table in memory, as after the event is opened.
    bank.database().closeFile(bank.model().cardTableFile());
    ConferenceRound round(bank.database(), bank.model());
    round.start({3, false, true}, true);
    const QList<int> balls = {5, 17, 33, 48, 61, 70};
    for (int ball : balls) {
        QCOMPARE(round.include(ball, QStringLiteral("BINGO")), ConferenceRound::Result::Done);
        if (pauses)
            QTest::qWait(20);
    }
    if (pauses)
        QTRY_VERIFY(round.cardPagesRead());
    else
        QVERIFY(!round.cardPagesRead());
    cacheMisses(cards);
    round.bringCardTableUpToDate();
    const int misses = cacheMisses(cards);
    if (pauses)
        QCOMPARE(misses, 0);
    else
        QVERIFY2(misses > 100, qPrintable(QString::number(misses)));
    const auto want = drawfixture::sqlScores(cards, bank.model(), balls, 3, false);
    QSqlQuery q = cards.exec(QStringLiteral("SELECT Cartela, PONTOS, PONTOS_C2, PONTOS_C3 FROM cartelas25"));
    int read = 0;
    while (q.next()) {
        const auto& score = want.byCard.value(q.value(0).toInt());
        QCOMPARE((std::array<int, 3>{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()}), score);
        ++read;
    }
    QCOMPARE(read, 20000);
    round.reset();
    QCOMPARE(cacheSize(cards), cacheBefore);
}

// The card table holds the scores of before the last balls; replaying the journal brings it
// to the scores of every recorded ball.
void TestRoundStore::recoveryReplaysTheJournal()
{
    Bank bank(20);
    QRandomGenerator rng(8);
    bank.addRandom(1, 500, 3, rng, 2);
    QList<int> balls;
    {
        ConferenceRound round(bank.database(), bank.model());
        round.start({3, true, false}, false);
        for (int b : {5, 17, 33, 48, 61, 70, 2})
            round.include(b, "A");
        round.bringCardTableUpToDate();
        for (int b : {9, 22, 40})
            round.include(b, "A");
        round.remove(17);
        balls = round.engine()->calledBalls();
        // The round object goes away without catching the table up: as a crash would.
    }
    QVERIFY(RoundStore::needsRecovery(bank.database()));
    RoundStore::recover(bank.database(), bank.model());
    QVERIFY(!RoundStore::needsRecovery(bank.database()));
    const auto want = drawfixture::sqlScores(bank.cards(), bank.model(), balls, 3, true);
    QSqlQuery q =
        bank.cards().exec("SELECT Cartela, PONTOS, PONTOS_C2, PONTOS_C3 FROM cartelas WHERE Codigo_cab=1");
    int n = 0;
    while (q.next()) {
        const auto w = want.byCard.value(q.value(0).toInt());
        QCOMPARE((std::array<int, 3>{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()}), w);
        ++n;
    }
    QCOMPARE(n, 500);
}

void TestRoundStore::resumeContinuesTheRound()
{
    Bank bank(20);
    QRandomGenerator rng(9);
    bank.addRandom(1, 100, 1, rng);
    {
        ConferenceRound round(bank.database(), bank.model());
        round.start({1, false, false}, false);
        round.include(3, "A");
        round.include(44, "A");
    }
    ConferenceRound again(bank.database(), bank.model());
    QVERIFY(again.resume());
    QCOMPARE(again.engine()->calledBalls(), (QList<int>{3, 44}));
    QCOMPARE(again.include(3, "A"), ConferenceRound::Result::AlreadyCalled);
    again.include(75, "A");
    QCOMPARE(
        sqlRows(bank.file(RoundStore::roundRecordFile()), "SELECT PEDRAS_CHAM||'|'||count(*) FROM Conf_Grav"),
        QStringList{"03-44-75|1"});
}

void TestRoundStore::staleQuinaOfCardsOutOfPlayIsNeverAnnounced()
{
    Bank bank(25);
    QRandomGenerator rng(10);
    bank.addRandom(1, 30, 1, rng);
    auto stale = drawfixture::card(31, {drawfixture::randomGrid(bank.model(), rng)});
    stale.prepared = false;
    bank.add(stale);
    bank.cards().exec("UPDATE cartelas25 SET TQ=5 WHERE Cartela IN (31, 2)");
    ConferenceRound round(bank.database(), bank.model());
    round.start({1, false, true}, false);
    round.include(1, "A");
    QVERIFY(round.engine()->ranking().quinaCards.empty());
    QCOMPARE(round.engine()->ranking().highestQuina <= 1, true);
    // The round's catch-up clears the prepared card's stale counter; the other card keeps
    // its value.
    round.bringCardTableUpToDate();
    QCOMPARE(
        sqlRows(bank.cardFile(),
                "SELECT Cartela||':'||CAST(ifnull(TQ,0) AS INTEGER) FROM cartelas25 WHERE Cartela IN (2,31)"),
        (QStringList{"2:0", "31:5"}));
}

void TestRoundStore::refusalsOfIncludeAndRemove()
{
    Bank bank(10);
    QRandomGenerator rng(11);
    bank.addRandom(1, 10, 1, rng);
    ConferenceRound round(bank.database(), bank.model());
    QCOMPARE(round.include(5, "A"), ConferenceRound::Result::OutOfRange); // no round
    round.start({1, false, false}, false);
    QCOMPARE(round.include(61, "A"), ConferenceRound::Result::OutOfRange);
    QCOMPARE(round.include(0, "A"), ConferenceRound::Result::OutOfRange);
    QCOMPARE(round.remove(80), ConferenceRound::Result::OutOfRange);
    QCOMPARE(round.remove(5), ConferenceRound::Result::NotCalled);
    QCOMPARE(round.include(5, "A"), ConferenceRound::Result::Done);
    QCOMPARE(round.include(5, "A"), ConferenceRound::Result::AlreadyCalled);
    QCOMPARE(ConferenceRound::outOfRangeText(60), QStringLiteral("Pedra inválida, fora da grade(1..60)!"));
    QCOMPARE(round.engine()->lastBall(), 5);
    QCOMPARE(round.remove(5), ConferenceRound::Result::Done);
    QCOMPARE(round.engine()->lastBall(), 0);
}

void TestRoundStore::newRoundClearsThePreparedCardsOnly_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("hold");
    QTest::addColumn<bool>("killed");
    // Every prepared card but one in seven holds something; the card out of play keeps it.
    QTest::newRow("scores and marks") << 20 << 5 << "PONTOS=9, Tipo_ganha_maior='Única'" << false;
    QTest::newRow("lowest mark only") << 20 << 5 << "Tipo_ganha_menor='Única'" << false;
    QTest::newRow("a quina count only") << 25 << 5 << "C3=2" << false;
    // A bank large enough to be read by several threads at once.
    QTest::newRow("large bank") << 25 << 24'000 << "PONTOS_C3=4, UV=1" << false;
    // The program ends before the round's first catch-up: the recovery clears them.
    QTest::newRow("killed before the first ball") << 25 << 5 << "PONTOS=9, L2=3" << true;
}

// A new round leaves the earlier round's columns to its first catch-up, which clears them
// on every prepared card that the round does not score.
void TestRoundStore::newRoundClearsThePreparedCardsOnly()
{
    QFETCH(int, model);
    QFETCH(int, cards);
    QFETCH(QString, hold);
    QFETCH(bool, killed);
    Bank bank(model);
    QRandomGenerator rng(12);
    bank.addRandom(1, cards, 1, rng);
    auto out = drawfixture::card(cards + 1, {drawfixture::randomGrid(bank.model(), rng)});
    out.prepared = false;
    bank.add(out);
    const QString table = bank.cards().sqlName();
    bank.cards().exec(QStringLiteral("UPDATE %1 SET %2 WHERE Cartela % 7 <> 3").arg(table, hold));
    {
        ConferenceRound round(bank.database(), bank.model());
        round.start({1, false, false}, false);
        QCOMPARE(round.engine()->cards().size(), cards);
        if (!killed)
            round.bringCardTableUpToDate();
        else
            QVERIFY(RoundStore::needsRecovery(bank.database()));
    }
    if (killed)
        RoundStore::recover(bank.database(), bank.model());
    QVERIFY(!RoundStore::needsRecovery(bank.database()));
    // What the prepared cards still hold, and what the card out of play holds.
    const QString held = QStringLiteral("PONTOS IS NOT 0 OR PONTOS_C2 IS NOT 0 OR PONTOS_C3 IS NOT 0 OR "
                                        "Tipo_ganha_maior <> '' OR Tipo_ganha_menor <> ''") +
                         (model == 25 ? QStringLiteral(" OR coalesce(C1,C2,C3,C4,C5,L1,L2,L3,L4,L5,CRZ1,CRZ2,"
                                                       "TQ,UV) IS NOT NULL")
                                      : QString());
    QCOMPARE(sqlRows(bank.cardFile(),
                     QStringLiteral("SELECT count(*) FROM %1 WHERE Codigo_cab=1 AND (%2)").arg(table, held)),
             QStringList{"0"});
    QCOMPARE(
        sqlRows(
            bank.cardFile(),
            QStringLiteral("SELECT count(*) FROM %1 WHERE Codigo_cab IS NOT 1 AND (%2)").arg(table, held)),
        QStringList{"1"});
}

// A power cut may take the round record's latest commits (it is not flushed at every
// ball); continuing the round writes the journal's balls back into its own row.
void TestRoundStore::roundRowRewrittenFromTheJournal()
{
    Bank bank(20);
    QRandomGenerator rng(13);
    const auto g = drawfixture::randomGrid(bank.model(), rng);
    bank.add(drawfixture::card(5, {g}));
    {
        ConferenceRound round(bank.database(), bank.model());
        round.start({1, false, false}, false);
        for (int b : g)
            round.include(b, "Festa");
    }
    const QString file = bank.file(RoundStore::roundRecordFile());
    bank.database().exec(RoundStore::roundRecordFile(), "DELETE FROM Conf_Grav");
    ConferenceRound again(bank.database(), bank.model());
    QVERIFY(again.resume());
    QCOMPARE(
        sqlRows(file, "SELECT NOME_EVENTO||'|'||RODADA||'|'||NUM_PEDRA_CHAM||'|'||CART_GANHA FROM Conf_Grav"),
        QStringList{"Festa|1|20|000005"});
}

void TestRoundStore::secondOperationRefusedWhileOneRuns()
{
    Bank bank(20);
    QRandomGenerator rng(14);
    bank.addRandom(1, 10, 1, rng);
    ConferenceRound round(bank.database(), bank.model());
    QString refused;
    round.start({1, false, false}, false, [&] {
        if (!refused.isEmpty())
            return;
        try {
            round.include(5, "A");
            refused = QStringLiteral("aceita");
        } catch (const common::UserError& e) {
            refused = e.text();
        }
    });
    QCOMPARE(refused, QStringLiteral("Aguarde: a conferência ainda está processando a operação anterior."));
    QVERIFY(!round.busy());
    QCOMPARE(round.include(5, "A"), ConferenceRound::Result::Done);
}

QTEST_GUILESS_MAIN(TestRoundStore)
#include "tst_roundstore.moc"
