#pragma once

#include <QObject>
#include <functional>

namespace printmodule {

class TForm1;

// The print module's long-lived windows, created in the order of its start-up: the data
// module, the main window, the five free-layout print forms (made the designer's print
// handlers) and the four standard A4 single-chance report forms. `gauge` is told the
// splash gauge's position after each. Everything but the main window belongs to `owner`;
// the main window is returned to be shown.
TForm1* createForms(QObject& owner, const std::function<void(int)>& gauge);

} // namespace printmodule
