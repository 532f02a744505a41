#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace drawscreen {

// The statistics panel as the draw file gives it: the counts as written, and the list of
// winners ("Ganhadoras") or of the cards one ball short ("Por uma pedra").
struct ScreenStatistics
{
    QString called = QStringLiteral("0");
    QString remaining = QStringLiteral("0");
    QString caption = QStringLiteral("Por uma pedra");
    QString count = QStringLiteral("0");
    QStringList items;
};

// What one poll of the draw file asks the screen to show.
struct PollResult
{
    enum Ball : quint8 { Grey = 0, Lime = 1, Yellow = 2 };

    bool read = false;                      // false: the file was missing or unreadable, nothing changes
    int totalBalls = 75;                    // 75 or 60, from the file's model
    std::array<quint8, 76> balls{};         // 1..75: the whole board, coloured from the file
    std::optional<QString> enlarge;         // the last ball, as written, to show enlarged
    bool raiseWinners = false;              // raise the winners panel
    bool hideWinners = false;               // no winner any more: the panel goes
    QList<QPair<QString, QString>> winners; // card as shown, the winner's name and city
    ScreenStatistics statistics;
};

// The buyer's name and city of a winner as the draw file gives them (name + "/" + city),
// as the winners panel shows them: a side left blank at the sale leaves no "/" standing
// alone, so a card sold without either shows nothing.
QString winnerInformation(const QString& value);

// The external screen's reading of the draw file, without windows: every poll takes the
// file's text and says what the board, the counts, the enlarged number, the winners panel
// and the statistics list must show. The state kept between polls decides what is new:
// a last ball not yet enlarged, a number of winners not yet announced.
class ScreenPoll
{
public:
    // One poll of the file's bytes. A file that is empty, half written or not a draw file
    // leaves the state as it was (the result's `read` is false); the next poll tries again.
    PollResult poll(const QByteArray& bytes);
    // One poll of the draw file in `folder` (its name matched without regard to case).
    PollResult pollFolder(const QString& folder);

    // The operator closed the winners panel: it stays closed while the number of winners
    // stays the same.
    void winnersPanelClosed();
    // "Limpar Dados  do Sorteio": the board greys, the winners and the list are forgotten.
    // The last enlarged ball is kept, so the first ball of the next round is enlarged only
    // when it differs from it.
    PollResult clear();

    // The state between polls.
    int QtdPedrasLidas = 0;
    int UltimaPedraAmpliada = 0;
    int QtdGanhadorasAvisadas = 0;
    int GanhadorasAvisadas = 0;
    QString ModeloLido;
    int TotalBolasTela = 75;
    bool winnersPanelShown = false;
    // What the screen shows now (the last good poll).
    PollResult current;
};

// The draw file's name in the screen's folder.
QString drawFileName();

} // namespace drawscreen
