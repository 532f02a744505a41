#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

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
    // Starts `process` on the virtual display.
    void startOnDisplay(QProcess& process, const QString& program, const QStringList& arguments,
                        const QString& config = QString());
    static bool waitForLine(QProcess& process, const QByteArray& line, int ms);
    QProcess m_display;
    QProcess m_windowManager;
    QString m_name;
};

bool TestSplashOnScreen::waitForLine(QProcess& process, const QByteArray& line, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        while (process.canReadLine())
            if (process.readLine().trimmed() == line)
                return true;
        if (process.state() != QProcess::Running)
            return false;
        process.waitForReadyRead(100);
    }
    return false;
}

void TestSplashOnScreen::startOnDisplay(QProcess& process, const QString& program,
                                        const QStringList& arguments, const QString& config)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (!config.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QDir::tempPath());
    process.start(program, arguments);
    QVERIFY2(process.waitForStarted(), qPrintable(program));
}

// A virtual display of the reference width, and a window manager (openbox) managing it.
void TestSplashOnScreen::initTestCase()
{
    for (const char* tool : {"Xvfb", "openbox", "strace"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(qPrintable(QStringLiteral("%1 is not on PATH (scripts/deps installs it)").arg(tool)));
    // The display takes a free number and says which.
    m_display.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp")});
    QVERIFY(m_display.waitForStarted());
    while (!m_display.canReadLine())
        QVERIFY2(m_display.waitForReadyRead(20000), m_display.readAllStandardError().constData());
    m_name = QStringLiteral(":") + QString::fromLatin1(m_display.readLine().trimmed());
    // The window manager says so once it manages the screen.
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    startOnDisplay(
        m_windowManager, QStringLiteral("openbox"),
        {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("echo managing")});
    QVERIFY2(waitForLine(m_windowManager, "managing", 20000), m_windowManager.readAll().constData());
}

void TestSplashOnScreen::cleanupTestCase()
{
    for (QProcess* p : {&m_windowManager, &m_display}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(5000))
            p->kill();
    }
}

// The program starts on a bank of some 4 MB whose reading the system makes slow (each read
// of the bank file waits 300 ms: a bank just off a slow drive): the splash is on the
// screen, painted, and its step line says how far the bank has been read.
void TestSplashOnScreen::splashSaysWhileTheCardBankIsChecked()
{
    testsupport::ProgramFolder folder;
    const QString bankError = testsupport::fillCardBank(folder.file(QStringLiteral("bingo.txt")), 16000);
    QVERIFY2(bankError.isEmpty(), qPrintable(bankError));
    QVERIFY(QFileInfo(folder.file(QStringLiteral("bingo.txt"))).size() > 3 * 1024 * 1024);

    QTemporaryDir pictures;
    const QString kept = qEnvironmentVariable("VALT_GRAB_DIR", pictures.path());
    QProcess grabber;
    startOnDisplay(grabber, QStringLiteral(VALT_SPLASH_GRABBER), {QStringLiteral("40"), kept});
    QVERIFY2(waitForLine(grabber, "ready", 20000), grabber.readAllStandardError().constData());

    const QString program = folder.file(QStringLiteral("Valtremonia"));
    QVERIFY(QFile::copy(qEnvironmentVariable("VALT_MAIN_PROGRAM"), program));
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);
    QTemporaryDir config;
    QProcess started;
    // The tracer slows only the reads of the bank under the working name it is checked under.
    startOnDisplay(started, QStringLiteral("strace"),
                   {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-P"),
                    folder.file(QStringLiteral("cartelas.db")), QStringLiteral("-e"),
                    QStringLiteral("trace=read"), QStringLiteral("-e"),
                    QStringLiteral("inject=read:delay_exit=300000"), program},
                   config.path());

    QVERIFY2(grabber.waitForFinished(60000), "the grabber did not end");
    const QStringList grabs =
        QString::fromLatin1(grabber.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList kinds;
    for (const QString& g : grabs) {
        const QString kind = g.section(QLatin1Char(' '), 1);
        if (kinds.isEmpty() || kinds.constLast() != kind)
            kinds << kind;
    }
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
    // What the screen showed in turn, each kind once for as long as it lasted: the splash
    // of the program's first steps, its step line empty, then the one over the bank's
    // check saying how far the bank has been read.
    QVERIFY2(kinds.contains(QStringLiteral("empty")), qPrintable(kinds.join(QLatin1Char(' '))));
    QVERIFY2(kinds.contains(QStringLiteral("reading")), qPrintable(kinds.join(QLatin1Char(' '))));
    QVERIFY2(!kinds.contains(QStringLiteral("other")), qPrintable(kinds.join(QLatin1Char(' '))));
}

QTEST_MAIN(TestSplashOnScreen)
#include "tst_splashonscreen.moc"
