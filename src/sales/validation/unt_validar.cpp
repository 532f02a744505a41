/*
 * Runs the validation window. A card or range typed or scanned into the card field is parsed and
 * selected; Validar then checks the active event, chance type, date, phone and seller, builds a
 * RunRequest and passes the selection, read again, to runValidation, whose result updates the
 * quota, seller fields, batch grid and notices. F7 and the list menu clear validations through the
 * same path with ModoInvalidar set, and scope guards reset that flag however a run ends. Side
 * panels list sold cards through a paged model, print them with a stoppable gauge, and manage
 * batches. Function-local statics hold hooks for the prompt, the beep and the import window.
 */
#include "sales/validation/unt_validar.h"

#include "cardentry/phoneareacode.h"
#include "cardentry/saledate.h"
#include "common/ansi.h"
#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/database.h"
#include "draw/unt_conf.h"
#include "platform/listrows.h"
#include "platform/messages.h"
#include "platform/onelineedits.h"
#include "platform/portuguesedates.h"
#include "platform/settings.h"
#include "platform/textprompt.h"
#include "platform/tone.h"
#include "platform/workwrites.h"
#include "report/preview.h"
#include "sales/orders/replacements.h"
#include "sales/salespage/pagecards.h"
#include "sales/salespage/unt_GerarHTML.h"
#include "sales/sellertables.h"
#include "sales/validation/authcode.h"
#include "sales/validation/soldcardsmodel.h"
#include "sales/validation/unt_apoiovalid.h"
#include "sales/validation/validationreports.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QSqlQuery>

// Q_INIT_RESOURCE must be called outside any namespace.
static void initValidationImages()
{
    // Registers the validation_images resource; the constructor calls this before setupUi so the
    // form's pictures can load.
    Q_INIT_RESOURCE(validation_images);
}

namespace sales::validation {

namespace m = platform::messages;
using common::UserError;

// A static member, so one area code is shared by every instance of the window for the life of the
// process. The phone insert rule and phoneToStore read it only while Chk_ultimoDDD is checked.
QString TForm_validar::DDDValidacao;

namespace {

// FormShow puts this text in Label58 when no event is active, and Button7Click compares Label58
// with it to refuse a sale, so both places depend on this one string.
const QString kNoEvent = QStringLiteral("Sem Bingo ativo no momento");
// The hint shown while the seller's code field is on; setSellerFieldOn and Ativa_campos_extra both
// write it.
const QString kSellerHint = QStringLiteral("F4 - Pesquisar     F5-Valldar sem Vendedor");
// Backgrounds for the entry fields: grey while a field is off, white while it is on.
const QString kGrey = QStringLiteral("background-color: rgb(195, 195, 195);");
const QString kWhite = QStringLiteral("background-color: rgb(255, 255, 255);");
// The widths of the list's columns, in the list's order.
constexpr int kSoldWidths[] = {58, 150, 130, 88, 56, 66, 74, 54, 62, 66, 72, 170};

std::function<void(QWidget*)>& importOpener()
{
    // The hooks live in function-local statics, so they exist before any window does and every
    // window shares them. An empty function means the window's own behaviour is used.
    static std::function<void(QWidget*)> opener;
    return opener;
}

TForm_validar::InputSink& inputSink()
{
    static TForm_validar::InputSink sink;
    return sink;
}

std::function<void(int, int)>& beepRecorder()
{
    // Receives the same two numbers beep() would otherwise pass to the tone.
    static std::function<void(int, int)> recorder;
    return recorder;
}

bool isEnterOrTab(int key)
{
    // Tab counts as Enter in the card, seller and extra fields, so the event filter handles it
    // before Qt moves the focus.
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
}

// Letters typed into the edit become capitals, the accented ones too, the cursor staying
// where it was: the city filters upper-case the same way.
void upperCaseAsTyped(QLineEdit* e)
{
    // textEdited fires only for user edits, not for setText, so the replacement below does not
    // trigger this handler again. Restoring the cursor keeps typing in the middle of a word in
    // place.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString u = common::upperCaseLetters(t);
        if (u != t) {
            const int pos = e->cursorPosition();
            e->setText(u);
            e->setCursorPosition(pos);
        }
    });
}

} // namespace

void TForm_validar::setImportWindowOpener(std::function<void(QWidget*)> opener)
{
    // Replaces the hook for every window of this class; passing an empty function brings back the
    // default.
    importOpener() = std::move(opener);
}

void TForm_validar::setInputSink(InputSink sink)
{
    inputSink() = std::move(sink);
}

void TForm_validar::setBeepRecorder(std::function<void(int, int)> recorder)
{
    beepRecorder() = std::move(recorder);
}

TForm_validar::TForm_validar(QWidget* parent) : QDialog(parent)
{
    // Called before setupUi so the resource pictures the widgets use are already registered when
    // they are built.
    initValidationImages();
    setupUi(this);
    platform::keepEditsOnOneLine(this);
    platform::showDatesInPortuguese(this);
    platform::fitListRowsToText(CMB_TIPO);
    // Both objects are parented to the window, which deletes them with it.
    m_tone = new platform::Tone(this);
    m_sold = new SoldCardsModel(this);
    // DBGrid3 shows the paged sold-card model; DBGrid1 and DBGrid2 are table widgets filled by
    // hand.
    DBGrid3->setModel(m_sold);
    DBGrid3->verticalHeader()->setDefaultSectionSize(20);
    DBGrid3->verticalHeader()->hide();
    for (QTableWidget* grid : {DBGrid1, DBGrid2}) {
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(20);
    }
    // No push button is default or auto-default, so Enter in a field reaches the event filter
    // instead of clicking a button.
    for (auto* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Timer1 blinks the batch-limit label until the batch notice is dismissed. Timer2 flashes the
    // "validated" board and stops on its fourth tick, about 1.6 s after it starts.
    Timer1.setInterval(250);
    Timer2.setInterval(400);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(&Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });

    // The sale-date period of the sold-card list opens on today; a box emptied leaves the period
    // open on its side.
    date_valid1->setDate(QDate::currentDate());
    date_valid2->setDate(QDate::currentDate());

    // Every handler runs through the boundary that shows a refusal and stops there.
    auto on = [this](QAbstractButton* b, void (TForm_validar::*handler)()) {
        // Each click runs inside platform::guarded, so a UserError thrown by the handler is shown
        // and the click ends there.
        connect(b, &QAbstractButton::clicked, this,
                [this, handler] { platform::guarded([&] { (this->*handler)(); }, this); });
    };
    on(Button7, &TForm_validar::Button7Click);
    on(Image2, &TForm_validar::Image2Click);
    on(Chk_som, &TForm_validar::Chk_somClick);
    on(CheckBox2, &TForm_validar::CheckBox2Click);
    on(chk_fixarVend, &TForm_validar::chk_fixarVendMouseUp);
    on(Chk_ultimoDDD, &TForm_validar::Chk_ultimoDDDMouseUp);
    on(Button3, &TForm_validar::Button3Click);
    on(Button9, &TForm_validar::Button9Click);
    on(BTN_GerarHTML, &TForm_validar::BTN_GerarHTMLClick);
    on(Btn_ver, &TForm_validar::Btn_verClick);
    on(Image4, &TForm_validar::Image4Click);
    on(Button2, &TForm_validar::Button2Click);
    on(BitBtn1, &TForm_validar::BitBtn1Click);
    on(img_imprmirValidadas, &TForm_validar::img_imprmirValidadasClick);
    on(btn_pararRelatorio, &TForm_validar::btn_pararRelatorioClick);
    on(btn_agrupaLote, &TForm_validar::btn_agrupaLoteClick);
    on(Image6, &TForm_validar::Image6Click);
    on(Button8, &TForm_validar::Button8Click);
    on(btn_novoLote, &TForm_validar::btn_novoLoteClick);
    on(BitBtn2, &TForm_validar::BitBtn2Click);
    on(Image12, &TForm_validar::Image12Click);
    on(Button4, &TForm_validar::Button4Click);
    on(Button6, &TForm_validar::Button6Click);
    on(Image11, &TForm_validar::Image11Click);
    on(BitBtn4, &TForm_validar::BitBtn4Click);
    // Image10 and Image7 share the handlers of BitBtn4 and BitBtn3: each picture does what its
    // button does.
    on(Image10, &TForm_validar::BitBtn4Click);
    on(Image8, &TForm_validar::Image8Click);
    on(BitBtn3, &TForm_validar::BitBtn3Click);
    on(Image7, &TForm_validar::BitBtn3Click);
    // Closing the filter panel also undoes any override cursor still in place.
    connect(Image3, &QAbstractButton::clicked, this, [this] {
        Panel_FiltroValidar->hide();
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    });
    // The close picture of the default city hides the panel and goes back to the city.
    connect(Img_x_baixo, &QAbstractButton::clicked, this, [this] {
        Panel_CidPadrao->hide();
        ed_cidade->setFocus();
    });
    connect(Image17, &QAbstractButton::clicked, this, [this] { Panel_StatusCartela->hide(); });
    connect(Label19, &QLabel::linkActivated, this, [this] { Label19Click(); });
    // The radio button switches between quick entry and the extra-fields entry (date, buyer,
    // phone, address, city, seller).
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool on) { Ativa_campos_extra(on); });
    // Choosing a chance type sends the focus back to the card field, ready for the next card.
    connect(CMB_TIPO, qOverload<int>(&QComboBox::activated), this, [this] { ED_CARTELA->setFocus(); });
    connect(cmb_PesqValidada, qOverload<int>(&QComboBox::activated), this,
            [this] { cmb_PesqValidadaCloseUp(); });
    connect(ED_CARTELA, &QLineEdit::textChanged, this, [this](const QString& t) {
        // A scanner types the six printed digits without Enter: they end the entry as the
        // Enter key does, so in the extra-fields mode the buyer's fields come next.
        if (endsByItself(t))
            platform::guarded([this] { ED_CARTELAEnter(); }, this);
    });
    // A step of -2 or 2 jumps to the first or last row; -1 and 1 move one row, clamped to the
    // ends. With 5 rows and row 4 current, step 1 stays on row 4. With no current index, the move
    // counts from row 0.
    auto nav = [](QAbstractButton* b, QAbstractItemView* grid, int step) {
        QObject::connect(b, &QAbstractButton::clicked, grid, [grid, step] {
            const int rows = grid->model() ? grid->model()->rowCount() : 0;
            if (rows == 0)
                return;
            const int cur = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
            const int row = step == -2 ? 0 : step == 2 ? rows - 1 : qBound(0, cur + step, rows - 1);
            grid->setCurrentIndex(grid->model()->index(row, 0));
        });
    };
    nav(NavPrimeiro2, DBGrid2, -2);
    nav(NavAnterior2, DBGrid2, -1);
    nav(NavProximo2, DBGrid2, 1);
    nav(NavUltimo2, DBGrid2, 2);
    nav(NavPrimeiro3, DBGrid3, -2);
    nav(NavAnterior3, DBGrid3, -1);
    nav(NavProximo3, DBGrid3, 1);
    nav(NavUltimo3, DBGrid3, 2);

    for (QLineEdit* e : {ed_cidade, DBEdit1, Ed_CidVal, ed_cidpadrao})
        upperCaseAsTyped(e);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ED_CARTELA, DateEdit1, ed_comprador, ed_telefone, ed_endereco,
                                         ed_cidade, ed_CodVend, ED_NumST_Cart, Ed_CidVal, DBEdit1, DBEdit2})
        w->installEventFilter(this);
    ed_telefone->installEventFilter(this);
    // The typing rule reads the checkbox and the area code on every insert, so checking or
    // unchecking Chk_ultimoDDD takes effect immediately.
    ed_telefone->setInsertRule([this](const common::MaskedInput& input) {
        return cardentry::phoneInput(input, Chk_ultimoDDD->isChecked() ? DDDValidacao : QString());
    });

    // The batch grid's menu and the list's menu, in their order.
    Pop_lotes = new QMenu(this);
    Pop_lotes->setObjectName(QStringLiteral("Pop_lotes"));
    // An entry with a null name becomes a separator. An entry with a null handler gets an action
    // with no slot, as the title rows do.
    struct Entry
    {
        const char* name;
        QString caption;
        void (TForm_validar::*handler)();
    };
    // The "Abrir Lote" and "Fechar Lote" entries reuse the open and close handlers of the batch
    // panel's buttons.
    const QList<Entry> lotes = {
        {"N1", QStringLiteral("   ******* OPÇÕES *******"), nullptr},
        {nullptr, {}, nullptr},
        {"VerCartelasdesseLote1", QStringLiteral("   Ver Cartelas desse Lote"),
         &TForm_validar::VerCartelasdesseLote1Click},
        {"RetirarStatusdeAberto1", QStringLiteral("    Retirar o Status do Lote"),
         &TForm_validar::RetirarStatusdeAberto1Click},
        {"AlterarDadosdoLote1", QStringLiteral("     Alterar Limite do Lote"),
         &TForm_validar::AlterarDadosdoLote1Click},
        {nullptr, {}, nullptr},
        {"AbrirLote1", QStringLiteral("        >> Abrir Lote <<"), &TForm_validar::Button4Click},
        {"FecharLote1", QStringLiteral("        >> Fechar Lote <<"), &TForm_validar::Button6Click},
        {nullptr, {}, nullptr},
        {"ZerarValidadas1", QStringLiteral("Zerar Validadas desse Lote"),
         &TForm_validar::ZerarValidadas1Click},
        {"ExcluirLote1", QStringLiteral("             Excluir Lote"), &TForm_validar::ExcluirLote1Click},
        {nullptr, {}, nullptr},
        {"ZerarTodososLotesdoEvento1", QStringLiteral("Zerar Todos os Lotes do Evento"),
         &TForm_validar::ZerarTodososLotesdoEvento1Click},
    };
    const QList<Entry> validadas = {
        {"N2", QStringLiteral("         **** OPÇÕES ****"), nullptr},
        {nullptr, {}, nullptr},
        {"EnviarApenasEssaCartela1", QStringLiteral("Enviar Apenas Essa Cartela ( WhatsApp)"),
         &TForm_validar::Essacartela1Click},
        {"AgruparmaisdeUma1", QStringLiteral("Agrupar mais de Uma para Envio (WhatsApp)"),
         &TForm_validar::Agruparmaisdeuma1Click},
        {nullptr, {}, nullptr},
        {"VernmerosdessaCartela1", QStringLiteral("Ver Números dessa Cartela"),
         &TForm_validar::VernmerosdessaCartela1Click},
        {"ExcluirValidao1", QStringLiteral("          Excluir Validação"),
         &TForm_validar::ExcluirValidao1Click},
    };
    Pop_Validadas = new QMenu(this);
    Pop_Validadas->setObjectName(QStringLiteral("Pop_Validadas"));
    // With firstDisabled, the first action added (the title row) is greyed out. actions() counts
    // separators too, so this depends on the title being the first entry of each list.
    auto fill = [this](QMenu* menu, const QList<Entry>& entries, bool firstDisabled) {
        for (const Entry& e : entries) {
            if (!e.name) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(e.caption);
            a->setObjectName(QString::fromLatin1(e.name));
            if (firstDisabled && menu->actions().size() == 1)
                a->setEnabled(false);
            if (e.handler) {
                const auto handler = e.handler;
                connect(a, &QAction::triggered, this,
                        [this, handler] { platform::guarded([&] { (this->*handler)(); }, this); });
            }
        }
    };
    fill(Pop_lotes, lotes, true);
    fill(Pop_Validadas, validadas, true);
    // customContextMenuRequested fires only under the CustomContextMenu policy; both batch grids
    // share the same menu, which acts on DBGrid1's current row.
    for (QAbstractItemView* grid : std::initializer_list<QAbstractItemView*>{DBGrid1, DBGrid2})
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint& p) { Pop_lotes->popup(grid->viewport()->mapToGlobal(p)); });
    connect(DBGrid3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { Pop_Validadas->popup(DBGrid3->viewport()->mapToGlobal(p)); });

    // The window opens with the extra fields greyed out and the focus in the card field.
    setUpOrderPanel();
    Ativa_campos_extra(false);
}

TForm_validar::~TForm_validar() = default;

data::Database& TForm_validar::db() const
{
    // Database and card table come from the shell's globals on every call, so a change of card
    // table there applies at once.
    return *shell::dm->Database1;
}

QString TForm_validar::cardFile() const
{
    return shell::Form1->TabelaCartelas;
}

Batches TForm_validar::batches() const
{
    // A fresh Batches object on each call, bound to the current database and card table.
    return Batches(db(), cardFile());
}

std::optional<QString> TForm_validar::ask(const QString& caption, const QString& prompt, const QString& value)
{
    // With a sink installed, its answer replaces the prompt. Callers read an empty optional as no
    // answer: F7 cancels, and the quota and area-code prompts keep their current value.
    if (inputSink())
        return inputSink()(caption, prompt, value);
    return platform::askText(this, caption, prompt, value);
}

void TForm_validar::beep()
{
    // With a recorder installed, it takes the beep's place and the tone is not played.
    if (beepRecorder()) {
        beepRecorder()(250, 300);
        return;
    }
    m_tone->play(250, 300);
}

// --- Opening ------------------------------------------------------------------------------

void TForm_validar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // showEvent fires on every show, for example after a minimize; m_opened lets FormShow run only
    // on the first one.
    if (m_opened)
        return;
    m_opened = true;
    platform::guarded([this] { FormShow(); }, this);
}

void TForm_validar::FormShow()
{
    m_opened = true;
    AvisoLoteFeito = false;
    // Each opening starts with no seller quota and asks the batch question again.
    m_quota = SellerQuota{};
    {
        platform::Settings settings;
        // Only a stored value replaces the field, so a missing setting leaves what the form
        // already holds.
        if (settings.contains(QStringLiteral("CidPadrao")))
            ed_cidpadrao->setText(settings.readString(QStringLiteral("CidPadrao")));
    }
    shell::Form1->TForm1_VerificarBancoCartelas();
    if (shell::Form1->tab_vend)
        platform::guarded([] { shell::Form1->tab_vend->open(); }, this);
    // The batch question is asked only when some batch already counts validations for the current
    // model and ball count.
    if (batches().anyCounted(shell::Form1->ModeloAtual, shell::Form1->TotalBolas) &&
        m::question(
            QStringLiteral("O Sistema detectou que Há controle de Agrupamento por Lote nas Validações desse "
                           "Evento, deseja ativar o controle por Lote antes de entrar na Tela de Validação?"),
            m::kValtremonia, this, true))
        btn_agrupaLoteClick();
    // The event is active when the current model's state column says so.
    const common::CardModel* model = common::CardModel::find(shell::Form1->ModeloAtual);
    // Without a known model, the column name stays "Situacao".
    const QString state =
        model ? model->perModelField(QStringLiteral("Situacao")) : QStringLiteral("Situacao");
    // The column name is quoted because it comes from the model, not from the user.
    QSqlQuery q =
        db().exec(QStringLiteral("identifica.DB"),
                  QStringLiteral("SELECT Titulo FROM identifica WHERE \"%1\" = 'Bingo Ativo'").arg(state));
    // The event title shown in Label58 is also the marker Button7Click checks; no row leaves
    // kNoEvent there.
    if (q.next()) {
        Label58->setText(q.value(0).toString());
        ED_CARTELA->setFocus();
    } else {
        Label58->setText(kNoEvent);
    }
}

// --- Card entry and Validate ----------------------------------------------------------------

bool TForm_validar::eventFilter(QObject* watched, QEvent* event)
{
    // The phone box handles its focus and clicks first (a Tab puts its cursor on the mask's
    // first place, a click where the mouse is), then the area code is placed.
    if (watched == ed_telefone && event->type() == QEvent::FocusIn) {
        ed_telefone->event(event);
        ed_telefoneEnter(static_cast<QFocusEvent*>(event)->reason());
        // Returning true keeps the edit from receiving the same event a second time.
        return true;
    }
    if (watched == ed_telefone && event->type() == QEvent::MouseButtonRelease) {
        ed_telefone->event(event);
        ed_telefoneClick();
        return true;
    }
    // Only a changed text is parsed again, so leaving an unchanged entry keeps its selection.
    // Returning false still lets the edit process its focus-out.
    if (event->type() == QEvent::FocusOut && watched == ED_CARTELA && ED_CARTELA->text() != m_parsedText) {
        platform::guarded([this] { ED_CARTELAExit(); }, this);
        return false;
    }
    // Leaving the seller's code looks the seller up. Not when a box or another program takes
    // the focus, and not on the way to "Validar", whose sale looks the code up itself.
    if (event->type() == QEvent::FocusOut && watched == ed_CodVend && ed_CodVend->isEnabled() &&
        !ed_CodVend->text().trimmed().isEmpty()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            QApplication::focusWidget() != Button7)
            platform::guarded([this] { ed_CodVendExit(); }, this);
        return false;
    }
    // Events other than key presses go on to the default handling unchanged.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    bool handled = false;
    // A UserError thrown by a handler is shown; the key counts as handled only if handled was set
    // before the throw.
    platform::guarded(
        [&] {
            if (watched == ED_CARTELA) {
                if (isEnterOrTab(k)) {
                    handled = true;
                    ED_CARTELAEnter();
                    return;
                }
                const QString t = key->text();
                // Printable characters the card field does not accept are swallowed. Control keys
                // such as Backspace and the arrows pass through.
                if (!t.isEmpty() && t.at(0).isPrint() && !cardFieldAccepts(t.at(0)))
                    handled = true;
                return;
            }
            if (watched == ed_CodVend) {
                // Enter or Tab looks the seller up and, when a card is typed, validates it. A
                // failed lookup throws, so nothing is validated.
                if (isEnterOrTab(k)) {
                    handled = true;
                    ed_CodVendExit();
                    if (!ED_CARTELA->text().trimmed().isEmpty())
                        Button7Click();
                    return;
                }
                const QString t = key->text();
                // Only digits can be typed into the seller's code.
                if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit())
                    handled = true;
                return;
            }
            if (watched == ed_cidade && (k == Qt::Key_F9 || k == Qt::Key_F10)) {
                handled = true;
                if (k == Qt::Key_F9)
                    ed_cidadeF9();
                else
                    ed_cidadeF10();
                return;
            }
            // Any key in the status number clears the shown status, so an old result is never
            // shown next to an edited number.
            if (watched == ED_NumST_Cart) {
                const auto labels = {LBL_ST_COMPRADOR, LBL_ST_VALIDADO, LBL_ST_DATA, LBL_ST_CIDADE,
                                     LBL_ST_FONE,      LBL_ST_VENDEDOR, LBL_ST_LOTE, LBL_ST_ZAP};
                for (QLabel* l : labels)
                    l->setText(QStringLiteral("--"));
                if (k == Qt::Key_Escape) {
                    handled = true;
                    Panel_StatusCartela->hide();
                } else if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                    handled = true;
                    ED_NumST_CartEnter();
                }
                return;
            }
            if (watched == Ed_CidVal && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
                handled = true;
                BitBtn1Click();
                return;
            }
            // Enter walks from the batch name to its limit, then to the save button.
            if ((watched == DBEdit1 || watched == DBEdit2) && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
                handled = true;
                (watched == DBEdit1 ? DBEdit2 : static_cast<QWidget*>(BitBtn2))->setFocus();
                return;
            }
            // The batch limit accepts digits and the comma only.
            if (watched == DBEdit2) {
                const QString t = key->text();
                if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit() && t.at(0) != QLatin1Char(','))
                    handled = true;
                return;
            }
            // In extra-fields mode, Enter or Tab in a buyer field moves to the next field, in the
            // order focusNextExtraField keeps.
            if (extraFields() && isEnterOrTab(k) &&
                (watched == DateEdit1 || watched == ed_comprador || watched == ed_telefone ||
                 watched == ed_endereco || watched == ed_cidade)) {
                handled = true;
                focusNextExtraField(static_cast<QWidget*>(watched));
            }
        },
        this);
    return handled || QDialog::eventFilter(watched, event);
}

void TForm_validar::focusNextExtraField(QWidget* from)
{
    // This order must match the layout. A widget not in the list (i = -1) takes the same path as
    // the last field, the city.
    const QList<QWidget*> order = {DateEdit1, ed_comprador, ed_telefone, ed_endereco, ed_cidade};
    const qsizetype i = order.indexOf(from);
    if (i >= 0 && i + 1 < order.size()) {
        order.at(i + 1)->setFocus();
        return;
    }
    // From the city: the seller's code when that field is on, else Validate.
    if (ed_CodVend->isEnabled())
        ed_CodVend->setFocus();
    else
        Button7Click();
}

void TForm_validar::ED_CARTELAEnter()
{
    // In quick mode, Enter parses the card and validates it at once.
    if (!extraFields()) {
        runEntryAndValidate();
        return;
    }
    // Leaving the field reads the entry; a refused entry keeps the focus.
    if (ED_CARTELA->text() != m_parsedText)
        ED_CARTELAExit();
    // A parsed entry, or an empty one, moves on to the date; a refused entry stays selected for
    // retyping.
    if (CartelaPronta || ED_CARTELA->text().trimmed().isEmpty())
        DateEdit1->setFocus();
    else
        selectWholeEntry();
}

void TForm_validar::runEntryAndValidate()
{
    // However the entry ends, the focus is back in the card field; an entry still there was
    // refused and is selected whole, so that the next card typed replaces it.
    const auto back = qScopeGuard([this] { selectWholeEntry(); });
    if (ED_CARTELA->text() != m_parsedText)
        ED_CARTELAExit();
    Button7Click();
}

void TForm_validar::selectWholeEntry()
{
    ED_CARTELA->setFocus();
    ED_CARTELA->selectAll();
}

void TForm_validar::ED_CARTELAExit()
{
    // Recorded first, even when the text is empty or later refused, so the same text is not parsed
    // again on every focus-out.
    m_parsedText = ED_CARTELA->text();
    const QString typed = ED_CARTELA->text().trimmed();
    if (typed.isEmpty())
        return;
    // Cleared before parsing so that a refused entry never leaves an older selection ready for
    // Validar.
    CartelaPronta = false;
    m_selection.reset();
    // Kept outside the try so the catch can still tell which card was asked for.
    std::optional<CardEntry> parsed;
    try {
        const CardEntry entry = parseCardEntry(typed);
        parsed = entry;
        m_quota.fixed = chk_fixarVend->isChecked();
        // Only an entry spanning more than two numbers is checked against the seller's quota: 10
        // to 12 gives 2 > 1 and is checked; 10 to 11 gives 1 and is not.
        if (entry.last - entry.first > 1) {
            try {
                m_quota.checkRange(entry, ed_nomVend->text());
            } catch (const UserError&) {
                // The rethrown refusal is caught by the outer catch, which shows it and selects
                // the entry.
                ED_CARTELA->setFocus();
                throw;
            }
        }
        // With ModoInvalidar set, the cards are selected for clearing instead of for sale.
        m_selection = selectCards(db(), cardFile(), entry, ModoInvalidar);
    } catch (const UserError& e) {
        // A sold card asked for in a pasted order: the unsold cards of the order's block are
        // offered instead, and the order's fields wait for the choice.
        if (Panel_validarW->isVisible() && parsed && !parsed->range && !ModoInvalidar &&
            orders::isSoldCard(db(), cardFile(), parsed->first)) {
            offerReplacements(parsed->first);
            return;
        }
        m::show(
            m::message(m::Kind::Error, e.text(), e.caption().isEmpty() ? m::kValtremonia6Caps : e.caption()),
            this);
        selectWholeEntry();
        return;
    }
    // The notice is shown; only a question answered no drops the selection. A warning or
    // information notice leaves the entry ready.
    if (!m_selection->notice.isEmpty() && !m::show(m_selection->notice, this) &&
        m_selection->notice.kind == m::Kind::Question) {
        m_selection.reset();
        selectWholeEntry();
        return;
    }
    CartelaPronta = true;
    // A sale date of today is filled in while CheckBox2 is checked; otherwise the date box is
    // emptied.
    DateEdit1->setDate(CheckBox2->isChecked() ? QDate::currentDate() : QDate());
}

void TForm_validar::Button7Click()
{
    // The card field not yet read (the button pressed straight after typing).
    if (ED_CARTELA->text() != m_parsedText)
        ED_CARTELAExit();
    // However an invalidation ends, the window leaves invalidation mode, so that the next
    // card typed is never cleared by a left-over mode.
    const bool invalidating = ModoInvalidar;
    const auto leaveInvalidation = qScopeGuard([this, invalidating] {
        if (invalidating) {
            ModoInvalidar = false;
            CartelaPronta = false;
            m_selection.reset();
        }
    });
    // With nothing parsed and ready, Validar does nothing, and the guard above still leaves
    // invalidation mode.
    if (!CartelaPronta || !m_selection)
        return;
    if (Label58->text() == kNoEvent)
        throw UserError(QStringLiteral(
            "Você não tem um Bingo Ativo ( com cartelas preparadas ), vá em Gerar/Imprimir e manda "
            "prepara a quantidade de cartelas que deseja trabalhar!\r\rObs.: Existem casos que esse "
            "alerta aparece porque o usuário ZEROU e deixou INATIVO\r a quantidade de cartelas "
            "preparadas no modelo padão do sistema, o 75x20, assim, você terá que ir em CADASTRO DO "
            "BINGO, mudar pra esse modelo, gravar, sair\r e entrar na tela de Gerar/Imprimir e mandar "
            "preparar ao menos 1 cartela pra deixar esse padrão ativo. Em seguida, é só retornar ao "
            "Cadastro de Bingo e usar o seu Modelo escolhido novamente!"));
    // Index -1 means no chance type was chosen; the card cannot be stored without one.
    if (CMB_TIPO->currentIndex() < 0) {
        m::show(m::message(m::Kind::Warning, QStringLiteral("Informe o Tipo de Cartela a Validar"),
                           m::kValtremonia6Caps),
                this);
        return;
    }
    // The sale date as typed or chosen, or the sale refused.
    QDate saleDate;
    if (extraFields()) {
        try {
            // A date that cannot be stored throws here, before anything is written, and the focus
            // goes to the date box.
            saleDate = cardentry::saleDateToStore(DateEdit1->displayText());
        } catch (const UserError&) {
            DateEdit1->setFocus();
            throw;
        }
    }
    // The phone whole or none, before anything is stored.
    QString phone;
    // Clearing a validation never reads the phone, so a half-typed phone cannot block it.
    if (extraFields() && !invalidating) {
        try {
            phone = cardentry::phoneToStore(ed_telefone->displayText(),
                                            Chk_ultimoDDD->isChecked() ? DDDValidacao : QString());
        } catch (const UserError&) {
            ed_telefone->setFocus();
            throw;
        }
    }
    // The seller's code as it stands now, however the field was left: its name shown, or the
    // sale refused.
    if (extraFields() && !invalidating && ed_CodVend->isEnabled() && !ed_CodVend->text().trimmed().isEmpty())
        ed_CodVendExit();
    // The batch reminder is asked once per opening of the window, since FormShow resets
    // AvisoLoteFeito, and only while the batch panel is hidden.
    if (!AvisoLoteFeito && !Panel_lote->isVisible()) {
        if (batches().anyCounted() &&
            m::question(QStringLiteral(
                            "Há um controle de Agrupamento por Lote nas Validações anteriores... O correto é "
                            "reativar o controle e dá continuidade usando agrupamento por Lote. \n\nDeseja "
                            "ativar o controle por Lote antes de Validar?"),
                        m::kValtremonia, this, true))
            btn_agrupaLoteClick();
        AvisoLoteFeito = true;
    }

    RunRequest request;
    request.invalidating = invalidating;
    request.mode = extraFields() ? EntryMode::ExtraFields : EntryMode::Quick;
    request.chance = CMB_TIPO->currentIndex();
    request.today = QDate::currentDate();
    request.batchPanelShown = Panel_lote->isVisible();
    // A batch position is taken only for a sale made with the batch panel shown.
    if (request.batchPanelShown && !invalidating)
        request.batch = batches().takePosition();
    request.fields.date = saleDate;
    request.fields.buyer = ed_comprador->text();
    request.fields.phone = phone;
    request.fields.address = ed_endereco->text();
    request.fields.city = ed_cidade->text();
    if (ed_CodVend->isEnabled() && !ed_CodVend->text().trimmed().isEmpty()) {
        request.fields.sellerCode = ed_CodVend->text().trimmed();
        request.fields.sellerName = ed_nomVend->text();
    }
    // Read from the checkbox again, since it may have changed after the entry was parsed.
    m_quota.fixed = chk_fixarVend->isChecked();
    request.quota = m_quota;

    // The selection read again, as it is now.
    const Selection selection = selectCards(db(), cardFile(), m_selection->entry, invalidating);
    const QString typed = ED_CARTELA->text().trimmed();
    // A clearing over cards none of which is sold has nothing to clear, and says so.
    if (invalidating && selection.soldCount == 0) {
        m::showMessage(
            QStringLiteral("Nenhuma cartela de [ %1 ] estava validada. Nenhuma validação foi retirada.")
                .arg(typed),
            this);
        finishValidate();
        return;
    }
    // Each card of the fresh selection is written in turn; the result carries the count, the last
    // card written, any failure, the new quota and the batch state.
    const RunResult result = runValidation(db(), cardFile(), selection.cards, request, m_random);

    // After the first write, CMB_TIPO is locked so the window keeps validating one chance type
    // (see Image2Click).
    if (result.written > 0) {
        CMB_TIPO->setEnabled(false);
        Panel_apoio_tipo->show();
        if (!invalidating)
            LBL_ULTIMA_VALID->setText(typed);
    }
    // The quota as runValidation left it, so the next sale continues from the same count.
    m_quota = result.quota;
    // When the seller's quota runs out, the seller fields are emptied and the fixed seller is
    // released.
    if (result.sellerReleased) {
        ed_CodVend->clear();
        ed_nomVend->clear();
        chk_fixarVend->setChecked(false);
    }
    if (Panel_lote->isVisible())
        fillBatchGrid();
    // A closed batch shows its notice, which writes the last card into LBL_AVISO_ULTLOTE; the
    // message chosen below reads it.
    if (result.batchClosed && result.batch)
        showBatchNotice(*result.batch, result.lastWritten);

    // State is reset before a failure is thrown, so the next entry starts clean.
    CartelaPronta = false;
    ModoInvalidar = false;
    m_selection.reset();
    // For example: card 1007 failed after 3 written, the last being 1005; the message names both
    // and the count.
    if (result.failed) {
        QString text =
            QStringLiteral("Houve falha na Gravação, Veja o que foi digitado, se persisti contate o "
                           "fornecedor.");
        text += QStringLiteral("\n\nA cartela %1 não foi gravada (%2).")
                    .arg(result.failedCard)
                    .arg(result.failure);
        text += result.written > 0
                    ? QStringLiteral(" Foram gravadas %1 cartela(s), a última foi a cartela %2.")
                          .arg(result.written)
                          .arg(result.lastWritten)
                    : QStringLiteral(" Nenhuma cartela foi gravada.");
        // Fields are cleared before the throw, so a failed run does not leave the entry ready to
        // be sent again.
        finishValidate();
        throw UserError(text);
    }
    // "0", set when the notice is dismissed, or empty means no batch notice is open; any other
    // value is the card that closed the batch.
    const QString last = LBL_AVISO_ULTLOTE->text();
    // The run's writes the drive did not confirm are told in the box that tells the sale; a
    // single card, which the board alone tells, gets a box that names it.
    bool told = result.unconfirmed.isEmpty();
    auto tellSale = [&](const QString& text) {
        if (told) {
            m::showMessage(text, this);
            return;
        }
        m::warning(text + QStringLiteral("\n\n") + result.unconfirmed, m::kValtremonia, this);
        told = true;
    };
    // Clearing, a closed batch and a range are told in a box. A single sold card gets the flashing
    // board and the beep instead.
    if (invalidating) {
        tellSale(QStringLiteral("Foi Retirada a validação da(s) cartela(s) [ %1 ] informada com sucesso!")
                     .arg(typed));
    } else if (!last.isEmpty() && last != QStringLiteral("0")) {
        tellSale(QStringLiteral("Ainda foi Validada neste Lote até a cartela [ %1 ] e concorrendo ao Prêmio.")
                     .arg(last));
    } else if (!selection.entry.range) {
        LBL_CartValid->setText(QStringLiteral("[ %1 ]").arg(typed));
        LBL_CartValid->show();
        LBL_AvisoValidada1->show();
        if (Panel_validarW->isVisible())
            LBL_AvisoValidada_Zap->show();
        ContadorPisca = 0;
        Timer2.start();
        if (Chk_som->isChecked())
            beep();
    } else {
        if (Chk_som->isChecked())
            beep();
        tellSale(QStringLiteral("Cartela(s) [ %1 ] validada(s) e concorrendo ao Prêmio.").arg(typed));
    }
    // The order text is emptied after a successful run so it is not used for the next card.
    if (Panel_validarW->isVisible())
        Rich_DadosW->clear();
    finishValidate();
    // A single card with unconfirmed writes had no box above; its warning comes now, after the
    // fields are cleared.
    if (!told)
        tellSale(QStringLiteral("A(s) cartela(s) [ %1 ] foi(ram) validada(s).").arg(typed));
}

void TForm_validar::finishValidate()
{
    {
        // The blocker keeps textChanged from firing while the field is cleared, and m_parsedText
        // is cleared with it so the two stay equal.
        const QSignalBlocker block(ED_CARTELA);
        ED_CARTELA->clear();
        m_parsedText.clear();
    }
    if (extraFields()) {
        ed_comprador->clear();
        ed_telefone->clear();
        ed_endereco->clear();
        ed_cidade->clear();
        // A fixed seller's code stays for the next sale.
        if (!chk_fixarVend->isChecked())
            ed_CodVend->clear();
    }
    ED_CARTELA->setFocus();
}

QString TForm_validar::GerarAutDigital()
{
    // Uses the window's own m_random, the same generator runValidation receives.
    return newAuthCode(m_random);
}

void TForm_validar::Timer2Timer()
{
    // Board 1 and board 2 show in turn on each tick; the order panel's board toggles on its own
    // only while that panel is shown.
    ++ContadorPisca;
    LBL_AvisoValidada1->setVisible(!LBL_AvisoValidada1->isVisible());
    LBL_AvisoValidada2->setVisible(!LBL_AvisoValidada1->isVisible());
    if (Panel_validarW->isVisible())
        LBL_AvisoValidada_Zap->setVisible(!LBL_AvisoValidada_Zap->isVisible());
    // The fourth tick ends the flashing and hides every board.
    if (ContadorPisca < 4)
        return;
    Timer2.stop();
    ContadorPisca = 0;
    LBL_AvisoValidada1->hide();
    LBL_AvisoValidada2->hide();
    LBL_AvisoValidada_Zap->hide();
    LBL_CartValid->hide();
    // The seller's name is emptied unless the seller is fixed.
    if (!chk_fixarVend->isChecked())
        ed_nomVend->clear();
}

// --- Keys -----------------------------------------------------------------------------------

void TForm_validar::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    // While the report is laid out only Esc answers, as PARAR.
    if (m_reportRunning) {
        event->accept();
        if (k == Qt::Key_Escape)
            m_stopReport = true;
        return;
    }
    // Esc is accepted here so QDialog does not close the window; it only closes the order panel
    // and its suggestions.
    if (k == Qt::Key_Escape) {
        event->accept();
        // Esc closes the order panel (without keeping "Enviar Cartela por Zap").
        if (Panel_validarW->isVisible())
            platform::guarded(
                [this] {
                    Panel_validarW->hide();
                    if (Panel_Sugestao->isVisible())
                        IMG_FECHA_SUGClick();
                },
                this);
        return;
    }
    // F4 and F5 act only in extra-fields mode; other keys go to QDialog.
    bool handled = true;
    platform::guarded(
        [&] {
            if (k == Qt::Key_F7)
                F7();
            else if (k == Qt::Key_F8)
                F8();
            else if (k == Qt::Key_F4 && extraFields())
                F4();
            else if (k == Qt::Key_F5 && extraFields())
                F5();
            else
                handled = false;
        },
        this);
    if (!handled)
        QDialog::keyPressEvent(event);
}

void TForm_validar::F7()
{
    const auto answer = ask(QStringLiteral("Retirar validação de cartela"),
                            QStringLiteral("Qual o Nº da cartela a Invalidar (ou lote)?"), QString());
    // A cancelled prompt and an empty answer both cancel the invalidation.
    const QString typed = answer.value_or(QString()).trimmed();
    if (typed.isEmpty()) {
        ModoInvalidar = false;
        m::showMessage(QStringLiteral("Invalidação Cancelada"), this);
        return;
    }
    // However the entry ends (a refused card, a typing error), invalidation mode ends with it,
    // and the answer leaves the card field, so that the next card typed stands alone.
    const auto leave = qScopeGuard([this] {
        ModoInvalidar = false;
        CartelaPronta = false;
        m_selection.reset();
        const QSignalBlocker block(ED_CARTELA);
        ED_CARTELA->clear();
        m_parsedText.clear();
    });
    // Set after the guard exists, so the guard always clears it.
    ModoInvalidar = true;
    {
        // Blocked so a six-digit answer does not trigger the scanner path in textChanged and
        // validate before the mode is in place.
        const QSignalBlocker block(ED_CARTELA);
        ED_CARTELA->setText(typed);
    }
    ED_CARTELA->setFocus();
    // Parsed explicitly, then run; Button7Click's own guard also leaves invalidation mode.
    ED_CARTELAExit();
    Button7Click();
}

void TForm_validar::F8()
{
    Panel_StatusCartela->move(166, 126);
    for (QLabel* l : {LBL_ST_COMPRADOR, LBL_ST_VALIDADO, LBL_ST_DATA, LBL_ST_CIDADE, LBL_ST_FONE,
                      LBL_ST_VENDEDOR, LBL_ST_LOTE, LBL_ST_ZAP})
        l->setText(QStringLiteral("--"));
    Panel_StatusCartela->show();
    Panel_StatusCartela->raise();
    ED_NumST_Cart->clear();
    ED_NumST_Cart->setFocus();
}

void TForm_validar::ED_NumST_CartEnter()
{
    const QString typed = ED_NumST_Cart->text().trimmed();
    bool ok = false;
    // Only a whole number is looked up, and only among sold, prepared cards; anything else gets
    // the "not validated" warning.
    const qint64 card = typed.toLongLong(&ok);
    QSqlQuery q;
    if (ok)
        q = db().exec(
            cardFile(),
            QStringLiteral("SELECT Pago, Validado, Identifica, Cidade, Fone, Vendedor, Lote, Env_online FROM "
                           "%1 WHERE Cartela = ? AND %2 AND %3")
                .arg(data::Database::sqlName(cardFile()), soldCondition(), preparedCondition()),
            {card});
    if (!ok || !q.next()) {
        m::warning(QStringLiteral("A Cartela: %1 Não foi Validada/Vendida.").arg(typed), m::kValtremonia,
                   this);
        return;
    }
    auto orDashes = [](const QString& s) { return s.isEmpty() ? QStringLiteral("--") : s; };
    const QString buyer = q.value(QStringLiteral("Identifica")).toString();
    LBL_ST_COMPRADOR->setText(buyer.isEmpty() ? QStringLiteral("Não Informado na Validação") : buyer);
    LBL_ST_VALIDADO->setText(q.value(QStringLiteral("Validado")).toString());
    // Pago is read as ISO text and shown as dd/MM/yyyy; a value that does not parse shows an empty
    // date.
    const QDate d = QDate::fromString(q.value(QStringLiteral("Pago")).toString(), Qt::ISODate);
    LBL_ST_DATA->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    LBL_ST_CIDADE->setText(orDashes(q.value(QStringLiteral("Cidade")).toString()));
    LBL_ST_FONE->setText(orDashes(q.value(QStringLiteral("Fone")).toString()));
    LBL_ST_VENDEDOR->setText(orDashes(q.value(QStringLiteral("Vendedor")).toString()));
    LBL_ST_LOTE->setText(orDashes(q.value(QStringLiteral("Lote")).toString()));
    // Any text in Env_online counts as sent.
    LBL_ST_ZAP->setText(q.value(QStringLiteral("Env_online")).toString().isEmpty() ? QStringLiteral("Não")
                                                                                   : QStringLiteral("Sim"));
}

void TForm_validar::F4()
{
    // The search dialog writes the chosen code straight into ed_CodVend; putting the focus back
    // there means leaving the field looks the seller up.
    TForm_ApoioValidar dialog(db(), ed_CodVend, this);
    dialog.exec();
    ed_CodVend->setFocus();
}

void TForm_validar::F5()
{
    // Each F5 flips the seller field; only turning it off warns.
    setSellerFieldOn(!m_sellerFieldOn);
    if (!m_sellerFieldOn)
        m::warning(QStringLiteral("O Campo de Controle de Vendedores na validação será Desabilitado "
                                  "Temporariamente. Caso queira reabilitar, pressione novamente a Tecla F5 "
                                  "Novamente!"),
                   m::kValtremonia, this);
}

void TForm_validar::setSellerFieldOn(bool on)
{
    // A disabled code field is skipped by the extra-field walk and by Validar, which then sells
    // without a seller.
    m_sellerFieldOn = on;
    ed_CodVend->setEnabled(on);
    ed_CodVend->setStyleSheet(on ? kWhite : kGrey);
    if (on) {
        LBL_Pesq_Validar->setText(kSellerHint);
        ed_CodVend->setFocus();
    } else {
        LBL_Pesq_Validar->setText(QStringLiteral("F4 - Pesquisar     F5-Validar Com Vendedor"));
        ed_cidade->setFocus();
    }
}

void TForm_validar::Ativa_campos_extra(bool on)
{
    const QList<QWidget*> widgets = {
        LBL_DATA,       DateEdit1,     CheckBox2,    LBL_COMPRADOR, ed_comprador,     LBL_TELEFONE,
        ed_telefone,    Chk_ultimoDDD, LBL_ENDERECO, ed_endereco,   LBL_CIDADE,       ed_cidade,
        LBL_DICACIDADE, LBL_CODVEND,   ed_CodVend,   ed_nomVend,    LBL_Pesq_Validar, chk_fixarVend};
    // Turning the mode off only greys these widgets; typed values stay in them.
    for (QWidget* w : widgets)
        w->setEnabled(on);
    for (QWidget* w : std::initializer_list<QWidget*>{DateEdit1, ed_comprador, ed_telefone, ed_endereco,
                                                      ed_cidade, ed_CodVend, ed_nomVend})
        w->setStyleSheet(on ? kWhite : kGrey);
    if (on) {
        // Turning the mode on always starts with the seller field on, whatever F5 last left.
        m_sellerFieldOn = true;
        LBL_Pesq_Validar->setText(kSellerHint);
    }
    ED_CARTELA->setFocus();
}

void TForm_validar::chk_fixarVendMouseUp()
{
    m_quota.atLeastOneCard();
    const QString code = ed_CodVend->text().trimmed();
    // Fixing needs a seller code; "0" counts as none. The box is unchecked and the sale waits for
    // a code.
    if (code.isEmpty() || code == QStringLiteral("0")) {
        chk_fixarVend->setChecked(false);
        ed_CodVend->setFocus();
        throw UserError(QStringLiteral("Favor informar antes o código do Vendedor!"));
    }
    m_quota.fixed = chk_fixarVend->isChecked();
    if (!chk_fixarVend->isChecked())
        return;
    const auto answer =
        ask(QStringLiteral("Fixando Cartelas p/vendedor"),
            QStringLiteral("Fixar próximas validações só desse Vendedor. Quantas Cartelas serão só dele?"),
            QString::number(m_quota.quota));
    // A cancelled prompt keeps the current quota.
    const QString t = answer.value_or(QString::number(m_quota.quota)).trimmed();
    bool ok = false;
    const int quota = t.toInt(&ok);
    // A quota that is not a whole number, or is negative, unfixes the seller and leaves the quota
    // as it was; 0 is accepted.
    if (!ok || quota < 0) {
        chk_fixarVend->setChecked(false);
        m_quota.fixed = false;
        throw UserError(
            QStringLiteral("'%1' não é uma quantidade de cartelas válida. Nada foi alterado.").arg(t));
    }
    m_quota.quota = quota;
    ED_CARTELA->setFocus();
}

bool TForm_validar::ed_CodVendExit()
{
    const QString code = ed_CodVend->text().trimmed();
    // An empty code is no seller and is not refused.
    if (code.isEmpty())
        return false;
    // An unknown code keeps the focus in the field and empties the name, so a stale name never
    // stays next to a wrong code.
    const std::optional<QString> name = registeredSellerName(db(), code);
    if (!name) {
        ed_CodVend->setFocus();
        ed_nomVend->clear();
        throw UserError(unknownSellerText());
    }
    ed_nomVend->setText(*name);
    return true;
}

void TForm_validar::ed_cidadeF9()
{
    // Without a default city, F9 only says how to set one with F10.
    if (ed_cidpadrao->text().trimmed().isEmpty()) {
        m::warning(QStringLiteral(
                       "Você não tem Cidade Padrão Definida. Pressione a tecla F10 para Alterar/Cadastrar "
                       "uma Cidade!"),
                   m::kValtremonia, this);
        return;
    }
    ed_cidade->setText(ed_cidpadrao->text());
}

void TForm_validar::ed_cidadeF10()
{
    Panel_CidPadrao->move(140, 226);
    Panel_CidPadrao->show();
    Panel_CidPadrao->raise();
    ed_cidpadrao->setFocus();
}

void TForm_validar::Button3Click()
{
    // The default city is kept in the settings, so it comes back the next time the window opens
    // (see FormShow).
    platform::Settings settings;
    settings.writeString(QStringLiteral("CidPadrao"), ed_cidpadrao->text());
    // A city that could not be stored (a full disk) is told, not announced as created.
    settings.save();
    m::showMessage(
        QStringLiteral("Cidade Padrão Criada com Sucesso. Pressione F9 toda vez que desejar usar essa "
                       "cidade!"),
        this);
    ed_cidade->setFocus();
    Panel_CidPadrao->hide();
}

void TForm_validar::Chk_ultimoDDDMouseUp()
{
    // Unchecking keeps DDDValidacao; checking again offers it as the default answer.
    if (!Chk_ultimoDDD->isChecked())
        return;
    const auto answer = ask(QStringLiteral("Controle de DDD Padrão"),
                            QStringLiteral("Informe o DDD usado mais frequente"), DDDValidacao);
    // The box stays checked only with an area code; a refused answer keeps the one in use.
    const auto checkedWithACode = qScopeGuard([this] { Chk_ultimoDDD->setChecked(!DDDValidacao.isEmpty()); });
    // A cancelled prompt feeds the current code back in.
    DDDValidacao = cardentry::areaCodeFromAnswer(answer.value_or(DDDValidacao));
    if (!DDDValidacao.isEmpty())
        m::showMessage(
            QStringLiteral("A partir de agora, enquanto não fechar essa Tela de Validação, ao entrar no "
                           "campo de Telefone, ele já colocará o DDD: ") +
                DDDValidacao,
            this);
}

void TForm_validar::ed_telefoneEnter(Qt::FocusReason reason)
{
    // areaCodeGoesIn decides from the box's text and how the focus arrived; a box that already
    // holds digits is left alone.
    if (!Chk_ultimoDDD->isChecked() || !cardentry::areaCodeGoesIn(ed_telefone->text(), DDDValidacao, reason))
        return;
    ed_telefone->setText(DDDValidacao);
    // Typing goes on after the area code and its closing bracket.
    ed_telefone->setCursorPosition(ed_telefone->firstEmptyPosition());
}

void TForm_validar::ed_telefoneClick()
{
    // A click anywhere in a box holding only the area code puts the cursor where the next digit
    // goes, not past the dash where the number's digits would be lost.
    if (!Chk_ultimoDDD->isChecked() || ed_telefone->hasSelectedText() ||
        !cardentry::phoneHoldsOnlyAreaCode(ed_telefone->text(), DDDValidacao))
        return;
    ed_telefone->setCursorPosition(ed_telefone->firstEmptyPosition());
}

void TForm_validar::Image2Click()
{
    m::warning(
        QStringLiteral("Por Segurança, só será possível mudar o TIPO, se você SAIR dessa Tela e Retornar. "
                       "Sempre procure Validar Agrupando cada TIPO"),
        m::kValtremonia6Caps, this);
}

void TForm_validar::Chk_somClick()
{
    if (!Chk_som->isChecked())
        return;
    // The beep plays when the box is checked, so the user hears the sound that will mark each
    // validation.
    beep();
    m::showMessage(
        QStringLiteral("Um pequeno aviso sono como esse,  será emitido quando uma cartela for Validada!"),
        this);
}

void TForm_validar::CheckBox2Click()
{
    // Unchecking empties the date box, leaving the date to be typed for each sale.
    DateEdit1->setDate(CheckBox2->isChecked() ? QDate::currentDate() : QDate());
}

void TForm_validar::Button9Click()
{
    // Only a permission flag of exactly "1" allows the import; with no opener installed, nothing
    // opens.
    if (shell::Form1->Bloq_ImportValid != QStringLiteral("1"))
        throw UserError(QStringLiteral("Você não tem permissão para usar esse Recurso do Valtremonia!"));
    if (importOpener())
        importOpener()(this);
}

// The sales page is made for single-chance cards only: without a chance chosen, or with
// another one, the window says why and does not open.
void TForm_validar::BTN_GerarHTMLClick()
{
    // An empty refusal text means the chance type is accepted.
    const platform::messages::Message refusal = sales::salesPageChanceRefusal(CMB_TIPO->currentText());
    if (!refusal.text.isEmpty()) {
        platform::messages::show(refusal);
        // The focus goes to the chance type only when none is chosen.
        if (CMB_TIPO->currentIndex() < 0 || CMB_TIPO->currentText().isEmpty())
            CMB_TIPO->setFocus();
        return;
    }
    sales::openSalesPageWindow(this);
}

// --- Closing --------------------------------------------------------------------------------

void TForm_validar::closeEvent(QCloseEvent* event)
{
    // Closing while the report is laid out stops it; the window stays.
    if (m_reportRunning) {
        m_stopReport = true;
        event->ignore();
        return;
    }
    // The first close only hides the sold-card list and its filter; the next one closes the
    // window.
    if (Panel_verValidadas->isVisible()) {
        Panel_verValidadas->hide();
        Panel_FiltroValidar->hide();
        event->ignore();
        return;
    }
    // Timers stop, the WhatsApp sending state goes back to 0, and the group is ended before the
    // window goes.
    Timer1.stop();
    Timer2.stop();
    if (shell::Form1)
        shell::Form1->EnvioWhatsApp = 0;
    endGroup();
    QDialog::closeEvent(event);
}

void TForm_validar::reject()
{
    // Same order of checks as closeEvent: stop a running report, then hide the list, and only then
    // end the dialog.
    if (m_reportRunning) {
        m_stopReport = true;
        return;
    }
    if (Panel_verValidadas->isVisible()) {
        Panel_verValidadas->hide();
        Panel_FiltroValidar->hide();
        return;
    }
    Timer1.stop();
    Timer2.stop();
    if (shell::Form1)
        shell::Form1->EnvioWhatsApp = 0;
    endGroup();
    QDialog::reject();
}

// --- The sold-card list ---------------------------------------------------------------------

void TForm_validar::openSoldList(const SoldFilter& filter)
{
    // The guard restores the cursor even when a query throws.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto normal = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // The grid reads its rows a page at a time; the totals count every card of the filter.
    m_sold->setSource([this, filter](qint64 after, int limit) {
        return soldCardsPage(db(), cardFile(), filter, after, limit);
    });
    // Kept for the totals, for printing and for refreshing the list after a validation is cleared.
    m_soldFilter = filter;
    for (int c = 0; c < int(std::size(kSoldWidths)); ++c)
        DBGrid3->setColumnWidth(c, kSoldWidths[c]);
    fillTotals();
    if (m_sold->rowCount() > 0)
        DBGrid3->setCurrentIndex(m_sold->index(0, 0));
}

void TForm_validar::fillTotals()
{
    const SoldTotals t = soldTotals(db(), cardFile(), m_soldFilter);
    Lbl_TotalVend->setText(moneyText(t.cents));
    // The count is padded to two digits: 7 shows "07", 123 shows "123".
    Lbl_N_Total->setText(QStringLiteral("%1").arg(t.count, 2, 10, QLatin1Char('0')));
}

void TForm_validar::Btn_verClick()
{
    // The list opens unfiltered, with the criterion and the filter text cleared.
    cmb_PesqValidada->setCurrentIndex(-1);
    Ed_CidVal->clear();
    m_lastCriterion = Criterion::None;
    openSoldList(SoldFilter{});
    Panel_verValidadas->move(2, 130);
    Panel_verValidadas->show();
    Panel_verValidadas->raise();
}

void TForm_validar::Image4Click()
{
    Panel_FiltroValidar->hide();
    Panel_verValidadas->hide();
}

void TForm_validar::Button2Click()
{
    Panel_FiltroValidar->move(568, 328);
    Panel_FiltroValidar->show();
    Panel_FiltroValidar->raise();
    cmb_vendedor->clear();
    // Entries are "code-name", the form SoldFilter's sellerEntry expects; "7-ANA" gives seller
    // code 7.
    QSqlQuery q = db().exec(QString::fromLatin1(kSellersFile),
                            QStringLiteral("SELECT Codvend, Nome FROM cadVendedor ORDER BY Codvend"));
    while (q.next())
        cmb_vendedor->addItem(q.value(0).toString() + QLatin1Char('-') + q.value(1).toString());
}

void TForm_validar::showFilterInputs()
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{Ed_CidVal, cmb_vendedor, date_valid1, date_valid2, Label34, Label35})
        w->hide();
    // The combo's index is cast to Criterion, so the combo's items must keep the enum's order; -1
    // is None and hides every input.
    switch (Criterion(cmb_PesqValidada->currentIndex())) {
    case Criterion::City:
    case Criterion::BatchName:
    case Criterion::Card:
        Ed_CidVal->show();
        Ed_CidVal->setFocus();
        break;
    case Criterion::Seller:
        cmb_vendedor->show();
        break;
    case Criterion::SaleDate:
        for (QWidget* w : std::initializer_list<QWidget*>{date_valid1, date_valid2, Label34, Label35})
            w->show();
        break;
    case Criterion::None:
        break;
    }
}

void TForm_validar::cmb_PesqValidadaCloseUp()
{
    // The criterion takes effect only when "Filtrar" is pressed, through m_lastCriterion.
    m_lastCriterion = Criterion(cmb_PesqValidada->currentIndex());
    showFilterInputs();
}

// The date of one side of the sale-date period, as its box holds it: none, the period open on
// that side, when the box is emptied. A box that holds no whole date is refused in words, the
// filter panel shown with the box in focus: the list is never filtered on a date other than the
// one the box shows.
QDate TForm_validar::periodDate(platform::DateBox* box, const QString& side)
{
    const common::ShownDate typed = box->shown();
    // A blank box gives an invalid date, which leaves that side of the period open.
    if (typed.kind == common::ShownDate::Blank || typed.kind == common::ShownDate::Whole)
        return typed.date;
    // The panel is brought back so the refused box can be seen and corrected.
    if (!Panel_FiltroValidar->isVisible()) {
        Panel_FiltroValidar->move(568, 328);
        Panel_FiltroValidar->show();
        Panel_FiltroValidar->raise();
    }
    box->setFocus();
    // A digit rubbed out is told as such: the date shown is not another date.
    throw UserError(
        typed.kind == common::ShownDate::Incomplete
            ? QStringLiteral("A data informada em %1 [ %2 ] está incompleta: falta um número do "
                             "dia, do mês ou do ano. Informe a data inteira (Ex.: 14/12/26 ou "
                             "14/12/2026), ou deixe o campo vazio para não limitar o período desse "
                             "lado.")
                  .arg(side, box->displayText())
            : QStringLiteral("A data informada em %1 [ %2 ] não é uma data válida. Informe o dia, o "
                             "mês e o ano (Ex.: 14/12/26 ou 14/12/2026), ou deixe o campo vazio "
                             "para não limitar o período desse lado.")
                  .arg(side, box->displayText()));
}

void TForm_validar::BitBtn1Click()
{
    SoldFilter f;
    f.criterion = m_lastCriterion;
    // The text is read whatever the criterion is; the dates are read only for a sale-date filter.
    f.text = Ed_CidVal->text();
    if (f.criterion == Criterion::SaleDate) {
        // A refused date throws here, before the list or m_soldFilter changes.
        f.from = periodDate(date_valid1, QStringLiteral("DE"));
        f.to = periodDate(date_valid2, QStringLiteral("ATE"));
    }
    f.sellerEntry = cmb_vendedor->currentText();
    openSoldList(f);
    Panel_FiltroValidar->hide();
    // Searching by card number with no row found means that card is not validated.
    if (f.criterion == Criterion::Card && m_sold->rowCount() == 0)
        m::warning(QStringLiteral("A Cartela informada ainda não foi Validada!"), m::kValtremonia, this);
}

// The report is the list on the screen: the filter last applied by "Filtrar", whatever the
// filter panel holds now (a criterion or a date changed there without "Filtrar" has not
// changed the list), and the paper says which filter that is.
void TForm_validar::img_imprmirValidadasClick()
{
    const SoldCardsRecords records(db(), cardFile(), m_soldFilter);
    // The totals come from the same records the report lays out, so the paper's sum matches its
    // rows.
    report::Report r = soldCardsReport(eventTitle(db()), soldFilterText(m_soldFilter), records.totals());
    previewWithGauge(r, records);
}

void TForm_validar::previewWithGauge(report::Report& r, const report::DataSet& records)
{
    // keyPressEvent, closeEvent and reject read these flags, so Esc or closing stops the report
    // instead of the window.
    m_reportRunning = true;
    m_stopReport = false;
    // Only PARAR answers while the report is laid out and drawn for the preview: the window's
    // other controls are locked as they were found and given back however the print ends.
    QList<QPair<QPointer<QWidget>, bool>> locked;
    // Direct children of the window and of the list panel are locked, except the panel itself, the
    // gauge and the stop button, which stay usable.
    auto lock = [&] {
        QList<QWidget*> others = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        others += Panel_verValidadas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* w : std::as_const(others)) {
            if (w == Panel_verValidadas || w == prog_relatorio || w == btn_pararRelatorio)
                continue;
            // QPointer lets the restore step skip any widget deleted while the report runs.
            locked.append({w, w->isEnabled()});
            w->setEnabled(false);
        }
    };
    const auto end = qScopeGuard([&] {
        prog_relatorio->hide();
        btn_pararRelatorio->hide();
        for (const auto& [w, enabled] : std::as_const(locked)) {
            if (w)
                w->setEnabled(enabled);
        }
        m_reportRunning = false;
        m_stopReport = false;
    });
    // The gauge counts the cards laid out, then the pages the preview draws; it first shows
    // when a step is done and more remain, so a report of one step shows none.
    auto showStep = [&](int done, int total) {
        // Every page drawn: the preview shows next, over a window without its gauge.
        if (done >= total) {
            prog_relatorio->hide();
            btn_pararRelatorio->hide();
            return;
        }
        // The window is locked only once, on the first step the gauge shows.
        if (!prog_relatorio->isVisible()) {
            if (locked.isEmpty())
                lock();
            prog_relatorio->show();
            btn_pararRelatorio->show();
        }
        prog_relatorio->setRange(0, total);
        prog_relatorio->setValue(done);
        // Events are processed between steps so PARAR clicks and Esc arrive; that is how
        // m_stopReport can turn true mid-run.
        QCoreApplication::processEvents();
    };
    report::PrepareProgress progress;
    progress.step = showStep;
    progress.stopRequested = [this] { return m_stopReport; };
    const std::optional<report::PreparedReport> pages = r.prepare(records, progress);
    // With no pages, for example after a stop, the preview is skipped and the guard gives the
    // window back.
    if (!pages)
        return;
    report::PreviewProgress drawing;
    drawing.step = showStep;
    drawing.stopRequested = [this] { return m_stopReport; };
    report::preview(*pages, this, drawing);
}

void TForm_validar::btn_pararRelatorioClick()
{
    if (m_reportRunning)
        m_stopReport = true;
}

void TForm_validar::ExcluirValidao1Click()
{
    const int row = DBGrid3->currentIndex().row();
    // A value of 0 or less means no card in that row.
    const qint64 card = m_sold->cartelaAt(row);
    if (card <= 0)
        return;
    if (!m::question(QStringLiteral("Deseja Realmente retirar a Validação da cartela [ %1 ]?").arg(card),
                     m::kValtremonia, this))
        return;
    // The card's own chance type is selected so the clearing targets it; an unknown type leaves
    // CMB_TIPO as it is.
    const int chance = chanceIndex(m_sold->valueAt(row, QStringLiteral("Valid_tipo")));
    {
        // Blocked so the scanner path in textChanged does not fire before invalidation mode is
        // set.
        const QSignalBlocker block(ED_CARTELA);
        ED_CARTELA->setText(QString::number(card));
    }
    if (chance >= 0)
        CMB_TIPO->setCurrentIndex(chance);
    const auto leave = qScopeGuard([this] {
        ModoInvalidar = false;
        CartelaPronta = false;
        m_selection.reset();
        // The refresh runs guarded because a throw from the guard's destructor during unwinding
        // would end the program; the list reopens with the same filter.
        platform::guarded([this] { openSoldList(m_soldFilter); }, this);
    });
    ModoInvalidar = true;
    ED_CARTELA->setFocus();
    ED_CARTELAExit();
    Button7Click();
}

void TForm_validar::VernmerosdessaCartela1Click()
{
    const int row = DBGrid3->currentIndex().row();
    const qint64 card = m_sold->cartelaAt(row);
    if (card <= 0)
        return;
    draw::showCardCheck(card, chanceIndex(m_sold->valueAt(row, QStringLiteral("Valid_tipo"))), this);
}

// --- The batch panel ------------------------------------------------------------------------

int TForm_validar::currentBatchId() const
{
    const int row = DBGrid1->currentRow();
    // 0 when no valid row is current.
    return row >= 0 && row < m_batchRows.size() ? m_batchRows.at(row).id : 0;
}

void TForm_validar::selectBatchRow(int row)
{
    DBGrid1->setCurrentCell(row, 0);
}

void TForm_validar::fillBatchGrid()
{
    // The current row is kept so a refresh does not lose the user's place.
    const int keep = DBGrid1->currentRow();
    m_batchRows = batches().all();
    const QStringList heads = {"AutoLote",    "NomeEvento",  "LimiteLote", "QtValidadas", "Status",
                               "Ult_posicao", "Modelobingo", "NumBolas",   "NomeLote"};
    DBGrid1->setColumnCount(int(heads.size()));
    DBGrid1->setHorizontalHeaderLabels(heads);
    DBGrid1->setRowCount(int(m_batchRows.size()));
    for (int r = 0; r < m_batchRows.size(); ++r) {
        const Batch& b = m_batchRows.at(r);
        const QStringList cells = {QString::number(b.id),
                                   b.eventName,
                                   QString::number(b.limit),
                                   QString::number(b.count),
                                   b.status,
                                   QString::number(b.lastPosition),
                                   b.model ? QString::number(b.model) : QString(),
                                   b.balls ? QString::number(b.balls) : QString(),
                                   b.name};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            // Open batches in blue, the others in black.
            item->setForeground(b.isOpen() ? QColor(0, 0, 255) : QColor(0, 0, 0));
            DBGrid1->setItem(r, c, item);
        }
    }
    // The batch's name, count and status first in sight.
    const int widths[] = {54, 130, 66, 76, 60, 70, 76, 64, 66};
    for (int c = 0; c < int(std::size(widths)); ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    // The kept row is clamped: row 5 with 3 batches becomes row 2, and -1 becomes row 0.
    if (!m_batchRows.isEmpty())
        DBGrid1->setCurrentCell(qBound(0, keep, int(m_batchRows.size()) - 1), 0);
}

void TForm_validar::btn_agrupaLoteClick()
{
    Panel_lote->move(604, 34);
    Panel_lote->show();
    Panel_lote->raise();
    fillBatchGrid();
}

void TForm_validar::Image6Click()
{
    // The reminder shows only when batches exist, since validations count toward the open batch
    // only while this panel is shown.
    if (!m_batchRows.isEmpty())
        m::warning(QStringLiteral("Lembre-se: É obrigatório deixar essa tela ativa para as validações serem "
                                  "computadas no Lote Aberto!"),
                   m::kValtremonia, this);
    Panel_lote->hide();
}

void TForm_validar::Button8Click()
{
    Panel_CriarLotes->move(0, 0);
    Panel_CriarLotes->show();
    Panel_CriarLotes->raise();
    DBEdit1->setEnabled(true);
    DBEdit2->setEnabled(true);
    DBEdit1->setFocus();
    // Any text other than "Cancelar" makes btn_novoLoteClick start a new batch.
    btn_novoLote->setText(QStringLiteral("NOVO"));
    btn_novoLoteClick();
}

void TForm_validar::btn_novoLoteClick()
{
    // The button's text holds the mode: "Cancelar" means a creation or an edit is in progress, and
    // pressing it again cancels.
    if (btn_novoLote->text() != QStringLiteral("Cancelar")) {
        const QList<Batch> all = batches().all();
        DBEdit1->clear();
        // A new batch suggests the last batch's limit; with no batches the limit starts empty.
        DBEdit2->setText(all.isEmpty() ? QString() : QString::number(all.last().limit));
        m_creating = true;
        m_editingBatch = 0;
        btn_novoLote->setText(QStringLiteral("Cancelar"));
        DBEdit1->setFocus();
        return;
    }
    m_creating = false;
    m_editingBatch = 0;
    btn_novoLote->setText(QStringLiteral("Novo"));
    Panel_CriarLotes->hide();
}

void TForm_validar::BitBtn2Click()
{
    const QString limit = DBEdit2->text().trimmed();
    // The limit is required; "0" counts as none.
    if (limit.isEmpty() || limit == QStringLiteral("0")) {
        DBEdit2->setFocus();
        throw UserError(QStringLiteral("É obrigatório informar um LIMITE!"));
    }
    // Editing takes precedence over creating; with neither in progress, saving does nothing.
    if (m_editingBatch)
        batches().changeLimit(m_editingBatch, limit);
    else if (m_creating)
        batches().create(DBEdit1->text(), limit);
    else
        return;
    m_creating = false;
    m_editingBatch = 0;
    btn_novoLote->setText(QStringLiteral("Novo"));
    Panel_CriarLotes->hide();
    fillBatchGrid();
    m::showMessage(QStringLiteral("Lote criado com Sucesso!"), this);
}

void TForm_validar::Image12Click()
{
    Panel_CriarLotes->hide();
    if (btn_novoLote->text() == QStringLiteral("Cancelar")) {
        m_creating = false;
        m_editingBatch = 0;
        btn_novoLote->setText(QStringLiteral("Novo"));
    }
    // After closing, the grid is refreshed and the last batch, the newest, becomes current.
    fillBatchGrid();
    if (!m_batchRows.isEmpty())
        selectBatchRow(int(m_batchRows.size()) - 1);
}

void TForm_validar::AlterarDadosdoLote1Click()
{
    const auto b = batches().find(currentBatchId());
    if (!b)
        return;
    Panel_CriarLotes->move(0, 0);
    Panel_CriarLotes->show();
    Panel_CriarLotes->raise();
    DBEdit1->setText(b->name);
    // Only the limit can be changed; the name box stays disabled.
    DBEdit1->setEnabled(false);
    DBEdit2->setEnabled(true);
    DBEdit2->setText(QString::number(b->limit));
    m_editingBatch = b->id;
    m_creating = false;
    btn_novoLote->setText(QStringLiteral("Cancelar"));
    DBEdit2->setFocus();
}

void TForm_validar::Button4Click()
{
    if (m_batchRows.isEmpty())
        throw UserError(
            QStringLiteral("Não exite Lotes Criados. Caso queira usar agrupamento de cartelas por lotes, "
                           "você terá Criar Lotes!"));
    const int id = currentBatchId();
    Batches b = batches();
    // checkCanOpen throws to refuse, so find below runs only for a batch that may be opened.
    b.checkCanOpen(id);
    const QString name = b.find(id)->name;
    if (!m::question(QStringLiteral("Dejesa fazer a Abertura desse Lote[ %1 ]").arg(name), m::kValtremonia,
                     this))
        return;
    // LBL_GER's text is passed when that label exists, otherwise an empty string, along with the
    // current model and ball count.
    b.open(id, shell::Form1->LBL_GER ? shell::Form1->LBL_GER->text() : QString(), shell::Form1->ModeloAtual,
           shell::Form1->TotalBolas);
    fillBatchGrid();
    m::information(QStringLiteral("Lote Aberto com Sucesso"), m::kValtremonia, this);
}

void TForm_validar::Button6Click()
{
    const auto b = batches().find(currentBatchId());
    if (!b)
        return;
    if (!m::question(QStringLiteral("Dejesa Fechar esse Lote[ %1 ]").arg(b->name), m::kValtremonia, this))
        return;
    batches().close(b->id);
    fillBatchGrid();
    m::information(QStringLiteral("Lote Fechado com Sucesso"), m::kValtremonia, this);
}

void TForm_validar::RetirarStatusdeAberto1Click()
{
    const auto b = batches().find(currentBatchId());
    if (!b)
        return;
    if (!m::question(QStringLiteral("Dejesa Realmente retirar o STATUS desse Lote[ %1 ]").arg(b->name),
                     m::kValtremonia, this)) {
        m::showMessage(QStringLiteral("Processo Cancelado"), this);
        return;
    }
    batches().removeStatus(b->id);
    fillBatchGrid();
}

void TForm_validar::ZerarValidadas1Click()
{
    const auto b = batches().find(currentBatchId());
    if (!b)
        return;
    if (!m::question(QStringLiteral("Deseja realmente Zerar as validações desse Lote [ %1 ]").arg(b->name),
                     m::kValtremonia, this)) {
        m::showMessage(QStringLiteral("Processo cancelado!"), this);
        return;
    }
    // Cards that fail to clear are collected and shown one by one after the work ends.
    QStringList failures;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m::Message result;
    {
        // The cursor is restored before any error box appears, so the wait cursor never stays over
        // a message.
        const auto normal = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        result = batches().zeroBatch(b->id, &failures);
    }
    for (const QString& f : failures)
        m::error(f, m::kValtremonia, this);
    fillBatchGrid();
    m::show(result, this);
}

void TForm_validar::ExcluirLote1Click()
{
    const auto b = batches().find(currentBatchId());
    if (!b)
        return;
    if (!m::question(
            QStringLiteral("Dejesa Realmente Excluir esse Lote? Isso implicará em Zerar todas as Validações "
                           "desse Lote...[ %1 ]")
                .arg(b->name),
            m::kValtremonia, this)) {
        m::showMessage(QStringLiteral("Processo Cancelado!"), this);
        return;
    }
    batches().remove(b->id);
    fillBatchGrid();
    m::information(
        QStringLiteral("Lote com suas respectivas Validações(Caso existam no lote), foi Excluso com Sucesso"),
        m::kValtremonia, this);
}

void TForm_validar::ZerarTodososLotesdoEvento1Click()
{
    m::information(
        QStringLiteral("Normalmente esse é um processo que se faz após encerrar um evento e for iniciar no "
                       "trabalho e deseja reaproveitar o Nome dos Lotes Criados."),
        m::kValtremonia, this);
    Batches b = batches();
    // The check runs before the question, so a refused zeroing never asks for confirmation.
    b.checkCanZeroAll();
    if (!m::question(QStringLiteral("Deseja realmente Zerar Todos os LOTES desse evento?"), m::kValtremonia,
                     this)) {
        m::showMessage(QStringLiteral("Processo cancelado!"), this);
        return;
    }
    QStringList failures;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto normal = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        b.zeroAll(&failures);
    }
    for (const QString& f : failures)
        m::error(f, m::kValtremonia, this);
    fillBatchGrid();
}

void TForm_validar::VerCartelasdesseLote1Click()
{
    const auto b = batches().find(currentBatchId());
    if (!b)
        return;
    Panel_VerCartLote->move(0, 0);
    Panel_VerCartLote->show();
    Panel_VerCartLote->raise();
    // Kept so Image11Click prints exactly the cards shown in the grid.
    m_batchCards = batches().cardsOf(b->name);
    const QStringList heads = {"Cartela", "Validado", "Lote", "Vendedor"};
    DBGrid2->setColumnCount(int(heads.size()));
    DBGrid2->setHorizontalHeaderLabels(heads);
    DBGrid2->setRowCount(int(m_batchCards.size()));
    for (int r = 0; r < m_batchCards.size(); ++r) {
        const QSqlRecord& rec = m_batchCards.at(r);
        // Card numbers are padded to 6 digits: 42 shows "000042".
        DBGrid2->setItem(r, 0,
                         new QTableWidgetItem(
                             QStringLiteral("%1").arg(rec.value(0).toLongLong(), 6, 10, QLatin1Char('0'))));
        for (int c = 1; c < 4; ++c)
            DBGrid2->setItem(r, c, new QTableWidgetItem(rec.value(c).toString()));
    }
    // The last card of the batch becomes current.
    if (!m_batchCards.isEmpty())
        DBGrid2->setCurrentCell(int(m_batchCards.size()) - 1, 0);
}

void TForm_validar::Image11Click()
{
    // Prints m_batchCards as last loaded, even if the batch has changed since.
    report::Report r = batchCardsReport(m_batchCards);
    const report::RowDataSet records = batchCardsRecords(m_batchCards);
    report::preview(r.prepare(records), this);
}

void TForm_validar::BitBtn4Click()
{
    Panel_VerCartLote->hide();
}

void TForm_validar::Label19Click()
{
    Panel_leiame->move(128, 136);
    Panel_leiame->show();
    Panel_leiame->raise();
}

void TForm_validar::Image8Click()
{
    Panel_leiame->hide();
}

void TForm_validar::showBatchNotice(const BatchSlot& slot, qint64 card)
{
    // The system beep plays whatever Chk_som says; reaching the limit is always announced.
    QApplication::beep();
    LBL_AVISO_NOMELOTE->setText(slot.name);
    LBL_AVISO_LIMITELOTE->setText(QString::number(slot.limit));
    LBL_AVISO_ULTLOTE->setText(QString::number(card));
    Panel_AvisoLote->move(141, 124);
    Panel_AvisoLote->show();
    Panel_AvisoLote->raise();
    // Timer1 blinks the limit label until BitBtn3Click stops it.
    Timer1.start();
}

void TForm_validar::BitBtn3Click()
{
    Timer1.stop();
    // "0" tells Button7Click that no batch notice is open.
    LBL_AVISO_ULTLOTE->setText(QStringLiteral("0"));
    Panel_AvisoLote->hide();
}

void TForm_validar::Timer1Timer()
{
    // Each 250 ms tick flips the label's visibility.
    LBL_LOTELIMITE->setVisible(!LBL_LOTELIMITE->isVisible());
}

} // namespace sales::validation
