// The designer window's card-level marks (barcodes, security code, authentication mark),
// the total of cards in play, the conference line, the floating panels, the mouse drags,
// the function keys, the wheel and the help.

#include "common/rtftext.h"
#include "common/usererror.h"
#include "data/table.h"
#include "designer/designerkeys.h"
#include "designer/layoutoffsets.h"
#include "designer/layoutstore.h"
#include "designer/pagegeometry.h"
#include "designer/totalconference.h"
#include "designer/unt_pos.h"
#include "designer/unt_pos_internal.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/programmode.h"
#include "platform/settings.h"
#include "shell/tform1base.h"
#include "ui_unt_pos.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

namespace designer {

namespace m = platform::messages;
using common::LayoutRow;
using namespace posui;

namespace {

// Putting text into a position field moves its sample only when the text differs from what
// the field held, so a stored value equal to the field's design text would leave the sample
// at its design place. Loading places the sample and its spins from the fields themselves.
void placeFromFields(QWidget* sample, const QLineEdit* left, const QLineEdit* top, QSpinBox* leftSpin,
                     QSpinBox* topSpin)
{
    // Each coordinate is read on its own, and a field that holds no whole number leaves that
    // coordinate and its spin as they are. For example, left "120" and top "" set only the left
    // spin to 120, and the sample moves to (120, its current y).
    bool leftOk = false, topOk = false;
    const int x = left->text().trimmed().toInt(&leftOk);
    const int y = top->text().trimmed().toInt(&topOk);
    // The spins are blocked because their valueChanged handlers, connected in connectMarks, write
    // text back into the fields and, for the security marks, turn the save button on. Without the
    // block, loading would count as an edit.
    const QSignalBlocker quietLeft(leftSpin), quietTop(topSpin);
    if (leftOk)
        leftSpin->setValue(x);
    if (topOk)
        topSpin->setValue(y);
    // One move call places both coordinates, so the sample never stops halfway between its old and
    // new place.
    sample->move(leftOk ? x : sample->x(), topOk ? y : sample->y());
}

// A function-local static, so every designer window shares the one opener. It stays empty until
// setTransferWindowOpener stores one, and bool() on it tells whether the program has registered
// the window.
TForm_pos::WindowOpener& transferOpener()
{
    static TForm_pos::WindowOpener opener;
    return opener;
}

// The shared opener of the security-code label window. It is empty until setLabelWindowOpener
// fills it, and GerarEtiquetasQRCODE1Click calls it only when it holds a target.
TForm_pos::WindowOpener& labelOpener()
{
    static TForm_pos::WindowOpener opener;
    return opener;
}

// The sample values the designer shows: the first card's barcode and a security code.
const QString kSampleBarcode = QStringLiteral("000001");
// Only the sample symbols on the design surface show these texts. They are handed to setSymbol in
// connectMarks and are not written to the layout.
const QString kSampleSecurityCode = QStringLiteral("0000000000");

// The conference cells: 24 x 20, Arial 19 pixels, on one line at top 1036 as designed.
constexpr int kCellWidth = 24;
// The height of each cell. Together with the width it is the size every cell gets at creation.
constexpr int kCellHeight = 20;
// The cells start at this top, and Ativa_conf later moves them to the stored line position.
constexpr int kCellDesignTop = 1036;
// The pixel size of the cells' Arial font. Ativa_conf passes it as the design size, so a stored
// size of 0 returns the cells to this height.
constexpr int kCellDesignPixels = 19;
// The total label's design height and the chooser's default size.
constexpr int kTotalDefaultPoints = 14;

// A font set by pixel size reports pointSize() as -1, so its pixel size is converted at 72/96. For
// example, 24 px gives 24*72/96 = 18 points. fitTotalLabel compares the two labels' sizes in these
// points.
int pointsOf(const QFont& f)
{
    return f.pointSize() > 0 ? f.pointSize() : f.pixelSize() * 72 / 96;
}

} // namespace

// Moving the opener in replaces any earlier registration. connectMarks reads it only once, when it
// enables the menu entries, while the click handlers read it when they are clicked.
void TForm_pos::setTransferWindowOpener(WindowOpener opener)
{
    transferOpener() = std::move(opener);
}

// Returns the shared static itself, so a caller can test it with bool() and call it with its
// parent widget.
const TForm_pos::WindowOpener& TForm_pos::transferWindowOpener()
{
    return transferOpener();
}

// Replaces the label-window opener. GerarEtiquetasQRCODE1 and Label67 are enabled from it when
// connectMarks runs.
void TForm_pos::setLabelWindowOpener(WindowOpener opener)
{
    labelOpener() = std::move(opener);
}

// ---- Creation --------------------------------------------------------------------------

void TForm_pos::makeConferenceCells()
{
    // All 25 cells are made whatever the card model is. Ativa_conf later shows only as many as the
    // model has numbers.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kCellDesignPixels);
    for (int k = 1; k <= 25; ++k) {
        // The caption is the cell number with two digits and zero-padding, so cell 7 reads "07"
        // and cell 25 reads "25".
        auto* cell = new QLabel(QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')), m_ui->Panel3);
        // The object names are not padded, which gives L_A1 to L_A25.
        cell->setObjectName(QStringLiteral("L_A%1").arg(k));
        // Cells sit on a 28-pixel pitch (24 wide plus 4 apart) from left 20. Cell 3 lands at 20 +
        // 2*28 = 76 and cell 25 at 692.
        cell->setGeometry(20 + (k - 1) * 28, kCellDesignTop, kCellWidth, kCellHeight);
        cell->setAlignment(Qt::AlignCenter);
        cell->setFont(font);
        // A cell lets mouse events through, so a press on the line reaches the surface below it.
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Cells stay hidden until the conference line is switched on through Ativa_conf.
        cell->hide();
        m_confCells << cell;
    }
}

// k is 1-based and must lie in 1..25. QList::at gives no bounds handling for other values.
QLabel* TForm_pos::conferenceCell(int k) const
{
    return m_confCells.at(k - 1);
}

// Pop_Opcoes is used here without a check, so the options menu must already exist when this runs.
// The conference cells are made first because later handlers reach them through conferenceCell.
void TForm_pos::connectMarks()
{
    // Turns a member function pointer into a slot that runs it through platform::guarded with this
    // window as the parent. The checked argument of QAction::triggered is ignored.
    auto g = [this](auto fn) {
        return [this, fn] { platform::guarded([this, fn] { (this->*fn)(); }, this); };
    };
    auto& u = *m_ui;
    makeConferenceCells();

    // The samples are the printed symbols.
    u.IMG_CODBARRA1->setSymbol(SymbolSample::Kind::Barcode, kSampleBarcode);
    u.IMG_CODBARRA2->setSymbol(SymbolSample::Kind::Barcode, kSampleBarcode);
    for (SymbolSample* s : {u.IMG_barra1_33, u.IMG_barra1_25, u.IMG_barra2_33, u.IMG_barra2_25})
        s->setSymbol(SymbolSample::Kind::Barcode, kSampleBarcode);
    u.IMG_QRCODE->setSymbol(SymbolSample::Kind::QrCode, kSampleSecurityCode);
    u.IMG_QR_EXEMPLO->setSymbol(SymbolSample::Kind::QrCode, kSampleSecurityCode);

    // Options menu.
    Pop_Opcoes->addSeparator();
    Pop_Opcoes->addAction(u.UsarCdigodeBarras1);
    Pop_Opcoes->addAction(u.UsarQRCodeCdigoSegurana1);
    Pop_Opcoes->addAction(u.GerarEtiquetasQRCODE1);
    Pop_Opcoes->addAction(u.MostrarTotaldeCartelasemJogo1);
    Pop_Opcoes->addAction(u.UsarLinhadeConferncia1);
    Pop_Opcoes->addSeparator();
    Pop_Opcoes->addAction(u.ComoExportaremPDFcomqualidade1);
    // The help submenu is created here and owned by Pop_Opcoes.
    QMenu* help = Pop_Opcoes->addMenu(QStringLiteral("Ajuda"));
    help->addAction(u.CriarArtviaCorelDraweConverteremJPG1);
    help->addAction(u.ComoimprimiremumaArtjimpressa1);
    help->addAction(u.AlternativaparagerarCartelasemPDF1);
    help->addAction(u.AjudacomVdeoAula1);
    help->addAction(u.Ajuda1);
    Pop_Opcoes->addSeparator();
    Pop_Opcoes->addAction(u.Fechar1);
    connect(u.UsarCdigodeBarras1, &QAction::triggered, this, g(&TForm_pos::UsarCdigodeBarras1Click));
    connect(u.UsarQRCodeCdigoSegurana1, &QAction::triggered, this,
            g(&TForm_pos::UsarQRCodeCdigoSegurana1Click));
    connect(u.GerarEtiquetasQRCODE1, &QAction::triggered, this, g(&TForm_pos::GerarEtiquetasQRCODE1Click));
    connect(u.MostrarTotaldeCartelasemJogo1, &QAction::triggered, this,
            g(&TForm_pos::MostrarTotaldeCartelasemJogo1Click));
    connect(u.UsarLinhadeConferncia1, &QAction::triggered, this, g(&TForm_pos::UsarLinhadeConferncia1Click));
    connect(u.ComoExportaremPDFcomqualidade1, &QAction::triggered, this,
            g(&TForm_pos::ComoExportaremPDFcomqualidade1Click));
    // Both art help entries open the same panel through MostrarAjuda. Only the already-printed-art
    // entry passes true, which switches the panel to its third tab.
    connect(u.CriarArtviaCorelDraweConverteremJPG1, &QAction::triggered, this,
            [this] { platform::guarded([this] { MostrarAjuda(false); }, this); });
    connect(u.ComoimprimiremumaArtjimpressa1, &QAction::triggered, this,
            [this] { platform::guarded([this] { MostrarAjuda(true); }, this); });
    connect(u.AlternativaparagerarCartelasemPDF1, &QAction::triggered, this,
            g(&TForm_pos::AlternativaparagerarCartelasemPDF1Click));
    connect(u.AjudacomVdeoAula1, &QAction::triggered, this, g(&TForm_pos::AjudacomVdeoAula1Click));
    connect(u.Ajuda1, &QAction::triggered, this, g(&TForm_pos::Ajuda1Click));
    // Fechar1 goes through QDialog::close, which is the same path the window's own close takes.
    connect(u.Fechar1, &QAction::triggered, this, &QDialog::close);

    // The digit menu of the total label: a title entry and the four digit counts.
    Pop_formatNumTotal = new QMenu(this);
    Pop_formatNumTotal->setObjectName(QStringLiteral("Pop_formatNumTotal"));
    // The title entry is disabled so that it reads as a heading and cannot be chosen.
    u.TituloFormatNumTotal->setEnabled(false);
    Pop_formatNumTotal->addAction(u.TituloFormatNumTotal);
    // Only the title and the four digit counts go into this menu. Their triggers are not connected
    // here.
    Pop_formatNumTotal->addActions({u.N6Dgitos1, u.N5Dgitos1, u.N4Dgitos1, u.N3Dgitos1});
    u.Cartela_TotalPrep->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request position is local to the label, so it is mapped to the screen before the menu
    // pops up there.
    connect(u.Cartela_TotalPrep, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        Pop_formatNumTotal->popup(m_ui->Cartela_TotalPrep->mapToGlobal(at));
    });

    // The transfer and label windows belong to the sales subsystem; until the program has
    // registered them their entries are offered disabled.
    // The print module offers them to say that it does not transfer.
    u.ComoExportaremPDFcomqualidade1->setEnabled(bool(transferOpener()) || platform::isPrintModule());
    u.BotaoExportarImpressao->setEnabled(bool(transferOpener()) || platform::isPrintModule());
    // The label entries are enabled only when the program has registered a label window, and the
    // print module gets no exception for them.
    u.GerarEtiquetasQRCODE1->setEnabled(bool(labelOpener()));
    u.Label67->setEnabled(bool(labelOpener()));

    // Side panel buttons.
    connect(u.BotaoCodBarra, &QToolButton::clicked, this, [this] {
        framed(m_ui->BotaoCodBarra);
        platform::guarded([this] { UsarCdigodeBarras1Click(); }, this);
    });
    connect(u.BotaoQRcode, &QToolButton::clicked, this, g(&TForm_pos::BotaoQRcodeClick));
    connect(u.BotaoMostrarTotal, &QToolButton::clicked, this, [this] {
        framed(m_ui->BotaoMostrarTotal);
        platform::guarded([this] { MostrarTotaldeCartelasemJogo1Click(); }, this);
    });
    connect(u.BotaoExportarImpressao, &QToolButton::clicked, this, [this] {
        framed(m_ui->BotaoExportarImpressao);
        platform::guarded([this] { ComoExportaremPDFcomqualidade1Click(); }, this);
    });

    // Barcode panel.
    for (int which = 1; which <= 2; ++which) {
        QCheckBox* check = which == 1 ? u.CheckBox1 : u.CheckBox2;
        connect(check, &QCheckBox::clicked, this,
                [this, which] { platform::guarded([this, which] { CheckBoxBarraMouseUp(which); }, this); });
        QRadioButton* r33 = which == 1 ? u.RadioButton1 : u.RadioButton3;
        QRadioButton* r25 = which == 1 ? u.RadioButton2 : u.RadioButton4;
        // The height radios only resize the sample and are called directly, not through
        // platform::guarded.
        connect(r33, &QRadioButton::clicked, this, [this, which] { RadioAlturaBarraMouseUp(which, 33); });
        connect(r25, &QRadioButton::clicked, this, [this, which] { RadioAlturaBarraMouseUp(which, 25); });
    }
    // Position fields and their spins: the field moves its sample, the spin writes its field.
    struct FieldLink
    {
        QLineEdit* edit;
        QSpinBox* spin;
        QWidget* sample;
        bool top;
        bool security;
    };
    // Each entry links a field to its spin and sample. top tells which coordinate the field
    // drives, and security marks the four fields whose changes turn on the security-code save
    // button.
    const FieldLink links[] = {
        {u.ed_barra1_1, u.Up_barra1_1, u.IMG_CODBARRA1, true, false},
        {u.ed_barra1_2, u.Up_barra1_2, u.IMG_CODBARRA1, false, false},
        {u.ed_barra2_1, u.Up_barra2_1, u.IMG_CODBARRA2, true, false},
        {u.ed_barra2_2, u.Up_barra2_2, u.IMG_CODBARRA2, false, false},
        {u.ed_POS_QR_TOP, u.UP_QRCODE_TOP, u.IMG_QRCODE, true, true},
        {u.ed_POS_QR_LEFT, u.UP_QRCODE_LEFT, u.IMG_QRCODE, false, true},
        {u.ed_POS_CS_TOP, u.UP_CS_TOP, u.LBL_COD_CS, true, true},
        {u.ed_POS_CS_LEFT, u.UP_CS_LEFT, u.LBL_COD_CS, false, true},
    };
    for (const FieldLink& l : links) {
        // An empty field is ignored, so clearing it to type a new value does not throw the sample
        // to 0. Otherwise the whole number goes to the spin with its signals blocked, which keeps
        // the spin's handler from writing the text back into the field.
        connect(l.edit, &QLineEdit::textChanged, this, [this, l] {
            platform::guarded(
                [&] {
                    if (l.edit->text().isEmpty())
                        return;
                    const int v = parseWhole(l.edit->text());
                    {
                        const QSignalBlocker quiet(l.spin);
                        l.spin->setValue(v);
                    }
                    // Only the driven coordinate changes: a top field keeps the sample's x, and a
                    // left field keeps its y.
                    l.sample->move(l.top ? l.sample->x() : v, l.top ? v : l.sample->y());
                },
                this);
        });
        // The spin writes its value into the field as text, and the field's textChanged handler
        // above then moves the sample. Only the security fields turn a save button on here.
        // Barcode spins leave BTN_SALVAR_BARRA as it is.
        connect(l.spin, &QSpinBox::valueChanged, this, [this, l](int v) {
            l.edit->setText(QString::number(v));
            if (l.security)
                m_ui->BTN_SALVAR_QRC_CS->setEnabled(true);
        });
        // textEdited fires only for typing, so programmatic setText calls while loading do not
        // count as a change.
        if (l.security)
            connect(l.edit, &QLineEdit::textEdited, this,
                    [this] { m_ui->BTN_SALVAR_QRC_CS->setEnabled(true); });
    }
    connect(u.BTN_SALVAR_BARRA, &QPushButton::clicked, this, g(&TForm_pos::BTN_SALVAR_BARRAClick));
    connect(u.Image56, &QToolButton::clicked, this, g(&TForm_pos::Image56Click));

    // Security-code panel.
    connect(u.CHK_QRCODE, &QCheckBox::clicked, this, g(&TForm_pos::CHK_QRCODEMouseUp));
    connect(u.CHK_CS, &QCheckBox::clicked, this, g(&TForm_pos::CHK_CSMouseUp));
    connect(u.RDB_QR_ALT85, &QRadioButton::clicked, this, [this] { RDB_QR_ALTMouseUp(85); });
    connect(u.RDB_QR_ALT72, &QRadioButton::clicked, this, [this] { RDB_QR_ALTMouseUp(72); });
    connect(u.cmb_fontCS, &QComboBox::activated, this, g(&TForm_pos::cmb_fontCSSelect));
    // A size typed by hand is a change to save, as one chosen from the list.
    connect(u.cmb_fontCS->lineEdit(), &QLineEdit::textEdited, u.BTN_SALVAR_QRC_CS,
            [this] { m_ui->BTN_SALVAR_QRC_CS->setEnabled(true); });
    connect(u.BTN_SALVAR_QRC_CS, &QPushButton::clicked, this, g(&TForm_pos::BTN_SALVAR_QRC_CSClick));
    connect(u.IMG_FECHARQRC, &QToolButton::clicked, this, g(&TForm_pos::IMG_FECHARQRCClick));
    // Clicks on Label67 reach this window through its event filter, not through a signal.
    u.Label67->installEventFilter(this);

    // Total panel.
    connect(u.chk_totalprep, &QCheckBox::clicked, this, g(&TForm_pos::chk_totalprepMouseUp));
    connect(u.cmb_fontTotalPrep, &QComboBox::activated, this, g(&TForm_pos::cmb_fontTotalPrepSelect));
    connect(u.btn_salvarTotalPre, &QPushButton::clicked, this, g(&TForm_pos::btn_salvarTotalPreClick));
    connect(u.Image59, &QToolButton::clicked, this, g(&TForm_pos::Image59Click));

    // Conference-line panel.
    connect(u.RadioButton5, &QRadioButton::clicked, this, g(&TForm_pos::RadioButton5Click));
    connect(u.RadioButton7, &QRadioButton::clicked, this, g(&TForm_pos::RadioButton7Click));
    // The three conference fields and the spins that mirror them: top with UpDown3, left with
    // UpDown4 and spacing with UpDown6.
    const std::pair<QLineEdit*, QSpinBox*> conf[] = {
        {u.Ed_Linha_top, u.UpDown3}, {u.Ed_Linha_left, u.UpDown4}, {u.Ed_esp_linha, u.UpDown6}};
    for (const auto& [edit, spin] : conf) {
        // Every text change lays the line out again with typed false, so changes made by loading
        // or by the spins do not turn save on here. ConferenciaCampoChange also returns at once
        // while m_loading is raised.
        connect(edit, &QLineEdit::textChanged, this,
                [this] { platform::guarded([this] { ConferenciaCampoChange(false); }, this); });
        // Only text the user types turns the conference save button on.
        connect(edit, &QLineEdit::textEdited, this, [this] { m_ui->btn_salvarconf->setEnabled(true); });
        // The spin writes its field, whose textChanged handler then lays the line out. The spin
        // also turns save on, because moving it is a user change.
        connect(spin, &QSpinBox::valueChanged, this, [this, e = edit](int v) {
            e->setText(QString::number(v));
            m_ui->btn_salvarconf->setEnabled(true);
        });
    }
    // Choosing a size from the list passes typed true, so the change turns save on.
    connect(u.cmb_fontepos, &QComboBox::activated, this,
            [this] { platform::guarded([this] { ConferenciaCampoChange(true); }, this); });
    connect(u.cmb_fontepos->lineEdit(), &QLineEdit::textEdited, u.btn_salvarconf,
            [this] { m_ui->btn_salvarconf->setEnabled(true); });
    connect(u.btn_salvarconf, &QPushButton::clicked, this, g(&TForm_pos::btn_salvarconfClick));
    connect(u.Image57, &QToolButton::clicked, this, g(&TForm_pos::Image57Click));

    // Help panel.
    connect(u.Image50, &QToolButton::clicked, u.Panel_ajuda, &QWidget::hide);
    // The three help links are handled in the event filter.
    for (QLabel* link : {u.Label99, u.Label83, u.Label87})
        link->installEventFilter(this);

    // The background's natural size also redraws the conference line.
    disconnect(u.RadioButton6, &QRadioButton::clicked, this, nullptr);
    connect(u.RadioButton6, &QRadioButton::clicked, this, g(&TForm_pos::RadioButton6MouseUp));

    // Drags and the wheel.
    for (QWidget* w : std::initializer_list<QWidget*>{
             u.shp_quadroC, u.shp_quadroC2, u.Cartela_cab, u.Cartela_TotalPrep, u.Cartela_rod,
             u.LBL_AutDigital, u.IMG_CODBARRA1, u.IMG_CODBARRA2, u.IMG_QRCODE, u.LBL_COD_CS,
             u.img_barra_codbarra, u.img_barraQRCODE, u.img_barra_confer})
        w->installEventFilter(this);
    // The block frame shows whether it can be dragged as the cursor passes over it.
    u.shp_quadroC->setMouseTracking(true);
    // Sets the step of the scroll area's vertical bar to 10.
    u.ScrollBox1->verticalScrollBar()->setSingleStep(10);

    // Closing a chooser's list puts the other chooser on its first item.
    connect(u.CMB_COL, &QComboBox::activated, this, [this] {
        const QSignalBlocker quiet(m_ui->CMB_LIN);
        m_ui->CMB_LIN->setCurrentIndex(0);
    });
    connect(u.CMB_LIN, &QComboBox::activated, this, [this] {
        const QSignalBlocker quiet(m_ui->CMB_COL);
        m_ui->CMB_COL->setCurrentIndex(0);
    });
    // The one-line spins end a drag of the block, clear both choosers and the highlight.
    for (QSpinBox* spin : {static_cast<QSpinBox*>(u.UpDown5), static_cast<QSpinBox*>(u.UpDown7)})
        connect(spin, &QSpinBox::valueChanged, this, [this] {
            ArrastandoQuadro = 0;
            m_ui->shp_quadroC->unsetCursor();
            m_ui->CMB_COL->setCurrentIndex(-1);
            m_ui->CMB_LIN->setCurrentIndex(-1);
            Cor_padrao(CorAntesRealce);
        });
    // The viewport, not the scroll area, receives the wheel and mouse events of the surface, so
    // the filter goes on the viewport.
    u.ScrollBox1->viewport()->installEventFilter(this);
}

// The outline takes the button's position in the button's parent coordinates and is raised so that
// it is drawn above the side panel.
void TForm_pos::framed(QWidget* button)
{
    auto& u = *m_ui;
    u.Contorno_botao_Op_ativo->move(button->pos());
    u.Contorno_botao_Op_ativo->show();
    u.Contorno_botao_Op_ativo->raise();
}

// A floating panel opens at its place for the page format; on "P3" it stays where it is.
void TForm_pos::placePanel(QWidget* panel, QPoint a4, QPoint a5)
{
    // Only "A4" and "A5" are compared, so any other format, "P3" among them, leaves the panel
    // where it last was.
    if (m_context.FormatoAtual == QLatin1String("A4"))
        panel->move(a4);
    else if (m_context.FormatoAtual == QLatin1String("A5"))
        panel->move(a5);
}

// ---- The page's first row: marks as stored ---------------------------------------------

// Shows every mark of the page's first row at its stored place and sets the panels from it.
void TForm_pos::loadMarks(const LayoutRow& first)
{
    // Both barcodes and the security code are shown from the page's first row in one pass.
    auto& u = *m_ui;
    for (int which = 1; which <= 2; ++which)
        showBarcode(which, cardmarks::loadBarcode(first, which));
    showSecurity(cardmarks::loadSecurity(first));
    // The security save button ends up off after loading, so the load does not count as a pending
    // change.
    u.BTN_SALVAR_QRC_CS->setEnabled(false);
}

// Builds the controls from what the panel shows. The height is 33 or 25 from the checked radio,
// and 0 when neither is checked.
cardmarks::BarcodeControls TForm_pos::barcodeControls(int which) const
{
    auto& u = *m_ui;
    cardmarks::BarcodeControls c;
    c.used = (which == 1 ? u.CheckBox1 : u.CheckBox2)->isChecked();
    c.top = (which == 1 ? u.ed_barra1_1 : u.ed_barra2_1)->text();
    c.left = (which == 1 ? u.ed_barra1_2 : u.ed_barra2_2)->text();
    const bool h33 = (which == 1 ? u.RadioButton1 : u.RadioButton3)->isChecked();
    const bool h25 = (which == 1 ? u.RadioButton2 : u.RadioButton4)->isChecked();
    c.height = h33 ? 33 : h25 ? 25 : 0;
    return c;
}

// The fields are filled before placeFromFields reads them. Passing the left field and spin first
// matches placeFromFields' argument order: _2 is the left and _1 the top.
void TForm_pos::showBarcode(int which, const cardmarks::BarcodeControls& c)
{
    auto& u = *m_ui;
    QCheckBox* check = which == 1 ? u.CheckBox1 : u.CheckBox2;
    QGroupBox* group = which == 1 ? u.GroupBox1 : u.GroupBox2;
    QLineEdit* top = which == 1 ? u.ed_barra1_1 : u.ed_barra2_1;
    QLineEdit* left = which == 1 ? u.ed_barra1_2 : u.ed_barra2_2;
    QRadioButton* r33 = which == 1 ? u.RadioButton1 : u.RadioButton3;
    QRadioButton* r25 = which == 1 ? u.RadioButton2 : u.RadioButton4;
    SymbolSample* sample = which == 1 ? u.IMG_CODBARRA1 : u.IMG_CODBARRA2;
    check->setChecked(c.used);
    group->setEnabled(c.used);
    top->setEnabled(c.used);
    left->setEnabled(c.used);
    top->setText(c.top);
    left->setText(c.left);
    placeFromFields(sample, left, top, which == 1 ? u.Up_barra1_2 : u.Up_barra2_2,
                    which == 1 ? u.Up_barra1_1 : u.Up_barra2_1);
    // Neither option chosen is a state of its own: the exclusive group is lifted to clear both.
    r33->setAutoExclusive(false);
    r25->setAutoExclusive(false);
    r33->setChecked(c.height == 33);
    r25->setChecked(c.height == 25);
    r33->setAutoExclusive(true);
    r25->setAutoExclusive(true);
    // A height of 0 keeps the sample's current height instead of collapsing it.
    if (c.height > 0)
        sample->resize(sample->width(), c.height);
    sample->setVisible(c.used);
    if (c.used)
        sample->raise();
    // Showing a used barcode turns its panel's save button on, and an unused one leaves the button
    // as it was.
    if (c.used)
        u.BTN_SALVAR_BARRA->setEnabled(true);
}

// Opening the barcode panel closes the security panel, and the two barcodes are reloaded from the
// stored first row each time. require is given the first row's key.
void TForm_pos::UsarCdigodeBarras1Click()
{
    auto& u = *m_ui;
    u.PANEL_CS->hide();
    placePanel(u.PANEL_CODBARRA, {244, 202}, {123, 202});
    const LayoutRow first = m_store->require(firstRowKey());
    u.BTN_SALVAR_BARRA->setEnabled(false);
    for (int which = 1; which <= 2; ++which)
        showBarcode(which, cardmarks::loadBarcode(first, which));
    u.PANEL_CODBARRA->show();
    u.PANEL_CODBARRA->raise();
}

// c already reflects the check box's new state. Switching on lets cardmarks::switchBarcodeOn
// adjust the controls before they are shown. Switching off disables the controls and hides the
// sample, keeps the field texts, and marks the change to save.
void TForm_pos::CheckBoxBarraMouseUp(int which)
{
    auto& u = *m_ui;
    cardmarks::BarcodeControls c = barcodeControls(which);
    if (c.used) {
        cardmarks::switchBarcodeOn(c, which);
        showBarcode(which, c);
    } else {
        (which == 1 ? u.GroupBox1 : u.GroupBox2)->setEnabled(false);
        (which == 1 ? u.ed_barra1_1 : u.ed_barra2_1)->setEnabled(false);
        (which == 1 ? u.ed_barra1_2 : u.ed_barra2_2)->setEnabled(false);
        (which == 1 ? u.IMG_CODBARRA1 : u.IMG_CODBARRA2)->hide();
        u.BTN_SALVAR_BARRA->setEnabled(true);
    }
}

// Only the sample's height changes, and the save button is not touched here.
void TForm_pos::RadioAlturaBarraMouseUp(int which, int height)
{
    SymbolSample* sample = which == 1 ? m_ui->IMG_CODBARRA1 : m_ui->IMG_CODBARRA2;
    sample->resize(sample->width(), height);
}

// The values produced by saveBarcodes are written, and the samples resized or hidden from them,
// before the refusal is checked. A returned refusal is then shown, and false tells the caller to
// keep its panel and button state.
bool TForm_pos::GravarPosCodBar()
{
    auto& u = *m_ui;
    const auto save = cardmarks::saveBarcodes(barcodeControls(1), barcodeControls(2));
    if (!save.values.isEmpty())
        m_store->update(firstRowKey(), save.values);
    for (int which = 1; which <= 2; ++which) {
        // The keys Nbarra1 and Nbarra2 carry each barcode's height. A value of 0, or one that does
        // not convert to a number, hides that sample.
        const QString n = QStringLiteral("Nbarra%1").arg(which);
        if (!save.values.contains(n))
            continue;
        SymbolSample* sample = which == 1 ? u.IMG_CODBARRA1 : u.IMG_CODBARRA2;
        const int height = save.values.value(n).toInt();
        if (height > 0)
            sample->resize(sample->width(), height);
        else
            sample->hide();
    }
    if (!save.refusal.isEmpty()) {
        m::showMessage(save.refusal, this);
        return false;
    }
    return true;
}

// A refused save returns without the success message and leaves the panel and its save button on.
void TForm_pos::BTN_SALVAR_BARRAClick()
{
    auto& u = *m_ui;
    if (!GravarPosCodBar())
        return;
    m::showMessage(QStringLiteral("Dados gravados com sucesso!"), this);
    u.PANEL_CODBARRA->hide();
    u.Contorno_botao_Op_ativo->hide();
    u.BTN_SALVAR_BARRA->setEnabled(false);
}

// Closing never loses a pending change: it saves first; a refused save keeps the panel open.
void TForm_pos::Image56Click()
{
    // Saving happens only when the save button shows a pending change. Otherwise the panel just
    // closes.
    auto& u = *m_ui;
    if (u.BTN_SALVAR_BARRA->isEnabled()) {
        if (!GravarPosCodBar())
            return;
        m::showMessage(QStringLiteral("Dados gravados com sucesso!"), this);
        u.BTN_SALVAR_BARRA->setEnabled(false);
    }
    u.PANEL_CODBARRA->hide();
    u.Contorno_botao_Op_ativo->hide();
}

// ---- Security code ------------------------------------------------------------------------

cardmarks::SecurityControls TForm_pos::securityControls() const
{
    // The QR size is 85 or 72 from the checked radio, and 0 when neither is. A font text that is
    // not a whole number gives a size of 0.
    auto& u = *m_ui;
    cardmarks::SecurityControls c;
    c.qr = u.CHK_QRCODE->isChecked();
    c.text = u.CHK_CS->isChecked();
    c.qrTop = u.ed_POS_QR_TOP->text();
    c.qrLeft = u.ed_POS_QR_LEFT->text();
    c.csTop = u.ed_POS_CS_TOP->text();
    c.csLeft = u.ed_POS_CS_LEFT->text();
    c.qrSize = u.RDB_QR_ALT85->isChecked() ? 85 : u.RDB_QR_ALT72->isChecked() ? 72 : 0;
    c.csFont = wholeOr(u.cmb_fontCS->currentText(), 0);
    return c;
}

// A size of 0 gives the code label its 13-pixel design height, and adjustSize then fits the label
// to its text. Both samples are raised so that they are drawn above the card's numbers.
void TForm_pos::showSecurity(const cardmarks::SecurityControls& c)
{
    auto& u = *m_ui;
    u.CHK_QRCODE->setChecked(c.qr);
    u.CHK_CS->setChecked(c.text);
    u.ed_POS_QR_TOP->setText(c.qrTop);
    u.ed_POS_QR_LEFT->setText(c.qrLeft);
    u.ed_POS_CS_TOP->setText(c.csTop);
    u.ed_POS_CS_LEFT->setText(c.csLeft);
    placeFromFields(u.IMG_QRCODE, u.ed_POS_QR_LEFT, u.ed_POS_QR_TOP, u.UP_QRCODE_LEFT, u.UP_QRCODE_TOP);
    placeFromFields(u.LBL_COD_CS, u.ed_POS_CS_LEFT, u.ed_POS_CS_TOP, u.UP_CS_LEFT, u.UP_CS_TOP);
    u.RDB_QR_ALT85->setAutoExclusive(false);
    u.RDB_QR_ALT72->setAutoExclusive(false);
    u.RDB_QR_ALT85->setChecked(c.qrSize == 85);
    u.RDB_QR_ALT72->setChecked(c.qrSize == 72);
    u.RDB_QR_ALT85->setAutoExclusive(true);
    u.RDB_QR_ALT72->setAutoExclusive(true);
    // The size is written even when it is 0, so the box can read "0".
    u.cmb_fontCS->setEditText(QString::number(c.csFont));
    if (c.qrSize > 0)
        u.IMG_QRCODE->resize(c.qrSize, c.qrSize);
    setFontSize(u.LBL_COD_CS, c.csFont, 13);
    u.LBL_COD_CS->adjustSize();
    u.IMG_QRCODE->setVisible(c.qr);
    u.LBL_COD_CS->setVisible(c.text);
    u.IMG_QRCODE->raise();
    u.LBL_COD_CS->raise();
}

// A remembered panel position is reused only when its x is not 0. Otherwise the format's default
// place applies. The controls are reloaded from the stored first row on every opening.
void TForm_pos::UsarQRCodeCdigoSegurana1Click()
{
    auto& u = *m_ui;
    u.PANEL_CODBARRA->hide();
    if (m_csPanelPos.x() != 0)
        u.PANEL_CS->move(m_csPanelPos);
    else
        placePanel(u.PANEL_CS, {250, 300}, {200, 250});
    u.PANEL_CS->show();
    u.PANEL_CS->raise();
    showSecurity(cardmarks::loadSecurity(m_store->require(firstRowKey())));
    u.BTN_SALVAR_QRC_CS->setEnabled(false);
}

// Ticking or unticking the QR code is saved at once through GravarPosQRC. If that save is refused,
// the message is shown and the save button stays on.
void TForm_pos::CHK_QRCODEMouseUp()
{
    m_ui->BTN_SALVAR_QRC_CS->setEnabled(true);
    cardmarks::SecurityControls c = securityControls();
    cardmarks::setQr(c, m_ui->CHK_QRCODE->isChecked());
    showSecurity(c);
    m_ui->BTN_SALVAR_QRC_CS->setEnabled(true);
    GravarPosQRC();
}

// Works the same way as the QR check box, but for the printed code text.
void TForm_pos::CHK_CSMouseUp()
{
    m_ui->BTN_SALVAR_QRC_CS->setEnabled(true);
    cardmarks::SecurityControls c = securityControls();
    cardmarks::setText(c, m_ui->CHK_CS->isChecked());
    showSecurity(c);
    m_ui->BTN_SALVAR_QRC_CS->setEnabled(true);
    GravarPosQRC();
}

// The QR sample is kept square at the chosen side.
void TForm_pos::RDB_QR_ALTMouseUp(int size)
{
    m_ui->IMG_QRCODE->resize(size, size);
    m_ui->BTN_SALVAR_QRC_CS->setEnabled(true);
}

// The size checkedFontSize returns for the security code is applied to the code label, with 13
// pixels as the design height for a size of 0.
void TForm_pos::cmb_fontCSSelect()
{
    m_ui->BTN_SALVAR_QRC_CS->setEnabled(true);
    setFontSize(m_ui->LBL_COD_CS, checkedFontSize(m_ui->cmb_fontCS->currentText(), securityCodeName()), 13);
    m_ui->LBL_COD_CS->adjustSize();
    m_ui->BTN_SALVAR_QRC_CS->setEnabled(true);
}

// After a refusal nothing is written. Otherwise the values go to the first row, and when the
// security type stored is "Q" the sample takes the stored side "Tam_QRV".
bool TForm_pos::GravarPosQRC()
{
    // The text's size is written with the text only.
    if (m_ui->CHK_CS->isChecked())
        checkedFontSize(m_ui->cmb_fontCS->currentText(), securityCodeName());
    const auto save = cardmarks::saveSecurity(securityControls());
    if (!save.refusal.isEmpty()) {
        m::showMessage(save.refusal, this);
        return false;
    }
    m_store->update(firstRowKey(), save.values);
    if (save.values.value(QStringLiteral("Tipo_Seg")).toString() == QLatin1String("Q")) {
        const int side = save.values.value(QStringLiteral("Tam_QRV")).toInt();
        m_ui->IMG_QRCODE->resize(side, side);
    }
    return true;
}

// The save button is turned off before IMG_FECHARQRCClick runs, so that call only records the
// position and hides the panel.
void TForm_pos::BTN_SALVAR_QRC_CSClick()
{
    auto& u = *m_ui;
    if (!GravarPosQRC())
        return;
    m::showMessage(QStringLiteral("Dados gravados com sucesso!"), this);
    u.Contorno_botao_Op_ativo->hide();
    u.BTN_SALVAR_QRC_CS->setEnabled(false);
    IMG_FECHARQRCClick();
}

// The position is recorded before the save attempt, so a later opening reuses it even when this
// close was refused.
void TForm_pos::IMG_FECHARQRCClick()
{
    auto& u = *m_ui;
    m_csPanelPos = u.PANEL_CS->pos();
    if (u.BTN_SALVAR_QRC_CS->isEnabled() && !GravarPosQRC())
        return; // a refused save keeps the panel open with its change
    u.BTN_SALVAR_QRC_CS->setEnabled(false);
    u.PANEL_CS->hide();
    u.Contorno_botao_Op_ativo->hide();
}

// The label window opens only when the security panel really closed, which means no pending change
// was refused.
void TForm_pos::Label67Click()
{
    IMG_FECHARQRCClick();
    if (m_ui->PANEL_CS->isHidden())
        GerarEtiquetasQRCODE1Click();
}

// Without QR codes in the installation the page's security element is switched off.
void TForm_pos::BotaoQRcodeClick()
{
    auto& u = *m_ui;
    // With no main window, or with QR codes not turned off there, the panel opens as usual.
    if (shell::Form1 && shell::Form1->UsarQRCode == QLatin1String("N")) {
        // An empty Tipo_Seg stored in the first row removes the security element from the page.
        m_store->update(firstRowKey(), {{QStringLiteral("Tipo_Seg"), QStringLiteral("")}});
        u.IMG_QRCODE->hide();
        u.LBL_COD_CS->hide();
        m::error(QStringLiteral("Seu Valtremonia está configurado para NÃO USAR QRCODE. Caso deseje voltar a "
                                "Usar ou Retirar feche essa tela e vá la no menu MANUTENÇÃO/Ativar QRCode!"),
                 QStringLiteral("VALTREMONIA"), this);
        return;
    }
    framed(u.BotaoQRcode);
    UsarQRCodeCdigoSegurana1Click();
}

void TForm_pos::GerarEtiquetasQRCODE1Click()
{
    if (labelOpener())
        labelOpener()(this);
}

// ---- Total of cards in play ---------------------------------------------------------------

// The label after the top card number, lower by 5 pixels when the card number is 3 points
// or more larger.
void TForm_pos::fitTotalLabel()
{
    auto& u = *m_ui;
    u.Cartela_TotalPrep->adjustSize();
    AjusteTopoTotalPrep = quint8(totalconference::ajusteTopoTotalPrep(pointsOf(u.Cartela_cab->font()),
                                                                      pointsOf(u.Cartela_TotalPrep->font())));
    u.Cartela_TotalPrep->move(totalconference::totalLabelPos(u.Cartela_cab->geometry(), AjusteTopoTotalPrep));
}

// The total panel always opens at (260, 300) whatever the format is. A stored size of 0 or less
// shows the default 14.
void TForm_pos::MostrarTotaldeCartelasemJogo1Click()
{
    auto& u = *m_ui;
    u.Panel_totalPrep->move(260, 300);
    const LayoutRow first = m_store->require(firstRowKey());
    u.Panel_totalPrep->show();
    u.Panel_totalPrep->raise();
    const int size = first.tamFontTotalPrep > 0 ? first.tamFontTotalPrep : kTotalDefaultPoints;
    u.cmb_fontTotalPrep->setEditText(QString::number(size));
    // Only a stored "S" ticks the box and shows the label. In any other case the box and the label
    // keep their current state.
    if (first.usaTotalPrep == QLatin1String("S")) {
        u.chk_totalprep->setChecked(true);
        // 24 is the total label's design height in pixels, used for a size of 0.
        setFontSize(u.Cartela_TotalPrep, size, 24);
        fitTotalLabel();
        u.Cartela_TotalPrep->show();
    }
}

// A ticked box gives the total label the top card number's text colour and the chosen size,
// falling back to 14, and places it after the card number.
void TForm_pos::chk_totalprepMouseUp()
{
    auto& u = *m_ui;
    if (!u.chk_totalprep->isChecked()) {
        u.Cartela_TotalPrep->hide();
        return;
    }
    QPalette pal = u.Cartela_TotalPrep->palette();
    pal.setColor(QPalette::WindowText, u.Cartela_cab->palette().color(QPalette::WindowText));
    u.Cartela_TotalPrep->setPalette(pal);
    setFontSize(u.Cartela_TotalPrep,
                totalconference::chosenFontSize(u.cmb_fontTotalPrep->currentText(), kTotalDefaultPoints), 24);
    fitTotalLabel();
    u.Cartela_TotalPrep->show();
}

// A size of 0 or less from checkedFontSize falls back to the default 14.
void TForm_pos::cmb_fontTotalPrepSelect()
{
    auto& u = *m_ui;
    const int size = checkedFontSize(u.cmb_fontTotalPrep->currentText(), totalInPlayName());
    setFontSize(u.Cartela_TotalPrep, size > 0 ? size : kTotalDefaultPoints, 24);
    fitTotalLabel();
}

// UsaTotalPrep is stored as "S" or an empty string, together with the checked size, in the first
// row. The panel then closes.
void TForm_pos::btn_salvarTotalPreClick()
{
    auto& u = *m_ui;
    const int size = checkedFontSize(u.cmb_fontTotalPrep->currentText(), totalInPlayName());
    m_store->update(firstRowKey(), {{QStringLiteral("UsaTotalPrep"),
                                     u.chk_totalprep->isChecked() ? QStringLiteral("S") : QStringLiteral("")},
                                    {QStringLiteral("TamFontTotalPrep"), size}});
    m::showMessage(QStringLiteral("Dados Gravados com Sucesso!"), this);
    u.Panel_totalPrep->hide();
    u.Contorno_botao_Op_ativo->hide();
}

// Closes the panel without saving anything.
void TForm_pos::Image59Click()
{
    m_ui->Panel_totalPrep->hide();
    m_ui->Contorno_botao_Op_ativo->hide();
}

// ---- Conference line ----------------------------------------------------------------------

void TForm_pos::setConferenceEnabled(bool enabled)
{
    auto& u = *m_ui;
    for (QWidget* w : std::initializer_list<QWidget*>{u.Ed_Linha_top, u.Ed_Linha_left, u.Ed_esp_linha,
                                                      u.UpDown3, u.UpDown4, u.UpDown6, u.btn_salvarconf})
        w->setEnabled(enabled);
}

// Spacing and size are whole numbers, never taken modulo 256; a size of 0 is the design size.
void TForm_pos::Ativa_conf(int spacing, int top, int left, bool visible, int size)
{
    // Visibility changes only when it differs from cell 1, and then only the first ModeloAtual
    // cells follow. With model 15, for example, cells 1 to 15 show and cells 16 to 25 stay hidden.
    const int n = m_context.ModeloAtual;
    if (visible != conferenceCell(1)->isVisible()) {
        for (int k = 1; k <= n && k <= 25; ++k)
            conferenceCell(k)->setVisible(visible);
        setConferenceEnabled(visible);
    }
    // totalconference::conferenceCells gives the cells' positions. The loop is bounded by both the
    // list's size and the 25 cells that exist.
    const auto cells = totalconference::conferenceCells(n, left, top, spacing);
    for (int k = 1; k <= cells.size() && k <= 25; ++k) {
        conferenceCell(k)->move(cells.at(k - 1));
        conferenceCell(k)->raise();
    }
    // The size goes to all 25 cells, shown or not, so a later switch-on already has it.
    for (QLabel* cell : m_confCells)
        setFontSize(cell, size, kCellDesignPixels);
}

// The spin of the spacing goes only as far as keeps the last cell on the page.
int TForm_pos::conferenceSpacingLimit() const
{
    // "P3" always counts as disposition 1. The other formats take the disposition of the
    // generation choice.
    const int disposition = m_context.FormatoAtual == QLatin1String("P3") ? 1 : m_context.choice.disposition;
    const int width = pagegeometry::pageSize(m_context.FormatoAtual, disposition).width();
    // A left field that is not a whole number counts as 0, and a negative one is clamped to 0
    // before the limit is worked out.
    return totalconference::maxConferenceSpacing(
        m_context.ModeloAtual, width, qMax(0, wholeOr(m_ui->Ed_Linha_left->text(), 0)), kCellWidth);
}

void TForm_pos::loadConferenceFields(const LayoutRow& row)
{
    auto& u = *m_ui;
    // While m_loading is raised, the fields' textChanged handlers return at once, so loading does
    // not lay the line out four times or count as an edit.
    ++m_loading;
    u.Ed_Linha_top->setText(QString::number(row.posCT));
    u.Ed_Linha_left->setText(QString::number(row.posLL));
    u.cmb_fontepos->setEditText(QString::number(row.fonteConf));
    u.Ed_esp_linha->setText(QString::number(row.dl));
    --m_loading;
    const QSignalBlocker b1(u.UpDown3), b2(u.UpDown4), b3(u.UpDown6);
    u.UpDown3->setValue(row.posCT);
    u.UpDown4->setValue(row.posLL);
    // The spin's maximum is raised to the stored spacing when that spacing is larger, so the
    // stored value is not clamped on load.
    u.UpDown6->setMaximum(qMax(conferenceSpacingLimit(), row.dl));
    u.UpDown6->setValue(row.dl);
}

// Formats where the line is not offered do nothing. The line belongs to block 1's row, and
// tipoLinha 1 means it is used.
void TForm_pos::UsarLinhadeConferncia1Click()
{
    auto& u = *m_ui;
    if (!totalconference::conferenceOffered(m_context.FormatoAtual))
        return;
    placePanel(u.Panel_conferencia, {244, 202}, {123, 202});
    const LayoutRow row = m_store->require(keyOfPrize(1));
    loadConferenceFields(row);
    const bool used = row.tipoLinha == 1;
    (used ? u.RadioButton5 : u.RadioButton7)->setChecked(true);
    Ativa_conf(row.dl, row.posCT, row.posLL, used, row.fonteConf);
    // A line not in use leaves nothing to save.
    if (!used)
        u.btn_salvarconf->setEnabled(false);
    // While a block is loading, the line is laid out but its panel stays hidden.
    if (!m_confQuiet) {
        u.Panel_conferencia->show();
        u.Panel_conferencia->raise();
    }
}

// The stored fields are reloaded, and the line is laid out visible from those same fields. Save is
// turned on so that the switch-on can be stored.
void TForm_pos::RadioButton5Click()
{
    const LayoutRow row = m_store->require(keyOfPrize(1));
    loadConferenceFields(row);
    auto& u = *m_ui;
    Ativa_conf(wholeOr(u.Ed_esp_linha->text(), 0), wholeOr(u.Ed_Linha_top->text(), 0),
               wholeOr(u.Ed_Linha_left->text(), 0), true, wholeOr(u.cmb_fontepos->currentText(), 0));
    u.btn_salvarconf->setEnabled(true);
}

// The line is hidden at its stored place, and save is turned on so that the switch-off can be
// stored.
void TForm_pos::RadioButton7Click()
{
    const LayoutRow row = m_store->require(keyOfPrize(1));
    loadConferenceFields(row);
    auto& u = *m_ui;
    Ativa_conf(row.dl, row.posCT, row.posLL, false, row.fonteConf);
    u.btn_salvarconf->setEnabled(true);
}

// A field, its spin or the size: the line is laid out visible with the four values.
void TForm_pos::ConferenciaCampoChange(bool typed)
{
    // Every change lays the line out visible, whatever the radio shows. The spins are set with
    // their signals blocked, so they do not write back into the fields being read.
    if (m_loading > 0)
        return;
    auto& u = *m_ui;
    const std::pair<QLineEdit*, QSpinBox*> fields[] = {
        {u.Ed_Linha_top, u.UpDown3}, {u.Ed_Linha_left, u.UpDown4}, {u.Ed_esp_linha, u.UpDown6}};
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        values[i] = parseWhole(fields[i].first->text());
        const QSignalBlocker quiet(fields[i].second);
        if (fields[i].second == u.UpDown6)
            u.UpDown6->setMaximum(qMax(conferenceSpacingLimit(), values[i]));
        fields[i].second->setValue(values[i]);
    }
    Ativa_conf(values[2], values[0], values[1], true, wholeOr(u.cmb_fontepos->currentText(), 0));
    if (typed)
        u.btn_salvarconf->setEnabled(true);
}

// totalconference::saveConference checks the fields for the current chance. A refusal keeps the
// panel open with its values. Otherwise the values go to block 1's row.
void TForm_pos::btn_salvarconfClick()
{
    auto& u = *m_ui;
    const auto save = totalconference::saveConference(m_context.choice.chance, u.RadioButton5->isChecked(),
                                                      u.Ed_Linha_top->text(), u.Ed_Linha_left->text(),
                                                      u.cmb_fontepos->currentText(), u.Ed_esp_linha->text());
    if (!save.refusal.text.isEmpty()) {
        m::show(save.refusal, this);
        return;
    }
    m_store->update(keyOfPrize(1), save.values);
    u.btn_salvarconf->setEnabled(false);
    m::showMessage(QStringLiteral("Posição gravada!"), this);
    u.Panel_conferencia->hide();
    u.Contorno_botao_Op_ativo->hide();
}

void TForm_pos::Image57Click()
{
    auto& u = *m_ui;
    // A pending change goes through the same save as the save button before the panel hides.
    if (u.btn_salvarconf->isEnabled())
        btn_salvarconfClick();
    u.Panel_conferencia->hide();
    u.Contorno_botao_Op_ativo->hide();
}

// Natural size; the conference line is drawn again from block 1's row.
void TForm_pos::RadioButton6MouseUp()
{
    EmModoNormal1Click();
    if (!totalconference::conferenceOffered(m_context.FormatoAtual))
        return;
    const LayoutRow row = m_store->require(keyOfPrize(1));
    loadConferenceFields(row);
    Ativa_conf(row.dl, row.posCT, row.posLL, row.tipoLinha == 1, row.fonteConf);
}

// ---- Keys, menus and help -----------------------------------------------------------------

void TForm_pos::ComoExportaremPDFcomqualidade1Click()
{
    // A folder written from the print module would carry no program to run it: nothing is
    // written and the user is told.
    if (platform::isPrintModule())
        m::showMessage(platform::kNotInPrintModule, this);
    else if (transferOpener())
        transferOpener()(this);
    // The outline goes away in each case, including when no opener is registered.
    m_ui->Contorno_botao_Op_ativo->hide();
}

// The help panel on the design surface, with the text of Ajuda_per.rtf from the program folder.
void TForm_pos::MostrarAjuda(bool artJaImpressa)
{
    // The panel is shown before the file is read, so it opens even when the file cannot be opened.
    // In that case a warning gives the path in native form.
    auto& u = *m_ui;
    u.Panel_ajuda->move(128, 39);
    u.Panel_ajuda->show();
    u.Panel_ajuda->raise();
    const QString path = QDir(m_context.programFolder).filePath(QStringLiteral("Ajuda_per.rtf"));
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        u.RichEdit3->setPlainText(common::rtfToPlainText(file.readAll()));
    else
        m::warning(QStringLiteral("Não foi possível localizar o arquivo de ajuda ") +
                       QDir::toNativeSeparators(path),
                   QStringLiteral("VALTREMONIA 6"), this);
    // For art that is already printed, the panel opens on TabSheet3.
    if (artJaImpressa)
        u.PageControl1->setCurrentWidget(u.TabSheet3);
}

void TForm_pos::AlternativaparagerarCartelasemPDF1Click()
{
    // The program folder comes from the designer's context.
    platform::openDocumentOrTell(QDir(m_context.programFolder).filePath(QStringLiteral("Nortapdf.exe")), this,
                                 m::kValtremonia6Caps);
}

// The video lessons' address is a setting of the installation ("UrlVideoAulas").
void TForm_pos::AjudacomVdeoAula1Click()
{
    // The address must be non-empty, valid in strict mode and use http or https. Otherwise a
    // message says it is not set up and nothing is opened.
    const QString url = platform::Settings().readString(QStringLiteral("UrlVideoAulas")).trimmed();
    const QUrl address(url, QUrl::StrictMode);
    if (url.isEmpty() || !address.isValid() ||
        (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))) {
        m::showMessage(QStringLiteral("O endereço das vídeo aulas não está configurado nesta instalação."),
                       this);
        return;
    }
    // A page that cannot be opened is reported with the address as it was parsed.
    if (!platform::openUrl(address))
        m::warning(
            QStringLiteral("Não foi possível abrir a página das vídeo aulas:\n%1").arg(address.toString()),
            m::kValtremonia6Caps, this);
}

// The program's help as the installation writes it, the one the main window's Ajuda opens.
void TForm_pos::Ajuda1Click()
{
    // Opens Ajuda.html from the program folder, with the VALTREMONIA 6 caption for any message.
    platform::openDocumentOrTell(QDir(m_context.programFolder).filePath(QStringLiteral("Ajuda.html")), this,
                                 m::kValtremonia6Caps);
}

// ---- Mouse: floating panels, drags and the wheel ------------------------------------------

// A floating panel follows its bar, the grabbed point staying under the cursor; the cursor
// is mapped to the panel's parent before the panel is placed.
bool TForm_pos::panelBarMouse(QObject* watched, QEvent* event)
{
    // Widgets that are not one of the bars return false, so dragMouse can handle them. Events on a
    // bar are consumed, and ArrastandoElemento is raised while a panel is being dragged.
    auto& u = *m_ui;
    QWidget* panel = nullptr;
    QWidget* bar = qobject_cast<QWidget*>(watched);
    if (watched == u.img_barra_exporta)
        panel = u.Panel_exportarPos;
    else if (watched == u.img_barra_codbarra)
        panel = u.PANEL_CODBARRA;
    else if (watched == u.img_barraQRCODE)
        panel = u.PANEL_CS;
    else if (watched == u.img_barra_confer)
        panel = u.Panel_conferencia;
    if (!panel)
        return false;
    const auto* me = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The grab point is the press position mapped from the bar into the panel, so the bar's
        // own offset inside the panel is counted in.
        m_panelGrab = bar->mapTo(panel, me->position().toPoint());
        m_arrastandoPainel = true;
        m_painelArrastado = panel;
        ArrastandoElemento = 1;
        return true;
    case QEvent::MouseMove:
        // Only the panel whose bar was pressed moves, so a move over another bar does not move it.
        if (m_arrastandoPainel && m_painelArrastado == panel) {
            const QPoint cursor = panel->parentWidget()->mapFromGlobal(me->globalPosition().toPoint());
            panel->move(designerkeys::panelDragPos(cursor, m_panelGrab));
            bar->setCursor(Qt::ClosedHandCursor);
        }
        return true;
    case QEvent::MouseButtonRelease:
        m_arrastandoPainel = false;
        m_painelArrastado = nullptr;
        ArrastandoElemento = 0;
        bar->setCursor(Qt::SizeAllCursor);
        return true;
    default:
        return false;
    }
}

void TForm_pos::Pos_ini_premio()
{
    // The current cursor becomes the starting point, so the next step's movement is measured from
    // this event.
    const QPoint c = m_cursorAgora;
    UltimoCursorX = c.x();
    UltimoCursorY = c.y();
}

void TForm_pos::addToField(QLineEdit* edit, int delta)
{
    // A zero delta writes nothing, so the field's change handlers do not run. Otherwise the
    // field's number is shifted, for example "120" with +5 becomes "125".
    if (delta != 0)
        edit->setText(QString::number(parseWhole(edit->text()) + delta));
}

// One step of the whole block: the cursor's movement goes to the block's position fields
// (the one-line fields in "Linha"); their change handlers move the numbers.
void TForm_pos::MoverPremio()
{
    // Every step stores the cursor after taking the delta, so the steps add up to the whole
    // movement. For example, a move from (500, 300) to (507, 296) adds 7 to the column field and
    // -4 to the row field.
    if (!ArrastandoQuadro)
        return;
    auto& u = *m_ui;
    const QPoint c = m_cursorAgora;
    const bool linha = ModoConjNumero == QLatin1String("Linha");
    const int dx = c.x() - UltimoCursorX, dy = c.y() - UltimoCursorY;
    UltimoCursorX = c.x();
    UltimoCursorY = c.y();
    addToField(linha ? u.Ed_col_Mod2 : u.ED_COL, dx);
    addToField(linha ? u.Ed_Linha_Mod2 : u.ED_LIN, dy);
}

// One step of a chosen column (sideways only) or row (up and down only).
void TForm_pos::MoverPremio2()
{
    // Only the field of the chooser used last receives the movement, so a chosen column moves
    // sideways and a chosen row moves up and down.
    if (!ArrastandoQuadro)
        return;
    auto& u = *m_ui;
    const QPoint c = m_cursorAgora;
    const int dx = c.x() - UltimoCursorX, dy = c.y() - UltimoCursorY;
    UltimoCursorX = c.x();
    UltimoCursorY = c.y();
    if (m_colUsedLast)
        addToField(u.ED_COL, dx);
    if (m_linUsedLast)
        addToField(u.ED_LIN, dy);
}

void TForm_pos::MoverCab()
{
    auto& u = *m_ui;
    const QPoint c = m_cursorAgora;
    u.Cartela_cab->setCursor(Qt::ClosedHandCursor);
    const int dx = c.x() - UltimoCursorX, dy = c.y() - UltimoCursorY;
    UltimoCursorX = c.x();
    UltimoCursorY = c.y();
    addToField(u.ED_POS_CAB_COL, dx);
    addToField(u.ED_POS_CAB_LIN, dy);
    // The top card number moves through its field handlers. The total label then follows the card
    // number's geometry, using the offset from fitTotalLabel.
    u.Cartela_TotalPrep->move(totalconference::totalLabelPos(u.Cartela_cab->geometry(), AjusteTopoTotalPrep));
}

void TForm_pos::MoverRod()
{
    // The bottom card number moves only through its position fields.
    auto& u = *m_ui;
    const QPoint c = m_cursorAgora;
    const int dx = c.x() - UltimoCursorX, dy = c.y() - UltimoCursorY;
    UltimoCursorX = c.x();
    UltimoCursorY = c.y();
    addToField(u.ED_POS_ROD_COL, dx);
    addToField(u.ED_POS_ROD_LIN, dy);
}

void TForm_pos::MoverQrCodeCS_Barra(const QString& name)
{
    // The name picks the sample and its fields, and any name other than the three listed means the
    // security-code text. A step that really moves marks the sample so that the release saves.
    if (!ArrastandoElemento)
        return;
    auto& u = *m_ui;
    QWidget* sample = nullptr;
    QLineEdit *left = nullptr, *top = nullptr;
    if (name == QLatin1String("CODBARRA1")) {
        sample = u.IMG_CODBARRA1;
        left = u.ed_barra1_2;
        top = u.ed_barra1_1;
    } else if (name == QLatin1String("CODBARRA2")) {
        sample = u.IMG_CODBARRA2;
        left = u.ed_barra2_2;
        top = u.ed_barra2_1;
    } else if (name == QLatin1String("QRCODE")) {
        sample = u.IMG_QRCODE;
        left = u.ed_POS_QR_LEFT;
        top = u.ed_POS_QR_TOP;
    } else {
        sample = u.LBL_COD_CS;
        left = u.ed_POS_CS_LEFT;
        top = u.ed_POS_CS_TOP;
    }
    const QPoint c = m_cursorAgora;
    const int dx = c.x() - UltimoCursorX, dy = c.y() - UltimoCursorY;
    UltimoCursorX = c.x();
    UltimoCursorY = c.y();
    if (dx != 0 || dy != 0) {
        sample->setCursor(Qt::ClosedHandCursor);
        m_sampleMoved = sample;
    }
    addToField(left, dx);
    addToField(top, dy);
}

void TForm_pos::MoverAut()
{
    // The authentication mark has no fields. Its position is added up in PosAutCol and PosAutLin,
    // the label moves directly, and the save button shows the layout as changed.
    auto& u = *m_ui;
    const QPoint c = m_cursorAgora;
    u.LBL_AutDigital->setCursor(Qt::ClosedHandCursor);
    PosAutCol += c.x() - UltimoCursorX;
    PosAutLin += c.y() - UltimoCursorY;
    UltimoCursorX = c.x();
    UltimoCursorY = c.y();
    u.LBL_AutDigital->move(PosAutCol, PosAutLin);
    u.botaoSalvarAtivo->show();
    u.botaoSalvarInativo->hide();
}

// The right button on the block frame puts both choosers on "TD" with their references at
// the first column and row, and both fields showing them, so the drag moves the block by
// the cursor's movement from its first step.
void TForm_pos::shp_quadroCMouseDown(Qt::MouseButton button)
{
    // When both choosers are already on "TD", a right press returns before Pos_ini_premio, so no
    // drag starts. AplicarEdicaoPos is set to 0 while the fields take the first column and row, so
    // they do not move the block, and is then restored. A left press only starts the drag.
    auto& u = *m_ui;
    const bool colTD = u.CMB_COL->currentText() == QLatin1String("TD");
    const bool linTD = u.CMB_LIN->currentText() == QLatin1String("TD");
    if (button == Qt::RightButton) {
        if (colTD && linTD)
            return;
        u.CMB_COL->setCurrentIndex(u.CMB_COL->count() - 1);
        u.CMB_LIN->setCurrentIndex(u.CMB_LIN->count() - 1);
        u.shp_quadroC2->hide();
        CorAntesRealce = colourOf(u.ColorBox1);
        QuadroRealcado = quint8(QuadroDoPremioAtual());
        Ativar_cor_col(QuadroRealcado);
        const quint8 apply = AplicarEdicaoPos;
        AplicarEdicaoPos = 0;
        setEditText(u.ED_COL, QString::number(PosColuna[0]));
        setEditText(u.ED_LIN, QString::number(PosLinha[0]));
        {
            const QSignalBlocker b1(u.UpDown1), b2(u.UpDown2);
            u.UpDown1->setValue(PosColuna[0]);
            u.UpDown2->setValue(PosLinha[0]);
        }
        AplicarEdicaoPos = apply;
        m_colRef = PosColuna[0];
        m_linRef = PosLinha[0];
        u.CMB_COL->setFocus();
    }
    Pos_ini_premio();
    ArrastandoQuadro = 1;
}

bool TForm_pos::dragMouse(QObject* watched, QEvent* event)
{
    auto& u = *m_ui;
    const auto type = event->type();
    // Other event types go on to their receiver untouched.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* me = static_cast<QMouseEvent*>(event);
    // The cursor is stored in m_cursorAgora before dispatch because every Mover function reads it
    // there.
    const bool press = type == QEvent::MouseButtonPress, move = type == QEvent::MouseMove;
    // The cursor in screen coordinates, as the event saw it.
    m_cursorAgora = me->globalPosition().toPoint();
    const bool linha = ModoConjNumero == QLatin1String("Linha");

    // When the mode is not "Linha" and neither chooser is on "TD", moving over the frame shows no
    // drag cursor and moves nothing, and the event is still consumed.
    if (watched == u.shp_quadroC) {
        if (press) {
            platform::guarded([&] { shp_quadroCMouseDown(me->button()); }, this);
        } else if (move) {
            const bool colTD = u.CMB_COL->currentText() == QLatin1String("TD");
            const bool linTD = u.CMB_LIN->currentText() == QLatin1String("TD");
            // In "Linha" the one-line fields move the whole line whatever the choosers show.
            if (!linha && !colTD && !linTD) {
                if (u.shp_quadroC->cursor().shape() == Qt::SizeAllCursor)
                    u.shp_quadroC->unsetCursor();
                return true;
            }
            u.shp_quadroC->setCursor(Qt::SizeAllCursor);
            if (ArrastandoQuadro) {
                // A chooser not on "TD" joins the whole-block move counting from its field.
                if (!linha && !colTD) {
                    u.CMB_COL->setCurrentIndex(u.CMB_COL->count() - 1);
                    m_colRef =
                        designerkeys::toWholeBlock({}, wholeOr(u.ED_COL->text(), PosColuna[0])).reference;
                }
                if (!linha && !linTD) {
                    u.CMB_LIN->setCurrentIndex(u.CMB_LIN->count() - 1);
                    m_linRef =
                        designerkeys::toWholeBlock({}, wholeOr(u.ED_LIN->text(), PosLinha[0])).reference;
                }
                platform::guarded([this] { MoverPremio(); }, this);
            }
        } else {
            // Only a release reaches this branch, and it ends the drag.
            ArrastandoQuadro = 0;
            u.shp_quadroC->unsetCursor();
        }
        return true;
    }
    // This frame moves the chosen column or row, and only when the choosers are not both on "TD".
    if (watched == u.shp_quadroC2) {
        if (press) {
            Pos_ini_premio();
            ArrastandoQuadro = 1;
        } else if (move) {
            const bool bothTD = u.CMB_COL->currentText() == QLatin1String("TD") &&
                                u.CMB_LIN->currentText() == QLatin1String("TD");
            if (!bothTD)
                platform::guarded([this] { MoverPremio2(); }, this);
        } else {
            ArrastandoQuadro = 0;
        }
        return true;
    }
    // The right button is left to the pop-up menus of the total and authentication labels.
    if (press && me->button() != Qt::LeftButton &&
        (watched == u.Cartela_TotalPrep || watched == u.LBL_AutDigital || watched == u.Cartela_cab))
        return false;
    // The top card number and the total label drag the card number together. Returning true only
    // for a press or a move lets the release go on to the label.
    if (watched == u.Cartela_cab || watched == u.Cartela_TotalPrep) {
        if (press && me->button() == Qt::LeftButton) {
            Pos_ini_premio();
            ArrastandoElemento = 1;
        } else if (move && ArrastandoElemento) {
            platform::guarded([this] { MoverCab(); }, this);
        } else if (type == QEvent::MouseButtonRelease) {
            ArrastandoElemento = 0;
            u.Cartela_cab->setCursor(Qt::SizeAllCursor);
        }
        return press || move;
    }
    // Every mouse event on the bottom card number is consumed.
    if (watched == u.Cartela_rod) {
        if (press && me->button() == Qt::LeftButton) {
            Pos_ini_premio();
            ArrastandoRodape = 1;
        } else if (move && ArrastandoRodape) {
            platform::guarded([this] { MoverRod(); }, this);
        } else if (type == QEvent::MouseButtonRelease) {
            ArrastandoRodape = 0;
        }
        return true;
    }
    // The authentication mark is dragged without platform::guarded, and its release goes on to the
    // label.
    if (watched == u.LBL_AutDigital) {
        if (press && me->button() == Qt::LeftButton) {
            Pos_ini_premio();
            ArrastandoElemento = 1;
        } else if (move && ArrastandoElemento) {
            MoverAut();
        } else if (type == QEvent::MouseButtonRelease) {
            ArrastandoElemento = 0;
            u.LBL_AutDigital->setCursor(Qt::SizeAllCursor);
        }
        return press || move;
    }
    // The names match the cases in MoverQrCodeCS_Barra, and "CS" falls to its last branch.
    const std::pair<QWidget*, const char*> samples[] = {{u.IMG_CODBARRA1, "CODBARRA1"},
                                                        {u.IMG_CODBARRA2, "CODBARRA2"},
                                                        {u.IMG_QRCODE, "QRCODE"},
                                                        {u.LBL_COD_CS, "CS"}};
    for (const auto& [sample, name] : samples) {
        if (watched != sample)
            continue;
        if (press && me->button() == Qt::LeftButton) {
            Pos_ini_premio();
            ArrastandoElemento = 1;
            // The marker is cleared at each press, so only movement after this press counts.
            m_sampleMoved = nullptr;
        } else if (move) {
            // A move without a preceding press does nothing, because MoverQrCodeCS_Barra checks
            // ArrastandoElemento.
            platform::guarded([this, n = QString::fromLatin1(name)] { MoverQrCodeCS_Barra(n); }, this);
        } else if (type == QEvent::MouseButtonRelease) {
            ArrastandoElemento = 0;
            sample->setCursor(Qt::SizeAllCursor);
            // A press and release without movement writes nothing.
            if (m_sampleMoved == sample) {
                m_sampleMoved = nullptr;
                // A barcode saves through GravarPosCodBar. The QR code and the code text save
                // through GravarPosQRC.
                if (sample == u.IMG_CODBARRA1 || sample == u.IMG_CODBARRA2)
                    platform::guarded([this] { GravarPosCodBar(); }, this);
                else
                    platform::guarded([this] { GravarPosQRC(); }, this);
            }
        }
        return true;
    }
    // Objects this function does not handle return false so that other handlers can take their
    // events.
    return false;
}

} // namespace designer
