#pragma once

#include "platform/message.h"
#include "platform/termination.h"
#include "platform/workwrites.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <utility>

class QWidget;

namespace platform {

// Every message box of the system goes through here, so that each carries the product
// caption that the message calls for and so that tests can answer them.
namespace messages {

// A test installs a sink: it receives every message instead of a box and returns the
// answer to questions (true = Yes). Pass an empty function to show boxes again.
using Sink = std::function<bool(const Message&)>;
void setSink(Sink sink);

// The message boxes open now (shown and not yet answered, a sink's included). Work that
// a timer starts can wait while the user reads one.
int openBoxes();

// A plain notice with the application's title and an OK button.
void showMessage(const QString& text, QWidget* parent = nullptr);
void information(const QString& text, const QString& caption = kValtremonia, QWidget* parent = nullptr);
void warning(const QString& text, const QString& caption = kValtremonia, QWidget* parent = nullptr);
void error(const QString& text, const QString& caption = kValtremonia, QWidget* parent = nullptr);
// A Yes/No question; No is the default button unless `defaultYes`. True for Yes.
bool question(const QString& text, const QString& caption = kValtremonia, QWidget* parent = nullptr,
              bool defaultYes = false);

// Shows a message that a rule handed back; true for Yes to a question.
bool show(const Message& message, QWidget* parent = nullptr);

// Shows the text of an error that escaped an operation.
void showException(const std::exception& e, QWidget* parent = nullptr);

// Tells, in a warning box, the writes of `work` the drive did not confirm that no box of the
// work has told yet: the work ended without a box that tells its end. A write noted while that
// box is up (a timer's, a loop's under it) is told in a box after it: nothing is left untold.
void tellWorkWrites(WorkWrites& work, QWidget* parent = nullptr);

} // namespace messages

// Runs `fn` as one work; an error thrown inside it is shown and the operation stops there.
// Handlers of windows run their work through this, the event-loop boundary of the system.
// The writes of the work that the drive did not confirm are told by the work's own box that
// tells its end (see WorkWrites), or, when it showed none, here, once; a work that failed
// tells its failure alone (what it wrote may be what it undid), and then only what was noted
// while that failure's box was up. `parent` is only read while it lives: the work may close it.
// A work whose box the session's end closed stops there (see SessionEnded) and is not done.
template <typename Fn> bool guarded(Fn&& fn, QWidget* parent = nullptr)
{
    const QPointer<QWidget> window(parent);
    const HandlerWork handler;
    WorkWrites work;
    bool done = true;
    try {
        try {
            fn();
        } catch (const std::exception& e) {
            work.take();
            messages::showException(e, window.data());
            done = false;
        }
        messages::tellWorkWrites(work, window.data());
    } catch (const SessionEnded&) {
        // The session is ending: what the drive did not confirm goes to the log.
        messages::tellWorkWrites(work, nullptr);
        if (!handler.outermost())
            throw;
        return false;
    }
    return done;
}

// The guarded work of a destructor (a window freed without its closing brings its tables up to
// date, or gives them back): run as guarded() runs a handler's work, an error shown, but
// nothing leaves it. A box of the work that the session's end closed stops the work there, as
// it stops a handler's; the unwinding ends here instead of reaching the handler that frees
// the object, since one out of a destructor would end the program (std::terminate). That
// handler goes on, and with the end asked it opens no window and asks nothing.
template <typename Fn> void guardedInDestructor(Fn&& fn, QWidget* parent = nullptr) noexcept
{
    try {
        guarded(std::forward<Fn>(fn), parent);
    } catch (const SessionEnded&) {
    }
}

} // namespace platform
