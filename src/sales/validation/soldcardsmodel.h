#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSqlRecord>

namespace sales::validation {

// The rows of the sold-card list for its grid, in the list's column order; the card shows
// with six digits and the price with the Brazilian separators.
class SoldCardsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    static const QStringList& columns();

    void setRows(QList<QSqlRecord> rows);
    const QList<QSqlRecord>& rows() const { return m_rows; }
    qint64 cartelaAt(int row) const;
    QString valueAt(int row, const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<QSqlRecord> m_rows;
};

} // namespace sales::validation
