// Reports draw their texts on printers and PDF writers, at resolutions far above a screen's.
// Whatever a report has drawn there, a window opened afterwards draws its texts as a freshly
// started program does: the lists of the validation window show each name whole, at the size
// their window gives them, after a print, a PDF or a print preview.

#include "eventfixture.h"
#include "report/output.h"
#include "report/preview.h"
#include "report/report.h"
#include "sales/validation/unt_validar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using sales::validation::TForm_validar;

namespace {

// The lists' own fonts in page pixels (a 9-point font is 12 pixels on a 96-dpi page), in boxes
// of fixed size as most page texts have: one line in bold, as the chance list, one in the
// regular weight, as the search list, and a rich text in the same family and size, as raffle
// tickets print theirs.
report::PreparedReport smallReport()
{
    report::Report r;
    r.title = QStringLiteral("Relatório de Teste");
    report::Band band(QStringLiteral("Detalhe"), report::BandKind::Detail, 90);
    band.add(report::Element::label(QStringLiteral("negrito"), QStringLiteral("ÚNICA DUPLA TRIPLA"),
                                    QRectF(20, 10, 300, 20),
                                    report::fontPx(QStringLiteral("Arial"), 12, true), false));
    band.add(report::Element::dataText(QStringLiteral("normal"), QStringLiteral("Cidade"),
                                       QRectF(20, 35, 300, 20), report::fontPx(QStringLiteral("Arial"), 12)));
    band.add(
        report::Element::richText(QStringLiteral("texto"), QStringLiteral("Texto"), QRectF(20, 60, 300, 25)));
    r.addBand(band);
    report::RowDataSet rows;
    rows.append(
        {{QStringLiteral("Cidade"), QStringLiteral("PIRACICABA/SP")},
         {QStringLiteral("Texto"),
          QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs18\\b NOME\\b0  Cidade}")}});
    return r.prepare(rows);
}

// Draws the report as the program draws it on `device`: a printer at its high resolution, a
// PDF file, or the print preview, which is then closed.
void drawReport(const QString& device, const QString& folder)
{
    const report::PreparedReport prepared = smallReport();
    if (device == QLatin1String("printer")) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir(folder).filePath(QStringLiteral("impressora.pdf")));
        QVERIFY(report::paintReport(prepared, printer));
    } else if (device == QLatin1String("pdf")) {
        QCOMPARE(report::writePdf(prepared, QDir(folder).filePath(QStringLiteral("relatorio.pdf"))).reason,
                 QString());
    } else {
        bool shown = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&shown] {
            if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->reject();
            }
        });
        poll.start();
        report::preview(prepared);
        QVERIFY(shown);
    }
}

// The picture of the open list `box` with the window under it, kept in VALT_GRAB_DIR when set.
void keepOpenList(QWidget& window, QComboBox* box, const QString& name)
{
    QPixmap seen = window.grab();
    QPainter painter(&seen);
    QWidget* popup = box->view()->window();
    painter.drawPixmap(popup->geometry().topLeft() - window.geometry().topLeft(), popup->grab());
    painter.end();
    QVERIFY(testsupport::keepPicture(seen.toImage(), name));
}

struct Ink
{
    int width = 0;
    int height = 0;
};

// How far the dark ink inside `rect` runs across and down.
Ink inkIn(const QImage& image, const QRect& rect)
{
    const QRect r = rect.intersected(image.rect());
    int left = -1, right = -1, top = -1, bottom = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = left < 0 ? x : qMin(left, x);
                right = qMax(right, x);
                top = top < 0 ? y : top;
                bottom = y;
            }
    if (left < 0)
        return {};
    return {right - left + 1, bottom - top + 1};
}

// Opens the list as the user does, with a click, and checks that every row draws its name
// whole in the list's font: its ink as wide as the name and as tall as a capital letter.
void checkRowsWhole(QWidget& window, QComboBox* box, const QString& picture)
{
    QVERIFY(box->count() > 0);
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    const QImage shown = list->viewport()->grab().toImage();
    keepOpenList(window, box, picture);
    list->window()->hide();
    const QFontMetrics metrics(list->font());
    for (int row = 0; row < box->count(); ++row) {
        const QModelIndex index = list->model()->index(row, box->modelColumn());
        const QString name = index.data().toString();
        // The row's outermost pixels are left out: the frame of the current row lies there.
        const Ink ink = inkIn(shown, list->visualRect(index).adjusted(1, 1, -1, -1));
        const QString seen = QStringLiteral("%1: ink %2 x %3 px, the name needs %4 x %5 px")
                                 .arg(name)
                                 .arg(ink.width)
                                 .arg(ink.height)
                                 .arg(metrics.horizontalAdvance(name))
                                 .arg(metrics.capHeight());
        QVERIFY2(ink.width >= metrics.horizontalAdvance(name) * 8 / 10, qPrintable(seen));
        QVERIFY2(ink.height >= metrics.capHeight() - 1, qPrintable(seen));
    }
}

} // namespace

class TestWindowTextAfterPrint : public QObject
{
    Q_OBJECT

private slots:
    void validationListsAfterPrint_data();
    void validationListsAfterPrint();
};

void TestWindowTextAfterPrint::validationListsAfterPrint_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("printer at high resolution") << "printer";
    QTest::newRow("PDF file") << "pdf";
    QTest::newRow("print preview") << "preview";
}

// The validation window as the user meets it at the door: opened once, closed, then opened
// again after a report was drawn. Its chance list (bold) and the search list (regular) of its
// sold cards, each opened as the user opens it, show their names whole both times (the first
// time also tells when an earlier case left the lists broken).
void TestWindowTextAfterPrint::validationListsAfterPrint()
{
    QFETCH(QString, device);
    testsupport::Event<shell::TForm1Base> ev;
    ev.useModel(20);
    const QString tag =
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    for (const QString& when : {QStringLiteral("antes"), QStringLiteral("depois-de-") + tag}) {
        if (when != QLatin1String("antes")) {
            QTemporaryDir folder;
            drawReport(device, folder.path());
            if (QTest::currentTestFailed())
                return;
        }
        TForm_validar w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        checkRowsWhole(w, w.CMB_TIPO, QStringLiteral("tipo-de-cartela-") + when);
        QTest::mouseClick(w.Btn_ver, Qt::LeftButton);
        QTRY_VERIFY(w.Button2->isVisible());
        QTest::mouseClick(w.Button2, Qt::LeftButton);
        QTRY_VERIFY(w.cmb_PesqValidada->isVisible());
        checkRowsWhole(w, w.cmb_PesqValidada, QStringLiteral("pesquisa-validadas-") + when);
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(TestWindowTextAfterPrint)
#include "tst_windowtextafterprint.moc"
