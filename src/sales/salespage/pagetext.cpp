/*
 * Escapes text for the sales page and shapes its prize text, rules and number tables.
 * fitsWindows1252 decides which characters pass through as themselves. htmlText and scriptString
 * escape everything else, each for its own context. The remaining functions build strings and rows
 * that SalesPageWriter places in each card.
 */
#include "sales/salespage/pagetext.h"

namespace sales {

namespace {

// The characters windows-1252 places in 0x80..0x9F.
constexpr char16_t kWindowsExtras[] = {u'€', u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰',
                                       u'Š', u'‹', u'Œ', u'Ž', u'‘', u'’', u'“', u'”', u'•',
                                       u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', u'ž', u'Ÿ'};

QString hex4(uint unit)
{
    return QStringLiteral("\\u%1").arg(unit, 4, 16, QLatin1Char('0'));
}

} // namespace

bool fitsWindows1252(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII and 0xA0 to 0xFF map to themselves. Anything else, including U+0080 to U+009F, fits
    // only through the table of extras.
    if (u < 0x80)
        return true;
    if (u >= 0xA0 && u <= 0xFF)
        return true;
    for (char16_t extra : kWindowsExtras) {
        if (extra == u)
            return true;
    }
    return false;
}

QString htmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'&':
            out += QLatin1String("&amp;");
            continue;
        case u'<':
            out += QLatin1String("&lt;");
            continue;
        case u'>':
            out += QLatin1String("&gt;");
            continue;
        case u'"':
            out += QLatin1String("&quot;");
            continue;
        case u'\'':
            out += QLatin1String("&#39;");
            continue;
        default:
            break;
        }
        // A surrogate pair becomes one reference to its full code point, so U+1F600 gives
        // "&#128512;". An unpaired surrogate falls to the numeric-reference branch with its own
        // unit value.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            out += QLatin1Char(' ');
        } else if (!fitsWindows1252(c) || c.isSurrogate()) {
            // For example, U+0101 becomes "&#257;".
            out += QStringLiteral("&#%1;").arg(c.unicode());
        } else {
            out += c;
        }
    }
    return out;
}

QString scriptString(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            continue;
        case u'\n':
            out += QLatin1String("\\n");
            continue;
        case u'\r':
            out += QLatin1String("\\r");
            continue;
        case u'\t':
            out += QLatin1String("\\t");
            continue;
        case u'"':
        case u'\'':
        case u'<':
        case u'>':
        case u'&':
            out += hex4(c.unicode());
            continue;
        default:
            break;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0x2028 || c.unicode() == 0x2029 ||
            !fitsWindows1252(c))
            out += hex4(c.unicode());
        else
            out += c;
    }
    return out;
}

QString rulesText(const QStringList& lines)
{
    QString text;
    bool started = false;
    for (const QString& line : lines) {
        // Only blank lines before the first non-blank one are dropped. Later blank lines stay, so
        // {"", "A", "", "B"} gives "A\n\nB\n", and an all-blank list gives empty text.
        if (!started && line.trimmed().isEmpty())
            continue;
        started = true;
        text += line + QLatin1Char('\n');
    }
    return text;
}

QString cardPrizeText(const common::CardModel& model, const QString& prizeList, const QString& rules)
{
    // For this model the rules follow after a single break even when they are empty.
    if (model.numbers == 20)
        return prizeList + QLatin1Char('\n') + rules;
    QString text = prizeList + QStringLiteral("\n\n");
    if (!rules.trimmed().isEmpty())
        text += QStringLiteral("Mais informações: \n\n") + rules;
    return text;
}

QString prizeListLines(const QStringList& prizeNames, int count)
{
    QString text;
    // At most fifteen prizes are listed, whatever count says.
    const int last = qMin(count, 15);
    for (int i = 0; i < last && i < prizeNames.size(); ++i) {
        // A blank name is skipped but keeps its place in the numbering. {"TV", "", "Bike"} with
        // count 3 gives "1.Prêmio: TV\n3.Prêmio: Bike\n".
        if (prizeNames.at(i).trimmed().isEmpty())
            continue;
        text += QString::number(i + 1) + QStringLiteral(".Prêmio: ") + prizeNames.at(i) + QLatin1Char('\n');
    }
    return text;
}

QString pageCardNumber(int cartela)
{
    // The width is a minimum: 5 gives "0005" and 12345 stays "12345".
    return QStringLiteral("%1").arg(cartela, 4, 10, QLatin1Char('0'));
}

QList<QList<int>> numberRows(const common::CardModel& model, const QList<int>& numbers)
{
    const int rows = model.rows;
    QList<QList<int>> table(rows);
    // A slot outside numbers reads as 0, the same value the free centre gets.
    auto at = [&](int slot) { return slot >= 1 && slot <= numbers.size() ? numbers.at(slot - 1) : 0; };
    for (int column = 1; column <= 5; ++column) {
        // Cells are filled column by column. Each of the five columns adds exactly one cell to
        // every row, so the k-th cell of a row always belongs to column k.
        const int first = model.firstSlotOfColumn(column);
        const int count = model.perColumn.value(column - 1);
        int slot = first;
        for (int row = 0; row < rows; ++row) {
            // The 75x24 card's third column has four numbers around the free centre.
            if (count < rows && row == rows / 2) {
                table[row].append(0);
                continue;
            }
            table[row].append(at(slot++));
        }
    }
    return table;
}

int numbersTableHeight(const common::CardModel& model)
{
    // Any count not listed takes the tallest height, 176.
    switch (model.numbers) {
    case 15:
        return 100;
    case 10:
        return 80;
    default:
        return 176;
    }
}

} // namespace sales
