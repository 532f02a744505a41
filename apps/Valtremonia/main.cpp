// Valtremonia, the main program: shows the splash window while it creates the data module,
// the main window and the long-lived print forms, then runs until the main window closes.
#include "common/usererror.h"
#include "designer/unt_pos.h"
#include "generation/unt_imp_mod15_a4c1.h"
#include "generation/unt_imp_mod24_a4c1.h"
#include "generation/unt_imp_mod25_a4c1.h"
#include "generation/unt_imp_mod_a4c1.h"
#include "platform/application.h"
#include "platform/durablefile.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/termination.h"
#include "printing/freeprintpreview.h"
#include "printing/unt_form_impr_pos.h"
#include "printing/unt_form_impr_pos10.h"
#include "printing/unt_form_impr_pos15.h"
#include "printing/unt_form_impr_pos24.h"
#include "printing/unt_form_impr_pos25.h"
#include "raffles/unt_Rifa.h"
#include "sales/exchange/unt_importar.h"
#include "sales/labels/Unt_Form_etiq.h"
#include "sales/transfer/unt_moduloImpressao.h"
#include "sales/validation/unt_validar.h"
#include "shell/dm_bingo.h"
#include "shell/mainwindow/proj_bingo.h"
#include "shell/programlock.h"
#include "shell/tform_splash.h"

int main(int argc, char** argv)
{
    // A write past a file-size limit is refused and told, instead of ending the program.
    platform::failWritesPastTheSizeLimit();
    platform::Application app(argc, argv);
    platform::Application::setProgramName(QStringLiteral("ValtreMonia 6.0"));
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX6"));
    app.setQuitOnLastWindowClosed(true);
    // A session that ends (logout, shutdown) closes the main window as the user would, so
    // its closing steps give the tables their at-rest names.
    platform::closeWindowsOnTermination();

    // One copy of the program per program folder, and only on a folder it can write: a
    // second copy would rename the tables from under the first. Nothing is renamed before
    // the lock is held.
    shell::ProgramLock lock(platform::Application::programFolder());
    try {
        lock.acquire();
    } catch (const common::UserError& e) {
        platform::messages::error(e.text());
        return 1;
    }

    // The sales windows that the designer and the generation window open.
    designer::TForm_pos::setTransferWindowOpener(&sales::openTransferWindow);
    designer::TForm_pos::setLabelWindowOpener(&sales::labels::openLabelWindow);
    raffles::TForm_rifa::setTransferWindowOpener(&sales::openTransferWindow);
    sales::validation::TForm_validar::setImportWindowOpener(&sales::exchange::openImportWindow);

    auto* splash = new shell::TForm_splash;
    splash->showOnScreen();

    QObject owner;
    new shell::Tdm(&owner);
    splash->setProgress(5);
    auto* form1 = new shell::TForm1;
    splash->setProgress(10);
    new printing::TForm_impr_pos(&owner);
    splash->setProgress(20);
    new printing::TForm_impr_pos15(&owner);
    splash->setProgress(30);
    new printing::TForm_impr_pos24(&owner);
    splash->setProgress(40);
    new printing::TForm_impr_pos25(&owner);
    splash->setProgress(45);
    new printing::TForm_impr_pos10(&owner);
    printing::registerFreePrintHandlers();
    splash->setProgress(50);
    new generation::TFORM_IMP_MOD_A4C1(&owner);
    splash->setProgress(60);
    new generation::TFORM24_IMP_MOD_A4C1(&owner);
    splash->setProgress(70);
    new generation::TFORM25_IMP_MOD_A4C1(&owner);
    splash->setProgress(90);
    new generation::TFORM15_IMP_MOD_A4C1(&owner);
    splash->setProgress(100);

    // One splash from the program's first step to its main window: the main window's show
    // steps (the card bank's check) say what they do on it, and it closes once the main
    // window is painted on the screen.
    splash->handOverTo(form1);
    return platform::runEventLoop(form1);
}
