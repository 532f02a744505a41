#pragma once

#include "common/usererror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <limits>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;
class QSqlDatabase;

namespace data {

// SQLite's own handle of a table connection (nullptr when it is not SQLite's).
sqlite3* nativeHandle(const QSqlDatabase& connection);

// Whether the connection is outside any transaction (SQLite's autocommit mode).
bool outsideTransaction(const QSqlDatabase& connection);

class ReadConnection;
class Table;

// A failure reported by SQLite, with its result code (SQLITE_BUSY, SQLITE_READONLY ...),
// so that the caller can tell a locked or read-only file from a damaged one.
class NativeError : public common::UserError
{
public:
    // `code` is SQLite's result code, extended or primary.
    NativeError(int code, const QString& text)
        : common::UserError(text), m_code(code & 0xFF), m_extended(code)
    {}
    // The primary result code (the low byte of an extended code).
    int code() const { return m_code; }
    bool isBusy() const;
    bool isReadOnly() const;
    bool isDamaged() const;
    // A constraint refused the write (a unique index that would hold a value twice).
    bool isConstraint() const;
    // The system refused a write, a flush to disk or a truncation: no space left on the
    // disk, a file that may grow no more, or a drive that failed or went away (see
    // data::refusedWriteOf). A read error is not one.
    bool isRefusedWrite() const;

private:
    int m_code;
    int m_extended;
};

// One prepared statement on a table's own connection through SQLite's C interface:
// values are bound and read as plain integers and texts, with no QVariant per value.
// It is the bulk path of the long runs over a table (generating the card bank, and the
// passes that rewrite or read every card): run them inside the table's transaction
// (Table::beginTransaction) so that the rows are written in one go.
class NativeStatement
{
public:
    // Prepares `sql` (every value a ? placeholder) on the table's connection; throws
    // NativeError when it cannot be prepared.
    NativeStatement(Table& table, const QString& sql);
    // The same on a read-only connection of its own (see ReadConnection).
    NativeStatement(ReadConnection& connection, const QString& sql);
    ~NativeStatement();
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    // Placeholders are numbered from 1.
    void bind(int index, int value);
    void bindText(int index, const QByteArray& utf8);
    void bindNull(int index);

    // Runs a statement that returns no rows and makes it ready to run again; the rows it
    // changed. Throws NativeError on failure.
    int exec();
    // Steps a query: true while it returns a row. Throws NativeError on failure.
    bool next();
    // Values of the current row, columns numbered from 0; NULL reads as 0.
    int intValue(int column) const;
    // A text value of the current row as UTF-8, valid until the statement moves on; NULL
    // reads as empty.
    QByteArrayView textValue(int column) const;
    // Makes the statement ready to run again from its first row.
    void reset();

private:
    void prepare(const QString& sql);
    [[noreturn]] void fail(int rc) const;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_file;
};

// A read-only connection of its own on a table's file, so that another thread can read
// the table while the table's own connection stays with the thread that writes it. It
// sees what is committed: open it only while the table's connection holds no pending
// writes (see hasPendingWrites).
class ReadConnection
{
public:
    // Opens the table's file read-only; throws NativeError when it cannot be opened.
    explicit ReadConnection(const Table& table);
    ~ReadConnection();
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

private:
    friend class NativeStatement;
    sqlite3* m_db = nullptr;
    QString m_file;
};

// An SQL function on a table's own connection whose values come from the program. A pass
// that rewrites many rows names it in one UPDATE over a range of cards, "SET x=f(Cartela,1)
// ... WHERE Cartela BETWEEN ? AND ? AND f(Cartela,0)": SQLite then walks the rows in order
// and rewrites each where it stands, instead of one statement run, one search and one set
// of bound values per card, which costs more than twice as much on a large bank.
// The function lives while the object does; run the statements through run(), so that an
// exception thrown by the function reaches the caller as it was thrown.
class RowFunction
{
public:
    // The function's arguments, numbered from 0.
    class Arguments
    {
    public:
        qint64 integer(int i) const;

    private:
        friend class RowFunction;
        explicit Arguments(sqlite3_value** values) : m_values(values) {}
        sqlite3_value** m_values;
    };
    // The function's value for the row; NULL unless set.
    class Result
    {
    public:
        void setInteger(qint64 value);
        // The text is copied.
        void setText(QByteArrayView utf8);
        void setNull();

    private:
        friend class RowFunction;
        explicit Result(sqlite3_context* context) : m_context(context) {}
        sqlite3_context* m_context;
    };
    using Callback = std::function<void(const Arguments&, Result&)>;

    // Defines `name` with `arguments` arguments on the table's connection; throws
    // NativeError when it cannot.
    RowFunction(Table& table, const char* name, int arguments, Callback callback);
    ~RowFunction();
    RowFunction(const RowFunction&) = delete;
    RowFunction& operator=(const RowFunction&) = delete;

    // Runs a statement that names the function (NativeStatement::exec) and gives the rows
    // it changed. An exception thrown by the function is thrown again here in place of
    // SQLite's plain error; the statement's changes are then undone by SQLite.
    int run(NativeStatement& statement);

private:
    static void call(sqlite3_context* context, int count, sqlite3_value** values);
    sqlite3* m_db = nullptr;
    QByteArray m_name;
    int m_arguments;
    Callback m_callback;
    std::exception_ptr m_failure;
};

// Gives the table's connection a page cache of `kibibytes` while it lives, and the cache it
// had before afterwards. A pass that rewrites a large table in one transaction keeps its
// changed pages in memory instead of spilling them to the file (each spill costs a flush
// of the rollback journal) and reading them back; the memory is taken only as pages are
// used, so a small table costs no more than before.
class LargeCache
{
public:
    // Room for the card table of a full bank (999,999 cards of 75x25 with three chances
    // and their codes take about 300 MiB), with its indexes and the sales fields filled.
    static constexpr int kBankKib = 512 * 1024;
    explicit LargeCache(Table& table, int kibibytes = kBankKib);
    ~LargeCache();
    LargeCache(const LargeCache&) = delete;
    LargeCache& operator=(const LargeCache&) = delete;

private:
    QPointer<Table> m_table;
    sqlite3* m_db = nullptr;
    int m_before = 0;
    int m_set = 0;
};

// Reads a table's rows into its connection's page cache in key order, a few milliseconds
// at a time, so that a pass that later rewrites every row finds the pages in memory
// instead of reading them from the file then (on a full bank, about a second of a
// conference round's closing write, moved to the idle time between its balls). Each step
// is a read of its own: nothing stays locked between steps, and a table closed or taken
// away between them ends the reading. The pages stay only while the connection's cache
// can hold them: keep a LargeCache on the table for as long as they are wanted.
class ReadAhead
{
public:
    static constexpr int kStepMs = 4;
    // `keyColumn` is the table's integer primary key (its values within an int).
    ReadAhead(Table& table, const QString& keyColumn);
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Reads on for about `budgetMs` milliseconds: true while rows are left. False once
    // the whole table has been read, or when a read failed (the pass that needs the rows
    // reads them itself then, and reports its own failure).
    bool step(int budgetMs = kStepMs);
    bool done() const { return m_done; }

private:
    QPointer<Table> m_table;
    QString m_sql;
    int m_last = std::numeric_limits<int>::min();
    bool m_done = false;
};

// The indexes of a table that cover one column, taken out of the file for a pass that
// rewrites that column in every row, inside the caller's transaction. drop() removes them;
// restore() builds them again from their own stored statements, so that the file ends with
// the same indexes. Building an index from the sorted keys costs far less than one insert
// at a random place of it for every row; a unique index still proves the values unique
// there: restore() then fails with SQLITE_CONSTRAINT, and the caller rolls the transaction
// back. Throws NativeError when a statement fails.
class ColumnIndexes
{
public:
    // `sortingKib` is the page cache SQLite's sorter works in while the indexes are built
    // again (see restore()).
    static constexpr int kSortingKib = 16 * 1024;
    ColumnIndexes(Table& table, const QString& column, int sortingKib = kSortingKib);
    ColumnIndexes(const ColumnIndexes&) = delete;
    ColumnIndexes& operator=(const ColumnIndexes&) = delete;

    void drop();
    void restore();
    // The indexes found, by name.
    QStringList names() const;

private:
    void exec(const QByteArray& sql);
    struct Index
    {
        QByteArray name;
        QByteArray sql;
    };
    sqlite3* m_db = nullptr;
    QString m_file;
    QList<Index> m_indexes;
    bool m_dropped = false;
    int m_sortingKib = kSortingKib;
};

// Whether the table's connection is inside a transaction (rows it wrote that other
// connections do not see yet). True also when the connection cannot be reached.
bool hasPendingWrites(Table& table);

// Whether the table file can be written right now: 0 when it can, else the SQLite code
// that says why (SQLITE_BUSY when another connection holds it, SQLITE_READONLY when the
// file or its folder cannot be written, SQLITE_CANTOPEN when it is missing). Tries a
// write lock on a connection of its own and releases it at once.
int writeProblem(const QString& path);

} // namespace data
