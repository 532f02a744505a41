#include "common/cardmodel.h"
#include "data/fileresolver.h"
#include "shell/atrest.h"
#include "testsupport.h"
#include "transferfolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// The built ValtPrint6, copied into a folder and started there offscreen as the user
// starts it, then ended as the session's end ends it.
class TestPrintModuleProgram : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startAndCloseInATransferFolder();
    void startAndCloseCreateNoOtherTable_data();
    void startAndCloseCreateNoOtherTable();
    void refusesAMainProgramFolder();
    void refusesAFolderNoTransferWrote();
    void sessionEndsWhileAStartUpNoticeIsShown();
    void killedThenStartedAgain();
    void secondCopyOnTheFolderIsRefused();
    void endedByTheGenerationWindow_data();
    void endedByTheGenerationWindow();
    void endedAtTheRegistrationsNotice();
    void endedWithTheRegistrationEdited_data();
    void endedWithTheRegistrationEdited();

private:
    // Starts the program of `folder` (the built one copied there when the folder has
    // none) with its settings in `config`.
    static void start(QProcess& process, const QString& folder, const QString& config);
    static bool waitFor(const std::function<bool()>& condition, int ms);
    static QMap<QString, QByteArray> snapshot(const QString& folder);
    // The cards of a card table as "<card>:<first three numbers>", in order.
    static QStringList cardRows(const QString& file);
};

void TestPrintModuleProgram::start(QProcess& process, const QString& folder, const QString& config)
{
    // A transfer folder holds the program already; a main program folder is given one.
    const QString program = QDir(folder).filePath(QStringLiteral("ValtPrint6"));
    if (!QFile::exists(program))
        QVERIFY(QFile::copy(qEnvironmentVariable("VALT_PRINTMODULE"), program));
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QDir::tempPath());
    process.start(program, {});
    QVERIFY(process.waitForStarted());
}

bool TestPrintModuleProgram::waitFor(const std::function<bool()>& condition, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QTest::qWait(20);
    }
    return condition();
}

QMap<QString, QByteArray> TestPrintModuleProgram::snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path),
                     QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

QStringList TestPrintModuleProgram::cardRows(const QString& file)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cards"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery q(db);
        if (db.open() && q.exec(QStringLiteral("SELECT Cartela, A1, A2, A3 FROM cartelas ORDER BY Cartela")))
            while (q.next())
                rows << QStringLiteral("%1:%2,%3,%4")
                            .arg(q.value(0).toInt())
                            .arg(q.value(1).toInt())
                            .arg(q.value(2).toInt())
                            .arg(q.value(3).toInt());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cards"));
    return rows;
}

void TestPrintModuleProgram::startAndCloseInATransferFolder()
{
    testsupport::TransferFolder folder(24, 20);
    QTemporaryDir config;
    QProcess process;
    start(process, folder.path(), config.path());
    // The card table takes its name first, then the raffle base: a busy machine can look in between.
    QVERIFY2(waitFor([&] { return data::fileExists(folder.path(), QStringLiteral("cartelas24.db")); }, 30000),
             qPrintable(process.readAllStandardError()));
    QVERIFY2(waitFor([&] { return data::fileExists(folder.path(), QStringLiteral("RifaBase.db")); }, 30000),
             qPrintable(process.readAllStandardError()));
    QVERIFY(!data::fileExists(folder.path(), QStringLiteral("bingo24.txt")));
    // The main window shows and reads the event before the session ends: the program then
    // waits for its user.
    QVERIFY(testsupport::waitUntilAtRest(process));
    QCOMPARE(process.state(), QProcess::Running);
    process.terminate();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    QVERIFY(QFile::exists(folder.file(QStringLiteral("bingo24.txt"))));
    QVERIFY(data::fileExists(folder.path(), QStringLiteral("RifaBase.xml")));
    QVERIFY(!data::fileExists(folder.path(), QStringLiteral("cartelas24.db")));
    QVERIFY(!data::fileExists(folder.path(), QStringLiteral("RifaBase.db")));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Valtremonia.lck"))));
    // Its settings live under the print module's key only.
    const QString keys = QDir(config.path()).filePath(QStringLiteral("Valtremonia/Software/Control Panel"));
    QVERIFY(QFile::exists(QDir(keys).filePath(QStringLiteral("REG_QMX5.ini"))));
    QVERIFY(!QFile::exists(QDir(keys).filePath(QStringLiteral("REG_QMX6.ini"))));
}

void TestPrintModuleProgram::startAndCloseCreateNoOtherTable_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("75x25") << 25;
    QTest::newRow("60x10") << 10;
}

// A transferred folder holds only its model's card table: the print module started and
// closed there leaves exactly the files it found, no empty table of another model.
void TestPrintModuleProgram::startAndCloseCreateNoOtherTable()
{
    QFETCH(int, model);
    testsupport::TransferFolder folder(model, 20);
    const QString working = common::CardModel::byNumbers(model).cardTableFile();
    const QStringList before = snapshot(folder.path()).keys();
    QTemporaryDir config;
    QProcess process;
    start(process, folder.path(), config.path());
    QVERIFY2(waitFor([&] { return data::fileExists(folder.path(), working); }, 30000),
             qPrintable(process.readAllStandardError()));
    // The main window shows and reads the event before the session ends: the program then
    // waits for its user.
    QVERIFY(testsupport::waitUntilAtRest(process));
    QStringList running = snapshot(folder.path()).keys();
    process.terminate();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    for (const auto& p : shell::atrest::names())
        if (p.working.compare(working, Qt::CaseInsensitive) != 0 &&
            p.working != QStringLiteral("RifaBase.db"))
            QVERIFY2(!running.contains(p.working, Qt::CaseInsensitive) &&
                         !running.contains(p.atRest, Qt::CaseInsensitive),
                     qPrintable(running.join(QLatin1Char(' '))));
    QCOMPARE(snapshot(folder.path()).keys(), before);
}

// Started beside the main program, the print module says where it belongs and ends
// without touching a file.
void TestPrintModuleProgram::refusesAMainProgramFolder()
{
    testsupport::ProgramFolder folder;
    QTemporaryDir config;
    QProcess process;
    const QString program = folder.file(QStringLiteral("ValtPrint6"));
    QVERIFY(QFile::copy(qEnvironmentVariable("VALT_PRINTMODULE"), program));
    const auto before = snapshot(folder.path());
    QVERIFY(QFile::remove(program));
    start(process, folder.path(), config.path());
    // The refusal is on screen, waiting for the user; nothing is renamed meanwhile.
    QVERIFY(testsupport::waitUntilAtRest(process));
    QCOMPARE(snapshot(folder.path()), before);
    process.terminate();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(snapshot(folder.path()), before);
    QVERIFY(QFile::exists(folder.file(QStringLiteral("bingo.txt"))));
}

// Copied on its own into a folder (or started before anything was transferred), the print
// module says what it needs and ends when the session ends, leaving the folder as it was
// and no lock behind.
void TestPrintModuleProgram::refusesAFolderNoTransferWrote()
{
    QTemporaryDir folder;
    QTemporaryDir config;
    QProcess process;
    start(process, folder.path(), config.path());
    const auto before = snapshot(folder.path());
    // The notice is on screen, waiting for the user.
    QVERIFY(testsupport::waitUntilAtRest(process));
    process.terminate();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(snapshot(folder.path()), before);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ValtPrint6"});
}

// The session ends while a notice of the start (here: the event names no card model it
// knows) waits for an answer, before the program has begun to run: the program still ends,
// its tables back under their at-rest names and its lock given up, instead of running on
// with no window and keeping the folder locked for the next start.
void TestPrintModuleProgram::sessionEndsWhileAStartUpNoticeIsShown()
{
    testsupport::TransferFolder folder(24, 20);
    QProcess edit;
    edit.start(QStringLiteral("sqlite3"), {folder.file(QStringLiteral("identifica.db")),
                                           QStringLiteral("UPDATE identifica SET ModeloB = 'X'")});
    QVERIFY(edit.waitForFinished(30000));
    QCOMPARE(edit.exitCode(), 0);
    QTemporaryDir config;
    QProcess process;
    start(process, folder.path(), config.path());
    QVERIFY(waitFor([&] { return data::fileExists(folder.path(), QStringLiteral("cartelas24.db")); }, 30000));
    // The notice is on screen, waiting for the user.
    QVERIFY(testsupport::waitUntilAtRest(process));
    QCOMPARE(process.state(), QProcess::Running);
    process.terminate();
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QVERIFY(QFile::exists(folder.file(QStringLiteral("bingo24.txt"))));
    QVERIFY(!data::fileExists(folder.path(), QStringLiteral("cartelas24.db")));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Valtremonia.lck"))));
}

// Killed while it runs (its tables under their working names, its lock left behind), the
// print module starts again on the folder, works on the same tables and gives them their
// at-rest names at its normal end.
void TestPrintModuleProgram::killedThenStartedAgain()
{
    testsupport::TransferFolder folder(24, 20);
    QTemporaryDir config;
    {
        QProcess process;
        start(process, folder.path(), config.path());
        QVERIFY(
            waitFor([&] { return data::fileExists(folder.path(), QStringLiteral("cartelas24.db")); }, 30000));
        // Its main window up, waiting for the user.
        QVERIFY(testsupport::waitUntilAtRest(process));
        ::kill(pid_t(process.processId()), SIGKILL);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    }
    QVERIFY(data::fileExists(folder.path(), QStringLiteral("cartelas24.db")));
    const QByteArray cards = [&] {
        QFile f(folder.file(QStringLiteral("cartelas24.db")));
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }();

    QProcess again;
    start(again, folder.path(), config.path());
    // It runs on the tables: its main window up, waiting for the user.
    QVERIFY2(testsupport::waitUntilAtRest(again), qPrintable(again.readAllStandardError()));
    again.terminate();
    QVERIFY(again.waitForFinished(30000));
    QCOMPARE(again.exitStatus(), QProcess::NormalExit);
    QCOMPARE(again.exitCode(), 0);
    QVERIFY(QFile::exists(folder.file(QStringLiteral("bingo24.txt"))));
    QVERIFY(data::fileExists(folder.path(), QStringLiteral("RifaBase.xml")));
    QVERIFY(!data::fileExists(folder.path(), QStringLiteral("cartelas24.db")));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Valtremonia.lck"))));
    QFile f(folder.file(QStringLiteral("bingo24.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), cards);
}

// A second copy started on the folder of a running one says so and ends without touching
// the tables the first one works on; the first one closes as usual.
void TestPrintModuleProgram::secondCopyOnTheFolderIsRefused()
{
    testsupport::TransferFolder folder(24, 20);
    QTemporaryDir config;
    QProcess first;
    start(first, folder.path(), config.path());
    QVERIFY(waitFor([&] { return data::fileExists(folder.path(), QStringLiteral("cartelas24.db")); }, 30000));
    QVERIFY(testsupport::waitUntilAtRest(first));
    const auto before = snapshot(folder.path());

    QProcess second;
    start(second, folder.path(), config.path());
    // The refusal is on screen until answered; the session's end answers it here.
    QVERIFY(testsupport::waitUntilAtRest(second));
    second.terminate();
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 1);
    QCOMPARE(snapshot(folder.path()), before);

    QCOMPARE(first.state(), QProcess::Running);
    first.terminate();
    QVERIFY(first.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(QFile::exists(folder.file(QStringLiteral("bingo24.txt"))));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Valtremonia.lck"))));
}

void TestPrintModuleProgram::endedByTheGenerationWindow_data()
{
    QTest::addColumn<QString>("lastBox");  // how the last box the user answered begins
    QTest::addColumn<bool>("sessionEnds"); // the session ends with that box up, unanswered
    QTest::newRow("F12, the former bank put back") << "Base anterior restaurada...o programa será" << false;
    QTest::newRow("session ended at the notice that the recreation cannot be stopped")
        << "Esse processo não pode ser paralizado" << true;
    QTest::newRow("session ended at the notice that the bank will be deleted")
        << "O sistema ira apagar a quantidade de cartelas atual" << true;
}

// The print module on a transferred folder: GERAR, the recreation run to its end, then F12
// putting the former bank back, which ends the program; or the session ends (logout,
// shutdown) while a box of the recreation is up, before the bank is deleted. It ends
// normally, its card table back at rest holding the cards it held before, and its lock
// given up.
void TestPrintModuleProgram::endedByTheGenerationWindow()
{
    QFETCH(QString, lastBox);
    QFETCH(bool, sessionEnds);
    testsupport::TransferFolder folder(20, 20);
    // The cards' numbers, read from the table at rest.
    const auto cards = [&folder] { return cardRows(folder.file(QStringLiteral("bingo.txt"))); };
    const QStringList before = cards();
    QVERIFY(!before.isEmpty());
    QTemporaryDir config;
    QTemporaryDir unused;
    QProcess program;
    QStringList arguments = {folder.path(), config.path(), QStringLiteral("restore"), unused.path()};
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
    const QStringList boxes = QString::fromUtf8(said).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString last = boxes.mid(boxes.size() - 2).join(QLatin1Char('\n')) + QLatin1Char('\n') +
                         QString::fromLocal8Bit(program.readAllStandardError()).right(300);
    QVERIFY2(ended, qPrintable(last));
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(last));
    QCOMPARE(program.exitCode(), 0);
    const QString lastLine = (sessionEnds ? QStringLiteral("waiting: ") : QStringLiteral("box: ")) + lastBox;
    QVERIFY2(!boxes.isEmpty() && boxes.constLast().startsWith(lastLine), qPrintable(last));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("bingo.txt"))));
    QVERIFY(!data::fileExists(folder.path(), QStringLiteral("cartelas.db")));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Valtremonia.lck"))));
    QCOMPARE(cards(), before);
}

// The print module on a transferred folder: CADASTRO DO BINGO, the place typed, GRAVAR DADOS,
// and the session ends (logout, shutdown) while "Dados gravados com sucesso!" is up. The
// closing answers the notice and closes every window; the save does not go on to give the
// card table its working name again. The program ends within seconds, normally, with no
// window opened after the end was asked; the card table and the raffle bank lie under their
// at-rest names only, the table holding the cards it held, and the lock is given up.
void TestPrintModuleProgram::endedAtTheRegistrationsNotice()
{
    testsupport::TransferFolder folder(20, 20);
    const QStringList before = cardRows(folder.file(QStringLiteral("bingo.txt")));
    QVERIFY(!before.isEmpty());
    QTemporaryDir config;
    QTemporaryDir unused;
    QProcess program;
    const QString box = QStringLiteral("Dados gravados com sucesso!");
    program.start(QStringLiteral(VALT_BOX_END_WORKER),
                  {folder.path(), config.path(), QStringLiteral("registration"), unused.path(), box});
    QVERIFY(program.waitForStarted());
    QByteArray said = testsupport::endSessionAtWaitingBox(program);
    QVERIFY2(said.contains("waiting: " + box.toUtf8()), said.right(300).constData());
    const bool ended = program.waitForFinished(30000);
    said += program.readAllStandardOutput();
    // What the program printed once the session's end was asked, and its error output.
    const QByteArray after = said.mid(said.indexOf("waiting: ")) + program.readAllStandardError().right(300);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, after.constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(!after.contains("\nwindow: "), after.constData());
    QVERIFY(!data::fileExists(folder.path(), QStringLiteral("cartelas.db")));
    QVERIFY(!data::fileExists(folder.path(), QStringLiteral("RifaBase.db")));
    QVERIFY(data::fileExists(folder.path(), QStringLiteral("RifaBase.xml")));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Valtremonia.lck"))));
    QCOMPARE(cardRows(folder.file(QStringLiteral("bingo.txt"))), before);
}

void TestPrintModuleProgram::endedWithTheRegistrationEdited_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGHUP (session closed)") << int(SIGHUP);
    QTest::newRow("SIGTERM (shutdown)") << int(SIGTERM);
}

// The print module on a transferred folder: CADASTRO DO BINGO with the place typed and not
// saved, and the session ends (logout, shutdown), asked more than once. The window gives way
// without its question, the edit dropped: the program ends within seconds, normally, with
// the card table under its at-rest name only, holding the cards it held, the lock given up,
// and the question told at most once.
void TestPrintModuleProgram::endedWithTheRegistrationEdited()
{
    QFETCH(int, signal);
    testsupport::TransferFolder folder(20, 20);
    const QStringList before = cardRows(folder.file(QStringLiteral("bingo.txt")));
    QVERIFY(!before.isEmpty());
    QTemporaryDir config;
    QTemporaryDir unused;
    QProcess program;
    const QString step = QStringLiteral("o local digitado");
    program.start(QStringLiteral(VALT_BOX_END_WORKER),
                  {folder.path(), config.path(), QStringLiteral("edit"), unused.path(), step});
    QVERIFY(program.waitForStarted());
    const testsupport::SessionEnd end = testsupport::endSessionAtWaitingBoxRepeatedly(program, signal);
    const QByteArray shown = end.said + '\n' + end.errors.right(600);
    QVERIFY2(end.said.startsWith("waiting: " + step.toUtf8()), shown.constData());
    QVERIFY2(end.ended, shown.constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(QString::fromLocal8Bit(end.errors)
                     .count(QStringLiteral("Você editou dados do Cadastro do Bingo e Não Gravou")) <= 1,
             shown.constData());
    QVERIFY(!data::fileExists(folder.path(), QStringLiteral("cartelas.db")));
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("Valtremonia.lck"))));
    QCOMPARE(cardRows(folder.file(QStringLiteral("bingo.txt"))), before);
}

QTEST_MAIN(TestPrintModuleProgram)
#include "tst_printmoduleprogram.moc"
