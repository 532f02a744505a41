#include "platform/maskedlineedit.h"

#include <QMouseEvent>

namespace platform {

int MaskedLineEdit::firstEmptyPosition() const
{
    const QString mask = inputMask();
    const QString shown = displayText();
    const qsizetype semicolon = mask.lastIndexOf(QLatin1Char(';'));
    const QChar blank =
        semicolon >= 0 && semicolon + 1 < mask.size() ? mask.at(semicolon + 1) : QLatin1Char(' ');
    const qsizetype at = shown.indexOf(blank);
    return int(at >= 0 ? at : shown.size());
}

void MaskedLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || inputMask().isEmpty() || hasSelectedText())
        return;
    const int empty = firstEmptyPosition();
    if (cursorPosition() > empty)
        setCursorPosition(empty);
}

} // namespace platform
