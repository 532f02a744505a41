#include "platform/listrows.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

namespace platform {

void fitListRowsToText(QComboBox* list)
{
    const QFontMetrics metrics(list->view()->font());
    // How far the ink of the tallest text reaches past the font's line, above or below.
    int overflow = 0;
    for (int i = 0; i < list->count(); ++i) {
        const QRect ink = metrics.boundingRect(list->itemText(i));
        overflow = std::max({overflow, -ink.top() - metrics.ascent(), ink.bottom() + 1 - metrics.descent()});
    }
    // A pixel above and below the ink besides, where the current row's frame is drawn.
    const int height = metrics.height() + 2 * overflow + 2;
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int i = 0; i < list->count(); ++i)
        list->setItemData(i, QSize(metrics.horizontalAdvance(list->itemText(i)) + 2 * margin, height),
                          Qt::SizeHintRole);
}

} // namespace platform
