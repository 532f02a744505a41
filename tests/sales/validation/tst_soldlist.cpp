/*
 * Tests the sold-card queries of sales::validation against a SalesFolder fixture. soldCards reads
 * the sold rows of the card table, optionally narrowed by a SoldFilter. soldTotals and moneyText
 * turn those rows into a count and a sum in whole cents, written in Brazilian money format.
 * soldFilterText names the filter the way the printed list does, and sellerCodeOf and eventTitle
 * read a seller's numeric code and the event's title. Each test builds its own folder, sells cards
 * through f.sell with the columns a filter reads, and compares the result with an expected list.
 */
#include "common/usererror.h"
#include "sales/validation/soldlist.h"
#include "salesfixture.h"

#include <QTest>

using namespace sales::validation;
using salesfixture::kCards;
using salesfixture::SalesFolder;

namespace {

// Keeps the "Cartela" values in the order soldCards returned them, so QCOMPARE against a list
// checks that order as well as which cards were found.
QList<qint64> cardsOf(const QList<QSqlRecord>& rows)
{
    QList<qint64> cards;
    for (const QSqlRecord& r : rows)
        cards << r.value(QStringLiteral("Cartela")).toLongLong();
    return cards;
}

// Six sold cards with the sale data the filters look at, and an unprepared card sold
// long ago that no list shows.
void sellSix(SalesFolder& f)
{
    // Each sale sets the four columns that the city, date, batch and seller criteria look at.
    auto sale = [&f](qint64 n, const QString& city, const QString& date, const QString& lote,
                     const QString& seller) {
        f.sell(n, {{QStringLiteral("Cidade"), city},
                   {QStringLiteral("Pago"), date},
                   {QStringLiteral("Lote"), lote},
                   {QStringLiteral("Vendedor"), seller}});
    };
    sale(1, QStringLiteral("SANTA BÁRBARA D'OESTE"), QStringLiteral("2026-12-01"), QStringLiteral("L1/1"),
         QStringLiteral("7-ANA"));
    sale(2, QStringLiteral("CAMPINAS"), QStringLiteral("2026-12-05"), QStringLiteral("L1/2"),
         QStringLiteral("007-ANA PAULA"));
    sale(3, QStringLiteral("CAMPINAS"), QStringLiteral("2026-12-10"), QStringLiteral("L10/1"),
         QStringLiteral("17-JOÃO D'ÁVILA"));
    // Card 4 has no batch and no seller, so only the unfiltered, city and date rows can list it.
    sale(4, QStringLiteral("SANTA BÁRBARA D'OESTE"), QStringLiteral("2026-12-11"), QStringLiteral(""),
         QStringLiteral(""));
    sale(5, QStringLiteral("CAMPINAS"), QStringLiteral("2026-11-30"), QStringLiteral("L1"),
         QStringLiteral("70-BIA"));
    // The "%" in this batch name is what the "not L1%" row relies on: typing "l1" must not treat
    // "%" as a wildcard, so this card stays out.
    sale(6, QStringLiteral("CAMPINAS"), QStringLiteral("2026-12-12"), QStringLiteral("L1%/1"),
         QStringLiteral("ANA"));
    // Card 45 has the same date as card 2 and the same seller as card 1, yet no expected list in
    // the filter rows holds it.
    sale(45, QStringLiteral("CAMPINAS"), QStringLiteral("2026-12-05"), QStringLiteral("L1/9"),
         QStringLiteral("7-ANA"));
}

} // namespace

class TestSoldList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void totalsInExactCents()
    {
        // At a price of 5.0, twelve cards make 12 × 500 cents = 6000 cents, which prints as "R$
        // 60,00".
        SalesFolder f(20, 20, 5.0);
        for (int n = 1; n <= 12; ++n)
            f.sell(n);
        const SoldTotals t = soldTotals(soldCards(*f.db, kCards));
        QCOMPARE(t.count, 12);
        QCOMPARE(moneyText(t.cents), QStringLiteral("R$ 60,00"));
    }

    void moneyTexts_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0LL << "R$ 0,00";
        QTest::newRow("cents") << 5LL << "R$ 0,05";
        // 123456789 cents is 1234567 reais and 89 cents: dots group the thousands and a comma
        // comes before the cents.
        QTest::newRow("thousands") << 123456789LL << "R$ 1.234.567,89";
    }
    void moneyTexts()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(sales::validation::moneyText(cents), text);
    }

    // A price that floating point does not hold exactly still sums to whole cents.
    void manyCardsAtTenCents()
    {
        // Adding 0.1 a thousand times in floating point does not land exactly on 100. Counted in
        // cents it is 1000 × 10 = 10000, which prints as "R$ 100,00".
        SalesFolder f(1000, 1000, 0.1);
        // Marks every one of the 1000 cards as sold in one statement, instead of 1000 calls to
        // sell.
        f.db->exec(kCards, QStringLiteral("UPDATE cartelas SET Validado = 'Sim'"));
        QCOMPARE(moneyText(soldTotals(soldCards(*f.db, kCards)).cents), QStringLiteral("R$ 100,00"));
    }

    void filters_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QList<qint64>>("cards");
        // A null QDate stands for an open end of the period.
        const QDate none;
        QTest::newRow("no criterion lists all")
            << int(Criterion::None) << "" << none << none << QList<qint64>{1, 2, 3, 4, 5, 6};
        QTest::newRow("city with an apostrophe")
            << int(Criterion::City) << "santa bárbara d'oeste" << none << none << QList<qint64>{1, 4};
        // Both ends count: 12-01, 12-05 and 12-10 are listed, while card 5 (11-30) is too early
        // and card 4 (12-11) too late.
        QTest::newRow("dates, both ends included") << int(Criterion::SaleDate) << "" << QDate(2026, 12, 1)
                                                   << QDate(2026, 12, 10) << QList<qint64>{1, 2, 3};
        // With no start, card 5's 11-30 counts, placed after 1 and 2 by card order.
        QTest::newRow("dates, no start")
            << int(Criterion::SaleDate) << "" << none << QDate(2026, 12, 5) << QList<qint64>{1, 2, 5};
        // Cards 3, 4 and 6 (12-10, 12-11, 12-12) are on or after the start.
        QTest::newRow("dates, no end")
            << int(Criterion::SaleDate) << "" << QDate(2026, 12, 10) << none << QList<qint64>{3, 4, 6};
        QTest::newRow("dates, neither end")
            << int(Criterion::SaleDate) << "" << none << none << QList<qint64>{1, 2, 3, 4, 5, 6};
        QTest::newRow("batch L1, not L10 nor L1%")
            << int(Criterion::BatchName) << "l1" << none << none << QList<qint64>{1, 2, 5};
        // Leading zeros are dropped, so "007" matches sellers stored as 7 and 007. It does not
        // match 17, 70 or the code-less "ANA".
        QTest::newRow("seller stored as 7 and 007")
            << int(Criterion::Seller) << "007-ANA" << none << none << QList<qint64>{1, 2};
        QTest::newRow("seller with an apostrophe")
            << int(Criterion::Seller) << "17-JOÃO D'ÁVILA" << none << none << QList<qint64>{3};
        // Six zero-padded digits read as card 3.
        QTest::newRow("card") << int(Criterion::Card) << "000003" << none << none << QList<qint64>{3};
        // Even when named directly, card 45 is not returned.
        QTest::newRow("unprepared card") << int(Criterion::Card) << "45" << none << none << QList<qint64>{};
    }
    void filters()
    {
        SalesFolder f(50, 40);
        sellSix(f);
        SoldFilter filter;
        QFETCH(int, criterion);
        filter.criterion = Criterion(criterion);
        QFETCH(QString, text);
        filter.text = text;
        // text and sellerEntry both get the typed entry, so each criterion finds it in whichever
        // field it reads.
        filter.sellerEntry = filter.text;
        QFETCH(QDate, from);
        filter.from = from;
        QFETCH(QDate, to);
        filter.to = to;
        QFETCH(QList<qint64>, cards);
        QCOMPARE(cardsOf(soldCards(*f.db, kCards, filter)), cards);
    }

    void filterNamedOnThePaper_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("named");
        const QDate none;
        QTest::newRow("none") << int(Criterion::None) << "" << none << none << "Todas as cartelas validadas";
        // The surrounding spaces are trimmed and the letters, accents included, are capitalised on
        // the paper.
        QTest::newRow("city in capitals") << int(Criterion::City) << " santa bárbara d'oeste " << none << none
                                          << "Cidade: SANTA BÁRBARA D'OESTE";
        QTest::newRow("period") << int(Criterion::SaleDate) << "" << QDate(2026, 12, 13)
                                << QDate(2026, 12, 15) << "Data Validação: de 13/12/2026 até 15/12/2026";
        QTest::newRow("period without an end") << int(Criterion::SaleDate) << "" << QDate(2026, 12, 13)
                                               << none << "Data Validação: de 13/12/2026 em diante";
        QTest::newRow("period without a start") << int(Criterion::SaleDate) << "" << none << QDate(2027, 1, 2)
                                                << "Data Validação: até 02/01/2027";
        QTest::newRow("period open on both sides")
            << int(Criterion::SaleDate) << "" << none << none << "Data Validação: qualquer data";
        QTest::newRow("batch") << int(Criterion::BatchName) << "l01a" << none << none << "Nome do Lote: L01A";
        QTest::newRow("seller") << int(Criterion::Seller) << "17-JOÃO D'ÁVILA" << none << none
                                << "Vendedor: 17-JOÃO D'ÁVILA";
        // The card number is padded to six digits on the paper.
        QTest::newRow("card") << int(Criterion::Card) << "12" << none << none << "Nº da Cartela: 000012";
    }

    // The words the printed list names its filter with, as the filter reads what was typed.
    void filterNamedOnThePaper()
    {
        QFETCH(int, criterion);
        QFETCH(QString, text);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, named);
        SoldFilter filter;
        filter.criterion = Criterion(criterion);
        filter.text = text;
        filter.sellerEntry = text;
        filter.from = from;
        filter.to = to;
        QCOMPARE(soldFilterText(filter), named);
    }

    // The city filter upper-cases every letter, accents included, of the typed city and of
    // the stored ones: a city stored with only a-z in capitals ("SãO PAULO/SP", as typing once
    // stored it) or as an order wrote it is found.
    void cityWhateverItsCapitals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<qint64>>("cards");
        QTest::newRow("typed in lower case") << "são paulo/sp" << QList<qint64>{1, 2, 3};
        QTest::newRow("typed in capitals") << "SÃO PAULO/SP " << QList<qint64>{1, 2, 3};
        // Without the tilde, only card 4's "SAO" matches; the accented spellings do not.
        QTest::newRow("without the accent") << "sao paulo/sp" << QList<qint64>{4};
    }
    void cityWhateverItsCapitals()
    {
        QFETCH(QString, typed);
        QFETCH(QList<qint64>, cards);
        SalesFolder f(10, 10);
        // Card 1 stores the lowercase "ã", so it only matches if the accented letter is also
        // upper-cased.
        const QStringList cities = {QStringLiteral("SãO PAULO/SP"), QStringLiteral("SÃO PAULO/SP"),
                                    QStringLiteral("São Paulo/SP"), QStringLiteral("SAO PAULO/SP"),
                                    QStringLiteral("CAMPINAS/SP")};
        for (int i = 0; i < cities.size(); ++i)
            f.sell(i + 1, {{QStringLiteral("Cidade"), cities.at(i)}});
        SoldFilter filter;
        filter.criterion = Criterion::City;
        filter.text = typed;
        QCOMPARE(cardsOf(soldCards(*f.db, kCards, filter)), cards);
    }

    void cardFilterRefusesText()
    {
        SalesFolder f;
        SoldFilter filter;
        filter.criterion = Criterion::Card;
        // A card entry with non-digits must raise UserError before it reaches a query.
        filter.text = QStringLiteral("1' OR '1'='1");
        QVERIFY_THROWS_EXCEPTION(common::UserError, soldCards(*f.db, kCards, filter));
    }

    void sellerCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("short") << "7-ANA" << 7;
        QTest::newRow("zeros") << "007-ANA" << 7;
        // Text with no digits before the dash gives -1, and so does an empty code.
        QTest::newRow("no code") << "ANA" << -1;
        QTest::newRow("empty code") << "-ANA" << -1;
    }
    void sellerCodes()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(sellerCodeOf(text), code);
    }

    void eventTitleForTheReports()
    {
        SalesFolder f;
        // The title comes from the event data that SalesFolder writes.
        QCOMPARE(eventTitle(*f.db), QStringLiteral("BINGO DA FESTA D'ÁGUA"));
    }
};

QTEST_GUILESS_MAIN(TestSoldList)
#include "tst_soldlist.moc"
