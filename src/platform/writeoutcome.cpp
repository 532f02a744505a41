#include "platform/writeoutcome.h"

#include <QDir>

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

} // namespace platform
