/*
 * Shows a list of validated-card records to Qt views as a flat, read-only table of eight text
 * columns. setRecords replaces the whole list between beginResetModel and endResetModel, so
 * attached views drop their rows and query rowCount, data and headerData again.
 */
#include "exchangefiles/validrecordmodel.h"

namespace exchangefiles {

void ValidRecordModel::setRecords(QList<common::TRegCartelaValida> records)
{
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

int ValidRecordModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows: a valid parent would be a row's child, and this table has
    // none.
    return parent.isValid() ? 0 : int(m_records.size());
}

int ValidRecordModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 8;
}

QVariant ValidRecordModel::data(const QModelIndex& index, int role) const
{
    // Only display text is served; any other role, or a row past the list's end, gets an empty
    // QVariant.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_records.size())
        return {};
    const auto& r = m_records.at(index.row());
    switch (index.column()) {
    case 0:
        return r.Cartela;
    case 1:
        return r.Comprador;
    case 2:
        return r.Cidade;
    case 3:
        return r.Fone;
    case 4:
        return r.Validado;
    case 5:
        return r.Data;
    case 6:
        return r.Tipo;
    case 7:
        return r.Vendedor;
    }
    return {};
}

QVariant ValidRecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* titles[] = {"CARTELA", "COMPRADOR", "CIDADE", "FONE",
                                   "VALIDOU", "DATA",      "TIPO",   "VENDEDOR"};
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < 8)
        return QString::fromLatin1(titles[section]);
    // Rows are numbered from 1, so row 0 is headed "1".
    if (orientation == Qt::Vertical)
        return section + 1;
    return {};
}

} // namespace exchangefiles
