/*
 * Reads a pasted order back into fields. The text is split on any line break and stripped of star
 * marks. The card line is the first non-blank line, or the next one when that line carries the
 * first-line mark, and the four buyer lines must follow it in order. readOrderBlock reads only the
 * last non-blank line; the other helpers format card numbers and insert or remove a line.
 */
#include "sales/orders/orderreader.h"

#include "common/usererror.h"
#include "sales/orders/orderlabels.h"

#include <QRegularExpression>

namespace sales::orders {

namespace {

// Widths cut from each value, in UTF-16 units from just after the colon, before trimming.
constexpr int kCardWidth = 15;
constexpr int kTextWidth = 35;
constexpr int kPhoneWidth = 18;
constexpr int kBlockWidth = 20;
// A card number with more digits is no card of any table.
constexpr int kMaxCardDigits = 9;

common::UserError notAnOrder()
{
    return common::UserError(
        QStringLiteral("Os dados colados não estão no formato do pedido enviado pela página de vendas. "
                       "Selecione o pedido desde a sua primeira linha (%1), ou desde a linha %2, até a "
                       "linha %3, copie e clique novamente em Colar Dados.")
            .arg(orderFirstLine(), orderLabel(OrderField::Card), orderLabel(OrderField::Block)));
}

QString withoutStars(const QString& line)
{
    QString s = line;
    s.remove(QLatin1Char('*'));
    return s;
}

bool isBlank(const QString& line)
{
    return line.trimmed().isEmpty();
}

// The text after the line's first ":", cut to `width` and trimmed. A character that the cut
// would split in two (an emoji) is left out whole.
QString valueOf(const QString& line, int width)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    // Without a colon, indexOf gives -1 and the value starts at the line's start.
    QString value = line.mid(colon + 1, width);
    if (!value.isEmpty() && value.back().isHighSurrogate())
        value.chop(1);
    return value.trimmed();
}

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    // Only ASCII 0 to 9 count; other Unicode digits and signs fail.
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString digitsOf(const QString& s)
{
    QString d;
    for (const QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

} // namespace

QStringList orderLines(const QString& pasted)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    // Empty lines are kept, so indices match the pasted text's lines.
    return pasted.split(breaks);
}

namespace {

QStringList cleanLines(const QString& pasted)
{
    QStringList lines;
    for (const QString& l : orderLines(pasted))
        lines << withoutStars(l);
    return lines;
}

// The card line's index, whether or not it holds a card; -1 for a blank text.
int cardLineOf(const QStringList& lines)
{
    int first = 0;
    while (first < lines.size() && isBlank(lines.at(first)))
        ++first;
    if (first >= lines.size())
        return -1;
    // The mark is matched in any letter case; a text pasted from the card line has no such line.
    const bool fromTop = lines.at(first).contains(orderFirstLineMark(), Qt::CaseInsensitive);
    return first + (fromTop ? 1 : 0);
}

} // namespace

int orderCardLine(const QString& pasted)
{
    const QStringList lines = cleanLines(pasted);
    const int i = cardLineOf(lines);
    // -1 when the card line is missing or lacks "Cartela:", which is matched case-sensitively.
    return i >= 0 && i < lines.size() && lines.at(i).contains(orderLabel(OrderField::Card)) ? i : -1;
}

Order readOrder(const QString& pasted)
{
    const QStringList lines = cleanLines(pasted);
    const int cardLine = cardLineOf(lines);
    if (cardLine < 0)
        throw notAnOrder();
    // A text holding only the first line puts cardLine past the end; a line without a colon is no
    // order line.
    if (cardLine >= lines.size() || !lines.at(cardLine).contains(QLatin1Char(':')))
        throw notAnOrder();
    if (!lines.at(cardLine).contains(orderLabel(OrderField::Card)))
        throw common::UserError(
            QStringLiteral("Não foi possível Identificar um número de Cartela nesses Dados Informados!"));
    // The buyer's lines follow the card line in their order, each with its label, so that
    // no value lands in another's field.
    const OrderField fields[] = {OrderField::Name, OrderField::Address, OrderField::City, OrderField::Phone};
    for (int k = 0; k < 4; ++k) {
        const int i = cardLine + 1 + k;
        if (i >= lines.size() || !lines.at(i).contains(orderLabel(fields[k])))
            throw notAnOrder();
    }
    Order o;
    o.cardLine = cardLine;
    o.cardText = valueOf(lines.at(cardLine), kCardWidth);
    if (!allDigits(o.cardText))
        throw common::UserError(
            QStringLiteral("O pedido deve trazer uma única cartela, só com algarismos, na linha %1 "
                           "(veio [ %2 ]). Um pedido valida uma cartela por vez: corrija a linha ou cole o "
                           "pedido como foi recebido.")
                .arg(orderLabel(OrderField::Card), o.cardText));
    // More than nine digits gives -1 rather than a number; "0005" gives 5.
    o.card = o.cardText.size() > kMaxCardDigits ? -1 : o.cardText.toLongLong();
    o.name = valueOf(lines.at(cardLine + 1), kTextWidth);
    o.address = valueOf(lines.at(cardLine + 2), kTextWidth);
    o.city = valueOf(lines.at(cardLine + 3), kTextWidth);
    // Only the digits are kept: "(11) 98765-4321" gives "11987654321".
    o.phone = digitsOf(valueOf(lines.at(cardLine + 4), kPhoneWidth));
    return o;
}

OrderBlock readOrderBlock(const QString& pasted)
{
    const QStringList raw = orderLines(pasted);
    // Trailing blank lines are skipped so a final newline in the paste does not hide the block
    // line.
    int last = int(raw.size()) - 1;
    while (last >= 0 && isBlank(raw.at(last)))
        --last;
    const QString line = last >= 0 ? withoutStars(raw.at(last)) : QString();
    const QString example =
        orderLabel(OrderField::Block) + QStringLiteral(" 1") + orderBlockJoiner() + QStringLiteral("20");
    if (!line.contains(orderLabel(OrderField::Block)))
        throw common::UserError(
            QStringLiteral("Não foi possível ler o bloco de cartelas do pedido: a última linha colada deve "
                           "ser a linha %1 (por exemplo: %2).")
                .arg(orderLabel(OrderField::Block), example));
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    // Searched only after the colon; e.g. " 1 ao 20" gives "1" and "20".
    const qsizetype ao = line.indexOf(QStringLiteral("ao"), colon + 1);
    const QString first = ao < 0 ? QString() : line.mid(colon + 1, ao - colon - 1).trimmed();
    // The last number is taken from at most 21 characters after "ao".
    const QString lastText = ao < 0 ? QString() : line.mid(ao + 2, kBlockWidth + 1).trimmed();
    OrderBlock b;
    const bool ok = allDigits(first) && allDigits(lastText) && first.size() <= kMaxCardDigits &&
                    lastText.size() <= kMaxCardDigits;
    if (ok) {
        b.from = first.toLongLong();
        b.to = lastText.toLongLong();
    }
    // !ok short-circuits, so from and to are compared only when both were read.
    if (!ok || b.from > b.to)
        throw common::UserError(
            QStringLiteral("O bloco de cartelas do pedido [ %1 ] não é válido: informe dois números "
                           "inteiros, o primeiro menor ou igual ao segundo (por exemplo: %2).")
                .arg(valueOf(line, kBlockWidth + 10), example));
    return b;
}

QString blockCaption(const OrderBlock& block)
{
    return QStringLiteral("Bloco: %1%2%3").arg(block.from).arg(orderBlockJoiner()).arg(block.to);
}

QString orderCardNumber(qint64 card)
{
    // Pads to at least four digits: 5 gives "0005", 12345 stays "12345".
    return QStringLiteral("%1").arg(card, 4, 10, QLatin1Char('0'));
}

QString replacementCardLine(qint64 card)
{
    return orderLabel(OrderField::Card) + QLatin1Char(' ') + orderCardNumber(card);
}

QString withoutLine(const QString& text, int index)
{
    QStringList lines = orderLines(text);
    // An index outside the text removes nothing, though every line break comes back as "\n".
    if (index >= 0 && index < lines.size())
        lines.removeAt(index);
    return lines.join(QLatin1Char('\n'));
}

QString withLineAt(const QString& text, int index, const QString& line)
{
    // An empty text gives no lines rather than one empty line, so the inserted line stands alone.
    QStringList lines = text.isEmpty() ? QStringList() : orderLines(text);
    // The index is clamped, so -1 inserts at the top and a large index appends.
    lines.insert(qBound(0, index, int(lines.size())), line);
    return lines.join(QLatin1Char('\n'));
}

} // namespace sales::orders
