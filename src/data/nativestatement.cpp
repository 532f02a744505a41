#include "data/nativestatement.h"

#include "data/busytimeout.h"
#include "data/fileproblem.h"
#include "data/table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QThread>
#include <sqlite3.h>
#include <utility>

namespace data {

bool NativeError::isBusy() const
{
    return m_code == SQLITE_BUSY || m_code == SQLITE_LOCKED;
}

bool NativeError::isReadOnly() const
{
    return m_code == SQLITE_READONLY || m_code == SQLITE_PERM;
}

bool NativeError::isDamaged() const
{
    return m_code == SQLITE_CORRUPT || m_code == SQLITE_NOTADB;
}

bool NativeError::isConstraint() const
{
    return m_code == SQLITE_CONSTRAINT;
}

bool NativeError::isRefusedWrite() const
{
    return m_code == SQLITE_FULL || problemOfCode(m_extended) == FileProblem::RefusedWrite;
}

sqlite3* nativeHandle(const QSqlDatabase& connection)
{
    const QVariant handle = connection.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(handle.constData());
    return nullptr;
}

bool outsideTransaction(const QSqlDatabase& connection)
{
    sqlite3* native = nativeHandle(connection);
    return native && sqlite3_get_autocommit(native) != 0;
}

namespace {

sqlite3* handleOf(Table& table)
{
    return nativeHandle(table.connection());
}

} // namespace

NativeStatement::NativeStatement(Table& table, const QString& sql) : m_file(table.tableName())
{
    m_db = handleOf(table);
    if (!m_db)
        throw NativeError(SQLITE_MISUSE, QStringLiteral("Não foi possível abrir %1.").arg(m_file));
    prepare(sql);
}

NativeStatement::NativeStatement(ReadConnection& connection, const QString& sql)
    : m_db(connection.m_db), m_file(connection.m_file)
{
    prepare(sql);
}

void NativeStatement::prepare(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

NativeStatement::~NativeStatement()
{
    sqlite3_finalize(m_stmt);
}

void NativeStatement::fail(int rc) const
{
    const int code = sqlite3_extended_errcode(m_db);
    throw NativeError(
        code ? code : rc,
        QStringLiteral("Erro no banco de dados %1: %2").arg(m_file, QString::fromUtf8(sqlite3_errmsg(m_db))));
}

void NativeStatement::bind(int index, int value)
{
    sqlite3_bind_int(m_stmt, index, value);
}

void NativeStatement::bindText(int index, const QByteArray& utf8)
{
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void NativeStatement::bindNull(int index)
{
    sqlite3_bind_null(m_stmt, index);
}

int NativeStatement::exec()
{
    const int rc = sqlite3_step(m_stmt);
    sqlite3_reset(m_stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(rc);
    return sqlite3_changes(m_db);
}

bool NativeStatement::next()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    fail(rc);
}

int NativeStatement::intValue(int column) const
{
    return sqlite3_column_int(m_stmt, column);
}

QByteArrayView NativeStatement::textValue(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_stmt, column)) : QByteArrayView();
}

void NativeStatement::reset()
{
    sqlite3_reset(m_stmt);
}

ReadConnection::ReadConnection(const Table& table) : m_file(table.tableName())
{
    const QByteArray path = QDir::toNativeSeparators(table.filePath()).toUtf8();
    const int rc =
        sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString text =
            QStringLiteral("Erro no banco de dados %1: %2")
                .arg(m_file, QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc)));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw NativeError(rc & 0xFF, text);
    }
    // The same patience as the table's own connection when another one holds the file.
    sqlite3_busy_timeout(m_db, busyTimeoutMs());
}

ReadConnection::~ReadConnection()
{
    sqlite3_close(m_db);
}

bool hasPendingWrites(Table& table)
{
    sqlite3* db = handleOf(table);
    return !db || sqlite3_get_autocommit(db) == 0;
}

int writeProblem(const QString& path)
{
    if (!QFileInfo::exists(path))
        return SQLITE_CANTOPEN;
    if (!QFileInfo(path).isWritable() || !QFileInfo(QFileInfo(path).absolutePath()).isWritable())
        return SQLITE_READONLY;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QDir::toNativeSeparators(path).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 0);
        rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return rc & 0xFF;
}

ColumnIndexes::ColumnIndexes(Table& table, const QString& column, int sortingKib)
    : m_db(handleOf(table)), m_file(table.tableName()), m_sortingKib(sortingKib)
{
    if (!m_db)
        throw NativeError(SQLITE_MISUSE, QStringLiteral("Não foi possível abrir %1.").arg(m_file));
    NativeStatement q(table,
                      QStringLiteral("SELECT m.name, m.sql FROM sqlite_master AS m WHERE m.type='index' "
                                     "AND m.sql IS NOT NULL AND m.tbl_name=? COLLATE NOCASE AND EXISTS "
                                     "(SELECT 1 FROM pragma_index_info(m.name) AS i "
                                     "WHERE i.name=? COLLATE NOCASE) ORDER BY m.rowid"));
    q.bindText(1, QFileInfo(table.tableName()).completeBaseName().toUtf8());
    q.bindText(2, column.toUtf8());
    while (q.next())
        m_indexes.append({q.textValue(0).toByteArray(), q.textValue(1).toByteArray()});
}

QStringList ColumnIndexes::names() const
{
    QStringList out;
    for (const Index& i : m_indexes)
        out << QString::fromUtf8(i.name);
    return out;
}

void ColumnIndexes::exec(const QByteArray& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return;
    const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    const int code = sqlite3_extended_errcode(m_db);
    throw NativeError(code ? code : rc, QStringLiteral("Erro no banco de dados %1: %2").arg(m_file, text));
}

void ColumnIndexes::drop()
{
    if (m_dropped)
        return;
    for (const Index& i : m_indexes)
        exec("DROP INDEX \"" + QByteArray(i.name).replace("\"", "\"\"") + "\"");
    m_dropped = true;
}

namespace {

// The value of an integer PRAGMA of the connection; `fallback` when it cannot be read.
int pragmaValue(sqlite3* db, const char* name, int fallback)
{
    sqlite3_stmt* q = nullptr;
    int value = fallback;
    if (sqlite3_prepare_v2(db, (QByteArray("PRAGMA ") + name).constData(), -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
        value = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    return value;
}

// Sets an integer PRAGMA of the connection. Only settings that change how fast SQLite works
// are set this way: a failure leaves the connection as it was, which is still correct.
void setPragma(sqlite3* db, const char* name, int value)
{
    sqlite3_exec(db, (QByteArray("PRAGMA ") + name + '=' + QByteArray::number(value)).constData(), nullptr,
                 nullptr, nullptr);
}

} // namespace

void ColumnIndexes::restore()
{
    if (!m_dropped)
        return;
    // SQLite builds an index by sorting every key of the table. Its sorter keeps in memory
    // as many keys as the connection's page cache may hold, and sorts them once the table
    // is read: under the large cache of a long pass, one sort of every key of the bank, on
    // one thread. With a small cache it sorts pieces as they fill, on helper threads, in
    // temporary files, and merges them, which on a bank of a million cards takes about
    // half as long. Pages of the transaction that the small cache cannot hold go to the
    // table file before the commit, after the journal is flushed, as SQLite does for any
    // write larger than its cache.
    const int cache = pragmaValue(m_db, "cache_size", 0);
    const int threads = pragmaValue(m_db, "threads", 0);
    bool sortInPieces = cache != 0;
    auto setSorting = [&](bool inPieces) {
        setPragma(m_db, "cache_size", inPieces ? -qAbs(m_sortingKib) : cache);
        setPragma(m_db, "threads", inPieces ? qBound(0, QThread::idealThreadCount() - 1, 4) : threads);
    };
    if (sortInPieces)
        setSorting(true);
    const auto back = qScopeGuard([&] {
        if (sortInPieces)
            setSorting(false);
    });
    for (const Index& i : m_indexes) {
        try {
            exec(i.sql);
        } catch (const NativeError& e) {
            // A sort in pieces needs room for its temporary files. Without it (no folder
            // for them, or a full disk) the index is built in memory, if the failure left
            // the transaction open: an error SQLite answers by rolling the whole
            // transaction back is the pass's to report.
            if (!sortInPieces || e.isConstraint() || sqlite3_get_autocommit(m_db))
                throw;
            setSorting(false);
            sortInPieces = false;
            exec(i.sql);
        }
    }
    m_dropped = false;
}

qint64 RowFunction::Arguments::integer(int i) const
{
    return sqlite3_value_int64(m_values[i]);
}

void RowFunction::Result::setInteger(qint64 value)
{
    sqlite3_result_int64(m_context, value);
}

void RowFunction::Result::setText(QByteArrayView utf8)
{
    sqlite3_result_text(m_context, utf8.data(), int(utf8.size()), SQLITE_TRANSIENT);
}

void RowFunction::Result::setNull()
{
    sqlite3_result_null(m_context);
}

RowFunction::RowFunction(Table& table, const char* name, int arguments, Callback callback)
    : m_db(handleOf(table)), m_name(name), m_arguments(arguments), m_callback(std::move(callback))
{
    if (!m_db)
        throw NativeError(SQLITE_MISUSE, QStringLiteral("Não foi possível abrir %1.").arg(table.tableName()));
    // Not marked deterministic: SQLite must call it for every row, never keep a value.
    const int rc =
        sqlite3_create_function_v2(m_db, m_name.constData(), m_arguments, SQLITE_UTF8 | SQLITE_DIRECTONLY,
                                   this, &RowFunction::call, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw NativeError(rc, QStringLiteral("Erro no banco de dados %1: %2")
                                  .arg(table.tableName(), QString::fromUtf8(sqlite3_errmsg(m_db))));
}

RowFunction::~RowFunction()
{
    sqlite3_create_function_v2(m_db, m_name.constData(), m_arguments, SQLITE_UTF8, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
}

void RowFunction::call(sqlite3_context* context, int, sqlite3_value** values)
{
    auto* self = static_cast<RowFunction*>(sqlite3_user_data(context));
    try {
        Result result(context);
        self->m_callback(Arguments(values), result);
    } catch (...) {
        // The first failure is kept for run(); SQLite stops the statement on the error.
        if (!self->m_failure)
            self->m_failure = std::current_exception();
        sqlite3_result_error(context, "erro do programa", -1);
    }
}

int RowFunction::run(NativeStatement& statement)
{
    m_failure = nullptr;
    try {
        return statement.exec();
    } catch (...) {
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
        throw;
    }
}

LargeCache::LargeCache(Table& table, int kibibytes) : m_table(&table), m_db(handleOf(table))
{
    if (!m_db)
        return;
    m_before = pragmaValue(m_db, "cache_size", 0);
    if (m_before == 0) {
        m_db = nullptr; // not read: the cache stays as it is
        return;
    }
    // A negative size is in kibibytes.
    m_set = -qAbs(kibibytes);
    setPragma(m_db, "cache_size", m_set);
}

LargeCache::~LargeCache()
{
    // Only on the connection it was set on: a table closed meanwhile has its cache gone.
    // Only while the cache is still the one set here: one that outlives a cache set after
    // it (a round's, held between events, ended while a pass runs) leaves the later one
    // to give back what it found.
    try {
        if (m_db && m_table && m_table->isOpen() && handleOf(*m_table) == m_db &&
            pragmaValue(m_db, "cache_size", 0) == m_set)
            setPragma(m_db, "cache_size", m_before);
    } catch (...) {
        // The connection cannot be reached any more: nothing is left to restore.
    }
}

ReadAhead::ReadAhead(Table& table, const QString& keyColumn)
    : m_table(&table), m_sql(QStringLiteral("SELECT \"%1\" FROM %2 WHERE \"%1\">? ORDER BY \"%1\"")
                                 .arg(keyColumn, table.sqlName()))
{}

bool ReadAhead::step(int budgetMs)
{
    if (m_done || !m_table) {
        m_done = true;
        return false;
    }
    try {
        QElapsedTimer clock;
        clock.start();
        // Walking the keys loads every leaf page of the table on the way; the statement is
        // made and dropped within the step, so the read transaction ends with it.
        NativeStatement q(*m_table, m_sql);
        q.bind(1, m_last);
        for (int rows = 1;; ++rows) {
            if (!q.next()) {
                m_done = true;
                return false;
            }
            m_last = q.intValue(0);
            if (rows % 256 == 0 && clock.elapsed() >= budgetMs)
                return true;
        }
    } catch (const std::exception&) {
        m_done = true;
        return false;
    }
}

} // namespace data
