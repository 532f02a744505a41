#pragma once

#include "common/cardmodel.h"
#include "platform/message.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace draw {

// How a round is scored: the chance level (1 scores grid 1, 2 grids 1 and 2, 3 all three),
// whether only validated cards compete, and whether the 75x25 quina counters are kept.
struct RoundSettings
{
    int level = 1;
    bool onlyValidated = false;
    bool quina = false;
};

// The chance sold with a card, from Valid_tipo.
enum class SoldChance : quint8 { None = 0, Unc = 1, Ch2 = 2, Ch3 = 3, Other = 4 };
SoldChance soldChanceOf(const QString& validTipo);

// The mark written on a listed card: which of its grids holds the listed score.
enum class ChanceMark : quint8 { None = 0, Unica, Chance1, Chance2, Chance3 };
QString markText(ChanceMark mark); // "Única", "Chance 1" ...

// The grid slots (1-based) of the column that holds `ball` on `model`; empty when the
// ball lies outside the model's ranges (75x24: ball 40 gives slots 11 to 14).
QList<int> columnSlots(const common::CardModel& model, int ball);

// The top score from which the chance marks are written: two below a full card on the
// 75-ball models, one below on 60x10.
int markingThreshold(const common::CardModel& model);

// The winners as the round record keeps them: six-digit card numbers joined by "-".
QString winnersText(const QList<int>& cardNumbers);

// The called balls as the round record keeps them: two digits each, joined by "-".
QString calledBallsText(const QList<int>& balls);

// The balls of a recorded round as its replay takes them: `count` entries of the called
// balls text. Nothing (and `problem` says why) when the row cannot be replayed as it
// stands: an entry that is no ball 1..`totalBalls` (a round of a 75-ball model replayed
// on 60x10, a damaged row), a ball twice, or a count that differs from the balls the
// text holds. A replay of such a row would skip balls and then rewrite the row without
// them.
std::optional<QList<int>> recordedBalls(const QString& text, int count, int totalBalls, QString* problem);

// "ÚNICA", "DUPLA" or "TRIPLA"; "VALIDADAS" or "TODAS".
QString chanceLevelText(int level);
QString conditionText(bool onlyValidated);

// Everything the start request looks at, read from the window and the tables.
struct StartRequest
{
    int prepared = 0;                // LBL_TOTAL_PREP
    int validated = 0;               // LBL_TOTAL_VAL
    int level = 0;                   // checked chance button, 0 when none
    int condition = 0;               // 1 only validated, 2 all, 0 when none
    bool quinaEndedMark = false;     // check_quina carries the mark of a round that ended its quina
    bool drawWindowTypeOnly = false; // the draw window is open only to choose the type
    bool webRoundUnchanged = false;  // web mode and the round number still the previous one
    bool starting = true;            // the button reads "INICIAR"
    // Cards of the whole table sold as "Ch2" and "Ch3" (any Validado).
    int soldCh2 = 0;
    int soldCh3 = 0;
};

// One step of the start request that stops it or asks the operator.
struct StartStep
{
    enum class Kind {
        Refused,        // a message, and the request ends
        AskQuina,       // Yes/No; No shows "Inicio do Sorteio Cancelado!" and ends
        DrawWindowOnly, // a question box whose answer changes nothing; the request ends
        AskWebRound,    // Yes/No; No shows "Processo cancelado!" and opens the round data
    };
    Kind kind = Kind::Refused;
    platform::messages::Message message;
};

// The checks of a start (or reset) request, in their order. Returns every step that
// applies, in order: the first Refused step ends the request, a question ends it only on
// the answer that cancels. An empty list means the round may start.
QList<StartStep> startSteps(const StartRequest& request);

// The simulation notice of a start with few prepared cards (100 or fewer).
QString fewCardsNotice();

} // namespace draw
