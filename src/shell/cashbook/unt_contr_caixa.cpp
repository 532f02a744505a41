/*
 * The cash book window: the user chooses a book in cmb_evento, or its last item "NOVO CAIXA..." to
 * create one, sees its entries in DBGrid4 with the totals, adds, alters or deletes entries through
 * the entry line, deletes a whole book and prints it. Every read and write goes through m_store.
 * The window keeps m_book (0 when no book is open), m_entries (the rows the grid shows, index for
 * index) and m_mode with m_alteredEntry (whether "INCLUIR" adds an entry or rewrites one). After
 * each write openCashBook rereads the book, so the grid, m_entries and the totals stay matched.
 */
#include "shell/cashbook/unt_contr_caixa.h"

#include "common/usererror.h"
#include "data/database.h"
#include "data/table.h"
#include "platform/messages.h"
#include "platform/onelineedits.h"
#include "report/preview.h"
#include "shell/cashbook/cashbookreport.h"
#include "shell/tform1base.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>

namespace shell {

namespace {

// Added with no item data; newBookChosen tells it apart from the books by that alone.
const QString kNovoCaixa = QStringLiteral("NOVO CAIXA...");
// BTN_NOVOCAIXA's text is also its state: kCancelar while the creation panel is open,
// kCriarNovoCaixa otherwise.
const QString kCriarNovoCaixa = QStringLiteral("Criar Novo Caixa");
const QString kCancelar = QStringLiteral("CANCELAR");

// Grid column order, matching the header labels set in the constructor.
enum Column { Descricao, Despesas, Receitas, Data, Categoria };

QTableWidgetItem* cell(const QString& text, const QColor& color, Qt::Alignment alignment = Qt::AlignLeft)
{
    // The grid takes ownership of the item once setItem places it.
    auto* item = new QTableWidgetItem(text);
    item->setForeground(color);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

TForm_caixa::TForm_caixa(data::Database& programFolder, TForm1Base* form, QWidget* parent)
    : QDialog(parent), m_db(programFolder), m_form(form), m_store(programFolder)
{
    setupUi(this);
    platform::keepEditsOnOneLine(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Centres the window on the primary screen; when there is none it stays where it was.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    CMB_CATEGORIA->addItems(cashCategories());
    CMB_CATEGORIA->setCurrentIndex(-1);
    DBGrid4->setColumnCount(5);
    DBGrid4->setHorizontalHeaderLabels({QStringLiteral("DESCRIÇÃO"), QStringLiteral("Despesas"),
                                        QStringLiteral("Receitas"), QStringLiteral("Data"),
                                        QStringLiteral("CATEGORIA")});
    // Categoria has no fixed width: as the last section it stretches over what is left.
    for (const auto& [column, width] :
         {std::pair{Descricao, 300}, {Despesas, 115}, {Receitas, 115}, {Data, 80}})
        DBGrid4->setColumnWidth(column, width);
    DBGrid4->horizontalHeader()->setStretchLastSection(true);
    DBGrid4->verticalHeader()->hide();

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    m_menu->addActions({Opcoes1, EXCLUIR1, ALTERAR1});
    QFont title = Opcoes1->font();
    title.setBold(true);
    Opcoes1->setFont(title);

    // Wraps a member handler so that every signal below runs it through platform::guarded with
    // this window.
    auto run = [this](void (TForm_caixa::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }, this); };
    };
    connect(cmb_evento, &QComboBox::activated, this, run(&TForm_caixa::cmb_eventoChange));
    connect(BTN_NOVOCAIXA, &QPushButton::clicked, this, run(&TForm_caixa::BTN_NOVOCAIXAClick));
    connect(BTN_GRAVAR_EVENTO, &QPushButton::clicked, this, run(&TForm_caixa::BTN_GRAVAR_EVENTOClick));
    connect(BTN_INCLUIR, &QPushButton::clicked, this, run(&TForm_caixa::BTN_INCLUIRClick));
    connect(BTN_EXCLUIR, &QPushButton::clicked, this, run(&TForm_caixa::BTN_EXCLUIRClick));
    connect(BTN_IMPRIMIR, &QPushButton::clicked, this, run(&TForm_caixa::BTN_IMPRIMIRClick));
    connect(ALTERAR1, &QAction::triggered, this, run(&TForm_caixa::ALTERAR1Click));
    connect(EXCLUIR1, &QAction::triggered, this, run(&TForm_caixa::EXCLUIR1Click));
    // The menu opens at the clicked point, given in viewport coordinates and mapped to the screen.
    connect(DBGrid4, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(DBGrid4->viewport()->mapToGlobal(at)); });
    // Only these four controls of the entry line get the Enter handling of eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{ed_descr, ed_valor, cmb_tipo, CMB_CATEGORIA})
        w->installEventFilter(this);
}

TForm_caixa::~TForm_caixa() = default;

void TForm_caixa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows, such as the window system restoring the window, skip FormShow, so the
    // list and mode are reset only when the program shows the window.
    if (!event->spontaneous())
        platform::guarded([this] { FormShow(); }, this);
}

// Enter in the entry line moves to the next control.
bool TForm_caixa::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // The key is consumed, so it neither reaches the control nor presses the dialog's
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_caixa::FormShow()
{
    m_mode = EntryMode::Insert;
    m_alteredEntry = 0;
    fillBookList();
}

void TForm_caixa::fillBookList()
{
    // Programmatic changes here do not emit activated, so cmb_eventoChange does not run while the
    // list is rebuilt.
    cmb_evento->clear();
    for (const CashBook& book : m_store.books())
        cmb_evento->addItem(book.name, book.code);
    cmb_evento->addItem(kNovoCaixa);
    // Nothing is chosen after filling; the user must pick a book or "NOVO CAIXA...".
    cmb_evento->setCurrentIndex(-1);
}

bool TForm_caixa::newBookChosen() const
{
    const int i = cmb_evento->currentIndex();
    // False with no choice (-1); true only for the item without data, the "NOVO CAIXA..." item.
    return i >= 0 && !cmb_evento->itemData(i).isValid();
}

void TForm_caixa::clearEntryLine()
{
    ed_descr->clear();
    ed_valor->setValue(0);
    CMB_CATEGORIA->setCurrentIndex(-1);
}

// Runs on activated, that is only when the user picks an item.
void TForm_caixa::cmb_eventoChange()
{
    // Whatever was being altered belongs to the book left behind.
    m_mode = EntryMode::Insert;
    m_alteredEntry = 0;
    clearEntryLine();
    if (newBookChosen()) {
        BTN_NOVOCAIXA->setEnabled(true);
        // The item's place, to which "CANCELAR" returns.
        cmb_evento->setProperty("tag", cmb_evento->currentIndex());
        // With m_book at 0, printing and deleting the book refuse until a book is opened or
        // created.
        closeEntries();
        showTotals({});
        platform::messages::showMessage(QStringLiteral("Para CRIAR, click no Botão Criar Novo Caixa!"), this);
        return;
    }
    // A creation left open is given up: its button is disabled from here on.
    if (Panel_criar->isVisible()) {
        Panel_criar->hide();
        Ed_nome_evento->clear();
        BTN_NOVOCAIXA->setText(kCriarNovoCaixa);
    }
    BTN_NOVOCAIXA->setEnabled(false);
    BTN_EXCLUIR->setEnabled(true);
    // The item's data holds the book's code.
    m_book = cmb_evento->currentData().toLongLong();
    openCashBook();
}

void TForm_caixa::openCashBook()
{
    // m_entries is replaced before the grid is filled, so grid row i always shows m_entries[i],
    // which selectedEntry relies on.
    m_entries = m_store.entries(m_book);
    // Repainting is held off while every row is rebuilt.
    DBGrid4->setUpdatesEnabled(false);
    DBGrid4->clearContents();
    DBGrid4->setRowCount(int(m_entries.size()));
    for (int row = 0; row < m_entries.size(); ++row) {
        const CashEntry& e = m_entries.at(row);
        const Qt::Alignment right = Qt::AlignRight;
        DBGrid4->setItem(row, Descricao, cell(e.description, Qt::black));
        // Debits in red, credits in blue; a side without a value stays empty rather than showing
        // zero.
        DBGrid4->setItem(row, Despesas, cell(e.debit ? moneyText(*e.debit) : QString(), Qt::red, right));
        DBGrid4->setItem(row, Receitas, cell(e.credit ? moneyText(*e.credit) : QString(), Qt::blue, right));
        DBGrid4->setItem(row, Data, cell(e.date.toString(QStringLiteral("dd/MM/yy")), Qt::black));
        DBGrid4->setItem(row, Categoria, cell(e.category, Qt::black));
    }
    DBGrid4->setUpdatesEnabled(true);
    showTotals(cashTotals(m_entries));
}

void TForm_caixa::closeEntries()
{
    m_book = 0;
    m_entries.clear();
    DBGrid4->clearContents();
    DBGrid4->setRowCount(0);
}

void TForm_caixa::showTotals(const CashTotals& totals)
{
    LBL_CRE->setText(moneyText(totals.credit()));
    LBL_DEB->setText(moneyText(totals.debit()));
    LBL_SALDO_TOTAL->setText(moneyText(totals.balance()));
}

void TForm_caixa::BTN_NOVOCAIXAClick()
{
    // A second click while the panel is open cancels the creation.
    if (BTN_NOVOCAIXA->text() == kCancelar) {
        BTN_NOVOCAIXA->setText(kCriarNovoCaixa);
        Panel_criar->hide();
        Ed_nome_evento->clear();
        // Returns to the "NOVO CAIXA..." item saved when it was chosen; setCurrentIndex emits no
        // activated, so cmb_eventoChange does not run again.
        cmb_evento->setCurrentIndex(cmb_evento->property("tag").toInt());
        return;
    }
    Panel_criar->move(5, 67);
    Panel_criar->show();
    Panel_criar->raise();
    Ed_nome_evento->setFocus();
    BTN_GRAVAR_EVENTO->setEnabled(true);
    BTN_NOVOCAIXA->setText(kCancelar);
    // m_form may be null. The name is prefilled from the first row's TITULO only when this call
    // opened tabIdent; an already open table leaves the box empty.
    if (m_form && !m_form->tabIdent->isOpen()) {
        m_form->tabIdent->open();
        Ed_nome_evento->setText(m_form->tabIdent->firstRow().value(QStringLiteral("TITULO")).toString());
    }
}

void TForm_caixa::BTN_GRAVAR_EVENTOClick()
{
    const QString name = Ed_nome_evento->text();
    // A blank name skips the duplicate check and reaches createBook, which refuses it.
    if (!name.trimmed().isEmpty())
        checkNewBookName(m_store.books(), name);
    // Throws on refusal or failure, leaving the panel open with the name typed.
    const qint64 code = m_store.createBook(name);
    platform::messages::showMessage(QStringLiteral("Caixa para o Evento Criado com Sucesso!"), this);
    // Cut to the stored width, so the list shows the name as it was saved.
    cmb_evento->addItem(name.left(kCashBookNameWidth), code);
    // Selecting programmatically does not emit activated, so the window's state is set by hand
    // below.
    cmb_evento->setCurrentIndex(cmb_evento->count() - 1);
    BTN_NOVOCAIXA->setText(kCriarNovoCaixa);
    BTN_NOVOCAIXA->setEnabled(false);
    BTN_EXCLUIR->setEnabled(true);
    m_mode = EntryMode::Insert;
    m_alteredEntry = 0;
    m_book = code;
    openCashBook();
    Ed_nome_evento->clear();
    Panel_criar->hide();
}

void TForm_caixa::BTN_INCLUIRClick()
{
    CashEntryDraft draft;
    draft.book = m_book;
    draft.newBookChosen = newBookChosen();
    draft.input.category = CMB_CATEGORIA->currentText();
    draft.input.description = ed_descr->text();
    draft.input.value = ed_valor->value();
    // A blank type box means a debit.
    draft.input.type =
        cmb_tipo->currentText() == QLatin1String("C") ? CashEntryType::Credit : CashEntryType::Debit;
    // Nothing is written when any check refuses; the entry line keeps what was typed.
    const platform::messages::Message refusal = checkCashEntry(draft);
    if (!refusal.isEmpty()) {
        platform::messages::show(refusal, this);
        return;
    }
    // An alteration keeps the entry's date and book; only a new entry is dated today.
    if (m_mode == EntryMode::Alter)
        m_store.alterEntry(m_alteredEntry, draft.input);
    else
        m_store.addEntry(m_book, draft.input, QDate::currentDate());
    m_mode = EntryMode::Insert;
    m_alteredEntry = 0;
    openCashBook();
    clearEntryLine();
    // The type box is left blank, which the next "INCLUIR" reads as a debit.
    cmb_tipo->setCurrentIndex(-1);
    ed_descr->setFocus();
    platform::messages::showMessage(QStringLiteral("Dados Lançado no Caixa com Sucesso!"), this);
}

std::optional<CashEntry> TForm_caixa::selectedEntry() const
{
    // The current row may outlive a cleared selection, so a selected row is required as well.
    const int row = DBGrid4->currentRow();
    const auto selected =
        DBGrid4->selectionModel() ? DBGrid4->selectionModel()->selectedRows() : QModelIndexList();
    if (row < 0 || row >= m_entries.size() || selected.isEmpty())
        return std::nullopt;
    return m_entries.at(row);
}

void TForm_caixa::ALTERAR1Click()
{
    const std::optional<CashEntry> entry = selectedEntry();
    if (!entry)
        return;
    // From here "INCLUIR" rewrites this entry instead of adding one, until it is written, the book
    // changes or the entry is deleted.
    m_mode = EntryMode::Alter;
    m_alteredEntry = entry->code;
    ed_descr->setText(entry->description);
    // The type box shows the entry's own type, so that altering keeps a credit a credit.
    cmb_tipo->setCurrentIndex(cmb_tipo->findText(
        entry->type() == CashEntryType::Credit ? QStringLiteral("C") : QStringLiteral("D")));
    // value() gives the credit, else the debit, else 0.
    ed_valor->setValue(entry->value());
    ed_descr->setFocus();
}

void TForm_caixa::EXCLUIR1Click()
{
    const std::optional<CashEntry> entry = selectedEntry();
    if (!entry)
        return;
    if (!platform::messages::question(QStringLiteral("Deseja Excluir esse Lançamento?"),
                                      platform::messages::kValtremonia6, this))
        return;
    m_store.deleteEntry(entry->code);
    // When the deleted entry was the one being altered, alter mode is dropped so that "INCLUIR"
    // does not rewrite an entry that no longer exists.
    if (m_alteredEntry == entry->code) {
        m_mode = EntryMode::Insert;
        m_alteredEntry = 0;
        clearEntryLine();
    }
    openCashBook();
}

void TForm_caixa::BTN_EXCLUIRClick()
{
    // "NOVO CAIXA..." is chosen but no book was created from it.
    if (newBookChosen()) {
        platform::messages::showMessage(kNovoCaixaNaoCriado, this);
        return;
    }
    if (m_book <= 0) {
        platform::messages::showMessage(kAbraUmCaixa, this);
        return;
    }
    if (!platform::messages::show(
            {platform::messages::Kind::Question, platform::messages::kValtremonia6,
             QStringLiteral("Deseja Excluir Todos os Lançamentos do Caixa desse Evento?"), false},
            this))
        return;
    // Only a common::UserError is handled here; any other error leaves through platform::guarded.
    try {
        m_store.deleteBook(m_book);
    } catch (const common::UserError& e) {
        // Nothing was deleted: the book stays open as it was.
        platform::messages::error(e.text(), platform::messages::kValtremonia6, this);
        // The book is reread so the grid shows it as it is stored.
        openCashBook();
        return;
    }
    showTotals({});
    // The book's item leaves the list and nothing is chosen, as after FormShow.
    cmb_evento->removeItem(cmb_evento->currentIndex());
    cmb_evento->setCurrentIndex(-1);
    BTN_EXCLUIR->setEnabled(false);
    m_mode = EntryMode::Insert;
    m_alteredEntry = 0;
    closeEntries();
    platform::messages::showMessage(QStringLiteral("Dados do Caixa do Evento foi Excluída com sucesso!"),
                                    this);
}

void TForm_caixa::BTN_IMPRIMIRClick()
{
    // Printing needs a book chosen in this showing of the window.
    if (m_book <= 0 || newBookChosen()) {
        platform::messages::showMessage(kAbraUmCaixa, this);
        return;
    }
    // The heading shows the name as the list shows it.
    report::Report form = cashBookReport(cmb_evento->currentText());
    // The entries come ordered by category so that each category forms one group with its own
    // totals.
    const report::PreparedReport prepared = form.prepare(cashBookRecords(m_store.entriesByCategory(m_book)));
    report::preview(prepared, this);
}

} // namespace shell
