/*
 * Keeps an in-memory copy of one model table's rows, ordered by the key field, with a current
 * position and a browse, edit or insert state. open, post and remove each re-read the whole table
 * through reload, which keeps the current position or moves it to a given key. Navigation clamps
 * the position into range and returns to browsing. post builds an INSERT or UPDATE with every
 * value bound, always leaving the key column out so the table supplies or keeps the key.
 */
#include "raffles/modelregister.h"

#include "common/usererror.h"
#include "data/database.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace raffles {

ModelRegister::ModelRegister(data::Database& database, const QString& tableFile, const QString& keyField)
    : m_db(database), m_file(tableFile), m_key(keyField)
{}

void ModelRegister::open()
{
    m_state = State::Browse;
    reload({});
}

// Rebuilds every row as a field-name map. When keepKey matches a row's key, that row becomes
// current. Otherwise the old index is kept but clamped: with 5 rows, index 7 becomes 4, index -1
// becomes 0, and an empty table gives -1.
void ModelRegister::reload(const QVariant& keepKey)
{
    m_rows.clear();
    const auto records = m_db.select(
        m_file, {},
        QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(data::Database::sqlName(m_file), m_key));
    int keep = -1;
    for (const QSqlRecord& r : records) {
        QVariantMap row;
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i), r.value(i));
        if (keepKey.isValid() && row.value(m_key) == keepKey)
            keep = int(m_rows.size());
        m_rows.append(row);
    }
    if (keep >= 0)
        m_current = keep;
    else
        m_current = m_rows.isEmpty() ? -1 : qBound(0, m_current < 0 ? 0 : m_current, int(m_rows.size()) - 1);
}

QVariantMap ModelRegister::current() const
{
    // An empty map comes back both while inserting and when there is no row, so callers cannot
    // tell these apart from the map alone.
    if (m_state == State::Insert || m_current < 0)
        return {};
    return m_rows.at(m_current);
}

// The field name is matched without regard to case, and the first match in the map's order wins;
// an unknown field gives an invalid QVariant.
QVariant ModelRegister::value(const QString& field) const
{
    const QVariantMap row = current();
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (it.key().compare(field, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return {};
}

void ModelRegister::first()
{
    moveTo(0);
}
void ModelRegister::prior()
{
    moveTo(m_current - 1);
}
void ModelRegister::next()
{
    moveTo(m_current + 1);
}
void ModelRegister::last()
{
    moveTo(int(m_rows.size()) - 1);
}

// With no rows, neither the position nor the state changes. Otherwise out-of-range moves stop at
// the ends: with 3 rows, next from index 2 asks for 3 and stays at 2, and prior from 0 stays at 0.
void ModelRegister::moveTo(int position)
{
    if (m_rows.isEmpty())
        return;
    m_state = State::Browse;
    m_current = qBound(0, position, int(m_rows.size()) - 1);
}

void ModelRegister::insert()
{
    m_state = State::Insert;
}

// Editing with no current row starts an insert instead. A call made while already in Edit or
// Insert leaves the state as it is.
void ModelRegister::edit()
{
    if (m_state == State::Browse && m_current >= 0)
        m_state = State::Edit;
    else if (m_state == State::Browse)
        m_state = State::Insert;
}

void ModelRegister::cancel()
{
    m_state = State::Browse;
}

// The key column is skipped however its name is cased, so a post never writes the key: inserts get
// it from the table, and updates only find the row by it.
void ModelRegister::post(const QVariantMap& values)
{
    const QString table = data::Database::sqlName(m_file);
    QStringList names;
    QVariantList params;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key().compare(m_key, Qt::CaseInsensitive) == 0)
            continue;
        names << QLatin1Char('"') + it.key() + QLatin1Char('"');
        params << it.value();
    }
    QVariant key;
    // A register with no rows inserts even when its state says Edit.
    if (m_state == State::Insert || m_current < 0) {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery q = m_db.exec(m_file,
                                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                params);
        // The id the driver reports for the new row becomes the key that reload makes current.
        key = q.lastInsertId();
    } else {
        key = m_rows.at(m_current).value(m_key);
        QStringList sets;
        for (const QString& n : std::as_const(names))
            sets << n + QStringLiteral(" = ?");
        // The key is appended after the SET values so that it binds to the WHERE clause's mark,
        // which comes last.
        params << key;
        const QSqlQuery q = m_db.exec(m_file,
                                      QStringLiteral("UPDATE %1 SET %2 WHERE \"%3\" = ?")
                                          .arg(table, sets.join(QLatin1Char(',')), m_key),
                                      params);
        // The row is gone when another program deleted it meanwhile: nothing was stored,
        // and the register stays editing with what was typed.
        if (q.numRowsAffected() == 0)
            throw common::UserError(
                QStringLiteral("Este cadastro foi excluído por outro programa enquanto era alterado e nada "
                               "foi gravado. Cancele a alteração e cadastre-o de novo com \"Novo\"."));
    }
    // When either statement throws, these lines are skipped, so the state and the rows read before
    // stay as they were.
    m_state = State::Browse;
    reload(key);
}

// While inserting, or with no rows, nothing is deleted.
void ModelRegister::remove()
{
    if (m_current < 0 || m_state == State::Insert)
        return;
    const QVariant key = m_rows.at(m_current).value(m_key);
    m_db.exec(m_file,
              QStringLiteral("DELETE FROM %1 WHERE \"%2\" = ?").arg(data::Database::sqlName(m_file), m_key),
              {key});
    m_state = State::Browse;
    // reload with no key keeps the index: deleting index 1 of 4 makes the old third row current,
    // and deleting the last row (index 3) clamps the index to 2.
    reload({});
}

// Rows are scanned in key order. The field name ignores case but the prefix comparison is
// case-sensitive, and an empty prefix matches the first row that has the field. When nothing
// matches, the position and state are left alone.
bool ModelRegister::locatePrefix(const QString& field, const QString& prefix)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        for (auto it = m_rows.at(i).begin(); it != m_rows.at(i).end(); ++it) {
            if (it.key().compare(field, Qt::CaseInsensitive) == 0 &&
                it.value().toString().startsWith(prefix)) {
                m_state = State::Browse;
                m_current = i;
                return true;
            }
        }
    }
    return false;
}

} // namespace raffles
