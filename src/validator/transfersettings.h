#pragma once

#include <QString>

namespace validator {

// The transfer settings `configValid.sys` that the main program puts beside the validator:
// section "CONFIGURAÇÃO", `Modelo` (the card model) and `TotalP` (the prepared-card count,
// decimal text scrambled with the system's scrambler).
namespace transfer {

inline const QString kFileName = QStringLiteral("configValid.sys");
inline const QString kSection = QStringLiteral("CONFIGURAÇÃO");

// The prepared-card count of the file at `path`. Throws common::UserError when the file is
// missing or unreadable, or when `TotalP` is not a count.
int readPreparedCount(const QString& path);

// Writes both keys, as the main program's transfer does.
void write(const QString& path, int model, int preparedCount);

} // namespace transfer
} // namespace validator
