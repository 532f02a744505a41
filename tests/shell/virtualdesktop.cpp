/*
 * Runs a headless X session for tests. The constructor checks that both programs are on PATH, then
 * starts Xvfb with -displayfd so it picks a free display number and writes it out. It then
 * launches openbox on that display through start() and waits, with waitForLine(), for the line its
 * startup command echoes. Any failure leaves a message in m_error and returns early, so later
 * steps are skipped. start() gives every child DISPLAY set to the recorded name, and the
 * destructor stops the window manager before the display.
 */
#include "virtualdesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>

VirtualDesktop::VirtualDesktop(const QString& screen)
{
    for (const char* tool : {"Xvfb", "openbox"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            m_error = QStringLiteral("%1 is not on PATH (scripts/deps installs it)").arg(tool);
            return;
        }
    // The display takes a free number and says which.
    m_display.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_display.waitForStarted()) {
        m_error = QStringLiteral("Xvfb did not start");
        return;
    }
    // Xvfb writes the chosen number as one line on file descriptor 1; each wait allows 20 s
    // without output, and on timeout its error output becomes the message.
    while (!m_display.canReadLine())
        if (!m_display.waitForReadyRead(20000)) {
            m_error = QString::fromLocal8Bit(m_display.readAllStandardError());
            return;
        }
    // A reply such as "99" becomes ":99", the name start() puts in DISPLAY, so this must be set
    // before openbox is started.
    m_name = QStringLiteral(":") + QString::fromLatin1(m_display.readLine().trimmed());
    // The window manager says so once it manages the screen.
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    if (!start(
            m_windowManager, QStringLiteral("openbox"),
            {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("echo managing")}) ||
        !waitForLine(m_windowManager, "managing", 20000))
        m_error =
            QStringLiteral("openbox did not start: ") + QString::fromLocal8Bit(m_windowManager.readAll());
}

VirtualDesktop::~VirtualDesktop()
{
    // The window manager is stopped before the display it runs on; each process gets 5 s to exit
    // after SIGTERM before being killed, and ones never started are skipped.
    for (QProcess* p : {&m_windowManager, &m_display}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(5000))
            p->kill();
    }
}

bool VirtualDesktop::start(QProcess& process, const QString& program, const QStringList& arguments,
                           const QString& config) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Without this a host Wayland session could be used instead of the virtual display.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // An empty config leaves the inherited XDG_CONFIG_HOME in place.
    if (!config.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QDir::tempPath());
    process.start(program, arguments);
    return process.waitForStarted();
}

bool VirtualDesktop::waitForLine(QProcess& process, const QByteArray& line, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Complete lines are drained and compared after trimming; a partial line stays buffered until
    // its newline arrives, and the 100 ms poll keeps the deadline checked.
    while (clock.elapsed() < ms) {
        while (process.canReadLine())
            if (process.readLine().trimmed() == line)
                return true;
        // Checked only after draining, so a line printed just before the process exited still
        // counts.
        if (process.state() != QProcess::Running)
            return false;
        process.waitForReadyRead(100);
    }
    return false;
}
