#pragma once

#include "common/tabledef.h"

namespace sales {

// The seller register of the event folder: one row per seller, its code shown with three
// digits.
inline constexpr auto kSellersFile = "cadVendedor.db";
// The deliveries of cards to the sellers and their write-off.
inline constexpr auto kDeliveriesFile = "cart_entre.DB";

common::TableDef sellersDefinition();
common::TableDef deliveriesDefinition();

} // namespace sales
