/*
 * Checks organiser font sizes, typed or stored, against the inclusive minimum–maximum pixel range,
 * and builds the refusal text that names that range.
 */
#include "drawscreen/organiser.h"

namespace drawscreen {

std::optional<int> organiserFontSize(const QString& typed)
{
    bool ok = false;
    const int size = typed.trimmed().toInt(&ok);
    // Both bounds are accepted: " 6 " trims to 6 and passes, while 121 or "12.5" gives nullopt.
    if (!ok || size < kOrganiserFontMin || size > kOrganiserFontMax)
        return std::nullopt;
    return size;
}

int storedOrganiserFontSize(const QString& stored)
{
    // A stored "abc" or an empty text falls back to 20.
    return organiserFontSize(stored).value_or(kOrganiserFontDefault);
}

QString organiserFontRefusal()
{
    return QStringLiteral("Informe um número inteiro de %1 a %2 para o tamanho da fonte.")
        .arg(kOrganiserFontMin)
        .arg(kOrganiserFontMax);
}

} // namespace drawscreen
