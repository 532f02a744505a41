/*
 * Checks RepeatedList and the raffles helpers around it. It covers adding typed numbers against a
 * ticket block, the format check of a whole list, preparing the list into the Rifa_rep table, and
 * reading and writing ".Rif" files. Before each test, init opens a new Database on one shared
 * folder and leaves Rifa_rep holding only the row (1, 42, NULL). prepare outcomes and failed
 * writes are judged against that known start through prepared(). The file tests work on bytes
 * through writeRif, readRif and rifFileName, with od used to look at the written bytes.
 */
#include "common/usererror.h"
#include "data/database.h"
#include "raffles/raffletables.h"
#include "raffles/repeatedlist.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using raffles::RepeatedList;
using raffles::TicketType;

// The repeated list: typed entries, the format check, the preparation into Rifa_rep.DB and
// the ".Rif" list files.
class TestRepeatedList : public QObject
{
    Q_OBJECT

private:
    // The database folder lives for the whole run, so tables and triggers survive from one test to
    // the next.
    QTemporaryDir m_dir;
    std::unique_ptr<data::Database> m_db;

    QString prepared()
    {
        // Joins the rows ordered by Cod_num as "Cod_num:Numero1:Numero2" with spaces between,
        // writing "-" for a NULL second number; right after init this gives "1:42:-".
        QSqlQuery q =
            m_db->exec(raffles::kRepeatedFile,
                       QStringLiteral("SELECT group_concat(Cod_num || ':' || Numero1 || ':' || "
                                      "coalesce(Numero2, '-'), ' ') FROM (SELECT * FROM Rifa_rep ORDER BY "
                                      "Cod_num)"));
        q.next();
        // An empty table makes group_concat NULL, which comes back here as an empty string.
        return q.value(0).toString();
    }

private Q_SLOTS:
    void init()
    {
        // The previous test's Database is destroyed before a new one opens the same folder.
        m_db.reset();
        m_db = std::make_unique<data::Database>(QStringLiteral("BingoQz"));
        m_db->setFolder(m_dir.path());
        // The table is created only when its file is missing, i.e. on the first run in this
        // folder.
        if (!m_db->exists(raffles::kRepeatedFile))
            m_db->createTable(raffles::repeatedDefinition());
        // Removes the trigger that failedWriteKeepsThePreviousList leaves behind, since the table
        // file persists.
        m_db->exec(raffles::kRepeatedFile, QStringLiteral("DROP TRIGGER IF EXISTS cheio"));
        m_db->exec(raffles::kRepeatedFile, QStringLiteral("DELETE FROM Rifa_rep"));
        // A known seed row shows whether prepare replaced the table or left it as it was.
        m_db->exec(raffles::kRepeatedFile, QStringLiteral("INSERT INTO Rifa_rep VALUES (1, 42, NULL)"));
    }

    void add_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("entry");   // the entry added, or empty
        QTest::addColumn<QString>("message"); // the start of the refusal, or empty
        const QString out = QStringLiteral("Número informado fora do BLOCO DE BILHETE!");
        // Block 0 allows up to 999, block 1 up to 9999 and block 2 up to 99999; each limit is
        // accepted and the next number up is refused.
        QTest::newRow("999 accepted") << 0 << 0 << "999"
                                      << ""
                                      << "999"
                                      << "";
        QTest::newRow("1000 refused") << 0 << 0 << "1000"
                                      << ""
                                      << "" << out;
        QTest::newRow("9999 accepted") << 1 << 0 << "9999"
                                       << ""
                                       << "9999"
                                       << "";
        QTest::newRow("10000 refused") << 1 << 0 << "10000"
                                       << ""
                                       << "" << out;
        QTest::newRow("99999 accepted") << 2 << 0 << "99999"
                                        << ""
                                        << "99999"
                                        << "";
        QTest::newRow("100000 refused") << 2 << 0 << "100000"
                                        << ""
                                        << "" << out;
        // Type 1 needs two numbers, stored as "first-second" when both fit the block.
        QTest::newRow("two, 999-999 accepted") << 0 << 1 << "999"
                                               << "999"
                                               << "999-999"
                                               << "";
        QTest::newRow("two, second 1000 refused") << 0 << 1 << "12"
                                                  << "1000"
                                                  << "" << out;
        QTest::newRow("two, first 10000 refused") << 1 << 1 << "10000"
                                                  << "5"
                                                  << "" << out;
        QTest::newRow("two, second 100000 refused") << 2 << 1 << "1"
                                                    << "100000"
                                                    << "" << out;
        // The second number keeps its leading zero in the entry.
        QTest::newRow("two kept as typed") << 1 << 1 << "12"
                                           << "0700"
                                           << "12-0700"
                                           << "";
        QTest::newRow("empty first") << 0 << 0 << ""
                                     << ""
                                     << ""
                                     << "Favor, informe o Número a Incluir";
        QTest::newRow("empty second") << 0 << 1 << "5"
                                      << ""
                                      << ""
                                      << "Favor, informe o 2º Número a Incluir";
        QTest::newRow("comma") << 0 << 0 << "1,5"
                               << ""
                               << ""
                               << "O Número a Incluir \"1,5\" não é um número inteiro";
        QTest::newRow("comma in second") << 0 << 1 << "1"
                                         << "2,5"
                                         << ""
                                         << "O 2º Número a Incluir \"2,5\" não é um número inteiro";
        // Block -1 puts no top on the number, so 5000000 is accepted.
        QTest::newRow("no block, no top") << -1 << 0 << "5000000"
                                          << ""
                                          << "5000000"
                                          << "";
    }

    void add()
    {
        QFETCH(int, block);
        QFETCH(int, type);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, entry);
        QFETCH(QString, message);
        RepeatedList list;
        const auto m = list.add(first, second, TicketType(type), raffles::blockAt(block));
        // Only the start of a refusal is compared; an accepted entry returns an empty message.
        QVERIFY2(message.isEmpty() ? m.isEmpty() : m.text.startsWith(message), qPrintable(m.text));
        // A refused entry must leave the list unchanged, which here means empty.
        QCOMPARE(list.entries(), entry.isEmpty() ? QStringList() : QStringList{entry});
    }

    void formatCheckReadsEveryEntry_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        // An empty list passes the check whatever the type.
        QTest::newRow("empty list") << QStringList{} << 1 << "";
        QTest::newRow("one-number list, one") << QStringList{"1", "2"} << 0 << "";
        QTest::newRow("two-number list, two") << QStringList{"1-2", "3-4"} << 1 << "";
        // The check goes past two valid pairs to the third entry; the message counts from 1 and
        // quotes the entry, so "Número 3 da lista: 5".
        QTest::newRow("third lacks its pair") << QStringList{"1-2", "3-4", "5"} << 1
                                              << "ATENÇÃO...Seu Bilhete é composto por 2 números e essa "
                                                 "Lista de Números está no Formato para apenas 1 "
                                                 "Número, sendo INCOMPATÍVEL\n\n(Número 3 da lista: 5)";
        QTest::newRow("second has a pair")
            << QStringList{"1", "3-900"} << 0
            << "ATENÇÃO...Seu Bilhete é composto por 1 número e essa Lista de Números está no Formato para 2 "
               "Números, sendo INCOMPATÍVEL\n\n(Número 2 da lista: 3-900)";
    }

    void formatCheckReadsEveryEntry()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, type);
        QFETCH(QString, message);
        RepeatedList list;
        list.assign(entries);
        // The whole message text is compared, not just its start.
        QCOMPARE(list.formatCheck(TicketType(type), platform::messages::Kind::Error).text, message);
    }

    void prepare_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("listOnly");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("preparedAfter");
        // Cod_num counts list positions from 1, and a single number stores NULL as its second
        // number.
        QTest::newRow("5 and 17-600") << QStringList{"5", "17-600"} << true << "1:5:- 2:17:600" << true;
        // The second number is stored as a number, so "0700" becomes 700.
        QTest::newRow("12-0700 as numbers") << QStringList{"12-0700"} << true << "1:12:700" << true;
        // 1700 is beyond the 999 block, so prepare returns a message, the list stays unprepared,
        // and the table keeps only the seed row.
        QTest::newRow("second out of the block") << QStringList{"5", "1700-600"} << true << "1:42:-" << false;
        // With listOnly false the table is emptied, and the list still counts as prepared.
        QTest::newRow("block print empties the table") << QStringList{"5"} << false << "" << true;
    }

    void prepare()
    {
        QFETCH(QStringList, entries);
        QFETCH(bool, listOnly);
        QFETCH(QString, rows);
        QFETCH(bool, preparedAfter);
        RepeatedList list;
        list.assign(entries);
        const auto m = list.prepare(*m_db, raffles::blockAt(0), listOnly);
        // An empty message goes together with a prepared list.
        QCOMPARE(m.isEmpty(), preparedAfter);
        QCOMPARE(list.isPrepared(), preparedAfter);
        QCOMPARE(prepared(), rows);
    }

    void failedWriteKeepsThePreviousList()
    {
        // The trigger aborts the insert of list position 2, standing for a write that fails
        // midway.
        m_db->exec(
            raffles::kRepeatedFile,
            QStringLiteral("CREATE TRIGGER cheio BEFORE INSERT ON Rifa_rep WHEN NEW.Cod_num = 2 BEGIN SELECT "
                           "RAISE(ABORT, 'disco cheio'); END"));
        RepeatedList list;
        list.assign({"1", "2", "3"});
        try {
            list.prepare(*m_db, raffles::blockAt(0), true);
            // Reached only if prepare returns without throwing.
            QFAIL("the preparation went on");
        } catch (const common::UserError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("número 2 da lista")), qPrintable(e.text()));
        }
        QVERIFY(!list.isPrepared());
        // Neither the new row for "1" nor the removal of the seed row remains after the failure.
        QCOMPARE(prepared(), QStringLiteral("1:42:-"));
    }

    void changesMakeTheListUnprepared_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("delete") << "delete";
        QTest::newRow("clear") << "clear";
        QTest::newRow("add") << "add";
    }

    void changesMakeTheListUnprepared()
    {
        QFETCH(QString, change);
        RepeatedList list;
        list.assign({"1", "2"});
        // The list is prepared first, so the change alone must clear the flag.
        QVERIFY(list.prepare(*m_db, raffles::blockAt(0), true).isEmpty());
        QVERIFY(list.isPrepared());
        if (change == QLatin1String("delete"))
            list.remove(0);
        else if (change == QLatin1String("clear"))
            list.clear();
        else
            list.add(QStringLiteral("7"), {}, TicketType::OneNumber, raffles::blockAt(0));
        QVERIFY(!list.isPrepared());
    }

    void removeOutsideTheListDoesNothing()
    {
        RepeatedList list;
        list.assign({"1", "2"});
        // Both -1 and 2 are outside a two-entry list; the call must neither throw nor change
        // anything.
        list.remove(-1);
        list.remove(2);
        QCOMPARE(list.entries(), (QStringList{"1", "2"}));
    }

    void rifRoundTripIsByteExact()
    {
        // A leading zero and a duplicate "5" must both survive the round trip, in order.
        const QStringList entries = {"12-0700", "5", "999", "5"};
        const QString path = m_dir.filePath(QStringLiteral("lista.Rif"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(raffles::writeRif(entries));
        f.close();
        QProcess od;
        // -An drops the offsets and -c prints each byte as a character; simplified() collapses the
        // spacing. The expected dump ends every entry, the last one included, with CR LF, and
        // keeps "0700" as typed.
        od.start(QStringLiteral("od"), {QStringLiteral("-An"), QStringLiteral("-c"), path});
        QVERIFY(od.waitForFinished());
        QCOMPARE(QString::fromLatin1(od.readAllStandardOutput()).simplified(),
                 QStringLiteral("1 2 - 0 7 0 0 \\r \\n 5 \\r \\n 9 9 9 \\r \\n 5 \\r \\n"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(raffles::readRif(f.readAll()), entries);
    }

    void readRif_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("error");
        // Reading accepts LF-only breaks, a missing final break, and an empty file, which gives an
        // empty list.
        QTest::newRow("LF only") << QByteArray("1\n2-3\n") << QStringList{"1", "2-3"} << "";
        QTest::newRow("no final break") << QByteArray("1\r\n2") << QStringList{"1", "2"} << "";
        QTest::newRow("empty file") << QByteArray() << QStringList{} << "";
        QTest::newRow("12-") << QByteArray("1\r\n12-\r\n") << QStringList{} << "A linha 2 do arquivo";
        QTest::newRow("abc") << QByteArray("abc\r\n") << QStringList{} << "A linha 1 do arquivo";
        QTest::newRow("blank line inside")
            << QByteArray("1\r\n\r\n2\r\n") << QStringList{} << "A linha 2 do arquivo";
        QTest::newRow("10 MB line") << QByteArray("1\r\n2\r\n") + QByteArray(10 * 1024 * 1024, '7') + "\r\n"
                                    << QStringList{} << "A linha 3 do arquivo";
    }

    void readRif()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        QFETCH(QString, error);
        try {
            const QStringList read = raffles::readRif(bytes);
            // Getting here while an error is expected means a bad file was accepted.
            QVERIFY2(error.isEmpty(), "a bad file was read");
            QCOMPARE(read, entries);
        } catch (const common::UserError& e) {
            QVERIFY2(!error.isEmpty() && e.text().startsWith(error), qPrintable(e.text()));
            // The message stays under 300 characters even for the 10 MB line, so the line itself
            // is not copied into it whole.
            QVERIFY(e.text().size() < 300);
        }
    }

    void rifFileName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        // ".Rif" is added unless the name already ends in it, in any letter case; ".Rif" in the
        // middle of the name does not count.
        QTest::newRow("bare name") << "lista"
                                   << "lista.Rif";
        QTest::newRow("exact case") << "lista.Rif"
                                    << "lista.Rif";
        QTest::newRow("lower case") << "lista.rif"
                                    << "lista.rif";
        QTest::newRow("in the middle") << "lista.Rif.bak"
                                       << "lista.Rif.bak.Rif";
    }

    void rifFileName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(raffles::rifFileName(chosen), saved);
    }
};

QTEST_GUILESS_MAIN(TestRepeatedList)
#include "tst_repeatedlist.moc"
