/*
 * Turns the text of the sale-date box into the date a validation stores, by letting
 * common::readShownDate classify it and mapping each kind either to its date or to a
 * common::UserError in Portuguese that quotes the trimmed box text.
 */
#include "cardentry/saledate.h"

#include "common/shortdate.h"
#include "common/usererror.h"

namespace cardentry {

QDate saleDateToStore(const QString& shown)
{
    const common::ShownDate typed = common::readShownDate(shown);
    switch (typed.kind) {
    case common::ShownDate::Blank:
        throw common::UserError(
            QStringLiteral("É obrigatório informar a Data quando se utiliza Campos Extras. Se for a data "
                           "de hoje, Usar a Data de Hoje Automática"));
    case common::ShownDate::Whole:
        return typed.date;
    case common::ShownDate::Incomplete:
        throw common::UserError(
            QStringLiteral("A Data da Venda informada [ %1 ] está incompleta: falta um número do dia, do "
                           "mês ou do ano. Informe a data inteira. Ex.: 15/12/26 ou 15/12/2026")
                .arg(shown.trimmed()));
    // An invalid date leaves the switch and reaches the throw below, as does any kind the switch
    // does not name.
    case common::ShownDate::Invalid:
        break;
    }
    throw common::UserError(
        QStringLiteral("A Data da Venda informada [ %1 ] não é uma data válida. Informe o "
                       "dia, o mês e o ano. Ex.: 15/12/26 ou 15/12/2026")
            .arg(shown.trimmed()));
}

} // namespace cardentry
