#pragma once

#include "common/money.h"

// The sellers' windows write and read money as the whole system does (common/money.h).
namespace sales::sellers {

using common::Cents;
using common::kMaxCents;
using common::moneyText;
using common::moneyTextReais;
using common::multiplyMoney;
using common::parseMoney;
using common::toCents;
using common::toStored;

} // namespace sales::sellers
