#pragma once

#include <QLineEdit>

namespace platform {

// The line edit of every box with an input mask (a phone "(99)99999-9999;_", a date
// "99/99/99;_"), named as its class in the window's form. A click into the box's empty part,
// past its first empty place, would leave the cursor among the blanks, where what is typed
// next lands after blanks that stay empty or falls off the mask's end; the click puts the
// cursor at the first empty place instead. A click on what is typed (to mend a digit) and a
// selection stay as the user made them.
class MaskedLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // Where the next typed character goes: the first place shown as the mask's blank
    // character (a space when the mask names none); the end when every place is filled.
    int firstEmptyPosition() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace platform
