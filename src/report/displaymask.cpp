#include "report/displaymask.h"

#include <cmath>

namespace report {

namespace {

bool isDigitMark(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

} // namespace

QString formatMasked(double value, const QString& mask, const QLocale& locale)
{
    int first = -1;
    int last = -1;
    for (int i = 0; i < mask.size(); ++i) {
        if (isDigitMark(mask.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return mask;
    // A point or comma right after the last digit mark belongs to the pattern only when
    // digits follow it, which they do not: it stays in the suffix.
    const QString prefix = mask.left(first);
    const QString suffix = mask.mid(last + 1);
    const QString pattern = mask.mid(first, last - first + 1);

    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? pattern : pattern.left(point);
    const QString fraction = point < 0 ? QString() : pattern.mid(point + 1);
    const bool grouped = whole.contains(QLatin1Char(','));
    const int minWhole = int(whole.count(QLatin1Char('0')));
    const int maxDecimals = int(fraction.count(QLatin1Char('0')) + fraction.count(QLatin1Char('#')));
    // Decimals that always print: the zeros up to the first '#'.
    int minDecimals = 0;
    for (QChar c : fraction) {
        if (c == QLatin1Char('0'))
            ++minDecimals;
        else if (c == QLatin1Char('#'))
            break;
    }

    const double scale = std::pow(10.0, maxDecimals);
    const double rounded = std::round(std::abs(value) * scale) / scale;
    const bool negative = value < 0 && rounded > 0;

    QLocale numbers = locale;
    numbers.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    QString digits = numbers.toString(rounded, 'f', maxDecimals);
    // Optional decimals that carry no value are dropped, and the point with them.
    const QString decimalPoint = locale.decimalPoint();
    if (maxDecimals > minDecimals) {
        int keep = maxDecimals;
        while (keep > minDecimals && digits.endsWith(locale.zeroDigit())) {
            digits.chop(1);
            --keep;
        }
        if (keep == 0 && digits.endsWith(decimalPoint))
            digits.chop(decimalPoint.size());
    }
    // Whole digits: at least `minWhole` ("0.00" prints 0,50; "#.##" prints ,5).
    qsizetype wholeEnd = maxDecimals > 0 ? digits.indexOf(decimalPoint) : -1;
    if (wholeEnd < 0)
        wholeEnd = digits.size();
    QString wholeDigits = digits.left(wholeEnd);
    const QString rest = digits.mid(wholeEnd);
    if (minWhole == 0 && wholeDigits == locale.zeroDigit())
        wholeDigits.clear();
    while (wholeDigits.size() < minWhole)
        wholeDigits.prepend(locale.zeroDigit());
    return (negative ? locale.negativeSign() : QString()) + prefix + wholeDigits + rest + suffix;
}

} // namespace report
