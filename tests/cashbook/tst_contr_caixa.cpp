/*
 * Drives the cash-book window TForm_caixa through its widgets as a user would, in a program folder
 * made for each test. The window's lists, totals and messages are checked against what
 * CashBookStore and direct SQLite queries read from the tables. The CashWindow fixture owns the
 * folder, a message recorder, the database, the store and the window; its constructor points the
 * database at the folder and creates the given books before it opens the window, so the book list
 * is built from them. Message boxes are answered from recorder.answers, and each text shown lands
 * in recorder.messages, which open() clears. Other tests lock a table from a second SQLite
 * connection, make the folder read-only or refuse a drive sync step, to see how each failure is
 * told.
 */
#include "data/database.h"
#include "data/fileproblem.h"
#include "readonlyfolder.h"
#include "refuseddrivesteps.h"
#include "report/preview.h"
#include "shell/cashbook/cashbook.h"
#include "shell/cashbook/unt_contr_caixa.h"
#include "sqlitereader.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace shell;

namespace {

// Runs the SQL on the file through testsupport::runSqlite and returns one string per output line,
// with the columns joined by "|". A non-zero exit gives a single row starting with <erro> and the
// error text, so a comparison fails while showing the reason.
QStringList sqlRows(const QString& file, const QString& sql)
{
    const testsupport::SqliteRun run = testsupport::runSqlite(file, sql);
    if (run.exitCode != 0)
        return {QStringLiteral("<erro>") + QString::fromUtf8(run.err)};
    return QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// An installed program folder with the cash book window over it, shown as the main window
// shows it, and every message box recorded.
struct CashWindow
{
    // Members are built in declaration order: the folder exists before db is pointed at it, and
    // store is built over db. The window, declared last, is destroyed first, while db is still
    // alive.
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder recorder;
    data::Database db{QStringLiteral("BingoQz2")};
    CashBookStore store{db};
    std::unique_ptr<TForm_caixa> window;

    explicit CashWindow(const QStringList& books = {})
    {
        // The folder must be set before any book is created, so the books are written to this
        // test's folder.
        db.setFolder(folder.path());
        for (const QString& name : books)
            store.createBook(name);
        // Opening comes last, so the list of books the window builds already holds the books
        // created above.
        open();
    }
    void open()
    {
        // Assigning a new window destroys the earlier one, so each open() is a fresh showing whose
        // book list is rebuilt from the tables.
        window = std::make_unique<TForm_caixa>(db, nullptr);
        window->show();
        // Messages are cleared after show(), so anything told while the window opened is not
        // counted by the tests.
        recorder.messages.clear();
    }
    // Chooses an item of the list as the user does.
    void choose(int index)
    {
        // setCurrentIndex alone does not emit activated, which the combo box emits only on a
        // user's choice. Emitting it by hand runs the window's handling of a chosen book.
        window->cmb_evento->setCurrentIndex(index);
        window->cmb_evento->activated(index);
    }
    void fill(const QString& description, double value, const QString& type, const QString& category)
    {
        window->ed_descr->setText(description);
        window->ed_valor->setValue(value);
        // findText gives −1 for a text not in the box, which leaves the box blank.
        window->cmb_tipo->setCurrentIndex(window->cmb_tipo->findText(type));
        window->CMB_CATEGORIA->setCurrentIndex(window->CMB_CATEGORIA->findText(category));
    }
    void include(const QString& description, double value, const QString& type, const QString& category)
    {
        fill(description, value, type, category);
        QTest::mouseClick(window->BTN_INCLUIR, Qt::LeftButton);
    }
    void selectRow(int row) { window->DBGrid4->selectRow(row); }
    // The path of the entries' table file inside this test's folder.
    QString entriesFile() const { return folder.file(QStringLiteral("Caixa.DB")); }
    QString lastMessage() const
    {
        // Gives an empty string when nothing has been told yet.
        return recorder.messages.isEmpty() ? QString() : recorder.messages.last().text;
    }
    void grab(const QString& name)
    {
        // A QVERIFY failure returns from this helper only. The test is marked failed, but its body
        // goes on.
        QVERIFY(testsupport::keepPicture(*window, QStringLiteral("cashbook-%1").arg(name)));
    }
};

} // namespace

class TestContrCaixa : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The tests expect Brazilian money and date texts, so the default locale is fixed before any
    // test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void opensWithNoBookOpen();
    void choosingABookShowsItsEntriesAndTotals();
    void booksWithOneNameAndApostrophes();
    void newBookItemRefusesEntriesAndPrinting();
    void createBookAndCancel();
    void nameOfAnExistingBookIsRefused_data();
    void nameOfAnExistingBookIsRefused();
    void blankTypeIsADebit();
    void alteringKeepsTheEditedRowAndItsType();
    void deletingAnEntryAsksFirst();
    void deletingTheBook();
    void failedBookDeletionIsReported();
    void lockedTableRefusesTheEntry();
    void readOnlyFolderRefusesTheEntry();
    void entryTheDriveDoesNotConfirm();
    void bookDeletionTheDriveDoesNotConfirm();
    void printingNeedsABookChosen();
    void descriptionBoxTakesTheStoredWidth();
    void pastedDescriptionStaysOnOneLine_data();
    void pastedDescriptionStaysOnOneLine();
    void typedAmounts_data();
    void typedAmounts();
    void refusedAmountIsTold_data();
    void refusedAmountIsTold();
    void moneyIsBrazilianWhateverTheLocale();
};

void TestContrCaixa::opensWithNoBookOpen()
{
    CashWindow w({"Primeiro", "Segundo"});
    TForm_caixa& f = *w.window;
    QCOMPARE(f.windowTitle(), QStringLiteral("Valtremonia [ Controle de Caixa ]"));
    QCOMPARE(f.size(), QSize(845, 629));
    // Two books plus the "NOVO CAIXA..." item, which is listed after them.
    QCOMPARE(f.cmb_evento->count(), 3);
    QCOMPARE(f.cmb_evento->itemText(0), QStringLiteral("Primeiro"));
    QCOMPARE(f.cmb_evento->itemText(2), QStringLiteral("NOVO CAIXA..."));
    // No item is chosen when the window opens, and openBook() gives 0 for no open book.
    QCOMPARE(f.cmb_evento->currentIndex(), -1);
    QCOMPARE(f.openBook(), 0);
    QVERIFY(!f.BTN_NOVOCAIXA->isEnabled());
    QVERIFY(!f.BTN_EXCLUIR->isEnabled());
    // Before any book is chosen the credit label shows 0,00 without the currency mark. Once a book
    // is chosen it shows R$ 0,00, as later tests check.
    QCOMPARE(f.LBL_CRE->text(), QStringLiteral("0,00"));
    QCOMPARE(f.cmb_tipo->currentText(), QStringLiteral("D"));
    // The category box lists 10 categories, with none chosen.
    QCOMPARE(f.CMB_CATEGORIA->count(), 10);
    QCOMPARE(f.CMB_CATEGORIA->currentIndex(), -1);
    QVERIFY(w.recorder.messages.isEmpty());
    w.grab("open");
}

void TestContrCaixa::choosingABookShowsItsEntriesAndTotals()
{
    CashWindow w({"Primeiro", "Segundo"});
    // Book codes come from the store in table order, so [1] is the second book, the one listed at
    // index 1.
    const qint64 second = w.store.books()[1].code;
    w.store.addEntry(second, {"Venda de Cartelas", "vendas", 1500, CashEntryType::Credit},
                     QDate(2026, 12, 1));
    w.store.addEntry(second, {"Combustível", "gasolina", 250.5, CashEntryType::Debit}, QDate(2026, 12, 2));
    w.choose(1);
    TForm_caixa& f = *w.window;
    QCOMPARE(f.openBook(), second);
    QVERIFY(!f.BTN_NOVOCAIXA->isEnabled());
    QVERIFY(f.BTN_EXCLUIR->isEnabled());
    QCOMPARE(f.DBGrid4->rowCount(), 2);
    // The grid columns, as checked here: 0 description, 1 debit, 2 credit, 3 date, 4 category. A
    // credit row leaves its debit cell empty.
    QCOMPARE(f.DBGrid4->item(0, 0)->text(), QStringLiteral("vendas"));
    QCOMPARE(f.DBGrid4->item(0, 2)->text(), QStringLiteral("R$ 1.500,00"));
    QCOMPARE(f.DBGrid4->item(0, 1)->text(), QString());
    QCOMPARE(f.DBGrid4->item(1, 1)->text(), QStringLiteral("R$ 250,50"));
    QCOMPARE(f.DBGrid4->item(1, 3)->text(), QStringLiteral("02/12/26"));
    QCOMPARE(f.DBGrid4->item(1, 4)->text(), QStringLiteral("Combustível"));
    QCOMPARE(f.LBL_CRE->text(), QStringLiteral("R$ 1.500,00"));
    QCOMPARE(f.LBL_DEB->text(), QStringLiteral("R$ 250,50"));
    // The balance is 1500,00 − 250,50 = 1249,50.
    QCOMPARE(f.LBL_SALDO_TOTAL->text(), QStringLiteral("R$ 1.249,50"));
    w.selectRow(1);
    w.grab("book");
    // The other book has none of them.
    w.choose(0);
    // Choosing the first book clears the grid and the totals, so nothing carries over from the
    // second one.
    QCOMPARE(f.DBGrid4->rowCount(), 0);
    QCOMPARE(f.LBL_SALDO_TOTAL->text(), QStringLiteral("R$ 0,00"));
}

void TestContrCaixa::booksWithOneNameAndApostrophes()
{
    // Two books named alike, one name with an apostrophe: each entry lands in the book
    // chosen, found by its code.
    const QString name = QStringLiteral("Bingo d'Ouro");
    // store.createBook accepts a repeated name, which the window's own creation refuses, so two
    // books with one name can exist.
    CashWindow w({name, name});
    const auto books = w.store.books();
    w.choose(1);
    w.include("segunda", 10, "C", "Diversos");
    QCOMPARE(w.lastMessage(), QStringLiteral("Dados Lançado no Caixa com Sucesso!"));
    w.choose(0);
    // The first book shows none of the entry made in the second, even though the two share a name.
    QCOMPARE(w.window->DBGrid4->rowCount(), 0);
    w.include("primeira", 3, "D", "Diversos");
    // Each book holds only its own entry, looked up by code rather than by name.
    QCOMPARE(w.store.entries(books[0].code).size(), 1);
    QCOMPARE(w.store.entries(books[1].code).size(), 1);
    QCOMPARE(w.store.entries(books[1].code)[0].description, QStringLiteral("segunda"));
}

void TestContrCaixa::newBookItemRefusesEntriesAndPrinting()
{
    CashWindow w({"Primeiro"});
    bool previewed = false;
    // The handler stands in for the preview window and records whether a report was sent. It is
    // cleared at the end of the test.
    report::setPreviewHandler([&previewed](const report::PreparedReport&) { previewed = true; });
    w.choose(0);
    w.choose(1); // NOVO CAIXA...
    TForm_caixa& f = *w.window;
    QCOMPARE(w.lastMessage(), QStringLiteral("Para CRIAR, click no Botão Criar Novo Caixa!"));
    QVERIFY(f.BTN_NOVOCAIXA->isEnabled());
    QCOMPARE(f.openBook(), 0);
    QCOMPARE(f.DBGrid4->rowCount(), 0);
    QCOMPARE(f.LBL_CRE->text(), QStringLiteral("R$ 0,00"));
    w.include("x", 5, "D", "Diversos");
    // An entry is refused while "NOVO CAIXA..." is chosen and no book exists for it.
    QCOMPARE(w.lastMessage(), kNovoCaixaNaoCriado);
    QTest::mouseClick(f.BTN_EXCLUIR, Qt::LeftButton);
    QCOMPARE(w.lastMessage(), kNovoCaixaNaoCriado);
    QTest::mouseClick(f.BTN_IMPRIMIR, Qt::LeftButton);
    // Printing with no real book gives kAbraUmCaixa, and the preview handler is never called.
    QCOMPARE(w.lastMessage(), kAbraUmCaixa);
    QVERIFY(!previewed);
    // Neither refused action wrote to the entries' table, and no book was added.
    QCOMPARE(sqlRows(w.entriesFile(), "SELECT count(*) FROM Caixa"), QStringList{"0"});
    QCOMPARE(w.store.books().size(), 1);
    report::setPreviewHandler({});
}

void TestContrCaixa::createBookAndCancel()
{
    CashWindow w({"Primeiro"});
    TForm_caixa& f = *w.window;
    w.choose(1);
    // Clicking while "NOVO CAIXA..." is chosen opens the creation panel and turns the button into
    // a cancel button.
    QTest::mouseClick(f.BTN_NOVOCAIXA, Qt::LeftButton);
    QVERIFY(f.Panel_criar->isVisible());
    QCOMPARE(f.Panel_criar->pos(), QPoint(5, 67));
    QCOMPARE(f.BTN_NOVOCAIXA->text(), QStringLiteral("CANCELAR"));
    w.grab("create");
    // Cancel returns to "NOVO CAIXA...".
    f.Ed_nome_evento->setText("rascunho");
    // A second click cancels: the panel hides, the typed name is cleared and the list goes back to
    // "NOVO CAIXA...".
    QTest::mouseClick(f.BTN_NOVOCAIXA, Qt::LeftButton);
    QVERIFY(!f.Panel_criar->isVisible());
    QCOMPARE(f.Ed_nome_evento->text(), QString());
    QCOMPARE(f.cmb_evento->currentText(), QStringLiteral("NOVO CAIXA..."));
    // A blank name is refused; a name is stored, listed last and opened.
    QTest::mouseClick(f.BTN_NOVOCAIXA, Qt::LeftButton);
    f.Ed_nome_evento->setText("   ");
    // A name made only of spaces counts as blank, and no book is stored.
    QTest::mouseClick(f.BTN_GRAVAR_EVENTO, Qt::LeftButton);
    QCOMPARE(w.store.books().size(), 1);
    f.Ed_nome_evento->setText("Festa d'Água");
    QTest::mouseClick(f.BTN_GRAVAR_EVENTO, Qt::LeftButton);
    QCOMPARE(w.lastMessage(), QStringLiteral("Caixa para o Evento Criado com Sucesso!"));
    QCOMPARE(f.cmb_evento->count(), 3);
    // In the running window the new book is added at the end, after the "NOVO CAIXA..." item, and
    // becomes the current one. Only a new showing lists it before that item, as checked at the
    // end.
    QCOMPARE(f.cmb_evento->itemText(2), QStringLiteral("Festa d'Água"));
    QCOMPARE(f.cmb_evento->currentIndex(), 2);
    QCOMPARE(f.BTN_NOVOCAIXA->text(), QStringLiteral("Criar Novo Caixa"));
    QVERIFY(!f.Panel_criar->isVisible());
    QCOMPARE(f.openBook(), w.store.books().last().code);
    w.include("primeira", 2, "C", "Diversos");
    QCOMPARE(w.store.entries(f.openBook()).size(), 1);
    // Choosing a book while a creation is open gives the creation up.
    w.choose(1);
    QTest::mouseClick(f.BTN_NOVOCAIXA, Qt::LeftButton);
    f.Ed_nome_evento->setText("abandonado");
    w.choose(0);
    QVERIFY(!f.Panel_criar->isVisible());
    QCOMPARE(f.BTN_NOVOCAIXA->text(), QStringLiteral("Criar Novo Caixa"));
    QCOMPARE(f.Ed_nome_evento->text(), QString());
    // The abandoned name was never stored, so there are still two books.
    QCOMPARE(w.store.books().size(), 2);
    // Opened again, the list is rebuilt in table order.
    w.open();
    QCOMPARE(w.window->cmb_evento->itemText(1), QStringLiteral("Festa d'Água"));
    QCOMPARE(w.window->cmb_evento->itemText(2), QStringLiteral("NOVO CAIXA..."));
}

void TestContrCaixa::nameOfAnExistingBookIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("named"); // the existing book the refusal names
    QTest::newRow("same name") << "Festa de Junho"
                               << "Festa de Junho";
    QTest::newRow("other case") << "FESTA DE JUNHO"
                                << "Festa de Junho";
    QTest::newRow("blanks around") << "  festa de junho "
                                   << "Festa de Junho";
    // Accented capitals must match their small letters too, so the name comparison cannot fold
    // only ASCII letter case.
    QTest::newRow("accented, other case") << "BINGO DA CONCEIÇÃO"
                                          << "Bingo da Conceição";
}

// A new book with the name of one in the list (trimmed, any letter case) is refused with the
// reason; no row is added and the creation stays open for another name.
void TestContrCaixa::nameOfAnExistingBookIsRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, named);
    CashWindow w({"Festa de Junho", "Bingo da Conceição"});
    TForm_caixa& f = *w.window;
    // With two books, index 2 is the "NOVO CAIXA..." item.
    w.choose(2); // NOVO CAIXA...
    QTest::mouseClick(f.BTN_NOVOCAIXA, Qt::LeftButton);
    f.Ed_nome_evento->clear();
    // Characters below 0x80 are typed with keyClick. Others are sent as a key event that carries
    // the character as its text, with its capital's code as the key, so accented letters reach the
    // box as typed.
    for (const QChar c : typed) {
        if (c.unicode() < 0x80)
            QTest::keyClick(f.Ed_nome_evento, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, f.Ed_nome_evento, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
    // Confirms the key events produced the typed text before it is saved.
    QCOMPARE(f.Ed_nome_evento->text(), typed);
    QTest::mouseClick(f.BTN_GRAVAR_EVENTO, Qt::LeftButton);
    // The refusal names the stored book as it is spelled in the list, not as it was typed.
    QCOMPARE(w.lastMessage(),
             QStringLiteral("Já existe um Caixa com o nome [ %1 ]. Dê outro nome ao novo Caixa, "
                            "para que se saiba qual deles abrir ou excluir.")
                 .arg(named));
    QCOMPARE(w.store.books().size(), 2);
    QCOMPARE(f.cmb_evento->count(), 3);
    QVERIFY(f.Panel_criar->isVisible());
    // The typed name is left in the box so the organiser can change it.
    QCOMPARE(f.Ed_nome_evento->text(), typed);
    // Another name is taken.
    f.Ed_nome_evento->selectAll();
    QTest::keyClicks(f.Ed_nome_evento, "Festa de Julho");
    QTest::mouseClick(f.BTN_GRAVAR_EVENTO, Qt::LeftButton);
    QCOMPARE(w.lastMessage(), QStringLiteral("Caixa para o Evento Criado com Sucesso!"));
    QCOMPARE(w.store.books().size(), 3);
    QCOMPARE(f.cmb_evento->currentText(), QStringLiteral("Festa de Julho"));
}

void TestContrCaixa::blankTypeIsADebit()
{
    CashWindow w({"Primeiro"});
    w.choose(0);
    TForm_caixa& f = *w.window;
    w.include("crédito", 100, "C", "Venda de Cartelas");
    // After an entry the line is empty and the type box blank.
    QCOMPARE(f.ed_descr->text(), QString());
    QCOMPARE(f.ed_valor->value(), 0.0);
    // After an entry, the type box has no current item (index −1), which is the blank type this
    // test then saves.
    QCOMPARE(f.cmb_tipo->currentIndex(), -1);
    QCOMPARE(f.CMB_CATEGORIA->currentIndex(), -1);
    f.ed_descr->setText("sem tipo");
    f.ed_valor->setValue(30);
    // Only a category is chosen; the type box stays blank.
    f.CMB_CATEGORIA->setCurrentIndex(2);
    QTest::mouseClick(f.BTN_INCLUIR, Qt::LeftButton);
    const auto entries = w.store.entries(f.openBook());
    QCOMPARE(entries.size(), 2);
    // The entry saved with a blank type is stored as a debit.
    QCOMPARE(entries[1].type(), CashEntryType::Debit);
    // The balance is 100,00 of credit − 30,00 of debit = 70,00.
    QCOMPARE(f.LBL_SALDO_TOTAL->text(), QStringLiteral("R$ 70,00"));
}

void TestContrCaixa::alteringKeepsTheEditedRowAndItsType()
{
    CashWindow w({"Primeiro"});
    w.choose(0);
    TForm_caixa& f = *w.window;
    const qint64 book = f.openBook();
    const QDate old(2026, 11, 30);
    // The entries are added through the store after the book is open, so the window shows them
    // only when the book is chosen again below.
    w.store.addEntry(book, {"Patrocícios/Doações", "doação", 500, CashEntryType::Credit}, old);
    w.store.addEntry(book, {"Viagens", "ônibus", 120, CashEntryType::Debit}, old);
    w.choose(0);
    w.selectRow(0);
    // ALTERAR1 loads the selected row into the fields and switches the window into Alter mode.
    f.ALTERAR1->trigger();
    QCOMPARE(f.entryMode(), TForm_caixa::EntryMode::Alter);
    QCOMPARE(f.ed_descr->text(), QStringLiteral("doação"));
    QCOMPARE(f.ed_valor->value(), 500.0);
    QCOMPARE(f.cmb_tipo->currentText(), QStringLiteral("C"));
    // The selection moves before "INCLUIR": the altered row is still the one rewritten.
    w.selectRow(1);
    f.ed_descr->setText("doação maior");
    f.ed_valor->setValue(650);
    f.CMB_CATEGORIA->setCurrentIndex(f.CMB_CATEGORIA->findText("Patrocícios/Doações"));
    QTest::mouseClick(f.BTN_INCLUIR, Qt::LeftButton);
    // Saving an alteration puts the window back into Insert mode.
    QCOMPARE(f.entryMode(), TForm_caixa::EntryMode::Insert);
    const auto entries = w.store.entries(book);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].description, QStringLiteral("doação maior"));
    QCOMPARE(entries[0].credit, std::optional<double>(650));
    QCOMPARE(entries[0].debit, std::nullopt);
    // The date the row was stored with is kept, not replaced by the day of the change.
    QCOMPARE(entries[0].date, old);
    QCOMPARE(entries[1].description, QStringLiteral("ônibus"));
    QCOMPARE(entries[1].debit, std::optional<double>(120));
    // The credit total is now the altered 650,00 instead of 500,00.
    QCOMPARE(f.LBL_CRE->text(), QStringLiteral("R$ 650,00"));
    // Choosing another book ends an alteration.
    w.selectRow(1);
    f.ALTERAR1->trigger();
    // Choosing a book, even the same one, during an alteration returns the window to Insert mode.
    w.choose(0);
    QCOMPARE(f.entryMode(), TForm_caixa::EntryMode::Insert);
}

void TestContrCaixa::deletingAnEntryAsksFirst()
{
    CashWindow w({"Primeiro"});
    w.choose(0);
    TForm_caixa& f = *w.window;
    w.include("a", 1, "D", "Diversos");
    w.include("b", 2, "D", "Diversos");
    // The grid's menu holds three actions, the first being the ">>> OPÇÕES <<<" title item.
    QCOMPARE(f.popupMenu()->actions().size(), 3);
    QCOMPARE(f.popupMenu()->actions()[0]->text(), QStringLiteral(">>> OPÇÕES <<<"));
    w.selectRow(0);
    // recorder.answers gives the reply to the next question. false declines, so nothing is
    // deleted.
    w.recorder.answers = {false};
    f.EXCLUIR1->trigger();
    QCOMPARE(w.recorder.messages.last().text, QStringLiteral("Deseja Excluir esse Lançamento?"));
    QCOMPARE(w.recorder.messages.last().caption, QStringLiteral("Valtremonia 6"));
    QCOMPARE(f.DBGrid4->rowCount(), 2);
    w.recorder.answers = {true};
    f.EXCLUIR1->trigger();
    // Row 0, entry "a", is gone, and "b" moves up.
    QCOMPARE(f.DBGrid4->rowCount(), 1);
    QCOMPARE(f.DBGrid4->item(0, 0)->text(), QStringLiteral("b"));
    // Only the 2,00 debit of "b" remains.
    QCOMPARE(f.LBL_DEB->text(), QStringLiteral("R$ 2,00"));
}

void TestContrCaixa::deletingTheBook()
{
    CashWindow w({"Primeiro", "Segundo"});
    const auto books = w.store.books();
    // This entry in the second book must survive the deletion of the first.
    w.store.addEntry(books[1].code, {"Diversos", "fica", 9, CashEntryType::Debit}, QDate(2026, 12, 1));
    w.choose(0);
    TForm_caixa& f = *w.window;
    w.include("a", 1, "D", "Diversos");
    w.include("b", 2, "C", "Diversos");
    // Declining the question leaves both books in place.
    w.recorder.answers = {false};
    QTest::mouseClick(f.BTN_EXCLUIR, Qt::LeftButton);
    QCOMPARE(w.lastMessage(), QStringLiteral("Deseja Excluir Todos os Lançamentos do Caixa desse Evento?"));
    QCOMPARE(w.store.books().size(), 2);
    w.recorder.answers = {true};
    QTest::mouseClick(f.BTN_EXCLUIR, Qt::LeftButton);
    QCOMPARE(w.lastMessage(), QStringLiteral("Dados do Caixa do Evento foi Excluída com sucesso!"));
    // The list now holds only "Segundo" and the "NOVO CAIXA..." item.
    QCOMPARE(f.cmb_evento->count(), 2);
    QCOMPARE(f.cmb_evento->itemText(0), QStringLiteral("Segundo"));
    QCOMPARE(f.openBook(), 0);
    QCOMPARE(f.LBL_SALDO_TOTAL->text(), QStringLiteral("R$ 0,00"));
    // The only row left is the second book's, shown as code|description.
    QCOMPARE(sqlRows(w.entriesFile(), "SELECT Cod_evento, Descricao FROM Caixa"),
             QStringList{QStringLiteral("%1|fica").arg(books[1].code)});
}

void TestContrCaixa::failedBookDeletionIsReported()
{
    CashWindow w({"Primeiro"});
    w.choose(0);
    TForm_caixa& f = *w.window;
    w.include("a", 1, "D", "Diversos");
    // A second connection takes an exclusive lock on Cad_cx.db, the file the deletion also has to
    // write, so the deletion cannot commit.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
    other.setDatabaseName(w.folder.file("Cad_cx.db"));
    QVERIFY(other.open());
    QSqlQuery lock(other);
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    w.recorder.answers = {true};
    QTest::mouseClick(f.BTN_EXCLUIR, Qt::LeftButton);
    // The lock is rolled back, and the query, the connection and its handle are released before
    // removeDatabase. Qt warns when a connection that is still in use is removed.
    lock.exec(QStringLiteral("ROLLBACK"));
    lock = QSqlQuery();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    const auto& m = w.recorder.messages.last();
    QCOMPARE(m.kind, platform::messages::Kind::Error);
    // Only the end of the error text is fixed by kFalhaExclusaoCaixa; what comes before it is not
    // checked.
    QVERIFY2(m.text.endsWith(kFalhaExclusaoCaixa), qPrintable(m.text));
    QVERIFY(
        !w.recorder.texts().contains(QStringLiteral("Dados do Caixa do Evento foi Excluída com sucesso!")));
    // After the failure the book, its list item, its grid row and its table row are all unchanged.
    QCOMPARE(f.cmb_evento->itemText(0), QStringLiteral("Primeiro"));
    QCOMPARE(f.DBGrid4->rowCount(), 1);
    QCOMPARE(w.store.books().size(), 1);
    QCOMPARE(sqlRows(w.entriesFile(), "SELECT count(*) FROM Caixa"), QStringList{"1"});
}

void TestContrCaixa::lockedTableRefusesTheEntry()
{
    // The entries' table is held by another program: the entry is refused with the
    // table's name, no success is told and the line keeps what was typed.
    CashWindow w({"Primeiro"});
    w.choose(0);
    TForm_caixa& f = *w.window;
    // A second connection locks the entries' own file, so the insert cannot write it.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
    other.setDatabaseName(w.entriesFile());
    QVERIFY(other.open());
    QSqlQuery lock(other);
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    w.include("bloqueado", 5, "D", "Diversos");
    lock.exec(QStringLiteral("ROLLBACK"));
    lock = QSqlQuery();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    // The refusal names the locked file.
    QVERIFY2(w.lastMessage().contains(QStringLiteral("Caixa.DB")), qPrintable(w.lastMessage()));
    QVERIFY(!w.recorder.texts().contains(QStringLiteral("Dados Lançado no Caixa com Sucesso!")));
    // The typed description stays in the box, so the entry can be tried again.
    QCOMPARE(f.ed_descr->text(), QStringLiteral("bloqueado"));
    QCOMPARE(w.store.entries(f.openBook()).size(), 0);
}

void TestContrCaixa::readOnlyFolderRefusesTheEntry()
{
    // The program folder refuses writes: the entry is refused as read-only (not as a
    // missing table to be restored from a backup) and the line keeps what was typed.
    CashWindow w({"Primeiro"});
    w.choose(0);
    TForm_caixa& f = *w.window;
    testsupport::ReadOnlyFolder readOnly(w.folder.path());
    // The test is skipped, not failed, when the folder's permissions cannot be taken away on this
    // machine.
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    w.include("sem gravação", 5, "D", "Diversos");
    // The refusal speaks of a read-only folder.
    QVERIFY2(w.lastMessage().contains(QStringLiteral("somente para leitura")), qPrintable(w.lastMessage()));
    // It does not ask for a restore from a backup, which would treat the table as missing.
    QVERIFY2(!w.lastMessage().contains(QStringLiteral("Restaure")), qPrintable(w.lastMessage()));
    QCOMPARE(f.ed_descr->text(), QStringLiteral("sem gravação"));
    QCOMPARE(w.store.entries(f.openBook()).size(), 0);
}

void TestContrCaixa::entryTheDriveDoesNotConfirm()
{
    // The drive refuses the folder's sync after the journal's removal: the entry is in the
    // book. The window takes it as done (the list and the totals show it, the line is
    // cleared) and tells it in one box, with a warning's icon, that says the drive did not
    // confirm it. INCLUIR again adds nothing: the book holds the entry once.
    CashWindow w({"Primeiro"});
    w.store.addEntry(w.store.books()[0].code, {"Diversos", "bolo", 12.5, CashEntryType::Credit},
                     QDate(2026, 12, 2));
    w.choose(0);
    TForm_caixa& f = *w.window;
    QCOMPARE(f.LBL_CRE->text(), QStringLiteral("R$ 12,50"));
    QTest::keyClicks(f.ed_descr, QStringLiteral("Refrigerante"));
    // The amount is typed with the box's text selected, so it replaces the shown amount; Enter
    // then commits it.
    f.ed_valor->setFocus();
    f.ed_valor->selectAll();
    QTest::keyClicks(f.ed_valor, QStringLiteral("5,00"));
    QTest::keyClick(f.ed_valor, Qt::Key_Return);
    f.cmb_tipo->setCurrentIndex(f.cmb_tipo->findText(QStringLiteral("C")));
    f.CMB_CATEGORIA->setCurrentIndex(f.CMB_CATEGORIA->findText(QStringLiteral("Diversos")));
    // Messages are cleared just before the click, so the count below covers only this entry.
    w.recorder.messages.clear();
    {
        // While refuse is in scope, the drive step picked by its arguments fails. refused() must
        // count exactly one refusal, so the click did reach that step.
        const testsupport::RefuseDriveSteps refuse(2, 0);
        QTest::mouseClick(f.BTN_INCLUIR, Qt::LeftButton);
        QCOMPARE(refuse.refused(), 1);
    }
    // What was told, the line and the total are kept from the first click, before the second click
    // that follows.
    const QList<platform::messages::Message> told = w.recorder.messages;
    const QString lineLeft = f.ed_descr->text();
    const QString totalShown = f.LBL_CRE->text();
    // The second click meets an emptied line and must not add the entry a second time.
    QTest::mouseClick(f.BTN_INCLUIR, Qt::LeftButton);
    // Exactly two rows: the entry made through the store and the one made through the window,
    // once.
    QCOMPARE(sqlRows(w.entriesFile(), "SELECT Descricao, Receita FROM Caixa ORDER BY Cod_desp"),
             (QStringList{QStringLiteral("bolo|12.5"), QStringLiteral("Refrigerante|5.0")}));
    // The credit total is 12,50 + 5,00 = 17,50, both after the first click and after the second.
    QCOMPARE(f.LBL_CRE->text(), QStringLiteral("R$ 17,50"));
    QCOMPARE(totalShown, QStringLiteral("R$ 17,50"));
    QCOMPARE(lineLeft, QString());
    // A single box tells both the success and the unconfirmed write, with a warning's icon.
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().kind, platform::messages::Kind::Warning);
    QCOMPARE(told.first().text,
             QStringLiteral("Dados Lançado no Caixa com Sucesso!\n\n") +
                 data::problemText(data::FileProblem::Unconfirmed, w.db.filePath(kCashEntriesFile)));
}

void TestContrCaixa::bookDeletionTheDriveDoesNotConfirm()
{
    // EXCLUIR with the drive refusing the folder's sync after the commit's journal is
    // removed: the book and its entries are gone. The window tells it as done, in its own
    // box with a warning's icon that says the drive did not confirm it, and takes the book
    // off its list; never as an error over a book that is gone.
    CashWindow w({"Primeiro", "Segundo"});
    const qint64 first = w.store.books()[0].code;
    w.store.addEntry(first, {"Diversos", "bolo", 12.5, CashEntryType::Credit}, QDate(2026, 12, 2));
    w.choose(0);
    TForm_caixa& f = *w.window;
    w.recorder.messages.clear();
    // The deletion question is answered yes.
    w.recorder.answers = {true};
    {
        // The deletion commits both files through a super-journal: the fourth folder sync is
        // the one after the super-journal's removal, the transaction's commit point (SQLite
        // passes over the others' refusals).
        const testsupport::RefuseDriveSteps refuse(4, 0);
        QTest::mouseClick(f.BTN_EXCLUIR, Qt::LeftButton);
        QCOMPARE(refuse.refused(), 1);
    }
    // Every entry of the deleted book is gone from the table, and one book is left.
    QCOMPARE(sqlRows(w.entriesFile(), "SELECT count(*) FROM Caixa"), QStringList{QStringLiteral("0")});
    QCOMPARE(w.store.books().size(), 1);
    const QList<platform::messages::Message> told = w.recorder.messages;
    QCOMPARE(told.size(), 2); // the question, then the one box that tells the end
    QCOMPARE(told.last().kind, platform::messages::Kind::Warning);
    QCOMPARE(told.last().text,
             QStringLiteral("Dados do Caixa do Evento foi Excluída com sucesso!\n\n") +
                 data::problemText(data::FileProblem::Unconfirmed, w.db.filePath(kCashEntriesFile)));
    // The deleted book is off the list, nothing is chosen and the delete button is disabled.
    QCOMPARE(f.cmb_evento->findText(QStringLiteral("Primeiro")), -1);
    QCOMPARE(f.cmb_evento->currentIndex(), -1);
    QVERIFY(!f.BTN_EXCLUIR->isEnabled());
}

void TestContrCaixa::printingNeedsABookChosen()
{
    // Even with a book chosen in an earlier showing of the window, printing first asks for
    // a book; once chosen, the report of that book goes to the preview under its name.
    QList<report::PreparedReport> previews;
    // The handler is set before the fixture, so it is in place for every showing of the window.
    report::setPreviewHandler([&previews](const report::PreparedReport& r) { previews << r; });
    CashWindow w({"Primeiro", "Segundo"});
    w.choose(1);
    w.include("a", 7, "C", "Diversos");
    // A new showing forgets the book chosen in the first one, so printing must ask for a book.
    w.open();
    QTest::mouseClick(w.window->BTN_IMPRIMIR, Qt::LeftButton);
    QCOMPARE(w.lastMessage(), kAbraUmCaixa);
    QVERIFY(previews.isEmpty());
    w.choose(1);
    QTest::mouseClick(w.window->BTN_IMPRIMIR, Qt::LeftButton);
    QCOMPARE(previews.size(), 1);
    const auto& page = previews[0].pages[0];
    // The report heading takes the chosen book's name.
    QCOMPARE(page.itemsNamed("QRL_EVENTO")[0]->text, QStringLiteral("Segundo"));
    // The credit total printed is the 7,00 entered in this book.
    QCOMPARE(page.itemsNamed("QRExpr4")[0]->text, QStringLiteral("R$ 7,00"));
    report::setPreviewHandler({});
}

void TestContrCaixa::descriptionBoxTakesTheStoredWidth()
{
    // A long pasted text is cut by the box itself to what the table keeps.
    CashWindow w({"Primeiro"});
    w.choose(0);
    TForm_caixa& f = *w.window;
    QCOMPARE(f.ed_descr->maxLength(), kCashDescriptionWidth);
    QCOMPARE(f.Ed_nome_evento->maxLength(), kCashBookNameWidth);
    const QString longText =
        QStringLiteral("Pagamento ao 'Zé' da sonorização e iluminação do salão paroquial");
    QApplication::clipboard()->setText(longText);
    f.ed_descr->setFocus();
    f.ed_descr->paste();
    // The test takes kCashDescriptionWidth to be 40 characters, the length the pasted text is cut
    // to.
    QCOMPARE(f.ed_descr->text(), longText.left(40));
    f.ed_valor->setValue(10);
    f.CMB_CATEGORIA->setCurrentIndex(0);
    QTest::mouseClick(f.BTN_INCLUIR, Qt::LeftButton);
    // The stored description is the cut text, so the box and the table agree.
    QCOMPARE(w.store.entries(f.openBook())[0].description, longText.left(40));
}

void TestContrCaixa::pastedDescriptionStaysOnOneLine_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::newRow("two lines") << "Aluguel do salão\nparoquial"
                               << "Aluguel do salão paroquial";
    // Each line break, "\r\n" included, becomes one space, so the text ends in a space where the
    // last break was.
    QTest::newRow("Windows lines") << "Som\r\nLuz\r\n"
                                   << "Som Luz ";
    // A tab becomes a space.
    QTest::newRow("spreadsheet row") << "Prêmios\t350,00"
                                     << "Prêmios 350,00";
    // An emoji whose second half falls past the 40 characters the box keeps is left out
    // whole, not cut into half a character that no font draws.
    QTest::newRow("emoji at the width") << QStringLiteral("Doação da padaria do seu Manoel, obriga😀 o")
                                        << QStringLiteral("Doação da padaria do seu Manoel, obriga");
}

// A description pasted over several lines or from a spreadsheet row is kept on one line,
// as the box shows it: the cash report prints it as one line of its entry.
void TestContrCaixa::pastedDescriptionStaysOnOneLine()
{
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    CashWindow w({"Primeiro"});
    w.choose(0);
    TForm_caixa& f = *w.window;
    QApplication::clipboard()->setText(pasted);
    f.ed_descr->setFocus();
    // Pasting with Ctrl+V goes through the key event path, not through the paste() call used in
    // the earlier test.
    QTest::keyClick(f.ed_descr, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.ed_descr->text(), kept);
    f.ed_valor->setValue(10);
    f.CMB_CATEGORIA->setCurrentIndex(0);
    QTest::mouseClick(f.BTN_INCLUIR, Qt::LeftButton);
    QCOMPARE(w.lastMessage(), QStringLiteral("Dados Lançado no Caixa com Sucesso!"));
    QCOMPARE(w.store.entries(f.openBook())[0].description, kept);
}

void TestContrCaixa::typedAmounts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("credit");
    QTest::newRow("comma") << "pt_BR"
                           << "12,50" << 12.5 << "R$ 12,50";
    QTest::newRow("point for the decimals") << "pt_BR"
                                            << "12.50" << 12.5 << "R$ 12,50";
    QTest::newRow("one decimal after a point") << "pt_BR"
                                               << "1234.5" << 1234.5 << "R$ 1.234,50";
    QTest::newRow("thousands and decimals") << "pt_BR"
                                            << "1.234,50" << 1234.5 << "R$ 1.234,50";
    // A single point followed by three digits is read as thousands grouping (1.234 = 1234). A
    // point followed by one or two digits is read as decimals (12.50, 1234.5).
    QTest::newRow("point grouping thousands") << "pt_BR"
                                              << "1.234" << 1234.0 << "R$ 1.234,00";
    QTest::newRow("thousands, then a point and one decimal") << "pt_BR"
                                                             << "1.234.5" << 1234.5 << "R$ 1.234,50";
    // With several points, the last one, followed by one or two digits, marks the decimals, and
    // the earlier points group thousands: 1.234.56 = 1234,56.
    QTest::newRow("thousands, then a point and two decimals") << "pt_BR"
                                                              << "1.234.56" << 1234.56 << "R$ 1.234,56";
    QTest::newRow("negative with a point") << "pt_BR"
                                           << "-7.25" << -7.25 << "-R$ 7,25";
    // The box's locale does not decide the reading. A comma with two digits is decimals under C,
    // and in en_US a comma followed by three digits groups thousands.
    QTest::newRow("comma where the point marks decimals") << "C"
                                                          << "12,50" << 12.5 << "R$ 12,50";
    QTest::newRow("point where the point marks decimals") << "en_US"
                                                          << "12.50" << 12.5 << "R$ 12,50";
    QTest::newRow("comma grouping thousands") << "en_US"
                                              << "1,234" << 1234.0 << "R$ 1.234,00";
}

void TestContrCaixa::typedAmounts()
{
    // The amount is typed into the value box as the organiser types it, then Enter moves
    // on; what is stored and totalled is the amount typed, whatever the system's locale.
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    QFETCH(QString, credit);
    CashWindow w({"Primeiro"});
    w.choose(0);
    TForm_caixa& f = *w.window;
    // Only the value box gets the row's locale; the stored amount must come out the same anyway.
    f.ed_valor->setLocale(QLocale(locale));
    QTest::keyClicks(f.ed_descr, QStringLiteral("valor digitado"));
    f.ed_valor->setFocus();
    f.ed_valor->selectAll();
    QTest::keyClicks(f.ed_valor, typed);
    // Enter commits the typed text to the box's value before the entry is saved.
    QTest::keyClick(f.ed_valor, Qt::Key_Return);
    f.cmb_tipo->setCurrentIndex(f.cmb_tipo->findText(QStringLiteral("C")));
    f.CMB_CATEGORIA->setCurrentIndex(f.CMB_CATEGORIA->findText(QStringLiteral("Diversos")));
    QTest::mouseClick(f.BTN_INCLUIR, Qt::LeftButton);
    QCOMPARE(w.lastMessage(), QStringLiteral("Dados Lançado no Caixa com Sucesso!"));
    const auto entries = w.store.entries(f.openBook());
    QCOMPARE(entries.size(), 1);
    // The stored credit is the amount typed, and the label shows it in the Brazilian form.
    QCOMPARE(entries[0].credit, std::optional<double>(stored));
    QCOMPARE(f.LBL_CRE->text(), credit);
}

void TestContrCaixa::refusedAmountIsTold_data()
{
    QTest::addColumn<QLocale>("locale"); // the machine's, which the box does not follow
    QTest::addColumn<QString>("typed");  // key by key into the emptied box
    QTest::addColumn<QString>("told");
    // Every refusal ends with the amount the box kept, the 7,25 entered before.
    const QString kept = QStringLiteral(" O valor continua R$ 7,25.");
    const QList<QPair<QByteArray, QLocale>> locales = {
        {"pt_BR", QLocale(QLocale::Portuguese, QLocale::Brazil)}, {"C", QLocale::c()}};
    // Each row is made twice, once under pt_BR and once under the C locale, with the locale's name
    // as a prefix of the row's tag.
    for (const auto& [name, locale] : locales) {
        const auto row = [&name](const char* tag) -> QTestData& {
            return QTest::newRow((name + ": " + tag).constData());
        };
        // Zero with a point or a comma followed by three digits is read neither as decimals nor as
        // thousands grouping. It is refused, quoting the text together with an example of the
        // accepted form.
        row("zero, a point and three digits")
            << locale << "0.500"
            << "O valor \"0.500\" não é um valor válido (exemplo: 1.234,50)." + kept;
        row("zero, a point, a zero and two digits")
            << locale << "0.050"
            << "O valor \"0.050\" não é um valor válido (exemplo: 1.234,50)." + kept;
        row("zero, a comma and three digits")
            << locale << "0,500"
            << "O valor \"0,500\" não é um valor válido (exemplo: 1.234,50)." + kept;
        // Letters are told with the same blank-value message as an emptied box.
        row("letters") << locale << "abc"
                       << "O valor não pode ficar em branco." + kept;
        row("emptied") << locale << ""
                       << "O valor não pode ficar em branco." + kept;
        // Ten digits give 1234567890, which is above the largest amount, 999.999.999,99.
        row("digits past the largest amount")
            << locale << "1234567890"
            << "O valor \"1234567890\" passa do maior valor aceito, R$ 999.999.999,99." + kept;
    }
}

// An amount the value box cannot take, typed key by key, is refused when the box is left:
// the organiser is told once, in one box, that the amount typed before stands, and INCLUIR
// enters that amount.
void TestContrCaixa::refusedAmountIsTold()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, told);
    // The guard below puts back the Brazilian default even when a check fails and leaves the test
    // early.
    QLocale::setDefault(locale);
    const auto restore =
        qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); });
    CashWindow w({"Primeiro"});
    w.choose(0);
    TForm_caixa& f = *w.window;
    // The window must be active so that Tab moves focus out of the value box and the box's leave
    // handling runs.
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTest::keyClicks(f.ed_descr, QStringLiteral("Rifa"));
    f.ed_valor->setFocus();
    f.ed_valor->selectAll();
    QTest::keyClicks(f.ed_valor, QStringLiteral("7,25"));
    // The first Enter commits 7,25, the amount every refusal says still stands.
    QTest::keyClick(f.ed_valor, Qt::Key_Return);
    f.ed_valor->setFocus();
    f.ed_valor->selectAll();
    // Backspace clears the selected text, so the typed keys go into an empty box.
    QTest::keyClick(f.ed_valor, Qt::Key_Backspace);
    QTest::keyClicks(f.ed_valor, typed);
    QTest::keyClick(f.ed_valor, Qt::Key_Tab);
    QVERIFY(!f.ed_valor->hasFocus());
    // After the refusal the box shows the amount it kept, not what was typed.
    QCOMPARE(f.ed_valor->text(), QStringLiteral("7,25"));
    // QTRY_COMPARE polls, because the message may be shown only once queued events have run.
    QTRY_COMPARE(w.recorder.texts(), QStringList{told});
    f.cmb_tipo->setCurrentIndex(f.cmb_tipo->findText(QStringLiteral("C")));
    f.CMB_CATEGORIA->setCurrentIndex(f.CMB_CATEGORIA->findText(QStringLiteral("Diversos")));
    QTest::mouseClick(f.BTN_INCLUIR, Qt::LeftButton);
    // Queued events are run so that any second refusal message would be recorded before the
    // comparison.
    QCoreApplication::processEvents();
    // The refusal was told once, and INCLUIR then saved 7,25 and told its success.
    QCOMPARE(w.recorder.texts(), (QStringList{told, QStringLiteral("Dados Lançado no Caixa com Sucesso!")}));
    QCOMPARE(sqlRows(w.entriesFile(), "SELECT Descricao, Receita FROM Caixa"),
             QStringList{QStringLiteral("Rifa|7.25")});
}

// On a machine set to the C locale (C.UTF-8) the cash book writes money as the sellers'
// windows do, "R$ 1.234,56": in its list, its totals, its value box and its report; and an
// amount typed with the comma reads back as typed.
void TestContrCaixa::moneyIsBrazilianWhateverTheLocale()
{
    // The whole test runs under the C locale. The guard restores the Brazilian default on any
    // exit.
    QLocale::setDefault(QLocale::c());
    const auto restore =
        qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); });
    QList<report::PreparedReport> previews;
    report::setPreviewHandler([&previews](const report::PreparedReport& r) { previews << r; });
    // The preview handler is cleared on any exit, since it captures previews, a local of this
    // test.
    const auto noPreview = qScopeGuard([] { report::setPreviewHandler({}); });
    CashWindow w({"Primeiro"});
    TForm_caixa& f = *w.window;
    // Even under the C locale, the label shown before any book is chosen uses the decimal comma.
    QCOMPARE(f.LBL_CRE->text(), QStringLiteral("0,00"));
    w.store.addEntry(w.store.books()[0].code, {"Combustível", "gasolina", 1234.56, CashEntryType::Debit},
                     QDate(2026, 12, 2));
    w.choose(0);
    // The empty box's text is kept here, after the book is chosen, and compared later.
    const QString emptyBox = f.ed_valor->text();
    QTest::keyClicks(f.ed_descr, QStringLiteral("Venda de Cartelas"));
    f.ed_valor->setFocus();
    f.ed_valor->selectAll();
    QTest::keyClicks(f.ed_valor, QStringLiteral("12,50"));
    // The value is read before Enter, so the comma is already understood while typing.
    const double typed = f.ed_valor->value();
    QTest::keyClick(f.ed_valor, Qt::Key_Return);
    f.cmb_tipo->setCurrentIndex(f.cmb_tipo->findText(QStringLiteral("C")));
    f.CMB_CATEGORIA->setCurrentIndex(f.CMB_CATEGORIA->findText(QStringLiteral("Diversos")));
    QTest::mouseClick(f.BTN_INCLUIR, Qt::LeftButton);
    // An amount set in code is shown in the same form as one that was typed.
    f.ed_valor->setValue(7.5); // the next amount, as the box shows it
    w.grab(QStringLiteral("c-locale"));
    QCOMPARE(emptyBox, QStringLiteral("0,00"));
    QCOMPARE(typed, 12.5);
    QCOMPARE(f.ed_valor->text(), QStringLiteral("7,50"));
    // An amount typed without its thousands' point shows it once the box is left, as the
    // list does.
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
    f.ed_valor->setFocus();
    f.ed_valor->selectAll();
    QTest::keyClicks(f.ed_valor, QStringLiteral("1234,56"));
    QTest::keyClick(f.ed_valor, Qt::Key_Return);
    QVERIFY(!f.ed_valor->hasFocus());
    // Leaving the box adds the thousands' point: 1234,56 is shown as 1.234,56.
    QCOMPARE(f.ed_valor->text(), QStringLiteral("1.234,56"));
    // The largest amount the box takes is seen whole, its thousands grouped.
    f.ed_valor->setValue(f.ed_valor->minimum());
    const auto* edit = f.ed_valor->findChild<QLineEdit*>();
    QVERIFY(edit);
    // The minimum, −999.999.999,99, is the widest text the box can show.
    QCOMPARE(f.ed_valor->text(), QStringLiteral("-999.999.999,99"));
    // The text must fit inside the edit field with at least 4 pixels to spare. The message gives
    // both widths when it does not.
    QVERIFY2(edit->fontMetrics().horizontalAdvance(f.ed_valor->text()) <= edit->contentsRect().width() - 4,
             qPrintable(QStringLiteral("%1 px in %2 px")
                            .arg(edit->fontMetrics().horizontalAdvance(f.ed_valor->text()))
                            .arg(edit->contentsRect().width())));
    QCOMPARE(w.lastMessage(), QStringLiteral("Dados Lançado no Caixa com Sucesso!"));
    // The last entry of the book is the credit entered through the window.
    QCOMPARE(w.store.entries(f.openBook()).constLast().credit, std::optional<double>(12.5));
    QCOMPARE(f.LBL_CRE->text(), QStringLiteral("R$ 12,50"));
    QCOMPARE(f.LBL_DEB->text(), QStringLiteral("R$ 1.234,56"));
    // The balance is 12,50 − 1234,56 = −1222,06, with the sign before the currency mark.
    QCOMPARE(f.LBL_SALDO_TOTAL->text(), QStringLiteral("-R$ 1.222,06"));
    // The non-empty debit and credit cells are collected, then sorted, so the check does not
    // depend on the row order.
    QStringList cells;
    for (int row = 0; row < f.DBGrid4->rowCount(); ++row)
        for (int column : {1, 2})
            if (f.DBGrid4->item(row, column) && !f.DBGrid4->item(row, column)->text().isEmpty())
                cells << f.DBGrid4->item(row, column)->text();
    cells.sort();
    QCOMPARE(cells, (QStringList{QStringLiteral("R$ 1.234,56"), QStringLiteral("R$ 12,50")}));
    QTest::mouseClick(f.BTN_IMPRIMIR, Qt::LeftButton);
    QCOMPARE(previews.size(), 1);
    QStringList printed;
    // Only the report's texts that start with the currency mark, with or without a minus, are
    // collected.
    for (const auto& item : previews[0].pages[0].items)
        if (item.text.startsWith(QStringLiteral("R$")) || item.text.startsWith(QStringLiteral("-R$")))
            printed << item.text;
    QVERIFY2(printed.contains(QStringLiteral("R$ 1.234,56")) && printed.contains(QStringLiteral("R$ 12,50")),
             qPrintable(printed.join(QLatin1Char('|'))));
}

QTEST_MAIN(TestContrCaixa)
#include "tst_contr_caixa.moc"
