#pragma once

#include "platform/userplaces.h"
#include "ui_unt_backrest.h"

#include <QDialog>
#include <memory>

class QFileSystemModel;

namespace shell::events {

// "Backup e Restauração de Dados": saves the tables of the current event's folder into
// BackupBingo6.zip in a chosen folder, or restores such an archive into the event folder.
// While the window is open the event database is disconnected and the five card tables of
// the event folder lie under their at-rest names; closing it gives the current model's
// table its working name again and reconnects the event.
class TForm_backRest : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_backRest(QWidget* parent = nullptr);
    ~TForm_backRest() override;

    void FormCreate();
    void FormShow();
    void RadioButton1Click();
    void RadioButton2Click();
    void BitBtn3Click();
    void BitBtn5Click();
    void ReativaTabelaAtual();

    // The folder the backup is copied to, and the folder whose archives the restore lists:
    // the folder selected in the tree, or else the drive (or folder) the tree lists, which
    // the drive lists choose.
    QString destinationFolder() const;
    void setDestinationFolder(const QString& folder);
    QString restoreFolder() const;
    void setRestoreFolder(const QString& folder);
    // Lists the archives of the restore folder.
    void listArchives();
    // Selects "Fazer Restauração" before the window is shown, as its click does.
    void chooseRestore();

    std::unique_ptr<Ui::TForm_backRest> ui;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // Connects the event database again and reopens the main window's tables.
    void reconnectEvent();
    void putTablesAtRest();
    QString eventFolder() const;
    // Why `archive` could not be read, with `error` the system's error number of the refused
    // open or read (0 where the archive library found it damaged): the restore folder's drive
    // gone, or the system's refusal; empty for a damaged archive on a drive still there.
    QString unreadableArchiveText(const QString& archive, int error);
    QFileSystemModel* m_destinationDirs = nullptr;
    QFileSystemModel* m_restoreDirs = nullptr;
    QString m_destinationDrive;
    QString m_restoreDrive;
    platform::PlaceChoice m_destinationChoice; // the destination's drive, found as it was chosen
    // The drive of the folder the archives are listed from, found as it was chosen: an archive
    // that cannot be read because that drive was pulled out is told as the drive gone.
    platform::PlaceChoice m_restoreChoice;
    // The folder the user selected in each tree, kept while it is gone from it (empty: none,
    // the drive itself).
    QString m_destinationChosen;
    QString m_restoreChosen;
    bool m_shown = false;
    bool m_closed = false;
};

} // namespace shell::events
