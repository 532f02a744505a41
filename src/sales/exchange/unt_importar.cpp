/*
 * Drives the exchange dialog with the standalone validator. On the import tab, a chosen .dat file
 * is checked by its name, by its reimport mark and by the bank that its export note names. It is
 * then loaded into the grid and imported by ValidatorImport, optionally into a new batch decided
 * on the batch panel. A complete import renames the file with -OK. On the transfer tab, a
 * destination folder is picked from the offered places or browsed, and ValidatorTransfer copies
 * the validator's folder there; m_running keeps the window open while either long task runs.
 */
#include "sales/exchange/unt_importar.h"

#include "common/cardmodel.h"
#include "common/rtftext.h"
#include "common/scrambler.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/table.h"
#include "generation/preparation.h"
#include "generation/randomsource.h"
#include "platform/messages.h"
#include "platform/placelist.h"
#include "platform/programfolder.h"
#include "platform/userplaces.h"
#include "sales/exchange/validatorimport.h"
#include "sales/validation/unt_validar.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QScopeGuard>

namespace sales::exchange {

namespace m = platform::messages;
using common::UserError;

namespace {

// Shared by every window for the whole run of the program; an empty chooser means the real dialog
// is shown.
TForm_importar::Chooser& fileChooser()
{
    static TForm_importar::Chooser chooser;
    return chooser;
}

TForm_importar::Chooser& folderChooser()
{
    static TForm_importar::Chooser chooser;
    return chooser;
}

// Assumes shell::dm is set; the event's database holds the card and batch tables.
data::Database& eventDatabase()
{
    return *shell::dm->Database1;
}

QString cardFile()
{
    return shell::Form1->TabelaCartelas;
}

// What the file's note says of the bingo its validations were made for, against the current
// model's bank in the event's folder.
BankCheck bankCheck(const QString& path)
{
    // With no main window the model number is 0, and an unknown model refuses the import outright
    // instead of importing it unchecked.
    const auto* model = common::CardModel::find(shell::Form1 ? shell::Form1->ModeloAtual : 0);
    if (!model)
        return {
            BankCheck::Verdict::Refused,
            QStringLiteral("O modelo de bingo deste evento não é conhecido: não há como conferir para qual "
                           "banco de cartelas as validações foram feitas. Nenhuma cartela foi importada.")};
    return checkBank(path, eventDatabase().folder(), *model);
}

} // namespace

void TForm_importar::setFileChooser(Chooser chooser)
{
    fileChooser() = std::move(chooser);
}

void TForm_importar::setFolderChooser(Chooser chooser)
{
    folderChooser() = std::move(chooser);
}

TForm_importar::TForm_importar(Context context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context))
{
    setupUi(this);
    // The window keeps its designed size and cannot be resized.
    setFixedSize(size());
    GridCartela->setModel(&m_model);
    GridCartela->verticalHeader()->setDefaultSectionSize(20);
    // One width per grid column, in the model's column order.
    const int widths[] = {60, 170, 120, 95, 50, 75, 40, 125};
    for (int c = 0; c < int(std::size(widths)); ++c)
        GridCartela->setColumnWidth(c, widths[c]);
    // No button becomes the dialog's default, so pressing Enter in a field does not press one.
    for (auto* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // The handlers throw UserError for refusals, so each is called through platform::guarded with
    // this window instead of letting the exception leave a Qt slot.
    const auto on = [this](auto* sender, auto signal, void (TForm_importar::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { platform::guarded([&] { (this->*handler)(); }, this); });
    };
    on(BitBtn3, &QPushButton::clicked, &TForm_importar::BitBtn3Click);
    on(BitBtn1, &QPushButton::clicked, &TForm_importar::BitBtn1Click);
    on(BitBtn2, &QPushButton::clicked, &TForm_importar::BitBtn2Click);
    on(BitBtn5, &QPushButton::clicked, &TForm_importar::BitBtn5Click);
    on(BitBtn4, &QPushButton::clicked, &TForm_importar::BitBtn4Click);
    on(Image5, &QToolButton::clicked, &TForm_importar::Image5Click);
    on(Image8, &QToolButton::clicked, &TForm_importar::Image8Click);
    on(Button2, &QPushButton::clicked, &TForm_importar::Button2Click);
    on(BTN_Procurar, &QPushButton::clicked, &TForm_importar::BTN_ProcurarClick);
    // The batch's name goes in capitals, as typed.
    connect(DBEdit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString upper = t.toUpper();
        if (upper != t) {
            // setText moves the cursor to the end; putting it back lets the user keep typing in
            // the middle of the name.
            const int pos = DBEdit1->cursorPosition();
            DBEdit1->setText(upper);
            DBEdit1->setCursorPosition(pos);
        }
    });
    ED_CAMINHOGRAV->addItems(offeredPlaces());
    // Nothing is chosen at first, so no destination is shown until the user picks or types one.
    ED_CAMINHOGRAV->setCurrentIndex(-1);
    connect(ED_CAMINHOGRAV, &QComboBox::currentTextChanged, this, [this] { showDestination(); });
    // The place already chosen, picked again from the list, is looked at again.
    connect(ED_CAMINHOGRAV, &QComboBox::activated, this, [this] { showDestination(); });
    // What the list offers follows the drives plugged in and pulled out while the window is open.
    connect(new platform::MountWatch(this), &platform::MountWatch::changed, this,
            [this] { platform::showPlaces(ED_CAMINHOGRAV, offeredPlaces()); });
    // Records the initial, empty choice in m_placeChoice and clears the destination label.
    showDestination();
}

TForm_importar::~TForm_importar() = default;

void TForm_importar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the window is shown; FormShow runs only on the first.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_importar::FormShow()
{
    PageControl1->setCurrentIndex(0);
    const auto* model = common::CardModel::find(shell::Form1 ? shell::Form1->ModeloAtual : 0);
    // When no model matches, the label reads 00x00.
    LBL_ModeloBingo->setText(model ? model->displayName : QStringLiteral("00x00"));
}

void TForm_importar::reject()
{
    // The window stays while an import or a transfer runs.
    if (!m_running)
        QDialog::reject();
}

int TForm_importar::recordCount() const
{
    // The label holds the loaded file's record count; an empty or non-numeric label gives 0.
    return Lbl_N_Total->text().toInt();
}

void TForm_importar::BitBtn3Click()
{
    // The file comes from where the validator's export writes (its folder BingoExporta in the
    // home folder, the first place it offers), not from the folder the program was started in.
    const QString path = fileChooser()
                             ? fileChooser()()
                             : QFileDialog::getOpenFileName(this, QStringLiteral("Abrir"), QDir::homePath(),
                                                            QStringLiteral("Cartelas Validadas (*.dat)"));
    // A cancelled dialog returns an empty path and changes nothing.
    if (path.isEmpty())
        return;
    chooseFile(path);
}

void TForm_importar::chooseFile(const QString& path)
{
    // Throws when the name holds no .DAT, before anything of an earlier file is replaced.
    checkRecordFileName(path);
    // A name carrying -OK was renamed by an earlier complete import; declining the question keeps
    // whatever file is already loaded.
    if (wasImported(path) && !m::show(reimportQuestion(), this)) {
        m::error(QStringLiteral("Processo Cancelado!"), m::kValtremonia, this);
        return;
    }
    if (!QFileInfo(path).isFile()) {
        m::warning(
            QStringLiteral("Não foi possível encontrar o arquivo Tab_validas.db no caminho especificado!"),
            m::kValtremonia, this);
        return;
    }
    // Another bingo's validations are refused before they are shown: nothing of them is
    // offered for import.
    const BankCheck bank = bankCheck(path);
    // A refused file also clears any file loaded before it, so nothing earlier can be imported
    // afterwards.
    if (bank.verdict == BankCheck::Verdict::Refused) {
        forgetFile();
        throw UserError(bank.text, m::kValtremonia);
    }
    m_file = loadRecordFile(path);
    m_path = path;
    // The warning for an unchecked bank comes only after loading, so a file that fails to load
    // shows none.
    if (bank.verdict == BankCheck::Verdict::Unchecked)
        m::warning(bank.text, m::kValtremonia, this);
    // A new file needs its own batch decision.
    NomeLoteImportacao.clear();
    LoteDecidido = false;
    m_model.setRecords(m_file.records);
    Lbl_N_Total->setText(QString::number(m_file.records.size()));
    // At least 1, because a maximum of 0 would turn the bar into a busy indicator for an empty
    // file.
    Gauge1->setMaximum(std::max<int>(1, int(m_file.records.size())));
    Gauge1->setValue(0);
    // A damaged file is still loaded: its whole records are imported later and the damaged ones
    // are reported as failures.
    if (!m_file.intact()) {
        QStringList found;
        if (m_file.trailingBytes > 0)
            found << QStringLiteral("o arquivo termina no meio de um registro");
        if (!m_file.damagedRecords.isEmpty())
            found << QStringLiteral("%1 registro(s) têm campos com tamanho inválido")
                         .arg(m_file.damagedRecords.size());
        m::warning(
            QStringLiteral("O arquivo %1 está danificado (%2). Os registros inteiros serão importados e os "
                           "danificados serão informados no final; o arquivo não receberá -OK.")
                .arg(QFileInfo(path).fileName(), found.join(QStringLiteral("; "))),
            m::kValtremonia, this);
    }
}

void TForm_importar::BitBtn1Click()
{
    if (recordCount() <= 0) {
        m::error(QStringLiteral("Não existe cartelas importadas para fazer o processo!"), m::kValtremonia,
                 this);
        return;
    }
    // With batch control on, the first click opens the batch panel and a second click while it is
    // open closes it. The import itself then starts from Gravar/Concluir or Não Usar, which set
    // LoteDecidido.
    if (m_context.batchControlOn && !LoteDecidido) {
        if (Panel_CriarLotes->isVisible()) {
            Panel_CriarLotes->hide();
            return;
        }
        Panel_CriarLotes->move(368, 79);
        Panel_CriarLotes->show();
        Panel_CriarLotes->raise();
        DBEdit1->clear();
        // The batch limit offered is the whole file's record count.
        Ed_LimiteLote->setText(QString::number(recordCount()));
        DBEdit1->setFocus();
        return;
    }
    Panel_CriarLotes->hide();
    runImport();
}

void TForm_importar::BitBtn2Click()
{
    // Throws, leaving the panel open, if the name is empty, too long, too long for the Lote field
    // at this record count, or already used.
    const QString name = checkImportBatchName(eventDatabase(), DBEdit1->text(), recordCount());
    // The count is checked before the batch exists, so a refused import leaves no batch.
    ValidatorImport(eventDatabase(), cardFile()).checkPreparedCount(recordCount());
    NomeLoteImportacao = name;
    LoteDecidido = true;
    Panel_CriarLotes->hide();
    runImport();
}

void TForm_importar::BitBtn5Click()
{
    // Não Usar imports with no batch; the empty name tells ValidatorImport::run not to attach the
    // batches file.
    LoteDecidido = true;
    NomeLoteImportacao.clear();
    Panel_CriarLotes->hide();
    runImport();
}

void TForm_importar::Image5Click()
{
    Panel_CriarLotes->hide();
}

void TForm_importar::forgetFile()
{
    m_file = {};
    m_path.clear();
    NomeLoteImportacao.clear();
    LoteDecidido = false;
    m_model.setRecords({});
    Lbl_N_Total->setText(QStringLiteral("0"));
    Gauge1->setValue(0);
}

void TForm_importar::runImport()
{
    // The file and its note are read again: either may have changed since it was chosen.
    if (const BankCheck bank = bankCheck(m_path); bank.verdict == BankCheck::Verdict::Refused) {
        forgetFile();
        throw UserError(bank.text, m::kValtremonia);
    }
    // The prepared count is checked again before any control is disabled, so a refusal leaves the
    // window usable.
    ValidatorImport import(eventDatabase(), cardFile());
    import.checkPreparedCount(recordCount());
    // Everything that could start another import or a transfer, or switch tabs, is disabled while
    // the import runs.
    const QList<QWidget*> controls = {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5, Button2, PageControl1};
    for (QWidget* w : controls)
        w->setEnabled(false);
    m_running = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImportOutcome outcome;
    {
        // Runs when the block ends, normally or through an exception, so the controls, m_running
        // and the cursor are restored either way.
        const auto restore = qScopeGuard([&] {
            for (QWidget* w : controls)
                w->setEnabled(true);
            m_running = false;
            QApplication::restoreOverrideCursor();
        });
        Gauge1->setMaximum(std::max<int>(1, int(m_file.records.size())));
        Gauge1->setValue(0);
        generation::SecureRandom random;
        try {
            outcome = import.run(m_file, NomeLoteImportacao, random, [this](int done) {
                // Redraws every 64 records and at the last one; user input is held back meanwhile,
                // so the bar stays current without clicks reaching the window.
                if (done % 64 == 0 || done == m_file.records.size()) {
                    Gauge1->setValue(done);
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                }
            });
        } catch (const UserError& e) {
            // After a failure the batch decision is dropped, so the next Iniciar Importação asks
            // again. A failure during a batch import gets the batch-error prefix.
            const bool batch = !NomeLoteImportacao.isEmpty();
            NomeLoteImportacao.clear();
            LoteDecidido = false;
            if (batch)
                throw UserError(QStringLiteral("Houve erro na Criação do Lote. ERRO: ") + e.text());
            throw;
        }
    }
    // Runs after the controls are back. The rename happens only for a complete outcome, and its
    // failures go into outcome for the closing message.
    markImported(m_path, outcome, m_file.fingerprint);
    NomeLoteImportacao.clear();
    LoteDecidido = false;
    m::show(closingMessage(outcome), this);
    // The validation window's batch list is refreshed only when that window shows batches and gave
    // a callback.
    if (m_context.batchControlOn && m_context.batchesChanged)
        m_context.batchesChanged();
    accept();
}

void TForm_importar::BitBtn4Click()
{
    // The usage rules are an RTF file next to the program, shown as plain text.
    QFile rules(QDir(platform::programFolder()).filePath(QStringLiteral("inf_import.rtf")));
    if (!rules.open(QIODevice::ReadOnly)) {
        Panel_leiame->hide();
        throw UserError(
            QStringLiteral("Não foi possível localizar o arquivo de Regras de Uso dessa parte do Sitema,  "
                           "com o nome de [ inf_import.rtf ]. Favor entre em contato com o suporte e "
                           "solicite-o!"));
    }
    RichEdit1->setPlainText(common::rtfToPlainText(rules.readAll()));
    Panel_leiame->move(3, 36);
    Panel_leiame->show();
    Panel_leiame->raise();
}

void TForm_importar::Image8Click()
{
    Panel_leiame->hide();
}

QString TForm_importar::chosenFolder() const
{
    // The combo shows native separators, while the folder is kept with forward slashes.
    return QDir::fromNativeSeparators(ED_CAMINHOGRAV->currentText().trimmed());
}

void TForm_importar::setChosenFolder(const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    // A browsed folder that is not yet offered is added so it can be selected.
    if (ED_CAMINHOGRAV->findText(shown) < 0)
        ED_CAMINHOGRAV->addItem(shown);
    ED_CAMINHOGRAV->setCurrentIndex(ED_CAMINHOGRAV->findText(shown));
    // Called directly because setCurrentIndex emits no change signal when the same text is picked
    // again.
    showDestination();
}

QStringList TForm_importar::offeredPlaces()
{
    QStringList places;
    // The combo shows each offered place with native separators.
    for (const QString& place : m_placeChoice.offer(true))
        places << QDir::toNativeSeparators(place);
    return places;
}

void TForm_importar::showDestination()
{
    const QString folder = chosenFolder();
    // The drive of a folder is known as it is chosen (offered, typed or browsed, the same one
    // again), from the mounts of that moment: a transfer onto a drive pulled out later is
    // refused instead of written where it was mounted.
    m_placeChoice.choose(folder);
    // An empty choice clears the label; otherwise the label shows where the validator's folder
    // will be written inside the chosen one.
    LBL_Destino->setText(folder.isEmpty() ? QString()
                                          : QStringLiteral("Será gravada em:  %1")
                                                .arg(QDir::toNativeSeparators(
                                                    QDir(folder).filePath(ValidatorTransfer::kFolderName))));
}

void TForm_importar::BTN_ProcurarClick()
{
    // With no place chosen yet the chooser opens in the home folder, the first place the list
    // offers, not in the folder the program was started in.
    const QString start = chosenFolder().isEmpty() ? QDir::homePath() : chosenFolder();
    const QString folder = folderChooser()
                               ? folderChooser()()
                               : QFileDialog::getExistingDirectory(
                                     this, QStringLiteral("Local de Gravação do Validador"), start);
    if (!folder.isEmpty())
        setChosenFolder(folder);
}

void TForm_importar::Button2Click()
{
    // With neither option checked the kind is Kind::None, passed to run as it is.
    const ValidatorTransfer::Kind kind = RadioButton1->isChecked()
                                             ? ValidatorTransfer::Kind::ProgramAndSellers
                                         : RadioButton2->isChecked() ? ValidatorTransfer::Kind::ProgramOnly
                                                                     : ValidatorTransfer::Kind::None;
    ValidatorTransfer::Sources sources;
    sources.programFolder = platform::programFolder();
    // Each source falls back to null, 0 or the default key when the main window or data module is
    // absent.
    sources.eventDatabase = shell::dm ? shell::dm->Database1 : nullptr;
    sources.model = shell::Form1 ? shell::Form1->ModeloAtual : 0;
    // The count sent is the bank's own, its cards marked as prepared, never a label's text.
    data::Table* cards = shell::Form1 ? shell::Form1->tabcart : nullptr;
    // Counted only when the card table exists in the event database; otherwise 0 is sent.
    sources.preparedCount = cards && shell::dm && shell::dm->Database1->exists(cards->tableName())
                                ? generation::preparedCards(*cards)
                                : 0;
    sources.scramblerKey = shell::Form1 ? shell::Form1->scramblerKey() : common::kDefaultScramblerKey;
    ValidatorTransfer transfer(sources);
    ValidatorTransfer::Outcome outcome;
    {
        m_running = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([this] {
            m_running = false;
            QApplication::restoreOverrideCursor();
        });
        // The folder goes through m_placeChoice, which holds the drive found when the folder was
        // chosen.
        outcome = transfer.run(m_placeChoice.place(chosenFolder()), kind);
    }
    // Notices are shown one by one, after the wait cursor is gone and before the final message.
    for (const m::Message& notice : std::as_const(outcome.notices))
        m::show(notice, this);
    m::show(outcome.success, this);
}

void openImportWindow(QWidget* validationWindow)
{
    TForm_importar::Context context;
    // Any other widget leaves batch control off and no refresh callback.
    if (auto* validar = qobject_cast<validation::TForm_validar*>(validationWindow)) {
        context.batchControlOn = validar->Panel_lote->isVisible();
        context.batchesChanged = [validar] { validar->fillBatchGrid(); };
    }
    TForm_importar window(std::move(context), validationWindow);
    // Modal: this returns when the window closes.
    window.exec();
}

} // namespace sales::exchange
