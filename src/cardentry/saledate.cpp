#include "cardentry/saledate.h"

#include "common/shortdate.h"
#include "common/usererror.h"

namespace cardentry {

QDate saleDateToStore(const QString& shown)
{
    QString text = shown;
    text.remove(QLatin1Char('_'));
    if (common::isEmptyDateMask(text))
        throw common::UserError(
            QStringLiteral("É obrigatório informar a Data quando se utiliza Campos Extras. Se for a data "
                           "de hoje, Usar a Data de Hoje Automática"));
    if (const auto date = common::parseShortDate(text))
        return *date;
    throw common::UserError(
        QStringLiteral("A Data da Venda informada [ %1 ] não é uma data válida. Informe o "
                       "dia, o mês e o ano. Ex.: 15/12/26 ou 15/12/2026")
            .arg(shown.trimmed()));
}

} // namespace cardentry
