#pragma once

#include "platform/message.h"

#include <QStringList>
#include <optional>

namespace common {
class CardModel;
}

namespace generation {

struct ChanceCounts;
struct GenerationChoice;

// The rules of the print choice of the generation window: which page formats a chance,
// the event's prize count and the card model allow, which dispositions a format has,
// and when a choice is refused. Each rule returns the items to offer or the message to
// show; the window fills its choosers and shows the message.
namespace printchoice {

using platform::messages::Message;

// Chance indexes of the chance chooser.
enum Chance { Single = 0, Double = 1, Triple = 2 };
// Format indexes: the formats are always offered in this order.
enum Format { A4 = 0, A5 = 1, P3 = 2 };

// The refusal of a chance choice before the bank is read: double and triple chance allow
// at most five prizes.
std::optional<Message> chanceRefusal(int chance, int prizes);
// The refusal of a double or triple chance for which the bank has fewer cards carrying
// the chance than the event has prepared. Triple-chance cards are printed with their
// chance-2 grid as well, so both counts must reach the prepared total.
std::optional<Message> shortageRefusal(int chance, const ChanceCounts& counts, int prepared);

// The formats offered for a chance: "A4" always, "A5" up to six prizes with a single
// chance and up to five otherwise, "P3" (three cards a sheet) up to three prizes on the
// 75x15, 75x20 and 75x25 cards. With no model, no "P3".
QStringList formatsFor(int chance, int prizes, const common::CardModel* model);

// The dispositions of a format, or the refusal of the format.
struct Dispositions
{
    QStringList items;
    std::optional<Message> refusal;
};
// "P3" is landscape only and takes at most a double chance with three prizes; the other
// formats are "Vertical" (index 0) or "Horizontal" (index 1).
Dispositions dispositionsFor(int format, int chance, int prizes);

// What the designer button needs before it opens the designer: a disposition, a format,
// the type of the cards to print and prepared cards. The step the window must take beside
// the message.
struct DesignerCheck
{
    std::optional<Message> refusal;
    enum class Focus { None, Format, Chance, Quantity } focus = Focus::None;
};
DesignerCheck designerRefusal(const GenerationChoice& choice);
// The refusal when the cards marked as prepared in the bank differ from the event's total.
std::optional<Message> divergenceRefusal(int marked, const QString& totalCart);

} // namespace printchoice
} // namespace generation
