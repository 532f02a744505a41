// ValtPrint6, the compact print module: started from the folder that the main program's
// transfer writes, it shows the splash window while it creates the data module, its main
// window and the long-lived print forms, then runs until its main window closes.
#include "common/usererror.h"
#include "platform/application.h"
#include "platform/durablefile.h"
#include "platform/messages.h"
#include "platform/programmode.h"
#include "platform/settings.h"
#include "platform/termination.h"
#include "printmodule/folderguard.h"
#include "printmodule/sharedwindows.h"
#include "printmodule/startup.h"
#include "printmodule/valtprint.h"
#include "shell/programlock.h"
#include "shell/tform_splash.h"

int main(int argc, char** argv)
{
    // A write past a file-size limit is refused and told, instead of ending the program.
    platform::failWritesPastTheSizeLimit();
    platform::Application app(argc, argv);
    platform::Application::setProgramName(QStringLiteral("ValtreMonia 6.0 - Módulo Compacto de Impressão"));
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX5"));
    platform::setPrintModule(true);
    app.setQuitOnLastWindowClosed(true);
    platform::closeWindowsOnTermination();
    printmodule::connectSharedWindows();

    // A main program folder is not the print module's: it would rename the main program's
    // tables. Nothing is touched there.
    // Nor is a folder that no transfer wrote: it holds no event to print from.
    QString refusal = printmodule::mainProgramFolderRefusal(platform::Application::programFolder());
    if (refusal.isEmpty())
        refusal = printmodule::missingTransferRefusal(platform::Application::programFolder());
    if (!refusal.isEmpty()) {
        platform::messages::error(refusal, platform::messages::kValtremonia6);
        return 1;
    }
    // One copy per folder, and only on a folder it can write: a second copy would rename
    // the tables from under the first.
    shell::ProgramLock lock(platform::Application::programFolder(), QStringLiteral("ValtPrint6"));
    try {
        lock.acquire();
    } catch (const common::UserError& e) {
        platform::messages::error(e.text());
        return 1;
    }

    auto* splash = new shell::TForm_splash;
    splash->showOnScreen();

    QObject owner;
    auto* form1 = printmodule::createForms(owner, [splash](int value) { splash->setProgress(value); });

    // One splash from the program's first step to its main window: the main window's show
    // steps (the card bank's check) say what they do on it, and it closes once the main
    // window is painted on the screen.
    splash->handOverTo(form1);
    return platform::runEventLoop(form1);
}
