/*
 * Checks the raffle number bank kept in an SQLite file: building it for each block size, keeping
 * what is already complete, and giving record numbers to a bank written without them. It also
 * checks that a failed build leaves the bank untouched. Each test starts from fresh(), which
 * deletes the bank file in a temporary folder and recreates its table, and most tests seed rows
 * through raw SQL so the state under test is exact. column() turns one column into a text string
 * so partner columns can be compared before and after a build. The last tests cover the bank's
 * holds answer, ticket rows with their partner, and the report on a separate check table.
 */
#include "common/usererror.h"
#include "data/database.h"
#include "raffles/rafflebank.h"
#include "raffles/raffletables.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using raffles::Block;
using raffles::RaffleBank;

// The bank's build and completeness on bank files made by the test: the starting rows are
// written directly, as an older program or a cut-short build could have left them.
class TestRaffleBank : public QObject
{
    Q_OBJECT

private:
    // Lives for the whole test case, so every test shares one folder and resets the files it uses.
    QTemporaryDir m_dir;
    std::unique_ptr<data::Database> m_db;

    void fresh()
    {
        // The old Database is destroyed before the new one is constructed, so two never exist at
        // once.
        m_db.reset();
        m_db = std::make_unique<data::Database>(QStringLiteral("BingoQz"));
        m_db->setFolder(m_dir.path());
        // A bank left by the previous test is closed and deleted, so each test starts from an
        // empty table.
        if (m_db->exists(raffles::kBankFile)) {
            m_db->closeFile(raffles::kBankFile);
            QFile::remove(m_db->filePath(raffles::kBankFile));
        }
        m_db->createTable(raffles::bankDefinition());
    }
    // Rows 1..rows holding 0..rows−1; the partner column of `partnerBlock` filled over its
    // first `partnerRows` records with H.. in order.
    void seed(int rows, int partnerBlock = -1, int partnerRows = 0)
    {
        QSqlDatabase db = m_db->connection(raffles::kBankFile);
        // One transaction wraps up to 100,000 inserts, so the rows land together at commit.
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO RifaBase (Registro, Numero1) VALUES (?, ?)"));
        for (int k = 1; k <= rows; ++k) {
            q.bindValue(0, k);
            q.bindValue(1, k - 1);
            q.exec();
        }
        // Partners are written over rows already inserted; updates for records beyond rows match
        // nothing.
        if (partnerBlock >= 0) {
            const Block b = raffles::blockAt(partnerBlock);
            QSqlQuery u(db);
            u.prepare(QStringLiteral("UPDATE RifaBase SET %1 = ? WHERE Registro = ?").arg(b.partnerColumn));
            for (int k = 1; k <= partnerRows; ++k) {
                u.bindValue(0, b.half + k - 1);
                u.bindValue(1, k);
                u.exec();
            }
        }
        db.commit();
    }
    QString column(const QString& name)
    {
        // Returns the column's values joined by commas in record order, with NULL as '-'; e.g.
        // values 5, NULL, 7 give "5,-,7".
        QSqlQuery q =
            m_db->exec(raffles::kBankFile,
                       QStringLiteral("SELECT group_concat(coalesce(%1, '-')) FROM (SELECT %1 FROM RifaBase "
                                      "ORDER BY Registro)")
                           .arg(name));
        q.next();
        return q.value(0).toString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void build_data()
    {
        // rows and the partner fields seed the bank. size is the block index built, expectedRows
        // is the record count afterwards, message is the text build returns, and othersKept says
        // whether other blocks' partner columns must survive unchanged.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("partnerBlock");
        QTest::addColumn<int>("partnerRows");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("expectedRows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("othersKept");
        const QString exists = QStringLiteral(
            "A Base de dados para até 100.000 rifas já existe e não precisa apagar, para recriar");
        // Building grows the bank to the block's record count: 1,000, 10,000 or 100,000 for
        // indices 0, 1 and 2, and the returned text is that count.
        QTest::newRow("empty, 999") << 0 << -1 << 0 << 0 << 1000 << "1000" << false;
        QTest::newRow("1,000, 9,999") << 1000 << 0 << 500 << 1 << 10000 << "10000" << false;
        // A 10,000-record bank built for index 0 ends with 1,000 records, while the 100,000-record
        // bank built for index 1 keeps its 100,000 records and the other partner columns.
        QTest::newRow("10,000, 999") << 10000 << -1 << 0 << 0 << 1000 << "1000" << false;
        QTest::newRow("empty, 99,999") << 0 << -1 << 0 << 2 << 100000 << "100000" << false;
        QTest::newRow("100,000, 9,999") << 100000 << 2 << 50000 << 1 << 100000 << "100000" << true;
        // Only a bank that already has the block's numbers and a full partner column gets the
        // exists message, and then no progress is reported.
        QTest::newRow("100,000 with partners, 99,999")
            << 100000 << 2 << 50000 << 2 << 100000 << exists << true;
        // Half a partner column is not enough: the block is rebuilt and the count returned
        // instead.
        QTest::newRow("100,000 with half the partners, 99,999")
            << 100000 << 2 << 25000 << 2 << 100000 << "100000" << false;
        // A bank cut short below the block's size is completed to 100,000 records.
        QTest::newRow("95,000 cut short, 99,999") << 95000 << -1 << 0 << 2 << 100000 << "100000" << false;
    }

    void build()
    {
        QFETCH(int, rows);
        QFETCH(int, partnerBlock);
        QFETCH(int, partnerRows);
        QFETCH(int, size);
        QFETCH(int, expectedRows);
        QFETCH(QString, message);
        QFETCH(bool, othersKept);
        fresh();
        seed(rows, partnerBlock, partnerRows);
        const Block block = raffles::blockAt(size);
        // Snapshot of each partner column except the one being built. That block's slot holds an
        // empty string so the list stays indexed by b.index, which relies on blocks() coming in
        // index order from 0.
        QStringList before;
        for (const Block& b : raffles::blocks())
            before << (b.index == size ? QString() : column(b.partnerColumn));

        RaffleBank bank(*m_db);
        QList<int> counters;
        // Only the third progress argument, the running counter, is kept; the other two are
        // ignored.
        const auto shown = bank.build(size, [&](int, int, int counter) { counters << counter; });
        QCOMPARE(shown.text, message);
        QCOMPARE(bank.recordCount(), expectedRows);
        // Whatever path the build took, afterwards the numbers fill their records and the built
        // block's partner column is complete.
        QVERIFY(bank.numbersComplete(expectedRows));
        QVERIFY(bank.partnersComplete(block));
        if (othersKept) {
            for (const Block& b : raffles::blocks()) {
                if (b.index != size)
                    QCOMPARE(column(b.partnerColumn), before.at(b.index));
            }
        }
        // The exists path returns before any progress is reported.
        if (message.startsWith(QStringLiteral("A Base de dados"))) {
            QVERIFY(counters.isEmpty());
        } else {
            // The counter beside "TOTAL A CRIAR:" ends at N.
            QCOMPARE(counters.last(), block.size);
        }
    }

    // A bank written in physical order only gets its record numbers in that order, with
    // every value kept.
    void oldBankGetsRecordNumbers()
    {
        // Skips fresh(): the bank file is deleted and recreated from a modified definition.
        m_db.reset();
        QFile::remove(QDir(m_dir.path()).filePath(raffles::kBankFile));
        m_db = std::make_unique<data::Database>(QStringLiteral("BingoQz"));
        m_db->setFolder(m_dir.path());
        common::TableDef old = raffles::bankDefinition();
        // Drops the definition's first column and its primary key, so the table is created without
        // record numbers, as the INSERTs below without Registro require.
        old.columns.removeFirst();
        old.primaryKey.clear();
        m_db->createTable(old);
        // Numbers 0 to 999 in order; the first 500 get partners 999 down to 500, and the rest get
        // NULL.
        for (int k = 0; k < 1000; ++k)
            m_db->exec(raffles::kBankFile,
                       QStringLiteral("INSERT INTO RifaBase (Numero1, Num999) VALUES (?, ?)"),
                       {k, k < 500 ? QVariant(999 - k) : QVariant()});
        // Deleting rowid 1 and inserting number 0 again with partner 999 moves it to the physical
        // end, so record numbers given in physical order put it in record 1000.
        m_db->exec(raffles::kBankFile, QStringLiteral("DELETE FROM RifaBase WHERE rowid = 1"));
        m_db->exec(raffles::kBankFile,
                   QStringLiteral("INSERT INTO RifaBase (Numero1, Num999) VALUES (0, 999)"));
        RaffleBank bank(*m_db);
        QCOMPARE(bank.recordCount(), 1000);
        // Number 0 now lies last: the numbers are not in their records, the partners are
        // all there.
        QVERIFY(!bank.numbersComplete(1000));
        QSqlQuery q = m_db->exec(
            raffles::kBankFile, QStringLiteral("SELECT Numero1, Num999 FROM RifaBase WHERE Registro = 1000"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QCOMPARE(q.value(1).toInt(), 999);
        // Building index 0 then completes the partner column from that state.
        bank.build(0);
        QVERIFY(bank.partnersComplete(raffles::blockAt(0)));
    }

    void twoBuildsDrawDifferentPartners()
    {
        fresh();
        RaffleBank bank(*m_db);
        bank.build(1);
        const QString first = column(QStringLiteral("Num9999"));
        bank.build(1);
        QVERIFY(bank.partnersComplete(raffles::blockAt(1)));
        // The two builds leave different partner columns, so a build does not reproduce the
        // previous pairing.
        QVERIFY(column(QStringLiteral("Num9999")) != first);
    }

    void noSizeShowsTheCount()
    {
        fresh();
        seed(1234);
        // Size -1 builds nothing and returns the current record count as text; a separate
        // RaffleBank object sees the same count.
        QCOMPARE(RaffleBank(*m_db).build(-1).text, QStringLiteral("1234"));
        QCOMPARE(RaffleBank(*m_db).recordCount(), 1234);
    }

    void failedBuildKeepsTheBank()
    {
        fresh();
        RaffleBank bank(*m_db);
        bank.build(0);
        const QString partners = column(QStringLiteral("Num999"));
        // The trigger aborts any update that would write a partner into record 400, making the
        // second build fail partway through.
        m_db->exec(
            raffles::kBankFile,
            QStringLiteral("CREATE TRIGGER cheio BEFORE UPDATE ON RifaBase WHEN NEW.Registro = 400 AND "
                           "NEW.Num999 IS NOT NULL BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        try {
            bank.build(0);
            QFAIL("the build went on");
        } catch (const common::UserError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("disco cheio")), qPrintable(e.text()));
        }
        // The partner column matches the first build exactly, so the failed build's earlier writes
        // were undone too.
        QCOMPARE(column(QStringLiteral("Num999")), partners);
        QVERIFY(bank.partnersComplete(raffles::blockAt(0)));
    }

    void holds_data()
    {
        QTest::addColumn<int>("built");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("holds");
        // type is cast to TicketType. A bank built for index 0 holds that block with two numbers
        // but not block 1; one built for index 2 holds block 1 with one number only.
        QTest::newRow("999 built, 999 two numbers") << 0 << 0 << 1 << true;
        QTest::newRow("999 built, 9,999 one number") << 0 << 1 << 0 << false;
        QTest::newRow("999 built, 9,999 two numbers") << 0 << 1 << 1 << false;
        QTest::newRow("99,999 built, 9,999 one number") << 2 << 1 << 0 << true;
        QTest::newRow("99,999 built, 9,999 two numbers") << 2 << 1 << 1 << false;
    }

    void holds()
    {
        QFETCH(int, built);
        QFETCH(int, block);
        QFETCH(int, type);
        QFETCH(bool, holds);
        fresh();
        RaffleBank bank(*m_db);
        bank.build(built);
        QCOMPARE(bank.holds(raffles::blockAt(block), raffles::TicketType(type)), holds);
    }

    void ticketsCarryTheirPartner()
    {
        fresh();
        RaffleBank bank(*m_db);
        bank.build(0);
        // Records 1 to 50 of block 0 come back with Numero1 0 to 49 and a partner in Numero2.
        const auto rows = bank.tickets(raffles::blockAt(0), 1, 50);
        QCOMPARE(rows.size(), 50);
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows.at(i).value(QStringLiteral("Numero1")).toInt(), i);
            const int partner = rows.at(i).value(QStringLiteral("Numero2")).toInt();
            // After a build for index 0, every partner seen lies in 500..999.
            QVERIFY(partner >= 500 && partner <= 999);
        }
    }

    void checkTable_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<int>("hole");
        QTest::addColumn<QString>("expected");
        // A hole of 0 never matches a value, since the seeded values run from 5001 to 10000.
        QTest::newRow("missing table") << false << 0 << "A tabela Rifa_edy.DB não foi encontrada";
        QTest::newRow("complete") << true << 0 << "encerrou!";
        QTest::newRow("one missing") << true << 9000 << "Número que falta... 9000\n\nencerrou!";
    }

    void checkTable()
    {
        QFETCH(bool, present);
        QFETCH(int, hole);
        QFETCH(QString, expected);
        fresh();
        if (m_db->exists(raffles::kCheckFile)) {
            m_db->closeFile(raffles::kCheckFile);
            QFile::remove(m_db->filePath(raffles::kCheckFile));
        }
        if (present) {
            m_db->createTable(raffles::checkDefinition());
            QSqlDatabase db = m_db->connection(raffles::kCheckFile);
            db.transaction();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO Rifa_edy (Num9999) VALUES (?)"));
            for (int r = 1; r <= 5000; ++r) {
                // Record r gets r + 5000, left NULL where that equals hole; e.g. hole 9000 empties
                // record 4000.
                q.bindValue(0, r + 5000 == hole ? QVariant() : QVariant(r + 5000));
                q.exec();
            }
            db.commit();
        }
        // The report is compared by prefix; a missing number is listed before the closing text.
        const auto m = raffles::checkTableReport(*m_db);
        QVERIFY2(m.text.startsWith(expected), qPrintable(m.text));
    }
};

QTEST_GUILESS_MAIN(TestRaffleBank)
#include "tst_rafflebank.moc"
