// Miravonte, the external draw screen: shows the draw full screen on a second computer
// from the draw file that the main program writes into this program's folder.
#include "drawscreen/unt_telacheiaexterna.h"
#include "platform/application.h"
#include "platform/durablefile.h"
#include "platform/termination.h"

int main(int argc, char** argv)
{
    // A write past a file-size limit is refused and told, instead of ending the program.
    platform::failWritesPastTheSizeLimit();
    platform::Application app(argc, argv);
    platform::Application::setProgramName(QStringLiteral("Tela Cheia Externa - Valtremonia 6.0"));
    app.setQuitOnLastWindowClosed(true);
    // A session that ends closes the window as the user would, and the program ends normally
    // as the other programs of the system do.
    platform::closeWindowsOnTermination();

    auto* window = new drawscreen::TelaCheiaExterna;
    // Every file is taken from the program's own folder, the one the main program filled.
    window->ProgramFolder = platform::Application::programFolder();
    window->setWindowTitle(QStringLiteral("Tela Cheia Externa - Valtremonia 6.0"));
    window->showMaximized();
    return platform::runEventLoop(window);
}
