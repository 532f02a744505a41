// session_end_worker <program folder> <settings folder> generate|codes|round|recorded|start
//
// The main program as its main builds it (the folder's lock, the data module, the main
// window, the handling of the end of a session), driven as the user drives it: the
// generation window opened from the main window, then a generation of 900,000 cards of
// the first chance ("generate") or the security-code pass over the cards without a code
// ("codes"), the notice and the question before the pass answered on their own boxes; or
// the conference window, a round started (its question and notice answered) and ball 10
// called ("round"), or balls 7, 12 and 33 called and F10 pressed, the recorded rounds'
// window left up ("recorded"). Prints "running" once the run has begun or the balls are in
// (and that window is up), so that a test can end the session there; every other message
// box is a real box that waits.
// With "start" the session ends as the main window is about to show: the request to stop
// is already waiting when the window's show steps (the splash over the card bank's check)
// run.
#include "common/usererror.h"
#include "draw/unt_conf_gravada.h"
#include "draw/unt_conferencia.h"
#include "generation/unt_gerar_imp.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/termination.h"
#include "shell/dm_bingo.h"
#include "shell/mainwindow/proj_bingo.h"
#include "shell/programlock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    if (argc != 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString mode = QString::fromLocal8Bit(argv[3]);
    const bool codes = mode == QLatin1String("codes");
    const bool recorded = mode == QLatin1String("recorded");
    const bool round = mode == QLatin1String("round") || recorded;
    const bool start = mode == QLatin1String("start");
    platform::Application::setProgramName(QStringLiteral("ValtreMonia 6.0"));
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX6"));
    platform::Settings::setStorageFolder(QString::fromLocal8Bit(argv[2]));
    platform::Application::setProgramFolder(folder);
    app.setQuitOnLastWindowClosed(true);
    platform::closeWindowsOnTermination();
    shell::ProgramLock lock(folder);
    try {
        lock.acquire();
    } catch (const common::UserError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }

    QObject owner;
    new shell::Tdm(&owner);
    auto* form1 = new shell::TForm1;
    if (start) {
        std::raise(SIGTERM);
        form1->show();
        return platform::runEventLoop(form1);
    }
    form1->show();

    // The user's steps, each taken when its window is up.
    bool started = false;
    bool told = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            // The notice of the cards without a code, before the window opens, is read and
            // closed; the pass's question is answered Yes; any other box waits.
            if (!started && !box->buttons().isEmpty())
                box->buttons().constFirst()->click();
            else if (box->text().startsWith(QStringLiteral("Deseja criar QrCodes")))
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == QStringLiteral("&Sim"))
                        b->click();
            return;
        }
        auto* window = qobject_cast<generation::TForm_gerar_imp*>(top);
        if (!window)
            return;
        // The code pass of the fixture's bank lasts well under a second: it is told running
        // once its gauge shows cards done, so that the end of the session finds it under way.
        if (window->isRunning() && !told && (!codes || window->prog_g->value() > 0)) {
            told = true;
            std::printf("running\n");
            std::fflush(stdout);
        }
        if (started)
            return;
        started = true;
        if (codes) {
            window->showSecurityCodeButtons();
            QTimer::singleShot(0, window->BTN_GerarQRC, &QAbstractButton::click);
            return;
        }
        window->RadioButton1->click();
        window->Edit2->setText(QStringLiteral("900000"));
        QTimer::singleShot(0, window->bt_gerar, &QAbstractButton::click);
    });
    bool ballCalled = false;
    const QList<int> balls = recorded ? QList<int>{7, 12, 33} : QList<int>{10};
    int called = 0;
    QTimer roundUser;
    QObject::connect(&roundUser, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (recorded && !told && qobject_cast<draw::TForm_CONF_GRAVADA*>(top)) {
            told = true;
            std::printf("running\n");
            std::fflush(stdout);
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            // The question that starts the round is answered Yes, its notice read.
            if (!started || ballCalled)
                return;
            for (QAbstractButton* b : box->buttons())
                if (box->buttons().size() == 1 || b->text() == QStringLiteral("&Sim"))
                    b->click();
            return;
        }
        auto* window = qobject_cast<draw::TForm_conferencia*>(top);
        if (!window)
            return;
        if (!started) {
            started = true;
            window->RDB_C1->setChecked(true);
            window->RDB_COND2->click();
            QTimer::singleShot(0, window->bitbtn15, &QAbstractButton::click);
        } else if (!ballCalled && window->bitbtn15->text() == QLatin1String("ZERAR") &&
                   window->LBL_TOTALPEDRAS_CHAM->text() == QString::number(called)) {
            window->Txt_pedra->setText(QString::number(balls.at(called++)));
            ballCalled = called == balls.size();
            window->Txt_pedra->setFocus();
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(window->Txt_pedra, &key);
            }
        } else if (ballCalled && !told && window->LBL_TOTALPEDRAS_CHAM->text() == QString::number(called)) {
            if (recorded) {
                QTimer::singleShot(0, window, [window] {
                    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                        QKeyEvent key(type, Qt::Key_F10, Qt::NoModifier);
                        QCoreApplication::sendEvent(window, &key);
                    }
                });
                ballCalled = false;
                called = -1; // nothing more to call
                return;
            }
            told = true;
            std::printf("running\n");
            std::fflush(stdout);
        }
    });
    if (round) {
        roundUser.start(20);
        QTimer::singleShot(
            0, form1, [form1] { platform::guarded([form1] { form1->TForm1_img_confeClick(); }, form1); });
    } else {
        user.start(20);
        QTimer::singleShot(
            0, form1, [form1] { platform::guarded([form1] { form1->TForm1_img_gerarClick(); }, form1); });
    }
    return platform::runEventLoop(form1);
}
