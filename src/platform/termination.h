#pragma once

class QWidget;

namespace platform {

// When the session ends (logout, shutdown) the system asks the program to stop; on
// Windows the main window receives a close, elsewhere the process a termination signal.
// After this call such a request closes every window as the user would, so the main
// window's closing runs and gives the tables their at-rest names. While the program is
// still starting (before runEventLoop), a request closes only the boxes and modal windows
// the start-up opens, and the windows are closed once the main loop runs: the start-up is
// never left working on a main window closed under it. Once every window is closed, the
// program ends: a handler that goes on under the closed windows (its box answered by the
// closing) opens no window any more (one it shows stays off the screen and runs nothing)
// and the main loop returns, even while that handler still shows windows. Call once, after
// the application object exists.
void closeWindowsOnTermination();

// Whether the system has asked the program to stop: a window that would keep itself open
// on an ordinary close (hiding a panel instead, asking whether to drop an edit, refusing
// while a round or an answer is pending, or while a save on the way out fails) closes for
// good then, dropping what it holds unsaved; only a window waiting for a run that stops on
// its own still refuses, until the run has stopped. The session ends whatever the window
// would ask, and what a refusal would protect is lost with the program's kill anyway.
bool terminationRequested();

// Runs the application's event loop until its last window closes, then frees the main
// window. The main window is not freed when it closes: the windows it owns (the ones opened
// from it, kept on the stack of the handler that opened them) may still run a loop of their
// own below the one that closed it, as when the session's end closes every window while a
// box is up, and freeing it there would free those windows under their own loops. Once the
// outermost loop has returned, nothing of it runs any more.
//
// A request to stop that came before the loop ran (during the start-up, or while a notice
// of the start waited for an answer, in a loop of its own) closed no more than the
// start-up's boxes: the windows are closed now as the user would and the program ends,
// instead of running on.
int runEventLoop(QWidget* mainWindow);

} // namespace platform
