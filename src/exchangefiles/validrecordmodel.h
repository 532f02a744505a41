#pragma once

#include "common/fixedrecord.h"

#include <QAbstractTableModel>
#include <QList>

namespace exchangefiles {

// The list of validated cards: one row per record of a record file (the validator's store,
// or an export of it chosen for import) with the columns CARTELA,
// COMPRADOR, CIDADE, FONE, VALIDOU, DATA, TIPO, VENDEDOR (the address is not listed).
class ValidRecordModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRecords(QList<common::TRegCartelaValida> records);
    const QList<common::TRegCartelaValida>& records() const { return m_records; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<common::TRegCartelaValida> m_records;
};

} // namespace exchangefiles
