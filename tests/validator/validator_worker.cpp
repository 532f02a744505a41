// The validator's window run by a separate process, for the kill test: in the validator
// folder given, it opens a batch with the batch button (answering Yes to its questions),
// types each card given into the card field with Enter, as the operator does, says
// "VALIDATED n" after each and "READY" at the end, and then waits to be killed. Every
// message shown is said as "MESSAGE text".

#include "platform/messages.h"
#include "platform/programfolder.h"
#include "validator/unt_validar.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    platform::setProgramFolder(args.at(1));
    // Every message is answered Yes and said on its own line, so that the test sees it.
    platform::messages::setSink([](const platform::messages::Message& m) {
        std::printf("MESSAGE %s\n", qPrintable(QString(m.text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stdout);
        return true;
    });

    validator::TForm_validar w;
    w.show();
    w.BTN_Recomecar->click();
    for (const QString& card : args.mid(2)) {
        w.ED_CARTELA->setFocus();
        QTest::keyClicks(w.ED_CARTELA, card);
        QTest::keyClick(w.ED_CARTELA, Qt::Key_Return);
        std::printf("VALIDATED %s\n", qPrintable(card));
        std::fflush(stdout);
    }
    std::printf("READY %s/%s\n", qPrintable(w.LBL_T_Lote_Processado->text()),
                qPrintable(w.LBL_T_Lote->text()));
    std::fflush(stdout);
    return app.exec();
}
