/*
 * Builds a card table of one model in a temporary folder and fills it with cards 1..count whose
 * slot numbers follow a fixed formula, so tests can predict them through numbersOf. The
 * constructor opens the database, creates the table from the model's definition and inserts every
 * card in one transaction. sell later marks a card validated. The destructor releases the table
 * before disconnecting the database.
 */
#include "pagefixture.h"

#include "common/cardtable.h"

namespace fixture {

CardTable::CardTable(int modelNumbers, int count, const QList<int>& sold, const QList<int>& unprepared)
    : m_model(&common::CardModel::byNumbers(modelNumbers)),
      m_db(std::make_unique<data::Database>(QStringLiteral("pagefixture")))
{
    m_db->setFolder(m_dir.path());
    m_db->createTable(common::cardtable::definition(*m_model));
    m_cards = std::make_unique<data::Table>(m_db.get(), m_model->cardTableFile());
    QStringList columns{QStringLiteral("Cartela"), QStringLiteral("Codigo_cab"), QStringLiteral("Validado"),
                        QStringLiteral("Cod_barra"), QStringLiteral("QRV")};
    for (int s = 1; s <= m_model->numbers; ++s)
        columns << common::CardModel::slotField(s, 1);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(m_cards->sqlName(), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    m_cards->beginTransaction();
    for (int c = 1; c <= count; ++c) {
        // Codigo_cab is null for an unprepared card and 1 otherwise, and Validado is "Sim" only
        // for sold cards. QRV is "CS/" plus the card number zero-padded to eight digits, so card 5
        // gives CS/00000005.
        QVariantList values{c, unprepared.contains(c) ? QVariant() : QVariant(1),
                            sold.contains(c) ? QStringLiteral("Sim") : QStringLiteral(""),
                            common::cardtable::codBarra(c),
                            QStringLiteral("CS/%1").arg(c, 8, 10, QLatin1Char('0'))};
        for (int n : numbersOf(c))
            values << n;
        m_cards->exec(sql, values);
    }
    m_cards->commit();
}

CardTable::~CardTable()
{
    // The table was built on m_db.get(), so it is released first, while the database it points to
    // still exists.
    m_cards.reset();
    m_db->disconnect();
}

QList<int> CardTable::numbersOf(int cartela) const
{
    QList<int> numbers;
    for (int s = 1; s <= m_model->numbers; ++s) {
        const auto range = m_model->columnRange(m_model->columnOfSlot(s));
        const int span = range.high - range.low + 1;
        const int offset = s - m_model->firstSlotOfColumn(m_model->columnOfSlot(s));
        // The card plus three times the slot's offset in its column, wrapped into the column's
        // span. For a column 1..15, card 1 at offset 2 gives 1 + (1 + 6) % 15 = 8.
        numbers << range.low + (cartela + offset * 3) % span;
    }
    return numbers;
}

void CardTable::sell(int cartela)
{
    m_cards->exec(
        QStringLiteral("UPDATE %1 SET \"Validado\"='Sim' WHERE \"Cartela\"=?").arg(m_cards->sqlName()),
        {cartela});
}

} // namespace fixture
