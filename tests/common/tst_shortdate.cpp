#include "common/shortdate.h"

#include <QTest>

class TestShortDate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shortDates_data();
    void shortDates();
    void formatting();
    void shownDates_data();
    void shownDates();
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

// A date box read as it shows, its blanks in place: a blank before a digit of its group is a
// digit rubbed out.
void TestShortDate::shownDates_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("date");
    using common::ShownDate;
    QTest::newRow("whole") << "19/12/26" << int(ShownDate::Whole) << QDate(2026, 12, 19);
    QTest::newRow("1/1/2027 as typed") << "1_/1_/27" << int(ShownDate::Whole) << QDate(2027, 1, 1);
    QTest::newRow("blanks as spaces") << "1 /1 /27" << int(ShownDate::Whole) << QDate(2027, 1, 1);
    QTest::newRow("empty") << "__/__/__" << int(ShownDate::Blank) << QDate();
    QTest::newRow("day rubbed out") << "_9/12/26" << int(ShownDate::Incomplete) << QDate();
    QTest::newRow("month rubbed out") << "19/_2/26" << int(ShownDate::Incomplete) << QDate();
    QTest::newRow("year rubbed out") << "19/12/_6" << int(ShownDate::Incomplete) << QDate();
    QTest::newRow("year half typed") << "19/12/2_" << int(ShownDate::Invalid) << QDate();
    QTest::newRow("no month") << "19/__/26" << int(ShownDate::Invalid) << QDate();
    QTest::newRow("no such day") << "31/02/26" << int(ShownDate::Invalid) << QDate();
}

void TestShortDate::shownDates()
{
    QFETCH(QString, shown);
    QFETCH(int, kind);
    QFETCH(QDate, date);
    const common::ShownDate read = common::readShownDate(shown);
    QCOMPARE(int(read.kind), kind);
    QCOMPARE(read.date, date);
}

QTEST_GUILESS_MAIN(TestShortDate)
#include "tst_shortdate.moc"
