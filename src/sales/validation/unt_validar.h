#pragma once

#include "generation/randomsource.h"
#include "report/report.h"
#include "sales/validation/batches.h"
#include "sales/validation/salewriter.h"
#include "sales/validation/soldlist.h"
#include "ui_unt_validar.h"

#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <functional>
#include <optional>

namespace platform {
class Tone;
}

namespace sales::validation {

class SoldCardsModel;

// The validation window: registers the sold cards of the active event (a card or a range,
// quick or with the buyer's data), takes sales back, shows a card's sale, groups the stubs
// in batches and lists, filters and prints the sold cards.
class TForm_validar : public QDialog, public Ui::TForm_validar
{
    Q_OBJECT
public:
    explicit TForm_validar(QWidget* parent = nullptr);
    ~TForm_validar() override;

    // Windows that other parts of the system provide; each does nothing until set.
    static void setImportWindowOpener(std::function<void(QWidget*)> opener);

    // The opening steps (also run by showEvent).
    void FormShow();

    // Card entry and Validate.
    void ED_CARTELAExit();
    void Button7Click();
    QString GerarAutDigital();
    // F7, F8, F4, F5 (the window sees keys first).
    void F7();
    void F8();
    void F4();
    void F5();
    void Ativa_campos_extra(bool on);
    void chk_fixarVendMouseUp();
    bool ed_CodVendExit();
    void ed_cidadeF9();
    void ed_cidadeF10();
    void Button3Click();
    void Chk_ultimoDDDMouseUp();
    void ed_telefoneEnter(Qt::FocusReason reason);
    void ed_telefoneClick();
    void ED_NumST_CartEnter();
    void Timer2Timer();
    void Image2Click();
    void Chk_somClick();
    void CheckBox2Click();
    void Button9Click();
    void BTN_GerarHTMLClick();
    void Label115Click();

    // Orders pasted from the messaging service and their replacement suggestions.
    void Image15Click();
    void Image13Click();
    void BTN_ColarClick();
    void Label12Click();
    void Image16Click();
    void BTN_ValidarDadosWClick();
    void MostrarDisp_zap();
    void DBGrid_SugestaoDblClick(int row);
    void Btn_ConcluirSugClick();
    void IMG_FECHA_SUGClick();
    // Card images for the messaging service.
    void img_whatsClick();
    void Essacartela1Click();
    void Agruparmaisdeuma1Click();
    void Image14Click();
    void Img_FechaAgrupaClick();

    // The sold-card list.
    void Btn_verClick();
    void Image4Click();
    void Button2Click();
    void cmb_PesqValidadaCloseUp();
    void BitBtn1Click();
    void img_imprmirValidadasClick();
    void btn_pararRelatorioClick();
    void ExcluirValidao1Click();
    void VernmerosdessaCartela1Click();

    // The batch panel.
    // Refills the batch list (also after an import of the validator's records).
    void fillBatchGrid();
    void btn_agrupaLoteClick();
    void Image6Click();
    void Button8Click();
    void btn_novoLoteClick();
    void BitBtn2Click();
    void Image12Click();
    void AlterarDadosdoLote1Click();
    void Button4Click();
    void Button6Click();
    void RetirarStatusdeAberto1Click();
    void ZerarValidadas1Click();
    void ExcluirLote1Click();
    void ZerarTodososLotesdoEvento1Click();
    void VerCartelasdesseLote1Click();
    void Image11Click();
    void BitBtn4Click();
    void Label19Click();
    void Image8Click();
    void BitBtn3Click();
    void Timer1Timer();

    // The window's state flags, public so that tests read them.
    bool CartelaPronta = false;
    bool ModoInvalidar = false;
    bool AvisoLoteFeito = false;
    bool chanceLocked() const { return !CMB_TIPO->isEnabled(); }
    SellerQuota cota() const { return m_quota; }
    // The temporary area code, kept while the program runs.
    static QString DDDValidacao;

    QTimer Timer1; // batch notice, 250 ms
    QTimer Timer2; // success blink, 400 ms
    int ContadorPisca = 0;
    QMenu* Pop_lotes = nullptr;
    QMenu* Pop_Validadas = nullptr;
    SoldCardsModel* soldModel() const { return m_sold; }
    // The batch under the batch grid's cursor (0 for none).
    int currentBatchId() const;
    void selectBatchRow(int row);
    // The rows of the batch card list.
    const QList<QSqlRecord>& batchCards() const { return m_batchCards; }

    // The grouped cards to send as images ("12;15;"), empty without a group.
    QString ListaAgrupadaZap;
    // The suggestion list's cards and the chosen one (none: -1); the choice is set while
    // "Concluir" has its Tag at 1.
    const QList<qint64>& suggestions() const { return m_suggestions; }
    int chosenSuggestion() const { return m_chosen; }
    int choiceTag() const;

    // Card images are handed to the generation window, which opens the designer on the saved
    // choices to render them; tests install a sender of their own (empty restores it). The
    // messaging flag of the main window is on for the length of the hand-over.
    using CardImageSender = std::function<void(QWidget* parent, const QString& list)>;
    static void setCardImageSender(CardImageSender sender);

    // Tests answer the window's input boxes through this; empty shows the boxes.
    using InputSink = std::function<std::optional<QString>(const QString& caption, const QString& prompt,
                                                           const QString& value)>;
    static void setInputSink(InputSink sink);
    // Tests hear the beeps through this.
    static void setBeepRecorder(std::function<void(int hertz, int ms)> recorder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    data::Database& db() const;
    QString cardFile() const;
    Batches batches() const;
    bool extraFields() const { return RadioButton1->isChecked(); }
    std::optional<QString> ask(const QString& caption, const QString& prompt, const QString& value);
    void beep();
    // Enter or Tab in the card field (or the scanner's six digits): the quick mode reads the
    // entry and validates; the extra-fields mode reads it and moves on to the date.
    void ED_CARTELAEnter();
    void runEntryAndValidate();
    // The focus back in the card field with its whole text selected.
    void selectWholeEntry();
    void finishValidate();
    void openSoldList(const SoldFilter& filter);
    QDate periodDate(platform::DateBox* box, const QString& side);
    void fillTotals();
    void showBatchNotice(const BatchSlot& slot, qint64 card);
    void setSellerFieldOn(bool on);
    void focusNextExtraField(QWidget* from);
    void showFilterInputs();
    void setUpOrderPanel();
    void sendCardImages(const QString& list);
    void offerReplacements(qint64 soldCard);
    void setChoice(int row);
    void paintSuggestions();
    void showSuggestionNumbers(int row);
    void endGroup();
    // Lays the report out and previews it; a long one shows its gauge and PARAR while it is
    // laid out and while the preview draws its pages, with the rest of the window locked.
    // PARAR stops it before the preview shows.
    void previewWithGauge(report::Report& r, const report::DataSet& records);

    std::optional<Selection> m_selection;
    QString m_parsedText; // the card field's text the last entry read
    SellerQuota m_quota;
    bool m_sellerFieldOn = true;
    bool m_opened = false;
    generation::SecureRandom m_random;
    platform::Tone* m_tone = nullptr;
    SoldCardsModel* m_sold = nullptr;
    Criterion m_lastCriterion = Criterion::None;
    // The filter of the rows the sold-card list shows: the one "Filtrar" last applied (none
    // since "Ver Validadas"), which a refresh of the list and its print keep.
    SoldFilter m_soldFilter;
    QList<Batch> m_batchRows;
    QList<QSqlRecord> m_batchCards;
    bool m_creating = false;
    int m_editingBatch = 0;
    QList<qint64> m_suggestions;
    int m_chosen = -1;
    int m_orderCardLine = -1; // where the sold card's line stood in the pasted order
    bool m_reportRunning = false;
    bool m_stopReport = false;
};

} // namespace sales::validation
