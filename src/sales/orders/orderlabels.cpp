/*
 * Holds the fixed texts of a buyer's order and builds the whole order from them, so writer and
 * reader share one set of labels.
 */
#include "sales/orders/orderlabels.h"

namespace sales::orders {

QString orderFirstLine()
{
    return QStringLiteral("Desejo Comprar...");
}

QString orderFirstLineMark()
{
    return QStringLiteral("desejo comprar");
}

QString orderLabel(OrderField field)
{
    switch (field) {
    case OrderField::Card:
        return QStringLiteral("Cartela:");
    case OrderField::Name:
        return QStringLiteral("Nome:");
    case OrderField::Address:
        return QStringLiteral("End.:");
    case OrderField::City:
        return QStringLiteral("Cidade:");
    case OrderField::Phone:
        return QStringLiteral("Fone:");
    case OrderField::Block:
        return QStringLiteral("Bloco Cart:");
    }
    return {};
}

QString orderBoldLabel(OrderField field)
{
    // Wraps the label in star marks and blanks, e.g. Card gives " *Cartela:* ".
    return QStringLiteral(" *%1* ").arg(orderLabel(field));
}

QString orderBlockJoiner()
{
    return QStringLiteral(" ao ");
}

QString orderText(const OrderValues& v)
{
    const QChar nl(QLatin1Char('\n'));
    // Six field lines after the first line, block last, with no trailing newline; an empty value
    // leaves its bold label alone on the line.
    return orderFirstLine() + nl + orderBoldLabel(OrderField::Card) + v.card + nl +
           orderBoldLabel(OrderField::Name) + v.name + nl + orderBoldLabel(OrderField::Address) + v.address +
           nl + orderBoldLabel(OrderField::City) + v.cityState + nl + orderBoldLabel(OrderField::Phone) +
           v.phone + nl + orderBoldLabel(OrderField::Block) + v.block;
}

} // namespace sales::orders
