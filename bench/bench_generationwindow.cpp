// Generation of a bank through the generation window, as the organiser runs it: chances 1,
// 2 and 3 of 999,999 cards (or the number given) on the 75x25 model, then "GERAR OS
// QRCODEs" over the bank. Each figure runs from the click to the window's closing message,
// with the window's gauges, counters and event loop as the organiser sees them, on an event
// folder written by the installation. bench_generation prints the same runs without the
// window, beside the native write of the same rows.

#include "eventfixture.h"
#include "generation/unt_gerar_imp.h"
#include "machineload.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>

// Usage: bench_generationwindow [cards]
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int cards = qBound(1, args.isEmpty() ? 999'999 : args[0].toInt(), 999'999);
    std::printf("Generation of %d cards of 75x25 through the generation window (machine load %.1f)\n", cards,
                bench::loadAverage());
    std::fflush(stdout);

    testsupport::Event<shell::TForm1Base> event;
    event.useModel(25);
    generation::TForm_gerar_imp w;
    w.show();
    auto last = [&event] {
        return event.recorder.messages.isEmpty() ? QString() : event.recorder.messages.last().text;
    };
    auto report = [&](const char* what, double seconds) {
        std::printf("%-10s %6.2f s | %s\n", what, seconds, qPrintable(last().simplified().left(60)));
        std::fflush(stdout);
    };
    QRadioButton* radios[] = {w.RadioButton1, w.RadioButton2, w.RadioButton3};
    double total = 0;
    QElapsedTimer clock;
    for (int chance = 1; chance <= 3; ++chance) {
        radios[chance - 1]->setChecked(true);
        radios[chance - 1]->click();
        w.Edit2->setText(QString::number(cards));
        clock.start();
        w.bt_gerar->click();
        const double s = clock.nsecsElapsed() / 1e9;
        total += s;
        report(chance == 1 ? "chance 1" : chance == 2 ? "chance 2" : "chance 3", s);
    }
    std::printf("%-10s %6.2f s\n", "chances", total);
    w.showSecurityCodeButtons();
    event.recorder.answers = {true};
    clock.start();
    w.BTN_GerarQRC->click();
    report("codes", clock.nsecsElapsed() / 1e9);
    std::printf("machine load %.1f\n", bench::loadAverage());
    return 0;
}
