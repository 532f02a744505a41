// box_fit_worker <paragraphs>
//
// A program built as the programs are (the application object, a main window run by the main
// loop) whose one handler shows a warning of <paragraphs> paragraphs of 40 words each over its
// main window, through the one helper of every box. Once the box is on the screen and framed
// by the window manager it prints "screen: x y w h" (the screen's available geometry),
// "frame: x y w h" (the box with its frame) and "button: x y w h" (its OK button, on the
// screen), then clicks the button as the user does and prints "answered" once the box is gone.
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/termination.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

void say(const char* what, const QRect& r)
{
    std::printf("%s: %d %d %d %d\n", what, r.x(), r.y(), r.width(), r.height());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    if (argc != 2)
        return 2;
    const int paragraphs = QByteArray(argv[1]).toInt();
    QStringList text;
    for (int p = 1; p <= paragraphs; ++p)
        text << QStringLiteral("Parágrafo %1: ").arg(p) +
                    QStringList(40, QStringLiteral("palavra")).join(QLatin1Char(' '));

    auto* mainWindow = new QWidget;
    mainWindow->setWindowTitle(QStringLiteral("Janela principal"));
    mainWindow->resize(800, 600);
    mainWindow->show();
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&answerer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !QTest::qWaitForWindowExposed(box))
            return;
        answerer.stop();
        // The window manager frames the window after it maps it.
        QTest::qWait(500);
        say("screen", box->screen()->availableGeometry());
        say("frame", box->frameGeometry());
        QAbstractButton* ok = box->buttons().constFirst();
        say("button", QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    answerer.start(50);
    QTimer::singleShot(0, mainWindow, [mainWindow, &text] {
        platform::guarded(
            [mainWindow, &text] {
                platform::messages::warning(text.join(QStringLiteral("\n\n")),
                                            platform::messages::kValtremonia, mainWindow);
                std::printf("answered\n");
                std::fflush(stdout);
                mainWindow->close();
            },
            mainWindow);
    });
    return platform::runEventLoop(mainWindow);
}
