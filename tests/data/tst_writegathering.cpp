#include "data/fileproblem.h"
#include "data/interruptedwrite.h"
#include "data/writegathering.h"
#include "processfilesizelimit.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

// The program's gathered writes keep a table whole when the program is killed at any
// moment of a long rewrite: once its journal is rolled back, the table reads as after one
// of the rewrites, never a mixture of two, and its structure is sound.
class TestWriteGathering : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedWriterLeavesOneWholeRewrite_data();
    void killedWriterLeavesOneWholeRewrite();
    void writesReadBackOnEveryConnection();
    void readerSeesEachCommitOfAnother();
    void refusedJournalLeavesNoChangeBehind_data();
    void refusedJournalLeavesNoChangeBehind();

private:
    static QStringList rows(const QString& file, const char* sql);
};

QStringList TestWriteGathering::rows(const QString& file, const char* sql)
{
    // SQLite's own file layer: what any other program reads.
    QStringList out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, "unix") !=
        SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("not opened")};
    }
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    else
        out << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(q);
    sqlite3_close(db);
    return out;
}

void TestWriteGathering::killedWriterLeavesOneWholeRewrite_data()
{
    QTest::addColumn<QString>("synchronous");
    QTest::addColumn<QString>("killAt");
    QTest::addColumn<int>("killAfterMs");
    for (const char* sync : {"FULL", "OFF"}) {
        // In the middle of a rewrite, at a row: the journal's last entries still gathered.
        for (int row : {1, 2500, 9000, 19999})
            QTest::addRow("synchronous %s, killed at row %d", sync, row)
                << QString::fromLatin1(sync) << QString::number(row) << 0;
        // As a commit deletes its journal: every page of the rewrite must be in the file
        // by then, whether SQLite flushed it to disk or not.
        QTest::addRow("synchronous %s, killed as the journal is deleted", sync)
            << QString::fromLatin1(sync) << QStringLiteral("commit") << 0;
        // At a moment: in a rewrite, its commit or between two.
        for (int ms : {0, 40, 130, 420})
            QTest::addRow("synchronous %s, killed %d ms in", sync, ms)
                << QString::fromLatin1(sync) << QString() << ms;
    }
}

void TestWriteGathering::killedWriterLeavesOneWholeRewrite()
{
    QFETCH(QString, synchronous);
    QFETCH(QString, killAt);
    QFETCH(int, killAfterMs);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cartelas.db"));
    QProcess writer;
    QStringList arguments{file, synchronous};
    if (!killAt.isEmpty())
        arguments << killAt;
    writer.start(QStringLiteral(VALT_GATHERED_WRITER), arguments);
    QVERIFY(writer.waitForStarted());
    QVERIFY(writer.waitForReadyRead(20000));
    QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));
    if (killAt.isEmpty()) {
        QTest::qWait(killAfterMs);
        writer.kill();
    }
    QVERIFY(writer.waitForFinished(20000));
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
    // The program's start-up check rolls the interrupted rewrite back and leaves no journal.
    QCOMPARE(data::rollBackInterruptedWrite(file), data::FileProblem::None);
    QVERIFY(!QFile::exists(file + QStringLiteral("-journal")));
    QCOMPARE(rows(file, "PRAGMA integrity_check"), QStringList{"ok"});
    QCOMPARE(rows(file, "SELECT count(*) || ' ' || count(DISTINCT gen) FROM t"), QStringList{"20000 1"});
}

// What one connection wrote through the gathered writes is what another reads, whether
// through them (reading the table's pages ahead) or through SQLite's own file layer, at
// every commit.
void TestWriteGathering::writesReadBackOnEveryConnection()
{
    data::gatherTableWrites();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cartelas.db"));
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(file).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_exec(db,
                          "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=20;"
                          "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    // A reader on the gathered layer too, with a page cache too small to keep the table:
    // it reads the pages from the file, ahead, at each step.
    sqlite3* reader = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(file).constData(), &reader, SQLITE_OPEN_READONLY, nullptr),
             SQLITE_OK);
    QCOMPARE(sqlite3_exec(reader, "PRAGMA cache_size=5", nullptr, nullptr, nullptr), SQLITE_OK);
    auto readerCount = [reader](const QString& sql) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(reader, sql.toUtf8().constData(), -1, &q, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(reader));
        const QString out = sqlite3_step(q) == SQLITE_ROW ? QString::number(sqlite3_column_int(q, 0))
                                                          : QString::fromUtf8(sqlite3_errmsg(reader));
        sqlite3_finalize(q);
        return out;
    };
    for (int step = 1; step <= 3; ++step) {
        const QByteArray sql =
            QByteArrayLiteral("BEGIN; WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x+1 "
                              "FROM k WHERE x<5000) INSERT OR REPLACE INTO t SELECT x, "
                              "printf('%d-%0200d', x, ") +
            QByteArray::number(step) + ") FROM k; COMMIT;";
        QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        const QString same =
            QStringLiteral("SELECT count(*) FROM t WHERE v = printf('%d-%0200d', id, %1)").arg(step);
        QCOMPARE(rows(file, same.toUtf8().constData()), QStringList{"5000"});
        QCOMPARE(readerCount(same), QStringLiteral("5000"));
    }
    sqlite3_close(reader);
    // The writing connection reads its own rows back too, with the page cache far smaller
    // than the table.
    sqlite3_stmt* q = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "SELECT count(*) FROM t WHERE v LIKE '%3'", -1, &q, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_step(q), SQLITE_ROW);
    QCOMPARE(sqlite3_column_int(q, 0), 5000);
    sqlite3_finalize(q);
    sqlite3_close(db);
    QCOMPARE(rows(file, "PRAGMA integrity_check"), QStringList{"ok"});
}

// A table read by one connection, whole (its pages read ahead) and card by card, again
// and again while another rewrites it: every read after a commit sees that commit, never
// pages read before it.
void TestWriteGathering::readerSeesEachCommitOfAnother()
{
    data::gatherTableWrites();
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("cartelas.db")));
    sqlite3* writer = nullptr;
    sqlite3* reader = nullptr;
    QCOMPARE(sqlite3_open_v2(file.constData(), &writer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
             SQLITE_OK);
    QCOMPARE(
        sqlite3_exec(writer,
                     "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; CREATE TABLE t (id INTEGER "
                     "PRIMARY KEY, v INTEGER, pad TEXT); WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL "
                     "SELECT x+1 FROM k WHERE x<4000) INSERT INTO t SELECT x, 0, hex(zeroblob(60)) FROM k",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    QCOMPARE(sqlite3_open_v2(file.constData(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto value = [reader](const char* sql, int id) {
        sqlite3_stmt* q = nullptr;
        int out = -1;
        if (sqlite3_prepare_v2(reader, sql, -1, &q, nullptr) == SQLITE_OK) {
            sqlite3_bind_int(q, 1, id);
            if (sqlite3_step(q) == SQLITE_ROW)
                out = sqlite3_column_int(q, 0);
        }
        sqlite3_finalize(q);
        return out;
    };
    for (int step = 1; step <= 4; ++step) {
        const QByteArray rewrite = "UPDATE t SET v=" + QByteArray::number(step);
        QCOMPARE(sqlite3_exec(writer, rewrite.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        // The reader's own cache is emptied, so its pages come from the file.
        sqlite3_db_release_memory(reader);
        for (int id = 1; id <= 4000; id += 97)
            QCOMPARE(value("SELECT v FROM t WHERE id=?", id), step);
        sqlite3_db_release_memory(reader);
        QCOMPARE(value("SELECT count(*) FROM t WHERE v=? ", step), 4000);
    }
    sqlite3_close(reader);
    sqlite3_close(writer);
}

void TestWriteGathering::refusedJournalLeavesNoChangeBehind_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a row rewritten") << "UPDATE t SET b='vendida' WHERE a=5";
    QTest::newRow("rows added") << "INSERT INTO t SELECT a + 1000, 'nova' FROM t";
}

// The disk refuses the journal's gathered entries as a transaction commits: the commit
// fails, and the connection then reads the table as it stands on the disk, never the
// changes it could not commit (which a later write would otherwise carry to the table);
// once space is freed, the connection writes again and the table is sound.
void TestWriteGathering::refusedJournalLeavesNoChangeBehind()
{
    QFETCH(QString, change);
    data::gatherTableWrites();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cartelas.db"));
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    const auto run = [db](const QString& sql) {
        return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    };
    const auto count = [db](const char* sql) {
        sqlite3_stmt* q = nullptr;
        int n = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
            n = sqlite3_column_int(q, 0);
        sqlite3_finalize(q);
        return n;
    };
    QCOMPARE(run("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; CREATE TABLE t(a INTEGER, b TEXT); "
                 "WITH RECURSIVE n(c) AS (SELECT 1 UNION ALL SELECT c+1 FROM n WHERE c<300) "
                 "INSERT INTO t SELECT c, 'livre' FROM n"),
             SQLITE_OK);
    {
        testsupport::ProcessFileSizeLimit limit(0);
        QVERIFY2(limit.ok(), "the process's file-size limit could not be lowered");
        QCOMPARE(run("BEGIN IMMEDIATE"), SQLITE_OK);
        QCOMPARE(run(change), SQLITE_OK); // the journal's entries are only gathered
        QVERIFY(run("COMMIT") != SQLITE_OK);
        run("ROLLBACK");
        QCOMPARE(count("SELECT count(*) FROM t WHERE b<>'livre'"), 0);
        QCOMPARE(count("SELECT count(*) FROM t"), 300);
    }
    QCOMPARE(count("SELECT count(*) FROM t WHERE b<>'livre'"), 0);
    QCOMPARE(run("UPDATE t SET b='vendida' WHERE a=7"), SQLITE_OK);
    sqlite3_close(db);
    QCOMPARE(rows(file, "SELECT a FROM t WHERE b<>'livre'"), QStringList{QStringLiteral("7")});
    QCOMPARE(rows(file, "SELECT count(*) FROM t"), QStringList{QStringLiteral("300")});
    QVERIFY(data::fileQuickCheckOk(file));
}

QTEST_GUILESS_MAIN(TestWriteGathering)
#include "tst_writegathering.moc"
