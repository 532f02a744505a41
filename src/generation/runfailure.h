#pragma once

#include "platform/message.h"

#include <exception>

namespace generation {

// The message for an error that ended a run over the card table whose file is `path`
// (generation, security codes). A refusal of the run is shown as it is; a table that
// another program holds or that cannot be written is named with what to do about it;
// only a damaged table, or an error nobody foresaw, gets the advice to reinstall.
platform::messages::Message runFailureMessage(const std::exception& error, const QString& path);

} // namespace generation
