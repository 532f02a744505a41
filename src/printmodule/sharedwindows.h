#pragma once

class QWidget;

namespace printmodule {

// The raffle window on the module's own folder, created, shown modally and freed.
void openRaffleWindow(QWidget* parent);
// The ticket window on the current card table and its prepared cards, likewise.
void openTicketWindow(QWidget* parent);

// Connects the windows the print module shares with the main program: the raffle and ticket
// windows of its main window and the designer's label window. The designer offers no card
// images here, and no transfer opener is connected: the module does not write another
// transfer folder.
void connectSharedWindows();

} // namespace printmodule
