#pragma once

#include <QString>

namespace printmodule {

// The print module runs on the folder that the main program's transfer writes. Started
// beside the main program it would rename and open the main program's own tables, even
// while that program runs; such a folder holds the list of events, which a transfer
// folder never does. Returns the text that tells the user so, or an empty text when the
// folder is one the print module may use.
QString mainProgramFolderRefusal(const QString& folder);

// A folder without the event record that every transfer writes holds nothing the print
// module can work on (the program copied on its own, or started before any transfer):
// it would show an event that does not exist and fail at every window. Returns the text
// that tells the user so, or an empty text when the event record is there.
QString missingTransferRefusal(const QString& folder);

} // namespace printmodule
