#pragma once

class QEvent;
class QObject;
class QWidget;

namespace platform {

// When the session ends (logout, shutdown) the system asks the program to stop; on
// Windows the main window receives a close, elsewhere the process a termination signal.
// After this call such a request closes every window as the user would, so the main
// window's closing runs and gives the tables their at-rest names. While the program is
// still starting (before runEventLoop), a request closes only the boxes and modal windows
// the start-up opens, and the windows are closed once the main loop runs: the start-up is
// never left working on a main window closed under it. A window whose own close is under way
// (its close asked a box, which the request closes) is not closed again, and no window under
// it is closed, until that close has returned: it may still work on the tables the main
// window's closing puts at rest (a round brought up to date and settled, a recreation asked
// to stop); its close is then tried again, and it gives way. Once every window is closed, the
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

// Once the end is asked, a handler whose box the end closed starts no new work: no ball, no
// scoring, no replay, no run goes on under the closed windows. The box does not return to
// it: it throws SessionEnded, which unwinds the handler (its scope guards still put back what
// they hold) up to the guarded() that runs it, the outermost of the same event, which drops
// it without a word. A box that no handler's guarded() runs directly (one that a window's
// close asks, or one shown inside another event under the handler) returns as before: the
// unwinding would cross an event's delivery or skip a window's closing steps.
struct SessionEnded
{
};

// The work of one handler, as guarded() runs it: where a box closed by the end unwinds to.
class HandlerWork
{
public:
    HandlerWork();
    ~HandlerWork();
    HandlerWork(const HandlerWork&) = delete;
    HandlerWork& operator=(const HandlerWork&) = delete;
    // Whether no handler's work of the same event encloses this one: the one that drops the
    // unwinding; an inner one passes it on, so that its caller starts no new work either.
    bool outermost() const;

private:
    int m_delivery;
};

// One event's delivery to its receiver (the application's notify); a box counts them to know
// whether its handler's work is the innermost one. A close delivered to a window is a close
// under way for as long as its delivery lasts: one that asks a box waits below that box, and
// the session's end closes nothing under it until it has returned (see
// closeWindowsOnTermination).
class EventDelivery
{
public:
    EventDelivery(QObject* receiver, QEvent* event);
    ~EventDelivery();
    EventDelivery(const EventDelivery&) = delete;
    EventDelivery& operator=(const EventDelivery&) = delete;

private:
    bool m_close;
};

// Called by a box shown before the end was asked, once it is gone: throws SessionEnded when
// the end closed it and a handler's work of the same event waits on it directly.
void stopHandlerIfTheEndClosedItsBox();

} // namespace platform
