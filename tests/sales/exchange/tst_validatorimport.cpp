/*
 * Tests the import of validator record files into the card table, with the file naming, batch
 * naming and crash recovery around it. The helpers build fixed records, wrap them in a file value
 * and run a ValidatorImport in the order an import uses: the prepared-count check, then run with a
 * batch name and a random source. Each test opens its own SalesFolder, imports, and then reads
 * cards and batch rows back through the fixture. The last test kills a worker process during an
 * import and reopens its tables to check that what was kept agrees with itself.
 */
#include "../validation/salesfixture.h"
#include "common/usererror.h"
#include "generation/randomsource.h"
#include "sales/exchange/validatorimport.h"
#include "validator/validstore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/types.h>

using common::TRegCartelaValida;
using salesfixture::kCards;
using salesfixture::SalesFolder;
using namespace sales::exchange;

namespace {

// Every field gets a fixed value, so a test changes only the field it checks. The default date is
// in dd/mm/yy form, which the import stores as 2026-12-13.
TRegCartelaValida record(const QString& card, const QString& date = QStringLiteral("13/12/26"))
{
    TRegCartelaValida r;
    r.Cartela = card;
    // "Sim" marks the record as a sale; recordsThatAreNotSalesFail clears it to make the record
    // fail.
    r.Validado = QStringLiteral("Sim");
    r.Comprador = QStringLiteral("ANA D'ÁVILA");
    r.Endereco = QStringLiteral("RUA 1");
    r.Cidade = QStringLiteral("SÃO PAULO/SP");
    r.Fone = QStringLiteral("11987654321");
    // "Ch2" is a chance the import accepts; the tests use "Ch4" as one it refuses.
    r.Tipo = QStringLiteral("Ch2");
    r.Data = date;
    r.Vendedor = QStringLiteral("7-MARIA");
    return r;
}

::exchangefiles::ValidRecordFile fileOf(const QList<TRegCartelaValida>& records)
{
    ::exchangefiles::ValidRecordFile f;
    // The file value is built in memory, marked as existing, and holds just the records given, so
    // no file on disk is needed.
    f.exists = true;
    f.records = records;
    return f;
}

// Builds a fresh ValidatorImport on the folder's database and the kCards table for every call. It
// runs checkPreparedCount with the record count before run, and any UserError it throws propagates
// to the test. An empty batch name means the cards get no batch, as writtenFields expects an empty
// Lote.
ImportOutcome import(SalesFolder& f, const ::exchangefiles::ValidRecordFile& file,
                     const QString& batch = QString())
{
    // A new secure random source for each import; the tests only check that the AutDigital code it
    // feeds is 8 characters long.
    generation::SecureRandom random;
    ValidatorImport imp(*f.db, kCards);
    imp.checkPreparedCount(int(file.records.size()));
    return imp.run(file, batch, random);
}

// Returns the text of the UserError the step throws, or an empty string when the step finishes. An
// empty result therefore means the step was accepted. Other exceptions are not caught.
QString refusal(const std::function<void()>& step)
{
    try {
        step();
    } catch (const common::UserError& e) {
        return e.text();
    }
    return QString();
}

} // namespace

// The import of the validator's records into the current card table.
class TestValidatorImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Ten records, two naming cards already sold and one a card outside the event: seven
    // cards take the batch's positions 1 to 7 in the file's order; the batch ends with limit
    // and count 7 and its next position 8.
    void tenRecordsIntoANewBatch()
    {
        SalesFolder f(50, 40);
        // Cards 3 and 6 are sold before the import, so their records count as alreadySold, and
        // card 3 keeps the buyer set here.
        f.sell(3, {{QStringLiteral("Identifica"), QStringLiteral("PRIMEIRO")}});
        f.sell(6);
        // The typed name comes back in capitals; 10 is the number of records the batch must hold.
        const QString name = checkImportBatchName(*f.db, QStringLiteral("l01"), 10);
        QCOMPARE(name, QStringLiteral("L01"));
        const ImportOutcome o =
            import(f,
                   fileOf({record("1"), record("2"), record("3"), record("4"), record("45"), record("5"),
                           record("6"), record("7"), record("8"), record("9")}),
                   name);
        QCOMPARE(o.validated, 7);
        QCOMPARE(o.alreadySold, 2);
        QCOMPARE(o.notPrepared, 1);
        QCOMPARE(o.failed, 0);
        // The validated cards in file order. Card 3, card 45 and card 6 are skipped, so card 4
        // takes position 3 and card 5 takes position 4.
        const QList<int> cards = {1, 2, 4, 5, 7, 8, 9};
        for (int i = 0; i < cards.size(); ++i)
            QCOMPARE(f.card(cards[i], QStringLiteral("Lote")).toString(),
                     QStringLiteral("L01/%1").arg(i + 1));
        QCOMPARE(f.card(3, QStringLiteral("Identifica")).toString(), QStringLiteral("PRIMEIRO"));
        QCOMPARE(f.card(3, QStringLiteral("Lote")).toString(), QString());
        QCOMPARE(f.card(45, QStringLiteral("Validado")).toString(), QString());
        QCOMPARE(f.batch(QStringLiteral("L01"), QStringLiteral("LimiteLote")).toInt(), 7);
        QCOMPARE(f.batch(QStringLiteral("L01"), QStringLiteral("QtValidadas")).toInt(), 7);
        // The next free position is one past the seven used.
        QCOMPARE(f.batch(QStringLiteral("L01"), QStringLiteral("Ult_posicao")).toInt(), 8);
        QCOMPARE(f.batch(QStringLiteral("L01"), QStringLiteral("Status")).toString(),
                 QStringLiteral("Fechado"));
        // Nine sold: the two sold before the import plus the seven validated.
        QCOMPARE(f.soldCount(), 9);
    }

    // What one card takes from its record, the wider texts cut to the card's columns.
    void writtenFields_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("mark") << "Validado" << QVariant("Sim");
        QTest::newRow("sale date") << "Pago" << QVariant("2026-12-13");
        QTest::newRow("buyer") << "Identifica" << QVariant("ANA D'ÁVILA");
        // The record carries 60 characters; only the first 50 are kept.
        QTest::newRow("address cut to 50") << "Endereco" << QVariant(QString(50, QLatin1Char('E')));
        // The 15-digit phone "119876543210987" keeps its first 13 digits.
        QTest::newRow("phone cut to 13") << "Fone" << QVariant("1198765432109");
        // "7-" plus 48 V's is 50 characters; cutting to 30 leaves "7-" plus 28 V's.
        QTest::newRow("seller cut to 30") << "Vendedor" << QVariant(QStringLiteral("7-") + QString(28, 'V'));
        QTest::newRow("chance") << "Valid_tipo" << QVariant("Ch2");
        // No batch name is passed to import here, so Lote stays empty.
        QTest::newRow("no batch") << "Lote" << QVariant("");
    }
    void writtenFields()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, expected);
        SalesFolder f;
        TRegCartelaValida r = record("12");
        r.Endereco = QString(60, QLatin1Char('E'));
        r.Fone = QStringLiteral("119876543210987");
        r.Vendedor = QStringLiteral("7-") + QString(48, QLatin1Char('V'));
        QCOMPARE(import(f, fileOf({r})).validated, 1);
        // The stored value is compared as text, so the date column must read in ISO form.
        QCOMPARE(f.card(12, column).toString(), expected.toString());
        QCOMPARE(f.card(12, QStringLiteral("AutDigital")).toString().size(), 8);
    }

    // Both date forms the validators write, an empty date, and dates that fail the record.
    void saleDates_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("stored"); // "fail" for a failed record
        QTest::newRow("dd/mm/yy") << "13/12/26"
                                  << "2026-12-13";
        QTest::newRow("dd/mm/yyyy") << "05/01/2027"
                                    << "2027-01-05";
        // An empty date is stored as a null Pago; the check on pago.isNull() at the end of
        // saleDates tells it apart from an empty text.
        QTest::newRow("empty") << ""
                               << "";
        // February 31 is not a day, so the record fails rather than being rolled over to March.
        QTest::newRow("no such day") << "31/02/2026"
                                     << "fail";
        // An ISO-ordered date is not one of the accepted forms and fails the record.
        QTest::newRow("other order") << "2026-12-13"
                                     << "fail";
    }
    void saleDates()
    {
        QFETCH(QString, date);
        QFETCH(QString, stored);
        SalesFolder f;
        const ImportOutcome o = import(f, fileOf({record("20", date)}));
        if (stored == QStringLiteral("fail")) {
            QCOMPARE(o.failed, 1);
            QCOMPARE(f.soldCount(), 0);
            // The failure text must quote the date as it was read from the record.
            QVERIFY2(o.failures.value(0).contains(date), qPrintable(o.failures.value(0)));
        } else {
            QCOMPARE(o.validated, 1);
            QVariant pago = f.card(20, QStringLiteral("Pago"));
            QCOMPARE(pago.isNull(), stored.isEmpty());
            QCOMPARE(pago.toString(), stored);
        }
    }

    // A card text that is not a card number of the table changes nothing and counts as
    // failed; the records around it are written.
    void badCardNumbersFail_data()
    {
        QTest::addColumn<QString>("card");
        // A quoted text that must neither match a card nor change the table.
        QTest::newRow("injection") << "0'or'1'='1";
        QTest::newRow("letters after") << "12a";
        QTest::newRow("zero") << "0";
        QTest::newRow("not in the table") << "9999999";
        QTest::newRow("negative") << "-5";
        QTest::newRow("empty") << "";
    }
    void badCardNumbersFail()
    {
        QFETCH(QString, card);
        SalesFolder f;
        // The bad record sits between two good ones, so the test also shows that the import goes
        // on past a failure.
        const ImportOutcome o = import(f, fileOf({record("1"), record(card), record("2")}));
        QCOMPARE(o.failed, 1);
        QCOMPARE(o.validated, 2);
        QCOMPARE(f.soldCount(), 2);
        // complete() is false as soon as any record failed.
        QVERIFY(!o.complete());
        // The failure names the record by its place in the file, here the second one.
        QVERIFY2(o.failures.value(0).startsWith(QStringLiteral("Registro 2")),
                 qPrintable(o.failures.value(0)));
    }

    // A record that does not mark a sale, or names no chance the system knows, is not written.
    void recordsThatAreNotSalesFail()
    {
        SalesFolder f;
        TRegCartelaValida unmarked = record("4");
        unmarked.Validado.clear();
        TRegCartelaValida noChance = record("5");
        // A chance name the system does not know fails the record just as an unmarked record does.
        noChance.Tipo = QStringLiteral("Ch4");
        const ImportOutcome o = import(f, fileOf({unmarked, noChance}));
        QCOMPARE(o.failed, 2);
        QCOMPARE(f.soldCount(), 0);
    }

    void moreRecordsThanPreparedIsRefusedFirst()
    {
        // The second figure gives the prepared count the check compares against: with 3 prepared,
        // 4 records are refused and 3 are accepted.
        SalesFolder f(50, 3);
        ValidatorImport imp(*f.db, kCards);
        QCOMPARE(refusal([&] { imp.checkPreparedCount(4); }),
                 QStringLiteral(
                     "Você tem uma quantidade de cartelas a Importar superior ao Total Gerado/Preparado "
                     "para esse evento. Vá em Gerar/Imprimir e prepara mais!"));
        imp.checkPreparedCount(3);
        // run is never called, so no card is sold by the check alone.
        QCOMPARE(f.soldCount(), 0);
    }

    // The same file again: every card it names is already sold and stays as it was.
    void secondImportLeavesCardsAlone()
    {
        SalesFolder f;
        const auto file = fileOf({record("1"), record("2"), record("3")});
        QCOMPARE(import(f, file).validated, 3);
        const QString code = f.card(2, QStringLiteral("AutDigital")).toString();
        // Card 2 is changed by hand after the first import; the second import must not overwrite
        // the change.
        f.sell(2, {{QStringLiteral("Identifica"), QStringLiteral("CORRIGIDO")}});
        const ImportOutcome again = import(f, file);
        QCOMPARE(again.validated, 0);
        QCOMPARE(again.alreadySold, 3);
        QVERIFY(again.complete());
        // The authentication code from the first import is unchanged, so the already-sold card was
        // not rewritten.
        QCOMPARE(f.card(2, QStringLiteral("AutDigital")).toString(), code);
        QCOMPARE(f.card(2, QStringLiteral("Identifica")).toString(), QStringLiteral("CORRIGIDO"));
    }

    // A file cut inside its fourth record: the three whole ones are written, the cut one is
    // reported, and the file keeps its name.
    void cutFileImportsWholeRecords()
    {
        SalesFolder f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("L01.dat"));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // The first 3 × 249 + 100 = 847 bytes are kept, which the test's own comment places
            // inside the fourth record.
            out.write(
                ::exchangefiles::encodeValidRecords({record("1"), record("2"), record("3"), record("4")})
                    .left(3 * 249 + 100));
        }
        ImportOutcome o = import(f, loadRecordFile(path));
        QCOMPARE(o.validated, 3);
        QCOMPARE(o.failed, 1);
        QVERIFY(o.failures.value(0).contains(QStringLiteral("meio deste registro")));
        // One record failed, so markImported must leave the file under its own name.
        markImported(path, o);
        QVERIFY(o.renamedTo.isEmpty());
        QVERIFY(QFile::exists(path));
        // A partial import closes with a warning rather than the completion message.
        QCOMPARE(closingMessage(o).kind, platform::messages::Kind::Warning);
    }

    // Records the validator's own store wrote are read and written here: the round trip
    // through the one codec.
    void recordsWrittenByTheValidatorsStore()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("CartelasValidas.dat"));
        {
            validator::ValidStore store;
            store.open(path);
            // The validator's store writes both date forms, dd/mm/yy and dd/mm/yyyy.
            store.append({record("7"), record("8", QStringLiteral("01/12/2026"))});
        }
        const auto file = loadRecordFile(path);
        // Loading must give back exactly the records the store wrote, field for field.
        QCOMPARE(file.records,
                 (QList<TRegCartelaValida>{record("7"), record("8", QStringLiteral("01/12/2026"))}));
        SalesFolder f;
        QCOMPARE(import(f, file).validated, 2);
        QCOMPARE(f.card(8, QStringLiteral("Pago")).toString(), QStringLiteral("2026-12-01"));
        // And what this side writes, the validator's reader reads.
        QFile::remove(path);
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The reverse direction: the bytes encodeValidRecords produces are read back by the
        // store's reader.
        out.write(::exchangefiles::encodeValidRecords({record("9")}));
        out.close();
        QCOMPARE(validator::ValidStore::readFile(path), QList<TRegCartelaValida>{record("9")});
    }

    // "-OK" goes before the last extension of the file name only. Capitals and folder names are
    // kept, and a name already ending in "-OK" comes back unchanged.
    void importedNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("renamed");
        QTest::newRow("exported file") << "/media/E/BingoExporta/L01.dat"
                                       << "/media/E/BingoExporta/L01-OK.dat";
        QTest::newRow("the store's name") << "/x/CartelasValidas_01.dat"
                                          << "/x/CartelasValidas_01-OK.dat";
        QTest::newRow("capitals kept") << "/x/L02.DAT"
                                       << "/x/L02-OK.DAT";
        QTest::newRow("extension in the folder") << "/x/dados.dat/L03.dat"
                                                 << "/x/dados.dat/L03-OK.dat";
        QTest::newRow("extension inside the name") << "/x/a.dat.dat"
                                                   << "/x/a.dat-OK.dat";
        QTest::newRow("already marked") << "/x/L01-OK.dat"
                                        << "/x/L01-OK.dat";
    }
    void importedNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, renamed);
        QCOMPARE(importedPath(path), renamed);
    }

    // The extension check ignores case and looks at the file name, not the folder. wasImported
    // likewise ignores a folder that ends in "-OK". A missing file is refused with the message
    // about Tab_validas.db.
    void fileChoice()
    {
        QVERIFY(
            refusal([] {
                checkRecordFileName(QStringLiteral("/x/L01.txt"));
            }).startsWith(QStringLiteral("Não foi chamado corretamente o arquivo de Dados de Cartelas.")));
        QVERIFY(refusal([] { checkRecordFileName(QStringLiteral("/x/L01.DaT")); }).isEmpty());
        QVERIFY(!refusal([] { checkRecordFileName(QStringLiteral("/x/dados.dat/L01.txt")); }).isEmpty());
        QVERIFY(wasImported(QStringLiteral("/x/L01-OK.dat")));
        QVERIFY(!wasImported(QStringLiteral("/x/lote-OK/L01.dat")));
        QVERIFY(reimportQuestion().text.contains(QStringLiteral("as letras \"-OK\".")));
        QTemporaryDir dir;
        QCOMPARE(
            refusal([&] { loadRecordFile(dir.filePath(QStringLiteral("none.dat"))); }),
            QStringLiteral("Não foi possível encontrar o arquivo Tab_validas.db no caminho especificado!"));
    }

    // The file takes "-OK" only when no record failed, and never over another file.
    void renameAfterACompleteImport()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("L01.dat"));
        // Creates an empty L01.dat; only its name matters to markImported here.
        QFile(path).open(QIODevice::WriteOnly);
        ImportOutcome failed;
        failed.failed = 1;
        // An outcome with a failed record leaves the file where it was.
        markImported(path, failed);
        QVERIFY(QFile::exists(path));
        ImportOutcome done;
        done.validated = 3;
        // An outcome with no failures renames the file and records the new path in renamedTo.
        markImported(path, done);
        QCOMPARE(done.renamedTo, dir.filePath(QStringLiteral("L01-OK.dat")));
        QVERIFY(!QFile::exists(path));
        QVERIFY(closingMessage(done).text.startsWith(
            QStringLiteral("Processo de importação Concluído. Consulte As Validadas!")));
        // A second file of the same name keeps its own name.
        QFile(path).open(QIODevice::WriteOnly);
        ImportOutcome again;
        markImported(path, again);
        QVERIFY(again.renamedTo.isEmpty());
        QVERIFY(!again.renameFailure.isEmpty());
        QVERIFY(QFile::exists(path));
        // A file removed since it was read is told as a rename that could not be made.
        const QString other = dir.filePath(QStringLiteral("L02.dat"));
        QVERIFY(QFile::copy(path, other));
        // The fingerprint is taken while the copy exists; the file is then removed before
        // markImported is handed that fingerprint.
        const QByteArray read = ::exchangefiles::fileFingerprint(other);
        QVERIFY(!read.isEmpty());
        QVERIFY(QFile::remove(other));
        ImportOutcome gone;
        markImported(other, gone, read);
        QVERIFY2(gone.renameFailure.startsWith(QStringLiteral("O arquivo não pôde ser renomeado")),
                 qPrintable(gone.renameFailure));
    }

    // The name is put in capitals and must be neither blank nor already taken, compared without
    // regard to case. A four-character name holds 999 positions but not 1000, while a
    // three-character name holds 1000.
    void batchNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("result"); // the name, or the start of the refusal
        QTest::newRow("capitals") << "ab1" << 10 << "AB1";
        QTest::newRow("empty") << " " << 10 << "Favor digitar algo no campo Nome do Lote!";
        QTest::newRow("taken, in other case") << "old" << 10 << "Já existe um Lote criado com Esse Nome.";
        QTest::newRow("999 positions beside 4 characters") << "ABCD" << 999 << "ABCD";
        QTest::newRow("1000 positions beside 4 characters")
            << "ABCD" << 1000 << "O Lote [ ABCD ] não comporta";
        QTest::newRow("1000 positions beside 3 characters") << "ABC" << 1000 << "ABC";
    }
    void batchNames()
    {
        QFETCH(QString, typed);
        QFETCH(int, records);
        QFETCH(QString, result);
        SalesFolder f;
        // Seeds a batch named OLD, so the typed "old" collides with it.
        f.db->exec(QStringLiteral("ControleLotes.db"),
                   QStringLiteral(
                       "INSERT INTO ControleLotes (NomeLote, LimiteLote, QtValidadas, Status, Ult_posicao, "
                       "NomeEvento) VALUES ('OLD', 5, 0, '', 0, '')"));
        QString got;
        try {
            got = checkImportBatchName(*f.db, typed, records);
        } catch (const common::UserError& e) {
            got = e.text();
        }
        // Refusals are matched by their start, since some continue with details such as the name.
        QVERIFY2(got.startsWith(result), qPrintable(got));
    }

    void killedImport_data()
    {
        // Each stop value is passed to the worker, which reports STOPPED once it reaches that
        // point in its import.
        QTest::addColumn<int>("stop");
        QTest::newRow("early") << 1000;
        QTest::newRow("middle") << 2000;
        QTest::newRow("late") << 3999;
    }

    // An import into a new batch killed with SIGKILL, then the tables opened again as the
    // program opens them: the
    // tables are sound with no journal left, and the batch, when it was kept, counts
    // exactly the cards kept in it. The first 2000 records are cards sold already, so that
    // the import writes its first commit before it has validated any card.
    void killedImport()
    {
        QFETCH(int, stop);
        QProcess worker;
        // VALT_IMPORT_WORKER gives the path of the worker program; its one argument is the stop
        // value.
        worker.start(QStringLiteral(VALT_IMPORT_WORKER), {QString::number(stop)});
        QVERIFY(worker.waitForStarted());
        QString folder;
        // The worker first prints FOLDER with the path of its tables, then STOPPED; any other line
        // fails the test.
        for (;;) {
            while (!worker.canReadLine())
                QVERIFY2(worker.waitForReadyRead(60000), worker.readAllStandardError().constData());
            const QByteArray line = worker.readLine().trimmed();
            if (line.startsWith("FOLDER "))
                folder = QString::fromUtf8(line.mid(7));
            else if (line == "STOPPED")
                break;
            else
                QFAIL(line.constData());
        }
        ::kill(pid_t(worker.processId()), SIGKILL);
        worker.waitForFinished();
        // The guard removes the worker's folder however the test leaves, including after a failed
        // check.
        const auto removeFolder = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });

        {
            // A connection under its own name, opened on the worker's folder as the program opens
            // it.
            data::Database db(QStringLiteral("Reaberto"));
            db.setFolder(folder);
            for (const QString& table : {kCards, QStringLiteral("ControleLotes.db")}) {
                // As the program opens its tables: a write cut short is rolled back first.
                db.requireSound(table);
                QSqlQuery check = db.exec(table, QStringLiteral("PRAGMA integrity_check"));
                QVERIFY(check.next());
                QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
            }
            QSqlQuery kept = db.exec(
                kCards,
                QStringLiteral("SELECT COUNT(*) FROM cartelas WHERE Lote LIKE 'LT%' AND Validado = 'Sim'"));
            QVERIFY(kept.next());
            QSqlQuery batch =
                db.exec(QStringLiteral("ControleLotes.db"),
                        QStringLiteral("SELECT QtValidadas FROM ControleLotes WHERE NomeLote = 'LT'"));
            // When the kill came before the batch row was kept, there is no LT row, and then no
            // card may carry an LT batch.
            if (batch.next())
                QCOMPARE(batch.value(0).toInt(), kept.value(0).toInt());
            else
                QCOMPARE(kept.value(0).toInt(), 0);
            QSqlQuery sold =
                db.exec(kCards, QStringLiteral("SELECT COUNT(*) FROM cartelas WHERE Validado = 'Sim'"));
            QVERIFY(sold.next());
            // Every sold card is either one of the 2000 sold before the import or a card kept in
            // the LT batch.
            QCOMPARE(sold.value(0).toInt(), 2000 + kept.value(0).toInt());
            // The connection is closed first, so any journal left behind would be one the recovery
            // did not clear.
            db.disconnect();
        }
        const QStringList journals = QDir(folder).entryList({QStringLiteral("*-journal")}, QDir::Files);
        QVERIFY2(journals.isEmpty(), qPrintable(journals.join(QLatin1Char(' '))));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestValidatorImport)
#include "tst_validatorimport.moc"
