// refusing_window_worker
//
// A program built as the programs are (the application object, the handling of the end of a
// session, a main window run by the main loop) whose main window waits for a run that stops
// on its own: for 2 seconds from the first close, every close is refused with a warning whose
// text is the same each time, and printed as "try: <milliseconds since the first close>".
// Prints "waiting: refusing" once the loop runs.
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/termination.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class RefusingWindow : public QWidget
{
protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!m_since.isValid())
            m_since.start();
        std::printf("try: %lld\n", static_cast<long long>(m_since.elapsed()));
        std::fflush(stdout);
        if (m_since.elapsed() < 2000) {
            platform::messages::warning(QStringLiteral("Aguarde o fim da geração para fechar esta janela."),
                                        platform::messages::kValtremonia, this);
            event->ignore();
            return;
        }
        QWidget::closeEvent(event);
    }

private:
    QElapsedTimer m_since;
};

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    platform::Application::setProgramName(QStringLiteral("Programa"));
    app.setQuitOnLastWindowClosed(true);
    platform::closeWindowsOnTermination();
    auto* mainWindow = new RefusingWindow;
    mainWindow->setWindowTitle(QStringLiteral("Janela principal"));
    mainWindow->show();
    QTimer::singleShot(0, mainWindow, [] {
        std::printf("waiting: refusing\n");
        std::fflush(stdout);
    });
    return platform::runEventLoop(mainWindow);
}
