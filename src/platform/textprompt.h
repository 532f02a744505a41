#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace platform {

// The width a window needs for a window manager to draw its whole title: the title in the
// desktop's font, bold, beside the window's icon and its three buttons, with as much room
// again on the other side where the title is drawn in the middle. Narrower, the title is cut
// in its middle ("Retirar vali… o de cartela").
int widthForTitle(const QWidget& window, const QString& title);

// A one-line question with `value` as the answer proposed, in a box wide enough to show its
// whole title. Nothing when the box is cancelled.
std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& prompt,
                               const QString& value);

} // namespace platform
