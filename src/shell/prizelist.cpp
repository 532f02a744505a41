/*
 * Builds the printed prize list and reads a prize count; both stop at 15 prizes.
 */
#include "shell/prizelist.h"

namespace shell {

QString prizeListText(const QStringList& prizeNames, int count)
{
    QString text;
    const int last = qMin(count, 15);
    for (int i = 0; i < last && i < prizeNames.size(); ++i) {
        const QString name = prizeNames.at(i);
        if (name.trimmed().isEmpty())
            continue;
        // The literal writes a backslash followed by n, not a line break.
        text += QString::number(i + 1) + QStringLiteral(".Prêmio: ") + name + QStringLiteral("\\n");
    }
    return text;
}

std::optional<int> prizeCount(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 15)
        return std::nullopt;
    return n;
}

} // namespace shell
