// The sales page window on an open event: the lookup, the marks, the refusals before a
// page is written, the page it writes and what it keeps at close.

#include "drivecallrecorder.h"
#include "eventfixture.h"
#include "fakeopener.h"
#include "platform/writeoutcome.h"
#include "processfilesizelimit.h"
#include "readonlyfolder.h"
#include "sales/salespage/salespagesettings.h"
#include "sales/salespage/unt_GerarHTML.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <cerrno>
#include <optional>

using sales::TForm_GerarHTML;

namespace {

// An open event on the 20-number model with a title, two prizes and cards 1..cards, of which
// `sold` are validated. pageText and pageCards read back the page that the window writes into
// HTML_W.
class Fixture : public testsupport::Event<>
{
public:
    explicit Fixture(int cards = 25, const QList<int>& sold = {3, 7})
    {
        useModel(20, 2);
        store(QStringLiteral("TITULO"), QStringLiteral("BINGO DA FESTA"));
        store(QStringLiteral("pri"), QStringLiteral("TV 50\""));
        store(QStringLiteral("seg"), QStringLiteral("Bicicleta"));
        auto* t = form.tabcart;
        t->beginTransaction();
        for (int c = 1; c <= cards; ++c) {
            QStringList cols{"Cartela", "Codigo_cab", "Validado"};
            // Codigo_cab is always 1, so every card is prepared, and only `sold` decides which
            // cards are left off the page.
            QVariantList values{c, 1, sold.contains(c) ? QStringLiteral("Sim") : QStringLiteral("")};
            for (int s = 1; s <= 20; ++s) {
                cols << common::CardModel::slotField(s, 1);
                // Slot s lies in column (s-1)/4, whose numbers start at column*15+1, and (c+s)%15
                // picks one of them. Card 1 gets 3 in slot 1 and 15+1+6 = 22 in slot 5.
                values << (s - 1) / 4 * 15 + 1 + (c + s) % 15;
            }
            // This QStringList constructor repeats "?" once per column, giving one placeholder for
            // each value.
            QStringList marks(cols.size(), QStringLiteral("?"));
            t->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(t->sqlName(), cols.join(','), marks.join(',')),
                    values);
        }
        t->commit();
    }

    QString pageText()
    {
        QFile f(QDir(folder.path()).filePath(QStringLiteral("HTML_W/VendoCartelas.html")));
        // The page's bytes are read as Latin-1. A missing page gives an empty string, so the
        // comparisons fail instead of throwing.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QList<int> pageCards()
    {
        QList<int> cards;
        const QString text = pageText();
        qsizetype at = 0;
        // Each card's button calls mostrarForm with the card as four characters right after this
        // 24-character prefix. For example, "mostrarForm('mostrar', '0005" yields 5. The search
        // resumes past each match, so cards come out in page order.
        while ((at = text.indexOf(QStringLiteral("mostrarForm('mostrar', '"), at)) >= 0) {
            at += 24;
            cards << text.mid(at, 4).toInt();
        }
        return cards;
    }
};

// Types the block into De and Até and presses Consultar, the lookup the window needs before GERAR.
void lookUp(TForm_GerarHTML& w, const QString& de, const QString& ate)
{
    w.Edit_DE->setText(de);
    w.Edit_ATE->setText(ate);
    QTest::mouseClick(w.Button1, Qt::LeftButton);
}

} // namespace

class TestGerarHtml : public QObject
{
    Q_OBJECT
private slots:
    void lookupAndPage();
    void marksTickTheBox();
    void refusals_data();
    void refusals();
    void blockTypedAfterLookup_data();
    void blockTypedAfterLookup();
    void keptAtClose();
    void instructions();
    void openFolderTellsThePathWhenNothingOpensIt_data();
    void openFolderTellsThePathWhenNothingOpensIt();
    void pageTheDriveRefusesIsToldWithItsReason_data();
    void pageTheDriveRefusesIsToldWithItsReason();
    void choicesTheDriveRefusesAtCloseAreToldWithTheReason_data();
    void choicesTheDriveRefusesAtCloseAreToldWithTheReason();
};

void TestGerarHtml::lookupAndPage()
{
    Fixture f;
    TForm_GerarHTML w;
    w.show();
    // Before any lookup the total shows "00".
    QCOMPARE(w.LBL_Total->text(), QStringLiteral("00"));
    lookUp(w, "1", "20");
    // Of cards 1..20, cards 3 and 7 are sold, leaving 18 on offer.
    QCOMPARE(w.LBL_Total->text(), QStringLiteral("18"));
    QCOMPARE(w.Ed_Disponivel->text(), QStringLiteral("18"));
    QCOMPARE(w.Label18->text(), QStringLiteral("001"));
    QCOMPARE(w.DBGrid2->columnCount(), 20);
    w.Ed_DDD->setText("11");
    w.Ed_Telefone->setText("987654321");
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("gerarhtml")));
    // Cleared so that only the messages caused by GERAR are compared.
    f.recorder.messages.clear();
    QTest::mouseClick(w.BTN_GERAR, Qt::LeftButton);
    QCOMPARE(
        f.recorder.texts(),
        QStringList{
            "Página HTML para vendas no whtasApp GERADA COM SUCESSO com o nome [ VendoCartelas.html ]."});
    QList<int> expected;
    for (int c = 1; c <= 20; ++c) {
        if (c != 3 && c != 7)
            expected << c;
    }
    QCOMPARE(f.pageCards(), expected);
    // The send link carries 55, then the DDD, then the phone, with no separators: 55 + 11 +
    // 987654321.
    QVERIFY(f.pageText().contains(QStringLiteral("phone=5511987654321")));
    // The prizes with their quote escaped for the script.
    QVERIFY(f.pageText().contains(QStringLiteral("1.Pr\xeamio: TV 50\\u0022\\n2.Pr\xeamio: Bicicleta\\n")));
    // After GERAR, the clipboard holds the written page as a local file URL.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime && mime->hasUrls());
    QCOMPARE(mime->urls().value(0).toLocalFile(), QFileInfo(w.pagePath()).absoluteFilePath());
}

void TestGerarHtml::marksTickTheBox()
{
    Fixture f;
    TForm_GerarHTML w;
    w.show();
    lookUp(w, "1", "20");
    for (int row : {1, 2}) { // cards 2 and 4
        // Grid rows list offered cards only. Card 3 is sold, so row 1 is card 2 and row 2 is card
        // 4.
        const QRect cell = w.DBGrid1->visualRect(w.model()->index(row, 0));
        QTest::mouseClick(w.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QCOMPARE(w.LBL_Marcadas->text(), QStringLiteral("2"));
    w.Ed_DDD->setText("21");
    w.Ed_Telefone->setText("33334444");
    QTest::mouseClick(w.BTN_GERAR, Qt::LeftButton);
    // With marks present, GERAR ticks the marked-only box and the page holds just the two marked
    // cards.
    QVERIFY(w.Check_ApenasMarcas->isChecked());
    QCOMPARE(w.Ed_Disponivel->text(), QStringLiteral("0"));
    QCOMPARE(f.pageCards(), (QList<int>{2, 4}));
}

void TestGerarHtml::refusals_data()
{
    QTest::addColumn<bool>("lookUp");
    QTest::addColumn<QString>("ddd");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("message");
    // Without Consultar no card is available, so this refusal comes before the phone is even
    // checked.
    QTest::newRow("no lookup") << false << "11"
                               << "999"
                               << QString("Não existe cartela disponível no Intervalo do "
                                          "Bloco Consultado para Gerar Página HTML de "
                                          "Venda. Favor click no botão CONSULTAR");
    QTest::newRow("no area code")
        << true << ""
        << "999" << QString("Faltou informa o DDD do Telefone que receberá os pedidos de Compras!");
    QTest::newRow("no phone") << true << "11"
                              << ""
                              << QString(
                                     "Faltou informa o Número Telefone que receberá os pedidos de Compras!");
    // The digits-only rule covers a blank and letters in the phone and a dash in the DDD.
    QTest::newRow("phone with a blank") << true << "11"
                                        << "9999 8888" << QString("Favor, digite apenas NÚMEROS!");
    QTest::newRow("phone with letters") << true << "11"
                                        << "9999abc" << QString("Favor, digite apenas NÚMEROS!");
    QTest::newRow("area code with dash") << true << "1-1"
                                         << "99998888" << QString("Favor, digite apenas NÚMEROS!");
}

void TestGerarHtml::refusals()
{
    QFETCH(bool, lookUp);
    QFETCH(QString, ddd);
    QFETCH(QString, phone);
    QFETCH(QString, message);
    Fixture f;
    TForm_GerarHTML w;
    w.show();
    if (lookUp)
        ::lookUp(w, "1", "20");
    w.Ed_DDD->setText(ddd);
    w.Ed_Telefone->setText(phone);
    f.recorder.messages.clear();
    w.BTN_GERARClick();
    // Only the first message is compared. In every case no page file may exist afterwards.
    QCOMPARE(f.recorder.texts().value(0), message);
    QVERIFY(!QFile::exists(w.pagePath()));
}

// The block typed again after the lookup: the page would offer the cards of one block under
// the name of another (the orders read the block back), so nothing is written.
void TestGerarHtml::blockTypedAfterLookup_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<bool>("consult"); // "Consultar" pressed after typing (and refused)
    QTest::addColumn<QString>("message");
    const QString changed = QStringLiteral("O Bloco de Cartelas foi alterado depois da consulta. Favor click "
                                           "no botão CONSULTAR para consultar as cartelas do bloco %1.");
    // Both rows give a block that differs from the one looked up. In "same first card" only Até
    // changed, and that still counts as a change.
    QTest::newRow("another block") << "21"
                                   << "40" << false << changed.arg("21 ao 40");
    QTest::newRow("same first card") << "1"
                                     << "10" << false << changed.arg("1 ao 10");
    // When the typed block cannot be looked up, GERAR answers with the lookup's own refusal, not
    // with the changed-block message.
    QTest::newRow("reversed, lookup refused")
        << "20"
        << "1" << true
        << QString("O campo Até.: tem que ser igual ou superior ao campo De..: do Bloco de Cartelas.");
    QTest::newRow("emptied, lookup refused")
        << ""
        << "20" << true
        << QString(
               "Informe o Bloco de Cartelas com números inteiros, a partir de 1, nos campos De..: e Até.:");
}

void TestGerarHtml::blockTypedAfterLookup()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(bool, consult);
    QFETCH(QString, message);
    Fixture f;
    TForm_GerarHTML w;
    w.show();
    lookUp(w, "1", "20");
    w.Ed_DDD->setText("11");
    w.Ed_Telefone->setText("987654321");
    w.Edit_DE->setText(de);
    w.Edit_ATE->setText(ate);
    if (consult) {
        QTest::mouseClick(w.Button1, Qt::LeftButton);
        // The refused lookup leaves the earlier result of 18 cards on show.
        QCOMPARE(w.LBL_Total->text(), QStringLiteral("18"));
    }
    f.recorder.messages.clear();
    QTest::mouseClick(w.BTN_GERAR, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(), QStringList{message});
    QVERIFY(!QFile::exists(w.pagePath()));
    // Rows whose typed block was refused end here, since there is nothing valid to look up.
    if (consult)
        return;
    // Looking the typed block up makes its page.
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    f.recorder.messages.clear();
    QTest::mouseClick(w.BTN_GERAR, Qt::LeftButton);
    QCOMPARE(f.recorder.texts().size(), 1);
    QVERIFY(f.recorder.texts().first().contains(QStringLiteral("GERADA COM SUCESSO")));
    // The page's script names the block as "de ao ate", the block last looked up.
    QVERIFY(f.pageText().contains(QStringLiteral("var BlocoCartela = \"%1 ao %2\";").arg(de, ate)));
    // The first offered card is 21 for block 21..40, since the fixture has 25 cards and none of
    // 21..25 is sold. It is 1 for block 1..10.
    QCOMPARE(f.pageCards().value(0), de == "21" ? 21 : 1);
}

void TestGerarHtml::keptAtClose()
{
    Fixture f;
    QFile ini(QDir(f.folder.path()).filePath("ConfigT.ini"));
    // The window's choices are kept in ConfigT.ini, so a minimal file is made when the fixture
    // left none.
    if (!ini.exists()) {
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[CONFIG]\r\nX=1\r\n");
        ini.close();
    }
    {
        TForm_GerarHTML w;
        w.show();
        w.Ed_DDD->setText("31");
        w.Ed_Telefone->setText("912345678");
        w.CMB_TIPOPIX->setCurrentIndex(2);
        w.ED_PIX->setText("pix@festa.org");
        w.Rich_regra->setPlainText(QStringLiteral("Regra um\nRegra dois"));
        // Closing with reject still keeps the choices. The scope then destroys the window before a
        // new one is opened.
        w.reject();
    }
    // A fresh window must show what the closed one kept.
    TForm_GerarHTML again;
    again.show();
    QCOMPARE(again.Ed_DDD->text(), QStringLiteral("31"));
    QCOMPARE(again.Ed_Telefone->text(), QStringLiteral("912345678"));
    QCOMPARE(again.CMB_TIPOPIX->currentIndex(), 2);
    QCOMPARE(again.ED_PIX->text(), QStringLiteral("pix@festa.org"));
    QCOMPARE(again.Rich_regra->toPlainText(), QStringLiteral("Regra um\nRegra dois"));
}

void TestGerarHtml::instructions()
{
    Fixture f;
    TForm_GerarHTML w;
    w.show();
    // The instructions panel stays hidden until the label is clicked, and the close image hides it
    // again.
    QVERIFY(!w.Panel_Instru->isVisible());
    QTest::mouseClick(w.LBL_CliqueAqui, Qt::LeftButton);
    QVERIFY(w.Panel_Instru->isVisible());
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("gerarhtml_instrucoes")));
    QTest::mouseClick(w.Img_FecharInstru, Qt::LeftButton);
    QVERIFY(!w.Panel_Instru->isVisible());
}

void TestGerarHtml::openFolderTellsThePathWhenNothingOpensIt_data()
{
    QTest::addColumn<int>("openerExit");
    QTest::addColumn<bool>("pathShown");
    // The fake opener exits with this code, and the row names say what each code stands for. Only
    // exit 0 counts as opened, and then nothing is said.
    QTest::newRow("no program for folders") << 3 << true;
    QTest::newRow("the program failed") << 4 << true;
    QTest::newRow("opened") << 0 << false;
}

// "Abrir Pasta" after a page is written, on a desktop whose opener finds no program for the
// folder: the user is told where the folder is; when a program opened it, nothing is said.
void TestGerarHtml::openFolderTellsThePathWhenNothingOpensIt()
{
    QFETCH(int, openerExit);
    QFETCH(bool, pathShown);
    Fixture f;
    testsupport::FakeOpener opener(openerExit);
    QVERIFY(opener.ok());
    TForm_GerarHTML w;
    w.show();
    lookUp(w, "1", "20");
    w.Ed_DDD->setText("11");
    w.Ed_Telefone->setText("987654321");
    QTest::mouseClick(w.BTN_GERAR, Qt::LeftButton);
    QVERIFY(QFileInfo::exists(w.pagePath()));
    const QString folder = QFileInfo(w.pagePath()).absolutePath();
    f.recorder.messages.clear();
    QTest::mouseClick(w.BTN_ABRIR, Qt::LeftButton);
    // The opener is given the page's absolute folder exactly once.
    QCOMPARE(opener.opened(), QStringList{folder});
    QCOMPARE(f.recorder.texts(),
             pathShown ? QStringList{QString::fromUtf8("Não foi possível abrir a pasta. Ela está em:\n") +
                                     QDir::toNativeSeparators(folder)}
                       : QStringList());
}

namespace {

// How a test makes a folder's drive refuse what is written into it.
struct RefusingFolder
{
    // Engages at most one of the three optionals, according to `way`; an unknown way engages none.
    // Each refusal lasts as long as this object, so tests scope it around the single action under
    // test.
    RefusingFolder(const QString& way, const QString& folder)
    {
        if (way == "sync")
            refusing.emplace(testsupport::RefusingDriveCalls::Step::TemporarySync, EIO, folder);
        else if (way == "folder sync")
            refusing.emplace(testsupport::RefusingDriveCalls::Step::FolderSync, EIO, folder);
        else if (way == "read-only")
            readOnly.emplace(folder);
        else if (way == "limit")
            limit.emplace(4096);
    }
    // Read-only folders and size limits can fail to be set up, so the tests check ok before
    // acting. The recorded sync refusal has no such check.
    bool ok() const { return (!readOnly || readOnly->ok()) && (!limit || limit->ok()); }
    std::optional<testsupport::RefusingDriveCalls> refusing;
    std::optional<testsupport::ReadOnlyFolder> readOnly;
    std::optional<testsupport::ProcessFileSizeLimit> limit;
};

// The drive-error reason both refusal tests expect from a refused sync.
const QString kDriveError = QStringLiteral(
    "a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar com defeito)");

// The superuser's folder is a read-only mount; another user's, one without the permission.
QString readOnlyReason()
{
    return ::geteuid() == 0 ? QStringLiteral("a unidade está protegida contra gravação")
                            : QStringLiteral("não há permissão para gravar nele ou na sua pasta");
}

} // namespace

void TestGerarHtml::pageTheDriveRefusesIsToldWithItsReason_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("told"); // empty: the page is written, only not confirmed
    QTest::newRow("the page's sync refused") << "sync" << kDriveError;
    QTest::newRow("a read-only page folder") << "read-only" << readOnlyReason();
    QTest::newRow("the page past the file-size limit")
        << "limit" << QStringLiteral("o arquivo passou do tamanho máximo que a unidade ou o sistema aceita");
    // When only the folder's sync fails, the page is already in place, so it counts as written but
    // unconfirmed.
    QTest::newRow("the page folder's sync refused") << "folder sync" << QString();
}

// GERAR where the drive refuses the page: one box with the drive's reason in the program's
// words, naming the page, and the former page kept; a page in place whose reaching the disk
// the drive did not confirm is generated, and the same box says so.
void TestGerarHtml::pageTheDriveRefusesIsToldWithItsReason()
{
    QFETCH(QString, way);
    QFETCH(QString, told);
    Fixture f(60);
    TForm_GerarHTML w;
    w.show();
    lookUp(w, "1", "60");
    w.Ed_DDD->setText("11");
    w.Ed_Telefone->setText("987654321");
    QTest::mouseClick(w.BTN_GERAR, Qt::LeftButton);
    // The page from the first GERAR is kept to prove that a refused write leaves it untouched.
    const QByteArray earlier = f.pageText().toLatin1();
    QVERIFY(earlier.size() > 4096);
    f.recorder.messages.clear();
    {
        // The refusal ends with this scope, so the checks below read the page normally.
        RefusingFolder refusing(way, QFileInfo(w.pagePath()).absolutePath());
        QVERIFY(refusing.ok());
        QTest::mouseClick(w.BTN_GERAR, Qt::LeftButton);
    }
    QCOMPARE(f.recorder.texts().size(), 1);
    const QString said = f.recorder.texts().first();
    if (told.isEmpty()) {
        // The unconfirmed case gives the usual success text, a blank line, and then the platform's
        // unconfirmed notice for the page.
        QCOMPARE(said, QStringLiteral("Página HTML para vendas no whtasApp GERADA COM SUCESSO com o nome [ "
                                      "VendoCartelas.html ].\n\n") +
                           platform::unconfirmedText(w.pagePath()));
        return;
    }
    QVERIFY2(said.startsWith(
                 QStringLiteral("Não foi possível gravar %1").arg(QDir::toNativeSeparators(w.pagePath()))),
             qPrintable(said));
    QVERIFY2(said.contains(told), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("A página anterior continua como estava.")), qPrintable(said));
    // None of these ways is a full disk, so the message must not blame free space.
    QVERIFY2(!said.contains(QStringLiteral("espaço")), qPrintable(said));
    // The former page must be byte-identical, not cut short by the refused write.
    QCOMPARE(f.pageText().toLatin1(), earlier);
}

void TestGerarHtml::choicesTheDriveRefusesAtCloseAreToldWithTheReason_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("told"); // empty: written, only not confirmed
    QTest::newRow("the settings' sync refused") << "sync" << kDriveError;
    QTest::newRow("a read-only program folder") << "read-only" << readOnlyReason();
    QTest::newRow("the program folder's sync refused") << "folder sync" << QString();
}

// The window closed where the program folder's drive refuses the organiser's choices
// (ConfigT.ini, TextoInfAdd.txt): the box says why in the program's words, naming the file;
// choices in place whose reaching the disk the drive did not confirm are told once, in one box.
void TestGerarHtml::choicesTheDriveRefusesAtCloseAreToldWithTheReason()
{
    QFETCH(QString, way);
    QFETCH(QString, told);
    Fixture f;
    const QString ini = QDir(f.folder.path()).filePath("ConfigT.ini");
    // The file is closed when `file` leaves the if block, before the window reads it.
    if (!QFile::exists(ini)) {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[CONFIG]\r\nX=1\r\n");
    }
    TForm_GerarHTML w;
    w.show();
    w.Ed_DDD->setText("31");
    // Choices are changed before closing, so there is something to write at close.
    w.Rich_regra->setPlainText(QStringLiteral("Regra um"));
    f.recorder.messages.clear();
    {
        // The refusal covers the program folder, where ConfigT.ini and TextoInfAdd.txt live.
        RefusingFolder refusing(way, f.folder.path());
        QVERIFY(refusing.ok());
        w.reject();
    }
    // Even with two files affected, exactly one box is shown.
    QCOMPARE(f.recorder.texts().size(), 1);
    const QString said = f.recorder.texts().first();
    if (told.isEmpty()) {
        QCOMPARE(said,
                 platform::unconfirmedText({QStringLiteral("ConfigT.ini"), QStringLiteral("TextoInfAdd.txt")},
                                           f.folder.path()));
        return;
    }
    // A refusal names ConfigT.ini with native separators, and it must give the reason the row
    // expects.
    QVERIFY2(said.startsWith(QStringLiteral("Não foi possível gravar %1").arg(QDir::toNativeSeparators(ini))),
             qPrintable(said));
    QVERIFY2(said.contains(told), qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("espaço")), qPrintable(said));
}

// QTEST_MAIN provides the application object that the window tests need.
QTEST_MAIN(TestGerarHtml)
#include "tst_gerarhtml.moc"
