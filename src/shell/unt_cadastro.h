#pragma once

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

class Hotspot;

// The model chosen in the registration window (20, 25, 24, 15 or 10; 0 when the event's
// model is not known). Each opening of the window sets it from the event record.
extern quint8 ModeloEscolhido;

// The registration window: edits the event record identifica.DB through the main window's
// tabIdent (texts of the card's header and footer, date, time, price, series, prizes and
// card model). Edits are held by the window until "GRAVAR DADOS" posts them; the model
// chosen becomes the main window's model only when it is saved.
class TForm_cadastro : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_cadastro(QWidget* parent = nullptr);
    ~TForm_cadastro() override;

    // Header, footer and event data (data-aware on tabIdent).
    QLineEdit* DBEdit1 = nullptr;            // TITULO
    QLineEdit* DBEdit2 = nullptr;            // PROMOVIDO
    QLineEdit* DBEdit3 = nullptr;            // Local
    QLineEdit* DBEDIT4 = nullptr;            // ORGANIZAÇÃO
    QLineEdit* DBEdit5 = nullptr;            // RODAPÉ
    QLineEdit* DBDateEdit1 = nullptr;        // REALIZAR, "dd/mm/yy"
    QLineEdit* DBEdit6 = nullptr;            // HORARIO, "hh:mm"
    QDoubleSpinBox* RxDBCalcEdit1 = nullptr; // Valor
    QLineEdit* DBEdit7 = nullptr;            // Serie

    QPushButton* BitBtn1 = nullptr; // "Premiações"
    QLabel* LBL_TOTAL_PREMIOS = nullptr;
    Hotspot* img_modelo15 = nullptr;
    Hotspot* img_modelo20 = nullptr;
    Hotspot* img_modelo24 = nullptr;
    Hotspot* img_modelo25 = nullptr;
    Hotspot* img_modelo10 = nullptr;
    QFrame* Shp_selecionado = nullptr;
    Hotspot* Img_modelo = nullptr;
    Hotspot* img_sobre_75_25 = nullptr;
    Hotspot* Image4 = nullptr;
    QPushButton* BTN_GRAVARDADOS = nullptr;

    // Prize panel.
    QFrame* Panel_premios = nullptr;
    QComboBox* CMB_TOTALPREMIO = nullptr;
    QList<QLabel*> LBL_;                      // LBL_1 .. LBL_15
    QList<QFrame*> Shp;                       // Shp1 .. Shp15
    QList<QLineEdit*> campo;                  // campo1 .. campo15
    QPushButton* btn_salvarpremios = nullptr; // "CONFIRMAR"
    QPushButton* BitBtn2 = nullptr;           // "Dicas"
    QPushButton* BitBtn3 = nullptr;           // "FECHAR"

    // Tips panel.
    QFrame* Panel_dica = nullptr;
    Hotspot* Image8 = nullptr;

    // The record's edit state: entered by any change, left by a post or a cancel.
    bool isEditing() const { return m_editing; }
    void Edit();
    void Post();
    void Cancel();

    // Handlers.
    void FormShow();
    void img_modeloClick(int model);
    void BTN_GRAVARDADOSClick();
    void BitBtn1Click();
    void CMB_TOTALPREMIOChange();
    void btn_salvarpremiosClick();
    void BitBtn3Click();
    void BitBtn2Click();
    void Image8Click();
    void img_sobre_75_25Click();
    void Image4Click();
    void Img_modeloClick();
    // Whether the window may close: asks when edits are pending.
    bool FormCloseQuery();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildPrizePanel();
    void buildTipsPanel();
    QLineEdit* addTextEdit(QWidget* parent, const QString& name, const QString& field, int width,
                           const QRect& geometry);
    void loadFromRecord();
    void setField(const QString& field, const QVariant& value);
    QVariant fieldValue(const QString& field) const;
    QString prizeCountText(int model) const;
    void moveSelection(int model);
    void showPrizeRows(int count);
    Hotspot* modelImage(int model) const;
    // Assigns the typed date and time to their fields; false when the date does not convert.
    bool applyDateText();
    void applyTimeText();
    void gravar();
    // Runs a handler as the event loop would: an error is shown and the handler stops.
    void run(void (TForm_cadastro::*handler)());

    QVariantMap m_row;     // the record as stored
    QVariantMap m_pending; // the fields changed since the last post
    bool m_editing = false;
    bool m_loading = false;
    bool m_shown = false;
    bool m_dateEdited = false;
    bool m_timeEdited = false;
    bool m_closing = false;
};

} // namespace shell
