// ValtPrint6, the compact print module: started from the folder that the main program's
// transfer writes, it shows the splash window while it creates the data module, its main
// window and the long-lived print forms, then runs until its main window closes.
#include "common/usererror.h"
#include "generation/unt_imp_mod15_a4c1.h"
#include "generation/unt_imp_mod24_a4c1.h"
#include "generation/unt_imp_mod25_a4c1.h"
#include "generation/unt_imp_mod_a4c1.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/programmode.h"
#include "platform/settings.h"
#include "platform/termination.h"
#include "printing/freeprintpreview.h"
#include "printing/unt_form_impr_pos.h"
#include "printing/unt_form_impr_pos10.h"
#include "printing/unt_form_impr_pos15.h"
#include "printing/unt_form_impr_pos24.h"
#include "printing/unt_form_impr_pos25.h"
#include "printmodule/folderguard.h"
#include "printmodule/valtprint.h"
#include "shell/dm_bingo.h"
#include "shell/programlock.h"
#include "shell/tform_splash.h"

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    platform::Application::setProgramName(QStringLiteral("ValtreMonia 6.0 - Módulo Compacto de Impressão"));
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX5"));
    platform::setPrintModule(true);
    app.setQuitOnLastWindowClosed(true);
    platform::closeWindowsOnTermination();

    // A main program folder is not the print module's: it would rename the main program's
    // tables. Nothing is touched there.
    const QString refusal = printmodule::mainProgramFolderRefusal(platform::Application::programFolder());
    if (!refusal.isEmpty()) {
        platform::messages::error(refusal, platform::messages::kValtremonia6);
        return 1;
    }
    // One copy per folder, and only on a folder it can write: a second copy would rename
    // the tables from under the first.
    shell::ProgramLock lock(platform::Application::programFolder());
    try {
        lock.acquire();
    } catch (const common::UserError& e) {
        platform::messages::error(e.text());
        return 1;
    }

    auto* splash = new shell::TForm_splash;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    QObject owner;
    new shell::Tdm(&owner);
    splash->setProgress(10);
    auto* form1 = new printmodule::TForm1;
    splash->setProgress(20);
    new printing::TForm_impr_pos(&owner);
    splash->setProgress(30);
    new printing::TForm_impr_pos15(&owner);
    splash->setProgress(40);
    new printing::TForm_impr_pos24(&owner);
    splash->setProgress(50);
    new printing::TForm_impr_pos25(&owner);
    splash->setProgress(60);
    new printing::TForm_impr_pos10(&owner);
    printing::registerFreePrintHandlers();
    splash->setProgress(70);
    new generation::TFORM_IMP_MOD_A4C1(&owner);
    splash->setProgress(75);
    new generation::TFORM24_IMP_MOD_A4C1(&owner);
    splash->setProgress(80);
    new generation::TFORM25_IMP_MOD_A4C1(&owner);
    splash->setProgress(90);
    new generation::TFORM15_IMP_MOD_A4C1(&owner);
    splash->setProgress(100);
    delete splash;

    form1->setAttribute(Qt::WA_DeleteOnClose);
    form1->show();
    return app.exec();
}
