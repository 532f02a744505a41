// Rules of the registration window's edits, without the window: which fields refuse
// quotes, what is left of a text once they are dropped, and how a typed time is read.
#include "shell/registration.h"

#include <QTest>

using namespace shell::registration;

// Checks the edit rules as plain functions, so the window itself is never built.
class TestRegistration : public QObject
{
    Q_OBJECT
private slots:
    void quotes_data();
    void quotes();
    void typedTime_data();
    void typedTime();
};

// Each row tests two separate things: whether the named field refuses quotes, and what
// withoutQuotes leaves of the text. The text column does not depend on the field; for example,
// "series" refuses nothing yet still loses its apostrophe.
void TestRegistration::quotes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::newRow("title") << "TITULO" << true << "BINGO D'ÁGUA"
                           << "BINGO DÁGUA";
    QTest::newRow("footer") << "RODAPÉ" << true << "\"APOIO\" 'CULTURAL'"
                            << "APOIO CULTURAL";
    QTest::newRow("prize 15") << "Quinze" << true << "TV 50\""
                              << "TV 50";
    // The apostrophe and the double quote are dropped, but the acute accent passes through
    // unchanged.
    QTest::newRow("acute accent is not a quote") << "TITULO" << true << "A´B"
                                                 << "A´B";
    QTest::newRow("series") << "Serie" << false << "A'1"
                            << "A1";
    // An empty text stays empty. An unknown field name refuses nothing.
    QTest::newRow("unknown field") << "Valor" << false << ""
                                   << "";
}

void TestRegistration::quotes()
{
    QFETCH(QString, field);
    QFETCH(bool, refuses);
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(refusesQuotes(field), refuses);
    QCOMPARE(withoutQuotes(text), kept);
}

void TestRegistration::typedTime_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QTime>("time");
    QTest::newRow("evening") << "19:30" << int(TypedTime::Valid) << QTime(19, 30);
    QTest::newRow("midnight") << "00:00" << int(TypedTime::Valid) << QTime(0, 0);
    QTest::newRow("last minute") << "23:59" << int(TypedTime::Valid) << QTime(23, 59);
    // Both the untouched underscore mask and a row of spaces count as Blank.
    QTest::newRow("untouched mask") << "__:__" << int(TypedTime::Blank) << QTime();
    QTest::newRow("blanks") << "  :  " << int(TypedTime::Blank) << QTime();
    // A blank after a group's digit, as in "19:3_", is Invalid. This differs from the rubbed-out
    // cases below, which are Incomplete.
    QTest::newRow("half-typed minutes") << "19:3_" << int(TypedTime::Invalid) << QTime();
    QTest::newRow("hour only") << "19:__" << int(TypedTime::Invalid) << QTime();
    QTest::newRow("gap in the hour") << "1_:30" << int(TypedTime::Invalid) << QTime();
    // A blank before a digit of its group: a digit rubbed out.
    QTest::newRow("the hour's first digit rubbed out") << "_1:30" << int(TypedTime::Incomplete) << QTime();
    QTest::newRow("the minutes' first digit rubbed out") << "21:_0" << int(TypedTime::Incomplete) << QTime();
    // Only 00:00 through 23:59 are accepted; an hour of 24 or a minute of 60 is Invalid.
    QTest::newRow("no such hour") << "24:00" << int(TypedTime::Invalid) << QTime();
    QTest::newRow("no such minute") << "12:60" << int(TypedTime::Invalid) << QTime();
}

void TestRegistration::typedTime()
{
    QFETCH(QString, shown);
    QFETCH(int, kind);
    QFETCH(QTime, time);
    // The time is compared as well, so every row that is not Valid must give a null QTime.
    const TypedTime typed = readTypedTime(shown);
    QCOMPARE(int(typed.kind), kind);
    QCOMPARE(typed.time, time);
}

// No application object is created, since these checks need none.
QTEST_APPLESS_MAIN(TestRegistration)
#include "tst_registration.moc"
