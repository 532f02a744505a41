#include "data/interruptedwrite.h"

#include "data/busytimeout.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <sqlite3.h>

namespace data {

namespace {

QString journalOf(const QString& path)
{
    return path + QStringLiteral("-journal");
}

QString logOf(const QString& path)
{
    return path + QStringLiteral("-wal");
}

// SQLite's result code for the table file at `path` as the problem the user is told about;
// a refused write is told as the file's drive explains it.
FileProblem problemOfRollBack(int code, const QString& path)
{
    const FileProblem problem = problemOfCode(code);
    return problem == FileProblem::RefusedWrite ? problemAtCode(code, path) : problem;
}

int run(sqlite3* db, const char* sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? rc : sqlite3_extended_errcode(db);
}

} // namespace

bool hasInterruptedWrite(const QString& path)
{
    return QFileInfo::exists(journalOf(path)) || QFileInfo::exists(logOf(path));
}

FileProblem rollBackInterruptedWrite(const QString& path)
{
    if (!QFileInfo(path).isFile() || !hasInterruptedWrite(path))
        return FileProblem::None;
    // A journal that is no readable file (a folder of that name, one this user may not read)
    // can never be played back: it is named, and the table is not taken for damaged.
    for (const QString& beside : {journalOf(path), logOf(path)}) {
        const QFileInfo info(beside);
        if (info.exists() && (!info.isFile() || !info.isReadable()))
            return FileProblem::Journal;
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, checkBusyTimeoutMs());
        // The first read takes the shared lock; with a writable connection SQLite plays a
        // hot journal back (or a write-ahead log into the file) right then.
        rc = run(db, "SELECT count(*) FROM sqlite_master");
        // The tables keep no companion files: a write-ahead log is emptied into the file and
        // removed by going back to the rollback journal.
        if (rc == SQLITE_OK && QFileInfo::exists(logOf(path)))
            rc = run(db, "PRAGMA journal_mode=DELETE");
        // A journal that SQLite found nothing to undo in (empty, or a header already cleared)
        // stays where it is. Under the write lock no other program is writing, so it belongs
        // to nobody and goes.
        if (rc == SQLITE_OK && QFileInfo::exists(journalOf(path))) {
            rc = run(db, "BEGIN IMMEDIATE");
            if (rc == SQLITE_OK) {
                QFile::remove(journalOf(path));
                rc = run(db, "ROLLBACK");
            }
        }
        if (rc != SQLITE_OK)
            qWarning("%s: the interrupted write could not be rolled back: %s [%d]", qPrintable(path),
                     sqlite3_errmsg(db), rc);
    }
    sqlite3_close(db);

    if (rc != SQLITE_OK) {
        const FileProblem problem = problemOfRollBack(rc, path);
        // The write was undone and its journal removed; only the folder's sync was refused. A
        // journal that came back after a power cut would undo the same write again.
        if (problem == FileProblem::Unconfirmed && !hasInterruptedWrite(path))
            return FileProblem::None;
        return problem == FileProblem::Other || problem == FileProblem::None ? FileProblem::Damaged : problem;
    }
    // What is still beside the file could not be removed: its folder refuses writes.
    return hasInterruptedWrite(path) ? FileProblem::ReadOnly : FileProblem::None;
}

} // namespace data
