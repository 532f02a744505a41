/*
 * Data-driven test of common::upperCaseLetters: each row pairs text as typed with the exact
 * capitals expected, covering accented letters, text already partly in capitals, and letters that
 * have no capital.
 */
#include "common/ansi.h"

#include <QTest>

class TestAnsi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void upperCaseLetters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("upper");
        QTest::newRow("accents in lower case") << "são paulo/sp"
                                               << "SÃO PAULO/SP";
        QTest::newRow("stored with only a-z in capitals") << "SãO PAULO/SP"
                                                          << "SÃO PAULO/SP";
        QTest::newRow("every accent of the code page") << "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ šœžÿ"
                                                       << "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ ŠŒŽŸ";
        // µ and ß must come back unchanged while the plain letters beside them are still raised.
        QTest::newRow("no capital in the code page") << "µ ß d'oeste"
                                                     << "µ ß D'OESTE";
    }
    void upperCaseLetters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, upper);
        QCOMPARE(common::upperCaseLetters(typed), upper);
    }
};

QTEST_APPLESS_MAIN(TestAnsi)
#include "tst_ansi.moc"
