#pragma once

#include "cardentry/cardentry.h"
#include "common/fixedrecord.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

namespace validator {

using cardentry::CardEntry;
using cardentry::SellerQuota;

// Reads "n" or "a-b" (digits only, 1 <= a <= b). Throws common::UserError otherwise.
CardEntry parseCardEntry(const QString& text);

// Refuses numbers above the prepared-card count, with the texts the operator knows.
void checkPreparedBound(const CardEntry& entry, int preparedCount);

// Refuses an entry that names a card already in the store. Cards are compared as numbers,
// so "7", "007" and a scanned "000007" are one card.
void checkNotValidated(const CardEntry& entry, const QSet<qint64>& stored);

// What the entry fields hold at the moment of a validation (extra fields on).
struct SaleFields
{
    QDate date;
    QString buyer;
    QString address;
    QString city;
    QString phone; // as the phone field shows it; only its digits are stored
    QString sellerCode;
    QString sellerName;
};

// The chance type of the chooser's index: "Unc", "Ch2", "Ch3".
QString chanceTypeText(int index);

// The date as the store holds it.
QString storedDate(const QDate& date);

// The record of one card: with the extra fields, the sale fields; without, only the card,
// "Sim", `today` and the chance type.
common::TRegCartelaValida buildRecord(qint64 card, int chanceIndex, bool extraFields,
                                      const SaleFields& fields, const QDate& today);

} // namespace validator
