/*
 * Drives the raffle window through a subclass that answers its file and text prompts from fields,
 * and through a fixture that installs a program folder, records every message box and collects
 * each report sent to the preview. Each slot builds a fresh Fixture, whose constructor renames the
 * bank file, points the database at the folder, hooks the preview and runs FormShow before any
 * control is touched. Helpers choose a block, a print mode or the two-number type by setting a
 * control and then calling the matching handler. Results are read from widget texts, recorded
 * message texts, named items on report pages and files written under the folder. Each _data method
 * lists the rows that the slot of the same name fetches with QFETCH.
 */
#include "data/database.h"
#include "drivecallrecorder.h"
#include "platform/programmode.h"
#include "platform/writeoutcome.h"
#include "raffles/rafflebank.h"
#include "raffles/raffletables.h"
#include "raffles/unt_Rifa.h"
#include "readonlyfolder.h"
#include "report/fonts.h"
#include "report/preview.h"
#include "testsupport.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <optional>

using raffles::TForm_rifa;

namespace {

// The raffle window with its dialogs answered by the test.
class Window : public TForm_rifa
{
public:
    using TForm_rifa::TForm_rifa;
    // Returned by chooseImageFile in place of a file dialog, so Image2Click takes this path.
    QString image;
    // Returned by chooseListToSave whatever title and filter the window passes; Button4 saves to
    // it.
    QString saveAs;
    // Returned by chooseListToOpen; Button3 loads the list from it.
    QString open;
    // Text that askText hands back, such as the part of a name btn_locClick looks for.
    QString answer;
    // Written to *ok by askText, so setting it false makes the prompt look cancelled.
    bool answered = true;
    bool realPrompts = false; // the window's own prompts, shown, instead of `answer`

protected:
    // Each override ignores its arguments and returns the matching field, so no dialog opens while
    // a slot runs.
    QString chooseImageFile() override { return image; }
    QString chooseListToSave(const QString&, const QString&) override { return saveAs; }
    QString chooseListToOpen(const QString&) override { return open; }
    // With realPrompts set, the base class shows its real prompt, which
    // locatePromptShowsItsWholeTitle needs so it can measure the box; otherwise the answer comes
    // from the two fields.
    QString askText(const QString& title, const QString& prompt, bool* ok) override
    {
        if (realPrompts)
            return TForm_rifa::askText(title, prompt, ok);
        *ok = answered;
        return answer;
    }
};

// An installed program folder, its messages, the window on it and every report sent to
// the preview.
struct Fixture
{
    // Installed program folder; its path goes to both the database and the window, and file()
    // builds paths inside it for pictures and lists.
    testsupport::ProgramFolder folder;
    // Records each message box; slots read texts(), clear messages before a step so that only its
    // boxes count, and queue replies in answers for the questions that follow.
    testsupport::MessageRecorder recorder;
    // Given its folder in the constructor before the window is built on it.
    data::Database db{QStringLiteral("BingoQz")};
    // Held by pointer so it can be built last in the constructor; members are destroyed in reverse
    // order, so it goes before db and folder.
    std::unique_ptr<Window> window;
    // Every PreparedReport the preview handler receives, in order; printed() reads only the last
    // one.
    QList<report::PreparedReport> reports;

    // The steps run in order: the bank file gets its working name, the database gets its folder,
    // and the preview is hooked, all before the window exists and FormShow loads it.
    Fixture()
    {
        // The main window gives the bank its working name when the program starts.
        QFile::rename(folder.file(QStringLiteral("RifaBase.xml")),
                      folder.file(QStringLiteral("RifaBase.db")));
        // Done before the window is made, so the window starts on a database that already points
        // at the installed folder.
        db.setFolder(folder.path());
        // The lambda captures this, so reports land in this fixture; the destructor puts back an
        // empty handler so that a later print does not reach a fixture that is gone.
        report::setPreviewHandler([this](const report::PreparedReport& r) { reports.append(r); });
        window = std::make_unique<Window>(db, folder.path());
        // FormShow is called directly to load the first model; slots that need real events also
        // call show() themselves.
        window->FormShow();
    }
    // The destructor body runs before the members are destroyed, so the handler is cleared while
    // reports still exists.
    ~Fixture() { report::setPreviewHandler({}); }

    // Gathers the text of every item with the given element name, page by page, across the last
    // report; in printsABlockWithPartners, QRDB_NUM2 over seven pages gives 50 texts.
    QStringList printed(const QString& element) const
    {
        QStringList texts;
        for (const auto& page : reports.last().pages)
            for (const auto* item : page.itemsNamed(element))
                texts << item->text;
        return texts;
    }
    // Sets the block index and then calls the select handler, so the block's effects, such as
    // LBL_TOTAL_BIL, follow at once.
    void chooseBlock(int index)
    {
        window->ComboBox1->setCurrentIndex(index);
        window->ComboBox1Select();
    }
    // Index 0 prints a block; index 1 shows the repeated-list panel, as deletedEntryDoesNotPrint
    // checks.
    void chooseMode(int index)
    {
        window->ComboBox2->setCurrentIndex(index);
        window->ComboBox2Select();
    }
    // The double click on the Valor label offers a second ticket type (DBC_TIPO then holds two
    // entries); index 1 is chosen and saved to the model, so block 1 then totals 5000 rather than
    // 10000.
    void useTwoNumbers()
    {
        window->Label12DblClick();
        window->DBC_TIPO->setCurrentIndex(1);
        window->DBC_TIPOChange();
        window->btn_gravarClick();
    }
    void include(const QString& first, const QString& second = {})
    {
        window->Ed_pedra_inc->setText(first);
        window->Ed_pedra_inc2->setText(second);
        window->BTN_INCLURPEDRAClick();
    }
};

} // namespace

// Every slot builds its own Fixture; the only state that can pass between slots is the globals
// some slots set: the print-module flag, the transfer window opener and
// TForm_rifa::ArquivoListaAtual.
class TestRifa : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checks what FormShow leaves: the first stored model loaded, no block chosen (index -1), a
    // single ticket type until the Valor double click, and Gravar disabled because nothing has
    // been edited.
    void opensOnTheFirstModel()
    {
        Fixture f;
        QCOMPARE(f.window->DBEdit1->text(), QStringLiteral("RIFA EXEMPLO"));
        QVERIFY(f.window->DBRichEdit1->toPlainText().contains(QStringLiteral("Prêmio: 1 BICICLETA")));
        QCOMPARE(f.window->btn_novo->text(), QStringLiteral("Novo"));
        QVERIFY(!f.window->btn_gravar->isEnabled());
        QCOMPARE(f.window->ComboBox1->count(), 3);
        QCOMPARE(f.window->ComboBox1->currentIndex(), -1);
        QCOMPARE(f.window->DBC_TIPO->count(), 1);
        QVERIFY(!f.window->Panel_data_valor->isHidden());
        QCOMPARE(f.window->LBL_VALOR_RIFA->text(), QStringLiteral("R$ 5,00"));
        // The font list starts on Courier New, or on the family printed in its place.
        QCOMPARE(f.window->cmb_fonte->currentText(), report::installedFamily(QStringLiteral("Courier New")));
    }

    // Worked example: with one number, block 1 totals 10000 tickets; with two numbers each ticket
    // carries two, so the same block totals 5000, and block 2 totals 50000.
    void blockTotal_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<bool>("two");
        QTest::addColumn<QString>("total");
        QTest::newRow("9,999, one number") << 1 << false << "10000";
        QTest::newRow("9,999, two numbers") << 1 << true << "5000";
        QTest::newRow("99,999, two numbers") << 2 << true << "50000";
    }

    // Both the label text and the TotalBilhetesBloco field must give the same total.
    void blockTotal()
    {
        QFETCH(int, block);
        QFETCH(bool, two);
        QFETCH(QString, total);
        Fixture f;
        if (two)
            f.useTwoNumbers();
        f.chooseBlock(block);
        QCOMPARE(f.window->LBL_TOTAL_BIL->text(), total);
        QCOMPARE(f.window->TotalBilhetesBloco, total.toInt());
    }

    // A two-number block print: one report of seven pages whose first numbers run from 000 to 049
    // in order, each paired with a partner.
    void printsABlockWithPartners()
    {
        Fixture f;
        f.useTwoNumbers();
        f.chooseBlock(0);
        f.chooseMode(0);
        f.window->BitBtn1Click();
        QCOMPARE(f.reports.size(), 1);
        QCOMPARE(f.reports.last().pages.size(), 7);
        const QStringList first = f.printed(QStringLiteral("QRDB_NUM2"));
        const QStringList second = f.printed(QStringLiteral("QRDB_NUM2_2"));
        QCOMPARE(first.size(), 50);
        QCOMPARE(first.first(), QStringLiteral("000"));
        QCOMPARE(first.last(), QStringLiteral("049"));
        // A set drops repeats, so a size of 50 proves that no partner is printed twice.
        QSet<QString> partners(second.begin(), second.end());
        QCOMPARE(partners.size(), 50);
        // Every partner must lie between 500 and 999, so partners come from a range apart from the
        // first numbers.
        for (const QString& p : second)
            QVERIFY(p.toInt() >= 500 && p.toInt() <= 999);
    }

    // A gap in the bank stops the print: no report is sent, and the last box names the missing
    // block.
    void refusesABlockTheBankLacks()
    {
        Fixture f;
        // Writes to the bank file directly, without the window, so the window meets the NULL only
        // when it prints.
        f.db.exec(raffles::kBankFile,
                  QStringLiteral("UPDATE RifaBase SET Num9999 = NULL WHERE Registro = 17"));
        f.useTwoNumbers();
        f.chooseBlock(1);
        f.chooseMode(0);
        f.window->BitBtn1Click();
        QVERIFY(f.reports.isEmpty());
        QVERIFY(f.recorder.texts().last().startsWith(
            QStringLiteral("O Banco de Números da Rifa não contém o bloco DE 0 À 9.999")));
    }

    // Typing into the rich edit turns Gravar on; printing with that edit unsaved sends no report
    // and ends on the box about the unsaved data.
    void unsavedEditsStopThePrint()
    {
        Fixture f;
        f.window->DBRichEdit1->insertPlainText(QStringLiteral("mais"));
        QVERIFY(f.window->btn_gravar->isEnabled());
        f.chooseBlock(0);
        f.chooseMode(0);
        f.window->BitBtn1Click();
        QVERIFY(f.reports.isEmpty());
        QVERIFY(f.recorder.texts().last().startsWith(
            QStringLiteral("Você editou dados da Rifa mas não Gravou.")));
    }

    // Prepares a three-entry repeated list, deletes its middle entry, and prints the two entries
    // that remain, padded to three digits.
    void deletedEntryDoesNotPrint()
    {
        Fixture f;
        f.chooseBlock(0);
        f.chooseMode(1);
        QVERIFY(!f.window->Panel_repetir->isHidden());
        // In list mode the print panel moves to a fixed position, which is checked exactly.
        QCOMPARE(f.window->Panel_impressao->y(), 413);
        for (const char* n : {"5", "17", "600"})
            f.include(QString::fromLatin1(n));
        QCOMPARE(f.window->LBL_TOTAL_REP->text(), QStringLiteral("3"));
        f.window->RDB_2->setChecked(true);
        f.window->RDB_2Click();
        // Preparing sets ED_FIM to the list count, 3 here.
        f.window->BTN_PREPARARClick();
        QVERIFY(f.window->ListaRepetidosPreparada());
        QCOMPARE(f.window->ED_FIM->text(), QStringLiteral("3"));
        f.window->ListBox1->setCurrentRow(1);
        // Removing row 1 ("17") drops the count to 2 and marks the list as no longer prepared.
        f.window->ExcluirNmero1Click();
        QCOMPARE(f.window->LBL_TOTAL_REP->text(), QStringLiteral("2"));
        QVERIFY(!f.window->ListaRepetidosPreparada());
        // ED_FIM is set by hand to the new count before the list is printed.
        f.window->ED_FIM->setText(QStringLiteral("2"));
        f.window->BitBtn1Click();
        QCOMPARE(f.reports.size(), 1);
        // 5 prints as 005 and 600 as 600; the deleted 17 does not print.
        QCOMPARE(f.printed(QStringLiteral("QRDB_NUM2")), (QStringList{"005", "600"}));
    }

    // After "RECRIAR" every control is as it was before the build: "Gravar Dados" stays off
    // and the block prints without the edit question.
    void recreatingTheBankKeepsTheControls()
    {
        Fixture f;
        f.window->show();
        // WA_ForceDisabled is set only on a widget disabled in its own right, not through a
        // parent, so this records each widget's own state before the build.
        QHash<QWidget*, bool> before;
        for (QWidget* w : f.window->findChildren<QWidget*>())
            before.insert(w, !w->testAttribute(Qt::WA_ForceDisabled));
        QVERIFY(!f.window->btn_gravar->isEnabled());
        // F10 opens the bank panel, and Down moves ComboBox3 from no choice to index 0.
        QTest::keyClick(f.window.get(), Qt::Key_F10);
        QTest::keyClick(f.window->ComboBox3, Qt::Key_Down);
        QCOMPARE(f.window->ComboBox3->currentIndex(), 0);
        // Button5 builds the bank; its last box shows the count of numbers written.
        QTest::mouseClick(f.window->Button5, Qt::LeftButton);
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("100000"));
        // Every widget must be back to its own enabled state; a failure names the widget.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(!it.key()->testAttribute(Qt::WA_ForceDisabled) == it.value(),
                     qPrintable(it.key()->objectName()));
        // Image3 closes the bank panel; Down on each combo picks block 0 and mode 0 through real
        // key events.
        QTest::mouseClick(f.window->Image3, Qt::LeftButton);
        QTest::keyClick(f.window->ComboBox1, Qt::Key_Down);
        QTest::keyClick(f.window->ComboBox2, Qt::Key_Down);
        // Cleared so that any box raised by the print, such as the unsaved-edit question, is
        // caught.
        f.recorder.messages.clear();
        QTest::mouseClick(f.window->BitBtn1, Qt::LeftButton);
        QVERIFY2(f.recorder.messages.isEmpty(), qPrintable(f.recorder.texts().join("|")));
        QCOMPARE(f.reports.size(), 1);
    }

    // The bank is written in one go: Esc or the close button pressed while "RECRIAR" runs
    // does not hide the window under the build, which ends with its count on the window.
    void closingWaitsForTheBankBuild_data()
    {
        // Each row closes the window a different way while the build runs.
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("Esc") << false;
        QTest::newRow("close button") << true;
    }

    void closingWaitsForTheBankBuild()
    {
        QFETCH(bool, closeButton);
        Fixture f;
        f.window->show();
        QTest::keyClick(f.window.get(), Qt::Key_F10);
        QTest::keyClick(f.window->ComboBox3, Qt::Key_Down);
        bool pressed = false;
        // Pressed as soon as the build lets the window's events run.
        QTimer::singleShot(0, f.window.get(), [&] {
            pressed = true;
            if (closeButton)
                f.window->close();
            else
                QTest::keyClick(f.window.get(), Qt::Key_Escape);
        });
        QTest::mouseClick(f.window->Button5, Qt::LeftButton);
        // Proves the timer fired inside the click, that is, while the build was running.
        QVERIFY(pressed);
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("100000"));
        // Reads the bank directly to confirm that the build finished block 0 for two numbers
        // despite the close.
        raffles::RaffleBank bank(f.db);
        QVERIFY(bank.holds(raffles::blockAt(0), raffles::TicketType::TwoNumbers));
        // Once built, Esc closes the window.
        QTest::keyClick(f.window.get(), Qt::Key_Escape);
        QVERIFY(!f.window->isVisible());
    }

    // Esc (as the close button) asks before a typed repeated list that was not written to a
    // file is thrown away; "Não" keeps the window and the list.
    void escapeAsksBeforeDroppingATypedList_data()
    {
        // typed adds one entry, saved writes the list to a file, answer is queued for the
        // question, questions is how many boxes appear, and closed is whether the window goes.
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closed");
        QTest::newRow("empty list") << false << false << false << 0 << true;
        QTest::newRow("typed list, Não") << true << false << false << 1 << false;
        QTest::newRow("typed list, Sim") << true << false << true << 1 << true;
        // A list already written to a file is closed without any question.
        QTest::newRow("list written to a file") << true << true << false << 0 << true;
    }

    void escapeAsksBeforeDroppingATypedList()
    {
        QFETCH(bool, typed);
        QFETCH(bool, saved);
        QFETCH(bool, answer);
        QFETCH(int, questions);
        QFETCH(bool, closed);
        Fixture f;
        f.window->show();
        f.chooseBlock(0);
        f.chooseMode(1);
        if (typed) {
            // Real key and mouse events, so the entry goes through the window's own handlers.
            QTest::keyClicks(f.window->Ed_pedra_inc, QStringLiteral("17"));
            QTest::mouseClick(f.window->BTN_INCLURPEDRA, Qt::LeftButton);
            QCOMPARE(f.window->repeatedList().count(), 1);
        }
        if (saved) {
            // Button4 saves under this name; the .Rif extension is added, as listFilesRoundTrip
            // shows.
            f.window->saveAs = f.folder.file(QStringLiteral("Rifa/lista"));
            QTest::mouseClick(f.window->Button4, Qt::LeftButton);
        }
        f.recorder.messages.clear();
        // Queued for the single question the typed rows expect; the rows without a question leave
        // it unread.
        f.recorder.answers << answer;
        // Esc is sent to the number edit, and the window handles it even from there.
        QTest::keyClick(f.window->Ed_pedra_inc, Qt::Key_Escape);
        QCOMPARE(f.recorder.messages.size(), questions);
        if (questions)
            QCOMPARE(
                f.recorder.messages[0].text,
                QStringLiteral("A Lista de Números a Repetir não foi gravada e será perdida. Deseja fechar "
                               "assim mesmo?"));
        QCOMPARE(f.window->isVisible(), !closed);
        // After "Não", the list must still hold exactly the typed entry.
        if (!closed)
            QCOMPARE(f.window->repeatedList().entries(), QStringList{QStringLiteral("17")});
    }

    // Saves a two-number list, clears it, reopens it and then tries a bad file, checking the text
    // on disk and the list at each step.
    void listFilesRoundTrip()
    {
        Fixture f;
        f.useTwoNumbers();
        f.chooseBlock(1);
        f.chooseMode(1);
        f.include(QStringLiteral("12"), QStringLiteral("0700"));
        f.include(QStringLiteral("3"), QStringLiteral("9999"));
        f.window->saveAs = f.folder.file(QStringLiteral("Rifa/lista"));
        // Each entry is written as one line ending in CR LF, in list order, to the chosen name
        // plus .Rif.
        f.window->Button4Click();
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("Dados Gravados com sucesso!"));
        QFile saved(f.folder.file(QStringLiteral("Rifa/lista.Rif")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("12-0700\r\n3-9999\r\n"));

        f.window->Button1Click(); // answered No
        QCOMPARE(f.window->repeatedList().count(), 2);
        // With a yes queued, Button1 empties the list.
        f.recorder.answers << true;
        f.window->Button1Click();
        QCOMPARE(f.window->repeatedList().count(), 0);

        f.window->open = saved.fileName();
        // Loading restores the entries in file order, records the path in the static
        // ArquivoListaAtual and leaves both radio buttons unchecked.
        f.window->Button3Click();
        QCOMPARE(f.window->repeatedList().entries(), (QStringList{"12-0700", "3-9999"}));
        QCOMPARE(TForm_rifa::ArquivoListaAtual, saved.fileName());
        QVERIFY(!f.window->RDB_1->isChecked() && !f.window->RDB_2->isChecked());

        // A bad line stops the load and keeps the list.
        QFile bad(f.folder.file(QStringLiteral("Rifa/ruim.rif")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("1-2\r\nabc\r\n");
        bad.close();
        f.window->open = bad.fileName();
        // click() goes through the button's signal rather than calling the handler.
        f.window->Button3->click();
        QVERIFY(f.recorder.texts().last().startsWith(QStringLiteral("A linha 2 do arquivo")));
        // The load either takes the whole file or nothing: the list and ArquivoListaAtual keep
        // their earlier values.
        QCOMPARE(f.window->repeatedList().entries(), (QStringList{"12-0700", "3-9999"}));
        QCOMPARE(TForm_rifa::ArquivoListaAtual, saved.fileName());
    }

    // mode is the CMB_IMAGEM index, missing renames the picture after it is saved, shown names the
    // one background widget expected visible, and stub and text say whether the stub name and
    // sample text show.
    void pictureModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("stub");
        QTest::addColumn<bool>("text");
        QTest::newRow("basic") << 1 << false << "img_fundobasica" << true << true;
        QTest::newRow("background without stub") << 2 << false << "img_fundoSemCanhoto" << true << false;
        QTest::newRow("background with stub") << 3 << false << "img_fundoTotal" << false << false;
        // Same as mode 3, but the stored file is gone when the model is read back.
        QTest::newRow("missing picture") << 3 << true << "img_fundoTotal" << false << false;
    }

    void pictureModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, missing);
        QFETCH(QString, shown);
        QFETCH(bool, stub);
        QFETCH(bool, text);
        Fixture f;
        const QString picture = f.folder.file(QStringLiteral("mod/Art_ingresso.jpg"));
        f.window->image = picture;
        // The chosen path goes into the model, and a box asks for the picture's position.
        f.window->Image2Click();
        QCOMPARE(f.recorder.texts().last(),
                 QStringLiteral("OK!  Favor escolha a Posição da Imagem para que a mesma apareça!"));
        f.window->CMB_IMAGEM->setCurrentIndex(mode);
        f.window->CMB_IMAGEMSelect();
        f.window->btn_gravarClick();
        if (missing)
            QVERIFY(QFile::rename(picture, picture + QStringLiteral(".old")));
        // Moving to the first model and running Tab_cadrifaAfterScroll reloads the window from
        // storage.
        f.window->registerOfModels().first();
        f.window->Tab_cadrifaAfterScroll();
        QCOMPARE(f.window->CMB_IMAGEM->currentIndex(), mode);
        // Exactly one of the three background widgets is visible: the one that matches the mode.
        for (const char* name : {"img_fundobasica", "img_fundoSemCanhoto", "img_fundoTotal"})
            QCOMPARE(!f.window->findChild<QWidget*>(QString::fromLatin1(name))->isHidden(),
                     shown == QLatin1String(name));
        QCOMPARE(!f.window->LBL_NOME_CANH->isHidden(), stub);
        QCOMPARE(!f.window->Txt_amostra->isHidden(), text);
        if (missing)
            QVERIFY(f.recorder.texts().last().startsWith(QStringLiteral(
                "Não foi possível mais encontrar a Imagem da Rifa na pasta onde ela foi gravada (")));
        // The page prints the picture the window shows (the default one when missing).
        f.chooseBlock(0);
        f.chooseMode(0);
        f.window->BitBtn1Click();
        // Each mode prints its own element: 1 gives QRI_BASICA, 2 gives QRI_TOTAL_SEM_CANHOTO and
        // 3 gives QRI_TOTAL.
        const QString element = mode == 1 ? "QRI_BASICA" : mode == 2 ? "QRI_TOTAL_SEM_CANHOTO" : "QRI_TOTAL";
        const auto items = f.reports.last().pages.first().itemsNamed(element);
        // The first page carries eight picture items, and each has an image, even when the file is
        // missing.
        QCOMPARE(items.size(), 8);
        QVERIFY(!items.first()->image.isNull());
        // The price label QRL_VALOR prints only in mode 1.
        QVERIFY(f.reports.last().pages.first().itemsNamed(QStringLiteral("QRL_VALOR")).isEmpty() ==
                (mode != 1));
    }

    // A picture whose full path the model's field can keep is stored whole; one character
    // more is refused when it is chosen, instead of being kept cut to the name of no file.
    void picturePathMustFitTheModel_data()
    {
        // 250 is the longest path kept; 251 is refused.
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
        const QString before = f.window->DBEdit2->text();
        // Builds a picture whose full path is exactly length characters, as the next check
        // confirms.
        f.window->image = testsupport::pictureWithPathOf(f.folder.path(), length);
        QCOMPARE(f.window->image.size(), length);
        QTest::mouseClick(f.window->Image2, Qt::LeftButton);
        // A path that fits goes into DBEdit2 as chosen and survives a save to the model's
        // Imagem_rifa field.
        if (kept) {
            QCOMPARE(f.window->DBEdit2->text(), f.window->image);
            QTest::mouseClick(f.window->btn_gravar, Qt::LeftButton);
            QCOMPARE(f.recorder.texts().last(), QStringLiteral("Dados da Rifa gravados com Sucesso!"));
            QCOMPARE(f.window->registerOfModels().value(QStringLiteral("Imagem_rifa")).toString(),
                     f.window->image);
            return;
        }
        // A path one character too long is refused by a box naming the 250 limit; DBEdit2 and the
        // stored field keep the earlier value.
        QVERIFY2(f.recorder.texts().last().contains(QStringLiteral("passa de 250 caracteres")),
                 qPrintable(f.recorder.texts().last()));
        QCOMPARE(f.window->DBEdit2->text(), before);
        QTest::mouseClick(f.window->btn_gravar, Qt::LeftButton);
        QCOMPARE(f.window->registerOfModels().value(QStringLiteral("Imagem_rifa")).toString(), before);
    }

    // A model being edited is not left by the navigator: what was typed stays on the window
    // until it is saved or cancelled, instead of being dropped without a word.
    void navigatorWaitsForTheEditToEnd()
    {
        // Adds a second model, edits the first one, and checks that no navigator button leaves the
        // record while the edit is pending.
        Fixture f;
        f.window->show();
        QTest::mouseClick(f.window->btn_novo, Qt::LeftButton);
        // Typed in lowercase; the edit shows it uppercased, as the later SEGUNDA and DE NATAL
        // show.
        QTest::keyClicks(f.window->DBEdit1, QStringLiteral("segunda"));
        QTest::mouseClick(f.window->btn_gravar, Qt::LeftButton);
        QTest::mouseClick(f.window->btn_primeiro, Qt::LeftButton);
        QCOMPARE(f.window->DBEdit1->text(), QStringLiteral("RIFA EXEMPLO"));
        f.window->DBEdit1->setFocus();
        QTest::keyClick(f.window->DBEdit1, Qt::Key_End);
        QTest::keyClicks(f.window->DBEdit1, QStringLiteral(" de natal"));
        // Each of the four buttons is pressed in turn, and the text must stay as typed after each
        // one.
        for (QToolButton* b :
             {f.window->btn_primeiro, f.window->btn_anterior, f.window->btn_proximo, f.window->btn_ultimo}) {
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(f.window->DBEdit1->text(), QStringLiteral("RIFA EXEMPLO DE NATAL"));
        }
        QTest::mouseClick(f.window->btn_gravar, Qt::LeftButton);
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("Dados da Rifa gravados com Sucesso!"));
        QCOMPARE(f.window->registerOfModels().value(QStringLiteral("Nome_rifa")).toString(),
                 QStringLiteral("RIFA EXEMPLO DE NATAL"));
        // Browsing again, the navigator moves.
        QTest::mouseClick(f.window->btn_ultimo, Qt::LeftButton);
        // After the save, the navigator moves again, and the last model is the one added at the
        // start.
        QCOMPARE(f.window->DBEdit1->text(), QStringLiteral("SEGUNDA"));
    }

    void pastedLinesStayOnOneLine_data()
    {
        // edit is the line edit's object name, field is the model field it saves to, pasted is the
        // clipboard text and kept is the text expected after the paste.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        // Worked example: "R$\r\n5,00" has CR LF between its parts, and those two characters
        // become one space, giving "R$ 5,00".
        QTest::newRow("price over two lines") << "DBEdit3"
                                              << "Valor_rifa"
                                              << "R$\r\n5,00"
                                              << "R$ 5,00";
        // A tab between cells becomes a single space.
        QTest::newRow("name from a spreadsheet row") << "DBEdit1"
                                                     << "Nome_rifa"
                                                     << "RIFA\tNATAL"
                                                     << "RIFA NATAL";
    }

    // A price or name pasted over several lines or from a spreadsheet row is kept on one
    // line, as the window shows it: the price prints as one line of every ticket.
    void pastedLinesStayOnOneLine()
    {
        QFETCH(QString, edit);
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        Fixture f;
        f.window->show();
        // The row names the edit, and findChild finds it by object name.
        auto* line = f.window->findChild<QLineEdit*>(edit);
        QVERIFY(line);
        line->setFocus();
        line->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        // Ctrl+V pastes the system clipboard over the selection, as a user would.
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(line->text(), kept);
        QTest::mouseClick(f.window->btn_gravar, Qt::LeftButton);
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("Dados da Rifa gravados com Sucesso!"));
        QCOMPARE(f.window->registerOfModels().value(field).toString(), kept);
        // For the price, the label that shows it must match the saved text too.
        if (field == QLatin1String("Valor_rifa"))
            QCOMPARE(f.window->LBL_VALOR_RIFA->text(), kept);
    }

    // A model that another program deleted while it was being changed here cannot be saved
    // over: the user is told, nothing is reported as saved, and what was typed stays.
    void savingAModelDeletedElsewhereIsTold()
    {
        Fixture f;
        f.window->show();
        f.window->DBEdit1->setFocus();
        QTest::keyClick(f.window->DBEdit1, Qt::Key_End);
        QTest::keyClicks(f.window->DBEdit1, QStringLiteral(" de natal"));
        // An outside sqlite3 process deletes every row of Rifa_cad in the models file while the
        // edit is open; sqlite3 must be on PATH, and it has ten seconds to finish.
        QProcess other;
        other.start(QStringLiteral("sqlite3"),
                    {f.folder.file(raffles::kModelsFile), QStringLiteral("DELETE FROM \"Rifa_cad\"")});
        QVERIFY(other.waitForFinished(10000));
        QCOMPARE(other.exitCode(), 0);
        QTest::mouseClick(f.window->btn_gravar, Qt::LeftButton);
        const QString told = f.recorder.texts().last();
        QVERIFY2(told.contains(QStringLiteral("excluído por outro programa")), qPrintable(told));
        // The save fails with a box that names the cause, the record stays in edit mode and the
        // typed text stays on the window.
        QVERIFY(f.window->registerOfModels().isEditing());
        QCOMPARE(f.window->DBEdit1->text(), QStringLiteral("RIFA EXEMPLO DE NATAL"));
    }

    // A model saved while the program folder refuses writes is refused as read-only, not
    // as a missing table to be restored from a backup; what was typed stays to be saved
    // again once the folder can be written.
    void savingOnAReadOnlyFolderSaysSo()
    {
        Fixture f;
        f.window->show();
        // Makes the program folder read-only; where that cannot be done, the slot is skipped
        // rather than failed.
        testsupport::ReadOnlyFolder readOnly(f.folder.path());
        if (!readOnly.ok())
            QSKIP("the folder cannot be made read-only here");
        QTest::mouseClick(f.window->btn_novo, Qt::LeftButton);
        QTest::keyClicks(f.window->DBEdit1, QStringLiteral("festa"));
        QTest::mouseClick(f.window->btn_gravar, Qt::LeftButton);
        const QString told = f.recorder.texts().last();
        QVERIFY2(told.contains(QStringLiteral("somente para leitura")), qPrintable(told));
        // The box says read-only and does not suggest restoring from a backup.
        QVERIFY2(!told.contains(QStringLiteral("Restaure")), qPrintable(told));
        QVERIFY(f.window->btn_gravar->isEnabled());
        QCOMPARE(f.window->DBEdit1->text(), QStringLiteral("FESTA"));
        // Gravar stays on for a later try, and the new model is not added, so one model remains.
        QCOMPARE(f.window->registerOfModels().count(), 1);
    }

    // step names a drive call that the recorder refuses with EIO, or is -1 for a read-only folder;
    // told is the reason expected in the box.
    void listTheDriveRefusesIsToldWithItsReason_data()
    {
        using Step = testsupport::RefusingDriveCalls::Step;
        QTest::addColumn<int>("step"); // a Step the drive refuses, or -1: the list folder is read-only
        QTest::addColumn<QString>("told");
        QTest::newRow("the list's sync refused")
            << int(Step::TemporarySync)
            << QStringLiteral("a unidade acusou um erro de gravação (ela pode ter sido desconectada ou estar "
                              "com defeito)");
        // The superuser's folder is a read-only mount; another user's, one without the permission.
        QTest::newRow("a read-only list folder")
            << -1
            << (::geteuid() == 0 ? QStringLiteral("a unidade está protegida contra gravação")
                                 : QStringLiteral("não há permissão para gravar nele ou na sua pasta"));
        // An empty told means the save goes through with the folder's sync unconfirmed, and the
        // box says only that.
        QTest::newRow("the list folder's sync refused") << int(Step::FolderSync) << QString();
    }

    // "Gravar Lista" where the drive refuses the list file: the box says why in the program's
    // words, naming the file, and an earlier list of that name stays; a list in place whose
    // reaching the disk the drive did not confirm is saved, and its one box says so.
    void listTheDriveRefusesIsToldWithItsReason()
    {
        QFETCH(int, step);
        QFETCH(QString, told);
        Fixture f;
        f.window->show();
        f.chooseBlock(0);
        f.chooseMode(1);
        QTest::keyClicks(f.window->Ed_pedra_inc, QStringLiteral("17"));
        QTest::mouseClick(f.window->BTN_INCLURPEDRA, Qt::LeftButton);
        // An earlier list holding "5" is written first, so a refused save must leave it unchanged.
        const QString folder = f.folder.file(QStringLiteral("Rifa"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("lista.Rif"));
        {
            QFile earlier(path);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("5\r\n");
        }
        f.window->saveAs = path;
        f.recorder.messages.clear();
        {
            // Only one of the two is set up, and both end with the block, so the refusal applies
            // only to the Button4 click.
            std::optional<testsupport::RefusingDriveCalls> refusing;
            std::optional<testsupport::ReadOnlyFolder> readOnly;
            if (step < 0) {
                readOnly.emplace(folder);
                QVERIFY2(readOnly->ok(), qPrintable(readOnly->whyNot()));
            } else {
                // The chosen step fails with EIO for files under the list folder.
                refusing.emplace(testsupport::RefusingDriveCalls::Step(step), EIO, folder);
            }
            QTest::mouseClick(f.window->Button4, Qt::LeftButton);
        }
        // Exactly one box is shown for the save, whatever the outcome.
        QCOMPARE(f.recorder.texts().size(), 1);
        const QString said = f.recorder.texts().first();
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        if (told.isEmpty()) {
            // Unconfirmed sync: the box is the platform's unconfirmed text for the path, and the
            // file holds the new list.
            QCOMPARE(said, platform::unconfirmedText(path));
            QCOMPARE(saved.readAll(), QByteArray("17\r\n"));
            return;
        }
        // The box names the file by its native path and gives the drive's reason; it does not
        // blame disk space, and the earlier file is left as it was.
        QVERIFY2(
            said.contains(QStringLiteral("Não foi possível gravar %1").arg(QDir::toNativeSeparators(path))),
            qPrintable(said));
        QVERIFY2(said.contains(told), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("espaço")), qPrintable(said));
        QCOMPARE(saved.readAll(), QByteArray("5\r\n"));
    }

    // A name holding a quote, a percent sign and an underscore is saved and then looked for by
    // parts of it.
    void namesAreFoundLiterally()
    {
        Fixture f;
        f.window->btn_novoClick();
        // While a new model is open, btn_novo reads Cancelar.
        QCOMPARE(f.window->btn_novo->text(), QStringLiteral("Cancelar"));
        f.window->DBEdit1->setText(QStringLiteral("D'ÁGUA 50%_X"));
        f.window->btn_gravarClick();
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("Dados da Rifa gravados com Sucesso!"));
        f.window->registerOfModels().first();
        f.window->Tab_cadrifaAfterScroll();
        // The lowercase "d'água 50%" finds the uppercase name, so case is ignored and the quote
        // and percent sign are matched as written.
        f.window->answer = QStringLiteral("d'água 50%");
        f.window->btn_locClick();
        QCOMPARE(f.window->DBEdit1->text(), QStringLiteral("D'ÁGUA 50%_X"));
        // "%" and "_" alone find no model, where as patterns they would match any name.
        f.window->answer = QStringLiteral("%");
        f.window->btn_locClick();
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("Rifa não localizada!"));
        f.window->answer = QStringLiteral("_");
        f.window->btn_locClick();
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("Rifa não localizada!"));
        // Deleting asks first; No cancels.
        f.window->btn_excClick();
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("Processo Cancelado!"));
        f.recorder.answers << true;
        f.window->btn_excClick();
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("Rifa Excluída com Sucesso!"));
        // The deletion goes through with a yes, leaving the one model the folder started with.
        QCOMPARE(f.window->registerOfModels().count(), 1);
    }

    // "Localizar" asks in a box wide enough for a window manager to draw its whole title
    // (it drew "Inform… alizar").
    void locatePromptShowsItsWholeTitle()
    {
        // realPrompts makes btn_loc show its real prompt; catchBox captures the box with that
        // object name and reports its title, its width and the width its title needs.
        Fixture f;
        f.window->realPrompts = true;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        const auto box = testsupport::catchBox([&] { QTest::mouseClick(f.window->btn_loc, Qt::LeftButton); },
                                               QStringLiteral("rifa_localizar"));
        QCOMPARE(box.title, QStringLiteral("Informe Parte do Nome da Rifa a Localizar"));
        QVERIFY2(box.width >= box.needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(box.width).arg(box.needed)));
    }

    // F5 shows the box about repeated lists and calls the opener once; F10 opens the bank panel,
    // whose build fills block 0 and updates the window.
    void keys()
    {
        Fixture f;
        int opened = 0;
        // The opener is replaced so that no real transfer window opens; it is put back to empty
        // right after.
        TForm_rifa::setTransferWindowOpener([&](QWidget*) { ++opened; });
        QTest::keyClick(f.window.get(), Qt::Key_F5);
        QVERIFY(
            f.recorder.texts().last().startsWith(QStringLiteral("Se você criou LISTA DE NÚMEROS REPETIDOS")));
        QCOMPARE(opened, 1);
        TForm_rifa::setTransferWindowOpener({});
        QTest::keyClick(f.window.get(), Qt::Key_F10);
        QVERIFY(!f.window->Panel_criarbanco->isHidden());
        // The bank panel opens at a fixed position, which is checked exactly.
        QCOMPARE(f.window->Panel_criarbanco->pos(), QPoint(93, 247));
        f.window->ComboBox3->setCurrentIndex(0);
        f.window->Button5Click();
        QCOMPARE(f.recorder.texts().last(), QStringLiteral("100000"));
        // The build leaves block 0 with its partners complete and ED_QT showing 1000.
        QVERIFY(raffles::RaffleBank(f.db).partnersComplete(raffles::blockAt(0)));
        QCOMPARE(f.window->ED_QT->text(), QStringLiteral("1000"));
        QVERIFY(f.window->btn_novo->isEnabled());
        // Image3Click hides the panel again.
        f.window->Image3Click();
        QVERIFY(f.window->Panel_criarbanco->isHidden());
    }

    // What the window does differently when it runs in the print module.
    void printModule_data()
    {
        // Each row runs the whole slot once with the print-module flag off and once with it on.
        QTest::addColumn<bool>("printModule");
        QTest::newRow("main program") << false;
        QTest::newRow("print module") << true;
    }

    void printModule()
    {
        QFETCH(bool, printModule);
        // The flag is global; the guard turns it off on every exit, including a QCOMPARE that
        // fails and returns early.
        platform::setPrintModule(printModule);
        const auto off = qScopeGuard([] { platform::setPrintModule(false); });
        Fixture f;
        // Two default pictures that tell apart which one the window takes.
        QImage(41, 23, QImage::Format_RGB32).save(f.folder.file(QStringLiteral("SemImagem.jpg")));
        QImage(37, 19, QImage::Format_RGB32).save(f.folder.file(QStringLiteral("Rifa/SemImagem.jpg")));
        const QString stored = f.window->DBEdit2->text();

        // The picture chooser, through its button and through the basic picture itself.
        f.window->image = f.folder.file(QStringLiteral("mod/Art_ingresso.jpg"));
        // In the print module the chooser is refused with kNotInPrintModule, and DBEdit2 keeps its
        // stored path.
        f.window->Image2Click();
        QCOMPARE(f.recorder.texts().last(),
                 printModule
                     ? platform::kNotInPrintModule
                     : QStringLiteral("OK!  Favor escolha a Posição da Imagem para que a mesma apareça!"));
        QCOMPARE(f.window->DBEdit2->text(), printModule ? stored : f.window->image);
        // The first call opens a new model and the second cancels it, so the image position can be
        // chosen again on the stored model.
        f.window->btn_novoClick();
        f.window->btn_novoClick();
        f.window->DBEdit2->setText(stored);
        f.recorder.messages.clear();
        f.window->CMB_IMAGEM->setCurrentIndex(1);
        f.window->CMB_IMAGEMSelect();
        // Clicking the basic picture opens the same chooser, with the same refusal in the print
        // module.
        QTest::mouseClick(f.window->img_fundobasica, Qt::LeftButton);
        if (printModule) {
            QCOMPARE(f.recorder.texts(), QStringList{platform::kNotInPrintModule});
            QCOMPARE(f.window->DBEdit2->text(), stored);
        } else {
            QCOMPARE(f.window->DBEdit2->text(), f.window->image);
        }

        // A model without a picture shows the default one of the program's own place for it.
        f.window->btn_novoClick();
        f.window->DBEdit1->setText(QStringLiteral("SEM IMAGEM"));
        f.window->DBC_TIPO->setCurrentIndex(0);
        f.window->CMB_IMAGEM->setCurrentIndex(1);
        f.window->CMB_IMAGEMSelect();
        QCOMPARE(f.window->img_fundobasica->pixmap().size(), printModule ? QSize(41, 23) : QSize(37, 19));
        f.window->btn_gravarClick();
        QCOMPARE(f.window->img_fundobasica->pixmap().size(), printModule ? QSize(41, 23) : QSize(37, 19));

        // F5 starts no transfer and says nothing in the print module.
        int opened = 0;
        TForm_rifa::setTransferWindowOpener([&](QWidget*) { ++opened; });
        // The guard resets the opener even if a check fails first.
        const auto unset = qScopeGuard([] { TForm_rifa::setTransferWindowOpener({}); });
        f.recorder.messages.clear();
        QTest::keyClick(f.window.get(), Qt::Key_F5);
        QCOMPARE(opened, printModule ? 0 : 1);
        QCOMPARE(f.recorder.texts().isEmpty(), printModule);
        // In the print module F5 opens nothing, shows no box and is left out of the key help.
        QCOMPARE(f.window->Label_teclas->text().contains(QStringLiteral("F5")), !printModule);

        // The double click on "Valor:" offers both types; only the main program picks one.
        f.window->Label12DblClick();
        QCOMPARE(f.window->DBC_TIPO->count(), 2);
        QCOMPARE(f.window->DBC_TIPO->currentIndex(), printModule ? -1 : 0);
    }

    // The window with one and two numbers, its pictures, its bank and in the print module; with
    // VALT_GRAB_DIR set, each is kept there as a picture for a person to look at.
    void grabs()
    {
        // Each keepPicture call must succeed; it names the grab it keeps.
        Fixture f;
        f.window->show();
        QVERIFY(testsupport::keepPicture(*f.window, QStringLiteral("rifa_1numero")));
        f.useTwoNumbers();
        f.chooseBlock(0);
        f.chooseMode(1);
        f.include(QStringLiteral("12"), QStringLiteral("700"));
        QVERIFY(testsupport::keepPicture(*f.window, QStringLiteral("rifa_2numeros_lista")));
        for (int mode = 1; mode <= 3; ++mode) {
            f.window->image = f.folder.file(QStringLiteral("mod/Art_ingresso.jpg"));
            f.window->Image2Click();
            f.window->CMB_IMAGEM->setCurrentIndex(mode);
            f.window->CMB_IMAGEMSelect();
            QVERIFY(testsupport::keepPicture(*f.window, QStringLiteral("rifa_imagem%1").arg(mode)));
        }
        QTest::keyClick(f.window.get(), Qt::Key_F10);
        QVERIFY(testsupport::keepPicture(*f.window, QStringLiteral("rifa_banco")));
        // A second fixture is built with the print-module flag on while the first still exists,
        // and the guard clears the flag at the end.
        platform::setPrintModule(true);
        const auto off = qScopeGuard([] { platform::setPrintModule(false); });
        Fixture module;
        module.window->show();
        QVERIFY(testsupport::keepPicture(*module.window, QStringLiteral("rifa_modulo")));
    }
};

// Creates the application that the widgets, clipboard and message boxes need, and runs each
// private slot with its data rows; the moc include is needed because the Q_OBJECT class is defined
// in this .cpp.
QTEST_MAIN(TestRifa)
#include "tst_rifa.moc"
