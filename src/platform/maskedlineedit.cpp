#include "platform/maskedlineedit.h"

#include "platform/messages.h"

#include <QAction>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace platform {

MaskedLineEdit::MaskedLineEdit(QWidget* parent) : QLineEdit(parent)
{
    // A user's edit says so before the text changes; any other change is the window filling
    // the box.
    connect(this, &QLineEdit::textEdited, this, [this] { m_userEdit = true; });
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_userEdit) {
            m_given = displayText();
            m_runGoesOn = false;
        } else if (!m_ruling)
            m_runGoesOn = false;
        m_userEdit = false;
    });
}

void MaskedLineEdit::setInsertRule(InsertRule rule)
{
    m_rule = std::move(rule);
}

int MaskedLineEdit::firstEmptyPosition() const
{
    const QString shown = displayText();
    const qsizetype at = shown.indexOf(common::maskBlank(inputMask()));
    return int(at >= 0 ? at : shown.size());
}

common::MaskedInput MaskedLineEdit::inputOf(const QString& text, int start, int end, bool typed)
{
    common::MaskedInput input;
    input.mask = inputMask();
    input.shown = displayText();
    input.given = m_given.isEmpty() ? common::emptyShown(input.mask) : m_given;
    input.start = start;
    input.end = end;
    input.text = text;
    input.typed = typed;
    // A key typed where the box holds what the window gave it, or nothing (once the selection
    // it types over is emptied), begins a run of keys; the next key goes on with it only from
    // where the last one left the cursor, nothing else done in between, even when the box
    // still holds nothing (the "+" of a country code goes in nowhere).
    if (typed) {
        common::MaskedInput emptied = input;
        emptied.text.clear();
        const QString cleared = common::layText(emptied, {}).shown;
        const bool goesOn = m_runGoesOn && start == end && start == m_runCursor;
        if (!goesOn && (cleared == input.given || cleared == common::emptyShown(input.mask))) {
            m_run.clear();
            m_runBase = cleared;
            m_runGoesOn = true;
        } else if (start != end || start != m_runCursor) {
            m_runGoesOn = false;
        }
        if (m_runGoesOn) {
            input.run = m_run;
            input.runBase = m_runBase;
        }
    }
    return input;
}

bool MaskedLineEdit::insertByRule(const QString& text, bool typed, bool later)
{
    if (!m_rule) {
        insert(text);
        return true;
    }
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : start;
    const common::MaskedResult result = m_rule(inputOf(text, start, end, typed));
    const bool goesOn = typed && m_runGoesOn && result.refusal.isEmpty();
    // A refused text leaves the box as the user last saw it, its cursor and selection too.
    if (result.refusal.isEmpty())
        showRuled(result.shown, result.cursor);
    if (goesOn) {
        m_run += text;
        m_runCursor = cursorPosition();
        m_runGoesOn = true;
    } else {
        m_runGoesOn = false;
    }
    if (result.refusal.isEmpty())
        return true;
    if (!later) {
        messages::error(result.refusal, messages::applicationCaption(), this);
        return false;
    }
    // A box opened within a drop would wait under the drag, which holds the mouse and keys.
    QTimer::singleShot(0, this, [box = QPointer<MaskedLineEdit>(this), refusal = result.refusal] {
        messages::error(refusal, messages::applicationCaption(), box.data());
    });
    return false;
}

void MaskedLineEdit::showRuled(const QString& shown, int cursor)
{
    if (shown != displayText()) {
        m_ruling = true;
        selectAll();
        insert(shown);
        m_ruling = false;
    }
    setCursorPosition(cursor);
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
            insertByRule(QGuiApplication::clipboard()->text(), false);
            event->accept();
            return;
        }
        // Text as the line edit itself takes it: printable, and not a Ctrl command (AltGr, which
        // some systems send as Ctrl+Alt, types text).
        const QString typed = event->text();
        const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
        const bool command = held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier);
        if (!typed.isEmpty() && typed.at(0).isPrint() && !command) {
            insertByRule(typed, true);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void MaskedLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // An input method's finished text, with nothing being composed, is typed text.
    if (m_rule && !isReadOnly() && !event->commitString().isEmpty() && event->preeditString().isEmpty() &&
        event->replacementLength() == 0) {
        insertByRule(event->commitString(), event->commitString().size() == 1);
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void MaskedLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the desktop's selection where the press put the cursor.
    if (m_rule && event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        insertByRule(QGuiApplication::clipboard()->text(QClipboard::Selection), false);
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
                [this] { insertByRule(QGuiApplication::clipboard()->text(), false); });
    }
    menu->popup(event->globalPos());
}

void MaskedLineEdit::dropEvent(QDropEvent* event)
{
    if (!m_rule || isReadOnly() || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    if (!insertByRule(event->mimeData()->text(), false, true)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

} // namespace platform
