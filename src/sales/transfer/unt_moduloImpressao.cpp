#include "sales/transfer/unt_moduloImpressao.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "platform/messages.h"
#include "platform/placelist.h"
#include "platform/textprompt.h"
#include "platform/userplaces.h"
#include "sales/transfer/printtransfer.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileSystemModel>
#include <QScopeGuard>

namespace sales {

TForm_ModuloImpressao::TForm_ModuloImpressao(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // The title is longer than the window is wide: the window takes the width a window
    // manager needs to draw the whole title, its contents in the middle.
    const int extra = platform::widthForTitle(*this, windowTitle()) - width();
    if (extra > 0) {
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->move(child->x() + extra / 2, child->y());
        resize(width() + extra, height());
    }
    setFixedSize(size());
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // A folder that leaves the file system (a pen drive pulled out) leaves the tree, whose
    // highlighted row then moves to a neighbouring folder: no choice of the user's. The chosen
    // folder stays chosen (a transfer into it says it is not there), and is highlighted again
    // once it is back. Connected before the tree's own selection follows the removal.
    connect(m_folders, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_foldersLeaving = true; });
    connect(m_folders, &QAbstractItemModel::rowsRemoved, this, [this] { m_foldersLeaving = false; });
    connect(m_folders, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                for (int row = first; row <= last; ++row) {
                    const QModelIndex back = m_folders->index(row, 0, parent);
                    if (!m_chosen.isEmpty() && m_folders->filePath(back) == m_chosen &&
                        DirectoryListBox1->currentIndex() != back) {
                        // Shown again, not chosen again: the drive it was chosen on is kept.
                        m_folderBack = true;
                        DirectoryListBox1->setCurrentIndex(back);
                        m_folderBack = false;
                    }
                }
            });
    DirectoryListBox1->setModel(m_folders);
    for (int c = 1; c < m_folders->columnCount(); ++c)
        DirectoryListBox1->hideColumn(c);
    // What the list offers follows the drives plugged in and pulled out while the window is open.
    DriveComboBox1->addItems(m_placeChoice.offer(true));
    connect(new platform::MountWatch(this), &platform::MountWatch::changed, this, [this] { followMounts(); });
    connect(DriveComboBox1, &QComboBox::activated, this,
            [this](int) { setChosenFolder(DriveComboBox1->currentText()); });
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!m_foldersLeaving && !m_folderBack) {
                    m_chosen = current.isValid() ? m_folders->filePath(current) : m_place;
                    chooseShownFolder();
                }
                showChosenFolder();
            });
    // A click on the folder already chosen, or Enter on it, chooses it again.
    connect(DirectoryListBox1, &QAbstractItemView::clicked, this, [this] { chooseShownFolder(); });
    connect(DirectoryListBox1, &QAbstractItemView::activated, this, [this] { chooseShownFolder(); });
    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BitBtn1Click(); }, this); });
    setChosenFolder(DriveComboBox1->itemText(0));
}

TForm_ModuloImpressao::~TForm_ModuloImpressao() = default;

QString TForm_ModuloImpressao::chosenFolder() const
{
    return m_chosen;
}

void TForm_ModuloImpressao::setChosenFolder(const QString& folder)
{
    // The tree shows the folders of the place that holds `folder` (one of the places
    // offered, or the folder itself), never the whole file system around it: the place is
    // its root, and a folder chosen in the tree lies on that place.
    const QString chosen = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    QString place;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const QString offered = QDir::cleanPath(DriveComboBox1->itemText(i));
        const bool holds =
            chosen == offered ||
            chosen.startsWith(offered.endsWith(QLatin1Char('/')) ? offered : offered + QLatin1Char('/'));
        if (holds && offered.size() > place.size()) {
            place = offered;
            DriveComboBox1->setCurrentIndex(i);
        }
    }
    if (place.isEmpty())
        place = chosen;
    m_place = place;
    m_placeChoice.offered({place});
    m_folders->setRootPath(place);
    DirectoryListBox1->setRootIndex(m_folders->index(place));
    if (chosen == place) {
        DirectoryListBox1->setCurrentIndex(QModelIndex());
        m_chosen = place;
    } else {
        const QModelIndex index = m_folders->index(chosen);
        DirectoryListBox1->setCurrentIndex(index);
        DirectoryListBox1->scrollTo(index);
        m_chosen = index.isValid() ? m_folders->filePath(index) : QString();
    }
    chooseShownFolder();
    showChosenFolder();
}

void TForm_ModuloImpressao::chooseShownFolder()
{
    // The drive of a folder is known as it is chosen, from the mounts of that moment and the
    // folder's real location (a link into a drive is a folder of the drive): a transfer onto a
    // drive pulled out later is refused instead of written where it was mounted.
    m_placeChoice.choose(chosenFolder());
}

void TForm_ModuloImpressao::followMounts()
{
    platform::showPlaces(DriveComboBox1, m_placeChoice.offer(true));
}

void TForm_ModuloImpressao::showChosenFolder()
{
    const QString folder = chosenFolder();
    LBL_Destino->setText(folder.isEmpty() ? QString()
                                          : QStringLiteral("Será gravada em:\n%1")
                                                .arg(QDir::toNativeSeparators(
                                                    QDir(folder).filePath(PrintTransfer::kFolderName))));
}

void TForm_ModuloImpressao::BitBtn1Click()
{
    const auto* model = common::CardModel::find(shell::Form1 ? shell::Form1->ModeloAtual : 0);
    PrintTransfer transfer(
        {shell::dm->programFolder(), shell::dm->eventFolder(), model, shell::dm->Database1});
    const QList<QWidget*> controls = {BitBtn1, DriveComboBox1, DirectoryListBox1};
    for (QWidget* w : controls)
        w->setEnabled(false);
    m_running = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PrintTransfer::Outcome outcome;
    {
        const auto restore = qScopeGuard([&] {
            for (QWidget* w : controls)
                w->setEnabled(true);
            m_running = false;
            QApplication::restoreOverrideCursor();
        });
        outcome = transfer.run(m_placeChoice.place(chosenFolder()), [this](int value, int maximum) {
            Gauge1->setMaximum(maximum);
            Gauge1->setValue(value);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    }
    platform::messages::show(outcome.notice, this);
}

void TForm_ModuloImpressao::reject()
{
    // The window stays while a transfer runs.
    if (!m_running)
        QDialog::reject();
}

void openTransferWindow(QWidget* parent)
{
    TForm_ModuloImpressao window(parent);
    window.exec();
}

} // namespace sales
