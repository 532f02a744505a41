#include "platform/messages.h"

#include "common/usererror.h"
#include "platform/termination.h"
#include "platform/textprompt.h"
#include "platform/workwrites.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QSpacerItem>
#include <QStyle>
#include <QTextEdit>

namespace platform::messages {

namespace {
Sink g_sink;
int g_openBoxes = 0;

// Counts a box as open from the moment it is shown until it is answered.
struct OpenBox
{
    OpenBox() { ++g_openBoxes; }
    ~OpenBox() { --g_openBoxes; }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
};

// A box raised while the user types (the refusal of the key just typed, of an Enter that
// closes a field, a box a timer raises while keys go into a field) would be answered by the
// keys typed after it, before the user has read it: a space or a letter clicks its button,
// and the keys after that go into the field behind it. So the keys are watched: a key typed
// while a field that takes text has the focus makes the user one who types, until a click of
// the mouse. A box raised while the user types takes from the keyboard only what answers it
// on purpose (Enter, Escape, a move between its buttons, a key held with Ctrl or Alt); the
// text keys of the run, the space among them, go nowhere: neither to its buttons nor, since
// the box stays up, to the field behind it. Other boxes keep every key on their buttons.
class TypingWatch : public QObject
{
public:
    bool typing() const { return m_typing; }
    void guard(QWidget* box) { m_guarded.append(box); }
    void release(QWidget* box) { m_guarded.removeAll(box); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (isGuarded(watched) && isTextKey(*static_cast<const QKeyEvent*>(event)))
                return true;
            if (event->type() == QEvent::KeyPress)
                m_typing = takesText(QApplication::focusWidget());
            break;
        case QEvent::InputMethod:
            if (isGuarded(watched) && !static_cast<const QInputMethodEvent*>(event)->commitString().isEmpty())
                return true;
            m_typing = takesText(QApplication::focusWidget());
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TabletPress:
        case QEvent::TouchBegin:
            m_typing = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A key that types text: what a run of typing holds, a space included, with no Ctrl, Alt
    // or Meta held (Enter, Escape and Tab type no printable text).
    static bool isTextKey(const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers held = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        return held == Qt::NoModifier && !key.text().isEmpty() && key.text().at(0).isPrint();
    }

    static bool takesText(const QWidget* widget)
    {
        if (const auto* combo = qobject_cast<const QComboBox*>(widget))
            return combo->isEditable();
        return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
               qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
    }

    bool isGuarded(const QObject* watched) const
    {
        if (m_guarded.isEmpty() || !watched->isWidgetType())
            return false;
        const auto* widget = static_cast<const QWidget*>(watched);
        for (const QPointer<QWidget>& box : m_guarded)
            if (box && (box == widget || box->isAncestorOf(widget)))
                return true;
        return false;
    }

    bool m_typing = false;
    QList<QPointer<QWidget>> m_guarded;
};

QPointer<TypingWatch> g_typingWatch;

// Every program (and every test) watches the keys from the moment its application object is
// made: the key that raises the first box is seen too.
void watchTyping()
{
    g_typingWatch = new TypingWatch;
    g_typingWatch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_typingWatch);
}
Q_COREAPP_STARTUP_FUNCTION(watchTyping)

// A box shown while the user types is kept from the keys of the run while it is up.
class TypedOver
{
public:
    explicit TypedOver(QWidget* box)
    {
        if (g_typingWatch && g_typingWatch->typing()) {
            m_box = box;
            g_typingWatch->guard(box);
        }
    }
    ~TypedOver()
    {
        if (g_typingWatch && m_box)
            g_typingWatch->release(m_box);
    }
    TypedOver(const TypedOver&) = delete;
    TypedOver& operator=(const TypedOver&) = delete;

private:
    QWidget* m_box = nullptr;
};

// A short text makes a box narrower than its title, which a window manager then draws cut in
// its middle ("Valt… a 6.0" over "Invalidação Cancelada"). An empty row as wide as the title
// needs keeps the box at least that wide; the box still grows for a longer text.
void keepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    const int width = widthForTitle(box, box.windowTitle()) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// A word wider than the line it is shown on (an answer typed without spaces, echoed in a
// refusal) gets a place to wrap between each of its characters: a label wraps only at spaces,
// and would take the word whole, growing the box past the screen's edge or drawing the
// word's end beyond it. The places are zero-width spaces: the word reads as it was typed.
// Only what is shown carries them, never the box's text (what it copies and what is read
// back from it).
QString wrappableWords(const QString& text, const QFontMetrics& metrics, int line)
{
    const QChar anywhere(0x200B);
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString word = text.mid(start, end - start);
        if (metrics.horizontalAdvance(word) <= line) {
            out += word;
        } else {
            for (qsizetype i = 0; i < word.size(); ++i) {
                out += word.at(i);
                if (i + 1 < word.size() && !word.at(i).isHighSurrogate())
                    out += anywhere;
            }
        }
        while (end < text.size() && text.at(end).isSpace())
            out += text.at(end++);
        start = end;
    }
    return out;
}

// A box never grows past the screen it opens on, in its width nor in its height. A word
// wider than the box's line wraps within it. A text taller than the room the screen leaves it
// (a work that tells many folders, a long list) is shown in a scrolled area as wide as the
// box's own text would be, and the box keeps its buttons in view below it. The room is the
// screen's available height less what a window manager draws around a window.
void fitScreen(QMessageBox& box, QWidget* parent)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* buttons = box.findChild<QDialogButtonBox*>();
    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!grid || !label || !buttons || !screen)
        return;
    box.ensurePolished();
    label->ensurePolished();
    const QRect available = screen->availableGeometry();
    const int frame = box.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * box.fontMetrics().height();
    const QMargins margins = grid->contentsMargins();
    const int spacing = qMax(0, grid->verticalSpacing());
    const int around = margins.top() + margins.bottom() + 2 * spacing + buttons->sizeHint().height();
    const int room = available.height() - frame - around;
    // As wide as the box lays a long text out: half the screen, at most 500 pixels.
    const int width = qMin(available.width() / 2, 500);
    // The label's line: the box's width less its margins, its icon and a scroll bar.
    const auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    const int line =
        width - margins.left() - margins.right() - box.style()->pixelMetric(QStyle::PM_ScrollBarExtent) -
        (icon && !icon->pixmap().isNull() ? icon->sizeHint().width() + qMax(0, grid->horizontalSpacing())
                                          : 0);
    const QString wrappable = wrappableWords(label->text(), label->fontMetrics(), qMax(1, line));
    if (wrappable != label->text()) {
        // The box's own label keeps the text as told, out of sight; a label like it shows the
        // text with its places to wrap.
        auto* shown = new QLabel(wrappable);
        shown->setObjectName(QStringLiteral("textoQuebravel"));
        shown->setTextFormat(Qt::PlainText);
        shown->setWordWrap(true);
        shown->setAlignment(label->alignment());
        shown->setContentsMargins(label->contentsMargins());
        shown->setIndent(label->indent());
        shown->setMargin(label->margin());
        shown->setFont(label->font());
        shown->setSizePolicy(label->sizePolicy());
        shown->setTextInteractionFlags(label->textInteractionFlags());
        // As wide as the box lays out a text longer than its line; the places to wrap would
        // otherwise let the box shrink around its text, and grow past the screen's height.
        shown->setMinimumWidth(line);
        delete grid->replaceWidget(label, shown);
        label->hide();
        label = shown;
    }
    const bool wrapped = label->wordWrap();
    label->setWordWrap(true);
    const int height = label->heightForWidth(width - box.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    label->setWordWrap(wrapped);
    if (height <= room || room <= 0)
        return;
    auto* text = new QScrollArea;
    text->setObjectName(QStringLiteral("textoRolavel"));
    text->setFrameShape(QFrame::NoFrame);
    text->setFocusPolicy(Qt::NoFocus);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setWidgetResizable(true);
    text->viewport()->setAutoFillBackground(false);
    delete grid->replaceWidget(label, text);
    label->setWordWrap(true);
    text->setWidget(label);
    text->setFixedSize(width, room);
}

// A box that tells how a work ended (a notice, an information, a warning) also tells the
// writes of that work the drive did not confirm, with a warning's icon: the user reads one
// box, not a success followed by its doubt. Questions and errors leave them to the work,
// which tells them at its end (platform::guarded) or drops them when it failed.
Message withUnconfirmedWrites(const Message& message)
{
    WorkWrites* work = WorkWrites::current();
    if (message.kind == Kind::Question || message.kind == Kind::Error || !work || !work->waiting())
        return message;
    const QString told = work->take();
    Message m = message;
    m.kind = Kind::Warning;
    m.text = m.text.isEmpty() ? told : m.text + QStringLiteral("\n\n") + told;
    return m;
}

bool deliver(const Message& told, QWidget* parent)
{
    const Message m = withUnconfirmedWrites(told);
    const OpenBox open;
    if (g_sink)
        return g_sink(m);
    // The session is ending: no box would be answered, and one left waiting keeps the
    // program from its closing steps. The text goes to the log, once: a window that waits
    // for a run to stop tells the same text at every try of the closing. A question takes
    // the answer of a box closed without a choice.
    if (terminationRequested()) {
        static QSet<QString> logged;
        if (!logged.contains(m.text)) {
            logged.insert(m.text);
            qWarning("%s", qPrintable(m.text));
        }
        return m.kind != Kind::Question;
    }
    QMessageBox box(parent);
    const TypedOver typedOver(&box);
    box.setWindowTitle(m.caption);
    // Texts carry names and values as typed or stored: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(m.text);
    switch (m.kind) {
    case Kind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Kind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Kind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Kind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Kind::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    keepTitleWhole(box);
    if (m.kind == Kind::Question) {
        QAbstractButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QAbstractButton* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        box.setDefaultButton(qobject_cast<QPushButton*>(m.defaultYes ? yes : no));
        box.setEscapeButton(no);
        fitScreen(box, parent);
        box.exec();
        stopHandlerIfTheEndClosedItsBox();
        return box.clickedButton() == yes;
    }
    box.addButton(QMessageBox::Ok);
    fitScreen(box, parent);
    box.exec();
    stopHandlerIfTheEndClosedItsBox();
    return true;
}
} // namespace

void setSink(Sink sink)
{
    g_sink = std::move(sink);
}

int openBoxes()
{
    return g_openBoxes;
}

void showMessage(const QString& text, QWidget* parent)
{
    deliver({Kind::Plain, applicationCaption(), text, false}, parent);
}

void information(const QString& text, const QString& caption, QWidget* parent)
{
    deliver({Kind::Information, caption, text, false}, parent);
}

void warning(const QString& text, const QString& caption, QWidget* parent)
{
    deliver({Kind::Warning, caption, text, false}, parent);
}

void error(const QString& text, const QString& caption, QWidget* parent)
{
    deliver({Kind::Error, caption, text, false}, parent);
}

bool question(const QString& text, const QString& caption, QWidget* parent, bool defaultYes)
{
    return deliver({Kind::Question, caption, text, defaultYes}, parent);
}

bool show(const Message& message, QWidget* parent)
{
    Message m = message;
    if (m.caption.isEmpty())
        m.caption = applicationCaption();
    return deliver(m, parent);
}

void showException(const std::exception& e, QWidget* parent)
{
    if (const auto* user = dynamic_cast<const common::UserError*>(&e)) {
        deliver({Kind::Error, user->caption().isEmpty() ? applicationCaption() : user->caption(),
                 user->text(), false},
                parent);
        return;
    }
    deliver({Kind::Error, applicationCaption(), QString::fromLocal8Bit(e.what()), false}, parent);
}

void tellWorkWrites(WorkWrites& work, QWidget* parent)
{
    const QPointer<QWidget> window(parent);
    while (work.waiting())
        deliver({Kind::Warning, applicationCaption(), work.take(), false}, window.data());
}

} // namespace platform::messages
