#pragma once

#include "raffles/modelregister.h"
#include "raffles/raffleblocks.h"
#include "raffles/repeatedlist.h"
#include "ui_unt_Rifa.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <functional>

namespace data {
class Database;
}

namespace raffles {

// The raffle window: the register of raffle models (name, formatted text, picture and its
// place, price, ticket type) with a sample strip, the print area for a block of the number
// bank or the repeated list, the repeated-list panel and, on F10, the bank panel. It works
// on the tables of the program folder (the default event). Its components are in
// unt_Rifa.ui.
class TForm_rifa : public QDialog, public Ui::TForm_rifa
{
    Q_OBJECT
public:
    TForm_rifa(data::Database& database, const QString& programFolder, QWidget* parent = nullptr);
    ~TForm_rifa() override;

    // F5 opens the print-module transfer through this opener once the program has one.
    using TransferWindowOpener = std::function<void(QWidget* parent)>;
    static void setTransferWindowOpener(TransferWindowOpener opener);

    // The path of the last list file loaded with entries, kept for the program's run.
    static QString ArquivoListaAtual;

    bool ListaRepetidosPreparada() const { return m_list.isPrepared(); }
    int TotalBilhetesBloco = 0;
    const RepeatedList& repeatedList() const { return m_list; }
    ModelRegister& registerOfModels() { return m_register; }
    // Background pictures drawn stretched (else at natural size); not stored.
    bool backgroundsStretched() const { return m_stretched; }

    void FormShow();
    void Tab_cadrifaAfterScroll();
    void AtivaBotao();
    bool Ativa_image(int mode);
    void Ativa_tipo();
    void MostrarCamposNum();
    void Total_bilhetes();

    void btn_novoClick();
    void btn_gravarClick();
    void btn_excClick();
    void btn_locClick();
    void Image2Click();
    void CMB_IMAGEMSelect();
    void DBEdit2Change();
    void DBC_TIPOChange();
    void Label12DblClick();
    void img_negrito_acendeClick();
    void img_sublinhado_amareloClick();
    void cmb_tamSelect();
    void cmb_fonteSelect();
    void ColorBox1Select();
    void useBackgroundsStretched(bool stretched);

    void ComboBox1Select();
    void ComboBox2Select();
    void RDB_1Click();
    void RDB_2Click();
    void BTN_PREPARARClick();
    bool prepara_repetidos();
    void BitBtn1Click();
    void Button6Click();

    void BTN_INCLURPEDRAClick();
    void ExcluirNmero1Click();
    void Button1Click();
    void Button4Click();
    void Button3Click();
    void Button5Click();
    void BitBtn2Click();
    void Image3Click();
    // Esc and the close button end here.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Dialogs, replaced by tests.
    virtual QString chooseImageFile();
    virtual QString chooseListToSave(const QString& folder, const QString& proposed);
    virtual QString chooseListToOpen(const QString& folder);
    virtual QString askText(const QString& title, const QString& prompt, bool* ok);

private:
    void run(void (TForm_rifa::*handler)());
    void beginEdit();
    void setFieldsFromModel();
    void showSampleText();
    void showPricePanel();
    void refreshList();
    void applyCharFormat(const QTextCharFormat& format);
    QString resolvedPicture(const QString& path) const;
    QString defaultPicture() const;
    QString listFolder() const;
    TicketType ticketType() const;
    Block chosenBlock() const;
    void setControlsEnabled(bool enabled);

    data::Database& m_db;
    QString m_programFolder;
    ModelRegister m_register;
    RepeatedList m_list;
    QImage m_basic;
    QImage m_narrow;
    QImage m_wide;
    bool m_stretched = true;
    bool m_loading = false;
    bool m_building = false;
    bool m_listSaved = true;               // the list is the one last written to or read from a file
    QHash<QWidget*, bool> m_enabledBefore; // the controls' states before a build
    static TransferWindowOpener s_transferOpener;
};

} // namespace raffles
