#include "platform/desktop.h"

#include "platform/messages.h"
#include "platform/waitcursor.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {

UrlOpener& opener()
{
    static UrlOpener handler;
    return handler;
}

// How long the opener (xdg-open) is given to say whether a program took the file. The
// desktop tools that xdg-open hands a file to return as soon as the viewer is started, and
// a failure ("no method available") comes at once; an opener still running after this runs
// the viewer itself, so a program did take the file. Tests lower it (setOpenerAnswerMs).
int g_openerAnswerMs = 3000;

#ifdef Q_OS_WIN

// The shell's own open answers whether a program took the file.
bool openWithDesktop(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

#else

// Runs the opener on the file and reads its exit code. The wait runs an event loop that
// leaves the user's input queued: the windows keep painting, and no click or key can start
// another operation (or close the window that asked) while the answer is awaited. The wait
// cursor shows the user that the program is busy meanwhile (up to g_openerAnswerMs when the
// opener runs the viewer itself).
bool runOpener(const QString& opener, const QString& path)
{
    const WaitCursor busy;
    // Neither parented nor deleted while it runs: a viewer that the opener runs itself stays
    // open after this program ends, as a detached one would.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start(opener, {path});
    if (!process->waitForStarted(g_openerAnswerMs)) {
        delete process;
        return false;
    }
    if (process->state() != QProcess::NotRunning) {
        QEventLoop wait;
        QObject::connect(process, &QProcess::finished, &wait, &QEventLoop::quit);
        QTimer::singleShot(g_openerAnswerMs, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (process->state() != QProcess::NotRunning) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
}

// QDesktopServices starts xdg-open and answers true as soon as it has started, whether or
// not any program could open the file: the opener is run here so that its answer is known.
// Where there is no xdg-open the platform's own services answer.
bool openWithDesktop(const QString& path)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return runOpener(opener, path);
}

#endif

} // namespace

bool openDocument(const QString& absolutePath)
{
    const QFileInfo info(absolutePath);
    if (!info.isAbsolute() || !info.exists())
        return false;
    return openWithDesktop(info.absoluteFilePath());
}

bool openUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const bool web =
        (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty();
    const bool folder = url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir();
    if (!url.isValid() || (!web && !folder))
        return false;
    if (opener())
        return opener()(url);
    // A folder goes to the opener as a document does, so that its answer is the opener's.
    if (folder)
        return openWithDesktop(QFileInfo(url.toLocalFile()).absoluteFilePath());
    return QDesktopServices::openUrl(url);
}

QString notOpenedText(const QString& absolutePath)
{
    const QFileInfo info(absolutePath);
    const QString path = QDir::toNativeSeparators(absolutePath);
    if (!info.exists())
        return QStringLiteral("O arquivo não foi encontrado. Ele deveria estar em:\n%1").arg(path);
    if (info.isDir())
        return QStringLiteral("Não foi possível abrir a pasta. Ela está em:\n%1").arg(path);
    return QStringLiteral("Não foi possível abrir o arquivo. Ele está em:\n%1").arg(path);
}

bool openDocumentOrTell(const QString& absolutePath, QWidget* parent, const QString& caption)
{
    if (openDocument(absolutePath))
        return true;
    messages::warning(notOpenedText(absolutePath), caption, parent);
    return false;
}

void setOpenerAnswerMs(int ms)
{
    g_openerAnswerMs = ms;
}

void setUrlOpener(UrlOpener handler)
{
    opener() = std::move(handler);
}

} // namespace platform
