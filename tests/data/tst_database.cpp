#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/busytimeout.h"
#include "data/database.h"
#include "data/fileresolver.h"
#include "data/nativestatement.h"
#include "data/table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// A card table of the 10-number model in a folder of its own.
struct SmallBank
{
    explicit SmallBank(const QString& name) : db(name)
    {
        db.setFolder(dir.path());
        db.createTable(common::cardtable::definition(common::CardModel::byNumbers(10)));
    }
    // Cards 1..count, every other column at its default.
    void addCards(int count)
    {
        table.exec(QStringLiteral("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM k WHERE x<?) "
                                  "INSERT INTO %1 (Cartela) SELECT x FROM k")
                       .arg(table.sqlName()),
                   {count});
    }
    int pragma(const char* name)
    {
        QSqlQuery q = table.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
        return q.next() ? q.value(0).toInt() : -1;
    }

    QTemporaryDir dir;
    data::Database db;
    data::Table table{&db, QStringLiteral("cartelas10.db")};
};

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resolverIgnoresCase_data();
    void resolverIgnoresCase();
    void renameNeverOverwrites_data();
    void renameNeverOverwrites();
    void reconnectClosesEveryTable();
    void missingTableIsReported();
    void vanishedTableIsNotCreated_data();
    void vanishedTableIsNotCreated();
    void awkwardPathsOpen_data();
    void awkwardPathsOpen();
    void valuesAreBoundNotPasted();
    void joinAttachesOtherFiles();
    void closeFileReleasesTheFile();
    void rowFunctionWritesOrUndoesTheWholeStatement_data();
    void rowFunctionWritesOrUndoesTheWholeStatement();
    void indexesBuiltAgainInPieces_data();
    void indexesBuiltAgainInPieces();
    void readAheadLocksNothingBetweenSteps();
    void largeCachesGivenBackInAnyOrder_data();
    void largeCachesGivenBackInAnyOrder();

private:
    static void touch(const QString& path, const QByteArray& content = "x");
};

void TestDatabase::touch(const QString& path, const QByteArray& content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

void TestDatabase::resolverIgnoresCase_data()
{
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<QString>("asked");
    QTest::newRow("same case") << "cartelas.db"
                               << "cartelas.db";
    QTest::newRow("upper extension") << "cartelas25.db"
                                     << "Cartelas25.DB";
    QTest::newRow("mixed name on disk") << "Bingo15.TXT"
                                        << "bingo15.txt";
    QTest::newRow("sub-folder") << "Public/img_tmp.ini"
                                << "public\\IMG_TMP.INI";
}

void TestDatabase::resolverIgnoresCase()
{
    QFETCH(QString, onDisk);
    QFETCH(QString, asked);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QFileInfo(onDisk).path());
    touch(dir.filePath(onDisk));
    QVERIFY(data::fileExists(dir.path(), asked));
    QCOMPARE(data::resolvePath(dir.path(), asked), QDir::cleanPath(dir.filePath(onDisk)));
}

void TestDatabase::renameNeverOverwrites_data()
{
    QTest::addColumn<bool>("source");
    QTest::addColumn<bool>("target");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("only the source") << true << false << true;
    QTest::newRow("only the target") << false << true << false;
    QTest::newRow("both") << true << true << false;
    QTest::newRow("neither") << false << false << false;
}

void TestDatabase::renameNeverOverwrites()
{
    QFETCH(bool, source);
    QFETCH(bool, target);
    QFETCH(bool, renamed);
    QTemporaryDir dir;
    if (source)
        touch(dir.filePath(QStringLiteral("bingo.txt")), "source");
    if (target)
        touch(dir.filePath(QStringLiteral("cartelas.db")), "target");
    QCOMPARE(data::renameNoOverwrite(dir.path(), QStringLiteral("Bingo.txt"), QStringLiteral("cartelas.db")),
             renamed);
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("cartelas.db"))), source || target);
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("bingo.txt"))), source && target);
    if (target) {
        QFile f(dir.filePath(QStringLiteral("cartelas.db")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("target"));
    }
}

void TestDatabase::reconnectClosesEveryTable()
{
    QTemporaryDir first, second;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(first.path());
    db.createTable(common::cardtable::definition(common::CardModel::byNumbers(20)));
    db.createTable(common::cardtable::definition(common::CardModel::byNumbers(25)));
    data::Table a(&db, QStringLiteral("cartelas.db"));
    data::Table b(&db, QStringLiteral("Cartelas25.DB"));
    a.open();
    b.open();
    QSignalSpy closedA(&a, &data::Table::closed);
    QSignalSpy closedB(&b, &data::Table::closed);
    db.setFolder(second.path());
    QVERIFY(!a.isOpen());
    QVERIFY(!b.isOpen());
    QCOMPARE(closedA.count(), 1);
    QCOMPARE(closedB.count(), 1);
    // The old folder's files are free: they can be moved away at once.
    QVERIFY(QFile::rename(first.filePath(QStringLiteral("cartelas.db")),
                          first.filePath(QStringLiteral("bingo.txt"))));
    // The new folder has no such table: opening it now reports it.
    QVERIFY_THROWS_EXCEPTION(common::UserError, a.open());
}

void TestDatabase::missingTableIsReported()
{
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    data::Table t(&db, QStringLiteral("cartelas15.db"));
    try {
        t.open();
        QFAIL("a missing table opened");
    } catch (const common::UserError& e) {
        QVERIFY(e.text().contains(QStringLiteral("cartelas15.db")));
    }
    // Nothing was created in its place.
    QVERIFY(!data::fileExists(dir.path(), QStringLiteral("cartelas15.db")));
}

namespace {

// Folder and file names that a path written into a URI as it stands would get wrong.
void addAwkwardPaths()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "eventos"
                           << "cartelas10.db";
    QTest::newRow("spaces") << "Bingo de Natal"
                            << "cartelas 10.db";
    QTest::newRow("hash") << "evento #1"
                          << "cartelas#10.db";
    QTest::newRow("question mark") << "quem?"
                                   << "cartelas?mode=ro.db";
    QTest::newRow("percent") << "100%"
                             << "cart%20elas%.db";
    QTest::newRow("accents") << "Ação São João"
                             << "cartelasção.db";
    QTest::newRow("query characters") << "a&b=c;d"
                                      << "x+y&vfs=unix.db";
    QTest::newRow("looks like a URI") << "file:"
                                      << "file:cartelas.db";
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

void TestDatabase::vanishedTableIsNotCreated_data()
{
    addAwkwardPaths();
}

// A table looked for and found, then removed before it is opened (another program, a
// rename at closing): the open says it is missing and makes no empty file in its place,
// which the closing renames would otherwise give an at-rest name.
void TestDatabase::vanishedTableIsNotCreated()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(folder));
    const QString path = dir.filePath(folder) + QLatin1Char('/') + file;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("vanished"));
        try {
            data::openExistingTable(db, path);
            QFAIL("a missing table opened");
        } catch (const common::UserError& e) {
            QCOMPARE(e.text(),
                     QStringLiteral("Tabela não encontrada: %1. ").arg(QDir::toNativeSeparators(path)));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vanished"));
    QCOMPARE(filesIn(dir.filePath(folder)), QStringList());
    QCOMPARE(filesIn(dir.path()), QStringList());
}

void TestDatabase::awkwardPathsOpen_data()
{
    addAwkwardPaths();
}

// Tables whose folder and name hold spaces, '#', '?', '%' and accented letters are written,
// joined and read back under their own names, with the pragmas every table connection
// sets, and leave nothing else in the folder.
void TestDatabase::awkwardPathsOpen()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(folder));
    const QString other = QStringLiteral("outra ") + file;
    {
        data::Database db(QStringLiteral("BingoQz"));
        db.setFolder(dir.filePath(folder));
        for (const QString& name : {file, other}) {
            common::TableDef def;
            def.fileName = name;
            def.columns = {{QStringLiteral("Cartela"), common::ColumnType::Integer, 0},
                           {QStringLiteral("Nome"), common::ColumnType::Text, 50}};
            db.createTable(def);
        }
        db.exec(file, QStringLiteral("INSERT INTO %1 VALUES (1, ?)").arg(data::Database::sqlName(file)),
                {QStringLiteral("Ana")});
        db.exec(other, QStringLiteral("INSERT INTO %1 VALUES (7, ?)").arg(data::Database::sqlName(other)),
                {QStringLiteral("Ana")});
        const auto rows = db.select(file, {other},
                                    QStringLiteral("SELECT B.Cartela FROM %1 A, %2 B WHERE A.Nome = B.Nome")
                                        .arg(data::Database::sqlName(file), data::Database::sqlName(other)));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(0).toInt(), 7);
        const auto pragma = [&](const char* name) {
            QSqlQuery q = db.exec(file, QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
            return q.next() ? q.value(0).toString() : QString();
        };
        QCOMPARE(pragma("journal_mode"), QStringLiteral("delete"));
        QCOMPARE(pragma("synchronous"), QStringLiteral("3"));
        QCOMPARE(pragma("busy_timeout"), QString::number(data::busyTimeoutMs()));
        QSqlDatabase c = db.connection(file);
        QCOMPARE(data::tableFilePath(c), dir.filePath(folder) + QLatin1Char('/') + file);
    }
    QStringList expected{file, other};
    expected.sort();
    QCOMPARE(filesIn(dir.filePath(folder)), expected);
    // Read back by the engine's own command-line tool, under the file's own name.
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {dir.filePath(folder) + QLatin1Char('/') + file,
                  QStringLiteral("SELECT Cartela || Nome FROM %1").arg(data::Database::sqlName(file))});
    QVERIFY(sqlite.waitForFinished());
    QCOMPARE(sqlite.readAllStandardOutput().trimmed(), QByteArray("1Ana"));
}

void TestDatabase::valuesAreBoundNotPasted()
{
    SmallBank bank(QStringLiteral("BingoQz"));
    data::Table& t = bank.table;
    const QString name = QStringLiteral("D'ÁVILA\"; DROP TABLE cartelas10; --");
    t.exec(QStringLiteral("INSERT INTO %1 (Cartela, Identifica) VALUES (?, ?)").arg(t.sqlName()), {1, name});
    QCOMPARE(t.count(QStringLiteral("Identifica=?"), {name}), 1);
    QCOMPARE(t.firstRow().value(QStringLiteral("Identifica")).toString(), name);
}

void TestDatabase::joinAttachesOtherFiles()
{
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    common::TableDef sellers;
    sellers.fileName = QStringLiteral("cadVendedor.db");
    sellers.columns = {{QStringLiteral("Codvend"), common::ColumnType::Integer, 0},
                       {QStringLiteral("Nome"), common::ColumnType::Text, 50}};
    db.createTable(sellers);
    db.createTable(common::cardtable::definition(common::CardModel::byNumbers(20)));
    db.exec(QStringLiteral("cadVendedor.db"), QStringLiteral("INSERT INTO cadVendedor VALUES (7, ?)"),
            {"Ana"});
    db.exec(QStringLiteral("cartelas.db"),
            QStringLiteral("INSERT INTO cartelas (Cartela, Vendedor) VALUES (1, 'Ana'), (2, 'Bia')"));
    const auto rows = db.select(QStringLiteral("cartelas.db"), {QStringLiteral("CADVENDEDOR.DB")},
                                QStringLiteral("SELECT C.Cartela, V.Codvend FROM cartelas C, cadVendedor V "
                                               "WHERE C.Vendedor = V.Nome"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(QStringLiteral("Codvend")).toInt(), 7);
    // Detached again: the joined file is free.
    db.closeFile(QStringLiteral("cadVendedor.db"));
    QVERIFY(QFile::rename(dir.filePath(QStringLiteral("cadVendedor.db")),
                          dir.filePath(QStringLiteral("moved.db"))));
}

void TestDatabase::closeFileReleasesTheFile()
{
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    db.createTable(common::cardtable::definition(common::CardModel::byNumbers(24)));
    data::Table t(&db, QStringLiteral("cartelas24.db"));
    t.beginTransaction();
    t.exec(QStringLiteral("INSERT INTO %1 (Cartela) VALUES (1)").arg(t.sqlName()));
    db.closeFile(QStringLiteral("CARTELAS24.DB"));
    QVERIFY(!t.isOpen());
    // The step under way was committed, never left half written.
    QCOMPARE(t.count(), 1);
}

void TestDatabase::rowFunctionWritesOrUndoesTheWholeStatement_data()
{
    QTest::addColumn<int>("failAt");
    QTest::newRow("every card written") << 0;
    QTest::newRow("fails at the first card") << 1;
    QTest::newRow("fails in the middle") << 60;
    QTest::newRow("fails at the last card") << 100;
}

// A pass that rewrites cards through one statement either writes every card it names or,
// when its own code fails on one card, none: the cards before keep what they held, and
// the failure reaches the caller as it was thrown, not as a plain database error.
void TestDatabase::rowFunctionWritesOrUndoesTheWholeStatement()
{
    QFETCH(int, failAt);
    SmallBank bank(QStringLiteral("BingoQz"));
    data::Table& t = bank.table;
    t.exec(QStringLiteral("WITH RECURSIVE k(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM k WHERE x<100) "
                          "INSERT INTO %1 (Cartela, PONTOS) SELECT x, 7 FROM k")
               .arg(t.sqlName()));
    t.beginTransaction();
    bool thrown = false;
    {
        data::RowFunction f(
            t, "pontos_de", 1, [failAt](const data::RowFunction::Arguments& a, data::RowFunction::Result& r) {
                if (a.integer(0) == failAt)
                    throw common::UserError(QStringLiteral("cartela %1 recusada").arg(failAt));
                r.setInteger(a.integer(0) % 5);
            });
        data::NativeStatement q(t, QStringLiteral("UPDATE %1 SET PONTOS=pontos_de(Cartela) WHERE Cartela "
                                                  "BETWEEN ? AND ?")
                                       .arg(t.sqlName()));
        q.bind(1, 1);
        q.bind(2, 100);
        try {
            QCOMPARE(f.run(q), 100);
        } catch (const data::NativeError&) {
            QFAIL("the function's own failure must not reach the caller as a database error");
        } catch (const common::UserError& e) {
            thrown = true;
            QCOMPARE(e.text(), QStringLiteral("cartela %1 recusada").arg(failAt));
        }
    }
    t.commit();
    QCOMPARE(thrown, failAt > 0);
    if (failAt > 0)
        QCOMPARE(t.count(QStringLiteral("PONTOS=7")), 100);
    else
        QCOMPARE(t.count(QStringLiteral("PONTOS=Cartela%5")), 100);
}
void TestDatabase::indexesBuiltAgainInPieces_data()
{
    QTest::addColumn<bool>("repeated");
    QTest::newRow("every code distinct") << false;
    QTest::newRow("one code given twice") << true;
}

// The code column's indexes come back after a pass from a sort made in pieces when the
// bank's keys are larger than the sorter's cache (here 200,000 keys against the smallest
// piece SQLite makes): the unique index holds every card and still refuses a repeated
// code, and the connection gets back its own cache and sorter.
void TestDatabase::indexesBuiltAgainInPieces()
{
    QFETCH(bool, repeated);
    SmallBank bank(QStringLiteral("BingoQz"));
    data::Table& t = bank.table;
    bank.addCards(200000);
    const data::LargeCache cache(t, 8 * 1024);
    t.beginTransaction();
    data::ColumnIndexes indexes(t, QStringLiteral("QRV"), 64);
    QCOMPARE(indexes.names(), QStringList{"cartelas10_QRV_chave"});
    indexes.drop();
    // Distinct codes, in no order: 7919 is prime to 1000003.
    t.exec(QStringLiteral("UPDATE ") + t.sqlName() +
           QStringLiteral(" SET QRV=printf('CS%011d', Cartela * 7919 % 1000003)"));
    if (repeated)
        t.exec(QStringLiteral("UPDATE %1 SET QRV=(SELECT QRV FROM %1 WHERE Cartela=150000) WHERE Cartela=2")
                   .arg(t.sqlName()));
    bool refused = false;
    try {
        indexes.restore();
    } catch (const data::NativeError& e) {
        QVERIFY2(e.isConstraint(), qPrintable(e.text()));
        refused = true;
    }
    QCOMPARE(refused, repeated);
    QCOMPARE(bank.pragma("cache_size"), -8 * 1024);
    QCOMPARE(bank.pragma("threads"), 0);
    if (repeated) {
        t.rollback();
        QCOMPARE(t.count(QStringLiteral("QRV<>''")), 0);
    } else {
        t.commit();
        QCOMPARE(t.count(QStringLiteral("QRV<>''")), 200000);
    }
    QSqlQuery check = t.exec(QStringLiteral("PRAGMA integrity_check"));
    QVERIFY(check.next());
    QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    QSqlQuery index = t.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND "
                                            "name='cartelas10_QRV_chave'"));
    QVERIFY(index.next());
    QCOMPARE(index.value(0).toInt(), 1);
}

// A read-ahead reads the table in steps that each end their read: between two steps
// another connection can take the file for a write (a read left open would refuse it).
// It says when it has read the whole table, and a table whose database is disconnected
// ends it quietly.
void TestDatabase::readAheadLocksNothingBetweenSteps()
{
    SmallBank bank(QStringLiteral("BingoRa"));
    data::Database& db = bank.db;
    data::Table& t = bank.table;
    bank.addCards(5000);
    data::ReadAhead ahead(t, QStringLiteral("Cartela"));
    QVERIFY(ahead.step(0));
    QCOMPARE(data::writeProblem(t.filePath()), 0);
    QVERIFY(!ahead.done());
    while (ahead.step(0)) {
    }
    QVERIFY(ahead.done());
    QVERIFY(!ahead.step(0));

    data::ReadAhead cut(t, QStringLiteral("Cartela"));
    db.disconnect();
    QVERIFY(!cut.step());
    QVERIFY(cut.done());
}

void TestDatabase::largeCachesGivenBackInAnyOrder_data()
{
    QTest::addColumn<bool>("firstEndsFirst");
    QTest::newRow("the later one ends first") << false;
    QTest::newRow("the earlier one ends first") << true;
}

// Two large caches on one connection (a round's, held between events, and a pass's): the
// connection ends with the cache it had before either, whichever ends first.
void TestDatabase::largeCachesGivenBackInAnyOrder()
{
    QFETCH(bool, firstEndsFirst);
    SmallBank bank(QStringLiteral("BingoLc"));
    data::Table& t = bank.table;
    const int before = bank.pragma("cache_size");
    auto first = std::make_unique<data::LargeCache>(t);
    auto second = std::make_unique<data::LargeCache>(t);
    QCOMPARE(bank.pragma("cache_size"), -data::LargeCache::kBankKib);
    if (firstEndsFirst)
        first.reset();
    second.reset();
    first.reset();
    QCOMPARE(bank.pragma("cache_size"), before);
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
