// images_end_worker
//
// The designer's image panel as the program runs it (the application object, the handling
// of the end of a session, the designer as the window the main loop runs), on an event of
// model 75x20 whose pages have no background picture and whose images folder holds the
// images of an earlier run. In messaging mode, the first run of the program announces the
// missing background in a warning before it draws: "Gerar Imagens" is clicked for card 1 and
// the warning is left up, printed as "waiting: <text>". Every file of the images folder is
// printed as "before: <name> <md5>" then, and as "after: <name> <md5>" once the program's
// loop has ended.
#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "designer/cardimages/imagefolder.h"
#include "designer/cardimages/panel_gerarimg.h"
#include "designer/unt_pos.h"
#include "eventfixture.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/termination.h"
#include "printforms.h"
#include "ui_panel_gerarimg.h"
#include "ui_unt_pos.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace {

void say(const char* what, const QString& text)
{
    std::printf("%s: %s\n", what, qPrintable(text.simplified()));
    std::fflush(stdout);
}

void sayFiles(const char* what, const QString& folder)
{
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile f(QDir(folder).filePath(name));
        const QByteArray md5 = f.open(QIODevice::ReadOnly)
                                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex()
                                   : QByteArray("<erro>");
        say(what, name + QLatin1Char(' ') + QString::fromLatin1(md5));
    }
}

// Card 1 of the 75x20 table, prepared for the event.
void storeCard(data::Database& db)
{
    const QString file = common::CardModel::byNumbers(20).cardTableFile();
    QStringList columns{"Cartela", "Cod_barra", "Codigo_cab", "QRV", "AutDigital"};
    QVariantList values{1, common::cardtable::codBarra(1), 1, QStringLiteral("QV000001"),
                        QStringLiteral("AD1")};
    for (int m = 1; m <= 20; ++m) {
        columns << common::CardModel::slotField(m, 1);
        values << ((m - 1) / 4) * 15 + (m - 1) % 4 * 3 + 2;
    }
    db.exec(file,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(data::Database::sqlName(file), columns.join(','),
                     QStringList(columns.size(), "?").join(',')),
            values);
}

} // namespace

int main(int argc, char** argv)
{
    platform::Application app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    platform::closeWindowsOnTermination();

    testsupport::Event<> event;
    testsupport::PrintForms forms;
    platform::Settings().writeInteger(QStringLiteral("AvisoRes"), 0);
    event.useModel(20, 1);
    storeCard(*event.module->Database1);
    event.form.FormatoAtual = QStringLiteral("A4");
    event.form.TituloEvento = QStringLiteral("BINGO DE NATAL");
    event.form.LocalDataEvento = QStringLiteral("Local: Salão AS 20:00 - 24/12/2026");
    event.form.EnvioWhatsApp = 1;
    event.form.img_validarTag = 0;
    generation::GenerationChoice c;
    c.chance = 0;
    c.format = QStringLiteral("A4");
    c.formatIndex = 0;
    c.disposition = 0;
    c.totalCart = QStringLiteral("1");
    c.totalPremio = QStringLiteral("1");
    auto* window = new designer::TForm_pos(designer::TForm_pos::contextFromProgram(c));
    window->setPageLabels(QStringLiteral("Vertical"), QStringLiteral("A4"), QStringLiteral("Tradicional"));
    window->show();
    window->ui()->LBL_AutDigital->show();

    // The images of an earlier run, still to be sent.
    const QString images = designer::cardimages::imageFolder(event.folder.path());
    QDir().mkpath(images);
    for (const QString& name : {QStringLiteral("Cartela7.jpg"), QStringLiteral("Cartela8.jpg")}) {
        QFile f(QDir(images).filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write("imagem da rodada anterior " + name.toLatin1()) < 0)
            return 3;
    }
    // Real boxes from here on.
    platform::messages::setSink({});

    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            box && box->isVisible()) {
            watch.stop();
            sayFiles("before", images);
            say("waiting", box->text());
        }
    });
    watch.start(20);
    QTimer::singleShot(0, window, [window] {
        window->BOTAO_IMPRIMIRClick();
        window->ui()->Ed_numCartWhats->setText(QStringLiteral("1;"));
        window->ui()->Edit_DE->setText(QStringLiteral("1"));
        window->ui()->Edit_ATE->setText(QStringLiteral("1"));
        window->Img_gerarImagemClick();
        window->Panel_GerarIMG->ui()->BTN_Sapp->click();
    });
    const int code = platform::runEventLoop(window);
    sayFiles("after", images);
    return code;
}
