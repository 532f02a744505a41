#pragma once

#include "common/maskedinput.h"

#include <QLineEdit>
#include <functional>

namespace platform {

// The line edit of every box with an input mask (a phone "(99)99999-9999;_", a date
// "99/99/99;_", a time "99:99;_"), named as its class in the window's form. The mask keeps a
// place for every character, blanks included, so the line edit's own cursor moves land among
// the blanks, where what is typed next goes after blanks that stay empty or falls off the
// mask's end. Here the cursor goes to the first empty place instead: on a click into the
// box's empty part, on End (without Shift) and on arriving by the keyboard (Tab, Shift+Tab, a
// shortcut, the window moving on). A click on what is typed (to mend a digit) and a selection
// stay as the user made them; the window getting the focus back leaves the cursor where it
// was.
//
// A box given a rule (setInsertRule) lets nothing in but through it: every road a text takes
// into the box, each key typed, a paste by the keyboard (Ctrl+V, Shift+Insert), by the box's
// menu or by the middle button, a drop, an input method's text, over a selection or not. The
// rule lays the text on the box or refuses it in words, which the box shows in a message box
// of the program; so no character typed or pasted is dropped without the user being told. A
// refused text leaves the box exactly as it was just before (text, cursor and selection).
class MaskedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit MaskedLineEdit(QWidget* parent = nullptr);

    // What a text put into the box makes of it (see common::MaskedInput): the box as it
    // shows afterwards, or the words that refuse it.
    using InsertRule = std::function<common::MaskedResult(const common::MaskedInput& input)>;
    void setInsertRule(InsertRule rule);

    // Where the next typed character goes: the first place shown as the mask's blank
    // character (a space when the mask names none); the end when every place is filled.
    int firstEmptyPosition() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Puts `text` in at the cursor, over the selection, as the rule lays it; a refusal is told
    // at once, or, for a drop, once the drop is over (`later`). False when it was refused.
    bool insertByRule(const QString& text, bool typed, bool later = false);

private:
    // The input of `text` put in at `start` over what lies up to `end`.
    common::MaskedInput inputOf(const QString& text, int start, int end, bool typed);
    // Shows `shown` (as the rule laid it) as an edit of the user's, so that the window hears of
    // it as of any typing and it can be undone.
    void showRuled(const QString& shown, int cursor);

    InsertRule m_rule;
    // What the window last filled the box with, as shown: keys typed from there are one run.
    QString m_given;
    // An edit of the user's is under way: the text that changes is not the window's.
    bool m_userEdit = false;
    // The box shows what the rule laid.
    bool m_ruling = false;
    // The keys typed one after another (see common::MaskedInput::run).
    QString m_run;
    QString m_runBase;
    int m_runCursor = -1;
    bool m_runGoesOn = false;
};

} // namespace platform
