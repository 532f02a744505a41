/*
 * Prints the three seller reports to PDF and reads them back with pdftotext in layout mode. The
 * printed lines are compared after squeezing their spaces. delivery builds the rows fed to the
 * report builders, printedText writes report.pdf into the shared temporary folder and checks its
 * page size and count, and lineWith picks one line out of the text. Each test overwrites the same
 * report.pdf, and initTestCase must first fix the default locale and find the PDF tools.
 */
#include "report/output.h"
#include "report/outsidetools.h"
#include "sales/sellers/sellerreports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace sales::sellers;

namespace {

// The item number is code × 100 + cards, so code 7 with 50 cards gives 750, and each call in these
// tests gets its own. When a sold count is given, the total commission and the returned cards are
// filled in. For example, 42 sold at 50 cents gives 2100 cents and 8 returned. Without a sold
// count both stay unset. The delivery date always prints as 01/12/26.
Delivery delivery(int code, const QString& name, int cards, Cents commission,
                  std::optional<int> sold = std::nullopt, Cents paid = 0)
{
    Delivery d;
    d.itens = code * 100 + cards;
    d.codvend = code;
    d.nome = name;
    d.dataEntrega = QDate(2026, 12, 1);
    d.totalCart = cards;
    d.comissao = commission;
    d.totalVend = sold;
    if (sold) {
        d.totalComiss = Cents(*sold) * commission;
        d.devolucao = cards - *sold;
    }
    d.comisPaga = paid;
    return d;
}

// The text pdftotext reads from the report printed to PDF, with its layout kept.
QString printedText(SellerPrint& print, const QString& folder, int* pages = nullptr)
{
    const QString pdf = folder + QStringLiteral("/report.pdf");
    // A non-empty reason means the PDF was refused. The failure is recorded and empty text is
    // returned, so the caller's text checks fail too.
    if (const QString refused = report::writePdf(print.prepare(), pdf).reason; !refused.isEmpty()) {
        QTest::qFail(qPrintable(refused), __FILE__, __LINE__);
        return {};
    }
    const outside::PdfInfo info = outside::pdfInfo(pdf);
    if (pages)
        *pages = info.pages;
    // A4 portrait.
    if (qAbs(info.pageSizePt.width() - 595.28) > 1 || qAbs(info.pageSizePt.height() - 841.89) > 1)
        return QStringLiteral("not A4");
    // The "-" argument makes pdftotext write to standard output, which is returned as the text.
    return outside::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .out;
}

// The line of the printed text that holds `marker`, spaces squeezed.
QString lineWith(const QString& text, const QString& marker)
{
    // Only the first matching line is returned. If none matches, the result is an empty string.
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.simplified().contains(marker))
            return line.simplified();
    return QString();
}

} // namespace

class TestSellerReports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void deliveriesWithCommissionToPay();
    void salesReportGroupsAndOwes();
    void sellersList();
    void emptyReportsPrint_data();
    void emptyReportsPrint();

private:
    // Holds report.pdf, which each test overwrites.
    QTemporaryDir m_dir;
};

void TestSellerReports::initTestCase()
{
    // The totals are Brazilian whatever the computer's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A missing tool makes the whole test fail rather than skip.
    for (const char* tool : {"pdftotext", "pdfinfo"})
        if (!outside::available(QString::fromLatin1(tool)))
            QFAIL("pdftotext and pdfinfo are needed (scripts/deps installs them)");
}

void TestSellerReports::deliveriesWithCommissionToPay()
{
    // 50 cards at 0,50 give 25,00 and 1000 cards at 1,25 give 1.250,00. Together that is 1050
    // cards and R$ 1.275,00.
    SellerPrint print = deliveriesPrint({delivery(7, QStringLiteral("JOÃO D'ÁVILA"), 50, 50),
                                         delivery(12, QStringLiteral("MARIA"), 1000, 125)});
    int pages = 0;
    const QString text = printedText(print, m_dir.path(), &pages);
    // Both rows must fit on a single page.
    QCOMPARE(pages, 1);
    QVERIFY2(text.contains(QStringLiteral("RELATÓRIO DE ENTREGA DE CARTELAS")), qPrintable(text));
    QCOMPARE(lineWith(text, QStringLiteral("Comis.P/Cart.")),
             QStringLiteral("Cod. Vendedor Data Entrega Quant. Comis.P/Cart. Comissão Total"));
    QCOMPARE(lineWith(text, QStringLiteral("JOÃO")),
             QStringLiteral("007 JOÃO D'ÁVILA 01/12/26 50 0,50 25,00"));
    QCOMPARE(lineWith(text, QStringLiteral("MARIA")),
             QStringLiteral("012 MARIA 01/12/26 1000 1,25 1.250,00"));
    QCOMPARE(lineWith(text, QStringLiteral("Total Geral")),
             QStringLiteral("Total Geral........: 1050 R$ 1.275,00"));
    QVERIFY(text.contains(QStringLiteral("SOFTWARE GERADOR: Valtremonia Versão 6.0")));
    QVERIFY(text.contains(QStringLiteral("Página: 1")));
}

// 50 cards at 0,50, 42 sold and 15,00 paid: 6,00 still to receive.
void TestSellerReports::salesReportGroupsAndOwes()
{
    // The second JOÃO delivery has no write-off, so it adds nothing to the sums. MARIA sold 30 at
    // 0,50 and paid nothing, so she owes 15,00. The group totals are 42/15,00/6,00 and
    // 30/0,00/15,00, and the grand total is 72/15,00/21,00.
    SellerPrint print = salesPrint({delivery(7, QStringLiteral("JOÃO D'ÁVILA"), 50, 50, 42, 1500),
                                    delivery(7, QStringLiteral("JOÃO D'ÁVILA"), 20, 100),
                                    delivery(12, QStringLiteral("MARIA"), 30, 50, 30, 0)},
                                   QStringLiteral("GRANDE BINGO D'ÁGUA \"BOA\""));
    const QString text = printedText(print, m_dir.path());
    // With VALT_GRAB_DIR set, the printed report is kept there to be looked at.
    if (const QString dir = qEnvironmentVariable("VALT_GRAB_DIR"); !dir.isEmpty())
        QFile::copy(m_dir.path() + QStringLiteral("/report.pdf"),
                    QDir(dir).filePath(QStringLiteral("vendas.pdf")));
    QVERIFY2(text.contains(QStringLiteral("RELATÓRIO GERAL DE VENDAS DE CARTELAS")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("GRANDE BINGO D'ÁGUA \"BOA\"")));
    QCOMPARE(lineWith(text, QStringLiteral("Falta Receber")),
             QStringLiteral("Cod. Data Entrega Cart. Vendidas Comis.P/Cart. Comissão Paga Falta Receber"));
    // The trailing space in the marker picks the seller's group heading, which shows only the code
    // and name.
    QCOMPARE(lineWith(text, QStringLiteral("007 ")), QStringLiteral("007 JOÃO D'ÁVILA"));
    QCOMPARE(lineWith(text, QStringLiteral("01/12/26 42")), QStringLiteral("01/12/26 42 0,50 15,00 6,00"));
    // The delivery with no write-off prints only its commission per card followed by zeros.
    QCOMPARE(lineWith(text, QStringLiteral("01/12/26 1,00")), QStringLiteral("01/12/26 1,00 0,00 0,00"));
    // There is one "Total do Vendedor" line per seller group, in the order the deliveries were
    // given.
    const QStringList groupTotals = text.split(QLatin1Char('\n')).filter(QStringLiteral("Total do Vendedor"));
    QCOMPARE(groupTotals.size(), 2);
    QCOMPARE(groupTotals.at(0).simplified(), QStringLiteral("Total do Vendedor...: 42 15,00 6,00"));
    QCOMPARE(groupTotals.at(1).simplified(), QStringLiteral("Total do Vendedor...: 30 0,00 15,00"));
    QCOMPARE(lineWith(text, QStringLiteral("Total Geral")), QStringLiteral("Total Geral...: 72 15,00 21,00"));
}

void TestSellerReports::sellersList()
{
    QList<Seller> sellers;
    // All three sellers share one phone; the accented cities check that the text prints as typed.
    for (const auto& [code, name, city] : {std::tuple{3, "ANA", "Belém/PA"},
                                           {7, "JOÃO D'ÁVILA", "Pau D'Arco/PA"},
                                           {12, "MARIA", "São Paulo/SP"}}) {
        Seller s;
        s.code = code;
        s.nome = QString::fromUtf8(name);
        s.cidade = QString::fromUtf8(city);
        s.fone = QStringLiteral("(91) 3333-0000");
        sellers << s;
    }
    SellerPrint print = sellersListPrint(sellers);
    const QString text = printedText(print, m_dir.path());
    QVERIFY2(text.contains(QStringLiteral("RELATÓRIO DE VENDEDORES")), qPrintable(text));
    QCOMPARE(lineWith(text, QStringLiteral("Cidade/UF")), QStringLiteral("Cod. Vendedor Cidade/UF Fone"));
    QCOMPARE(lineWith(text, QStringLiteral("JOÃO")),
             QStringLiteral("007 JOÃO D'ÁVILA Pau D'Arco/PA (91) 3333-0000"));
    // The count is the number of sellers passed in.
    QCOMPARE(lineWith(text, QStringLiteral("Total Geral de Vendedores:")),
             QStringLiteral("Total Geral de Vendedores: 3"));
}

void TestSellerReports::emptyReportsPrint_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("total");
    // The which column selects the report builder: 0 for sellers, 1 for deliveries, 2 for sales.
    QTest::newRow("sellers") << 0 << "RELATÓRIO DE VENDEDORES"
                             << "Total Geral de Vendedores: 0";
    QTest::newRow("deliveries") << 1 << "RELATÓRIO DE ENTREGA DE CARTELAS"
                                << "Total Geral........: 0 R$ 0,00";
    QTest::newRow("sales") << 2 << "RELATÓRIO GERAL DE VENDAS DE CARTELAS"
                           << "Total Geral...: 0 0,00 0,00";
}

void TestSellerReports::emptyReportsPrint()
{
    QFETCH(int, which);
    QFETCH(QString, title);
    QFETCH(QString, total);
    SellerPrint print = which == 0   ? sellersListPrint({})
                        : which == 1 ? deliveriesPrint({})
                                     : salesPrint({}, QString());
    int pages = 0;
    const QString text = printedText(print, m_dir.path(), &pages);
    // An empty report still prints one page with its title and zero totals.
    QCOMPARE(pages, 1);
    QVERIFY2(text.contains(title), qPrintable(text));
    QCOMPARE(lineWith(text, QStringLiteral("Total Geral")), total);
    // The form's title must be the same text that gets printed.
    QCOMPARE(print.form.title, title);
}

QTEST_MAIN(TestSellerReports)
#include "tst_sellerreports.moc"
