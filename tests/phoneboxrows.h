/*
 * Each builder declares its own columns and then its rows, so it must be called alone from a
 * test's _data slot, and every row's << values follow its column order. The box text is written as
 * its mask, "(__)_____-____", with '_' for each blank. Stored phones are bare digits: ten for a
 * landline, eleven for a mobile. Three columns hold refusals: "told" is what the box or the
 * area-code answer says, and "refused" is what the card says. A non-empty "refused" means nothing
 * is stored or sold, whatever the row's "fone" holds.
 */
#pragma once

// The phone box of a validation, typed, pasted and refused: the tables of cases the main
// program's validation window and the validator share, since both lay the box by one rule
// (cardentry::phoneInput) and store it by one (cardentry::phoneToStore). Each window's test
// drives its own box with the rows and checks the phone it stores (the validator) or sells
// (the main program).

#include <QString>
#include <QTest>

namespace testsupport {

// Rows for a phone built up from several steps: an optional temporary area code, text typed
// before, a click, a move, and the typed rest.
inline void addPhoneTakesWhatIsTypedRows()
{
    QTest::addColumn<QString>("answer"); // to "Definir um DDD Temporário"; empty: not used
    QTest::addColumn<QString>("before"); // typed after a Tab into the phone box
    QTest::addColumn<int>("click");      // at this place of the box; -1 none, -2 past the text
    QTest::addColumn<QString>("move");   // then: "End", "away and back", "paste" (the typed text)
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fone");    // as stored
    QTest::addColumn<QString>("told");    // the refusal of the answer
    QTest::addColumn<QString>("refused"); // the refusal of the card: nothing is stored or sold
    // The refusal for the area-code answer "119" used in the third row. It goes in "told", not in
    // "refused", because the card itself is still stored.
    const QString refused = QStringLiteral(
        "O DDD informado [ 119 ] não serve. Informe só os 2 números do DDD, com ou sem o 0 da frente. "
        "Ex.: 11 ou 011");
    // "011" is taken as area code 11, so the nine typed digits are stored after it: 11987654321.
    QTest::newRow("area code answered with its trunk 0") << "011"
                                                         << "" << -1 << ""
                                                         << "987654321"
                                                         << "11987654321"
                                                         << ""
                                                         << "";
    // Brackets, spaces and the trunk 0 around the answer are dropped, giving the same 11 as above.
    QTest::newRow("area code answered in brackets, with spaces") << " (0 11) "
                                                                 << "" << -1 << ""
                                                                 << "987654321"
                                                                 << "11987654321"
                                                                 << ""
                                                                 << "";
    // The three-digit answer is refused, but the whole phone typed afterwards brings its own area
    // code and is stored.
    QTest::newRow("area code of three digits refused") << "119"
                                                       << "" << -1 << ""
                                                       << "11987654321"
                                                       << "11987654321" << refused << "";
    // Clicking past the text still leaves "4321" to fill the four blanks after "(11)98765-".
    QTest::newRow("half-typed phone, click past the text") << ""
                                                           << "1198765" << -2 << ""
                                                           << "4321"
                                                           << "11987654321"
                                                           << ""
                                                           << "";
    // In "(11)98765-____", place 12 is the third blank; the typed digits still start at the first
    // blank (place 10).
    QTest::newRow("half-typed phone, click on the blanks") << ""
                                                           << "1198765" << 12 << ""
                                                           << "4321"
                                                           << "11987654321"
                                                           << ""
                                                           << "";
    // Place 8 lies inside the blanks of the empty mask, yet all eleven digits fill the box from
    // the area code on.
    QTest::newRow("empty phone, click on the blanks") << ""
                                                      << "" << 8 << ""
                                                      << "11988887777"
                                                      << "11988887777"
                                                      << ""
                                                      << "";
    // Place 6 sits between the 8 (place 5) and the 7. Backspace rubs out the 8 and the typed 7
    // takes its place: 11987654321 becomes 11977654321.
    QTest::newRow("typed phone, click on a digit mends it") << ""
                                                            << "11987654321" << 6 << ""
                                                            << "\b7"
                                                            << "11977654321"
                                                            << ""
                                                            << "";
    // Twelve digits typed fit only because the leading trunk 0 is dropped.
    QTest::newRow("typed with its trunk 0 into the empty box") << ""
                                                               << "" << -1 << ""
                                                               << "011987654321"
                                                               << "11987654321"
                                                               << ""
                                                               << "";
    // Pasted text loses its brackets, space, dash and trunk 0 and leaves the eleven digits.
    QTest::newRow("pasted with its trunk 0, brackets and a space") << ""
                                                                   << "" << -1 << "paste"
                                                                   << "(011) 98765-4321"
                                                                   << "11987654321"
                                                                   << ""
                                                                   << "";
    QTest::newRow("half-typed phone, End") << ""
                                           << "1198765" << -1 << "End"
                                           << "4321"
                                           << "11987654321"
                                           << ""
                                           << "";
    QTest::newRow("half-typed phone, Tab away and Shift+Tab back") << ""
                                                                   << "1198765" << -1 << "away and back"
                                                                   << "4321"
                                                                   << "11987654321"
                                                                   << ""
                                                                   << "";
    // Nothing typed after seven digits: the card is refused as incomplete, quoting the box as it
    // reads, and nothing is stored.
    QTest::newRow("half-typed phone refused") << ""
                                              << "1198765" << -1 << ""
                                              << ""
                                              << ""
                                              << ""
                                              << "O Telefone informado [ (11)98765-____ ] está incompleto. "
                                                 "Informe o DDD e o número inteiros (10 ou 11 números) ou "
                                                 "deixe o Telefone em branco.";
}

// Rows for text with more digits than the box holds, some of which turn out to fit once a country
// code or leading zeros are dropped.
inline void addPhoneLongerThanTheBoxRows()
{
    QTest::addColumn<QString>("answer"); // to "Definir um DDD Temporário"; empty: not used
    // testsupport::putText's; "Ctrl+V over all": over a phone selected whole
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // the box afterwards
    QTest::addColumn<QString>("told");  // how the box's refusal begins; empty: none
    QTest::addColumn<QString>("fone");  // as stored or sold
    // The box's mask with all eleven places blank.
    const QString empty = QStringLiteral("(__)_____-____");
    const QString whole = QStringLiteral("(11)98765-4321");
    // The box's refusal of a digit that finds no blank left; %1 is the text quoted.
    const QString told = QStringLiteral("O Telefone informado [ %1 ] não cabe no campo.");
    // A refused key leaves the box as it was just before it, which is stored or sold.
    QTest::newRow("12 digits typed") << ""
                                     << "typed"
                                     << "119876543210" << whole << told.arg(QStringLiteral("119876543210"))
                                     << "11987654321";
    // A paste that does not fit is refused whole: the box stays empty and the expected phone is
    // empty. The typed row before it keeps the first eleven digits instead.
    QTest::newRow("12 digits pasted")
        << ""
        << "Ctrl+V"
        << "119876543210" << empty << told.arg(QStringLiteral("119876543210")) << "";
    // The country code 55 with its + is dropped, leaving the eleven digits that fill the box.
    QTest::newRow("+55 typed") << ""
                               << "typed"
                               << "+55 11 98765-4321" << whole << ""
                               << "11987654321";
    QTest::newRow("+55 pasted") << ""
                                << "Ctrl+V"
                                << "+55 11 98765-4321" << whole << ""
                                << "11987654321";
    // After 55 is dropped, 1133334444 has ten digits, so they fill the mobile mask up to its last
    // blank. The card stores the ten digits as a landline.
    QTest::newRow("55 and a landline typed") << ""
                                             << "typed"
                                             << "551133334444"
                                             << "(11)33334-444_"
                                             << ""
                                             << "1133334444";
    // "00" before the area code is dropped both when typed and when pasted.
    QTest::newRow("two zeros before the area code typed") << ""
                                                          << "typed"
                                                          << "0011987654321" << whole << ""
                                                          << "11987654321";
    QTest::newRow("two zeros before the area code pasted") << ""
                                                           << "Ctrl+V"
                                                           << "0011987654321" << whole << ""
                                                           << "11987654321";
    // Pasting over a whole selection replaces it, and the trunk 0 is dropped as it is in an empty
    // box.
    QTest::newRow("trunk 0 pasted over a phone selected whole") << ""
                                                                << "Ctrl+V over all"
                                                                << "011987654321" << whole << ""
                                                                << "11987654321";
    // A typed whole phone whose own area code equals the temporary 11 is not doubled: it is stored
    // as 11987654321.
    QTest::newRow("whole phone typed after the temporary area code") << "11"
                                                                     << "typed"
                                                                     << "11987654321" << whole << ""
                                                                     << "11987654321";
    QTest::newRow("whole phone pasted after the temporary area code") << "11"
                                                                      << "Ctrl+V"
                                                                      << "11987654321" << whole << ""
                                                                      << "11987654321";
    QTest::newRow("phone with its trunk 0 typed after the temporary area code")
        << "11"
        << "typed"
        << "011987654321" << whole << ""
        << "11987654321";
    QTest::newRow("phone with its trunk 0 pasted after the temporary area code")
        << "11"
        << "Ctrl+V"
        << "011987654321" << whole << ""
        << "11987654321";
    // A whole phone with another area code replaces the temporary one: the box shows (21), and
    // 21987654321 is stored.
    QTest::newRow("another area code's phone typed after the temporary one") << "11"
                                                                             << "typed"
                                                                             << "21987654321"
                                                                             << "(21)98765-4321"
                                                                             << ""
                                                                             << "21987654321";
    // Here the refusal quotes the box with the refused 0 added, "(11)98765-43210", not the typed
    // text as in the first row.
    QTest::newRow("12 digits typed after the temporary area code")
        << "11"
        << "typed"
        << "119876543210" << whole << told.arg(QStringLiteral("(11)98765-43210")) << "11987654321";
}

// Rows for text that cannot be a Brazilian phone. "typed" rows hold only the keys up to the
// refused one, and the box keeps what came before that key.
inline void addPhoneNoBrazilianNumberingHoldsRows()
{
    QTest::addColumn<QString>("answer"); // to "Definir um DDD Temporário"; empty: not used
    QTest::addColumn<QString>("road");   // testsupport::putText's
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");   // the box afterwards
    QTest::addColumn<QString>("told");    // how the box's refusal begins; empty: none
    QTest::addColumn<QString>("refused"); // how the card's refusal begins; empty: stored or sold
    QTest::addColumn<QString>("fone");    // as stored or sold
    const QString empty = QStringLiteral("(__)_____-____");
    // The box's refusal of a foreign country code.
    const QString abroad = QStringLiteral("O Telefone informado [ %1 ] não é do Brasil:");
    // The refusal of a phone that fits the box but is not a Brazilian number, from the box or from
    // the card.
    const QString none = QStringLiteral("O Telefone informado [ %1 ] não serve:");
    // After "+", the 1 is refused at once, so the box stays empty and the card stores no phone.
    QTest::newRow("+1 415 555 2671 typed") << ""
                                           << "typed"
                                           << "+1" << empty << abroad.arg(QStringLiteral("+1")) << ""
                                           << "";
    QTest::newRow("+1 415 555 2671 pasted")
        << ""
        << "Ctrl+V"
        << "+1 415 555 2671" << empty << abroad.arg(QStringLiteral("+1 415 555 2671")) << ""
        << "";
    // The 5 after "+" goes in as a possible start of 55, and the 9 is refused. The box is left as
    // "(5_)", so the card is refused as incomplete.
    QTest::newRow("+598 2 123 4567 typed")
        << ""
        << "typed"
        << "+59"
        << "(5_)_____-____" << abroad.arg(QStringLiteral("+59"))
        << QStringLiteral("O Telefone informado [ (5_)_____-____ ] está incompleto.") << "";
    QTest::newRow("+598 2 123 4567 pasted")
        << ""
        << "Ctrl+V"
        << "+598 2 123 4567" << empty << abroad.arg(QStringLiteral("+598 2 123 4567")) << ""
        << "";
    // Typed, the 00 is dropped and the eleven digits 14155552671 fill the box. Only the card
    // refuses them, and nothing is stored.
    QTest::newRow("00 1 415 555 2671 typed") << ""
                                             << "typed"
                                             << "00 1 415 555 2671"
                                             << "(14)15555-2671"
                                             << "" << none.arg(QStringLiteral("(14)15555-2671")) << "";
    QTest::newRow("00 1 415 555 2671 pasted")
        << ""
        << "Ctrl+V"
        << "00 1 415 555 2671" << empty << none.arg(QStringLiteral("00 1 415 555 2671")) << ""
        << "";
    QTest::newRow("00 56 9 1234 5678 typed")
        << ""
        << "typed"
        << "00 56"
        << "(5_)_____-____" << abroad.arg(QStringLiteral("00 56"))
        << QStringLiteral("O Telefone informado [ (5_)_____-____ ] está incompleto.") << "";
    QTest::newRow("00 56 9 1234 5678 pasted")
        << ""
        << "Ctrl+V"
        << "00 56 9 1234 5678" << empty << abroad.arg(QStringLiteral("00 56 9 1234 5678")) << ""
        << "";
    // The typed dash jumps to the box's dash, leaving a blank in the fifth place. The card refuses
    // a number after the area code that begins with 1.
    QTest::newRow("a landline beginning with 1 typed")
        << ""
        << "typed"
        << "(11)1234-5678"
        << "(11)1234_-5678"
        << "" << none.arg(QStringLiteral("(11)1234_-5678")) << "";
    QTest::newRow("a landline beginning with 1 pasted")
        << ""
        << "Ctrl+V"
        << "(11)1234-5678" << empty << none.arg(QStringLiteral("(11)1234-5678")) << ""
        << "";
    // Same as the row above for a number beginning with 0, after the temporary 11.
    QTest::newRow("a landline beginning with 0 typed after the temporary area code")
        << "11"
        << "typed"
        << "0234-5678"
        << "(11)0234_-5678"
        << "" << none.arg(QStringLiteral("(11)0234_-5678")) << "";
    // Four digits before the dash give "(11)9876_-4321". Unlike the landline 3333-4444 in the last
    // table, this one is refused.
    QTest::newRow("a mobile with its fifth digit left out")
        << ""
        << "typed"
        << "(11)9876-4321"
        << "(11)9876_-4321"
        << "" << none.arg(QStringLiteral("(11)9876_-4321")) << "";
    // Ten digits whose number begins with 9 are refused, though 1133334444 is stored as a
    // landline.
    QTest::newRow("a mobile with its last digit left out")
        << ""
        << "typed"
        << "1198765432"
        << "(11)98765-432_"
        << "" << none.arg(QStringLiteral("(11)98765-432_")) << "";
    // After area code 19, the first nine digits fill the box and the tenth, 0, is refused. The
    // box's refusal quotes it added, and the box as it stood is stored: 19987654321.
    QTest::newRow("9876543210 typed after the temporary area code")
        << "19"
        << "typed"
        << "9876543210"
        << "(19)98765-4321" << none.arg(QStringLiteral("(19)98765-43210")) << ""
        << "19987654321";
}

// A phone from abroad typed in one run, as fast as a typist goes: the refusal that comes up as
// its country code shows stays up while the keys after it are typed, and none of them goes
// into the phone box behind it.
inline void addPhoneRefusedWhileTypedRows()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("told");  // how the refusal left up begins
    QTest::addColumn<QString>("shown"); // the phone box once it is closed: what came before the
                                        // refused key; empty: the card is stored with no phone,
                                        // else refused as incomplete and nothing stored
    const QString abroad = QStringLiteral("O Telefone informado [ %1 ] não é do Brasil:");
    // The refusal comes at the 1, and the rest of the typed run is discarded. The box closes
    // empty, so the card is stored with no phone.
    QTest::newRow("+1 415 555 2671") << "+1 415 555 2671" << abroad.arg(QStringLiteral("+1"))
                                     << "(__)_____-____";
    // 00 is dropped, the 5 is taken and the 6 is refused. The box closes as "(5_)", so the card is
    // refused as incomplete.
    QTest::newRow("00 56 9 1234 5678")
        << "00 56 9 1234 5678" << abroad.arg(QStringLiteral("00 56")) << "(5_)_____-____";
}

// Rows for a box with a blank between digits: a number with a rubbed-out digit is refused, and a
// landline with a blank before its dash is stored as ten digits.
inline void addPhoneWithABlankBetweenDigitsRows()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("back"); // Left presses, then a Backspace; 0: none
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("fone"); // as stored or sold; empty: refused, nothing stored or sold
    // Each Left passes one digit. Seven from the end leave the cursor just after the 8, which the
    // Backspace turns into a blank, so the card is refused.
    QTest::newRow("a digit rubbed out in the middle") << "11987654321" << 7 << "(11)9_765-4321"
                                                      << "";
    // Ten Lefts pass ten digits and stop after the first 1, so the Backspace blanks that 1 of the
    // area code.
    QTest::newRow("a digit rubbed out of the area code") << "11987654321" << 10 << "(_1)98765-4321"
                                                         << "";
    // Typing the dash leaves the fifth place blank; this landline is still stored as 1133334444.
    QTest::newRow("landline typed with its dash") << "(11)3333-4444" << 0 << "(11)3333_-4444"
                                                  << "1133334444";
    // Ten digits typed fill the mobile mask up to the last blank, and the same ten digits are
    // stored.
    QTest::newRow("landline typed as digits") << "1133334444" << 0 << "(11)33334-444_"
                                              << "1133334444";
}

} // namespace testsupport
