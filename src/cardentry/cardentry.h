#pragma once

#include <QString>
#include <optional>

// The card entry that the validation window and the standalone validator share: a card
// number or a range of two numbers joined by "-", the characters the card field lets
// through, the scanner's six digits that stand for an Enter, and the cards kept for a fixed
// seller. Each program reads the two sides of the entry by its own rules and words its own
// refusals; what both do the same way is here.
namespace cardentry {

struct CardEntry
{
    QString text; // as typed, trimmed
    qint64 first = 0;
    qint64 last = 0; // equal to first for a single card
    bool range = false;
    qint64 count() const { return last - first + 1; }
};

// The text before the first "-" and the text after it, each trimmed; a single card has its
// whole text before and nothing after.
struct EntrySides
{
    QString before;
    QString after;
    bool range = false;
};
EntrySides splitEntry(const QString& typed);

// The refusal of an entry that is not a card or a range of two cards, naming the entry.
QString invalidEntryText(const QString& text);

// Refuses a range with nothing on one side of its "-" ("-3", "3-", "-"): such an entry names
// no card there, and reading the empty side as 0 would take every card up to the other
// side. Throws common::UserError with `invalidEntryText`.
void checkBothSides(const EntrySides& sides, const QString& text);

// The refusal of card 0, in the same words in both programs.
QString noCardZeroText();

// Refuses an entry that names card 0 on either side ("0", "0-3", "0-0", "00-2"): the cards
// start at 1, and a range read from 0 would take cards up to the other side that the entry
// never meant. Sides that are no whole number are left to the caller's own refusal.
// Throws common::UserError with `noCardZeroText`.
void checkNoCardZero(const EntrySides& sides);

// A side as a whole number: digits only, at most 18 of them. Nothing for anything else, an
// empty side included.
std::optional<qint64> wholeNumber(const QString& side);

// The characters the card field lets through: Backspace, Tab, Enter, "-" and digits.
bool cardFieldAccepts(QChar c);

// A scanner types the six-digit printed number without pressing Enter: more than five
// characters and no "-" stand for an Enter.
bool endsByItself(const QString& text);

// Cards kept for a fixed seller ("Fixar esse Vendedor" with its count).
struct SellerQuota
{
    bool fixed = false; // the box is ticked
    int quota = 0;      // CotaVendedor

    // Refuses a range longer than the cards still kept for the fixed seller. Only a range
    // whose last card exceeds its first by more than one is compared: "10-11" never is.
    // Throws common::UserError naming the seller.
    void checkRange(const CardEntry& entry, const QString& sellerName) const;
    // One written or cleared card. True when the seller is released: the window empties the
    // seller's code and name and unticks the box.
    bool countCard();
    // Ticking the box starts from at least one card: cards sold without a fixed seller
    // count the quota down below 0, and the box never proposes fewer than one card.
    void atLeastOneCard();
};

} // namespace cardentry
