#pragma once

#include "common/scrambler.h"
#include "platform/writeoutcome.h"

#include <QString>

namespace exchangefiles {

// The transfer settings `configValid.sys` that the main program puts beside the validator:
// section "CONFIGURAÇÃO", `Modelo` (the card model) and `TotalP` (the prepared-card count,
// decimal text scrambled with the system's scrambler).
namespace transfer {

inline const QString kFileName = QStringLiteral("configValid.sys");
inline const QString kSection = QStringLiteral("CONFIGURAÇÃO");

// The prepared-card count of the file at `path`. Throws common::UserError when the file is
// missing or unreadable, or when `TotalP` is not a count under `key`.
int readPreparedCount(const QString& path, quint8 key = common::kDefaultScramblerKey);

// The file's bytes: the section with both keys, in windows-1252.
QByteArray encode(int model, int preparedCount, quint8 key = common::kDefaultScramblerKey);

// Writes the file anew with both keys, whole (platform::writeWholeFile). Throws
// common::UserError naming the file and the system's reason when it cannot be written; an
// earlier file is then left as it was. A file in place whose folder the drive did not
// confirm is written: the outcome says so.
platform::WriteOutcome write(const QString& path, int model, int preparedCount,
                             quint8 key = common::kDefaultScramblerKey);

} // namespace transfer
} // namespace exchangefiles
