#pragma once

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
class MaskedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // What the box lets in of a text typed, pasted or dropped at `position` (the start of
    // the selection it replaces): the text as it goes in, empty for nothing.
    using InsertRule = std::function<QString(const QString& text, int position)>;
    // The rule every road into the box goes through: a key typed, a paste by the keyboard,
    // by the box's menu or by the middle button, and a drop.
    void setInsertRule(InsertRule rule);

    // Where the next typed character goes: the first place shown as the mask's blank
    // character (a space when the mask names none); the end when every place is filled.
    int firstEmptyPosition() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Puts `text` in at the cursor, over the selection, as the rule lets it in.
    void insertByRule(const QString& text);

    InsertRule m_rule;
};

} // namespace platform
