#include "platform/application.h"

#include "platform/messages.h"

#include <QDir>

namespace platform {

namespace {
QString g_programFolder;
}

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

QString Application::programFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

void Application::setProgramFolder(const QString& folder)
{
    g_programFolder = QDir::cleanPath(folder);
}

} // namespace platform
