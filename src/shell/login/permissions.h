#pragma once

#include <QString>

namespace shell {

// The permission values that the login gate loads for the logged-in user ("1" while the
// login is off) and the rule by which each guarded feature reads them.

// The text a refused feature raises.
inline const QString kPermissionRefused =
    QStringLiteral("Você não tem permissão para usar esse Recurso do Valtremonia!");

// General features: allowed when the value is exactly "1" or blank once the blanks at
// both ends are removed.
bool permissionAllows(const QString& value);

// The sellers window reads its value untrimmed: "1" or the empty text allow, so a value of
// blanks refuses.
bool sellersPermissionAllows(const QString& value);

// Throws common::UserError(kPermissionRefused) when the value refuses.
void checkPermission(const QString& value);
void checkSellersPermission(const QString& value);

} // namespace shell
