#pragma once

#include "platform/message.h"

#include <QString>
#include <optional>

namespace designer {

// The checks of the print panel's range. A notice comes back as a message (the click ends
// there); a range beyond the prepared cards and a text that is no whole number throw the
// error the user sees.
std::optional<platform::messages::Message> checkPrintRange(const QString& de, const QString& ate,
                                                           const QString& preparedCards);

} // namespace designer
