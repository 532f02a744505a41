// The table layer under a drive that refuses the folder's sync after a write: a statement
// that ended a transaction is in the file, taken as done with its counts and noted in the
// work that made it; any other statement meeting that answer is a failure.
#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/fileproblem.h"
#include "interruptedtable.h"
#include "platform/workwrites.h"
#include "refuseddrivesteps.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

const QString kFile = QStringLiteral("cartelas10.db");

QString sentenceFor(const data::Database& db)
{
    return QStringLiteral("A gravação de %1 foi feita, mas a unidade de disco não confirmou")
        .arg(QDir::toNativeSeparators(db.filePath(kFile)));
}

int rows(data::Database& db)
{
    QSqlQuery q = db.exec(kFile, QStringLiteral("SELECT count(*) FROM cartelas10"));
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class TestUnconfirmedCommit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writeOutsideATransactionKeepsItsCounts_data();
    void writeOutsideATransactionKeepsItsCounts();
    void withNoWorkOpenItIsTheStatementsError();
    void readThatRollsBackACrashedWriteFails();
};

void TestUnconfirmedCommit::writeOutsideATransactionKeepsItsCounts_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("an insert") << QStringLiteral("INSERT INTO cartelas10 (Cartela) VALUES (?)");
    QTest::newRow("an insert after a comment")
        << QStringLiteral("/* a venda */ -- de uma cartela\n INSERT INTO cartelas10 (Cartela) VALUES (?)");
    QTest::newRow("an insert from a common table")
        << QStringLiteral("WITH v(c) AS (SELECT ?) INSERT INTO cartelas10 (Cartela) SELECT c FROM v");
    QTest::newRow("a replace") << QStringLiteral("REPLACE INTO cartelas10 (Cartela) VALUES (?)");
}

// The folder's sync after the journal's removal refused: the row is in the table, the
// statement answers the new row's key and the rows it changed as after any write, and the
// work holds the one sentence that tells it.
void TestUnconfirmedCommit::writeOutsideATransactionKeepsItsCounts()
{
    QFETCH(QString, sql);
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    db.createTable(common::cardtable::definition(common::CardModel::byNumbers(10)));
    db.exec(kFile, QStringLiteral("INSERT INTO cartelas10 (Cartela) VALUES (1)"));
    QVariant key;
    int changed = -1;
    QString told;
    {
        platform::WorkWrites work;
        testsupport::RefuseDriveSteps refusing(2, 0);
        QSqlQuery q = db.exec(kFile, sql, {7});
        QCOMPARE(refusing.refused(), 1);
        key = q.lastInsertId();
        changed = q.numRowsAffected();
        told = work.take();
    }
    // The card number is the row's key.
    QCOMPARE(key.toLongLong(), 7);
    QCOMPARE(changed, 1);
    QVERIFY2(told.startsWith(sentenceFor(db)), qPrintable(told));
    QCOMPARE(rows(db), 2);
}

// With no work open there is no one to tell the write to: it is the statement's own error,
// whose words say it was made (so that no one makes it again), and the row is in the table.
void TestUnconfirmedCommit::withNoWorkOpenItIsTheStatementsError()
{
    QTemporaryDir dir;
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    db.createTable(common::cardtable::definition(common::CardModel::byNumbers(10)));
    QString failed;
    try {
        testsupport::RefuseDriveSteps refusing(2, 0);
        db.exec(kFile, QStringLiteral("INSERT INTO cartelas10 (Cartela) VALUES (1)"));
    } catch (const data::UnconfirmedWriteError& e) {
        failed = e.text();
    }
    QVERIFY2(failed.startsWith(sentenceFor(db)), qPrintable(failed));
    QCOMPARE(rows(db), 1);
}

// A read that meets the journal of a write another program's crash cut short rolls that
// write back; with the
// folder's sync after it refused, the read did not get a table it can trust: it fails, and
// no write is told as made.
void TestUnconfirmedCommit::readThatRollsBackACrashedWriteFails()
{
    QTemporaryDir dir;
    {
        data::Database maker(QStringLiteral("criador"));
        maker.setFolder(dir.path());
        maker.createTable(common::cardtable::definition(common::CardModel::byNumbers(10)));
        maker.disconnect();
    }
    const QString path = QDir(dir.path()).filePath(kFile);
    // The table open and at rest in this program when another program, writing it, crashes.
    data::Database db(QStringLiteral("BingoQz"));
    db.setFolder(dir.path());
    QCOMPARE(rows(db), 0);
    QVERIFY(testsupport::leaveInterruptedWrite(path, QStringLiteral("cartelas10"), 20));
    QString failed;
    QString told;
    std::optional<int> read;
    {
        platform::WorkWrites work;
        testsupport::RefuseDriveSteps refusing(1, 0);
        try {
            QSqlQuery q = db.exec(kFile, QStringLiteral("SELECT count(*) FROM cartelas10"));
            if (q.next())
                read = q.value(0).toInt();
        } catch (const common::UserError& e) {
            failed = e.text();
        }
        QCOMPARE(refusing.refused(), 1);
        told = work.take();
    }
    QVERIFY2(!failed.isEmpty(), qPrintable(QStringLiteral("read %1 rows").arg(read.value_or(-1))));
    QVERIFY2(failed.contains(QDir::toNativeSeparators(path)), qPrintable(failed));
    QVERIFY2(!failed.contains(QStringLiteral("foi feita")), qPrintable(failed));
    // The user made no write: none is told as refused.
    QVERIFY2(!failed.contains(QStringLiteral("gravar")), qPrintable(failed));
    QVERIFY2(told.isEmpty(), qPrintable(told));
    // The next read finds the crashed write rolled back: the committed rows alone.
    QCOMPARE(rows(db), 20);
}

QTEST_GUILESS_MAIN(TestUnconfirmedCommit)
#include "tst_unconfirmedcommit.moc"
