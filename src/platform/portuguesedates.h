#pragma once

class QWidget;

namespace platform {

// A date box names months and weekdays in its calendar as its locale does, and the
// locale follows the machine's language: on a machine set to English or German the
// calendar would read "December" or "Dezember". Every date box of the programs shows its
// calendar in Brazilian Portuguese instead, whatever the machine is set to.
void showDatesInPortuguese(QWidget* window);

} // namespace platform
