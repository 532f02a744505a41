#include "platform/maskedlineedit.h"

#include <QAction>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace platform {

void MaskedLineEdit::setInsertRule(InsertRule rule)
{
    m_rule = std::move(rule);
}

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

void MaskedLineEdit::insertByRule(const QString& text)
{
    const int at = hasSelectedText() ? selectionStart() : cursorPosition();
    const QString allowed = m_rule(text, at);
    if (allowed.isEmpty() && !hasSelectedText())
        return;
    insert(allowed);
}

void MaskedLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A Tab into a masked box puts the cursor on the mask's first place, filled or not, where
    // the digits typed next would write over the area code or the day.
    if (inputMask().isEmpty() || hasSelectedText())
        return;
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        setCursorPosition(firstEmptyPosition());
        break;
    default:
        break;
    }
}

void MaskedLineEdit::keyPressEvent(QKeyEvent* event)
{
    // End takes the cursor past the blanks, where nothing typed goes in.
    if (!inputMask().isEmpty() && (event->matches(QKeySequence::MoveToEndOfLine) ||
                                   event->matches(QKeySequence::MoveToEndOfDocument))) {
        deselect();
        setCursorPosition(firstEmptyPosition());
        event->accept();
        return;
    }
    if (m_rule && !isReadOnly()) {
        if (event->matches(QKeySequence::Paste)) {
            insertByRule(QGuiApplication::clipboard()->text());
            event->accept();
            return;
        }
        const QString typed = event->text();
        const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (!typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & commands)) {
            const int at = hasSelectedText() ? selectionStart() : cursorPosition();
            if (m_rule(typed, at) != typed) {
                insertByRule(typed);
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void MaskedLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the desktop's selection where the press put the cursor.
    if (m_rule && event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        insertByRule(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || inputMask().isEmpty() || hasSelectedText())
        return;
    const int empty = firstEmptyPosition();
    if (cursorPosition() > empty)
        setCursorPosition(empty);
}

void MaskedLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_rule) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's paste (named as the line edit names it, its shortcut after a tab) goes
    // through the rule as the keyboard's does.
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) != QLineEdit::tr("&Paste"))
            continue;
        action->disconnect(this);
        connect(action, &QAction::triggered, this,
                [this] { insertByRule(QGuiApplication::clipboard()->text()); });
    }
    menu->popup(event->globalPos());
}

void MaskedLineEdit::dropEvent(QDropEvent* event)
{
    if (!m_rule || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    const int at = cursorPositionAt(event->position().toPoint());
    QMimeData allowed;
    allowed.setText(m_rule(event->mimeData()->text(), at));
    QDropEvent ruled(event->position(), event->possibleActions(), &allowed, event->buttons(),
                     event->modifiers(), event->type());
    ruled.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&ruled);
    event->setDropAction(ruled.dropAction());
    event->setAccepted(ruled.isAccepted());
}

} // namespace platform
