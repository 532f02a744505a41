#include "shell/unt_cadastro.h"

#include "common/cardmodel.h"
#include "common/eventrecord.h"
#include "common/scrambler.h"
#include "common/shortdate.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/table.h"
#include "platform/messages.h"
#include "platform/onelineedits.h"
#include "platform/programmode.h"
#include "platform/termination.h"
#include "report/output.h"
#include "report/preview.h"
#include "shell/modelactivation.h"
#include "shell/modelart.h"
#include "shell/prizelist.h"
#include "shell/registration.h"
#include "shell/shellimages.h"
#include "shell/tform1base.h"
#include "shell/unt_modelobingos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScopeGuard>

namespace shell {

quint8 ModeloEscolhido = 0;

TForm_cadastro::TForm_cadastro(QWidget* parent) : QDialog(parent)
{
    initShellImages();
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    addPrizeRows();
    // The model pictures are drawn from the models themselves.
    for (const auto& model : common::CardModel::all()) {
        Hotspot* image = modelImage(model.numbers);
        image->setPixmap(modelart::modelPicture(model.numbers, image->size()));
    }
    connectHandlers();
    if (parent) {
        const QRect p = parent->window()->frameGeometry();
        move(p.center() - rect().center());
    }
}

TForm_cadastro::~TForm_cadastro()
{
    if (Form1)
        Form1->img_cadastroTag = 0;
}

// The fifteen rows of the prize panel, one per prize field of the event record.
void TForm_cadastro::addPrizeRows()
{
    const QStringList fields = common::eventrecord::prizeFields();
    for (int i = 0; i < fields.size(); ++i) {
        const int y = 48 + i * 31;
        auto* label = new QLabel(QString::number(i + 1) + QStringLiteral("º"), Panel_premios);
        label->setObjectName(QStringLiteral("LBL_%1").arg(i + 1));
        label->setGeometry(10, y + 5, 38, 18);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* shape = new QFrame(Panel_premios);
        shape->setObjectName(QStringLiteral("Shp%1").arg(i + 1));
        shape->setProperty("prizeRow", true);
        shape->setGeometry(54, y, 392, 28);
        auto* edit = new QLineEdit(Panel_premios);
        edit->setObjectName(QStringLiteral("campo%1").arg(i + 1));
        edit->setProperty("field", fields.at(i));
        edit->setMaxLength(50);
        edit->setGeometry(57, y + 3, 386, 22);
        LBL_.append(label);
        Shp.append(shape);
        campo.append(edit);
    }
    // The buttons stay above the rows; the tab goes from the count through the rows to them.
    btn_salvarpremios->raise();
    BitBtn2->raise();
    BitBtn3->raise();
    QWidget* previous = CMB_TOTALPREMIO;
    for (QLineEdit* edit : std::as_const(campo)) {
        setTabOrder(previous, edit);
        previous = edit;
    }
    setTabOrder(previous, btn_salvarpremios);
    showPrizeRows(4);
}

void TForm_cadastro::bindTextEdit(QLineEdit* edit)
{
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this,
            [this, edit](const QString& text) { textEdited(edit, text); });
}

void TForm_cadastro::connectHandlers()
{
    // A pasted line break or tab would split the line on the printed card: it becomes a space.
    platform::keepEditsOnOneLine(this);
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (!edit->property("field").toString().isEmpty())
            bindTextEdit(edit);
    }
    DBDateEdit1->installEventFilter(this);
    connect(DBDateEdit1, &QLineEdit::textEdited, this, [this] {
        m_dateEdited = true;
        Edit();
    });
    DBDateEdit1->setInsertRule(&common::shortDateInput);
    DBEdit6->installEventFilter(this);
    DBEdit6->setInsertRule(&registration::timeInput);
    connect(DBEdit6, &QLineEdit::textEdited, this, [this] {
        m_timeEdited = true;
        Edit();
    });
    RxDBCalcEdit1->setRange(0, 9999999.99);
    RxDBCalcEdit1->setAmountName(QStringLiteral("O preço"));
    RxDBCalcEdit1->installEventFilter(this);
    connect(RxDBCalcEdit1, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (!m_loading)
            setField(QStringLiteral("Valor"), value);
    });
    for (const auto& model : common::CardModel::all()) {
        connect(modelImage(model.numbers), &Hotspot::clicked, this,
                [this, n = model.numbers] { platform::guarded([&] { img_modeloClick(n); }, this); });
    }
    const QList<QPair<QAbstractButton*, void (TForm_cadastro::*)()>> buttons = {
        {BitBtn1, &TForm_cadastro::BitBtn1Click},
        {BTN_GRAVARDADOS, &TForm_cadastro::BTN_GRAVARDADOSClick},
        {btn_salvarpremios, &TForm_cadastro::btn_salvarpremiosClick},
        {BitBtn2, &TForm_cadastro::BitBtn2Click},
        {BitBtn3, &TForm_cadastro::BitBtn3Click},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QAbstractButton::clicked, this, [this, handler = handler] { run(handler); });
    const QList<QPair<Hotspot*, void (TForm_cadastro::*)()>> images = {
        {img_sobre_75_25, &TForm_cadastro::img_sobre_75_25Click},
        {Image4, &TForm_cadastro::Image4Click},
        {Img_modelo, &TForm_cadastro::Img_modeloClick},
        {Image8, &TForm_cadastro::Image8Click},
    };
    for (const auto& [image, handler] : images)
        connect(image, &Hotspot::clicked, this, [this, handler = handler] { run(handler); });
    connect(CMB_TOTALPREMIO, &QComboBox::activated, this,
            [this] { run(&TForm_cadastro::CMB_TOTALPREMIOChange); });
}

// Typing and pasting follow one rule: the text stays on one line (the edits themselves see to
// that), and an apostrophe or a double quote never reaches a field that refuses them; it is
// dropped where it was put and the organiser is told once.
void TForm_cadastro::textEdited(QLineEdit* edit, const QString& text)
{
    const QString field = edit->property("field").toString();
    // The print module writes no sales page: its texts keep their apostrophes and quotes.
    if (registration::refusesQuotes(field) && !platform::isPrintModule()) {
        const QString kept = registration::withoutQuotes(text);
        if (kept != text) {
            const int cursor = registration::withoutQuotes(text.left(edit->cursorPosition())).size();
            edit->setText(kept);
            edit->setCursorPosition(cursor);
            platform::messages::showMessage(registration::quotesRefusedMessage(), this);
            if (kept == fieldValue(field).toString())
                return;
        }
        setField(field, kept);
        return;
    }
    setField(field, text);
}

void TForm_cadastro::run(void (TForm_cadastro::*handler)())
{
    platform::guarded([this, handler] { (this->*handler)(); }, this);
}

// --- Record state ------------------------------------------------------------------------

void TForm_cadastro::loadFromRecord()
{
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    m_row.clear();
    const QSqlRecord row = Form1->tabIdent->firstRow();
    for (int i = 0; i < row.count(); ++i)
        m_row.insert(row.fieldName(i), row.value(i));
    discardPending();
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        const QString field = edit->property("field").toString();
        if (!field.isEmpty()) {
            edit->setText(m_row.value(field).toString());
            edit->setCursorPosition(0);
        }
    }
    const QDate date = QDate::fromString(m_row.value(QStringLiteral("REALIZAR")).toString(), Qt::ISODate);
    DBDateEdit1->setText(common::formatShortDate(date));
    const QTime time = QTime::fromString(m_row.value(QStringLiteral("HORARIO")).toString(), Qt::ISODate);
    DBEdit6->setText(time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString());
    RxDBCalcEdit1->setValue(m_row.value(QStringLiteral("Valor")).toDouble());
}

void TForm_cadastro::discardPending()
{
    m_pending.clear();
    m_editing = false;
    m_dateEdited = false;
    m_timeEdited = false;
}

QVariant TForm_cadastro::fieldValue(const QString& field) const
{
    return m_pending.contains(field) ? m_pending.value(field) : m_row.value(field);
}

void TForm_cadastro::setField(const QString& field, const QVariant& value)
{
    if (m_loading)
        return;
    m_pending.insert(field, value);
    Edit();
}

void TForm_cadastro::Edit()
{
    if (m_editing)
        return;
    m_editing = true;
    BTN_GRAVARDADOS->setEnabled(true);
    if (!Panel_premios->isHidden())
        btn_salvarpremios->setEnabled(true);
}

void TForm_cadastro::Post()
{
    // Text columns hold '' when blank, never NULL.
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it.value().typeId() == QMetaType::QString && it.value().toString().isNull())
            it.value() = QStringLiteral("");
        else if (it.value().typeId() == QMetaType::QByteArray && it.value().toByteArray().isNull())
            it.value() = QByteArray("");
    }
    Form1->tabIdent->updateFirstRow(m_pending);
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        m_row.insert(it.key(), it.value());
    discardPending();
    btn_salvarpremios->setEnabled(false);
}

// Discards the typed values: the controls show the stored record again, so that nothing
// of a discarded edit reaches the record later. When the record cannot be read any more
// (the table went missing or was damaged), the pending values are dropped all the same:
// discarding must never depend on reading the table, or the window could not be closed.
void TForm_cadastro::Cancel()
{
    try {
        loadFromRecord();
    } catch (const std::exception&) {
        discardPending();
    }
}

QString TForm_cadastro::prizeCountText(int model) const
{
    const common::CardModel* m = common::CardModel::find(model);
    if (!m)
        return QString();
    return common::unscrambleText(fieldValue(m->perModelField(QStringLiteral("Total_premio"))).toByteArray(),
                                  Form1->scramblerKey());
}

Hotspot* TForm_cadastro::modelImage(int model) const
{
    switch (model) {
    case 15:
        return img_modelo15;
    case 20:
        return img_modelo20;
    case 24:
        return img_modelo24;
    case 25:
        return img_modelo25;
    case 10:
        return img_modelo10;
    default:
        return nullptr;
    }
}

void TForm_cadastro::moveSelection(int model)
{
    Hotspot* image = modelImage(model);
    if (!image) {
        Shp_selecionado->hide();
        return;
    }
    Shp_selecionado->move(image->x(), image->y() + 1);
    Shp_selecionado->show();
    Shp_selecionado->raise();
}

// --- Showing and model choice ------------------------------------------------------------

void TForm_cadastro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    platform::guarded([this] { FormShow(); }, this);
}

void TForm_cadastro::FormShow()
{
    setWindowTitle(Form1->windowTitle() + QStringLiteral(" [ Cadastro ]"));
    Form1->tabIdent->open();
    loadFromRecord();
    const auto activation = activationFor(m_row.value(QStringLiteral("ModeloB")).toString());
    if (!activation) {
        // An unknown model: nothing is chosen until the organiser picks one.
        ModeloEscolhido = 0;
        moveSelection(0);
        LBL_TOTAL_PREMIOS->setText(QStringLiteral("00"));
        return;
    }
    Form1->tabcart->close();
    Form1->tabcart->setTableName(activation->tableName);
    Form1->ModeloAtual = activation->modeloAtual;
    LBL_TOTAL_PREMIOS->setText(prizeCountText(activation->modeloAtual));
    moveSelection(activation->modeloAtual);
    ModeloEscolhido = activation->modeloAtual;
}

// The choice stays in the window until it is saved: the main window's model and ball count
// change with the save only.
void TForm_cadastro::img_modeloClick(int model)
{
    if (!modelImage(model))
        return;
    requireCardBank(model);
    moveSelection(model);
    ModeloEscolhido = quint8(model);
    LBL_TOTAL_PREMIOS->setText(prizeCountText(model));
    Edit();
    BTN_GRAVARDADOS->setEnabled(true);
}

// In the print module a model without its card bank in the folder is refused, or the event
// would be saved on a model whose cards no window can read. The model stored in the record
// is always let through, so that its other fields can still be saved.
void TForm_cadastro::requireCardBank(int model) const
{
    if (!platform::isPrintModule())
        return;
    const auto stored = activationFor(m_row.value(QStringLiteral("ModeloB")).toString());
    if (stored && stored->modeloAtual == model)
        return;
    const data::Database* db = Form1->tabIdent->database();
    if (!db || !holdsCardBank(*db, model))
        throw common::UserError(printModuleBankMissingText(model));
}

// --- Saving ------------------------------------------------------------------------------

bool TForm_cadastro::applyDateText()
{
    if (!m_dateEdited)
        return true;
    const QString shown = DBDateEdit1->displayText();
    const common::ShownDate typed = common::readShownDate(shown);
    switch (typed.kind) {
    case common::ShownDate::Blank:
        // The empty mask assigns nothing: the stored date stays.
        return true;
    case common::ShownDate::Whole:
        m_pending.insert(QStringLiteral("REALIZAR"), typed.date.toString(Qt::ISODate));
        return true;
    case common::ShownDate::Incomplete:
        platform::messages::error(common::incompleteDateText(QStringLiteral("data do evento"), shown),
                                  QStringLiteral("Atenção"), this);
        break;
    case common::ShownDate::Invalid:
        platform::messages::error(QStringLiteral("Data inválida!"), QStringLiteral("Atenção"), this);
        break;
    }
    DBDateEdit1->setFocus();
    return false;
}

void TForm_cadastro::applyTimeText()
{
    if (!m_timeEdited)
        return;
    const registration::TypedTime typed = registration::readTypedTime(DBEdit6->displayText());
    switch (typed.kind) {
    case registration::TypedTime::Blank:
        m_pending.insert(QStringLiteral("HORARIO"), QVariant());
        return;
    case registration::TypedTime::Valid:
        m_pending.insert(QStringLiteral("HORARIO"), typed.time.toString(QStringLiteral("HH:mm:ss")));
        return;
    case registration::TypedTime::Incomplete:
        DBEdit6->setFocus();
        throw common::UserError(
            QStringLiteral("O horário informado [ %1 ] está incompleto: falta um número da "
                           "hora ou dos minutos. Informe a hora e os minutos, com 4 "
                           "números. Ex.: 21:30")
                .arg(DBEdit6->displayText()));
    case registration::TypedTime::Invalid:
        break;
    }
    DBEdit6->setFocus();
    throw common::UserError(QStringLiteral("'%1' não é um horário válido.").arg(DBEdit6->displayText()));
}

void TForm_cadastro::BTN_GRAVARDADOSClick()
{
    try {
        gravar();
    } catch (...) {
        // A refused save leaves the record in edit state: it can be saved again.
        if (m_editing)
            BTN_GRAVARDADOS->setEnabled(true);
        throw;
    }
}

void TForm_cadastro::gravar()
{
    if (DBEdit1->text().contains(QChar(0x00B4)) && !platform::isPrintModule())
        throw common::UserError(QStringLiteral(
            "Você digitou um caracte Não Permitido para o Titulo do bingo, que foi um [ ´ ]apóstrofo, "
            "favor deixe sem ou mude o título!"));
    if (!m_editing)
        return;
    const auto activation = activationForModel(ModeloEscolhido);
    if (!activation)
        throw common::UserError(QStringLiteral("Escolha o MODELO DO BINGO antes de gravar os dados."));
    requireCardBank(ModeloEscolhido);
    if (!applyDateText()) {
        BTN_GRAVARDADOS->setEnabled(true);
        return;
    }
    applyTimeText();
    if (Form1->ModeloAtual != ModeloEscolhido)
        m_pending.insert(QStringLiteral("Art_capa"), QString());
    m_pending.insert(QStringLiteral("ModeloB"), common::CardModel::byNumbers(ModeloEscolhido).displayName);
    Post();
    BTN_GRAVARDADOS->setEnabled(false);
    platform::messages::showMessage(QStringLiteral("Dados gravados com sucesso!"), this);
    // The session's end closed the notice, and the main window with it: its closing gave the
    // tables their at-rest names, which the activation must not undo.
    if (platform::terminationRequested())
        return;
    Form1->applyModelActivation(*activation);
    LBL_TOTAL_PREMIOS->setText(prizeCountText(ModeloEscolhido));
    // The title and place texts serve the card images, which the print module does not make.
    if (!platform::isPrintModule())
        Form1->readEventTexts(Form1->tabIdent->firstRow());
}

// --- Prize panel -------------------------------------------------------------------------

void TForm_cadastro::showPrizeRows(int count)
{
    for (int i = 0; i < 15; ++i) {
        const bool visible = i < count;
        LBL_.at(i)->setVisible(visible);
        Shp.at(i)->setVisible(visible);
        campo.at(i)->setVisible(visible);
    }
}

void TForm_cadastro::BitBtn1Click()
{
    Panel_premios->move(376, 32);
    Panel_premios->show();
    Panel_premios->raise();
    // A model whose prize count was never set shows no rows and no choice until a count is
    // picked.
    const auto count = prizeCount(LBL_TOTAL_PREMIOS->text());
    CMB_TOTALPREMIO->setCurrentIndex(count ? *count - 1 : -1);
    showPrizeRows(count.value_or(0));
}

void TForm_cadastro::CMB_TOTALPREMIOChange()
{
    const int count = CMB_TOTALPREMIO->currentText().toInt();
    showPrizeRows(count);
    btn_salvarpremios->setEnabled(true);
    Edit();
    if (count > 10)
        platform::messages::warning(
            QStringLiteral(
                "Lembrando que, cartelas com mais de 10 prêmios so pode ser criada em modo PERSONALIADOR. "
                "Modelos Pré-Prontos só abaixo de 10 prêmios."),
            platform::messages::kValtremonia, this);
}

void TForm_cadastro::btn_salvarpremiosClick()
{
    const auto hidePanel = qScopeGuard([this] { Panel_premios->hide(); });
    const common::CardModel* model = common::CardModel::find(ModeloEscolhido);
    if (m_editing && model && CMB_TOTALPREMIO->currentIndex() >= 0)
        m_pending.insert(model->perModelField(QStringLiteral("Total_premio")),
                         common::scrambleText(CMB_TOTALPREMIO->currentText(), Form1->scramblerKey()));
    if (m_editing) {
        btn_salvarpremios->setEnabled(false);
        BTN_GRAVARDADOS->setEnabled(false);
        BTN_GRAVARDADOSClick();
    }
}

void TForm_cadastro::BitBtn3Click()
{
    if (btn_salvarpremios->isEnabled() &&
        !platform::messages::question(
            QStringLiteral("Você editou dados dos Prêmios, deseja sair sem Confirmar os Prêmios escolhidos?"),
            platform::messages::kValtremonia6, this))
        return;
    Panel_premios->hide();
}

void TForm_cadastro::BitBtn2Click()
{
    Panel_dica->move(136, 105);
    Panel_dica->show();
    Panel_dica->raise();
}

void TForm_cadastro::Image8Click()
{
    Panel_dica->hide();
}

// --- Model information and samples -------------------------------------------------------

void TForm_cadastro::img_sobre_75_25Click()
{
    platform::messages::information(
        QStringLiteral(
            "Nesse modelo também se pode fazer uso de TEQUINA. Caso queira dar premiação a quem acertar 5 "
            "bolas na vertical/horizontal ou cruzados"),
        platform::messages::kValtremonia, this);
}

void TForm_cadastro::Image4Click()
{
    platform::messages::information(
        QStringLiteral(
            "Nesse modelo não está disponível criar cartelas em Modelos Pré-prontos, mas somente criando "
            "via Personalizador!"),
        platform::messages::kValtremonia, this);
}

void TForm_cadastro::Img_modeloClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool cursorSet = true;
    const auto restore = qScopeGuard([&cursorSet] {
        if (cursorSet)
            QApplication::restoreOverrideCursor();
    });
    TForm_ModeloBingos gallery;
    const report::PreparedReport pages = gallery.prepare(ModeloEscolhido);
    gallery.tab_cab->open();
    QApplication::restoreOverrideCursor();
    cursorSet = false;
    if (!pages.pages.isEmpty())
        report::preview(pages, this);
}

// --- Keys and closing --------------------------------------------------------------------

bool TForm_cadastro::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    const QString field = widget ? widget->property("field").toString() : QString();
    const bool prizeEdit = common::eventrecord::prizeFields().contains(field);
    if (prizeEdit && m_pending.contains(field))
        btn_salvarpremios->setEnabled(true);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !prizeEdit) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TForm_cadastro::FormCloseQuery()
{
    if (!btn_salvarpremios->isEnabled() && !BTN_GRAVARDADOS->isEnabled())
        return true;
    // At the session's end the edit is dropped without the question: the program ends
    // whatever the answer.
    if (!platform::terminationRequested() &&
        !platform::messages::question(
            QStringLiteral("Você editou dados do Cadastro do Bingo e Não Gravou... deseja sair sem Gravar?"),
            platform::messages::kValtremonia6, this))
        return false;
    Panel_premios->hide();
    Cancel();
    btn_salvarpremios->setEnabled(false);
    BTN_GRAVARDADOS->setEnabled(false);
    return true;
}

void TForm_cadastro::done(int result)
{
    if (!m_closing) {
        if (!FormCloseQuery())
            return;
    }
    m_closing = false;
    Form1->img_cadastroTag = 0;
    QDialog::done(result);
}

void TForm_cadastro::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The question was answered: the close that follows does not ask again.
    m_closing = true;
    Form1->img_cadastroTag = 0;
    QDialog::closeEvent(event);
}

} // namespace shell
