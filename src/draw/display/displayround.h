#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace draw::display {

// What the display shows of the running round, handed in as plain values by whoever owns
// the round (the conference in the main program, the draw file on the external screen).
struct DisplayRound
{
    enum Ball : quint8 { NotCalled = 0, Called = 1, Last = 2 };

    int totalBalls = 75;
    std::array<quint8, 76> balls{}; // 1..75
    int calledCount = 0;
    bool running = false; // the start button reads "Zerar"
    bool removeEnabled = false;
    int globeBalls = 0; // balls of the round drawn by a virtual globe
    bool reactivated = false;

    // The statistics panel: the remaining count is shown once a card scored; the list
    // holds the cards one ball short (or the winners) once the top score reaches the
    // card's count of numbers minus one.
    int topScore = 0;
    int numbersPerCard = 0;
    bool winners = false;
    int topCount = 0;
    QStringList topCards; // card numbers as shown, six digits
};

// The texts of the statistics panel for a round.
struct StatisticsView
{
    QString called = QStringLiteral("0");
    QString remaining = QStringLiteral("0");
    QString caption = QStringLiteral("Por uma pedra");
    QString count = QStringLiteral("0");
    QStringList items;
};
StatisticsView statisticsOf(const DisplayRound& round);

// The prize being played, kept by the main program across openings of the display.
struct PrizeState
{
    QString shown = QString(); // "S" while a prize is shown, "N" after it was hidden
    int prize = 0;             // 1..15, 0 = none
    QString name;              // the name shown; empty = none yet
};

} // namespace draw::display
