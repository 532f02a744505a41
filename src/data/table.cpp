/*
 * Wraps one table file of a Database as a QObject that opens lazily: connection() and exec() call
 * open() first, which asks the database for the file's connection. Queries then go through the
 * database by file name, using the table's quoted sqlName(). The flag m_inTransaction tracks the
 * table's own transaction: beginTransaction() sets it only after the connection's transaction
 * starts, and commit() and rollback() clear it before they act. Closing or renaming the table
 * commits a transaction under way, and the destructor rolls one back.
 */
#include "data/table.h"

#include "common/usererror.h"
#include "data/database.h"

#include <QSqlError>

namespace data {

Table::Table(Database* database, const QString& fileName, QObject* parent)
    : QObject(parent), m_database(database), m_fileName(fileName)
{
    if (m_database)
        m_database->registerTable(this);
}

Table::~Table()
{
    // The rollback is only asked for while the database still reports a connection.
    if (m_inTransaction && m_database && m_database->isConnected())
        rollback();
}

void Table::setTableName(const QString& fileName)
{
    if (fileName == m_fileName)
        return;
    // Closing first means a pending transaction is committed on the old file's connection, before
    // the name points elsewhere.
    close();
    m_fileName = fileName;
}

void Table::open()
{
    if (m_open)
        return;
    if (!m_database)
        throw common::UserError(QStringLiteral("Tabela sem banco de dados: %1").arg(m_fileName));
    if (m_fileName.isEmpty())
        throw common::UserError(QStringLiteral("Nenhuma tabela foi indicada."));
    m_database->registerTable(this);
    m_database->connection(m_fileName);
    m_open = true;
    Q_EMIT opened();
}

void Table::close()
{
    if (!m_open)
        return;
    if (m_inTransaction) {
        // A table closed in the middle of a run keeps what was committed; the step under
        // way is committed too, as it holds whole rows only.
        commit();
    }
    m_open = false;
    Q_EMIT closed();
}

QString Table::filePath() const
{
    return m_database ? m_database->filePath(m_fileName) : QString();
}

QString Table::sqlName() const
{
    return Database::sqlName(m_fileName);
}

QSqlDatabase Table::connection()
{
    open();
    return m_database->connection(m_fileName);
}

QSqlQuery Table::exec(const QString& sql, const QVariantList& params)
{
    open();
    return m_database->exec(m_fileName, sql, params);
}

int Table::count(const QString& where, const QVariantList& params)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + sqlName();
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    QSqlQuery q = exec(sql, params);
    // An empty result reads as a count of 0.
    return q.next() ? q.value(0).toInt() : 0;
}

QSqlRecord Table::firstRow()
{
    QSqlQuery q = exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1").arg(sqlName()));
    return q.next() ? q.record() : QSqlRecord();
}

void Table::updateFirstRow(const QVariantMap& values)
{
    if (values.isEmpty())
        return;
    QStringList sets;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sets << QLatin1Char('"') + it.key() + QStringLiteral("\"=?");
        params << it.value();
    }
    // Only the row with the smallest rowid changes, the same row firstRow() reads. On an empty
    // table no row is affected, and the error below is thrown.
    QSqlQuery q = exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=(SELECT MIN(rowid) FROM %1)")
                           .arg(sqlName(), sets.join(QLatin1Char(','))),
                       params);
    if (q.numRowsAffected() < 1)
        throw common::UserError(QStringLiteral("A tabela %1 não tem registro.").arg(m_fileName));
}

void Table::beginTransaction()
{
    if (m_inTransaction)
        return;
    // connection() opens the table first, so open()'s errors can also come from here.
    if (!connection().transaction())
        throw common::UserError(QStringLiteral("Não foi possível iniciar a gravação em %1.").arg(m_fileName));
    m_inTransaction = true;
}

void Table::commit()
{
    if (!m_inTransaction)
        return;
    // The flag is cleared before the commit, so a commit that throws still leaves the table
    // outside a transaction. A later beginTransaction() then starts a new one.
    m_inTransaction = false;
    QSqlDatabase db = m_database->connection(m_fileName);
    // A commit that fails (a full disk, another program's lock) is rolled back, so that the
    // table keeps what was committed before and the connection can write again once the
    // cause is gone.
    commitOn(db, QString(), QStringLiteral("Não foi possível gravar em %1.").arg(m_fileName));
}

void Table::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    m_database->connection(m_fileName).rollback();
}

} // namespace data
