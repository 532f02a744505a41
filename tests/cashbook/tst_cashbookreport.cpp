/*
 * Checks the cash-book report built by cashBookReport from entries turned into records by
 * cashBookRecords: the money texts of moneyText, the items prepared on each page, the paging of a
 * long book, and a PDF written and read back with outside tools. Each test prepares a report from
 * a fixed or generated entry list, then reads the prepared pages by item name. The texts helper
 * keeps the drawing order, so list positions line up with the order of entries and groups. The
 * Brazilian Portuguese default locale is set once, before any test runs.
 */
#include "report/output.h"
#include "report/outsidetools.h"
#include "shell/cashbook/cashbookreport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace shell;

namespace {

// Every entry gets the same date. The callers here set only one of credit or debit and leave the
// other empty, so the other column prints an empty text for that line.
CashEntry entry(const QString& category, const QString& description, std::optional<double> credit,
                std::optional<double> debit)
{
    CashEntry e;
    e.category = category;
    e.description = description;
    e.date = QDate(2026, 12, 13);
    e.credit = credit;
    e.debit = debit;
    return e;
}

// Texts of the named items of a page, in drawing order.
QStringList texts(const report::PreparedPage& page, const QString& name)
{
    QStringList out;
    for (const auto* item : page.itemsNamed(name))
        out << item->text;
    return out;
}

// Entries ordered by category, as the report's query gives them.
const QList<CashEntry> kEntries = {
    entry("Combustível", "gasolina da van", std::nullopt, 150.0),
    entry("Combustível", "diesel do gerador", std::nullopt, 80.5),
    entry("Patrocícios/Doações", "doação do mercado d'Ouro", 1000.0, std::nullopt),
    entry("Venda de Cartelas", "vendas da semana", 12345.67, std::nullopt),
    entry("Venda de Cartelas", "estorno de venda", -45.67, std::nullopt),
};

} // namespace

class TestCashBookReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function, so the expected texts below do not change with the
    // machine's own locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void moneyPattern_data();
    void moneyPattern();
    void groupsTotalsAndBalance();
    void emptyBookPrintsHeadersAndZeroTotals();
    void longBookNumbersItsPages();
    void printsToPdf();
};

void TestCashBookReport::moneyPattern_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "R$ 0,00";
    QTest::newRow("thousands") << 12345.67 << "R$ 12.345,67";
    // A negative amount puts its sign before the currency mark, not between the mark and the
    // digits.
    QTest::newRow("negative") << -45.67 << "-R$ 45,67";
}

void TestCashBookReport::moneyPattern()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(moneyText(value), text);
}

void TestCashBookReport::groupsTotalsAndBalance()
{
    report::Report form = cashBookReport(QStringLiteral("Bingo d'Ouro"));
    const report::PreparedReport prepared = form.prepare(cashBookRecords(kEntries));
    // The five entries fit on one page.
    QCOMPARE(prepared.pages.size(), 1);
    const report::PreparedPage& page = prepared.pages[0];
    // The page size in pixels is checked as well, so a change of paper size shows up here.
    QCOMPARE(page.sizePx, QSize(794, 1123));
    QCOMPARE(texts(page, "QRL_EVENTO"), QStringList{"Bingo d'Ouro"});
    QCOMPARE(texts(page, "QRDBText5"),
             (QStringList{"Combustível", "Patrocícios/Doações", "Venda de Cartelas"}));
    // The debit column has one text per detail line, five in all, and it is empty where the entry
    // is a credit.
    QCOMPARE(texts(page, "QRDBText2"), (QStringList{"R$ 150,00", "R$ 80,50", "", "", ""}));
    QCOMPARE(texts(page, "QRDBText3"), (QStringList{"", "", "R$ 1.000,00", "R$ 12.345,67", "-R$ 45,67"}));
    QCOMPARE(texts(page, "QRDBText4")[0], QStringLiteral("13/12/26"));
    // Group totals: debits and credits of each category.
    QCOMPARE(texts(page, "QRExpr1"), (QStringList{"R$ 230,50", "R$ 0,00", "R$ 0,00"}));
    // Credit totals per group: 0 for fuel, 1000,00 for donations, and 12345,67 + (−45,67) =
    // 12300,00 for card sales. This shows that a negative credit is summed, not skipped.
    QCOMPARE(texts(page, "QRExpr2"), (QStringList{"R$ 0,00", "R$ 1.000,00", "R$ 12.300,00"}));
    // Grand totals and the balance.
    QCOMPARE(texts(page, "QRExpr3"), QStringList{"R$ 230,50"});
    // Grand credit total: 1000,00 + 12300,00 = 13300,00. The grand debit above is 150,00 + 80,50 =
    // 230,50.
    QCOMPARE(texts(page, "QRExpr4"), QStringList{"R$ 13.300,00"});
    // The balance is credits minus debits: 13300,00 − 230,50 = 13069,50.
    QCOMPARE(texts(page, "QRExpr5"), QStringList{"R$ 13.069,50"});
    QCOMPARE(texts(page, "QRSysData1"), QStringList{"Página: 1"});
    // Each group's footer lies below its last entry and above the next group's header.
    const auto footers = page.itemsNamed("QRExpr1");
    const auto headers = page.itemsNamed("QRDBText5");
    const auto details = page.itemsNamed("QRDBText1");
    // details[1] is the second fuel entry, the last one of the first group, so footers[0] must
    // start below it. headers[1] opens the second group.
    QVERIFY(footers[0]->rect.top() > details[1]->rect.top());
    QVERIFY(footers[0]->rect.top() < headers[1]->rect.top());
    // The balance line is drawn after the footer of the last group, not inside it.
    QVERIFY(page.itemsNamed("QRExpr5")[0]->rect.top() > footers[2]->rect.top());
}

void TestCashBookReport::emptyBookPrintsHeadersAndZeroTotals()
{
    report::Report form = cashBookReport(QStringLiteral("Caixa vazio"));
    // An empty entry list still prepares one page.
    const report::PreparedReport prepared = form.prepare(cashBookRecords({}));
    QCOMPARE(prepared.pages.size(), 1);
    const report::PreparedPage& page = prepared.pages[0];
    QCOMPARE(texts(page, "QRLabel1"), QStringList{"RELATÓRIO DE DESPESAS X RECEITAS DO BINGO"});
    QCOMPARE(texts(page, "QRLabel2"), QStringList{"DESCRIÇÃO"});
    QCOMPARE(texts(page, "QRExpr3"), QStringList{"R$ 0,00"});
    QCOMPARE(texts(page, "QRExpr4"), QStringList{"R$ 0,00"});
    QCOMPARE(texts(page, "QRExpr5"), QStringList{"R$ 0,00"});
    // No group header is prepared without entries, while the summary above still prints zero
    // totals.
    QVERIFY(page.itemsNamed("QRDBText5").isEmpty());
    QCOMPARE(texts(page, "QRLabelSoftware"), QStringList{"SOFTWARE GERADOR: Valtremonia Versão 6.0"});
}

void TestCashBookReport::longBookNumbersItsPages()
{
    // 120 entries take several pages: each page has the title, the book's name, the column
    // heads and the footer with its own number; the summary comes once, on the last page.
    QList<CashEntry> many;
    // The first 60 entries fall in one category and the other 60 in a second one. Each is a debit
    // of 1,00, so the debit grand total is 120,00.
    for (int i = 0; i < 120; ++i)
        many << entry(i < 60 ? "Diversos" : "Viagens", QStringLiteral("lançamento %1").arg(i), std::nullopt,
                      1.0);
    report::Report form = cashBookReport(QStringLiteral("Grande"));
    const report::PreparedReport prepared = form.prepare(cashBookRecords(many));
    // At least three pages are expected for 120 detail lines.
    QVERIFY(prepared.pages.size() >= 3);
    int details = 0;
    for (int p = 0; p < prepared.pages.size(); ++p) {
        const auto& page = prepared.pages[p];
        QCOMPARE(texts(page, "QRL_EVENTO"), QStringList{"Grande"});
        QCOMPARE(texts(page, "QRLabel3"), QStringList{"DESPESAS"});
        QCOMPARE(texts(page, "QRSysData1"), QStringList{QStringLiteral("Página: %1").arg(p + 1)});
        // Detail lines are counted over all pages. The sum must be exactly 120, so no entry is
        // lost or repeated at a page break.
        details += int(page.itemsNamed("QRDBText1").size());
        for (const auto& item : page.items)
            QVERIFY2(item.rect.bottom() <= 1123 - 37, qPrintable(item.name));
    }
    // Every entry was printed once across the pages.
    QCOMPARE(details, 120);
    QCOMPARE(texts(prepared.pages.last(), "QRExpr3"), QStringList{"R$ 120,00"});
    // The summary totals appear on the last page only, never on an earlier one.
    for (int p = 0; p + 1 < prepared.pages.size(); ++p)
        QVERIFY(prepared.pages[p].itemsNamed("QRExpr3").isEmpty());
}

void TestCashBookReport::printsToPdf()
{
    // Needs the pdftotext program on the machine, since it is run below to read the PDF back.
    REQUIRE_TOOL("pdftotext");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("caixa.pdf");
    report::Report form = cashBookReport(QStringLiteral("Bingo d'Ouro"));
    const report::PreparedReport prepared = form.prepare(cashBookRecords(kEntries));
    // An empty reason means writePdf reported no failure.
    QCOMPARE(report::writePdf(prepared, pdf).reason, QString());
    const outside::PdfInfo info = outside::pdfInfo(pdf);
    QCOMPARE(info.pages, 1);
    // The page width must be within one point of 210 mm, the A4 width.
    QVERIFY(qAbs(info.pageSizePt.width() - outside::mmToPt(210)) < 1);
    // The -layout option keeps each printed line together, so labels and amounts are found as they
    // were drawn.
    const QString text = outside::run("pdftotext", {"-layout", pdf, "-"}).out;
    for (const char* expected : {"RELATÓRIO DE DESPESAS X RECEITAS DO BINGO", "Bingo d'Ouro", "CATEGORIA:",
                                 "Combustível", "R$ 12.345,67", "Total geral.....:", "R$ 13.069,50",
                                 "SOFTWARE GERADOR: Valtremonia Versão 6.0", "Página: 1"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)),
                 qPrintable(QString::fromUtf8(expected) + "\n" + text));
    // Pictures of the page for a person to look at.
    const QString grabs = qEnvironmentVariable("VALT_GRAB_DIR");
    // The PDF and 80 dpi PNG renderings are kept only when VALT_GRAB_DIR is set. The results of
    // mkpath, copy and pdftoppm are not checked.
    if (!grabs.isEmpty()) {
        QDir().mkpath(grabs);
        QFile::copy(pdf, QDir(grabs).filePath("cashbook-report.pdf"));
        outside::run("pdftoppm", {"-r", "80", "-png", pdf, QDir(grabs).filePath("cashbook-report")});
    }
}

QTEST_MAIN(TestCashBookReport)
#include "tst_cashbookreport.moc"
