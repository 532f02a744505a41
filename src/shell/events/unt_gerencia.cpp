/*
 * Manages the events table: the dialog keeps a copy of its rows in m_rows, with m_index as the
 * current row, fills the one-column grid from them and shows the current row's name and date in
 * two edit boxes. Edits made in place are written back by storeEdits before each move to another
 * row, a new entry, a deletion, a connection or a close. A new entry (m_entering) turns the new
 * and delete buttons into save and cancel and disables the navigator. Saving blocks the window
 * (m_busy) while the folder is filled, then stores the row and reloads. Connecting points the
 * database at the row's folder and refreshes the main window before accepting.
 */
#include "shell/events/unt_gerencia.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/fileresolver.h"
#include "platform/messages.h"
#include "platform/portuguesedates.h"
#include "platform/termination.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace shell::events {

namespace m = platform::messages;

TForm_Gerencia::TForm_Gerencia(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm_Gerencia>())
{
    ui->setupUi(this);
    platform::showDatesInPortuguese(this);
    // The dialog keeps the size its .ui layout gave it.
    setFixedSize(size());
    // Wraps a member handler so that it runs through platform::guarded with this dialog, instead
    // of being called straight from the signal.
    auto guard = [this](void (TForm_Gerencia::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }, this); };
    };
    connect(ui->BTN_NOVO, &QPushButton::clicked, this, guard(&TForm_Gerencia::BTN_NOVOClick));
    connect(ui->BTN_EXCLUIR, &QPushButton::clicked, this, guard(&TForm_Gerencia::BTN_EXCLUIRClick));
    connect(ui->btn_conectar, &QPushButton::clicked, this, guard(&TForm_Gerencia::btn_conectarClick));
    connect(ui->Button1, &QPushButton::clicked, this, guard(&TForm_Gerencia::Button1Click));
    // A double click runs the same handler as Button1: it makes the clicked grid row current and
    // connects to it.
    connect(ui->DBGrid1, &QTableWidget::cellDoubleClicked, this, guard(&TForm_Gerencia::Button1Click));
    const QList<QToolButton*> nav = {ui->NavFirst, ui->NavPrior, ui->NavNext, ui->NavLast};
    // Each lambda captures the button's place in the nav list, and that place is the number
    // DBNavigator1Click switches on.
    for (int i = 0; i < nav.size(); ++i)
        connect(nav[i], &QToolButton::clicked, this,
                [this, i] { platform::guarded([this, i] { DBNavigator1Click(i); }, this); });
}

TForm_Gerencia::~TForm_Gerencia() = default;

void TForm_Gerencia::showAsChooser()
{
    ui->Panel_GER->move(2, 1);
    ui->Panel_GER->show();
    ui->Panel_GER->raise();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The window ends where the panel does: below it lie the manager's notes, hidden by the
    // panel and not part of the chooser.
    setFixedSize(width(), ui->Panel_GER->geometry().bottom() + 1);
}

void TForm_Gerencia::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs on the first show only; later shows keep the rows and the current row as they
    // were.
    if (m_shown)
        return;
    m_shown = true;
    platform::guarded([this] { FormShow(); }, this);
}

void TForm_Gerencia::FormShow()
{
    dm->TAB_GER->open();
    // The list starts on the default event, row 0.
    reload(0);
}

void TForm_Gerencia::reload(int index)
{
    // The whole table is read again, and every grid item is replaced.
    m_rows = readEventList(*dm->TAB_GER);
    ui->DBGrid1->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i)
        ui->DBGrid1->setItem(i, 0, new QTableWidgetItem(m_rows.at(i).name));
    // The index is clamped to the rows: with 3 rows, 5 becomes 2 and -1 becomes 0; an empty list
    // gives 0, and showRow then finds no row.
    m_index = qBound(0, index, qMax(0, int(m_rows.size()) - 1));
    showRow();
}

void TForm_Gerencia::showRow()
{
    // Since every assignment of m_index keeps it within the rows, has is false only when the list
    // is empty.
    const bool has = m_index < m_rows.size();
    ui->DBEdit1->setText(has ? m_rows.at(m_index).name : QString());
    // A row without a valid creation date shows today's date.
    ui->DBDateEdit1->setDate(has && m_rows.at(m_index).created.isValid() ? m_rows.at(m_index).created
                                                                         : QDate::currentDate());
    // The default event is neither renamed nor given another date here.
    const bool editable = m_index > 0;
    // Both boxes are also disabled on an empty list, where m_index is 0.
    ui->DBEdit1->setEnabled(editable);
    ui->DBDateEdit1->setEnabled(editable);
    if (has)
        ui->DBGrid1->selectRow(m_index);
}

void TForm_Gerencia::setCurrentRow(int index)
{
    // If storeEdits throws a refusal, the current row does not change.
    storeEdits();
    m_index = qBound(0, index, qMax(0, int(m_rows.size()) - 1));
    showRow();
}

QString TForm_Gerencia::duplicateNameRefusal(const QString& name, int exceptIndex) const
{
    // The names are compared trimmed and without regard to case, so "Festa " clashes with "festa".
    // exceptIndex skips the row being edited, and -1 checks every row. An empty string means there
    // is no clash.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (i != exceptIndex && m_rows.at(i).name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return QStringLiteral(
                       "Já existe um evento com o nome \"%1\". Informe outro nome para o Evento, para "
                       "não confundir os eventos na hora de se conectar.")
                .arg(name.trimmed());
    }
    return {};
}

QDate TForm_Gerencia::typedCreationDate()
{
    const common::ShownDate typed = ui->DBDateEdit1->shown();
    // A blank box gives its date as the box reports it. Any other kind that is not a whole date
    // throws below, with the focus on the box.
    if (typed.kind == common::ShownDate::Blank || typed.kind == common::ShownDate::Whole)
        return typed.date;
    ui->DBDateEdit1->setFocus();
    // A digit rubbed out is told as such: the date shown is not another date.
    const QString shown = ui->DBDateEdit1->displayText();
    // The Incomplete kind gets its own message; every other kind gets the "not a valid date"
    // message.
    throw common::UserError(
        typed.kind == common::ShownDate::Incomplete
            ? QStringLiteral("A data da criação informada [ %1 ] está incompleta: falta um número do dia, do "
                             "mês ou do ano. Informe a data inteira. Ex.: 14/12/26 ou 14/12/2026")
                  .arg(shown)
            : QStringLiteral("A data da criação informada [ %1 ] não é uma data válida. Informe o "
                             "dia, o mês e o ano. Ex.: 14/12/26 ou 14/12/2026")
                  .arg(shown),
        m::kValtremonia6Caps);
}

void TForm_Gerencia::storeEdits()
{
    // Nothing is stored during a new entry, because the boxes then hold the new event. Nothing is
    // stored on the default row or when no row is current.
    if (m_entering || m_index <= 0 || m_index >= m_rows.size())
        return;
    EventRow& row = m_rows[m_index];
    const QString name = ui->DBEdit1->text().trimmed();
    // This may throw before anything is stored; the typed text stays in the box.
    QDate date = typedCreationDate();
    // An emptied date changes nothing: the stored one shows again.
    if (!date.isValid()) {
        date = row.created;
        ui->DBDateEdit1->setDate(date);
    }
    // An unchanged row writes nothing to the table.
    if (name == row.name && date == row.created)
        return;
    // An emptied name brings back the stored name without a message, and a date typed alongside it
    // is not stored either.
    if (name.isEmpty()) {
        ui->DBEdit1->setText(row.name);
        return;
    }
    // A clashing name is put back to the stored one before the refusal is thrown, and the typed
    // date is not stored.
    if (const QString refusal = duplicateNameRefusal(name, m_index); !refusal.isEmpty()) {
        ui->DBEdit1->setText(row.name);
        throw common::UserError(refusal, m::kValtremonia6Caps);
    }
    // The table is written first. If updateEvent throws, the cached row and the grid keep their
    // old values.
    updateEvent(*dm->TAB_GER, row.rowId, name, date);
    row.name = name;
    row.created = date;
    if (QTableWidgetItem* item = ui->DBGrid1->item(m_index, 0))
        item->setText(name);
}

void TForm_Gerencia::DBNavigator1Click(int button)
{
    // During a new entry the navigator does nothing.
    if (m_entering)
        return;
    // A refused edit throws here, so the current row stays where it was.
    storeEdits();
    // With 4 rows, last is 3, and "next" from row 3 stays on 3. An empty list gives 0.
    const int last = qMax(0, int(m_rows.size()) - 1);
    switch (button) {
    case 0:
        m_index = 0;
        break;
    case 1:
        m_index = qMax(0, m_index - 1);
        break;
    case 2:
        m_index = qMin(last, m_index + 1);
        break;
    // Button 3, and any number other than 0 to 2, goes to the last row.
    default:
        m_index = last;
        break;
    }
    showRow();
}

// ---- Creating ----------------------------------------------------------------------------

void TForm_Gerencia::endEntry()
{
    // Only the buttons and the navigator are restored. Callers bring back the boxes with showRow
    // or reload.
    m_entering = false;
    ui->BTN_NOVO->setText(QStringLiteral("CRIAR NOVO"));
    ui->BTN_EXCLUIR->setText(QStringLiteral("EXCLUIR"));
    ui->DBNavigator1->setEnabled(true);
}

void TForm_Gerencia::BTN_NOVOClick()
{
    // While an entry is open, the same button saves it.
    if (m_entering) {
        GravarEvento();
        return;
    }
    // The edits of the row being left are stored first. A refusal throws here, and no entry
    // begins.
    storeEdits();
    m_entering = true;
    ui->BTN_NOVO->setText(QStringLiteral("Gravar Evento"));
    ui->BTN_EXCLUIR->setText(QStringLiteral("CANCELAR"));
    // The entry is a new row: moving to another row ends it only through the two buttons.
    ui->DBNavigator1->setEnabled(false);
    ui->DBEdit1->clear();
    ui->DBEdit1->setEnabled(true);
    ui->DBEdit1->setFocus();
    ui->DBDateEdit1->setEnabled(true);
    // A new event's date starts as today.
    ui->DBDateEdit1->setDate(QDate::currentDate());
}

void TForm_Gerencia::GravarEvento()
{
    // The checks come in order: the name, a clash with any row, then the date. Each failure warns
    // and leaves the entry open for correction.
    const QString name = ui->DBEdit1->text().trimmed();
    if (name.isEmpty()) {
        m::warning(QStringLiteral("Informe um nome para o Evento"), m::kValtremonia6Caps, this);
        return;
    }
    if (const QString refusal = duplicateNameRefusal(name, -1); !refusal.isEmpty()) {
        m::warning(refusal, m::kValtremonia6Caps, this);
        return;
    }
    // A partial date throws here, and the entry also stays open.
    const QDate created = typedCreationDate();
    if (!created.isValid()) {
        ui->DBDateEdit1->setFocus();
        m::warning(QStringLiteral("Informe a data da criação do Evento"), m::kValtremonia6Caps, this);
        return;
    }
    // The entry ends before any file work, so each later failure leaves the window browsing the
    // list.
    endEntry();
    const QString folder = nextEventFolder(dm->programFolder(), m_rows);
    m::showMessage(QStringLiteral("Aguarde todo o processo de Criação e Preparação..."), this);
    // The session's end closed the notice: no event is created under the closed windows.
    if (platform::terminationRequested())
        return;

    // The whole window is blocked for the length of the creation, which lets the event
    // loop run: no second creation, deletion, connection or closing can start meanwhile.
    m_busy = true;
    const QList<QWidget*> blocked = {ui->Label1,       ui->DBEdit1,  ui->DBDateEdit1,
                                     ui->DBNavigator1, ui->BTN_NOVO, ui->BTN_EXCLUIR,
                                     ui->btn_conectar, ui->Memo1,    ui->Panel_GER};
    for (QWidget* w : blocked)
        w->setEnabled(false);
    // When the method returns or throws, every blocked widget is enabled again and m_busy is
    // cleared.
    const auto unblock = qScopeGuard([this, blocked] {
        for (QWidget* w : blocked)
            w->setEnabled(true);
        m_busy = false;
    });

    const QString path = QDir(dm->programFolder()).filePath(folder);
    // QFileInfo::exists follows links, so a link whose target is gone is caught by isSymLink.
    // Either way, nothing is written over the path.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        throw common::UserError(
            QStringLiteral("A pasta %1 já existe: nenhum evento novo será criado sobre ela.")
                .arg(QDir::toNativeSeparators(path)));
    QStringList notices;
    try {
        // The folder is filled first, then the row is appended, then eventFolderCreated is told of
        // the path.
        notices = CriarEvento(folder);
        appendEvent(*dm->TAB_GER, name, created, folder);
        eventFolderCreated(path);
    } catch (...) {
        // Nothing of a failed creation stays: neither its folder nor its row.
        if (QFileInfo::exists(path))
            deleteEventFolder(path);
        reload(m_index);
        throw;
    }
    // m_rows.size() is still the count before the new row, which is the index of the last row
    // after reloading. For example, 3 events give index 3, the fourth row.
    reload(int(m_rows.size()));
    for (const QString& notice : std::as_const(notices))
        m::showMessage(notice, this);
    m::warning(QStringLiteral("Criação Concluída com Sucesso. Se possível, melhor será Encerrar o Programa e "
                              "REABRÍ-LO."),
               m::kValtremonia6Caps, this);
}

// Fills the new folder and resets its tables. The current event's database is closed
// while the program folder's tables are copied, and afterwards connected to the event that
// was current before, so that the database, the current folder and the event label keep
// naming the same event.
QStringList TForm_Gerencia::CriarEvento(const QString& folderName)
{
    // The scope guard reconnects the database on both a return and a throw.
    dm->Database1->disconnect();
    const auto backToCurrent = qScopeGuard([this] { reconnectCurrentEvent(); });
    // The gauge takes the reset's progress values from 0 to 100.
    ui->Gauge1->setRange(0, 100);
    fillEventFolder(dm->programFolder(), folderName);
    const QString folder = QDir(dm->programFolder()).filePath(folderName);
    const QString reset = Apagando_dados(folder);
    // Without a main window, model 20 is passed.
    restAllCardTablesExcept(folder, Form1 ? Form1->ModeloAtual : 20);
    // Two messages come back: the reset's first, then the creation's.
    return {
        reset,
        QStringLiteral(
            "Processo Concluído com Sucesso. \n\n- Caso queira se conectar ao Novo Evento Criado, click em "
            "CONECTAR AGORA. \n- Você terá que ZERAR as cartelas que vieram da base padrão, MAS... antes de "
            "Zerar, apenas altere o Título do Bingo, e ALTERNE entre os eventos criados, se conectando ao "
            "bingo anterior e voltando a esse criado, para ter Segurança que serão eventos com Base "
            "Diferentes mesmo.")};
}

QString TForm_Gerencia::Apagando_dados(const QString& eventFolder)
{
    // The gauge is shown from 0, and the guard hides it again even when the reset throws.
    ui->Gauge1->setValue(0);
    ui->Gauge1->show();
    const auto hide = qScopeGuard([this] { ui->Gauge1->hide(); });
    // Each progress value is shown and the event loop runs. For that reason GravarEvento blocks
    // its widgets and closing checks m_busy. Without a main window, key 0 is passed.
    resetEventTables(eventFolder, Form1 ? Form1->scramblerKey() : 0, [this](int value) {
        ui->Gauge1->setValue(value);
        QCoreApplication::processEvents();
    });
    return QStringLiteral(
        "Processo Concluído com Sucesso. Para usar Esse evento, basta clicar no botão CONECTAR AGORA.");
}

void TForm_Gerencia::reconnectCurrentEvent()
{
    platform::guarded(
        [] {
            dm->connectEventDatabase();
            if (!Form1)
                return;
            Form1->tabIdent->open();
            // The card table is opened only when a model is chosen (not 0) and its table exists in
            // the database.
            if (Form1->ModeloAtual != 0 && dm->Database1->exists(Form1->tabcart->tableName()))
                Form1->tabcart->open();
        },
        this);
}

// ---- Deleting ----------------------------------------------------------------------------

void TForm_Gerencia::BTN_EXCLUIRClick()
{
    // During an entry this button is "CANCELAR": the entry ends and the current row's values show
    // again.
    if (m_entering) {
        endEntry();
        showRow();
        return;
    }
    // Deleting works only while connected to the default event, which is an empty
    // CurrentEventFolder.
    if (!dm->CurrentEventFolder.isEmpty()) {
        m::warning(
            QStringLiteral("Para excluir um Evento, você precisa está Conectado com a Base de Evento PADRÃO, "
                           "assim Conecte à Base Padrão, saia dessa Tela, volte e poderá Excuir outras!"),
            m::kValtremonia6Caps, this);
        return;
    }
    // The current row's edits are stored before the question is asked.
    storeEdits();
    if (!m::question(QStringLiteral("Deseja Excluir o Evento atual?"), m::kValtremonia6Caps, this)) {
        m::showMessage(QStringLiteral("Processo Cancelado com Sucesso!"), this);
        return;
    }
    // The default row is refused only after the user has confirmed.
    if (m_index == 0) {
        m::showMessage(QStringLiteral("Não é permitido excluir o Evento Padrão!"), this);
        return;
    }
    if (const QString refusal = deletionRefusal(dm->programFolder(), m_rows, m_index); !refusal.isEmpty()) {
        m::warning(refusal, m::kValtremonia6Caps, this);
        return;
    }
    const EventRow row = m_rows.at(m_index);
    const QString folder = eventFolderOf(dm->programFolder(), row.folder);
    // The files go before the row: an event whose tables could not all be deleted keeps
    // its row, so that the deletion can be tried again.
    const FolderDeletion deletion = deleteEvent(*dm->TAB_GER, dm->programFolder(), row.folder);
    // After each deletion attempt the list is read again and the default row becomes current.
    reload(0);
    // An empty report means the row and every file went.
    if (const QString report = deletionReport(deletion, folder); !report.isEmpty()) {
        m::warning(deletion.filesLeft.isEmpty()
                       ? QStringLiteral("O evento foi excluído da lista.\n\n") + report
                       : report + QStringLiteral("\n\nO evento continua na lista: feche outros programas que "
                                                 "estejam usando esses arquivos e tente excluir novamente."),
                   m::kValtremonia6Caps, this);
        return;
    }
    m::error(QStringLiteral("Evento Excluído com Sucesso!"), m::kValtremonia6Caps, this);
}

// ---- Connecting --------------------------------------------------------------------------

void TForm_Gerencia::btn_conectarClick()
{
    // While browsing, the name box holds the current row's name.
    if (ui->DBEdit1->text().trimmed().isEmpty()) {
        m::warning(QStringLiteral("Informe o Nome de um Evento e SALVE...Depois poderá se conectar!"),
                   m::kValtremonia6Caps, this);
        return;
    }
    if (m_entering) {
        m::warning(QStringLiteral(
                       "Você está em um Edição/Criação de um Evento. Salve ou Cancele para Se Conectar com "
                       "algum Já Criado!"),
                   m::kValtremonia6Caps, this);
        return;
    }
    // With fewer than two rows there is nothing to switch to.
    if (m_rows.size() < 2) {
        m::showMessage(
            QStringLiteral("Você só tem 1 evento, não precisa existir Conexão, pois sendo apenas 1, esse "
                           "já está em Uso, e  é o Padrão para Todos os Eventos de Bingos!"),
            this);
        return;
    }
    // Stored edits reach m_rows, so the row passed on carries the current name.
    storeEdits();
    connectTo(m_rows.at(m_index));
}

void TForm_Gerencia::Button1Click()
{
    // currentRow is -1 when the grid has no current row; the connection then uses the row already
    // current.
    const int row = ui->DBGrid1->currentRow();
    if (row >= 0 && row < m_rows.size()) {
        m_index = row;
        showRow();
    }
    btn_conectarClick();
}

// The program's state changes only once the event's folder and event record open: a
// connection that fails leaves the program on the event it was on.
void TForm_Gerencia::connectTo(const EventRow& row)
{
    // The folder, the deletion mark and identifica.DB are all checked before anything changes.
    const QString folder = eventFolderOf(dm->programFolder(), row.folder);
    if (!QFileInfo(folder).isDir())
        throw common::UserError(
            QStringLiteral("A pasta do evento \"%1\" não foi encontrada: %2. A conexão não foi "
                           "feita.")
                .arg(row.name, QDir::toNativeSeparators(folder)));
    if (QFileInfo::exists(QDir(folder).filePath(kDeletionMark)))
        throw common::UserError(
            QStringLiteral("O evento \"%1\" está sendo excluído: nem todos os arquivos da "
                           "pasta %2 puderam ser apagados. A conexão não foi feita.")
                .arg(row.name, QDir::toNativeSeparators(folder)));
    if (!data::fileExists(folder, QStringLiteral("identifica.DB")))
        throw common::UserError(QStringLiteral("A pasta do evento \"%1\" não tem o cadastro do bingo "
                                               "(identifica.DB). A conexão não foi feita.")
                                    .arg(row.name));
    // If the database cannot take the folder, it is reconnected to the event it was on before the
    // error goes on.
    try {
        dm->Database1->setFolder(folder);
        dm->Database1->requireSound(QStringLiteral("identifica.DB"));
    } catch (...) {
        reconnectCurrentEvent();
        throw;
    }
    // The current folder changes only after the database has opened the new one.
    dm->CurrentEventFolder = row.folder.trimmed();
    if (Form1) {
        Form1->LBL_GER->setText(row.name);
        Form1->repaint();
        Form1->tabIdent->close();
        Form1->tabIdent->open();
        Form1->TForm1_AtivarModeloBingo();
        if (const common::CardModel* model = common::CardModel::find(Form1->ModeloAtual)) {
            // The card count is read only when the model's card table exists in the new database.
            if (dm->Database1->exists(model->cardTableFile())) {
                Form1->tabcart->open();
                Form1->TotalCartelas =
                    Form1->readScrambledCount(model->perModelField(QStringLiteral("Total_cart")));
            }
        }
    }
    m::showMessage(QStringLiteral("Conexão com Base[ ") + row.name + QStringLiteral(" ] Feita com Sucesso!"),
                   this);
    // A successful connection closes the dialog as accepted.
    accept();
}

// ---- Closing -----------------------------------------------------------------------------

void TForm_Gerencia::reject()
{
    // Escape and the close button do nothing while a creation runs.
    if (m_busy)
        return;
    // A name or date refused as it is stored keeps the window open on what was typed; the
    // session's end closes it all the same.
    if (!platform::guarded([this] { storeEdits(); }, this) && !platform::terminationRequested())
        return;
    QDialog::reject();
}

void TForm_Gerencia::closeEvent(QCloseEvent* event)
{
    // Closing the window is refused while a creation runs.
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace shell::events
