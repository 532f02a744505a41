#pragma once

#include "validator/batchcontrol.h"
#include "validator/cardentry.h"
#include "validator/sellerfile.h"
#include "validator/validstore.h"

namespace validator {

// The refusal of a seller code the sellers file lacks.
QString unknownSellerText();

// The checks and the writing of one validation, over the store, the batch and the fixed
// seller's cards. The window reads its fields, calls these and shows what comes back.
class Validation
{
public:
    Validation(ValidStore& store, BatchControl& batch, SellerQuota& quota)
        : m_store(store), m_batch(batch), m_quota(quota)
    {}

    // The prepared-card count of the event (from the transfer settings); 0 when unknown.
    int preparedCount = 0;
    // The sellers file beside the validator; none when it was not found.
    const SellerFile* sellers = nullptr;
    // Validations kept in the folder that do not go on under the transfer in force:
    // the text that refuses every card until they are erased, so that the store never
    // mixes two events' cards; empty when there are none.
    QString otherTransfer;

    // The checks made when the card field is left: batch limit given, the entry's shape,
    // the prepared-card bound, the fixed seller's cards and the store. Throws
    // common::UserError with the text the operator sees; nothing is written.
    CardEntry accept(const QString& text, const QString& sellerName) const;

    // Writes one record per card of an accepted entry, counts them in the batch and for the
    // fixed seller. Throws common::UserError (nothing written) when a number exceeds the
    // prepared count or the batch cannot take the cards, and when a sale with extra fields
    // names a seller code the sellers file lacks (the seller's name is the file's). Returns
    // true when the fixed seller's cards are used up.
    bool write(const CardEntry& entry, int chanceIndex, bool extraFields, const SaleFields& fields,
               const QDate& today);

private:
    ValidStore& m_store;
    BatchControl& m_batch;
    SellerQuota& m_quota;
};

} // namespace validator
