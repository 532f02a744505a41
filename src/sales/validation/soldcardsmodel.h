#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <functional>

namespace sales::validation {

// The rows of the sold-card list for its grid, in the list's column order; the card shows
// with six digits and the price with the Brazilian separators. Cards whose image was sent
// (Env_online "S") are written in green, the others in black. With a page source the rows
// are read a page at a time, as the grid scrolls to the end of what it holds, so that a
// list of hundreds of thousands of cards is not read whole to show its first rows.
class SoldCardsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    static const QStringList& columns();

    void setRows(QList<QSqlRecord> rows);
    // Reads the rows after a card number, at most a count of them.
    using PageSource = std::function<QList<QSqlRecord>(qint64 after, int limit)>;
    static constexpr int kPageRows = 500;
    // Empties the list and reads its first page from `source`.
    void setSource(PageSource source);
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;
    const QList<QSqlRecord>& rows() const { return m_rows; }
    qint64 cartelaAt(int row) const;
    QString valueAt(int row, const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<QSqlRecord> m_rows;
    PageSource m_source;
    bool m_more = false;
};

// Draws the selected cell of a grid on its own background while keeping the row's text
// colour, so that a coloured row stays readable when selected.
class RowColourDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    RowColourDelegate(const QColor& selectedBackground, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QColor m_selected;
};

} // namespace sales::validation
