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
    void datesPutIn_data();
    void datesPutIn();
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

// A date box read as it shows, its blanks in place: a day or a month of one digit shows with
// its leading zero, so a blank among the digits is a digit not typed or rubbed out, wherever
// it stands.
void TestShortDate::shownDates_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("date");
    using common::ShownDate;
    QTest::newRow("whole") << "19/12/26" << int(ShownDate::Whole) << QDate(2026, 12, 19);
    QTest::newRow("1/1/2027 as typed") << "01/01/27" << int(ShownDate::Whole) << QDate(2027, 1, 1);
    QTest::newRow("empty") << "__/__/__" << int(ShownDate::Blank) << QDate();
    QTest::newRow("empty, blanks as spaces") << "  /  /  " << int(ShownDate::Blank) << QDate();
    QTest::newRow("the day's first digit rubbed out") << "_9/12/26" << int(ShownDate::Incomplete) << QDate();
    QTest::newRow("the day's second digit rubbed out") << "2_/12/26" << int(ShownDate::Incomplete) << QDate();
    QTest::newRow("the month's first digit rubbed out")
        << "19/_2/26" << int(ShownDate::Incomplete) << QDate();
    QTest::newRow("the month's second digit rubbed out")
        << "28/1_/27" << int(ShownDate::Incomplete) << QDate();
    QTest::newRow("the year's first digit rubbed out") << "19/12/_6" << int(ShownDate::Incomplete) << QDate();
    QTest::newRow("the year's second digit missing") << "19/12/2_" << int(ShownDate::Incomplete) << QDate();
    QTest::newRow("a blank as a space") << "1 /12/26" << int(ShownDate::Incomplete) << QDate();
    QTest::newRow("no month") << "19/__/26" << int(ShownDate::Incomplete) << QDate();
    QTest::newRow("no such day") << "31/02/26" << int(ShownDate::Invalid) << QDate();
    QTest::newRow("month 13") << "01/13/26" << int(ShownDate::Invalid) << QDate();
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

// What a date box shows once a text is typed into it key by key, from its first blank (its first
// place when it has none), or pasted whole: a day or a month of one digit closed by a slash (a point, a dash,
// a space) with its leading zero, a year of four digits as its last two; a digit put in where it was rubbed
// out stays where it is typed.
void TestShortDate::datesPutIn_data()
{
    QTest::addColumn<QString>("before"); // the box before, the text going in at its first blank
    QTest::addColumn<bool>("typed");     // key by key, else pasted whole
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("date");
    const QString empty = QStringLiteral("__/__/__");
    QTest::newRow("1/1/2027 typed") << empty << true << "1/1/2027"
                                    << "01/01/27" << QDate(2027, 1, 1);
    QTest::newRow("1/1/2027 pasted") << empty << false << "1/1/2027"
                                     << "01/01/27" << QDate(2027, 1, 1);
    QTest::newRow("1.1.27 typed") << empty << true << "1.1.27"
                                  << "01/01/27" << QDate(2027, 1, 1);
    QTest::newRow("5-3-26 pasted") << empty << false << "5-3-26"
                                   << "05/03/26" << QDate(2026, 3, 5);
    QTest::newRow("9 12 26 typed") << empty << true << "9 12 26"
                                   << "09/12/26" << QDate(2026, 12, 9);
    QTest::newRow("18/12/2026 typed") << empty << true << "18/12/2026"
                                      << "18/12/26" << QDate(2026, 12, 18);
    QTest::newRow("1/1/2027 typed over a date shown") << "16/12/26" << true << "1/1/2027"
                                                      << "01/01/27" << QDate(2027, 1, 1);
    QTest::newRow("a day of one digit not closed") << empty << true << "1"
                                                   << "1_/__/__" << QDate();
    QTest::newRow("the day's second digit put back") << "2_/12/26" << true << "9"
                                                     << "29/12/26" << QDate(2026, 12, 29);
    QTest::newRow("a slash after a rubbed second digit of the month") << "28/1_/27" << true << "/"
                                                                      << "28/01/27" << QDate(2027, 1, 28);
}

void TestShortDate::datesPutIn()
{
    QFETCH(QString, before);
    QFETCH(bool, typed);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QDate, date);
    const QString mask = QStringLiteral("99/99/99;_");
    QString box = before;
    int cursor = int(box.indexOf(QLatin1Char('_')));
    if (cursor < 0)
        cursor = 0;
    QString run;
    const QStringList keys = typed ? text.split(QString(), Qt::SkipEmptyParts) : QStringList{text};
    for (const QString& key : keys) {
        common::MaskedInput input;
        input.mask = mask;
        input.shown = box;
        input.given = before;
        input.start = cursor;
        input.end = cursor;
        input.text = key;
        input.typed = typed;
        if (typed) {
            input.run = run;
            input.runBase = before;
        }
        const common::MaskedResult result = common::shortDateInput(input);
        QVERIFY2(result.refusal.isEmpty(), qPrintable(result.refusal));
        box = result.shown;
        cursor = result.cursor;
        run += key;
    }
    QCOMPARE(box, shown);
    QCOMPARE(common::readShownDate(box).date, date);
}

QTEST_GUILESS_MAIN(TestShortDate)
#include "tst_shortdate.moc"
