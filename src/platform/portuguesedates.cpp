#include "platform/portuguesedates.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLocale>

namespace platform {

void showDatesInPortuguese(QWidget* window)
{
    const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    for (QDateTimeEdit* edit : window->findChildren<QDateTimeEdit*>()) {
        edit->setLocale(portuguese);
        // The calendar opens in a window of its own, which takes no locale from its box.
        if (edit->calendarPopup())
            edit->calendarWidget()->setLocale(portuguese);
    }
}

} // namespace platform
