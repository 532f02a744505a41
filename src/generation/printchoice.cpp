/*
 * Decides what the generation window's print choice may offer and when it refuses a choice. Each
 * function takes the chance index, the prize count, the model, the bank's chance counts or the
 * event's totals, and returns either the items to list or a message to show. The window calls them
 * and acts on what they return. None of them keeps state between calls.
 */
#include "generation/printchoice.h"

#include "common/cardmodel.h"
#include "generation/chancecounts.h"
#include "generation/generationchoice.h"

namespace generation::printchoice {

namespace m = platform::messages;

namespace {

// The double-chance shortage message; the bank's count of chance-2 cards is appended to it.
const QString kShortageDouble = QStringLiteral(
    "Sera necessário criar mais cartelas para uso com Dupla chance. Ao lado, onde informa BANCO DE CARTELAS "
    "ATUAIS, informe a quantidade a acresentar...pois atualmente, para Dupla Chances só existe criada: ");
// The triple-chance shortage message, followed by the bank's count of chance-3 cards.
const QString kShortageTriple = QStringLiteral(
    "Sera necessário criar mais cartelas para uso com Tripla chance. Ao lado, onde informa BANCO DE CARTELAS "
    "ATUAIS, informe a quantidade a acresentar...pois atualmente, para Dupla Chances só existe criada: ");

bool multiChance(int chance)
{
    return chance == Double || chance == Triple;
}

} // namespace

std::optional<Message> chanceRefusal(int chance, int prizes)
{
    // A single chance, or at most five prizes, is never refused here.
    if (multiChance(chance) && prizes > 5)
        return m::message(
            m::Kind::Error,
            QStringLiteral("Não está Disponível criar Cartelas Dupla/Tripla chances com mais de 5 "
                           "prêmios. Caso queira, terá que trabalhar com no máximo 5 prêmios no "
                           "Evento!"),
            m::kValtremonia6);
    return std::nullopt;
}

std::optional<Message> shortageRefusal(int chance, const ChanceCounts& counts, int prepared)
{
    // A single chance needs no chance-2 or chance-3 cards, so it is never short.
    if (!multiChance(chance))
        return std::nullopt;
    // Checked first for double and triple alike: with 100 prepared and counts.c2 = 80, a triple
    // choice is refused with the double message and 80, whatever counts.c3 holds.
    if (counts.c2 < prepared)
        return m::message(m::Kind::Plain, kShortageDouble + QString::number(counts.c2));
    if (chance == Triple && counts.c3 < prepared)
        return m::message(m::Kind::Plain, kShortageTriple + QString::number(counts.c3));
    return std::nullopt;
}

QStringList formatsFor(int chance, int prizes, const common::CardModel* model)
{
    QStringList formats{QStringLiteral("A4")};
    // With 6 prizes a single chance gets A4 and A5, while a double chance gets only A4; a chance
    // index outside the three gets no A5.
    if ((chance == Single && prizes <= 6) || (multiChance(chance) && prizes <= 5))
        formats << QStringLiteral("A5");
    // Three cards fit a sheet only with the short grids of these models.
    const bool threeASheet = model && (model->numbers == 15 || model->numbers == 20 || model->numbers == 25);
    // P3 needs at most three prizes, where A5 is offered for every valid chance, so the list is
    // then A4, A5, P3.
    if (prizes <= 3 && threeASheet)
        formats << QStringLiteral("P3");
    return formats;
}

Dispositions dispositionsFor(int format, int chance, int prizes)
{
    if (format == P3) {
        // Triple chance with three or more prizes is refused and no items are returned; with two
        // or fewer, or with a double chance, P3 stays landscape only.
        if (chance == Triple && prizes > 2)
            return {
                {},
                m::message(m::Kind::Error,
                           QStringLiteral("Não é permitido usar Tripla Chance com 3 Prêmios em formato P3, o "
                                          "máximo nesse Formato é Dupla Chance ou reduzir o número de "
                                          "Prêmios para 2"))};
        return {{QStringLiteral("Horizontal")}, std::nullopt};
    }
    // Any format index other than P3, including unknown ones, gets both dispositions.
    return {{QStringLiteral("Vertical"), QStringLiteral("Horizontal")}, std::nullopt};
}

DesignerCheck designerRefusal(const GenerationChoice& choice)
{
    // The checks run in this order, so only the first missing choice is reported, together with
    // the chooser the window should focus.
    if (choice.disposition < 0)
        return {m::message(m::Kind::Warning, QStringLiteral("Favor, escolha uma Disposição da Página!"),
                           m::kValtremonia6),
                DesignerCheck::Focus::None};
    if (choice.format.isEmpty())
        return {m::message(m::Kind::Warning, QStringLiteral("Favor, escolha o formato..."), m::kValtremonia6),
                DesignerCheck::Focus::Format};
    // The designer reads and saves the positions of the chosen type's page: with no type
    // chosen it has no page to open.
    if (choice.chance < 0)
        return {m::message(m::Kind::Warning,
                           QStringLiteral("Favor, escolha um Tipo de Cartela a ser Impressa!"),
                           m::kValtremonia6),
                DesignerCheck::Focus::Chance};
    // Only the exact text "0" counts as no prepared cards; an empty or padded total passes this
    // check.
    if (choice.totalCart == QLatin1String("0"))
        return {
            m::message(m::Kind::Error,
                       QStringLiteral("ATENÇÃO... Você não Preparou Cartelas para Gerar seu Bingo. Prepare "
                                      "uma Quantidade que Deseja Usar!"),
                       m::kValtremonia6),
            DesignerCheck::Focus::Quantity};
    return {};
}

std::optional<Message> divergenceRefusal(int marked, const QString& totalCart)
{
    // The total is trimmed and read as a whole number; text that is not a number reads as 0, so it
    // matches only when no card is marked.
    if (marked == totalCart.trimmed().toInt())
        return std::nullopt;
    return m::message(
        m::Kind::Error,
        QStringLiteral("Está havendo uma divergênia no Total de Cartelas preparada entre as do Banco de "
                       "Dados...[ ") +
            QString::number(marked) + QStringLiteral("] com o Total Ativo nesse Bingo...[ ") + totalCart +
            QStringLiteral(" ]") + QStringLiteral("\r\r") +
            QStringLiteral(
                "Resolva assim: Caso NÃO TENHA FEITO Validações ainda, ZERE a quantidade Preparada e "
                "Prepare novamente a quantidade a Trabalhar.") +
            QStringLiteral("\r") +
            QStringLiteral(
                "Caso JÁ TENHA FEITO validações,a melhor alterativa é clicar com o botão DIREITO do "
                "mouse em PREPARAR e depois na opção [Repreparar Cartelas]") +
            QStringLiteral("\r\r") +
            QStringLiteral(
                "Obs.: Mesmo Zerando ou Repreparando, o sistema mantém os mesmos números de Cartelas "
                "ja Impressas ou Criadas Anteriormente"));
}

} // namespace generation::printchoice
