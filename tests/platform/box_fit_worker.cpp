// box_fit_worker <paragraphs> | box_fit_worker word <length>
//
// A program built as the programs are (the application object, a main window run by the main
// loop) whose one handler shows a warning over its main window, through the one helper of
// every box: <paragraphs> paragraphs of 40 words each, or a refusal echoing one word of
// <length> digits typed without a space. Once the box is on the screen and framed by the
// window manager it prints "screen: x y w h" (the screen's available geometry), "frame: x y w
// h" (the box with its frame), "button: x y w h" (its OK button, on the screen) and "text: x y
// w h" (its text, on the screen: what shows of the label, as wide as its lines need at the
// least), then
// clicks the button as the user does and prints "answered" once the box is gone.
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/termination.h"

#include <QAbstractButton>
#include <QLabel>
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
    QStringList text;
    if (argc == 3 && QByteArray(argv[1]) == "word") {
        QString word;
        for (int i = 0; i < QByteArray(argv[2]).toInt(); ++i)
            word += QChar(u'0' + (i + 1) % 10);
        text << QStringLiteral(
                    "O DDD informado [ %1 ] não serve. Informe só os 2 números do DDD, com ou sem o "
                    "0 da frente. Ex.: 11 ou 011")
                    .arg(word);
    } else if (argc == 2) {
        const int paragraphs = QByteArray(argv[1]).toInt();
        for (int p = 1; p <= paragraphs; ++p)
            text << QStringLiteral("Parágrafo %1: ").arg(p) +
                        QStringList(40, QStringLiteral("palavra")).join(QLatin1Char(' '));
    } else {
        return 2;
    }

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
        // The window manager frames the window after it maps it: its frame is waited for,
        // however long a busy machine makes that take.
        if (!QTest::qWaitFor([box] { return box->frameGeometry() != box->geometry(); }, 60000)) {
            std::fputs("the window manager never framed the box\n", stderr);
            QCoreApplication::exit(3);
            return;
        }
        say("screen", box->screen()->availableGeometry());
        say("frame", box->frameGeometry());
        QAbstractButton* ok = box->buttons().constFirst();
        say("button", QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()));
        // The label that shows the text (the icon's has none).
        for (const auto* label : box->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            // What shows of it: a text in a scrolled area shows in its viewport only.
            const QRect shown = label->visibleRegion().boundingRect();
            const int wide = qMax(label->width(), label->minimumSizeHint().width());
            say("text",
                QRect(label->mapToGlobal(shown.topLeft()), QSize(wide - shown.left(), shown.height())));
        }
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
