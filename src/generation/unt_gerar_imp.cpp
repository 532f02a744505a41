/*
 * The generation and print window of the card bank: it generates cards by chance into the main
 * window's card table, deletes the whole bank or one chance's grids, prepares or zeroes the
 * event's prepared total, writes security codes, and opens the designer and the standard-model
 * panel. Long runs go under RunScope, which disables the locked controls and sets m_running; their
 * loops report through RunCallbacks and let events through at most every 25 ms via progressDue, so
 * the stop buttons only set flags that the running pass polls. The globals above the namespace
 * block carry state that other handlers and windows read.
 */
#include "generation/unt_gerar_imp.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/table.h"
#include "designer/unt_pos.h"
#include "generation/bankdeletion.h"
#include "generation/cardgenerator.h"
#include "generation/chancecounts.h"
#include "generation/preparation.h"
#include "generation/printchoice.h"
#include "generation/randomsource.h"
#include "generation/runfailure.h"
#include "generation/securitycode.h"
#include "generation/standardforms.h"
#include "generation/standardmodelspanel.h"
#include "generation/standardprint.h"
#include "platform/application.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/programfolder.h"
#include "platform/programmode.h"
#include "platform/termination.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlRecord>

namespace generation {

namespace m = platform::messages;
using shell::Form1;

// The first window created; its destructor clears it again.
TForm_gerar_imp* Form_gerar_imp = nullptr;
// Card list handed to the designer in messaging mode: set by AbrirPersonalizadorGravado, read by
// openDesigner.
QString ListaCartelasWhats;
// Model I/II choice for the standard print: 0 at creation, 1 from MenuItem5Click, 2 from
// MenuItem6Click.
quint8 ModeloImpressao = 0;
quint8 NumArtCab = 1;
quint8 NumArtCapa = 1;
// Toggled between 0 and 1 by a double click on Label27; 1 keeps lbl_faltam hidden during runs.
quint8 OcultarFaltam = 0;
// Chance set by the three radio buttons (1 to 3); 0 until one of them is clicked.
int ChanceGerar = 0;
// Becomes 1 once the first stop question was answered yes, and goes back to 0 when the cancel
// question is answered no.
int PararGeracao = 0;
// Set to 1 by the security-code stop button; the pass polls it and it is reset to 0 when the pass
// ends.
quint8 PararQrCode = 0;
// 1 only for the length of a re-prepare request in doPrepare.
quint8 Repreparar = 0;

namespace {

// Surrounding spaces are ignored; text that is not a whole number gives 0, as does an empty label.
int number(const QString& text)
{
    return text.trimmed().toInt();
}

} // namespace

// Locks the window for the length of a run: every control that could act on the card
// table is disabled, except the run's stop button, and everything is put back as it was
// however the run ends.
class TForm_gerar_imp::RunScope
{
public:
    // Each locked control's state is saved before any is disabled, so the destructor restores
    // exactly what was enabled before, including controls that were already disabled.
    RunScope(TForm_gerar_imp* window, QPushButton* stop) : m_window(window)
    {
        for (QWidget* w : std::as_const(window->m_runLocked))
            m_saved.append({w, w->isEnabled()});
        for (QWidget* w : std::as_const(window->m_runLocked))
            w->setEnabled(false);
        // This must follow the disabling loop: both stop buttons are in the locked list, so the
        // run's own stop button is switched back on here.
        stop->setVisible(true);
        stop->setEnabled(true);
        window->m_running = true;
    }
    // Runs however the scope ends, exceptions included; controls destroyed during the run are
    // skipped through their QPointer.
    ~RunScope()
    {
        for (const auto& s : std::as_const(m_saved)) {
            if (s.first)
                s.first->setEnabled(s.second);
        }
        m_window->m_running = false;
    }

private:
    TForm_gerar_imp* m_window;
    // Each control paired with its enabled state before the run; QPointer turns null if the
    // control is deleted meanwhile.
    QList<QPair<QPointer<QWidget>, bool>> m_saved;
};

TForm_gerar_imp::TForm_gerar_imp(QWidget* parent) : QDialog(parent)
{
    setupUi(this);

    // The pop-up menus: each chance button's deletes that chance's grids, Btn_preparar's
    // prepares the prepared total again.
    Pop_apagar_chance1 = popupMenu("Pop_apagar_chance1", Act_apagar_chance1, RadioButton1);
    Pop_apagar_chance2 = popupMenu("Pop_apagar_chance2", Act_apagar_chance2, RadioButton2);
    Pop_apagar_chance3 = popupMenu("Pop_apagar_chance3", Act_apagar_chance3, RadioButton3);
    Pop_Repreparar = popupMenu("Pop_Repreparar", Act_repreparar, Btn_preparar);
    // The print module prints the cards the main program prepared: it prepares none again.
    if (platform::isPrintModule())
        Btn_preparar->setContextMenuPolicy(Qt::NoContextMenu);

    // Digits only, at most six (the card numbers have six); the editing keys work as usual.
    Edit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), Edit2));
    // Digits and the minus sign; the editing keys work as usual.
    Edit7->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9]*")), Edit7));
    // Label27's double click is caught in eventFilter, where it toggles the remaining-count label.
    Label27->installEventFilter(this);

    connect(bt_gerar, &QPushButton::clicked, this, [this] { bt_gerarClick(); });
    connect(btn_parar, &QPushButton::clicked, this, [this] { btn_pararClick(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { RadioButton3Click(); });
    connect(BTN_GerarQRC, &QPushButton::clicked, this, [this] { BTN_GerarQRCClick(); });
    connect(btn_pararQrCode, &QPushButton::clicked, this, [this] { btn_pararQrCodeClick(); });
    connect(bt_Excluir, &QPushButton::clicked, this, [this] { bt_ExcluirClick(); });
    connect(BTN_RECRIAR, &QPushButton::clicked, this, [this] { openRecreationPanel(); });
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    connect(Act_apagar_chance1, &QAction::triggered, this,
            [this] { ApagarTodasasCartelasChancesDupla1Click(); });
    connect(Act_apagar_chance2, &QAction::triggered, this,
            [this] { ApagarTodasasCartelasChancesDupla2Click(); });
    connect(Act_apagar_chance3, &QAction::triggered, this, [this] { MenuItem1Click(); });
    connect(Btn_zerar, &QPushButton::clicked, this, [this] { Btn_zerarClick(); });
    connect(Btn_preparar, &QPushButton::clicked, this, [this] { Btn_prepararClick(); });
    connect(Act_repreparar, &QAction::triggered, this, [this] { ReprepararTotalJPreparada1Click(); });
    connect(CMB_TIPO, qOverload<int>(&QComboBox::activated), this, [this](int) { CMB_TIPOSelect(); });
    // Cmb_formatoCloseUp throws on a refused format, so it runs guarded here, as it does from
    // BTN_PERSON's handler.
    connect(Cmb_formato, qOverload<int>(&QComboBox::activated), this,
            [this](int) { platform::guarded([this] { Cmb_formatoCloseUp(); }, this); });
    connect(BTN_MODE, &QPushButton::clicked, this, [this] { openStandardModels(); });
    connect(BTN_PERSON, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BTN_PERSONClick(); }, this); });

    // Disabled by RunScope for each run; btn_parar and btn_pararQrCode are both listed, and the
    // scope re-enables only the stop button of its own run.
    m_runLocked = {bt_gerar,     btn_parar,    bt_Excluir,     Edit2,           RadioButton1,
                   RadioButton2, RadioButton3, BTN_GerarQRC,   btn_pararQrCode, BTN_RECRIAR,
                   Button8,      Button9,      Btn_zerar,      Btn_preparar,    Edit7,
                   CMB_TIPO,     Cmb_formato,  CMB_DISPOSICAO, BTN_MODE,        BTN_PERSON};

    buildRecreationPanel();
    // Only the first window becomes the global; a later one leaves it pointing at the first.
    if (!Form_gerar_imp)
        Form_gerar_imp = this;
    // FormCreate runs last, after the choosers, menus and recreation panel exist.
    FormCreate();
}

QMenu* TForm_gerar_imp::popupMenu(const char* name, QAction* action, QWidget* owner)
{
    // The menu is owned by the window and shown at the right-click point, mapped from the owner's
    // coordinates to the screen.
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    menu->addAction(action);
    // customContextMenuRequested is emitted only while the owner's context-menu policy is
    // Qt::CustomContextMenu, which is how NoContextMenu on Btn_preparar in the print module
    // silences its re-prepare menu.
    connect(owner, &QWidget::customContextMenuRequested, menu,
            [menu, owner](const QPoint& p) { menu->exec(owner->mapToGlobal(p)); });
    return menu;
}

TForm_gerar_imp::~TForm_gerar_imp()
{
    // Cleared only when it names this window, so a later window's destruction leaves the first
    // one's pointer alone.
    if (Form_gerar_imp == this)
        Form_gerar_imp = nullptr;
}

const common::CardModel* TForm_gerar_imp::currentModel() const
{
    // Null without a main window, or when its ModeloAtual names no known model.
    return Form1 ? common::CardModel::find(Form1->ModeloAtual) : nullptr;
}

// Throws a UserError with the notice when no model is active; callers run it inside
// platform::guarded.
const common::CardModel& TForm_gerar_imp::requireModel() const
{
    const common::CardModel* model = currentModel();
    if (!model)
        throw common::UserError(QStringLiteral("Nenhum modelo de bingo está ativo para este evento."));
    return *model;
}

// A snapshot of the choosers and of the total labels as text; `chance` is the index of CMB_TIPO (0
// single, 1 double, 2 triple).
GenerationChoice TForm_gerar_imp::printChoice() const
{
    GenerationChoice c;
    c.chance = CMB_TIPO->currentIndex();
    c.formatIndex = Cmb_formato->currentIndex();
    c.format = Cmb_formato->currentText();
    c.disposition = CMB_DISPOSICAO->currentIndex();
    c.totalCart = Lbl_totalCart->text();
    c.totalPremio = Lbl_TotalPremio->text();
    return c;
}

bool TForm_gerar_imp::progressDue(bool force)
{
    // The clock is static and shared by every window, while the time of the last pass is kept per
    // window; for example a call 10 ms after the last accepted one returns false, one at 25 ms
    // returns true, and `force` always returns true and restarts the count.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    const qint64 now = clock.elapsed();
    if (!force && now - m_lastEvents < 25)
        return false;
    m_lastEvents = now;
    return true;
}

void TForm_gerar_imp::letEventsThrough(bool force)
{
    if (progressDue(force))
        QCoreApplication::processEvents();
}

// ---- Window events ------------------------------------------------------------------

void TForm_gerar_imp::FormCreate()
{
    // The art numbers and the model I/II choice go back to their starting values at each window
    // creation.
    NumArtCab = 1;
    NumArtCapa = 1;
    ModeloImpressao = 0;
    // The model as the label shows it: "75 X 20" for "75x20".
    if (const common::CardModel* model = currentModel())
        LBL_MOD_BINGO->setText(QString(model->displayName).replace(QLatin1Char('x'), QStringLiteral(" X ")));
    if (Form1)
        Form1->TForm1_VerificarBancoCartelas();
}

void TForm_gerar_imp::FormShow()
{
    // The guard restores the cursor however FormShow ends, an exception included.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    Btn_zerar->setEnabled(true);
    Label47->show();
    // AtivarTotalCartelas fills Lbl_totalCart first, so Label112 copies the freshly loaded total.
    AtivarTotalCartelas();
    Label112->setText(Lbl_totalCart->text());
    MostrarSaldoDivido();
    // These controls are enabled once, at the window's first show, since FormShow runs only then.
    for (QWidget* w :
         std::initializer_list<QWidget*>{LBL_TRAD, LBL_CH_DUPLA, LBL_CH_TRIPLA, LBL_CH_UNICA, bt_gerar, Edit2,
                                         RadioButton1, RadioButton2, RadioButton3, bt_Excluir})
        w->setEnabled(true);
    Edit2->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
    // The format list opens on "A4": the orientations of the format shown are offered at
    // once, as after choosing it, instead of an empty list beside a format that looks chosen.
    if (Cmb_formato->currentIndex() >= 0 && CMB_DISPOSICAO->count() == 0)
        platform::guarded([this] { Cmb_formatoCloseUp(); }, this);
}

void TForm_gerar_imp::FormActivate()
{
    // Override cursors stack, so every one pushed is removed, not just the last.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool TForm_gerar_imp::FormClose()
{
    // The session is ending: the window closes without its advice, which nobody would read
    // and which would keep the program from its closing steps.
    const bool ending = platform::terminationRequested();
    // Returning false keeps the window open, since reject closes it only on true.
    if (m_running) {
        // The window stays open while a run goes on. A recreation is asked about as the
        // panel's own close asks: Sim stops it, and the panel closes once it has stopped.
        if (m_recreating && !ending)
            Image7Click();
        return false;
    }
    // Preparing keeps the 75x20 model active only where its card table is: a folder without
    // it (a print-module folder transferred for another model) cannot be helped by preparing,
    // and the window must still close.
    if (!ending && Form1 && Form1->ModeloAtual == 20 && Lbl_totalCart->text() == QLatin1String("0") &&
        cardTablePresent(20))
        throw common::UserError(QStringLiteral("O Modelo de bingo 75x20 é o único que não pode ficar INATIVO "
                                               "no sistema, mesmo que você não vá usá-lo, "
                                               "portanto, prepare ao menos 1 cartela pra deixá-lo ativo, "
                                               "pois ele é a base pra todos os outros!"));
    // With the models panel up, a close only hides it, shrinks the window back to 533 px and
    // recentres it on its parent; a second close then closes the window.
    if (Panel_modelo->isVisible()) {
        Panel_modelo->hide();
        resize(width(), 533);
        if (parentWidget())
            move(parentWidget()->geometry().center() - rect().center());
        return false;
    }
    // While the session ends, the recreation panel's own close question is skipped.
    if (Panel_recriar->isVisible() && !ending)
        return recreationPanelAllowsClose();
    // Reached only when the window really closes.
    leaveTheWindow();
    return true;
}

void TForm_gerar_imp::leaveTheWindow()
{
    if (Form1) {
        // Hands the prepared total back to the main window before the report forms are freed.
        Form1->img_gerarTag = 0;
        Form1->TotalCartelas = Lbl_totalCart->text();
    }
    freeStandardReportForms();
}

bool TForm_gerar_imp::cardTablePresent(int model) const
{
    const data::Database* db = Form1 ? Form1->tabcart->database() : nullptr;
    // False without a main window or database; otherwise whether the model's card table file
    // exists in the card database.
    return db && db->exists(common::CardModel::byNumbers(model).cardTableFile());
}

void TForm_gerar_imp::FormKeyDown(int key)
{
    // During a run F12 and F5 do nothing.
    if (m_running)
        return;
    if (key == Qt::Key_F12) {
        const QString saldo = ED_SALDOATUAL->text().trimmed();
        // F12 restores the bank backup only with the recreation panel open or with an empty or
        // zero balance.
        if (Panel_recriar->isVisible() || saldo.isEmpty() || saldo == QLatin1String("0"))
            restoreBankBackup();
    } else if (key == Qt::Key_F5) {
        // F5 acts only while the standard-model panel is shown.
        if (!Panel_modelo->isVisible())
            return;
        // A folder written from the print module would carry no program to run it.
        if (platform::isPrintModule())
            m::showMessage(platform::kNotInPrintModule, this);
        else
            openTransferWindow();
    }
}

void TForm_gerar_imp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs once, at the first show; later shows of the same window skip it.
    if (!m_shown) {
        m_shown = true;
        platform::guarded([this] { FormShow(); }, this);
    }
}

void TForm_gerar_imp::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Every activation of the window clears any override cursor still stacked.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TForm_gerar_imp::keyPressEvent(QKeyEvent* event)
{
    // F12 and F5 are handled here and never reach QDialog's own key handling.
    if (event->key() == Qt::Key_F12 || event->key() == Qt::Key_F5) {
        FormKeyDown(event->key());
        return;
    }
    // The recreation panel covers the window's own controls, its default button (the
    // designer's) among them: Enter on the panel presses nothing under it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Panel_recriar->isVisible()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// While the recreation panel is shown, Tab and Shift+Tab go round the panel's controls
// only: a control under the panel would take Enter and Space unseen.
bool TForm_gerar_imp::focusNextPrevChild(bool next)
{
    if (!Panel_recriar->isVisible())
        return QDialog::focusNextPrevChild(next);
    // The walk starts from the focused widget, or from the panel itself when nothing has focus.
    QWidget* from = focusWidget() ? focusWidget() : static_cast<QWidget*>(Panel_recriar);
    // Follows the focus chain one way until it returns to the start; the first control inside the
    // panel that is visible, enabled and takes Tab focus gets it. True is returned even when none
    // is found, so focus never leaves the panel.
    for (QWidget* w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (Panel_recriar->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

void TForm_gerar_imp::reject()
{
    bool mayClose = false;
    // An exception from FormClose leaves mayClose false, so the dialog stays open after the error
    // is handled.
    platform::guarded([&] { mayClose = FormClose(); }, this);
    if (mayClose)
        QDialog::reject();
}

bool TForm_gerar_imp::eventFilter(QObject* watched, QEvent* event)
{
    // The double click is swallowed here; other events on Label27 go on as usual.
    if (event->type() == QEvent::MouseButtonDblClick && watched == Label27) {
        Label27DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Choosers and the designer -------------------------------------------------------

void TForm_gerar_imp::refillFormats(int chance, int prizes)
{
    // The current index is set to -1 so no format looks chosen, and the orientations are emptied
    // because they depend on the format.
    Cmb_formato->clear();
    Cmb_formato->addItems(printchoice::formatsFor(chance, prizes, currentModel()));
    Cmb_formato->setCurrentIndex(-1);
    CMB_DISPOSICAO->clear();
}

bool TForm_gerar_imp::CMB_TIPOSelect()
{
    const int chance = CMB_TIPO->currentIndex();
    const int prizes = number(Lbl_TotalPremio->text());
    // A chance refused for the prize count empties the format list, clears the orientation choice
    // and returns false; the chance chooser keeps its index.
    if (const auto refusal = printchoice::chanceRefusal(chance, prizes)) {
        Cmb_formato->clear();
        CMB_DISPOSICAO->setCurrentIndex(-1);
        m::show(*refusal, this);
        return false;
    }
    // Double and triple chance need enough grids of that chance in the bank for the prepared
    // total; on a shortage the chooser goes back to single chance (index 0).
    if (chance == printchoice::Double || chance == printchoice::Triple) {
        ChanceCounts counts;
        // A failed read of the counts ends the choice with false and leaves the format list as it
        // was.
        if (!platform::guarded([&] { counts = ChanceCounts::read(*Form1->tabcart); }, this))
            return false;
        if (const auto refusal =
                printchoice::shortageRefusal(chance, counts, number(Lbl_totalCart->text()))) {
            m::show(*refusal, this);
            CMB_TIPO->setCurrentIndex(0);
            return false;
        }
    }
    refillFormats(chance, prizes);
    return true;
}

void TForm_gerar_imp::Cmb_formatoCloseUp()
{
    // The main window takes the chosen format before the check, so even a refused format is
    // recorded there.
    if (Form1)
        Form1->FormatoAtual = Cmb_formato->currentText();
    CMB_DISPOSICAO->clear();
    const auto d = printchoice::dispositionsFor(Cmb_formato->currentIndex(), CMB_TIPO->currentIndex(),
                                                number(Lbl_TotalPremio->text()));
    // A refusal is thrown as a UserError and the orientation list stays empty; callers run this
    // inside platform::guarded.
    if (d.refusal)
        throw common::UserError(d.refusal->text, d.refusal->caption);
    CMB_DISPOSICAO->addItems(d.items);
    CMB_DISPOSICAO->setCurrentIndex(-1);
}

bool TForm_gerar_imp::BTN_PERSONClick()
{
    // The focus moves to the format or chance chooser before the message and to the quantity field
    // after it.
    const auto check = printchoice::designerRefusal(printChoice());
    if (check.refusal) {
        using Focus = printchoice::DesignerCheck::Focus;
        if (check.focus == Focus::Format)
            Cmb_formato->setFocus();
        else if (check.focus == Focus::Chance)
            CMB_TIPO->setFocus();
        m::show(*check.refusal, this);
        if (check.focus == Focus::Quantity)
            Edit7->setFocus();
        return false;
    }
    // The cards marked as prepared in the bank must match the window's prepared total; a mismatch
    // is thrown as a refusal.
    const int marked =
        CardPreparation(*Form1->tabcart, *Form1->tabIdent, requireModel(), Form1->scramblerKey())
            .preparedCount();
    if (const auto refusal = printchoice::divergenceRefusal(marked, Lbl_totalCart->text()))
        throw common::UserError(refusal->text, refusal->caption);
    openDesigner(printChoice());
    return true;
}

void TForm_gerar_imp::AbrirPersonalizadorGravado(const QString& list)
{
    // Card lists for messaging belong to the main program's sales.
    if (platform::isPrintModule())
        return;
    const QString path =
        QDir(platform::Application::programFolder()).filePath(QStringLiteral("DadosGerarImp.ini"));
    // Without the saved designer choices the window warns only when messaging is on, and returns
    // before EnvioWhatsApp is reset.
    if (!QFileInfo::exists(path)) {
        if (Form1 && Form1->EnvioWhatsApp == 1)
            m::warning(QStringLiteral(
                           "Você está tentando usar o recurso de enviar uma Cartela Validada pelo Whastapp, "
                           "mas você não fez nenhuma art lá no Personalizador do Programa ( Entra na tela de "
                           "Gerar/Imprimir depois vai em PERSONALIDOR )."),
                       m::kValtremonia, this);
        return;
    }
    bool opened = false;
    platform::guarded(
        [&] {
            // The totals first, so that the choosers' rules see the event as it is.
            AtivarTotalCartelas();
            const platform::IniFile ini(path);
            const QString section = QStringLiteral("DadosTelaGerarImp");
            // Each chooser is restored from the saved file in order, defaulting to -1, and its
            // handler runs before the next one is set, so each list is filled before its index is
            // chosen.
            CMB_TIPO->setCurrentIndex(ini.readInteger(section, QStringLiteral("TIPO"), -1));
            // A refused chance ends here; opened stays false and messaging is turned off below.
            if (!CMB_TIPOSelect())
                return;
            Cmb_formato->setCurrentIndex(ini.readInteger(section, QStringLiteral("FORMATO"), -1));
            Cmb_formatoCloseUp();
            CMB_DISPOSICAO->setCurrentIndex(ini.readInteger(section, QStringLiteral("DISPOSICAO"), -1));
            ListaCartelasWhats = list;
            opened = BTN_PERSONClick();
        },
        this);
    // Any path that did not open the designer, a refusal or an exception, turns messaging off in
    // the main window.
    if (!opened && Form1)
        Form1->EnvioWhatsApp = 0;
}

void TForm_gerar_imp::Label27DblClick()
{
    // Toggles between 0 and 1: 1 hides the remaining count, 0 shows it.
    OcultarFaltam = quint8(1 - OcultarFaltam);
    lbl_faltam->setVisible(OcultarFaltam == 0);
}

void TForm_gerar_imp::Button9Click()
{
    Panel_zerar->hide();
    // The panel's Tag holds the chance being cleared; 0 means none.
    Panel_zerar->setProperty("Tag", 0);
}

void TForm_gerar_imp::MenuItem5Click()
{
    // The choice is stored before the print, so the context that the panel builds reads it.
    ModeloImpressao = 1;
    startStandardPrint();
}

void TForm_gerar_imp::MenuItem6Click()
{
    ModeloImpressao = 2;
    startStandardPrint();
}

// ---- Generation ---------------------------------------------------------------------

void TForm_gerar_imp::RadioButton1Click()
{
    // Only the chance for the next generation is recorded; nothing runs on the click.
    ChanceGerar = 1;
}

void TForm_gerar_imp::RadioButton2Click()
{
    ChanceGerar = 2;
}

void TForm_gerar_imp::RadioButton3Click()
{
    ChanceGerar = 3;
}

void TForm_gerar_imp::MostrarSaldoDivido()
{
    // The per-chance counts go to their labels and the total record count to the balance field,
    // which bt_gerarClick requires to be filled.
    const ChanceCounts counts = ChanceCounts::read(*Form1->tabcart);
    LBL_TOTAL_C1->setText(QString::number(counts.c1));
    LBL_TOTAL_C2->setText(QString::number(counts.c2));
    LBL_TOTAL_C3->setText(QString::number(counts.c3));
    for (QLabel* l : {LBL_TOTAL_C1, LBL_TOTAL_C2, LBL_TOTAL_C3})
        l->show();
    ED_SALDOATUAL->setText(QString::number(counts.records));
}

void TForm_gerar_imp::bt_gerarClick()
{
    int chance = 0;
    int start = 0;
    const bool accepted = platform::guarded(
        [&] {
            // One of the three radio buttons must be checked before anything else is checked.
            if (!RadioButton1->isChecked() && !RadioButton2->isChecked() && !RadioButton3->isChecked()) {
                m::showMessage(QStringLiteral("Favor, escolha um Tipo de Cartela a ser Criada!"), this);
                return;
            }
            const ChanceCounts counts = ChanceCounts::read(*Form1->tabcart);
            Label27->setText(QStringLiteral("Faltam menos de "));
            // A radio button checked without a click leaves ChanceGerar 0; single chance is then
            // assumed.
            if (ChanceGerar == 0)
                ChanceGerar = 1;
            if (ED_SALDOATUAL->text().trimmed().isEmpty()) {
                m::warning(QStringLiteral(
                               "Por favor, clique no botão 'Saldo de Cartelas', para obter o Saldo Atual de "
                               "Cartelas já cadastradas"),
                           m::kValtremonia60, this);
                return;
            }
            // Refusals of the Error kind are thrown so the guard handles them as errors; other
            // refusals are shown as messages and stop the request.
            if (const auto refusal = checkGenerationRequest(counts, ChanceGerar, number(Edit2->text()),
                                                            requireModel().numbers)) {
                if (refusal->kind == m::Kind::Error)
                    throw common::UserError(refusal->text);
                m::show(*refusal, this);
                return;
            }
            requireModel();
            chance = ChanceGerar;
            // The run continues from the chance's current count of cards in the bank.
            start = counts.ofChance(chance);
        },
        this);
    // Chance stays 0 when the checks returned early, and then nothing runs.
    if (!accepted || chance == 0)
        return;

    std::optional<m::Message> failure;
    {
        // The scope ends at the closing brace, before the final messages, so the controls are
        // enabled again when they are shown.
        RunScope scope(this, btn_parar);
        Label27->show();
        lbl_faltam->setVisible(OcultarFaltam == 0);
        PararGeracao = 0;
        m_stopClicked = false;
        try {
            // ModeloAtual selects the generator; values other than the five listed run none.
            switch (Form1->ModeloAtual) {
            case 20:
                FormatoBingo20(chance, start);
                break;
            case 15:
                FormatoBingo15(chance, start);
                break;
            case 25:
                FormatoBingo25(chance, start);
                break;
            case 24:
                FormatoBingo24(chance, start);
                break;
            case 10:
                FormatoBingo10(chance, start);
                break;
            default:
                break;
            }
        } catch (const std::exception& e) {
            failure = runFailureMessage(e, Form1->tabcart->filePath());
        }
        // A stop click that arrived as the run ended does not carry over to the next run.
        m_stopClicked = false;
    }
    // Whatever ended the run, the window shows the bank as it now is.
    platform::guarded(
        [&] {
            MostrarSaldoDivido();
            Edit2->setText(QStringLiteral("0"));
            showSecurityCodeButtons();
            if (failure) {
                m::show(*failure, this);
                return;
            }
            m::information(
                QStringLiteral("Cartelas geradas com Sucesso. Faça uma cópia Backup dessa Nova Base, caso "
                               "já te concluído a Criação dos 3 TIPOS. É IMPORTANTE"),
                m::kValtremonia60, this);
            // The quantity to prepare is the balance minus the prepared total, for example 500
            // records and 200 prepared give 300.
            Edit7->setText(QString::number(number(ED_SALDOATUAL->text()) - number(Lbl_totalCart->text())));
        },
        this);
}

RunResult TForm_gerar_imp::runGenerator(int modelNumbers, int chance, int start)
{
    ChanceGerar = chance;
    // With the recreation panel open the count comes from its balance label and the panel's second
    // gauge follows the run too.
    const bool recreating = Panel_recriar->isVisible();
    const int count = number(recreating ? LBL_SALDO_RECRIAR->text() : Edit2->text());
    // qMax keeps the gauge's range non-empty when the count is 0.
    prog_g->setRange(0, qMax(1, count));
    prog_g->setValue(0);
    prog_g2->setRange(0, qMax(1, count));
    prog_g2->setValue(0);

    SeededRandom random;
    CardGenerator generator(*Form1->tabcart, modelNumbers, random);
    RunCallbacks callbacks;
    auto showProgress = [&](int done, int total) {
        prog_g->setValue(done);
        lbl_faltam->setText(QString::number(total - done));
        if (recreating) {
            prog_g2->setValue(done);
            lbl_faltam2->setText(QString::number(total - done));
        }
    };
    // Reports are throttled to one per 25 ms, but the last one (done equal to total) is forced so
    // the gauge ends full.
    callbacks.progress = [&](int done, int total) {
        if (!progressDue(done == total))
            return;
        showProgress(done, total);
        QCoreApplication::processEvents();
    };
    // Reading the bank before the first card: the window says so and stays answered.
    const QString label27 = Label27->text();
    const auto restoreLabel = qScopeGuard([this, label27] { Label27->setText(label27); });
    // While the bank is read the gauge counts rows read; once the read is done the gauge goes back
    // to the card count at 0 and Label27 to its earlier text.
    callbacks.reading = [&](int read, int total) {
        const bool done = read >= total;
        Label27->setText(done ? label27 : QStringLiteral("Lendo o banco de cartelas..."));
        prog_g->setRange(0, done ? qMax(1, count) : qMax(1, total));
        prog_g->setValue(done ? 0 : read);
        if (!done)
            letEventsThrough(true); // as the read begins, then every few thousand rows
    };
    // PARAR only records the click; the run asks its questions between two cards, after
    // the cards stored so far were committed, so the table is not held while they wait.
    // A session that ends stops the run as PARAR does, without the questions.
    callbacks.stopRequested = [this] {
        return m_stopClicked || PararGeracao == 1 || platform::terminationRequested();
    };
    // Returning true stops the run. Two questions are asked: a no to the first (skipped when
    // PararGeracao is already 1) goes on, and a no to the second resets PararGeracao to 0 and goes
    // on; two yes answers stop it.
    callbacks.confirmStop = [&](int done) {
        if (platform::terminationRequested())
            return true;
        // The click is cleared first, so a no answer does not stop the run again at the next card.
        m_stopClicked = false;
        // The questions are asked over the exact count of the cards made so far.
        showProgress(done, count);
        if (PararGeracao != 1) {
            if (!m::question(QStringLiteral("Deseja PARAR o processo de Criação das cartelas?"),
                             QStringLiteral("Gerar Cartelas"), this))
                return false;
            PararGeracao = 1;
        }
        if (!m::question(QStringLiteral("Deseja cancelar o processo de geraçao das cartelas?"),
                         m::kValtremonia60, this)) {
            PararGeracao = 0;
            return false;
        }
        prog_g->setValue(0);
        lbl_faltam->setText(QStringLiteral("0"));
        lbl_faltam2->setText(QStringLiteral("0"));
        // The balance is read again, so it counts the cards stored before the stop.
        ED_SALDOATUAL->setText(QString::number(ChanceCounts::read(*Form1->tabcart).records));
        m::showMessage(QStringLiteral("Ainda foram geradas...:") + QString::number(done) +
                           QStringLiteral(" Cartelas com Sucesso!"),
                       this);
        return true;
    };
    return generator.run(chance, start, count, callbacks);
}

// Each FormatoBingo handler fixes only the model number that runGenerator receives.
RunResult TForm_gerar_imp::FormatoBingo20(int chance, int start)
{
    return runGenerator(20, chance, start);
}

RunResult TForm_gerar_imp::FormatoBingo25(int chance, int start)
{
    return runGenerator(25, chance, start);
}

RunResult TForm_gerar_imp::FormatoBingo24(int chance, int start)
{
    return runGenerator(24, chance, start);
}

RunResult TForm_gerar_imp::FormatoBingo15(int chance, int start)
{
    return runGenerator(15, chance, start);
}

RunResult TForm_gerar_imp::FormatoBingo10(int chance, int start)
{
    return runGenerator(10, chance, start);
}

void TForm_gerar_imp::btn_pararClick()
{
    // A click while no run is going on is ignored.
    if (m_running)
        m_stopClicked = true;
}

// ---- Deleting -----------------------------------------------------------------------

void TForm_gerar_imp::bt_ExcluirClick()
{
    if (!m::question(QStringLiteral("Deseja excluir todas as cartelas existente no banco de dados?"),
                     m::kValtremonia60, this)) {
        m::showMessage(QStringLiteral("Exclusão cancelada"), this);
        return;
    }
    platform::guarded(
        [&] {
            // The record count is read before the deletion, as the gauge's maximum.
            const int records = ChanceCounts::read(*Form1->tabcart).records;
            Prog_D->setRange(0, qMax(1, records));
            bankdeletion::deleteBank(*Form1->tabcart);
            // Only a bank that is gone leaves the event without its prepared cards.
            Lbl_totalCart->setText(QStringLiteral("-1"));
            Prog_D->setValue(records);
            // The balance is read again after the deletion instead of being set to 0.
            ED_SALDOATUAL->setText(QString::number(ChanceCounts::read(*Form1->tabcart).records));
            for (QLabel* l : {LBL_TOTAL_C1, LBL_TOTAL_C2, LBL_TOTAL_C3})
                l->setText(QStringLiteral("0"));
            m::showMessage(QStringLiteral("Todas as cartelas foram excluídas com sucesso!"), this);
            Prog_D->setValue(0);
        },
        this);
}

void TForm_gerar_imp::openChancePanel(int chance, const QString& heading)
{
    // The panel is placed at a fixed position above the controls, and its Tag carries the chance
    // to Button8Click.
    Panel_zerar->move(10, 179);
    Panel_zerar->show();
    Panel_zerar->raise();
    Panel_zerar->setProperty("Tag", chance);
    Label26->setText(heading);
    // A new opening starts with an empty gauge, not with the end of the last clearing.
    Progress_zerar->setValue(Progress_zerar->minimum());
}

void TForm_gerar_imp::ApagarTodasasCartelasChancesDupla1Click()
{
    openChancePanel(1, QStringLiteral("APAGANDO CARTELAS BASE (Chance 1)"));
}

void TForm_gerar_imp::ApagarTodasasCartelasChancesDupla2Click()
{
    openChancePanel(2, QStringLiteral("APAGANDO CARTELAS BASE (Chance 2)"));
}

void TForm_gerar_imp::MenuItem1Click()
{
    openChancePanel(3, QStringLiteral("APAGANDO CARTELAS TRIPLA CHANCE"));
}

void TForm_gerar_imp::Button8Click()
{
    if (!m::question(QStringLiteral("Deseja Realmente Excluir todas as cartels do Tipo Escolhido?"),
                     QStringLiteral("EXCLUSÃO DE CARTELAS"), this)) {
        m::showMessage(QStringLiteral("Processo Cancelado!"), this);
        return;
    }
    // The panel is hidden even when the clearing failed.
    platform::guarded([&] { ApagarDuplaTripla(Panel_zerar->property("Tag").toInt()); }, this);
    Panel_zerar->hide();
}

void TForm_gerar_imp::ApagarDuplaTripla(int chance)
{
    // Chance 1 cannot be cleared on its own: only the warning is shown.
    if (chance == 1) {
        m::warning(
            QStringLiteral(
                "Para apagar Cartelas Base, Tipo Chance 1, terá que excluir TODAS, portanto, você pode "
                "Criar uma Nova Base de Dados Excluíndo TODAS ou clicando no Botão RECRIAR e "
                "escolhendo a quantidade que Deseja Recriar."),
            m::kValtremonia6, this);
        return;
    }
    // Any chance other than 1, 2 or 3 does nothing.
    if (chance != 2 && chance != 3)
        return;
    const ChanceCounts before = ChanceCounts::read(*Form1->tabcart);
    // The gauge goes from 0 straight to full, since clearChanceGrids reports no progress of its
    // own.
    Progress_zerar->setRange(0, qMax(1, before.ofChance(chance)));
    Progress_zerar->setValue(0);
    bankdeletion::clearChanceGrids(*Form1->tabcart, requireModel().numbers, chance);
    Progress_zerar->setValue(Progress_zerar->maximum());
    (chance == 2 ? LBL_TOTAL_C2 : LBL_TOTAL_C3)->setText(QStringLiteral("000"));
    m::showMessage(
        QStringLiteral("Processo concluído com sucesso. Favor, Feche dessa Tela e Volte para continuar seus "
                       "Trabalhos!"),
        this);
}

// ---- Preparing ----------------------------------------------------------------------

void TForm_gerar_imp::AtivarTotalCartelas()
{
    const common::CardModel* model = currentModel();
    // A failed load sets the total to "0" and rethrows to the caller's guard; the labels are still
    // loaded when no model is active, after which the prepared widgets are hidden and zeroing is
    // disabled.
    try {
        const EventTotals totals = EventTotals::load(*Form1->tabIdent, model, Form1->scramblerKey());
        Lbl_totalCart->setText(totals.totalCart);
        Lbl_Ativo->setText(totals.situacao);
        Lbl_TotalPremio->setText(totals.totalPremio);
    } catch (...) {
        Lbl_totalCart->setText(QStringLiteral("0"));
        throw;
    }
    if (!model) {
        Label47->hide();
        Btn_zerar->setEnabled(false);
    }
}

void TForm_gerar_imp::doPrepare(bool reprepare)
{
    // The re-prepare mode lasts for this request only, however it ends.
    Repreparar = reprepare ? 1 : 0;
    // The guard puts the mode back to 0 however the request ends, an exception included.
    const auto endMode = qScopeGuard([] { Repreparar = 0; });
    platform::guarded(
        [&] {
            CardPreparation preparation(*Form1->tabcart, *Form1->tabIdent, requireModel(),
                                        Form1->scramblerKey());
            // A range of 0 to 0 shows the gauge as busy, without a count.
            Prog_prepara->setRange(0, 0);
            Prog_prepara->show();
            // The guard hides the gauge if preparing throws; on success it is hidden before the
            // notices are shown.
            const auto hideGauge = qScopeGuard([this] { Prog_prepara->hide(); });
            const PrepareResult r =
                preparation.prepare({Edit7->text(), Lbl_totalCart->text(), Lbl_TotalPremio->text(),
                                     number(ED_SALDOATUAL->text()), Repreparar == 1});
            Prog_prepara->hide();
            for (const m::Message& n : r.notices)
                m::show(n, this);
            if (r.focusQuantity)
                Edit7->setFocus();
            // A refused request leaves the totals and the labels unchanged.
            if (r.status == PrepareResult::Status::Refused)
                return;
            Lbl_totalCart->setText(QString::number(r.total));
            Label112->setText(QString::number(r.total));
            Lbl_Ativo->setText(QStringLiteral("Bingo Ativo"));
            Btn_preparar->setEnabled(true);
            Label47->show();
            Btn_zerar->setEnabled(true);
            // Only a full preparation empties the quantity field; other accepted results keep the
            // typed text.
            if (r.status == PrepareResult::Status::Prepared) {
                Edit7->clear();
                Edit7->setFocus();
            }
        },
        this);
}

void TForm_gerar_imp::Btn_prepararClick()
{
    doPrepare(false);
}

void TForm_gerar_imp::ReprepararTotalJPreparada1Click()
{
    // In the print module the re-prepare item does nothing.
    if (platform::isPrintModule())
        return;
    doPrepare(true);
}

void TForm_gerar_imp::Btn_zerarClick()
{
    if (!m::question(QStringLiteral(
                         "Deseja zerar o número de cartelas preparada para esse cliente, para poder preparar "
                         "outro bingo?"),
                     m::kValtremonia60, this))
        return;
    platform::guarded(
        [&] {
            CardPreparation preparation(*Form1->tabcart, *Form1->tabIdent, requireModel(),
                                        Form1->scramblerKey());
            Prog_zerar->setRange(0, 0);
            Prog_zerar->show();
            const auto hideGauge = qScopeGuard([this] { Prog_zerar->hide(); });
            // Events are let through once, forced, so the busy gauge is painted before the zeroing
            // starts.
            letEventsThrough(true);
            preparation.zero();
            Label112->setText(QStringLiteral("0"));
            Lbl_totalCart->setText(QStringLiteral("0"));
            Lbl_Ativo->setText(QStringLiteral("Inativo"));
            Btn_preparar->setEnabled(true);
        },
        this);
}

// ---- Security codes -----------------------------------------------------------------

void TForm_gerar_imp::showSecurityCodeButtons()
{
    // The stop button is placed 167 px to the right of the generate-codes button, on the same row.
    btn_pararQrCode->move(BTN_GerarQRC->x() + 167, BTN_GerarQRC->y());
    BTN_GerarQRC->show();
    btn_pararQrCode->show();
}

void TForm_gerar_imp::BTN_GerarQRCClick()
{
    if (!m::question(QStringLiteral("Deseja criar QrCodes para suas cartelas geradas?"), m::kValtremonia,
                     this)) {
        m::showMessage(QStringLiteral("Processo cancelado!"), this);
        return;
    }
    Label27->show();
    lbl_faltam->show();
    Label27->setText(QStringLiteral("Gerando QrCode Nº"));
    PararQrCode = 0;
    // The stop flag is reset to 0 however the pass ends.
    const auto endStop = qScopeGuard([] { PararQrCode = 0; });
    platform::guarded(
        [&] {
            SecureRandom secure;
            // The pass is built before the run scope, so an exception there leaves the controls as
            // they were.
            SecurityCodePass pass(*Form1->tabcart, requireModel().numbers, secure);
            RunScope scope(this, btn_pararQrCode);
            prog_g->setRange(0, 1);
            prog_g->setValue(0);
            prog_g->show();
            RunCallbacks callbacks;
            // The gauge's maximum is the pass's own count of the cards without a code,
            // given with its first report.
            callbacks.progress = [&](int done, int total) {
                // The range follows the total of the reports; for example 120 cards without a code
                // set the gauge to 0 to 120.
                if (prog_g->maximum() != qMax(1, total))
                    prog_g->setRange(0, qMax(1, total));
                if (!progressDue(done == total))
                    return;
                prog_g->setValue(done);
                // lbl_faltam shows the number of the card being coded, not a remaining count.
                lbl_faltam->setText(QString::number(pass.currentCard()));
                QCoreApplication::processEvents();
            };
            callbacks.stopRequested = [] { return PararQrCode == 1 || platform::terminationRequested(); };
            const RunResult r = pass.run(callbacks);
            prog_g->setValue(r.done);
            // A stopped pass keeps the code buttons shown so the pass can be resumed.
            if (r.stopped)
                m::information(QStringLiteral("Processo Paralizado. Você pode continuar depois!"),
                               m::kValtremonia, this);
            else {
                // Every card has its code: the pass's count and its buttons have nothing
                // left to show or to do.
                for (QWidget* w :
                     std::initializer_list<QWidget*>{Label27, lbl_faltam, BTN_GerarQRC, btn_pararQrCode})
                    w->hide();
                m::information(QStringLiteral("Processo concluído"), m::kValtremonia, this);
            }
        },
        this);
}

void TForm_gerar_imp::btn_pararQrCodeClick()
{
    PararQrCode = 1;
}

// ---- Features of other windows ------------------------------------------------------

// The designer is created here, reads `choice` and is shown modally.
void TForm_gerar_imp::openDesigner(const GenerationChoice& choice)
{
    // The designer lives on the stack and is destroyed after exec returns.
    designer::TForm_pos designer(designer::TForm_pos::contextFromProgram(choice), this);
    static const QStringList chances = {QStringLiteral("Tradicional"), QStringLiteral("Dupla"),
                                        QStringLiteral("Tripla")};
    // A chance index outside 0 to 2 gives an empty label, through QList::value.
    designer.setPageLabels(CMB_DISPOSICAO->currentText(), choice.format, chances.value(choice.chance));
    // In messaging mode the designer receives the card list and opens its image panel before it is
    // shown.
    if (Form1 && Form1->EnvioWhatsApp == 1) {
        designer.setCardList(ListaCartelasWhats);
        // The designer opens with the image panel up for the handed-over cards.
        platform::guarded([&designer] { designer.Img_gerarImagemClick(); }, &designer);
    }
    designer.exec();
    // The designer can ask, once closed, that this window closes too.
    if (designer.closesGenerationWindow())
        close();
}

// The standard-model panel with its arts and sample pages. It is made once per window,
// inside Panel_modelo, and reads the choosers and the event when it acts.
void TForm_gerar_imp::openStandardModels()
{
    const common::CardModel* model = currentModel();
    if (!model)
        return;
    const GenerationChoice choice = printChoice();
    const platform::messages::Message refusal = checkOpenStandardModels(*model, choice, Lbl_Ativo->text());
    if (!refusal.isEmpty()) {
        platform::messages::show(refusal, this);
        // The not-prepared refusal is recognised by the start of its text and sends the focus to
        // the quantity field.
        if (refusal.text.startsWith(QStringLiteral("ATENÇÃO... Você não Preparou")))
            Edit7->setFocus();
        return;
    }
    // Tag 0 means the on-demand forms are not made yet; they are made here only for double or
    // triple chance, or single chance on A5, and Tag becomes 1 until freeStandardReportForms
    // resets it.
    if (Panel_modelo->property("Tag").toInt() == 0 &&
        (choice.chance == 1 || choice.chance == 2 ||
         (choice.chance == 0 && choice.format == QLatin1String("A5")))) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        createOnDemandForms(model->numbers, this);
        Panel_modelo->setProperty("Tag", 1);
        QApplication::restoreOverrideCursor();
    }
    // The panel is made once and found as a child on later openings; its context callback reads
    // the choosers only when it is called.
    auto* panel = Panel_modelo->findChild<StandardModelsPanel*>();
    if (!panel) {
        panel = new StandardModelsPanel(Panel_modelo);
        panel->move(0, 8);
        panel->eventTable = Form1 ? Form1->tabIdent : nullptr;
        panel->context = [this] {
            StandardPrintContext c;
            c.model = currentModel();
            c.choice = printChoice();
            c.modeloImpressao = ModeloImpressao;
            // The database is null without a main window or card table, and printStandardModel
            // then returns false.
            c.bingoQz = Form1 && Form1->tabcart ? Form1->tabcart->database() : nullptr;
            return c;
        };
        panel->startPrint = [this] { startStandardPrint(); };
        panel->chooseModelI = [this] { MenuItem5Click(); };
        panel->chooseModelII = [this] { MenuItem6Click(); };
    }
    Panel_modelo->show();
    Panel_modelo->raise();
    panel->show();
    // The window grows to 690 px for the panel; closing the panel shrinks it back to 533 px.
    resize(width(), 690);
    keepOnScreen();
    panel->open();
}

// The window grown for the models panel: centred on its screen and raised by 8 px, but
// never past the screen's edges, wherever the shorter window stood before.
void TForm_gerar_imp::keepOnScreen()
{
    const QScreen* where = screen();
    if (!where)
        return;
    const QRect available = where->availableGeometry();
    QRect frame = frameGeometry();
    // Example: an available height of 1040 from the top and a 700 px frame give a top of 170, then
    // 162 after the raise; a frame taller than the screen is aligned to the bottom and then to the
    // top, so its top edge stays visible.
    frame.moveCenter(available.center());
    frame.translate(0, -8);
    if (frame.bottom() > available.bottom())
        frame.moveBottom(available.bottom());
    if (frame.top() < available.top())
        frame.moveTop(available.top());
    move(frame.topLeft());
}

// Prints the prepared cards on the standard model chosen in ModeloImpressao.
void TForm_gerar_imp::startStandardPrint()
{
    auto* panel = Panel_modelo->findChild<StandardModelsPanel*>();
    // Without the panel, a stored art choice or its context callback, nothing is printed.
    if (!panel || !panel->artChoiceStored() || !panel->context)
        return;
    StandardPrintContext c = panel->context();
    c.de = panel->Edit3->text();
    c.ate = panel->Edit4->text();
    if (Form1 && Form1->tabIdent) {
        // Only the first row of the event table is copied, with its field names as keys.
        const QSqlRecord rec = Form1->tabIdent->firstRow();
        for (int i = 0; i < rec.count(); ++i)
            c.eventRow.insert(rec.fieldName(i), rec.value(i));
    }
    c.programFolder = platform::programFolder();
    c.parent = this;
    // A model whose `numbers` is 10 never reaches the standard print from here, and no message is
    // shown.
    if (c.model && c.model->numbers != 10)
        platform::guarded([&] { printStandardModel(c); }, this);
}

// The transfer of the prepared cards to the print module (F5 on the standard-model panel).
void TForm_gerar_imp::openTransferWindow()
{
    // When no opener is set, F5 does nothing.
    if (const auto& open = designer::TForm_pos::transferWindowOpener())
        platform::guarded([&] { open(this); }, this);
}

// The on-demand standard report forms of the model, once the standard-model panel made them.
void TForm_gerar_imp::freeStandardReportForms()
{
    freeOnDemandForms();
    // Tag goes back to 0, so the next opening of the panel makes the forms again.
    Panel_modelo->setProperty("Tag", 0);
}

} // namespace generation
