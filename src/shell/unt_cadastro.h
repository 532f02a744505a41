#pragma once

#include "ui_unt_cadastro.h"

#include <QDialog>
#include <QVariantMap>

namespace shell {

// The model chosen in the registration window (20, 25, 24, 15 or 10; 0 when the event's
// model is not known). Each opening of the window sets it from the event record.
extern quint8 ModeloEscolhido;

// The registration window: edits the event record identifica.DB through the main window's
// tabIdent (texts of the card's header and footer, date, time, price, series, prizes and
// card model). Edits are held by the window until "GRAVAR DADOS" posts them; the model
// chosen becomes the main window's model only when it is saved. Its components come from
// unt_cadastro.ui; only the fifteen prize rows are made here, from the prize fields.
class TForm_cadastro : public QDialog, public Ui::TForm_cadastro
{
    Q_OBJECT
public:
    explicit TForm_cadastro(QWidget* parent = nullptr);
    ~TForm_cadastro() override;

    // Prize rows of the prize panel.
    QList<QLabel*> LBL_;     // LBL_1 .. LBL_15
    QList<QFrame*> Shp;      // Shp1 .. Shp15
    QList<QLineEdit*> campo; // campo1 .. campo15, bound to pri .. Quinze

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
    void addPrizeRows();
    void connectHandlers();
    // An edit bound to a field of the record: typing and pasting change the pending value.
    void bindTextEdit(QLineEdit* edit);
    void textEdited(QLineEdit* edit, const QString& text);
    void loadFromRecord();
    void discardPending();
    void setField(const QString& field, const QVariant& value);
    QVariant fieldValue(const QString& field) const;
    QString prizeCountText(int model) const;
    void moveSelection(int model);
    // Refuses, in the print module, a model whose card table its folder does not hold.
    void requireCardBank(int model) const;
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
