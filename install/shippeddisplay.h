#pragma once

#include "install/installfile.h"

#include <QString>

namespace install {

// Files of the full-screen display that ship beside the program: the ball pictures and the
// enlarged number's timing. A picture cut short is written again and added to `rewritten`,
// with why.
void writeDisplayFiles(const QString& folder, RewrittenFiles& rewritten);

} // namespace install
