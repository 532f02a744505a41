#pragma once

#include "platform/userplaces.h"
#include "ui_unt_moduloImpressao.h"

#include <QDialog>

class QFileSystemModel;

namespace sales {

// "Transferir Dados Para Módulo Compacto de Impressão": the user picks a place (a drive,
// then a folder on it) and the transfer writes the Valtremonia_Print folder there.
class TForm_ModuloImpressao : public QDialog, public Ui::TForm_ModuloImpressao
{
    Q_OBJECT
public:
    explicit TForm_ModuloImpressao(QWidget* parent = nullptr);
    ~TForm_ModuloImpressao() override;

    // Runs the transfer into the chosen folder.
    void BitBtn1Click();

    // The folder under which the transfer folder is made: the folder chosen in the tree, or
    // the place chosen above it.
    QString chosenFolder() const;
    void setChosenFolder(const QString& folder);

protected:
    void reject() override;

private:
    // The folder shown is chosen by the user (a click, the keys, a place picked in the list, the
    // same one again): its drive is looked at again.
    void chooseShownFolder();
    void showChosenFolder();
    // The places offered, as the volumes are mounted now.
    void followMounts();
    QFileSystemModel* m_folders = nullptr;
    QString m_place; // the place the tree shows; the chosen folder when none is chosen in it
    platform::PlaceChoice m_placeChoice; // the chosen folder's drive, found as it was chosen
    // The folder the user chose (or setChosenFolder gave), kept while it is gone from the tree.
    QString m_chosen;
    bool m_foldersLeaving = false; // the tree is removing folders the file system no longer has
    bool m_folderBack = false;     // the tree shows again the chosen folder, back in the file system
    bool m_running = false;
};

// Creates the transfer window, shows it modally and frees it (the designer's and the
// generation window's F5, the raffle window's F5).
void openTransferWindow(QWidget* parent);

} // namespace sales
