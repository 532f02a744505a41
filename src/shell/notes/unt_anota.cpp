/*
 * Runs the notes dialog. On its first program-requested show it loads the stored note into
 * DB_RICH. After that, any text change outside loading, or any format or clipboard action, calls
 * beginEdit, which sets m_editing and swaps the grey save image for the active one. Saving
 * converts the document to RTF and stores it through NoteStore. Closing, by done or closeEvent,
 * passes once through FormCloseQuery, which saves a changed note and, if that fails, asks whether
 * to close anyway; m_closing keeps the check from running twice.
 */
#include "shell/notes/unt_anota.h"

#include "platform/messages.h"
#include "platform/termination.h"
#include "platform/textprompt.h"
#include "report/richtext.h"
#include "shell/notes/noteprint.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this helper sits at file scope; the
// constructor calls it before setupUi.
static void registerNotePictures()
{
    Q_INIT_RESOURCE(notes);
}

namespace shell {

namespace {

// The colour list: the standard colours, some system colours, no colour, the default
// (red) and a colour of the user's choice.
enum class ColourEntry { Colour, None, Custom };

// Shared with fillColours, which selects this entry by its name as the starting colour.
const QString kFuchsia = QStringLiteral("Fúcsia");

// Draws a 16x12 swatch with a one-pixel black border. An invalid colour, as the no-colour and
// custom entries carry, shows white crossed by a diagonal line.
QIcon swatch(const QColor& colour)
{
    QPixmap p(16, 12);
    p.fill(colour.isValid() ? colour : QColor(Qt::white));
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 15, 11);
    if (!colour.isValid())
        painter.drawLine(0, 11, 15, 0);
    return QIcon(p);
}

// Bold counts for any weight at or above QFont::Bold, so heavier weights also read as bold.
bool fragmentHas(const QTextCharFormat& f, TForm_anota::Format format)
{
    switch (format) {
    case TForm_anota::Format::Bold:
        return f.fontWeight() >= QFont::Bold;
    case TForm_anota::Format::Underline:
        return f.fontUnderline();
    case TForm_anota::Format::StrikeOut:
        return f.fontStrikeOut();
    }
    return false;
}

} // namespace

TForm_anota::TForm_anota(data::Database& programFolder, QWidget* parent)
    : QDialog(parent), m_store(programFolder)
{
    registerNotePictures();
    setupUi(this);
    // Replaces the window flags set by setupUi, keeping only a dialog frame with the Windows
    // fixed-size hint.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    if (parent) {
        const QRect p = parent->frameGeometry();
        // Moving by the difference of the two centres puts the dialog's centre on the centre of
        // the parent's frame.
        move(p.center() - rect().center());
    }
    fillColours();

    // run turns a member handler into a slot that calls it inside platform::guarded with this
    // window, the same wrapper showEvent uses for loading.
    auto run = [this](void (TForm_anota::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }, this); };
    };
    // Bold, underline and strike-through are clicked on the highlighted twins, which the event
    // filter shows only while the mouse is over the plain image.
    connect(img_negrito_acende, &Hotspot::clicked, this, run(&TForm_anota::Img_negritoClick));
    connect(img_sublinhado_amarelo, &Hotspot::clicked, this, run(&TForm_anota::img_sublinhadoClick));
    connect(img_riscado_amarelo, &Hotspot::clicked, this, run(&TForm_anota::img_riscadoClick));
    connect(img_recortar, &Hotspot::clicked, this, run(&TForm_anota::img_recortarClick));
    connect(img_copiar, &Hotspot::clicked, this, run(&TForm_anota::img_copiarClick));
    connect(img_colar, &Hotspot::clicked, this, run(&TForm_anota::img_colarClick));
    connect(Image14, &Hotspot::clicked, this, run(&TForm_anota::Image14Click));
    connect(img_salvar_anot, &Hotspot::clicked, this, run(&TForm_anota::img_salvar_anotClick));
    connect(Image19, &Hotspot::clicked, this, run(&TForm_anota::Image19Click));
    connect(ColorBox1, &QComboBox::activated, this, run(&TForm_anota::ColorBox1Change));
    // FormShow sets m_loading while it fills the editor, so loading a note does not count as an
    // edit.
    connect(DB_RICH, &QTextEdit::textChanged, this, [this] {
        if (!m_loading)
            beginEdit();
    });

    // The plain format images are filtered for Enter events, which swap in their highlighted
    // twins.
    for (QWidget* w : std::initializer_list<QWidget*>{img_riscado, Img_negrito, img_sublinhado})
        w->installEventFilter(this);
    for (QLabel* image : {static_cast<QLabel*>(img_recortar), static_cast<QLabel*>(img_copiar),
                          static_cast<QLabel*>(img_colar)}) {
        // Each clipboard image keeps its picture in a property, so the event filter can blank it
        // on press and restore it on release.
        image->setProperty("picture", image->pixmap());
        image->installEventFilter(this);
    }
    // With mouse tracking on, Panel2 receives MouseMove without a button held, and the filter uses
    // that to hide the twins again.
    Panel2->setMouseTracking(true);
    Panel2->installEventFilter(this);
}

TForm_anota::~TForm_anota() = default;

void TForm_anota::fillColours()
{
    const std::pair<QString, QColor> standard[] = {
        {QStringLiteral("Preto"), QColor(0, 0, 0)},
        {QStringLiteral("Marrom"), QColor(128, 0, 0)},
        {QStringLiteral("Verde"), QColor(0, 128, 0)},
        {QStringLiteral("Oliva"), QColor(128, 128, 0)},
        {QStringLiteral("Azul-marinho"), QColor(0, 0, 128)},
        {QStringLiteral("Roxo"), QColor(128, 0, 128)},
        {QStringLiteral("Azul-petróleo"), QColor(0, 128, 128)},
        {QStringLiteral("Cinza"), QColor(128, 128, 128)},
        {QStringLiteral("Prata"), QColor(192, 192, 192)},
        {QStringLiteral("Vermelho"), QColor(255, 0, 0)},
        {QStringLiteral("Verde-limão"), QColor(0, 255, 0)},
        {QStringLiteral("Amarelo"), QColor(255, 255, 0)},
        {QStringLiteral("Azul"), QColor(0, 0, 255)},
        {kFuchsia, QColor(255, 0, 255)},
        {QStringLiteral("Água"), QColor(0, 255, 255)},
        {QStringLiteral("Branco"), QColor(255, 255, 255)},
    };
    // Each item keeps its colour as user data and its ColourEntry kind under Qt::UserRole + 1;
    // ColorBox1Change reads both back by index.
    auto add = [this](const QString& name, const QColor& colour, ColourEntry kind) {
        ColorBox1->addItem(swatch(colour), name, colour);
        ColorBox1->setItemData(ColorBox1->count() - 1, int(kind), Qt::UserRole + 1);
    };
    for (const auto& [name, colour] : standard)
        add(name, colour, ColourEntry::Colour);
    // The system colours are read from this window's palette once, when the list is filled.
    const QPalette pal = palette();
    const std::pair<QString, QPalette::ColorRole> system[] = {
        {QStringLiteral("Texto da janela"), QPalette::WindowText},
        {QStringLiteral("Fundo da janela"), QPalette::Window},
        {QStringLiteral("Texto de botão"), QPalette::ButtonText},
        {QStringLiteral("Face de botão"), QPalette::Button},
        {QStringLiteral("Realce"), QPalette::Highlight},
        {QStringLiteral("Texto realçado"), QPalette::HighlightedText},
        {QStringLiteral("Texto desativado"), QPalette::PlaceholderText},
    };
    for (const auto& [name, role] : system)
        add(name, pal.color(role), ColourEntry::Colour);
    // The no-colour and custom entries carry an invalid QColor; their kind, not their colour,
    // decides what choosing them does.
    add(QStringLiteral("Nenhuma"), QColor(), ColourEntry::None);
    add(QStringLiteral("Padrão"), QColor(255, 0, 0), ColourEntry::Colour);
    add(QStringLiteral("Personalizada..."), QColor(), ColourEntry::Custom);
    ColorBox1->setCurrentIndex(ColorBox1->findText(kFuchsia));
}

void TForm_anota::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, so only
    // the show the program asks for loads the note.
    if (event->spontaneous())
        return;
    // A note that cannot be read is not shown as an empty one: whatever were typed there
    // would replace the stored note on closing. The window says why and closes.
    if (!platform::guarded([this] { FormShow(); }, this))
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TForm_anota::FormShow()
{
    const QString note = m_store.load();
    // m_loading is set only while the editor is filled, so the textChanged signals raised here do
    // not start an edit.
    m_loading = true;
    if (note.isEmpty()) {
        DB_RICH->clear();
    } else if (report::isRtf(note)) {
        report::rtfToDocument(note, *DB_RICH->document());
        // The note's texts carry their own fonts; what is typed in a new note keeps the
        // editor's.
        DB_RICH->document()->setDefaultFont(DB_RICH->font());
    } else {
        // Notes kept as HTML by earlier versions of this window open with their formatting
        // and are stored as RTF at the next save.
        DB_RICH->setHtml(note);
    }
    // Both the document and the window start unchanged: m_editing is false and the grey save image
    // is shown.
    DB_RICH->document()->setModified(false);
    m_loading = false;
    m_editing = false;
    showSaved(true);
    DB_RICH->setFocus();
}

void TForm_anota::beginEdit()
{
    // Only the first change after a load or a save swaps the save images; later changes return
    // here.
    if (m_editing)
        return;
    m_editing = true;
    showSaved(false);
}

void TForm_anota::showSaved(bool saved)
{
    // The active save image shows while there are unstored changes, and the grey one shows
    // otherwise.
    img_salvar_anot->setVisible(!saved);
    img_salvar_anot_cinza->setVisible(saved);
}

bool TForm_anota::hasFormat(Format format) const
{
    const QTextCursor cursor = DB_RICH->textCursor();
    if (!cursor.hasSelection())
        return fragmentHas(DB_RICH->currentCharFormat(), format);
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // Walks the blocks the selection touches and every fragment in them. Any fragment that
    // overlaps the selection by at least one character and lacks the format makes the answer
    // false.
    for (QTextBlock block = DB_RICH->document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = fragment.position();
            const int to = from + fragment.length();
            // Example: with the selection at 5..10, a fragment at 8..12 overlaps and is checked,
            // while one at 10..14 starts at the end and is skipped.
            if (to <= start || from >= end)
                continue;
            if (!fragmentHas(fragment.charFormat(), format))
                return false;
        }
    }
    return true;
}

void TForm_anota::toggle(Format format)
{
    // A format already on the whole selection is taken off. Otherwise it is put on everywhere, so
    // a mixed selection becomes fully formatted.
    const bool on = !hasFormat(format);
    QTextCharFormat f;
    switch (format) {
    case Format::Bold:
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case Format::Underline:
        f.setFontUnderline(on);
        break;
    case Format::StrikeOut:
        f.setFontStrikeOut(on);
        break;
    }
    beginEdit();
    // The merge changes only the one property set in f, on the selection or, with nothing
    // selected, on the typing attributes at the caret.
    DB_RICH->mergeCurrentCharFormat(f);
    // Focus goes back to the editor after the click on the image.
    DB_RICH->setFocus();
}

void TForm_anota::Img_negritoClick()
{
    toggle(Format::Bold);
}

void TForm_anota::img_sublinhadoClick()
{
    toggle(Format::Underline);
}

void TForm_anota::img_riscadoClick()
{
    toggle(Format::StrikeOut);
}

void TForm_anota::ColorBox1Change()
{
    const int i = ColorBox1->currentIndex();
    const auto kind = ColourEntry(ColorBox1->itemData(i, Qt::UserRole + 1).toInt());
    QTextCharFormat f;
    // Taking the colour off needs a whole format set without its foreground, because merging a
    // format cannot remove a property.
    if (kind == ColourEntry::None) {
        // No colour: the text takes the editor's own colour again.
        QTextCursor cursor = DB_RICH->textCursor();
        QTextCharFormat current = cursor.hasSelection() ? cursor.charFormat() : DB_RICH->currentCharFormat();
        current.clearForeground();
        beginEdit();
        if (cursor.hasSelection())
            cursor.setCharFormat(current);
        else
            DB_RICH->setCurrentCharFormat(current);
        return;
    }
    QColor colour = ColorBox1->itemData(i).value<QColor>();
    if (kind == ColourEntry::Custom) {
        // The custom entry opens the colour dialog at the caret's text colour. Cancelling returns
        // an invalid colour and leaves the text unchanged.
        colour = QColorDialog::getColor(DB_RICH->textColor(), this);
        if (!colour.isValid())
            return;
    }
    f.setForeground(colour);
    beginEdit();
    DB_RICH->mergeCurrentCharFormat(f);
}

void TForm_anota::img_recortarClick()
{
    // Cutting changes the note, so editing starts first; copying leaves it unchanged and starts no
    // edit.
    beginEdit();
    DB_RICH->cut();
}

void TForm_anota::img_copiarClick()
{
    DB_RICH->copy();
}

void TForm_anota::img_colarClick()
{
    beginEdit();
    DB_RICH->paste();
}

// Finds a text in the note from the caret on, starting again at the top once.
void TForm_anota::Image14Click()
{
    // The selected text is offered as the search. A cancelled or empty answer does nothing.
    const QString text = platform::askText(this, QStringLiteral("Pesquisar"), QStringLiteral("Localizar:"),
                                           DB_RICH->textCursor().selectedText())
                             .value_or(QString());
    if (text.isEmpty())
        return;
    if (DB_RICH->find(text))
        return;
    // The caret is kept before searching again from the top, so a text found nowhere leaves the
    // caret where it was.
    const QTextCursor kept = DB_RICH->textCursor();
    DB_RICH->moveCursor(QTextCursor::Start);
    if (!DB_RICH->find(text)) {
        DB_RICH->setTextCursor(kept);
        platform::messages::information(QStringLiteral("Texto não encontrado: %1").arg(text),
                                        platform::messages::kValtremonia, this);
    }
}

void TForm_anota::img_salvar_anotClick()
{
    // The note is always stored as RTF, so a note opened from HTML is converted here. If save
    // throws, m_editing stays true and the active save image stays shown.
    m_store.save(report::documentToRtf(*DB_RICH->document()));
    m_editing = false;
    showSaved(true);
}

void TForm_anota::Image19Click()
{
    if (!platform::messages::show({platform::messages::Kind::Question, platform::messages::kValtremonia,
                                   QStringLiteral("Deseja Imprimir as Anotações?"), false},
                                  this))
        return;
    // openPrinter is virtual, so a derived class can hand in another paged device.
    std::unique_ptr<QPagedPaintDevice> printer = openPrinter(windowTitle());
    if (!printer)
        return;
    // printNote returns 0 when its painter cannot begin on the device or the printable area is
    // empty.
    if (printNote(*DB_RICH->document(), *printer) == 0)
        platform::messages::error(
            QStringLiteral("Não foi possível imprimir as anotações na impressora padrão."),
            platform::messages::kValtremonia, this);
}

std::unique_ptr<QPagedPaintDevice> TForm_anota::openPrinter(const QString& title)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        platform::messages::warning(
            QStringLiteral(
                "Nenhuma impressora padrão foi encontrada. Instale ou escolha uma impressora padrão "
                "e tente novamente."),
            platform::messages::kValtremonia, this);
        return nullptr;
    }
    // The default printer is used directly, without a print dialog, at high resolution.
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(title);
    return printer;
}

bool TForm_anota::FormCloseQuery()
{
    if (!m_editing)
        return true;
    // Saving goes through img_salvar_anotClick, so a successful save also clears m_editing and
    // shows the grey save image.
    try {
        img_salvar_anotClick();
        return true;
    } catch (const std::exception& e) {
        platform::messages::showException(e, this);
    }
    // At the session's end the window closes without the question: the changes that could
    // not be saved are lost, as the program ends whatever the answer.
    if (platform::terminationRequested())
        return true;
    // Yes closes the window and loses the changes; no keeps it open with the typing intact.
    return platform::messages::question(
        QStringLiteral(
            "As anotações não puderam ser gravadas. Deseja fechar assim mesmo e perder as alterações?"),
        platform::messages::kValtremonia, this);
}

void TForm_anota::done(int result)
{
    // done and closeEvent each run FormCloseQuery only until it passes once. m_closing then lets a
    // close that follows done, or the other way round, go through without saving or asking again.
    if (!m_closing && !FormCloseQuery())
        return;
    m_closing = true;
    QDialog::done(result);
}

void TForm_anota::closeEvent(QCloseEvent* event)
{
    if (!m_closing && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    QDialog::closeEvent(event);
}

void TForm_anota::restoreFormatImages()
{
    // Hides all three highlighted twins and shows the plain images again.
    img_riscado_amarelo->hide();
    img_negrito_acende->hide();
    img_sublinhado_amarelo->hide();
    img_riscado->show();
    Img_negrito->show();
    img_sublinhado->show();
}

bool TForm_anota::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse over a format image shows its highlighted, clickable twin; over the bar it
    // hides the twins again.
    if (event->type() == QEvent::Enter) {
        const std::pair<QWidget*, QWidget*> twins[] = {{img_riscado, img_riscado_amarelo},
                                                       {Img_negrito, img_negrito_acende},
                                                       {img_sublinhado, img_sublinhado_amarelo}};
        for (const auto& [plain, lit] : twins) {
            // Only the entered image is swapped. Its twin stays shown until the mouse moves over
            // Panel2.
            if (watched == plain) {
                plain->hide();
                lit->show();
            }
        }
    } else if (event->type() == QEvent::MouseMove && watched == Panel2) {
        restoreFormatImages();
    } else if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
               (watched == img_recortar || watched == img_copiar || watched == img_colar)) {
        // While the button is held the image is not drawn; the label keeps the mouse, so
        // the release still clicks it.
        auto* image = static_cast<QLabel*>(watched);
        if (event->type() == QEvent::MouseButtonPress)
            image->setPixmap(QPixmap());
        else
            image->setPixmap(image->property("picture").value<QPixmap>());
    }
    // Every event still goes on to the base class's filter after these swaps.
    return QDialog::eventFilter(watched, event);
}

} // namespace shell
