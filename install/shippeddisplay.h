#pragma once

#include <QString>

namespace install {

// Files of the full-screen display that ship beside the program: the ball pictures and the
// enlarged number's timing.
void writeDisplayFiles(const QString& folder);

} // namespace install
