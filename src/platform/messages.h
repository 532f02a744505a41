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

} // namespace messages

// Runs `fn`; an error thrown inside it is shown and the operation stops there. Handlers
// of windows run their work through this, the event-loop boundary of the system.
template <typename Fn> bool guarded(Fn&& fn, QWidget* parent = nullptr)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        messages::showException(e, parent);
    }
    return false;
}

} // namespace platform
