// Cards printed from the print module's designer, read back from the PDF with the outside
// tools: every prepared card of the range, validated or not, on its own sheet with its own
// barcode.

#include "common/cardmodel.h"
#include "common/cardtable.h"
#include "common/layoutrow.h"
#include "data/database.h"
#include "data/table.h"
#include "designer/layoutstore.h"
#include "designer/unt_pos.h"
#include "eventfixture.h"
#include "platform/programmode.h"
#include "platform/settings.h"
#include "printforms.h"
#include "printing/freeprintpreview.h"
#include "printing/unt_form_impr_pos.h"
#include "printing/unt_form_impr_pos10.h"
#include "printing/unt_form_impr_pos15.h"
#include "printing/unt_form_impr_pos24.h"
#include "printing/unt_form_impr_pos25.h"
#include "printmodule/valtprint.h"
#include "report/output.h"
#include "report/outsidetools.h"
#include "report/preview.h"
#include "shell/dm_bingo.h"
#include "transferfolder.h"
#include "ui_unt_pos.h"

#include <QTest>
#include <memory>

namespace {

using testsupport::PreviewCatcher;

using testsupport::PrintForms;

} // namespace

class TestPrintModulePrint : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void validatedCardsPrintLikeAnyOther();
    void typedRange_data();
    void typedRange();
};

void TestPrintModulePrint::initTestCase()
{
    platform::Settings::setProgramKey(QStringLiteral("REG_QMX5"));
    platform::setPrintModule(true);
}

void TestPrintModulePrint::cleanupTestCase()
{
    platform::setPrintModule(false);
}

namespace {

// The designer opened from the print module on its A4 portrait page, with its print panel.
std::unique_ptr<designer::TForm_pos> openPrintPanel(const printmodule::TForm1& form)
{
    generation::GenerationChoice choice;
    choice.chance = 0;
    choice.format = QStringLiteral("A4");
    choice.formatIndex = 0;
    choice.disposition = 0;
    choice.totalCart = form.TotalCartelas;
    choice.totalPremio = QStringLiteral("1");
    auto w = std::make_unique<designer::TForm_pos>(designer::TForm_pos::contextFromProgram(choice));
    w->setPageLabels(QStringLiteral("Vertical"), QStringLiteral("A4"), QStringLiteral("Tradicional"));
    w->show();
    w->BOTAO_IMPRIMIRClick();
    return w;
}

} // namespace

// A 75x24 folder with 20 prepared cards, 5 of them validated: printing 1..20 one card per
// sheet gives 20 pages whose barcodes read cards 1..20 in order.
void TestPrintModulePrint::validatedCardsPrintLikeAnyOther()
{
    if (!outside::available(QStringLiteral("pdfinfo")) || !outside::available(QStringLiteral("zbarimg")) ||
        !outside::available(QStringLiteral("pdftoppm")))
        QFAIL("pdfinfo, pdftoppm and zbarimg are needed to read the print back");
    // Cards 2, 7, 11, 15 and 20 were sold in the main program before the transfer.
    testsupport::TransferFolder folder(24, 20, {2, 7, 11, 15, 20});
    testsupport::MessageRecorder recorder;
    // A screen whose size the designer does not warn about.
    platform::Settings().writeInteger(QStringLiteral("AvisoRes"), 0);
    shell::Tdm dm;
    printmodule::TForm1 form;
    form.show();
    testsupport::useModel(form, 24, 1);
    form.FormatoAtual = QStringLiteral("A4");
    QCOMPARE(form.tabcart->count(QStringLiteral("\"Validado\"='Sim'")), 5);
    {
        // A barcode at the head of the card, where the page is otherwise blank.
        data::Table positions(dm.Database1, QStringLiteral("pos24.db"));
        designer::LayoutStore(positions).update(common::LayoutRowKey::firstRow(1, QStringLiteral("A4"), 0),
                                                {{QStringLiteral("Nbarra1"), 40},
                                                 {QStringLiteral("Codbarra1_Col"), 420},
                                                 {QStringLiteral("Codbarra1_Lin"), 30}});
    }
    PrintForms forms;
    PreviewCatcher previews;
    recorder.messages.clear();

    const auto w = openPrintPanel(form);
    w->ui()->Edit_DE->setText(QStringLiteral("1"));
    w->ui()->Edit_ATE->setText(QStringLiteral("20"));
    // Even a ticked box (hidden here) leaves no validated card out.
    w->ui()->check_NaoValid->setChecked(true);
    w->Img_botaoImprimirClick();
    QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.texts().join('|')));
    QCOMPARE(previews.reports.size(), 1);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cartelas.pdf"));
    QCOMPARE(report::writePdf(previews.reports.first(), pdf).reason, QString());
    QCOMPARE(outside::pdfInfo(pdf).pages, 20);
    const QStringList pages = outside::rasterise(pdf, dir.path(), 150);
    QCOMPARE(pages.size(), 20);
    // The twenty pages read in one run.
    const QList<QStringList> read = outside::decodeAll(pages);
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList& codes = read[p];
        QVERIFY2(codes.contains(QStringLiteral("I2/5:") + common::cardtable::codBarra(p + 1)),
                 qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(codes.join(','))));
    }
    form.close();
}

void TestPrintModulePrint::typedRange_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("told");
    QTest::newRow("one card") << "3"
                              << "3" << 1 << "";
    QTest::newRow("from zero") << "0"
                               << "2" << 2 << "";
    QTest::newRow("DE empty") << ""
                              << "5" << 0 << "Campo DE: e ATÉ: tem que estar com algum número";
    QTest::newRow("reversed") << "10"
                              << "5" << 0
                              << "O Campo ATÉ: obrigatoriamente tem que ser igual ou superior ao campo DE:";
    QTest::newRow("past the end")
        << "15"
        << "21" << 0 << "Quantidade de cartelas socilitada é superior à quantidade preparada para o bingo";
    QTest::newRow("dash after a number") << "5-"
                                         << "7" << 0 << "'5-' não é um número inteiro válido.";
    QTest::newRow("too long a number")
        << "1"
        << "99999999999" << 0 << "'99999999999' não é um número inteiro válido.";
}

// The range typed into the designer's print panel of the print module (20 prepared cards),
// printed with its button: a range of cards previews them, one card a sheet; a range that
// is empty, reversed, past the prepared cards or not a number is refused with a notice and
// previews nothing.
void TestPrintModulePrint::typedRange()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(int, pages);
    QFETCH(QString, told);
    testsupport::TransferFolder folder(20, 20, {});
    testsupport::MessageRecorder recorder;
    platform::Settings().writeInteger(QStringLiteral("AvisoRes"), 0);
    shell::Tdm dm;
    printmodule::TForm1 form;
    form.show();
    testsupport::useModel(form, 20, 1);
    form.FormatoAtual = QStringLiteral("A4");
    PrintForms forms;
    PreviewCatcher previews;
    recorder.messages.clear();

    const auto w = openPrintPanel(form);
    w->ui()->Edit_DE->clear();
    w->ui()->Edit_ATE->clear();
    QTest::keyClicks(w->ui()->Edit_DE, de);
    QTest::keyClicks(w->ui()->Edit_ATE, ate);
    QTest::mouseClick(w->ui()->Img_botaoImprimir, Qt::LeftButton);
    QCOMPARE(recorder.texts(), told.isEmpty() ? QStringList() : QStringList{told});
    if (pages == 0) {
        QCOMPARE(previews.reports.size(), 0);
    } else {
        QCOMPARE(previews.reports.size(), 1);
        QCOMPARE(previews.reports.first().pages.size(), pages);
    }
    form.close();
}

QTEST_MAIN(TestPrintModulePrint)
#include "tst_printmoduleprint.moc"
