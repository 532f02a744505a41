/*
 * Tests the label-printing window TForm_etiquetas against a fresh program folder. Each test builds
 * a Fixture, which writes a 20-card table, catches prepared reports instead of showing them and
 * clears the two label settings; open() then builds and shows the window over that database. Tests
 * drive widgets with QTest clicks and keystrokes, or call slots directly. They check the captured
 * previews, the recorded message texts, the DimEtiq.db rows read back through the outside sqlite
 * runner, and the stored settings. The fixture's destructor clears every hook a test may install,
 * so none carries over to the next test.
 */
#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "data/database.h"
#include "platform/settings.h"
#include "report/preview.h"
#include "sales/labels/Unt_Form_etiq.h"
#include "sqlitereader.h"
#include "testsupport.h"

#include <QMenu>
#include <QTest>

using namespace sales::labels;

namespace {

// Runs sql on file through the outside sqlite runner and returns its trimmed output, or "<erro>"
// followed by stderr on a nonzero exit. A successful UPDATE prints nothing, so callers compare
// with an empty QString to confirm the edit ran.
QString sqlValue(const QString& file, const QString& sql)
{
    const testsupport::SqliteRun run = testsupport::runSqlite(file, sql);
    if (run.exitCode != 0)
        return QStringLiteral("<erro>") + QString::fromUtf8(run.err);
    return QString::fromUtf8(run.out).trimmed();
}

// An installed program folder (the default event) with 20 cards of 75x20, 15 prepared,
// the window over it, message boxes recorded and reports caught before the preview.
struct Fixture
{
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder recorder;
    data::Database db{QStringLiteral("BingoQz")};
    // Every report the window would have previewed lands here; an empty list means printing
    // stopped before the preview.
    QList<report::PreparedReport> previews;
    // Held by pointer so the destructor can destroy the window before it clears the hooks.
    std::unique_ptr<TForm_etiquetas> window;

    Fixture()
    {
        db.setFolder(folder.path());
        const common::CardModel& model = common::CardModel::byNumbers(20);
        db.createTable(common::cardtable::definition(model));
        // Cards 1 to 20 get a bar code from codBarra and the QR text "CS/T<n>"; Codigo_cab is 1
        // for cards 1–15 and a null int for 16–20.
        for (int c = 1; c <= 20; ++c)
            db.exec(model.cardTableFile(),
                    QStringLiteral(
                        "INSERT INTO cartelas (Cartela, Cod_barra, QRV, Codigo_cab) VALUES (?, ?, ?, ?)"),
                    {c, common::cardtable::codBarra(c), QStringLiteral("CS/T%1").arg(c),
                     c <= 15 ? QVariant(1) : QVariant(QMetaType(QMetaType::Int))});
        // Captures each prepared report instead of opening a preview, so tests can inspect pages,
        // rows and named items.
        report::setPreviewHandler([this](const report::PreparedReport& r) { previews.append(r); });
        platform::Settings s;
        // Removing both keys makes every test start as a first use unless it writes a value
        // itself.
        s.remove(QStringLiteral("TamArtEtiq"));
        s.remove(QStringLiteral("NomeEdiSerEtiq"));
    }
    ~Fixture()
    {
        // The window goes first, while the hooks it was opened with are still installed; the hooks
        // are reset afterwards.
        window.reset();
        report::setPreviewHandler({});
        setLabelInputSink({});
        setPictureChooser({});
    }
    TForm_etiquetas& open()
    {
        // The series "A-12" is what LBL_Serie must show; programFolder is where the window looks
        // for DimEtiq.db, LeiaEtiqueta.rtf and bare picture names.
        LabelContext context;
        context.eventDatabase = &db;
        context.cardTableFile = QStringLiteral("cartelas.DB");
        context.serie = QStringLiteral("A-12");
        context.programFolder = folder.path();
        window = std::make_unique<TForm_etiquetas>(context);
        window->show();
        return *window;
    }
    // The column text is spliced into the SQL, so callers may pass expressions such as "Altura ||
    // '|' || NumCol" or "*". tamArt selects the sheet row.
    QString sheetValue(const QString& column, int tamArt)
    {
        return sqlValue(folder.file(QStringLiteral("DimEtiq.db")),
                        QStringLiteral("SELECT %1 FROM DimEtiq WHERE TamArt = %2").arg(column).arg(tamArt));
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is emitted by hand to reach the window's handler.
    void choose(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        box->activated(index);
    }
};

} // namespace

class TestEtiquetas : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstUseShowsSmallAndStoresZero();
    void laterUsesKeepTheChosenSize();
    void printsTheRangeAfterUsedPositions();
    void badRangePrintsNothing_data();
    void badRangePrintsNothing();
    void damagedSheetPrintsNothing_data();
    void damagedSheetPrintsNothing();
    void editorSavesTheSheet();
    void editorRefusesBadLengths_data();
    void editorRefusesBadLengths();
    void editorCancelAsks();
    void backgroundPicture();
    void unreadableBackgroundIsLeftOut();
    void bareBackgroundNameInProgramFolder();
    void seriesCaption();
    void guidance();
};

// With no stored size the window opens on index 0 (4 columns, width 137) and writes the default
// caption "Série". Choosing index 2 gives 2 columns and width 165, yet closing still stores 0 for
// this first use.
void TestEtiquetas::firstUseShowsSmallAndStoresZero()
{
    Fixture f;
    TForm_etiquetas& w = f.open();
    QCOMPARE(w.windowTitle(), QStringLiteral("Valtremonia 6.0 - Etiquetas"));
    QCOMPARE(w.CMB_ESTILO->currentText(), QStringLiteral("QRCode Pequeno"));
    QCOMPARE(w.LBL_NumCol->text(), QStringLiteral("4"));
    QCOMPARE(w.LarguraConteudoEtiqueta, 137);
    QCOMPARE(w.LBL_NomeSerie->text(), QStringLiteral("Série"));
    QCOMPARE(w.LBL_Serie->text(), QStringLiteral("A-12"));
    QVERIFY(w.RDB_ImgFNormal->isChecked());
    QCOMPARE(platform::Settings().readString(QStringLiteral("NomeEdiSerEtiq")), QStringLiteral("Série"));
    f.choose(w.CMB_ESTILO, 2);
    QCOMPARE(w.LBL_NumCol->text(), QStringLiteral("2"));
    QCOMPARE(w.LarguraConteudoEtiqueta, 165);
    w.close();
    QCOMPARE(platform::Settings().readInteger(QStringLiteral("TamArtEtiq"), -1), 0);
}

// With size 1 already stored the window opens on index 1 (3 columns), and closing after choosing
// index 2 stores 2.
void TestEtiquetas::laterUsesKeepTheChosenSize()
{
    Fixture f;
    platform::Settings().writeInteger(QStringLiteral("TamArtEtiq"), 1);
    TForm_etiquetas& w = f.open();
    QCOMPARE(w.CMB_ESTILO->currentIndex(), 1);
    QCOMPARE(w.LBL_NumCol->text(), QStringLiteral("3"));
    f.choose(w.CMB_ESTILO, 2);
    w.close();
    QCOMPARE(platform::Settings().readInteger(QStringLiteral("TamArtEtiq"), -1), 2);
}

void TestEtiquetas::printsTheRangeAfterUsedPositions()
{
    Fixture f;
    TForm_etiquetas& w = f.open();
    w.Edit_De->setText(QStringLiteral("1"));
    w.Edit_Ate->setText(QStringLiteral("10"));
    w.Edit_Pos->setText(QStringLiteral("3"));
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QCOMPARE(f.previews.size(), 1);
    // 3 skipped positions plus cards 1 to 10 give 3 + 10 = 13 rows on the first page.
    QCOMPARE(f.previews.first().pages.first().rows.size(), 13);
    QStringList codes;
    // Only non-empty QR texts are collected, so blank positions on the page are not counted.
    for (const auto* item : f.previews.first().pages.first().itemsNamed(QStringLiteral("QRDB_QRCODE")))
        if (!item->text.isEmpty())
            codes << item->text;
    QCOMPARE(codes.size(), 10);
    QCOMPARE(codes.first(), QStringLiteral("CS/T1"));
    QCOMPARE(codes.last(), QStringLiteral("CS/T10"));
    QVERIFY(f.recorder.texts().isEmpty());
    // No message was shown, and the progress gauge is hidden again once printing ends.
    QVERIFY(!w.Gauge1->isVisible());
}

// Each row has one bad field: a quoted text in the start box, a range whose end is below its
// start, "1O" with a letter O in place of zero, or a negative count of used positions.
void TestEtiquetas::badRangePrintsNothing_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("skipped");
    QTest::newRow("quote") << "0'or'1'='1"
                           << "10"
                           << "0";
    QTest::newRow("reversed") << "10"
                              << "1"
                              << "0";
    QTest::newRow("letters") << "1"
                             << "1O"
                             << "0";
    QTest::newRow("used positions") << "1"
                                    << "10"
                                    << "-2";
}

void TestEtiquetas::badRangePrintsNothing()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, skipped);
    Fixture f;
    TForm_etiquetas& w = f.open();
    w.Edit_De->setText(from);
    w.Edit_Ate->setText(to);
    w.Edit_Pos->setText(skipped);
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QVERIFY(f.previews.isEmpty());
    // Each bad input gives exactly one message and no preview.
    QCOMPARE(f.recorder.texts().size(), 1);
}

// A label-sheet row that its labels cannot be laid out on (edited outside the window, or
// a damaged table) is refused at printing with the sheet named; nothing is previewed.
void TestEtiquetas::damagedSheetPrintsNothing_data()
{
    // Rows are keyed by TamArt = style index + 1, so row 1 is the "QRCode Pequeno" sheet named in
    // the expected message. Margins of 150 + 60 mm take the whole 210 mm A4 width, and 300 mm
    // exceeds the 272 mm between the top and bottom margins.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no height") << "UPDATE DimEtiq SET Altura = NULL WHERE TamArt = 1"
                               << "Informe a altura da etiqueta em milímetros (maior que zero).";
    QTest::newRow("no columns") << "UPDATE DimEtiq SET NumCol = 0 WHERE TamArt = 1"
                                << "O número de colunas da folha de etiquetas deve ser 2, 3, 4 ou 5.";
    QTest::newRow("margins past the sheet")
        << "UPDATE DimEtiq SET MargPagEsq = 150, MargPagDir = 60 WHERE TamArt = 1"
        << "As margens e o espaçamento não deixam lugar para 4 colunas de etiquetas na folha A4 (210 mm "
           "de largura).";
    QTest::newRow("taller than the sheet")
        << "UPDATE DimEtiq SET Altura = 300 WHERE TamArt = 1"
        << "A etiqueta de 300 mm de altura não cabe na folha A4 entre as margens superior e inferior "
           "(272 mm).";
}

void TestEtiquetas::damagedSheetPrintsNothing()
{
    QFETCH(QString, sql);
    QFETCH(QString, reason);
    Fixture f;
    // ensure writes the default sheet rows, and the file is closed in db before the outside sqlite
    // run edits it; the window opened afterwards reads the changed row.
    LabelSheetStore(f.db).ensure();
    f.db.closeFile(QStringLiteral("DimEtiq.db"));
    QCOMPARE(sqlValue(f.folder.file(QStringLiteral("DimEtiq.db")), sql), QString());
    TForm_etiquetas& w = f.open();
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QVERIFY(f.previews.isEmpty());
    QCOMPARE(f.recorder.texts(),
             QStringList{QStringLiteral("A folha de etiquetas \"QRCode Pequeno\" não pode ser usada:\n") +
                         reason + QStringLiteral("\n\nCorrija-a em \"Editar...\".")});
}

// Button1 opens the editor with saving disabled until a field changes. Lengths are shown with a
// comma decimal ("25,4") and stored with a dot ("30.5"). DBCMB_NumCol index 1 stores 3 columns.
void TestEtiquetas::editorSavesTheSheet()
{
    Fixture f;
    TForm_etiquetas& w = f.open();
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QVERIFY(w.Panel_editar->isVisible());
    QVERIFY(!w.BTN_SALVAR->isEnabled());
    QCOMPARE(w.DBED_Altura->text(), QStringLiteral("25,4"));
    w.DBED_Altura->selectAll();
    QTest::keyClicks(w.DBED_Altura, QStringLiteral("30,5"));
    QVERIFY(w.BTN_SALVAR->isEnabled());
    QVERIFY(w.btn_cancelar->isEnabled());
    f.choose(w.DBCMB_NumCol, 1);
    QTest::mouseClick(w.BTN_SALVAR, Qt::LeftButton);
    QVERIFY(!w.BTN_SALVAR->isEnabled());
    // Concatenating both columns reads height and column count in one query, "30.5|3".
    QCOMPARE(f.sheetValue(QStringLiteral("Altura || '|' || NumCol"), 1), QStringLiteral("30.5|3"));
    QCOMPARE(w.LBL_Altura->text(), QStringLiteral("30,5"));
    QCOMPARE(w.LBL_NumCol->text(), QStringLiteral("3"));
    // The other sizes keep their sheets.
    QCOMPARE(f.sheetValue(QStringLiteral("NumCol"), 2), QStringLiteral("3"));
    QCOMPARE(f.sheetValue(QStringLiteral("NumCol"), 3), QStringLiteral("2"));
}

// Each entry must be refused: a unit suffix, nan, inf and a negative number.
void TestEtiquetas::editorRefusesBadLengths_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("with its unit") << "5mm";
    QTest::newRow("not a number") << "nan";
    QTest::newRow("infinite") << "inf";
    QTest::newRow("negative") << "-5";
}

void TestEtiquetas::editorRefusesBadLengths()
{
    QFETCH(QString, typed);
    Fixture f;
    TForm_etiquetas& w = f.open();
    const QString before = f.sheetValue(QStringLiteral("*"), 1);
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    w.DBED_Esq->selectAll();
    QTest::keyClicks(w.DBED_Esq, typed);
    QTest::mouseClick(w.BTN_SALVAR, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(),
             QStringList{
                 QStringLiteral("\"%1\" não é uma medida válida em milímetros (exemplo: 12,5).").arg(typed)});
    // SELECT * before and after shows that no column of row 1 changed; saving stays enabled so the
    // value can be corrected.
    QCOMPARE(f.sheetValue(QStringLiteral("*"), 1), before);
    QVERIFY(w.BTN_SALVAR->isEnabled());
}

// Cancelling after an edit asks, with "no" as the default. With no answer queued the panel stays
// open; with a yes it closes and the field returns to the stored 13,0.
void TestEtiquetas::editorCancelAsks()
{
    Fixture f;
    TForm_etiquetas& w = f.open();
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    w.DBED_Sup->selectAll();
    QTest::keyClicks(w.DBED_Sup, QStringLiteral("20"));
    QTest::mouseClick(w.btn_cancelar, Qt::LeftButton);
    QCOMPARE(f.recorder.texts(), QStringList{QStringLiteral("Deseja cancelar a Edição?")});
    QVERIFY(!f.recorder.messages.first().defaultYes);
    QVERIFY(w.Panel_editar->isVisible());
    f.recorder.answers = {true};
    QTest::mouseClick(w.btn_cancelar, Qt::LeftButton);
    QVERIFY(!w.Panel_editar->isVisible());
    QCOMPARE(w.DBED_Sup->text(), QStringLiteral("13,0"));
    QCOMPARE(f.sheetValue(QStringLiteral("MargPagSup"), 1), QStringLiteral("13.0"));
    // Closing the panel without changes asks nothing.
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    QTest::mouseClick(w.Image57, Qt::LeftButton);
    QVERIFY(!w.Panel_editar->isVisible());
    // Closing with Image57 after no change asks nothing, so the count stays at the two earlier
    // questions.
    QCOMPARE(f.recorder.texts().size(), 2);
}

// The chosen path contains a space and an apostrophe. Image54 asks the chooser hook, fills the
// path box, shows the sample and writes ImgMarcD to row 1 at once.
void TestEtiquetas::backgroundPicture()
{
    Fixture f;
    const QString jpg = f.folder.file(QStringLiteral("fundo d'água.jpg"));
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    QVERIFY(picture.save(jpg, "JPG"));
    TForm_etiquetas& w = f.open();
    setPictureChooser([jpg](QWidget*) { return jpg; });
    QTest::mouseClick(w.Image54, Qt::LeftButton);
    QCOMPARE(w.ed_imgFundo->text(), jpg);
    QVERIFY(!w.IMG_amostraFundo->pixmap().isNull());
    QCOMPARE(f.sheetValue(QStringLiteral("ImgMarcD"), 1), jpg);
    // Choosing the extended radio writes 1 to ImgNormal. The preview then carries 10 background
    // pictures, all stretched.
    QTest::mouseClick(w.RDB_ImgFExtendida, Qt::LeftButton);
    QCOMPARE(f.sheetValue(QStringLiteral("ImgNormal"), 1), QStringLiteral("1"));
    QVERIFY(!w.RDB_ImgFNormal->isChecked());
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QCOMPARE(f.previews.size(), 1);
    const auto pictures = f.previews.first().pages.first().itemsNamed(QStringLiteral("QR_imgFundo"));
    QCOMPARE(pictures.size(), 10);
    QVERIFY(pictures.first()->stretch);

    // A path to no file: the sample shows nothing and leaving the box clears it.
    w.ed_imgFundo->setText(f.folder.file(QStringLiteral("nao_existe.jpg")));
    QVERIFY(w.IMG_amostraFundo->pixmap().isNull());
    // Called directly, as if focus left the box; a path to no file is cleared from both the box
    // and ImgMarcD.
    w.ed_imgFundoExit();
    QVERIFY(w.ed_imgFundo->text().isEmpty());
    QCOMPARE(f.sheetValue(QStringLiteral("ImgMarcD"), 1), QString());
}

void TestEtiquetas::unreadableBackgroundIsLeftOut()
{
    Fixture f;
    const QString jpg = f.folder.file(QStringLiteral("fundo.jpg"));
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    QVERIFY(picture.save(jpg, "JPG"));
    TForm_etiquetas& w = f.open();
    w.ed_imgFundo->setText(jpg);
    w.ed_imgFundoExit();
    // The picture was accepted, then overwritten with bytes that are not an image before printing.
    QFile broken(jpg);
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
    broken.close();
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    // Printing shows one warning about the background, yet still previews all 10 codes without any
    // background item.
    QCOMPARE(f.recorder.texts().size(), 1);
    QVERIFY(f.recorder.texts().first().startsWith(QStringLiteral("A imagem de fundo")));
    QCOMPARE(f.previews.size(), 1);
    QVERIFY(f.previews.first().pages.first().itemsNamed(QStringLiteral("QR_imgFundo")).isEmpty());
    QCOMPARE(f.previews.first().pages.first().itemsNamed(QStringLiteral("QRDB_QRCODE")).size(), 10);
}

// The print module's copy names its label background by a bare name in its own folder,
// whatever folder the program was started from.
void TestEtiquetas::bareBackgroundNameInProgramFolder()
{
    Fixture f;
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(Qt::cyan);
    QVERIFY(picture.save(f.folder.file(QStringLiteral("ImagemEtiqueta3.jpg")), "JPG"));
    LabelSheetStore(f.db).ensure();
    f.db.closeFile(QStringLiteral("DimEtiq.db"));
    QCOMPARE(sqlValue(f.folder.file(QStringLiteral("DimEtiq.db")),
                      QStringLiteral("UPDATE DimEtiq SET ImgMarcD = 'ImagemEtiqueta3.jpg' WHERE TamArt = 1")),
             QString());
    // Moving the current folder to an unrelated temporary one means a bare name can only be found
    // in the program folder; the scope guard restores the folder even when a check returns early.
    QTemporaryDir elsewhere;
    const QString started = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(started); });

    TForm_etiquetas& w = f.open();
    QCOMPARE(w.ed_imgFundo->text(), QStringLiteral("ImagemEtiqueta3.jpg"));
    QVERIFY(!w.IMG_amostraFundo->pixmap().isNull());
    w.ed_imgFundoExit();
    QCOMPARE(f.sheetValue(QStringLiteral("ImgMarcD"), 1), QStringLiteral("ImagemEtiqueta3.jpg"));
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QVERIFY(f.recorder.texts().isEmpty());
    QCOMPARE(f.previews.size(), 1);
    QCOMPARE(f.previews.first().pages.first().itemsNamed(QStringLiteral("QR_imgFundo")).size(), 10);
}

// The input hook records caption, prompt and current value, then returns a new name of 24
// characters.
void TestEtiquetas::seriesCaption()
{
    Fixture f;
    TForm_etiquetas& w = f.open();
    QStringList asked;
    setLabelInputSink(
        [&](const QString& caption, const QString& prompt, const QString& value) -> std::optional<QString> {
            asked << caption << prompt << value;
            return QStringLiteral("Extração da Sorte Grande");
        });
    // rocarNome1 is the first action of the series menu, whose text is "Trocar Nome".
    QCOMPARE(w.seriesMenu()->actions().first()->text(), QStringLiteral("Trocar Nome"));
    w.rocarNome1->trigger();
    QCOMPARE(asked,
             (QStringList{QStringLiteral("Valtremonia 6"),
                          QStringLiteral("Digite o Nome que deseja como Série ou Ediçãou ou Extração "),
                          QStringLiteral("Série")}));
    // The full name is stored in settings, but the label and the report field QRDBText3 show only
    // its first 15 characters, "Extração da Sor".
    QCOMPARE(platform::Settings().readString(QStringLiteral("NomeEdiSerEtiq")),
             QStringLiteral("Extração da Sorte Grande"));
    QCOMPARE(w.LBL_NomeSerie->text(), QStringLiteral("Extração da Sor"));
    QTest::mouseClick(w.Button2, Qt::LeftButton);
    QCOMPARE(f.previews.first().pages.first().itemsNamed(QStringLiteral("QRDBText3")).first()->text,
             QStringLiteral("Extração da Sor"));
}

// Button3 shows LeiaEtiqueta.rtf in a panel that Image5 closes. Once the file is deleted, the same
// button gives one message that names the file.
void TestEtiquetas::guidance()
{
    Fixture f;
    TForm_etiquetas& w = f.open();
    QTest::mouseClick(w.Button3, Qt::LeftButton);
    QVERIFY(w.Panel_leia->isVisible());
    QVERIFY(w.RichEdit1->toPlainText().startsWith(QStringLiteral("ORIENTAÇÕES PARA IMPRIMIR ETIQUETAS")));
    QTest::mouseClick(w.Image5, Qt::LeftButton);
    QVERIFY(!w.Panel_leia->isVisible());
    QVERIFY(QFile::remove(f.folder.file(QStringLiteral("LeiaEtiqueta.rtf"))));
    QTest::mouseClick(w.Button3, Qt::LeftButton);
    QCOMPARE(f.recorder.texts().size(), 1);
    QVERIFY(f.recorder.texts().first().contains(QStringLiteral("LeiaEtiqueta.rtf")));
}

// QTEST_MAIN supplies main. The moc include is needed because this Q_OBJECT class is declared in
// the .cpp file.
QTEST_MAIN(TestEtiquetas)
#include "tst_etiquetas.moc"
