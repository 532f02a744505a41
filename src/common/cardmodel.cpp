/*
 * Holds the five card models in one static list and answers lookups by count of numbers or by
 * ModeloB name, plus the arithmetic that maps columns to ball ranges and grid slots to columns.
 * Every lookup returns a pointer or reference into that list, which lives as long as the program.
 */
#include "common/cardmodel.h"

#include <stdexcept>

namespace common {

const QList<CardModel>& CardModel::all()
{
    // Each row gives numbers, balls, rows, suffix, displayName and perColumn in the order of the
    // struct's fields; only 75x24 has four numbers in its middle column.
    static const QList<CardModel> models = {
        {20, 75, 4, QString(), QStringLiteral("75x20"), {4, 4, 4, 4, 4}},
        {25, 75, 5, QStringLiteral("25"), QStringLiteral("75x25"), {5, 5, 5, 5, 5}},
        {24, 75, 5, QStringLiteral("24"), QStringLiteral("75x24"), {5, 5, 4, 5, 5}},
        {15, 75, 3, QStringLiteral("15"), QStringLiteral("75x15"), {3, 3, 3, 3, 3}},
        {10, 60, 2, QStringLiteral("10"), QStringLiteral("60x10"), {2, 2, 2, 2, 2}},
    };
    return models;
}

const CardModel* CardModel::find(int numbers)
{
    for (const auto& m : all()) {
        if (m.numbers == numbers)
            return &m;
    }
    return nullptr;
}

const CardModel* CardModel::fromModeloB(const QString& modeloB)
{
    if (modeloB.trimmed().isEmpty())
        return find(20);
    for (const auto& m : all()) {
        if (m.displayName == modeloB)
            return &m;
    }
    return nullptr;
}

const CardModel& CardModel::byNumbers(int numbers)
{
    if (const CardModel* m = find(numbers))
        return *m;
    throw std::invalid_argument("unknown card model");
}

ColumnRange CardModel::columnRange(int column) const
{
    // Each column spans a fifth of the balls: with 75 balls the width is 15 and column 3 holds 31
    // to 45.
    const int width = balls / 5;
    return {(column - 1) * width + 1, column * width};
}

int CardModel::firstSlotOfColumn(int column) const
{
    int slot = 1;
    for (int c = 1; c < column; ++c)
        slot += perColumn.at(c - 1);
    return slot;
}

int CardModel::columnOfSlot(int slot) const
{
    int last = 0;
    for (int c = 1; c <= 5; ++c) {
        last += perColumn.at(c - 1);
        if (slot <= last)
            return c;
    }
    // A slot past the model's last one belongs to no column and gives 0.
    return 0;
}

QString CardModel::slotField(int slot, int chance)
{
    QString name = QStringLiteral("A") + QString::number(slot);
    if (chance > 1)
        name += QStringLiteral("C") + QString::number(chance);
    return name;
}

} // namespace common
