#pragma once

namespace platform {

// When the session ends (logout, shutdown) the system asks the program to stop; on
// Windows the main window receives a close, elsewhere the process a termination signal.
// After this call such a request closes every window as the user would, so the main
// window's closing runs and gives the tables their at-rest names. Call once, after the
// application object exists.
void closeWindowsOnTermination();

// Whether the system has asked the program to stop: a window that would keep itself open
// on an ordinary close (hiding a panel instead) closes for good then.
bool terminationRequested();

// Runs the application's event loop until its last window closes. A request to stop that
// came before the loop ran (while a notice of the start waited for an answer, in a loop of
// its own) closed the windows of that moment and asked a quit that no loop took: the
// windows shown since are closed as the user would and the program ends, instead of running
// on with no window.
int runEventLoop();

} // namespace platform
