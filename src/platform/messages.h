#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <exception>

class QWidget;

namespace platform {

// Every message box of the system goes through here, so that each carries the product
// caption that the message calls for and so that tests can answer them.
namespace messages {

// Product captions used by the system's messages.
inline const QString kValtremonia = QStringLiteral("Valtremonia");
inline const QString kValtremonia6 = QStringLiteral("Valtremonia 6");
inline const QString kValtremonia60 = QStringLiteral("Valtremonia 6.0");
inline const QString kValtremoniaCaps = QStringLiteral("VALTREMONIA");
inline const QString kValtremonia6Caps = QStringLiteral("VALTREMONIA 6");
inline const QString kValtremonia60Caps = QStringLiteral("VALTREMONIA 6.0");

enum class Kind { Plain, Information, Warning, Error, Question };

// One message as shown (or as handed to a test's sink).
struct Message
{
    Kind kind = Kind::Plain;
    QString caption;
    QString text;
    bool defaultYes = false; // questions only
};

// A test installs a sink: it receives every message instead of a box and returns the
// answer to questions (true = Yes). Pass an empty function to show boxes again.
using Sink = std::function<bool(const Message&)>;
void setSink(Sink sink);

// The program's title, the caption of plain notices ("ValtreMonia 6.0").
void setApplicationCaption(const QString& caption);
QString applicationCaption();

// A plain notice with the application's title and an OK button.
void showMessage(const QString& text, QWidget* parent = nullptr);
void information(const QString& text, const QString& caption = kValtremonia, QWidget* parent = nullptr);
void warning(const QString& text, const QString& caption = kValtremonia, QWidget* parent = nullptr);
void error(const QString& text, const QString& caption = kValtremonia, QWidget* parent = nullptr);
// A Yes/No question; No is the default button unless `defaultYes`. True for Yes.
bool question(const QString& text, const QString& caption = kValtremonia, QWidget* parent = nullptr,
              bool defaultYes = false);

// Shows the text of an error that escaped an operation.
void showException(const std::exception& e, QWidget* parent = nullptr);

} // namespace messages

// Runs `fn`; an error thrown inside it is shown and the operation stops there. Handlers
// of windows run their work through this, the event-loop boundary of the system.
template <typename Fn>
bool guarded(Fn&& fn, QWidget* parent = nullptr)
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
