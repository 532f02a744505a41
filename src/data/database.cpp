#include "data/database.h"

#include "common/tabledef.h"
#include "common/usererror.h"
#include "data/busytimeout.h"
#include "data/fileproblem.h"
#include "data/fileresolver.h"
#include "data/nativestatement.h"
#include "data/refusedcommit.h"
#include "data/table.h"
#include "data/writegathering.h"
#include "platform/folderdrives.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlResult>
#include <QUrl>
#include <sqlite3.h>

namespace data {

int Database::s_instance = 0;

Database::Database(const QString& name, QObject* parent)
    : QObject(parent), m_name(name), m_instance(++s_instance)
{
    // Every connection of the program's tables is opened after this.
    gatherTableWrites();
}

Database::~Database()
{
    disconnect();
}

namespace {

// A table file that is not in its folder: the folder's drive pulled out is told as that,
// naming the drive, and not as a table gone from a folder still there.
[[noreturn]] void throwNotFound(const QString& path)
{
    if (driveGoneAt(path))
        throwProblem(FileProblem::DriveGone, path);
    throw common::UserError(
        QStringLiteral("Tabela não encontrada: %1. ").arg(QDir::toNativeSeparators(path)));
}

} // namespace

void Database::setFolder(const QString& folder)
{
    disconnect();
    m_folder = QDir::cleanPath(folder);
    if (!QFileInfo(m_folder).isDir())
        throw common::UserError(
            QStringLiteral("Pasta não encontrada: %1. ").arg(QDir::toNativeSeparators(m_folder)));
    // The drive the folder lies on now: a pen drive pulled out later is told as gone, whatever
    // SQLite makes of the files it took away.
    platform::noteFolderDrive(m_folder);
    m_connected = true;
}

void Database::disconnect()
{
    for (const auto& t : std::as_const(m_tables)) {
        if (t)
            t->close();
    }
    m_tables.removeAll(nullptr);
    for (const auto& c : std::as_const(m_connections)) {
        {
            QSqlDatabase db = QSqlDatabase::database(c, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(c);
    }
    m_connections.clear();
    m_connected = false;
}

void Database::closeFile(const QString& fileName)
{
    const QString path = filePath(fileName);
    for (const auto& t : std::as_const(m_tables)) {
        if (t && t->isOpen() && QFileInfo(t->filePath()) == QFileInfo(path))
            t->close();
    }
    const QString c = connectionName(fileName);
    if (m_connections.removeAll(c) > 0) {
        {
            QSqlDatabase db = QSqlDatabase::database(c, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(c);
    }
}

QString Database::filePath(const QString& fileName) const
{
    return resolvePath(m_folder, fileName);
}

bool Database::exists(const QString& fileName) const
{
    return fileExists(m_folder, fileName);
}

QString Database::connectionName(const QString& fileName) const
{
    return QStringLiteral("%1#%2#%3").arg(m_name).arg(m_instance).arg(fileName.toLower());
}

void configureConnection(QSqlDatabase& db)
{
    QSqlQuery q(db);
    // Set first: the journal mode itself may have to wait for another connection's lock.
    q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(busyTimeoutMs()));
    q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    // A commit ends by deleting the journal; with FULL that deletion may still be only in
    // the system's cache when the power goes, the journal comes back, and the next open
    // rolls the committed transaction back. EXTRA syncs the folder after the deletion.
    q.exec(QStringLiteral("PRAGMA synchronous=EXTRA"));
    q.exec(QStringLiteral("PRAGMA case_sensitive_like=OFF"));
}

QString existingFileUri(const QString& path)
{
    // Every byte of the UTF-8 path but the unreserved ones, the slashes and a drive's colon
    // is percent-encoded: SQLite decodes them all, and none can end the path ('?', '#') or
    // be read as an escape ('%').
    const QString absolute = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QByteArray encoded = QUrl::toPercentEncoding(absolute, "/:");
    // A path from the root has its own leading slash; a drive's ("C:/...") gets one.
    const QLatin1String prefix =
        absolute.startsWith(QLatin1Char('/')) ? QLatin1String("file://") : QLatin1String("file:///");
    return prefix + QString::fromLatin1(encoded) + QLatin1String("?mode=rw");
}

QString tableFilePath(const QSqlDatabase& db)
{
    const QString name = db.databaseName();
    if (!db.connectOptions().contains(QLatin1String("QSQLITE_OPEN_URI")))
        return name;
    // The query ("?mode=rw") goes; a drive's path loses the slash before its letter.
    return QUrl(name).toLocalFile();
}

void openExistingTable(QSqlDatabase& db, const QString& path)
{
    // Qt's driver opens with SQLite's create flag, so that a file removed since it was
    // looked for would come back as an empty table; the URI's read-write mode opens only a
    // file that is there.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(existingFileUri(path));
    if (!db.open()) {
        logDatabaseError(path, db.lastError(), QString());
        if (!QFileInfo(path).isFile())
            throwNotFound(path);
        const FileProblem problem = problemAt(db.lastError(), path);
        throw common::UserError(
            problem == FileProblem::Other
                ? QStringLiteral("Não foi possível abrir a tabela %1. ").arg(QDir::toNativeSeparators(path))
                : problemText(problem, path));
    }
    configureConnection(db);
}

QSqlDatabase Database::connection(const QString& fileName)
{
    if (!m_connected)
        throw common::UserError(QStringLiteral("Banco de dados %1 não está conectado. ").arg(m_name));
    const QString c = connectionName(fileName);
    if (m_connections.contains(c)) {
        QSqlDatabase db = QSqlDatabase::database(c);
        if (db.isOpen())
            return db;
    }
    const QString path = filePath(fileName);
    if (!QFileInfo(path).isFile())
        throwNotFound(path);
    QSqlDatabase db = QSqlDatabase::contains(c) ? QSqlDatabase::database(c, false)
                                                : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c);
    openExistingTable(db, path);
    if (m_workCopies) {
        // No journal beside the file and no flush to the drive: the file layer syncs the
        // folder after every journal it deletes, whatever the connection's sync level.
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    }
    if (!m_connections.contains(c))
        m_connections.append(c);
    return db;
}

QString Database::sqlName(const QString& fileName)
{
    const QString stem = QFileInfo(fileName).completeBaseName();
    return QLatin1Char('"') + QString(stem).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// The user is told which file failed and what to do; the SQL text and the database's own
// words go to the log.
// A statement that ended a transaction (a write outside one, a COMMIT, the release of the
// outermost savepoint) and whose write the drive did not confirm is taken as done: the work
// that made it tells it (see keepUnconfirmed). Any other statement meeting that answer did
// not write what it was asked to: a read that rolled back a write a crash left, and whose
// folder sync the drive refused, fails in words of its own, never as a write done.
static void throwSqlError(const QSqlQuery& q, const QString& path, const QString& sql, bool endedTransaction)
{
    logDatabaseError(path, q.lastError(), sql);
    const FileProblem problem = problemAt(q.lastError(), path);
    if (problem == FileProblem::Unconfirmed && !endedTransaction)
        throwUndoneWriteUnconfirmed(path);
    if (keepUnconfirmed(problem, path))
        return;
    if (problem != FileProblem::Other)
        throwProblem(problem, path);
    throw common::UserError(QStringLiteral("Erro no banco de dados (%1): %2")
                                .arg(QDir::toNativeSeparators(path), q.lastError().databaseText()));
}

namespace {

// The statement prepared on `q`, as SQLite holds it (null for another driver).
sqlite3_stmt* nativeStatement(const QSqlQuery& q)
{
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt* const*>(handle.constData());
    return nullptr;
}

// Whether the first word of `sql`, past spaces and comments, is `word` (in any case).
bool firstWordIs(QStringView sql, QLatin1StringView word)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        if (sql.at(i).isSpace()) {
            ++i;
        } else if (sql.mid(i).startsWith(u"--")) {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? n : end + 1;
        } else if (sql.mid(i).startsWith(u"/*")) {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    qsizetype end = i;
    while (end < n && sql.at(end).isLetter())
        ++end;
    return sql.mid(i, end - i).compare(word, Qt::CaseInsensitive) == 0;
}

// Prepares `sql` on `q`, binds `params` and runs it; false when it failed (q's error says
// why, and `endedTransaction` whether the failed statement was one that ends a transaction:
// a write outside a transaction, or the statement that ended the open one). A statement that
// writes outside a transaction (as SQLite says: not read-only, the connection in autocommit)
// runs in a transaction of its own, committed by commitOn: the statement keeps its counts
// (rows changed, the new row's key) while a commit the drive did not confirm is taken as done
// and told by the work (see keepUnconfirmed); a statement that fails is rolled back with its
// transaction.
//
// Every statement of the table layer goes through here: what is asked of SQLite is asked of
// the prepared statement itself (no handle looked up through the driver), and the text's
// first word is read only for a statement that writes.
bool runStatement(QSqlDatabase& db, QSqlQuery& q, const QString& sql, const QVariantList& params,
                  const QString& prefix, bool* endedTransaction)
{
    *endedTransaction = false;
    if (!q.prepare(sql))
        return false;
    for (const auto& p : params)
        q.addBindValue(p);
    sqlite3_stmt* statement = nativeStatement(q);
    sqlite3* connection = statement ? sqlite3_db_handle(statement) : nullptr;
    const auto inAutocommit = [connection] { return connection && sqlite3_get_autocommit(connection) != 0; };
    // SQLite counts a BEGIN IMMEDIATE or EXCLUSIVE as writing (it takes the write lock); it
    // opens a transaction, it ends none.
    const bool writes =
        statement && sqlite3_stmt_readonly(statement) == 0 && !firstWordIs(sql, QLatin1StringView("BEGIN"));
    const bool outside = inAutocommit();
    // A change of journal mode and a VACUUM refuse to run inside a transaction.
    const bool own = writes && outside && !firstWordIs(sql, QLatin1StringView("PRAGMA")) &&
                     !firstWordIs(sql, QLatin1StringView("VACUUM")) && db.transaction();
    if (!q.exec()) {
        if (own)
            db.rollback();
        else
            *endedTransaction = outside ? writes : inAutocommit();
        return false;
    }
    if (own)
        commitOn(db, prefix,
                 prefix + QStringLiteral("Não foi possível gravar em %1.")
                              .arg(QDir::toNativeSeparators(tableFilePath(db))));
    return true;
}

} // namespace

QSqlQuery Database::exec(const QString& mainFile, const QString& sql, const QVariantList& params)
{
    QSqlDatabase db = connection(mainFile);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool endedTransaction = false;
    if (!runStatement(db, q, sql, params, QString(), &endedTransaction))
        throwSqlError(q, filePath(mainFile), sql, endedTransaction);
    return q;
}

QList<QSqlRecord> Database::select(const QString& mainFile, const QStringList& attach, const QString& sql,
                                   const QVariantList& params)
{
    QSqlDatabase db = connection(mainFile);
    QStringList attached;
    auto detachAll = [&] {
        for (const auto& a : std::as_const(attached))
            QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE %1").arg(a));
    };
    QList<QSqlRecord> rows;
    try {
        for (const auto& other : attach) {
            const QString path = filePath(other);
            if (!QFileInfo(path).isFile())
                throwNotFound(path);
            QSqlQuery a(db);
            a.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(sqlName(other)));
            a.addBindValue(existingFileUri(path));
            if (!a.exec())
                throwSqlError(a, path, QStringLiteral("ATTACH"), false);
            attached << sqlName(other);
        }
        {
            QSqlQuery q = exec(mainFile, sql, params);
            while (q.next())
                rows.append(q.record());
        }
    } catch (...) {
        detachAll();
        throw;
    }
    detachAll();
    return rows;
}

void Database::createTable(const common::TableDef& def)
{
    const QString path = QDir(m_folder).filePath(def.fileName);
    const QString c = QStringLiteral("create#%1").arg(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c);
        db.setDatabaseName(path);
        if (!db.open())
            throw common::UserError(QStringLiteral("Não foi possível criar %1").arg(path));
        configureConnection(db);
        QSqlQuery q(db);
        if (!q.exec(def.createSql()))
            throwSqlError(q, path, def.createSql(), true);
        int n = 0;
        for (const auto& idx : def.indexes) {
            QStringList cols;
            for (const auto& col : idx)
                cols << QLatin1Char('"') + col + QLatin1Char('"');
            const QString sql = QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                    .arg(sqlName(QStringLiteral("idx%1_%2").arg(++n).arg(def.tableName())),
                                         sqlName(def.fileName), cols.join(QLatin1Char(',')));
            if (!q.exec(sql))
                throwSqlError(q, path, sql, true);
        }
        for (const auto& column : def.uniqueWhenFilled) {
            if (!q.exec(def.uniqueIndexSql(column)))
                throwSqlError(q, path, def.uniqueIndexSql(column), true);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(c);
}

void Database::requireSound(const QString& fileName, const std::function<void(int percent)>& progress)
{
    if (!exists(fileName))
        return;
    const QString path = filePath(fileName);
    const FileProblem problem = checkTableFile(path, progress);
    if (problem != FileProblem::None && problem != FileProblem::Missing)
        throw common::UserError(problemText(problem, path));
}

QStringList Database::ensureUniqueIndexes(const common::TableDef& def)
{
    QStringList refused;
    if (def.uniqueWhenFilled.isEmpty())
        return refused;
    QSqlDatabase db = connection(def.fileName);
    const QString path = filePath(def.fileName);
    // A statement that fails rolls the column's step back; unless its failure is one the
    // caller can leave (`refusable`), the table is named as unreadable.
    auto run = [&](QSqlQuery& q, const QString& sql, const QVariantList& params = {},
                   bool refusable = false) {
        if (q.prepare(sql)) {
            for (const QVariant& p : params)
                q.addBindValue(p);
            if (q.exec())
                return true;
        }
        logDatabaseError(path, q.lastError(), sql);
        db.rollback();
        const FileProblem problem = problemAt(q.lastError(), path);
        if (!refusable || problem != FileProblem::Other)
            throwProblem(problem, path);
        return false;
    };
    for (const auto& column : def.uniqueWhenFilled) {
        if (!db.transaction())
            throwProblem(problemAt(db.lastError(), path), path);
        QSqlQuery q(db);
        // Rows that already repeat a value keep the table without the index: the rows are
        // the organiser's data and are not changed here.
        if (!run(q, def.uniqueIndexSql(column), {}, true)) {
            refused << column;
            continue;
        }
        // The indexes of that column alone that it replaces (tables written by earlier
        // versions have a plain one and a unique one over the filled values) go with it.
        run(q,
            QStringLiteral("SELECT m.name FROM sqlite_master AS m WHERE m.type='index' AND m.sql IS NOT NULL "
                           "AND m.tbl_name=? COLLATE NOCASE AND m.name<>? COLLATE NOCASE "
                           "AND (SELECT count(*) FROM pragma_index_info(m.name))=1 AND EXISTS "
                           "(SELECT 1 FROM pragma_index_info(m.name) AS i WHERE i.name=? COLLATE NOCASE)"),
            {def.tableName(), def.uniqueIndexName(column), column});
        QStringList older;
        while (q.next())
            older << q.value(0).toString();
        for (const QString& name : std::as_const(older))
            run(q, QStringLiteral("DROP INDEX \"%1\"").arg(QString(name).replace('"', "\"\"")));
        commitOn(db, QString(),
                 QStringLiteral("Não foi possível gravar em %1.").arg(QDir::toNativeSeparators(path)));
    }
    return refused;
}

void Database::registerTable(Table* table)
{
    m_tables.removeAll(nullptr);
    if (!m_tables.contains(table))
        m_tables.append(table);
}

QSqlQuery execOn(QSqlDatabase& connection, const QString& sql, const QVariantList& params,
                 const QString& prefix)
{
    QSqlQuery q(connection);
    q.setForwardOnly(true);
    // A file held by another program, read-only or damaged is told as Database::exec tells
    // it; any other failure keeps the database's own text.
    bool endedTransaction = false;
    if (runStatement(connection, q, sql, params, prefix, &endedTransaction))
        return q;
    const QString path = tableFilePath(connection);
    logDatabaseError(path, q.lastError(), sql);
    const FileProblem met = problemAt(q.lastError(), path);
    if (met == FileProblem::Unconfirmed && !endedTransaction)
        throwUndoneWriteUnconfirmed(path, prefix);
    if (keepUnconfirmed(met, path))
        return q;
    if (met == FileProblem::RefusedWrite || met == FileProblem::DiskFull)
        writeOverRefusedCommit(connection);
    if (met != FileProblem::Other)
        throwProblem(met, path, prefix);
    throw common::UserError(prefix + q.lastError().text());
}

void commitOn(QSqlDatabase& connection, const QString& prefix, const QString& otherText,
              const QString& caption)
{
    QSqlQuery q(connection);
    if (q.exec(QStringLiteral("COMMIT")))
        return;
    const QSqlError error = q.lastError();
    q.finish();
    const QString path = tableFilePath(connection);
    logDatabaseError(path, error, QStringLiteral("COMMIT"));
    const FileProblem problem = problemAt(error, path);
    if (keepUnconfirmed(problem, path))
        return;
    connection.rollback();
    if (problem == FileProblem::RefusedWrite || problem == FileProblem::DiskFull)
        writeOverRefusedCommit(connection);
    if (problem != FileProblem::Other)
        throwProblem(problem, path, prefix, caption);
    throw common::UserError(otherText, caption);
}

} // namespace data
