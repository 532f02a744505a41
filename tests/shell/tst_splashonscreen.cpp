#include "testsupport.h"
#include "transferfolder.h"
#include "virtualdesktop.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <memory>

// The real program started on a desktop: a virtual X display with a window manager, the
// program on it through xcb as on a user's desktop, and the screen grabbed by another
// program over and over, as a person in front of it sees it.
class TestSplashOnScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void splashSaysWhileTheCardBankIsChecked();
    void printModuleKeepsOneSplash();

private:
    void watchStartUp(const QString& program, const QStringList& arguments, QStringList& kinds,
                      QByteArray& said);
    static void requireOneSplashUntilTheMainWindow(const QStringList& kinds, const QByteArray& said);
    static QStringList slowedReads(const QStringList& files, const QString& program);
    std::unique_ptr<VirtualDesktop> m_desktop;
};

void TestSplashOnScreen::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        QFAIL("strace is not on PATH (scripts/deps installs it)");
    m_desktop = std::make_unique<VirtualDesktop>();
    QVERIFY2(m_desktop->error().isEmpty(), qPrintable(m_desktop->error()));
}

void TestSplashOnScreen::cleanupTestCase()
{
    m_desktop.reset();
}

// Starts the screen's grabber, then `program` on the desktop; once the grabber has seen the
// splash leave the screen, ends the program as a session's end does and checks that it
// ended normally. `kinds` receives what the screen showed in turn, each kind once for as
// long as it lasted; `said` the same with when each came, for a failure's text.
void TestSplashOnScreen::watchStartUp(const QString& program, const QStringList& arguments,
                                      QStringList& kinds, QByteArray& said)
{
    QTemporaryDir pictures;
    const QString kept = qEnvironmentVariable("VALT_GRAB_DIR", pictures.path());
    QProcess grabber;
    const QStringList grabberArguments = {QStringLiteral("40"), kept};
    QVERIFY(m_desktop->start(grabber, QStringLiteral(VALT_SPLASH_GRABBER), grabberArguments));
    QVERIFY2(VirtualDesktop::waitForLine(grabber, "ready", 20000),
             grabber.readAllStandardError().constData());
    QTemporaryDir config;
    QProcess started;
    QVERIFY(m_desktop->start(started, program, arguments, config.path()));

    QVERIFY2(grabber.waitForFinished(60000), "the grabber did not end");
    const QStringList grabs =
        QString::fromLatin1(grabber.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList shown;
    for (const QString& g : grabs) {
        const QString kind = g.section(QLatin1Char(' '), 1);
        if (kinds.isEmpty() || kinds.constLast() != kind) {
            kinds << kind;
            shown << kind + QLatin1Char('@') + g.section(QLatin1Char(' '), 0, 0);
        }
    }
    said = shown.join(QLatin1Char(' ')).toLatin1();
    const bool stillRunning = started.state() == QProcess::Running;
    if (stillRunning) {
        // A program started by a tracer is its child; the tracer ends with it, with its exit
        // code.
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(started.processId()));
        QVERIFY(children.open(QIODevice::ReadOnly));
        const qint64 child = children.readAll().trimmed().toLongLong();
        ::kill(pid_t(child > 0 ? child : started.processId()), SIGTERM);
        QVERIFY(started.waitForFinished(30000));
    }
    QVERIFY2(stillRunning, started.readAllStandardError().constData());
    QCOMPARE(started.exitStatus(), QProcess::NormalExit);
    QCOMPARE(started.exitCode(), 0);
}

// From the first splash to the main window the screen is never without one of them.
void TestSplashOnScreen::requireOneSplashUntilTheMainWindow(const QStringList& kinds, const QByteArray& said)
{
    const qsizetype first = kinds.indexOf(QStringLiteral("empty"));
    const auto withMain =
        std::find_if(kinds.cbegin() + qMax<qsizetype>(first, 0), kinds.cend(),
                     [](const QString& kind) { return kind.endsWith(QLatin1String("main")); });
    const qsizetype mainWindow = withMain - kinds.cbegin();
    QVERIFY2(first >= 0 && withMain != kinds.cend(), said.constData());
    QVERIFY2(!kinds.mid(first, mainWindow - first).contains(QStringLiteral("none")), said.constData());
}

// The tracer's arguments that start `program` with every plain read of `files` made to wait
// 300 ms, as reads off a slow drive do.
QStringList TestSplashOnScreen::slowedReads(const QStringList& files, const QString& program)
{
    QStringList arguments = {QStringLiteral("-o"), QStringLiteral("/dev/null")};
    for (const QString& file : files)
        arguments << QStringLiteral("-P") << file;
    arguments << QStringLiteral("-e") << QStringLiteral("trace=read") << QStringLiteral("-e")
              << QStringLiteral("inject=read:delay_exit=300000") << program;
    return arguments;
}

// The program starts on a bank of some 4 MB whose reading the system makes slow (each read
// of the bank file waits 300 ms: a bank just off a slow drive): the splash is on the
// screen, painted, and its step line says how far the bank has been read. One splash stays
// on the screen from the program's first steps until the main window is painted there.
void TestSplashOnScreen::splashSaysWhileTheCardBankIsChecked()
{
    testsupport::ProgramFolder folder;
    const QString bankError = testsupport::fillCardBank(folder.file(QStringLiteral("bingo.txt")), 16000);
    QVERIFY2(bankError.isEmpty(), qPrintable(bankError));
    QVERIFY(QFileInfo(folder.file(QStringLiteral("bingo.txt"))).size() > 3 * 1024 * 1024);
    const QString program = folder.file(QStringLiteral("Valtremonia"));
    QVERIFY(QFile::copy(qEnvironmentVariable("VALT_MAIN_PROGRAM"), program));
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);

    // The tracer slows only the reads of the bank under the working name it is checked under.
    const QStringList traced = slowedReads({folder.file(QStringLiteral("cartelas.db"))}, program);
    QStringList kinds;
    QByteArray said;
    watchStartUp(QStringLiteral("strace"), traced, kinds, said);
    if (QTest::currentTestFailed())
        return;
    // What the screen showed in turn: the splash of the program's first steps, its step line
    // empty, then saying how far the bank has been read, and the main window.
    QVERIFY2(kinds.contains(QStringLiteral("empty")), said.constData());
    QVERIFY2(kinds.contains(QStringLiteral("reading")), said.constData());
    QVERIFY2(kinds.filter(QStringLiteral("other")).isEmpty(), said.constData());
    requireOneSplashUntilTheMainWindow(kinds, said);
}

// The print module started in the folder the main program's transfer wrote, its tables
// slow to read (each read of the event's and the bank's table waits 300 ms: a folder on a
// slow drive), so that its start-up lasts long enough for a person, and the grabs, to see
// it: one splash stays on the screen from its first steps until its main window is
// painted there.
void TestSplashOnScreen::printModuleKeepsOneSplash()
{
    testsupport::TransferFolder folder(20, 30);
    // A transfer folder holds the program already.
    const QString program = folder.file(QStringLiteral("ValtPrint6"));
    if (!QFile::exists(program))
        QVERIFY(QFile::copy(qEnvironmentVariable("VALT_PRINTMODULE"), program));
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);

    // The main window's show steps open the event's table and then the bank's, with the
    // splash on the screen; the tracer slows only the reads of those two files.
    const QStringList traced = slowedReads(
        {folder.file(QStringLiteral("identifica.db")), folder.file(QStringLiteral("cartelas.db"))}, program);
    QStringList kinds;
    QByteArray said;
    watchStartUp(QStringLiteral("strace"), traced, kinds, said);
    if (QTest::currentTestFailed())
        return;
    requireOneSplashUntilTheMainWindow(kinds, said);
}

QTEST_MAIN(TestSplashOnScreen)
#include "tst_splashonscreen.moc"
