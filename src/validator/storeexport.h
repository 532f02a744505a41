#pragma once

#include "platform/userplaces.h"
#include "platform/writeoutcome.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace validator {

// The export of the store to a removable drive or a chosen folder, folder `BingoExporta` in
// it, for the main program to import.
namespace storeexport {

// The places offered for an export: the home folder first, then the writable volumes' roots
// ("E:/" on Windows, the mount folders elsewhere).
QStringList availableDrives();
// Tests offer their own "drives" (temporary folders); nullopt goes back to the real ones.
void setDrivesForTesting(const std::optional<QStringList>& drives);

// The export file's path for a drive ("E:" stands for its root) or folder and a name.
QString targetPath(const QString& drive, const QString& name);

// Refuses a name that is not a plain file name (empty, separators, "..", characters or
// names that a file name cannot hold).
void checkName(const QString& name);

// Copies `source` to the drive as name + ".dat": the bytes go to a temporary file beside
// the target, are read back and compared, and only then replace the target. An earlier
// export of the same name is refused while batch control is on. Returns the target path.
// Throws common::UserError with the text the operator sees (the drive's reason for a write
// it refused); a failure leaves an earlier export as it was. An export in place whose
// reaching the disk the drive did not confirm is done, and `outcome` (when given) says so.
// A place chosen on a drive that is no longer mounted where it was chosen is written nothing.
QString exportFile(const QString& source, const platform::WritePlace& place, const QString& name,
                   bool batchControlOn, platform::WriteOutcome* outcome = nullptr);

} // namespace storeexport
} // namespace validator
