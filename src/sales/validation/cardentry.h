#pragma once

#include <QString>

namespace sales::validation {

// A card number, or a range of two numbers joined by "-", as the operator typed or scanned
// it. An empty side of the "-" reads 0.
struct CardEntry
{
    QString text; // as typed, trimmed
    qint64 lower = 0;
    qint64 upper = 0; // equal to lower for a single card
    bool range = false;
    qint64 span() const { return upper - lower + 1; }
};

// Reads "123", "000123", "10-40", "-5" (0 to 5), "10-" (10 to 0). Throws common::UserError
// with a clear text when a side is not a whole number ("7a", "1'--").
CardEntry parseCardEntry(const QString& typed);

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

    // Refuses a range longer than the fixed seller's quota (a range of two cards is not
    // compared). Throws common::UserError naming the seller.
    void checkRange(const CardEntry& entry, const QString& sellerName) const;
    // One written or cleared card. True when the seller is released: the window empties the
    // seller's code and name and unticks the box.
    bool countCard();
};

} // namespace sales::validation
