#pragma once

#include <QString>

namespace sales::orders {

// The order a buyer sends from the sales page: its first line, then one line per field,
// each with its label, in this order. The page writes it and the validation window reads
// it back, both from these labels.
enum class OrderField { Card, Name, Address, City, Phone, Block };

inline constexpr int kOrderFieldCount = 6;

// "Desejo Comprar...", the first line the page writes.
QString orderFirstLine();
// The words that mark that first line when it is read back, in any letter case.
QString orderFirstLineMark();
// "Cartela:", "Nome:", "End.:", "Cidade:", "Fone:", "Bloco Cart:".
QString orderLabel(OrderField field);
// The label as the page writes it, between the messaging service's bold marks and
// blanks: " *Cartela:* ".
QString orderBoldLabel(OrderField field);
// What joins the first and the last card of the block: " ao ".
QString orderBlockJoiner();

// The order as the page's script builds it, lines joined by "\n": the first line, then
// each field after its bold label. `block` is "<first> ao <last>".
struct OrderValues
{
    QString card; // as the page shows it, "0005"
    QString name;
    QString address;
    QString cityState; // "CITY/UF"
    QString phone;     // as the page's mask shows it, "(11) 98765-4321"
    QString block;
};
QString orderText(const OrderValues& values);

} // namespace sales::orders
