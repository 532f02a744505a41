/*
 * Turns a card model, named by its count of numbers or by an event's ModeloB text, into the main
 * window's activation state, and builds the texts and checks tied to a model: the event line for
 * card images, the missing-bank and missing-table warnings, and the resolution-notice test. Each
 * lookup goes through common::CardModel::find or fromModeloB. A count that is no model yields no
 * value, false or an empty text; the print-module text instead falls back to the bare count.
 */
#include "shell/modelactivation.h"

#include "common/cardmodel.h"
#include "common/shortdate.h"
#include "data/database.h"

namespace shell {

std::optional<ModelActivation> activationForModel(int numbers)
{
    const common::CardModel* model = common::CardModel::find(numbers);
    if (!model)
        return std::nullopt;
    ModelActivation a;
    a.modeloAtual = quint8(model->numbers);
    a.totalBolas = quint8(model->balls);
    a.tableName = model->cardTableFile();
    a.tabelaCartelas = model->tabelaCartelas();
    a.atRestFile = model->atRestFile();
    return a;
}

// Goes through the count of numbers, so both entry points fill the activation state in one place.
std::optional<ModelActivation> activationFor(const QString& modeloB)
{
    const common::CardModel* model = common::CardModel::fromModeloB(modeloB);
    if (!model)
        return std::nullopt;
    return activationForModel(model->numbers);
}

QString localDataEvento(const QString& local, const QTime& horario, const QDate& realizar)
{
    const QTime time = horario.isValid() ? horario : QTime(0, 0);
    const QString date = common::formatShortDate(realizar);
    // Only the place is cut, to 50 characters; the date text comes from formatShortDate unchanged.
    return QStringLiteral("Local: ") + local.left(50) + QStringLiteral(" AS ") +
           time.toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") + date;
}

bool holdsCardBank(const data::Database& db, int numbers)
{
    const common::CardModel* model = common::CardModel::find(numbers);
    // Either name counts, because the working name and the at-rest name are swapped as the main
    // window opens and closes.
    return model && (db.exists(model->cardTableFile()) || db.exists(model->atRestFile()));
}

QString printModuleBankMissingText(int numbers)
{
    const common::CardModel* model = common::CardModel::find(numbers);
    // With no model for the count, the text names the bare count, such as "bingo 7".
    return QStringLiteral("A pasta do Módulo Compacto de Impressão não tem o Banco de Cartelas do Modelo de "
                          "bingo %1, e nada foi gravado. O Banco de Cartelas de um modelo vem com a "
                          "transferência feita no Programa Valtremonia com esse modelo ativo.")
        .arg(model ? model->displayName : QString::number(numbers));
}

QString missingCardTableWarning(int modeloAtual)
{
    const common::CardModel* model = common::CardModel::find(modeloAtual);
    if (!model)
        return QString();
    // The 75x20 warning has always read "Aprensatar"; the others "Aprensentar".
    const QString verb = modeloAtual == 20 ? QStringLiteral("Aprensatar") : QStringLiteral("Aprensentar");
    return QStringLiteral(
               "ATENÇÃO... O sistema não identificou o Banco de Cartelas Atual para o Modelo de bingo ") +
           model->displayName + QStringLiteral(", se o sistema ") + verb +
           QStringLiteral(" falha, Feche o Programa e Reabra Novamente!");
}

bool resolutionNoticeDue(int screenWidth, int avisoRes)
{
    // The width test comes first, so a stored 1 never shows the notice at the reference width;
    // width 1280 with AvisoRes 0 gives false.
    if (screenWidth == kReferenceScreenWidth)
        return false;
    return avisoRes == 1;
}

} // namespace shell
