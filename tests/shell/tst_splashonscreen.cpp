#include "testsupport.h"
#include "virtualdesktop.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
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

private:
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

    QTemporaryDir pictures;
    const QString kept = qEnvironmentVariable("VALT_GRAB_DIR", pictures.path());
    QProcess grabber;
    const QStringList grabberArguments = {QStringLiteral("40"), kept};
    QVERIFY(m_desktop->start(grabber, QStringLiteral(VALT_SPLASH_GRABBER), grabberArguments));
    QVERIFY2(VirtualDesktop::waitForLine(grabber, "ready", 20000),
             grabber.readAllStandardError().constData());

    const QString program = folder.file(QStringLiteral("Valtremonia"));
    QVERIFY(QFile::copy(qEnvironmentVariable("VALT_MAIN_PROGRAM"), program));
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);
    QTemporaryDir config;
    QProcess started;
    // The tracer slows only the reads of the bank under the working name it is checked under.
    const QStringList traced = {QStringLiteral("-o"),
                                QStringLiteral("/dev/null"),
                                QStringLiteral("-P"),
                                folder.file(QStringLiteral("cartelas.db")),
                                QStringLiteral("-e"),
                                QStringLiteral("trace=read"),
                                QStringLiteral("-e"),
                                QStringLiteral("inject=read:delay_exit=300000"),
                                program};
    QVERIFY(m_desktop->start(started, QStringLiteral("strace"), traced, config.path()));

    QVERIFY2(grabber.waitForFinished(60000), "the grabber did not end");
    const QStringList grabs =
        QString::fromLatin1(grabber.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each kind once for as long as it lasted, and beside it (for the failure's text) when
    // it came.
    QStringList kinds;
    QStringList shown;
    for (const QString& g : grabs) {
        const QString kind = g.section(QLatin1Char(' '), 1);
        if (kinds.isEmpty() || kinds.constLast() != kind) {
            kinds << kind;
            shown << kind + QLatin1Char('@') + g.section(QLatin1Char(' '), 0, 0);
        }
    }
    const QByteArray said = shown.join(QLatin1Char(' ')).toLatin1();
    const bool stillRunning = started.state() == QProcess::Running;
    if (stillRunning) {
        // The program is the tracer's child; the tracer ends with it, with its exit code.
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(started.processId()));
        QVERIFY(children.open(QIODevice::ReadOnly));
        const qint64 pid = children.readAll().trimmed().toLongLong();
        QVERIFY(pid > 0);
        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(started.waitForFinished(30000));
    }
    QVERIFY2(stillRunning, started.readAllStandardError().constData());
    QCOMPARE(started.exitStatus(), QProcess::NormalExit);
    QCOMPARE(started.exitCode(), 0);
    // What the screen showed in turn: the splash of the program's first steps, its step line
    // empty, then saying how far the bank has been read, and the main window; from the
    // first splash to the main window the screen is never without one of them.
    QVERIFY2(kinds.contains(QStringLiteral("empty")), said.constData());
    QVERIFY2(kinds.contains(QStringLiteral("reading")), said.constData());
    QVERIFY2(!kinds.contains(QStringLiteral("other")), said.constData());
    const qsizetype first = kinds.indexOf(QStringLiteral("empty"));
    const qsizetype mainWindow = kinds.indexOf(QStringLiteral("main"), first);
    QVERIFY2(first >= 0 && mainWindow > first, said.constData());
    QVERIFY2(!kinds.mid(first, mainWindow - first).contains(QStringLiteral("none")), said.constData());
}

QTEST_MAIN(TestSplashOnScreen)
#include "tst_splashonscreen.moc"
