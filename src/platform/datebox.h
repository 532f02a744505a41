#pragma once

#include "common/shortdate.h"
#include "platform/maskedlineedit.h"

#include <QCalendarWidget>
#include <QDate>
#include <QPointer>

class QToolButton;

namespace platform {

// A date box with its calendar, named as its class in the window's form: the masked date box
// "99/99/99" under the rule of every date box (common::shortDateInput: a date typed or pasted
// with a two- or four-digit year), and a button at its right (or Alt+Down) that opens a
// calendar at the month of the box's date, or of today when it holds none, with its heading
// (month and year) in view and in Brazilian Portuguese whatever the machine is set to. A day
// chosen there goes into the box as a paste of it would.
//
// The calendar is a window of the box's window, not of the box: a window that colours its
// fields through the box's style sheet would colour the calendar too, and its heading, drawn
// in the highlight's colours, would vanish on a white background.
class DateBox : public MaskedLineEdit
{
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    ~DateBox() override;

    // What the box shows, read with its blanks in place (common::readShownDate): blank, a
    // whole date, incomplete (a digit rubbed out) or invalid.
    common::ShownDate shown() const;
    // The date the box holds; invalid when it is empty or holds no whole date.
    QDate date() const;
    // Shows `date` as "dd/mm/yy", the box's value as the window gives it; an invalid date
    // empties the box.
    void setDate(const QDate& date);
    // Whether the box holds nothing but its blanks.
    bool isEmpty() const;

    // Opens the calendar under the box.
    void showCalendar();
    // The calendar the button opens (made at its first opening; null before).
    QCalendarWidget* calendarWidget() const { return m_calendar; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void chosen(const QDate& date);

    QToolButton* m_button = nullptr;
    QPointer<QCalendarWidget> m_calendar;
};

} // namespace platform
