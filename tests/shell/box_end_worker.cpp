// box_end_worker <program folder> <settings folder> codes|raffles|registration|restore|login|
//                edit|draw|reset|users|list|quina|note|linked|replay|question|drawn
//                <archive folder> <box>
//
// The main program as its main builds it (the folder's lock, the data module, the main
// window that its loop frees, the transfer window of the raffles' F5, the handling of the end
// of a session), driven as the user drives it to a box that a handler shows on its way and
// then goes on past: GERAR / IMPRIMIR on a bank whose cards lack their security codes
// ("codes": the notice before the generation window opens), F5 in the raffle window
// ("raffles": the notice before the transfer window opens), CADASTRO DO BINGO with the place
// typed and GRAVAR DADOS ("registration": the notice after the save), or the restore of the
// archive of <archive folder>, its question answered Sim ("restore": the notice after the
// files are in place). Or nothing at all ("login"): the main window's show steps, the login
// gate's warning on a folder whose login is on without a user.
//
// Or driven to a window that refuses an ordinary close: CADASTRO DO BINGO with the place
// typed and not saved ("edit"); SORTEIO with one ball drawn ("draw"), then ZERAR SORTEIO
// ("reset", its question left up); USUÁRIOS with Novo and a name typed ("users"); RIFAS
// with block 0 to 9,999, a list of repeated numbers holding 1234 and not written to a file
// ("list"); the conference with a round started and quina play on, balls called in order
// until the quina window shows ("quina"); the notes with a line typed while another
// connection holds their table for writing, so that their save on the way out fails
// ("note"). Once there it prints "waiting: <box>".
//
// Or SORTEIO with "Fazer Conferência" ticked, the conference set (Conferir Única/Dupla/Tripla,
// Todas Cartelas, INICIAR, Sim) and closed, then "Sortear Pedra" ("linked"): the box left up
// is the one the conference shows as the draw starts its round on that first ball. Or the
// conference, F10, the last recorded round selected and "Reativar" answered Sim ("replay"):
// the box left up is the one the conference shows as the round starts again, before its
// balls are replayed.
//
// Or the conference with a round started (Conferir só Chance Única, Todas Cartelas, INICIAR,
// Sim) and the balls 7 and 12 typed, then closed as the window manager closes it, its error
// read ("question"): the box left up is its question whether to stop the round and leave. Or
// SORTEIO linked to its conference as in "linked", two balls drawn, then the draw window
// closed as the window manager closes it ("drawn"): the box left up is its warning that a draw
// is under way.
//
// The box whose text begins with <box> is left unanswered, printed as "waiting: <text>", for
// the test to end the session while it is up; every other box is answered (Sim, or its one
// button) and printed as "box: <text>". Every window that goes on the screen is printed as
// "window: <title>" when it does.
//
// Built with VALT_PRINT_MODULE, it is the print module as its main builds it, on a folder
// the transfer wrote, where "registration" and "edit" are the ways.
#include "common/usererror.h"
#include "data/busytimeout.h"
#include "data/database.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/termination.h"
#include "raffles/unt_Rifa.h"
#include "shell/dm_bingo.h"
#include "shell/programlock.h"
#include "shell/unt_cadastro.h"
#ifdef VALT_PRINT_MODULE
#include "platform/programmode.h"
#include "printmodule/sharedwindows.h"
#include "printmodule/startup.h"
#include "printmodule/valtprint.h"
#else
#include "draw/unt_conf_gravada.h"
#include "draw/unt_conferencia.h"
#include "draw/unt_mostrarquina.h"
#include "draw/unt_sorteio.h"
#include "sales/transfer/unt_moduloImpressao.h"
#include "shell/events/unt_backrest.h"
#include "shell/login/unt_cadlogin.h"
#include "shell/mainwindow/proj_bingo.h"
#include "shell/notes/notestore.h"
#include "shell/notes/unt_anota.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace {

void say(const char* what, const QString& text)
{
    std::printf("%s: %s\n", what, qPrintable(text.simplified()));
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

void press(QWidget* target, Qt::Key key, const QString& text = QString())
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &event);
    }
}

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    if (argc != 6)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString mode = QString::fromLocal8Bit(argv[3]);
    const QString archiveFolder = QString::fromLocal8Bit(argv[4]);
    const QString waitAt = QString::fromLocal8Bit(argv[5]);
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
#ifdef VALT_PRINT_MODULE
    printmodule::connectSharedWindows();
#else
    raffles::TForm_rifa::setTransferWindowOpener(&sales::openTransferWindow);
#endif
    shell::ProgramLock lock(folder, programName);
    try {
        lock.acquire();
    } catch (const common::UserError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    WindowWatch watch;
    app.installEventFilter(&watch);

    // A table held by another connection fails its writes soon.
    if (mode == QLatin1String("note"))
        data::setBusyTimeoutMs(100);
    QObject owner;
#ifdef VALT_PRINT_MODULE
    auto* form1 = printmodule::createForms(owner, [](int) {});
#else
    new shell::Tdm(&owner);
    auto* form1 = new shell::TForm1;
#endif

    // The user's steps, each taken once, when its window is the one on top.
    bool stepped = false;
    // Whether a box beginning with <box> is the one to leave up yet.
    bool armed =
        mode != QLatin1String("linked") && mode != QLatin1String("replay") && mode != QLatin1String("drawn");
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(top)) {
            if (!box->isVisible() || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            if (armed && box->text().simplified().startsWith(waitAt)) {
                say("waiting", box->text());
                return;
            }
            say("box", box->text());
            QAbstractButton* answer = box->buttons().value(0);
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("&Sim"))
                    answer = b;
            if (answer)
                QTimer::singleShot(0, answer, &QAbstractButton::click);
            return;
        }
        if (stepped || !top)
            return;
        if (auto* raffles = qobject_cast<raffles::TForm_rifa*>(top);
            raffles && mode == QLatin1String("raffles")) {
            stepped = true;
            QTimer::singleShot(0, raffles, [raffles] { press(raffles, Qt::Key_F5); });
        } else if (auto* registration = qobject_cast<shell::TForm_cadastro*>(top)) {
            stepped = true;
            registration->DBEdit3->setFocus();
            press(registration->DBEdit3, Qt::Key_X, QStringLiteral("X"));
            if (mode == QLatin1String("edit"))
                say("waiting", waitAt);
            else
                QTimer::singleShot(0, registration->BTN_GRAVARDADOS, &QAbstractButton::click);
        }
#ifndef VALT_PRINT_MODULE
        else if (auto* backup = qobject_cast<shell::events::TForm_backRest*>(top)) {
            stepped = true;
            backup->setRestoreFolder(archiveFolder);
            if (backup->ui->Files_rest->count() > 0)
                backup->ui->Files_rest->item(0)->setSelected(true);
            QTimer::singleShot(0, backup->ui->BitBtn5, &QAbstractButton::click);
        }
#endif
    });
    user.start(20);
#ifndef VALT_PRINT_MODULE
    // The steps to a window that refuses an ordinary close, each taken when its window is on
    // top and no box is up; once there, nothing more is done.
    int phase = 0;
    int balls = 0;
    QTimer refusing;
    QObject::connect(&refusing, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (!top || qobject_cast<QMessageBox*>(top) || phase < 0)
            return;
        const auto there = [&] {
            phase = -1;
            say("waiting", waitAt);
        };
        const auto type = [](QWidget* target, const QString& text) {
            target->setFocus();
            for (const QChar c : text)
                press(target, Qt::Key(c.toUpper().unicode()), QString(c));
        };
        // As the window manager closes a window: the close reaches its platform side as an
        // event of its own.
        const auto closeAsTheWindowManager = [](QWidget* window) {
            QCoreApplication::postEvent(window->windowHandle(), new QCloseEvent);
        };
        if (auto* drawing = qobject_cast<draw::TForm_sorteio*>(top);
            drawing && (mode == QLatin1String("linked") || mode == QLatin1String("drawn"))) {
            if (phase == 0) {
                phase = 1;
                QTimer::singleShot(0, drawing->Chk_Conferencia, &QAbstractButton::click);
            } else if (phase == 2 && drawing->conferencia() && mode == QLatin1String("linked")) {
                phase = -1;
                armed = true;
                QTimer::singleShot(0, drawing->Image1, &QAbstractButton::click);
            } else if (phase == 2 && drawing->conferencia() && drawing->SorteioOcupado == 0 &&
                       drawing->ListBox1->count() == balls) {
                // The balls one at a time, each once the last has shown.
                if (balls < 2) {
                    ++balls;
                    QTimer::singleShot(0, drawing->Image1, &QAbstractButton::click);
                } else {
                    phase = -1;
                    armed = true;
                    closeAsTheWindowManager(drawing);
                }
            }
        } else if (auto* drawing = qobject_cast<draw::TForm_sorteio*>(top)) {
            if (phase == 0) {
                phase = 1;
                QTimer::singleShot(0, drawing->Image1, &QAbstractButton::click);
            } else if (drawing->ListBox1->count() == 1 && drawing->SorteioOcupado == 0) {
                if (mode == QLatin1String("reset")) {
                    phase = -1;
                    QTimer::singleShot(0, drawing->Img_zerarSorteio, &QAbstractButton::click);
                } else {
                    there();
                }
            }
        } else if (auto* users = qobject_cast<shell::TForm_CadLogin*>(top)) {
            users->btn_novo->click();
            type(users->DBEdit1, QStringLiteral("ANA"));
            there();
        } else if (auto* raffles = qobject_cast<raffles::TForm_rifa*>(top);
                   raffles && mode == QLatin1String("list")) {
            raffles->ComboBox1->setCurrentIndex(raffles->ComboBox1->findText(QStringLiteral("DE 0 À 9.999")));
            raffles->ComboBox1Select();
            raffles->ComboBox2->setCurrentIndex(raffles->ComboBox2->findText(
                QStringLiteral("IMPRIMIR TODOS OS BILHETES, IREI REPETIR ALGUNS")));
            raffles->ComboBox2Select();
            type(raffles->Ed_pedra_inc, QStringLiteral("1234"));
            raffles->BTN_INCLURPEDRA->click();
            if (raffles->repeatedList().count() == 1)
                there();
            else
                phase = -1;
        } else if (auto* round = qobject_cast<draw::TForm_conferencia*>(top);
                   round && mode == QLatin1String("replay")) {
            if (phase == 0) {
                phase = 1;
                QTimer::singleShot(0, round, [round] { press(round, Qt::Key_F10); });
            }
        } else if (auto* recorded = qobject_cast<draw::TForm_CONF_GRAVADA*>(top);
                   recorded && mode == QLatin1String("replay")) {
            if (phase == 1) {
                phase = -1;
                armed = true;
                recorded->selectRow(recorded->rowCount() - 1);
                QTimer::singleShot(0, recorded->BitBtn2, &QAbstractButton::click);
            }
        } else if (auto* round = qobject_cast<draw::TForm_conferencia*>(top);
                   round && mode == QLatin1String("question")) {
            if (phase == 0) {
                phase = 1;
                round->RDB_C1->setChecked(true);
                round->RDB_COND2->click();
                QTimer::singleShot(0, round->bitbtn15, &QAbstractButton::click);
            } else if (phase == 1 && round->bitbtn15->text() == QLatin1String("ZERAR") &&
                       round->LBL_TOTALPEDRAS_CHAM->text().toInt() == balls) {
                if (balls < 2) {
                    round->Txt_pedra->setText(QString::number(++balls == 1 ? 7 : 12));
                    QTimer::singleShot(0, round->Txt_pedra, [round] {
                        round->Txt_pedra->setFocus();
                        press(round->Txt_pedra, Qt::Key_Return);
                    });
                } else {
                    phase = -1;
                    closeAsTheWindowManager(round);
                }
            }
        } else if (auto* round = qobject_cast<draw::TForm_conferencia*>(top);
                   round && (mode == QLatin1String("linked") || mode == QLatin1String("drawn"))) {
            // INICIAR here only marks the type: the draw starts the round on its first ball.
            if (phase == 1) {
                phase = 3;
                round->RDB_C3->setChecked(true);
                round->RDB_COND2->click();
                QTimer::singleShot(0, round, [round, &phase] {
                    round->bitbtn15->click();
                    phase = 4;
                });
            } else if (phase == 4) {
                phase = 2;
                QTimer::singleShot(0, round, &QWidget::close);
            }
        } else if (auto* round = qobject_cast<draw::TForm_conferencia*>(top)) {
            if (phase == 0) {
                phase = 1;
                round->RDB_C1->setChecked(true);
                round->check_quina->setChecked(true);
                round->RDB_COND2->click();
                QTimer::singleShot(0, round->bitbtn15, &QAbstractButton::click);
            } else if (round->bitbtn15->text() == QLatin1String("ZERAR") && balls < 75 &&
                       round->LBL_TOTALPEDRAS_CHAM->text().toInt() == balls) {
                // The balls in order, one at a time, until the quina window shows.
                round->Txt_pedra->setText(QString::number(++balls));
                QTimer::singleShot(0, round->Txt_pedra, [round] {
                    round->Txt_pedra->setFocus();
                    press(round->Txt_pedra, Qt::Key_Return);
                });
            }
        } else if (qobject_cast<draw::TForm_mostrarquina*>(top)) {
            there();
        } else if (auto* notes = qobject_cast<shell::TForm_anota*>(top)) {
            type(notes->DB_RICH, QStringLiteral("Rever"));
            // Another connection holds the notes' table for writing: their save fails.
            QSqlDatabase holder =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            holder.setDatabaseName(shell::dm->Database2->filePath(shell::kNotesFile));
            if (holder.open())
                QSqlQuery(holder).exec(QStringLiteral("BEGIN IMMEDIATE"));
            there();
        }
    });
    refusing.start(20);
#endif
    // The main window's show steps run the login gate, whose boxes the user's steps answer.
    form1->show();
    QTimer::singleShot(0, form1, [form1, mode] {
        platform::guarded(
            [form1, mode] {
                if (mode == QLatin1String("codes"))
                    form1->TForm1_img_gerarClick();
                else if (mode == QLatin1String("raffles"))
                    form1->TForm1_img_rifaClick();
                else if (mode == QLatin1String("registration") || mode == QLatin1String("edit"))
                    form1->TForm1_img_cadastroClick();
#ifndef VALT_PRINT_MODULE
                else if (mode == QLatin1String("restore"))
                    form1->TForm1_EfetuarRestauraoViacpiaSeguro1Click();
                else if (mode == QLatin1String("draw") || mode == QLatin1String("reset") ||
                         mode == QLatin1String("linked") || mode == QLatin1String("drawn"))
                    form1->TForm1_img_sorteioClick();
                else if (mode == QLatin1String("users"))
                    form1->TForm1_img_loginClick();
                else if (mode == QLatin1String("list"))
                    form1->TForm1_img_rifaClick();
                else if (mode == QLatin1String("quina") || mode == QLatin1String("replay") ||
                         mode == QLatin1String("question"))
                    form1->TForm1_img_confeClick();
                else if (mode == QLatin1String("note"))
                    form1->TForm1_img_anotaClick();
#endif
            },
            form1);
    });
    return platform::runEventLoop(form1);
}
