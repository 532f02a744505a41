// The windows the print module shares with the main program, on a folder laid out as the
// transfer writes it, where the print module's copy behaves differently.

#include "../generation/generationwindow.h"
#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "data/fileresolver.h"
#include "data/table.h"
#include "designer/layoutstore.h"
#include "designer/printrequest.h"
#include "designer/unt_pos.h"
#include "eventfixture.h"
#include "generation/recreationpanel.h"
#include "generation/unt_gerar_imp.h"
#include "mountedpen.h"
#include "platform/programmode.h"
#include "platform/settings.h"
#include "printmodule/sharedwindows.h"
#include "printmodule/valtprint.h"
#include "raffles/unt_Rifa.h"
#include "raffles/unt_bilhete.h"
#include "shell/dm_bingo.h"
#include "shell/hotspot.h"
#include "shell/unt_cadastro.h"
#include "testsupport.h"
#include "transferfolder.h"
#include "ui_unt_pos.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The print module started on a transfer folder of `model` with `prepared` cards, its main
// window shown as at start-up, message boxes recorded.
struct PrintModuleEvent
{
    testsupport::TransferFolder folder;
    testsupport::MessageRecorder recorder;
    shell::Tdm dm;
    printmodule::TForm1 form;

    PrintModuleEvent(int model, int prepared, int prizes = 1, const QString& artCab = {},
                     const QString& artCapa = {})
        : folder(model, prepared, artCab, artCapa)
    {
        // A screen whose size the designer does not warn about.
        platform::Settings().writeInteger(QStringLiteral("AvisoRes"), 0);
        form.show();
        testsupport::useModel(form, model, prizes);
        form.FormatoAtual = QStringLiteral("A4");
        recorder.messages.clear();
    }
    ~PrintModuleEvent() { form.close(); }

    generation::GenerationChoice choice(int prizes = 1) const
    {
        generation::GenerationChoice c;
        c.chance = 0;
        c.format = QStringLiteral("A4");
        c.formatIndex = 0;
        c.disposition = 0;
        c.totalCart = form.TotalCartelas;
        c.totalPremio = QString::number(prizes);
        return c;
    }
};

// The print module run from a pen drive at a mount folder of its own that stays when the pen
// is pulled out: the transfer folder is the pen, listed among the mounted volumes before the
// print module opens its tables there.
struct PenPrintModule
{
    testsupport::TransferFolder folder;
    testsupport::MountedPen pen;
    testsupport::MessageRecorder recorder;
    shell::Tdm dm;
    printmodule::TForm1 form;

    PenPrintModule(int model, int prepared) : folder(model, prepared), pen(folder.path())
    {
        platform::Settings().writeInteger(QStringLiteral("AvisoRes"), 0);
        form.show();
        testsupport::useModel(form, model, 1);
        recorder.messages.clear();
    }
    ~PenPrintModule()
    {
        pen.putBack();
        form.close();
    }
};

QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(it.fileName(), QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

} // namespace

class TestPrintModuleWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void designerOpensAsThePrintModules();
    void transferredBackgroundShows();
    void printButton_data();
    void printButton();
    void pictureButtonsRefuse_data();
    void pictureButtonsRefuse();
    void transferIsRefused_data();
    void transferIsRefused();
    void registrationKeepsQuotes();
    void registrationOnAPulledPenTellsTheDriveGone();
    void registrationRefusesAModelTheFolderLacks_data();
    void registrationRefusesAModelTheFolderLacks();
    void generationClosesOnAModelTheFolderLacks_data();
    void generationClosesOnAModelTheFolderLacks();
    void generationOffersNoBackupNorRepreparation();
    void standardModelsShowTheTransferredArts_data();
    void standardModelsShowTheTransferredArts();
    void cardsMadeHereStayInTheFolder();
    void sharedWindowsOpen_data();
    void sharedWindowsOpen();
};

void TestPrintModuleWindows::initTestCase()
{
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX5"));
    platform::setPrintModule(true);
}

void TestPrintModuleWindows::cleanupTestCase()
{
    platform::setPrintModule(false);
}

void TestPrintModuleWindows::designerOpensAsThePrintModules()
{
    PrintModuleEvent event(24, 20);
    designer::TForm_pos w(designer::TForm_pos::contextFromProgram(event.choice()));
    w.show();
    QCOMPARE(w.windowTitle(),
             QStringLiteral("PERSONALIZADOR VALTREMONIA 6.0 ( Módulo Compacto de Impressão )"));
    w.BOTAO_IMPRIMIRClick();
    QVERIFY(w.ui()->Panel_impre_pos->isVisible());
    QVERIFY(!w.ui()->check_NaoValid->isVisible());
    QVERIFY(!w.ui()->Img_gerarImagem->isVisible());
    QVERIFY(!w.ui()->UsaroCdigodaAutenticaodaValidao1->isVisible());
    QCOMPARE(w.ui()->Image54->toolTip(), QStringLiteral("Recurso Não Disponível"));
    QCOMPARE(w.ui()->Image61->toolTip(), QStringLiteral("Recurso Não Disponível"));
    // A saved layout leaves no choices behind for messaging card lists.
    w.marcarAlterado();
    w.botaoSalvarAtivoClick();
    QVERIFY(!w.unsaved());
    QVERIFY(!data::fileExists(event.folder.path(), QStringLiteral("DadosGerarImp.ini")));
}

// The layout background that the transfer stores under a bare name is found in the print
// module's own folder, whatever folder the program was started from, and stays bare.
void TestPrintModuleWindows::transferredBackgroundShows()
{
    PrintModuleEvent event(24, 20);
    QImage art(746, 1051, QImage::Format_RGB32);
    art.fill(QColor(30, 140, 60));
    QVERIFY(art.save(QDir(event.folder.path()).filePath(QStringLiteral("imagem_fundo1.jpg"))));
    {
        data::Table layout(event.dm.Database1, common::CardModel::byNumbers(24).layoutTableFile());
        designer::LayoutStore(layout).update(
            common::LayoutRowKey::firstRow(1, QStringLiteral("A4"), 0),
            {{QStringLiteral("Imagem_fundo"), QStringLiteral("imagem_fundo1.jpg")}});
    }
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });

    designer::TForm_pos w(designer::TForm_pos::contextFromProgram(event.choice()));
    w.show();
    QVERIFY2(event.recorder.messages.isEmpty(), qPrintable(event.recorder.texts().join('|')));
    QVERIFY(w.ui()->IMG_FUNDOA4->isVisible());
    QCOMPARE(w.ArquivoImagemFundo, QStringLiteral("imagem_fundo1.jpg"));
}

void TestPrintModuleWindows::printButton_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("notice"); // empty: the print form is called
    QTest::newRow("DE empty") << ""
                              << "5"
                              << "Campo DE: e ATÉ: tem que estar com algum número";
    QTest::newRow("ATÉ empty") << "1"
                               << ""
                               << "Campo DE: e ATÉ: tem que estar com algum número";
    QTest::newRow("ATÉ below DE")
        << "8"
        << "3"
        << "O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:";
    QTest::newRow("ATÉ above the prepared total")
        << "1"
        << "21"
        << "Quantidade de cartelas socilitada é superior à quantidade preparada para o bingo";
    QTest::newRow("the whole prepared range") << "1"
                                              << "20"
                                              << "";
    QTest::newRow("one card") << "20"
                              << "20"
                              << "";
}

// The print-module variant of the print button: the range checks as plain notices and
// nothing previewed; otherwise the model's print form with the designer's blocks per
// sheet, validated cards included even when the (hidden) box was ticked.
void TestPrintModuleWindows::printButton()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, notice);
    PrintModuleEvent event(24, 20);
    std::optional<designer::PrintRequest> got;
    designer::setPrintHandler(24, [&](const designer::PrintRequest& r) { got = r; });
    const auto unset = qScopeGuard([] { designer::setPrintHandler(24, {}); });
    designer::TForm_pos w(designer::TForm_pos::contextFromProgram(event.choice()));
    w.show();
    w.BOTAO_IMPRIMIRClick();
    w.ui()->Edit_DE->setText(de);
    w.ui()->Edit_ATE->setText(ate);
    w.ui()->check_NaoValid->setChecked(true);
    w.Img_botaoImprimirClick();
    if (notice.isEmpty()) {
        QCOMPARE(event.recorder.texts(), QStringList());
        QVERIFY(got);
        QCOMPARE(got->de, de.toInt());
        QCOMPARE(got->ate, ate.toInt());
        QCOMPARE(int(got->numQuadros), int(w.NumQuadros));
        QVERIFY(!got->naoValid);
        QVERIFY(!w.ui()->Panel_impre_pos->isVisible());
    } else {
        QCOMPARE(event.recorder.texts(), QStringList{notice});
        QCOMPARE(event.recorder.messages.first().kind, platform::messages::Kind::Plain);
        QVERIFY(!got);
    }
}

void TestPrintModuleWindows::pictureButtonsRefuse_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Obter Imagem") << "Image54";
    QTest::newRow("Remover") << "Image61";
}

// The background panel's picture buttons refuse with the text that sends the user to the
// main program; the layout rows and the picture shown stay as they were.
void TestPrintModuleWindows::pictureButtonsRefuse()
{
    QFETCH(QString, button);
    PrintModuleEvent event(24, 20);
    const QByteArray rowsBefore = snapshot(event.folder.path()).value(QStringLiteral("pos24.db"));
    {
        designer::TForm_pos w(designer::TForm_pos::contextFromProgram(event.choice()));
        w.show();
        const bool pictureShown = w.ui()->IMG_FUNDOA4->isVisible();
        QTest::mouseClick(w.findChild<QWidget*>(button), Qt::LeftButton);
        QCOMPARE(event.recorder.messages.size(), 1);
        const platform::messages::Message& m = event.recorder.messages.first();
        QVERIFY(m.text.startsWith(QStringLiteral(
            "Não está disponível trocar de Imagem ou mesmo alterar imagens ja inclusa para uso.")));
        QVERIFY(m.text.endsWith(QStringLiteral("enviar via Módulo Compacto de Impressão.")));
        QCOMPARE(m.caption, QStringLiteral("Valtremonia 6"));
        QCOMPARE(w.ui()->IMG_FUNDOA4->isVisible(), pictureShown);
        QVERIFY(!w.unsaved());
    }
    event.dm.Database1->closeFile(QStringLiteral("pos24.db"));
    QCOMPARE(snapshot(event.folder.path()).value(QStringLiteral("pos24.db")), rowsBefore);
}

void TestPrintModuleWindows::transferIsRefused_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("designer F5") << "designer F5";
    QTest::newRow("designer menu entry") << "designer menu";
    QTest::newRow("generation window F5") << "generation F5";
}

// The print module writes no onward transfer: each way in answers with the notice and the
// folder is left as it was.
void TestPrintModuleWindows::transferIsRefused()
{
    QFETCH(QString, where);
    PrintModuleEvent event(24, 20);
    bool opened = false;
    designer::TForm_pos::setTransferWindowOpener([&](QWidget*) { opened = true; });
    const auto unset = qScopeGuard([] { designer::TForm_pos::setTransferWindowOpener({}); });
    const auto before = snapshot(event.folder.path());
    if (where.startsWith(QLatin1String("designer"))) {
        designer::TForm_pos w(designer::TForm_pos::contextFromProgram(event.choice()));
        w.show();
        if (where.endsWith(QLatin1String("F5")))
            QTest::keyClick(&w, Qt::Key_F5);
        else
            w.ui()->ComoExportaremPDFcomqualidade1->trigger();
    } else {
        generation::TForm_gerar_imp w(&event.form);
        w.show();
        w.Panel_modelo->show();
        QTest::keyClick(&w, Qt::Key_F5);
        w.Panel_modelo->hide();
        w.reject();
    }
    QVERIFY(!opened);
    QCOMPARE(event.recorder.texts(),
             QStringList{QStringLiteral("Não disponível usando Módulo Compacto de Impressão!")});
    QCOMPARE(snapshot(event.folder.path()), before);
}

// The print module writes no sales page: a title with an apostrophe and quotes is kept,
// saved and read back whole; no title texts for card images are built.
void TestPrintModuleWindows::registrationKeepsQuotes()
{
    PrintModuleEvent event(24, 20);
    const QString title = QStringLiteral("Bingo d'Ávila \"Beneficente\"");
    {
        shell::TForm_cadastro w(&event.form);
        w.show();
        w.DBEdit1->selectAll();
        QTest::keyClick(w.DBEdit1, Qt::Key_Backspace);
        QTest::keyClicks(w.DBEdit1, title);
        QCOMPARE(w.DBEdit1->text(), title);
        QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    }
    QCOMPARE(event.recorder.texts(), QStringList{QStringLiteral("Dados gravados com sucesso!")});
    QCOMPARE(testsupport::storedField(event.form, QStringLiteral("TITULO")).toString(), title);
    QCOMPARE(event.form.TituloEvento, QString());
}

// ValtPrint6 run from a pen drive, the pen pulled out while the event's registration is open:
// "Gravar" is told as the drive gone, naming it and saying what to do, not as a read-only file
// to be freed; nothing lands in the empty mount folder, and the pen put back holds the event
// as it was.
void TestPrintModuleWindows::registrationOnAPulledPenTellsTheDriveGone()
{
    PenPrintModule event(24, 20);
    QVERIFY(event.pen.ok());
    const QVariant title = testsupport::storedField(event.form, QStringLiteral("TITULO"));
    {
        shell::TForm_cadastro w(&event.form);
        w.show();
        QTest::keyClicks(w.DBEdit1, QStringLiteral(" Beneficente"));
        QVERIFY(event.pen.pull());
        QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
        const QStringList texts = event.recorder.texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(
            texts.first().contains(QStringLiteral("identifica.DB: a unidade %1 não está mais conectada a "
                                                  "este computador")
                                       .arg(QDir::toNativeSeparators(event.pen.path()))),
            qPrintable(texts.first()));
        QVERIFY2(texts.first().contains(QStringLiteral("conecte a unidade novamente")),
                 qPrintable(texts.first()));
        QVERIFY2(!texts.first().contains(QStringLiteral("somente para leitura")), qPrintable(texts.first()));
        const QStringList mountFolder =
            QDir(event.pen.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(mountFolder.isEmpty(), qPrintable(mountFolder.join(", ")));
        // "Gerar / Imprimir" then looks for the card bank: the pen is named, not the bank.
        event.recorder.messages.clear();
        event.form.TForm1_VerificarBancoCartelas();
        QCOMPARE(event.recorder.texts().size(), 1);
        QVERIFY2(
            event.recorder.texts().first().contains(QStringLiteral("a unidade %1 não está mais conectada")
                                                        .arg(QDir::toNativeSeparators(event.pen.path()))),
            qPrintable(event.recorder.texts().first()));
        QVERIFY(event.pen.putBack());
        w.close();
    }
    QCOMPARE(testsupport::storedField(event.form, QStringLiteral("TITULO")), title);
}

void TestPrintModuleWindows::registrationRefusesAModelTheFolderLacks_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("75x20") << 20;
    QTest::newRow("75x24") << 24;
    QTest::newRow("75x15") << 15;
    QTest::newRow("60x10") << 10;
}

// A folder transferred for 75x25 holds no other card bank: choosing another model and
// saving is refused by name, the record and the folder stay as they were and the main
// window keeps playing 75x25.
void TestPrintModuleWindows::registrationRefusesAModelTheFolderLacks()
{
    QFETCH(int, model);
    PrintModuleEvent event(25, 20);
    const auto before = snapshot(event.folder.path());
    const QString name = common::CardModel::byNumbers(model).displayName;
    {
        shell::TForm_cadastro w(&event.form);
        w.show();
        QTest::mouseClick(w.findChild<shell::Hotspot*>(QStringLiteral("img_modelo%1").arg(model)),
                          Qt::LeftButton);
        QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
        QVERIFY(!w.BTN_GRAVARDADOS->isEnabled());
        // The choice stays on the transferred model.
        QCOMPARE(int(shell::ModeloEscolhido), 25);
        QCOMPARE(w.Shp_selecionado->pos(), w.img_modelo25->pos() + QPoint(0, 1));
        w.close();
        QVERIFY(!w.isVisible());
    }
    QCOMPARE(
        event.recorder.texts(),
        QStringList{QStringLiteral("A pasta do Módulo Compacto de Impressão não tem o Banco de Cartelas do "
                                   "Modelo de bingo %1, e nada foi gravado. O Banco de Cartelas de um "
                                   "modelo vem com a transferência feita no Programa Valtremonia com esse "
                                   "modelo ativo.")
                        .arg(name)});
    QCOMPARE(testsupport::storedField(event.form, QStringLiteral("ModeloB")).toString(),
             QStringLiteral("75x25"));
    QCOMPARE(int(event.form.ModeloAtual), 25);
    QCOMPARE(snapshot(event.folder.path()), before);
}

void TestPrintModuleWindows::generationClosesOnAModelTheFolderLacks_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("close button") << false;
}

// An event record saved on 75x20 in a folder transferred for 75x25 (as earlier versions let
// the registration do): the generation window tells the card bank is missing and still
// closes, since no preparing can make that model active here. No card table is created.
void TestPrintModuleWindows::generationClosesOnAModelTheFolderLacks()
{
    QFETCH(bool, escape);
    PrintModuleEvent event(25, 20);
    testsupport::storeField(event.form, QStringLiteral("ModeloB"), QStringLiteral("75x20"));
    event.form.TForm1_AtivarModeloBingo();
    QCOMPARE(int(event.form.ModeloAtual), 20);
    event.recorder.messages.clear();
    {
        generation::TForm_gerar_imp w(&event.form);
        w.show();
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
        QVERIFY(!w.isVisible());
    }
    const QStringList texts = event.recorder.texts();
    QVERIFY(!texts.isEmpty());
    QVERIFY2(texts.first().contains(QStringLiteral("Banco de Cartelas Atual para o Modelo de bingo 75x20")),
             qPrintable(texts.join(QLatin1Char('|'))));
    for (const QString& text : texts)
        QVERIFY2(!text.contains(QStringLiteral("não pode ficar INATIVO")), qPrintable(text));
    QVERIFY(!QFileInfo::exists(event.folder.file(QStringLiteral("cartelas.db"))));
    QVERIFY(!QFileInfo::exists(event.folder.file(QStringLiteral("bingo.txt"))));
}

// The generation window of the print module keeps no backup and prepares nothing again.
void TestPrintModuleWindows::generationOffersNoBackupNorRepreparation()
{
    PrintModuleEvent event(24, 20);
    generation::TForm_gerar_imp w(&event.form);
    w.show();
    QCOMPARE(w.Btn_preparar->contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(w.recriar->btn_backup->isHidden());
    w.ReprepararTotalJPreparada1Click();
    QCOMPARE(event.recorder.texts(), QStringList());
    QCOMPARE(event.form.TotalCartelas, QStringLiteral("20"));
    w.reject();
}

void TestPrintModuleWindows::standardModelsShowTheTransferredArts_data()
{
    QTest::addColumn<QString>("artCab"); // as the main program stored them
    QTest::addColumn<QString>("artCapa");
    QTest::newRow("header and cover") << "mod/cab3.jpg"
                                      << "mod/IMG_CAPA_24/Capa5.jpg";
    QTest::newRow("no arts") << ""
                             << "";
}

// The print module has no galleries: "Modelos Pré-prontos" shows the header and cover the
// transfer copied into its folder (Cab.jpg, Capa.jpg), or none, and offers no arrows, numbers,
// use buttons or border list for pictures that are not there, nor the F5 transfer it refuses.
void TestPrintModuleWindows::standardModelsShowTheTransferredArts()
{
    QFETCH(QString, artCab);
    QFETCH(QString, artCapa);
    PrintModuleEvent event(24, 20, 1, artCab, artCapa);
    QCOMPARE(QFileInfo::exists(event.folder.file(QStringLiteral("Cab.jpg"))), !artCab.isEmpty());
    QCOMPARE(QFileInfo::exists(event.folder.file(QStringLiteral("Capa.jpg"))), !artCapa.isEmpty());
    generation::TForm_gerar_imp w(&event.form);
    w.show();
    testsupport::choose(w, 0, QStringLiteral("A4"));
    generation::StandardModelsPanel* panel = testsupport::openPanel(w);
    QVERIFY2(panel, qPrintable(event.recorder.texts().join('|')));
    QVERIFY2(event.recorder.messages.isEmpty(), qPrintable(event.recorder.texts().join('|')));
    auto shows = [](QLabel* chooser, const QString& file) {
        const QImage shown = chooser->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        if (file.isEmpty())
            return shown.isNull();
        const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
        return !expected.isNull() && shown == expected;
    };
    QVERIFY(shows(panel->img_CabArt,
                  artCab.isEmpty() ? QString() : event.folder.file(QStringLiteral("Cab.jpg"))));
    QVERIFY(shows(panel->img_CapaArt,
                  artCapa.isEmpty() ? QString() : event.folder.file(QStringLiteral("Capa.jpg"))));
    for (QWidget* choice : std::initializer_list<QWidget*>{
             panel->img_retro_cab, panel->img_avanca_cab, panel->LBL_NUM_ARTCAB, panel->Button3,
             panel->Image17, panel->Image18, panel->LBL_NUM_ARTCAPA, panel->Button4, panel->cmb_borda,
             panel->Label12, panel->Label_F5})
        QVERIFY2(!choice->isVisible(), qPrintable(choice->objectName()));
    // The sample page shows the same cover.
    QVERIFY(panel->img_p.first()->isVisible());
    QVERIFY(shows(panel->img_p.first(),
                  artCapa.isEmpty() ? QString() : event.folder.file(QStringLiteral("Capa.jpg"))));
    QVERIFY(testsupport::keepPicture(
        w, QStringLiteral("printmodule-modelos-%1")
               .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'))));
    w.reject();
}

// Cards generated and coded in the print module are written to its own folder; the main
// program's folder it was made from is not touched.
void TestPrintModuleWindows::cardsMadeHereStayInTheFolder()
{
    PrintModuleEvent event(24, 0);
    const auto installed = snapshot(event.folder.programFolder().path());
    {
        generation::TForm_gerar_imp w(&event.form);
        w.show();
        w.RadioButton1->setChecked(true);
        w.RadioButton1Click();
        w.Edit2->setText(QStringLiteral("30"));
        w.bt_gerar->click();
        QVERIFY(!w.isRunning());
        // "Deseja criar QrCodes para suas cartelas geradas?": Yes.
        event.recorder.answers << true;
        w.BTN_GerarQRCClick();
        w.reject();
    }
    QCOMPARE(event.form.tabcart->count(), 30);
    QCOMPARE(event.form.tabcart->count(QStringLiteral("\"QRV\" LIKE 'CS/%'")), 30);
    QCOMPARE(event.form.tabcart->filePath(), event.folder.file(QStringLiteral("cartelas24.db")));
    QCOMPARE(snapshot(event.folder.programFolder().path()), installed);
}

void TestPrintModuleWindows::sharedWindowsOpen_data()
{
    QTest::addColumn<bool>("raffle");
    QTest::newRow("raffle picture") << true;
    QTest::newRow("ticket picture") << false;
}

// The program connects the raffle and ticket windows to its main window's pictures; each
// opens modally on the folder's own tables, and the designer offers no card images.
void TestPrintModuleWindows::sharedWindowsOpen()
{
    QFETCH(bool, raffle);
    PrintModuleEvent event(24, 20);
    printmodule::connectSharedWindows();
    const auto unset = qScopeGuard([] {
        printmodule::TForm1::setRaffleWindowOpener({});
        printmodule::TForm1::setTicketWindowOpener({});
        designer::TForm_pos::setLabelWindowOpener({});
        designer::TForm_pos::setCardImagesOffered(true);
    });
    QVERIFY(!designer::TForm_pos::cardImagesOffered());
    QVERIFY(designer::TForm_pos::transferWindowOpener() == nullptr);
    QString shownName;
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* rifa = qobject_cast<raffles::TForm_rifa*>(w)) {
            shownName = rifa->DBEdit1->text();
            wasModal = rifa->isModal();
            rifa->reject();
        } else if (auto* bilhete = qobject_cast<raffles::TForm_bilhete*>(w)) {
            shownName = bilhete->DBEdit2->text();
            wasModal = bilhete->isModal();
            bilhete->reject();
        } else if (w) {
            w->close();
        }
    });
    if (raffle)
        event.form.TForm1_img_rifaClick();
    else
        event.form.TForm1_img_ingressoClick();
    QVERIFY(wasModal);
    QVERIFY(!shownName.isEmpty());
    QCOMPARE(event.recorder.texts().join(QLatin1Char('|')), QString());
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestPrintModuleWindows)
#include "tst_printmodulewindows.moc"
