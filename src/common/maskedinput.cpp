#include "common/maskedinput.h"

#include <QList>

namespace common {

namespace {

// The mask as positions: a place takes characters of its kind ('9' a digit ...), a separator
// stands as it is written.
struct MaskLayout
{
    QString chars;      // the place's kind, or the separator itself
    QList<bool> places; // whether each position is a place
    QChar blank;
    int size() const { return int(chars.size()); }
};

MaskLayout layoutOf(const QString& mask)
{
    static const QString kPlaceKinds = QStringLiteral("AaNnXx90DdHhBb#");
    MaskLayout layout;
    layout.blank = maskBlank(mask);
    const qsizetype semicolon = mask.lastIndexOf(QLatin1Char(';'));
    const QString body = semicolon >= 0 ? mask.left(semicolon) : mask;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!'))
            continue;
        if (c == QLatin1Char('\\') && i + 1 < body.size()) {
            layout.chars += body.at(++i);
            layout.places << false;
            continue;
        }
        layout.chars += c;
        layout.places << kPlaceKinds.contains(c);
    }
    return layout;
}

bool fits(QChar kind, QChar c)
{
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    switch (kind.unicode()) {
    case '9':
    case '0':
        return digit;
    case 'D':
    case 'd':
        return digit && c != QLatin1Char('0');
    case '#':
        return digit || c == QLatin1Char('+') || c == QLatin1Char('-');
    case 'H':
    case 'h':
        return digit || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
    case 'B':
    case 'b':
        return c == QLatin1Char('0') || c == QLatin1Char('1');
    case 'A':
    case 'a':
        return c.isLetter();
    case 'N':
    case 'n':
        return c.isLetterOrNumber();
    default:
        return c.isPrint() && !c.isSpace();
    }
}

// The box's text over every position of the mask, whatever `shown` lacks filled in.
QString fullShown(const MaskLayout& layout, const QString& shown)
{
    QString full;
    for (int p = 0; p < layout.size(); ++p) {
        if (!layout.places.at(p))
            full += layout.chars.at(p);
        else
            full += p < shown.size() ? shown.at(p) : layout.blank;
    }
    return full;
}

int pastSeparators(const MaskLayout& layout, int pos)
{
    while (pos < layout.size() && !layout.places.at(pos))
        ++pos;
    return pos;
}

// The group of places that `pos` stands in, closed there: when its places before `pos` are all
// typed, they are the group, moved to its end, the places they leave taking `fill` ("1_" closed
// after the 1 shows "01", and so does "16" typed over from its first place with "1" and the
// jump: what lay after the cursor is no part of what was typed).
void closeGroup(const MaskLayout& layout, QString& shown, int pos, QChar fill)
{
    int first = pos;
    while (first > 0 && layout.places.at(first - 1))
        --first;
    int end = pos;
    while (end < layout.size() && layout.places.at(end))
        ++end;
    if (pos <= first || pos >= end)
        return;
    for (int p = first; p < pos; ++p)
        if (shown.at(p) == layout.blank)
            return;
    const QString typed = shown.mid(first, pos - first);
    shown.replace(first, end - first, QString(end - pos, fill) + typed);
}

} // namespace

QChar maskBlank(const QString& mask)
{
    const qsizetype semicolon = mask.lastIndexOf(QLatin1Char(';'));
    return semicolon >= 0 && semicolon + 1 < mask.size() ? mask.at(semicolon + 1) : QLatin1Char(' ');
}

MaskedResult layText(const MaskedInput& input, const QString& text, const MaskedExtras& extras)
{
    const MaskLayout layout = layoutOf(input.mask);
    const int n = layout.size();
    MaskedResult result;
    result.shown = fullShown(layout, input.shown);
    for (int p = qMax(0, input.start); p < qMin(n, input.end); ++p)
        if (layout.places.at(p))
            result.shown[p] = layout.blank;
    QString separators;
    for (int p = 0; p < n; ++p)
        if (!layout.places.at(p))
            separators += layout.chars.at(p);
    int pos = qBound(0, input.start, n);
    for (const QChar c : text) {
        const int place = pastSeparators(layout, pos);
        if (place < n && fits(layout.chars.at(place), c)) {
            result.shown[place] = c;
            pos = place + 1;
            continue;
        }
        if (separators.contains(c) || extras.jumps.contains(c)) {
            // At a separator: on past it. Just past one: where the next group starts already.
            if (pos < n && !layout.places.at(pos)) {
                pos = place;
                continue;
            }
            if (pos > 0 && !layout.places.at(pos - 1))
                continue;
            // Within a group: on to the next separator, the same one for a separator of the
            // mask, leaving the group's other places as they are.
            int separator = pos;
            while (separator < n && (layout.places.at(separator) ||
                                     (separators.contains(c) && layout.chars.at(separator) != c)))
                ++separator;
            if (separator < n) {
                if (!extras.fill.isNull())
                    closeGroup(layout, result.shown, pos, extras.fill);
                pos = pastSeparators(layout, separator);
                continue;
            }
        }
        if (extras.passed.contains(c))
            continue;
        result.left += c;
    }
    result.cursor = pastSeparators(layout, pos);
    return result;
}

QString placesOf(const QString& mask, const QString& shown)
{
    const MaskLayout layout = layoutOf(mask);
    const QString full = fullShown(layout, shown);
    QString places;
    for (int p = 0; p < layout.size(); ++p)
        if (layout.places.at(p))
            places += full.at(p);
    return places;
}

MaskedResult withPlaces(const QString& mask, const QString& shown, int first, const QString& places)
{
    const MaskLayout layout = layoutOf(mask);
    MaskedResult result;
    result.shown = fullShown(layout, shown);
    result.cursor = -1;
    int index = 0;
    const int last = first + int(places.size());
    for (int p = 0; p < layout.size(); ++p) {
        if (!layout.places.at(p))
            continue;
        if (index >= first && index < last) {
            const QChar c = places.at(index - first);
            result.shown[p] = c;
            // The cursor after the last character written, at the first place when all are blank.
            if (c != layout.blank || result.cursor < 0)
                result.cursor = c != layout.blank ? p + 1 : p;
        }
        ++index;
    }
    result.cursor = pastSeparators(layout, qMax(0, result.cursor));
    return result;
}

QString emptyShown(const QString& mask)
{
    return fullShown(layoutOf(mask), QString());
}

MaskedResult refusedInput(const MaskedInput& input, const QString& words)
{
    const MaskLayout layout = layoutOf(input.mask);
    MaskedResult result;
    // A run of keys typed into the emptied box is named whole, as typed ("18/12/20267"): the box
    // shows only what found a place.
    const bool typedWhole = input.typed && !input.runBase.isNull() && input.runBase == emptyShown(input.mask);
    const QString named = !input.typed ? input.text.trimmed()
                          : typedWhole ? input.run + input.text
                                       : input.shown.left(input.start) + input.text;
    result.refusal = words.arg(named);
    result.shown = fullShown(layout, input.shown);
    result.cursor = qBound(0, input.start, layout.size());
    return result;
}

} // namespace common
