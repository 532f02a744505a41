#pragma once

#include "exchangefiles/exchangefiles.h"
#include "exchangefiles/validrecordmodel.h"
#include "platform/userplaces.h"
#include "sales/exchange/validatortransfer.h"
#include "ui_unt_importar.h"

#include <QDialog>
#include <functional>

namespace sales::exchange {

// The exchange with the standalone validator, on two tabs: the import of a record file
// that the validator exported (its cards registered as validated, optionally as one new
// batch) and the transfer of the validator's folder to a removable drive or any folder.
class TForm_importar : public QDialog, public Ui::TForm_importar
{
    Q_OBJECT
public:
    // What the validation window that opens this one tells it.
    struct Context
    {
        bool batchControlOn = false;          // the validation window's batch panel is shown
        std::function<void()> batchesChanged; // refreshes that panel's batch list
    };

    explicit TForm_importar(Context context, QWidget* parent = nullptr);
    ~TForm_importar() override;

    void FormShow();
    // "Obter Arquivo de Cartelas": the open dialog, then the chosen file.
    void BitBtn3Click();
    // The steps after the dialog (tests call it with their file).
    void chooseFile(const QString& path);
    // Forgets the file chosen: nothing of it is left to import.
    void forgetFile();
    void BitBtn1Click(); // "Iniciar Importação"
    void BitBtn2Click(); // "Gravar/Concluir"
    void BitBtn5Click(); // "Não Usar"
    void Image5Click();
    void BitBtn4Click(); // "Regras de uso"
    void Image8Click();
    void Button2Click(); // "Transferir"
    void BTN_ProcurarClick();

    // The chosen transfer folder.
    QString chosenFolder() const;
    void setChosenFolder(const QString& folder);

    QString NomeLoteImportacao;
    bool LoteDecidido = false;
    const QString& filePath() const { return m_path; }

    // Tests answer the open and folder dialogs through these; empty shows the dialogs.
    using Chooser = std::function<QString()>;
    static void setFileChooser(Chooser chooser);
    static void setFolderChooser(Chooser chooser);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void runImport();
    void showDestination();
    // The places the list offers now, as the user reads them.
    QStringList offeredPlaces();
    int recordCount() const;

    Context m_context;
    QString m_path;
    ::exchangefiles::ValidRecordFile m_file;
    ::exchangefiles::ValidRecordModel m_model;
    bool m_shown = false;
    bool m_running = false;
    platform::PlaceChoice m_placeChoice; // the chosen folder's drive, found as it was chosen
};

// Opens the window from the validation window (which may be another widget in tests: then
// batch control is off).
void openImportWindow(QWidget* validationWindow);

} // namespace sales::exchange
