// The event record and its registration window: saving and what the save leaves on the
// main window, the refusals, the prize panel, closing with unsaved edits, and the prize list
// text of the sales page.
#include "common/cardmodel.h"
#include "common/scrambler.h"
#include "data/database.h"
#include "data/fileresolver.h"
#include "eventfixture.h"
#include "report/output.h"
#include "shell/dm_bingo.h"
#include "shell/hotspot.h"
#include "shell/mainwindow/proj_bingo.h"
#include "shell/prizelist.h"
#include "shell/unt_cadastro.h"
#include "shell/unt_modelobingos.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using namespace shell;

namespace {

// The main program's window over an installed folder, shown as at start-up.
struct Fixture : testsupport::StartedEvent<TForm1>
{
    // Empties the recorder once the main window is up, so each count and text list a test compares
    // holds only what that test caused. Without this, anything recorded while the fixture was
    // being built would land in those comparisons.
    Fixture() { recorder.messages.clear(); }
};

// Types into an edit as a user does, key by key.
void type(QWidget* edit, const QString& text)
{
    // keyClicks sends one press and release per character, so validators, masks and per-key
    // handlers run for each character, unlike setText, which would skip them.
    QTest::keyClicks(edit, text);
}

// Makes an edit hold exactly `text` by the user's road: select everything, rub it out, then type.
// The window's change tracking therefore sees both an emptying and the new keys, which is what
// turns it to editing and enables GRAVAR DADOS.
void replaceText(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    // Backspace over the selection empties the edit through a key event rather than clear(), so
    // the same handlers run as for a person deleting.
    QTest::keyClick(edit, Qt::Key_Backspace);
    type(edit, text);
}

} // namespace

// Each private slot is one test; a slot ending in _data fills the rows its namesake runs once
// each. Every test builds its own Fixture, so the stored record, the recorder and the main window
// start afresh for each row.
class TestCadastro : public QObject
{
    Q_OBJECT
private slots:
    void prizeListText_data();
    void prizeListText();
    void prizeListOfTheRecord();

    void openingAndClosingAsksNothing();
    void savingAModel_data();
    void savingAModel();
    void modelClickWaitsForTheSave();
    void coverArtClearedOnlyByAModelChange();
    void discardedEditIsNeverStored();
    void closingWithEditsCanBeRefused();
    void enterMovesToTheNextEdit();
    void acuteAccentInTheTitleIsRefused();
    void quotesAreRefusedTypedOrPasted_data();
    void quotesAreRefusedTypedOrPasted();
    void aQuoteAloneChangesNothing();
    void pastedLinesStayOnOneLine_data();
    void pastedLinesStayOnOneLine();
    void closingWhenTheRecordCannotBeRead_data();
    void closingWhenTheRecordCannotBeRead();
    void datesAndTimes_data();
    void datesAndTimes();
    void datesAndTimesFitOrAreRefused_data();
    void datesAndTimesFitOrAreRefused();
    void refusalKeepsWhatTheBoxShows_data();
    void refusalKeepsWhatTheBoxShows();
    void rubbedOutDigitIsRefused_data();
    void rubbedOutDigitIsRefused();
    void typedPrice_data();
    void typedPrice();
    void pastedPrice_data();
    void pastedPrice();
    void refusedPriceIsTold_data();
    void refusedPriceIsTold();
    void priceBeingTypedOutlastsAnotherWindow();
    void prizePanelWithoutACount();
    void prizeCountOverTenIsWarnedAndStored();
    void prizePanelCloseAsksForPendingPrizes();
    void unknownModelMustBeChosen();
    void sampleGallery_data();
    void sampleGallery();
    void grab();
};

// Rows for the plain function that turns the prize texts and a count into the list text. The count
// limits how many prizes are read, and entries that are blank or only spaces are left out while
// later entries keep their own numbers. A count above fifteen reads as fifteen.
void TestCadastro::prizeListText_data()
{
    QTest::addColumn<QStringList>("prizes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QStringList fifteen;
    // Fifteen numbered prizes, e.g. the fourth is "PRÊMIO 4"; they give the expected text for the
    // full rows.
    for (int i = 1; i <= 15; ++i)
        fifteen << QStringLiteral("PRÊMIO %1").arg(i);
    QString all;
    for (int i = 1; i <= 15; ++i)
        all += QStringLiteral("%1.Prêmio: PRÊMIO %1\\n").arg(i);
    QTest::newRow("count 0") << fifteen << 0 << QString();
    QTest::newRow("fifteen blanks") << QStringList(15, QStringLiteral("   ")) << 15 << QString();
    // Worked case: count 3 over "1 TV", "" and "1 MOTO" skips the empty second entry but numbers
    // the third as 3, giving "1.Prêmio: 1 TV\n3.Prêmio: 1 MOTO\n" with the backslash-n marks.
    QTest::newRow("blank second keeps the numbers")
        << (QStringList{"1 TV", "", "1 MOTO"} + QStringList(12, QString())) << 3
        << QStringLiteral("1.Prêmio: 1 TV\\n3.Prêmio: 1 MOTO\\n");
    QTest::newRow("only the first two")
        << fifteen << 2 << QStringLiteral("1.Prêmio: PRÊMIO 1\\n2.Prêmio: PRÊMIO 2\\n");
    QTest::newRow("all fifteen") << fifteen << 15 << all;
    // With the count at 20 and fifteen prizes, the expected text is the same as for 15, so reading
    // stops at the fifteenth entry.
    QTest::newRow("twenty reads as fifteen") << fifteen << 20 << all;
}

void TestCadastro::prizeListText()
{
    QFETCH(QStringList, prizes);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(shell::prizeListText(prizes, count), expected);
}

// Drives the main window's own list builder over the stored record: the second prize is stored
// empty and the third holds an apostrophe. The first prize comes from the fixture's record. The
// result shows the empty entry skipped with numbering kept, and the apostrophe passed through to
// TextoPremios.
void TestCadastro::prizeListOfTheRecord()
{
    Fixture f;
    f.store("seg", "");
    f.store("ter", "D'ÁVILA PRESENTES");
    f.form.TForm1_ListaPremios(3);
    const QString first = f.form.TextoPremios;
    QCOMPARE(first, QStringLiteral("1.Prêmio: 1 GELADEIRA DUPLEX\\n3.Prêmio: D'ÁVILA PRESENTES\\n"));
    // A second call must leave the same text, so each call rebuilds TextoPremios from the record
    // instead of appending to what an earlier call left.
    f.form.TForm1_ListaPremios(3);
    QCOMPARE(f.form.TextoPremios, first);
}

// Opens the registration window as the user does, by clicking img_cadastro on the main window, and
// closes it untouched. While it is open, img_cadastroTag is 1; afterwards it is 0, and no message
// was raised on the way in or out.
void TestCadastro::openingAndClosingAsksNothing()
{
    Fixture f;
    bool tagWhileOpen = false;
    bool found = false;
    // The zero-delay timer only fires once events are processed after the click. `found` being
    // checked after mouseClick returns shows the window was already the active modal widget by
    // then, so the click blocks in that window's loop until the lambda closes it.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<TForm_cadastro*>(QApplication::activeModalWidget());
        found = window;
        tagWhileOpen = f.form.img_cadastroTag == 1;
        if (window) {
            QCOMPARE(window->windowTitle(), QStringLiteral("VALTREMONIA 6.0.9 [ Cadastro ]"));
            QVERIFY(!window->BTN_GRAVARDADOS->isEnabled());
            // Closing from inside the timer is what lets mouseClick return; without it the test
            // would stay in the window's loop.
            window->close();
        }
    });
    QTest::mouseClick(f.form.img_cadastro, Qt::LeftButton);
    QVERIFY(found);
    QVERIFY(tagWhileOpen);
    QCOMPARE(f.form.img_cadastroTag, 0);
    QVERIFY(f.recorder.messages.isEmpty());
}

// Each row names the model hotspot by object name, the ModeloB text the record should then hold,
// the ball count and the cards table the main window should play. E.g. img_modelo10 gives "60x10",
// 60 balls and cartelas10.DB. The last row re-chooses 75x20, whose table has no number in its
// name.
void TestCadastro::savingAModel_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("modeloB");
    QTest::addColumn<int>("bolas");
    QTest::addColumn<QString>("tabela");
    QTest::newRow("60x10") << "img_modelo10"
                           << "60x10" << 60 << "cartelas10.DB";
    QTest::newRow("75x24") << "img_modelo24"
                           << "75x24" << 75 << "cartelas24.DB";
    QTest::newRow("75x15") << "img_modelo15"
                           << "75x15" << 75 << "cartelas15.DB";
    QTest::newRow("75x25") << "img_modelo25"
                           << "75x25" << 75 << "cartelas25.DB";
    QTest::newRow("75x20 again") << "img_modelo20"
                                 << "75x20" << 75 << "cartelas.DB";
}

// Choosing a model enables GRAVAR DADOS. After the save, the record holds the model and the place,
// the button is disabled again, and the main window has switched balls and tables without opening
// the cards table. LocalDataEvento starting with "AS 20:00" shows the fixture record's time is
// kept through the save.
void TestCadastro::savingAModel()
{
    QFETCH(QString, image);
    QFETCH(QString, modeloB);
    QFETCH(int, bolas);
    QFETCH(QString, tabela);
    Fixture f;
    TForm_cadastro w(&f.form);
    w.show();
    // findChild looks the hotspot up by object name, so each row's image string must match the
    // name the window gives its hotspot.
    QTest::mouseClick(w.findChild<Hotspot*>(image), Qt::LeftButton);
    QVERIFY(w.BTN_GRAVARDADOS->isEnabled());
    replaceText(w.DBEdit3, QStringLiteral("GINÁSIO MUNICIPAL"));
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(), QStringList{"Dados gravados com sucesso!"});
    QVERIFY(!w.BTN_GRAVARDADOS->isEnabled());
    QCOMPARE(f.stored("ModeloB").toString(), modeloB);
    QCOMPARE(f.stored("Local").toString(), QStringLiteral("GINÁSIO MUNICIPAL"));
    // The main window plays the saved model, as activation would leave it.
    QCOMPARE(int(f.form.TotalBolas), bolas);
    QCOMPARE(f.form.TabelaCartelas, tabela);
    // Both sides are lower-cased, so only the name counts and not the case the table reports it
    // in.
    QCOMPARE(f.form.tabcart->tableName().toLower(), tabela.toLower());
    QCOMPARE(f.form.Tab_atual_conf->tableName().toLower(), tabela.toLower());
    QVERIFY(!f.form.tabcart->isOpen());
    QVERIFY(f.form.LocalDataEvento.startsWith(QStringLiteral("Local: GINÁSIO MUNICIPAL AS 20:00 - ")));
    // Nothing asks on closing once saved.
    w.close();
    // One message in all, the success text from the save: closing the saved window added none.
    QCOMPARE(f.recorder.messages.size(), 1);
}

// A model click only changes what the window has chosen (ModeloEscolhido, read with no object) and
// not the main window. Closing without saving leaves the main window on 75 balls, model 20 and
// cartelas.DB, and leaves the record on "75x20".
void TestCadastro::modelClickWaitsForTheSave()
{
    Fixture f;
    // The queued answer is taken by the question raised on closing: the model click counts as an
    // unsaved edit.
    f.recorder.answers << true; // "deseja sair sem Gravar?"
    {
        TForm_cadastro w(&f.form);
        w.show();
        QTest::mouseClick(w.img_modelo10, Qt::LeftButton);
        QCOMPARE(int(ModeloEscolhido), 10);
        QCOMPARE(int(f.form.TotalBolas), 75);
        w.close();
        QVERIFY(!w.isVisible());
    }
    QCOMPARE(int(f.form.TotalBolas), 75);
    QCOMPARE(int(f.form.ModeloAtual), 20);
    QCOMPARE(f.form.TabelaCartelas, QStringLiteral("cartelas.DB"));
    QCOMPARE(f.stored("ModeloB").toString(), QStringLiteral("75x20"));
}

// Saving a title alone keeps the stored cover art and updates TituloEvento on the main window. A
// second window that picks model 25 and saves empties Art_capa and stores "75x25", so only a
// change of model clears the cover.
void TestCadastro::coverArtClearedOnlyByAModelChange()
{
    Fixture f;
    f.store("Art_capa", "capa.jpg");
    {
        TForm_cadastro w(&f.form);
        w.show();
        replaceText(w.DBEdit1, QStringLiteral("BINGO BENEFICENTE"));
        QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    }
    QCOMPARE(f.stored("Art_capa").toString(), QStringLiteral("capa.jpg"));
    QCOMPARE(f.form.TituloEvento, QStringLiteral("BINGO BENEFICENTE"));
    {
        TForm_cadastro w(&f.form);
        w.show();
        QTest::mouseClick(w.img_modelo25, Qt::LeftButton);
        QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    }
    QCOMPARE(f.stored("Art_capa").toString(), QString());
    QCOMPARE(f.stored("ModeloB").toString(), QStringLiteral("75x25"));
}

// A title typed and a model clicked, then the window closed with a yes to the quit question,
// leaves the stored title as it was. A later window shows the stored title and model 20 again, and
// saving only a series change keeps both. So the discarded model 15 never reaches a later save.
void TestCadastro::discardedEditIsNeverStored()
{
    Fixture f;
    const QString title = f.stored("TITULO").toString();
    f.recorder.answers << true;
    {
        TForm_cadastro w(&f.form);
        w.show();
        replaceText(w.DBEdit1, QStringLiteral("DESCARTADO"));
        QTest::mouseClick(w.img_modelo15, Qt::LeftButton);
        w.close();
        QCOMPARE(f.recorder.messages.size(), 1);
        QCOMPARE(
            f.recorder.messages.first().text,
            QStringLiteral("Você editou dados do Cadastro do Bingo e Não Gravou... deseja sair sem Gravar?"));
        QCOMPARE(f.recorder.messages.first().caption, QStringLiteral("Valtremonia 6"));
        // The question is recorded without a default of yes.
        QVERIFY(!f.recorder.messages.first().defaultYes);
    }
    QCOMPARE(f.stored("TITULO").toString(), title);
    // The next opening shows the stored record, and saving something else keeps the title.
    TForm_cadastro w(&f.form);
    w.show();
    QCOMPARE(w.DBEdit1->text(), title);
    QCOMPARE(int(ModeloEscolhido), 20);
    replaceText(w.DBEdit7, QStringLiteral("2026-A"));
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    QCOMPARE(f.stored("TITULO").toString(), title);
    QCOMPARE(f.stored("Serie").toString(), QStringLiteral("2026-A"));
    QCOMPARE(f.stored("ModeloB").toString(), QStringLiteral("75x20"));
}

// Typing with no selection appends to the promoter's text, which makes the window editing. A no to
// the question keeps the window open and still editing, and Escape raises the same question (two
// messages by then). A yes finally closes it.
void TestCadastro::closingWithEditsCanBeRefused()
{
    Fixture f;
    TForm_cadastro w(&f.form);
    w.show();
    type(w.DBEdit2, QStringLiteral(" E AMIGOS"));
    // Answers are queued before the action that asks, since the question is answered while close()
    // is still running.
    f.recorder.answers << false;
    w.close();
    QVERIFY(w.isVisible());
    QVERIFY(w.isEditing());
    // Escape asks too.
    f.recorder.answers << false;
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    QCOMPARE(f.recorder.messages.size(), 2);
    f.recorder.answers << true;
    w.close();
    QVERIFY(!w.isVisible());
}

// Empty contents makes the test remove the record file and leave it gone. The other row writes 64
// copies of one text line in its place.
void TestCadastro::closingWhenTheRecordCannotBeRead_data()
{
    QTest::addColumn<QByteArray>("contents"); // empty: the file is gone
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("garbage") << QByteArray("not a table at all\n").repeated(64);
}

// With unsaved edits pending, the record file is taken away or overwritten behind the window's
// back, then the window is closed with a yes. Only the quit question is raised, the main window's
// tag and model are back to their former values, and the file is exactly as the test left it.
void TestCadastro::closingWhenTheRecordCannotBeRead()
{
    QFETCH(QByteArray, contents);
    Fixture f;
    const QString path = data::resolvePath(f.folder.path(), QStringLiteral("identifica.DB"));
    TForm_cadastro w(&f.form);
    w.show();
    replaceText(w.DBEdit1, QStringLiteral("NUNCA GRAVADO"));
    QTest::mouseClick(w.img_modelo10, Qt::LeftButton);
    // The database is told to close the file first, so the remove below acts on a file the
    // database no longer has open.
    dm->Database1->closeFile(QStringLiteral("identifica.DB"));
    QVERIFY(QFile::remove(path));
    // Only the garbage row writes a file back; the missing row leaves the path empty.
    if (!contents.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    f.recorder.answers << true;
    w.close();
    QVERIFY(!w.isVisible());
    QCOMPARE(f.recorder.texts(),
             QStringList{"Você editou dados do Cadastro do Bingo e Não Gravou... deseja sair sem Gravar?"});
    QCOMPARE(f.form.img_cadastroTag, 0);
    QCOMPARE(int(f.form.ModeloAtual), 20);
    // Nothing was written: the file is as the failure left it.
    if (contents.isEmpty()) {
        QVERIFY(!QFile::exists(path));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contents);
    }
}

// Return in the title moves the focus to DBEdit2, and the keypad's Enter in DBEdit7 moves it off
// that edit. Neither key raises a message.
void TestCadastro::enterMovesToTheNextEdit()
{
    Fixture f;
    TForm_cadastro w(&f.form);
    w.show();
    // The window is activated and waited for because focusWidget only follows focus inside the
    // active window; without it the focus checks would read another widget or none.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.DBEdit1->setFocus();
    QTest::keyClick(w.DBEdit1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.DBEdit2);
    w.DBEdit7->setFocus();
    QTest::keyClick(w.DBEdit7, Qt::Key_Enter);
    QVERIFY(QApplication::focusWidget() != w.DBEdit7);
    // Enter never saves.
    QVERIFY(f.recorder.messages.isEmpty());
}

// An acute accent typed after the title makes GRAVAR DADOS refuse with a message naming it, store
// nothing and keep the window editing with the button enabled.
void TestCadastro::acuteAccentInTheTitleIsRefused()
{
    Fixture f;
    const QString title = f.stored("TITULO").toString();
    TForm_cadastro w(&f.form);
    w.show();
    type(w.DBEdit1, QStringLiteral("´"));
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(),
             QStringList{
                 "Você digitou um caracte Não Permitido para o Titulo do bingo, que foi um [ ´ ]apóstrofo, "
                 "favor deixe sem ou mude o título!"});
    QCOMPARE(f.stored("TITULO").toString(), title);
    QVERIFY(w.isEditing());
    QVERIFY(w.BTN_GRAVARDADOS->isEnabled());
    // Once mended, the same edit saves.
    QTest::keyClick(w.DBEdit1, Qt::Key_Backspace);
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    QCOMPARE(f.recorder.texts().last(), QStringLiteral("Dados gravados com sucesso!"));
}

// Each row gives the edit by object name, the record field it saves to, paste or type, the input,
// the text the edit must keep, and how many refusal messages must appear. Typing refuses each
// quote separately: "D'AVILA \"E\" FILHOS" holds three quotes, so three messages. A paste gives
// one message for the whole text. The series edit takes quotes with no message.
void TestCadastro::quotesAreRefusedTypedOrPasted_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("refusals");
    QTest::newRow("typed into the promoter") << "DBEdit2"
                                             << "PROMOVIDO" << false << "D'AVILA \"E\" FILHOS"
                                             << "DAVILA E FILHOS" << 3;
    QTest::newRow("pasted into the place") << "DBEdit3"
                                           << "Local" << true << "D'ÁVILA \"E\" FILHOS"
                                           << "DÁVILA E FILHOS" << 1;
    QTest::newRow("pasted into the title") << "DBEdit1"
                                           << "TITULO" << true << "BINGO D'ÁGUA"
                                           << "BINGO DÁGUA" << 1;
    QTest::newRow("typed into a prize") << "campo1"
                                        << "pri" << false << "1 'TV'"
                                        << "1 TV" << 2;
    QTest::newRow("pasted into a prize") << "campo2"
                                         << "seg" << true << "TV 50\""
                                         << "TV 50" << 1;
    QTest::newRow("typed into the series") << "DBEdit7"
                                           << "Serie" << false << "A'1"
                                           << "A'1" << 0;
    QTest::newRow("pasted into the series") << "DBEdit7"
                                            << "Serie" << true << "A\"1"
                                            << "A\"1" << 0;
}

// The prize panel is opened first so the campo edits are shown and take keys. The selection is
// then replaced by a paste or by typing. After that, the edit's text, the refusals and the stored
// field are compared with the row.
void TestCadastro::quotesAreRefusedTypedOrPasted()
{
    QFETCH(QString, edit);
    QFETCH(QString, field);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, kept);
    QFETCH(int, refusals);
    Fixture f;
    TForm_cadastro w(&f.form);
    w.show();
    // The prize panel's campo edits are hidden until the panel opens (see
    // prizePanelWithoutACount). Clicking it for every row keeps all rows on one path.
    w.BitBtn1->click();
    auto* line = w.findChild<QLineEdit*>(edit);
    QVERIFY(line);
    line->selectAll();
    if (paste) {
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClick(line, Qt::Key_Backspace);
        type(line, input);
    }
    QCOMPARE(line->text(), kept);
    QCOMPARE(f.recorder.texts(),
             QStringList(refusals, QStringLiteral("Proíbido usar Apóstofro ou Aspas nessa "
                                                  "área, devido a geração de Páginas HTML")));
    QVERIFY(w.BTN_GRAVARDADOS->isEnabled());
    w.BTN_GRAVARDADOS->click();
    QCOMPARE(f.stored(field).toString(), kept);
}

// A single quote typed at the end of the title is refused with one message. Since nothing else
// reached the edit, the window does not turn editing and GRAVAR DADOS stays disabled.
void TestCadastro::aQuoteAloneChangesNothing()
{
    Fixture f;
    TForm_cadastro w(&f.form);
    w.show();
    w.DBEdit1->end(false);
    type(w.DBEdit1, QStringLiteral("'"));
    QCOMPARE(f.recorder.messages.size(), 1);
    QVERIFY(!w.isEditing());
    QVERIFY(!w.BTN_GRAVARDADOS->isEnabled());
}

// Pasted line breaks of any kind (CR LF, LF, CR) and tabs come in as one space each, and quotes
// are still taken out. Characters outside Latin script are kept as pasted.
void TestCadastro::pastedLinesStayOnOneLine_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    // Traced: "BINGO DA PRIMAVERA\r\n2026\r\n" has two CR LF pairs, each one space. That gives
    // "BINGO DA PRIMAVERA 2026 ", the trailing break leaving a trailing space.
    QTest::newRow("title, Windows lines") << "DBEdit1"
                                          << "TITULO"
                                          << "BINGO DA PRIMAVERA\r\n2026\r\n"
                                          << "BINGO DA PRIMAVERA 2026 ";
    QTest::newRow("place, two lines") << "DBEdit3"
                                      << "Local"
                                      << "RUA DAS FLORES, 10\nCENTRO"
                                      << "RUA DAS FLORES, 10 CENTRO";
    QTest::newRow("footer, quote and line") << "DBEdit5"
                                            << "RODAPÉ"
                                            << "BOA SORTE!\n\"FAÇA SEU JOGO\""
                                            << "BOA SORTE! FAÇA SEU JOGO";
    QTest::newRow("series, spreadsheet row") << "DBEdit7"
                                             << "Serie"
                                             << "A\t2026"
                                             << "A 2026";
    QTest::newRow("prize, non-Latin") << "campo3"
                                      << "ter"
                                      << "電視機\r50 POLEGADAS"
                                      << "電視機 50 POLEGADAS";
}

// Text pasted from a document with several lines lands on one line: each line of the
// record is one line of the printed card, of the card images and of the draw's screens.
void TestCadastro::pastedLinesStayOnOneLine()
{
    QFETCH(QString, edit);
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    Fixture f;
    TForm_cadastro w(&f.form);
    w.show();
    w.BitBtn1->click();
    auto* line = w.findChild<QLineEdit*>(edit);
    QVERIFY(line);
    line->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    // The edit shows the single-line text before any save, so the paste itself does the joining,
    // not the saving.
    QCOMPARE(line->text(), kept);
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    QCOMPARE(f.recorder.texts().last(), QStringLiteral("Dados gravados com sucesso!"));
    QCOMPARE(f.stored(field).toString(), kept);
    // The main window's title and place lines built from the saved record carry no line break
    // either.
    QVERIFY(!f.form.TituloEvento.contains(QLatin1Char('\n')));
    QVERIFY(!f.form.LocalDataEvento.contains(QLatin1Char('\n')));
}

// Dates are typed as digits into a dd/mm/yy mask and times as digits into hh:mm. E.g. "130626" and
// "1930" store 2026-06-13 and 19:30:00. A refused row keeps the fixture's date and 20:00:00
// stored. A cleared time stores an empty HORARIO, while an empty date mask leaves REALIZAR as it
// was.
void TestCadastro::datesAndTimes_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("storedDate"); // empty: unchanged
    QTest::addColumn<QString>("storedTime");
    QTest::addColumn<QString>("refusal"); // empty: saved
    QTest::newRow("typed date and time") << "130626"
                                         << "1930"
                                         << "2026-06-13"
                                         << "19:30:00"
                                         << "";
    QTest::newRow("end of the year") << "311225"
                                     << "0805"
                                     << "2025-12-31"
                                     << "08:05:00"
                                     << "";
    QTest::newRow("empty mask keeps the date") << ""
                                               << "2100"
                                               << ""
                                               << "21:00:00"
                                               << "";
    QTest::newRow("no such date") << "310226"
                                  << "2000"
                                  << ""
                                  << "20:00:00"
                                  << "Data inválida!";
    QTest::newRow("half-typed time") << "130626"
                                     << "193"
                                     << ""
                                     << ""
                                     << "'19:3_' não é um horário válido.";
    QTest::newRow("no such hour") << "130626"
                                  << "2500"
                                  << ""
                                  << ""
                                  << "'25:00' não é um horário válido.";
    QTest::newRow("time cleared") << "130626"
                                  << ""
                                  << "2026-06-13"
                                  << ""
                                  << "";
}

// The stored date 2024-05-04 shows as "04/05/24". On a refusal, only that message appears, nothing
// is stored and the window stays editing. On success, the main window's place line ends with the
// saved time and date. For "130626"/"1930", it ends " AS 19:30 - 13/06/26".
void TestCadastro::datesAndTimes()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, storedDate);
    QFETCH(QString, storedTime);
    QFETCH(QString, refusal);
    Fixture f;
    f.store("REALIZAR", "2024-05-04");
    TForm_cadastro w(&f.form);
    w.show();
    QCOMPARE(w.DBDateEdit1->text(), QStringLiteral("04/05/24"));
    w.DBDateEdit1->selectAll();
    QTest::keyClick(w.DBDateEdit1, Qt::Key_Delete);
    // After the Delete, the cursor is put back at the first position so typed digits fill the mask
    // from its start.
    w.DBDateEdit1->setCursorPosition(0);
    type(w.DBDateEdit1, date);
    w.DBEdit6->selectAll();
    QTest::keyClick(w.DBEdit6, Qt::Key_Delete);
    w.DBEdit6->setCursorPosition(0);
    type(w.DBEdit6, time);
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    if (!refusal.isEmpty()) {
        QCOMPARE(f.recorder.texts(), QStringList{refusal});
        QCOMPARE(f.stored("REALIZAR").toString(), QStringLiteral("2024-05-04"));
        QCOMPARE(f.stored("HORARIO").toString(), QStringLiteral("20:00:00"));
        QVERIFY(w.isEditing());
        QVERIFY(w.BTN_GRAVARDADOS->isEnabled());
        return;
    }
    QCOMPARE(f.recorder.texts(), QStringList{"Dados gravados com sucesso!"});
    QCOMPARE(f.stored("REALIZAR").toString(),
             storedDate.isEmpty() ? QStringLiteral("2024-05-04") : storedDate);
    QCOMPARE(f.stored("HORARIO").toString(), storedTime);
    // The line of the card images always reads dd/mm/yy.
    const QDate shown = QDate::fromString(f.stored("REALIZAR").toString(), Qt::ISODate);
    // An empty stored time is shown as 00:00; otherwise the first five characters of hh:mm:ss,
    // e.g. "19:30" from "19:30:00".
    const QString shownTime = storedTime.isEmpty() ? QStringLiteral("00:00") : storedTime.left(5);
    QVERIFY(f.form.LocalDataEvento.endsWith(QStringLiteral(" AS ") + shownTime + QStringLiteral(" - ") +
                                            shown.toString(QStringLiteral("dd/MM/yy"))));
}

// A four-digit year typed or pasted by any road shows as two digits and stores that date, e.g.
// "25/12/2026" gives "25/12/26" and 2026-12-25. In the refused rows, the box keeps what it showed
// before the refused key and that is stored. "18/12/199" stops at "18/12/19" and stores
// 2019-12-18. An ISO date pasted whole is refused and the opening "04/05/24" stays. A letter in
// "21h30" is passed over without a word.
void TestCadastro::datesAndTimesFitOrAreRefused_data()
{
    QTest::addColumn<QString>("box");  // "date" (DATA DO EVENTO) or "time" (HORÁRIO)
    QTest::addColumn<QString>("road"); // testsupport::putText's, over the box selected whole
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("told"); // how the box's refusal begins; empty: none
    QTest::addColumn<QString>("storedDate");
    QTest::addColumn<QString>("storedTime");
    const QString date = QStringLiteral("date");
    const QString time = QStringLiteral("time");
    QTest::newRow("18/12/2026 typed") << date << "typed"
                                      << "18/12/2026"
                                      << "18/12/26"
                                      << ""
                                      << "2026-12-18"
                                      << "20:00:00";
    QTest::newRow("25/12/2026 pasted by Ctrl+V") << date << "Ctrl+V"
                                                 << "25/12/2026"
                                                 << "25/12/26"
                                                 << ""
                                                 << "2026-12-25"
                                                 << "20:00:00";
    QTest::newRow("25/12/2026 pasted by Shift+Insert") << date << "Shift+Insert"
                                                       << "25/12/2026"
                                                       << "25/12/26"
                                                       << ""
                                                       << "2026-12-25"
                                                       << "20:00:00";
    QTest::newRow("25/12/2026 pasted from the box's menu") << date << "menu"
                                                           << "25/12/2026"
                                                           << "25/12/26"
                                                           << ""
                                                           << "2026-12-25"
                                                           << "20:00:00";
    // A refused key leaves the box as it was just before it, which GRAVAR DADOS stores.
    QTest::newRow("the year 1999 typed") << date << "typed"
                                         << "18/12/199"
                                         << "18/12/19"
                                         << "A data informada [ 18/12/199 ] não cabe no campo."
                                         << "2019-12-18"
                                         << "20:00:00";
    QTest::newRow("a digit past 18/12/2026 typed") << date << "typed"
                                                   << "18/12/20267"
                                                   << "18/12/26"
                                                   << "A data informada [ 18/12/20267 ] não cabe no campo."
                                                   << "2026-12-18"
                                                   << "20:00:00";
    QTest::newRow("2026-12-18 pasted") << date << "Ctrl+V"
                                       << "2026-12-18"
                                       << "04/05/24"
                                       << "A data informada [ 2026-12-18 ] não cabe no campo."
                                       << "2024-05-04"
                                       << "20:00:00";
    QTest::newRow("a fifth digit of the time typed") << time << "typed"
                                                     << "21305"
                                                     << "21:30"
                                                     << "O horário informado [ 21305 ] não cabe no campo."
                                                     << "2024-05-04"
                                                     << "21:30:00";
    QTest::newRow("21h30 typed") << time << "typed"
                                 << "21h30"
                                 << "21:30"
                                 << ""
                                 << "2024-05-04"
                                 << "21:30:00";
}

// A date typed or pasted with its four-digit year is stored as that date, the box showing its
// two-digit form; a time of four digits as typed. What does not fit the box is refused in
// words as it comes in, the box left as it was just before, and GRAVAR DADOS stores what it
// shows.
void TestCadastro::datesAndTimesFitOrAreRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, road);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, told);
    QFETCH(QString, storedDate);
    QFETCH(QString, storedTime);
    Fixture f;
    f.store("REALIZAR", "2024-05-04");
    f.store("HORARIO", "20:00:00");
    TForm_cadastro w(&f.form);
    w.show();
    // DBDateEdit1's own type is turned into QLineEdit* so both boxes are driven through one
    // pointer; only QLineEdit calls are made on it.
    QLineEdit* edit = box == QLatin1String("date") ? static_cast<QLineEdit*>(w.DBDateEdit1) : w.DBEdit6;
    QCOMPARE(edit->displayText(),
             box == QLatin1String("date") ? QStringLiteral("04/05/24") : QStringLiteral("20:00"));
    edit->setFocus();
    // Ctrl+A selects the whole box, so putText replaces its contents rather than inserting into
    // them.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    testsupport::putText(edit, road, text);
    QCOMPARE(edit->displayText(), shown);
    // When a refusal is expected, exactly one message must begin with it; on failure, QVERIFY2
    // prints every recorded text joined by "|".
    if (told.isEmpty())
        QCOMPARE(f.recorder.texts(), QStringList());
    else
        QVERIFY2(f.recorder.texts().size() == 1 && f.recorder.texts().first().startsWith(told),
                 qPrintable(f.recorder.texts().join(QLatin1Char('|'))));
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    QCOMPARE(f.stored("REALIZAR").toString(), storedDate);
    QCOMPARE(f.stored("HORARIO").toString(), storedTime);
}

// A value is typed and saved first; then either End and one more key, or Ctrl+A and a text one
// character too long, is typed. E.g. "22305" over the saved "21:30" is taken as far as "22:30" and
// its fifth digit refused, so a second save stores 22:30:00, not the 21:30 of the first save nor
// the 20:00 the window opened with.
void TestCadastro::refusalKeepsWhatTheBoxShows_data()
{
    QTest::addColumn<QString>("box");   // "date" (DATA DO EVENTO) or "time" (HORÁRIO)
    QTest::addColumn<QString>("saved"); // typed over the box selected whole, then GRAVAR DADOS
    QTest::addColumn<QString>("road");  // "End" or "Ctrl+A", before the refused text is typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("storedDate");
    QTest::addColumn<QString>("storedTime");
    const QString date = QStringLiteral("date");
    const QString time = QStringLiteral("time");
    QTest::newRow("time saved, then a key past its end") << time << "2130"
                                                         << "End"
                                                         << "5"
                                                         << "21:30"
                                                         << "2024-05-04"
                                                         << "21:30:00";
    QTest::newRow("time saved, then 22305 typed over it") << time << "2130"
                                                          << "Ctrl+A"
                                                          << "22305"
                                                          << "22:30"
                                                          << "2024-05-04"
                                                          << "22:30:00";
    QTest::newRow("date saved, then a key past its end") << date << "18/12/2026"
                                                         << "End"
                                                         << "7"
                                                         << "18/12/26"
                                                         << "2026-12-18"
                                                         << "20:00:00";
    QTest::newRow("date saved, then 20/12/20266 typed over it") << date << "18/12/2026"
                                                                << "Ctrl+A"
                                                                << "20/12/20266"
                                                                << "20/12/26"
                                                                << "2026-12-20"
                                                                << "20:00:00";
}

// A refused key leaves the box as the user last saw it, not as the window opened: GRAVAR DADOS
// then stores what the box shows.
void TestCadastro::refusalKeepsWhatTheBoxShows()
{
    QFETCH(QString, box);
    QFETCH(QString, saved);
    QFETCH(QString, road);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, storedDate);
    QFETCH(QString, storedTime);
    Fixture f;
    f.store("REALIZAR", "2024-05-04");
    f.store("HORARIO", "20:00:00");
    TForm_cadastro w(&f.form);
    w.show();
    QLineEdit* edit = box == QLatin1String("date") ? static_cast<QLineEdit*>(w.DBDateEdit1) : w.DBEdit6;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    type(edit, saved);
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    // The first save must succeed alone; the messages are then cleared so the count that follows
    // sees only the refusal.
    QCOMPARE(f.recorder.texts(), QStringList{"Dados gravados com sucesso!"});
    f.recorder.messages.clear();
    if (road == QLatin1String("End"))
        QTest::keyClick(edit, Qt::Key_End);
    else
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    type(edit, typed);
    QCOMPARE(edit->displayText(), shown);
    QCOMPARE(f.recorder.texts().size(), 1);
    QVERIFY2(f.recorder.texts().first().contains(QStringLiteral(" não cabe no campo. ")),
             qPrintable(f.recorder.texts().first()));
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    // Saving does not put back an earlier value: the box still shows the text the refusal left.
    QCOMPARE(edit->displayText(), shown);
    QCOMPARE(f.stored("REALIZAR").toString(), storedDate);
    QCOMPARE(f.stored("HORARIO").toString(), storedTime);
}

// Home, then `rights` Right presses and a Backspace, blanks the digit before the cursor. E.g.
// "29/12/26" with 2 Right presses stands after the day's second digit and gives "2_/12/26"; with 3
// on "19/12/26" the slash is passed over and the month's first digit goes, giving "19/_2/26". Each
// refused row keeps the stored 2024-05-04.
void TestCadastro::rubbedOutDigitIsRefused_data()
{
    QTest::addColumn<QString>("box"); // "date" (DATA DO EVENTO) or "time" (HORÁRIO)
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rights"); // Home, this many Right presses (which pass over the slashes)
                                     // and a Backspace; -1: none
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("refusal"); // empty: saved
    QTest::addColumn<QString>("storedDate");
    const QString incomplete = QStringLiteral(
        "A data do evento informada [ %1 ] está incompleta: falta um número do dia, do mês ou do ano. "
        "Informe a data inteira. Ex.: 18/12/26 ou 18/12/2026");
    QTest::newRow("the day's first digit rubbed out")
        << "date"
        << "19/12/26" << 1 << "_9/12/26" << incomplete.arg(QStringLiteral("_9/12/26")) << "2024-05-04";
    QTest::newRow("the day's second digit rubbed out")
        << "date"
        << "29/12/26" << 2 << "2_/12/26" << incomplete.arg(QStringLiteral("2_/12/26")) << "2024-05-04";
    QTest::newRow("the month's first digit rubbed out")
        << "date"
        << "19/12/26" << 3 << "19/_2/26" << incomplete.arg(QStringLiteral("19/_2/26")) << "2024-05-04";
    QTest::newRow("the month's second digit rubbed out")
        << "date"
        << "28/11/27" << 4 << "28/1_/27" << incomplete.arg(QStringLiteral("28/1_/27")) << "2024-05-04";
    QTest::newRow("the year's first digit rubbed out")
        << "date"
        << "19/12/26" << 5 << "19/12/_6" << incomplete.arg(QStringLiteral("19/12/_6")) << "2024-05-04";
    QTest::newRow("the year's second digit rubbed out")
        << "date"
        << "19/12/26" << 6 << "19/12/2_" << incomplete.arg(QStringLiteral("19/12/2_")) << "2024-05-04";
    QTest::newRow("1/1/2027 typed") << "date"
                                    << "1/1/2027" << -1 << "01/01/27"
                                    << ""
                                    << "2027-01-01";
    QTest::newRow("the hour's first digit rubbed out")
        << "time"
        << "2130" << 1 << "_1:30"
        << "O horário informado [ _1:30 ] está incompleto: falta "
           "um número da hora ou dos minutos. Informe a hora e os "
           "minutos, com 4 números. Ex.: 21:30"
        << "2024-05-04";
}

// A blank among the digits is a digit rubbed out, wherever it stands: the box is refused in
// words naming it and nothing is stored. A day and a month of one digit typed ("1/1/2027")
// show with their leading zeros ("01/01/27"), the 1st of January 2027.
void TestCadastro::rubbedOutDigitIsRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, rights);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    QFETCH(QString, storedDate);
    Fixture f;
    f.store("REALIZAR", "2024-05-04");
    f.store("HORARIO", "20:00:00");
    TForm_cadastro w(&f.form);
    w.show();
    QLineEdit* edit = box == QLatin1String("date") ? static_cast<QLineEdit*>(w.DBDateEdit1) : w.DBEdit6;
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    type(edit, typed);
    if (rights >= 0) {
        // The rubbing out is done by testsupport::rubOut with the row's count; the row -1 skips it
        // and checks only the typed form.
        testsupport::rubOut(edit, rights);
    }
    QCOMPARE(edit->displayText(), shown);
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    QCOMPARE(f.stored("REALIZAR").toString(), storedDate);
    if (refusal.isEmpty()) {
        QCOMPARE(f.recorder.texts(), QStringList{"Dados gravados com sucesso!"});
        return;
    }
    // A refused box raises only its message, leaves the stored time as it was and keeps the window
    // editing with GRAVAR DADOS enabled.
    QCOMPARE(f.recorder.texts(), QStringList{refusal});
    QCOMPARE(f.stored("HORARIO").toString(), QStringLiteral("20:00:00"));
    QVERIFY(w.isEditing());
    QVERIFY(w.BTN_GRAVARDADOS->isEnabled());
}

// Every case is repeated under both default locales with the same expected result; only the tag's
// locale prefix differs. A point followed by three digits groups thousands, otherwise a point
// marks the decimals. So "1.234" stores 1234 and "7.5" stores 7.5, while "1.234.5" stores 1234.5.
void TestCadastro::typedPrice_data()
{
    QTest::addColumn<QLocale>("locale"); // the machine's, which the box does not follow
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("keypad"); // each "." typed on the numeric keypad
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown"); // once the box is left
    const QList<QPair<QByteArray, QLocale>> locales = {
        {"pt_BR", QLocale(QLocale::Portuguese, QLocale::Brazil)}, {"C", QLocale::c()}};
    for (const auto& [name, locale] : locales) {
        // Builds each tag from the locale's name and the case, e.g. "pt_BR: comma", so the two
        // locale rows of one case have different tags.
        const auto row = [&name](const char* tag) -> QTestData& {
            return QTest::newRow((name + ": " + tag).constData());
        };
        row("comma") << locale << "12,50" << false << 12.5 << "R$ 12,50";
        row("dot") << locale << "12.50" << false << 12.5 << "R$ 12,50";
        row("dot, one decimal") << locale << "7.5" << false << 7.5 << "R$ 7,50";
        row("whole") << locale << "30" << false << 30.0 << "R$ 30,00";
        row("thousands and decimals") << locale << "1.234,56" << false << 1234.56 << "R$ 1.234,56";
        row("thousands") << locale << "1.234" << false << 1234.0 << "R$ 1.234,00";
        row("millions") << locale << "1.234.567,8" << false << 1234567.8 << "R$ 1.234.567,80";
        row("thousands without their point") << locale << "1234,56" << false << 1234.56 << "R$ 1.234,56";
        row("keypad point as the decimal mark") << locale << "12.50" << true << 12.5 << "R$ 12,50";
        row("keypad point after thousands") << locale << "1234.5" << true << 1234.5 << "R$ 1.234,50";
        row("thousands, then a point and one decimal")
            << locale << "1.234.5" << false << 1234.5 << "R$ 1.234,50";
        row("thousands, then a point and two decimals")
            << locale << "1.234.56" << false << 1234.56 << "R$ 1.234,56";
        // A comma after a point that marked the decimals is not taken: 2,50, never 25.
        row("second separator ignored") << locale << "2.5,0" << false << 2.5 << "R$ 2,50";
    }
}

// The price as an organiser types it key by key, with the decimal comma, with a dot or with
// the keypad's point, and with the thousands grouped; GRAVAR DADOS stores it, and the box
// shows it grouped as the lists do once it is left.
void TestCadastro::typedPrice()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(bool, keypad);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QLocale::setDefault(locale);
    // The guard puts the default locale back on every return, including a failed check, so one
    // row's locale cannot reach the next test.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    Fixture f;
    TForm_cadastro w(&f.form);
    w.show();
    // The window must be active for Tab to move the focus out of the box; the focus check after
    // Tab depends on it.
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.RxDBCalcEdit1->setFocus();
    w.RxDBCalcEdit1->selectAll();
    QTest::keyClick(w.RxDBCalcEdit1, Qt::Key_Backspace);
    for (const QChar c : typed) {
        // Only the point is sent as a keypad key, with KeypadModifier; every other character goes
        // through keyClicks as an ordinary key.
        if (keypad && c == QLatin1Char('.'))
            QTest::keyClick(w.RxDBCalcEdit1, Qt::Key_Period, Qt::KeypadModifier);
        else
            QTest::keyClicks(w.RxDBCalcEdit1, QString(c));
    }
    QTest::keyClick(w.RxDBCalcEdit1, Qt::Key_Tab);
    QVERIFY(!w.RxDBCalcEdit1->hasFocus());
    QCOMPARE(w.RxDBCalcEdit1->text(), shown);
    // The grouped amount is seen whole in the box.
    const auto* edit = w.RxDBCalcEdit1->findChild<QLineEdit*>();
    QVERIFY(edit);
    // The shown text must fit the edit's contents rect less 4 pixels. E.g. "R$ 1.234.567,80" must
    // be drawn whole; on failure, both widths are printed.
    QVERIFY2(edit->fontMetrics().horizontalAdvance(shown) <= edit->contentsRect().width() - 4,
             qPrintable(QStringLiteral("%1 px in %2 px")
                            .arg(edit->fontMetrics().horizontalAdvance(shown))
                            .arg(edit->contentsRect().width())));
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(), QStringList{"Dados gravados com sucesso!"});
    QCOMPARE(f.stored("Valor").toDouble(), stored);
}

// A paste is read like typing: a currency sign, a no-break space, a tab or a trailing line break
// are read past, and spaces may group thousands. "12 50" is refused because its space does not
// stand before three digits. "99999999,00" goes past the largest price.
void TestCadastro::pastedPrice_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<double>("stored"); // 5.0: the paste was refused, the price stays
    QTest::addColumn<QString>("shown");
    QTest::newRow("dot") << "12.50" << 12.5 << "R$ 12,50";
    QTest::newRow("dot, one decimal") << "7.5" << 7.5 << "R$ 7,50";
    QTest::newRow("sign and comma") << "R$ 12,50" << 12.5 << "R$ 12,50";
    QTest::newRow("sign and dot") << "R$12.50" << 12.5 << "R$ 12,50";
    QTest::newRow("sign and no-break space, from a spreadsheet")
        << QStringLiteral("R$\u00A01.234,50") << 1234.5 << "R$ 1.234,50";
    QTest::newRow("thousands") << "1.234,50" << 1234.5 << "R$ 1.234,50";
    QTest::newRow("thousands, no decimals") << "1.234" << 1234.0 << "R$ 1.234,00";
    QTest::newRow("thousands grouped by a space") << "1 234,50" << 1234.5 << "R$ 1.234,50";
    QTest::newRow("thousands grouped by a narrow no-break space")
        << QStringLiteral("R$ 12\u202F345,00") << 12345.0 << "R$ 12.345,00";
    QTest::newRow("space not between thousands") << "12 50" << 5.0 << "R$ 5,00";
    QTest::newRow("spreadsheet cell") << "\t12.50\r\n" << 12.5 << "R$ 12,50";
    QTest::newRow("letters") << "doze reais" << 5.0 << "R$ 5,00";
    QTest::newRow("past the largest price") << "99999999,00" << 5.0 << "R$ 5,00";
    QTest::newRow("negative") << "-3,00" << 5.0 << "R$ 5,00";
}

// The price pasted over the shown one is read as typing it would have been: a dot copied
// from elsewhere marks the decimals and a copied currency sign is read past. What the box
// cannot take leaves the price as it was, and the box shows what is stored.
void TestCadastro::pastedPrice()
{
    QFETCH(QString, pasted);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    Fixture f;
    f.store("Valor", 5.0);
    TForm_cadastro w(&f.form);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.RxDBCalcEdit1->setFocus();
    w.RxDBCalcEdit1->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(w.RxDBCalcEdit1, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w.RxDBCalcEdit1, Qt::Key_Tab);
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    QCOMPARE(f.stored("Valor").toDouble(), stored);
    QCOMPARE(w.RxDBCalcEdit1->value(), stored);
    QCOMPARE(w.RxDBCalcEdit1->text(), shown);
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("cadastro_preco_colado_") +
                                            QString::fromLatin1(QTest::currentDataTag())));
    // The success message is checked only for pasted prices that were taken; for refused rows, the
    // message list is left unchecked.
    if (stored != 5.0)
        QCOMPARE(f.recorder.texts(), QStringList{"Dados gravados com sucesso!"});
}

// Each message ends by naming the price that stands, 7.25 as the test stores it. Letters leave the
// box as empty as erasing does, so both get the blank-price message. A number above 9.999.999,99
// is named in its own message.
void TestCadastro::refusedPriceIsTold_data()
{
    QTest::addColumn<QLocale>("locale"); // the machine's, which the box does not follow
    QTest::addColumn<QString>("typed");  // key by key into the emptied box
    QTest::addColumn<QString>("told");
    const QString kept = QStringLiteral(" O preço continua R$ 7,25.");
    const QList<QPair<QByteArray, QLocale>> locales = {
        {"pt_BR", QLocale(QLocale::Portuguese, QLocale::Brazil)}, {"C", QLocale::c()}};
    for (const auto& [name, locale] : locales) {
        const auto row = [&name](const char* tag) -> QTestData& {
            return QTest::newRow((name + ": " + tag).constData());
        };
        row("zero, a point and three digits")
            << locale << "0.500"
            << "O preço \"0.500\" não é um valor válido (exemplo: 1.234,50)." + kept;
        row("zero, a point, a zero and two digits")
            << locale << "0.050"
            << "O preço \"0.050\" não é um valor válido (exemplo: 1.234,50)." + kept;
        row("zero, a comma and three digits")
            << locale << "0,500"
            << "O preço \"0,500\" não é um valor válido (exemplo: 1.234,50)." + kept;
        row("letters") << locale << "abc"
                       << "O preço não pode ficar em branco." + kept;
        row("negative") << locale << "-5"
                        << "O preço \"-5\" não pode ser negativo." + kept;
        row("emptied") << locale << ""
                       << "O preço não pode ficar em branco." + kept;
        row("digits past the largest price")
            << locale << "123456789"
            << "O preço \"123456789\" passa do maior valor aceito, R$ 9.999.999,99." + kept;
    }
}

// A price the box cannot take, typed key by key, is refused when the box is left: the
// organiser is told once, in one box, that the earlier price stands, and GRAVAR DADOS stores
// that price. Going through the box again tells nothing more.
void TestCadastro::refusedPriceIsTold()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, told);
    QLocale::setDefault(locale);
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    Fixture f;
    f.store("Valor", 7.25);
    TForm_cadastro w(&f.form);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    replaceText(w.DBEdit7, QStringLiteral("2026-A"));
    w.RxDBCalcEdit1->setFocus();
    w.RxDBCalcEdit1->selectAll();
    QTest::keyClick(w.RxDBCalcEdit1, Qt::Key_Backspace);
    QTest::keyClicks(w.RxDBCalcEdit1, typed);
    QTest::keyClick(w.RxDBCalcEdit1, Qt::Key_Tab);
    QVERIFY(!w.RxDBCalcEdit1->hasFocus());
    QCOMPARE(w.RxDBCalcEdit1->text(), QStringLiteral("R$ 7,25"));
    // QTRY_COMPARE keeps processing events until the list matches or its time runs out, since the
    // refusal may be raised after the Tab has returned.
    QTRY_COMPARE(f.recorder.texts(), QStringList{told});
    // Backtab from whatever took the focus must land back in the price box; the Tab that follows
    // leaves it again with no new message.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QVERIFY(w.RxDBCalcEdit1->hasFocus());
    QTest::keyClick(w.RxDBCalcEdit1, Qt::Key_Tab);
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    // Lets anything still queued be recorded before the exact list of two messages is compared.
    QCoreApplication::processEvents();
    QCOMPARE(f.recorder.texts(), (QStringList{told, QStringLiteral("Dados gravados com sucesso!")}));
    QCOMPARE(f.stored("Valor").toDouble(), 7.25);
    QCOMPARE(f.stored("Serie").toString(), QStringLiteral("2026-A"));
}

// Another window taking the keyboard while a price is being typed (here a dialog over the
// registration) does not leave the box:
// what was typed is still there when the organiser comes back, nothing is told meanwhile,
// and leaving the box tells it once.
void TestCadastro::priceBeingTypedOutlastsAnotherWindow()
{
    Fixture f;
    f.store("Valor", 7.25);
    TForm_cadastro w(&f.form);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.RxDBCalcEdit1->setFocus();
    w.RxDBCalcEdit1->selectAll();
    QTest::keyClick(w.RxDBCalcEdit1, Qt::Key_Backspace);
    QTest::keyClicks(w.RxDBCalcEdit1, QStringLiteral("-5"));
    QDialog other(&w);
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    // Activation goes through the window system, so the focus window is waited for instead of read
    // at once.
    QTRY_COMPARE(QGuiApplication::focusWindow(), other.windowHandle());
    other.close();
    w.activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), w.windowHandle());
    QCoreApplication::processEvents();
    QVERIFY(w.RxDBCalcEdit1->hasFocus());
    QCOMPARE(w.RxDBCalcEdit1->text(), QStringLiteral("R$ -5"));
    QVERIFY(f.recorder.messages.isEmpty());
    QTest::keyClick(w.RxDBCalcEdit1, Qt::Key_Tab);
    QTRY_COMPARE(f.recorder.texts(), QStringList{QStringLiteral(
                                         "O preço \"-5\" não pode ser negativo. O preço continua R$ 7,25.")});
    QCOMPARE(f.stored("Valor").toDouble(), 7.25);
}

// With model 75x24 and an empty Total_premio24, the count label is empty and the panel opens at
// (376, 32) with no count chosen and every prize row hidden, without a message. Picking index 2, a
// count of 3, shows rows 0 to 2. CONFIRMAR stores 3 under Total_premio24 and the third prize under
// "ter", with one success message.
void TestCadastro::prizePanelWithoutACount()
{
    Fixture f;
    f.store("Total_premio24", QByteArray(""));
    f.store("ModeloB", "75x24");
    TForm_cadastro w(&f.form);
    w.show();
    QCOMPARE(w.LBL_TOTAL_PREMIOS->text(), QString());
    w.BitBtn1->click();
    QVERIFY(w.Panel_premios->isVisible());
    QCOMPARE(w.Panel_premios->pos(), QPoint(376, 32));
    QCOMPARE(w.CMB_TOTALPREMIO->currentIndex(), -1);
    QVERIFY(f.recorder.messages.isEmpty());
    for (QLineEdit* edit : w.campo)
        QVERIFY(!edit->isVisible());
    // The chooser stays usable: picking 3 shows three rows, CONFIRMAR stores the count.
    w.CMB_TOTALPREMIO->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, which a user's pick does, so the signal is
    // raised by hand to run the window's handler.
    Q_EMIT w.CMB_TOTALPREMIO->activated(2);
    QVERIFY(w.campo.at(2)->isVisible());
    QVERIFY(!w.campo.at(3)->isVisible());
    QVERIFY(w.btn_salvarpremios->isEnabled());
    replaceText(w.campo.at(2), QStringLiteral("1 BICICLETA ARO 29"));
    w.btn_salvarpremios->click();
    QVERIFY(!w.Panel_premios->isVisible());
    // The count is compared through storedScrambled, not stored; for this 75x24 record it lives in
    // Total_premio24, where the 75x20 case below uses Total_premio.
    QCOMPARE(f.storedScrambled("Total_premio24"), QStringLiteral("3"));
    QCOMPARE(f.stored("ter").toString(), QStringLiteral("1 BICICLETA ARO 29"));
    QCOMPARE(w.LBL_TOTAL_PREMIOS->text(), QStringLiteral("3"));
    QCOMPARE(f.recorder.texts(), QStringList{"Dados gravados com sucesso!"});
}

// The fixture's record holds five prizes, so the label and the chooser read 5 and rows 0 to 4 are
// shown. Index 11 is a count of 12, one more than the index as with index 2 and 3. It raises one
// warning, shows row 11, and CONFIRMAR stores 12 in Total_premio.
void TestCadastro::prizeCountOverTenIsWarnedAndStored()
{
    Fixture f;
    TForm_cadastro w(&f.form);
    w.show();
    QCOMPARE(w.LBL_TOTAL_PREMIOS->text(), QStringLiteral("5"));
    w.BitBtn1->click();
    QCOMPARE(w.CMB_TOTALPREMIO->currentText(), QStringLiteral("5"));
    QVERIFY(w.campo.at(4)->isVisible());
    QVERIFY(!w.campo.at(5)->isVisible());
    w.CMB_TOTALPREMIO->setCurrentIndex(11);
    Q_EMIT w.CMB_TOTALPREMIO->activated(11);
    QCOMPARE(f.recorder.texts(),
             QStringList{
                 "Lembrando que, cartelas com mais de 10 prêmios so pode ser criada em modo PERSONALIADOR. "
                 "Modelos Pré-Prontos só abaixo de 10 prêmios."});
    QVERIFY(w.campo.at(11)->isVisible());
    w.btn_salvarpremios->click();
    QCOMPARE(f.storedScrambled("Total_premio"), QStringLiteral("12"));
}

// An edited prize makes closing the panel ask. A no keeps the panel open; a yes hides it without
// confirming. The typed prize stays in the window as an unsaved edit, so GRAVAR DADOS stores it
// under "seg".
void TestCadastro::prizePanelCloseAsksForPendingPrizes()
{
    Fixture f;
    TForm_cadastro w(&f.form);
    w.show();
    w.BitBtn1->click();
    replaceText(w.campo.at(1), QStringLiteral("1 TV 50"));
    QVERIFY(w.btn_salvarpremios->isEnabled());
    f.recorder.answers << false;
    w.BitBtn3->click();
    QVERIFY(w.Panel_premios->isVisible());
    QCOMPARE(f.recorder.texts(),
             QStringList{"Você editou dados dos Prêmios, deseja sair sem Confirmar os Prêmios escolhidos?"});
    f.recorder.answers << true;
    w.BitBtn3->click();
    QVERIFY(!w.Panel_premios->isVisible());
    // The typed prize still waits for the save.
    QVERIFY(w.isEditing());
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    QCOMPARE(f.stored("seg").toString(), QStringLiteral("1 TV 50"));
}

// "75X20", with a capital X, is not taken as a model: nothing is chosen and the selection shape is
// hidden. Saving is refused with a message and leaves the record alone. After model 15 is clicked,
// the shape stands one pixel below that hotspot's position. The save then stores "75x15" and moves
// the main window to model 15.
void TestCadastro::unknownModelMustBeChosen()
{
    Fixture f;
    f.store("ModeloB", "75X20");
    TForm_cadastro w(&f.form);
    w.show();
    QCOMPARE(int(ModeloEscolhido), 0);
    QVERIFY(!w.Shp_selecionado->isVisible());
    replaceText(w.DBEdit1, QStringLiteral("NOVO TITULO"));
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(), QStringList{"Escolha o MODELO DO BINGO antes de gravar os dados."});
    QCOMPARE(f.stored("ModeloB").toString(), QStringLiteral("75X20"));
    QTest::mouseClick(w.img_modelo15, Qt::LeftButton);
    QVERIFY(w.Shp_selecionado->isVisible());
    QCOMPARE(w.Shp_selecionado->pos(), w.img_modelo15->pos() + QPoint(0, 1));
    QTest::mouseClick(w.BTN_GRAVARDADOS, Qt::LeftButton);
    QCOMPARE(f.stored("ModeloB").toString(), QStringLiteral("75x15"));
    QCOMPARE(int(f.form.ModeloAtual), 15);
}

// Each row gives a model's number count and the tag text every sample card of that model must
// carry.
void TestCadastro::sampleGallery_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("tag");
    QTest::newRow("75x15") << 15 << "[Soft: Valtremonia 6.0]";
    QTest::newRow("75x20") << 20 << "[Soft: Valtremonia 5.0]";
    QTest::newRow("75x24") << 24 << "[Soft: Valtremonia 5.0]";
    QTest::newRow("60x10") << 10 << "[Soft: Valtremonia 6.0]";
}

// Fills the model's cards table with twelve cards, prepares the sample report, and checks the ten
// bar codes, tags and card labels found in its items. Every line of the model's description must
// also be present, and the first page's picture is kept.
void TestCadastro::sampleGallery()
{
    QFETCH(int, model);
    QFETCH(QString, tag);
    Fixture f;
    const common::CardModel& m = common::CardModel::byNumbers(model);
    const QString file = m.cardTableFile();
    // Twelve cards in the bank: the samples are cards 1 to 10.
    for (int card = 12; card >= 1; --card) {
        QStringList cols = {"Cartela", "Cod_barra"};
        // The bar code is the card number padded with zeros to six digits, e.g. card 7 gives
        // "000007".
        QVariantList values = {card, QStringLiteral("%1").arg(card, 6, 10, QLatin1Char('0'))};
        for (int slot = 1; slot <= model; ++slot) {
            cols << common::CardModel::slotField(slot, 1);
            // Each slot gets its column's lowest number plus 0 to 4 from slot % 5. E.g. slot 7
            // gets that column's lowest number plus 2.
            values << m.columnRange(m.columnOfSlot(slot)).low + slot % 5;
        }
        // One "?" placeholder per column, bound in order to `values`, so the column and value
        // lists must stay the same length.
        QStringList marks(cols.size(), QStringLiteral("?"));
        dm->Database1->exec(file,
                            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(data::Database::sqlName(file), cols.join(','), marks.join(',')),
                            values);
    }
    TForm_ModeloBingos gallery;
    const report::PreparedReport pages = gallery.prepare(model);
    QVERIFY(!pages.pages.isEmpty());
    QStringList numbers;
    QStringList texts;
    for (const auto& page : pages.pages) {
        for (const auto& item : page.items) {
            texts << item.text;
            if (item.name == QLatin1String("QRDBCod_barra"))
                numbers << item.text;
        }
    }
    QCOMPARE(numbers.size(), 10);
    QCOMPARE(numbers.first(), QStringLiteral("000001"));
    QCOMPARE(numbers.last(), QStringLiteral("000010"));
    QCOMPARE(texts.count(tag), 10);
    QCOMPARE(texts.count(QStringLiteral("Nº Cartela:")), 10);
    for (const QString& line : modelDescription(model))
        QVERIFY2(texts.contains(line), qPrintable(line));
    QVERIFY(testsupport::keepPicture(report::renderPage(pages.pages.first()),
                                     QStringLiteral("amostra%1").arg(model)));
}

// Checks the window's fixed size and keeps pictures of it plain, with the prize panel and with the
// tips panel. BitBtn3 closes the prize panel before BitBtn2 opens the tips, and a click on Image8
// hides the tips again.
void TestCadastro::grab()
{
    Fixture f;
    TForm_cadastro w(&f.form);
    w.show();
    QCOMPARE(w.size(), QSize(847, 610));
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("cadastro")));
    w.BitBtn1->click();
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("cadastro_premios")));
    w.BitBtn3->click();
    w.BitBtn2->click();
    QVERIFY(w.Panel_dica->isVisible());
    QVERIFY(testsupport::keepPicture(w, QStringLiteral("cadastro_dicas")));
    QTest::mouseClick(w.Image8, Qt::LeftButton);
    QVERIFY(!w.Panel_dica->isVisible());
}

QTEST_MAIN(TestCadastro)
#include "tst_cadastro.moc"
