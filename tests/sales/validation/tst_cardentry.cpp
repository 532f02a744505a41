/*
 * Checks the pieces of card entry that need no database. parseCardEntry turns typed text into a
 * CardEntry (first, last, range flag) or throws a UserError. The key filter and endsByItself
 * decide what the field takes and when it submits itself. SellerQuota counts cards down and judges
 * ranges. newAuthCode draws eight indexes from a RandomSource into authCodeAlphabet. Scripted
 * replaces the random source so a code's characters and the bounds it asks for can be checked
 * exactly.
 */
#include "common/usererror.h"
#include "generation/randomsource.h"
#include "sales/validation/authcode.h"
#include "sales/validation/cardentry.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace sales::validation;

// A scripted source: hands out the given indexes in turn.
class Scripted : public generation::RandomSource
{
public:
    explicit Scripted(QList<int> values) : m_values(std::move(values)) {}
    // Returns the scripted values in turn, wrapping with the modulo so a short script serves any
    // number of draws. The low and high bounds of each call are recorded for later comparison.
    int between(int low, int high) override
    {
        lows << low;
        highs << high;
        return m_values.at(m_next++ % m_values.size());
    }
    QList<int> lows, highs;

private:
    QList<int> m_values;
    int m_next = 0;
};

class TestCardEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("range");
        QTest::addColumn<qint64>("lower");
        QTest::addColumn<qint64>("upper");
        QTest::newRow("one card") << "123" << false << 123LL << 123LL;
        // Leading zeros from a scanner are dropped, so "000123" is card 123.
        QTest::newRow("scanned six digits") << "000123" << false << 123LL << 123LL;
        QTest::newRow("range") << "10-40" << true << 10LL << 40LL;
        QTest::newRow("blanks around") << "  10-40 " << true << 10LL << 40LL;
        // A reversed range is kept as typed here; selectCards refuses it later.
        QTest::newRow("reversed") << "40-10" << true << 40LL << 10LL;
        // Card 0 is refused; both programs' refusals are tested together with the validator's.
        QTest::newRow("first card") << "1" << false << 1LL << 1LL;
        QTest::newRow("range from the first card") << "1-3" << true << 1LL << 3LL;
    }
    void parses()
    {
        QFETCH(QString, typed);
        const CardEntry e = parseCardEntry(typed);
        QFETCH(bool, range);
        QCOMPARE(e.range, range);
        QFETCH(qint64, lower);
        QCOMPARE(e.first, lower);
        QFETCH(qint64, upper);
        QCOMPARE(e.last, upper);
    }

    void refusesWhatIsNoNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letter") << "7a";
        QTest::newRow("quote and comment") << "1'--";
        QTest::newRow("sign") << "+5";
        // Twenty-three digits exceed the qint64 range, so the parser must refuse them rather than
        // overflow.
        QTest::newRow("too long") << "99999999999999999999999";
        QTest::newRow("second dash") << "1-2-3";
    }
    void refusesWhatIsNoNumber()
    {
        QFETCH(QString, typed);
        try {
            parseCardEntry(typed);
            QFAIL("accepted");
        } catch (const common::UserError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("não é um número de cartela válido")),
                     qPrintable(e.text()));
        }
    }

    void keyFilterAndAutomaticEnter()
    {
        for (QChar c : QStringLiteral("0123456789-\b\t\r"))
            QVERIFY(cardFieldAccepts(c));
        for (QChar c : QStringLiteral("a'; +"))
            QVERIFY(!cardFieldAccepts(c));
        // Exactly six characters end the entry without Enter, as a scanned code does. Five digits
        // or a range of seven characters wait for Enter.
        QVERIFY(endsByItself(QStringLiteral("000123")));
        QVERIFY(!endsByItself(QStringLiteral("12345")));
        QVERIFY(!endsByItself(QStringLiteral("100-200")));
    }

    // With quota N the next N cards keep the seller; the N-th releases it.
    void quotaCountsDown_data()
    {
        QTest::addColumn<int>("quota");
        QTest::addColumn<int>("cardsWithSeller");
        QTest::newRow("quota 3") << 3 << 3;
        QTest::newRow("quota 1") << 1 << 1;
        // Quota 0 behaves like quota 1: the first card increments withSeller to 1 and countCard
        // releases the seller at once.
        QTest::newRow("quota 0") << 0 << 1;
    }
    void quotaCountsDown()
    {
        QFETCH(int, quota);
        SellerQuota q{true, quota};
        int withSeller = 0;
        // The limit of ten cards stops the loop if a quota never releases.
        for (int card = 0; card < 10 && q.fixed; ++card) {
            ++withSeller;
            const bool released = q.countCard();
            // countCard reports a release on exactly the card that clears fixed.
            QCOMPARE(released, !q.fixed);
        }
        QFETCH(int, cardsWithSeller);
        QCOMPARE(withSeller, cardsWithSeller);
    }

    void quotaRefusesALongerRange_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<int>("quota");
        QTest::addColumn<bool>("refused");
        QTest::newRow("five cards, quota 3") << "1-5" << true << 3 << true;
        QTest::newRow("three cards, quota 3") << "1-3" << true << 3 << false;
        // A two-card range passes even with quota 1, so ranges this short are not held against the
        // quota.
        QTest::newRow("two cards are not compared") << "1-2" << true << 1 << false;
        QTest::newRow("not fixed") << "1-5" << false << 3 << false;
        // Quota 0 never refuses a range, whatever its length.
        QTest::newRow("quota 0") << "1-5" << true << 0 << false;
    }
    void quotaRefusesALongerRange()
    {
        QFETCH(QString, typed);
        QFETCH(bool, fixed);
        QFETCH(int, quota);
        const SellerQuota q{fixed, quota};
        QFETCH(bool, refused);
        bool wasRefused = false;
        try {
            q.checkRange(parseCardEntry(typed), QStringLiteral("ANA D'ÁVILA"));
        } catch (const common::UserError& e) {
            wasRefused = true;
            // The refusal names the seller between "( " and " )".
            QVERIFY(e.text().contains(QStringLiteral("( ANA D'ÁVILA )")));
        }
        QCOMPARE(wasRefused, refused);
    }

    void alphabetHasEightyPrintableEntries()
    {
        const QStringList& a = authCodeAlphabet();
        QCOMPARE(a.size(), 80);
        QStringEncoder encode("windows-1252");
        for (const QString& c : a) {
            QCOMPARE(c.size(), 1);
            const QByteArray bytes = encode.encode(c);
            // Each entry must be one character that windows-1252 encodes as a single byte above
            // space and that is neither quote mark.
            QVERIFY2(!encode.hasError() && bytes.size() == 1, qPrintable(c));
            QVERIFY2(uchar(bytes.at(0)) > 0x20 && c != QStringLiteral("'") && c != QStringLiteral("\""),
                     qPrintable(c));
        }
        // Digits, capitals without I and W, then the digits twice more, the last from 9.
        QCOMPARE(a.mid(0, 10).join(QString()), QStringLiteral("0123456789"));
        QCOMPARE(a.mid(10, 24).join(QString()), QStringLiteral("ABCDEFGHJKLMNOPQRSTUVXYZ"));
        // The last block, entries 70 to 79, starts again from 9.
        QCOMPARE(a.mid(70, 10).join(QString()), QStringLiteral("9012345678"));
    }

    void codesDrawFromTheFirstSeventyNineEntries()
    {
        // Indexes 0, 78, 10 and 33 pick '0', '7' (entry 78 is the ninth of "9012345678"), 'A' (the
        // first capital) and 'Z' (entry 10+23). The eight draws cycle the four values, giving
        // "07AZ07AZ".
        Scripted s({0, 78, 10, 33});
        const QString code = newAuthCode(s);
        QCOMPARE(code, QStringLiteral("07AZ07AZ"));
        QCOMPARE(s.lows, QList<int>(8, 0));
        // Every draw asks for 0 to 78, so entry 79 is never used in a code.
        QCOMPARE(s.highs, QList<int>(8, 78));
    }

    void secureCodesKeepTheirShape()
    {
        generation::SecureRandom random;
        QSet<QString> seen;
        for (int i = 0; i < 10000; ++i) {
            const QString code = newAuthCode(random);
            QCOMPARE(code.size(), 8);
            for (QChar c : code)
                QVERIFY2(c != QLatin1Char('I') && c != QLatin1Char('W') &&
                             !(c >= QLatin1Char('a') && c <= QLatin1Char('z')),
                         qPrintable(code));
            seen.insert(code);
        }
        // Allows a handful of repeats among 10000 random codes while still catching a generator
        // with too little variety.
        QVERIFY(seen.size() > 9990);
    }
};

QTEST_GUILESS_MAIN(TestCardEntry)
#include "tst_cardentry.moc"
