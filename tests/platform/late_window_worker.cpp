// late_window_worker exec|show|question|guarded
//
// A program built as the programs are (the application object, the handling of the end of a
// session, a main window run by the main loop) whose one handler shows a notice and then,
// once the notice is answered, opens a window: modal by exec() ("exec") or shown and left
// open ("show"), or asks a question whose "Sim" would go on to delete ("question"), printing
// "answer: Sim" or "answer: Não". These run outside platform::guarded, as a window's close
// steps do, so that the notice returns to them; "guarded" runs the question's handler as the
// windows run theirs. Prints "waiting: <text>" while the notice is up, for the test to end the
// session there; "window: <title>" for every window that goes on the screen and "ran:
// <title>" when that window's own show steps run.
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/termination.h"

#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace {

void say(const char* what, const QString& text)
{
    std::printf("%s: %s\n", what, qPrintable(text));
    std::fflush(stdout);
}

// Prints every window the moment the window system is asked to show it.
class WindowWatch : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWindowType())
            say("window", static_cast<QWindow*>(watched)->title());
        return false;
    }
};

// A window whose show steps say that they run.
class LateWindow : public QDialog
{
public:
    explicit LateWindow(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(QStringLiteral("Janela depois"));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        say("ran", windowTitle());
    }
};

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    if (argc != 2)
        return 2;
    const bool modal = qstrcmp(argv[1], "exec") == 0;
    const bool asks = qstrcmp(argv[1], "question") == 0 || qstrcmp(argv[1], "guarded") == 0;
    platform::Application::setProgramName(QStringLiteral("Programa"));
    app.setQuitOnLastWindowClosed(true);
    platform::closeWindowsOnTermination();
    WindowWatch watch;
    app.installEventFilter(&watch);

    auto* mainWindow = new QWidget;
    mainWindow->setWindowTitle(QStringLiteral("Janela principal"));
    mainWindow->show();
    QTimer notice;
    QObject::connect(&notice, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible()) {
            notice.stop();
            say("waiting", box->text());
        }
    });
    notice.start(20);
    const bool guarded = qstrcmp(argv[1], "guarded") == 0;
    QTimer::singleShot(0, mainWindow, [mainWindow, modal, asks, guarded] {
        const auto handler = [mainWindow, modal, asks] {
            platform::messages::information(QStringLiteral("Aviso antes da janela"),
                                            platform::messages::kValtremonia, mainWindow);
            if (asks) {
                const bool yes = platform::messages::question(QStringLiteral("Deseja apagar o evento?"),
                                                              platform::messages::kValtremonia, mainWindow);
                say("answer", yes ? QStringLiteral("Sim") : QStringLiteral("Não"));
            } else if (modal) {
                LateWindow window(mainWindow);
                window.exec();
            } else {
                (new LateWindow(mainWindow))->show();
            }
        };
        if (guarded)
            platform::guarded(handler, mainWindow);
        else
            handler();
    });
    return platform::runEventLoop(mainWindow);
}
