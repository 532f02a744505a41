// late_window_worker exec|show|question|guarded|guarded-question|guarded-text|inner|close|destructor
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
//
// The handler, run as the windows run theirs, may instead wait at its question
// ("guarded-question") or at a one-line question (platform::askText, "guarded-text"), and then
// print "answer: <answer>" and open the window; or run its notice as a work of its own inside
// its work ("inner", as a handler calls another window's handler), and then print "answer:
// outer work went on" and open the window.
//
// "close": the handler opens a modal window "Janela depois" whose close asks "Deseja fechar a
// janela?", and the window is closed as the window manager closes it; the question is the box
// left up. Before the end, a No keeps the window; once the end is asked the window closes
// without asking, printing "closed: Janela depois" as its close ends, as the main window prints
// "closed: Janela principal" as its close begins. "close-shown": the same window shown and
// left open beside the main window instead, with ten more windows "Janela aberta N" left
// open beside it, each printing "closed: <title>" as its close begins.
//
// "destructor": the handler frees an object whose destructor runs guarded work
// (platform::guardedInDestructor) that shows the notice "Aviso do destrutor", the box left up;
// the handler prints "freed" once the object is gone.
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/termination.h"
#include "platform/textprompt.h"

#include <QCloseEvent>
#include <QDialog>
#include <QInputDialog>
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

// A window whose show steps say that they run, and whose close may ask first.
class LateWindow : public QDialog
{
public:
    explicit LateWindow(QWidget* parent, bool asks = false) : QDialog(parent), m_asks(asks)
    {
        setWindowTitle(QStringLiteral("Janela depois"));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        say("ran", windowTitle());
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (m_asks && !platform::terminationRequested() &&
            !platform::messages::question(QStringLiteral("Deseja fechar a janela?"),
                                          platform::messages::kValtremonia, this)) {
            event->ignore();
            return;
        }
        QDialog::closeEvent(event);
        say("closed", windowTitle());
    }

private:
    bool m_asks;
};

// What a window freed without its closing does in its destructor: guarded work with a box.
struct FreedWithWork
{
    QWidget* parent;
    ~FreedWithWork()
    {
        platform::guardedInDestructor(
            [this] {
                platform::messages::information(QStringLiteral("Aviso do destrutor"),
                                                platform::messages::kValtremonia, parent);
            },
            parent);
    }
};

// Prints "closed: <title>" as a close reaches the main window.
class CloseWatch : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType())
            say("closed", static_cast<QWidget*>(watched)->windowTitle());
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    if (argc != 2)
        return 2;
    const QByteArray mode = argv[1];
    platform::Application::setProgramName(QStringLiteral("Programa"));
    app.setQuitOnLastWindowClosed(true);
    platform::closeWindowsOnTermination();
    WindowWatch watch;
    app.installEventFilter(&watch);

    auto* mainWindow = new QWidget;
    mainWindow->setWindowTitle(QStringLiteral("Janela principal"));
    CloseWatch closes;
    mainWindow->installEventFilter(&closes);
    mainWindow->show();
    // The box left up for the end, and for "close" the window to close first.
    QTimer notice;
    QObject::connect(&notice, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = mode.startsWith("close") ? dynamic_cast<LateWindow*>(w) : nullptr;
            if (!window || !window->isVisible() || window->property("closing").toBool())
                continue;
            window->setProperty("closing", true);
            // As the window manager closes it: the close reaches the window's platform side
            // as an event of its own.
            QCoreApplication::postEvent(window->windowHandle(), new QCloseEvent);
            return;
        }
        QWidget* top = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
            notice.stop();
            say("waiting", box->text());
        } else if (auto* prompt = qobject_cast<QInputDialog*>(top); prompt && prompt->isVisible()) {
            notice.stop();
            say("waiting", prompt->labelText());
        }
    });
    notice.start(20);
    const bool modal = mode == "exec";
    const bool asks = mode == "question" || mode == "guarded";
    const bool guarded = mode != "exec" && mode != "show" && mode != "question";
    QTimer::singleShot(0, mainWindow, [mainWindow, mode, modal, asks, guarded, closes = &closes] {
        const auto notice = [mainWindow] {
            platform::messages::information(QStringLiteral("Aviso antes da janela"),
                                            platform::messages::kValtremonia, mainWindow);
        };
        const auto handler = [mainWindow, mode, modal, asks, notice, closes] {
            if (mode == "guarded-question") {
                const bool yes =
                    platform::messages::question(QStringLiteral("Aviso antes da janela: apagar?"),
                                                 platform::messages::kValtremonia, mainWindow);
                say("answer", yes ? QStringLiteral("Sim") : QStringLiteral("Não"));
            } else if (mode == "guarded-text") {
                const auto text = platform::askText(mainWindow, platform::messages::kValtremonia,
                                                    QStringLiteral("Aviso antes da janela: nome?"),
                                                    QStringLiteral("Bingo"));
                say("answer", text.value_or(QStringLiteral("<nada>")));
            } else if (mode == "inner") {
                platform::guarded(notice, mainWindow);
                say("answer", QStringLiteral("outer work went on"));
            } else if (mode == "close") {
                LateWindow window(mainWindow, true);
                window.exec();
                return;
            } else if (mode == "close-shown") {
                // More windows left open beside the main window, so that an end that closed
                // them in no set order would seldom come to the main window last.
                for (int i = 1; i <= 10; ++i) {
                    auto* open = new QWidget(mainWindow, Qt::Window);
                    open->setWindowTitle(QStringLiteral("Janela aberta %1").arg(i));
                    open->installEventFilter(closes);
                    open->show();
                }
                (new LateWindow(mainWindow, true))->show();
                return;
            } else if (mode == "destructor") {
                delete new FreedWithWork{mainWindow};
                say("freed", QStringLiteral("FreedWithWork"));
                return;
            } else {
                notice();
            }
            if (asks) {
                const bool yes = platform::messages::question(QStringLiteral("Deseja apagar o evento?"),
                                                              platform::messages::kValtremonia, mainWindow);
                say("answer", yes ? QStringLiteral("Sim") : QStringLiteral("Não"));
            } else if (modal || mode.startsWith("guarded-") || mode == "inner") {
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
