/*
 * Turns table fields and round data into the values and texts a conference uses: the chance a card
 * was sold with, the text of a chance mark, the slots of a ball's column, the marking threshold,
 * the saved forms of winners and called balls, and the checks of a start request. Every function
 * here is plain computation with no state between calls. calledBallsText and recordedBalls are a
 * pair: recordedBalls accepts exactly the two-digit, dash-joined form that calledBallsText writes.
 * startSteps only lists the steps; the caller shows the messages, asks the questions and decides
 * from the answers.
 */
#include "draw/conferencerules.h"

namespace draw {

using platform::messages::Kind;
using platform::messages::Message;

// Comparisons are exact and case-sensitive, so "unc" or "Ch4" give Other and only an empty field
// gives None.
SoldChance soldChanceOf(const QString& validTipo)
{
    if (validTipo.isEmpty())
        return SoldChance::None;
    if (validTipo == QLatin1String("Unc"))
        return SoldChance::Unc;
    if (validTipo == QLatin1String("Ch2"))
        return SoldChance::Ch2;
    if (validTipo == QLatin1String("Ch3"))
        return SoldChance::Ch3;
    return SoldChance::Other;
}

QString markText(ChanceMark mark)
{
    // None gives an empty text; the return after the switch covers a byte cast to ChanceMark
    // outside its five enumerators.
    switch (mark) {
    case ChanceMark::None:
        return QStringLiteral("");
    case ChanceMark::Unica:
        return QStringLiteral("Única");
    case ChanceMark::Chance1:
        return QStringLiteral("Chance 1");
    case ChanceMark::Chance2:
        return QStringLiteral("Chance 2");
    case ChanceMark::Chance3:
        return QStringLiteral("Chance 3");
    }
    return QString();
}

QList<int> columnSlots(const common::CardModel& model, int ball)
{
    QList<int> result;
    // Columns are tried in order and the first whose range holds the ball wins; the slots are
    // consecutive, starting at the column's first slot and counting its perColumn entry. A ball
    // outside every range leaves the list empty.
    for (int column = 1; column <= 5; ++column) {
        const auto range = model.columnRange(column);
        if (ball < range.low || ball > range.high)
            continue;
        const int first = model.firstSlotOfColumn(column);
        for (int i = 0; i < model.perColumn.at(column - 1); ++i)
            result << first + i;
        break;
    }
    return result;
}

int markingThreshold(const common::CardModel& model)
{
    // Only the 60-ball model marks from one point below a full card. Any other model with 25
    // numbers, for example, marks from 23.
    return model.balls == 60 ? model.numbers - 1 : model.numbers - 2;
}

QString winnersText(const QList<int>& cardNumbers)
{
    // Written straight into one string: the list may hold every prepared card.
    QString text;
    // Seven characters per card: six digits and a dash.
    text.reserve(cardNumbers.size() * 7);
    for (int n : cardNumbers) {
        if (!text.isEmpty())
            text += QLatin1Char('-');
        // Numbers that do not fit six plain digits go through QString formatting instead of the
        // digit buffer, so their entry may be longer than six characters.
        if (n < 0 || n > 999999) {
            text += QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
            continue;
        }
        char digits[6];
        // Digits are filled from the right with zeros on the left: 42 becomes "000042", so [42, 7]
        // gives "000042-000007".
        for (int i = 5; i >= 0; --i, n /= 10)
            digits[i] = char('0' + n % 10);
        text += QLatin1StringView(digits, 6);
    }
    return text;
}

QString calledBallsText(const QList<int>& balls)
{
    QStringList parts;
    // Each ball is zero-padded to two digits: [7, 42] gives "07-42".
    for (int b : balls)
        parts << QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0'));
    return parts.join(QLatin1Char('-'));
}

std::optional<QList<int>> recordedBalls(const QString& text, int count, int totalBalls, QString* problem)
{
    auto fail = [problem](const QString& why) -> std::optional<QList<int>> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    // A blank text gives no parts at all, because splitting an empty string would give one empty
    // part and fail the count check.
    const QStringList parts =
        text.trimmed().isEmpty() ? QStringList() : text.trimmed().split(QLatin1Char('-'));
    // The stored count and the number of entries must agree before any entry is read; "07-42" with
    // a count of 3 is refused.
    if (count != parts.size())
        return fail(QStringLiteral("a rodada informa %1 pedra(s) chamada(s), mas tem %2 gravada(s)")
                        .arg(count)
                        .arg(parts.size()));
    QList<int> balls;
    for (const QString& part : parts) {
        bool ok = false;
        const int ball = part.toInt(&ok);
        // The length check keeps the exact saved form: "7" or "007" are refused even though they
        // parse as numbers.
        if (!ok || part.size() != 2 || ball < 1 || ball > totalBalls)
            return fail(QStringLiteral("a pedra \"%1\" não existe no modelo atual (1..%2)")
                            .arg(part)
                            .arg(totalBalls));
        // A repeated ball is refused instead of dropped, so a replay never sees fewer balls than
        // the row lists.
        if (balls.contains(ball))
            return fail(QStringLiteral("a pedra %1 está gravada duas vezes").arg(part));
        balls << ball;
    }
    return balls;
}

QString chanceLevelText(int level)
{
    // Every level other than 2 or 3, including 0 for no choice, reads as ÚNICA.
    switch (level) {
    case 2:
        return QStringLiteral("DUPLA");
    case 3:
        return QStringLiteral("TRIPLA");
    default:
        return QStringLiteral("ÚNICA");
    }
}

QString conditionText(bool onlyValidated)
{
    return onlyValidated ? QStringLiteral("VALIDADAS") : QStringLiteral("TODAS");
}

static StartStep refusal(Kind kind, const QString& caption, const QString& text)
{
    return {StartStep::Kind::Refused, Message{kind, caption, text, false}};
}

QList<StartStep> startSteps(const StartRequest& r)
{
    using namespace platform::messages;
    QList<StartStep> steps;
    // The first three checks are refusals that end the list at once, so later checks never run on
    // missing prepared cards, level or condition.
    if (r.prepared <= 0) {
        steps << refusal(
            Kind::Error, kValtremonia6,
            QStringLiteral("Você não tem Cartelas Preparada para Iniciar uma Conferência. Favor, vá ao "
                           "Item GERAR/IMPRIMIR e mande preparar a quantidade de Cartelas Desejada!"));
        return steps;
    }
    if (r.level < 1 || r.level > 3) {
        steps << refusal(Kind::Plain, QString(),
                         QStringLiteral("Informe que Tipo de Chance será Conferido neste Sorteio!"));
        return steps;
    }
    if (r.condition != 1 && r.condition != 2) {
        steps << refusal(Kind::Warning, kValtremonia6,
                         QStringLiteral("Informe a CONDIÇÃO DA CONFERÊNCIA neste Sorteio!"));
        return steps;
    }
    // The quina question is only added to the list; the checks after it still run, and the caller
    // ends the request only when the operator cancels.
    if (r.quinaEndedMark)
        steps << StartStep{
            StartStep::Kind::AskQuina,
            Message{Kind::Question, kValtremonia,
                    QStringLiteral("Sua última Rodade foi com Conferência inicial por QUINA. Nessa "
                                   "Rodada, você desmarcou essa opção, deseja continuar o Sorteio sem "
                                   "usar Conferência por Quina Realmente?"),
                    false}};
    // This step ends the list: with the draw window open only to choose the type, the
    // validated-card checks are not evaluated.
    if (r.drawWindowTypeOnly) {
        steps << StartStep{
            StartStep::Kind::DrawWindowOnly,
            Message{Kind::Question, kValtremonia6,
                    QStringLiteral("Você abriu essa Tela apenas para Marcar o Tipo de Conferência, não "
                                   "precisa iniciar a Conferência por aqui, o Sistema de Sorteio Fará "
                                   "isso ao Sortear uma Pedra. Feche essa Tela e Bons Trabalhos!"),
                    false}};
        return steps;
    }
    // Condition 1 is the only-validated choice; condition 2 falls through to an empty or
    // question-only list.
    const bool onlyValidated = r.condition == 1;
    if (onlyValidated && r.validated <= 0) {
        steps << refusal(
            Kind::Error, kValtremonia6,
            QStringLiteral("Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO "
                           "PRÊMIO...Mas o sistema Detectou que não existe Cartelas Validadas Ainda, "
                           "portanto, valide as cartelas caso queira usar essa Opção de Condição da "
                           "Conferência!"));
        return steps;
    }
    // The web round question is asked only when the button starts a round, not when it resets one.
    if (r.starting && r.webRoundUnchanged)
        steps << StartStep{
            StartStep::Kind::AskWebRound,
            Message{Kind::Question, kValtremonia,
                    QStringLiteral("Você está iniciando uma nova Rodada? Se sim, você esqueceu de "
                                   "informar ou trocar o número da Rodada e o nome da Premiação. "
                                   "Deseja continuar sem Mudar os dados da Roda?"),
                    false}};
    if (onlyValidated) {
        const QString head =
            QStringLiteral("Você marcou a condição: SOMENTE CARTELAS VALIDADAS CONCORRERÃO AO PRÊMIO e "
                           "em CONTROLE DE CONFÊRÊNCIA, escolheu ");
        QString text;
        // Only the first matching case gives a text. For level 2, Ch3 sales are checked before
        // missing Ch2 sales; level 1 with soldCh2 = 3 and soldCh3 = 0 reaches the last case. Level
        // 3 with any Ch3 sale gives no text.
        if (r.level == 2 && r.soldCh3 > 0)
            text = head +
                   QStringLiteral("CHANCE DUPLA... Mas o sistema Detectou que Existe Cartelas Validadas em "
                                  "CHANCE TRIPLA, portanto, marque a opção Conferir Única/Dupla/Tripla");
        else if (r.level == 2 && r.soldCh2 <= 0)
            text = head +
                   QStringLiteral("CHANCE ÚNICA/DUPLA... Mas o sistema Detectou que não existe Cartelas "
                                  "Validadas em CHANCE DUPLA, portanto, valide as cartelas com Chance Dupla "
                                  "antes!");
        else if (r.level == 3 && r.soldCh3 <= 0)
            text = head +
                   QStringLiteral("CHANCE TRIPLA... Mas o sistema Detectou que não existe Cartelas Validadas "
                                  "em CHANCE TRIPLA, portanto, valide as cartelas com Chance Tripla antes!");
        else if (r.level == 1 && r.soldCh3 > 0)
            text = head +
                   QStringLiteral("CHANCE ÚNICA... Mas o sistema Detectou que existe Cartelas Validadas em "
                                  "CHANCE TRIPLA, portanto, Marque em CONTROLE DE CONFERÊNCIA a opção "
                                  "CONFERIR Única/Dupla/Tripla ou Retire as cartelas em Chance Tripla que "
                                  "Foram Validadas!");
        else if (r.level == 1 && r.soldCh2 > 0)
            text = head +
                   QStringLiteral("CHANCE ÚNICA... Mas o sistema Detectou que existe Cartelas Validadas em "
                                  "CHANCE DUPLA, portanto, Marque em CONTROLE DE CONFERÊNCIA a opção "
                                  "CONFERIR Única/Dupla ou Retire as cartelas em Chance Dupla que Foram "
                                  "Validadas!");
        // This refusal comes after any questions added above, so the operator answers those first.
        if (!text.isEmpty())
            steps << refusal(Kind::Warning, kValtremonia6, text);
    }
    return steps;
}

QString fewCardsNotice()
{
    return QStringLiteral(
        "Assim que Houver um GANHADOR o programa avisará com um ALERTA!\n\nIMPORTANTE...\n\n"
        "No momento você estará fazendo uma simulação teste com um número muito reduzido de "
        "cartelas preparadas. Como esse sistema gera milhares de cartelas com no mínimo 2 números "
        "diferentes uma da outra,\nem caso como este, com tão poucas cartelas, poderá facilmente "
        "haver 2 ou mais ganhadores nas rodadas, mas a partir de 500 cartelas a probabilidade será "
        "mínima\n e quanto maior for a quantidade, MENOR será a chance de haver se quer... 2 "
        "ganhadores!\n\nOutro detalhe nesse nesta simulação com tão poucas cartelas, é o número de "
        "pedras chamadas para alguém ganhar que normalmente será de mais ou menos 65, já a partir "
        "de 1000 cartelas, serão necessárias apenas umas 47 pedras para já haver o ganhador.");
}

} // namespace draw
