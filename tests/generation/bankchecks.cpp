#include "bankchecks.h"

#include "bankfixture.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace fixture::bankchecks {

namespace {

QString field(int slot, int chance)
{
    return common::CardModel::slotField(slot, chance);
}

QString fieldList(int first, int last, int chance)
{
    QStringList f;
    for (int s = first; s <= last; ++s)
        f << field(s, chance);
    return f.join(QLatin1Char(','));
}

using SlotRange = QPair<int, int>;

// The slot table's columns, each the ranges of its slots in grid order.
QList<QList<SlotRange>> slotColumns(const QString& slotTable)
{
    QList<QList<SlotRange>> columns;
    for (const QString& column : slotTable.split(QStringLiteral(" / "))) {
        QList<SlotRange> ranges;
        for (const QString& range : column.split(QLatin1Char(' ')))
            ranges.append({range.section(QLatin1Char('-'), 0, 0).toInt(),
                           range.section(QLatin1Char('-'), 1, 1).toInt()});
        columns.append(ranges);
    }
    return columns;
}

} // namespace

qint64 badGrids(const QString& file, const common::CardModel& model, const QString& table, int chance,
                qint64 holders)
{
    // Each field within the range of its column, the lowest to the highest number of the
    // column's slots in the written-out slot table, and above the field before it.
    QStringList bad;
    int slot = 0;
    for (const QList<SlotRange>& column : slotColumns(slotTable(model.numbers))) {
        int low = 1000, high = 0;
        for (const SlotRange& r : column) {
            low = qMin(low, r.first);
            high = qMax(high, r.second);
        }
        for (qsizetype i = 0; i < column.size(); ++i) {
            ++slot;
            bad << QStringLiteral("%1 IS NULL OR %1<%2 OR %1>%3").arg(field(slot, chance)).arg(low).arg(high);
            if (slot > 1)
                bad << QStringLiteral("%1>=%2").arg(field(slot - 1, chance), field(slot, chance));
        }
    }
    if (slot != model.numbers)
        return -1;
    // A card up to `holders` without the grid fails the range of its first field.
    return sqlNumber(file, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (Cartela<=%2 OR %3>0) AND (%4)")
                               .arg(table)
                               .arg(holders)
                               .arg(field(1, chance), bad.join(QStringLiteral(" OR "))));
}

qint64 sharedBlocks(const QString& file, const QString& table, int first, int last, int chance)
{
    return sqlNumber(file, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %2>0 GROUP BY %3 "
                                          "HAVING COUNT(*)>1)")
                               .arg(table, field(1, chance), fieldList(first, last, chance)));
}

qint64 equalGrids(const QString& file, const common::CardModel& model, const QString& table, int c1, int c2)
{
    // The first fields are compared as expressions: the table's index on the first field of
    // chances 2 and 3 holds only a few values, and a join through it reads a large part of
    // the bank for every card. SQLite then joins through an index it makes on the others.
    QStringList on;
    for (int s = 1; s <= model.numbers; ++s)
        on << (s == 1 ? QStringLiteral("+a.%1=+b.%2") : QStringLiteral("a.%1=b.%2"))
                  .arg(field(s, c1), field(s, c2));
    return sqlNumber(
        file, QStringLiteral("SELECT COUNT(*) FROM %1 a JOIN %1 b ON %2").arg(table, on.join(" AND ")));
}

bool numberedWithoutGaps(const QString& file, const QString& table)
{
    return sqlNumber(file,
                     QStringLiteral("SELECT MIN(Cartela)=1 AND COUNT(DISTINCT Cartela)=COUNT(*) AND "
                                    "COUNT(*)=MAX(Cartela) AND SUM(Cod_barra<>printf('%06d',Cartela))=0 "
                                    "FROM %1")
                         .arg(table)) == 1 ||
           sqlNumber(file, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)) == 0;
}

QString slotTable(int modelNumbers)
{
    switch (modelNumbers) {
    case 20:
        return QStringLiteral("1-10 1-10 6-15 6-15 / 16-25 16-25 21-30 21-30 / 31-40 31-40 36-45 36-45 / "
                              "46-55 46-55 51-60 51-60 / 61-70 61-70 66-75 66-75");
    case 25:
        return QStringLiteral("1-8 1-8 6-15 6-15 6-15 / 16-22 16-22 21-30 21-30 21-30 / 31-38 31-38 36-45 "
                              "36-45 36-45 / 46-52 46-52 51-60 51-60 51-60 / 61-67 61-67 66-75 66-75 66-75");
    case 24:
        return QStringLiteral("1-8 1-8 6-15 6-15 6-15 / 16-22 16-22 21-30 21-30 21-30 / 31-37 31-37 36-45 "
                              "36-45 / 46-52 46-52 51-60 51-60 51-60 / 61-67 61-67 66-75 66-75 66-75");
    case 15:
        return QStringLiteral("1-9 1-12 6-15 / 16-24 16-27 21-30 / 31-39 31-42 36-45 / 46-54 46-57 51-60 / "
                              "61-69 61-72 66-75");
    case 10:
        return QStringLiteral("1-9 1-12 / 13-20 13-24 / 25-33 25-36 / 37-45 37-48 / 49-57 49-60");
    default:
        return QString();
    }
}

QString offTheSlotTable(const generation::Grid& grid, const common::CardModel& model,
                        const QString& slotTable)
{
    const QList<QList<SlotRange>> columns = slotColumns(slotTable);
    if (columns.size() != 5)
        return QStringLiteral("%1 columns").arg(columns.size());
    // The grid holds each column's numbers in turn, as many as the table has slots there.
    int first = 0;
    for (int c = 1; c <= 5; ++c) {
        const QList<SlotRange>& ranges = columns.at(c - 1);
        if (int(ranges.size()) != model.perColumn[c - 1])
            return QStringLiteral("column %1 has %2 slots").arg(c).arg(ranges.size());
        QList<int> order;
        for (int i = 0; i < ranges.size(); ++i)
            order << i;
        bool fits = false;
        do {
            fits = true;
            for (int i = 0; i < order.size() && fits; ++i) {
                const int x = grid[first + i];
                fits = x >= ranges[order[i]].first && x <= ranges[order[i]].second;
            }
        } while (!fits && std::next_permutation(order.begin(), order.end()));
        if (!fits)
            return QStringLiteral("column %1").arg(c);
        first += int(ranges.size());
    }
    return QString();
}

SlotCheck gridsOffTheSlotTable(const QString& file, const common::CardModel& model, const QString& table,
                               int chance)
{
    SlotCheck check;
    const QString slotRanges = slotTable(model.numbers);
    const QStringList rows =
        sqlRows(file, QStringLiteral("SELECT Cartela,%1 FROM %2 WHERE %3>0")
                          .arg(fieldList(1, model.numbers, chance), table, field(1, chance)));
    for (const QString& row : rows) {
        const QStringList values = row.split(QLatin1Char('|'));
        generation::Grid g;
        g.size = model.numbers;
        for (int s = 0; s < model.numbers; ++s)
            g.n[std::size_t(s)] = values.value(s + 1).toInt();
        ++check.grids;
        const QString off = offTheSlotTable(g, model, slotRanges);
        if (!off.isEmpty() && check.misfits++ == 0)
            check.first = QStringLiteral("card %1, %2").arg(values.value(0), off);
    }
    return check;
}

qint64 codedCards(const QString& file, const QString& table)
{
    return sqlNumber(file, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QRV<>''").arg(table));
}

qint64 distinctCodes(const QString& file, const QString& table)
{
    return sqlNumber(file, QStringLiteral("SELECT COUNT(DISTINCT QRV) FROM %1 WHERE QRV<>''").arg(table));
}

qint64 malformedCodes(const QString& file, const QString& table)
{
    return sqlNumber(file,
                     QStringLiteral("SELECT COUNT(*) FROM %1 WHERE QRV NOT LIKE 'CS/%' OR length(QRV)>13 "
                                    "OR length(QRV)<9")
                         .arg(table));
}

qint64 codesWithWrongEnd(const QString& file, const QString& table)
{
    return sqlNumber(file, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Cartela>=100 AND "
                                          "substr(QRV,-2)<>substr(Cartela,-2)")
                               .arg(table));
}

QRegularExpression codePattern(int card, int rDigits)
{
    // R, a random number above 0 of one or two digits; F, the card number's first two digits;
    // L, one of the eighteen letters or none; S, three digits; E, the card number's last two
    // digits, or for a card below 100 a random number above 0 followed by the second digit.
    const QString n = QString::number(card);
    const QString anyR = QStringLiteral("[1-9][0-9]?");
    const QString r = rDigits == 1   ? QStringLiteral("[1-9]")
                      : rDigits == 2 ? QStringLiteral("[1-9][0-9]")
                                     : anyR;
    const QString letter = QStringLiteral("[KTMRBXHPWDFZJNVGLY]");
    const QString head =
        QStringLiteral("^CS/(?<R>%1)(?<F>%2)(?<L>%3?)(?<S>[0-9]{3})").arg(r, n.left(2), letter);
    if (n.size() > 2)
        return QRegularExpression(head + QStringLiteral("(?<E>%1)$").arg(n.right(2)));
    if (n.size() == 1)
        return QRegularExpression(head + QStringLiteral("(?<E>%1)$").arg(anyR));
    // A card from 10 to 99 has codes of up to 14 characters, stored cut to 13: the one of
    // 14 has every piece at its longest (a head of 11 characters) and loses the card's
    // second digit.
    return QRegularExpression(head + QStringLiteral("(?<E>%1%2|(?<=^.{11})[1-9][0-9])$").arg(anyR, n.mid(1)));
}

QList<int> valueSlots(int modelNumbers)
{
    switch (modelNumbers) {
    case 20:
        return {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    case 25:
        return {1, 6, 11, 16, 21, 3, 8, 13, 18, 23, 5, 10, 15, 20, 25};
    case 24:
        return {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 2, 12, 24};
    case 15:
        return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    case 10:
        return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    default:
        return {};
    }
}

QString valueOff(int value, int r, const QList<int>& numbers, const common::CardModel& model)
{
    int sum = 0;
    for (int x : numbers)
        sum += x;
    if (numbers.size() < 15) {
        // The missing numbers are drawn for each code from 0 to the model's highest ball.
        const int most = sum + (15 - int(numbers.size())) * model.balls;
        if (value >= sum && value <= most)
            return QString();
        return QStringLiteral("value %1, its numbers give %2 to %3").arg(value).arg(sum).arg(most);
    }
    // A sum of four digits is folded back to three: 977 - R - the first, eighth and
    // fifteenth of the summed numbers.
    const int want = sum < 1000 ? sum : 977 - r - numbers.at(0) - numbers.at(7) - numbers.at(14);
    if (value == want)
        return QString();
    return QStringLiteral("value %1, its numbers give %2").arg(value).arg(want);
}

QStringList codesOffTheirPieces(const QString& file, const common::CardModel& model, const QString& table,
                                int* read)
{
    const QList<int> valueFields = valueSlots(model.numbers);
    QStringList fields;
    for (int s : valueFields)
        fields << field(s, 1);
    const QStringList rows = sqlRows(file, QStringLiteral("SELECT Cartela, QRV, %1 FROM %2 WHERE QRV<>''")
                                               .arg(fields.join(QLatin1Char(',')), table));
    if (read)
        *read = int(rows.size());
    // Cards of three or more digits share their patterns with every card of the same first
    // and last two digits.
    QHash<QString, QRegularExpression> patterns;
    auto pattern = [&](int card, int rDigits) -> const QRegularExpression& {
        const QString n = QString::number(card);
        const QString key = n.size() > 2
                                ? n.left(2) + QLatin1Char('.') + n.right(2) + QString::number(rDigits)
                                : n + QString::number(rDigits);
        auto it = patterns.find(key);
        if (it == patterns.end())
            it = patterns.insert(key, codePattern(card, rDigits));
        return *it;
    };
    QStringList off;
    for (const QString& row : rows) {
        const QStringList values = row.split(QLatin1Char('|'));
        const int card = values.value(0).toInt();
        const QString code = values.value(1);
        QList<int> numbers;
        for (qsizetype i = 2; i < values.size(); ++i)
            numbers << values.at(i).toInt();
        // R has one or two digits: the code is right when one reading of it holds every
        // piece, its value S from this card's own numbers.
        QString why = QStringLiteral("not of its form");
        for (int rDigits : {1, 2}) {
            const QRegularExpressionMatch m = pattern(card, rDigits).match(code);
            if (!m.hasMatch())
                continue;
            why = valueOff(m.captured(u"S").toInt(), m.captured(u"R").toInt(), numbers, model);
            if (why.isEmpty())
                break;
        }
        if (!why.isEmpty())
            off << QStringLiteral("card %1: %2 (%3)").arg(card).arg(code, why);
    }
    return off;
}

} // namespace fixture::bankchecks
