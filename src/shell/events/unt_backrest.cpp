#include "shell/events/unt_backrest.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/fileresolver.h"
#include "generation/bankmark.h"
#include "generation/recreation.h"
#include "platform/durablefile.h"
#include "platform/fileattributes.h"
#include "platform/folderdrives.h"
#include "platform/messages.h"
#include "platform/placelist.h"
#include "platform/termination.h"
#include "platform/userplaces.h"
#include "shell/atrest.h"
#include "shell/dm_bingo.h"
#include "shell/events/backup.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QScopeGuard>
#include <QTreeView>
#include <functional>
#include <memory>

namespace shell::events {

namespace m = platform::messages;

namespace {

const QString kBackupAdvice = QStringLiteral(
    "Caso venha a existir alguma falha no backup ou incompatibilidade da realização do mesmo. Localize a "
    "Pasta de "
    "instalação do Programa e copie a pasta completa para um Pen-drive ou algum outro meio de Armazenamento "
    "que "
    "desejar. Lembre-se:  Não entre na Pasta, faça a cópia de fora da pasta, copiar/Colar, no Meio de "
    "Armazenamento que você possuir.");
const QString kRestoreAdvice = QStringLiteral(
    "Se a restaução automática Falhar, você poderá abrir o arquivo compactado e descompactar seu conteúdo "
    "dentro "
    "da Pasta de Instalação do Programa, mas não esqueça de fazer isso, com o Programa fechado.");

QFileSystemModel* folderModel(QObject* parent)
{
    auto* model = new QFileSystemModel(parent);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setRootPath(QString());
    return model;
}

// A chosen drive (or folder) becomes what the tree lists, with none of its folders selected:
// nothing of the drive or folder shown before stays selected, and the choice is then the
// drive itself until the user selects one of its folders.
void showDrive(QTreeView* view, QFileSystemModel* model, const QString& drive)
{
    view->selectionModel()->clear();
    view->setRootIndex(model->index(drive));
    view->scrollToTop();
}

// Keeps in `chosen` the folder the user selects in `view` over `model`. A folder that leaves
// the file system (a pen drive pulled out) leaves the tree, and its selection goes with it or
// moves: no choice of the user's. The chosen folder stays chosen (the backup into it then says
// it is not there, instead of writing to the drive's root or a neighbouring folder), and is
// selected again once it is back, which is no choice either. `userChose` is called for each
// choice of the user's: a selection, a click or Enter on the folder already selected. Called
// before the view takes the model, so that the model's removal is seen before the selection
// follows it.
void keepChoice(QObject* owner, QTreeView* view, QFileSystemModel* model, QString* chosen,
                const std::function<void()>& userChose)
{
    auto leaving = std::make_shared<bool>(false);
    auto back = std::make_shared<bool>(false);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, owner, [leaving] { *leaving = true; });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, owner, [leaving] { *leaving = false; });
    QObject::connect(model, &QAbstractItemModel::rowsInserted, owner,
                     [view, model, chosen, back](const QModelIndex& parent, int first, int last) {
                         for (int row = first; row <= last; ++row) {
                             const QModelIndex again = model->index(row, 0, parent);
                             if (!chosen->isEmpty() && model->filePath(again) == *chosen) {
                                 *back = true;
                                 view->selectionModel()->setCurrentIndex(
                                     again, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                                 *back = false;
                             }
                         }
                     });
    view->setModel(model);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, owner,
                     [view, model, chosen, leaving, back, userChose] {
                         if (*leaving || *back)
                             return;
                         const QModelIndexList rows = view->selectionModel()->selectedRows();
                         *chosen = rows.isEmpty() ? QString() : model->filePath(rows.first());
                         if (userChose)
                             userChose();
                     });
    if (userChose) {
        QObject::connect(view, &QAbstractItemView::clicked, owner, [userChose] { userChose(); });
        QObject::connect(view, &QAbstractItemView::activated, owner, [userChose] { userChose(); });
    }
}

} // namespace

TForm_backRest::TForm_backRest(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TForm_backRest>())
{
    ui->setupUi(this);
    setFixedSize(size());
    m_destinationDirs = folderModel(this);
    m_restoreDirs = folderModel(this);
    // The drive of the destination is known as it is chosen, from the mounts of that moment and
    // the folder's real location: a backup onto a drive pulled out later is refused instead of
    // written where it was mounted.
    keepChoice(this, ui->diretorio, m_destinationDirs, &m_destinationChosen,
               [this] { m_destinationChoice.choose(destinationFolder()); });
    keepChoice(this, ui->Directory_rest, m_restoreDirs, &m_restoreChosen, {});
    for (auto [view, model] :
         {std::pair{ui->diretorio, m_destinationDirs}, std::pair{ui->Directory_rest, m_restoreDirs}})
        for (int c = 1; c < model->columnCount(); ++c)
            view->hideColumn(c);
    connect(ui->RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(ui->RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            RadioButton2Click();
    });
    connect(ui->BitBtn3, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BitBtn3Click(); }, this); });
    connect(ui->BitBtn5, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BitBtn5Click(); }, this); });
    connect(ui->drive, &QComboBox::activated, this,
            [this](int) { setDestinationFolder(ui->drive->currentText()); });
    connect(ui->Drive_rest, &QComboBox::activated, this,
            [this](int) { setRestoreFolder(ui->Drive_rest->currentText()); });
    // A folder selected in the restore tree, by a click or the keys, lists its archives.
    connect(ui->Directory_rest->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { listArchives(); });
    ui->LBL_importante->setText(kBackupAdvice);
    platform::guarded([this] { FormCreate(); }, this);
}

TForm_backRest::~TForm_backRest()
{
    if (!m_closed)
        platform::guardedInDestructor(
            [this] {
                ReativaTabelaAtual();
                reconnectEvent();
            },
            this);
}

QString TForm_backRest::eventFolder() const
{
    return dm->eventFolder();
}

void TForm_backRest::FormCreate()
{
    putTablesAtRest();
    // The backup goes to a writable place, the home folder first; a restore also reads from
    // a volume mounted read-only.
    const QStringList destinations = m_destinationChoice.offer(true);
    const QStringList sources = platform::userPlaces(false);
    ui->drive->addItems(destinations);
    ui->Drive_rest->addItems(sources);
    setDestinationFolder(destinations.first());
    setRestoreFolder(sources.first());
    // What the lists offer follows the drives plugged in and pulled out while the window is open.
    connect(new platform::MountWatch(this), &platform::MountWatch::changed, this, [this] {
        platform::showPlaces(ui->drive, m_destinationChoice.offer(true));
        platform::showPlaces(ui->Drive_rest, platform::userPlaces(false));
    });
}

// Every table of the event closes and the card tables take their at-rest names, before
// their files are archived or replaced.
void TForm_backRest::putTablesAtRest()
{
    dm->Database1->disconnect();
    const QString folder = eventFolder();
    for (const auto& model : common::CardModel::all()) {
        // A card table beside a file whose name differs only in case keeps its name: moved
        // away, it would leave its working name to the other file, which the program would
        // then open. The backup refuses such a folder, naming the file in use.
        if (data::spellingsOf(folder, model.cardTableFile()).size() > 1)
            continue;
        platform::setHiddenSystem(data::resolvePath(folder, model.cardTableFile()), false);
        data::renameNoOverwrite(folder, model.cardTableFile(), model.atRestFile());
        platform::setHiddenSystem(data::resolvePath(folder, model.atRestFile()), false);
    }
}

void TForm_backRest::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    platform::guarded([this] { FormShow(); }, this);
}

void TForm_backRest::FormShow()
{
    ui->files->clear();
    ui->files->addItems(backupFiles(eventFolder()));
    const QString name = Form1 && Form1->LBL_GER ? Form1->LBL_GER->text() : QString();
    ui->LBL_GERENC_EVENTO->setText(name);
    ui->LBL_EVENTO_REST->setText(name);
}

void TForm_backRest::RadioButton1Click()
{
    ui->Panel3->show();
    ui->Panel4->hide();
    ui->files->clear();
    ui->files->addItems(backupFiles(eventFolder()));
    ui->LBL_importante->setText(kBackupAdvice);
    ui->LBL_importante->setStyleSheet(QStringLiteral("QLabel { color: black; }"));
}

void TForm_backRest::RadioButton2Click()
{
    ui->Panel3->hide();
    ui->Panel4->move(ui->Panel3->pos());
    ui->Panel4->show();
    ui->LBL_importante->setText(kRestoreAdvice);
    ui->LBL_importante->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    listArchives();
}

void TForm_backRest::chooseRestore()
{
    ui->RadioButton2->setChecked(true);
}

QString TForm_backRest::destinationFolder() const
{
    return m_destinationChosen.isEmpty() ? m_destinationDrive : m_destinationChosen;
}

void TForm_backRest::setDestinationFolder(const QString& folder)
{
    m_destinationDrive = folder;
    m_destinationChosen.clear();
    m_destinationChoice.offered({folder});
    showDrive(ui->diretorio, m_destinationDirs, folder);
    m_destinationChoice.choose(destinationFolder());
}

QString TForm_backRest::restoreFolder() const
{
    return m_restoreChosen.isEmpty() ? m_restoreDrive : m_restoreChosen;
}

void TForm_backRest::setRestoreFolder(const QString& folder)
{
    m_restoreDrive = folder;
    m_restoreChosen.clear();
    showDrive(ui->Directory_rest, m_restoreDirs, folder);
    listArchives();
}

void TForm_backRest::listArchives()
{
    ui->Files_rest->clear();
    const QString folder = restoreFolder();
    if (folder.isEmpty())
        return;
    m_restoreChoice.choose(folder);
    const auto entries = QDir(folder).entryInfoList({QStringLiteral("BackupBingo*.zip")}, QDir::Files,
                                                    QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : entries)
        ui->Files_rest->addItem(f.fileName());
}

void TForm_backRest::BitBtn3Click()
{
    if (ui->files->count() == 0) {
        m::showMessage(
            QStringLiteral("Não existe arquivos na lista para ser copiados, caso queira fazer outra cópia "
                           "saia do processo de cópia e retorne novamente."),
            this);
        return;
    }
    // A backup (or a restore) ends by giving the current card table its working name back:
    // each backup puts the tables at rest again and lists the folder as it then is.
    putTablesAtRest();
    ui->files->clear();
    ui->files->addItems(backupFiles(eventFolder()));
    QStringList names;
    for (int i = 0; i < ui->files->count(); ++i)
        names << ui->files->item(i)->text();
    BackupOutcome outcome;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ui->BitBtn3->setEnabled(false);
        const auto back = qScopeGuard([this] {
            QApplication::restoreOverrideCursor();
            ui->BitBtn3->setEnabled(true);
            // Whatever happened, the current model's table and the event come back.
            ReativaTabelaAtual();
            reconnectEvent();
        });
        outcome =
            writeBackup(eventFolder(), names, dm->programFolder(),
                        m_destinationChoice.place(destinationFolder()), [this](int done, const QString&) {
                            ui->files->setCurrentRow(done - 1);
                            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                        });
    }
    for (const QString& path : std::as_const(outcome.failedFiles))
        m::showMessage(QStringLiteral("FALHA! O arquivo") + QDir::toNativeSeparators(path) +
                           QStringLiteral(", Não pode ser copiado corretamente, se persistir, tente copiá-lo "
                                          "manualmente ou contate o fornecedor do Software."),
                       this);
    if (!outcome.ok()) {
        m::error(
            QStringLiteral("O backup NÃO foi feito: %1 arquivo(s) não puderam ser copiados. Feche outros "
                           "programas que estejam usando os dados do bingo e tente novamente. O backup "
                           "anterior foi mantido.")
                .arg(outcome.failedFiles.size()),
            m::kValtremonia, this);
        return;
    }
    // Where the backup is, always; with the drive's missing word, one warning that says both.
    const QString done = QStringLiteral("Backup Concluído com Sucesso!\n\nO arquivo do backup está em:\n") +
                         QDir::toNativeSeparators(outcome.copy);
    if (!outcome.unconfirmed.isEmpty())
        m::warning(done + QStringLiteral("\n\n") + outcome.unconfirmed, m::kValtremonia, this);
    else
        m::showMessage(done, this);
    atrest::markWorkingFiles(eventFolder());
}

void TForm_backRest::BitBtn5Click()
{
    // What would be restored is known before the irreversible question is asked: with no
    // archive in the folder, or none chosen in the list, there is nothing to ask about. The
    // archive restored is the one the list shows selected; a row that only holds the
    // keyboard's focus is no choice.
    if (ui->Files_rest->count() == 0) {
        m::showMessage(QStringLiteral("Não há arquivo backup a ser restaurado, na local informado."), this);
        return;
    }
    const QList<QListWidgetItem*> selected = ui->Files_rest->selectedItems();
    if (selected.isEmpty()) {
        m::showMessage(QStringLiteral("Nenhum arquivo de backup foi escolhido na lista: clique no arquivo a "
                                      "ser restaurado."),
                       this);
        return;
    }
    const QString archive = QDir(restoreFolder()).filePath(selected.first()->text());
    // The archive's drive pulled out since it was listed: nothing to ask about, nothing to
    // read; the user is told which drive to put back.
    if (const QString gone = unreadableArchiveText(archive, 0); !gone.isEmpty()) {
        m::error(gone, m::kValtremonia, this);
        return;
    }
    if (!m::question(QStringLiteral(
                         "Deseja fazer restauração da base de dados atual pela do Backup? Lembre-se que "
                         "esta operação não pode se desfeita, todos os dados atuais serão substituido pelos "
                         "do Bakcup. Mesmo assim, deseja restaurar?"),
                     QStringLiteral("Restauração de dados"), this)) {
        m::showMessage(QStringLiteral("Restauração cancelada. Preferencialmente, feche o programa e reabra!"),
                       this);
        return;
    }
    dm->Database1->disconnect();
    // Once the session's end is asked, the closing of the windows (this one's included) has
    // the last word on the tables: they stay disconnected and at rest.
    const auto reconnect = qScopeGuard([this] {
        if (!platform::terminationRequested())
            reconnectEvent();
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        StagedRestore staged(archive, eventFolder());
        if (staged.entries().isEmpty()) {
            cursor.dismiss();
            QApplication::restoreOverrideCursor();
            m::showMessage(QStringLiteral("Não há arquivos no zip no meio informado!"), this);
            return;
        }
        // The default event's folder is the program folder, whose own tables (the list of
        // events among them) are in the archive too.
        const bool programFolderToo = QFileInfo(eventFolder()) == QFileInfo(dm->programFolder());
        dm->Database1->disconnect();
        if (programFolderToo)
            dm->Database2->disconnect();
        const auto programBack = qScopeGuard([programFolderToo] {
            if (programFolderToo) {
                dm->Database2->setFolder(dm->programFolder());
                platform::guarded([] { dm->TAB_GER->open(); });
            }
        });
        // The banks put back are the backup's, not the ones validated since: they take new
        // marks before the first move, so that however the restore ends (or is completed at
        // the next start) no validation made for the replaced banks is taken for theirs.
        generation::bankmark::renewBanksAmong(eventFolder(), staged.entries(),
                                              QStringLiteral("Nada foi restaurado."));
        staged.commit();
        // The banks are the backup's now: a recreation left unfinished before is no more.
        generation::recreation::forgetUnfinishedRecreations(eventFolder());
    } catch (const DamagedArchive&) {
        cursor.dismiss();
        QApplication::restoreOverrideCursor();
        // What looks damaged on a drive pulled out during the read is the drive gone.
        if (const QString gone = unreadableArchiveText(archive, 0); !gone.isEmpty())
            m::error(gone, m::kValtremonia, this);
        else
            m::showMessage(QStringLiteral("Problemas no arquivo compactado!"), this);
        return;
    } catch (const UnreadableArchive& e) {
        cursor.dismiss();
        QApplication::restoreOverrideCursor();
        m::error(unreadableArchiveText(archive, e.error()), m::kValtremonia, this);
        return;
    } catch (const std::exception& e) {
        cursor.dismiss();
        QApplication::restoreOverrideCursor();
        const auto* user = dynamic_cast<const common::UserError*>(&e);
        m::showMessage(QStringLiteral("Detalhe da Falha\n\n") +
                           (user ? user->text() : QString::fromLocal8Bit(e.what())),
                       this);
        return;
    }
    cursor.dismiss();
    QApplication::restoreOverrideCursor();
    m::showMessage(
        QStringLiteral("Arquivos do Backup foram extraídos com sucesso. Se possível, encerre e abra o "
                       "programa Novamente!"),
        this);
}

QString TForm_backRest::unreadableArchiveText(const QString& archive, int error)
{
    const QString what = QStringLiteral("Não foi possível ler o arquivo de backup %1: ")
                             .arg(QDir::toNativeSeparators(archive));
    const QString nothing = QStringLiteral(
        ". Nada foi restaurado: os dados do evento continuam como estavam, e o arquivo de backup pode estar "
        "inteiro.");
    const QString gone = platform::goneDriveReason(m_restoreChoice.place(restoreFolder()));
    if (!gone.isEmpty())
        return what + gone + nothing +
               QStringLiteral(" Conecte a unidade novamente, escolha de novo a pasta do backup e clique em "
                              "\"Restaurar Cópia\" outra vez.");
    if (error == 0)
        return {};
    return what + platform::readRefusalText(error) + nothing +
           QStringLiteral(" Verifique a unidade (disco ou pen drive) e tente novamente.");
}

void TForm_backRest::ReativaTabelaAtual()
{
    if (!Form1 || Form1->TabelaCartelas.isEmpty())
        return;
    const auto report = atrest::restoreWorkingName(eventFolder(), Form1->TabelaCartelas);
    Q_UNUSED(report);
}

// The restored event record may name another card model: it is activated again, which
// also gives that model's table its working name.
void TForm_backRest::reconnectEvent()
{
    platform::guarded(
        [] {
            if (!dm->Database1->isConnected())
                dm->connectEventDatabase();
            if (!Form1)
                return;
            Form1->tabIdent->close();
            Form1->tabIdent->open();
            Form1->TForm1_AtivarModeloBingo();
            if (const common::CardModel* model = common::CardModel::find(Form1->ModeloAtual)) {
                if (dm->Database1->exists(model->cardTableFile())) {
                    Form1->tabcart->open();
                    Form1->TotalCartelas =
                        Form1->readScrambledCount(model->perModelField(QStringLiteral("Total_cart")));
                }
            }
        },
        this);
}

void TForm_backRest::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        platform::guarded([this] { ReativaTabelaAtual(); }, this);
        reconnectEvent();
    }
    QDialog::done(result);
}

} // namespace shell::events
