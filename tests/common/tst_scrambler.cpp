/*
 * Checks a byte scrambler that turns each byte c under a key into key − c − 1, modulo 256, so
 * scrambling twice with the same key gives the input back. The byte checks call the raw function.
 * The text checks go through scrambleText and unscrambleText with the default key, whose stored
 * form keeps one byte per ANSI byte. Empty input is checked on both paths.
 */
#include "common/ansi.h"
#include "common/scrambler.h"

#include <QTest>

class TestScrambler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyByteComesBack();
    void textRoundTrip_data();
    void textRoundTrip();
    void defaultKeyNeverYieldsBlankQuoteOrNul();
    void emptyStaysEmpty();
};

void TestScrambler::everyByteComesBack()
{
    // Steps of 51 reach 0, 51, 102, 153, 204 and 255, so both ends of the byte range are included.
    for (int key = 0; key < 256; key += 51) {
        for (int c = 0; c < 256; ++c) {
            const QByteArray one(1, char(c));
            const QByteArray once = common::TForm1_Embaralhar(one, quint8(key));
            QCOMPARE(once.size(), 1);
            // The subtraction wraps: key 0 and c 255 give 0 − 255 − 1 = −256, which is 0; key 51
            // and c 0 give 50, and scrambling again gives 51 − 50 − 1 = 0.
            QCOMPARE(quint8(once.at(0)), quint8(key - c - 1));
            QCOMPARE(common::TForm1_Embaralhar(once, quint8(key)), one);
        }
    }
}

void TestScrambler::textRoundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("count") << QStringLiteral("1500");
    QTest::newRow("permission") << QStringLiteral("1");
    QTest::newRow("accented level") << QStringLiteral("Administração");
    QTest::newRow("apostrophe") << QStringLiteral("D'ÁVILA");
}

void TestScrambler::textRoundTrip()
{
    QFETCH(QString, plain);
    const QByteArray stored = common::scrambleText(plain, common::kDefaultScramblerKey);
    QCOMPARE(stored.size(), common::toAnsi(plain).size());
    QVERIFY(stored != plain.toLatin1());
    QCOMPARE(common::unscrambleText(stored, common::kDefaultScramblerKey), plain);
}

void TestScrambler::defaultKeyNeverYieldsBlankQuoteOrNul()
{
    QByteArray alnum;
    for (char c = '0'; c <= '9'; ++c)
        alnum += c;
    for (char c = 'A'; c <= 'Z'; ++c)
        alnum += c;
    for (char c = 'a'; c <= 'z'; ++c)
        alnum += c;
    const QByteArray scrambled = common::TForm1_Embaralhar(alnum, common::kDefaultScramblerKey);
    for (char b : scrambled) {
        QVERIFY(b != '\0');
        QVERIFY(b != ' ');
        QVERIFY(b != '\'');
        QVERIFY(b != '"');
    }
}

void TestScrambler::emptyStaysEmpty()
{
    QVERIFY(common::TForm1_Embaralhar(QByteArray(), 7).isEmpty());
    QCOMPARE(common::unscrambleText(QByteArray(), common::kDefaultScramblerKey), QString());
}

QTEST_APPLESS_MAIN(TestScrambler)
#include "tst_scrambler.moc"
