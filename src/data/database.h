#pragma once

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>

namespace common {
struct TableDef;
}

namespace data {

class Table;

// A named database bound to a folder, standing in for the engine's named databases
// (BingoQz on the current event folder, BingoQz2 on the program folder). Each table file
// of the folder is one SQLite file, opened through a connection of its own. Pointing the
// database at another folder, or disconnecting it, first closes every table and query
// open on it, so that no file of the old folder stays in use.
class Database : public QObject
{
    Q_OBJECT
public:
    explicit Database(const QString& name, QObject* parent = nullptr);
    ~Database() override;

    const QString& name() const { return m_name; }
    const QString& folder() const { return m_folder; }
    bool isConnected() const { return m_connected; }

    // Closes everything open on the database, then binds it to `folder` and connects it.
    void setFolder(const QString& folder);
    // Makes the database's tables work copies that go when their work ends (tables finished
    // in a work folder of this computer before a checked copy takes them elsewhere): their
    // connections keep no rollback journal and ask the system for no sync, since no crash
    // leaves them to be relied on, and a statement that fails leaves its file to be dropped.
    // Given before the first table is opened.
    void setWorkCopies(bool on) { m_workCopies = on; }
    // Closes every table and query open on the database.
    void disconnect();
    // Closes the connections to one table file (before it is renamed, copied or replaced).
    void closeFile(const QString& fileName);

    // Full path of a file in the database's folder, matched without regard to case.
    QString filePath(const QString& fileName) const;
    bool exists(const QString& fileName) const;

    // The connection to a table file; throws common::UserError when the file is missing.
    QSqlDatabase connection(const QString& fileName);

    // Runs one statement on `mainFile` with every value bound. Throws common::UserError
    // with the database's text on failure. The returned query is positioned before its
    // first row.
    QSqlQuery exec(const QString& mainFile, const QString& sql, const QVariantList& params = {});

    // Runs one statement on `mainFile` with the other table files attached for its
    // duration, so that it may join them (SQLite allows ten), and returns every row read.
    QList<QSqlRecord> select(const QString& mainFile, const QStringList& attach, const QString& sql,
                             const QVariantList& params = {});

    // Creates a table file from its definition (installation and tests).
    void createTable(const common::TableDef& def);

    // The quick check of a table file (see data::checkTableFile) before the program relies
    // on it. Throws common::UserError naming the file and what to do when it is damaged,
    // read-only or in use; a missing file is left to the open that needs it.
    // `progress` is told how far the check is (see data::checkTableFile).
    void requireSound(const QString& fileName, const std::function<void(int percent)>& progress = {});

    // Gives an existing table file the unique indexes of its definition that it lacks.
    // Returns the columns whose index could not be made because rows already repeat a
    // value (the rows are left as they are).
    QStringList ensureUniqueIndexes(const common::TableDef& def);

    // The name a table file has inside SQL text: its quoted stem ("cartelas25").
    static QString sqlName(const QString& fileName);

    void registerTable(Table* table);

private:
    QString connectionName(const QString& fileName) const;
    QString m_name;
    QString m_folder;
    bool m_connected = false;
    bool m_workCopies = false;
    QStringList m_connections;
    QList<QPointer<Table>> m_tables;
    static int s_instance;
    int m_instance;
};

// Sets the pragmas every table connection uses: no companion files beside tables that
// move, and a posted row is on disk when the post returns.
void configureConnection(QSqlDatabase& db);

// Opens `db` on the table file at `path`, never creating it, and sets its pragmas. Throws
// common::UserError naming the file when it cannot be opened ("Tabela não encontrada" when
// it is not there).
void openExistingTable(QSqlDatabase& db, const QString& path);

// The URI that opens the existing file at `path` for reading and writing and never creates
// it ("file:///...?mode=rw", the path percent-encoded), for a connection that takes URIs.
QString existingFileUri(const QString& path);

// The path of the table file a connection is open on (its URI read back as a path).
QString tableFilePath(const QSqlDatabase& db);

// Runs one statement on a connection a long run holds itself (its files attached, inside
// its transaction), every value bound, forward only. Throws common::UserError with
// `prefix` followed by what went wrong: the file's problem as Database::exec words it (in
// use by another program, read-only, damaged), else the database's text.
QSqlQuery execOn(QSqlDatabase& connection, const QString& sql, const QVariantList& params = {},
                 const QString& prefix = QString());

// Commits the connection's transaction through a statement (the driver's own commit reports
// no SQLite code). A failure rolls the transaction back and throws: a problem of the file the
// user can act on (a full disk, another program's lock, a read-only file) in its own words
// after `prefix`, any other as `otherText`; the message box takes `caption`.
void commitOn(QSqlDatabase& connection, const QString& prefix, const QString& otherText,
              const QString& caption = QString());

} // namespace data
