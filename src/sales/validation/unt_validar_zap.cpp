// The validation window's messaging side: orders pasted from the messaging service, the
// replacement suggestions for a sold card, and the card images handed to the generation
// window for sending.

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/database.h"
#include "generation/unt_gerar_imp.h"
#include "platform/messages.h"
#include "platform/programfolder.h"
#include "sales/orders/imagelist.h"
#include "sales/orders/ordersettings.h"
#include "sales/orders/replacements.h"
#include "sales/salespage/pagetext.h"
#include "sales/salespage/salespagesettings.h"
#include "sales/validation/soldcardsmodel.h"
#include "sales/validation/unt_validar.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace sales::validation {

namespace m = platform::messages;
using common::UserError;

namespace {

// Holds the image sender installed by setCardImageSender in a function-local static; it starts
// empty, and while it is empty sendCardImages opens the generation window itself.
TForm_validar::CardImageSender& imageSender()
{
    static TForm_validar::CardImageSender sender;
    return sender;
}

QString programFolder()
{
    return platform::programFolder();
}

} // namespace

// Moving in an empty function restores the default hand-over to the generation window.
void TForm_validar::setCardImageSender(CardImageSender sender)
{
    imageSender() = std::move(sender);
}

// Wires the order, suggestion and image controls. Each button click runs its handler inside
// platform::guarded with this window as parent, because handlers such as DBGrid_SugestaoDblClick
// and orders::requireSeller report problems by throwing UserError. The two help links call their
// handlers directly, without the guard.
void TForm_validar::setUpOrderPanel()
{
    auto on = [this](QAbstractButton* b, void (TForm_validar::*handler)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, handler] { platform::guarded([&] { (this->*handler)(); }, this); });
    };
    on(Image15, &TForm_validar::Image15Click);
    on(Image13, &TForm_validar::Image13Click);
    on(BTN_Colar, &TForm_validar::BTN_ColarClick);
    on(Image16, &TForm_validar::Image16Click);
    on(BTN_ValidarDadosW, &TForm_validar::BTN_ValidarDadosWClick);
    on(Btn_ConcluirSug, &TForm_validar::Btn_ConcluirSugClick);
    on(IMG_FECHA_SUG, &TForm_validar::IMG_FECHA_SUGClick);
    on(img_whats, &TForm_validar::img_whatsClick);
    on(Image14, &TForm_validar::Image14Click);
    on(Img_FechaAgrupa, &TForm_validar::Img_FechaAgrupaClick);
    connect(Label12, &QLabel::linkActivated, this, [this] { Label12Click(); });
    connect(Label115, &QLabel::linkActivated, this, [this] { Label115Click(); });

    // The sold-card grid and the suggestion grid get their own row colours; the suggestion grid
    // has exactly two columns, card number and sale state, which paintSuggestions relies on.
    DBGrid3->setItemDelegate(new RowColourDelegate(QColor(255, 255, 128), DBGrid3));
    DBGrid_Sugestao->setItemDelegate(new RowColourDelegate(QColor(255, 255, 0), DBGrid_Sugestao));
    DBGrid_Sugestao->setColumnCount(2);
    DBGrid_Sugestao->setHorizontalHeaderLabels({QStringLiteral("Nº da Cartela"), QStringLiteral("Vendido")});
    DBGrid_Sugestao->setColumnWidth(0, 130);
    DBGrid_Sugestao->horizontalHeader()->setStretchLastSection(true);
    DBGrid_Sugestao->verticalHeader()->hide();
    DBGrid_Sugestao->verticalHeader()->setDefaultSectionSize(20);
    // A double-click goes through the guard because choosing a second card throws UserError.
    connect(DBGrid_Sugestao, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { platform::guarded([&] { DBGrid_SugestaoDblClick(row); }, this); });
    // Moving the cursor in the suggestion list shows that card's numbers in DBGrid4.
    connect(DBGrid_Sugestao, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { showSuggestionNumbers(row); });
    // DBGrid4 shows a suggested card's numbers, one column per letter B, I, N, G, O.
    DBGrid4->setColumnCount(5);
    DBGrid4->setHorizontalHeaderLabels({"B", "I", "N", "G", "O"});
    DBGrid4->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DBGrid4->verticalHeader()->hide();
    DBGrid4->verticalHeader()->setDefaultSectionSize(20);
}

// Reads the dynamic "Tag" property of Concluir. setChoice writes 1 when a row is chosen and 0
// otherwise, and MostrarDisp_zap resets it to 0. A property never set reads as 0.
int TForm_validar::choiceTag() const
{
    return Btn_ConcluirSug->property("Tag").toInt();
}

// --- The order panel ------------------------------------------------------------------------

void TForm_validar::Image15Click()
{
    // An index below zero means no card type is chosen yet.
    if (CMB_TIPO->currentIndex() < 0) {
        m::warning(QStringLiteral("Favor, informe o Tipo de Cartela"), m::kValtremonia, this);
        CMB_TIPO->setFocus();
        return;
    }
    // Only the first card type, index 0, may use orders pasted from the messaging service.
    if (CMB_TIPO->currentIndex() != 0) {
        m::warning(QStringLiteral("No momento, esse recurso só está disponível para o Tipo de Cartela "
                                  "TradicionaL, O Chance ÚNICA "),
                   m::kValtremonia, this);
        CMB_TIPO->setFocus();
        return;
    }
    Panel_validarW->move(330, 69);
    Panel_validarW->show();
    Panel_validarW->raise();
    Rich_DadosW->clear();
    // The seller list is filled only on the first opening. Each opening still selects its first
    // item again.
    if (cmb_VendW->count() == 0)
        cmb_VendW->addItems(orders::sellerItems(db()));
    cmb_VendW->setCurrentIndex(0);
    // A setting that cannot be read leaves the box as it is.
    try {
        Check_EnviarZap->setChecked(orders::readSendCardImage(programFolder()));
    } catch (const UserError&) {
    }
    Rich_DadosW->setFocus();
}

// Hides the order panel and closes the suggestion panel through IMG_FECHA_SUGClick. That call asks
// for confirmation when no replacement is chosen, and it leaves the suggestion panel open if the
// answer is no. The send-image choice is then written back to the program folder's settings.
void TForm_validar::Image13Click()
{
    Panel_validarW->hide();
    if (Panel_Sugestao->isVisible())
        IMG_FECHA_SUGClick();
    // The panel is closed whatever becomes of the choice; a choice the drive refused is told
    // with its reason, one in place that the drive did not confirm is told so.
    if (orders::writeSendCardImage(programFolder(), Check_EnviarZap->isChecked()).unconfirmed())
        m::warning(platform::unconfirmedText(sales::configIniPath(programFolder())), m::kValtremonia, this);
}

// Replaces the panel text with the clipboard text. CRLF and lone CR both become LF, so the pasted
// order carries a single kind of line break.
void TForm_validar::BTN_ColarClick()
{
    Rich_DadosW->clear();
    QString text = QApplication::clipboard()->text();
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r"));
    text.replace(breaks, QStringLiteral("\n"));
    Rich_DadosW->setPlainText(text);
}

void TForm_validar::Label12Click()
{
    Panel_AjudaValidarW->move(24, 48);
    Panel_AjudaValidarW->show();
    Panel_AjudaValidarW->raise();
}

void TForm_validar::Image16Click()
{
    Panel_AjudaValidarW->hide();
}

void TForm_validar::Label115Click()
{
    m::information(
        QStringLiteral(
            "Para validar uma cartela, digite o seu número (ou passe o leitor de código de barras) e "
            "tecle Enter.\n\nPara validar um lote de cartelas em sequência, digite o primeiro e o "
            "último número separados pelo sinal '-' (exemplo: 10-40).\n\nPara retirar a validação de "
            "uma cartela (ou de um lote), pressione F7 e informe o número, ou abra \"Ver Validadas\", "
            "clique com o botão direito na cartela e escolha \"Excluir Validação\"."),
        QStringLiteral("Valtemonia"), this);
}

// Validates a pasted order. It first switches to the extra-fields mode. It then checks the chosen
// seller, which may throw, and reads the order text into the entry fields. Next it runs the same
// entry and Validate steps as the keyboard path. It refuses while the suggestion panel is open,
// because Btn_ConcluirSugClick calls it again after a choice.
void TForm_validar::BTN_ValidarDadosWClick()
{
    if (!RadioButton1->isChecked())
        RadioButton1->setChecked(true);
    if (Panel_Sugestao->isVisible()) {
        m::warning(QStringLiteral("Favor use o botão CONCLUIR na tela ao Lado que ele ja processar tudo!"),
                   m::kValtremoniaCaps, this);
        return;
    }
    const QString item = cmb_VendW->currentText();
    const QString sellerCode = orders::sellerItemCode(item);
    if (!sellerCode.isEmpty())
        orders::requireSeller(db(), sellerCode.toUpper());
    const orders::Order order = orders::readOrder(Rich_DadosW->toPlainText());
    // The order's card line is remembered so that a replacement card's line can later be written
    // at the same place.
    m_orderCardLine = order.cardLine;

    {
        // The card text is set with the field's signals blocked, so its own change handlers do not
        // react before ED_CARTELAExit reads it below.
        const QSignalBlocker block(ED_CARTELA);
        ED_CARTELA->setText(order.cardText);
    }
    CheckBox2->setChecked(true);
    DateEdit1->setDate(QDate::currentDate());
    ed_comprador->setText(order.name);
    ed_endereco->setText(order.address);
    ed_cidade->setText(order.city);
    ed_telefone->setText(order.phone);
    if (sellerCode.isEmpty())
        ed_CodVend->clear();
    else
        ed_CodVend->setText(sellerCode);
    ed_nomVend->setText(orders::sellerItemName(item));

    // ED_CARTELAExit reads the entry and sets CartelaPronta. An entry it could not read stops
    // here, before Validate.
    ED_CARTELAExit();
    if (!CartelaPronta)
        return;
    Button7Click();
    // An image is sent only if the box is ticked and the order's card is now recorded as sold, so
    // a failed validation sends nothing.
    if (Check_EnviarZap->isChecked() && orders::isSoldCard(db(), cardFile(), order.card))
        img_whatsClick();
}

// --- Replacement suggestions ----------------------------------------------------------------

void TForm_validar::offerReplacements(qint64 soldCard)
{
    // MostrarDisp_zap can throw UserError while reading the order's block. The error is then shown
    // and the entry fields are left untouched.
    try {
        MostrarDisp_zap();
    } catch (const UserError& e) {
        m::error(QStringLiteral("Cartela não Disponível para Validação. A mesma já foi validada\n\n") +
                     e.text(),
                 m::kValtremonia6Caps, this);
        ED_CARTELA->setFocus();
        return;
    }
    // Shows the number of the card that was already sold.
    LBL_JaVendidaZap->setText(orders::orderCardNumber(soldCard));
    {
        // Clears the card field with its signals blocked. It also clears m_parsedText, so the next
        // entry is read afresh rather than matched against the old text.
        const QSignalBlocker block(ED_CARTELA);
        ED_CARTELA->clear();
        m_parsedText.clear();
    }
    // The buyer and seller fields are emptied. The order is validated again from the panel text
    // once a replacement is chosen.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{ed_comprador, ed_telefone, ed_endereco, ed_cidade,
                                                          ed_CodVend, ed_nomVend})
        e->clear();
    DBGrid_Sugestao->setFocus();
}

void TForm_validar::MostrarDisp_zap()
{
    QApplication::beep();
    QApplication::beep();
    // The block is read before the order is touched, so that an order whose block cannot be
    // read keeps its card line.
    const QString pasted = Rich_DadosW->toPlainText();
    // Example: in a five-line order whose card line cannot be found, m_orderCardLine becomes 4,
    // the last line. When the line is found, it is cut out of the panel text and its index is
    // kept.
    const orders::OrderBlock block = orders::readOrderBlock(pasted);
    const int cardLine = orders::orderCardLine(pasted);
    m_orderCardLine = cardLine >= 0 ? cardLine : int(orders::orderLines(pasted).size()) - 1;
    if (cardLine >= 0)
        Rich_DadosW->setPlainText(orders::withoutLine(pasted, cardLine));
    LBL_Bloco->setText(orders::blockCaption(block));

    // Loading a new suggestion list drops any earlier choice, both the index and the Concluir Tag.
    m_suggestions = orders::replacementCards(db(), cardFile(), block);
    m_chosen = -1;
    Btn_ConcluirSug->setProperty("Tag", 0);
    {
        // Signals are blocked while the rows are filled, so currentCellChanged does not redraw
        // DBGrid4 once per row. setCurrentCell below then fires it once, for the first suggestion.
        const QSignalBlocker quiet(DBGrid_Sugestao);
        DBGrid_Sugestao->setRowCount(int(m_suggestions.size()));
        for (int r = 0; r < m_suggestions.size(); ++r) {
            DBGrid_Sugestao->setItem(r, 0,
                                     new QTableWidgetItem(orders::orderCardNumber(m_suggestions.at(r))));
            DBGrid_Sugestao->setItem(r, 1, new QTableWidgetItem(orders::notSoldText()));
        }
    }
    paintSuggestions();
    // DBGrid4 is emptied first, so an empty suggestion list shows no stale numbers.
    DBGrid4->setRowCount(0);
    if (!m_suggestions.isEmpty())
        DBGrid_Sugestao->setCurrentCell(0, 0);
    Panel_Sugestao->move(31, 66);
    Panel_Sugestao->show();
    Panel_Sugestao->raise();
}

// Repaints every suggestion cell from m_chosen; with -1 no row is marked.
void TForm_validar::paintSuggestions()
{
    for (int r = 0; r < DBGrid_Sugestao->rowCount(); ++r)
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = DBGrid_Sugestao->item(r, c);
            if (!item)
                continue;
            // The chosen card in red and struck out, the others in black.
            const bool chosen = r == m_chosen;
            item->setForeground(chosen ? QColor(255, 0, 0) : QColor(0, 0, 0));
            QFont f = DBGrid_Sugestao->font();
            f.setStrikeOut(chosen);
            item->setFont(f);
        }
}

// Clears DBGrid4 before any early return, so a missing card model, an out-of-range row or a card
// without numbers leaves it empty. The model comes from the main window's current model. The
// numbers are laid out by sales::numberRows, and each 0 is drawn as a red X.
void TForm_validar::showSuggestionNumbers(int row)
{
    DBGrid4->setRowCount(0);
    const common::CardModel* model = common::CardModel::find(shell::Form1->ModeloAtual);
    if (!model || row < 0 || row >= m_suggestions.size())
        return;
    const QList<int> numbers = orders::gridNumbers(db(), cardFile(), *model, m_suggestions.at(row));
    if (numbers.isEmpty())
        return;
    const QList<QList<int>> rows = sales::numberRows(*model, numbers);
    DBGrid4->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const int n = rows.at(r).at(c);
            auto* item = new QTableWidgetItem(n == 0 ? QStringLiteral("X") : QString::number(n));
            item->setTextAlignment(Qt::AlignCenter);
            if (n == 0)
                item->setForeground(QColor(255, 0, 0));
            DBGrid4->setItem(r, c, item);
        }
}

// Keeps m_chosen, the Concluir Tag and the row colours in step; -1 clears all three.
void TForm_validar::setChoice(int row)
{
    m_chosen = row;
    Btn_ConcluirSug->setProperty("Tag", row >= 0 ? 1 : 0);
    paintSuggestions();
}

// Toggles the replacement choice. Double-clicking the chosen row removes its line at
// m_orderCardLine and clears the choice. Double-clicking another row while one is chosen throws.
// Otherwise that card's line is written into the order at m_orderCardLine. Both the insert and the
// removal use that same index.
void TForm_validar::DBGrid_SugestaoDblClick(int row)
{
    if (m_suggestions.isEmpty() || row < 0 || row >= m_suggestions.size())
        return;
    if (row == m_chosen) {
        Rich_DadosW->setPlainText(orders::withoutLine(Rich_DadosW->toPlainText(), m_orderCardLine));
        setChoice(-1);
        return;
    }
    if (m_chosen >= 0)
        throw UserError(
            QStringLiteral("Você só pode escolher 1 cartela e depois clicar em CONCLUIR. Caso queira trocar, "
                           "deverá desmarcar a escolhida dando Duplo Click nela!"));
    Rich_DadosW->setPlainText(orders::withLineAt(Rich_DadosW->toPlainText(), m_orderCardLine,
                                                 orders::replacementCardLine(m_suggestions.at(row))));
    setChoice(row);
}

// With a choice made, the panel is hidden before BTN_ValidarDadosWClick runs, because that method
// refuses while the panel is visible. It then validates the order text, which now holds the
// replacement line. Without a choice, the question defaults to no.
void TForm_validar::Btn_ConcluirSugClick()
{
    if (choiceTag() == 1) {
        Panel_Sugestao->hide();
        setChoice(-1);
        if (Panel_validarW->isVisible())
            BTN_ValidarDadosWClick();
        return;
    }
    if (m::question(QStringLiteral("Você não efetuou a escolha da Nova Cartela para substituir a já vendida. "
                                   "Deseja realmente Sair desse Painel sem Escolher?"),
                    m::kValtremoniaCaps, this, false))
        Panel_Sugestao->hide();
}

// Same as Concluir, but a panel with a choice is only closed, with no validation.
void TForm_validar::IMG_FECHA_SUGClick()
{
    if (choiceTag() == 1) {
        Panel_Sugestao->hide();
        setChoice(-1);
        return;
    }
    if (m::question(QStringLiteral("Você não efetuou a escolha da Nova Cartela para substituir a já vendida. "
                                   "Deseja realmente Sair desse Painel sem Escolher?"),
                    m::kValtremoniaCaps, this, false))
        Panel_Sugestao->hide();
}

// --- Card images ----------------------------------------------------------------------------

void TForm_validar::sendCardImages(const QString& list)
{
    // An empty list returns before the messaging flag is raised.
    if (list.isEmpty())
        return;
    // The messaging flag lives for the hand-over only, whatever happens on the way.
    shell::Form1->EnvioWhatsApp = 1;
    // The guard lowers the flag when it leaves scope, even after an exception, and it checks
    // shell::Form1 first, since the guard runs after the hand-over.
    const auto off = qScopeGuard([] {
        if (shell::Form1)
            shell::Form1->EnvioWhatsApp = 0;
    });
    // A sender installed by tests replaces the generation window entirely.
    if (imageSender()) {
        imageSender()(this, list);
    } else {
        // The generation window lives only for this call and is destroyed when the function
        // returns.
        generation::TForm_gerar_imp generationWindow(this);
        generationWindow.AbrirPersonalizadorGravado(list);
    }
    // The images sent are marked: the list shows them in green.
    if (Panel_verValidadas->isVisible())
        openSoldList(m_soldFilter);
}

// Needs a last-validated entry in LBL_ULTIMA_VALID. Any pending group is discarded first, so the
// panel and ListaAgrupadaZap do not outlive a single-entry send.
void TForm_validar::img_whatsClick()
{
    const QString last = LBL_ULTIMA_VALID->text().trimmed();
    if (!orders::hasLastValidated(last)) {
        m::warning(
            QStringLiteral("Você precisa validar uma cartela e usar esse recurso, ou veja a lista de "
                           "VALIDADAS e click com o botão direito em uma delas e usa a Função de Gerar "
                           "Imagem para Envio por WhatasApp"),
            m::kValtremonia, this);
        return;
    }
    endGroup();
    // After a range each of its cards is sent.
    sendCardImages(orders::entryCardList(last));
}

void TForm_validar::Essacartela1Click()
{
    // The card comes from the sold-list row under the cursor; a value of 0 or less means there is
    // none.
    const qint64 card = m_sold->cartelaAt(DBGrid3->currentIndex().row());
    if (card <= 0)
        return;
    // A single send is refused while a group is being built, so the group stays as it is.
    if (!ListaAgrupadaZap.isEmpty()) {
        m::showMessage(
            QStringLiteral("Você tem cartelas em agrupamento. Caso queira enviar somente 1, cancele o "
                           "Agrupamento Fechando essa telinha Verde ao Lado!"),
            this);
        return;
    }
    sendCardImages(orders::withGroupedCard(QString(), card));
}

void TForm_validar::Agruparmaisdeuma1Click()
{
    const qint64 card = m_sold->cartelaAt(DBGrid3->currentIndex().row());
    if (card <= 0)
        return;
    // Appends the card to the ";"-ended group list. The list box shows it padded to six digits, so
    // card 42 appears as "000042".
    ListaAgrupadaZap = orders::withGroupedCard(ListaAgrupadaZap, card);
    ListBox1->addItem(QStringLiteral("%1").arg(card, 6, 10, QLatin1Char('0')));
    Panel_Agrupa_Whats->show();
    Panel_Agrupa_Whats->raise();
}

void TForm_validar::Image14Click()
{
    // The scope guard ends the group even when the list is empty or the hand-over throws.
    const QString list = ListaAgrupadaZap;
    // Sent or not, the group ends with the hand-over.
    const auto done = qScopeGuard([this] { endGroup(); });
    sendCardImages(list);
}

void TForm_validar::Img_FechaAgrupaClick()
{
    if (m::question(QStringLiteral("Deseja fechar esse Painel? Ao fechar o sistema limpa as cartelas ja "
                                   "Agrupadas... Confirma fechamento?"),
                    m::kValtremonia, this))
        endGroup();
}

// Clears the group list, its list box and its panel together, so they never disagree.
void TForm_validar::endGroup()
{
    ListaAgrupadaZap.clear();
    ListBox1->clear();
    Panel_Agrupa_Whats->hide();
}

} // namespace sales::validation
