/*
 * The seller register window: it browses sellers in code order with the navigator buttons, edits
 * or adds a seller, deletes one with its deliveries, locates one by code or name start, and
 * records, alters and removes the deliveries shown in DBGrid2 for the seller on screen. m_sellers
 * is the cached code-ordered list that navigation and showSellerAt search; m_current is the seller
 * on screen, and showSeller refills the delivery grid from the store. m_editing and m_inserting
 * hold the editing state and LigarB2 the enabled buttons, while m_filling marks text set by the
 * code so that it does not start editing. The delivery line adds (ModoInclusaoEntrega 1) unless
 * ALTERAR1 switches it to altering m_alteredDelivery, and every refill of the delivery grid goes
 * back to adding.
 */
#include "sales/sellers/unt_vendedor.h"

#include "common/shortdate.h"
#include "common/usererror.h"
#include "platform/messages.h"
#include "platform/onelineedits.h"
#include "platform/textprompt.h"
#include "report/preview.h"
#include "sales/sellers/sellerreports.h"
#include "sales/sellers/tablecells.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>

namespace sales::sellers {

namespace {

InputSink& inputSink()
{
    // One sink for the whole program, made at first use; setInputSink replaces it.
    static InputSink sink;
    return sink;
}

std::optional<QString> askInput(QWidget* parent, const QString& caption, const QString& prompt)
{
    // A set sink answers instead of the dialog, and its answer is used as if typed.
    if (inputSink())
        return inputSink()(caption, prompt);
    return platform::askText(parent, caption, prompt, QString());
}

QString code3(int code)
{
    // Zero-padded to at least three digits: 42 shows "042", while 1234 keeps all its digits.
    return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void setInputSink(InputSink sink)
{
    inputSink() = std::move(sink);
}

TForm_vendedor::TForm_vendedor(data::Database& eventDatabase, QWidget* parent)
    : QDialog(parent), m_store(eventDatabase)
{
    setupUi(this);
    platform::keepEditsOnOneLine(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    DBGrid2->setColumnCount(8);
    DBGrid2->setHorizontalHeaderLabels({QStringLiteral("Item"), QStringLiteral("Data Entrega"),
                                        QStringLiteral("Quant."), QStringLiteral("Comis.P/Cart."),
                                        QStringLiteral("Comissão Total"), QStringLiteral("Vendidas"),
                                        QStringLiteral("Devolução"), QStringLiteral("Comissão Paga")});
    // Seven widths for eight columns; "Comissão Paga" takes the rest through the stretched last
    // section.
    const int widths[] = {46, 90, 60, 90, 100, 70, 70};
    for (int c = 0; c < 7; ++c)
        DBGrid2->setColumnWidth(c, widths[c]);
    DBGrid2->horizontalHeader()->setStretchLastSection(true);
    DBGrid2->verticalHeader()->hide();

    // Two menus: the delivery grid's context menu and the print menu that BitBtn19 opens.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    m_menu->addActions({Opcoes1, EXCLUIR1, ALTERAR1});
    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(QStringLiteral("Pop_impressao"));
    m_printMenu->addActions({Imprimir_atual, Imprimir_todos, Imprimir_lista});

    auto run = [this](void (TForm_vendedor::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }, this); };
    };
    connect(Btn_novo, &QPushButton::clicked, this, run(&TForm_vendedor::Btn_novoClick));
    connect(btn_gravar, &QPushButton::clicked, this, run(&TForm_vendedor::btn_gravarClick));
    connect(btn_cancelar, &QPushButton::clicked, this, run(&TForm_vendedor::btn_cancelarClick));
    connect(btn_excluir, &QPushButton::clicked, this, run(&TForm_vendedor::btn_excluirClick));
    connect(btn_localizar, &QPushButton::clicked, this, run(&TForm_vendedor::btn_localizarClick));
    connect(BitBtn19, &QPushButton::clicked, this, run(&TForm_vendedor::BitBtn19Click));
    connect(BTN_INCLUIRCART, &QPushButton::clicked, this, run(&TForm_vendedor::BTN_INCLUIRCARTClick));
    connect(ALTERAR1, &QAction::triggered, this, run(&TForm_vendedor::ALTERAR1Click));
    connect(EXCLUIR1, &QAction::triggered, this, run(&TForm_vendedor::EXCLUIR1Click));
    connect(Imprimir_atual, &QAction::triggered, this, run(&TForm_vendedor::Imprimir_atualClick));
    connect(Imprimir_todos, &QAction::triggered, this, run(&TForm_vendedor::Imprimir_todosClick));
    connect(Imprimir_lista, &QAction::triggered, this, run(&TForm_vendedor::Imprimir_listaClick));
    connect(DBGrid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(DBGrid2->viewport()->mapToGlobal(at)); });
    // step is 0 for first, 1 for prior, 2 for next and 3 for last, in the order of this list;
    // navigate reads it that way.
    int step = 0;
    for (QToolButton* b : {nav_first, nav_prior, nav_next, nav_last}) {
        connect(b, &QToolButton::clicked, this,
                [this, step] { platform::guarded([this, step] { navigate(step); }, this); });
        ++step;
    }

    // The name is typed in capitals; typing in any field of the seller starts its editing.
    connect(dbnome, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so its place is put back; textEdited is not raised
        // by setText, so this does not repeat.
        const int at = dbnome->cursorPosition();
        dbnome->setText(text.toUpper());
        dbnome->setCursorPosition(at);
    });
    for (QLineEdit* e : {dbnome, dbende, dbbairro, dbcidade, dbfone, dbdocumento}) {
        // textEdited comes only from the user's typing, so filling the fields never starts
        // editing.
        connect(e, &QLineEdit::textEdited, this, [this] { startEditing(); });
        e->installEventFilter(this);
    }
    // These get Enter handling, and QUANT its key filter, in eventFilter.
    for (QWidget* w : std::initializer_list<QWidget*>{DateEdit1, QUANT, Curr_comissao})
        w->installEventFilter(this);
    DateEdit1->setInsertRule(&common::shortDateInput);
}

TForm_vendedor::~TForm_vendedor() = default;

void TForm_vendedor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        platform::guarded([this] { FormShow(); }, this);
}

bool TForm_vendedor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // In the quantity box a printable key that is neither a digit nor a comma is swallowed: "a" or
    // "." does nothing, while Backspace and the arrows, with no printable text, pass.
    if (watched == QUANT && !isEnter(key->key())) {
        // The quantity takes digits and the comma; editing and moving keys pass.
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit() && text != QStringLiteral(","))
            return true;
    }
    // Enter moves on: from the commission to the include button, from the document to the delivery
    // date, elsewhere to the next field; the key is consumed.
    if (isEnter(key->key())) {
        if (watched == Curr_comissao)
            BTN_INCLUIRCART->setFocus();
        else if (watched == dbdocumento)
            DateEdit1->setFocus();
        else
            focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Esc is the "Cancelar" button's key, and only while it is enabled.
void TForm_vendedor::keyPressEvent(QKeyEvent* event)
{
    // Esc never reaches QDialog::keyPressEvent, which would reject and close the dialog.
    if (event->key() == Qt::Key_Escape) {
        if (btn_cancelar->isEnabled())
            platform::guarded([this] { btn_cancelarClick(); }, this);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm_vendedor::FormShow()
{
    // Each opening starts in adding mode, on the first seller in code order, or a blank one in an
    // empty register.
    ModoInclusaoEntrega = 1;
    m_alteredDelivery = 0;
    m_sellers = m_store.sellers();
    showSeller(m_sellers.isEmpty() ? Seller{} : m_sellers.first());
    LigarB2(false, true);
}

void TForm_vendedor::LigarB2(bool editing, bool browsing)
{
    // Called with opposite flags: editing enables save and cancel, browsing enables new, delete,
    // locate and the navigator.
    btn_gravar->setEnabled(editing);
    btn_cancelar->setEnabled(editing);
    Btn_novo->setEnabled(browsing);
    btn_excluir->setEnabled(browsing);
    btn_localizar->setEnabled(browsing);
    // Moving to another seller while one is edited would leave the typing behind.
    DBNavigator1->setEnabled(browsing);
}

void TForm_vendedor::showSeller(const Seller& seller)
{
    // startEditing ignores changes made while this flag is set.
    m_filling = true;
    m_current = seller;
    // A blank seller, code 0, shows an empty code.
    dbcod->setText(seller.code > 0 ? code3(seller.code) : QString());
    dbnome->setText(seller.nome);
    dbende->setText(seller.endereco);
    dbbairro->setText(seller.bairro);
    dbcidade->setText(seller.cidade);
    dbfone->setText(seller.fone);
    dbdocumento->setText(seller.documento);
    m_filling = false;
    fillDeliveries();
}

void TForm_vendedor::showSellerAt(int code)
{
    // A code not in the cached list leaves the screen unchanged.
    for (const Seller& s : std::as_const(m_sellers)) {
        if (s.code == code) {
            showSeller(s);
            return;
        }
    }
}

void TForm_vendedor::fillDeliveries()
{
    // A delivery being altered belongs to the seller it was taken from.
    ModoInclusaoEntrega = 1;
    m_alteredDelivery = 0;
    // With no seller shown the grid is emptied without reading the store.
    m_deliveries = m_current.code > 0 ? m_store.deliveries(m_current.code) : QList<Delivery>{};
    DBGrid2->clearContents();
    DBGrid2->setRowCount(int(m_deliveries.size()));
    for (int row = 0; row < m_deliveries.size(); ++row) {
        const Delivery& d = m_deliveries.at(row);
        const Qt::Alignment right = Qt::AlignRight;
        DBGrid2->setItem(row, 0, cell(QString::number(d.itens), right));
        DBGrid2->setItem(row, 1, cell(common::formatShortDate(d.dataEntrega)));
        DBGrid2->setItem(row, 2, cell(QString::number(d.totalCart), right));
        DBGrid2->setItem(row, 3, cell(moneyText(d.comissao), right));
        // Commission to pay is cards times commission per card: 100 cards at 50 cents gives 5000
        // cents.
        DBGrid2->setItem(row, 4, cell(moneyText(d.commissionToPay()), right));
        DBGrid2->setItem(row, 5, cell(countText(d.totalVend), right));
        DBGrid2->setItem(row, 6, cell(countText(d.devolucao), right));
        DBGrid2->setItem(row, 7, cell(moneyText(d.comisPaga), right));
    }
}

void TForm_vendedor::clearDeliveryLine()
{
    QUANT->setText(QStringLiteral("0"));
    Curr_comissao->setText(moneyText(0));
}

void TForm_vendedor::startEditing()
{
    // No editing starts while fields are being filled, when already editing, or with no seller
    // shown; a new seller starts through Btn_novo.
    if (m_filling || m_editing || m_current.code <= 0)
        return;
    m_editing = true;
    LigarB2(true, false);
}

Seller TForm_vendedor::typedSeller() const
{
    Seller s;
    // A blank or non-numeric code becomes 0.
    s.code = parseWholeNumber(dbcod->text()).value_or(0);
    s.nome = dbnome->text();
    s.endereco = dbende->text();
    s.bairro = dbbairro->text();
    s.cidade = dbcidade->text();
    s.documento = dbdocumento->text();
    s.fone = dbfone->text();
    return s;
}

// The code from nextCode is only shown until saved; m_current stays the seller shown before, which
// cancel shows again.
void TForm_vendedor::Btn_novoClick()
{
    LigarB2(true, false);
    m_editing = true;
    m_inserting = true;
    Seller fresh;
    fresh.code = m_store.nextCode();
    m_filling = true;
    dbcod->setText(code3(fresh.code));
    for (QLineEdit* e : {dbnome, dbende, dbbairro, dbcidade, dbfone, dbdocumento})
        e->clear();
    m_filling = false;
    // The new seller has no deliveries until it is saved.
    DBGrid2->clearContents();
    DBGrid2->setRowCount(0);
    m_deliveries.clear();
    // Deliveries wait for the new seller to be saved; BTN_INCLUIRCARTClick also refuses while
    // m_inserting is set.
    BTN_INCLUIRCART->setEnabled(false);
    dbnome->setFocus();
    DateEdit1->clear();
    clearDeliveryLine();
}

void TForm_vendedor::btn_gravarClick()
{
    const Seller seller = typedSeller();
    // A refused seller throws here, before the flags change, so the window stays in editing with
    // the typing kept.
    m_store.saveSeller(seller);
    m_editing = false;
    m_inserting = false;
    // The list is read again so a new seller is in the navigation, and the seller shows as stored,
    // in capitals and cut to widths.
    m_sellers = m_store.sellers();
    showSellerAt(seller.code);
    LigarB2(false, true);
    BTN_INCLUIRCART->setEnabled(true);
    platform::messages::showMessage(QStringLiteral("Dados de Vendas e Entregas Gravados."), this);
}

void TForm_vendedor::btn_cancelarClick()
{
    LigarB2(false, true);
    BTN_INCLUIRCART->setEnabled(true);
    m_editing = false;
    m_inserting = false;
    // The seller shows again as stored.
    m_sellers = m_store.sellers();
    // The current seller as stored; if it is no longer stored, or none is shown, the first seller
    // or a blank one shows.
    const auto stored = m_current.code > 0 ? m_store.seller(m_current.code) : std::nullopt;
    showSeller(stored ? *stored : (m_sellers.isEmpty() ? Seller{} : m_sellers.first()));
}

void TForm_vendedor::btn_excluirClick()
{
    if (m_current.code <= 0)
        return;
    if (!platform::messages::question(QStringLiteral("Deseja Excluir o Vendedor e suas Cartelas?"),
                                      QStringLiteral("Exclusão de Vendedor"), this)) {
        platform::messages::showMessage(QStringLiteral("Processo Cancelado!"), this);
        return;
    }
    // The deleted seller's place picks the one shown next: deleting index 4 of 5 leaves 4 sellers,
    // and min(4, 3) shows index 3, the new last.
    int place = 0;
    for (int i = 0; i < m_sellers.size(); ++i)
        if (m_sellers.at(i).code == m_current.code)
            place = i;
    try {
        m_store.removeSeller(m_current.code);
    } catch (const std::exception&) {
        DBGrid2->setEnabled(true);
        platform::messages::showMessage(QStringLiteral("Erro na exclusão dos dados da Aquisição"), this);
        return;
    }
    DBGrid2->setEnabled(true);
    m_sellers = m_store.sellers();
    showSeller(m_sellers.isEmpty() ? Seller{}
                                   : m_sellers.at(std::min<qsizetype>(place, m_sellers.size() - 1)));
    platform::messages::showMessage(QStringLiteral("Dados excluídos com Sucesso!"), this);
}

void TForm_vendedor::btn_localizarClick()
{
    const auto typed = askInput(this, QStringLiteral("Pesquisa Vendedor"),
                                QStringLiteral("Digite o código ou o início do nome"));
    if (!typed)
        return;
    // A code found shows that seller; a code that finds none does nothing; an unmatched name start
    // shows a message.
    const LocateResult found = m_store.locate(*typed);
    if (found.code) {
        // The cache is read again first, since the seller found may be newer than it.
        m_sellers = m_store.sellers();
        showSellerAt(*found.code);
    } else if (found.nameNotFound) {
        platform::messages::showMessage(QStringLiteral("Vendedor não encontrado"), this);
    }
}

void TForm_vendedor::navigate(int step)
{
    if (m_sellers.isEmpty())
        return;
    // A seller not in the list, such as a blank one, counts as at index 0.
    int at = 0;
    for (int i = 0; i < m_sellers.size(); ++i)
        if (m_sellers.at(i).code == m_current.code)
            at = i;
    const int last = int(m_sellers.size()) - 1;
    // Prior and next stop at the ends rather than wrapping.
    switch (step) {
    case 0:
        at = 0;
        break;
    case 1:
        at = std::max(0, at - 1);
        break;
    case 2:
        at = std::min(last, at + 1);
        break;
    default:
        at = last;
        break;
    }
    showSeller(m_sellers.at(at));
}

void TForm_vendedor::BTN_INCLUIRCARTClick()
{
    // Refused while a new seller is unsaved, since m_current is still the seller shown before.
    if (m_current.code <= 0 || m_inserting)
        throw common::UserError(
            QStringLiteral("Grave ou escolha um vendedor antes de incluir as cartelas entregues."));
    // Digits only: "1,5" is refused.
    const auto quantity = parseWholeNumber(QUANT->text());
    if (!quantity)
        throw common::UserError(
            QStringLiteral("A quantidade \"%1\" não é um número inteiro de cartelas.").arg(QUANT->text()));
    // Money as in the message's example, "0,50".
    const auto commission = parseMoney(Curr_comissao->text());
    if (!commission)
        throw common::UserError(QStringLiteral("A comissão \"%1\" não é um valor válido (exemplo: 0,50).")
                                    .arg(Curr_comissao->text()));
    // Today unless a whole date is typed; the other kinds, such as an empty box, keep today.
    QDate date = QDate::currentDate();
    const common::ShownDate typed = common::readShownDate(DateEdit1->displayText());
    if (typed.kind == common::ShownDate::Incomplete)
        throw common::UserError(
            common::incompleteDateText(QStringLiteral("data da entrega"), DateEdit1->displayText()));
    if (typed.kind == common::ShownDate::Invalid)
        throw common::UserError(QStringLiteral("A data \"%1\" não é válida.").arg(DateEdit1->text()));
    if (typed.kind == common::ShownDate::Whole)
        date = typed.date;
    const DeliveryEntry entry{date, *quantity, *commission};
    // Rewrites only in alter mode with a delivery taken; otherwise a new delivery for the current
    // seller.
    if (ModoInclusaoEntrega == 0 && m_alteredDelivery > 0)
        m_store.rewriteDelivery(m_alteredDelivery, entry);
    else
        m_store.addDelivery(m_current.code, entry);
    fillDeliveries();
    clearDeliveryLine();
    ModoInclusaoEntrega = 1;
    m_alteredDelivery = 0;
    platform::messages::showMessage(QStringLiteral("Cartelas inclusas para o Vendedor com sucesso!"), this);
}

void TForm_vendedor::ALTERAR1Click()
{
    const int row = DBGrid2->currentRow();
    if (row < 0 || row >= m_deliveries.size())
        return;
    const Delivery& d = m_deliveries.at(row);
    // The next include rewrites this delivery, until a refill of the grid drops the alteration.
    ModoInclusaoEntrega = 0;
    m_alteredDelivery = d.itens;
    // The stored date too: saving with the date box empty would move the delivery to today.
    DateEdit1->setText(common::formatShortDate(d.dataEntrega));
    QUANT->setText(QString::number(d.totalCart));
    Curr_comissao->setText(moneyText(d.comissao));
}

void TForm_vendedor::EXCLUIR1Click()
{
    const int row = DBGrid2->currentRow();
    if (row < 0 || row >= m_deliveries.size())
        return;
    // Removed without asking, and the grid is read again.
    m_store.removeDelivery(m_deliveries.at(row).itens);
    fillDeliveries();
}

void TForm_vendedor::BitBtn19Click()
{
    m_printMenu->popup(QCursor::pos());
}

void TForm_vendedor::Imprimir_atualClick()
{
    // A blank seller prints an empty list.
    SellerPrint print =
        deliveriesPrint(m_current.code > 0 ? m_store.deliveries(m_current.code) : QList<Delivery>{});
    report::preview(print.prepare(), this);
}

void TForm_vendedor::Imprimir_todosClick()
{
    // Every seller's deliveries, through the write-off list of everybody.
    SellerPrint print = deliveriesPrint(m_store.writeOffListAll());
    report::preview(print.prepare(), this);
}

void TForm_vendedor::Imprimir_listaClick()
{
    // The sellers' list in name order.
    SellerPrint print = sellersListPrint(m_store.sellersByName());
    report::preview(print.prepare(), this);
}

} // namespace sales::sellers
