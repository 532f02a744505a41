/*
 * Tests for the ticket and stub window, each run on a fresh program folder holding a card table
 * built by the fixture. `Window` replaces the window's file chooser and text prompt with two
 * fields a test sets beforehand, so no dialog waits for input. `Fixture` sets the database folder,
 * creates and fills the card table, installs a preview handler and only then builds the window and
 * calls `FormShow`. The reports the window sends to preview land in the fixture's list, where
 * tests count their pages and look up printed items by name.
 */
#include "common/cardtable.h"
#include "data/database.h"
#include "platform/programmode.h"
#include "raffles/raffletables.h"
#include "raffles/unt_bilhete.h"
#include "report/preview.h"
#include "testsupport.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

using raffles::TForm_bilhete;

namespace {

// The two overrides give each dialog a fixed answer: `chooseImageFile` returns `image`, and
// `askText` always reports OK and returns `answer`, so a prompt is never cancelled.
class Window : public TForm_bilhete
{
public:
    using TForm_bilhete::TForm_bilhete;
    // Path handed back as the chosen picture file; a test sets it before clicking the picture
    // button.
    QString image;
    // Text handed back to the window's prompt, such as the name searched by the locate button.
    QString answer;

protected:
    QString chooseImageFile() override { return image; }
    QString askText(const QString&, const QString&, bool* ok) override
    {
        *ok = true;
        return answer;
    }
};

// An installed program folder with a card table of `cards` cards (security codes on the
// first `coded`), the window on it and the reports sent to the preview.
struct Fixture
{
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder recorder;
    data::Database db{QStringLiteral("BingoQz")};
    std::unique_ptr<Window> window;
    // Filled by the preview handler, one entry per report, so a refused print leaves it empty.
    QList<report::PreparedReport> reports;
    // The INSERT below names the table without the ".db" extension.
    const QString table = QStringLiteral("cartelas_ingressos.db");

    // `copyBeside` puts another picture under the shipped art's bare name in the folder itself.
    explicit Fixture(int cards = 100, int coded = 100, const QString& prepared = QStringLiteral("100"),
                     bool copyBeside = false)
    {
        // The copy is 43x29 so `pictureName` can tell from the shown size whether this copy or the
        // shipped art was loaded.
        if (copyBeside)
            QImage(43, 29, QImage::Format_RGB32).save(folder.file(QStringLiteral("Art_ingresso.jpg")));
        // Must come before `createTable` so the card table is created inside the program folder.
        db.setFolder(folder.path());
        {
            common::TableDef def;
            def.fileName = table;
            // Card number, a six-character barcode text and a 13-character QR code text, "CS/"
            // plus ten digits.
            def.columns = {{QStringLiteral("Cartela"), common::ColumnType::Integer, 0},
                           {QStringLiteral("Cod_barra"), common::ColumnType::Text, 6},
                           {QStringLiteral("QRV"), common::ColumnType::Text, 13}};
            def.primaryKey = QStringLiteral("Cartela");
            db.createTable(def);
            QSqlDatabase cards_db = db.connection(table);
            // All rows are inserted in one transaction and committed once after the loop.
            cards_db.transaction();
            QSqlQuery q(cards_db);
            q.prepare(QStringLiteral("INSERT INTO cartelas_ingressos VALUES (?, ?, ?)"));
            for (int card = 1; card <= cards; ++card) {
                q.bindValue(0, card);
                // The barcode is the card number padded to six digits: card 50 gives "000050", the
                // number `prints` expects on its last page.
                q.bindValue(1, QStringLiteral("%1").arg(card, 6, 10, QLatin1Char('0')));
                // Only the first `coded` cards get a security code, e.g. card 2 gives
                // "CS/0000000062"; the rest get an empty text. With coded 45 and a range ending at
                // 50, cards 46 to 50 are left without one, the five that `refusals` expects.
                q.bindValue(2, card <= coded
                                   ? QStringLiteral("CS/%1").arg(card * 31, 10, 10, QLatin1Char('0'))
                                   : QStringLiteral(""));
                q.exec();
            }
            cards_db.commit();
        }
        // The handler captures `this`, so the destructor removes it before `reports` goes away.
        report::setPreviewHandler([this](const report::PreparedReport& r) { reports.append(r); });
        // `prepared` is passed as text; the empty value in `refusals` stands for no cards
        // prepared.
        window = std::make_unique<Window>(db, folder.path(), table, prepared);
        // `FormShow` is called directly, so the model is loaded without showing the window; tests
        // that send mouse or key events call `show()` themselves.
        window->FormShow();
    }
    ~Fixture() { report::setPreviewHandler({}); }

    // Selects an item by its text, then runs the given change handler so the window reacts to the
    // new choice. A text missing from the box makes `findText` return -1, which clears the
    // selection, and the handler still runs.
    void choose(QComboBox* box, const QString& text, void (TForm_bilhete::*handler)())
    {
        box->setCurrentIndex(box->findText(text));
        (window.get()->*handler)();
    }
};

} // namespace

class TestBilhete : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The shipped model's stub shows a barcode and no QR code, which gives a stub text height of
    // 90.
    void opensOnTheShippedModel()
    {
        Fixture f;
        QCOMPARE(f.window->DBEdit2->text(), QStringLiteral("INGRESSO EXEMPLO"));
        QCOMPARE(f.window->DB_CAMINHO_IMAGEM->text(), QStringLiteral("Art_ingresso.jpg"));
        QVERIFY(f.recorder.texts().isEmpty());
        QVERIFY(!f.window->img_basica->pixmap().isNull());
        QCOMPARE(TForm_bilhete::TextoEmEdicao, QStringLiteral("Bilh"));
        // QR on the ticket only, barcode on both: the stub text leaves room for the bars.
        QVERIFY(!f.window->QR_bilhete->isHidden());
        QVERIFY(f.window->QR_canhoto->isHidden());
        QVERIFY(!f.window->COD_canhoto->isHidden());
        QCOMPARE(f.window->stubTextHeight(), 90);
        QCOMPARE(f.window->DBR_CANHOTO1->height(), 90);
    }

    // The stub text height follows what the stub carries: 60 with a QR code, 90 with barcodes
    // only, 130 with no code. A layout with a stub prints 8 pages and one without prints 4.
    // `printed` and `absent` name items looked up on the first page.
    void prints_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("qr");
        QTest::addColumn<QString>("bars");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<int>("stubHeight");
        QTest::newRow("stub, QR both") << "Com Canhoto"
                                       << "Bilhete e Canhoto"
                                       << "Nenhum" << 8 << QStringList{"DBQRCode1", "DBQRCode1_2"}
                                       << QStringList{"DBCOD_BARRA1_2", "DBCOD_BARRA2_2"} << 60;
        QTest::newRow("stub, bars both")
            << "Com Canhoto"
            << "So no Bilhete"
            << "Bilhete e Canhoto" << 8 << QStringList{"DBQRCode1", "DBCOD_BARRA1_2", "DBCOD_BARRA2_2"}
            << QStringList{"DBQRCode1_2"} << 90;
        QTest::newRow("stub, no code on the stub")
            << "Com Canhoto"
            << "Nenhum"
            << "So no Bilhete" << 8 << QStringList{"DBCOD_BARRA1_2"}
            << QStringList{"DBQRCode1", "DBQRCode1_2", "DBCOD_BARRA2_2"} << 130;
        QTest::newRow("no stub") << "Sem Canhoto"
                                 << "So no Bilhete"
                                 << "So no Bilhete" << 4 << QStringList{"DBQRCode2", "cod_barra_cab_2P"}
                                 << QStringList{} << 130;
    }

    void prints()
    {
        QFETCH(QString, type);
        QFETCH(QString, qr);
        QFETCH(QString, bars);
        QFETCH(int, pages);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, absent);
        QFETCH(int, stubHeight);
        Fixture f;
        f.choose(f.window->DBC_TIPO, type, &TForm_bilhete::DBC_TIPOChange);
        f.choose(f.window->DBC_QRCODE, qr, &TForm_bilhete::DBC_QRCODEChange);
        f.choose(f.window->DBC_CODBAR, bars, &TForm_bilhete::DBC_CODBARChange);
        // The model is saved before printing, since unsaved edits stop the print (see
        // `registerButtons`).
        f.window->btn_gravarClick();
        QCOMPARE(f.recorder.texts().last(),
                 QStringLiteral("Dados do Bilhete/Ingresso gravados com Sucesso!"));
        QCOMPARE(f.window->stubTextHeight(), stubHeight);
        f.window->BitBtn2Click();
        QCOMPARE(f.reports.size(), 1);
        const auto& report = f.reports.last();
        QCOMPARE(report.pages.size(), pages);
        for (const QString& name : printed)
            QVERIFY2(!report.pages.first().itemsNamed(name).isEmpty(), qPrintable(name));
        for (const QString& name : absent)
            QVERIFY2(report.pages.first().itemsNamed(name).isEmpty(), qPrintable(name));
        // The stub-number item has a different name in each layout; the last one on the last page
        // carries card 50's barcode text.
        const QString number = type == QLatin1String("Com Canhoto") ? "QRDB_numCanh1" : "QRDB_numCanh2";
        QCOMPARE(report.pages.last().itemsNamed(number).last()->text, QStringLiteral("000050"));
        // The stub text item exists only in layouts with a stub, and its printed height must match
        // the window's.
        if (type == QLatin1String("Com Canhoto"))
            QCOMPARE(report.pages.first().itemsNamed(QStringLiteral("QRDB_TEXTO1_2")).first()->rect.height(),
                     double(stubHeight));
    }

    // Each message is compared as a prefix, since the window's notices may continue past it.
    void refusals_data()
    {
        QTest::addColumn<int>("coded");
        QTest::addColumn<QString>("prepared");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::newRow("beyond the prepared cards")
            << 100 << "40"
            << "50"
            << "Não é possível imprimir ingressos além das 40 cartelas preparadas para o evento!";
        QTest::newRow("no cards prepared") << 100 << ""
                                           << "50"
                                           << "Nenhuma cartela foi preparada para o evento";
        QTest::newRow("end not a number") << 100 << "100"
                                          << "5,0"
                                          << "O valor \"5,0\" em \"ATÉ\" não é válido";
        QTest::newRow("cards without code") << 45 << "100"
                                            << "50"
                                            << "5 cartela(s) do intervalo ainda não têm";
    }

    void refusals()
    {
        QFETCH(int, coded);
        QFETCH(QString, prepared);
        QFETCH(QString, end);
        QFETCH(QString, message);
        Fixture f(100, coded, prepared);
        f.window->Ed_fim->setText(end);
        f.window->BitBtn2Click();
        // A refusal must come before any report is sent to preview.
        QVERIFY(f.reports.isEmpty());
        QVERIFY2(f.recorder.texts().last().startsWith(message), qPrintable(f.recorder.texts().last()));
    }

    // Without a stub the background moves to x 120, and a QR code asked for on both parts is
    // refused and set back to "Nenhum".
    void noStubRefusesCodesOnTheStub()
    {
        Fixture f;
        f.choose(f.window->DBC_TIPO, QStringLiteral("Sem Canhoto"), &TForm_bilhete::DBC_TIPOChange);
        QVERIFY(!f.window->img_semcanhoto->isHidden());
        QCOMPARE(f.window->img_fundo->x(), 120);
        f.choose(f.window->DBC_QRCODE, QStringLiteral("Bilhete e Canhoto"), &TForm_bilhete::DBC_QRCODEChange);
        QCOMPARE(f.window->DBC_QRCODE->currentText(), QStringLiteral("Nenhum"));
        QVERIFY(f.recorder.texts().last().contains(QStringLiteral("no QrCode!")));
        // The model keeps "Bilhete e Canhoto" for its barcode from when it had a stub: the
        // ticket shows it.
        QVERIFY(!f.window->COD_bilhete->isHidden());
        QVERIFY(f.window->COD_canhoto->isHidden());
    }

    void pictures()
    {
        Fixture f;
        // The shipped art chosen by its full path is stored by its bare name.
        f.window->image = f.folder.file(QStringLiteral("mod/Art_ingresso.jpg"));
        f.window->Image2Click();
        f.choose(f.window->CMB_IMAGEM, QStringLiteral("Imagem/Art Fundo"), &TForm_bilhete::CMB_IMAGEMSelect);
        QVERIFY(
            f.recorder.texts().last().startsWith(QStringLiteral("Esse tipo de Imagem já deverá conter:")));
        QVERIFY(f.window->DBRichEdit1->isHidden());
        QVERIFY(!f.window->img_fundo->isHidden());
        f.window->btn_gravarClick();
        QCOMPARE(f.window->registerOfModels().value(QStringLiteral("Imagem_bilh")).toString(),
                 QStringLiteral("Art_ingresso.jpg"));
        f.window->BitBtn2Click();
        const auto& page = f.reports.last().pages.first();
        QVERIFY(page.itemsNamed(QStringLiteral("QRDB_TEXTO1")).isEmpty());
        // Choosing the background-art kind prints no text item, and the first page holds seven
        // background items.
        QCOMPARE(page.itemsNamed(QStringLiteral("QR_ImageFundoBilhete1")).size(), 7);

        // A picture gone from its folder is said, and the model stays current.
        QVERIFY(QFile::rename(f.folder.file(QStringLiteral("mod/Art_ingresso.jpg")),
                              f.folder.file(QStringLiteral("mod/outra.jpg"))));
        f.window->FormShow();
        QCOMPARE(f.recorder.texts().last(),
                 QStringLiteral(
                     "Não foi possível mais encontrar a Imagem do Bilhete/Ingresso na pasta onde ela foi "
                     "gravada (Art_ingresso.jpg )"));
        QCOMPARE(f.window->DBEdit2->text(), QStringLiteral("INGRESSO EXEMPLO"));
    }

    // A picture whose full path the model's field can keep is stored whole; one character
    // more is refused when it is chosen, instead of being kept cut to the name of no file.
    void picturePathMustFitTheModel_data()
    {
        // The field keeps 250 characters: a path of exactly 250 is stored whole and one of 251 is
        // refused.
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("kept");
        QTest::newRow("fits the field") << 250 << true;
        QTest::newRow("one past the field") << 251 << false;
    }

    void picturePathMustFitTheModel()
    {
        QFETCH(int, length);
        QFETCH(bool, kept);
        Fixture f;
        f.window->show();
        const QString before = f.window->DB_CAMINHO_IMAGEM->text();
        f.window->image = testsupport::pictureWithPathOf(f.folder.path(), length);
        // Confirms the helper built a path of exactly the length under test, so each row tests the
        // limit it names.
        QCOMPARE(f.window->image.size(), length);
        QTest::mouseClick(f.window->Image2, Qt::LeftButton);
        QTest::mouseClick(f.window->btn_gravar, Qt::LeftButton);
        const QString stored = f.window->registerOfModels().value(QStringLiteral("Imagem_bilh")).toString();
        // The kept case ends here; the rest checks that the refused path changed neither the
        // window nor the stored model.
        if (kept) {
            QCOMPARE(f.recorder.texts().last(),
                     QStringLiteral("Dados do Bilhete/Ingresso gravados com Sucesso!"));
            QCOMPARE(stored, f.window->image);
            return;
        }
        QVERIFY2(
            f.recorder.texts().join(QLatin1Char('|')).contains(QStringLiteral("passa de 250 caracteres")),
            qPrintable(f.recorder.texts().join(QLatin1Char('|'))));
        QCOMPARE(f.window->DB_CAMINHO_IMAGEM->text(), before);
        QCOMPARE(stored, before);
    }

    // A model being edited is not left by the navigator: what was typed stays on the window
    // until it is saved or cancelled, instead of being dropped without a word.
    void navigatorWaitsForTheEditToEnd()
    {
        Fixture f;
        f.window->show();
        // A second model, "segundo", is added and saved first, so the navigator has a record to
        // move to.
        QTest::mouseClick(f.window->btn_novo, Qt::LeftButton);
        QTest::keyClicks(f.window->DBEdit2, QStringLiteral("segundo"));
        f.choose(f.window->DBC_TIPO, QStringLiteral("Sem Canhoto"), &TForm_bilhete::DBC_TIPOChange);
        QTest::mouseClick(f.window->btn_gravar, Qt::LeftButton);
        QTest::mouseClick(f.window->btn_primeiro, Qt::LeftButton);
        QCOMPARE(f.window->DBEdit2->text(), QStringLiteral("INGRESSO EXEMPLO"));
        f.window->DBEdit2->setFocus();
        QTest::keyClick(f.window->DBEdit2, Qt::Key_End);
        QTest::keyClicks(f.window->DBEdit2, QStringLiteral(" vip"));
        // Each navigation button is refused while the edit is pending. The typed " vip" shows as
        // "VIP", the same capitals the name field gives the pasted text in
        // `pastedNameStaysOnOneLine`.
        for (QToolButton* b :
             {f.window->btn_primeiro, f.window->btn_anterior, f.window->btn_proximo, f.window->btn_ultimo}) {
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(f.window->DBEdit2->text(), QStringLiteral("INGRESSO EXEMPLO VIP"));
        }
        QTest::mouseClick(f.window->btn_gravar, Qt::LeftButton);
        QCOMPARE(f.recorder.texts().last(),
                 QStringLiteral("Dados do Bilhete/Ingresso gravados com Sucesso!"));
        QCOMPARE(f.window->registerOfModels().value(QStringLiteral("Nome_bilh")).toString(),
                 QStringLiteral("INGRESSO EXEMPLO VIP"));
        // The second model, saved with its name in capitals, is the last record.
        QTest::mouseClick(f.window->btn_ultimo, Qt::LeftButton);
        QCOMPARE(f.window->DBEdit2->text(), QStringLiteral("SEGUNDO"));
    }

    // The stored picture name: the main program finds the shipped art in its own folder for
    // it; the print module takes the name as the transfer wrote it, beside the module.
    void pictureName_data()
    {
        QTest::addColumn<bool>("printModule");
        QTest::addColumn<bool>("copyBeside");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<bool>("missing");
        QTest::newRow("main program") << false << true << QSize() << false;
        QTest::newRow("print module, copy beside") << true << true << QSize(43, 29) << false;
        QTest::newRow("print module, no copy") << true << false << QSize() << true;
    }

    void pictureName()
    {
        QFETCH(bool, printModule);
        QFETCH(bool, copyBeside);
        QFETCH(QSize, shown);
        QFETCH(bool, missing);
        // The mode is set before the fixture builds the window, and the guard turns it off however
        // the test ends.
        platform::setPrintModule(printModule);
        const auto off = qScopeGuard([] { platform::setPrintModule(false); });
        // A separate folder used only to read the shipped art's size. The check makes sure that
        // size is not 43x29, otherwise the rows could not tell the two pictures apart.
        testsupport::ProgramFolder probe;
        const QSize shipped = QImage(probe.file(QStringLiteral("mod/Art_ingresso.jpg"))).size();
        QVERIFY(!shipped.isEmpty() && shipped != QSize(43, 29));
        Fixture f(100, 100, QStringLiteral("100"), copyBeside);
        QCOMPARE(f.window->DB_CAMINHO_IMAGEM->text(), QStringLiteral("Art_ingresso.jpg"));
        QCOMPARE(f.recorder.texts()
                     .join(QLatin1Char('|'))
                     .contains(QStringLiteral("Não foi possível mais encontrar")),
                 missing);
        // With no expected size given, as for the main program even with a copy beside it, the
        // shipped art's size must be shown.
        if (!missing)
            QCOMPARE(f.window->img_basica->pixmap().size(), shown.isValid() ? shown : shipped);
        // Saving keeps the name as stored.
        f.window->btn_gravarClick();
        QCOMPARE(f.window->registerOfModels().value(QStringLiteral("Imagem_bilh")).toString(),
                 QStringLiteral("Art_ingresso.jpg"));
    }

    // A name pasted over several lines is kept on one line, as the window shows it.
    void pastedNameStaysOnOneLine()
    {
        Fixture f;
        f.window->show();
        f.window->DBEdit2->setFocus();
        f.window->DBEdit2->selectAll();
        // The line breaks and the tab each become one space, and the name is shown in capitals.
        QGuiApplication::clipboard()->setText(QStringLiteral("Show de\r\nbrindes\t2026"));
        QTest::keyClick(f.window->DBEdit2, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.window->DBEdit2->text(), QStringLiteral("SHOW DE BRINDES 2026"));
        QTest::mouseClick(f.window->btn_gravar, Qt::LeftButton);
        QCOMPARE(f.window->registerOfModels().value(QStringLiteral("Nome_bilh")).toString(),
                 QStringLiteral("SHOW DE BRINDES 2026"));
    }

    void registerButtons()
    {
        Fixture f;
        f.window->btn_novoClick();
        QCOMPARE(f.window->btn_novo->text(), QStringLiteral("Cancelar"));
        QVERIFY(f.window->btn_gravar->isEnabled());
        f.window->btn_gravar->click();
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("Favor informar um Nome para o Evento!"));
        // The name holds "%", "_" and a quote, characters that have a special meaning in SQL text
        // and patterns.
        f.window->DBEdit2->setText(QStringLiteral("SHOW 100%_'A'"));
        f.window->btn_gravarClick();
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("Favor, informe o TIPO DO BILHETE"));
        f.window->DBC_TIPO->setCurrentIndex(0);
        f.window->btn_gravarClick();
        // The shipped model plus the one just saved.
        QCOMPARE(f.window->registerOfModels().count(), 2);
        f.window->registerOfModels().first();
        // Moving the table's cursor does not refresh the window by itself here, so the
        // after-scroll handler is called explicitly.
        f.window->Tab_CadbilheteAfterScroll();
        f.window->answer = QStringLiteral("show 100%_'");
        // The search answer, given in lower case and cut short, still finds the saved name. A lone
        // "_" finds nothing, so the underscore is not taken as a wildcard.
        f.window->btn_locClick();
        QCOMPARE(f.window->DBEdit2->text(), QStringLiteral("SHOW 100%_'A'"));
        f.window->answer = QStringLiteral("_");
        f.window->btn_locClick();
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("Evento não encontrado..."));
        // Unsaved edits stop the print.
        f.window->DBRichEdit1->insertPlainText(QStringLiteral("x"));
        f.window->BitBtn2Click();
        QVERIFY(f.recorder.texts().last().startsWith(
            QStringLiteral("Você editou dados do Bilhete mas não Gravou.")));
        // Cancel shows the stored model again.
        f.window->btn_novoClick();
        QCOMPARE(f.window->btn_novo->text(), QStringLiteral("Novo"));
        QVERIFY(!f.window->DBRichEdit1->toPlainText().contains(QStringLiteral("x")));
    }

    // The window with and without its stub and with its art; with VALT_GRAB_DIR set, each is
    // kept there as a picture to be looked at.
    void grabs()
    {
        // `keepPicture` is checked for success as well, in each of the three states.
        Fixture f;
        f.window->show();
        QVERIFY(testsupport::keepPicture(*f.window, QStringLiteral("bilhete_com_canhoto")));
        f.choose(f.window->DBC_TIPO, QStringLiteral("Sem Canhoto"), &TForm_bilhete::DBC_TIPOChange);
        QVERIFY(testsupport::keepPicture(*f.window, QStringLiteral("bilhete_sem_canhoto")));
        f.choose(f.window->DBC_TIPO, QStringLiteral("Com Canhoto"), &TForm_bilhete::DBC_TIPOChange);
        f.choose(f.window->CMB_IMAGEM, QStringLiteral("Imagem/Art Fundo"), &TForm_bilhete::CMB_IMAGEMSelect);
        QVERIFY(testsupport::keepPicture(*f.window, QStringLiteral("bilhete_arte")));
    }
};

// Runs every private slot of `TestBilhete` as a test, each building its own fixture.
QTEST_MAIN(TestBilhete)
#include "tst_bilhete.moc"
