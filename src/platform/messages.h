#pragma once

#include "platform/message.h"

#include <QString>
#include <exception>
#include <functional>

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

// Tells, in one warning box, the writes the drive did not confirm that no box has told yet
// (platform/unconfirmedwrites.h): the handler that wrote them ended without a box that
// tells its end, or with an error. Any other box of that handler tells them itself.
void tellUnconfirmedWrites(QWidget* parent = nullptr);

} // namespace messages

// Runs `fn`; an error thrown inside it is shown and the operation stops there. Handlers
// of windows run their work through this, the event-loop boundary of the system: a write
// of the handler that the drive did not confirm and that no box told is told here, once.
template <typename Fn> bool guarded(Fn&& fn, QWidget* parent = nullptr)
{
    try {
        fn();
        messages::tellUnconfirmedWrites(parent);
        return true;
    } catch (const std::exception& e) {
        messages::showException(e, parent);
    }
    messages::tellUnconfirmedWrites(parent);
    return false;
}

} // namespace platform
