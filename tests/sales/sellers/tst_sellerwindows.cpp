/*
 * Drives the sellers' register window (TForm_vendedor), the write-off window (TForm_baixa) and its
 * support dialog (TForm_BaixaTelaApoio) through simulated clicks and keys, then checks what they
 * show, which messages they raise, which reports they hand to the preview hook and which rows
 * reach the table files. Each test builds a Fixture first: it installs a program folder, points
 * the database at it and hooks the input box, the message boxes and the report preview, so no real
 * dialog or printer is reached. Rows are read back through the sqlite3 command line rather than
 * through SellerStore, so the stored values are checked independently of the code under test. The
 * write-off tests set apoioShown before double-clicking a grid row, because that callback is what
 * fills and confirms the support dialog while it is open.
 */
#include "data/database.h"
#include "data/fileproblem.h"
#include "refuseddrivesteps.h"
#include "report/preview.h"
#include "sales/sellers/Unt_BaixaTelaApoio.h"
#include "sales/sellers/sellerstore.h"
#include "sales/sellers/unt_form_baixa.h"
#include "sales/sellers/unt_vendedor.h"
#include "sales/sellertables.h"
#include "sqlitereader.h"
#include "testsupport.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>

using namespace sales::sellers;

namespace {

// Every row of a table file as sqlite3 prints it, to show that a refused entry changed
// nothing.
QStringList sqlRows(const QString& file, const QString& table)
{
    // runSqlite runs the query through the sqlite3 tool on the file itself, so the rows are the
    // ones actually written to disk.
    const testsupport::SqliteRun run =
        testsupport::runSqlite(file, QStringLiteral("SELECT * FROM %1").arg(table));
    // A failed query comes back as one "<erro>" line carrying sqlite3's error text, so it shows up
    // in the failed comparison instead of passing for an empty table.
    if (run.exitCode != 0)
        return {QStringLiteral("<erro>") + QString::fromUtf8(run.err)};
    // SkipEmptyParts drops the empty piece after the final newline; an empty table gives an empty
    // list.
    return QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// An installed program folder (the default event's tables) with every message recorded
// and the "Localizar" box answered from a queue.
struct Fixture
{
    // The members are built in declaration order, and that order matters: the folder exists before
    // the database is pointed at it, and the store is built on the database it is given by
    // reference.
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder recorder;
    // The database name is passed as it stands; the constructor then points the database at the
    // temporary folder.
    data::Database db{QStringLiteral("BingoQz")};
    SellerStore store{db};
    // The answers queued for the "Localizar" input box, taken front first; an empty queue answers
    // nullopt, as if the box were cancelled.
    QStringList typed;
    // Each report the windows send to preview, in the order they were sent, so a test can inspect
    // titles and named items.
    QList<report::PreparedReport> previews;

    Fixture()
    {
        db.setFolder(folder.path());
        // The hooks capture this, so they are only valid while the fixture is alive.
        setInputSink([this](const QString&, const QString&) -> std::optional<QString> {
            if (typed.isEmpty())
                return std::nullopt;
            return typed.takeFirst();
        });
        report::setPreviewHandler([this](const report::PreparedReport& r) { previews.append(r); });
    }
    // Both hooks are reset on destruction; otherwise the next test's windows would call lambdas
    // that still point at this destroyed fixture.
    ~Fixture()
    {
        setInputSink({});
        report::setPreviewHandler({});
    }
    // Saves a seller through the store with only the code and name set; the other columns stay
    // empty, which gives rows such as "2|BIA|||||".
    void seller(int code, const QString& name)
    {
        Seller s;
        s.code = code;
        s.nome = name;
        store.saveSeller(s);
    }
    QStringList deliveriesRows()
    {
        return sqlRows(folder.file(QStringLiteral("cart_entre.DB")), QStringLiteral("cart_entre"));
    }
    QStringList sellersRows()
    {
        return sqlRows(folder.file(QStringLiteral("cadVendedor.db")), QStringLiteral("cadVendedor"));
    }
};

// The darkest grey inside the field's frame: text drawn legibly on silver is close to black.
int darkestGray(QWidget* field)
{
    // The three pixels trimmed from each side keep the frame's border out of the scan, so only the
    // inside of the box is measured.
    const QImage image = field->grab(field->rect().adjusted(3, 3, -3, -3)).toImage();
    // Starts at white (255); a box with nothing darker, or an empty grab, reports 255 and fails
    // the caller's test for text darker than 60.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// Fills the delivery line with setText rather than key clicks, for tests that care about what the
// include button does with the text and not about how it was typed.
void typeDelivery(TForm_vendedor& w, const QString& date, const QString& quantity, const QString& commission)
{
    w.DateEdit1->setText(date);
    w.QUANT->setText(quantity);
    w.Curr_comissao->setText(commission);
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows for the slot of the same
// name, which QTest runs once for each row.
class TestSellerWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newSellerInEmptyRegisterIsCodeOne();
    void writesTheDriveDoesNotConfirm();
    void typingEditsAndCancelRestores();
    void pastedLinesStayOnOneLine_data();
    void pastedLinesStayOnOneLine();
    void deliveriesIncludeAlterAndDelete();
    void deliveryDateTakesWhatIsTyped_data();
    void deliveryDateTakesWhatIsTyped();
    void datesFitOrAreRefused_data();
    void datesFitOrAreRefused();
    void rubbedOutDigitIsRefused_data();
    void rubbedOutDigitIsRefused();
    void badDeliveryLineChangesNothing_data();
    void badDeliveryLineChangesNothing();
    void quantityTakesDigitsAndComma();
    void deliveryPastTheLargestCommissionIsRefused();
    void commissionAsTyped_data();
    void commissionAsTyped();
    void deleteAsksAndTakesDeliveries();
    void locate_data();
    void locate();
    void printMenu();
    void writeOffListByNameAndBalance();
    void writeOffNamesInPortugueseOrder_data();
    void writeOffNamesInPortugueseOrder();
    void writeOffListByCode_data();
    void writeOffListByCode();
    void writeOffMoreThanDeliveredIsRefused();
    void salesReportFromTheList();
    void salesReportRightAfterConsulting_data();
    void salesReportRightAfterConsulting();
    void alterKeepsTheDeliveryDate();
    void readOnlyFieldsAreLegible();
};

// On an empty register "Novo" proposes code 1, shown zero-padded to three digits, and locks the
// other actions until the seller is saved.
void TestSellerWindows::newSellerInEmptyRegisterIsCodeOne()
{
    Fixture f;
    TForm_vendedor w(f.db);
    w.show();
    QVERIFY(w.btn_gravar->isEnabled() == false);
    QVERIFY(w.dbcod->text().isEmpty());
    // The new seller's line starts with a quantity of "0" and the delivery include button
    // disabled, since a delivery needs a saved seller.
    QTest::mouseClick(w.Btn_novo, Qt::LeftButton);
    QCOMPARE(w.dbcod->text(), QStringLiteral("001"));
    QVERIFY(w.btn_gravar->isEnabled());
    QVERIFY(w.btn_cancelar->isEnabled());
    QVERIFY(!w.Btn_novo->isEnabled());
    QVERIFY(!w.BTN_INCLUIRCART->isEnabled());
    QCOMPARE(w.QUANT->text(), QStringLiteral("0"));
    // Typed lower case comes out upper case in the name box; the apostrophe survives both the box
    // and the database round trip.
    QTest::keyClicks(w.dbnome, QStringLiteral("joao d'avila"));
    QCOMPARE(w.dbnome->text(), QStringLiteral("JOAO D'AVILA"));
    // The city is set with setText and stored with its mixed case, so only the name box is shown
    // to change case here.
    w.dbcidade->setText(QStringLiteral("Pau D'Arco/PA"));
    QTest::mouseClick(w.btn_gravar, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(), QStringList{QStringLiteral("Dados de Vendas e Entregas Gravados.")});
    // The stored code is the plain number 1, not the padded "001"; the city sits in the fifth of
    // the seven columns.
    QCOMPARE(f.sellersRows(), QStringList{QStringLiteral("1|JOAO D'AVILA|||Pau D'Arco/PA||")});
    QVERIFY(w.BTN_INCLUIRCART->isEnabled());
    QVERIFY(w.Btn_novo->isEnabled());

    // The next "Novo" proposes 2, one past the largest code saved.
    QTest::mouseClick(w.Btn_novo, Qt::LeftButton);
    QCOMPARE(w.dbcod->text(), QStringLiteral("002"));
}

// The drive refuses the folder's sync after the journal's removal, once as a new seller is
// saved and once as a delivery is included: each is in its table. The window takes each as
// done, as after any save (the seller leaves the insert mode, the delivery line is cleared),
// and tells it in one box, with a warning's icon, that says the drive did not confirm it.
// The delivery's "Incluir" again adds nothing.
void TestSellerWindows::writesTheDriveDoesNotConfirm()
{
    // Both writes land in their tables while the drive step is refused, so the window has to
    // report success with a warning appended rather than an error.
    Fixture f;
    TForm_vendedor w(f.db);
    w.show();
    // Builds the text the data layer uses for an unconfirmed file, so the expected message follows
    // whatever wording problemText gives.
    const auto unconfirmed = [&f](const char* file) {
        return data::problemText(data::FileProblem::Unconfirmed, f.db.filePath(QString::fromLatin1(file)));
    };
    QTest::mouseClick(w.Btn_novo, Qt::LeftButton);
    QTest::keyClicks(w.dbnome, QStringLiteral("joao"));
    {
        const testsupport::RefuseDriveSteps refuse(2, 0);
        QTest::mouseClick(w.btn_gravar, Qt::LeftButton);
        // Exactly one drive step is refused during the save, so the warning below belongs to that
        // single refusal.
        QCOMPARE(refuse.refused(), 1);
    }
    QCOMPARE(f.sellersRows(), QStringList{QStringLiteral("1|JOAO|||||")});
    QVERIFY(!w.btn_gravar->isEnabled());
    QVERIFY(w.Btn_novo->isEnabled());
    QVERIFY(w.BTN_INCLUIRCART->isEnabled());
    QCOMPARE(f.recorder.messages.size(), 1);
    QCOMPARE(f.recorder.messages.first().kind, platform::messages::Kind::Warning);
    QCOMPARE(f.recorder.messages.first().text,
             QStringLiteral("Dados de Vendas e Entregas Gravados.\n\n") + unconfirmed(sales::kSellersFile));

    f.recorder.messages.clear();
    w.QUANT->selectAll();
    QTest::keyClicks(w.QUANT, QStringLiteral("50"));
    w.Curr_comissao->selectAll();
    QTest::keyClicks(w.Curr_comissao, QStringLiteral("0,50"));
    {
        const testsupport::RefuseDriveSteps refuse(2, 0);
        QTest::mouseClick(w.BTN_INCLUIRCART, Qt::LeftButton);
        QCOMPARE(refuse.refused(), 1);
    }
    // The messages are copied before the second click; the line is already cleared to quantity "0"
    // by then, so that click adds no delivery and what it raises is not part of what is checked.
    const QList<platform::messages::Message> told = f.recorder.messages;
    const QString lineLeft = w.QUANT->text();
    QTest::mouseClick(w.BTN_INCLUIRCART, Qt::LeftButton);
    // One stored row and one grid row after both clicks show the refused sync did not make the
    // window write or show the delivery twice.
    QCOMPARE(f.deliveriesRows().size(), 1);
    QCOMPARE(w.DBGrid2->rowCount(), 1);
    QCOMPARE(lineLeft, QStringLiteral("0"));
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().kind, platform::messages::Kind::Warning);
    QCOMPARE(told.first().text, QStringLiteral("Cartelas inclusas para o Vendedor com sucesso!\n\n") +
                                    unconfirmed(sales::kDeliveriesFile));
}

// Two sellers saved so the navigation button has a record to move to; the window opens on the
// first by code.
void TestSellerWindows::typingEditsAndCancelRestores()
{
    Fixture f;
    f.seller(1, QStringLiteral("ANA"));
    f.seller(2, QStringLiteral("BIA"));
    TForm_vendedor w(f.db);
    w.show();
    QCOMPARE(w.dbnome->text(), QStringLiteral("ANA"));
    QTest::mouseClick(w.nav_next, Qt::LeftButton);
    QCOMPARE(w.dbcod->text(), QStringLiteral("002"));
    // One key in the phone box is enough to enter editing, which enables save and disables delete.
    QTest::keyClicks(w.dbfone, QStringLiteral("9"));
    QVERIFY(w.isEditing());
    QVERIFY(w.btn_gravar->isEnabled());
    QVERIFY(!w.btn_excluir->isEnabled());
    // Escape sent to the window cancels the edit and reloads the record, leaving the window open.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isEditing());
    QCOMPARE(w.dbfone->text(), QString());
    QCOMPARE(w.dbnome->text(), QStringLiteral("BIA"));
    QVERIFY(w.isVisible());
}

void TestSellerWindows::pastedLinesStayOnOneLine_data()
{
    // edit is the object name of the line edit to paste into; row is the whole sellers row
    // expected in the file after saving.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("row");
    // A newline between two words becomes one space, and the name box still upper-cases the pasted
    // text.
    QTest::newRow("name over two lines") << "dbnome"
                                         << "João\nda Silva"
                                         << "JOÃO DA SILVA"
                                         << "1|JOÃO DA SILVA|||||";
    // A Windows "\r\n" pair collapses into a single space, not two.
    QTest::newRow("address, Windows lines") << "dbende"
                                            << "RUA DAS FLORES, 10\r\nCENTRO"
                                            << "RUA DAS FLORES, 10 CENTRO"
                                            << "1|ANA|RUA DAS FLORES, 10 CENTRO||||";
    // A tab from a spreadsheet cell becomes a space; the city is kept in its pasted case.
    QTest::newRow("city from a spreadsheet row") << "dbcidade"
                                                 << "Belém\tPA"
                                                 << "Belém PA"
                                                 << "1|ANA|||Belém PA||";
}

// A name, address or city pasted from a document or a spreadsheet is kept on one line, as
// the window shows it: the sellers' list and the deliveries print it as one line, and the
// validator lists it.
void TestSellerWindows::pastedLinesStayOnOneLine()
{
    QFETCH(QString, edit);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, row);
    Fixture f;
    f.seller(1, QStringLiteral("ANA"));
    TForm_vendedor w(f.db);
    w.show();
    // The edit is found by its object name, so the data rows must use the window's widget names
    // exactly.
    auto* line = w.findChild<QLineEdit*>(edit);
    QVERIFY(line);
    // Selecting everything first makes the paste replace the current text instead of inserting
    // into it.
    line->selectAll();
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(line->text(), kept);
    QTest::mouseClick(w.btn_gravar, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(), QStringList{QStringLiteral("Dados de Vendas e Entregas Gravados.")});
    QCOMPARE(f.sellersRows(), QStringList{row});
    // The box still shows the one-line text after saving, so the save did not reload a different
    // value into it.
    QCOMPARE(line->text(), kept);
}

void TestSellerWindows::deliveriesIncludeAlterAndDelete()
{
    Fixture f;
    f.seller(1, QStringLiteral("ANA"));
    TForm_vendedor w(f.db);
    w.show();
    // 50 cards at 0,50 each is the first delivery; after the include the quantity and commission
    // reset to "0" and "0,00".
    typeDelivery(w, QStringLiteral("01/12/26"), QStringLiteral("50"), QStringLiteral("0,50"));
    QTest::mouseClick(w.BTN_INCLUIRCART, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(),
             QStringList{QStringLiteral("Cartelas inclusas para o Vendedor com sucesso!")});
    QCOMPARE(w.QUANT->text(), QStringLiteral("0"));
    QCOMPARE(w.Curr_comissao->text(), QStringLiteral("0,00"));
    // A date box left blank ("  /  /  ") gives the delivery today's date.
    typeDelivery(w, QStringLiteral("  /  /  "), QStringLiteral("20"), QStringLiteral("1,00"));
    QTest::mouseClick(w.BTN_INCLUIRCART, Qt::LeftButton);
    QCOMPARE(w.DBGrid2->rowCount(), 2);
    // Column 4 of the first row holds the delivery's total commission: 50 cards × 0,50 = 25,00.
    QCOMPARE(w.DBGrid2->item(0, 4)->text(), QStringLiteral("25,00"));
    QCOMPARE(w.shownDeliveries().at(1).dataEntrega, QDate::currentDate());

    // "ALTERAR" on the first row; another row selected before "Incluir" changes nothing
    // of which row is rewritten.
    w.DBGrid2->selectRow(0);
    w.ALTERAR1->trigger();
    // ALTERAR loads the selected row into the line and puts the window in change mode (0); the
    // include then rewrites that row and returns to insert mode (1).
    QCOMPARE(w.ModoInclusaoEntrega, 0);
    QCOMPARE(w.QUANT->text(), QStringLiteral("50"));
    QCOMPARE(w.Curr_comissao->text(), QStringLiteral("0,50"));
    w.DBGrid2->selectRow(1);
    w.QUANT->setText(QStringLiteral("60"));
    w.DateEdit1->setText(QStringLiteral("05/12/26"));
    QTest::mouseClick(w.BTN_INCLUIRCART, Qt::LeftButton);
    QCOMPARE(w.ModoInclusaoEntrega, 1);
    QCOMPARE(w.shownDeliveries().size(), 2);
    // The first delivery now holds 60 cards on 05/12/26, and the second keeps its 20, so the later
    // selection of row 1 did not redirect the change.
    QCOMPARE(w.shownDeliveries().at(0).totalCart, 60);
    QCOMPARE(w.shownDeliveries().at(0).dataEntrega, QDate(2026, 12, 5));
    QCOMPARE(w.shownDeliveries().at(1).totalCart, 20);

    w.DBGrid2->selectRow(1);
    // EXCLUIR removes the selected row, here the second, from both the grid and the file.
    w.EXCLUIR1->trigger();
    QCOMPARE(w.shownDeliveries().size(), 1);
    QCOMPARE(f.deliveriesRows().size(), 1);
    // The context menu of the deliveries grid offers exactly these three actions in this order.
    QCOMPARE(w.deliveriesMenu()->actions(), (QList<QAction*>{w.Opcoes1, w.EXCLUIR1, w.ALTERAR1}));
}

void TestSellerWindows::deliveryDateTakesWhatIsTyped_data()
{
    // A non-negative value is a cursor position inside the empty date box; -2 stands for a point
    // past the last character.
    QTest::addColumn<int>("click"); // at this place of the empty date box; -2 past its end
    QTest::newRow("click on the blanks") << 7;
    QTest::newRow("click past the end") << -2;
    QTest::newRow("click at the start") << 0;
}

// A click anywhere into the empty delivery date, then the date typed: the delivery is
// included on the date typed.
void TestSellerWindows::deliveryDateTakesWhatIsTyped()
{
    QFETCH(int, click);
    Fixture f;
    f.seller(1, QStringLiteral("ANA"));
    TForm_vendedor w(f.db);
    w.show();
    w.DateEdit1->clear();
    w.QUANT->setText(QStringLiteral("50"));
    w.Curr_comissao->setText(QStringLiteral("0,50"));
    // -2 picks a point four pixels inside the right edge and halfway down; other values ask
    // testsupport for the pixel of that cursor position.
    const QPoint at = click == -2 ? QPoint(w.DateEdit1->width() - 4, w.DateEdit1->height() / 2)
                                  : testsupport::pointOfPosition(w.DateEdit1, click);
    // A negative x would put the click off the box, so the row is stopped before clicking anywhere
    // else.
    QVERIFY(at.x() >= 0);
    QTest::mouseClick(w.DateEdit1, Qt::LeftButton, {}, at);
    // Six digits typed after the click fill the mask left to right whatever spot was clicked:
    // "161226" reads "16/12/26".
    QTest::keyClicks(w.DateEdit1, QStringLiteral("161226"));
    QCOMPARE(w.DateEdit1->text(), QStringLiteral("16/12/26"));
    QTest::mouseClick(w.BTN_INCLUIRCART, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(),
             QStringList{QStringLiteral("Cartelas inclusas para o Vendedor com sucesso!")});
    QCOMPARE(w.shownDeliveries().size(), 1);
    QCOMPARE(w.shownDeliveries().first().dataEntrega, QDate(2026, 12, 16));
}

void TestSellerWindows::datesFitOrAreRefused_data()
{
    // Which date box a row tests; the write-off boxes live in the support dialog.
    QTest::addColumn<QString>(
        "box"); // "delivery" (ENTREGA DE CARTELAS), "return" or "payment" (the write-off)
    // How the text reaches the box: typed key by key, pasted by Ctrl+V or pasted from the box's
    // context menu.
    QTest::addColumn<QString>("road"); // testsupport::putText's, over the box selected whole
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("told"); // how the box's refusal begins; empty: none
    // An invalid QDate marks a row where the date is refused outright and nothing may be written.
    QTest::addColumn<QDate>("stored"); // invalid: nothing stored
    // Start of the refusal message; the %1 is the text as offered to the box.
    const QString refused = QStringLiteral("A data informada [ %1 ] não cabe no campo.");
    for (const char* box : {"delivery", "return", "payment"}) {
        // Each row's tag is prefixed with the box, so "delivery: 18/12/2026 typed" and "return:
        // 18/12/2026 typed" are separate rows.
        const auto row = [box](const char* tag) -> QTestData& {
            return QTest::newRow((QByteArray(box) + ": " + tag).constData()) << QString::fromLatin1(box);
        };
        // A four-digit year shrinks to two digits in the box: "18/12/2026" shows as "18/12/26" and
        // is stored as 18 December 2026.
        row("18/12/2026 typed") << "typed"
                                << "18/12/2026"
                                << "18/12/26"
                                << "" << QDate(2026, 12, 18);
        row("16/12/2026 pasted by Ctrl+V") << "Ctrl+V"
                                           << "16/12/2026"
                                           << "16/12/26"
                                           << "" << QDate(2026, 12, 16);
        // A day and a month of one digit show with their leading zeros.
        row("1/1/2027 typed") << "typed"
                              << "1/1/2027"
                              << "01/01/27"
                              << "" << QDate(2027, 1, 1);
        // A pasted two-digit year is read as is, the day and month gaining leading zeros: "5/3/26"
        // becomes "05/03/26".
        row("5/3/26 pasted") << "Ctrl+V"
                             << "5/3/26"
                             << "05/03/26"
                             << "" << QDate(2026, 3, 5);
        row("16/12/2026 pasted from the box's menu") << "menu"
                                                     << "16/12/2026"
                                                     << "16/12/26"
                                                     << "" << QDate(2026, 12, 16);
        // Refused at the year's third digit, the box left as it was just before that key.
        row("the year 1999 typed") << "typed"
                                   << "18/12/199"
                                   << "18/12/19" << refused.arg(QStringLiteral("18/12/199"))
                                   << QDate(2019, 12, 18);
        // An ISO date pasted whole is refused, and the box keeps the "01/12/26" it was given
        // beforehand.
        row("2026-12-18 pasted") << "Ctrl+V"
                                 << "2026-12-18"
                                 << "01/12/26" << refused.arg(QStringLiteral("2026-12-18")) << QDate();
    }
}

// The delivery date of "ENTREGA DE CARTELAS" and the write-off's return and payment dates
// take a date typed or pasted with its four-digit year as that date; what does not fit is
// refused in words as it comes in, the box left as it was just before, and what it shows is
// stored.
void TestSellerWindows::datesFitOrAreRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, road);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, told);
    QFETCH(QDate, stored);
    Fixture f;
    f.seller(7, QStringLiteral("ANA"));
    // Shared by the three boxes: focus and Ctrl+A select the whole box, the text goes in by the
    // row's road, then the box and the messages are checked straight away, before anything is
    // saved.
    const auto enter = [&](QLineEdit* edit) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        testsupport::putText(edit, road, text);
        QCOMPARE(edit->displayText(), shown);
        // A row with no expected refusal must raise no message at all; otherwise exactly one
        // message must start with the expected text.
        if (told.isEmpty())
            QCOMPARE(f.recorder.texts(), QStringList());
        else
            QVERIFY2(f.recorder.texts().size() == 1 && f.recorder.texts().first().startsWith(told),
                     qPrintable(f.recorder.texts().join(QLatin1Char('|'))));
    };
    if (box == QLatin1String("delivery")) {
        TForm_vendedor w(f.db);
        w.show();
        // The date the window gives the box, as "ALTERAR" does.
        w.DateEdit1->setText(QStringLiteral("01/12/26"));
        w.QUANT->setText(QStringLiteral("50"));
        w.Curr_comissao->setText(QStringLiteral("0,50"));
        enter(w.DateEdit1);
        // A refused row stops here: nothing is included, so there is no stored date to check.
        if (!stored.isValid())
            return;
        QTest::mouseClick(w.BTN_INCLUIRCART, Qt::LeftButton);
        QCOMPARE(w.shownDeliveries().size(), 1);
        QCOMPARE(w.shownDeliveries().first().dataEntrega, stored);
        return;
    }
    // Seller 7 needs a delivery for the write-off window to list.
    f.store.addDelivery(7, {QDate(2026, 12, 1), 50, 50});
    TForm_baixa w(f.db);
    w.show();
    // The code goes into Edit6 and Button3Click runs the lookup, which fills DBGrid1 with seller
    // 7's deliveries.
    w.Edit6->setText(QStringLiteral("7"));
    w.Button3Click();
    // apoioShown runs while the support dialog is open, so it has to be set before DBGrid1DblClick
    // opens it.
    w.apoioShown = [&](TForm_BaixaTelaApoio& apoio) {
        apoio.Data_devolucao->setText(QStringLiteral("01/12/26"));
        apoio.Data_pagto->setText(QStringLiteral("01/12/26"));
        enter(box == QLatin1String("return") ? apoio.Data_devolucao : apoio.Data_pagto);
        // On a refused date the dialog is rejected, so nothing reaches the delivery.
        if (!stored.isValid()) {
            apoio.reject();
            return;
        }
        // A sold quantity of 10 makes the confirm a real write-off, so the date is actually
        // written.
        apoio.Rx_qut->setText(QStringLiteral("10"));
        QTest::mouseClick(apoio.Btn_confirma, Qt::LeftButton);
    };
    w.DBGrid1->selectRow(0);
    w.DBGrid1DblClick();
    const Delivery written = f.store.deliveries(7).first();
    if (!stored.isValid()) {
        // Nothing sold recorded (unset or zero) shows the rejected dialog left the delivery alone.
        QVERIFY(!written.totalVend.has_value() || *written.totalVend == 0);
        return;
    }
    // The return box fills dataDev and the payment box fills dataPagComis.
    QCOMPARE(box == QLatin1String("return") ? written.dataDev : written.dataPagComis, stored);
}

void TestSellerWindows::rubbedOutDigitIsRefused_data()
{
    QTest::addColumn<QString>(
        "box"); // "delivery" (ENTREGA DE CARTELAS), "return" or "payment" (the write-off)
    QTest::addColumn<QString>("typed");
    // Home, then this many Right presses, then Backspace, which blanks the digit just left of the
    // cursor; the slash is stepped over, so 3 presses land after the month's first digit.
    QTest::addColumn<int>("rights"); // then Home, this many Right presses (which pass over the
                                     // slashes) and a Backspace
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("named"); // the box, as its refusal names it
    // Each box paired with how its refusal names it, which becomes the %1 of the expected message.
    const QList<std::pair<const char*, const char*>> boxes = {
        {"delivery", "data da entrega"}, {"return", "data de devolução"}, {"payment", "data de pagamento"}};
    for (const auto& [box, named] : boxes) {
        const auto row = [box, named](const char* tag, const char* typed, int rights, const char* shown) {
            QTest::newRow((QByteArray(box) + ": " + tag).constData())
                << QString::fromLatin1(box) << QString::fromLatin1(typed) << rights
                << QString::fromLatin1(shown) << QString::fromUtf8(named);
        };
        // "19/12/26" with one Right and a Backspace shows "_9/12/26".
        row("the day's first digit rubbed out", "19/12/26", 1, "_9/12/26");
        row("the day's second digit rubbed out", "29/12/26", 2, "2_/12/26");
        // Three Right presses pass "1", "9" and the slash, so the Backspace blanks the month's
        // first digit: "19/_2/26".
        row("the month's first digit rubbed out", "19/12/26", 3, "19/_2/26");
        row("the month's second digit rubbed out", "28/11/27", 4, "28/1_/27");
    }
}

// A blank among the digits is a digit rubbed out, wherever it stands: the date is refused in
// words as incomplete, naming the box, and nothing is stored, instead of reading "_9/12/26" as
// the 9th or "2_/12/26" as the 2nd.
void TestSellerWindows::rubbedOutDigitIsRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, rights);
    QFETCH(QString, shown);
    QFETCH(QString, named);
    Fixture f;
    f.seller(7, QStringLiteral("ANA"));
    // The expected refusal, carrying the box's name and the text as displayed, underscore
    // included.
    const QString incomplete =
        QStringLiteral("A %1 informada [ %2 ] está incompleta: falta um número do dia, do mês ou do ano. "
                       "Informe a data inteira. Ex.: 18/12/26 ou 18/12/2026")
            .arg(named, shown);
    const auto rub = [&](QLineEdit* edit) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, typed);
        testsupport::rubOut(edit, rights);
        QCOMPARE(edit->displayText(), shown);
    };
    // The delivery include must refuse the date with exactly this one message and add no row to
    // the grid.
    if (box == QLatin1String("delivery")) {
        TForm_vendedor w(f.db);
        w.show();
        w.DateEdit1->setText(QStringLiteral("01/12/26"));
        w.QUANT->setText(QStringLiteral("50"));
        w.Curr_comissao->setText(QStringLiteral("0,50"));
        rub(w.DateEdit1);
        QTest::mouseClick(w.BTN_INCLUIRCART, Qt::LeftButton);
        QCOMPARE(f.recorder.texts(), QStringList{incomplete});
        QCOMPARE(w.shownDeliveries().size(), 0);
        return;
    }
    f.store.addDelivery(7, {QDate(2026, 12, 1), 50, 50});
    TForm_baixa w(f.db);
    w.show();
    w.Edit6->setText(QStringLiteral("7"));
    w.Button3Click();
    w.apoioShown = [&](TForm_BaixaTelaApoio& apoio) {
        apoio.Data_devolucao->setText(QStringLiteral("01/12/26"));
        apoio.Data_pagto->setText(QStringLiteral("01/12/26"));
        // The quantity is set before the date is rubbed, so the only thing that can stop the
        // confirm is the date.
        apoio.Rx_qut->setText(QStringLiteral("10"));
        rub(box == QLatin1String("return") ? apoio.Data_devolucao : apoio.Data_pagto);
        QTest::mouseClick(apoio.Btn_confirma, Qt::LeftButton);
        // A refused confirm leaves the dialog open; rejecting it lets DBGrid1DblClick return.
        if (apoio.isVisible())
            apoio.reject();
    };
    w.DBGrid1->selectRow(0);
    w.DBGrid1DblClick();
    // contains rather than equality, since the write-off path may raise other messages alongside
    // the refusal.
    QVERIFY2(f.recorder.texts().contains(incomplete), qPrintable(f.recorder.texts().join(QLatin1Char('|'))));
    const Delivery written = f.store.deliveries(7).first();
    QVERIFY(!written.totalVend.has_value() || *written.totalVend == 0);
}

void TestSellerWindows::badDeliveryLineChangesNothing_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("commission");
    QTest::addColumn<QString>("message");
    // The quantity box lets a comma in, but the include refuses it because the quantity is a count
    // of cards.
    QTest::newRow("comma in quantity") << "01/12/26"
                                       << "5,0"
                                       << "0,50"
                                       << "A quantidade \"5,0\" não é um número inteiro de cartelas.";
    QTest::newRow("no cards") << "01/12/26"
                              << "0"
                              << "0,50"
                              << "Informe a quantidade de cartelas entregues (um número maior que zero).";
    QTest::newRow("bad commission") << "01/12/26"
                                    << "10"
                                    << "0,5x"
                                    << "A comissão \"0,5x\" não é um valor válido (exemplo: 0,50).";
    // 31/02/26 fits the mask but is not a day of the calendar, so it is refused as a date.
    QTest::newRow("bad date") << "31/02/26"
                              << "10"
                              << "0,50"
                              << "A data \"31/02/26\" não é válida.";
}

void TestSellerWindows::badDeliveryLineChangesNothing()
{
    QFETCH(QString, date);
    QFETCH(QString, quantity);
    QFETCH(QString, commission);
    QFETCH(QString, message);
    Fixture f;
    f.seller(1, QStringLiteral("ANA"));
    // An existing delivery makes the "nothing changed" check compare against a table that already
    // has a row.
    f.store.addDelivery(1, {QDate(2026, 11, 30), 10, 50});
    const QStringList before = f.deliveriesRows();
    TForm_vendedor w(f.db);
    w.show();
    typeDelivery(w, date, quantity, commission);
    QTest::mouseClick(w.BTN_INCLUIRCART, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(), QStringList{message});
    // The table must match, row for row, what it held before the refused click.
    QCOMPARE(f.deliveriesRows(), before);
}

void TestSellerWindows::quantityTakesDigitsAndComma()
{
    Fixture f;
    TForm_vendedor w(f.db);
    w.show();
    w.QUANT->clear();
    // Each key is filtered as it comes: letters, the minus, the apostrophe and the space are
    // dropped, digits and the comma kept, so "1a2,-3 '" leaves "12,3".
    QTest::keyClicks(w.QUANT, QStringLiteral("1a2,-3 '"));
    QCOMPARE(w.QUANT->text(), QStringLiteral("12,3"));
}

// The largest quantity and commission the fields take: their product once wrapped round
// into a negative "Comissão Total"; now it is refused and nothing is stored.
void TestSellerWindows::deliveryPastTheLargestCommissionIsRefused()
{
    Fixture f;
    f.seller(1, QStringLiteral("ANA"));
    const QStringList before = f.deliveriesRows();
    TForm_vendedor w(f.db);
    w.show();
    w.DateEdit1->setText(QStringLiteral("01/12/26"));
    // Both fields are typed key by key after selecting all, so their own input filters apply.
    for (auto [field, typed] : {std::pair{w.QUANT, QStringLiteral("999999")},
                                std::pair{w.Curr_comissao, QStringLiteral("99999999999,99")}}) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
    }
    // Return in the commission box is pressed before the include, as a user finishing that field
    // would.
    QTest::keyClick(w.Curr_comissao, Qt::Key_Return);
    QTest::mouseClick(w.BTN_INCLUIRCART, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(),
             QStringList{QStringLiteral("A comissão de 999999 cartelas a R$ 99.999.999.999,99 passa de R$ "
                                        "99.999.999.999,99, o maior valor que o sistema guarda.")});
    QCOMPARE(f.deliveriesRows(), before);
    QCOMPARE(w.DBGrid2->rowCount(), 0);

    // One card at the largest commission is still taken and shown exactly.
    w.QUANT->selectAll();
    // One card at the largest commission equals the limit exactly, so it is accepted and its total
    // shown unrounded.
    QTest::keyClicks(w.QUANT, QStringLiteral("1"));
    w.Curr_comissao->selectAll();
    QTest::keyClicks(w.Curr_comissao, QStringLiteral("99999999999,99"));
    QTest::mouseClick(w.BTN_INCLUIRCART, Qt::LeftButton);
    QCOMPARE(w.DBGrid2->rowCount(), 1);
    QCOMPARE(w.DBGrid2->item(0, 4)->text(), QStringLiteral("99.999.999.999,99"));
}

void TestSellerWindows::commissionAsTyped_data()
{
    // Curr_comissao is the register's delivery line; C_comissao is the support dialog of the
    // write-off.
    QTest::addColumn<QString>("box"); // the register's "COMISSÃO" or the write-off's "COMISSÃO PAGA"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // as sqlite3 prints the column; empty: refused, nothing changed
    for (const char* box : {"Curr_comissao", "C_comissao"}) {
        const auto row = [box](const char* tag) -> QTestData& {
            return QTest::newRow((QByteArray(box) + ": " + tag).constData());
        };
        // Points as thousands separators followed by a last point with one or two digits read as
        // decimals: "1.234.5" is 1234,5.
        row("thousands, then a point and one decimal") << box << "1.234.5"
                                                       << "1234.5";
        row("thousands, then a point and two decimals") << box << "1.234.56"
                                                        << "1234.56";
        // A single point followed by three digits is taken as a thousands separator, and with a
        // zero in front the amount is refused.
        row("zero, a point and three digits") << box << "0.500"
                                              << "";
        row("zero, a point, a zero and two digits") << box << "0.050"
                                                    << "";
        // A comma with three decimal digits is refused as well.
        row("zero, a comma and three digits") << box << "0,500"
                                              << "";
    }
}

// A commission typed key by key into either commission box is stored as the amount it
// reads, or refused by its window, naming what was typed, with nothing stored.
void TestSellerWindows::commissionAsTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Fixture f;
    f.seller(1, QStringLiteral("ANA"));
    // quote() prints each value the way SQL would write it, so a stored number and a stored text
    // can be told apart; rows come in item order.
    const auto read = [&f](const char* name) {
        const testsupport::SqliteRun run = testsupport::runSqlite(
            f.folder.file(QStringLiteral("cart_entre.DB")),
            QStringLiteral("SELECT quote(%1) FROM cart_entre ORDER BY Itens").arg(QLatin1String(name)));
        return QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    QString told;
    QStringList before;
    QStringList after;
    if (box == QLatin1String("Curr_comissao")) {
        TForm_vendedor w(f.db);
        w.show();
        w.DateEdit1->setText(QStringLiteral("01/12/26"));
        w.QUANT->selectAll();
        QTest::keyClicks(w.QUANT, QStringLiteral("10"));
        // The column is read before typing, so a refusal can be checked as no change at all.
        before = read("Comissao");
        w.Curr_comissao->setFocus();
        w.Curr_comissao->selectAll();
        QTest::keyClicks(w.Curr_comissao, typed);
        QTest::keyClick(w.Curr_comissao, Qt::Key_Return);
        QTest::mouseClick(w.BTN_INCLUIRCART, Qt::LeftButton);
        after = read("Comissao");
        // The expected message depends on the row: the box's refusal naming the typed text, or the
        // include's success.
        told = stored.isEmpty()
                   ? QStringLiteral("A comissão \"%1\" não é um valor válido (exemplo: 0,50).").arg(typed)
                   : QStringLiteral("Cartelas inclusas para o Vendedor com sucesso!");
    } else {
        const qint64 item = f.store.addDelivery(1, {QDate(2026, 12, 1), 50, 50});
        // The support dialog is built directly on the stored delivery, without the write-off
        // window around it.
        TForm_BaixaTelaApoio apoio(f.store, *f.store.delivery(item), {});
        apoio.show();
        apoio.Rx_qut->setFocus();
        apoio.Rx_qut->selectAll();
        // Ten cards sold makes the confirm a real write-off, so only the commission can decide it.
        QTest::keyClicks(apoio.Rx_qut, QStringLiteral("10"));
        before = read("Comis_paga");
        apoio.C_comissao->setFocus();
        apoio.C_comissao->selectAll();
        QTest::keyClicks(apoio.C_comissao, typed);
        QTest::mouseClick(apoio.Btn_confirma, Qt::LeftButton);
        after = read("Comis_paga");
        told =
            stored.isEmpty()
                ? QStringLiteral("A comissão paga \"%1\" não é um valor válido (exemplo: 15,00).").arg(typed)
                : QStringLiteral("Dados da Baixa Gravados com Sucesso!");
    }
    // An accepted amount leaves exactly one delivery row holding it; a refused one leaves the
    // column as it was.
    QCOMPARE(after, stored.isEmpty() ? before : QStringList{stored});
    QCOMPARE(f.recorder.texts(), QStringList{told});
}

void TestSellerWindows::deleteAsksAndTakesDeliveries()
{
    Fixture f;
    f.seller(1, QStringLiteral("ANA"));
    f.seller(2, QStringLiteral("BIA"));
    // Five deliveries for ANA and one for BIA give six rows, so the deletion of ANA's can be
    // counted.
    for (int i = 0; i < 5; ++i)
        f.store.addDelivery(1, {QDate(2026, 12, 1), 10, 50});
    f.store.addDelivery(2, {QDate(2026, 12, 1), 7, 50});
    TForm_vendedor w(f.db);
    w.show();

    // With no answers queued, the recorder answers the question with no, and the deletion is
    // cancelled.
    QTest::mouseClick(w.btn_excluir, Qt::LeftButton);
    QCOMPARE(f.recorder.messages.first().text, QStringLiteral("Deseja Excluir o Vendedor e suas Cartelas?"));
    QCOMPARE(f.recorder.messages.first().caption, QStringLiteral("Exclusão de Vendedor"));
    // The question defaults to no, so pressing Enter on it does not delete.
    QVERIFY(!f.recorder.messages.first().defaultYes);
    QCOMPARE(f.recorder.texts().last(), QStringLiteral("Processo Cancelado!"));
    QCOMPARE(f.deliveriesRows().size(), 6);

    f.recorder.messages.clear();
    // One queued yes answers the next question.
    f.recorder.answers = {true};
    QTest::mouseClick(w.btn_excluir, Qt::LeftButton);
    QCOMPARE(f.recorder.texts().last(), QStringLiteral("Dados excluídos com Sucesso!"));
    // Deleting seller 1 removes the seller and the five deliveries; BIA's one remains and the
    // window moves to her.
    QCOMPARE(f.sellersRows(), QStringList{QStringLiteral("2|BIA|||||")});
    QCOMPARE(f.deliveriesRows().size(), 1);
    QCOMPARE(w.dbnome->text(), QStringLiteral("BIA"));
    QCOMPARE(w.shownDeliveries().size(), 1);
}

void TestSellerWindows::locate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    // A code typed in the box goes to that seller, shown padded as "007".
    QTest::newRow("code") << "7"
                          << "007" << QStringList{};
    // An unknown code leaves the window on the seller it was on and raises no message.
    QTest::newRow("unknown code") << "8"
                                  << "001" << QStringList{};
    // "ma" matches both MARIA (12) and MARCOS (13); the window goes to 012, not to MARCOS, who
    // would come first alphabetically.
    QTest::newRow("name") << "ma"
                          << "012" << QStringList{};
    // Only an unknown name raises "Vendedor não encontrado", and the window stays on seller 001.
    QTest::newRow("unknown name") << "zé"
                                  << "001" << QStringList{QStringLiteral("Vendedor não encontrado")};
}

void TestSellerWindows::locate()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    Fixture f;
    f.seller(1, QStringLiteral("ANA"));
    f.seller(7, QStringLiteral("JOÃO D'ÁVILA"));
    f.seller(12, QStringLiteral("MARIA"));
    f.seller(13, QStringLiteral("MARCOS"));
    TForm_vendedor w(f.db);
    w.show();
    // The queued text becomes the answer of the input box that "Localizar" opens.
    f.typed = {typed};
    QTest::mouseClick(w.btn_localizar, Qt::LeftButton);
    QCOMPARE(w.dbcod->text(), shown);
    QCOMPARE(f.recorder.texts(), messages);
}

void TestSellerWindows::printMenu()
{
    Fixture f;
    f.seller(7, QStringLiteral("JOÃO D'ÁVILA"));
    f.seller(3, QStringLiteral("ANA"));
    // 50 cards at 0,50 for seller 7 and 10 cards at 1,00 for seller 3.
    f.store.addDelivery(7, {QDate(2026, 12, 1), 50, 50});
    f.store.addDelivery(3, {QDate(2026, 12, 1), 10, 100});
    TForm_vendedor w(f.db);
    w.show();
    // The print menu holds exactly these three actions, in this order.
    QCOMPARE(w.printMenu()->actions(),
             (QList<QAction*>{w.Imprimir_atual, w.Imprimir_todos, w.Imprimir_lista}));
    QCOMPARE(w.Imprimir_atual->text(), QStringLiteral("Imprimir Entregas ao Vendedor Atual"));
    // Each action sends one report to the preview hook, in the order triggered.
    w.Imprimir_atual->trigger();
    w.Imprimir_todos->trigger();
    w.Imprimir_lista->trigger();
    QCOMPARE(f.previews.size(), 3);
    QCOMPARE(f.previews.at(0).title, QStringLiteral("RELATÓRIO DE ENTREGA DE CARTELAS"));
    // The window opens on seller 3, the lowest code, so the current seller's report shows 10 ×
    // 1,00 = R$ 10,00.
    QCOMPARE(f.previews.at(0).pages.first().itemsNamed(QStringLiteral("QRExprCommission")).first()->text,
             QStringLiteral("R$ 10,00"));
    // The report for all sellers adds both: 50 × 0,50 + 10 × 1,00 = R$ 35,00.
    QCOMPARE(f.previews.at(1).pages.first().itemsNamed(QStringLiteral("QRExprCommission")).first()->text,
             QStringLiteral("R$ 35,00"));
    QCOMPARE(f.previews.at(2).title, QStringLiteral("RELATÓRIO DE VENDEDORES"));
    QStringList names;
    for (const auto* item : f.previews.at(2).pages.first().itemsNamed(QStringLiteral("QRDBText2")))
        names << item->text;
    // The sellers' list prints ANA before JOÃO D'ÁVILA, by name, although seller 7 was saved
    // first.
    QCOMPARE(names, (QStringList{QStringLiteral("ANA"), QStringLiteral("JOÃO D'ÁVILA")}));
}

void TestSellerWindows::writeOffNamesInPortugueseOrder_data()
{
    QTest::addColumn<QLocale>("machine");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
}

// The names of the write-off list stand in Portuguese alphabetical order, an accented
// initial with its plain letter, whatever language the machine is set to.
void TestSellerWindows::writeOffNamesInPortugueseOrder()
{
    QFETCH(QLocale, machine);
    // The default locale is set to the machine's language for this row, and the guard puts back
    // the system locale even when a check fails.
    QLocale::setDefault(machine);
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    Fixture f;
    f.seller(1, QStringLiteral("ZULMIRA"));
    f.seller(2, QStringLiteral("ÉRICA"));
    f.seller(3, QStringLiteral("BRUNO"));
    f.seller(4, QStringLiteral("ÁLVARO"));
    f.seller(5, QStringLiteral("ANA"));
    TForm_baixa w(f.db);
    w.show();
    // Index 1 of ComboBox1 switches to choosing by name; activated is emitted by hand because
    // setCurrentIndex alone does not emit it.
    w.ComboBox1->setCurrentIndex(1);
    w.ComboBox1->activated(1);
    QStringList names;
    for (int i = 0; i < w.CMB_NomeVend->count(); ++i)
        names << w.CMB_NomeVend->itemText(i);
    QCOMPARE(names,
             (QStringList{QStringLiteral("ÁLVARO"), QStringLiteral("ANA"), QStringLiteral("BRUNO"),
                          QStringLiteral("ÉRICA"), QStringLiteral("Todos"), QStringLiteral("ZULMIRA")}));
}

void TestSellerWindows::writeOffListByNameAndBalance()
{
    Fixture f;
    f.seller(7, QStringLiteral("JOÃO D'ÁVILA"));
    f.seller(3, QStringLiteral("ANA"));
    const qint64 item = f.store.addDelivery(7, {QDate(2026, 12, 1), 50, 50});
    f.store.addDelivery(3, {QDate(2026, 12, 1), 10, 100});
    TForm_baixa w(f.db);
    w.show();
    // Choosing by code shows the code box Edit6 and hides the name list; choosing by name swaps
    // them.
    QVERIFY(w.Edit6->isVisible());
    QVERIFY(!w.CMB_NomeVend->isVisible());
    w.ComboBox1->setCurrentIndex(1);
    w.ComboBox1->activated(1);
    QVERIFY(!w.Edit6->isVisible());
    QVERIFY(w.CMB_NomeVend->isVisible());
    QStringList names;
    for (int i = 0; i < w.CMB_NomeVend->count(); ++i)
        names << w.CMB_NomeVend->itemText(i);
    QCOMPARE(names,
             (QStringList{QStringLiteral("ANA"), QStringLiteral("JOÃO D'ÁVILA"), QStringLiteral("Todos")}));
    // Index 1 is JOÃO D'ÁVILA, who has one delivery with nothing sold yet, so nothing is owed.
    w.CMB_NomeVend->setCurrentIndex(1);
    w.CMB_NomeVend->activated(1);
    QCOMPARE(w.Label35->text(), QStringLiteral("JOÃO D'ÁVILA"));
    QCOMPARE(w.DBGrid1->rowCount(), 1);
    QCOMPARE(w.Lbl_soma2->text(), QStringLiteral("0,00"));

    // The write-off of 42 of the 50 cards, 15,00 of the 21,00 paid.
    QStringList proposed;
    // Checks what the dialog shows first: the delivered count, read-only, the delivery date, and
    // today as the proposed return date.
    w.apoioShown = [&](TForm_BaixaTelaApoio& apoio) {
        QCOMPARE(apoio.Rx_TOTAL_ENT->text(), QStringLiteral("50"));
        QVERIFY(!apoio.Rx_TOTAL_ENT->isEnabled());
        QCOMPARE(apoio.Data_entrega->text(), QStringLiteral("01/12/26"));
        QCOMPARE(apoio.Data_devolucao->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
        apoio.Rx_qut->setFocus();
        apoio.Rx_qut->setText(QStringLiteral("42"));
        // Rx_qutExit is called as if the focus left the sold box; it proposes the commission as
        // sold × rate: 42 × 0,50 = 21,00.
        apoio.Rx_qutExit();
        proposed << apoio.C_comissao->text();
        apoio.C_comissao->setText(QStringLiteral("15,00"));
        apoio.Data_pagto->setText(QStringLiteral("11/12/26"));
        QTest::mouseClick(apoio.Btn_confirma, Qt::LeftButton);
    };
    w.DBGrid1->selectRow(0);
    // Opening the dialog from the selected row runs the callback above while the dialog is open.
    w.DBGrid1DblClick();
    QCOMPARE(proposed, QStringList{QStringLiteral("21,00")});
    QCOMPARE(f.recorder.texts(), QStringList{QStringLiteral("Dados da Baixa Gravados com Sucesso!")});
    // The balance owed is commission due minus commission paid: 21,00 − 15,00 = 6,00.
    QCOMPARE(w.Lbl_soma2->text(), QStringLiteral("6,00"));
    const auto d = f.store.delivery(item);
    QCOMPARE(d->totalVend.value_or(-1), 42);
    // Returned cards are delivered minus sold: 50 − 42 = 8.
    QCOMPARE(d->devolucao.value_or(-1), 8);
    QCOMPARE(d->totalComiss, Cents(2100));
    QCOMPARE(d->dataPagComis, QDate(2026, 12, 11));
    // Column 11 of the grid is the row's own balance.
    QCOMPARE(w.DBGrid1->item(0, 11)->text(), QStringLiteral("6,00"));

    w.CMB_NomeVend->setCurrentIndex(2);
    w.CMB_NomeVend->activated(2);
    QCOMPARE(w.Label35->text(), QStringLiteral("Todos os Vendedores"));
    QCOMPARE(w.DBGrid1->rowCount(), 2);
    QCOMPARE(w.Lbl_soma2->text(), QStringLiteral("6,00"));
}

void TestSellerWindows::writeOffListByCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("code") << "7"
                          << "JOÃO D'ÁVILA" << 2 << QStringList{};
    // Leading zeros in the typed code find the same seller as "7".
    QTest::newRow("code with zeros") << "007"
                                     << "JOÃO D'ÁVILA" << 2 << QStringList{};
    // A seller who exists but has no deliveries gives a heading and an empty list, with no
    // message.
    QTest::newRow("seller without deliveries") << "3"
                                               << "ANA" << 0 << QStringList{};
    QTest::newRow("unknown seller") << "99"
                                    << "" << 0 << QStringList{QStringLiteral("Vendedor não cadastrado")};
    // A code that is not a number is refused in words and nothing is listed.
    QTest::newRow("not a number") << "7'--"
                                  << "" << 0
                                  << QStringList{QStringLiteral(
                                         "O código \"7'--\" não é um número: informe o código do vendedor.")};
}

void TestSellerWindows::writeOffListByCode()
{
    QFETCH(QString, typed);
    QFETCH(QString, heading);
    QFETCH(int, rows);
    QFETCH(QStringList, messages);
    Fixture f;
    f.seller(7, QStringLiteral("JOÃO D'ÁVILA"));
    f.seller(3, QStringLiteral("ANA"));
    const qint64 item = f.store.addDelivery(7, {QDate(2026, 12, 1), 50, 50});
    f.store.addDelivery(7, {QDate(2026, 12, 2), 10, 100});
    // 42 of the 50 cards sold and 15,00 paid on the first delivery; with 0,50 per card that leaves
    // 6,00 owed.
    f.store.writeOff(item, {42, QDate(), QDate(), 1500});
    TForm_baixa w(f.db);
    w.show();
    // Return in the code box runs the lookup, as the "Consultar" button would.
    QTest::keyClicks(w.Edit6, typed);
    QTest::keyClick(w.Edit6, Qt::Key_Return);
    QCOMPARE(w.Label35->text(), heading);
    QCOMPARE(w.DBGrid1->rowCount(), rows);
    // Seller 7's second delivery has nothing sold, so whenever rows are listed the balance is 6,00
    // from the first one.
    QCOMPARE(w.Lbl_soma2->text(), rows ? QStringLiteral("6,00") : QStringLiteral("0,00"));
    QCOMPARE(f.recorder.texts(), messages);
}

void TestSellerWindows::writeOffMoreThanDeliveredIsRefused()
{
    Fixture f;
    f.seller(7, QStringLiteral("JOÃO D'ÁVILA"));
    f.store.addDelivery(7, {QDate(2026, 12, 1), 50, 50});
    const QStringList before = f.deliveriesRows();
    TForm_baixa w(f.db);
    w.show();
    w.Edit6->setText(QStringLiteral("7"));
    w.Button3Click();
    w.apoioShown = [&](TForm_BaixaTelaApoio& apoio) {
        // Each bad quantity must be refused with the dialog left open: 51 is more than the 50
        // delivered, and "4a" is not a whole number.
        for (const QString& sold : {QStringLiteral("51"), QStringLiteral("4a")}) {
            apoio.Rx_qut->setText(sold);
            QTest::mouseClick(apoio.Btn_confirma, Qt::LeftButton);
            QVERIFY(apoio.isVisible());
        }
        // After both refusals the dialog is rejected, so the delivery must match the rows read
        // before.
        apoio.reject();
    };
    w.DBGrid1->selectRow(0);
    w.DBGrid1DblClick();
    QCOMPARE(
        f.recorder.texts(),
        (QStringList{QStringLiteral("O vendedor não pode ter vendido 51 cartelas: recebeu 50 nesta entrega."),
                     QStringLiteral("A quantidade vendida \"4a\" não é um número inteiro de cartelas.")}));
    QCOMPARE(f.deliveriesRows(), before);
}

void TestSellerWindows::salesReportFromTheList()
{
    Fixture f;
    f.seller(7, QStringLiteral("JOÃO D'ÁVILA"));
    f.seller(3, QStringLiteral("ANA"));
    const qint64 item = f.store.addDelivery(7, {QDate(2026, 12, 1), 50, 50});
    f.store.addDelivery(3, {QDate(2026, 12, 1), 10, 100});
    f.store.writeOff(item, {42, QDate(), QDate(), 1500});
    // The event's title is changed in the identifica table so the report heading can be checked
    // against it.
    f.db.exec(QStringLiteral("identifica.DB"), QStringLiteral("UPDATE identifica SET TITULO = ?"),
              {QStringLiteral("BINGO D'ÁGUA")});
    TForm_baixa w(f.db);
    w.show();
    w.Edit6->setText(QStringLiteral("7"));
    w.Button3Click();
    // The row selected in the code view makes the first print cover seller 7 alone.
    w.DBGrid1->selectRow(0);
    QTest::mouseClick(w.BitBtn17, Qt::LeftButton);
    w.ComboBox1->setCurrentIndex(1);
    w.ComboBox1->activated(1);
    w.CMB_NomeVend->setCurrentIndex(w.CMB_NomeVend->findText(QStringLiteral("Todos")));
    w.CMB_NomeVend->activated(w.CMB_NomeVend->currentIndex());
    QTest::mouseClick(w.BitBtn17, Qt::LeftButton);
    QCOMPARE(f.previews.size(), 2);
    const auto owed = [](const report::PreparedReport& r) {
        return r.pages.first().itemsNamed(QStringLiteral("QRExprOwed")).first()->text;
    };
    QCOMPARE(f.previews.at(0).title, QStringLiteral("RELATÓRIO GERAL DE VENDAS DE CARTELAS"));
    QCOMPARE(f.previews.at(0).pages.first().itemsNamed(QStringLiteral("QRDBTitulo")).first()->text,
             QStringLiteral("BINGO D'ÁGUA"));
    QCOMPARE(owed(f.previews.at(0)), QStringLiteral("6,00"));
    // One seller name on the first report and both on the second, with the same 6,00 owed, since
    // ANA's delivery has nothing sold.
    QCOMPARE(f.previews.at(0).pages.first().itemsNamed(QStringLiteral("QRDBNome")).size(), 1);
    QCOMPARE(f.previews.at(1).pages.first().itemsNamed(QStringLiteral("QRDBNome")).size(), 2);
    QCOMPARE(owed(f.previews.at(1)), QStringLiteral("6,00"));
}

// "&Imprimir" pressed right after "&Consultar", no delivery clicked: the report of the
// seller listed, never a report of zero totals; with no delivery listed, a message.
void TestSellerWindows::salesReportRightAfterConsulting_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("sellersPrinted");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("seller with a delivery") << "7" << 1 << QStringList{};
    QTest::newRow("seller without deliveries")
        << "3" << 0
        << QStringList{QStringLiteral("Nenhuma entrega escolhida. Consulte o vendedor e escolha na lista uma "
                                      "entrega dele para imprimir o relatório de vendas.")};
    // An unknown code gives the lookup's own message and then the print's message about no
    // delivery chosen.
    QTest::newRow("unknown seller") << "99" << 0
                                    << QStringList{
                                           QStringLiteral("Vendedor não cadastrado"),
                                           QStringLiteral("Nenhuma entrega escolhida. Consulte o "
                                                          "vendedor e escolha na lista uma entrega "
                                                          "dele para imprimir o relatório de vendas.")};
}

void TestSellerWindows::salesReportRightAfterConsulting()
{
    QFETCH(QString, code);
    QFETCH(int, sellersPrinted);
    QFETCH(QStringList, messages);
    Fixture f;
    f.seller(7, QStringLiteral("JOÃO D'ÁVILA"));
    f.seller(3, QStringLiteral("ANA"));
    const qint64 item = f.store.addDelivery(7, {QDate(2026, 12, 1), 50, 50});
    f.store.writeOff(item, {42, QDate(), QDate(), 1500});
    TForm_baixa w(f.db);
    w.show();
    QTest::keyClicks(w.Edit6, code);
    // Clicking Button3 consults; BitBtn17 then prints with no row clicked in the grid.
    QTest::mouseClick(w.Button3, Qt::LeftButton);
    QTest::mouseClick(w.BitBtn17, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(), messages);
    // A report reaches the preview only for a seller with a listed delivery.
    QCOMPARE(f.previews.size(), sellersPrinted ? 1 : 0);
    if (!sellersPrinted)
        return;
    const report::PreparedPage& page = f.previews.first().pages.first();
    QCOMPARE(page.itemsNamed(QStringLiteral("QRDBNome")).size(), sellersPrinted);
    // The owed value is the 6,00 left after 15,00 paid of the 21,00 due.
    QCOMPARE(page.itemsNamed(QStringLiteral("QRExprOwed")).first()->text, QStringLiteral("6,00"));
}

// "ALTERAR" brings the delivery's own date into the date box, so that changing the
// quantity keeps the delivery on its day.
void TestSellerWindows::alterKeepsTheDeliveryDate()
{
    Fixture f;
    f.seller(1, QStringLiteral("ANA"));
    f.store.addDelivery(1, {QDate(2026, 12, 1), 50, 50});
    TForm_vendedor w(f.db);
    w.show();
    w.DBGrid2->selectRow(0);
    w.ALTERAR1->trigger();
    // The box shows the delivery's stored date, not today's, after ALTERAR.
    QCOMPARE(w.DateEdit1->text(), QStringLiteral("01/12/26"));
    w.QUANT->clear();
    QTest::keyClicks(w.QUANT, QStringLiteral("60"));
    // Only the quantity is changed, so the rewrite must keep the row's 1 December date.
    QTest::mouseClick(w.BTN_INCLUIRCART, Qt::LeftButton);
    QCOMPARE(w.shownDeliveries().size(), 1);
    QCOMPARE(w.shownDeliveries().first().totalCart, 60);
    QCOMPARE(w.shownDeliveries().first().dataEntrega, QDate(2026, 12, 1));
}

// The seller's code and the delivery's date and count stand on silver, read-only, in black.
void TestSellerWindows::readOnlyFieldsAreLegible()
{
    Fixture f;
    f.seller(1, QStringLiteral("ANA"));
    const qint64 item = f.store.addDelivery(1, {QDate(2026, 12, 1), 50, 50});
    TForm_vendedor sellers(f.db);
    sellers.show();
    QCOMPARE(sellers.dbcod->text(), QStringLiteral("001"));
    // keepPicture saves a picture of the window under the given name and must succeed.
    QVERIFY(testsupport::keepPicture(sellers, QStringLiteral("vendedor")));
    // The support dialog is built directly on the stored delivery, with an empty lambda as its
    // third argument.
    TForm_BaixaTelaApoio writeOff(f.store, *f.store.delivery(item), [] {});
    writeOff.show();
    QCOMPARE(writeOff.Data_entrega->text(), QStringLiteral("01/12/26"));
    QVERIFY(testsupport::keepPicture(writeOff, QStringLiteral("baixa_apoio")));
    for (QLineEdit* field :
         std::initializer_list<QLineEdit*>{sellers.dbcod, writeOff.Data_entrega, writeOff.Rx_TOTAL_ENT}) {
        // Each field must be read-only or disabled, so the user cannot type into it.
        QVERIFY2(field->isReadOnly() || !field->isEnabled(), qPrintable(field->objectName()));
        // Below 60 of 255 grey means the field's text is near black and stands out on the silver
        // background.
        QVERIFY2(darkestGray(field) < 60, qPrintable(field->objectName()));
    }
}

// Creates the application the widgets need and runs each private slot as a test.
QTEST_MAIN(TestSellerWindows)
#include "tst_sellerwindows.moc"
