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
//
// Beside the file goes its note "name.ini" (exchangefiles/exportnote.h), saying which card bank
// mark `bank` the validations were made for (empty: begun under no known mark), written first.
// A file of that name that holds other validations than these (made for another bank, or not
// the start of these) is never replaced: the export is refused in words naming a free name.
// An earlier export of the same validations is replaced.
QString exportFile(const QString& source, const platform::WritePlace& place, const QString& name,
                   bool batchControlOn, platform::WriteOutcome* outcome = nullptr,
                   const QString& bank = QString());

// `name` when no file of that name on the drive holds other validations than those of
// `source` made for `bank`; else the first free name after it (freeName).
QString proposedName(const QString& drive, const QString& name, const QString& source, const QString& bank);

// The first name from `name` on whose export file and note are both free on the drive: the
// name itself, or its number counted on ("CartelasValidas_01" gives "CartelasValidas_02";
// "semana" gives "semana_02").
QString freeName(const QString& drive, const QString& name);

} // namespace storeexport
} // namespace validator
