#include "platform/writeoutcome.h"

#include "platform/durablefile.h"

#include <QDir>
#include <cerrno>

namespace platform {

namespace {

QString sentence(const QString& what)
{
    return QStringLiteral(
               "A gravação de %1 foi feita, mas a unidade de disco não confirmou que ela chegou ao "
               "disco. Verifique se a unidade (disco ou pen drive) continua conectada e funcionando; "
               "se ela for retirada ou o computador for desligado antes de a unidade gravar, a "
               "gravação pode se perder.")
        .arg(what);
}

} // namespace

QString unconfirmedText(const QString& path)
{
    return sentence(QDir::toNativeSeparators(path));
}

QString unconfirmedText(const QStringList& names, const QString& folder)
{
    if (names.size() == 1)
        return unconfirmedText(QDir(folder).filePath(names.first()));
    return sentence(QStringLiteral("%1 na pasta %2")
                        .arg(names.join(QStringLiteral(", ")), QDir::toNativeSeparators(folder)));
}

QString refusedText(const QString& headline, const QString& reason, const QString& kept)
{
    QStringList parts;
    if (!headline.isEmpty())
        parts << headline;
    QString why = reason.trimmed();
    if (!why.isEmpty()) {
        why[0] = why[0].toUpper();
        if (!why.endsWith(QLatin1Char('.')))
            why += QLatin1Char('.');
        parts << why;
    }
    if (!kept.isEmpty())
        parts << kept;
    if (const QString advice = refusalAdvice(reason); !advice.isEmpty())
        parts << advice;
    return parts.join(QLatin1Char(' '));
}

QString refusalAdvice(const QString& reason)
{
    bool noRoom = reason.contains(refusalText(ENOSPC));
#ifdef EDQUOT
    noRoom = noRoom || reason.contains(refusalText(EDQUOT));
#endif
    if (!noRoom)
        return {};
    return QStringLiteral(
        "Libere espaço na unidade (apague ou mova arquivos que não são mais necessários, ou "
        "use outro pen drive) e tente novamente.");
}

} // namespace platform
