#pragma once

#include "platform/messages.h"

#include <QString>

namespace generation {

// A message that a rule hands back for the window to show: the rules decide what is said,
// the window decides when and where.
struct Notice
{
    platform::messages::Kind kind = platform::messages::Kind::Plain;
    QString text;
    QString caption; // empty for a plain notice, which carries the program's title

    bool isEmpty() const { return text.isEmpty(); }
    // Shows the notice through the message helper.
    void show(QWidget* parent = nullptr) const;
};

} // namespace generation
