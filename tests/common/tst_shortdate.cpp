#include "common/shortdate.h"

#include <QTest>

class TestShortDate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shortDates_data();
    void shortDates();
    void formatting();
};

void TestShortDate::shortDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("two-digit year is 20yy") << "13/06/26" << QDate(2026, 6, 13);
    QTest::newRow("year 99") << "01/01/99" << QDate(2099, 1, 1);
    QTest::newRow("four digits") << "25/12/2025" << QDate(2025, 12, 25);
    QTest::newRow("no such day") << "31/02/26" << QDate();
    QTest::newRow("month 13") << "01/13/26" << QDate();
    QTest::newRow("half typed") << "12/0_/__" << QDate();
}

void TestShortDate::shortDates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const auto parsed = common::parseShortDate(text);
    QCOMPARE(parsed.value_or(QDate()), date);
}

void TestShortDate::formatting()
{
    QCOMPARE(common::formatShortDate(QDate(2026, 6, 13)), QStringLiteral("13/06/26"));
    QCOMPARE(common::formatShortDate(QDate()), QString());
    QVERIFY(common::isEmptyDateMask(QStringLiteral("  /  /  ")));
    QVERIFY(common::isEmptyDateMask(QStringLiteral("__/__/__")));
    QVERIFY(!common::isEmptyDateMask(QStringLiteral("1_/__/__")));
}

QTEST_GUILESS_MAIN(TestShortDate)
#include "tst_shortdate.moc"
