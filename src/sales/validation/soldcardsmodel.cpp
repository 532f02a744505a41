/*
 * Shows sold-card records in a grid, either from a whole list given at once or from a page source
 * read 500 rows at a time. setSource reads the first page. The view then calls canFetchMore and
 * fetchMore as it scrolls, and each page continues after the last row's Cartela. RowColourDelegate
 * reads the model's foreground colour so that a selected row keeps its green or black text.
 */
#include "sales/validation/soldcardsmodel.h"

#include "sales/validation/soldlist.h"

#include <QBrush>
#include <QColor>
#include <QDate>

namespace sales::validation {

const QStringList& SoldCardsModel::columns()
{
    // This order is both the grid's column order and the list of field names read from each
    // record.
    static const QStringList c = {"Cartela", "Identifica", "Cidade",     "Fone", "Validado",   "Env_online",
                                  "Pago",    "Valor",      "Valid_tipo", "Lote", "AutDigital", "Vendedor"};
    return c;
}

void SoldCardsModel::setRows(QList<QSqlRecord> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // A list given whole drops any page source, so no further page is fetched.
    m_source = {};
    m_more = false;
    endResetModel();
}

void SoldCardsModel::setSource(PageSource source)
{
    // The first page is read before the reset, so a source that throws leaves the model as it was.
    QList<QSqlRecord> first = source(0, kPageRows);
    beginResetModel();
    // Only a full page of 500 rows means there may be more; 499 or fewer ends fetching.
    m_more = first.size() == kPageRows;
    m_rows = std::move(first);
    m_source = std::move(source);
    endResetModel();
}

bool SoldCardsModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more && m_source;
}

void SoldCardsModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // The next page starts after the last row's card, so this relies on the rows arriving in card
    // order.
    const qint64 last = m_rows.isEmpty() ? 0 : m_rows.last().value(QStringLiteral("Cartela")).toLongLong();
    QList<QSqlRecord> next = m_source(last, kPageRows);
    m_more = next.size() == kPageRows;
    // An empty page has already cleared m_more, which ends further fetches.
    if (next.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + next.size()) - 1);
    m_rows.append(next);
    endInsertRows();
}

qint64 SoldCardsModel::cartelaAt(int row) const
{
    // A row outside the list gives card 0.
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
    if (!index.isValid())
        return {};
    const QSqlRecord& r = m_rows.at(index.row());
    if (role == Qt::ForegroundRole)
        return r.value(QStringLiteral("Env_online")).toString().trimmed() == QLatin1String("S")
                   ? QColor(0, 128, 0)
                   : QColor(0, 0, 0);
    if (role != Qt::DisplayRole)
        return {};
    const QString& field = columns().at(index.column());
    const QVariant v = r.value(field);
    if (field == QLatin1String("Cartela"))
        return QStringLiteral("%1").arg(v.toLongLong(), 6, 10, QLatin1Char('0'));
    if (field == QLatin1String("Valor"))
        return moneyText(toCents(v.toDouble())).mid(3);
    if (field == QLatin1String("Pago")) {
        // Pago is stored as ISO text; an empty or unreadable date shows blank.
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

RowColourDelegate::RowColourDelegate(const QColor& selectedBackground, QObject* parent)
    : QStyledItemDelegate(parent), m_selected(selectedBackground)
{}

void RowColourDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->palette.setColor(QPalette::Highlight, m_selected);
    const QVariant fg = index.data(Qt::ForegroundRole);
    QColor text(0, 0, 0);
    // The foreground may come as a colour or as a brush; anything else falls back to black.
    if (fg.typeId() == QMetaType::QColor)
        text = fg.value<QColor>();
    else if (fg.typeId() == QMetaType::QBrush)
        text = fg.value<QBrush>().color();
    option->palette.setColor(QPalette::HighlightedText, text);
}

} // namespace sales::validation
