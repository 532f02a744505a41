#pragma once

// SQLite's word on a set of table files, each checked as `sqlite3 -batch <file> "PRAGMA
// integrity_check"` checks it, in this process (sqlitereader.h).

#include "sqlitereader.h"

#include <QMap>
#include <QStringList>

namespace testsupport {

// What "PRAGMA integrity_check" printed on each file, its lines joined by spaces ("ok" for
// a sound table); "<erro> ..." where the check failed (a file that could not be opened or
// is not a table).
inline QMap<QString, QString> integrityChecks(const QStringList& files)
{
    QMap<QString, QString> said;
    for (const QString& file : files)
        said.insert(file, sqliteRows(file, QStringLiteral("PRAGMA integrity_check")).join(QLatin1Char(' ')));
    return said;
}

} // namespace testsupport
