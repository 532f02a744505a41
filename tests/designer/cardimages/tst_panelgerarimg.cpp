// The designer's image panel on an installed event: the render list, the rendering run
// with its files and marks, the stops, the preview with the buyer's phone, the clipboard,
// the send page and the list of cards marked as sent.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "designer/cardimages/imagefolder.h"
#include "designer/cardimages/messaging.h"
#include "designer/cardimages/panel_gerarimg.h"
#include "designer/cardimages/sentcards.h"
#include "designer/unt_pos.h"
#include "eventfixture.h"
#include "platform/desktop.h"
#include "platform/settings.h"
#include "printforms.h"
#include "printing/freeprintpreview.h"
#include "printing/unt_form_impr_pos.h"
#include "printing/unt_form_impr_pos10.h"
#include "printing/unt_form_impr_pos15.h"
#include "printing/unt_form_impr_pos24.h"
#include "printing/unt_form_impr_pos25.h"
#include "processfilesizelimit.h"
#include "readonlyfolder.h"
#include "report/preview.h"
#include "smalldrive.h"
#include "testsupport.h"
#include "ui_panel_gerarimg.h"
#include "ui_unt_pos.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>
#include <QUrlQuery>
#include <csignal>
#include <optional>
#include <unistd.h>

using designer::cardimages::Panel_GerarIMG;

namespace {

// Cards 1..6 of the 75x20 table: 4 is not prepared for the event, 5 is sold (validated).
void storeCards(data::Database& db)
{
    const QString file = common::CardModel::byNumbers(20).cardTableFile();
    const char* phones[] = {"", "", "(11) 98765-4321", "3333-4444", "", "", ""};
    for (int n = 1; n <= 6; ++n) {
        QStringList columns{"Cartela",    "Cod_barra", "Codigo_cab", "Validado", "QRV",
                            "AutDigital", "Fone",      "Identifica", "Cidade"};
        QVariantList values{n,
                            common::cardtable::codBarra(n),
                            n == 4 ? 0 : 1,
                            n == 5 ? "S" : "",
                            QStringLiteral("QV%1").arg(n, 6, 10, QLatin1Char('0')),
                            QStringLiteral("AD%1").arg(n),
                            phones[n],
                            QStringLiteral("COMPRADOR %1").arg(n),
                            "CAMPINAS"};
        for (int m = 1; m <= 20; ++m) {
            columns << common::CardModel::slotField(m, 1);
            values << ((m - 1) / 4) * 15 + (m - 1) % 4 * 3 + 1 + n % 2;
        }
        db.exec(file,
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(data::Database::sqlName(file), columns.join(','),
                         QStringList(columns.size(), "?").join(',')),
                values);
    }
}

using testsupport::PrintForms;

// What would have been opened on the desktop.
struct Opened
{
    QList<QUrl> urls;
    Opened()
    {
        platform::setUrlOpener([this](const QUrl& url) {
            urls.append(url);
            return true;
        });
    }
    ~Opened() { platform::setUrlOpener({}); }
};

// The event on model 75x20 with one prize, the print forms and the designer open on A4.
struct Designer : testsupport::Event<>
{
    PrintForms forms;
    Opened opened;
    std::unique_ptr<designer::TForm_pos> w;

    Designer()
    {
        platform::Settings().writeInteger(QStringLiteral("AvisoRes"), 0);
        useModel(20, 1);
        storeCards(*module->Database1);
        form.FormatoAtual = QStringLiteral("A4");
        form.TituloEvento = QStringLiteral("BINGO DE NATAL");
        form.LocalDataEvento = QStringLiteral("Local: Salão AS 20:00 - 24/12/2026");
        generation::GenerationChoice c;
        c.chance = 0;
        c.format = QStringLiteral("A4");
        c.formatIndex = 0;
        c.disposition = 0;
        c.totalCart = QStringLiteral("6");
        c.totalPremio = QStringLiteral("1");
        w = std::make_unique<designer::TForm_pos>(designer::TForm_pos::contextFromProgram(c));
        w->setPageLabels(QStringLiteral("Vertical"), QStringLiteral("A4"), QStringLiteral("Tradicional"));
        w->show();
        // The authentication code is the security mark these cards carry.
        w->ui()->LBL_AutDigital->show();
        recorder.messages.clear();
    }

    Panel_GerarIMG& panel() { return *w->Panel_GerarIMG; }
    Ui::Panel_GerarIMG& pu() { return *panel().ui(); }
    QString imageFolder() const { return designer::cardimages::imageFolder(folder.path()); }
    QStringList files() const { return QDir(imageFolder()).entryList(QDir::Files, QDir::Name); }

    // Fills the print panel and opens the image panel.
    void open(const QString& list, const QString& de = "1", const QString& ate = "6", bool unsoldOnly = false)
    {
        w->BOTAO_IMPRIMIRClick();
        w->ui()->Ed_numCartWhats->setText(list);
        w->ui()->Edit_DE->setText(de);
        w->ui()->Edit_ATE->setText(ate);
        w->ui()->check_NaoValid->setChecked(unsoldOnly);
        w->Img_gerarImagemClick();
    }

    // The run as the button runs it: an error is shown, not thrown.
    void run() { pu().BTN_Sapp->click(); }

    QStringList marked()
    {
        QStringList cards;
        const QString file = common::CardModel::byNumbers(20).cardTableFile();
        QSqlQuery q = module->Database1->exec(
            file, QStringLiteral("SELECT Cartela FROM %1 WHERE Env_online = 'S' ORDER BY Cartela")
                      .arg(data::Database::sqlName(file)));
        while (q.next())
            cards << q.value(0).toString();
        return cards;
    }
    void mark(int card) { designer::cardimages::markSent(*module->Database1, 20, {card}); }

    QStringList entries()
    {
        QStringList texts;
        for (int i = 0; i < pu().ListCartela_IMG->count(); ++i)
            texts << pu().ListCartela_IMG->item(i)->text();
        return texts;
    }
};

QStringList jpgs(const QList<int>& cards)
{
    QStringList names;
    for (int c : cards)
        names << designer::cardimages::imageFileName(c);
    names.sort();
    return names;
}

QString clipboardFile()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || mime->urls().size() != 1)
        return QString();
    return mime->urls().first().toLocalFile();
}

} // namespace

class TestPanelGerarImg : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void renderListFromThePrintPanel_data();
    void renderListFromThePrintPanel();
    void runs_data();
    void runs();
    void stopsAtAMarkedCard_data();
    void stopsAtAMarkedCard();
    void refusedRangeChangesNothing();
    void fullDiskLeavesNoCutImage();
    void runDrawingNoCardKeepsTheImages_data();
    void runDrawingNoCardKeepsTheImages();
    void refusedImageNamesItsFileAndReason_data();
    void refusedImageNamesItsFileAndReason();
    void slippedRangeIsRefused_data();
    void slippedRangeIsRefused();
    void refusedWithoutSecurityMark();
    void previewPhoneAndSendPage();
    void closingThePanel();
    void sentListCommands();
    void copyNoticeBlinksAndEnds();
    void noBackgroundNoticeOncePerRun();
    void sessionEndedAtTheNoBackgroundNoticeKeepsTheImages();
    void printModuleOffersNone();
};

void TestPanelGerarImg::renderListFromThePrintPanel_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("range") << "0;"
                           << "2"
                           << "4"
                           << "0;" << QStringList{"Cartela 000002", "Cartela 000003", "Cartela 000004"};
    QTest::newRow("range backwards") << "0;"
                                     << "5"
                                     << "3"
                                     << "0;" << QStringList{};
    QTest::newRow("one card") << "12"
                              << "1"
                              << "6"
                              << "12;" << QStringList{"Cartela 000012"};
    QTest::newRow("list") << "250;4;1025"
                          << "1"
                          << "6"
                          << "250;4;1025;"
                          << QStringList{"Cartela 000250", "Cartela 000004", "Cartela 001025"};
}

void TestPanelGerarImg::renderListFromThePrintPanel()
{
    QFETCH(QString, list);
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, field);
    QFETCH(QStringList, entries);
    Designer d;
    d.open(list, de, ate);
    QCOMPARE(d.w->ui()->Ed_numCartWhats->text(), field);
    QCOMPARE(d.entries(), entries);
    QVERIFY(d.panel().isVisible());
    QCOMPARE(d.panel().pos(), QPoint(144, 145));
    if (!qEnvironmentVariableIsEmpty("VALT_GRAB_DIR")) {
        d.w->BOTAO_IMPRIMIRClick();
        QVERIFY(testsupport::keepPicture(*d.w->ui()->Panel_impre_pos, QStringLiteral("print-panel")));
        d.w->Img_gerarImagemClick();
    }
    QVERIFY(!d.w->ui()->Panel_impre_pos->isVisible());
    QCOMPARE(d.pu().PaneControl->currentIndex(), 0);
}

void TestPanelGerarImg::runs_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("unsoldOnly");
    QTest::addColumn<QList<int>>("rendered");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("list with a card not prepared")
        << "3;1;4" << false << QList<int>{3, 1}
        << QStringList{"Cartela 000003 - OK", "Cartela 000001 - OK", "Cartela 000004"};
    QTest::newRow("range, unsold only")
        << "0;" << true << QList<int>{1, 2, 3, 6}
        << QStringList{"Cartela 000001 - OK", "Cartela 000002 - OK", "Cartela 000003 - OK",
                       "Cartela 000004",      "Cartela 000005",      "Cartela 000006 - OK"};
}

// Exactly the rendered cards get a file, a mark and " - OK"; the earlier run's files are
// gone; the image flag is back to 0; the first image is on the clipboard.
void TestPanelGerarImg::runs()
{
    QFETCH(QString, list);
    QFETCH(bool, unsoldOnly);
    QFETCH(QList<int>, rendered);
    QFETCH(QStringList, entries);
    Designer d;
    QFile stale(QDir(d.imageFolder()).filePath("Cartela99.jpg"));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    d.open(list, "1", "6", unsoldOnly);
    d.run();
    QVERIFY2(d.recorder.messages.isEmpty(), qPrintable(d.recorder.texts().join('|')));
    QCOMPARE(d.files(), jpgs(rendered));
    QStringList marks;
    QList<int> sorted = rendered;
    std::sort(sorted.begin(), sorted.end());
    for (int c : sorted)
        marks << QString::number(c);
    QCOMPARE(d.marked(), marks);
    QCOMPARE(d.entries(), entries);
    QCOMPARE(designer::TForm_pos::ModoGerarImagem, quint8(0));
    QVERIFY(d.pu().LBL_AvisoImagemGerada->isVisible());
    QCOMPARE(clipboardFile(), designer::cardimages::imageFilePath(d.imageFolder(), rendered.first()));
    // The title lines are off on every form after the run.
    QVERIFY(!printing::Form_impr_pos->engine.QRP_IMPRI_POS.element("QRL_TIT_ZAP1").enabled);
    QVERIFY(!printing::Form_impr_pos25->engine.QRP_IMPRI_POS.element("QRL_TIT_ZAP2").enabled);
}

void TestPanelGerarImg::stopsAtAMarkedCard_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("messaging");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QList<int>>("rendered");
    QTest::newRow("range")
        << "0;" << false
        << "A cartela Nº 2 no intervalo de geração solicitada ja foi Validada e Gerada imagem. "
           "Entre na Guia GERADAS IMAGENS e Exclua essa cartela da Lista clicando com com o "
           "Botão Direito nela para Refazer o processo de Gerar!"
        << QList<int>{};
    QTest::newRow("list")
        << "1;2;3" << false
        << "A cartela Nº 2 ja foi Validada e Gerada imagem. Exclua essa cartela da Lista ao Lado "
           "clicando com com o Botão Direito nela!"
        << QList<int>{1};
    QTest::newRow("messaging mode renders it again") << "1;2;3" << true << "" << QList<int>{1, 2, 3};
}

// Outside messaging mode a card already marked stops the run with its number; what was
// rendered before it keeps its file and mark; the image flag is 0 again.
void TestPanelGerarImg::stopsAtAMarkedCard()
{
    QFETCH(QString, list);
    QFETCH(bool, messaging);
    QFETCH(QString, error);
    QFETCH(QList<int>, rendered);
    Designer d;
    d.form.EnvioWhatsApp = messaging ? 1 : 0;
    d.form.img_validarTag = 1; // the no-background notice was shown already
    d.mark(2);
    d.open(list, "1", "3");
    d.run();
    QCOMPARE(d.recorder.texts(), error.isEmpty() ? QStringList{} : QStringList{error});
    QCOMPARE(d.files(), jpgs(rendered));
    QStringList marks{"2"};
    for (int c : rendered)
        if (c != 2)
            marks << QString::number(c);
    marks.sort();
    QCOMPARE(d.marked(), marks);
    QCOMPARE(designer::TForm_pos::ModoGerarImagem, quint8(0));
    QCOMPARE(d.pu().LBL_AvisoImagemGerada->isVisible(), error.isEmpty());
    d.form.EnvioWhatsApp = 0;
}

// A range the print refuses empties nothing and says no success.
void TestPanelGerarImg::refusedRangeChangesNothing()
{
    Designer d;
    QFile earlier(QDir(d.imageFolder()).filePath("Cartela1.jpg"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    d.open("0;", "1", "6");
    d.w->ui()->Edit_DE->setText("5");
    d.w->ui()->Edit_ATE->setText("3");
    d.run();
    QCOMPARE(d.recorder.texts(),
             QStringList{"O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:"});
    QCOMPARE(d.files(), QStringList{"Cartela1.jpg"});
    QVERIFY(!d.pu().LBL_AvisoImagemGerada->isVisible());
    QCOMPARE(d.marked(), QStringList{});
}

// The images reach the file-size limit while "Gerar Imagem" writes them: the organiser is
// told in Portuguese which image could not be written and why (freeing disk space would not
// help, so it is not advised); no cut image stands
// under a card's name to be sent to a buyer, no card is marked as sent and nothing goes
// to the clipboard; with space freed, the same click writes every image.
void TestPanelGerarImg::fullDiskLeavesNoCutImage()
{
    Designer d;
    d.open("0;", "1", "6");
    QGuiApplication::clipboard()->clear();
    {
        testsupport::ProcessFileSizeLimit full(4096);
        QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
        d.run();
    }
    QCOMPARE(d.files(), QStringList{});
    QVERIFY(!d.recorder.texts().isEmpty());
    const QString said = d.recorder.texts().last();
    QVERIFY2(said.startsWith("Não foi possível gravar a imagem") && said.contains("Cartela") &&
                 said.contains("passou do tamanho máximo") && !said.contains("espaço"),
             qPrintable(said));
    QCOMPARE(d.marked(), QStringList{});
    QCOMPARE(clipboardFile(), QString());
    d.recorder.messages.clear();
    d.run();
    QVERIFY2(d.recorder.messages.isEmpty(), qPrintable(d.recorder.texts().join('|')));
    QCOMPARE(d.files(), jpgs({1, 2, 3, 5, 6})); // card 4 is not prepared
}

void TestPanelGerarImg::runDrawingNoCardKeepsTheImages_data()
{
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("told");
    QTest::newRow("the same list again") << "1;2;3"
                                         << "A cartela Nº 1 ja foi Validada e Gerada imagem. Exclua essa "
                                            "cartela da Lista ao Lado clicando com "
                                            "com o Botão Direito nela!";
    QTest::newRow("a card not prepared")
        << "4"
        << "Nenhuma imagem foi gerada: as cartelas pedidas não estão preparadas para o evento ou ficaram de "
           "fora por \"Não Incluir Cartelas Já Validadas\".";
}

// The organiser renders a list, then clicks "Gerar Imagem/Marcar Envio" again for a list that
// draws no card (the same list, now marked, or a card not prepared): the box says why, and
// every image of the first click stays as it was, for the buyers not sent theirs yet.
void TestPanelGerarImg::runDrawingNoCardKeepsTheImages()
{
    QFETCH(QString, again);
    QFETCH(QString, told);
    Designer d;
    d.open("1;2;3");
    QTest::mouseClick(d.pu().BTN_Sapp, Qt::LeftButton);
    QVERIFY2(d.recorder.messages.isEmpty(), qPrintable(d.recorder.texts().join('|')));
    QCOMPARE(d.files(), jpgs({1, 2, 3}));
    QHash<QString, QByteArray> first;
    for (const QString& name : d.files()) {
        QFile image(QDir(d.imageFolder()).filePath(name));
        QVERIFY(image.open(QIODevice::ReadOnly));
        first.insert(name, image.readAll());
    }

    d.open(again);
    QTest::mouseClick(d.pu().BTN_Sapp, Qt::LeftButton);
    QCOMPARE(d.recorder.texts(), QStringList{told});
    QCOMPARE(d.files(), jpgs({1, 2, 3}));
    for (const QString& name : d.files()) {
        QFile image(QDir(d.imageFolder()).filePath(name));
        QVERIFY(image.open(QIODevice::ReadOnly));
        QVERIFY2(image.readAll() == first.value(name), qPrintable(name));
    }
}

void TestPanelGerarImg::refusedImageNamesItsFileAndReason_data()
{
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("freeSpace"); // whether the box tells to free space
    // The superuser's read-only folder is a read-only mount: the drive itself is protected.
    QTest::newRow("read-only folder")
        << "read-only"
        << (::geteuid() == 0 ? "a unidade está protegida contra gravação"
                             : "não há permissão para gravar nele ou na sua pasta")
        << false;
    QTest::newRow("full drive") << "full"
                                << "não há espaço livre na unidade" << true;
    QTest::newRow("file-size limit") << "limit"
                                     << "o arquivo passou do tamanho máximo" << false;
}

// The image folder refuses the images (a read-only folder, a full drive, the file-size
// limit): the box names the card's own image file and the drive's reason, never a hidden
// temporary file, and tells to free space only where the drive had no room; no image is
// left and no card is marked as sent.
void TestPanelGerarImg::refusedImageNamesItsFileAndReason()
{
    QFETCH(QString, drive);
    QFETCH(QString, reason);
    QFETCH(bool, freeSpace);
    Designer d;
    d.open("2;3");
    std::optional<testsupport::ReadOnlyFolder> readOnly;
    std::optional<testsupport::SmallDrive> small;
    std::optional<testsupport::ProcessFileSizeLimit> limit;
    if (drive == QLatin1String("read-only")) {
        readOnly.emplace(d.imageFolder());
        QVERIFY2(readOnly->ok(), qPrintable(readOnly->whyNot()));
    } else if (drive == QLatin1String("limit")) {
        limit.emplace(4096);
        QVERIFY2(limit->ok(), "the process's file-size limit could not be lowered");
    } else {
        // Room for a few blocks of an image, not for a whole one (the run empties the folder
        // first, so the drive is not filled with a file of its own).
        small.emplace(d.imageFolder(), QStringLiteral("8k"));
        QVERIFY2(small->ok(), qPrintable(small->whyNot()));
    }
    QTest::mouseClick(d.pu().BTN_Sapp, Qt::LeftButton);
    limit.reset();
    QCOMPARE(d.recorder.messages.size(), 1);
    const QString said = d.recorder.texts().first();
    const QString image = QDir::toNativeSeparators(designer::cardimages::imageFilePath(d.imageFolder(), 2));
    QVERIFY2(said.startsWith("Não foi possível gravar a imagem") && said.contains(image) &&
                 said.contains(reason) && !said.contains(".parcial"),
             qPrintable(said));
    QVERIFY2(said.contains("Libere espaço") == freeSpace, qPrintable(said));
    QCOMPARE(QDir(d.imageFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    QCOMPARE(d.marked(), QStringList{});
}

void TestPanelGerarImg::slippedRangeIsRefused_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    // When the range is typed: "list" before the image button fills the render list,
    // "run" after the list was filled from a good range, before the run.
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("error");
    const QString pastPrepared =
        QStringLiteral("Quantidade de cartelas socilitada é superior à quantidade preparada para o bingo!");
    const QString noCard =
        QStringLiteral("'-9999999' não é um número de cartela válido: use números de 0 a 999999.");
    QTest::newRow("ATÉ past the prepared cards") << "1"
                                                 << "99999"
                                                 << "list" << pastPrepared;
    QTest::newRow("ATÉ beyond six digits")
        << "1"
        << "9999999"
        << "list"
        << "'9999999' não é um número de cartela válido: use números de 0 a "
           "999999.";
    QTest::newRow("DE far below the first card") << "-9999999"
                                                 << "3"
                                                 << "list" << noCard;
    QTest::newRow("DE far below the first card at the run") << "-9999999"
                                                            << "3"
                                                            << "run" << noCard;
}

// A slip of the keyboard in the print range (a digit too many, a minus sign) is refused
// with its reason before millions of cards are listed or handed over one by one.
void TestPanelGerarImg::slippedRangeIsRefused()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(QString, when);
    QFETCH(QString, error);
    Designer d;
    auto typeRange = [&](const QString& first, const QString& last) {
        d.w->ui()->Edit_DE->clear();
        QTest::keyClicks(d.w->ui()->Edit_DE, first);
        d.w->ui()->Edit_ATE->clear();
        QTest::keyClicks(d.w->ui()->Edit_ATE, last);
    };
    d.w->BOTAO_IMPRIMIRClick();
    if (when == QLatin1String("list")) {
        typeRange(de, ate);
        QTest::mouseClick(d.w->ui()->Img_gerarImagem, Qt::LeftButton);
        QCOMPARE(d.recorder.texts(), QStringList{error});
        QCOMPARE(d.entries(), QStringList{});
        QVERIFY(!d.panel().isVisible());
        return;
    }
    typeRange(QStringLiteral("1"), QStringLiteral("3"));
    QTest::mouseClick(d.w->ui()->Img_gerarImagem, Qt::LeftButton);
    QCOMPARE(d.entries().size(), 3);
    d.w->BOTAO_IMPRIMIRClick();
    typeRange(de, ate);
    d.run();
    QCOMPARE(d.recorder.texts(), QStringList{error});
    QCOMPARE(d.files(), QStringList{});
    QCOMPARE(d.marked(), QStringList{});
    QCOMPARE(designer::TForm_pos::ModoGerarImagem, quint8(0));
}

void TestPanelGerarImg::refusedWithoutSecurityMark()
{
    Designer d;
    for (QWidget* mark :
         {static_cast<QWidget*>(d.w->ui()->LBL_AutDigital), static_cast<QWidget*>(d.w->ui()->IMG_QRCODE),
          static_cast<QWidget*>(d.w->ui()->LBL_COD_CS), static_cast<QWidget*>(d.w->ui()->IMG_CODBARRA1)})
        mark->hide();
    d.open("1;");
    d.run();
    QCOMPARE(d.recorder.texts(),
             QStringList{
                 "É ideal usar algum ítem de segurança, como o Código de Autenticação da Validação, "
                 "QrCode/CS ou ao menos um Código de Barras em cartelas criadas que possam ser usadas para "
                 "Envio por WhatsApp ou email.\n Favor vá ao menu OPÇÕES e inclua um desses itens, depois "
                 "volte a gerar suas cartelas para Whatsapp!"});
    QCOMPARE(d.files(), QStringList{});
}

// The selected card shows its image and its buyer's phone; the send page opens for that
// phone with the greeting, and the image goes to the clipboard.
void TestPanelGerarImg::previewPhoneAndSendPage()
{
    Designer d;
    d.open("2;3;");
    d.run();
    QVERIFY(d.recorder.messages.isEmpty());
    QCOMPARE(d.pu().LBL_CartelaSelecionada->text(), QStringLiteral("000002"));
    QCOMPARE(d.pu().Ed_DDD->text(), QStringLiteral("11"));
    QCOMPARE(d.pu().Ed_Telefone->text(), QStringLiteral("987654321"));
    QVERIFY(d.panel().previewHasPicture());

    QGuiApplication::clipboard()->clear();
    designer::cardimages::setClock([] { return QTime(12, 0); });
    d.pu().BTN_Whats->click();
    designer::cardimages::setClock({});
    QCOMPARE(d.opened.urls.size(), 1);
    const QUrl url = d.opened.urls.first();
    QCOMPARE(url.path(), QStringLiteral("/send"));
    QCOMPARE(QUrlQuery(url).queryItemValue("phone"), QStringLiteral("5511987654321"));
    QCOMPARE(
        QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded),
        QStringLiteral("Boa tarde, estou enviando cartela(s) comprada(s) pelo(a) sr(a) para o sorteio:"));
    QCOMPARE(clipboardFile(), designer::cardimages::imageFilePath(d.imageFolder(), 2));
    QVERIFY(!d.panel().previewHasPicture());
    // A second press asks for a selection again.
    d.pu().BTN_Whats->click();
    QCOMPARE(d.recorder.texts(),
             QStringList{"Favor click em uma das Imagens de Cartela já Geradas para Selecioná-la!"});

    // Card 3's phone has no area code: the temporary one stands in, with a warning.
    d.recorder.messages.clear();
    d.form.DDDTemporario = QStringLiteral("21");
    d.pu().ListCartela_IMG->setCurrentRow(1);
    d.panel().MostrarCartelaSelec();
    QCOMPARE(d.pu().Ed_DDD->text(), QStringLiteral("21"));
    QCOMPARE(d.pu().Ed_Telefone->text(), QStringLiteral("33334444"));
    QCOMPARE(d.recorder.texts(),
             QStringList{"Ao informarem um telefone durante a validação dessa cartela, não digitaram um DDD, "
                         "portanto o sistema irá assumir o DDD padrão!"});

    // A file that went missing is not copied as if it were there.
    d.recorder.messages.clear();
    QVERIFY(QFile::remove(designer::cardimages::imageFilePath(d.imageFolder(), 3)));
    d.pu().img_copiar1->click();
    QCOMPARE(d.recorder.messages.size(), 1);
    QVERIFY(d.recorder.texts().first().startsWith("A imagem"));

    if (!qEnvironmentVariableIsEmpty("VALT_GRAB_DIR")) {
        d.pu().ListCartela_IMG->setCurrentRow(0);
        d.panel().MostrarCartelaSelec();
        d.pu().IMG_PreviaCart->show();
        QVERIFY(testsupport::keepPicture(d.panel(), QStringLiteral("panel-gerarimg")));
        QVERIFY(testsupport::keepPicture(*d.w, QStringLiteral("designer-gerarimg")));
    }
}

void TestPanelGerarImg::closingThePanel()
{
    Designer d;
    d.open("2;3;");
    d.run();
    d.pu().Image70->click();
    QVERIFY(!d.panel().isVisible());
    QCOMPARE(d.w->ui()->Ed_numCartWhats->text(), QStringLiteral("0;"));
    QCOMPARE(d.pu().LBL_CartelaSelecionada->text(), QStringLiteral("000000"));
    QCOMPARE(d.entries(), QStringList{});
    QVERIFY(!d.panel().previewHasPicture());
    QVERIFY(d.w->isVisible());
}

// The sent list shows the marked cards; a card rendered again is unmarked and alone on the
// render list with DE = ATÉ = it; a card taken off the list is unmarked after the question.
void TestPanelGerarImg::sentListCommands()
{
    Designer d;
    d.mark(1);
    d.mark(3);
    d.mark(6);
    d.open("0;");
    d.pu().BitBtn1->click();
    QCOMPARE(d.pu().DBGrid3->rowCount(), 3);
    QCOMPARE(d.pu().Lbl_total_img->text(), QStringLiteral("3"));
    QCOMPARE(d.pu().DBGrid3->item(1, 1)->text(), QStringLiteral("COMPRADOR 3"));

    d.pu().DBGrid3->selectRow(1);
    d.panel().GerarNovamenteessaCartela1Click();
    QCOMPARE(d.marked(), (QStringList{"1", "6"}));
    QCOMPARE(d.entries(), QStringList{"Cartela 000003"});
    QCOMPARE(d.w->ui()->Edit_DE->text(), QStringLiteral("3"));
    QCOMPARE(d.w->ui()->Edit_ATE->text(), QStringLiteral("3"));
    QCOMPARE(d.pu().PaneControl->currentIndex(), 0);

    d.pu().DBGrid3->selectRow(0);
    d.recorder.answers = {false};
    d.panel().ExcluirdaListadeMarcadaEnviada1Click();
    QCOMPARE(d.marked(), (QStringList{"1", "6"}));
    d.recorder.answers = {true};
    d.panel().ExcluirdaListadeMarcadaEnviada1Click();
    QCOMPARE(d.marked(), QStringList{"6"});
    QCOMPARE(d.pu().Lbl_total_img->text(), QStringLiteral("1"));

    // Filter by card: a card not marked gives the warning and an empty list.
    d.recorder.messages.clear();
    d.pu().cmb_PesqImg->setCurrentIndex(0);
    d.pu().Ed_Diversos->setText("3");
    d.pu().BitBtn3->click();
    QCOMPARE(d.pu().Lbl_total_img->text(), QStringLiteral("0"));
    QCOMPARE(d.recorder.texts(),
             QStringList{"A Cartela informada ainda não foi Gerada a Imagem e Enviada por meios Digitais!"});

    // Filter by city, typed in small letters with a blank after it and Enter: the card
    // still marked, of "SÃO JOSÉ", is listed.
    const QString cards = common::CardModel::byNumbers(20).cardTableFile();
    d.module->Database1->exec(
        cards,
        QStringLiteral("UPDATE %1 SET Cidade = ? WHERE Cartela = 6").arg(data::Database::sqlName(cards)),
        {QStringLiteral("SÃO JOSÉ")});
    d.pu().cmb_PesqImg->setCurrentIndex(1);
    d.pu().Ed_Diversos->clear();
    d.pu().Ed_Diversos->setFocus();
    for (const QChar c : QStringLiteral("São josé ")) {
        if (c.unicode() < 0x80)
            QTest::keyClick(d.pu().Ed_Diversos, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, d.pu().Ed_Diversos, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
    QCOMPARE(d.pu().Ed_Diversos->text().toUpper(), QStringLiteral("SÃO JOSÉ "));
    QTest::keyClick(d.pu().Ed_Diversos, Qt::Key_Return);
    QCOMPARE(d.pu().Lbl_total_img->text(), QStringLiteral("1"));
    QCOMPARE(d.pu().DBGrid3->item(0, 0)->text().toInt(), 6);
}

// After a run the copy notice has the timer: it blinks, the preview comes back at the second
// tick, and the fifth tick stops the timer with the notice hidden.
void TestPanelGerarImg::copyNoticeBlinksAndEnds()
{
    Designer d;
    d.open("2;");
    d.run();
    Panel_GerarIMG& p = d.panel();
    QCOMPARE(p.AvisoPiscante, QStringLiteral("Aviso_copia"));
    QVERIFY(p.Timer1.isActive());
    QCOMPARE(p.Timer1.interval(), 300);
    QVERIFY(!d.pu().IMG_PreviaCart->isVisible());
    p.Timer1Timer();
    QVERIFY(d.pu().LBL_Aviso_Copiado->isVisible());
    QVERIFY(!d.pu().IMG_PreviaCart->isVisible());
    p.Timer1Timer();
    QVERIFY(!d.pu().LBL_Aviso_Copiado->isVisible());
    QVERIFY(d.pu().IMG_PreviaCart->isVisible());
    p.Timer1Timer();
    p.Timer1Timer();
    QVERIFY(p.Timer1.isActive());
    p.Timer1Timer();
    QVERIFY(!p.Timer1.isActive());
    QVERIFY(!d.pu().LBL_Aviso_Copiado->isVisible());
    QCOMPARE(p.timerTag, 0);
}

// In messaging mode a page without a background picture is announced once per program
// run, titled "VALTREMONIA".
void TestPanelGerarImg::noBackgroundNoticeOncePerRun()
{
    Designer d;
    d.form.EnvioWhatsApp = 1;
    d.form.img_validarTag = 0;
    d.open("1;");
    d.run();
    d.open("2;");
    d.run();
    QCOMPARE(d.recorder.messages.size(), 1);
    QCOMPARE(d.recorder.messages.first().caption, QStringLiteral("VALTREMONIA"));
    QVERIFY(d.recorder.texts().first().startsWith("Você não está usando IMAGEM DE FUNDO"));
    QCOMPARE(d.form.img_validarTag, 1);
    QCOMPARE(d.files(), QStringList{"Cartela2.jpg"});
    d.form.EnvioWhatsApp = 0;
}

// The session ends (logout, shutdown) while the no-background notice of the first messaging
// run is up: the run that would follow the notice, emptying the images' folder first, is not
// started. The images of the earlier run, still to be sent, stay byte for byte, and the
// program ends normally.
void TestPanelGerarImg::sessionEndedAtTheNoBackgroundNoticeKeepsTheImages()
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VALT_IMAGES_END_WORKER), {});
    QVERIFY(program.waitForStarted());
    QByteArray said;
    while (!said.contains("waiting: ") && program.waitForReadyRead(60000))
        said += program.readAllStandardOutput();
    QVERIFY2(said.contains("waiting: Você não está usando IMAGEM DE FUNDO"), said.constData());
    ::kill(pid_t(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(30000);
    said += program.readAllStandardOutput();
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, said.constData());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QStringList before;
    QStringList after;
    for (const QByteArray& line : said.split('\n')) {
        if (line.startsWith("before: "))
            before << QString::fromUtf8(line.mid(8));
        else if (line.startsWith("after: "))
            after << QString::fromUtf8(line.mid(7));
    }
    QCOMPARE(before.size(), 2);
    QCOMPARE(after, before);
}

// The print module's designer has no card images: their controls are hidden and the panel
// does not open.
void TestPanelGerarImg::printModuleOffersNone()
{
    designer::TForm_pos::setCardImagesOffered(false);
    Designer d;
    d.w->BOTAO_IMPRIMIRClick();
    QVERIFY(!d.w->ui()->Img_gerarImagem->isVisible());
    QVERIFY(!d.w->ui()->Ed_numCartWhats->isVisible());
    QVERIFY(d.w->ui()->Img_botaoImprimir->isVisible());
    d.w->Img_gerarImagemClick();
    QVERIFY(!d.panel().isVisible());
    designer::TForm_pos::setCardImagesOffered(true);
}

QTEST_MAIN(TestPanelGerarImg)
#include "tst_panelgerarimg.moc"
