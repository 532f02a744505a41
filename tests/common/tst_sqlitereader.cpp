// The in-process reader of table files answers as SQLite's command-line tool does: the same
// output byte for byte, the same exit status and the same error line, on the same file.

#include "integritycheck.h"
#include "sqlitereader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using testsupport::SqliteRun;

namespace {

// Runs the sqlite3 tool with the whole batch as one argument; if it does not end normally within
// 60 seconds, the result is exit code -1 with a note as its error text, so a hung or crashed tool
// fails the comparisons instead of blocking.
SqliteRun runTool(const QString& file, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file, sql});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, {}, "sqlite3 did not finish"};
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

QByteArray firstLine(const QByteArray& text)
{
    // With no newline, indexOf gives -1 and left returns the whole text, so a one-line error
    // without a line end is compared whole and an empty error stays empty.
    return text.left(text.indexOf('\n'));
}

// A table file whose index pages are overwritten after the first: its integrity check
// names the damage instead of failing to open it.
void damage(const QString& file)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    QVERIFY(size > 4 * 1024);
    // With kTable's 1024-byte pages, the 300 bytes cover offsets 100 to 399 of the next-to-last
    // page. The size check keeps that page past the first, so the header survives, the file still
    // opens, and only the check finds the damage.
    f.seek(size - 2 * 1024 + 100);
    f.write(QByteArray(300, '\x5a'));
}

// Three hundred rows, "linha 0001" to "linha 0300", with an index on b, spread over enough
// 1024-byte pages to pass damage's size check.
const char* const kTable = "PRAGMA page_size=1024; CREATE TABLE t(a, b); CREATE INDEX ti ON t(b); "
                           "WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM k WHERE x<300) "
                           "INSERT INTO t SELECT x, printf('linha %04d', x) FROM k;";

} // namespace

class TestSqliteReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answersAsTheTool_data();
    void answersAsTheTool();
    void integrityChecksNameEachFile();
};

void TestSqliteReader::answersAsTheTool_data()
{
    QTest::addColumn<QString>("setup"); // run by the tool to make the file; empty: no file
    QTest::addColumn<bool>("damaged");  // the made file's last pages overwritten
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("noFolder"); // the file named in a folder that does not exist

    // The rows hold the largest 64-bit integer, negative zero, an overflow to infinity, the '|'
    // the tool puts between columns, a newline inside text, non-ASCII letters, NULL beside an
    // empty string, and blobs with a zero byte or nothing at all.
    const QString values = QStringLiteral(
        "CREATE TABLE v(a, b, c); "
        "INSERT INTO v VALUES (1, -7, 9223372036854775807), (2.5, 1e20, 0.1), (1.0, -0.0, 1e-5), "
        "(1.0/3, 123456.789, 1e300*1e300), ('a|b', 'linha 1\nlinha 2', 'Ação é ñ'), (NULL, '', NULL), "
        "(x'00ff41', x'4142', x'');");
    QTest::newRow("integers") << values << false << QStringLiteral("SELECT a, b, c FROM v WHERE rowid = 1")
                              << false;
    QTest::newRow("reals") << values << false << QStringLiteral("SELECT * FROM v WHERE rowid IN (2, 3, 4)")
                           << false;
    QTest::newRow("text") << values << false << QStringLiteral("SELECT * FROM v WHERE rowid = 5") << false;
    QTest::newRow("null and empty") << values << false << QStringLiteral("SELECT * FROM v WHERE rowid = 6")
                                    << false;
    QTest::newRow("blobs") << values << false
                           << QStringLiteral("SELECT a, b, c, hex(a), typeof(c) FROM v WHERE rowid = 7")
                           << false;
    QTest::newRow("expressions")
        << values << false
        << QStringLiteral(
               "SELECT count(*), sum(typeof(a) = 'real'), group_concat(typeof(b), ' '), avg(rowid) FROM v")
        << false;
    // An empty statement and a comment sit among reads and writes, so the later SELECTs must see
    // the update and the insert made in the same run.
    QTest::newRow("several statements")
        << values << false
        << QStringLiteral(
               "SELECT 1; UPDATE v SET a = 'novo' WHERE rowid = 6; ; -- nota\n"
               "SELECT a FROM v WHERE rowid = 6; INSERT INTO v VALUES (7, 8, 9); SELECT count(*) FROM v;")
        << false;
    QTest::newRow("no rows") << values << false << QStringLiteral("SELECT * FROM v WHERE 0") << false;
    QTest::newRow("missing table") << values << false
                                   << QStringLiteral("SELECT 1; SELECT * FROM nada; SELECT 2") << false;
    QTest::newRow("syntax error") << values << false << QStringLiteral("SELEC 1") << false;
    // The abs of the smallest 64-bit integer overflows only when the statement steps, so the error
    // comes after the first SELECT has printed its row.
    QTest::newRow("failed step") << values << false
                                 << QStringLiteral("SELECT 1; SELECT abs(-9223372036854775807 - 1); SELECT 2")
                                 << false;
    // Row 1 holds 1 and row 3 holds 1.0 in column a, which SQLite compares as equal, so the unique
    // constraint can already refuse the index itself.
    QTest::newRow("constraint") << values << false
                                << QStringLiteral(
                                       "CREATE UNIQUE INDEX u ON v(a); INSERT INTO v(a) VALUES (1)")
                                << false;
    QTest::newRow("sound table") << QString::fromLatin1(kTable) << false
                                 << QStringLiteral("PRAGMA integrity_check") << false;
    QTest::newRow("damaged table") << QString::fromLatin1(kTable) << true
                                   << QStringLiteral("PRAGMA integrity_check") << false;
    // No setup but damaged: both files are written below as 4096 bytes of 'x', a file neither
    // reader can open as a table.
    QTest::newRow("not a table") << QString() << true << QStringLiteral("PRAGMA integrity_check") << false;
    // Neither file exists; the existence check at the end compares whether each reader leaves one
    // behind.
    QTest::newRow("missing file") << QString() << false << QStringLiteral("SELECT 1; PRAGMA integrity_check")
                                  << false;
    QTest::newRow("missing folder") << QString() << false << QStringLiteral("SELECT 1") << true;
}

void TestSqliteReader::answersAsTheTool()
{
    QFETCH(QString, setup);
    QFETCH(bool, damaged);
    QFETCH(QString, sql);
    QFETCH(bool, noFolder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Each reader gets a copy of its own: a statement may write.
    const QString tool = noFolder ? dir.filePath(QStringLiteral("nenhuma/tabela.db"))
                                  : dir.filePath(QStringLiteral("tool.db"));
    const QString mine = noFolder ? tool : dir.filePath(QStringLiteral("mine.db"));
    if (!setup.isEmpty()) {
        const SqliteRun made = runTool(tool, setup);
        QCOMPARE(made.err, QByteArray());
        QCOMPARE(made.exitCode, 0);
        if (damaged)
            damage(tool);
        // The copy is taken after any damage, so both readers start from the same bytes.
        QVERIFY(QFile::copy(tool, mine));
    } else if (damaged) {
        for (const QString& file : {tool, mine}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
    }

    const SqliteRun expected = runTool(tool, sql);
    const SqliteRun got = testsupport::runSqlite(mine, sql);
    QCOMPARE(got.out, expected.out);
    QCOMPARE(got.exitCode, expected.exitCode);
    // The first line of the error output (the tool adds the place of a syntax error below).
    QCOMPARE(firstLine(got.err), firstLine(expected.err));
    // Statements may create or grow the file, so equal existence and equal size show that both
    // readers left the same change on disk.
    QCOMPARE(QFile::exists(mine), QFile::exists(tool));
    if (QFile::exists(tool))
        QCOMPARE(QFile(mine).size(), QFile(tool).size());
}

// Each file's answer is its own, whatever the files around it are.
void TestSqliteReader::integrityChecksNameEachFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString sound = dir.filePath(QStringLiteral("inteira.db"));
    const QString damagedFile = dir.filePath(QStringLiteral("danificada.db"));
    const QString notTable = dir.filePath(QStringLiteral("texto.db"));
    const QString missing = dir.filePath(QStringLiteral("nenhuma/tabela.db"));
    // Both tables are built from kTable by the tool, and the second is then overwritten by damage;
    // the other two paths are a file that is not a table and a path in a missing folder.
    for (const QString& file : {sound, damagedFile})
        QCOMPARE(runTool(file, QString::fromLatin1(kTable)).exitCode, 0);
    damage(damagedFile);
    {
        QFile f(notTable);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // The files go in out of order and the map is keyed by path, so each result is looked up by
    // its own file; four entries means none was dropped or merged.
    const QMap<QString, QString> checks =
        testsupport::integrityChecks({notTable, sound, missing, damagedFile});
    QCOMPARE(checks.size(), 4);
    QCOMPARE(checks.value(sound), QStringLiteral("ok"));
    QCOMPARE(checks.value(notTable), QStringLiteral("<erro> Error: in prepare, file is not a database (26)"));
    QVERIFY2(checks.value(missing).startsWith(QStringLiteral("<erro> Error: unable to open database")),
             qPrintable(checks.value(missing)));
    // The tool prints the findings on several lines; dropping empty lines and joining the rest
    // with single spaces gives the one-line form that integrityChecks is expected to return.
    const QString expected =
        QString::fromUtf8(runTool(damagedFile, QStringLiteral("PRAGMA integrity_check")).out)
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .join(QLatin1Char(' '));
    QVERIFY2(expected.startsWith(QStringLiteral("*** in database main ***")), qPrintable(expected));
    QCOMPARE(checks.value(damagedFile), expected);
}

QTEST_GUILESS_MAIN(TestSqliteReader)
#include "tst_sqlitereader.moc"
