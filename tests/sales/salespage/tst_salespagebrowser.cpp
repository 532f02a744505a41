// The sales page in a headless browser: its script runs without an error, the "Premios"
// button shows the prizes as typed, the phone field's mask, and the order that "Enviar"
// hands to the send page.

#include "pagefixture.h"
#include "sales/orders/orderreader.h"
#include "sales/salespage/pagecards.h"
#include "sales/salespage/salespage.h"
#include "sales/salespage/salespagesettings.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Each input goes into the driver's %1 as a quoted JavaScript string, and the page's phoneMask
// result is stored under that same text. Each entry therefore needs a matching typed value in
// phoneMask_data, which looks the result up by it.
const QStringList kMaskInputs = {
    "", "1", "119", "1198765", "1133334444", "11987654321", "(11) 98765-4321", "11 9a8765-4321"};

// Runs after the page's own script: records alerts and opened pages, drives the page as a
// buyer does and writes what happened into the page as JSON.
const char* kDriver = R"JS(
<script>
var r = {errors: window.__errors, masks: {}};
r.fns = [typeof CopiarPix, typeof mostrarPremios, typeof mostrarForm, typeof enviarMensagem, typeof topFunction,
         typeof Maiuscula, typeof phoneMask, typeof handlePhone, typeof GravarDadosLocal,
         typeof RecuperarDados].join(',');
window.alert = function (m) { r.alert = m; };
window.open = function (u) { r.url = u; };
r.modalAtStart = getComputedStyle(document.getElementById('ModalForm')).display;
var prizes = Array.prototype.filter.call(document.querySelectorAll('button'), function (b) { return b.textContent == 'Premios'; });
prizes[0].click();
var buy = Array.prototype.filter.call(document.querySelectorAll('button'), function (b) {
  return (b.getAttribute('onclick') || '').indexOf("'0005'") >= 0; });
buy[0].click();
r.modalAfterBuy = getComputedStyle(document.getElementById('ModalForm')).display;
document.getElementById('nomeCP').value = 'ANA';
document.getElementById('enderecoCP').value = 'RUA A';
document.getElementById('cidadeCP').value = 'X';
document.getElementById('ufCP').value = 'SP';
var fone = document.getElementById('N_celularCP');
fone.value = '11987654321';
fone.dispatchEvent(new KeyboardEvent('keyup'));
r.typedPhone = fone.value;
%1.forEach(function (v) { r.masks[v] = phoneMask(v); });
Array.prototype.filter.call(document.querySelectorAll('button'), function (b) { return b.textContent == 'Enviar'; })[0].click();
document.body.insertAdjacentHTML('beforeend', '<pre id="result">' +
  JSON.stringify(r).replace(/&/g, '\\u0026').replace(/</g, '\\u003c').replace(/>/g, '\\u003e') + '</pre>');
</script>
)JS";

// The text mixes a double quote, single quotes, a backslash, angle brackets, an ampersand,
// non-Latin characters and blank lines. prizesAsTyped expects the alert to receive all of it
// unchanged.
const QString kPrizes =
    QStringLiteral("1.Prêmio: TV 50\" da 'loja' \\ sala <nova> & € Ω\n\nMais informações: \n\nsem troca\n");

} // namespace

// Every check reads from m_result, which initTestCase fills from a single browser run. The slots
// therefore look at one recorded session and never drive the page again.
class TestSalesPageBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void scriptRuns();
    void prizesAsTyped();
    void phoneMask_data();
    void phoneMask();
    void orderText();

private:
    // Holds the JSON object the driver wrote into the result pre element. It stays empty if
    // initTestCase fails before parsing.
    QJsonObject m_result;
};

void TestSalesPageBrowser::initTestCase()
{
    // A missing browser makes the whole test fail rather than skip.
    const QString browser = QStandardPaths::findExecutable(QStringLiteral("chromium-headless-shell"));
    if (browser.isEmpty())
        QFAIL("chromium-headless-shell is not on PATH (scripts/deps installs it)");
    fixture::CardTable table(20, 20, {3, 7});
    sales::SalesPageOptions o;
    o.title = QStringLiteral("BINGO");
    o.date = QStringLiteral("20/12/26");
    o.time = QStringLiteral("19:30");
    o.prizeCount = 1;
    o.prizeText = kPrizes;
    o.blockFrom = 1;
    o.blockTo = 20;
    // orderText expects the send link's phone to be 55 followed by these two values, giving
    // 5511987654321.
    o.ddd = QStringLiteral("11");
    o.phone = QStringLiteral("987654321");
    o.pixKind = QStringLiteral("CPF");
    o.pixKey = QStringLiteral("123");
    // orderText expects the opened link to be this address with the path /send.
    o.sendAddress = QStringLiteral("https://mensagens.example");
    QList<int> cards;
    // The card numbers come from offeredCards over the range 1 to 20. The driver clicks the buy
    // button whose onclick names '0005', so buy[0] exists only if card 0005 is among them.
    for (const auto& r : sales::offeredCards(table.cards(), {1, 20}))
        cards << r.cartela;
    const QString path = QDir(table.folder()).filePath(sales::kSalesPageFile);
    sales::writeSalesPage(path, table.cards(), table.model(), o, cards);

    // The page as written, with an error recorder before its script and the driver after it.
    QFile page(path);
    QVERIFY(page.open(QIODevice::ReadOnly));
    QByteArray bytes = page.readAll();
    page.close();
    QStringList inputs;
    for (const QString& v : kMaskInputs)
        inputs << QStringLiteral("'%1'").arg(v);
    // The recorder goes right after the head tag so that window.onerror is set before the page's
    // own script runs. The match needs the written page to put CRLF straight after the head tag.
    bytes.replace("<head>\r\n", "<head>\r\n<script>window.__errors = []; window.onerror = function (m) { "
                                "window.__errors.push(String(m)); };</script>\r\n");
    // Putting the driver just before the closing body tag makes it run after the page script, once
    // the page's elements exist. %1 becomes a JavaScript array such as ['','1','119',...]. The
    // driver and the mask inputs are plain ASCII, so toLatin1 keeps them intact.
    bytes.replace(
        "</body>",
        QString::fromLatin1(kDriver).arg(QLatin1Char('[') + inputs.join(',') + QLatin1Char(']')).toLatin1() +
            "</body>");
    // The driven copy gets its own name, so the page file stays exactly as writeSalesPage wrote
    // it.
    const QString driven = QDir(table.folder()).filePath(QStringLiteral("driven.html"));
    QFile out(driven);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    QProcess p;
    // With --dump-dom the browser prints the DOM after the page's scripts have run to standard
    // output, which is where the result pre is read from.
    p.start(browser, {QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                      QStringLiteral("--dump-dom"), QUrl::fromLocalFile(driven).toString()});
    QVERIFY(p.waitForFinished(120000));
    const QString dom = QString::fromUtf8(p.readAllStandardOutput());
    const auto match = QRegularExpression(QStringLiteral("<pre id=\"result\">(\\{.*\\})</pre>")).match(dom);
    // On failure the last 500 characters of the dump are shown.
    QVERIFY2(match.hasMatch(), qPrintable(dom.right(500)));
    m_result = QJsonDocument::fromJson(match.captured(1).toUtf8()).object();
    QVERIFY(!m_result.isEmpty());
}

void TestSalesPageBrowser::scriptRuns()
{
    // Any uncaught script error caught by the injected onerror would appear in this array.
    QCOMPARE(m_result[QStringLiteral("errors")].toArray().size(), 0);
    // The ten typeof results are joined in the driver's order. A page function that is missing or
    // renamed shows up here as "undefined".
    QCOMPARE(m_result[QStringLiteral("fns")].toString(),
             QStringList(10, QStringLiteral("function")).join(','));
    // The order form must be hidden at load and shown only after a buy button is clicked.
    QCOMPARE(m_result[QStringLiteral("modalAtStart")].toString(), QStringLiteral("none"));
    QCOMPARE(m_result[QStringLiteral("modalAfterBuy")].toString(), QStringLiteral("block"));
}

void TestSalesPageBrowser::prizesAsTyped()
{
    // The driver replaced window.alert, so the message shown by the Premios button is captured and
    // compared character for character.
    QCOMPARE(m_result[QStringLiteral("alert")].toString(), kPrizes);
}

void TestSalesPageBrowser::phoneMask_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Every row here has a typed value listed in kMaskInputs, since only those were passed to
    // phoneMask in the browser.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("one digit") << "1"
                               << "1";
    QTest::newRow("area code and a digit") << "119"
                                           << "(11) 9";
    QTest::newRow("seven digits") << "1198765"
                                  << "(11) 9-8765";
    QTest::newRow("ten digits") << "1133334444"
                                << "(11) 3333-4444";
    QTest::newRow("eleven digits") << "11987654321"
                                   << "(11) 98765-4321";
    QTest::newRow("already masked") << "(11) 98765-4321"
                                    << "(11) 98765-4321";
    QTest::newRow("letters dropped") << "11 9a8765-4321"
                                     << "(11) 98765-4321";
}

void TestSalesPageBrowser::phoneMask()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // The typed text is the key under which the driver stored phoneMask's result.
    QCOMPARE(m_result[QStringLiteral("masks")].toObject()[typed].toString(), shown);
}

// The order of card 0005 for ANA, RUA A, X/SP with an eleven-digit phone and the block 1 to
// 20: seven lines, addressed to the organiser's phone.
void TestSalesPageBrowser::orderText()
{
    // The keyup event sent after filling the field makes the page mask the phone in place.
    QCOMPARE(m_result[QStringLiteral("typedPhone")].toString(), QStringLiteral("(11) 98765-4321"));
    const QUrl url(m_result[QStringLiteral("url")].toString());
    // Only the scheme, host and path are compared here; the query parameters are checked
    // separately below.
    QCOMPARE(url.scheme() + "://" + url.host() + url.path(),
             QStringLiteral("https://mensagens.example/send"));
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue(QStringLiteral("phone")), QStringLiteral("5511987654321"));
    // FullyDecoded gives real newlines and spaces, so the text splits into its lines.
    const QString text = query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
    QCOMPARE(text.split('\n'),
             (QStringList{"Desejo Comprar...", " *Cartela:* 0005", " *Nome:* ANA", " *End.:* RUA A",
                          " *Cidade:* X/SP", " *Fone:* (11) 98765-4321", " *Bloco Cart:* 1 ao 20"}));
    // The validation window reads the same text back.
    const sales::orders::Order order = sales::orders::readOrder(text);
    // The order's card 0005 reads back as the number 5. The phone reads back as its digits only,
    // although the text shows it masked.
    QCOMPARE(order.card, qint64(5));
    QCOMPARE(order.name, QStringLiteral("ANA"));
    QCOMPARE(order.city, QStringLiteral("X/SP"));
    QCOMPARE(order.phone, QStringLiteral("11987654321"));
    // The line "1 ao 20" gives the block's first and last card.
    const sales::orders::OrderBlock block = sales::orders::readOrderBlock(text);
    QCOMPARE(block.from, qint64(1));
    QCOMPARE(block.to, qint64(20));
}

QTEST_GUILESS_MAIN(TestSalesPageBrowser)
#include "tst_salespagebrowser.moc"
