/*
 * Turns the round's plain values into the texts of the statistics panel; fields it leaves unset
 * keep the StatisticsView defaults.
 */
#include "draw/display/displayround.h"

namespace draw::display {

StatisticsView statisticsOf(const DisplayRound& round)
{
    StatisticsView v;
    v.called = QString::number(round.calledCount);
    if (round.topScore > 0)
        v.remaining = QString::number(round.totalBalls - round.calledCount);
    v.caption = round.winners ? QStringLiteral("Ganhadoras") : QStringLiteral("Por uma pedra");
    // Example: 15 numbers per card and a top score of 14 list the cards, each indented by six
    // spaces.
    if (round.numbersPerCard > 0 && round.topScore >= round.numbersPerCard - 1) {
        v.count = QString::number(round.topCount);
        for (const QString& card : round.topCards)
            v.items << QStringLiteral("      ") + card;
    }
    return v;
}

} // namespace draw::display
