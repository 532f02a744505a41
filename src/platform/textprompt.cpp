#include "platform/textprompt.h"

#include "platform/termination.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>

namespace platform {

int widthForTitle(const QWidget& window, const QString& title)
{
    // The window manager draws the title in the desktop's font, which the application's
    // follows, not in a font the window sets for its contents (often a smaller one).
    QFont bold = QApplication::font(&window);
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The icon and three buttons, a title line's height each, and the same room again.
    return metrics.horizontalAdvance(title) + 8 * metrics.height();
}

std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& prompt,
                               const QString& value)
{
    // On the heap behind a guard, as Qt's own getText keeps its box: a parent freed while the
    // box waits (the session's end closing its window) frees the box with it, and the stack
    // then holds no box to free twice.
    const QPointer<QInputDialog> box = new QInputDialog(parent);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setInputMode(QInputDialog::TextInput);
    box->setWindowTitle(caption);
    box->setLabelText(prompt);
    box->setTextValue(value);
    // The box's layout sets its least width from what it holds: the answer's field is made
    // as wide as the title needs, less the box's margins.
    box->ensurePolished();
    box->sizeHint(); // the box lays its field out
    if (auto* field = box->findChild<QLineEdit*>()) {
        const QMargins margins = box->layout() ? box->layout()->contentsMargins() : QMargins();
        field->setMinimumWidth(widthForTitle(*box, caption) - margins.left() - margins.right());
    }
    const bool shownBeforeTheEnd = !terminationRequested();
    const int answer = box->exec();
    const bool freed = !box;
    const QString text = freed ? QString() : box->textValue();
    delete box.data();
    if (shownBeforeTheEnd)
        stopHandlerIfTheEndClosedItsBox();
    if (freed || answer != QDialog::Accepted)
        return std::nullopt;
    return text;
}

} // namespace platform
