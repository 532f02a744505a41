#pragma once

// Cells of the sellers' and deliveries' grids, made the same way in both windows.

#include <QString>
#include <QTableWidgetItem>
#include <optional>

namespace sales::sellers {

// A read-only text cell, centred vertically.
inline QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// A count of cards, blank where there is none.
inline QString countText(const std::optional<int>& count)
{
    return count ? QString::number(*count) : QString();
}

} // namespace sales::sellers
