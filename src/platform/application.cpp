#include "platform/application.h"

#include "platform/messages.h"
#include "platform/programfolder.h"

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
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
