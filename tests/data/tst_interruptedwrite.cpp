#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/busytimeout.h"
#include "data/database.h"
#include "data/fileproblem.h"
#include "data/interruptedwrite.h"
#include "interruptedtable.h"
#include "readonlyfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Tests hold tables locked on purpose to see how the programs answer a busy table; the
// answer is the same after a short wait as after the programs' own patience (seconds).
const bool kShortLockWaits = (data::setBusyTimeoutMs(300), true);
} // namespace

// A card table left by a program killed in the middle of a long write: the start-up check
// rolls the write back instead of calling the file read-only, the table then holds exactly
// its committed rows, and a file that cannot be rolled back is reported and left alone.
class TestInterruptedWrite : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void checkRollsBackFirst();
    void readOnlyFileKeepsItsMessage();
    void liveWriterIsLeftAlone();
    void journalWithNothingToUndoGoes();

private:
    QString cardFile() const { return m_dir->filePath(QStringLiteral("cartelas.db")); }
    // The rows as committed: how many, and how many read "cartela <n>".
    QPair<int, int> committedRows();
    static QByteArray digest(const QString& path);

    std::unique_ptr<QTemporaryDir> m_dir;
    static constexpr int kCommitted = 300;
};

void TestInterruptedWrite::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    data::Database db(QStringLiteral("Escrita"));
    db.setFolder(m_dir->path());
    db.createTable(common::cardtable::definition(common::CardModel::byNumbers(20)));
}

QPair<int, int> TestInterruptedWrite::committedRows()
{
    data::Database db(QStringLiteral("Leitura"));
    db.setFolder(m_dir->path());
    QSqlQuery q = db.exec(QStringLiteral("cartelas.db"),
                          QStringLiteral("SELECT count(*), total(\"Identifica\" = 'cartela ' || \"Cartela\") "
                                         "FROM \"cartelas\""));
    q.next();
    const QPair<int, int> rows{q.value(0).toInt(), q.value(1).toInt()};
    q.finish();
    db.disconnect();
    return rows;
}

QByteArray TestInterruptedWrite::digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

void TestInterruptedWrite::checkRollsBackFirst()
{
    QVERIFY(testsupport::leaveInterruptedWrite(cardFile(), QStringLiteral("cartelas"), kCommitted));
    QCOMPARE(data::checkTableFile(cardFile()), data::FileProblem::None);
    QVERIFY(!QFile::exists(cardFile() + QStringLiteral("-journal")));
    QVERIFY(!data::hasInterruptedWrite(cardFile()));
    QCOMPARE(committedRows(), qMakePair(kCommitted, kCommitted));
}

// The file and its folder refuse writes: nothing can be rolled back, the message stays the
// read-only one and neither file changes.
void TestInterruptedWrite::readOnlyFileKeepsItsMessage()
{
    QVERIFY(testsupport::leaveInterruptedWrite(cardFile(), QStringLiteral("cartelas"), kCommitted));
    const QByteArray table = digest(cardFile());
    const QByteArray journal = digest(cardFile() + QStringLiteral("-journal"));
    {
        testsupport::ReadOnlyFolder readOnly(m_dir->path());
        if (!readOnly.ok())
            QSKIP("the folder cannot be made read-only here");
        QCOMPARE(data::checkTableFile(cardFile()), data::FileProblem::ReadOnly);
        QCOMPARE(data::rollBackInterruptedWrite(cardFile()), data::FileProblem::ReadOnly);
    }
    QCOMPARE(digest(cardFile()), table);
    QCOMPARE(digest(cardFile() + QStringLiteral("-journal")), journal);
}

// A program still in the middle of its write holds the file: its journal is not touched,
// and the roll-back says the file is in use. Once that program is gone, it rolls back.
void TestInterruptedWrite::liveWriterIsLeftAlone()
{
    testsupport::InterruptedWriter writer;
    QVERIFY(writer.start(cardFile(), QStringLiteral("cartelas"), kCommitted));
    QCOMPARE(data::rollBackInterruptedWrite(cardFile()), data::FileProblem::InUse);
    QVERIFY(QFile::exists(cardFile() + QStringLiteral("-journal")));
    writer.kill();
    QCOMPARE(data::rollBackInterruptedWrite(cardFile()), data::FileProblem::None);
    QVERIFY(!QFile::exists(cardFile() + QStringLiteral("-journal")));
    QCOMPARE(committedRows(), qMakePair(kCommitted, kCommitted));
}

// A journal with nothing to undo (empty, as a crash right after creating it leaves it) is
// removed, and the table's bytes stay as they were.
void TestInterruptedWrite::journalWithNothingToUndoGoes()
{
    QVERIFY(testsupport::leaveInterruptedWrite(cardFile(), QStringLiteral("cartelas"), kCommitted));
    QCOMPARE(data::rollBackInterruptedWrite(cardFile()), data::FileProblem::None);
    const QByteArray table = digest(cardFile());
    QFile empty(cardFile() + QStringLiteral("-journal"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QVERIFY(data::hasInterruptedWrite(cardFile()));
    QCOMPARE(data::rollBackInterruptedWrite(cardFile()), data::FileProblem::None);
    QVERIFY(!empty.exists());
    QCOMPARE(digest(cardFile()), table);
    QCOMPARE(committedRows(), qMakePair(kCommitted, kCommitted));
}

QTEST_GUILESS_MAIN(TestInterruptedWrite)
#include "tst_interruptedwrite.moc"
