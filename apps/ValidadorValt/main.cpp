// ValidadorValt, the standalone validator: one window that registers sold cards on a
// second computer and exports them for the main program.
#include "platform/application.h"
#include "platform/durablefile.h"
#include "platform/termination.h"
#include "validator/unt_validar.h"

#include <QScreen>
#include <QStyle>

int main(int argc, char** argv)
{
    // A write past a file-size limit is refused and told, instead of ending the program.
    platform::failWritesPastTheSizeLimit();
    platform::Application app(argc, argv);
    const QString title = QStringLiteral("VALTREMONIA - VALIDADOR");
    platform::Application::setProgramName(title);
    app.setQuitOnLastWindowClosed(true);
    // A session that ends closes the window as the user would: it writes the batch state
    // and closes the store of validated cards.
    platform::closeWindowsOnTermination();

    auto* window = new validator::TForm_validar;
    // A fixed dialog-like border: title, minimise and close, no resizing.
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setFixedSize(window->size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), screen->availableGeometry())
                .topLeft());
    window->show();
    return platform::runEventLoop(window);
}
