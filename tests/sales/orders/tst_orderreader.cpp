// Reading back the order a buyer sends from the sales page, as the operator pastes it.

#include "common/usererror.h"
#include "sales/orders/imagelist.h"
#include "sales/orders/orderlabels.h"
#include "sales/orders/orderreader.h"

#include <QTest>

using namespace sales::orders;

namespace {

// A whole order with LF line ends: the first line, then card 0012 at line index 1, buyer name,
// address, city, phone, and the block 1 ao 20 as its last line. Most rows are built from it by
// replacing one part.
const QString kWhole =
    QStringLiteral("Desejo Comprar...\n *Cartela:* 0012\n *Nome:* ANA MARIA D'ÁVILA\n *End.:* RUA "
                   "A, 10\n *Cidade:* SÃO PAULO/SP\n *Fone:* (11) 98765-4321\n *Bloco Cart:* 1 "
                   "ao 20");

// Returns the UserError's text, or an empty string when readOrder accepts the text.
QString refusalOf(const QString& pasted)
{
    try {
        readOrder(pasted);
    } catch (const common::UserError& e) {
        return e.text();
    }
    return QString();
}

} // namespace

class TestOrderReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsTheOrder_data();
    void readsTheOrder();
    void refusals_data();
    void refusals();
    void block_data();
    void block();
    void replacementLineTakesTheSoldCardsPlace();
    void entryCardLists_data();
    void entryCardLists();
};

// cardLine is the zero-based index of the card's line in the pasted text: CR LF ends keep it at 1,
// while blank lines before the order count, giving 3.
void TestOrderReader::readsTheOrder_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<qint64>("card");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<int>("cardLine");

    // Dropping the first line leaves the card line at index 0.
    const QString fromCard = kWhole.mid(kWhole.indexOf('\n') + 1);
    // The phone is read back as its digits only: (11) 98765-4321 gives 11987654321.
    QTest::newRow("whole, LF") << kWhole << qint64(12) << "ANA MARIA D'ÁVILA"
                               << "SÃO PAULO/SP"
                               << "11987654321" << 1;
    QTest::newRow("from Cartela:") << fromCard << qint64(12) << "ANA MARIA D'ÁVILA"
                                   << "SÃO PAULO/SP"
                                   << "11987654321" << 0;
    QTest::newRow("whole, CR LF") << QString(kWhole).replace("\n", "\r\n") << qint64(12)
                                  << "ANA MARIA D'ÁVILA"
                                  << "SÃO PAULO/SP"
                                  << "11987654321" << 1;
    // Removing the stars and the blank after each line break turns " *Cartela:* 0012" into
    // "Cartela: 0012".
    QTest::newRow("as the client shows it, no stars")
        << QString(kWhole).remove('*').replace("\n ", "\n") << qint64(12) << "ANA MARIA D'ÁVILA"
        << "SÃO PAULO/SP"
        << "11987654321" << 1;
    QTest::newRow("trailing and leading blank lines") << "\n  \n" + kWhole + "\n\n \r\n"
                                                      << qint64(12) << "ANA MARIA D'ÁVILA"
                                                      << "SÃO PAULO/SP"
                                                      << "11987654321" << 3;
    // Here the first line differs in case and carries a prefix, so it is not matched exactly.
    QTest::newRow("first line copied with the client's header")
        << "[14:05, 12/12/2026] Ana: DESEJO COMPRAR..." + kWhole.mid(kWhole.indexOf('\n')) << qint64(12)
        << "ANA MARIA D'ÁVILA"
        << "SÃO PAULO/SP"
        << "11987654321" << 1;
    QTest::newRow("ten-digit phone") << QString(kWhole).replace("(11) 98765-4321", "(11) 3333-4444")
                                     << qint64(12) << "ANA MARIA D'ÁVILA"
                                     << "SÃO PAULO/SP"
                                     << "1133334444" << 1;
    // Spaces and letters are dropped, leaving the eleven digits.
    QTest::newRow("phone typed with spaces and letters")
        << QString(kWhole).replace("(11) 98765-4321", "11 9876 54321 cel") << qint64(12)
        << "ANA MARIA D'ÁVILA"
        << "SÃO PAULO/SP"
        << "11987654321" << 1;
    QTest::newRow("long name cut to 35")
        << QString(kWhole).replace("ANA MARIA D'ÁVILA", "MARIA APARECIDA DOS SANTOS SILVA PEREIRA")
        << qint64(12) << "MARIA APARECIDA DOS SANTOS SILVA P" // 35 after the colon, its blank included
        << "SÃO PAULO/SP"
        << "11987654321" << 1;
    // The text the page's script builds, from the same labels.
    OrderValues v;
    // orderText writes these values with the same labels readOrder looks for; card 0005 reads back
    // as 5.
    v.card = "0005";
    v.name = "ANA";
    v.address = "RUA A";
    v.cityState = "X/SP";
    v.phone = "(11) 98765-4321";
    v.block = "1 ao 20";
    QTest::newRow("the page's own text") << orderText(v) << qint64(5) << "ANA"
                                         << "X/SP"
                                         << "11987654321" << 1;
}

void TestOrderReader::readsTheOrder()
{
    QFETCH(QString, pasted);
    QFETCH(qint64, card);
    QFETCH(QString, name);
    QFETCH(QString, city);
    QFETCH(QString, phone);
    QFETCH(int, cardLine);
    const Order o = readOrder(pasted);
    QCOMPARE(o.card, card);
    QCOMPARE(o.name, name);
    QCOMPARE(o.city, city);
    QCOMPARE(o.phone, phone);
    QCOMPARE(o.cardLine, cardLine);
    // Only rows built from kWhole carry the address RUA A, 10; the page's own text has card 5 and
    // RUA A.
    if (card == 12)
        QCOMPARE(o.address, QStringLiteral("RUA A, 10"));
}

// Three messages tell the cases apart: text not shaped like an order, including a missing phone
// line or name and address swapped; a card line whose value is not one plain number; and no card
// line at all.
void TestOrderReader::refusals_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("message");
    const QString notOrder = "Os dados colados não estão no formato do pedido";
    const QString single = "O pedido deve trazer uma única cartela";
    QTest::newRow("empty") << "" << notOrder;
    QTest::newRow("no colon") << "Olá, tudo bem?\nQuero uma cartela" << notOrder;
    QTest::newRow("first line only") << "Desejo Comprar..." << notOrder;
    QTest::newRow("no card line")
        << " *Nome:* ANA\n *End.:* RUA A"
        << "Não foi possível Identificar um número de Cartela nesses Dados Informados!";
    QTest::newRow("edited to a range") << QString(kWhole).replace("0012", "1-500") << single;
    QTest::newRow("letters in the card") << QString(kWhole).replace("0012", "12a") << single;
    QTest::newRow("quote in the card") << QString(kWhole).replace("0012", "0' OR '1'='1") << single;
    QTest::newRow("no card number") << QString(kWhole).replace("0012", "") << single;
    QTest::newRow("phone line missing")
        << QString(kWhole).replace("\n *Fone:* (11) 98765-4321", "") << notOrder;
    QTest::newRow("lines out of order")
        << QString(kWhole).replace(" *Nome:* ANA MARIA D'ÁVILA\n *End.:* RUA A, 10",
                                   " *End.:* RUA A, 10\n *Nome:* ANA MARIA D'ÁVILA")
        << notOrder;
}

void TestOrderReader::refusals()
{
    QFETCH(QString, pasted);
    QFETCH(QString, message);
    const QString refusal = refusalOf(pasted);
    // Only the message's start is compared, so it may carry more text; an accepted paste gives an
    // empty refusal and fails.
    QVERIFY2(refusal.startsWith(message), qPrintable(refusal));
}

// An empty error means the block must be read; otherwise readOrderBlock must throw a UserError
// starting with it. A reversed range, extra words, a quote or a missing first card give one
// message, a missing line another.
void TestOrderReader::block_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<QString>("error");
    QTest::newRow("the page's line") << kWhole << qint64(1) << qint64(20) << "";
    QTest::newRow("without stars, blank lines after") << "Cartela: 0012\nBloco Cart: 300 ao 400\n\n"
                                                      << qint64(300) << qint64(400) << "";
    QTest::newRow("one card") << " *Bloco Cart:* 5 ao 5" << qint64(5) << qint64(5) << "";
    QTest::newRow("reversed") << " *Bloco Cart:* 20 ao 1" << qint64(0) << qint64(0)
                              << "O bloco de cartelas do pedido [ 20 ao 1 ] não é válido";
    QTest::newRow("SQL in the block")
        << " *Bloco Cart:* 1 ao 20 or 1=1" << qint64(0) << qint64(0) << "O bloco de cartelas do pedido";
    QTest::newRow("quote in the block")
        << " *Bloco Cart:* 1' ao 20" << qint64(0) << qint64(0) << "O bloco de cartelas do pedido";
    QTest::newRow("no first card") << " *Bloco Cart:* ao 20" << qint64(0) << qint64(0)
                                   << "O bloco de cartelas do pedido";
    // Cutting at the last line break drops the block line, which ends kWhole.
    QTest::newRow("block line missing") << QString(kWhole).left(kWhole.lastIndexOf('\n')) << qint64(0)
                                        << qint64(0) << "Não foi possível ler o bloco de cartelas do pedido";
}

void TestOrderReader::block()
{
    QFETCH(QString, pasted);
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(QString, error);
    try {
        const OrderBlock b = readOrderBlock(pasted);
        // Reached with an expected error only if nothing was thrown, which fails here; a throw
        // with no error expected fails in the catch.
        QVERIFY2(error.isEmpty(), "a block was read");
        QCOMPARE(b.from, from);
        QCOMPARE(b.to, to);
        // From 300 to 400, for example, the caption reads Bloco: 300 ao 400.
        QCOMPARE(blockCaption(b), QStringLiteral("Bloco: %1 ao %2").arg(from).arg(to));
    } catch (const common::UserError& e) {
        QVERIFY2(!error.isEmpty() && e.text().startsWith(error), qPrintable(e.text()));
    }
}

// The sold card's line leaves the order and the chosen card's line takes its place: the
// order then reads as the chosen card with the same buyer, and undoing gives the text back.
void TestOrderReader::replacementLineTakesTheSoldCardsPlace()
{
    const Order sold = readOrder(kWhole);
    // sold.cardLine is 1 here, so the line after the first is removed and the new card line goes
    // back at that same index.
    const QString without = withoutLine(kWhole, sold.cardLine);
    QVERIFY(!without.contains("Cartela:"));
    const QString chosen = withLineAt(without, sold.cardLine, replacementCardLine(15));
    QVERIFY(chosen.contains("\nCartela: 0015\n"));
    const Order o = readOrder(chosen);
    QCOMPARE(o.card, qint64(15));
    QCOMPARE(o.name, sold.name);
    QCOMPARE(o.phone, sold.phone);
    // The block line is untouched by the swap, still ending at 20.
    QCOMPARE(readOrderBlock(chosen).to, qint64(20));
    // Removing the line at the same index undoes the insertion, giving back exactly the text
    // without it.
    QCOMPARE(withoutLine(chosen, sold.cardLine), without);
    // A five-digit number comes back as its five digits.
    QCOMPARE(orderCardNumber(12345), QStringLiteral("12345"));
}

// Entries become semicolon-terminated card lists: leading zeros go, a range lists each card
// inclusive, and card 0 is left out, so 0-2 gives 1;2; and 00 gives nothing.
void TestOrderReader::entryCardLists_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("list");
    QTest::newRow("one card") << "12"
                              << "12;";
    QTest::newRow("scanned") << "000023"
                             << "23;";
    QTest::newRow("range: each card") << "10-13"
                                      << "10;11;12;13;";
    QTest::newRow("range from zero") << "0-2"
                                     << "1;2;";
    QTest::newRow("nothing validated") << "00"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestOrderReader::entryCardLists()
{
    QFETCH(QString, entry);
    QFETCH(QString, list);
    QCOMPARE(entryCardList(entry), list);
    // hasLastValidated is true exactly when the entry yields a card.
    QCOMPARE(hasLastValidated(entry), !list.isEmpty());
}

QTEST_GUILESS_MAIN(TestOrderReader)
#include "tst_orderreader.moc"
