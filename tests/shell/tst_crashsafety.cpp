#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/fileresolver.h"
#include "data/table.h"
#include "generation/cardgenerator.h"
#include "generation/randomsource.h"
#include "integritycheck.h"
#include "interruptedtable.h"
#include "platform/application.h"
#include "platform/settings.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "shell/events/backup.h"
#include "shell/login/loginrules.h"
#include "shell/login/loginswitch.h"
#include "shell/login/users.h"
#include "shell/mainwindow/proj_bingo.h"
#include "shell/unt_cadastro.h"
#include "sqlitereader.h"
#include "testsupport.h"
#include "userfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// A program killed in the middle of a write to a card table, then started and closed
// again: the interrupted write is rolled back before anything reads or renames the table,
// the tables go back to their at-rest names whole and with nothing left beside them, and
// the end of a session closes the program as the user would.
class TestCrashSafety : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void atRestNamesAfterACrash();
    void liveWriterKeepsTheWorkingName();
    void startAndCloseAfterACrash();
    void closedMainWindowKeepsTheTablesAtRest();
    void endedBySystem_data();
    void endedBySystem();
    void endedDuringARun_data();
    void endedDuringARun();
    void endedAsTheMainWindowShows_data();
    void endedAsTheMainWindowShows();
    void endedByTheGenerationWindow_data();
    void endedByTheGenerationWindow();
    void endedWhileAHandlersBoxIsUp_data();
    void endedWhileAHandlersBoxIsUp();
    void endedWhileAWindowRefusesItsClose_data();
    void endedWhileAWindowRefusesItsClose();
    void recreationCutShortIsToldAtTheNextStart_data();
    void recreationCutShortIsToldAtTheNextStart();
    void killedRun_data();
    void killedRun();
    void killedInstallation_data();
    void killedInstallation();

private:
    static constexpr int kCommitted = 300;
    // The folder as a killed program leaves it: working names, and the 75x20 card table
    // with the journal of a write killed half-way over kCommitted committed cards.
    static void leaveCrashedFolder(const testsupport::ProgramFolder& folder);
    static QStringList sqlRows(const QString& file, const QString& sql);
    // "<cards>|<cards reading 'cartela n'>" of a table written by the interrupted writer.
    static QString committedRows(const QString& file);
    // Journals, logs and working names left in the folder.
    static QStringList leftovers(const QString& folder);
    // Every table file of the folder that fails SQLite's integrity check.
    static QStringList unsoundTables(const QString& folder);
    // What a program folder holds: every name in it, and the rows of each table file.
    static QStringList contents(const QString& folder);
    // Starts the main program on the current program folder and closes it, as the user
    // does after a crash: it says nothing, and leaves `folder` with no journal, log or
    // working name beside its tables and every table sound.
    static void startAndCloseCleanly(const QString& folder);
    // Checks the folder as a program that ended normally leaves it: every table under its
    // at-rest name, no journal, log or working name beside them, the lock given up and every
    // table sound.
    static void requireAtRest(const testsupport::ProgramFolder& folder);
    // The environment of a program run as a child: this one's, drawing offscreen.
    static QProcessEnvironment offscreenEnvironment();
    // Gives the 75x20 card table of `folder` 200 cards in three chances, each with a buyer,
    // and puts the tables at rest.
    static void makeSoldBank(const testsupport::ProgramFolder& folder);
};

void TestCrashSafety::leaveCrashedFolder(const testsupport::ProgramFolder& folder)
{
    QVERIFY(shell::atrest::restoreWorkingNames(folder.path()).clean());
    QVERIFY(testsupport::leaveInterruptedWrite(folder.file(QStringLiteral("cartelas.db")),
                                               QStringLiteral("cartelas"), kCommitted));
}

QStringList TestCrashSafety::sqlRows(const QString& file, const QString& sql)
{
    return testsupport::sqliteRows(file, sql);
}

QString TestCrashSafety::committedRows(const QString& file)
{
    return sqlRows(file, QStringLiteral("SELECT count(*) || '|' || sum(Identifica = 'cartela ' || Cartela) "
                                        "FROM cartelas"))
        .join(QLatin1Char(' '));
}

QStringList TestCrashSafety::leftovers(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name.endsWith(QLatin1String("-journal")) || name.endsWith(QLatin1String("-wal")))
            found << name;
    }
    for (const auto& p : shell::atrest::names()) {
        if (data::fileExists(folder, p.working))
            found << p.working;
    }
    return found;
}

QStringList TestCrashSafety::unsoundTables(const QString& folder)
{
    QStringList tables;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16))
            tables << path;
    }
    QStringList unsound;
    const QMap<QString, QString> checks = testsupport::integrityChecks(tables);
    for (auto it = checks.cbegin(); it != checks.cend(); ++it) {
        if (it.value() != QLatin1String("ok"))
            unsound << QFileInfo(it.key()).fileName() + QStringLiteral(": ") + it.value();
    }
    return unsound;
}

void TestCrashSafety::requireAtRest(const testsupport::ProgramFolder& folder)
{
    for (const auto& p : shell::atrest::names())
        QVERIFY2(data::fileExists(folder.path(), p.atRest), qPrintable(p.atRest));
    QCOMPARE(leftovers(folder.path()), QStringList());
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Valtremonia.lck"))));
    QCOMPARE(unsoundTables(folder.path()), QStringList());
}

QProcessEnvironment TestCrashSafety::offscreenEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

QStringList TestCrashSafety::contents(const QString& folder)
{
    QStringList found;
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        QString line = entry.fileName();
        QFile f(entry.filePath());
        if (entry.isFile() && f.open(QIODevice::ReadOnly) &&
            f.read(16) == QByteArray("SQLite format 3\0", 16)) {
            const QString connection = QStringLiteral("contents");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
                db.setDatabaseName(entry.filePath());
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
                QSqlQuery q(db);
                if (!db.open() ||
                    !q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT "
                                           "LIKE 'sqlite_%' ORDER BY name LIMIT 1")) ||
                    !q.next() ||
                    !q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(q.value(0).toString())) ||
                    !q.next())
                    line += QStringLiteral(" unreadable");
                else
                    line += QStringLiteral(" ") + q.value(0).toString();
            }
            QSqlDatabase::removeDatabase(connection);
        }
        found << line;
    }
    return found;
}

// The closing renames of a folder a crash left: the card table is rolled back first and
// lies at rest whole, with its committed cards and nothing beside it.
void TestCrashSafety::startAndCloseCleanly(const QString& folder)
{
    testsupport::MessageRecorder messages;
    {
        shell::Tdm dm;
        shell::TForm1 form;
        form.show();
        form.close();
    }
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(leftovers(folder), QStringList());
    QCOMPARE(unsoundTables(folder), QStringList());
}

void TestCrashSafety::atRestNamesAfterACrash()
{
    testsupport::ProgramFolder folder;
    leaveCrashedFolder(folder);
    const auto report = shell::atrest::giveAtRestNames(folder.path());
    QVERIFY2(report.clean(), qPrintable(shell::atrest::reportText(report, folder.path())));
    QCOMPARE(leftovers(folder.path()), QStringList());
    QCOMPARE(unsoundTables(folder.path()), QStringList());
    QCOMPARE(committedRows(folder.file(QStringLiteral("bingo.txt"))), QStringLiteral("300|300"));
}

// A table still held by the program writing it cannot be rolled back: it keeps its working
// name, beside its journal, and the user is told.
void TestCrashSafety::liveWriterKeepsTheWorkingName()
{
    testsupport::ProgramFolder folder;
    QVERIFY(shell::atrest::restoreWorkingNames(folder.path()).clean());
    testsupport::InterruptedWriter writer;
    QVERIFY(writer.start(folder.file(QStringLiteral("cartelas.db")), QStringLiteral("cartelas"), kCommitted));
    const auto report = shell::atrest::giveAtRestNames(folder.path());
    QCOMPARE(report.failures.size(), 1);
    QVERIFY2(report.failures.constFirst().startsWith(
                 QStringLiteral("Não foi possível desfazer a gravação interrompida de cartelas.db; ele "
                                "continua com o nome cartelas.db. O arquivo ")),
             qPrintable(report.failures.constFirst()));
    QVERIFY(report.failures.constFirst().contains(QStringLiteral("está em uso por outro programa")));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("cartelas.db"))));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("cartelas.db-journal"))));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("bingo.txt"))));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("bingo25.txt"))));
    writer.kill();
}

// Started again after the crash, the program says nothing about the table, shows exactly
// its committed cards, and its closing leaves the table at rest, whole.
void TestCrashSafety::startAndCloseAfterACrash()
{
    testsupport::ProgramFolder folder;
    leaveCrashedFolder(folder);
    testsupport::MessageRecorder messages;
    {
        shell::Tdm dm;
        shell::TForm1 form;
        form.show();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(form.TabelaCartelas, QStringLiteral("cartelas.DB"));
        QCOMPARE(form.tabcart->count(), kCommitted);
        QVERIFY(!QFile::exists(folder.file(QStringLiteral("cartelas.db-journal"))));
        form.close();
    }
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(leftovers(folder.path()), QStringList());
    QCOMPARE(unsoundTables(folder.path()), QStringList());
    QCOMPARE(committedRows(folder.file(QStringLiteral("bingo.txt"))), QStringLiteral("300|300"));
}

// The registration saved with GRAVAR DADOS, and every window closed while its notice is up,
// as the end of a session closes them from the top: the save goes on to activate the
// event's card model under a main window whose closing gave the tables their at-rest
// names, and leaves them so.
void TestCrashSafety::closedMainWindowKeepsTheTablesAtRest()
{
    testsupport::ProgramFolder folder;
    // The windows the notice closes, once they exist.
    QList<QPointer<QWidget>> closing;
    QStringList told;
    platform::messages::setSink([&](const platform::messages::Message& m) {
        told << m.text;
        if (m.text == QLatin1String("Dados gravados com sucesso!"))
            for (const QPointer<QWidget>& w : std::as_const(closing))
                if (w)
                    w->close();
        return true;
    });
    const auto noSink = qScopeGuard([] { platform::messages::setSink({}); });
    {
        shell::Tdm dm;
        shell::TForm1 form;
        form.show();
        shell::TForm_cadastro window(&form);
        window.show();
        closing = {&window, &form};
        QTest::keyClicks(window.DBEdit3, QStringLiteral("GINASIO"));
        QTest::mouseClick(window.BTN_GRAVARDADOS, Qt::LeftButton);
    }
    QVERIFY2(told.contains(QStringLiteral("Dados gravados com sucesso!")), qPrintable(told.join('\n')));
    QCOMPARE(leftovers(folder.path()), QStringList());
    for (const auto& p : shell::atrest::names())
        QVERIFY2(data::fileExists(folder.path(), p.atRest), qPrintable(p.atRest));
}

void TestCrashSafety::endedBySystem_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (shutdown)") << int(SIGTERM);
    QTest::newRow("SIGHUP (session closed)") << int(SIGHUP);
}

// The real program, started on the folder a crash left and ended by the system: it rolls
// the write back, runs its closing steps and ends normally with every table at rest.
void TestCrashSafety::endedBySystem()
{
    QFETCH(int, signal);
    testsupport::ProgramFolder folder;
    leaveCrashedFolder(folder);
    const QString program = folder.file(QStringLiteral("Valtremonia"));
    QVERIFY(QFile::copy(qEnvironmentVariable("VALT_MAIN_PROGRAM"), program));
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);
    QTemporaryDir config;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QDir::tempPath());
    process.start(program, {});
    QVERIFY(process.waitForStarted());
    // Up and running: the folder is locked and the main window has read the event, the
    // program waiting for its user.
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(folder.file(QStringLiteral("Valtremonia.lck"))) && !deadline.hasExpired())
        QTest::qWait(20);
    QVERIFY(QFile::exists(folder.file(QStringLiteral("Valtremonia.lck"))));
    QVERIFY(testsupport::waitUntilAtRest(process));
    QCOMPARE(process.state(), QProcess::Running);
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    requireAtRest(folder);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(committedRows(folder.file(QStringLiteral("bingo.txt"))), QStringLiteral("300|300"));
}

void TestCrashSafety::endedDuringARun_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("bank"); // the cards made beforehand (card_run_worker)
    QTest::newRow("card generation, SIGTERM") << "generate" << int(SIGTERM) << "";
    QTest::newRow("security codes, SIGTERM") << "codes" << int(SIGTERM) << "uncoded";
    QTest::newRow("card generation, SIGHUP") << "generate" << int(SIGHUP) << "";
    QTest::newRow("conference round, SIGTERM") << "round" << int(SIGTERM) << "prepared";
    QTest::newRow("conference round, three balls, F10's window up, SIGTERM")
        << "recorded" << int(SIGTERM) << "prepared";
}

// The session ends (logout, shutdown) while the main program runs a generation or a
// security-code pass, or holds a round in the conference window: the run stops as PARAR
// stops it, keeping what it committed, the conference window closes with its round
// recorded, no box waits for an answer, and the program runs its closing steps and ends
// within seconds, every table at rest and whole with nothing beside it.
void TestCrashSafety::endedDuringARun()
{
    QFETCH(QString, mode);
    QFETCH(int, signal);
    QFETCH(QString, bank);
    testsupport::ProgramFolder folder;
    if (!bank.isEmpty()) {
        // The cards the run needs, made beforehand: without their codes, or prepared.
        QVERIFY(shell::atrest::restoreWorkingNames(folder.path()).clean());
        QProcess cards;
        cards.start(QStringLiteral(VALT_CARD_RUN_WORKER), {folder.path(), bank});
        QVERIFY(cards.waitForFinished(120000));
        QCOMPARE(cards.exitCode(), 0);
        QVERIFY(shell::atrest::giveAtRestNames(folder.path()).clean());
    }
    const int before =
        sqlRows(folder.file(QStringLiteral("bingo.txt")), QStringLiteral("SELECT count(*) FROM cartelas"))
            .value(0)
            .toInt();
    QTemporaryDir config;
    QProcess program;
    program.setProcessEnvironment(offscreenEnvironment());
    program.start(QStringLiteral(VALT_SESSION_END_WORKER), {folder.path(), config.path(), mode});
    QVERIFY(program.waitForStarted());
    while (!program.canReadLine())
        QVERIFY2(program.waitForReadyRead(120000), program.readAllStandardError().constData());
    QCOMPARE(program.readLine().trimmed(), QByteArray("running"));
    // The code pass is told running once it has done cards, and is ended at once; the others
    // are given a moment to be well under way.
    if (mode != QLatin1String("codes"))
        QTest::qSleep(300);
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(pid_t(program.processId()), signal);
    QVERIFY2(program.waitForFinished(10000), "still running 10 s after the end of the session");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    requireAtRest(folder);
    if (QTest::currentTestFailed())
        return;
    // Nothing of a write-ahead log is left beside the round's files.
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*-shm"), QStringLiteral("*-wal")}, QDir::Files),
             QStringList());
    if (mode == QLatin1String("round") || mode == QLatin1String("recorded")) {
        // The round's files are plain files again, as they are copied and archived with the
        // event: the write and read versions in their header (bytes 18 and 19) are 1 and 1,
        // 2 and 2 in write-ahead mode.
        for (const QString& name : {QStringLiteral("Conf_Grav.db"), QStringLiteral("conf_andamento.db")}) {
            QFile f(folder.file(name));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(name));
            const QByteArray header = f.read(20);
            QCOMPARE(header.mid(18, 2).toHex(' '), QByteArray("01 01"));
        }
        QCOMPARE(
            sqlRows(folder.file(QStringLiteral("Conf_Grav.db")),
                    QStringLiteral("SELECT PEDRAS_CHAM FROM Conf_Grav")),
            QStringList{mode == QLatin1String("round") ? QStringLiteral("10") : QStringLiteral("07-12-33")});
        return;
    }
    // The run was stopped half-way and kept whole cards numbered from 1.
    const QStringList counts =
        sqlRows(folder.file(QStringLiteral("bingo.txt")),
                QStringLiteral("SELECT count(*) || '|' || min(Cartela) || '|' || max(Cartela) || '|' || "
                               "sum(QRV <> '') FROM cartelas"));
    QCOMPARE(counts.size(), 1);
    const QStringList v = counts.constFirst().split(QLatin1Char('|'));
    QVERIFY2(v.size() == 4, qPrintable(counts.constFirst()));
    const int n = v.at(0).toInt();
    if (mode == QLatin1String("codes")) {
        QCOMPARE(n, before);
        QVERIFY2(v.at(3).toInt() > 0 && v.at(3).toInt() < n, qPrintable(counts.constFirst()));
    } else {
        QVERIFY2(n > before && n < before + 900000, qPrintable(counts.constFirst()));
        QCOMPARE(v.at(1), QStringLiteral("1"));
        QCOMPARE(v.at(2).toInt(), n);
    }
}

void TestCrashSafety::endedAsTheMainWindowShows_data()
{
    QTest::addColumn<bool>("loginOn");
    QTest::newRow("login off") << false;
    QTest::newRow("login on, a user to log in") << true;
}

// The session ends while the program starts, before its main window has shown: the
// window's show steps (the event read, the card bank checked under the splash, the login
// asked, its dialog closed by the request) run to their end on tables that stay open,
// then the program runs its closing steps and ends normally, every table at rest and
// whole, its lock given up.
void TestCrashSafety::endedAsTheMainWindowShows()
{
    QFETCH(bool, loginOn);
    testsupport::ProgramFolder folder;
    if (loginOn) {
        testsupport::MessageRecorder messages;
        shell::Tdm dm;
        shell::TForm1 form;
        form.show();
        shell::LoginSwitch(folder.path()).switchOn();
        shell::UsersTable users(*form.tab_login, form.scramblerKey());
        testsupport::insertUser(users, QStringLiteral("ANA"), shell::kNivelAdministrador, QStringLiteral("1"),
                                shell::allowEveryPermission());
        form.close();
        QCOMPARE(messages.texts(), QStringList());
    }
    QTemporaryDir config;
    QProcess program;
    program.setProcessEnvironment(offscreenEnvironment());
    program.start(QStringLiteral(VALT_SESSION_END_WORKER),
                  {folder.path(), config.path(), QStringLiteral("start")});
    QVERIFY(program.waitForStarted());
    QVERIFY2(program.waitForFinished(30000), "still running 30 s after the end of the session");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    requireAtRest(folder);
}

void TestCrashSafety::endedByTheGenerationWindow_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("lastBox");  // how the last box the user answered begins
    QTest::addColumn<bool>("sessionEnds"); // the session ends with that box up, unanswered
    QTest::addColumn<QString>("cards");    // "<cards>|<cards with their buyer>" afterwards
    QTest::newRow("F12, the former bank put back")
        << "restore"
        << "Base anterior restaurada...o programa será ENCERRADO" << false << "200|200";
    QTest::newRow("panel closed, backup made") << "backup"
                                               << "Backup Concluído com Sucesso!" << false << "200|0";
    QTest::newRow("session ended at the notice that the recreation cannot be stopped")
        << "backup"
        << "Esse processo não pode ser paralizado" << true << "200|200";
    QTest::newRow("session ended at the notice that the bank will be deleted")
        << "backup"
        << "O sistema ira apagar a quantidade de cartelas atual" << true << "200|200";
    QTest::newRow("window closed after the recreation, session ended at its backup notice")
        << "close"
        << "Você Precisa fazer um Backup dessa Nova Base Criada" << true << "200|0";
}

// The real program, on a folder with a bank of 200 cards in three chances: GERAR, the
// recreation run to its end, then F12 putting the former bank back, or the recreation
// panel closed and the backup it asks for made; either ends the program. Or the session
// ends (logout, shutdown) while one of the recreation's boxes is up: before the bank is
// deleted, or once the window manager closed the window after the recreation. The program
// ends normally, with every table at rest and whole and its lock given up.
void TestCrashSafety::makeSoldBank(const testsupport::ProgramFolder& folder)
{
    QVERIFY(shell::atrest::restoreWorkingNames(folder.path()).clean());
    {
        const auto& model = common::CardModel::byNumbers(20);
        data::Database db(QStringLiteral("Banco"));
        db.setFolder(folder.path());
        data::Table table(&db, model.cardTableFile());
        table.open();
        generation::SeededRandom random(58);
        generation::CardGenerator generator(table, model.numbers, random);
        for (int chance = 1; chance <= 3; ++chance)
            generator.run(chance, 0, 200);
        table.exec(QStringLiteral("UPDATE %1 SET Identifica = 'Comprador'").arg(table.sqlName()));
        table.close();
    }
    QVERIFY(shell::atrest::giveAtRestNames(folder.path()).clean());
}

void TestCrashSafety::endedByTheGenerationWindow()
{
    QFETCH(QString, mode);
    QFETCH(QString, lastBox);
    QFETCH(bool, sessionEnds);
    QFETCH(QString, cards);
    testsupport::ProgramFolder folder;
    makeSoldBank(folder);
    if (QTest::currentTestFailed())
        return;

    QTemporaryDir config;
    QTemporaryDir backup;
    QProcess program;
    program.setProcessEnvironment(offscreenEnvironment());
    QStringList arguments = {folder.path(), config.path(), mode, backup.path()};
    if (sessionEnds)
        arguments << lastBox;
    program.start(QStringLiteral(VALT_GENERATION_END_WORKER), arguments);
    QVERIFY(program.waitForStarted());
    QByteArray said;
    if (sessionEnds) {
        said = testsupport::endSessionAtWaitingBox(program);
        QVERIFY2(said.contains("waiting: "), said.right(300).constData());
    }
    const bool ended = program.waitForFinished(60000);
    said += program.readAllStandardOutput();
    const QByteArray errors = program.readAllStandardError();
    const QStringList boxes = QString::fromUtf8(said).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The last boxes answered and what the program wrote to its error output.
    const QString last = boxes.mid(boxes.size() - 2).join(QLatin1Char('\n')) + QLatin1Char('\n') +
                         QString::fromLocal8Bit(errors).right(300);
    QVERIFY2(ended, qPrintable(last));
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(last));
    QCOMPARE(program.exitCode(), 0);
    const QString lastLine = (sessionEnds ? QStringLiteral("waiting: ") : QStringLiteral("box: ")) + lastBox;
    QVERIFY2(!boxes.isEmpty() && boxes.constLast().startsWith(lastLine), qPrintable(last));

    requireAtRest(folder);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(sqlRows(folder.file(QStringLiteral("bingo.txt")),
                     QStringLiteral("SELECT count(*) || '|' || sum(Identifica = 'Comprador') FROM cartelas")),
             QStringList{cards});
    QCOMPARE(QFile::exists(QDir(backup.path()).filePath(QStringLiteral("BackupBingo6.zip"))),
             mode == QLatin1String("backup") && !sessionEnds);
}

void TestCrashSafety::endedWhileAHandlersBoxIsUp_data()
{
    QTest::addColumn<QString>("mode"); // the user's way to the box (box_end_worker)
    QTest::addColumn<QString>("box");  // how the box up when the session ends begins
    QTest::newRow("GERAR / IMPRIMIR, the notice of the cards without their codes")
        << "codes"
        << "O sistema identificou que existem cartelas criadas anteriormente e que não foram gerado os "
           "QrCodes";
    QTest::newRow("F5 of the raffles, the notice before the transfer")
        << "raffles"
        << "Se você criou LISTA DE NÚMEROS REPETIDOS";
    QTest::newRow("GRAVAR DADOS, its notice") << "registration"
                                              << "Dados gravados com sucesso!";
    QTest::newRow("restore, its last notice") << "restore"
                                              << "Arquivos do Backup foram extraídos com sucesso";
    // The main window's own show steps: the login is on and no user exists.
    QTest::newRow("the login gate's warning that no user exists")
        << "login"
        << "O Sistema Valtremonia estava sendo controlado por Login/Senha e no momento não há usuário";
}

// The real program, on a folder with a bank of 200 cards without their security codes, ends
// with the session (logout, shutdown) while a handler's box is up, a handler that goes on
// once the box is answered: to open the generation window or the transfer window, or to
// give the event's card table its working name again after the save or the restore. The
// closing answers the box and closes every window; the program then ends within seconds,
// normally, with no window opened after the end was asked, every table under its at-rest
// name with the bank's cards, nothing beside them and its lock given up; and a backup made
// afterwards takes the folder as it is.
void TestCrashSafety::endedWhileAHandlersBoxIsUp()
{
    QFETCH(QString, mode);
    QFETCH(QString, box);
    testsupport::ProgramFolder folder;
    QVERIFY(shell::atrest::restoreWorkingNames(folder.path()).clean());
    {
        const auto& model = common::CardModel::byNumbers(20);
        data::Database db(QStringLiteral("Banco"));
        db.setFolder(folder.path());
        data::Table table(&db, model.cardTableFile());
        table.open();
        generation::SeededRandom random(58);
        generation::CardGenerator(table, model.numbers, random).run(1, 0, 200);
        table.close();
    }
    QVERIFY(shell::atrest::giveAtRestNames(folder.path()).clean());
    if (mode == QLatin1String("login")) {
        // The login switched on, as "Ativar" leaves it, and the users table without a row.
        QFile marker(folder.file(QStringLiteral("ctrllg.dls")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write("[Login]\r\nAtivo=Sim\r\n");
    }
    // The archive the restore takes, made of the folder as it is.
    QTemporaryDir archive;
    if (mode == QLatin1String("restore"))
        QVERIFY(shell::events::writeBackup(folder.path(), shell::events::backupFiles(folder.path()),
                                           folder.path(), archive.path())
                    .ok());

    QTemporaryDir config;
    QProcess program;
    program.setProcessEnvironment(offscreenEnvironment());
    program.start(QStringLiteral(VALT_BOX_END_WORKER),
                  {folder.path(), config.path(), mode, archive.path(), box});
    QVERIFY(program.waitForStarted());
    QByteArray said = testsupport::endSessionAtWaitingBox(program);
    QVERIFY2(said.contains("waiting: " + box.toUtf8()), said.right(300).constData());
    const bool ended = program.waitForFinished(30000);
    said += program.readAllStandardOutput();
    // What the program printed once the session's end was asked, and its error output.
    const QByteArray errors = program.readAllStandardError();
    const QByteArray after = said.mid(said.indexOf("waiting: ")) + errors.right(300);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, after.constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // The main window's own show was under way under the login gate's box: it ends, and only
    // that window goes on the screen, to be closed.
    QByteArray opened = after;
    if (mode == QLatin1String("login"))
        opened.replace("\nwindow: VALTREMONIA 6.0.9\n", "\n");
    QVERIFY2(!opened.contains("\nwindow: "), after.constData());
    // The box the end closed is no fault of a table: none is told unreadable.
    QVERIFY2(!QString::fromLocal8Bit(errors).contains(QStringLiteral("Não foi possível ler")),
             after.constData());

    requireAtRest(folder);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(
        sqlRows(folder.file(QStringLiteral("bingo.txt")), QStringLiteral("SELECT count(*) FROM cartelas")),
        QStringList{QStringLiteral("200")});
    QTemporaryDir pen;
    try {
        QVERIFY(shell::events::writeBackup(folder.path(), shell::events::backupFiles(folder.path()),
                                           folder.path(), pen.path())
                    .ok());
    } catch (const common::UserError& e) {
        QFAIL(qPrintable(e.text()));
    }
}

void TestCrashSafety::endedWhileAWindowRefusesItsClose_data()
{
    QTest::addColumn<QString>("mode");    // the user's way to the window (box_end_worker)
    QTest::addColumn<QString>("box");     // the box left up, or the step reached, when the session ends
    QTest::addColumn<QString>("refusal"); // what the window tells on an ordinary close
    QTest::addColumn<int>("model");       // of the event's prepared cards
    QTest::newRow("SORTEIO, one ball drawn")
        << "draw"
        << "uma pedra sorteada"
        << "Você está com um Sorteio em Andamento e não poderá Sair." << 20;
    QTest::newRow("SORTEIO, ZERAR SORTEIO's question up")
        << "reset"
        << "Deseja zerar sorteio"
        << "Você está com um Sorteio em Andamento e não poderá Sair." << 20;
    QTest::newRow("CADASTRO DO BINGO, an edit not saved")
        << "edit"
        << "o local digitado"
        << "Você editou dados do Cadastro do Bingo e Não Gravou... deseja sair sem Gravar?" << 20;
    QTest::newRow("USUÁRIOS, Novo with a name typed")
        << "users"
        << "um nome digitado"
        << "Favor Salve ou Cancele dados em Edição antes de Fechar esse cadastro!" << 20;
    QTest::newRow("RIFAS, a list of repeated numbers not written")
        << "list"
        << "1234 na lista"
        << "A Lista de Números a Repetir não foi gravada e será perdida." << 20;
    QTest::newRow("notes, their save failing") << "note"
                                               << "uma linha digitada"
                                               << "As anotações não puderam ser gravadas." << 20;
    QTest::newRow("the conference's quina window, unanswered")
        << "quina"
        << "a janela da quina"
        << "O painel de aviso de Quina está aguardando sua posição." << 25;
    QTest::newRow("SORTEIO with its conference, the conference's notice up on the first ball")
        << "linked"
        << "Pontuação das cartelas zeradas com sucesso. Pode INCLUIR as Pedras Chamadas"
        << "Você está com um Sorteio em Andamento e não poderá Sair." << 20;
    QTest::newRow("the conference's notice up as a recorded round is reactivated")
        << "replay"
        << "Pontuação das cartelas zeradas com sucesso. Pode INCLUIR as Pedras Chamadas"
        << "Você está com um sorteio em andamento, e não será permitido fechar o programa." << 20;
    // Closes that ask before they settle the round: the window manager's close, its box up.
    QTest::newRow("the conference with two balls, its question on the window manager's close")
        << "question"
        << "Deseja Realmente paralisar essa conferência e Sair?"
        << "Deseja Realmente paralisar essa conferência e Sair?" << 20;
    QTest::newRow("SORTEIO with its conference and two balls, its warning on the window manager's close")
        << "drawn"
        << "Você está com um Sorteio em Andamento e não poderá Sair."
        << "Você está com um Sorteio em Andamento e não poderá Sair." << 20;
}

// The real program, on a folder with 200 prepared cards, ends with the session (logout,
// shutdown) while a window is in a state in which an ordinary close is refused or asked
// about: a draw under way, a registration or a user typed and not saved, a list of repeated
// numbers not written, notes whose save fails, the quina window unanswered; or while the
// conference's notice is up as the draw starts its round on the first ball. A logout asks
// more than once. The window gives way: the program ends within seconds, normally, every
// table under its at-rest name with nothing beside it and its lock given up, having told a
// refusal at most once; no answer to the quina and no ball the hall did not see is recorded.
// A round of two balls whose window's close was asking when the session ended is brought into
// the card table and its files settled (their header's read and write versions 1 and 1) before
// the tables are put at rest.
void TestCrashSafety::endedWhileAWindowRefusesItsClose()
{
    QFETCH(QString, mode);
    QFETCH(QString, box);
    QFETCH(QString, refusal);
    QFETCH(int, model);
    testsupport::ProgramFolder folder;
    QVERIFY(shell::atrest::restoreWorkingNames(folder.path()).clean());
    const auto& cardModel = common::CardModel::byNumbers(model);
    {
        data::Database db(QStringLiteral("Banco"));
        db.setFolder(folder.path());
        data::Table table(&db, cardModel.cardTableFile());
        table.open();
        generation::SeededRandom random(58);
        generation::CardGenerator(table, cardModel.numbers, random).run(1, 0, 200);
        table.exec(QStringLiteral("UPDATE %1 SET Codigo_cab=1").arg(table.sqlName()));
        table.close();
    }
    if (model != 20) {
        // The event registered for the model, as CADASTRO DO BINGO leaves it.
        testsupport::MessageRecorder messages;
        shell::Tdm dm;
        dm.connectEventDatabase();
        shell::TForm1Base form;
        form.tabIdent->updateFirstRow({{QStringLiteral("ModeloB"), cardModel.displayName}});
        form.TForm1_AtivarModeloBingo();
        QCOMPARE(messages.texts(), QStringList());
    }
    QVERIFY(shell::atrest::giveAtRestNames(folder.path()).clean());
    if (mode == QLatin1String("replay")) {
        // A round of an earlier run, recorded with three balls and no winner.
        QCOMPARE(sqlRows(folder.file(QStringLiteral("Conf_Grav.db")),
                         QStringLiteral(
                             "INSERT INTO Conf_Grav (DATA_GRAV, NOME_EVENTO, PEDRAS_CHAM, HORA_INICIO, "
                             "RODADA, NUM_PEDRA_CHAM, TIPO_CHANCE, COND_CONF, CART_GANHA) VALUES "
                             "('2026-12-15', 'BINGO', '07-12-33', '20:05', 1, 3, 'ÚNICA', 'TODAS', '')")),
                 QStringList());
    }

    QTemporaryDir config;
    QTemporaryDir unused;
    QProcess program;
    program.setProcessEnvironment(offscreenEnvironment());
    program.start(QStringLiteral(VALT_BOX_END_WORKER),
                  {folder.path(), config.path(), mode, unused.path(), box});
    QVERIFY(program.waitForStarted());
    const testsupport::SessionEnd end = testsupport::endSessionAtWaitingBoxRepeatedly(program, SIGTERM);
    const QByteArray shown = end.said + '\n' + end.errors.right(600);
    QVERIFY2(end.said.startsWith("waiting: " + box.toUtf8()), shown.constData());
    QVERIFY2(end.ended, shown.constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(QString::fromLocal8Bit(end.errors).count(refusal) <= 1, shown.constData());
    requireAtRest(folder);
    if (mode == QLatin1String("quina")) {
        // Closed unanswered: no answer to the quina is in the round's journal.
        QCOMPARE(sqlRows(folder.file(QStringLiteral("conf_andamento.db")),
                         QStringLiteral("SELECT count(*) FROM conf_andamento WHERE OPERACAO='Q'")),
                 QStringList{QStringLiteral("0")});
    }
    if (mode == QLatin1String("replay")) {
        // The replay that would follow the notice did not run: no ball of it was scored
        // again, and the recorded round keeps its balls.
        QCOMPARE(sqlRows(folder.file(QStringLiteral("conf_andamento.db")),
                         QStringLiteral("SELECT count(*) FROM conf_andamento WHERE OPERACAO='I'")),
                 QStringList{QStringLiteral("0")});
        QCOMPARE(sqlRows(folder.file(QStringLiteral("Conf_Grav.db")),
                         QStringLiteral("SELECT PEDRAS_CHAM || '|' || NUM_PEDRA_CHAM FROM Conf_Grav")),
                 QStringList{QStringLiteral("07-12-33|3")});
    }
    if (mode == QLatin1String("question") || mode == QLatin1String("drawn")) {
        for (const QString& file : {QStringLiteral("conf_andamento.db"), QStringLiteral("Conf_Grav.db")}) {
            QFile f(folder.file(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.read(20).mid(18, 2).toHex(' '), QByteArray("01 01"));
        }
        // Both balls recorded, and the card table caught up with them.
        QCOMPARE(sqlRows(folder.file(QStringLiteral("Conf_Grav.db")),
                         QStringLiteral("SELECT NUM_PEDRA_CHAM FROM Conf_Grav")),
                 QStringList{QStringLiteral("2")});
        QCOMPARE(sqlRows(folder.file(QStringLiteral("conf_andamento.db")),
                         QStringLiteral("SELECT OPERACAO FROM conf_andamento ORDER BY SEQ DESC LIMIT 1")),
                 QStringList{QStringLiteral("S")});
        QVERIFY2(!QString::fromLocal8Bit(end.errors).contains(QStringLiteral("não está conectado")),
                 shown.constData());
    }
    if (mode == QLatin1String("linked")) {
        // The notice the end closed was the last step before the ball: no ball came out, so
        // none was scored, and none is recorded as called for the next start to replay.
        QCOMPARE(sqlRows(folder.file(QStringLiteral("conf_andamento.db")),
                         QStringLiteral("SELECT count(*) FROM conf_andamento WHERE OPERACAO='I'")),
                 QStringList{QStringLiteral("0")});
        QCOMPARE(
            sqlRows(folder.file(QStringLiteral("Conf_Grav.db")),
                    QStringLiteral("SELECT count(*) FROM Conf_Grav WHERE coalesce(PEDRAS_CHAM, '') <> ''")),
            QStringList{QStringLiteral("0")});
    }
}

void TestCrashSafety::recreationCutShortIsToldAtTheNextStart_data()
{
    QTest::addColumn<QString>("mode"); // of generation_end_worker
    QTest::addColumn<QString>("box");  // the box left up for the session's end, if any
    QTest::newRow("session ended at the box before chance 2")
        << "backup"
        << "Processo de Recriação da Chance 1 foi Concluida";
    QTest::newRow("session ended at the box before chance 3") << "backup"
                                                              << "Concluída a Chance 2";
    QTest::newRow("session ended during chance 2") << "run"
                                                   << "";
    QTest::newRow("panel closed during chance 2, every box answered Sim") << "stop"
                                                                          << "";
    // The window manager's close during chance 2 asks whether to stop: the end comes there.
    QTest::newRow("window closed during chance 2, its stop question up")
        << "ask"
        << "Você está com um Processo de Recriar cartelas em Andamento";
}

// The real program, on a folder with a bank of 200 sold cards and a good backup archive:
// GERAR, the recreation started, and then the session ends (logout, shutdown) at the box
// before a chance or while a chance is made, or the user closes the recreation panel while
// a chance is made and answers Sim to everything. The bank is deleted and left incomplete:
// no backup of it is offered and the archive stays the good one. The program ends at rest,
// and the next start tells the recreation that did not finish, with the cards the bank
// holds against the 200 it was to make, the chances done and F12's copy of the former bank.
void TestCrashSafety::recreationCutShortIsToldAtTheNextStart()
{
    QFETCH(QString, mode);
    QFETCH(QString, box);
    testsupport::ProgramFolder folder;
    makeSoldBank(folder);
    if (QTest::currentTestFailed())
        return;
    QTemporaryDir backup;
    const QString archive = QDir(backup.path()).filePath(QStringLiteral("BackupBingo6.zip"));
    const QByteArray goodBackup("o backup bom de antes da recriação");
    {
        QFile f(archive);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(goodBackup);
    }

    QTemporaryDir config;
    QProcess program;
    program.setProcessEnvironment(offscreenEnvironment());
    QStringList arguments = {folder.path(), config.path(), mode, backup.path()};
    if (!box.isEmpty())
        arguments << box;
    program.start(QStringLiteral(VALT_GENERATION_END_WORKER), arguments);
    QVERIFY(program.waitForStarted());
    QByteArray said = testsupport::endSessionAtWaitingBox(program);
    // Without the line, the program ended on its own: nothing was sent.
    const bool ended = program.state() == QProcess::NotRunning || program.waitForFinished(60000);
    said += program.readAllStandardOutput();
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    const QString shown = QString::fromUtf8(said) + errors;
    QVERIFY2(ended, qPrintable(shown.right(600)));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // No backup of the broken bank was offered, and the good one is still there.
    QFile kept(archive);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), goodBackup);
    QVERIFY2(!shown.contains(QStringLiteral("Backup dessa Nova Base")), qPrintable(shown.right(600)));
    // The session ended where the row says.
    QVERIFY2(said.contains("waiting: "), qPrintable(shown.right(600)));
    // The run stopped before the main window put the tables at rest: none of its steps met
    // them closed.
    QVERIFY2(!errors.contains(QStringLiteral("não está conectado")), qPrintable(shown.right(600)));
    requireAtRest(folder);
    if (QTest::currentTestFailed())
        return;

    // What the bank holds of the 200 cards, as the sqlite3 tool reads it.
    const QStringList counts = sqlRows(
        folder.file(QStringLiteral("bingo.txt")),
        QStringLiteral(
            "SELECT count(*) || '|' || sum(ifnull(A1C2, 0) > 0) || '|' || sum(ifnull(A1C3, 0) > 0) || '|' || "
            "sum(Identifica = 'Comprador') FROM cartelas WHERE Cartela BETWEEN 1 AND 200"));
    QCOMPARE(counts.size(), 1);
    const QStringList v = counts.constFirst().split(QLatin1Char('|'));
    QVERIFY2(v.size() == 4, qPrintable(counts.constFirst()));
    const int cards = v.at(0).toInt();
    const int chance2 = v.at(1).toInt();
    const int chance3 = v.at(2).toInt();
    QVERIFY2(chance3 < 200 && v.at(3).toInt() == 0, qPrintable(counts.constFirst()));

    testsupport::MessageRecorder messages;
    {
        shell::Tdm dm;
        shell::TForm1 form;
        form.show();
        form.close();
    }
    QStringList told;
    for (const QString& text : messages.texts())
        if (text.contains(QStringLiteral("Recriação")))
            told << text;
    QCOMPARE(told.size(), 1);
    const QString text = told.constFirst();
    QVERIFY2(text.contains(QStringLiteral("não foi concluída")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("tem %1 das 200 cartelas").arg(cards)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("%1 na Chance 1, %2 na Chance 2 e %3 na Chance 3")
                               .arg(cards)
                               .arg(chance2)
                               .arg(chance3)),
             qPrintable(text));
    QVERIFY2(text.contains(cards < 200     ? QStringLiteral("nenhuma chance foi concluída")
                           : chance2 < 200 ? QStringLiteral("somente a Chance 1 foi concluída")
                                           : QStringLiteral("somente as Chances 1 e 2 foram concluídas")),
             qPrintable(text));
    QVERIFY2(text.contains(QDir::toNativeSeparators(folder.file(QStringLiteral("tmp/bingo.txt")))),
             qPrintable(text));
}

void TestCrashSafety::killedRun_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("card generation") << "generate";
    QTest::newRow("security codes") << "codes";
}

// A generation or a security-code pass killed with SIGKILL at a random moment, then a start
// and a close: every table is sound, the cards are numbered 1 to N, each with its whole
// grid, no code is given twice, and nothing is left beside the tables.
void TestCrashSafety::killedRun()
{
    QFETCH(QString, mode);
    testsupport::ProgramFolder folder;
    QVERIFY(shell::atrest::restoreWorkingNames(folder.path()).clean());
    QProcess worker;
    worker.start(QStringLiteral(VALT_CARD_RUN_WORKER), {folder.path(), mode});
    QVERIFY(worker.waitForStarted());
    while (!worker.canReadLine())
        QVERIFY2(worker.waitForReadyRead(120000), worker.readAllStandardError().constData());
    QCOMPARE(worker.readLine().trimmed(), QByteArray("running"));
    // Past the first commit, which the run says, at a random moment of the run: a busy
    // machine moves the moment, never before the commit.
    while (!worker.canReadLine())
        QVERIFY2(worker.waitForReadyRead(120000), worker.readAllStandardError().constData());
    QCOMPARE(worker.readLine().trimmed(), QByteArray("committed"));
    QTest::qSleep(int(QRandomGenerator::global()->bounded(0, 1500)));
    QCOMPARE(worker.state(), QProcess::Running);
    ::kill(pid_t(worker.processId()), SIGKILL);
    worker.waitForFinished();

    startAndCloseCleanly(folder.path());
    if (QTest::currentTestFailed())
        return;

    const QString cards = folder.file(QStringLiteral("bingo.txt"));
    QStringList whole;
    for (int slot = 1; slot <= 20; ++slot)
        whole << QStringLiteral("A%1 BETWEEN 1 AND 75").arg(slot);
    const QStringList counts = sqlRows(
        cards, QStringLiteral("SELECT count(*) || '|' || min(Cartela) || '|' || max(Cartela) || '|' || "
                              "sum(%1) || '|' || count(DISTINCT NULLIF(QRV, '')) || '|' || "
                              "sum(QRV <> '') FROM cartelas")
                   .arg(whole.join(QStringLiteral(" AND "))));
    QCOMPARE(counts.size(), 1);
    const QStringList v = counts.constFirst().split(QLatin1Char('|'));
    QVERIFY2(v.size() == 6, qPrintable(counts.constFirst()));
    const int n = v.at(0).toInt();
    QVERIFY2(n > 0, qPrintable(counts.constFirst()));
    QCOMPARE(v.at(1), QStringLiteral("1"));
    QCOMPARE(v.at(2).toInt(), n);
    QCOMPARE(v.at(3).toInt(), n);
    // No code is given twice.
    QCOMPARE(v.at(4), v.at(5));
    if (mode == QLatin1String("codes")) {
        QCOMPARE(n, 20000);
        QVERIFY2(v.at(5).toInt() > 0, qPrintable(counts.constFirst()));
    }
}

void TestCrashSafety::killedInstallation_data()
{
    // When the installation is killed: in eighths of a whole one, or (0) as soon as its first
    // table lies in the folder, a moment that is always in the middle of the work.
    QTest::addColumn<int>("eighths");
    QTest::newRow("1/8") << 1;
    QTest::newRow("2/8") << 2;
    QTest::newRow("4/8") << 4;
    QTest::newRow("6/8") << 6;
    QTest::newRow("at its first table") << 0;
}

// The installation tool killed with SIGKILL in the middle of writing the program folder,
// then run again as the user would, then the program started and closed there: the folder
// holds what a whole installation holds, every table with all its rows and nothing left
// beside it. Every kill lands while the tool runs and ends it; the kill at the first table
// interrupts the writing: the tool has not said it is done and the folder is not whole.
void TestCrashSafety::killedInstallation()
{
    QFETCH(int, eighths);
    const QString installer = qEnvironmentVariable("VALT_INSTALLER");
    QVERIFY(QFileInfo(installer).isExecutable());
    testsupport::ProgramFolder whole;
    const QStringList expected = contents(whole.path());

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("programa"));
    // How long one whole installation takes here, timed once.
    static const qint64 once = [&] {
        QElapsedTimer timer;
        timer.start();
        return QProcess::execute(installer, {dir.filePath(QStringLiteral("inteira"))}) == 0 ? timer.elapsed()
                                                                                            : qint64(-1);
    }();
    QVERIFY(once > 0);

    // The kill must land while the tool runs and end it: a timed kill that came after the
    // tool ended (the machine ran it faster than the timed run) is tried again sooner, on
    // a fresh folder.
    QProcess killed;
    for (double share = eighths / 8.0;; share /= 2) {
        killed.start(installer, {folder});
        QVERIFY(killed.waitForStarted());
        if (eighths > 0) {
            QTest::qSleep(int(once * share));
        } else {
            QDeadlineTimer deadline(60000);
            while (killed.state() == QProcess::Running && QDir(folder).entryList(QDir::Files).isEmpty() &&
                   !deadline.hasExpired())
                QTest::qSleep(1);
        }
        // A process id of 0 (the tool already ended) would kill this test's own group.
        const qint64 pid = killed.processId();
        const bool running = pid > 0 && killed.state() == QProcess::Running;
        if (running)
            ::kill(pid_t(pid), SIGKILL);
        killed.waitForFinished();
        if (running && killed.exitStatus() == QProcess::CrashExit)
            break;
        QVERIFY2(eighths > 0 && share > eighths / 64.0, "no kill landed while the installation tool ran");
        QVERIFY(QDir(folder).removeRecursively());
        qInfo("the kill came after the installation ended: again at %.3f of a run", share / 2);
    }
    if (eighths == 0) {
        const QByteArray said = killed.readAllStandardOutput();
        QVERIFY2(!said.contains("Pasta do programa gravada"), said.constData());
        QVERIFY(contents(folder) != expected);
    }
    QCOMPARE(QProcess::execute(installer, {folder}), 0);

    platform::Settings::setStorageFolder(dir.filePath(QStringLiteral("registro")));
    platform::Application::setProgramFolder(folder);
    startAndCloseCleanly(folder);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(contents(folder), expected);
}

QTEST_MAIN(TestCrashSafety)
#include "tst_crashsafety.moc"
