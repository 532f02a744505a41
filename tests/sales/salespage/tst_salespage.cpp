// The sales page: the text that goes into it, the cards it offers and the page as a
// browser's parser reads it.

#include "common/usererror.h"
#include "drivecallrecorder.h"
#include "pagefixture.h"
#include "platform/settings.h"
#include "processfilesizelimit.h"
#include "readonlyfolder.h"
#include "report/outsidetools.h"
#include "sales/salespage/pagecards.h"
#include "sales/salespage/pagetext.h"
#include "sales/salespage/salespage.h"
#include "sales/salespage/salespagesettings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace sales;

namespace {

// Fixed page options shared by the tests, with only the block varying. The prize text ends in a
// blank line, as the page expects.
SalesPageOptions options(int from, int to)
{
    SalesPageOptions o;
    o.title = QStringLiteral("BINGO DA PARÓQUIA");
    o.date = QStringLiteral("20/12/26");
    o.time = QStringLiteral("19:30");
    o.prizeCount = 2;
    o.prizeText = QStringLiteral("1.Prêmio: TV\n2.Prêmio: Bicicleta\n\n");
    o.blockFrom = from;
    o.blockTo = to;
    o.ddd = QStringLiteral("11");
    o.phone = QStringLiteral("987654321");
    o.pixKind = QStringLiteral("CPF");
    o.pixKey = QStringLiteral("123.456.789-00");
    // The base of the send link. pageAsParsed expects it followed by /send?phone=55, the DDD, the
    // phone and &text=.
    o.sendAddress = QStringLiteral("https://mensagens.example");
    return o;
}

// What python3's html.parser finds in a page: the card numbers of the blocks in order, the
// text each card's "Comprar" and "Premios" buttons pass to their functions (script strings
// decoded as a browser does), the charset declared and the script's send-page text.
QJsonObject parsePage(const QString& path)
{
    // The page is decoded as cp1252. Cards are the all-digit text inside <b>, and buy and prizes
    // come from the onclick calls, with prizes JSON-decoded as a script string. meta is the
    // charset declaration, and comments counts "Inicio da cartela" markers. heads is the text of
    // every <th>, and send is the string before the + in window.open. firstLineEmpty checks for a
    // leading CRLF. crlfOnly checks that every LF is preceded by CR.
    const char* script = R"PY(
import sys, json, re, codecs
from html.parser import HTMLParser
raw = open(sys.argv[1], 'rb').read()
text = raw.decode('cp1252')
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.cards = []; self.buy = []; self.prizes = []; self.meta = ''; self.comments = 0
        self.inb = False; self.script = ''; self.ins = False; self.heads = []; self.inth = False
    def handle_comment(self, data):
        if data.strip() == 'Inicio da cartela': self.comments += 1
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'meta' and 'charset' in (a.get('content') or ''): self.meta = a['content']
        if tag == 'script': self.ins = True
        if tag == 'th': self.inth = True
        oc = a.get('onclick') or ''
        m = re.match(r"mostrarForm\('mostrar', '(.*)'\)$", oc)
        if m: self.buy.append(m.group(1))
        m = re.match(r"mostrarPremios\('(.*)'\)$", oc, re.S)
        if m: self.prizes.append(json.loads('"' + m.group(1) + '"'))
        if tag == 'b': self.inb = True
    def handle_endtag(self, tag):
        if tag == 'b': self.inb = False
        if tag == 'script': self.ins = False
        if tag == 'th': self.inth = False
    def handle_data(self, data):
        if self.inb and re.fullmatch(r'\d+', data): self.cards.append(data)
        if self.ins: self.script += data
        if self.inth: self.heads.append(data)
p = P(); p.feed(text)
m = re.search(r'window.open\("(.*?)" \+', p.script)
print(json.dumps({'cards': p.cards, 'buy': p.buy, 'prizes': p.prizes, 'meta': p.meta,
                  'comments': p.comments, 'send': json.loads('"' + m.group(1) + '"') if m else '',
                  'heads': p.heads, 'firstLineEmpty': raw.startswith(b'\r\n'),
                  'crlfOnly': raw.count(b'\n') == raw.count(b'\r\n')}))
)PY";
    QProcess p;
    // The script goes in through -c, and the page path arrives as sys.argv[1].
    p.start(outside::python3(), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // A timeout, a python error or a non-zero exit gives an empty object after printing stderr, so
    // the following comparisons fail.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const auto& x : v.toArray())
        out << x.toString();
    return out;
}

QStringList numbered(const QList<int>& cards)
{
    QStringList out;
    for (int c : cards)
        out << pageCardNumber(c);
    return out;
}

// Inclusive list; empty when from > to.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int c = from; c <= to; ++c)
        out << c;
    return out;
}

} // namespace

class TestSalesPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void htmlText_data();
    void htmlText();
    void scriptString_data();
    void scriptString();
    void numberRows_data();
    void numberRows();
    void prizeTextEndsWithRules_data();
    void prizeTextEndsWithRules();
    void blocks_data();
    void blocks();
    void offeredCards_data();
    void offeredCards();
    void pageBytes();
    void pageAsParsed();
    void numbersTablePerModel_data();
    void numbersTablePerModel();
    void markedCardsOnly();
    void pageWithoutCards();
    void failedWriteKeepsOldPage();
    void fullDiskKeepsOldPage();
    void pageFilesReachTheDrive_data();
    void pageFilesReachTheDrive();
    void sendPageAddress_data();
    void sendPageAddress();
    void chanceRefusal_data();
    void chanceRefusal();

private:
    // initTestCase makes platform::Settings store here, so sendPageAddress rows never touch the
    // user's settings.
    QTemporaryDir m_settings;
};

void TestSalesPage::initTestCase()
{
    platform::Settings::setStorageFolder(m_settings.path());
}

void TestSalesPage::htmlText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    // The five markup characters are escaped, with the apostrophe as &#39;.
    QTest::newRow("markup") << "A<b> & \"c\" 'd'"
                            << "A&lt;b&gt; &amp; &quot;c&quot; &#39;d&#39;";
    QTest::newRow("latin letters stay") << "JOÃO D'ÁVILA"
                                        << "JOÃO D&#39;ÁVILA";
    // Characters the page's code page holds, such as accented letters and €, stay as they are.
    // Others become decimal references, and a character beyond 16 bits becomes one reference for
    // the whole pair, not one per half.
    QTest::newRow("euro stays") << "R$ 5 ou € 1"
                                << "R$ 5 ou € 1";
    QTest::newRow("outside the code page") << "Ωmega ✓"
                                           << "&#937;mega &#10003;";
    QTest::newRow("beyond 16 bits") << QString::fromUtf8("bola 🎱") << "bola &#127921;";
    // A line break becomes a space.
    QTest::newRow("line break") << "a\nb"
                                << "a b";
}

void TestSalesPage::htmlText()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(sales::htmlText(text), html);
}

void TestSalesPage::scriptString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("script");
    QTest::newRow("quotes") << "d'a \"b\""
                            << "d\\u0027a \\u0022b\\u0022";
    QTest::newRow("backslash and break") << "a\\b\nc"
                                         << "a\\\\b\\nc";
    QTest::newRow("end of script") << "</script>&"
                                   << "\\u003c/script\\u003e\\u0026";
    QTest::newRow("euro and accents stay") << "€ é"
                                           << "€ é";
    QTest::newRow("outside the code page") << "Ω"
                                           << "\\u03a9";
}

void TestSalesPage::scriptString()
{
    QFETCH(QString, text);
    QFETCH(QString, script);
    QCOMPARE(sales::scriptString(text), script);
}

void TestSalesPage::numberRows_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("cells"); // slot numbers, 0 for the free centre
    QTest::addColumn<int>("rows");
    // Slots run down columns, so on 75x20 each column holds 4 slots and row 0 has 1, 5, 9, 13 and
    // 17.
    QTest::newRow("75x20 first") << 20 << 0 << QList<int>{1, 5, 9, 13, 17} << 4;
    QTest::newRow("75x25 last") << 25 << 4 << QList<int>{5, 10, 15, 20, 25} << 5;
    // On 75x24 the centre column holds only slots 11..14. Row 2 therefore gets 0 at the centre,
    // and the two later columns start at 15 and 20.
    QTest::newRow("75x24 first") << 24 << 0 << QList<int>{1, 6, 11, 15, 20} << 5;
    QTest::newRow("75x24 centre") << 24 << 2 << QList<int>{3, 8, 0, 17, 22} << 5;
    QTest::newRow("75x24 last") << 24 << 4 << QList<int>{5, 10, 14, 19, 24} << 5;
    // 75x15 has 3 rows of columns of 3, and 60x10 has 2 rows of columns of 2.
    QTest::newRow("75x15 second") << 15 << 1 << QList<int>{2, 5, 8, 11, 14} << 3;
    QTest::newRow("60x10 second") << 10 << 1 << QList<int>{2, 4, 6, 8, 10} << 2;
}

void TestSalesPage::numberRows()
{
    QFETCH(int, model);
    QFETCH(int, row);
    QFETCH(QList<int>, cells);
    QFETCH(int, rows);
    const auto& m = common::CardModel::byNumbers(model);
    QList<int> numbers; // slot s holds 100 + s, so each cell names its slot
    for (int s = 1; s <= model; ++s)
        numbers << 100 + s;
    const auto table = sales::numberRows(m, numbers);
    QCOMPARE(table.size(), rows);
    QList<int> expected;
    for (int s : cells)
        expected << (s == 0 ? 0 : 100 + s);
    QCOMPARE(table.at(row), expected);
}

void TestSalesPage::prizeTextEndsWithRules_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("expected");
    const QString prizes = QStringLiteral("1.Prêmio: TV\n");
    // 75x20 puts the rules right after a blank line. Every other model inserts the "Mais
    // informações:" heading between them.
    QTest::newRow("75x20") << 20 << prizes + "\nL1\nL2\nL3\n";
    for (int m : {25, 24, 15, 10})
        QTest::newRow(qPrintable(QString::number(m)))
            << m << prizes + "\n\nMais informações: \n\nL1\nL2\nL3\n";
}

void TestSalesPage::prizeTextEndsWithRules()
{
    QFETCH(int, model);
    QFETCH(QString, expected);
    // With count 1, only the first prize is listed. rulesText drops the empty and blank-only
    // lines, leaving L1, L2 and L3.
    const QString prizes = prizeListLines({QStringLiteral("TV"), QString(), QStringLiteral("Moto")}, 1);
    const QString rules = rulesText(
        {QString(), QStringLiteral("  "), QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")});
    QCOMPARE(cardPrizeText(common::CardModel::byNumbers(model), prizes, rules), expected);
}

void TestSalesPage::blocks_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("ate");
    QTest::addColumn<int>("from"); // 0 = refused
    QTest::addColumn<int>("to");
    QTest::newRow("plain") << "1"
                           << "20" << 1 << 20;
    // Blanks around a number are trimmed.
    QTest::newRow("blanks around") << " 5 "
                                   << "5" << 5 << 5;
    QTest::newRow("empty") << ""
                           << "20" << 0 << 0;
    QTest::newRow("dash") << "-"
                          << "20" << 0 << 0;
    QTest::newRow("negative") << "-3"
                              << "20" << 0 << 0;
    QTest::newRow("zero") << "0"
                          << "20" << 0 << 0;
    QTest::newRow("letters") << "1a"
                             << "20" << 0 << 0;
    QTest::newRow("range typed") << "1-20"
                                 << "20" << 0 << 0;
    QTest::newRow("reversed") << "20"
                              << "1" << 0 << 0;
    // Eleven digits exceed int, so this is refused rather than wrapped.
    QTest::newRow("too long") << "1"
                              << "99999999999" << 0 << 0;
}

void TestSalesPage::blocks()
{
    QFETCH(QString, de);
    QFETCH(QString, ate);
    QFETCH(int, from);
    QFETCH(int, to);
    if (from == 0) {
        QVERIFY_THROWS_EXCEPTION(common::UserError, parseBlock(de, ate));
        return;
    }
    const CardBlock b = parseBlock(de, ate);
    QCOMPARE(b.from, from);
    QCOMPARE(b.to, to);
}

void TestSalesPage::offeredCards_data()
{
    QTest::addColumn<QList<int>>("sold");
    QTest::addColumn<QList<int>>("unprepared");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QList<int>>("offered");
    QList<int> without37 = range(1, 20);
    without37.removeAll(3);
    without37.removeAll(7);
    // Within 1..20, the sold cards 3 and 7 are left out.
    QTest::newRow("3 and 7 sold") << QList<int>{3, 7} << QList<int>{} << 1 << 20 << without37;
    QTest::newRow("unprepared left out")
        << QList<int>{} << QList<int>{24, 25} << 20 << 30 << QList<int>{20, 21, 22, 23};
    QTest::newRow("none left") << QList<int>{1, 2} << QList<int>{} << 1 << 2 << QList<int>{};
    // A block beyond the last card yields no cards, not an error.
    QTest::newRow("past the bank") << QList<int>{} << QList<int>{} << 40 << 60 << QList<int>{};
}

void TestSalesPage::offeredCards()
{
    QFETCH(QList<int>, sold);
    QFETCH(QList<int>, unprepared);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, offered);
    fixture::CardTable table(20, 25, sold, unprepared);
    QList<int> found;
    for (const PageCardRow& r : sales::offeredCards(table.cards(), {from, to}))
        found << r.cartela;
    QCOMPARE(found, offered);
}

// The whole page of a small fixture, byte for byte: the layout the buyers' browsers read.
void TestSalesPage::pageBytes()
{
    fixture::CardTable table(15, 3, {2});
    SalesPageOptions o = options(1, 3);
    // Exercises both escapes: the HTML text and the script string of the prizes.
    o.prizeText = QStringLiteral("1.Prêmio: \"TV\" & <som>\n\n");
    const QString path = QDir(table.folder()).filePath(kSalesPageFile);
    // Card 2 is sold, so of the three cards passed, two are written. The write therefore checks
    // each card's sale again.
    QCOMPARE(writeSalesPage(path, table.cards(), table.model(), o, {1, 2, 3}), 2);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The golden file holds the exact expected bytes, line ends included.
    QFile golden(QFINDTESTDATA("golden/VendoCartelas_75x15.html"));
    QVERIFY(golden.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), golden.readAll());
}

void TestSalesPage::pageAsParsed()
{
    fixture::CardTable table(20, 20, {3, 7});
    SalesPageOptions o = options(1, 20);
    o.prizeText = QStringLiteral("1.Prêmio: 'a' \"b\" \\c <d> & € Ω\n\nMais informações: \n\nsem troca\n");
    const QString path = QDir(table.folder()).filePath(kSalesPageFile);
    QList<int> offered;
    for (const auto& r : sales::offeredCards(table.cards(), {1, 20}))
        offered << r.cartela;
    QCOMPARE(offered.size(), 18);
    // The count returned is the number of cards written.
    QCOMPARE(writeSalesPage(path, table.cards(), table.model(), o, offered), 18);

    const QJsonObject page = parsePage(path);
    QVERIFY(!page.isEmpty());
    // Cards and buy buttons both follow the offered order, numbered as the page shows them.
    QCOMPARE(strings(page[QStringLiteral("cards")]), numbered(offered));
    QCOMPARE(strings(page[QStringLiteral("buy")]), numbered(offered));
    QCOMPARE(page[QStringLiteral("comments")].toInt(), 18);
    QVERIFY(strings(page[QStringLiteral("buy")]).contains(QStringLiteral("0005")));
    const QStringList prizes = strings(page[QStringLiteral("prizes")]);
    QCOMPARE(prizes.size(), 18);
    // The first card's prize text decodes back to the original, quotes, backslash, angle brackets,
    // € and Ω included.
    QCOMPARE(prizes.first(), o.prizeText);
    QVERIFY(page[QStringLiteral("meta")].toString().contains(QStringLiteral("ISO-8859-1")));
    // The page opens with an empty line and ends every line with CRLF.
    QVERIFY(page[QStringLiteral("firstLineEmpty")].toBool());
    QVERIFY(page[QStringLiteral("crlfOnly")].toBool());
    QCOMPARE(page[QStringLiteral("send")].toString(),
             QStringLiteral("https://mensagens.example/send?phone=5511987654321&text="));
    // The first card's first row of numbers, A1 A5 A9 A13 A17.
    const auto n = table.numbersOf(1);
    const QStringList heads = strings(page[QStringLiteral("heads")]);
    // The title heads the list, so the row is located by its first number.
    const int first = heads.indexOf(QString::number(n.at(0)));
    QVERIFY(first >= 0);
    QCOMPARE(heads.mid(first, 5),
             (QStringList{QString::number(n.at(0)), QString::number(n.at(4)), QString::number(n.at(8)),
                          QString::number(n.at(12)), QString::number(n.at(16))}));
}

void TestSalesPage::numbersTablePerModel_data()
{
    QTest::addColumn<int>("model");
    // One row per model that CardModel knows.
    for (const auto& m : common::CardModel::all())
        QTest::newRow(qPrintable(m.displayName)) << m.numbers;
}

// The numbers of a card read row by row from the page, the free centre of 75x24 as an X.
void TestSalesPage::numbersTablePerModel()
{
    QFETCH(int, model);
    fixture::CardTable table(model, 2);
    const QString path = QDir(table.folder()).filePath(kSalesPageFile);
    QCOMPARE(writeSalesPage(path, table.cards(), table.model(), options(2, 2), {2}), 1);
    // The headings are the title followed by each row's numbers, with X for the free centre.
    QStringList expected{options(2, 2).title};
    for (const QList<int>& row : sales::numberRows(table.model(), table.numbersOf(2))) {
        for (int n : row)
            expected << (n == 0 ? QStringLiteral("X") : QString::number(n));
    }
    QCOMPARE(strings(parsePage(path)[QStringLiteral("heads")]), expected);
    // Five cells per row for every model.
    QCOMPARE(expected.size(), 1 + 5 * table.model().rows);
}

// Marked cards only, and a marked card sold after the lookup is not offered.
void TestSalesPage::markedCardsOnly()
{
    fixture::CardTable table(25, 20);
    // Card 4 is sold after it was marked.
    table.sell(4);
    const QString path = QDir(table.folder()).filePath(kSalesPageFile);
    // Of the marked cards 2, 4 and 9, only 2 and 9 are still unsold.
    QCOMPARE(writeSalesPage(path, table.cards(), table.model(), options(1, 20), {2, 4, 9}), 2);
    QCOMPARE(strings(parsePage(path)[QStringLiteral("cards")]), (QStringList{"0002", "0009"}));
}

void TestSalesPage::pageWithoutCards()
{
    fixture::CardTable table(10, 5);
    const QString path = QDir(table.folder()).filePath(kSalesPageFile);
    // An empty list still writes a page with its send script, just with no cards.
    QCOMPARE(writeSalesPage(path, table.cards(), table.model(), options(1, 5), {}), 0);
    const QJsonObject page = parsePage(path);
    QCOMPARE(page[QStringLiteral("comments")].toInt(), 0);
    QVERIFY(!page[QStringLiteral("send")].toString().isEmpty());
}

void TestSalesPage::failedWriteKeepsOldPage()
{
    fixture::CardTable table(20, 5);
    QTemporaryDir pages;
    const QString path = QDir(pages.path()).filePath(kSalesPageFile);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old page");
    }
    testsupport::ReadOnlyFolder readOnly(pages.path());
    // Skipped when the environment cannot make the folder read-only.
    if (!readOnly.ok())
        QSKIP("the folder cannot be made read-only here");
    // The refused write surfaces as a UserError, and the old page must still be there.
    QVERIFY_THROWS_EXCEPTION(common::UserError,
                             writeSalesPage(path, table.cards(), table.model(), options(1, 5), {1, 2}));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old page"));
}

// The page grows past the file-size limit while it is written: the organiser is told in
// Portuguese which page and why, and the former page stays whole (a cut page would be pasted
// to buyers); with the limit lifted, the page is written.
void TestSalesPage::fullDiskKeepsOldPage()
{
    fixture::CardTable table(20, 5);
    QTemporaryDir pages;
    const QString path = QDir(pages.path()).filePath(kSalesPageFile);
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old page");
    }
    QString text;
    {
        // The limit applies only inside this scope, and the write below runs after it is lifted.
        testsupport::ProcessFileSizeLimit full(4096);
        QVERIFY2(full.ok(), "the process's file-size limit could not be lowered");
        try {
            writeSalesPage(path, table.cards(), table.model(), options(1, 5), {1, 2});
        } catch (const common::UserError& e) {
            text = e.text();
        }
    }
    QVERIFY2(
        text.startsWith(QStringLiteral("Não foi possível gravar %1").arg(QDir::toNativeSeparators(path))) &&
            text.contains(
                QStringLiteral("o arquivo passou do tamanho máximo que a unidade ou o sistema aceita")) &&
            text.contains(QStringLiteral("A página anterior continua como estava.")),
        qPrintable(text));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old page"));
    old.close();
    // Only the page remains, so no temporary file is left behind.
    QCOMPARE(QDir(pages.path()).entryList(QDir::Files), QStringList{kSalesPageFile});
    writeSalesPage(path, table.cards(), table.model(), options(1, 5), {1, 2});
    // Once the limit is lifted the page is written past 4096 bytes, so the limit alone had stopped
    // the first write.
    QVERIFY(QFileInfo(path).size() > 4096);
}

void TestSalesPage::pageFilesReachTheDrive_data()
{
    QTest::addColumn<bool>("rules");
    QTest::newRow("the sales page") << false;
    QTest::newRow("the page's rules") << true;
}

// The page the organiser is told was written, and its rules, are on the drive: each a
// temporary file synced before it takes the name, and the folder synced after.
void TestSalesPage::pageFilesReachTheDrive()
{
    QFETCH(bool, rules);
    fixture::CardTable table(20, 5);
    testsupport::DriveCallRecorder recorder;
    QString written;
    if (rules) {
        // The rules file is written and reported as confirmed.
        QVERIFY(!writeRulesLines(table.folder(), {QStringLiteral("Regras do bingo")}).unconfirmed());
        written = rulesFilePath(table.folder());
    } else {
        written = QDir(table.folder()).filePath(kSalesPageFile);
        QCOMPARE(writeSalesPage(written, table.cards(), table.model(), options(1, 5), {1, 2}), 2);
    }
    // Empty when the recorder saw the whole write pattern for that path.
    const QString fault = recorder.wholeWriteFault(written);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestSalesPage::sendPageAddress_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("address"); // empty = refused
    // With nothing stored, the built-in default is used.
    QTest::newRow("default") << QString() << kDefaultSendPage;
    // A trailing slash is dropped, and plain http with a port and path is accepted.
    QTest::newRow("trailing slash") << "https://envio.example/"
                                    << "https://envio.example";
    QTest::newRow("http with path") << "http://10.0.0.1:8080/wa"
                                    << "http://10.0.0.1:8080/wa";
    // Refused: a non-web scheme, a query, a missing host, or a quote that would break the page's
    // script string.
    QTest::newRow("script") << "javascript:alert(1)" << QString();
    QTest::newRow("query") << "https://envio.example/?x=1" << QString();
    QTest::newRow("no host") << "https://" << QString();
    QTest::newRow("quote") << "https://envio.example/\"" << QString();
}

void TestSalesPage::sendPageAddress()
{
    QFETCH(QString, stored);
    QFETCH(QString, address);
    platform::Settings settings;
    if (stored.isEmpty())
        settings.remove(kSendPageSetting);
    else
        settings.writeString(kSendPageSetting, stored);
    if (address.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(common::UserError, sales::sendPageAddress());
        return;
    }
    QCOMPARE(sales::sendPageAddress(), address);
}

void TestSalesPage::chanceRefusal_data()
{
    QTest::addColumn<QString>("chance");
    QTest::addColumn<QString>("message"); // empty = the window opens
    QTest::newRow("none chosen") << ""
                                 << "Favor, defina o TIPO de Cartela a Trabalhar";
    QTest::newRow("single") << "ÚNICA"
                            << "";
    QTest::newRow("double") << "DUPLA"
                            << "Recurso de gerar Páginas HTML para vendas por Whatsapp, no momento só "
                               "disponível para Modelos de Chance UNICA";
}

void TestSalesPage::chanceRefusal()
{
    QFETCH(QString, chance);
    QFETCH(QString, message);
    // An empty text means the window may open. Every refusal is of kind Error.
    const auto refusal = salesPageChanceRefusal(chance);
    QCOMPARE(refusal.text, message);
    if (!message.isEmpty())
        QCOMPARE(refusal.kind, platform::messages::Kind::Error);
}

// No widgets are used, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestSalesPage)
#include "tst_salespage.moc"
