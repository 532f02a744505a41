/*
 * Drives a masked line edit in a small real window with QTest keys, mouse, clipboard, drops and
 * input-method text, and checks what the box then shows, selects and holds. Most tests build a
 * Row, a box between two plain fields, wait for its window to be active, reach the box by Tab and
 * then put text in by one named road. Several tests give the box an insert rule first and record
 * the messages shown, so a refusal is checked by its words and kind as well as by the text, cursor
 * and selection it leaves. The middle-button paste runs in a separate worker program on a virtual
 * desktop and is judged by what that program prints.
 */
#include "cardentry/phoneareacode.h"
#include "common/shortdate.h"
#include "platform/datebox.h"
#include "platform/maskedlineedit.h"
#include "shell/registration.h"
#include "testsupport.h"
#include "virtualdesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QTest>

// A masked box between two fields, as the windows place theirs: the user reaches it by Tab
// and Shift+Tab, and types as a window's user does.
struct Row
{
    // The three widgets are added to the layout in this order, which parents them to window in
    // that order; the Tab and Shift+Tab roads count on the focus chain running before, box, after.
    // The window owns the widgets from then on, so the raw pointers need no delete.
    explicit Row(const QString& mask)
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(box);
        layout->addWidget(after);
        // The mask is set before the window shows, so displayText shows the blanks from the start.
        box->setInputMask(mask);
        // Gives the drag road room: its end point is taken 4 pixels in from the right edge, which
        // the rows expect to land among the blanks.
        box->setMinimumWidth(160);
        // Showing and activating are only requests here; every test still waits with
        // qWaitForWindowActive before it sends keys, since clicks sent earlier could reach a
        // window without focus.
        window.show();
        window.activateWindow();
    }
    // Declared before the three pointers, so it is built first and destroyed last; its destruction
    // deletes the children the layout gave it.
    QWidget window;
    QLineEdit* before = new QLineEdit;
    // The box under test; the plain fields on either side exist only to be Tabbed from and to.
    platform::MaskedLineEdit* box = new platform::MaskedLineEdit;
    QLineEdit* after = new QLineEdit;
};

// Each test slot runs once per row of its _data slot, and each row builds its own window, so
// nothing carries from one row to the next.
class TestMaskedLineEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What is typed after a half-filled box is left by a road of the keyboard or the mouse
    // lands at its first empty place, and a selection the user made stays for what they type
    // next to replace.
    void typingGoesOnAtTheFirstEmptyPlace_data()
    {
        // Each row fills the box partly, leaves the cursor by one road, then checks focus and
        // selection before typing and the text shown after.
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("filled"); // typed after a Tab into the box
        QTest::addColumn<QString>("road");   // "End", "Tab back", "Shift+Tab back", "Shift+End", "drag"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected"); // before the typing
        QTest::addColumn<QString>("shown");
        // After ';' comes the blank character, so each empty place shows as '_'; each 9 is a digit
        // place, and the brackets, dash, slashes and colon are fixed.
        const QString phone = QStringLiteral("(99)99999-9999;_");
        const QString date = QStringLiteral("99/99/99;_");
        const QString time = QStringLiteral("99:99;_");
        // Home then End from a half-filled box: the row passes only if End leaves the cursor after
        // the 5, not at the mask's far end, so '4321' lands in the four blanks.
        QTest::newRow("phone, End") << phone << "1198765"
                                    << "End"
                                    << "4321"
                                    << ""
                                    << "(11)98765-4321";
        QTest::newRow("date, End") << date << "0107"
                                   << "End"
                                   << "26"
                                   << ""
                                   << "01/07/26";
        QTest::newRow("time, End") << time << "09"
                                   << "End"
                                   << "30"
                                   << ""
                                   << "09:30";
        QTest::newRow("phone, away and back by Shift+Tab") << phone << "1198765"
                                                           << "Shift+Tab back"
                                                           << "4321"
                                                           << ""
                                                           << "(11)98765-4321";
        QTest::newRow("date, back by Tab") << date << "0107"
                                           << "Tab back"
                                           << "26"
                                           << ""
                                           << "01/07/26";
        QTest::newRow("time, away and back by Shift+Tab") << time << "09"
                                                          << "Shift+Tab back"
                                                          << "30"
                                                          << ""
                                                          << "09:30";
        // Three Left presses and Shift+End select from the 7 to the end, blanks included; nothing
        // is typed, so the shown text stays as filled.
        QTest::newRow("phone, Shift+End selects") << phone << "1198765"
                                                  << "Shift+End"
                                                  << ""
                                                  << "765-____"
                                                  << "(11)98765-____";
        // The drag starts at place 4, the first 9 of the number, so the selection is '98765-____'.
        QTest::newRow("phone, a drag into the blanks selects") << phone << "1198765"
                                                               << "drag"
                                                               << ""
                                                               << "98765-____"
                                                               << "(11)98765-____";
        QTest::newRow("date, a drag into the blanks selects") << date << "0107"
                                                              << "drag"
                                                              << ""
                                                              << "7/__"
                                                              << "01/07/__";
        // A full time with the drag from place 4 selects just the last '0'; typing '1' replaces
        // it, giving '09:31'.
        QTest::newRow("time, a dragged selection typed over") << time << "0930"
                                                              << "drag"
                                                              << "1"
                                                              << "0"
                                                              << "09:31";
    }
    void typingGoesOnAtTheFirstEmptyPlace()
    {
        QFETCH(QString, mask);
        QFETCH(QString, filled);
        QFETCH(QString, road);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(QString, shown);
        Row row(mask);
        // Keys sent before the window is active may go nowhere, so the row stops here if
        // activation fails.
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        row.before->setFocus();
        // The box gets focus by keyboard, the way every road in the rows begins.
        QTest::keyClick(row.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), row.box);
        // keyClicks sends one key per character, and the mask places the digits itself past the
        // brackets and dash: '1198765' shows as '(11)98765-____'.
        QTest::keyClicks(row.box, filled);
        if (road == QLatin1String("End")) {
            // Home first, so End is a move from the start rather than from where typing stopped.
            QTest::keyClick(row.box, Qt::Key_Home);
            QTest::keyClick(row.box, Qt::Key_End);
        } else if (road == QLatin1String("Shift+End")) {
            QTest::keyClick(row.box, Qt::Key_Left);
            QTest::keyClick(row.box, Qt::Key_Left);
            QTest::keyClick(row.box, Qt::Key_Left);
            QTest::keyClick(row.box, Qt::Key_End, Qt::ShiftModifier);
        } else if (road == QLatin1String("Tab back")) {
            // Shift+Tab arrives as Key_Backtab with Shift held; this road leaves for the field
            // before and returns by Tab, entering the box from its left.
            QTest::keyClick(row.box, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), row.before);
            QTest::keyClick(row.before, Qt::Key_Tab);
        } else if (road == QLatin1String("Shift+Tab back")) {
            // Leaves forward to the field after and comes back by Shift+Tab, so the box is entered
            // from its right side.
            QTest::keyClick(row.box, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), row.after);
            QTest::keyClick(row.after, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (road == QLatin1String("drag")) {
            // From the box's fifth place to its far end, among the blanks.
            const QPoint from = testsupport::pointOfPosition(row.box, 4);
            // Four pixels in from the right edge at mid height, past the last filled place.
            const QPoint to(row.box->width() - 4, row.box->height() / 2);
            QTest::mousePress(row.box, Qt::LeftButton, {}, from);
            // A move with the button held between press and release is what turns the click into a
            // selection.
            QTest::mouseMove(row.box, to);
            QTest::mouseRelease(row.box, Qt::LeftButton, {}, to);
        }
        // Whatever the road, focus must end in the box and the selection must match before
        // anything is typed; an empty 'selected' means no selection is left over.
        QCOMPARE(QApplication::focusWidget(), row.box);
        QCOMPARE(row.box->selectedText(), selected);
        // With an empty 'typed' nothing is sent, so 'shown' then checks that the selecting road
        // left the text alone.
        QTest::keyClicks(row.box, typed);
        QCOMPARE(row.box->displayText(), shown);
    }

    // Every road a text takes into the box goes through its rule: a key, the keyboard's
    // paste, the box's own menu, a drop, an input method's text, and a selection typed or
    // pasted over. Here the rule lets no "0" in before the fourth place.
    void everyRoadGoesThroughTheRule_data()
    {
        // Each row puts the same digits into the phone box by one road; overAll rows first fill
        // and select the whole box so the text replaces a selection.
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("overAll"); // the box filled and selected whole first
        QTest::newRow("typed") << "typed" << false;
        QTest::newRow("Ctrl+V") << "Ctrl+V" << false;
        QTest::newRow("Shift+Insert") << "Shift+Insert" << false;
        QTest::newRow("the box's menu") << "menu" << false;
        QTest::newRow("dropped") << "drop" << false;
        QTest::newRow("an input method's text") << "input method" << false;
        // AltGr, as some systems send it.
        QTest::newRow("typed with Ctrl+Alt") << "Ctrl+Alt" << false;
        QTest::newRow("typed over the whole box selected") << "typed" << true;
        QTest::newRow("Ctrl+V over the whole box selected") << "Ctrl+V" << true;
    }
    void everyRoadGoesThroughTheRule()
    {
        QFETCH(QString, road);
        QFETCH(bool, overAll);
        Row row(QStringLiteral("(99)99999-9999;_"));
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        // The rule drops every '0' from text laid at a place before 3 and passes text laid later
        // unchanged; laying the result into the box is left to common::layText.
        row.box->setInsertRule([](const common::MaskedInput& input) {
            return common::layText(input, input.start < 3 ? QString(input.text).remove(QLatin1Char('0'))
                                                          : input.text);
        });
        row.before->setFocus();
        QTest::keyClick(row.before, Qt::Key_Tab);
        if (overAll) {
            // Eleven 2s fill all the digit places, so Ctrl+A then selects the whole
            // '(22)22222-2222'.
            QTest::keyClicks(row.box, QStringLiteral("22222222222"));
            QTest::keyClick(row.box, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(row.box->selectedText(), QStringLiteral("(22)22222-2222"));
        }
        // Worked through the rule: the text is laid from the start, before place 3, so its one '0'
        // is removed, leaving '1198765432', ten digits for eleven places, and the last place stays
        // blank in '(11)98765-432_'. The overAll rows end the same, so nothing of the 2s is left.
        const QString text = QStringLiteral("01198765432");
        // Ctrl+Alt digits are sent directly with both modifiers held, standing for AltGr, and are
        // expected to type as plain digits; every other road name goes to testsupport::putText as
        // it stands.
        if (road == QLatin1String("Ctrl+Alt"))
            QTest::keyClicks(row.box, text, Qt::ControlModifier | Qt::AltModifier);
        else
            testsupport::putText(row.box, road, text);
        QCOMPARE(row.box->displayText(), QStringLiteral("(11)98765-432_"));
    }

    // A date or a time put into its box by any road fits it, a four-digit year as its
    // two-digit form, or is refused in words; a refused key or paste leaves the box as it was
    // just before it, not as the window filled it.
    void datesAndTimesFitOrAreRefused_data()
    {
        QTest::addColumn<QString>("box");  // "date" or "time"
        QTest::addColumn<QString>("road"); // as in everyRoadGoesThroughTheRule, over the box selected
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("told"); // refused in words
        // Date rows: a four-digit year fits as its last two digits, and other separators, or none,
        // still fill the date when typed.
        QTest::newRow("date, 18/12/2026 typed") << "date"
                                                << "typed"
                                                << "18/12/2026"
                                                << "18/12/26" << false;
        QTest::newRow("date, 18122026 typed") << "date"
                                              << "typed"
                                              << "18122026"
                                              << "18/12/26" << false;
        QTest::newRow("date, 18.12.2026 typed") << "date"
                                                << "typed"
                                                << "18.12.2026"
                                                << "18/12/26" << false;
        QTest::newRow("date, 1/2/2026 typed") << "date"
                                              << "typed"
                                              << "1/2/2026"
                                              << "01/02/26" << false;
        // Three year digits typed are not yet refused: '202' shows '2' in the first year place and
        // waits for one more.
        QTest::newRow("date, three digits of the year typed") << "date"
                                                              << "typed"
                                                              << "18/12/202"
                                                              << "18/12/2_" << false;
        QTest::newRow("date, 25/12/2026 pasted by Ctrl+V") << "date"
                                                           << "Ctrl+V"
                                                           << "25/12/2026"
                                                           << "25/12/26" << false;
        QTest::newRow("date, 25/12/2026 pasted by Shift+Insert") << "date"
                                                                 << "Shift+Insert"
                                                                 << "25/12/2026"
                                                                 << "25/12/26" << false;
        QTest::newRow("date, 25/12/2026 pasted from the box's menu") << "date"
                                                                     << "menu"
                                                                     << "25/12/2026"
                                                                     << "25/12/26" << false;
        QTest::newRow("date, 25/12/2026 dropped") << "date"
                                                  << "drop"
                                                  << "25/12/2026"
                                                  << "25/12/26" << false;
        QTest::newRow("date, 25/12/2026 from an input method") << "date"
                                                               << "input method"
                                                               << "25/12/2026"
                                                               << "25/12/26" << false;
        // The year 1999 is refused at its third digit.
        QTest::newRow("date, 18/12/199 typed") << "date"
                                               << "typed"
                                               << "18/12/199"
                                               << "18/12/19" << true;
        QTest::newRow("date, a digit past 18/12/2026 typed") << "date"
                                                             << "typed"
                                                             << "18/12/20267"
                                                             << "18/12/26" << true;
        // The letter is refused at once and the box keeps the '18' typed before it; the month and
        // year stay blank because the first key had already replaced the selected stored date.
        QTest::newRow("date, a letter typed") << "date"
                                              << "typed"
                                              << "18a"
                                              << "18/__/__" << true;
        // A pasted or dropped text is refused whole, so the box goes back to the stored '04/05/24'
        // it held, selected, just before.
        QTest::newRow("date, 2026-12-18 pasted") << "date"
                                                 << "Ctrl+V"
                                                 << "2026-12-18"
                                                 << "04/05/24" << true;
        QTest::newRow("date, 18/12/1999 dropped") << "date"
                                                  << "drop"
                                                  << "18/12/1999"
                                                  << "04/05/24" << true;
        // The 'h' between the digits does not stop them from filling '21:30'.
        QTest::newRow("time, 21h30 typed") << "time"
                                           << "typed"
                                           << "21h30"
                                           << "21:30" << false;
        QTest::newRow("time, a fifth digit typed") << "time"
                                                   << "typed"
                                                   << "21305"
                                                   << "21:30" << true;
        // The same five digits pasted at once are refused whole, unlike typing, where only the
        // fifth key is refused, so the stored '20:00' comes back.
        QTest::newRow("time, 21:305 pasted") << "time"
                                             << "Ctrl+V"
                                             << "21:305"
                                             << "20:00" << true;
    }
    void datesAndTimesFitOrAreRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, road);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, told);
        const bool date = box == QLatin1String("date");
        Row row(date ? QStringLiteral("99/99/99;_") : QStringLiteral("99:99;_"));
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        if (date)
            row.box->setInsertRule(&common::shortDateInput);
        else
            row.box->setInsertRule(&shell::registration::timeInput);
        // The window fills the box with its stored value.
        row.box->setText(date ? QStringLiteral("04/05/24") : QStringLiteral("20:00"));
        // Recording starts after setText, so only what the road brings is counted; a row with
        // 'told' false requires that no message was shown at all.
        testsupport::MessageRecorder recorder;
        row.before->setFocus();
        QTest::keyClick(row.before, Qt::Key_Tab);
        // Ctrl+A selects the whole stored value, so every road writes over it; this is why refused
        // pastes show the stored text again.
        QTest::keyClick(row.box, Qt::Key_A, Qt::ControlModifier);
        testsupport::putText(row.box, road, text);
        QCOMPARE(row.box->displayText(), shown);
        if (!told) {
            QCOMPARE(recorder.texts(), QStringList());
            return;
        }
        // A drop's refusal is told once the drop is over.
        QTRY_COMPARE(recorder.texts().size(), 1);
        // Only the first message is read; the count just above already waited for exactly one.
        const QString words = recorder.texts().first();
        // Typed refusals are not required to name the text in brackets, since it reached the box
        // one key at a time; every other road must repeat the whole text between '[ ' and ' ]'.
        const QString named = road == QLatin1String("typed") ? QString() : QStringLiteral("[ %1 ]").arg(text);
        // Only the opening words, the bracketed text and one fixed middle phrase are checked, so
        // the rest of the wording can change without breaking the test.
        QVERIFY2(words.startsWith(date ? QStringLiteral("A data informada [ ")
                                       : QStringLiteral("O horário informado [ ")),
                 qPrintable(words));
        QVERIFY2(words.contains(named) && words.contains(QStringLiteral(" não cabe no campo. ")),
                 qPrintable(words));
        // The refusal must be shown as an error, not as another kind of message.
        QCOMPARE(recorder.messages.first().kind, platform::messages::Kind::Error);
    }

    // A refused text leaves the box exactly as it was just before it: its text, its cursor and
    // its selection, whatever the window last filled it with.
    void refusalLeavesTheBoxAsItWas_data()
    {
        // Each row types a value, moves the cursor or selection, records both, then puts a refused
        // text and checks that nothing moved.
        QTest::addColumn<QString>("box");   // "date", "time" or "phone"
        QTest::addColumn<QString>("typed"); // over the box selected whole
        QTest::addColumn<int>("lefts");     // Left presses after it, Shift held when `selected`
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("road"); // testsupport::putText's, for the refused text
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("shown");
        QTest::newRow("time, a key past its end") << "time"
                                                  << "2130" << 0 << false << "typed"
                                                  << "5"
                                                  << "21:30";
        QTest::newRow("date, a key past its end") << "date"
                                                  << "18/12/26" << 0 << false << "typed"
                                                  << "7"
                                                  << "18/12/26";
        // Two Shift+Left presses from the end select the year '26'; the refused 'x' must leave
        // that selection in place.
        QTest::newRow("date, a letter over the year selected") << "date"
                                                               << "18/12/26" << 2 << true << "typed"
                                                               << "x"
                                                               << "18/12/26";
        QTest::newRow("date, a refused paste over the year selected") << "date"
                                                                      << "18/12/26" << 2 << true << "Ctrl+V"
                                                                      << "1999"
                                                                      << "18/12/26";
        // The phone box starts empty, so eleven digits fill it and a twelfth has no place.
        QTest::newRow("phone, a twelfth digit") << "phone"
                                                << "11987654321" << 0 << false << "typed"
                                                << "9"
                                                << "(11)98765-4321";
        // Four Left presses put the cursor inside the number before the refused letter, so the
        // cursor check covers a place that is not the end.
        QTest::newRow("phone, a letter in its middle") << "phone"
                                                       << "11987654321" << 4 << false << "typed"
                                                       << "a"
                                                       << "(11)98765-4321";
    }
    void refusalLeavesTheBoxAsItWas()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, lefts);
        QFETCH(bool, selected);
        QFETCH(QString, road);
        QFETCH(QString, refused);
        QFETCH(QString, shown);
        // The mask follows the box kind, with the phone mask for anything that is neither date nor
        // time.
        const QString mask = box == QLatin1String("date")   ? QStringLiteral("99/99/99;_")
                             : box == QLatin1String("time") ? QStringLiteral("99:99;_")
                                                            : QStringLiteral("(99)99999-9999;_");
        Row row(mask);
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        if (box == QLatin1String("date"))
            row.box->setInsertRule(&common::shortDateInput);
        else if (box == QLatin1String("time"))
            row.box->setInsertRule(&shell::registration::timeInput);
        else
            row.box->setInsertRule(
                [](const common::MaskedInput& input) { return cardentry::phoneInput(input, {}); });
        // The window fills the box with its stored value; the user types over it.
        row.box->setText(box == QLatin1String("date")   ? QStringLiteral("04/05/24")
                         : box == QLatin1String("time") ? QStringLiteral("20:00")
                                                        : QString());
        testsupport::MessageRecorder recorder;
        row.before->setFocus();
        QTest::keyClick(row.before, Qt::Key_Tab);
        QTest::keyClick(row.box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(row.box, typed);
        for (int i = 0; i < lefts; ++i)
            QTest::keyClick(row.box, Qt::Key_Left, selected ? Qt::ShiftModifier : Qt::NoModifier);
        // Cursor and selection are taken after the moves and just before the refused text; that is
        // the state the box must be back in.
        const int cursor = row.box->cursorPosition();
        const QString selection = row.box->selectedText();
        testsupport::putText(row.box, road, refused);
        // Waits for one message, so a refusal that told nothing fails before the box is checked.
        QTRY_COMPARE(recorder.texts().size(), 1);
        QCOMPARE(row.box->displayText(), shown);
        QCOMPARE(row.box->cursorPosition(), cursor);
        QCOMPARE(row.box->selectedText(), selection);
    }

    // A date box holds the date it shows, read with its blanks: a digit rubbed out leaves a
    // blank among the digits, wherever it stands, which typing never does, and the box holds
    // no date; "1/1/2027" typed shows "01/01/27", the 1st of January 2027.
    void dateBoxHoldsWhatItShows_data()
    {
        // Each row types a date, may rub out one digit, then checks the text shown and the date
        // the box holds.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rights"); // Home, this many Right presses (which pass over the
                                         // slashes) and a Backspace; -1: none
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDate>("date");
        QTest::newRow("19/12/26") << "19/12/26" << -1 << "19/12/26" << QDate(2026, 12, 19);
        // With 'rights' 1, Home and one Right put the cursor after the first digit, so Backspace
        // blanks it: '_9/12/26'.
        QTest::newRow("the day's first digit rubbed out") << "19/12/26" << 1 << "_9/12/26" << QDate();
        // Three Rights move the cursor to 1, 2 and then, over the slash, to 4, so Backspace blanks
        // place 3, the month's first digit; five Rights reach 7 the same way and blank the year's
        // first digit.
        QTest::newRow("the month's first digit rubbed out") << "19/12/26" << 3 << "19/_2/26" << QDate();
        QTest::newRow("the year's first digit rubbed out") << "19/12/26" << 5 << "19/12/_6" << QDate();
        QTest::newRow("the day's second digit rubbed out") << "29/12/26" << 2 << "2_/12/26" << QDate();
        QTest::newRow("the month's second digit rubbed out") << "28/11/27" << 4 << "28/1_/27" << QDate();
        // A one-digit day and month are padded and the four-digit year shortened as typed, and the
        // date read back is in 2027.
        QTest::newRow("1/1/2027") << "1/1/2027" << -1 << "01/01/27" << QDate(2027, 1, 1);
    }
    void dateBoxHoldsWhatItShows()
    {
        QFETCH(QString, typed);
        QFETCH(int, rights);
        QFETCH(QString, shown);
        QFETCH(QDate, date);
        // A DateBox is used directly, without a Row, since no Tab road is needed; it gets focus in
        // code.
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* box = new platform::DateBox;
        layout->addWidget(box);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QTest::keyClicks(box, typed);
        // -1 skips the rubbing out, leaving the typed date whole.
        if (rights >= 0) {
            QTest::keyClick(box, Qt::Key_Home);
            for (int i = 0; i < rights; ++i)
                QTest::keyClick(box, Qt::Key_Right);
            QTest::keyClick(box, Qt::Key_Backspace);
        }
        QCOMPARE(box->displayText(), shown);
        // The date is read from the text with its blanks, so a '_' among the digits must give
        // QDate(), the invalid date.
        QCOMPARE(box->date(), date);
    }

    // The middle button pastes the desktop's selection through the box's rule. Only a desktop
    // has that selection, so the box is driven in a program of its own on a virtual one.
    void middleButtonPastesThroughTheRule_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("said"); // what the box shows, then the words that refused it
        // Each 'said' is the box's text, a '|', then the refusal words; nothing after the bar
        // means nothing was refused.
        QTest::newRow("phone with its trunk 0") << "phone"
                                                << "011987654321"
                                                << "(11)98765-4321|";
        QTest::newRow("phone with two zeros before the area code") << "phone"
                                                                   << "0011987654321"
                                                                   << "(11)98765-4321|";
        QTest::newRow("date with a four-digit year") << "date"
                                                     << "18/12/2026"
                                                     << "18/12/26|";
        // Refused whole, the selection leaves the box with '04/05/24', the text it held before,
        // and the full message is compared word for word.
        QTest::newRow("date of another century") << "date"
                                                 << "18/12/1999"
                                                 << "04/05/24|A data informada [ 18/12/1999 ] não cabe no "
                                                    "campo. Informe o dia, o mês e o ano, o ano com 2 ou 4 "
                                                    "números, de 2000 a 2099. Ex.: 18/12/26 ou 18/12/2026";
    }
    void middleButtonPastesThroughTheRule()
    {
        QFETCH(QString, box);
        QFETCH(QString, selection);
        QFETCH(QString, said);
        // A desktop that cannot start reports it through error(), and the test fails with that
        // text instead of running without a desktop.
        VirtualDesktop desktop;
        if (!desktop.error().isEmpty())
            QFAIL(qPrintable(desktop.error()));
        QProcess worker;
        // Standard error is kept apart so only the worker's standard output is compared with
        // 'said'.
        worker.setProcessChannelMode(QProcess::SeparateChannels);
        // The worker's path comes from the VALT_MASKED_BOX_WORKER definition; its arguments tell
        // it which box to build and what selection to paste.
        QVERIFY(desktop.start(worker, QStringLiteral(VALT_MASKED_BOX_WORKER), {box, selection}));
        // Thirty seconds bound the whole run on the virtual desktop.
        QVERIFY2(worker.waitForFinished(30000), "the box on the desktop did not answer");
        // The output is trimmed so a trailing newline from the worker does not break the compare.
        QCOMPARE(QString::fromUtf8(worker.readAllStandardOutput()).trimmed(), said);
        // The exit code is checked after the output, so a mismatch reports what was printed first.
        QCOMPARE(worker.exitCode(), 0);
    }
};

// QTEST_MAIN builds the QApplication the widgets need and runs each private slot with its data
// rows; the .moc include supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TestMaskedLineEdit)
#include "tst_maskedlineedit.moc"
