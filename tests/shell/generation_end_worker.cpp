// generation_end_worker <program folder> <settings folder> restore|backup|close|run|stop|ask
//                       <backup folder> [<box>]
//
// The main program as its main builds it (the folder's lock, the data module, the main
// window that its loop frees, the handling of the end of a session), driven as
// the user drives it: GERAR, "Recriar Nova Numeração das Cartelas", INICIAR A RECRIAÇÃO,
// every box of the recreation answered Sim or OK; then either F12 on the generation window
// with its question answered Sim and its notice OK ("restore"), or the recreation panel
// closed, its notice read, the backup question answered Sim, the backup made into
// <backup folder> and the backup window closed ("backup"), or the generation window closed
// as the window manager closes it, its backup notice read and the backup made ("close",
// with one card prepared before the recreation, as the window asks before it closes).
// Each ends the program. Each box is printed as "box: <text>" as it is answered.
//
// "run" and "stop" act once the recreation's gauge has moved in chance 2, while the run goes
// on: "run" prints "waiting: a recriação em andamento na Chance 2" and goes on only once the
// session's end has been asked for (the test's SIGTERM), so that it lands in the run; "stop"
// clicks the panel's close there, answers every box that follows Sim or OK (making a backup
// when one is asked for), and once the run has ended and the panel is closed prints
// "waiting: o painel da recriação fechado" for the test to end the session.
//
// "ask" closes the generation window there as the window manager closes it: its question
// whether to stop the recreation is the box to leave up (given as <box>).
//
// With <box>, the box whose text begins so is left unanswered, printed as "waiting: <text>",
// for the test to end the session while it is up.
//
// Built with VALT_PRINT_MODULE, it is the print module as its main builds it, on a folder
// the transfer wrote, where "restore" is the one way (the print module keeps no backup).
// The two programs' main windows are different classes of one name: one executable each.
#include "common/usererror.h"
#include "generation/recreationpanel.h"
#include "generation/unt_gerar_imp.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/termination.h"
#include "shell/dm_bingo.h"
#include "shell/events/unt_backrest.h"
#include "shell/programlock.h"
#ifdef VALT_PRINT_MODULE
#include "platform/programmode.h"
#include "printmodule/sharedwindows.h"
#include "printmodule/startup.h"
#include "printmodule/valtprint.h"
#else
#include "shell/mainwindow/proj_bingo.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// The end of the session, seen by this worker as well as by the program's own handler.
volatile std::sig_atomic_t g_sessionEnded = 0;
struct sigaction g_programAction = {};

void onSessionEnd(int signal)
{
    g_sessionEnded = 1;
    if (g_programAction.sa_handler != SIG_DFL && g_programAction.sa_handler != SIG_IGN)
        g_programAction.sa_handler(signal);
}

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    if (argc != 5 && argc != 6)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString mode = QString::fromLocal8Bit(argv[3]);
    const QString backupFolder = QString::fromLocal8Bit(argv[4]);
    const QString waitAt = argc == 6 ? QString::fromLocal8Bit(argv[5]) : QString();
#ifdef VALT_PRINT_MODULE
    platform::Application::setProgramName(QStringLiteral("ValtreMonia 6.0 - Módulo Compacto de Impressão"));
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX5"));
    platform::setPrintModule(true);
    const QString programName = QStringLiteral("ValtPrint6");
#else
    platform::Application::setProgramName(QStringLiteral("ValtreMonia 6.0"));
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX6"));
    const QString programName = QStringLiteral("Valtremonia");
#endif
    platform::Settings::setStorageFolder(QString::fromLocal8Bit(argv[2]));
    platform::Application::setProgramFolder(folder);
    app.setQuitOnLastWindowClosed(true);
    platform::closeWindowsOnTermination();
    {
        struct sigaction action = {};
        action.sa_handler = onSessionEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, &g_programAction);
    }
#ifdef VALT_PRINT_MODULE
    printmodule::connectSharedWindows();
#endif
    shell::ProgramLock lock(folder, programName);
    try {
        lock.acquire();
    } catch (const common::UserError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }

    QObject owner;
#ifdef VALT_PRINT_MODULE
    auto* form1 = printmodule::createForms(owner, [](int) {});
#else
    new shell::Tdm(&owner);
    auto* form1 = new shell::TForm1;
#endif
    form1->show();

    // The user's steps, each taken once, when its window is the one on top.
    // The window refuses to close on an event that has no card prepared (75x20): for
    // "close", one card is prepared first, as the user would.
    bool prepared = mode != QLatin1String("close");
    bool panelOpened = false;
    bool recreationStarted = false;
    bool leaving = false;
    bool backupStarted = false;
    bool backupClosed = false;
    // The recreation's last notice read: the run's handler has shown every box it shows.
    bool runNoticesRead = false;
    // "run" and "stop": the recreation's gauge watched, the step taken in chance 2's run,
    // and the closed panel told.
    bool gaugeWatched = false;
    bool actedInTheRun = false;
    bool panelClosedSaid = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            if (!box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            const QString text = box->text().simplified();
            if (!waitAt.isEmpty() && text.startsWith(waitAt)) {
                std::printf("waiting: %s\n", qPrintable(text));
                std::fflush(stdout);
                return;
            }
            std::printf("box: %s\n", qPrintable(text));
            std::fflush(stdout);
            if (text.startsWith(QStringLiteral("O sistema identificou cartelas criadas")))
                runNoticesRead = true;
            QAbstractButton* answer = box->buttons().value(0);
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("&Sim"))
                    answer = b;
            if (answer)
                QTimer::singleShot(0, answer, &QAbstractButton::click);
            return;
        }
        if (auto* backup = qobject_cast<shell::events::TForm_backRest*>(top)) {
            if (!backupStarted) {
                backupStarted = true;
                backup->setDestinationFolder(backupFolder);
                QTimer::singleShot(0, backup->ui->BitBtn3, &QAbstractButton::click);
            } else if (!backupClosed && backup->ui->BitBtn3->isEnabled() &&
                       QFile::exists(QDir(backupFolder).filePath(QStringLiteral("BackupBingo6.zip")))) {
                backupClosed = true;
                QTimer::singleShot(0, backup, &QWidget::close);
            }
            return;
        }
        auto* window = qobject_cast<generation::TForm_gerar_imp*>(top);
        if (window && !gaugeWatched &&
            (mode == QLatin1String("run") || mode == QLatin1String("stop") || mode == QLatin1String("ask"))) {
            gaugeWatched = true;
            QObject::connect(window->prog_g2, &QProgressBar::valueChanged, window, [&, window](int value) {
                if (actedInTheRun || value <= 0 ||
                    window->recriar->LBL_CHANCE->text() != QLatin1String("Chance 2"))
                    return;
                actedInTheRun = true;
                if (mode == QLatin1String("ask")) {
                    // As the window manager closes it: the close reaches the window's platform side
                    // as an event of its own, from the events the run lets through next.
                    QCoreApplication::postEvent(window->windowHandle(), new QCloseEvent);
                    return;
                }
                if (mode == QLatin1String("stop")) {
                    // The click reaches the panel from the events the run lets through next.
                    QTimer::singleShot(0, window->recriar->Image7, &QAbstractButton::click);
                    return;
                }
                // The run waits here for the session's end, whichever thread the system hands
                // the signal to; the program's own handling of it goes on as the run does.
                std::printf("waiting: a recriação em andamento na Chance 2\n");
                std::fflush(stdout);
                while (g_sessionEnded == 0)
                    ::usleep(1000);
            });
        }
        if (!window || window->isRunning())
            return;
        if (mode == QLatin1String("stop") && actedInTheRun && !window->Panel_recriar->isVisible()) {
            if (!panelClosedSaid) {
                panelClosedSaid = true;
                std::printf("waiting: o painel da recriação fechado\n");
                std::fflush(stdout);
            }
            return;
        }
        if (!prepared) {
            prepared = true;
            window->Edit7->setText(QStringLiteral("1"));
            QTimer::singleShot(0, window->Btn_preparar, &QAbstractButton::click);
        } else if (!panelOpened) {
            panelOpened = true;
            QTimer::singleShot(0, window->BTN_RECRIAR, &QAbstractButton::click);
        } else if (!recreationStarted && window->Panel_recriar->isVisible()) {
            recreationStarted = true;
            QTimer::singleShot(0, window->recriar->BitBtn1, &QAbstractButton::click);
        } else if (!leaving && window->bankRecreated() && runNoticesRead) {
            leaving = true;
            if (mode == QLatin1String("restore")) {
                QTimer::singleShot(0, window, [window] {
                    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                        QKeyEvent key(type, Qt::Key_F12, Qt::NoModifier);
                        QCoreApplication::sendEvent(window, &key);
                    }
                });
            } else if (mode == QLatin1String("close")) {
                // As the window manager closes it: the close reaches the window's platform side.
                QTimer::singleShot(0, window, [window] { window->windowHandle()->close(); });
            } else {
                QTimer::singleShot(0, window->recriar->Image7, &QAbstractButton::click);
            }
        }
    });
    user.start(20);
    QTimer::singleShot(0, form1,
                       [form1] { platform::guarded([form1] { form1->TForm1_img_gerarClick(); }, form1); });
    return platform::runEventLoop(form1);
}
