#pragma once

#include <QApplication>

namespace platform {

// The application object of every program. An error that escapes a handler reaches
// notify(), the boundary of the event loop: its Portuguese text is shown in a message box
// and the operation that raised it stops, while the program goes on.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Names the program ("ValtreMonia 6.0") for its settings and the caption of its plain
    // notices. No display name is set: the window system would append it to every window
    // title ("Gerar e Imprimir Cartelas — ValtreMonia 6.0"), and each title must read
    // exactly as the window's own caption.
    static void setProgramName(const QString& name);

    // The program folder: the folder of the executable, the home of every table and file.
    static QString programFolder();
    // Tests and the installation tool point the program folder elsewhere.
    static void setProgramFolder(const QString& folder);
};

} // namespace platform
