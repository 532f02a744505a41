/*
 * Keeps the fixed table of number blocks and the lookups over it: by list index, as list texts,
 * and how many tickets a block yields for each ticket type.
 */
#include "raffles/raffleblocks.h"

namespace raffles {

const QList<Block>& blocks()
{
    static const QList<Block> list = {
        {0, QStringLiteral("DE 0 À 999"), 1000, 500, QStringLiteral("Num999"), 3},
        {1, QStringLiteral("DE 0 À 9.999"), 10000, 5000, QStringLiteral("Num9999"), 4},
        {2, QStringLiteral("DE 0 À 99.999"), 100000, 50000, QStringLiteral("Num99999"), 5},
    };
    return list;
}

Block blockAt(int index)
{
    if (index < 0 || index >= blocks().size())
        return {};
    return blocks().at(index);
}

QStringList blockTexts()
{
    QStringList texts;
    for (const Block& b : blocks())
        texts << b.text;
    return texts;
}

TicketType ticketTypeOf(const QString& tipo)
{
    // Spaces around the text are ignored; any other text, the empty text included, counts as one
    // number.
    return tipo.trimmed() == kTwoNumbers ? TicketType::TwoNumbers : TicketType::OneNumber;
}

int ticketsInBlock(const Block& block, TicketType type)
{
    return type == TicketType::TwoNumbers ? block.half : block.size;
}

} // namespace raffles
