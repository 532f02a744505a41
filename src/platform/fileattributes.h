#pragma once

#include <QString>

namespace platform {

// Gives a file the hidden and system attributes (and no others), or clears them. The
// attributes exist on Windows only; elsewhere nothing is done. A missing file is skipped.
void setHiddenSystem(const QString& path, bool on);

} // namespace platform
