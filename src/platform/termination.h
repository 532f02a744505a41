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

} // namespace platform
