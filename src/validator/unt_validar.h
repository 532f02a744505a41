#pragma once

#include "exchangefiles/validrecordmodel.h"
#include "platform/messages.h"
#include "platform/userplaces.h"
#include "ui_unt_validar.h"
#include "validator/batchcontrol.h"
#include "validator/cardentry.h"
#include "validator/sellerfile.h"
#include "validator/validation.h"
#include "validator/validstore.h"

#include <QTimer>
#include <QWidget>

namespace platform {
class Tone;
}

namespace validator {

// The validator's one window: card entry with the chance type and the optional sale
// fields, the list of validated cards, batch control and the export to a drive. The work
// itself is done by the store, the batch control and the validation rules.
class TForm_validar : public QWidget, public Ui::TForm_validar
{
    Q_OBJECT
public:
    explicit TForm_validar(QWidget* parent = nullptr);
    ~TForm_validar() override;

    // Start-up: store, sellers, prepared-card count, settings and batch state.
    void FormShow();

    void ED_CARTELAChange();
    bool ED_CARTELAExit();
    void ED_CARTELAEnter(); // Enter or Tab in the card field
    void Button7Click();
    void Ativa_campos_extra(bool on);
    void ed_CodVendEnter(); // Enter or Tab in the seller code field
    void ed_CodVendExit();
    void chk_fixarVendMouseUp();
    void F4();
    void F5();
    void F7();
    void F9();
    void Timer2Timer();
    void Label115Click();
    void RetirarCartelas(const QString& number);

    void Btn_verClick();
    void TabSheet2Show();
    void Image4Click();
    void Button6Click();
    void AbrirConfigBase();
    // Start-up: validations kept that do not go on under the transfer in force (another
    // event's card bank, no bank known, other settings) are told, and no card is validated
    // until they are erased; an empty folder notes the settings and the bank its validations
    // begin under.
    void checkTransferOfValidations();
    void Check_LoteMouseUp();
    void MostrarPainel_lotes();
    void RxCalc_LIMITEEnter();
    void RxCalc_LIMITEExit();
    void BTN_RecomecarClick();
    void img_exportarClick();
    // "...": any folder the operator chooses joins the list and is chosen.
    void BTN_PastaExportaClick();
    void Button2Click();
    void Button4Click();
    void Btn_ReExportarClick();

    // State the tests and the program read.
    bool CartelaPronta = false;
    bool TemTabelaVendedores = false;
    QString CidadePadrao;
    QString DDDValidacao;
    const BatchControl& batch() const { return m_batch; }
    const SellerQuota& quota() const { return m_quota; }
    const ValidStore& store() const { return m_store; }
    int preparedCount() const { return m_validation.preparedCount; }
    bool reexportMode() const { return m_reexport; }
    // Set when zeroing ended the program.
    bool zeroed() const { return m_zeroed; }

    QString folderFile(const QString& name) const;
    // The card bank mark the validations being exported were made for (the store's, or the
    // previous store's on re-export); empty when not noted.
    QString exportedBank() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool prompt(const platform::messages::Message& m);
    void showBatch();
    void saveSettings();
    void clearSellerField(bool disable);
    void beep();
    template <typename Fn> void run(Fn&& fn);

    ValidStore m_store;
    BatchControl m_batch;
    SellerQuota m_quota;
    SellerFile m_sellers;
    Validation m_validation{m_store, m_batch, m_quota};
    CardEntry m_entry;
    QString m_checkedText; // the card text last checked when the field was left, until typed anew
    exchangefiles::ValidRecordModel m_model;
    exchangefiles::ValidRecordModel m_modelAnt;
    QTimer Timer2;
    int m_ticks = 0;
    bool m_shown = false;
    bool m_reexport = false;
    platform::PlaceChoice m_exportChoice; // the export folder's drive, found as it was chosen
    bool m_zeroed = false;
    bool m_inExit = false;
    // Whether the window told already that the drive did not confirm its settings file.
    bool m_settingsUnconfirmedTold = false;
    platform::Tone* m_tone = nullptr;
};

} // namespace validator
