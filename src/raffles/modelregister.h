#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace data {
class Database;
}

namespace raffles {

// The register of a window on one model table (raffle or ticket models): the rows in key
// order, the current one, and the browse / edit / insert states. Every value is bound;
// names are found by a literal prefix, so apostrophes, "%" and "_" are plain characters.
class ModelRegister
{
public:
    enum class State { Browse, Edit, Insert };

    ModelRegister(data::Database& database, const QString& tableFile, const QString& keyField);

    // Reads the rows; the first becomes current.
    void open();
    int count() const { return int(m_rows.size()); }
    int position() const { return m_current; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // The current row (an empty map when there is none, or while inserting the new row's
    // values so far).
    QVariantMap current() const;
    QVariant value(const QString& field) const;
    State state() const { return m_state; }
    bool isEditing() const { return m_state != State::Browse; }

    void first();
    void prior();
    void next();
    void last();
    void moveTo(int position);

    void insert();
    void edit();
    void cancel();
    // Stores `values` in the current row (inserted or edited) and returns to browsing.
    // Throws common::UserError when the table refuses them, or when the edited row is gone
    // (deleted by another program); the register stays editing.
    void post(const QVariantMap& values);
    // Deletes the current row; the next (or the new last) becomes current.
    void remove();
    // The first row whose `field` begins with `prefix` becomes current; false when none.
    bool locatePrefix(const QString& field, const QString& prefix);

private:
    void reload(const QVariant& keepKey);

    data::Database& m_db;
    QString m_file;
    QString m_key;
    QList<QVariantMap> m_rows;
    int m_current = -1;
    State m_state = State::Browse;
    QVariantMap m_pending;
};

} // namespace raffles
