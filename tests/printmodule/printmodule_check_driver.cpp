// The print module's side of scripts/printmodule-check: not a test of its own.
//
//   printmodule_check_driver transfer <program folder> <place> <model> <prepared> [validated...]
//     gives the event of an installed program folder cards, codes, a prepared total and a
//     raffle picture, writes the print module's folder under <place> with the main
//     program's transfer and prints the folder's path.
//   printmodule_check_driver look <transfer folder>
//     starts the print module on the folder as ValtPrint6 does (splash and the same
//     start-up) and opens its windows one after the other: splash, main window, event
//     registration, generation window, designer, raffle, ticket, about. For each it prints
//     "SHOWN <step>|<caption>|<x>|<y>|<width>|<height>|<maximizada or normal>" and waits for a line on its
//     input (the script takes a screenshot meanwhile); then it closes the window and at the end the main
//     window through its close picture, and prints "END".
#include "common/usererror.h"
#include "generation/unt_gerar_imp.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/programmode.h"
#include "platform/settings.h"
#include "printmodule/folderguard.h"
#include "printmodule/sharedwindows.h"
#include "printmodule/startup.h"
#include "printmodule/valtprint.h"
#include "shell/programlock.h"
#include "shell/tform_splash.h"
#include "transfersource.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void settle(int ms)
{
    QDeadlineTimer until(ms);
    while (!until.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Tells the script what is on the screen and waits for its word.
void report(const QString& step, QWidget* w)
{
    settle(1500);
    const QRect g = w->frameGeometry();
    std::printf("SHOWN %s|%s|%d|%d|%d|%d|%s\n", qPrintable(step), w->windowTitle().toUtf8().constData(),
                g.x(), g.y(), g.width(), g.height(), w->isMaximized() ? "maximizada" : "normal");
    std::fflush(stdout);
    std::string word;
    std::getline(std::cin, word);
}

void closeWindow(QWidget* w)
{
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
    else
        w->close();
}

// Once a modal window other than `below` is up: reports it as `step`, runs `inside` (which
// may open the next window over it) and closes it.
void whenShown(const QString& step, QWidget* below, std::function<void(QWidget*)> inside = {})
{
    auto* poll = new QTimer;
    poll->setInterval(100);
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == below || !w->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        report(step, w);
        if (inside)
            inside(w);
        closeWindow(w);
    });
    poll->start();
}

int transfer(const QStringList& args)
{
    if (args.size() < 6)
        return 2;
    testsupport::TransferredEvent event;
    event.model = args[4].toInt();
    event.prepared = args[5].toInt();
    for (int i = 6; i < args.size(); ++i)
        event.validated << args[i].toInt();
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX6"));
    try {
        std::printf("%s\n", qPrintable(testsupport::writeTransferFolder(args[2], args[3], event)));
    } catch (const common::UserError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 0;
}

int look(platform::Application& app, const QString& folder)
{
    // As ValtPrint6's own start-up, on the folder given.
    platform::Application::setProgramFolder(folder);
    platform::Application::setProgramName(QStringLiteral("ValtreMonia 6.0 - Módulo Compacto de Impressão"));
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX5"));
    platform::setPrintModule(true);
    app.setQuitOnLastWindowClosed(true);
    printmodule::connectSharedWindows();
    const QString refusal = printmodule::mainProgramFolderRefusal(folder);
    if (!refusal.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(refusal));
        return 1;
    }
    shell::ProgramLock lock(folder, QStringLiteral("ValtPrint6"));
    try {
        lock.acquire();
    } catch (const common::UserError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }

    auto* splash = new shell::TForm_splash;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();
    QObject owner;
    auto* form1 = printmodule::createForms(owner, [splash](int value) {
        splash->setProgress(value);
        if (value == 50)
            report(QStringLiteral("splash"), splash);
    });
    form1->setAttribute(Qt::WA_DeleteOnClose);
    splash->handOverTo(form1);

    QTimer::singleShot(0, form1, [form1] {
        report(QStringLiteral("main"), form1);
        whenShown(QStringLiteral("registration"), nullptr);
        form1->TForm1_img_cadastroClick();
        whenShown(QStringLiteral("generation"), nullptr, [](QWidget* w) {
            auto* g = qobject_cast<generation::TForm_gerar_imp*>(w);
            if (!g)
                return;
            // The designer of a traditional A4 page, as the user picks it.
            g->CMB_TIPO->setCurrentIndex(0);
            g->CMB_TIPOSelect();
            g->Cmb_formato->setCurrentIndex(0);
            g->Cmb_formatoCloseUp();
            g->CMB_DISPOSICAO->setCurrentIndex(0);
            whenShown(QStringLiteral("designer"), w);
            g->BTN_PERSONClick();
        });
        form1->TForm1_img_gerarClick();
        whenShown(QStringLiteral("raffle"), nullptr);
        form1->TForm1_img_rifaClick();
        whenShown(QStringLiteral("ticket"), nullptr);
        form1->TForm1_img_ingressoClick();
        whenShown(QStringLiteral("about"), nullptr);
        form1->Sobre1->trigger();
        form1->TForm1_IMG_FECHARClick();
    });
    const int code = app.exec();
    std::printf("END\n");
    std::fflush(stdout);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QLatin1String("transfer"))
        return transfer(args);
    if (args.value(1) == QLatin1String("look") && args.size() == 3)
        return look(app, args[2]);
    std::fprintf(stderr, "uso: printmodule_check_driver transfer|look ...\n");
    return 2;
}
