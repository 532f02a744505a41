/*
 * Checks that the main program's validation window (sales::validation::parseCardEntry) and the
 * standalone validator (validator::parseCardEntry) read a typed card entry alike. It also checks
 * the shared cardentry helpers for the temporary area code, the stored phone, the pasted phone and
 * the card field's keys. Each data-driven slot has a _data table whose rows a slot of the same
 * name fetches and compares. outcome() folds a parse and a seller-quota check into one string, so
 * each row lists one expected text per program. Refusals show up as common::UserError, and the
 * phone and area-code checks also require the refused text inside "[ ... ]" in the message.
 */
#include "cardentry/phoneareacode.h"
#include "common/usererror.h"
#include "sales/validation/cardentry.h"
#include "validator/cardentry.h"

#include <QTest>

// One entry typed into the main program's validation window and into the standalone
// validator, with a seller fixed for `quota` more cards (0: no seller fixed). The outcome is
// "first-last" when the entry is taken, or "refused" / "quota" for a refusal of the
// entry itself or of the fixed seller's count.
class TestCardEntryBoth : public QObject
{
    Q_OBJECT

    template <typename Parse> static QString outcome(Parse parse, const QString& typed, int quota)
    {
        // Built outside the try so the parsed entry can be used after it; the parse replaces it
        // whole.
        cardentry::CardEntry entry;
        try {
            // Any UserError from either parser becomes "refused", whatever its words; the exact
            // wording is checked only in emptySideSameWords.
            entry = parse(typed);
        } catch (const common::UserError&) {
            return QStringLiteral("refused");
        }
        // A quota of 0 builds the seller check with its first field false, so the range passes
        // unchecked; any positive quota is checked against the entry.
        cardentry::SellerQuota seller{quota > 0, quota};
        try {
            // The seller is named "ANA" so a refusal of the seller's count can be told from any
            // other by the "( ANA )" in its text.
            seller.checkRange(entry, QStringLiteral("ANA"));
        } catch (const common::UserError& e) {
            // Any other refusal text is returned whole, so a failing row shows the unexpected
            // words instead of a bare mismatch.
            return e.text().contains(QStringLiteral("( ANA )")) ? QStringLiteral("quota") : e.text();
        }
        // A single card gives the same number on both sides, so "123" comes out as "123-123".
        return QStringLiteral("%1-%2").arg(entry.first).arg(entry.last);
    }

private Q_SLOTS:
    void bothPrograms_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("quota");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("validator");
        // The last two columns are the expected outcomes for the window and for the validator, in
        // that order.
        QTest::newRow("one card") << "123" << 0 << "123-123"
                                  << "123-123";
        // Six digits with leading zeros, as a scanner sends them, read as card 123.
        QTest::newRow("scanned six digits") << "000123" << 0 << "123-123"
                                            << "123-123";
        QTest::newRow("range") << "10-40" << 0 << "10-40"
                               << "10-40";
        QTest::newRow("blanks around") << " 10-40 " << 0 << "10-40"
                                       << "10-40";
        // Only a range whose last card exceeds its first by more than one meets the quota.
        QTest::newRow("two cards, quota 1") << "10-11" << 1 << "10-11"
                                            << "10-11";
        // Three cards with a quota of 2 hit the seller's count in both programs, while the next
        // row's quota of 3 takes the same range.
        QTest::newRow("three cards, quota 2") << "10-12" << 2 << "quota"
                                              << "quota";
        QTest::newRow("three cards, quota 3") << "10-12" << 3 << "10-12"
                                              << "10-12";
        QTest::newRow("three cards, no seller fixed") << "10-12" << 0 << "10-12"
                                                      << "10-12";
        // An empty side names no card: neither program reads it as 0.
        QTest::newRow("no last card") << "10-" << 0 << "refused"
                                      << "refused";
        QTest::newRow("no first card") << "-5" << 0 << "refused"
                                       << "refused";
        QTest::newRow("dash alone") << "-" << 0 << "refused"
                                    << "refused";
        QTest::newRow("blanks around the dash") << " - 5" << 0 << "refused"
                                                << "refused";
        // The one row where the programs part: the window keeps a reversed range as typed, while
        // the validator refuses it.
        QTest::newRow("reversed") << "40-10" << 0 << "40-10"
                                  << "refused";
        QTest::newRow("letter") << "7a" << 0 << "refused"
                                << "refused";
        // A quote and a comment marker after a digit are refused like any other non-digit.
        QTest::newRow("quote and comment") << "1'--" << 0 << "refused"
                                           << "refused";
        QTest::newRow("sign") << "+5" << 0 << "refused"
                              << "refused";
        QTest::newRow("second dash") << "1-2-3" << 0 << "refused"
                                     << "refused";
        // Nineteen digits are refused by both parsers.
        QTest::newRow("too long") << "9999999999999999999" << 0 << "refused"
                                  << "refused";
        // Card 0 on either side: the cards start at 1.
        QTest::newRow("card 0") << "0" << 0 << "refused"
                                << "refused";
        // Zero is refused on either side of a range and also when written as "00", not only as a
        // lone "0".
        QTest::newRow("0 to 3") << "0-3" << 0 << "refused"
                                << "refused";
        QTest::newRow("0 to 0") << "0-0" << 0 << "refused"
                                << "refused";
        QTest::newRow("00 to 2") << "00-2" << 0 << "refused"
                                 << "refused";
        QTest::newRow("3 to 0") << "3-0" << 0 << "refused"
                                << "refused";
    }
    void bothPrograms()
    {
        QFETCH(QString, typed);
        QFETCH(int, quota);
        QFETCH(QString, window);
        QFETCH(QString, validator);
        // Both parsers meet the same typed text and quota, so a change to one program's reading
        // shows as a row where only that column fails.
        QCOMPARE(outcome(sales::validation::parseCardEntry, typed, quota), window);
        QCOMPARE(outcome(validator::parseCardEntry, typed, quota), validator);
    }

    // A side left empty is refused in the same words by both programs, naming the entry.
    void emptySideSameWords_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");
        QTest::newRow("no first card") << "-3"
                                       << "-3";
        QTest::newRow("no last card") << "3-"
                                      << "3-";
        QTest::newRow("dash alone") << "-"
                                    << "-";
        QTest::newRow("blanks around") << " - 5"
                                       << "- 5";
    }
    void emptySideSameWords()
    {
        QFETCH(QString, typed);
        QFETCH(QString, named);
        // The entry is named trimmed of its outer blanks but with inner blanks kept: " - 5" is
        // named "- 5".
        const QString expected =
            QStringLiteral("Número de cartela inválido: [ %1 ]. Informe só o número da cartela, ou uma "
                           "sequência com o primeiro e o último número separados por hífen. Ex.: 10-40")
                .arg(named);
        // Confirms the window's parser throws at all, since the try that follows would pass
        // silently if nothing were thrown.
        QVERIFY_THROWS_EXCEPTION(common::UserError, sales::validation::parseCardEntry(typed));
        try {
            sales::validation::parseCardEntry(typed);
        } catch (const common::UserError& e) {
            QCOMPARE(e.text(), expected);
        }
        try {
            validator::parseCardEntry(typed);
            // A missing throw on the validator side fails here, in place of a separate throws
            // check.
            QFAIL("taken by the validator");
        } catch (const common::UserError& e) {
            QCOMPARE(e.text(), expected);
        }
    }

    // The answer to "Definir um DDD Temporário" as both programs put it into the phone box's two
    // places: the area code's two digits, or refused ("refused") with the answer named.
    void areaCodeAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("areaCode");
        QTest::newRow("two digits") << "11"
                                    << "11";
        QTest::newRow("with its trunk 0") << "011"
                                          << "11";
        QTest::newRow("in brackets with the trunk 0 and spaces") << " ( 0 21 ) "
                                                                 << "21";
        QTest::newRow("nothing") << "  "
                                 << "";
        QTest::newRow("three digits") << "119"
                                      << "refused";
        QTest::newRow("one digit after the trunk 0") << "01"
                                                     << "refused";
        QTest::newRow("two trunk zeros") << "0011"
                                         << "refused";
        QTest::newRow("a letter") << "1a"
                                  << "refused";
        QTest::newRow("a dash") << "1-1"
                                << "refused";
    }
    void areaCodeAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(QString, areaCode);
        QString given;
        try {
            // On success the result is the two digits without trunk zero or brackets, and an
            // answer of only blanks gives an empty area code instead of a refusal.
            given = cardentry::areaCodeFromAnswer(answer);
        } catch (const common::UserError& e) {
            // The answer is looked for trimmed, so a refusal of " 119 " must name "119".
            QVERIFY2(e.text().contains(QStringLiteral("[ %1 ]").arg(answer.trimmed())), qPrintable(e.text()));
            given = QStringLiteral("refused");
        }
        QCOMPARE(given, areaCode);
    }

    // The phone of a sale as both programs store it from what the box shows: whole (a landline
    // with its one blank after the number or before the dash), or none when the box holds
    // nothing or only the temporary area code the window put in; anything else refused
    // ("refused") with the phone named.
    void phoneStored_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("areaCode"); // the temporary one in use
        QTest::addColumn<QString>("stored");
        QTest::newRow("mobile") << "(11)98765-4321"
                                << ""
                                << "11987654321";
        QTest::newRow("landline") << "(11)33334-444_"
                                  << ""
                                  << "1133334444";
        QTest::newRow("empty") << "(__)_____-____"
                               << ""
                               << "";
        // With 19 as the temporary area code, a box holding only "(19)" stores no phone; the next
        // row's identical box is refused because there the area code was typed.
        QTest::newRow("only the temporary area code") << "(19)_____-____"
                                                      << "19"
                                                      << "";
        QTest::newRow("only an area code typed") << "(19)_____-____"
                                                 << ""
                                                 << "refused";
        QTest::newRow("nine digits") << "(11)98765-43__"
                                     << "19"
                                     << "refused";
        QTest::newRow("area code starting with 0") << "(01)19876-5432"
                                                   << ""
                                                   << "refused";
        // A landline's single blank may sit before the dash or after the number; the stored value
        // is its ten digits either way.
        QTest::newRow("landline with its blank before the dash") << "(11)3333_-4444"
                                                                 << ""
                                                                 << "1133334444";
        QTest::newRow("a digit rubbed out of the number") << "(11)9_765-4321"
                                                          << ""
                                                          << "refused";
        QTest::newRow("a digit rubbed out after the dash") << "(11)98765-43_1"
                                                           << ""
                                                           << "refused";
        QTest::newRow("a digit rubbed out of the area code") << "(_1)98765-4321"
                                                             << ""
                                                             << "refused";
        // Eight digits are a landline only when they begin with 2 to 5, nine a mobile only when
        // they begin with 9.
        QTest::newRow("a mobile with its fifth digit rubbed out") << "(11)9876_-4321"
                                                                  << ""
                                                                  << "refused";
        QTest::newRow("a mobile with its last digit rubbed out") << "(11)98765-432_"
                                                                 << ""
                                                                 << "refused";
        QTest::newRow("+1 415 555 2671 as the box laid it") << "(14)15555-2671"
                                                            << ""
                                                            << "refused";
        // Even with the temporary area code in use, a box whose area code is not the temporary one
        // and whose number fits no numbering is refused.
        QTest::newRow("9876543210 laid from its first digit") << "(98)76543-210_"
                                                              << "19"
                                                              << "refused";
        QTest::newRow("landline beginning with 2") << "(21)23456-789_"
                                                   << ""
                                                   << "2123456789";
        QTest::newRow("landline beginning with 1") << "(11)1234_-5678"
                                                   << ""
                                                   << "refused";
        QTest::newRow("landline beginning with 0") << "(11)0234_-5678"
                                                   << ""
                                                   << "refused";
        QTest::newRow("landline beginning with 6") << "(11)63334-444_"
                                                   << ""
                                                   << "refused";
    }
    void phoneStored()
    {
        QFETCH(QString, shown);
        QFETCH(QString, areaCode);
        QFETCH(QString, stored);
        QString given;
        try {
            // phoneToStore's refusal must quote the box text exactly as shown, mask placeholders
            // included.
            given = cardentry::phoneToStore(shown, areaCode);
        } catch (const common::UserError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("[ %1 ]").arg(shown)), qPrintable(e.text()));
            given = QStringLiteral("refused");
        }
        QCOMPARE(given, stored);
    }

    // A phone pasted into the phone box of both programs, empty or holding only the temporary
    // area code: laid as the box then shows it, or refused ("refused") with the text named. A
    // "+" before a country code other than 55 is a phone from abroad; a number no Brazilian
    // numbering holds is none, whatever zeros came before it.
    void phonePasted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("areaCode"); // the temporary one, in the box before the paste
        QTest::addColumn<QString>("shown");
        QTest::newRow("+1 415 555 2671") << "+1 415 555 2671"
                                         << ""
                                         << "refused";
        QTest::newRow("00 1 415 555 2671") << "00 1 415 555 2671"
                                           << ""
                                           << "refused";
        QTest::newRow("00 56 9 1234 5678") << "00 56 9 1234 5678"
                                           << ""
                                           << "refused";
        QTest::newRow("0056912345678") << "0056912345678"
                                       << ""
                                       << "refused";
        QTest::newRow("00 55 11 98765 4321") << "00 55 11 98765 4321"
                                             << ""
                                             << "(11)98765-4321";
        QTest::newRow("(11)1234-5678") << "(11)1234-5678"
                                       << ""
                                       << "refused";
        QTest::newRow("+598 2 123 4567") << "+598 2 123 4567"
                                         << ""
                                         << "refused";
        QTest::newRow("9876543210 after the temporary area code") << "9876543210"
                                                                  << "19"
                                                                  << "refused";
        QTest::newRow("a mobile short of its last digit") << "1198765432"
                                                          << ""
                                                          << "refused";
        QTest::newRow("+55 11 98765-4321") << "+55 11 98765-4321"
                                           << ""
                                           << "(11)98765-4321";
        QTest::newRow("(11)3333-4444") << "(11)3333-4444"
                                       << ""
                                       << "(11)33334-444_";
        QTest::newRow("33334444 after the temporary area code") << "33334444"
                                                                << "11"
                                                                << "(11)33334-444_";
    }
    void phonePasted()
    {
        QFETCH(QString, text);
        QFETCH(QString, areaCode);
        QFETCH(QString, shown);
        common::MaskedInput input;
        input.mask = QStringLiteral("(99)99999-9999;_");
        // The box before the paste: empty, or holding only the temporary area code in its
        // brackets.
        input.shown = areaCode.isEmpty() ? QStringLiteral("(__)_____-____")
                                         : QStringLiteral("(%1)_____-____").arg(areaCode);
        // The box's content before the paste equals what it shows, so nothing pending is lost or
        // added.
        input.given = input.shown;
        // Position 4 lies just after "(19)", where the caret stands once the temporary area code
        // is in; equal start and end mean no selection.
        input.start = areaCode.isEmpty() ? 0 : 4;
        input.end = input.start;
        input.text = text;
        const common::MaskedResult result = cardentry::phoneInput(input, areaCode);
        // A refused paste must name the pasted text and leave the box showing exactly what it
        // showed before.
        if (!result.refusal.isEmpty()) {
            QVERIFY2(result.refusal.contains(QStringLiteral("[ %1 ]").arg(text)), qPrintable(result.refusal));
            QCOMPARE(result.shown, input.shown);
            QCOMPARE(QStringLiteral("refused"), shown);
            return;
        }
        // An accepted paste is laid into the mask from the left: "(11)3333-4444" fills eight
        // digits and shows "(11)33334-444_", its last place empty.
        QCOMPARE(result.shown, shown);
    }

    // What the card field lets through and when a scanner's number stands for an Enter: the
    // same in both programs, since both ask these.
    void fieldKeys()
    {
        // Digits, the dash, backspace, tab and carriage return all pass the card field.
        for (const QChar c : QStringLiteral("0123456789-\b\t\r"))
            QVERIFY(cardentry::cardFieldAccepts(c));
        // Letters, a sign, a blank, a quote, a comma and a semicolon are all kept out.
        for (const QChar c : QStringLiteral("a+ ',;"))
            QVERIFY(!cardentry::cardFieldAccepts(c));
        // Six digits end the entry by themselves, as a scanned number does; five digits or a range
        // wait for Enter.
        QVERIFY(cardentry::endsByItself(QStringLiteral("000123")));
        QVERIFY(!cardentry::endsByItself(QStringLiteral("12345")));
        QVERIFY(!cardentry::endsByItself(QStringLiteral("100-200")));
    }
};

// Runs the tests without a GUI application, since no widget is created.
QTEST_GUILESS_MAIN(TestCardEntryBoth)
#include "tst_cardentryboth.moc"
