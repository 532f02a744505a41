#pragma once

#include "data/database.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

namespace data {

// A table component: one table file of a named database, opened where it is used and
// closed again. Disconnecting the database closes it (and tells its users through
// closed()), so a window that shows its rows clears them before the file moves.
class Table : public QObject
{
    Q_OBJECT
public:
    explicit Table(Database* database, const QString& fileName = QString(), QObject* parent = nullptr);
    ~Table() override;

    Database* database() const { return m_database; }
    const QString& tableName() const { return m_fileName; }
    // Points the component at another table file of its database; closes it first.
    void setTableName(const QString& fileName);

    // Opens the table; throws common::UserError when the file is missing.
    void open();
    void close();
    bool isOpen() const { return m_open; }

    QString filePath() const;
    // The table's name inside SQL text.
    QString sqlName() const;
    QSqlDatabase connection();

    // One statement on this table's connection, every value bound (opens the table).
    QSqlQuery exec(const QString& sql, const QVariantList& params = {});
    // Rows that meet `where` (an SQL condition with ? placeholders), or all rows.
    int count(const QString& where = QString(), const QVariantList& params = {});
    // The first row in table order; an empty record when the table is empty.
    QSqlRecord firstRow();
    // Writes the given columns of the first row (single-row tables such as the event
    // record); throws when the table has no row.
    void updateFirstRow(const QVariantMap& values);

    // Group many writes into one transaction; commit() makes them durable.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

Q_SIGNALS:
    void opened();
    void closed();

private:
    QPointer<Database> m_database;
    QString m_fileName;
    bool m_open = false;
    bool m_inTransaction = false;
};

} // namespace data
