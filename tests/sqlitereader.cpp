/*
 * Runs SQL text against a database file through SQLite's C API and formats results as the
 * command-line tool's list mode does. runSqlite prepares and steps each statement in turn,
 * appending rows to out, and stops at the first failure, leaving the error text in err and the low
 * byte of the result code in exitCode. sqliteRows splits that output into lines or turns a failure
 * into a single line. sqliteDump builds on both: the schema listing, then a quoting SELECT for
 * each user table.
 */
#include "sqlitereader.h"

#include <cstring>
#include <sqlite3.h>

namespace testsupport {

namespace {

// The error text the tool prints for a statement that failed: the phase, SQLite's message
// and, past the generic error, the result code.
QByteArray statementError(sqlite3* db, const char* phase, int rc)
{
    // For rc 1 the message ends after SQLite's text; for rc 19 " (19)" is appended.
    QByteArray said = QByteArray("Error: ") + phase + ", " + sqlite3_errmsg(db);
    if (rc > 1)
        said += " (" + QByteArray::number(rc) + ")";
    return said + '\n';
}

} // namespace

SqliteRun runSqlite(const QString& file, const QString& sql)
{
    SqliteRun run;
    const QByteArray path = file.toUtf8();
    sqlite3* db = nullptr;
    // A failed open may still return a handle, so it is closed before returning exit code 1.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        run.exitCode = 1;
        run.err = "Error: unable to open database \"" + path + "\": " + sqlite3_errmsg(db) + '\n';
        sqlite3_close_v2(db);
        return run;
    }
    const QByteArray text = sql.toUtf8();
    const char* next = text.constData();
    // tail points just past the statement prepared, so the loop walks the text until its
    // terminating NUL.
    while (*next) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db, next, -1, &statement, &tail);
        if (rc != SQLITE_OK) {
            // The mask keeps the low byte: 2067 & 0xff gives 19.
            run.exitCode = rc & 0xff;
            run.err = statementError(db, "in prepare", rc);
            break;
        }
        next = tail;
        // next has already advanced, so the loop moves on past the blank text.
        if (!statement) // only blanks or a comment
            continue;
        const int columns = sqlite3_column_count(statement);
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (c > 0)
                    run.out += '|';
                // The tool prints every value as SQLite's text of it, up to a NUL (a blob's
                // bytes as they are); NULL as nothing.
                const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                // strlen stops at the first NUL, and a NULL value yields a null pointer, appending
                // nothing.
                if (value)
                    run.out.append(value, qsizetype(std::strlen(value)));
            }
            run.out += '\n';
        }
        // The rows already appended stay in out, as the tool would have printed them.
        if (rc != SQLITE_DONE) {
            run.exitCode = rc & 0xff;
            run.err = statementError(db, "stepping", rc);
            sqlite3_finalize(statement);
            break;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return run;
}

QStringList sqliteRows(const QString& file, const QString& sql)
{
    const SqliteRun run = runSqlite(file, sql);
    if (run.exitCode != 0)
        return {QStringLiteral("<erro> ") + QString::fromUtf8(run.err).trimmed()};
    // SkipEmptyParts also drops a row whose only column is NULL or empty.
    return QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray sqliteDump(const QString& file)
{
    // Sorted by type and then name; entries with NULL sql are left out.
    const SqliteRun schema =
        runSqlite(file, QStringLiteral("SELECT type || ' ' || name || ': ' || sql FROM sqlite_master "
                                       "WHERE sql IS NOT NULL ORDER BY type, name"));
    if (schema.exitCode != 0)
        return "<erro> " + schema.err;
    QByteArray dump = schema.out;
    const QStringList tables =
        sqliteRows(file, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                        "LIKE 'sqlite_%' ORDER BY name"));
    for (const QString& table : tables) {
        // Double quotes are doubled for an identifier: my"t becomes "my""t".
        const QString quoted = QLatin1Char('"') +
                               QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                               QLatin1Char('"');
        QStringList values;
        for (const QString& column :
             sqliteRows(file, QStringLiteral("SELECT name FROM pragma_table_info(%1)")
                                  .arg(QLatin1Char('\'') +
                                       QString(table).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                       QLatin1Char('\''))))
            values << QStringLiteral("quote(\"%1\")")
                          .arg(QString(column).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
        // quote() writes each value as an SQL literal joined by commas, so 12 and '12' differ;
        // with no ORDER BY, rows come in scan order.
        const SqliteRun rows = runSqlite(
            file,
            QStringLiteral("SELECT %1 FROM %2").arg(values.join(QStringLiteral(" || ',' || ")), quoted));
        if (rows.exitCode != 0)
            return "<erro> " + rows.err;
        // The header uses the unquoted table name.
        dump += "INSERT INTO " + table.toUtf8() + ":\n" + rows.out;
    }
    return dump;
}

} // namespace testsupport
