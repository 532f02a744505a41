#pragma once

#include "raffles/modelregister.h"
#include "raffles/ticketcodes.h"
#include "ui_unt_bilhete.h"

#include <QDialog>
#include <QImage>

namespace data {
class Database;
}

namespace raffles {

// The ticket window: the register of entry-ticket models (name, ticket and stub texts,
// picture and its mode, stub or not, where the QR code and barcode go) with a sample
// ticket, and the print of one ticket per card of a range of the current card table. Its
// components are in unt_bilhete.ui.
class TForm_bilhete : public QDialog, public Ui::TForm_bilhete
{
    Q_OBJECT
public:
    // `cardTable` and `preparedCards` are the main window's TabelaCartelas and
    // TotalCartelas.
    TForm_bilhete(data::Database& database, const QString& programFolder, const QString& cardTable,
                  const QString& preparedCards, QWidget* parent = nullptr);
    ~TForm_bilhete() override;

    // The rich-text box the style tools act on: "Bilh" (ticket) or "Canh" (stub).
    static QString TextoEmEdicao;

    ModelRegister& registerOfModels() { return m_register; }
    // The codes the sample shows, which are the codes that print.
    TicketCodes shownCodes() const { return m_codes; }
    int stubTextHeight() const { return m_stubHeight; }

    void FormShow();
    void Tab_CadbilheteAfterScroll();
    void AtivarBotao();
    void Ativa_image(int mode);
    void AtivarTipoBilhete(const QString& type);
    void MostrarQr_CodBarra();
    void AjustarTamCampoCanhoto();

    void btn_novoClick();
    void btn_gravarClick();
    void btn_excClick();
    void btn_locClick();
    void Image2Click();
    void CMB_IMAGEMSelect();
    void DB_CAMINHO_IMAGEMChange();
    void DBC_TIPOChange();
    void DBC_QRCODEChange();
    void DBC_CODBARChange();
    void img_negrito_acendeClick();
    void img_sublinhado_amareloClick();
    void cmb_tamSelect();
    void cmb_fonteSelect();
    void ColorBox1Select();
    void BitBtn2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual QString chooseImageFile();
    virtual QString askText(const QString& title, const QString& prompt, bool* ok);

private:
    void run(void (TForm_bilhete::*handler)());
    void beginEdit();
    void setFieldsFromModel();
    void showSampleTexts();
    void showTexts(bool shown);
    void applyCharFormat(const QTextCharFormat& format);
    QTextEdit* editorInUse() const;
    QString picturePath() const;
    bool withStub() const;
    void drawSampleCodes();

    data::Database& m_db;
    QString m_programFolder;
    QString m_cardTable;
    QString m_preparedCards;
    ModelRegister m_register;
    QImage m_basic;
    QImage m_art;
    TicketCodes m_codes;
    int m_stubHeight = 130;
    bool m_loading = false;
    QString m_sampleCard = QStringLiteral("000001");
    QString m_sampleCode = QStringLiteral("CS/0000000001");
};

} // namespace raffles
