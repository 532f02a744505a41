#include "platform/application.h"

#include "platform/messages.h"
#include "platform/programfolder.h"
#include "platform/termination.h"

#include <QLibraryInfo>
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
    const EventDelivery delivery(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        messages::showException(e, nullptr);
    }
    return false;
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
