#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "data/interruptedwrite.h"
#include "data/table.h"
#include "data/writegathering.h"
#include "killedwrite.h"

#include <QMutex>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

// A row a table layer reports posted stays on the drive through a power cut: every table
// connection commits at the sync level that syncs the journal's folder after the journal is
// deleted, and every journal deletion that reaches the system's file layer asks for that
// sync. A file layer of the test's own, under the program's, sees the deletions.
class TestTableDurability : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void connectionsCommitAtTheExtraLevel_data();
    void connectionsCommitAtTheExtraLevel();
    void everyJournalDeletionSyncsItsFolder_data();
    void everyJournalDeletionSyncsItsFolder();
};

namespace {

// One xDelete call: the name as SQLite passed it, and whether syncDir was nonzero.
struct Deletion
{
    QString file;
    bool syncsFolder = false;
};

// Guards g_deletions, which xDelete appends to and journalDeletions reads and clears.
QMutex g_mutex;
QList<Deletion> g_deletions;
// Registered with SQLite by address, so it needs static storage for the whole run.
sqlite3_vfs g_recording;
// The default layer found at start; every recording method forwards to it unchanged.
sqlite3_vfs* g_system = nullptr;

// The files keep the system layer's own structure: only deletions are looked at.
int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    return g_system->xOpen(g_system, name, file, flags, outFlags);
}

// The deletion is logged before it is forwarded, so it is counted even if the system layer then
// fails it.
int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    {
        const QMutexLocker lock(&g_mutex);
        g_deletions.append({QFile::decodeName(name), syncDir != 0});
    }
    return g_system->xDelete(g_system, name, syncDir);
}

int xAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return g_system->xAccess(g_system, name, flags, out);
}

int xFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return g_system->xFullPathname(g_system, name, size, out);
}

int xRandomness(sqlite3_vfs*, int size, char* out)
{
    return g_system->xRandomness(g_system, size, out);
}

int xSleep(sqlite3_vfs*, int microseconds)
{
    return g_system->xSleep(g_system, microseconds);
}

int xCurrentTime(sqlite3_vfs*, double* out)
{
    return g_system->xCurrentTime(g_system, out);
}

int xGetLastError(sqlite3_vfs*, int size, char* out)
{
    return g_system->xGetLastError(g_system, size, out);
}

int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out)
{
    return g_system->xCurrentTimeInt64(g_system, out);
}

// Keeps only names ending in "-journal", but clears the whole log. Each call therefore reports
// just what happened since the previous call.
QList<Deletion> journalDeletions()
{
    const QMutexLocker lock(&g_mutex);
    QList<Deletion> journals;
    for (const Deletion& d : std::as_const(g_deletions))
        if (d.file.endsWith(QLatin1String("-journal")))
            journals << d;
    g_deletions.clear();
    return journals;
}

QString pragma(data::Table& table, const QString& name)
{
    QSqlQuery q = table.exec(QStringLiteral("PRAGMA %1").arg(name));
    return q.next() ? q.value(0).toString() : QStringLiteral("<nada>");
}

enum class Work { Post, Transaction, RolledBack, OpenedAfterAKill };

} // namespace

void TestTableDurability::initTestCase()
{
    // Under the program's layer, which is installed over whatever is the default when the
    // first table is opened.
    g_system = sqlite3_vfs_find(nullptr);
    // Zero-initialising leaves every method past version 2, and pNext, null. Version 2 tells
    // SQLite to look no further than xCurrentTimeInt64.
    g_recording = sqlite3_vfs{};
    g_recording.iVersion = 2;
    // xOpen hands SQLite's buffer straight to the system layer, so the buffer must be the size
    // that layer expects.
    g_recording.szOsFile = g_system->szOsFile;
    g_recording.mxPathname = g_system->mxPathname;
    g_recording.zName = "recording";
    g_recording.xOpen = xOpen;
    g_recording.xDelete = xDelete;
    g_recording.xAccess = xAccess;
    g_recording.xFullPathname = xFullPathname;
    g_recording.xRandomness = xRandomness;
    g_recording.xSleep = xSleep;
    g_recording.xCurrentTime = xCurrentTime;
    g_recording.xGetLastError = xGetLastError;
    g_recording.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The second argument makes this layer the default, used by any connection that names none.
    QCOMPARE(sqlite3_vfs_register(&g_recording, 1), SQLITE_OK);
    data::gatherTableWrites();
}

void TestTableDurability::connectionsCommitAtTheExtraLevel_data()
{
    QTest::addColumn<bool>("madeByAnotherProgram");
    QTest::newRow("a table the layer made") << false;
    QTest::newRow("a table another program made") << true;
}

void TestTableDurability::connectionsCommitAtTheExtraLevel()
{
    QFETCH(bool, madeByAnotherProgram);
    QTemporaryDir dir;
    if (madeByAnotherProgram) {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
                     {dir.filePath(QStringLiteral("cartelas10.db")),
                      QStringLiteral("CREATE TABLE cartelas10 (Cartela INTEGER)")});
        QVERIFY(sqlite.waitForFinished());
        QCOMPARE(sqlite.exitCode(), 0);
    }
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    if (!madeByAnotherProgram)
        db.createTable(common::cardtable::definition(common::CardModel::byNumbers(10)));
    data::Table t(&db, QStringLiteral("cartelas10.db"));
    // 3 is EXTRA: FULL (2) leaves the deleted journal's folder unsynced.
    QCOMPARE(pragma(t, QStringLiteral("synchronous")), QStringLiteral("3"));
    // The counted journal deletions happen only in delete mode; other journal modes keep or
    // truncate the file.
    QCOMPARE(pragma(t, QStringLiteral("journal_mode")), QStringLiteral("delete"));
}

void TestTableDurability::everyJournalDeletionSyncsItsFolder_data()
{
    QTest::addColumn<int>("work");
    QTest::newRow("a posted row") << int(Work::Post);
    QTest::newRow("a transaction") << int(Work::Transaction);
    QTest::newRow("a killed write rolled back") << int(Work::RolledBack);
    QTest::newRow("a table opened after a killed write") << int(Work::OpenedAfterAKill);
}

void TestTableDurability::everyJournalDeletionSyncsItsFolder()
{
    QFETCH(int, work);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cartelas10.db"));
    {
        data::Database db(QStringLiteral("BingoQz"));
        db.setFolder(dir.path());
        db.createTable(common::cardtable::definition(common::CardModel::byNumbers(10)));
        data::Table t(&db, QStringLiteral("cartelas10.db"));
        // Enough cards that a write of every one spills pages into the file before its commit.
        t.exec(QStringLiteral("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM k WHERE x < 300) "
                              "INSERT INTO cartelas10 (Cartela) SELECT x FROM k"));
        // Closes the connection, so the journal deletions from setup end before the log is
        // drained.
        db.disconnect();
    }
    // Discards the deletions from creating and filling the table, so only the chosen work is
    // checked.
    journalDeletions();
    // Rewrites all 300 rows (301 after a post), each with 1200 hex characters from 600 random
    // bytes, so the journal holds many pages.
    const QString update =
        QStringLiteral("UPDATE cartelas10 SET Identifica = 'pela metade', Endereco = hex(randomblob(600))");
    switch (Work(work)) {
    // In a post, the two statements each commit on their own and each deletes its own journal; a
    // transaction deletes one journal at commit.
    case Work::Post:
    case Work::Transaction: {
        data::Database db(QStringLiteral("BingoQz"));
        db.setFolder(dir.path());
        data::Table t(&db, QStringLiteral("cartelas10.db"));
        if (Work(work) == Work::Transaction)
            t.beginTransaction();
        t.exec(QStringLiteral("INSERT INTO cartelas10 (Cartela) VALUES (301)"));
        t.exec(update);
        if (Work(work) == Work::Transaction)
            t.commit();
        db.disconnect();
        break;
    }
    case Work::RolledBack:
        // Leaves a journal from the killed write; the start-up rollback must delete it with its
        // folder synced.
        QVERIFY(testsupport::killMidWrite(file, update));
        QCOMPARE(data::rollBackInterruptedWrite(file), data::FileProblem::None);
        break;
    case Work::OpenedAfterAKill: {
        // Here the killed write's journal is found by the table connection itself, and the update
        // then writes and deletes a journal of its own.
        QVERIFY(testsupport::killMidWrite(file, update));
        data::Database db(QStringLiteral("BingoQz"));
        db.setFolder(dir.path());
        data::Table t(&db, QStringLiteral("cartelas10.db"));
        t.exec(update);
        db.disconnect();
        break;
    }
    }
    QVERIFY(!QFileInfo::exists(file + QStringLiteral("-journal")));
    const QList<Deletion> deletions = journalDeletions();
    // An empty log would pass the loop below without checking anything.
    QVERIFY2(!deletions.isEmpty(), "no journal was deleted");
    for (const Deletion& d : deletions)
        QVERIFY2(d.syncsFolder,
                 qPrintable(QStringLiteral("%1 was deleted without its folder synced").arg(d.file)));
}

QTEST_GUILESS_MAIN(TestTableDurability)
#include "tst_tabledurability.moc"
