// Drives the main program's conference window for the look at the external screen:
//   screen_check_driver <work folder> <folder of the built programs> [model]
// Installs a program folder with the built programs into <work folder>/program, keeps
// the settings in <work folder>/registro, writes prepared cards of the model (20 by
// default) with the first card's owner "Conceição Ávila" of "Ouro Preto", opens the
// conference window over the main window, activates the network mode into the folder
// <work folder>/share (the client's shared folder) and starts a round. Then it reads
// steps from its input, one per line, and answers each with "DONE <step>" once the draw
// file is written, followed by the called count, the last called ball and the ball taken
// back by that step ("-" for none):
//   ball     calls half of card 1's numbers and one number that card lacks
//   remove   removes that last number
//   short    calls card 1's numbers but one, which leaves it one ball short
//   winner   calls card 1's last number, which completes it
//   quit     ends
// Message boxes are printed on the error output and answered Yes; windows that the
// conference opens modally (the winner alert) are closed as soon as they show.
#include "common/cardmodel.h"
#include "common/scrambler.h"
#include "data/table.h"
#include "draw/unt_conferencia.h"
#include "draw/unt_telaexterna.h"
#include "drawfixture.h"
#include "install/programfolder.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "shell/dm_bingo.h"
#include "shell/mainwindow/proj_bingo.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>

namespace {

void say(const QString& line)
{
    std::cout << line.toStdString() << std::endl;
}

void report(const QString& line)
{
    std::cerr << line.toStdString() << std::endl;
}

void storeScrambled(shell::TForm1Base& form, const QString& field, const QString& text)
{
    form.tabIdent->open();
    form.tabIdent->updateFirstRow({{field, common::scrambleText(text, form.scramblerKey())}});
}

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        report(QStringLiteral("uso: screen_check_driver <pasta de trabalho> <pasta dos programas> [modelo]"));
        return 2;
    }
    const QDir work(args.at(1));
    const int modelNumbers = args.size() > 3 ? args.at(3).toInt() : 20;
    const QString program = work.filePath(QStringLiteral("program"));
    const QString share = work.filePath(QStringLiteral("share"));
    QDir().mkpath(share);

    platform::Application::setProgramName(QStringLiteral("ValtreMonia 6.0"));
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX6"));
    platform::Settings::setStorageFolder(work.filePath(QStringLiteral("registro")));
    install::writeProgramFolder(program);
    install::copyPrograms(args.at(2), program);
    platform::Application::setProgramFolder(program);

    platform::messages::setSink([](const platform::messages::Message& m) {
        report(QStringLiteral("[%1] %2").arg(m.caption, m.text));
        return true;
    });
    // The conference's modal windows (the winner alert) close as soon as they show.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            report(QStringLiteral("[janela] ") + modal->windowTitle());
            modal->close();
        }
    });
    closer.start(50);

    shell::Tdm dm;
    shell::TForm1 form;
    if (!form.creationError().isEmpty()) {
        report(form.creationError());
        return 1;
    }

    // The event's model and its prepared cards.
    const common::CardModel& model = common::CardModel::byNumbers(modelNumbers);
    form.tabIdent->open();
    form.tabIdent->updateFirstRow({{QStringLiteral("ModeloB"), model.displayName}});
    storeScrambled(form, model.perModelField(QStringLiteral("Total_premio")), QStringLiteral("5"));
    form.TForm1_AtivarModeloBingo();
    const int cards = 60;
    QRandomGenerator rng(2026);
    QList<int> cardOne;
    data::Table& table = *form.tabcart;
    table.beginTransaction();
    for (int n = 1; n <= cards; ++n) {
        QStringList columns = {"Cartela", "Codigo_cab", "Validado", "Identifica", "Cidade"};
        QVariantList values = {n, 1, QStringLiteral("Sim"),
                               n == 1 ? QStringLiteral("Conceição Ávila")
                                      : QStringLiteral("Comprador %1").arg(n),
                               n == 1 ? QStringLiteral("Ouro Preto") : QStringLiteral("São João del-Rei")};
        const QList<int> grid = drawfixture::randomGrid(model, rng);
        if (n == 1)
            cardOne = grid;
        for (int s = 0; s < model.numbers; ++s) {
            columns << common::CardModel::slotField(s + 1, 1);
            values << grid[s];
        }
        table.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table.sqlName(), columns.join(QLatin1Char(',')),
                            QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                   values);
    }
    table.commit();
    form.TotalCartelas = QString::number(cards);
    storeScrambled(form, QStringLiteral("Total_cart"), QString::number(cards));

    // The conference window and its network activation into the share.
    draw::TForm_conferencia conference(&form);
    conference.show();
    draw::TelaExterna& screen = *conference.telaExterna;
    screen.img_viaRede->click();
    screen.Ed_NomeMicro->setText(QStringLiteral("micro-cliente"));
    screen.Ed_cam_TelaExt->setText(share);
    screen.Btn_AtivaRede->click();
    if (form.TelaExternaRede != 1) {
        report(QStringLiteral("A ativação em rede falhou."));
        return 1;
    }
    conference.RDB_C1->setChecked(true);
    conference.RDB_COND2->setChecked(true);
    conference.bitbtn15Click();
    say(QStringLiteral("READY ") + share);

    // Card 1's numbers in a shuffled order; the extra ball is one the card lacks.
    QList<int> order = cardOne;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    int extra = 1;
    while (cardOne.contains(extra))
        ++extra;
    auto call = [&](int ball) {
        conference.Txt_pedra->setText(QString::number(ball));
        conference.BitBtn14Click();
    };
    std::string step;
    while (std::getline(std::cin, step)) {
        const int half = int(order.size()) / 2;
        int last = 0;
        int removed = 0;
        if (step == "ball") {
            for (int i = 0; i < half; ++i)
                call(order[i]);
            call(extra);
            last = extra;
        } else if (step == "remove") {
            conference.Txt_pedra->setText(QString::number(extra));
            conference.BitBtn9Click();
            last = order[half - 1];
            removed = extra;
        } else if (step == "short") {
            for (int i = half; i < order.size() - 1; ++i)
                call(order[i]);
            last = order[order.size() - 2];
        } else if (step == "winner") {
            call(order.last());
            last = order.last();
        } else if (step == "quit") {
            break;
        } else {
            report(QStringLiteral("passo desconhecido: ") + QString::fromStdString(step));
            continue;
        }
        QCoreApplication::processEvents();
        say(QStringLiteral("DONE %1 %2 %3 %4")
                .arg(QString::fromStdString(step), conference.LBL_TOTALPEDRAS_CHAM->text(),
                     QString::number(last), removed ? QString::number(removed) : QStringLiteral("-")));
    }
    conference.close();
    return 0;
}
