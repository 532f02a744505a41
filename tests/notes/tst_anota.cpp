/*
 * Tests the notes window by driving a `PdfNotes` window, a subclass of `TForm_anota` whose printer
 * is a PDF file, through keys, clicks and direct calls to its handlers. It then reads back what
 * the window left behind: the `anot` table, the text `NoteStore` loads, the clipboard, or the
 * printed PDF. The `Notes` fixture binds a database to a fresh program folder before it opens a
 * window, and queues the answers for the window's questions through its message recorder. A note
 * reaches the table only through `close()`, a click on the save image or a close query, so most
 * tests close the window before they count rows or load the stored text. Tests that lock the table
 * open a second SQLite connection that holds an exclusive transaction, and they must drop it
 * before the fixture closes the window for the last time.
 */
#include "data/database.h"
#include "report/outsidetools.h"
#include "report/richtext.h"
#include "shell/notes/noteprint.h"
#include "shell/notes/notestore.h"
#include "shell/notes/unt_anota.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace shell;

namespace {

// The notes window whose "default printer" is a PDF file with 20 mm margins (its printable
// area), so that what printing does can be read back.
class PdfNotes : public TForm_anota
{
public:
    using TForm_anota::TForm_anota;
    // The file the overridden printer writes to. Set it before a print is confirmed, because
    // `openPrinter` hands it to `QPdfWriter`.
    QString pdf;
    // The title the window passed to `openPrinter`, kept so a test can check the print job's name.
    QString jobTitle;

protected:
    // Replaces the default printer with a PDF writer on A4 portrait at 300 dpi with 20 mm margins,
    // the same layout the long-note test builds by hand. Ownership of the device passes to the
    // caller.
    std::unique_ptr<QPagedPaintDevice> openPrinter(const QString& title) override
    {
        jobTitle = title;
        auto writer = std::make_unique<QPdfWriter>(pdf);
        writer->setResolution(300);
        writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
        writer->setTitle(title);
        return writer;
    }
};

// The members are built in declaration order, so the folder and the recorder exist before the
// database, and the database exists before any window. Destruction runs in reverse, so the window
// goes before the database it reads.
struct Notes
{
    testsupport::ProgramFolder folder;
    testsupport::MessageRecorder recorder;
    data::Database db{QStringLiteral("BingoQz2")};
    std::unique_ptr<PdfNotes> window;

    Notes()
    {
        // The folder is set before `open()` so that the first window reads the table in this
        // test's own folder.
        db.setFolder(folder.path());
        open();
    }
    void open()
    {
        window = std::make_unique<PdfNotes>(db);
        window->show();
    }
    // Closes the window as the user does.
    void close()
    {
        window->close();
        // Destroys the closed window. The next `open()` builds a new one, which loads the note
        // from the table again.
        window.reset();
    }
    // Selects characters [from, to) of the note.
    void select(int from, int to)
    {
        // For example, `select(3, 7)` on "um dois três" sets the anchor at 3 and the cursor at 7,
        // which selects "dois".
        QTextCursor c = window->DB_RICH->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        window->DB_RICH->setTextCursor(c);
    }
    QTextCharFormat formatAt(int position)
    {
        QTextCursor c(window->DB_RICH->document());
        // A cursor's `charFormat` is the format of the character before its position, so `position
        // + 1` reads the character at `position`; `formatAt(0)` reads the first character.
        c.setPosition(position + 1);
        return c.charFormat();
    }
    int rows()
    {
        // Before any save the table has 0 rows; one stored note gives 1.
        QSqlQuery q = db.exec(kNotesFile, QStringLiteral("SELECT count(*) FROM anot"));
        q.next();
        return q.value(0).toInt();
    }
    void grab(const QString& name)
    {
        // When the picture cannot be kept, `QVERIFY` returns only from this helper, and the test
        // goes on after the failure is recorded.
        QVERIFY(testsupport::keepPicture(*window, QStringLiteral("cashbook-notes-%1").arg(name)));
    }
};

} // namespace

// Each private slot runs as one test; `formatsToggle_data` feeds `formatsToggle` one row per
// format.
class TestAnota : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyNoteFirstKeyAddsTheRowOnClose();
    void savingShowsTheGreyImage();
    void formatsToggle_data();
    void formatsToggle();
    void formattingSurvivesReopening();
    void rtfNoteOpensAndStaysRtf();
    void htmlNoteKeptThenStoredAsRtf();
    void formatImagesLightUnderTheMouse();
    void clipboardCarriesRichText();
    void printAsksFirst();
    void longNotePrintsOnSeveralPagesInsideThePrintableArea();
    void lockedTableKeepsTheWindowOpen();
    void unreadableNoteClosesTheWindowAndKeepsTheNote();
    void colourListShowsItsNames();
};

void TestAnota::emptyNoteFirstKeyAddsTheRowOnClose()
{
    Notes n;
    TForm_anota& f = *n.window;
    QCOMPARE(f.windowTitle(), QStringLiteral("Valtremonia [ Anotações ]"));
    QCOMPARE(f.size(), QSize(803, 483));
    QCOMPARE(f.DB_RICH->toPlainText(), QString());
    QVERIFY(!f.isEditing());
    QVERIFY(!f.img_salvar_anot->isVisible());
    QVERIFY(f.img_salvar_anot_cinza->isVisible());
    QCOMPARE(f.ColorBox1->currentText(), QStringLiteral("Fúcsia"));
    // The table starts empty, and typing must not write to it until the window closes.
    QCOMPARE(n.rows(), 0);
    QTest::keyClicks(f.DB_RICH, "Comprar bolas d'agua");
    QVERIFY(f.isEditing());
    QVERIFY(f.img_salvar_anot->isVisible());
    QVERIFY(!f.img_salvar_anot_cinza->isVisible());
    n.grab("typed");
    // Closing an edited note stores it without asking anything, so the recorder stays empty.
    n.close();
    QCOMPARE(n.rows(), 1);
    QVERIFY(n.recorder.messages.isEmpty());
    n.open();
    QCOMPARE(n.window->DB_RICH->toPlainText(), QStringLiteral("Comprar bolas d'agua"));
    QVERIFY(!n.window->isEditing());
}

void TestAnota::savingShowsTheGreyImage()
{
    Notes n;
    TForm_anota& f = *n.window;
    QTest::keyClicks(f.DB_RICH, "nota");
    // The save image stores the note without closing the window, and it stores the RTF of the
    // window's document.
    QTest::mouseClick(f.img_salvar_anot, Qt::LeftButton);
    QVERIFY(!f.isEditing());
    QVERIFY(f.img_salvar_anot_cinza->isVisible());
    QCOMPARE(n.rows(), 1);
    QCOMPARE(NoteStore(n.db).load(), report::documentToRtf(*f.DB_RICH->document()));
}

void TestAnota::formatsToggle_data()
{
    QTest::addColumn<int>("format");
    // The format is carried as an `int` and cast back to `TForm_anota::Format` in the test.
    QTest::newRow("bold") << int(TForm_anota::Format::Bold);
    QTest::newRow("underline") << int(TForm_anota::Format::Underline);
    QTest::newRow("strike-through") << int(TForm_anota::Format::StrikeOut);
}

void TestAnota::formatsToggle()
{
    // Applying a format twice to the same selection gives the text back as it was.
    QFETCH(int, format);
    Notes n;
    TForm_anota& f = *n.window;
    f.DB_RICH->setPlainText("um dois três");
    const QString before = f.DB_RICH->toHtml();
    n.select(3, 7);
    auto apply = [&] {
        switch (TForm_anota::Format(format)) {
        case TForm_anota::Format::Bold:
            f.Img_negritoClick();
            break;
        case TForm_anota::Format::Underline:
            f.img_sublinhadoClick();
            break;
        case TForm_anota::Format::StrikeOut:
            f.img_riscadoClick();
            break;
        }
    };
    apply();
    QVERIFY(f.hasFormat(TForm_anota::Format(format)));
    QVERIFY(f.isEditing());
    // Only the selection changed.
    n.select(0, 2);
    QVERIFY(!f.hasFormat(TForm_anota::Format(format)));
    n.select(3, 7);
    apply();
    QVERIFY(!f.hasFormat(TForm_anota::Format(format)));
    // Both HTML strings are parsed into fresh documents and printed again, so the comparison is
    // between the documents they describe rather than between the strings as written.
    QTextDocument a, b;
    a.setHtml(before);
    b.setHtml(f.DB_RICH->toHtml());
    QCOMPARE(b.toHtml(), a.toHtml());
}

void TestAnota::formattingSurvivesReopening()
{
    Notes n;
    {
        TForm_anota& f = *n.window;
        f.DB_RICH->setPlainText("negrito sublinhado riscado cor");
        // The words of "negrito sublinhado riscado cor" lie at [0, 7), [8, 18), [19, 26) and [27,
        // 30).
        n.select(0, 7);
        f.Img_negritoClick();
        n.select(8, 18);
        f.img_sublinhadoClick();
        n.select(19, 26);
        f.img_riscadoClick();
        n.select(27, 30);
        f.ColorBox1->setCurrentIndex(f.ColorBox1->findText("Azul"));
        // The handler is called directly after "Azul" is chosen; the colour of "cor" must come
        // back as (0, 0, 255).
        f.ColorBox1Change();
        n.grab("formats");
    }
    n.close();
    n.open();
    QCOMPARE(n.window->DB_RICH->toPlainText(), QStringLiteral("negrito sublinhado riscado cor"));
    QCOMPARE(n.formatAt(0).fontWeight(), int(QFont::Bold));
    QVERIFY(!n.formatAt(0).fontUnderline());
    QVERIFY(n.formatAt(8).fontUnderline());
    QVERIFY(n.formatAt(19).fontStrikeOut());
    QCOMPARE(n.formatAt(27).foreground().color(), QColor(0, 0, 255));
    // The bold must not spread past "negrito" into the underlined word.
    QVERIFY(n.formatAt(8).fontWeight() < QFont::Bold);
}

// A note stored as RTF (as the table holds it, from another installation) opens with its
// bold and accents; typing and closing store it as RTF again, formatting and all.
void TestAnota::rtfNoteOpensAndStaysRtf()
{
    Notes n;
    // The window loads the note when it opens, so it is closed before the stored note is replaced
    // and then opened again to read it.
    n.close();
    NoteStore(n.db).save(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\n"
                                        "{\\colortbl ;}\n\\pard {\\f0\\fs22 Voc\\'ea tem }{\\f0\\fs22\\b "
                                        "bolas}{\\f0\\fs22  para comprar}\n}"));
    n.open();
    TForm_anota& f = *n.window;
    QCOMPARE(f.DB_RICH->toPlainText(), QStringLiteral("Você tem bolas para comprar"));
    // "Você tem " has 9 characters, so position 9 is the "b" of "bolas".
    QCOMPARE(n.formatAt(9).fontWeight(), int(QFont::Bold));
    QVERIFY(n.formatAt(0).fontWeight() < QFont::Bold);
    QVERIFY(!f.isEditing());
    f.DB_RICH->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.DB_RICH, " hoje");
    QVERIFY(f.isEditing());
    n.close();

    const QString stored = NoteStore(n.db).load();
    QVERIFY2(report::isRtf(stored), qPrintable(stored.left(80)));
    QTextDocument back;
    report::rtfToDocument(stored, back);
    QCOMPARE(back.toPlainText(), QStringLiteral("Você tem bolas para comprar hoje"));
    QTextCursor bold(&back);
    // In a plain cursor, position 10 reads character 9, inside "bolas", and position 2 reads a
    // character of "Você".
    bold.setPosition(10);
    QCOMPARE(bold.charFormat().fontWeight(), int(QFont::Bold));
    QTextCursor plain(&back);
    plain.setPosition(2);
    QVERIFY(plain.charFormat().fontWeight() < QFont::Bold);
}

// A note that this window stored as HTML before opens with its formatting; the next save
// stores it as RTF, keeping that formatting.
void TestAnota::htmlNoteKeptThenStoredAsRtf()
{
    Notes n;
    n.close();
    QTextDocument written;
    written.setHtml(QStringLiteral("<p>Pagar o <b>som</b> e a <u>decoração</u></p>"));
    NoteStore(n.db).save(written.toHtml());
    n.open();
    TForm_anota& f = *n.window;
    QCOMPARE(f.DB_RICH->toPlainText(), QStringLiteral("Pagar o som e a decoração"));
    // "Pagar o " has 8 characters, so position 8 is in "som"; position 16 is the first character
    // of "decoração".
    QCOMPARE(n.formatAt(8).fontWeight(), int(QFont::Bold));
    QVERIFY(n.formatAt(16).fontUnderline());
    // Opened and closed without a change, the note stays as it was.
    n.close();
    // A close without a change writes nothing, so the stored HTML stays byte for byte as it was
    // saved.
    QCOMPARE(NoteStore(n.db).load(), written.toHtml());
    n.open();
    n.window->DB_RICH->moveCursor(QTextCursor::End);
    QTest::keyClicks(n.window->DB_RICH, "!");
    n.close();
    const QString stored = NoteStore(n.db).load();
    // One typed character is enough for the next close to store the note as RTF.
    QVERIFY(report::isRtf(stored));
    n.open();
    QCOMPARE(n.window->DB_RICH->toPlainText(), QStringLiteral("Pagar o som e a decoração!"));
    QCOMPARE(n.formatAt(8).fontWeight(), int(QFont::Bold));
    QVERIFY(n.formatAt(16).fontUnderline());
    QVERIFY(n.formatAt(0).fontWeight() < QFont::Bold);
}

void TestAnota::formatImagesLightUnderTheMouse()
{
    Notes n;
    TForm_anota& f = *n.window;
    QEvent enter(QEvent::Enter);
    // The `Enter` event is sent straight to the bold image, and the window must swap it for its
    // lit image.
    QApplication::sendEvent(f.Img_negrito, &enter);
    QVERIFY(f.img_negrito_acende->isVisible());
    QVERIFY(!f.Img_negrito->isVisible());
    QCOMPARE(f.img_negrito_acende->toolTip(), QStringLiteral("Negrito"));
    QTest::mouseMove(f.Panel2, QPoint(700, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(700, 5), QPointF(700, 5), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // The cursor is moved over the panel and a move event is also sent to it; the panel must then
    // put the unlit image back.
    QApplication::sendEvent(f.Panel2, &move);
    QVERIFY(!f.img_negrito_acende->isVisible());
    QVERIFY(f.Img_negrito->isVisible());
    // Clicking the lit image makes the text bold.
    f.DB_RICH->setPlainText("abc");
    n.select(0, 3);
    // The move above unlit the image, so it is lit again before the click lands on the lit image.
    QApplication::sendEvent(f.Img_negrito, &enter);
    QTest::mouseClick(f.img_negrito_acende, Qt::LeftButton);
    QVERIFY(f.hasFormat(TForm_anota::Format::Bold));
}

void TestAnota::clipboardCarriesRichText()
{
    Notes n;
    TForm_anota& f = *n.window;
    f.DB_RICH->setPlainText("colar negrito");
    n.select(6, 13);
    f.Img_negritoClick();
    QTest::mouseClick(f.img_copiar, Qt::LeftButton);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Copying must put HTML on the clipboard, so the bold can travel with the text.
    QVERIFY(data && data->hasHtml());
    QVERIFY(data->html().contains(QStringLiteral("negrito")));
    // Pasted at the end, the copy keeps its bold.
    QTextCursor c = f.DB_RICH->textCursor();
    c.movePosition(QTextCursor::End);
    f.DB_RICH->setTextCursor(c);
    QTest::mouseClick(f.img_colar, Qt::LeftButton);
    QCOMPARE(f.DB_RICH->toPlainText(), QStringLiteral("colar negritonegrito"));
    // "colar negrito" has 13 characters, so the pasted copy lies at [13, 20); position 14 is
    // inside it.
    QCOMPARE(n.formatAt(14).fontWeight(), int(QFont::Bold));
    // Cutting takes the text out.
    n.select(0, 6);
    // `select(0, 6)` takes "colar ", which leaves "negritonegrito".
    QTest::mouseClick(f.img_recortar, Qt::LeftButton);
    QCOMPARE(f.DB_RICH->toPlainText(), QStringLiteral("negritonegrito"));
    // After the click, the cut image must show the pixmap held in its "picture" property again.
    QVERIFY(f.img_recortar->pixmap().toImage() ==
            f.img_recortar->property("picture").value<QPixmap>().toImage());
}

void TestAnota::printAsksFirst()
{
    Notes n;
    QTemporaryDir dir;
    n.window->pdf = dir.filePath("notas.pdf");
    n.window->DB_RICH->setHtml(QStringLiteral("<p><b>Compras</b> para o <u>bingo</u>: <s>bolas</s>, "
                                              "<span style=\"color:#0000ff\">cartelas</span> e troco.</p>"));
    // Answers are used in order: No to the question leaves no PDF, and the second click answers
    // Yes.
    n.recorder.answers = {false};
    QTest::mouseClick(n.window->Image19, Qt::LeftButton);
    QCOMPARE(n.recorder.messages.last().text, QStringLiteral("Deseja Imprimir as Anotações?"));
    QCOMPARE(n.recorder.messages.last().caption, QStringLiteral("Valtremonia"));
    QVERIFY(!QFile::exists(n.window->pdf));
    n.recorder.answers = {true};
    QTest::mouseClick(n.window->Image19, Qt::LeftButton);
    QVERIFY(QFile::exists(n.window->pdf));
    QCOMPARE(n.window->jobTitle, QStringLiteral("Valtremonia [ Anotações ]"));
    QCOMPARE(outside::pdfInfo(n.window->pdf).pages, 1);
    // With `VALT_GRAB_DIR` set, the printed page is also rendered to a PNG at 50 dpi for
    // inspection.
    const QString grabs = qEnvironmentVariable("VALT_GRAB_DIR");
    if (!grabs.isEmpty()) {
        QDir().mkpath(grabs);
        outside::run("pdftoppm",
                     {"-r", "50", "-png", n.window->pdf, QDir(grabs).filePath("cashbook-notes-print")});
    }
}

void TestAnota::longNotePrintsOnSeveralPagesInsideThePrintableArea()
{
    // 300 numbered lines take several sheets; every line prints once, in order, inside the
    // 20 mm margins of the page, and no line is cut between two pages.
    QTemporaryDir dir;
    QTextDocument note;
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("linha%1").arg(i, 3, 10, QLatin1Char('0'));
    note.setPlainText(lines.join(QLatin1Char('\n')));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(11);
    note.setDefaultFont(f);
    const QString pdf = dir.filePath("longa.pdf");
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    // `printNote` returns the number of pages it printed, which must equal the page count of the
    // PDF.
    const int pages = printNote(note, writer);
    QVERIFY(pages >= 4);
    QCOMPARE(outside::pdfInfo(pdf).pages, pages);

    const QString bbox = outside::run("pdftotext", {"-bbox", pdf, "-"}).out;
    QRegularExpression word(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                           "yMax=\"([\\d.]+)\">(linha\\d+)</word>"));
    // The margin is 20 mm in points less 1 pt of slack: 20 × 72 / 25.4 ≈ 56.7 pt, so 55.7 pt. A4
    // is about 595.3 by 841.9 pt.
    const double margin = outside::mmToPt(20) - 1;
    const QSizeF paper(outside::mmToPt(210), outside::mmToPt(297));
    // A line moved to the next page may also lie, clipped away, below the printable area of
    // the page before: what shows is what lies with its middle inside the area, and that
    // must lie wholly inside it.
    QStringList printed;
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        // Words whose middle lies below about 786.2 pt (841.9 − 55.7) are clipped copies of a line
        // that shows again on the next page, so they are skipped.
        if (box.center().y() > paper.height() - margin)
            continue;
        printed << m.captured(5);
        QVERIFY2(box.left() >= margin, qPrintable(m.captured(0)));
        QVERIFY2(box.top() >= margin, qPrintable(m.captured(0)));
        QVERIFY2(box.bottom() <= paper.height() - margin, qPrintable(m.captured(0)));
    }
    // The exact match requires every line once and in order, with none lost or repeated at a page
    // break.
    QCOMPARE(printed, lines);
}

void TestAnota::lockedTableKeepsTheWindowOpen()
{
    // The note cannot be stored: closing tells why and asks; No keeps the window and the
    // text, Yes closes it.
    Notes n;
    QTest::keyClicks(n.window->DB_RICH, "importante");
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
    other.setDatabaseName(n.folder.file("anot.db"));
    // A busy timeout of 0 makes this connection fail at once instead of waiting, and `BEGIN
    // EXCLUSIVE` then keeps the window's write out of the file.
    other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    QVERIFY(other.open());
    QSqlQuery lock(other);
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    n.recorder.answers = {false};
    // A false close query keeps the window open. The recorder's answer is No to the question that
    // follows the message naming `anot.db`, so at least two messages are expected.
    QVERIFY(!n.window->FormCloseQuery());
    QVERIFY(n.recorder.messages.size() >= 2);
    QVERIFY2(n.recorder.messages[0].text.contains(QStringLiteral("anot.db")),
             qPrintable(n.recorder.messages[0].text));
    QVERIFY(n.window->isEditing());
    QCOMPARE(n.window->DB_RICH->toPlainText(), QStringLiteral("importante"));
    lock.exec(QStringLiteral("ROLLBACK"));
    // The query and the database handle are dropped before `removeDatabase`, because Qt requires
    // that no query or handle still uses a connection when it is removed.
    lock = QSqlQuery();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    n.recorder.messages.clear();
    n.close();
    // With the lock gone, closing stores the note silently and adds its one row.
    QVERIFY(n.recorder.messages.isEmpty());
    QCOMPARE(n.rows(), 1);
}

void TestAnota::unreadableNoteClosesTheWindowAndKeepsTheNote()
{
    // Another program holds the table while the window opens: the stored note cannot be
    // read, so the window says why and closes instead of showing an empty note whose first
    // key would replace the stored one on closing.
    Notes n;
    QTest::keyClicks(n.window->DB_RICH, "nota antiga");
    // Closing stores "nota antiga", so the table holds a note before the lock is taken.
    n.close();
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
    other.setDatabaseName(n.folder.file("anot.db"));
    other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    QVERIFY(other.open());
    QSqlQuery lock(other);
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    n.open();
    QVERIFY(!n.recorder.messages.isEmpty());
    QVERIFY2(n.recorder.messages[0].text.contains(QStringLiteral("anot.db")),
             qPrintable(n.recorder.messages[0].text));
    // The window must hide itself after its message; `QTRY_VERIFY` waits, in case the close is
    // queued.
    QTRY_VERIFY(!n.window->isVisible());
    lock.exec(QStringLiteral("ROLLBACK"));
    lock = QSqlQuery();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
    n.close();
    // The failed open wrote nothing over the stored note, and reopening shows it unchanged.
    QCOMPARE(n.rows(), 1);
    n.recorder.messages.clear();
    n.open();
    QCOMPARE(n.window->DB_RICH->toPlainText(), QStringLiteral("nota antiga"));
    QVERIFY(n.recorder.messages.isEmpty());
}

// The colour list opened with a click shows each colour's name beside its swatch: the
// text of a row stands out from the row's background.
void TestAnota::colourListShowsItsNames()
{
    Notes n;
    auto& f = *n.window;
    QTest::mouseClick(f.ColorBox1, Qt::LeftButton);
    QAbstractItemView* list = f.ColorBox1->view();
    QTRY_VERIFY(list->isVisible());
    const QImage shown = list->viewport()->grab().toImage();
    QVERIFY(testsupport::keepPicture(*list->window(), QStringLiteral("cashbook-notes-colours")));
    for (const QString& name : {QStringLiteral("Preto"), QStringLiteral("Azul"), QStringLiteral("Nenhuma")}) {
        const int row = f.ColorBox1->findText(name);
        QVERIFY(row >= 0);
        // The current row is drawn highlighted, so its background is not the colour measured here,
        // and it is skipped.
        if (row == f.ColorBox1->currentIndex())
            continue;
        const QRect rect = list->visualRect(f.ColorBox1->model()->index(row, 0));
        // The text begins after the swatch; its background is the row's first pixel past it.
        const int textLeft = rect.left() + f.ColorBox1->iconSize().width() + 8;
        // The row's background is sampled 2 px in from its right edge, at mid-height, where no
        // text is expected.
        const QColor background = shown.pixelColor(rect.right() - 2, rect.center().y());
        int inked = 0;
        for (int x = textLeft; x < qMin(rect.right() - 2, textLeft + 60); ++x) {
            for (int y = rect.top() + 2; y < rect.bottom() - 1; ++y) {
                const QColor c = shown.pixelColor(x, y);
                // A pixel counts as ink when its grey level differs from the background by more
                // than 96 of 255. More than 10 such pixels within the first 60 px of text make the
                // name readable.
                if (qAbs(qGray(c.rgb()) - qGray(background.rgb())) > 96)
                    ++inked;
            }
        }
        QVERIFY2(inked > 10, qPrintable(name));
    }
    // Escape closes the open list so that it does not outlive the test's window.
    QTest::keyClick(list, Qt::Key_Escape);
}

QTEST_MAIN(TestAnota)
#include "tst_anota.moc"
