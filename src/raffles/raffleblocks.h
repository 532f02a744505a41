#pragma once

#include <QString>
#include <QStringList>

namespace raffles {

// A block of raffle numbers: 0..N−1. With two numbers a ticket, the block fits on H = N/2
// tickets, ticket k carrying k − 1 and its partner from the block's partner column.
struct Block
{
    int index = -1;        // position in the block lists
    QString text;          // the item of the block lists
    int size = 0;          // N
    int half = 0;          // H
    QString partnerColumn; // the bank column that holds the partners
    int digits = 0;        // numbers print zero-padded to this many digits

    int top() const { return size - 1; }
    bool isValid() const { return index >= 0; }
};

// The three blocks, in the order of the block lists.
const QList<Block>& blocks();
// The block of a list index; an invalid block for any other index.
Block blockAt(int index);
QStringList blockTexts();

// Ticket types: one number, or two numbers (a partner for every ticket).
enum class TicketType { OneNumber = 0, TwoNumbers = 1 };
inline const QString kOneNumber = QStringLiteral("1 Número");
inline const QString kTwoNumbers = QStringLiteral("2 Números");
TicketType ticketTypeOf(const QString& tipo);

// Tickets available in a block for a ticket type: N with one number, H with two.
int ticketsInBlock(const Block& block, TicketType type);

} // namespace raffles
