#include "validator/validation.h"

#include "common/usererror.h"

namespace validator {

CardEntry Validation::accept(const QString& text, const QString& sellerName) const
{
    if (!otherTransfer.isEmpty())
        throw common::UserError(otherTransfer);
    if (m_batch.switchOn && m_batch.limit == 0)
        throw common::UserError(
            QStringLiteral("O Recurso de Validar Cartelas por LOTE está ativo, mas você não "
                           "informou um LIMITE LOTE!"));
    const CardEntry entry = parseCardEntry(text);
    // The bound comes before the store is searched, so that a long range is refused at
    // once. Without a prepared count the validation itself refuses every card.
    if (preparedCount <= 0)
        return entry;
    checkPreparedBound(entry, preparedCount);
    m_quota.checkRange(entry, sellerName);
    checkNotValidated(entry, m_store.cardNumbers());
    return entry;
}

QString unknownSellerText()
{
    return QStringLiteral("Não existe o Vendedor informado...");
}

bool Validation::write(const CardEntry& entry, int chanceIndex, bool extraFields, const SaleFields& typed,
                       const QDate& today)
{
    if (!otherTransfer.isEmpty())
        throw common::UserError(otherTransfer);
    checkPreparedBound(entry, preparedCount);
    // The seller is looked up here, whatever the window did with the code: a code left in
    // the field without its lookup never sells a card without the seller it names.
    SaleFields fields = typed;
    if (extraFields && !fields.sellerCode.trimmed().isEmpty()) {
        const auto seller = sellers ? sellers->find(fields.sellerCode) : std::nullopt;
        if (!seller)
            throw common::UserError(unknownSellerText());
        fields.sellerName = seller->Nome;
    }
    if (const auto refusal = m_batch.limitRefusal(entry.count()))
        throw common::UserError(refusal->text, refusal->caption);
    // Checked again against the file as it is now.
    checkNotValidated(entry, m_store.cardNumbers());

    QList<common::TRegCartelaValida> records;
    records.reserve(entry.count());
    for (qint64 n = entry.first; n <= entry.last; ++n)
        records << buildRecord(n, chanceIndex, extraFields, fields, today);
    m_store.append(records);

    bool sellerUsedUp = false;
    for (qint64 i = 0; i < entry.count(); ++i) {
        if (m_quota.countCard())
            sellerUsedUp = true;
        m_batch.countCard();
    }
    return sellerUsedUp;
}

} // namespace validator
