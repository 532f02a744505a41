#include "common/cardmodel.h"
#include "common/usererror.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"

namespace shell {

// Activates the card model named by the event record: the current model, its ball count
// and its card table, which gets its working name when it still lies under its at-rest name.
void TForm1Base::TForm1_AtivarModeloBingo()
{
    const QSqlRecord row = tabIdent->firstRow();
    const QString modeloB = row.isEmpty() ? QString() : row.value(QStringLiteral("ModeloB")).toString();
    const common::CardModel* model = common::CardModel::fromModeloB(modeloB);
    if (!model)
        throw common::UserError(QStringLiteral("Modelo de bingo desconhecido no cadastro do evento: \"%1\".").arg(modeloB));
    ModeloAtual = quint8(model->numbers);
    TotalBolas = quint8(model->balls);
    dm->Database1->closeFile(model->cardTableFile());
    atrest::restoreWorkingName(dm->eventFolder(), model->cardTableFile());
    setCardTable(model->tabelaCartelas());
    if (!row.isEmpty())
        TituloEvento = row.value(QStringLiteral("TITULO")).toString();
}

} // namespace shell
