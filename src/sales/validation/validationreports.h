#pragma once

#include "report/dataset.h"
#include "report/report.h"
#include "sales/validation/soldlist.h"

#include <QList>
#include <QSqlRecord>
#include <QStringList>

namespace data {
class Database;
}

namespace sales::validation {

// The records of the general report of sold cards: the cards of a filter read with only the
// columns the report prints (card, "Sim", batch, seller) and the event's price. A whole bank
// sells hundreds of thousands of cards to a few sellers and batches, so a row holds the card
// number and the indexes of its texts, and each distinct text is held once.
class SoldCardsRecords : public report::DataSet
{
public:
    SoldCardsRecords(data::Database& db, const QString& cardFile, const SoldFilter& filter = {});

    int size() const override { return int(m_rows.size()); }
    // Cartela (six digits), Validado, valor (the price without "R$ "), Lote, Vendedor.
    QVariant value(int row, const QString& field) const override;
    SoldTotals totals() const { return {size(), size() * m_priceCents}; }

    // What one card holds, its texts apart.
    struct Row
    {
        qint64 card;
        int validado;
        int lote;
        int vendedor;
    };

private:
    QList<Row> m_rows;
    QStringList m_texts; // indexed by a row's text indexes
    QString m_price;
    qint64 m_priceCents = 0;
};

// The general report of sold cards: the event's title and, under it, which cards the list
// holds (`filterText`, see soldFilterText), card, "Sim", price, batch and seller of each card
// in two columns, and the count and the money total.
report::Report soldCardsReport(const QString& eventTitle, const QString& filterText,
                               const SoldTotals& totals);

// The cards of one batch in two columns, with their count.
report::Report batchCardsReport(const QList<QSqlRecord>& rows);
report::RowDataSet batchCardsRecords(const QList<QSqlRecord>& rows);

} // namespace sales::validation
