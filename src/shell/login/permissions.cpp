/*
 * Turns a permission value into allow or refuse, and a refusal into a thrown common::UserError.
 */
#include "shell/login/permissions.h"

#include "common/usererror.h"

namespace shell {

bool permissionAllows(const QString& value)
{
    const QString trimmed = value.trimmed();
    // Blanks trim to empty and allow, but "1" is compared untrimmed, so " 1 " refuses; the sellers
    // rule below also refuses "  ".
    return trimmed.isEmpty() || value == QLatin1String("1");
}

bool sellersPermissionAllows(const QString& value)
{
    return value.isEmpty() || value == QLatin1String("1");
}

void checkPermission(const QString& value)
{
    if (!permissionAllows(value))
        throw common::UserError(kPermissionRefused);
}

void checkSellersPermission(const QString& value)
{
    if (!sellersPermissionAllows(value))
        throw common::UserError(kPermissionRefused);
}

} // namespace shell
