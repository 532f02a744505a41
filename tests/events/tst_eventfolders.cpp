/*
 * Tests the helpers that manage event folders beside the program folder: name validation, choice
 * of the next free BINGO_NN folder, refusal of paths and of unsafe deletions, filling and
 * resetting a new event from the program folder's tables, deletion, and the start's recovery after
 * interrupted runs. Each test builds its own program folder, either an empty QTemporaryDir or an
 * eventsfixture::Installed copy, and checks the outcome through files and SQL queries. The helpers
 * above build EventRow lists, read scrambled counts back from the identifica record, and drive a
 * separate worker process. For killedDeletion, startDeletion must first see the worker's
 * "DELETING" line, and only then is the deletion's progress watched and the worker killed.
 */
#include "common/cardmodel.h"
#include "common/scrambler.h"
#include "common/usererror.h"
#include "eventsfixture.h"
#include "generation/bankmark.h"
#include "platform/settings.h"
#include "readonlyfolder.h"
#include "shell/events/eventfolders.h"
#include "shell/events/interruptedruns.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <csignal>
#include <sys/types.h>

using namespace shell::events;
using eventsfixture::sql;
using eventsfixture::sqlNumber;

namespace {

// Row 0 is always the default event, with id 1 and no folder; each given folder becomes a further
// row with ids from 2 upward. An index into the result is therefore one more than the index into
// folders: index 1 is folders[0].
QList<EventRow> rowsNaming(const QStringList& folders)
{
    QList<EventRow> rows = {{1, QStringLiteral("Bingo Evento Padrão"), QDate::currentDate(), QString()}};
    qint64 id = 2;
    for (const QString& f : folders)
        rows.append({id++, QStringLiteral("Evento %1").arg(id), QDate::currentDate(), f});
    return rows;
}

// The field is stored scrambled, so SQLite's hex() brings its bytes out as text through sql().
// They are turned back into bytes and unscrambled with the settings key, giving plain text such as
// "60".
QString storedCount(const QString& record, const QString& field)
{
    const QString hex = sql(record, QStringLiteral("SELECT hex(\"%1\") FROM identifica").arg(field));
    return common::unscrambleText(QByteArray::fromHex(hex.toLatin1()), platform::Settings::scramblerKey());
}

// The pictures an event keeps for the full-screen display: enough that deleting them takes a
// while, so that a kill can fall in the middle of the deletion.
constexpr int kPictures = 4000;

// A program folder with a second event, BINGO_02, in the list and its folder with pictures.
void addEventWithPictures(const eventsfixture::Installed& program)
{
    // The folder is filled, then eventFolderCreated is called on it, then a row naming it is
    // stored in Event_ger. Recovery therefore sees BINGO_02 as a listed event and not as an
    // unfinished creation to remove.
    fillEventFolder(program.path(), "BINGO_02");
    eventFolderCreated(program.file("BINGO_02"));
    sql(program.file("Event_ger.db"),
        "INSERT INTO Event_ger (EVENTO_GER, DATA_CR, CAMINHO_BD) VALUES ('Bingo da Igreja', '2026-05-01', "
        "'BINGO_02')");
    // Names run foto0000 to foto3999, zero-padded to four digits, so every write makes a distinct
    // file.
    for (int i = 0; i < kPictures; ++i) {
        QFile f(program.file(
            QStringLiteral("BINGO_02/Public/imagem_maior/foto%1.jpg").arg(i, 4, 10, QChar('0'))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("jpg");
    }
}

// Only files are counted, so subfolders never add to the number; a folder that no longer exists
// gives an empty list, hence 0.
int picturesLeft(const eventsfixture::Installed& program)
{
    return int(QDir(program.file("BINGO_02/Public/imagem_maior")).entryList(QDir::Files).size());
}

// Starts the worker's deletion of BINGO_02 and returns once it is about to begin.
bool startDeletion(QProcess& worker, const eventsfixture::Installed& program)
{
    // VALT_WORKER is a macro giving the worker executable; it is given the "delete" command, the
    // program folder and the event folder name.
    worker.start(QStringLiteral(VALT_WORKER),
                 {QStringLiteral("delete"), program.path(), QStringLiteral("BINGO_02")});
    if (!worker.waitForStarted())
        return false;
    // Each wait allows 30 s for more output, and the loop ends only once a whole line is buffered;
    // a timeout returns false. A first line other than "DELETING" also counts as failure.
    while (!worker.canReadLine())
        if (!worker.waitForReadyRead(30000))
            return false;
    return worker.readLine().trimmed() == "DELETING";
}

} // namespace

// Each private slot is one Qt test; a slot ending in _data supplies the rows that the slot of the
// same name runs once each.
class TestEventFolders : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void folderNames_data();
    void folderNames();
    void nextFolder_data();
    void nextFolder();
    void eventFolderOfRefusesPaths_data();
    void eventFolderOfRefusesPaths();
    void deletionRefusals_data();
    void deletionRefusals();
    void newEventStartsWithoutTheDefaultEventsSales();
    void newEventTakesRaffleTicketLabelAndExpenseTables();
    void fillRefusesAnExistingFolder();
    void fillInReadOnlyProgramFolder();
    void deletionRemovesTheEventFolder();
    void deletionKeepsForeignSubfolders();
    void unfinishedCreationsAreRemoved();
    void killedDeletion_data();
    void killedDeletion();
};

// Only BINGO_ followed by at least two digits passes, in either case; one digit, trailing text and
// anything with path characters or a leading slash fail.
void TestEventFolders::folderNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("two digits") << "BINGO_02" << true;
    QTest::newRow("three digits") << "BINGO_123" << true;
    QTest::newRow("lower case") << "bingo_07" << true;
    QTest::newRow("one digit") << "BINGO_2" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("path") << "BINGO_02/../x" << false;
    QTest::newRow("absolute") << "/etc" << false;
    QTest::newRow("suffix") << "BINGO_02x" << false;
}

void TestEventFolders::folderNames()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(isEventFolderName(name), valid);
}

void TestEventFolders::nextFolder_data()
{
    QTest::addColumn<QStringList>("rowFolders");
    QTest::addColumn<QStringList>("existing"); // folders in the program folder
    QTest::addColumn<QString>("expected");
    // With only the default event listed and nothing on disk, numbering starts at 02.
    QTest::newRow("only the default event") << QStringList{} << QStringList{} << "BINGO_02";
    QTest::newRow("one event") << QStringList{"BINGO_02"} << QStringList{"BINGO_02"} << "BINGO_03";
    // After BINGO_02 was deleted the row count would name BINGO_03, the folder in use.
    QTest::newRow("after deleting the first")
        << QStringList{"BINGO_03"} << QStringList{"BINGO_03"} << "BINGO_02";
    // A folder already on disk is taken even though no row names it, and a row's folder is taken
    // even if it is missing (next case).
    QTest::newRow("stray folder") << QStringList{} << QStringList{"BINGO_02"} << "BINGO_03";
    QTest::newRow("row without folder") << QStringList{"BINGO_02"} << QStringList{} << "BINGO_03";
    // Comparison ignores case: bingo_02 and bingo_03 take 02 and 03, and the result is spelt in
    // upper case.
    QTest::newRow("spelt in lower case") << QStringList{"bingo_02"} << QStringList{"bingo_03"} << "BINGO_04";
    QStringList many;
    // Rows for BINGO_02 through BINGO_99 fill every two-digit name, so the next folder gets three
    // digits.
    for (int i = 2; i < 100; ++i)
        many << QStringLiteral("BINGO_%1").arg(i, 2, 10, QLatin1Char('0'));
    QTest::newRow("past 99") << many << QStringList{} << "BINGO_100";
}

void TestEventFolders::nextFolder()
{
    QFETCH(QStringList, rowFolders);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    // A fresh temporary folder, so only the folders in existing are on disk when the next name is
    // chosen.
    QTemporaryDir program;
    for (const QString& f : existing)
        QVERIFY(QDir(program.path()).mkdir(f));
    QCOMPARE(nextEventFolder(program.path(), rowsNaming(rowFolders)), expected);
}

void TestEventFolders::eventFolderOfRefusesPaths_data()
{
    QTest::addColumn<QString>("caminho");
    // Each value must make eventFolderOf throw UserError: anything other than a single plain
    // folder name below the program folder, including Windows separators and ".".
    QTest::newRow("parent") << "..";
    QTest::newRow("climbing") << "../BINGO_02";
    QTest::newRow("absolute") << "/etc";
    QTest::newRow("nested") << "BINGO_02/BINGO_03";
    QTest::newRow("backslashes") << "..\\..\\x";
    QTest::newRow("dot") << ".";
}

void TestEventFolders::eventFolderOfRefusesPaths()
{
    QFETCH(QString, caminho);
    QTemporaryDir program;
    QVERIFY_THROWS_EXCEPTION(common::UserError, eventFolderOf(program.path(), caminho));
}

void TestEventFolders::deletionRefusals_data()
{
    QTest::addColumn<QStringList>("rowFolders");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("refusalStart"); // empty: deletion allowed
    // An empty refusal means deletion is allowed; otherwise only the start of the message is
    // checked.
    QTest::newRow("a created event") << QStringList{"BINGO_02"} << 1 << "";
    QTest::newRow("the default event") << QStringList{"BINGO_02"} << 0 << "Não é permitido excluir";
    // Empty, blank, climbing and "." folders all fail with the same "O evento" message.
    QTest::newRow("empty folder name") << QStringList{""} << 1 << "O evento";
    QTest::newRow("blanks") << QStringList{"   "} << 1 << "O evento";
    QTest::newRow("climbing") << QStringList{"../BINGO_02"} << 1 << "O evento";
    QTest::newRow("program folder") << QStringList{"."} << 1 << "O evento";
    // Index 1 is the row for BINGO_02, which row 2 also names in lower case, so deleting its
    // folder would take the other event's too.
    QTest::newRow("shared by two rows") << QStringList{"BINGO_02", "bingo_02"} << 1 << "A pasta BINGO_02";
}

void TestEventFolders::deletionRefusals()
{
    QFETCH(QStringList, rowFolders);
    QFETCH(int, index);
    QFETCH(QString, refusalStart);
    QTemporaryDir program;
    // BINGO_02 exists on disk so that the allowed case has a real folder behind it.
    QDir(program.path()).mkdir(QStringLiteral("BINGO_02"));
    const QString refusal = deletionRefusal(program.path(), rowsNaming(rowFolders), index);
    if (refusalStart.isEmpty())
        QCOMPARE(refusal, QString());
    else
        QVERIFY2(refusal.startsWith(refusalStart), qPrintable(refusal));
}

void TestEventFolders::newEventStartsWithoutTheDefaultEventsSales()
{
    eventsfixture::Installed program;
    // The default event: 100 sold cards of 75x20, 30 of 75x25, recorded rounds, lots and deliveries.
    eventsfixture::addSoldCards(program.file("bingo.txt"), 100);
    // bingo.txt and bingo25.txt are the default event's 75x20 and 75x25 card tables, with 100 and
    // 30 sold cards.
    eventsfixture::addSoldCards(program.file("bingo25.txt"), 30);
    eventsfixture::addTable(program.file("ControleLotes.DB"), 4);
    eventsfixture::addTable(program.file("cart_entre.DB"), 3);
    sql(program.file("Conf_Grav.db"), "INSERT INTO Conf_Grav (NOME_EVENTO, RODADA) VALUES ('rodada', 1)");
    sql(program.file("pos.db"), "UPDATE pos SET Imagem_fundo = 'fundo.jpg', Modo_imagem = '1'");
    // Models are looked up by their number and dereferenced at once, so both must be registered.
    const common::CardModel& model20 = *common::CardModel::find(20);
    const common::CardModel& model25 = *common::CardModel::find(25);
    // The default event gets a fresh bank mark before the copy, so the checks below can tell
    // whether the copy carried it along.
    const QString defaultMark =
        generation::bankmark::renew(program.path(), model20, generation::bankmark::Reason::NewBank);

    fillEventFolder(program.path(), "BINGO_02");
    const QString folder = program.file("BINGO_02");
    // The banks copied are the new event's own: each has a mark of its own, so that the
    // validations of the default event are never taken for this one's.
    const QString mark20 = generation::bankmark::read(folder, model20);
    const QString mark25 = generation::bankmark::read(folder, model25);
    QVERIFY(!mark20.isEmpty() && !mark25.isEmpty() && mark20 != mark25);
    QVERIFY(mark20 != defaultMark);
    // Nor is the default event's mark one of the new bank's former marks: its validations are
    // told as another event's.
    QVERIFY(!generation::bankmark::renewalEnding(folder, model20, defaultMark));
    QCOMPARE(generation::bankmark::read(program.path(), model20), defaultMark);
    QList<int> seen;
    // resetEventTables reports progress through the callback, and its last value must be 100.
    resetEventTables(folder, platform::Settings::scramblerKey(), [&seen](int v) { seen << v; });
    QCOMPARE(seen.last(), 100);

    const QString cards = QDir(folder).filePath("cartelas.db");
    QCOMPARE(sqlNumber(cards, "SELECT COUNT(*) FROM cartelas"), 100);
    QCOMPARE(sqlNumber(cards,
                       "SELECT COUNT(*) FROM cartelas WHERE Identifica <> '' OR Pago IS NOT NULL OR "
                       "PONTOS <> 0 OR PONTOS_C2 <> 0 OR Validado <> '' OR Vendedor <> '' OR Lote <> '' "
                       "OR Valid_tipo <> '' OR Tipo_ganha_maior <> '' OR Fone <> ''"),
             0);
    // The numbers and security codes stay: the bank is the same, its buyers are not.
    QCOMPARE(sqlNumber(cards, "SELECT COUNT(*) FROM cartelas WHERE QRV <> '' AND A1 > 0"), 100);
    // 60 of the 100 copied cards have Codigo_cab 1, the highest of them being 60, in agreement
    // with Total_cart "60" in the record below.
    QCOMPARE(sqlNumber(cards, "SELECT COUNT(*) FROM cartelas WHERE Codigo_cab = 1"), 60);
    QCOMPARE(sqlNumber(cards, "SELECT MAX(Cartela) FROM cartelas WHERE Codigo_cab = 1"), 60);
    const QString cards25 = QDir(folder).filePath("cartelas25.db");
    // In the 75x25 table all 30 cards have Codigo_cab 1, matching Total_cart25 "30".
    QCOMPARE(sqlNumber(cards25, "SELECT COUNT(*) FROM cartelas25 WHERE Codigo_cab = 1"), 30);

    const QString record = QDir(folder).filePath("identifica.DB");
    // Counts are compared as the unscrambled text, not as numbers.
    QCOMPARE(storedCount(record, "Total_cart"), QString("60"));
    QCOMPARE(storedCount(record, "Total_cart25"), QString("30"));
    QCOMPARE(storedCount(record, "Total_cart15"), QString("0"));
    // ModeloB and TITULO are stored in plain text and are read directly.
    QCOMPARE(sql(record, "SELECT ModeloB FROM identifica"), QString("75x20"));
    QCOMPARE(sql(record, "SELECT TITULO FROM identifica"), QString("BINGO EM PROL DA ENTIDADE QUE DESEJAR"));

    // Rounds, lots, deliveries and the background picture setting of the default event are not
    // carried into the new event.
    QCOMPARE(sqlNumber(QDir(folder).filePath("Conf_Grav.db"), "SELECT COUNT(*) FROM Conf_Grav"), 0);
    QCOMPARE(sqlNumber(QDir(folder).filePath("ControleLotes.DB"), "SELECT COUNT(*) FROM ControleLotes"), 0);
    QCOMPARE(sqlNumber(QDir(folder).filePath("cart_entre.DB"), "SELECT COUNT(*) FROM cart_entre"), 0);
    QCOMPARE(sqlNumber(QDir(folder).filePath("pos.db"), "SELECT COUNT(*) FROM pos WHERE Imagem_fundo <> ''"),
             0);
    // After the reset the Public/Imagem_por_num folder exists in the new event.
    QVERIFY(QFileInfo(QDir(folder).filePath("Public/Imagem_por_num")).isDir());

    // The default event keeps everything.
    QCOMPARE(sqlNumber(program.file("bingo.txt"), "SELECT COUNT(*) FROM cartelas WHERE Identifica <> ''"),
             100);
    QCOMPARE(sqlNumber(program.file("Conf_Grav.db"), "SELECT COUNT(*) FROM Conf_Grav"), 1);
    QCOMPARE(sqlNumber(program.file("ControleLotes.DB"), "SELECT COUNT(*) FROM ControleLotes"), 4);

    // Only the current model's table keeps its working name.
    restAllCardTablesExcept(folder, 25);
    QVERIFY(QFile::exists(QDir(folder).filePath("cartelas25.db")));
    QVERIFY(QFile::exists(QDir(folder).filePath("bingo.txt")));
    QVERIFY(!QFile::exists(QDir(folder).filePath("cartelas.db")));
}

void TestEventFolders::newEventTakesRaffleTicketLabelAndExpenseTables()
{
    eventsfixture::Installed program;
    // The raffle, ticket and label tables, with two rows each, are carried into the new event
    // along with their rows.
    for (const char* name : {"Rifa_cad.DB", "Rifa_rep.DB", "Rifa_edy.DB", "Bilhete.db", "DimEtiq.db"}) {
        // The installation's own rows of these tables give way to the test's.
        QFile::remove(program.file(name));
        eventsfixture::addTable(program.file(name), 2);
    }
    // The expenses table gets five rows, which the new event must not keep.
    eventsfixture::addTable(program.file("despesas.DB"), 5);
    fillEventFolder(program.path(), "BINGO_02");
    resetEventTables(program.file("BINGO_02"), platform::Settings::scramblerKey());
    const QDir folder(program.file("BINGO_02"));
    for (const char* name : {"Rifa_cad.DB", "Rifa_rep.DB", "Rifa_edy.DB", "Bilhete.db", "DimEtiq.db"})
        QCOMPARE(
            sqlNumber(folder.filePath(name),
                      QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QFileInfo(name).completeBaseName())),
            2);
    QCOMPARE(sqlNumber(folder.filePath("despesas.DB"), "SELECT COUNT(*) FROM despesas"), 0);
    // The raffle bank arrives under its working name whatever name it had.
    QVERIFY(QFile::exists(folder.filePath("RifaBase.db")));
}

void TestEventFolders::fillRefusesAnExistingFolder()
{
    eventsfixture::Installed program;
    // An existing BINGO_02 with a one-row identifica table must make fillEventFolder throw and
    // leave that row as it was.
    QVERIFY(QDir(program.path()).mkdir("BINGO_02"));
    eventsfixture::addTable(program.file("BINGO_02/identifica.DB"), 1);
    QVERIFY_THROWS_EXCEPTION(common::UserError, fillEventFolder(program.path(), "BINGO_02"));
    QCOMPARE(sqlNumber(program.file("BINGO_02/identifica.DB"), "SELECT COUNT(*) FROM identifica"), 1);
}

void TestEventFolders::fillInReadOnlyProgramFolder()
{
    eventsfixture::Installed program;
    // When the folder cannot be made read-only on this system, the test is skipped rather than
    // failing.
    testsupport::ReadOnlyFolder readOnly(program.path());
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    // try and catch are used instead of QVERIFY_THROWS_EXCEPTION so that the message text can be
    // checked.
    try {
        fillEventFolder(program.path(), "BINGO_02");
        QFAIL("a read-only program folder was accepted");
    } catch (const common::UserError& e) {
        QVERIFY2(e.text().contains("permite gravação"), qPrintable(e.text()));
    }
}

void TestEventFolders::deletionRemovesTheEventFolder()
{
    eventsfixture::Installed program;
    fillEventFolder(program.path(), "BINGO_02");
    fillEventFolder(program.path(), "BINGO_03");
    // A picture that fillEventFolder did not make, so deletion must remove more than the files it
    // created.
    QFile(program.file("BINGO_02/Public/imagem_maior/foto.jpg")).open(QIODevice::WriteOnly);
    // Full success is folderRemoved true, no files left and an empty report.
    const FolderDeletion d = deleteEventFolder(program.file("BINGO_02"));
    QVERIFY(d.folderRemoved);
    QVERIFY(d.filesLeft.isEmpty());
    QCOMPARE(deletionReport(d, program.file("BINGO_02")), QString());
    QVERIFY(!QFileInfo::exists(program.file("BINGO_02")));
    // The other event and the program folder are untouched.
    QVERIFY(QFile::exists(program.file("BINGO_03/identifica.DB")));
    QVERIFY(QFile::exists(program.file("identifica.DB")));
    QVERIFY(QFile::exists(program.file("Event_ger.db")));
}

void TestEventFolders::deletionKeepsForeignSubfolders()
{
    eventsfixture::Installed program;
    fillEventFolder(program.path(), "BINGO_02");
    // A subfolder that is not the event's own, holding a user's file, is kept. The event's own
    // files still go, the folder stays, and the report says it could not be removed.
    QVERIFY(QDir(program.file("BINGO_02")).mkdir("Fotos"));
    QFile f(program.file("BINGO_02/Fotos/familia.jpg"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const FolderDeletion d = deleteEventFolder(program.file("BINGO_02"));
    QVERIFY(!d.folderRemoved);
    QVERIFY(QFile::exists(program.file("BINGO_02/Fotos/familia.jpg")));
    QVERIFY(!QFile::exists(program.file("BINGO_02/identifica.DB")));
    QVERIFY(deletionReport(d, program.file("BINGO_02")).contains("não pôde ser removida"));
}

// A creation killed before its row was stored leaves a filled folder that no row names; the
// next start removes it. A folder that a row names, or that no creation made, stays.
void TestEventFolders::unfinishedCreationsAreRemoved()
{
    eventsfixture::Installed program;
    // BINGO_02 is filled but never listed, so recovery must remove it; BINGO_03 is filled and then
    // listed.
    fillEventFolder(program.path(), "BINGO_02");
    fillEventFolder(program.path(), "BINGO_03");
    sql(program.file("Event_ger.db"),
        "INSERT INTO Event_ger (EVENTO_GER, DATA_CR, CAMINHO_BD) VALUES ('Bingo da Igreja', '2026-05-01', "
        "'BINGO_03')");
    // BINGO_04 is made by hand, not by fillEventFolder, and must survive recovery with its
    // contents.
    QVERIFY(QDir().mkpath(program.file("BINGO_04/fotos")));
    QFile(program.file("BINGO_04/anotacao.db")).open(QIODevice::WriteOnly);

    // An empty string is expected from recovery in this case.
    QCOMPARE(recoverInterruptedRuns(program.path()), QString());
    QVERIFY(!QFileInfo::exists(program.file("BINGO_02")));
    QVERIFY(QFile::exists(program.file("BINGO_03/identifica.DB")));
    // A listed folder keeps its tables but loses its creation mark.
    QVERIFY(!QFile::exists(program.file("BINGO_03/" + kCreationMark)));
    QVERIFY(QFile::exists(program.file("BINGO_04/anotacao.db")));
    QVERIFY(QFileInfo(program.file("BINGO_04/fotos")).isDir());
}

void TestEventFolders::killedDeletion_data()
{
    // The kill comes once the deletion has reached this point, watched from here.
    QTest::addColumn<int>("picturesAtKill"); // -1: once the event's tables began to go
    // -1 kills the worker as soon as identifica.DB is gone. The other rows kill it once at most
    // 2000 or 400 of the 4000 pictures remain.
    QTest::newRow("early") << -1;
    QTest::newRow("middle") << kPictures / 2;
    QTest::newRow("late") << kPictures / 10;
}

// An event deletion killed with SIGKILL, then the start's recovery: the event is either
// wholly there, listed with its tables and pictures, or wholly gone, its row with its folder;
// never listed with a folder that lost its tables.
void TestEventFolders::killedDeletion()
{
    QFETCH(int, picturesAtKill);
    eventsfixture::Installed program;
    addEventWithPictures(program);
    QProcess worker;
    QVERIFY(startDeletion(worker, program));
    // The kill follows the deletion's own progress, not a clock, so that a busy machine
    // moves the moment, never the point it falls at.
    auto reached = [&] {
        if (picturesAtKill < 0)
            return !QFile::exists(program.file("BINGO_02/identifica.DB"));
        return picturesLeft(program) <= picturesAtKill;
    };
    QElapsedTimer limit;
    limit.start();
    // The loop polls every 200 µs and also ends if the worker exits by itself or after 60 s. The
    // kill is sent whichever way it ends.
    while (worker.state() == QProcess::Running && !reached() && limit.elapsed() < 60000)
        QThread::usleep(200);
    ::kill(pid_t(worker.processId()), SIGKILL);
    worker.waitForFinished();

    // The recovery's return is not checked; the outcome is judged from the database and the folder
    // below.
    recoverInterruptedRuns(program.path());
    // The event list must be intact, with no rollback journal left behind.
    QCOMPARE(sql(program.file("Event_ger.db"), "PRAGMA integrity_check"), QStringLiteral("ok"));
    QVERIFY(!QFile::exists(program.file("Event_ger.db-journal")));
    const int listed = sqlNumber(program.file("Event_ger.db"),
                                 "SELECT count(*) FROM Event_ger WHERE CAMINHO_BD = 'BINGO_02'");
    // A listed event must have its record and all 4000 pictures. Otherwise it must be unlisted and
    // its folder wholly gone.
    if (listed == 1) {
        QVERIFY(QFile::exists(program.file("BINGO_02/identifica.DB")));
        QCOMPARE(picturesLeft(program), kPictures);
    } else {
        QCOMPARE(listed, 0);
        QVERIFY(!QFileInfo::exists(program.file("BINGO_02")));
    }
    // The default event is untouched.
    QCOMPARE(sqlNumber(program.file("Event_ger.db"), "SELECT count(*) FROM Event_ger"), listed + 1);
    QVERIFY(QFile::exists(program.file("identifica.DB")));
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is defined in this .cpp.
QTEST_GUILESS_MAIN(TestEventFolders)
#include "tst_eventfolders.moc"
