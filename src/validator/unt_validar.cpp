/*
 * This is the validation window. At its first show it opens the store of validated cards in the
 * program folder and loads the sellers table, the prepared-card count and the batch settings. It
 * then takes card numbers, typed or scanned, and writes each accepted entry together with optional
 * sale details. eventFilter drives the Enter/Tab chain between fields and checks the card and
 * seller fields when they are left. Handlers that throw UserError run through run, which passes
 * them to platform::guarded. Every change to the batch is written to the settings at once. The
 * window also removes single validations, lists the current and previous stores, moves or erases
 * the store, and exports it.
 */
#include "validator/unt_validar.h"

#include "cardentry/phoneareacode.h"
#include "cardentry/saledate.h"
#include "common/fixedrecord.h"
#include "common/usererror.h"
#include "exchangefiles/transfersettings.h"
#include "exchangefiles/validations.h"
#include "platform/inifile.h"
#include "platform/listrows.h"
#include "platform/placelist.h"
#include "platform/portuguesedates.h"
#include "platform/programfolder.h"
#include "platform/termination.h"
#include "platform/tone.h"
#include "platform/writeoutcome.h"
#include "validator/inputbox.h"
#include "validator/storeexport.h"
#include "validator/unt_apoiovalidar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QShortcut>
#include <QValidator>

// The window's pictures live in a static library: their resource is registered by hand.
static void initValidatorResources()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this wrapper sits before
    // namespace validator.
    Q_INIT_RESOURCE(validator);
}

namespace validator {

namespace messages = platform::messages;
using common::UserError;

namespace {

// These are file names only. folderFile joins each of them to the program folder.
const QString kStore = QStringLiteral("CartelasValidas.dat");
const QString kPrevious = QStringLiteral("CartelasValidasAnterior.dat");
const QString kSellers = QStringLiteral("TabVendedor.dat");
const QString kConfigBase = QStringLiteral("configBase.ini");
const QString kCaps = messages::kValtremoniaCaps;
// These two looks mark fields that are off or on. Ativa_campos_extra and clearSellerField apply
// them.
const QString kGreyField = QStringLiteral("background-color: #C3C3C3;");
const QString kWhiteField = QStringLiteral("background-color: white;");

// Text boxes whose text goes into the store: only what windows-1252 can hold, and the city
// in capitals.
class AnsiValidator : public QValidator
{
public:
    AnsiValidator(bool upper, QObject* parent) : QValidator(parent), m_upper(upper) {}
    State validate(QString& input, int&) const override
    {
        // Upper-casing inside validate changes the text the line edit keeps, so the city field
        // holds capitals as it is typed.
        if (m_upper)
            input = input.toUpper();
        // Invalid, rather than Intermediate, makes the line edit refuse the keystroke or paste
        // that would add a character ansiCanHold rejects.
        return common::ansiCanHold(input) ? Acceptable : Invalid;
    }

private:
    bool m_upper;
};

bool isEnterOrTab(const QKeyEvent* k)
{
    // Tab is treated like Enter, so in the watched fields it moves along the chain set out in
    // eventFilter instead of the widget tab order.
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab;
}

} // namespace

template <typename Fn> void TForm_validar::run(Fn&& fn)
{
    // The result of guarded is dropped. Callers that must know whether the call completed use
    // platform::guarded directly, as FormShow and ED_CARTELAExit do.
    platform::guarded(std::forward<Fn>(fn), this);
}

TForm_validar::TForm_validar(QWidget* parent) : QWidget(parent)
{
    // The resource is registered before setupUi, which loads the window's pictures.
    initValidatorResources();
    setupUi(this);
    platform::showDatesInPortuguese(this);
    m_tone = new platform::Tone(this);
    // The notice blinks every 400 ms. Timer2Timer stops after 4 ticks, so the notice lasts about
    // 1.6 s.
    Timer2.setInterval(400);
    connect(&Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });

    for (QLineEdit* e : {ed_comprador, ed_endereco})
        e->setValidator(new AnsiValidator(false, e));
    ed_cidade->setValidator(new AnsiValidator(true, ed_cidade));
    // The seller code takes digits only, at most 45 of them.
    ed_CodVend->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,45}")), ed_CodVend));
    GridCartela->setModel(&m_model);
    GridCartela_ant->setModel(&m_modelAnt);
    for (QTableView* grid : {GridCartela, GridCartela_ant}) {
        grid->verticalHeader()->setDefaultSectionSize(20);
        grid->horizontalHeader()->setStretchLastSection(true);
    }
    // No chance type is chosen at first. AbrirConfigBase sets it from the settings, and
    // Button7Click refuses to validate while the index is still -1.
    CMB_TIPO->setCurrentIndex(-1);
    platform::fitListRowsToText(CMB_TIPO);

    // eventFilter handles the Enter/Tab chain, the focus-out checks and the clicks on Label115 for
    // these objects.
    for (QObject* o :
         std::initializer_list<QObject*>{ED_CARTELA, DateEdit1, ed_comprador, ed_telefone, ed_endereco,
                                         ed_cidade, ed_CodVend, RxCalc_LIMITE, Label115})
        o->installEventFilter(this);
    ed_telefone->setInsertRule([this](const common::MaskedInput& input) {
        // The rule gets the temporary area code only while Chk_ultimoDDD is checked; otherwise it
        // gets an empty one.
        return cardentry::phoneInput(input, Chk_ultimoDDD->isChecked() ? DDDValidacao : QString());
    });

    // Every edit of the card field makes the entry unready again; see ED_CARTELAChange.
    connect(ED_CARTELA, &QLineEdit::textChanged, this, [this] { ED_CARTELAChange(); });
    connect(Button7, &QPushButton::clicked, this, [this] { run([this] { Button7Click(); }); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { Ativa_campos_extra(true); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { Ativa_campos_extra(false); });
    connect(chk_fixarVend, &QCheckBox::clicked, this, [this] { run([this] { chk_fixarVendMouseUp(); }); });
    connect(CheckBox2, &QCheckBox::toggled, this,
            [this](bool on) { DateEdit1->setDate(on ? QDate::currentDate() : QDate()); });
    connect(Chk_ultimoDDD, &QCheckBox::clicked, this, [this](bool on) {
        // Unchecking only unchecks the box. DDDValidacao keeps its value, but every use of it
        // first asks whether the box is checked.
        if (!on)
            return;
        const QString answer = inputBox(this, QStringLiteral("Controle de DDD Padrão"),
                                        QStringLiteral("Informe o DDD usado mais frequente"), DDDValidacao);
        // The box stays checked only with an area code; a refused answer keeps the one in use.
        const auto checkedWithACode =
            qScopeGuard([this] { Chk_ultimoDDD->setChecked(!DDDValidacao.isEmpty()); });
        if (!platform::guarded([&] { DDDValidacao = cardentry::areaCodeFromAnswer(answer); }, this) ||
            DDDValidacao.isEmpty())
            return;
        // This box is reached only after a non-empty area code has been set. A refused or empty
        // answer returns before it.
        messages::showMessage(
            QStringLiteral("A partir de agora, enquanto não fechar essa Tela de Validação, ao "
                           "entrar no campo de Telefone, ele já colocará o DDD: ") +
                DDDValidacao,
            this);
    });
    connect(Chk_som, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            return;
        // The tone is played once at the moment of checking, as a sample of the sound each
        // validation will make.
        beep();
        messages::showMessage(
            QStringLiteral("Um pequeno aviso sono como esse,  será emitido quando uma cartela for Validada!"),
            this);
    });
    connect(Btn_ver, &QPushButton::clicked, this, [this] { run([this] { Btn_verClick(); }); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        // Tab 1 holds the previous store, which is read again each time that tab is shown.
        // Btn_verClick changes tabs under a signal blocker so that this handler does not run then.
        if (index == 1)
            run([this] { TabSheet2Show(); });
    });
    connect(Image4, &QToolButton::clicked, this, [this] { Image4Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { run([this] { Button6Click(); }); });
    connect(Check_Lote, &QCheckBox::clicked, this, [this] { run([this] { Check_LoteMouseUp(); }); });
    // QComboBox::activated fires only on a choice made by the user, so the setCurrentIndex in
    // AbrirConfigBase does not save back what it has just read.
    connect(CMB_TIPO, &QComboBox::activated, this, [this] { saveSettings(); });
    connect(BTN_Recomecar, &QPushButton::clicked, this, [this] { run([this] { BTN_RecomecarClick(); }); });
    connect(img_exportar, &QToolButton::clicked, this, [this] { run([this] { img_exportarClick(); }); });
    // The drive of the export folder is known as it is chosen (offered, typed or browsed), from
    // the mounts of that moment: an export onto a drive pulled out later is refused instead of
    // written where it was mounted.
    connect(ED_CAMINHOGRAV, &QComboBox::currentTextChanged, this,
            [this](const QString& folder) { m_exportChoice.choose(folder); });
    // The place already chosen, picked again, is looked at again.
    connect(ED_CAMINHOGRAV, &QComboBox::activated, this,
            [this] { m_exportChoice.choose(ED_CAMINHOGRAV->currentText()); });
    // What the list offers follows the drives plugged in and pulled out while the panel is open.
    connect(new platform::MountWatch(this), &platform::MountWatch::changed, this, [this] {
        // While the panel is hidden, mount changes are ignored, because img_exportarClick reads
        // the drives again whenever the panel opens.
        if (!Panel_exportar->isVisible())
            return;
        const QStringList drives = storeexport::availableDrives();
        m_exportChoice.offered(drives);
        platform::showPlaces(ED_CAMINHOGRAV, drives);
    });
    connect(BTN_PastaExporta, &QToolButton::clicked, this,
            [this] { run([this] { BTN_PastaExportaClick(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { run([this] { Button2Click(); }); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Btn_ReExportar, &QPushButton::clicked, this, [this] { run([this] { Btn_ReExportarClick(); }); });

    // Each shortcut works anywhere in the window, and its handler runs through run, so a UserError
    // it throws goes to guarded.
    auto key = [this](QKeySequence seq, void (TForm_validar::*handler)()) {
        auto* s = new QShortcut(seq, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this,
                [this, handler] { run([this, handler] { (this->*handler)(); }); });
    };
    key(Qt::Key_F4, &TForm_validar::F4);
    key(Qt::Key_F5, &TForm_validar::F5);
    key(Qt::Key_F7, &TForm_validar::F7);

    // The window starts with the sale fields off and grey, and the focus in the card field.
    Ativa_campos_extra(false);
}

TForm_validar::~TForm_validar() = default;

QString TForm_validar::folderFile(const QString& name) const
{
    return QDir(platform::programFolder()).filePath(name);
}

bool TForm_validar::prompt(const messages::Message& m)
{
    // This returns what messages::show returns. BTN_RecomecarClick hands it to m_batch.pressButton
    // as the way to ask the operator.
    return messages::show(m, this);
}

void TForm_validar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // showEvent comes again each time the window is shown after being hidden. m_shown makes the
    // loading in FormShow happen only once.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TForm_validar::FormShow()
{
    // The seller state is reset before the seller file is loaded below.
    TemTabelaVendedores = false;
    m_quota = SellerQuota();
    run([this] {
        // The store is opened first. A non-empty report is only a warning, and the loading goes
        // on.
        const QString report = m_store.open(folderFile(kStore));
        if (!report.isEmpty())
            messages::warning(report, messages::kValtremonia, this);
    });
    if (m_store.heldByAnother()) {
        // The validator open on this folder keeps the store and the settings: this one
        // touches neither and closes once the operator has read why.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    run([this] {
        m_sellers.load(folderFile(kSellers));
        TemTabelaVendedores = m_sellers.exists();
        // This is left null when no sellers file exists.
        m_validation.sellers = TemTabelaVendedores ? &m_sellers : nullptr;
        if (!m_sellers.damage().isEmpty())
            messages::warning(m_sellers.damage(), messages::kValtremonia, this);
    });
    LBL_NOME_PROG->setText(QStringLiteral("VALTREMONIA 6.0 [ Validador Externo ]"));
    // Whether the count was read decides whether the settings and the transfer check below run at
    // all.
    const bool counted = platform::guarded(
        [this] {
            m_validation.preparedCount =
                exchangefiles::transfer::readPreparedCount(folderFile(exchangefiles::transfer::kFileName));
            RX_TOTALCARTPREPA->setText(QString::number(m_validation.preparedCount));
        },
        this);
    if (!counted) {
        RX_TOTALCARTPREPA->setText(QStringLiteral("0"));
        return; // the settings stay unread, and so unwritten at close
    }
    // The settings are read before checkTransferOfValidations, which uses m_batch.switchOn and
    // m_batch.processed.
    run([this] { AbrirConfigBase(); });
    run([this] { checkTransferOfValidations(); });
}

void TForm_validar::checkTransferOfValidations()
{
    namespace v = exchangefiles::validations;
    // Settings that cannot be read whole are no settings the validations could match.
    const v::TransferSettings now = v::readTransfer(platform::programFolder())
                                        .value_or(v::TransferSettings{0, m_validation.preparedCount, {}});
    // These are the validations this folder already keeps. The fallback settings above have model
    // 0, which marks settings that could not be read.
    v::Kept kept = v::read(platform::programFolder());
    kept.stored = m_store.recordCount(); // the open store, an incomplete tail already cut
    kept.processed = m_batch.switchOn ? m_batch.processed : 0;
    // This is cleared first, so a transfer that matches again lifts an earlier refusal.
    m_validation.otherTransfer.clear();
    // With nothing kept, the current transfer is noted as the one the validations begin under.
    // This happens only if it differs from what is noted and the settings were read (model not 0).
    if (!kept.any()) {
        if (kept.begunUnder != now && now.model != 0)
            (void)v::noteBegunUnder(platform::programFolder(), now);
        return;
    }
    // The same transfer as the kept validations needs nothing more.
    if (kept.begunUnder == now)
        return;
    // More cards prepared for the same bank: the same event's validations go on, under the
    // count noted now.
    if (v::continuesUnder(kept.begunUnder, now)) {
        (void)v::noteBegunUnder(platform::programFolder(), now);
        return;
    }
    // This text stays in m_validation.otherTransfer, where ED_CARTELAExit and Button6Click look
    // for it.
    m_validation.otherTransfer = v::otherTransferText(kept, now);
    messages::warning(m_validation.otherTransfer, messages::kValtremonia, this);
}

void TForm_validar::AbrirConfigBase()
{
    // load returns the chance type's index, which is shown in the combo box without being saved
    // back.
    const int chance = m_batch.load(folderFile(kConfigBase));
    CMB_TIPO->setCurrentIndex(chance);
    Check_Lote->setChecked(m_batch.switchOn);
    MostrarPainel_lotes();
    showBatch();
}

// The chance type and the batch state go to the settings as soon as they change, so that a
// program killed or cut off from power starts again with the batch as it was.
// A drive that did not confirm the file is told once in the window's life: the file is
// written after every card, and a box after each would stop the queue of buyers for the
// same news.
void TForm_validar::saveSettings()
{
    run([this] {
        // m_settingsUnconfirmedTold limits the warning to the first unconfirmed write in this
        // window's life.
        if (m_batch.save(folderFile(kConfigBase), CMB_TIPO->currentIndex()).unconfirmed() &&
            !m_settingsUnconfirmedTold) {
            m_settingsUnconfirmedTold = true;
            messages::warning(platform::unconfirmedText(folderFile(kConfigBase)), messages::kValtremonia,
                              this);
        }
    });
}

void TForm_validar::showBatch()
{
    // The blocker keeps this programmatic value from emitting the spin box's change signals.
    const QSignalBlocker block(RxCalc_LIMITE);
    RxCalc_LIMITE->setValue(m_batch.limit);
    LBL_T_Lote_Processado->setText(QString::number(m_batch.processed));
    LBL_T_Lote->setText(QString::number(m_batch.limit));
    LBL_StatusLote->setText(m_batch.statusText());
    LBL_StatusLote->setStyleSheet(m_batch.statusIsRed() ? QStringLiteral("color: red;")
                                                        : QStringLiteral("color: blue;"));
    BTN_Recomecar->setText(m_batch.buttonText());
}

void TForm_validar::MostrarPainel_lotes()
{
    // The panel has a fixed place over the window, and it is shown only while Check_Lote is
    // checked.
    Panel_Lotes->move(573, 92);
    Panel_Lotes->setVisible(Check_Lote->isChecked());
    if (Panel_Lotes->isVisible())
        Panel_Lotes->raise();
}

void TForm_validar::Check_LoteMouseUp()
{
    // A hidden panel means the batch is being switched on, which needs no confirmation. Switching
    // it off asks first.
    if (!Panel_Lotes->isVisible()) {
        m_batch.switchOn = true;
        Check_Lote->setChecked(true);
        AbrirConfigBase();
        Panel_Lotes->move(573, 92);
        Panel_Lotes->show();
        Panel_Lotes->raise();
        saveSettings();
        return;
    }
    if (messages::question(
            QStringLiteral("Só desative esse recurso, caso não queira mais Fazer Controle por lotes. "
                           "Deseja Realmente Desativar?"),
            kCaps, this)) {
        m_batch.switchOn = false;
        Check_Lote->setChecked(false);
        MostrarPainel_lotes();
        saveSettings();
    } else {
        // clicked has already unchecked the box, so a No answer checks it again and the batch
        // stays on.
        Check_Lote->setChecked(true);
    }
}

void TForm_validar::RxCalc_LIMITEEnter()
{
    m_batch.limitEntered();
}

void TForm_validar::RxCalc_LIMITEExit()
{
    const int typed = RxCalc_LIMITE->value();
    // An unchanged limit saves nothing and tells nothing.
    if (typed == m_batch.limit)
        return;
    // limitLeft may return a message. It is shown after the display and the settings are updated,
    // so the new state is already on disk when the box appears.
    const auto error = m_batch.limitLeft(typed);
    showBatch();
    saveSettings();
    if (error)
        prompt(*error);
}

void TForm_validar::BTN_RecomecarClick()
{
    // A limit still being typed is committed before the button acts on the batch.
    RxCalc_LIMITEExit(); // a limit still being typed counts
    // pressButton is given the way to ask the operator and the action that moves the store to the
    // previous file. If the move throws, the previous bank noted before it is put back and the
    // exception goes on to run.
    m_batch.pressButton([this](const messages::Message& m) { return prompt(m); },
                        [this] {
                            // The previous store's export carries the bank its validations were
                            // made for: noted before they move, put back if they do not.
                            namespace v = exchangefiles::validations;
                            const QString folder = platform::programFolder();
                            const QString former = v::previousBank(folder);
                            (void)v::notePreviousBank(folder, v::storeBank(folder));
                            try {
                                m_store.moveToPrevious(folderFile(kPrevious));
                            } catch (...) {
                                (void)v::notePreviousBank(folder, former);
                                throw;
                            }
                        });
    // The display and the settings are refreshed whichever way pressButton went.
    showBatch();
    saveSettings();
}

void TForm_validar::Ativa_campos_extra(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             LBL_DATA, DateEdit1, CheckBox2, LBL_COMPRADOR, ed_comprador, LBL_TELEFONE, ed_telefone,
             LBL_ENDERECO, ed_endereco, LBL_CIDADE, ed_cidade, LBL_F9, LBL_F9b, LBL_CODVEND, ed_CodVend,
             ed_nomVend, chk_fixarVend, Chk_ultimoDDD, LBL_DICA1})
        w->setEnabled(on);
    // Only the fields that take text change colour. Labels and check boxes are just enabled or
    // disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{DateEdit1, ed_comprador, ed_telefone, ed_endereco,
                                                      ed_cidade, ed_CodVend})
        w->setStyleSheet(on ? kWhiteField : kGreyField);
    ED_CARTELA->setFocus();
}

void TForm_validar::ED_CARTELAChange()
{
    // CartelaPronta is false for any edit, so an accepted entry must be accepted again after it
    // changes.
    CartelaPronta = false;
    m_checkedText.clear(); // a card typed anew is checked anew
    // A scanned six-digit barcode is taken at once, as if Enter followed it.
    if (cardentry::endsByItself(ED_CARTELA->text()))
        QMetaObject::invokeMethod(
            this, [this] { ED_CARTELAEnter(); }, Qt::QueuedConnection);
}

bool TForm_validar::ED_CARTELAExit()
{
    const QString text = ED_CARTELA->text().trimmed();
    // An empty field is not checked, and a call made while another is still running returns false
    // without checking.
    if (text.isEmpty() || m_inExit)
        return false;
    m_inExit = true;
    // The text is recorded before the check, so a refused entry is known later. eventFilter and
    // Button7Click skip a text equal to m_checkedText.
    m_checkedText = text;
    const bool ok = platform::guarded(
        [&] {
            if (m_batch.switchOn && m_batch.limit == 0)
                ED_CARTELA->clear();
            // m_entry keeps the accepted entry for Button7Click, which uses its count and range.
            // CartelaPronta becomes true only if accept returned without throwing.
            m_entry = m_validation.accept(text, ed_nomVend->text());
            CartelaPronta = true;
        },
        this);
    if (!ok) {
        ED_CARTELA->setFocus();
        ED_CARTELA->selectAll();
        // Validations of another transfer refuse every card, not this entry: the field is
        // emptied, so that leaving it for "Exportar" or "Zerar Validações" is not refused
        // again.
        if (!m_validation.otherTransfer.isEmpty())
            ED_CARTELA->clear();
    }
    m_inExit = false;
    return ok;
}

void TForm_validar::ED_CARTELAEnter()
{
    if (ED_CARTELA->text().trimmed().isEmpty())
        return;
    // An entry already accepted is not checked again, and a refused one stops here.
    if (!CartelaPronta && !ED_CARTELAExit())
        return;
    // With the sale fields on, Enter moves to the sale date instead of validating.
    if (RadioButton1->isChecked()) {
        DateEdit1->setFocus();
        return;
    }
    Button7->setFocus();
    run([this] { Button7Click(); });
}

void TForm_validar::Button7Click()
{
    const QString text = ED_CARTELA->text().trimmed();
    if (text.isEmpty())
        return;
    // A closed batch refuses every card, and the field is emptied.
    if (const auto refusal = m_batch.closedRefusal()) {
        prompt(*refusal);
        ED_CARTELA->clear();
        return;
    }
    const QString sellerRequired = QStringLiteral("É obrigatório informar o Código do Vendedor na Validação. "
                                                  "Caso Não Queira usar Controle de Vendedores, "
                                                  "pressione a Tecla F5 e inabilite esse Campo!");
    // While the seller field is enabled a code is required. F5 disables the field.
    if (ed_CodVend->isEnabled() && ed_CodVend->text().trimmed().isEmpty()) {
        ed_CodVend->setFocus();
        throw UserError(sellerRequired);
    }
    // A prepared count of 0 or less, for example when the transfer file could not be read in
    // FormShow, stops every validation.
    if (m_validation.preparedCount <= 0) {
        messages::information(
            QStringLiteral("Favor informar qual o limite de cartelas preparadas para o Evento!"),
            messages::kValtremonia, this);
        return;
    }
    // The entry is checked again here: a focus change cannot be refused, and the text may
    // have changed since it was last accepted.
    if (!CartelaPronta) {
        // An entry refused when the field was left is not refused a second time.
        if (text == m_checkedText || !ED_CARTELAExit())
            return;
    }
    // The chance type is checked after the entry, so the operator corrects the card first.
    if (CMB_TIPO->currentIndex() < 0) {
        messages::warning(QStringLiteral("Informe o Tipo de Cartela a Validar"), messages::kValtremonia6Caps,
                          this);
        return;
    }
    const bool extra = RadioButton1->isChecked();
    // The sale date as typed or chosen, or the sale refused.
    QDate date;
    if (extra) {
        try {
            // The focus is moved to the faulty field before the UserError is thrown on, so run's
            // refusal leaves the operator there.
            date = cardentry::saleDateToStore(DateEdit1->displayText());
        } catch (const UserError&) {
            DateEdit1->setFocus();
            throw;
        }
    }
    // The phone whole or none, before anything is stored.
    QString phone;
    if (extra) {
        try {
            phone = cardentry::phoneToStore(ed_telefone->displayText(),
                                            Chk_ultimoDDD->isChecked() ? DDDValidacao : QString());
        } catch (const UserError&) {
            ed_telefone->setFocus();
            throw;
        }
    }
    // The limit is checked against the number of cards the entry holds.
    if (const auto refusal = m_batch.limitRefusal(m_entry.count())) {
        prompt(*refusal);
        return;
    }
    // The seller's code as it stands now, however the field was left: its name shown, or
    // the validation refused.
    if (extra)
        ed_CodVendExit();

    SaleFields fields;
    fields.date = date;
    fields.buyer = ed_comprador->text();
    fields.address = ed_endereco->text();
    fields.city = ed_cidade->text();
    fields.phone = phone;
    fields.sellerCode = ed_CodVend->text().trimmed();
    fields.sellerName = ed_nomVend->text();
    // A seller lookup that threw above never reaches this write. When write returns true, the
    // seller fields are emptied and the seller is no longer fixed.
    const bool sellerUsedUp =
        m_validation.write(m_entry, CMB_TIPO->currentIndex(), extra, fields, QDate::currentDate());
    // The display and settings are updated right after the write, so the batch on disk follows the
    // store card by card.
    showBatch();
    saveSettings();
    if (sellerUsedUp) {
        ed_CodVend->clear();
        ed_nomVend->clear();
        chk_fixarVend->setChecked(false);
    }

    // A single entry is shown with the blinking notice. A range is told in a box instead.
    if (!m_entry.range) {
        LBL_CartValid->setText(QStringLiteral("[ ") + text + QStringLiteral(" ]"));
        LBL_CartValid->show();
        LBL_AvisoValidada1->show();
        LBL_AvisoValidada2->hide();
        // The tick count is reset before the timer starts, so each validation gets the full 4
        // blinks.
        m_ticks = 0;
        Timer2.start();
        if (Chk_som->isChecked())
            beep();
    } else {
        if (Chk_som->isChecked())
            beep();
        messages::showMessage(QStringLiteral("Cartela(s) [ ") + text +
                                  QStringLiteral(" ] validada(s) e concorrendo ao Prêmio."),
                              this);
    }

    LBL_ULTIMA_VALID->setText(QStringLiteral("Última Validada: ") + text);
    ED_CARTELA->clear();
    CartelaPronta = false;
    if (extra) {
        ed_comprador->clear();
        ed_telefone->clear();
        ed_endereco->clear();
        ed_cidade->clear();
        // A fixed seller's code stays for the next card.
        if (!chk_fixarVend->isChecked())
            ed_CodVend->clear();
    }
    ED_CARTELA->setFocus();
}

void TForm_validar::Timer2Timer()
{
    ++m_ticks;
    // The second label always shows the opposite of the first, so the two alternate.
    LBL_AvisoValidada1->setVisible(!LBL_AvisoValidada1->isVisible());
    LBL_AvisoValidada2->setVisible(!LBL_AvisoValidada1->isVisible());
    if (m_ticks >= 4) {
        Timer2.stop();
        LBL_AvisoValidada1->hide();
        LBL_AvisoValidada2->hide();
        LBL_CartValid->hide();
        // A fixed seller's name stays shown after the notice ends.
        if (!chk_fixarVend->isChecked())
            ed_nomVend->clear();
    }
}

void TForm_validar::beep()
{
    m_tone->play(250, 300);
}

void TForm_validar::clearSellerField(bool disable)
{
    // Disabling the field also empties it, so no code is left from before.
    ed_CodVend->setEnabled(!disable);
    ed_CodVend->setStyleSheet(disable ? kGreyField : kWhiteField);
    if (disable)
        ed_CodVend->clear();
}

void TForm_validar::ed_CodVendEnter()
{
    // A disabled or empty seller field does nothing.
    if (!ed_CodVend->isEnabled() || ed_CodVend->text().trimmed().isEmpty())
        return;
    // If ed_CodVendExit throws, Button7Click is not reached.
    ed_CodVendExit();
    if (Button7->isEnabled()) {
        Button7->setFocus();
        Button7Click();
    }
}

void TForm_validar::ed_CodVendExit()
{
    // Nothing is looked up for a disabled or empty field. Button7Click calls this again just
    // before writing, to use the code as it stands then.
    if (!ed_CodVend->isEnabled() || ed_CodVend->text().trimmed().isEmpty())
        return;
    // Without a sellers table the field is disabled and emptied, and the validation is refused
    // with a UserError.
    if (!TemTabelaVendedores) {
        clearSellerField(true);
        ed_cidade->setFocus();
        messages::warning(
            QStringLiteral("O Campo de Controle de Vendedores na validação será Desabilitado "
                           "Temporariamente. Caso queira reabilitar, pressione novamente a Tecla F5!"),
            messages::kValtremonia, this);
        throw UserError(
            QStringLiteral("Você não trouxe do Valtremonia principal uma tabela de Vendedores, portanto "
                           "não poderá usar controle de vendedores.") +
            QStringLiteral("\n\n") +
            QStringLiteral("Caso queira usar terá que fechar o programa e ir fazer uma Exportação do "
                           "Validador com a tabela de Vendedores lá existente e colocar dentro da Pasta "
                           "aqui!"));
    }
    // An unknown code selects the field's text for retyping and clears the name shown.
    const auto seller = m_sellers.find(ed_CodVend->text());
    if (!seller) {
        ed_CodVend->selectAll();
        ed_nomVend->clear();
        throw UserError(unknownSellerText());
    }
    ed_nomVend->setText(seller->Nome);
}

void TForm_validar::chk_fixarVendMouseUp()
{
    m_quota.atLeastOneCard();
    const QString code = ed_CodVend->text().trimmed();
    // "0" counts as no seller, just like an empty code.
    if (code.isEmpty() || code == QLatin1String("0")) {
        chk_fixarVend->setChecked(false);
        m_quota.fixed = false;
        ed_CodVend->setFocus();
        throw UserError(QStringLiteral("Favor informar antes o código do Vendedor!"));
    }
    // clicked has already toggled the box, so its state is the state the operator asked for.
    m_quota.fixed = chk_fixarVend->isChecked();
    if (!m_quota.fixed)
        return;
    const QString answer = inputBox(
        this, QStringLiteral("Fixando Cartlas p/vendedor"),
        QStringLiteral("Fixar próximas validações só desse Vendedor. Quantas Cartelas serão só dele?"),
        QString::number(m_quota.quota));
    bool ok = false;
    const int n = answer.trimmed().toInt(&ok);
    // An answer that is not a number, or is 0 or less, keeps the earlier quota. For example "abc"
    // or "0" leaves it unchanged.
    if (ok && n > 0)
        m_quota.quota = n;
    ED_CARTELA->setFocus();
}

void TForm_validar::F4()
{
    // The sellers list opens only while the sale fields are on.
    if (!RadioButton1->isChecked())
        return;
    TForm_ApoioValidar list(m_sellers, this);
    // A chosen seller with an empty code is not put into the fields.
    if (list.exec() == QDialog::Accepted && !list.chosenCode().isEmpty()) {
        ed_CodVend->setText(list.chosenCode());
        ed_nomVend->setText(list.chosenName());
    }
}

void TForm_validar::F5()
{
    if (!RadioButton1->isChecked())
        return;
    // F5 toggles the seller field between disabled-and-emptied and enabled.
    if (ed_CodVend->isEnabled()) {
        clearSellerField(true);
        ed_cidade->setFocus();
        messages::warning(
            QStringLiteral("O Campo de Controle de Vendedores na validação será Desabilitado "
                           "Temporariamente. Caso queira reabilitar, pressione novamente a Tecla F5!"),
            messages::kValtremonia, this);
    } else {
        clearSellerField(false);
        ED_CARTELA->setFocus();
    }
}

void TForm_validar::F7()
{
    const QString answer = inputBox(this, QStringLiteral("Retirar validação de cartela"),
                                    QStringLiteral("Qual o Nº da cartela a Invalidar?"), QString())
                               .trimmed();
    // An empty answer, a cancelled box included, removes nothing.
    if (answer.isEmpty()) {
        messages::showMessage(QStringLiteral("Invalidação Cancelada"), this);
        return;
    }
    ED_CARTELA->clear();
    RetirarCartelas(answer);
}

void TForm_validar::RetirarCartelas(const QString& number)
{
    // Card 0 is refused in the words of the card entry, as in the main program's clearing.
    cardentry::checkNoCardZero(cardentry::splitEntry(number));
    // A number below 1 is refused with the text exactly as it was typed.
    const qint64 card = ValidStore::cardNumber(number);
    if (card < 1)
        throw UserError(QStringLiteral("Número de cartela inválido: [ %1 ]. Informe só o número da cartela a "
                                       "Invalidar.")
                            .arg(number));
    // A card not in the store changes nothing: the batch count stays as it was.
    if (!m_store.remove(card)) {
        messages::showMessage(
            QStringLiteral("A Cartela [ %1 ] não consta entre as Validadas. Nenhuma cartela foi "
                           "Excluída.")
                .arg(card),
            this);
        return;
    }
    // The batch count goes down only when the store removed the card.
    m_batch.uncountCard();
    showBatch();
    saveSettings();
    messages::showMessage(QStringLiteral("Cartela Excluída com Sucesso!"), this);
}

void TForm_validar::F9()
{
    // The city is asked for only once. Later presses of F9 reuse the answer until the program
    // closes.
    if (CidadePadrao.isEmpty()) {
        messages::warning(
            QStringLiteral(
                "Defina a Cidade/UF Padrão (Cidade/UF mais usada nas cartelas que está sendo Validas)...e "
                "após cadastrar, enquanto não fechar o Programa, ela será a Padrão, e para obter a Cidade "
                "Padrão, e não ter que digitá-la sempre, é só pressiona a TECLA F9"),
            QStringLiteral("VALTREMONIA 5"), this);
        // The answer is trimmed, put in capitals and cut to 30 characters. For example "  são
        // paulo/sp " becomes "SÃO PAULO/SP".
        QString answer = inputBox(this, QStringLiteral("DEFINIR CIDADE PADRÃO"),
                                  QStringLiteral("Informe a Cidade/UF!"), QString())
                             .trimmed()
                             .toUpper()
                             .left(30);
        // A refused city leaves CidadePadrao empty, so the next F9 asks again.
        if (!common::ansiCanHold(answer))
            throw UserError(
                QStringLiteral("A Cidade/UF informada tem caracteres que não podem ser gravados. Digite "
                               "sem símbolos especiais."));
        CidadePadrao = answer;
    }
    ed_cidade->setText(CidadePadrao);
}

void TForm_validar::Label115Click()
{
    messages::information(
        QStringLiteral("Para Validar Cartelas em seqüência, use \"-\" ( hífem ) entre os números. "
                       "Ex.: [1 - 30] Validará 30 cartelas de uma só vez") +
            QStringLiteral("\n\n") + QStringLiteral("F7 - Para excluir uma Validação de Cartela!"),
        QStringLiteral("Valtemonia"), this);
}

void TForm_validar::Btn_verClick()
{
    // With no open store, or no store file on disk, there is nothing to list.
    if (!m_store.isOpen() || !QFileInfo::exists(m_store.path())) {
        messages::showMessage(QStringLiteral("Não existe base de dados de Cartela Criada ainda..."), this);
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_model.setRecords(m_store.records());
    QGuiApplication::restoreOverrideCursor();
    // The total is the number of rows the model holds after setRecords.
    Lbl_N_Total->setText(QString::number(m_model.rowCount()));
    {
        // The blocker keeps this tab change from reaching the currentChanged connection.
        const QSignalBlocker block(PageControl1);
        PageControl1->setCurrentIndex(0);
    }
    Panel8->move(16, 50);
    Panel8->show();
    Panel8->raise();
}

void TForm_validar::TabSheet2Show()
{
    const QString previous = folderFile(kPrevious);
    // With no previous store, any earlier listing is emptied and the total shows 0.
    if (!QFileInfo::exists(previous)) {
        m_modelAnt.setRecords({});
        Lbl_N_Total_ant->setText(QStringLiteral("0"));
        return;
    }
    m_modelAnt.setRecords(ValidStore::readFile(previous));
    Lbl_N_Total_ant->setText(QString::number(m_modelAnt.rowCount()));
}

void TForm_validar::Image4Click()
{
    Panel8->hide();
}

void TForm_validar::Button6Click()
{
    // Validations of another transfer are erased together, the previous store and the
    // batch's count included: what is left of them would keep refusing this event's cards.
    const bool otherTransfer = !m_validation.otherTransfer.isEmpty();
    QString question = QStringLiteral("Tem certeza que deseja Zerar sua Validações");
    if (otherTransfer)
        question += QStringLiteral("? Serão apagadas as validações feitas para outra transferência: %1.")
                        .arg(exchangefiles::validations::read(platform::programFolder()).text());
    // Erasing needs two confirmations: a Yes to this question and then a typed S.
    if (!messages::question(question, messages::kValtremonia, this)) {
        messages::showMessage(QStringLiteral("Processo Cancelado!"), this);
        return;
    }
    const QString answer =
        inputBox(this, QStringLiteral("Zerando Banco de Cartelas"),
                 QStringLiteral("Digite S para Confirmar ou N para Cancelar"), QStringLiteral("N"));
    // Any answer other than S (spaces ignored, either case) cancels through UserError before
    // anything is removed.
    if (answer.trimmed().toUpper() != QLatin1String("S"))
        throw UserError(QStringLiteral("Processo Cancelado!"));
    if (otherTransfer) {
        const QString previous = folderFile(kPrevious);
        // A non-zero error from removeEntry stops the erasing before the store is touched, so both
        // files stay as they were.
        if (const int error = QFileInfo::exists(previous) ? platform::removeEntry(previous) : 0; error != 0)
            throw UserError(QStringLiteral("Não foi possível apagar %1: %2. Nenhuma validação foi apagada.")
                                .arg(QDir::toNativeSeparators(previous), platform::refusalText(error)));
        // The settings are saved only if the processed count actually changes.
        if (m_batch.processed != 0) {
            m_batch.processed = 0;
            saveSettings();
        }
    }
    m_store.erase();
    messages::showMessage(
        QStringLiteral("Cartelas zeradas com Sucesso. Confira clicando em Ver Validadas após o "
                       "programa ser Reaberto!"),
        this);
    messages::warning(
        QStringLiteral("O programa será encerrado. Depois, reabra o programa para que o mesmo crie um "
                       "novo Banco de Dados para iniciar Novas Validações!"),
        kCaps, this);
    // m_zeroed lets closeEvent close the window even though the list panel could be open.
    m_zeroed = true;
    Panel8->hide();
    close();
}

void TForm_validar::img_exportarClick()
{
    Panel_exportar->move(275, 250);
    Panel_exportar->show();
    Panel_exportar->raise();
    // The offered places are rebuilt at each opening from the drives mounted now.
    ED_CAMINHOGRAV->clear();
    const QStringList drives = storeexport::availableDrives();
    m_exportChoice.offered(drives);
    ED_CAMINHOGRAV->addItems(drives);
    // The first place offered (the home folder) is chosen: a machine without a pen drive
    // exports there without a choice to make.
    ED_CAMINHOGRAV->setCurrentIndex(ED_CAMINHOGRAV->count() > 0 ? 0 : -1);
    const platform::IniFile ini(folderFile(kConfigBase));
    // The name last used, unless its file there holds other validations than these: then the
    // first free name after it, so that "Confirmar" never meets a kept export.
    const QString last =
        ini.readString(QStringLiteral("CONTROLE_LOTE"), QStringLiteral("ARQ_GRAV"), Ed_NomeArq->text());
    // With no place to export to, the last name is shown unchanged. Otherwise proposedName checks
    // it against the file of the store being exported, the previous one when m_reexport is set.
    Ed_NomeArq->setText(ED_CAMINHOGRAV->currentText().isEmpty()
                            ? last
                            : storeexport::proposedName(ED_CAMINHOGRAV->currentText(), last,
                                                        folderFile(m_reexport ? kPrevious : kStore),
                                                        exportedBank()));
}

QString TForm_validar::exportedBank() const
{
    namespace v = exchangefiles::validations;
    // A re-export carries the previous store's bank, and an ordinary export carries the current
    // store's bank.
    return m_reexport ? v::previousBank(platform::programFolder()) : v::storeBank(platform::programFolder());
}

void TForm_validar::BTN_PastaExportaClick()
{
    const QString shown = ED_CAMINHOGRAV->currentText();
    const QString folder = chooseFolder(this, QStringLiteral("Pasta para Exportar as Validações"),
                                        shown.isEmpty() ? QDir::homePath() : shown);
    if (folder.isEmpty())
        return;
    // A folder already in the list is selected instead of being added twice.
    int at = ED_CAMINHOGRAV->findText(folder);
    if (at < 0) {
        ED_CAMINHOGRAV->addItem(folder);
        at = ED_CAMINHOGRAV->count() - 1;
    }
    ED_CAMINHOGRAV->setCurrentIndex(at);
    // The same folder browsed again is chosen again.
    m_exportChoice.choose(folder);
}

void TForm_validar::Button2Click()
{
    const QString name = Ed_NomeArq->text().trimmed();
    const QString source = folderFile(m_reexport ? kPrevious : kStore);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    platform::WriteOutcome exported;
    QString target;
    try {
        target = storeexport::exportFile(source, m_exportChoice.place(ED_CAMINHOGRAV->currentText()), name,
                                         m_batch.switchOn, &exported, exportedBank());
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
    // After an export, the next one uses the current store again.
    m_reexport = false;
    m_batch.exported = true;
    Panel_exportar->hide();
    // The export is made: the name kept for the next one, and whatever became of either file
    // told in the one box that says the export is done.
    QStringList notes;
    if (exported.unconfirmed())
        notes << platform::unconfirmedText(target);
    // Failing to keep the name becomes a note. The export already made is still reported as done.
    try {
        if (platform::IniFile(folderFile(kConfigBase))
                .writeString(QStringLiteral("CONTROLE_LOTE"), QStringLiteral("ARQ_GRAV"), name)
                .unconfirmed())
            notes << platform::unconfirmedText(folderFile(kConfigBase));
    } catch (const UserError& e) {
        notes << QStringLiteral("O nome do arquivo não foi guardado para a próxima exportação. ") + e.text();
    }
    const QString done = QStringLiteral("Dados gravados com Sucesso. Favor verificar acessando a Unidade "
                                        "Escolhida e a pasta ") +
                         QDir::separator() + QStringLiteral("BingoExporta, e veja se o arquivo ") + name +
                         QStringLiteral(".dat") + QStringLiteral(" está lá!");
    // A plain information box when there is nothing to add; otherwise a warning that adds the
    // notes.
    if (notes.isEmpty())
        messages::information(done, messages::kValtremonia, this);
    else
        messages::warning(done + QStringLiteral("\n\n") + notes.join(QStringLiteral("\n\n")),
                          messages::kValtremonia, this);
}

void TForm_validar::Button4Click()
{
    Panel_exportar->hide();
    // Cancelling also ends a re-export, so the next export uses the current store.
    m_reexport = false;
}

void TForm_validar::Btn_ReExportarClick()
{
    // m_reexport is set before img_exportarClick, which proposes a name from the previous store's
    // file.
    m_reexport = true;
    Panel8->hide();
    img_exportarClick();
}

void TForm_validar::closeEvent(QCloseEvent* event)
{
    // Closing with the list open only hides the list; the session's end closes for good.
    if (Panel8->isVisible() && !m_zeroed && !platform::terminationRequested()) {
        Panel8->hide();
        event->ignore();
        return;
    }
    // The blinking stops, the settings are written, and the store is closed before the window
    // goes.
    Timer2.stop();
    saveSettings();
    m_store.close();
    event->accept();
}

bool TForm_validar::eventFilter(QObject* watched, QEvent* event)
{
    // Clicks on the label are consumed here, because a label has no click signal.
    if (watched == Label115 && event->type() == QEvent::MouseButtonRelease) {
        Label115Click();
        return true;
    }
    // The spin box still gets its own focus events, because this returns false.
    if (watched == RxCalc_LIMITE) {
        if (event->type() == QEvent::FocusIn)
            RxCalc_LIMITEEnter();
        else if (event->type() == QEvent::FocusOut)
            run([this] { RxCalc_LIMITEExit(); });
        return false;
    }
    if (watched == ED_CARTELA && event->type() == QEvent::FocusOut) {
        // Only leaving the field for another of the window's fields checks the entry: a box
        // opened over the window (F7, F4, a message) or another program taking the focus
        // leaves the entry as it is, unchecked.
        // A card refused once is not refused again at every click elsewhere: the refusal is
        // told once per card typed.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!CartelaPronta && ED_CARTELA->text().trimmed() != m_checkedText &&
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ED_CARTELAExit();
        return false;
    }
    // The phone box handles its focus and clicks first (a Tab puts its cursor on the mask's
    // first place, a click where the mouse is), then the temporary area code is placed: put in
    // when the operator moves into a box holding nothing more, the cursor after it, where the
    // next digit goes.
    if (watched == ed_telefone && event->type() == QEvent::FocusIn) {
        // The phone box handles the event first. The filter then returns true so that the event is
        // not delivered a second time.
        ed_telefone->event(event);
        if (Chk_ultimoDDD->isChecked() &&
            cardentry::areaCodeGoesIn(ed_telefone->text(), DDDValidacao,
                                      static_cast<QFocusEvent*>(event)->reason())) {
            ed_telefone->setText(DDDValidacao);
            ed_telefone->setCursorPosition(ed_telefone->firstEmptyPosition());
        }
        return true;
    }
    if (watched == ed_telefone && event->type() == QEvent::MouseButtonRelease) {
        ed_telefone->event(event);
        // A click that selected text leaves the cursor where the selection put it.
        if (Chk_ultimoDDD->isChecked() && !ed_telefone->hasSelectedText() &&
            cardentry::phoneHoldsOnlyAreaCode(ed_telefone->text(), DDDValidacao))
            ed_telefone->setCursorPosition(ed_telefone->firstEmptyPosition());
        return true;
    }
    if (watched == ed_CodVend && event->type() == QEvent::FocusOut) {
        // Not when a box or another program takes the focus, and not on the way to
        // "Validar", whose validation looks the code up itself.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // An empty card field skips the lookup: there is no card to validate.
        if (!ED_CARTELA->text().trimmed().isEmpty() && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason && QApplication::focusWidget() != Button7)
            run([this] { ed_CodVendExit(); });
        return false;
    }
    // Only key presses go further.
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == ED_CARTELA) {
        // Enter and Tab in the card field are consumed, so Tab never moves the focus by itself
        // there.
        if (isEnterOrTab(k)) {
            ED_CARTELAEnter();
            return true;
        }
        const QString t = k->text();
        // Keys with Ctrl pass, so the field's copy and paste shortcuts keep working, and keys that
        // do not print, such as arrows and Backspace, also pass.
        if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & Qt::ControlModifier)) {
            const QChar c = t.at(0);
            if (!cardentry::cardFieldAccepts(c))
                return true; // every other character is dropped
        }
        return false;
    }
    // F9 fills in the default city only while the focus is in the city field.
    if (watched == ed_cidade && k->key() == Qt::Key_F9) {
        run([this] { F9(); });
        return true;
    }
    if (watched == ed_CodVend && isEnterOrTab(k)) {
        run([this] { ed_CodVendEnter(); });
        return true;
    }
    // Enter or Tab moves along the chain date → buyer → phone → address → city, and from the city
    // on to the seller code or straight to validating.
    if (!isEnterOrTab(k))
        return false;
    if (watched == DateEdit1)
        ed_comprador->setFocus();
    else if (watched == ed_comprador)
        ed_telefone->setFocus();
    else if (watched == ed_telefone)
        ed_endereco->setFocus();
    else if (watched == ed_endereco)
        ed_cidade->setFocus();
    else if (watched == ed_cidade) {
        // With the seller field off and Button7 enabled, Enter in the city validates at once.
        if (ed_CodVend->isEnabled() || !Button7->isEnabled())
            ed_CodVend->setFocus();
        else
            run([this] { Button7Click(); });
    } else
        return false;
    // The key is consumed, so it does not also act in the field it was pressed in.
    return true;
}

} // namespace validator
