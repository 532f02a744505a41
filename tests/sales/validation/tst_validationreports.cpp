// The records of the general report of sold cards, read from a small event folder.

#include "sales/validation/validationreports.h"
#include "salesfixture.h"

#include <QTest>

using namespace sales::validation;
using salesfixture::kCards;
using salesfixture::SalesFolder;

namespace {

// Cards 1..30 sold: the even ones in CAMPINAS by seller 7 in batch L1, the odd ones in
// SÃO PAULO/SP by seller 9 in batch L2; cards 31..50 unsold.
void sellThirty(SalesFolder& f)
{
    for (qint64 n = 1; n <= 30; ++n) {
        const bool even = n % 2 == 0;
        f.sell(n, {{QStringLiteral("Cidade"),
                    even ? QStringLiteral("CAMPINAS") : QStringLiteral("SÃO PAULO/SP")},
                   {QStringLiteral("Lote"), even ? QStringLiteral("L1") : QStringLiteral("L2")},
                   {QStringLiteral("Vendedor"), even ? QStringLiteral("7-ANA") : QStringLiteral("9-JOSÉ")}});
    }
}

} // namespace

class TestValidationReports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordsOfTheFilter_data()
    {
        QTest::addColumn<int>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("seller");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstCard");
        QTest::addColumn<QString>("firstSeller");
        QTest::newRow("every sold card") << int(Criterion::None) << QString() << QString() << 30
                                         << QStringLiteral("000001") << QStringLiteral("9-JOSÉ");
        QTest::newRow("a city") << int(Criterion::City) << QStringLiteral("campinas") << QString() << 15
                                << QStringLiteral("000002") << QStringLiteral("7-ANA");
        QTest::newRow("a seller") << int(Criterion::Seller) << QString() << QStringLiteral("9-JOSÉ") << 15
                                  << QStringLiteral("000001") << QStringLiteral("9-JOSÉ");
        QTest::newRow("a card") << int(Criterion::Card) << QStringLiteral("12") << QString() << 1
                                << QStringLiteral("000012") << QStringLiteral("7-ANA");
        QTest::newRow("an unsold card")
            << int(Criterion::Card) << QStringLiteral("40") << QString() << 0 << QString() << QString();
    }

    // The report's fields of each card of the filter, in card order, and the totals.
    void recordsOfTheFilter()
    {
        QFETCH(int, criterion);
        QFETCH(QString, text);
        QFETCH(QString, seller);
        QFETCH(int, count);
        QFETCH(QString, firstCard);
        QFETCH(QString, firstSeller);
        SalesFolder f(50, 50, 7.5);
        sellThirty(f);
        SoldFilter filter;
        filter.criterion = Criterion(criterion);
        filter.text = text;
        filter.sellerEntry = seller;
        const SoldCardsRecords records(*f.db, kCards, filter);
        QCOMPARE(records.size(), count);
        QCOMPARE(records.totals().count, count);
        QCOMPARE(records.totals().cents, qint64(count) * 750);
        if (count == 0)
            return;
        QCOMPARE(records.value(0, QStringLiteral("Cartela")).toString(), firstCard);
        QCOMPARE(records.value(0, QStringLiteral("CARTELA")).toString(), firstCard);
        QCOMPARE(records.value(0, QStringLiteral("Validado")).toString(), QStringLiteral("Sim"));
        QCOMPARE(records.value(0, QStringLiteral("valor")).toString(), QStringLiteral("7,50"));
        QCOMPARE(records.value(0, QStringLiteral("Vendedor")).toString(), firstSeller);
        QCOMPARE(records.value(0, QStringLiteral("Lote")).toString(),
                 firstSeller.startsWith(QLatin1Char('7')) ? QStringLiteral("L1") : QStringLiteral("L2"));
        QVERIFY(!records.value(0, QStringLiteral("Identifica")).isValid());
        QVERIFY(!records.value(count, QStringLiteral("Cartela")).isValid());
    }

    // A whole bank sells hundreds of thousands of cards to a few sellers: a card holds its
    // number and the indexes of its texts, and equal texts are one text.
    void equalTextsAreHeldOnce()
    {
        SalesFolder f(50, 50);
        sellThirty(f);
        const SoldCardsRecords records(*f.db, kCards);
        QVERIFY(sizeof(SoldCardsRecords::Row) <= 24);
        for (const QString& field : {QStringLiteral("Vendedor"), QStringLiteral("Lote"),
                                     QStringLiteral("Validado"), QStringLiteral("valor")}) {
            const QString first = records.value(0, field).toString();
            const QString third = records.value(2, field).toString();
            QCOMPARE(third, first);
            QVERIFY2(third.constData() == first.constData(), qPrintable(field));
        }
    }
};

QTEST_MAIN(TestValidationReports)
#include "tst_validationreports.moc"
