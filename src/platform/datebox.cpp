/*
 * A masked date field with a popup calendar that is built on first use and placed under the box.
 * The button and Alt+Down both open it through showCalendar. A chosen day goes back through the
 * same insertion rule typing uses, and each resize places the button over the field's right end.
 */
#include "platform/datebox.h"

#include "common/shortdate.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QScreen>
#include <QToolButton>

namespace platform {

namespace {

// A two-digit year is a year of this century.
const QDate kFirstDate(2000, 1, 1);
// Bounds the calendar, so it offers no day outside the years that the mask's two year digits can
// express.
const QDate kLastDate(2099, 12, 31);

} // namespace

DateBox::DateBox(QWidget* parent) : MaskedLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/99;_"));
    setInsertRule(&common::shortDateInput);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("calendarButton"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setAutoRaise(true);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setToolTip(QStringLiteral("Calendário (Alt+Seta para baixo)"));
    connect(m_button, &QToolButton::clicked, this, [this] { showCalendar(); });
}

DateBox::~DateBox()
{
    // The calendar is a window of the box's window: it goes with the box.
    delete m_calendar.data();
}

common::ShownDate DateBox::shown() const
{
    return common::readShownDate(displayText());
}

QDate DateBox::date() const
{
    return shown().date;
}

void DateBox::setDate(const QDate& date)
{
    if (date.isValid())
        setText(common::formatShortDate(date));
    else
        clear();
}

bool DateBox::isEmpty() const
{
    return common::isEmptyDateMask(text());
}

void DateBox::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    if (!m_calendar) {
        // Parented to the window rather than the box, so it would outlive a deleted box; the
        // destructor removes it, and the QPointer turns null if the window goes first.
        m_calendar = new QCalendarWidget(window());
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        m_calendar->setDateRange(kFirstDate, kLastDate);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateBox::chosen);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateBox::chosen);
    }
    const QDate held = date();
    const QDate shown = held.isValid() ? held : QDate::currentDate();
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    m_calendar->adjustSize();
    // Under the box, kept on its screen.
    QPoint at = mapToGlobal(rect().bottomLeft());
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        const QSize size = m_calendar->sizeHint();
        // Example: with the box's bottom at 1000, a calendar 200 high and the usable bottom at
        // 1079, 1200 is past the bottom, so the calendar goes above the box's top instead.
        if (at.y() + size.height() > room.bottom())
            at.setY(mapToGlobal(rect().topLeft()).y() - size.height());
        // Keeps the right edge on screen: on a screen from 0 to 1919, a calendar 250 wide at x
        // 1800 moves to 1669. The qMax keeps the left edge in view when the calendar is wider than
        // the screen.
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - size.width())));
    }
    m_calendar->move(at);
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateBox::chosen(const QDate& date)
{
    if (m_calendar)
        m_calendar->hide();
    setFocus(Qt::PopupFocusReason);
    // Selecting everything first makes the chosen date replace the whole text instead of going in
    // at the cursor.
    selectAll();
    insertByRule(common::formatShortDate(date), false);
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    // Alt+Down, as a list opens; F4 stays the windows' own (the sellers' search).
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        showCalendar();
        event->accept();
        return;
    }
    MaskedLineEdit::keyPressEvent(event);
}

void DateBox::resizeEvent(QResizeEvent* event)
{
    MaskedLineEdit::resizeEvent(event);
    // Example: a box 24 high gets a 20-pixel square button 2 pixels in from the right and top
    // edges. The right text margin of 20 keeps the text from running under the button.
    const int side = height() - 4;
    m_button->setGeometry(width() - side - 2, 2, side, side);
    setTextMargins(0, 0, side, 0);
}

} // namespace platform
