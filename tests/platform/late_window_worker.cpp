// late_window_worker exec|show
//
// A program built as the programs are (the application object, the handling of the end of a
// session, a main window run by the main loop) whose one handler shows a notice and then,
// once the notice is answered, opens a window: modal by exec() ("exec") or shown and left
// open ("show"). Prints "waiting: <text>" while the notice is up, for the test to end the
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
    QTimer::singleShot(0, mainWindow, [mainWindow, modal] {
        platform::guarded(
            [mainWindow, modal] {
                platform::messages::information(QStringLiteral("Aviso antes da janela"),
                                                platform::messages::kValtremonia, mainWindow);
                if (modal) {
                    LateWindow window(mainWindow);
                    window.exec();
                } else {
                    (new LateWindow(mainWindow))->show();
                }
            },
            mainWindow);
    });
    return platform::runEventLoop(mainWindow);
}
