#pragma once

#include "common/layoutrow.h"
#include "designer/cardmarks.h"
#include "designer/designerwidgets.h"
#include "designer/exportpositions.h"
#include "designer/pagegeometry.h"
#include "designer/printrequest.h"
#include "generation/generationchoice.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QMenu;

namespace data {
class Database;
class Table;
} // namespace data
namespace platform {
class Settings;
}

namespace Ui {
class TForm_pos;
}
namespace designer::cardimages {
class Panel_GerarIMG;
}

namespace designer {

class LayoutStore;

// What the designer is opened on: the card model and page format of the main window, the
// generation window's choosers, the event database and the program folder.
struct DesignerContext
{
    int ModeloAtual = 0;  // 20, 25, 24, 15 or 10
    QString FormatoAtual; // "A4", "A5" or "P3"
    generation::GenerationChoice choice;
    data::Database* database = nullptr; // BingoQz, the current event's folder
    QString programFolder;              // where DadosGerarImp.ini is written
};

// "PERSONALIZADOR": the card layout designer. It shows the page of the current card model,
// prize count, format and chance with a block of sample numbers for every prize and
// chance, the two card numbers and the background picture, and lets the organiser place
// and colour them; the save writes the layout rows the print forms use. The layout of the
// window lives in unt_pos.ui; the 375 number labels and the prize buttons are made here
// from their tables, and the rules (rows, prize codes, offsets, geometry) are plain
// functions of this folder.
class TForm_pos : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_pos(const DesignerContext& context, QWidget* parent = nullptr);
    ~TForm_pos() override;

    // The designer opened from the main window's state and the event database.
    static DesignerContext contextFromProgram(const generation::GenerationChoice& choice);

    Ui::TForm_pos* ui() const { return m_ui.get(); }
    // LBL_DISP, LBL_FORMATO and LBL_TIPOCHANCE, which the generation window writes before
    // showing the designer; in messaging mode also the list of cards (Ed_numCartWhats).
    void setPageLabels(const QString& disposicao, const QString& formato, const QString& tipoChance);
    void setCardList(const QString& cards);

    // Fields both halves of the designer use.
    quint8 TotalPremios = 0;
    QString PremioAtual;                             // the prize code of the block being edited
    QString ConjuntoAtual;                           // "CONJ_1".."CONJ_3"
    QString ModoConjNumero;                          // "Bloco" or "Linha"
    int PosColuna[5] = {};                           // the current block's column lefts as shown
    int PosLinha[5] = {};                            // and its row tops
    int PosColMod2 = 0, PosLinMod2 = 0, EspMod2 = 0; // "Linha" arrangement
    quint8 AplicarEdicaoPos = 1;                     // 1 = the position edits move the block
    quint8 QuadroRealcado = 0;                       // block whose column or row is highlighted
    int CorAntesRealce = -1;                         // the colour it returns to; -1 = none
    QString ArquivoImagemFundo;
    QString ModoImagemFundo;
    quint8 NumQuadros = 0;
    quint8 Usa2PaginasPorFolha = 0;
    quint8 AjusteTopoTotalPrep = 0;
    int PosAutCol = 70, PosAutLin = 40;
    // Drags: the cursor (screen coordinates) at the last step and what is being dragged.
    int UltimoCursorX = 0, UltimoCursorY = 0;
    quint8 ArrastandoQuadro = 0, ArrastandoElemento = 0, ArrastandoRodape = 0;
    quint8 ArrastandoGuiaVertical = 0, ArrastandoGuiaHorizontal = 0;
    quint8 GuiaVerticalFixada = 0, GuiaHorizontalFixada = 0;
    static quint8 ModoGerarImagem;

    // The number label of block b, column c, row r (1-based).
    QLabel* numberLabel(int block, int column, int row) const;
    // The prize button caption n (1..15) and its picture.
    QLabel* prizeCaption(int n) const;
    QLabel* prizePicture(int n) const;
    // True while the layout has unsaved changes.
    bool unsaved() const;
    // The colour (Windows value) chosen in a colour box.
    static int colourOf(const QComboBox* box);
    static void setColour(QComboBox* box, int windowsColour);

    // Opening and closing.
    void FormShow();
    bool FormClose(); // false keeps the window open

    // Prize panel and blocks.
    void MostrarNumPremioBotao();
    void AtivarTodosPremios();
    void AtivarConjPremio(int prizes, int chances, const QString& code);
    void ProcessarConjPremios();
    void LBL_PClick(int n);
    int QuadroDoPremioAtual() const;
    void Ativa_np1();
    void PosicaoNomeTipo();

    // Position controls.
    void ED_COLChange();
    void ED_LINChange();
    void CMB_COLSelect();
    void CMB_LINSelect();
    void UpDown1Click();
    void UpDown2Click();
    void Ed_Mod2Change();

    // Fonts and colours.
    void CMB_FONTESelect();
    void ColorBox1Select();
    void ColorBox2Select();
    void Ativar_cor_col(int block);
    void Ativar_cor_lin(int block);
    void Cor_padrao(int colour);

    // Card numbers.
    void ED_POS_Change(QLineEdit* edit, QSpinBox* spin);
    void Ativa_cab_rod();
    void cmb_fontecabSelect();
    void cmb_fonterodSelect();

    // Background picture, grid and guide lines.
    void ObterImagem1Click();
    bool Open_figuraCanClose(const QString& file);
    void EmModoNormal1Click();
    void EmModoExtendido1Click();
    void RemoverImagem1Click();
    void OcultarGrades1Click();
    void Mostrar_grade(bool show);

    // Settings of the options menu.
    void RadioButtonModoMouseUp(const QString& modo);
    void check_2PClick();
    // F10: the current block back to the starting grid of the page.
    void ReposicionarNoInicio();
    // F8: the export panel for the current block, which becomes the source.
    void AbrirExportarPos();
    void CalcularPosExporta();
    void btn_confirmarExportClick();
    // Barcodes, security code and authentication mark.
    void UsarCdigodeBarras1Click();
    void CheckBoxBarraMouseUp(int which);
    void RadioAlturaBarraMouseUp(int which, int height);
    bool GravarPosCodBar(); // false after a refusal
    void BTN_SALVAR_BARRAClick();
    void Image56Click();
    void UsarQRCodeCdigoSegurana1Click();
    void CHK_QRCODEMouseUp();
    void CHK_CSMouseUp();
    void RDB_QR_ALTMouseUp(int size);
    void cmb_fontCSSelect();
    bool GravarPosQRC(); // false after a refusal
    void BTN_SALVAR_QRC_CSClick();
    void IMG_FECHARQRCClick();
    void Label67Click();
    void BotaoQRcodeClick();
    void GerarEtiquetasQRCODE1Click();
    void UsaroCdigodaAutenticaodaValidao1Click();
    void OcultaronomeAUTdaImpresso1Click();
    void NDigitosClick(int digits);

    // Total of cards in play and conference line.
    void MostrarTotaldeCartelasemJogo1Click();
    void chk_totalprepMouseUp();
    void cmb_fontTotalPrepSelect();
    void btn_salvarTotalPreClick();
    void Image59Click();
    void UsarLinhadeConferncia1Click();
    void Ativa_conf(int spacing, int top, int left, bool visible, int size);
    void RadioButton5Click();
    void RadioButton7Click();
    void ConferenciaCampoChange(bool typed);
    void btn_salvarconfClick();
    void Image57Click();
    // The conference cells L_A1..L_A25 (1-based).
    QLabel* conferenceCell(int k) const;

    // Keys, menus and help.
    void ComoExportaremPDFcomqualidade1Click();
    void MostrarAjuda(bool artJaImpressa);
    void AlternativaparagerarCartelasemPDF1Click();
    void AjudacomVdeoAula1Click();
    void Ajuda1Click();
    void RadioButton6MouseUp();
    // The windows of the sales subsystem that the designer opens modally: the transfer to
    // the print module (F5) and the security-code labels. The program registers them.
    using WindowOpener = std::function<void(QWidget* parent)>;
    static void setTransferWindowOpener(WindowOpener opener);
    static void setLabelWindowOpener(WindowOpener opener);
    // The registered transfer window (the generation window's F5 opens it too).
    static const WindowOpener& transferWindowOpener();

    // Save and print.
    void botaoSalvarAtivoClick();
    void SalvarPendentes();
    void BOTAO_IMPRIMIRClick();
    // "INICIAR IMPRESSÃO": saves a pending conference line and layout, then opens the print
    // panel.
    void Image58Click();
    void Img_botaoImprimirClick();
    // The background panel's picture buttons ("Obter Imagem", "Remover").
    void Image54Click();
    void Image61Click();
    void Image55Click();
    PrintRequest printRequest() const;

    // Card images for buyers: the image panel, opened for the print panel's card list or
    // range (also by the generation window in messaging mode).
    void Img_gerarImagemClick();
    void Label115Click();
    cardimages::Panel_GerarIMG* Panel_GerarIMG = nullptr;
    // Card images are a feature of the main program: the print module turns them off once
    // at start-up, and its designer then offers none of their controls.
    static void setCardImagesOffered(bool offered);
    static bool cardImagesOffered();
    // True when the closing ended the messaging mode: the generation window closes too.
    bool closesGenerationWindow() const { return m_closeGenerationWindow; }

    // Marks the layout as changed (shows botaoSalvarAtivo).
    void marcarAlterado();
    // Esc and the window's close both end here, so both ask about unsaved changes.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void adaptToPrintModule();
    // True (after telling the user) when the background picture may not change here.
    bool refusePictureChange();
    void connectHandlers();
    void makeNumberLabels();
    void makePrizeButtons();
    void buildOptionsMenu();
    void fillColourBox(QComboBox* box);
    void AtivaPos_Disposicao();
    // The name of the block being edited, as its label shows it ("2º Prêmio").
    QString nomeDoBloco() const;
    int disposicao() const;
    // Elements that lie off the page are named in a warning after a save and before a print.
    QList<pagegeometry::PlacedElement> elementosGravados() const;
    QList<pagegeometry::PlacedElement> elementosImpressos();
    void avisarForaDaPagina(const QList<pagegeometry::PlacedElement>& elements);
    QLabel* pictureOfFormat() const;
    void showBackground(const QImage& image);
    void applyPictureMode();
    void loadCardLevel(const common::LayoutRow& first);
    common::LayoutRowKey keyOfPrize(int prize) const;
    common::LayoutRowKey firstRowKey() const;
    void guideMouse(QObject* watched, QEvent* event);
    bool panelBarMouse(QObject* watched, QEvent* event);
    bool dragMouse(QObject* watched, QEvent* event);
    void Pos_ini_premio();
    void MoverPremio();
    void MoverPremio2();
    void MoverCab();
    void MoverRod();
    void MoverQrCodeCS_Barra(const QString& name);
    void MoverAut();
    void shp_quadroCMouseDown(Qt::MouseButton button);
    void addToField(QLineEdit* edit, int delta);
    void connectMarks();
    void makeConferenceCells();
    void loadMarks(const common::LayoutRow& first);
    void showBarcode(int which, const cardmarks::BarcodeControls& controls);
    cardmarks::BarcodeControls barcodeControls(int which) const;
    void showSecurity(const cardmarks::SecurityControls& controls);
    cardmarks::SecurityControls securityControls() const;
    void placePanel(QWidget* panel, QPoint a4, QPoint a5);
    void framed(QWidget* button);
    void fitTotalLabel();
    void loadConferenceFields(const common::LayoutRow& row);
    int conferenceSpacingLimit() const;
    void setConferenceEnabled(bool enabled);
    void setEditText(QLineEdit* edit, const QString& text);
    void makeImagePanel();

    std::unique_ptr<Ui::TForm_pos> m_ui;
    DesignerContext m_context;
    std::unique_ptr<data::Table> tab_pos;
    std::unique_ptr<LayoutStore> m_store;
    std::unique_ptr<platform::Settings> RegistroPos;
    QList<QLabel*> m_numbers;       // 15 x 25, block by block, column by column
    QList<QLabel*> m_prizeCaptions; // LBL_P1..LBL_P15
    QList<QLabel*> m_prizePictures; // img_botaoP1..img_botaoP15
    QMenu* Pop_Opcoes = nullptr;
    QImage m_background;
    int m_loading = 0; // loading a block: nothing counts as an edit
    bool m_firstLoadDone = false;
    bool m_shown = false;
    bool m_opened = false; // the opening read the layout table
    bool m_closing = false;
    // Which chooser was used last, and the reference value of an all-columns or all-rows
    // move ("TD"), kept apart.
    bool m_colUsedLast = false, m_linUsedLast = false;
    int m_colRef = 0, m_linRef = 0;
    exportpositions::Spacing m_exportSpacing;
    bool m_exportando = false; // an export is switching to its target
    QPoint m_panelGrab;        // where a floating panel's bar was grabbed, in the panel
    bool m_arrastandoPainel = false;
    QWidget* m_painelArrastado = nullptr;
    QList<QLabel*> m_confCells;       // L_A1..L_A25
    bool m_confQuiet = false;         // loading the line with a block: the panel stays hidden
    QPoint m_csPanelPos;              // where the security-code panel was closed; (0,0) none yet
    QWidget* m_sampleMoved = nullptr; // a sample moved since its press
    QPoint m_cursorAgora;             // the cursor of the mouse event being handled
    QMenu* Pop_formatNumTotal = nullptr;
    bool m_closeGenerationWindow = false;
};

extern TForm_pos* Form_pos;

} // namespace designer
