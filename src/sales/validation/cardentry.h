#pragma once

#include "cardentry/cardentry.h"

#include <QString>

namespace sales::validation {

using cardentry::CardEntry;
using cardentry::cardFieldAccepts;
using cardentry::endsByItself;
using cardentry::SellerQuota;

// The validation window's reading of "123", "000123", "10-40". Throws common::UserError with
// a clear text when a side is empty ("-5", "10-"), not a whole number ("7a", "1'--") or
// card 0 ("0", "0-3").
CardEntry parseCardEntry(const QString& typed);

} // namespace sales::validation
