#pragma once

#include <QString>

namespace platform::messages {

// Product captions used by the system's messages.
inline const QString kValtremonia = QStringLiteral("Valtremonia");
inline const QString kValtremonia6 = QStringLiteral("Valtremonia 6");
inline const QString kValtremonia60 = QStringLiteral("Valtremonia 6.0");
inline const QString kValtremoniaCaps = QStringLiteral("VALTREMONIA");
inline const QString kValtremonia6Caps = QStringLiteral("VALTREMONIA 6");
inline const QString kValtremonia60Caps = QStringLiteral("VALTREMONIA 6.0");

enum class Kind { Plain, Information, Warning, Error, Question };

// One message to show: rules hand it back as a plain value, and the window decides when
// and where it is shown (platform/messages.h shows it). A plain notice with no caption
// carries the program's title.
struct Message
{
    Kind kind = Kind::Plain;
    QString caption;
    QString text;
    bool defaultYes = false; // questions only

    bool isEmpty() const { return text.isEmpty(); }
};

// A message of this kind; with no caption, a plain notice carries the program's title.
inline Message message(Kind kind, const QString& text, const QString& caption = {})
{
    return Message{kind, caption, text, false};
}

// The program's title, the caption of plain notices ("ValtreMonia 6.0").
void setApplicationCaption(const QString& caption);
QString applicationCaption();

} // namespace platform::messages
