#include "sales/validation/soldcardsmodel.h"

#include "sales/validation/soldlist.h"

#include <QDate>

namespace sales::validation {

const QStringList& SoldCardsModel::columns()
{
    static const QStringList c = {"Cartela", "Identifica", "Cidade",     "Fone", "Validado",   "Env_online",
                                  "Pago",    "Valor",      "Valid_tipo", "Lote", "AutDigital", "Vendedor"};
    return c;
}

void SoldCardsModel::setRows(QList<QSqlRecord> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

qint64 SoldCardsModel::cartelaAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(QStringLiteral("Cartela")).toLongLong() : 0;
}

QString SoldCardsModel::valueAt(int row, const QString& field) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).value(field).toString() : QString();
}

int SoldCardsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SoldCardsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns().size());
}

QVariant SoldCardsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const QSqlRecord& r = m_rows.at(index.row());
    const QString& field = columns().at(index.column());
    const QVariant v = r.value(field);
    if (field == QLatin1String("Cartela"))
        return QStringLiteral("%1").arg(v.toLongLong(), 6, 10, QLatin1Char('0'));
    if (field == QLatin1String("Valor"))
        return moneyText(toCents(v.toDouble())).mid(3);
    if (field == QLatin1String("Pago")) {
        const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    return v.toString();
}

QVariant SoldCardsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columns().size() ? columns().at(section) : QString();
    return {};
}

} // namespace sales::validation
