// masked_box_worker phone|date <selection>
//
// A masked box on a desktop, where the middle button pastes the desktop's selection: the phone
// box under the phone's rule (empty), or a date box under the dates' rule holding "04/05/24"
// as its window gave it. The program owns the selection with <selection>, clicks the middle
// button on the box's first place as the user does, and prints what the box shows and, after a
// "|", the words of every box of the program that refused it.
#include "cardentry/phoneareacode.h"
#include "common/shortdate.h"
#include "platform/maskedlineedit.h"
#include "platform/messages.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3 || !QGuiApplication::clipboard()->supportsSelection()) {
        std::fprintf(stderr, "a desktop with a selection and two arguments are needed\n");
        return 2;
    }
    const bool phone = qstrcmp(argv[1], "phone") == 0;
    QStringList told;
    platform::messages::setSink([&told](const platform::messages::Message& m) {
        told << m.text;
        return false;
    });
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* box = new platform::MaskedLineEdit;
    layout->addWidget(box);
    box->setMinimumWidth(200);
    if (phone) {
        box->setInputMask(QStringLiteral("(99)99999-9999;_"));
        box->setInsertRule([](const common::MaskedInput& input) { return cardentry::phoneInput(input, {}); });
    } else {
        box->setInputMask(QStringLiteral("99/99/99;_"));
        box->setInsertRule(&common::shortDateInput);
        box->setText(QStringLiteral("04/05/24"));
    }
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        std::fprintf(stderr, "the window did not become active\n");
        return 3;
    }
    box->setFocus();
    QGuiApplication::clipboard()->setText(QString::fromLocal8Bit(argv[2]), QClipboard::Selection);
    int x = 0;
    while (x < box->width() && box->cursorPositionAt(QPoint(x, box->height() / 2)) != 0)
        ++x;
    QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(x, box->height() / 2));
    QCoreApplication::processEvents();
    std::printf("%s|%s\n", qPrintable(box->displayText()), qPrintable(told.join(QLatin1Char('|'))));
    return 0;
}
