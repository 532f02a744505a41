#pragma once

// Reading a table file as SQLite's command-line tool reads it, without starting the tool:
// a connection of its own opened on the file (read-write, creating it, as the tool opens
// it, so that a hot journal left by a killed writer is rolled back on open as the tool
// rolls it back), every statement of the text run in turn, the rows printed in the tool's
// default list mode, and the connection closed before returning. It goes through SQLite's
// C library, never through the code under test nor Qt's SQL layer. Starting the tool once
// a query cost the suite far more than the queries did.
//
// The program under test links the same SQLite library, so a connection opened here keeps
// the locks of the test's other connections as another program's connection would.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// What `sqlite3 -batch <file> <sql>` ends with.
struct SqliteRun
{
    // The tool's exit status: 0, or the SQLite result code it stopped on (1 when the file
    // could not be opened).
    int exitCode = 0;
    // Its output: each row's columns joined by '|', NULL empty, a line a row; the rows of
    // the statements run before one that failed.
    QByteArray out;
    // Its error output: "Error: ..." as the tool words it, empty when every statement ran.
    QByteArray err;
};

SqliteRun runSqlite(const QString& file, const QString& sql);

// The lines of the output of `sqlite3 -batch <file> <sql>` (empty lines left out), or the
// single line "<erro> <error output>" where the tool would have failed.
QStringList sqliteRows(const QString& file, const QString& sql);

// What a file holds, as the tool's ".dump" gives it: every schema statement, then every
// table's rows in storage order with each value quoted as SQL writes it (so that 12 and
// '12' differ). Two dumps are equal when the file holds the same tables, indexes and
// values; "<erro> ..." where the file cannot be read.
QByteArray sqliteDump(const QString& file);

} // namespace testsupport
