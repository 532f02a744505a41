#include "platform/application.h"

#include "platform/messages.h"
#include "platform/programfolder.h"
#include "platform/unconfirmedwrites.h"

#include <QLibraryInfo>
#include <QThread>
#include <QTranslator>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // The texts Qt draws itself (the menu of a text field, the buttons of its standard
    // dialogs: "Copy", "Paste", "Cancel") in Brazilian Portuguese, like every other text
    // of the programs, whatever language the machine is set to. Without Qt's translations
    // on the machine they stay in English.
    auto* qtTexts = new QTranslator(this);
    if (qtTexts->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qtTexts);
    else
        delete qtTexts;
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // How deep the events of the program's own thread are: a handler's box or window runs
    // its events inside the handler's.
    static int depth = 0;
    const bool own = QThread::currentThread() == thread();
    bool handled = false;
    {
        struct Level
        {
            bool own;
            explicit Level(bool o) : own(o) { depth += own ? 1 : 0; }
            ~Level() { depth -= own ? 1 : 0; }
        } level(own);
        try {
            handled = QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            messages::showException(e, nullptr);
        }
    }
    // A write the drive did not confirm that no box of its handler told (a handler outside
    // platform::guarded, or work of another thread) is told once the handler has ended.
    if (own && depth == 0 && unconfirmedWritesWaiting())
        messages::tellUnconfirmedWrites(nullptr);
    return handled;
}

void Application::setProgramName(const QString& name)
{
    QCoreApplication::setApplicationName(name);
    messages::setApplicationCaption(name);
}

QString Application::programFolder()
{
    return platform::programFolder();
}

void Application::setProgramFolder(const QString& folder)
{
    platform::setProgramFolder(folder);
}

} // namespace platform
