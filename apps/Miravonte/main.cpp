// Miravonte, the external draw screen: shows the draw full screen on a second computer
// from the draw file that the main program writes into this program's folder.
#include "drawscreen/unt_telacheiaexterna.h"
#include "platform/application.h"
#include "platform/durablefile.h"

int main(int argc, char** argv)
{
    // A write past a file-size limit is refused and told, instead of ending the program.
    platform::failWritesPastTheSizeLimit();
    platform::Application app(argc, argv);
    platform::Application::setProgramName(QStringLiteral("Tela Cheia Externa - Valtremonia 6.0"));
    app.setQuitOnLastWindowClosed(true);

    auto* window = new drawscreen::TelaCheiaExterna;
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Every file is taken from the program's own folder, the one the main program filled.
    window->ProgramFolder = platform::Application::programFolder();
    window->setWindowTitle(QStringLiteral("Tela Cheia Externa - Valtremonia 6.0"));
    window->showMaximized();
    return app.exec();
}
