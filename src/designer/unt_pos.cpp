/*
 * The card designer dialog, where the organiser places a page's number blocks, card numbers,
 * authentication code and background picture on a design surface and saves them to the card
 * model's layout table. The constructor builds the generated labels, prize buttons, colour boxes
 * and options menu, wires every handler through platform::guarded, and FormCreate opens the layout
 * table. The first show runs FormShow, which reads the settings and loads every prize block in
 * turn. Choosing a prize saves what is pending and loads that block into PosColuna and PosLinha,
 * which the position controls edit and Ativa_np1 lays out. A print saves first and hands a
 * PrintRequest to the handler its model registered.
 */
#include "designer/unt_pos.h"

#include "common/usererror.h"
#include "data/table.h"
#include "designer/background.h"
#include "designer/cardimages/panel_gerarimg.h"
#include "designer/designerkeys.h"
#include "designer/designersettings.h"
#include "designer/layoutoffsets.h"
#include "designer/layoutstore.h"
#include "designer/numberlabels.h"
#include "designer/pagegeometry.h"
#include "designer/prizecodes.h"
#include "designer/totalconference.h"
#include "designer/unt_pos_internal.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/programfolder.h"
#include "platform/programmode.h"
#include "platform/settings.h"
#include "platform/termination.h"
#include "report/wincolor.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"
#include "ui_unt_pos.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

// The pictures of the designer live in a resource of this static library.
static void initDesignerResources()
{
    // Q_INIT_RESOURCE has to be invoked outside any namespace, hence this file-scope wrapper. The
    // constructor calls it before setupUi so the ":/designer" pictures resolve.
    Q_INIT_RESOURCE(designer);
}

namespace designer {

namespace m = platform::messages;
using common::LayoutRow;
using common::LayoutRowKey;

// Shared by every designer window: 1 while card images are made (the request's imageMode), 0 for a
// print. BOTAO_IMPRIMIRClick sets it back to 0, and the image panel sets it through its host.
quint8 TForm_pos::ModoGerarImagem = 0;
// Points at the live designer from the end of its constructor; the destructor clears it only if it
// still points at that window.
TForm_pos* Form_pos = nullptr;

namespace {

// The sixteen colours of the colour boxes, as Windows colour values.
struct NamedColour
{
    const char* name;
    int value;
};
// Values in the Windows red-low order, as their names show: 255 is Red and 16711680 is Blue.
// fillColourBox stores each value as its item's data.
constexpr NamedColour kColours[] = {
    {"Black", 0},         {"Maroon", 128},       {"Green", 32768},   {"Olive", 32896},
    {"Navy", 8388608},    {"Purple", 8388736},   {"Teal", 8421376},  {"Gray", 8421504},
    {"Silver", 12632256}, {"Red", 255},          {"Lime", 65280},    {"Yellow", 65535},
    {"Blue", 16711680},   {"Fuchsia", 16711935}, {"Aqua", 16776960}, {"White", 16777215},
};
// Navy is the default colour of both colour boxes.
constexpr int kNavy = 8388608;
// Red highlights a column or row; Maroon replaces it when the block itself is red, so the
// highlight stays visible.
constexpr int kRed = 255;
constexpr int kMaroon = 128;
// Caption colour of a prize button that is not in use (Windows value 4474447).
const QColor kInactiveCaption(79, 70, 68);

// The prize buttons: three rows of five (picture top, caption top; picture and caption lefts).
constexpr int kButtonPictureTop[3] = {78, 117, 157};
constexpr int kButtonCaptionTop[3] = {85, 123, 164};
constexpr int kButtonPictureLeft[2][5] = {{1157, 1197, 1237, 1277, 1318}, {1157, 1196, 1237, 1277, 1318}};
constexpr int kButtonCaptionLeft[5] = {1160, 1199, 1239, 1280, 1321};

} // namespace

namespace posui {

void setFontColour(QLabel* label, int windowsColour)
{
    // The colour is set on the palette's WindowText role, which a QLabel draws its text with.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, report::fromWindowsColor(windowsColour));
    label->setPalette(pal);
}

// A size of 0 keeps the label's design height.
void setFontSize(QLabel* label, int points, int designPixels)
{
    // A positive size is applied in points; 0 or less falls back to the pixel height the label was
    // designed with.
    QFont f = label->font();
    if (points > 0)
        f.setPointSize(points);
    else
        f.setPixelSize(designPixels);
    label->setFont(f);
}

int wholeOr(const QString& text, int fallback)
{
    // For example, " 12 " gives 12 and "" or "12a" gives the fallback.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace posui

using namespace posui;

// ---- Creation ------------------------------------------------------------------------

DesignerContext TForm_pos::contextFromProgram(const generation::GenerationChoice& choice)
{
    // Model, format and database are left at their defaults when the main window or the data
    // module does not exist.
    DesignerContext c;
    c.choice = choice;
    c.programFolder = platform::programFolder();
    if (shell::Form1) {
        c.ModeloAtual = shell::Form1->ModeloAtual;
        c.FormatoAtual = shell::Form1->FormatoAtual;
    }
    if (shell::dm)
        c.database = shell::dm->Database1;
    return c;
}

TForm_pos::TForm_pos(const DesignerContext& context, QWidget* parent)
    : QDialog(parent), m_ui((initDesignerResources(), std::make_unique<Ui::TForm_pos>())), m_context(context)
{
    // The generated widgets have to exist before the number labels, prize buttons and menu that
    // reference them are built, and the menu before connectHandlers uses Pop_Opcoes.
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    makeNumberLabels();
    makePrizeButtons();
    fillColourBox(m_ui->ColorBox1);
    fillColourBox(m_ui->ColorBox2);
    buildOptionsMenu();
    connectHandlers();
    connectMarks();
    makeImagePanel();
    if (platform::isPrintModule())
        adaptToPrintModule();
    // m_opened is false when FormCreate threw. showEvent and FormShow read it to open the window
    // blank instead of loading blocks from a table that could not be read.
    m_opened = platform::guarded([this] { FormCreate(); }, this);
    // The global pointer is set even when FormCreate failed, so the window is reachable until it
    // is destroyed.
    Form_pos = this;
}

// The print module's designer prints the layouts it received: it makes no card images,
// sends nothing, leaves every prepared card of the range in the print and keeps the
// background pictures the transfer carried.
void TForm_pos::adaptToPrintModule()
{
    auto& u = *m_ui;
    // In the print module the options that make card images, send card lists or leave validated
    // cards out are hidden, and "leave validated out" is unticked first.
    setWindowTitle(QStringLiteral("PERSONALIZADOR VALTREMONIA 6.0 ( Módulo Compacto de Impressão )"));
    u.check_NaoValid->setChecked(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{u.check_NaoValid, u.Label15, u.Ed_numCartWhats, u.Img_gerarImagem})
        w->hide();
    for (QAction* a : {u.UsaroCdigodaAutenticaodaValidao1, u.OcultaronomeAUTdaImpresso1})
        a->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{u.Image54, u.Image61})
        w->setToolTip(QStringLiteral("Recurso Não Disponível"));
}

TForm_pos::~TForm_pos()
{
    // Another designer may have replaced the pointer meanwhile; only its own entry is cleared.
    if (Form_pos == this)
        Form_pos = nullptr;
}

void TForm_pos::setPageLabels(const QString& disposicao, const QString& formato, const QString& tipoChance)
{
    m_ui->LBL_DISP->setText(disposicao);
    m_ui->LBL_FORMATO->setText(formato);
    m_ui->LBL_TIPOCHANCE->setText(tipoChance);
}

void TForm_pos::setCardList(const QString& cards)
{
    m_ui->Ed_numCartWhats->setText(cards);
}

void TForm_pos::makeNumberLabels()
{
    // The labels are created in block, column, row order, which is the order numberLabel's index
    // formula relies on.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(27);
    for (int b = 1; b <= numberlabels::kBlocks; ++b) {
        for (int c = 1; c <= 5; ++c) {
            for (int r = 1; r <= 5; ++r) {
                auto* l = new QLabel(QStringLiteral("00"), m_ui->Panel3);
                l->setObjectName(numberlabels::labelName(b, c, r));
                // Every label starts at the origin and hidden; Ativa_np1 moves it and shows the
                // rows in use.
                l->setGeometry(0, 0, numberlabels::kLabelSize, numberlabels::kLabelSize);
                l->setAlignment(Qt::AlignCenter);
                l->setFont(font);
                // Mouse events pass through the numbers to the widgets below, such as the frame
                // and the guides.
                l->setAttribute(Qt::WA_TransparentForMouseEvents);
                l->hide();
                m_numbers << l;
            }
        }
    }
    // The frames and the card numbers stay above the numbers.
    m_ui->shp_quadroC->raise();
    m_ui->shp_quadroC2->raise();
    m_ui->LBL_NOMETIPO->raise();
    m_ui->LBL_EXPORTAPOS->raise();
}

void TForm_pos::makePrizeButtons()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    for (int n = 1; n <= 15; ++n) {
        // For example, n = 12 is row 2 (the hidden third row), column 1.
        const int row = (n - 1) / 5, col = (n - 1) % 5;
        auto* pic = new QLabel(this);
        pic->setObjectName(QStringLiteral("img_botaoP%1").arg(n));
        // Every button starts with the grey picture and a grey two-digit caption; AtivarConjPremio
        // later gives the used ones their active look.
        pic->setGeometry(kButtonPictureLeft[row == 0 ? 0 : 1][col], kButtonPictureTop[row], 34, 34);
        pic->setPixmap(QIcon(QStringLiteral(":/designer/images/botao_cinza.svg")).pixmap(34, 34));
        auto* cap = new QLabel(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), this);
        cap->setObjectName(QStringLiteral("LBL_P%1").arg(n));
        cap->setGeometry(kButtonCaptionLeft[col], kButtonCaptionTop[row], 25, 22);
        cap->setAlignment(Qt::AlignCenter);
        cap->setFont(font);
        QPalette pal = cap->palette();
        pal.setColor(QPalette::WindowText, kInactiveCaption);
        cap->setPalette(pal);
        // The arrow cursor marks an inactive button; LBL_PClick ignores a caption that still has
        // it.
        cap->setCursor(Qt::ArrowCursor);
        // Both the caption and the picture are watched. eventFilter turns a release on a caption,
        // or on button 1's picture, into a prize click.
        cap->installEventFilter(this);
        pic->installEventFilter(this);
        // The third row stays hidden until MostrarNumPremioBotao decides it is needed.
        if (row == 2) {
            pic->hide();
            cap->hide();
        }
        m_prizePictures << pic;
        m_prizeCaptions << cap;
    }
}

void TForm_pos::fillColourBox(QComboBox* box)
{
    for (const auto& c : kColours) {
        QPixmap swatch(14, 14);
        swatch.fill(report::fromWindowsColor(c.value));
        // A grey edge keeps black visible on the black list.
        QPainter edge(&swatch);
        edge.setPen(QColor(128, 128, 128));
        edge.drawRect(0, 0, 13, 13);
        edge.end();
        // The item data holds the Windows value, which colourOf reads and setColour looks up.
        box->addItem(QIcon(swatch), QString::fromLatin1(c.name), c.value);
    }
    // The box itself is white on black like the tool panel; its open list gets the same
    // colours, or the names would stand near-white on the list's light background.
    box->setStyleSheet(box->styleSheet() +
                       QStringLiteral(" QComboBox QAbstractItemView { background: black; color: white; "
                                      "selection-background-color: #3a6ea5; selection-color: white; }"));
    // Both boxes start on Navy until a block or the first row sets their stored colour.
    setColour(box, kNavy);
}

void TForm_pos::buildOptionsMenu()
{
    Pop_Opcoes = new QMenu(this);
    Pop_Opcoes->setObjectName(QStringLiteral("Pop_Opcoes"));
    QMenu* art = Pop_Opcoes->addMenu(QStringLiteral("Art da Cartela ( Imagem convertida em JPG )"));
    art->addAction(m_ui->ObterImagem1);
    QMenu* modo = art->addMenu(QStringLiteral("Modo da Imagem..."));
    modo->addAction(m_ui->EmModoNormal1);
    modo->addAction(m_ui->EmModoExtendido1);
    art->addAction(m_ui->RemoverImagem1);
    Pop_Opcoes->addAction(m_ui->OcultarGrades1);
    Pop_Opcoes->addSeparator();
    // The item is checkable so its click handler can read the new state with isChecked.
    m_ui->UsaroCdigodaAutenticaodaValidao1->setCheckable(true);
    Pop_Opcoes->addAction(m_ui->UsaroCdigodaAutenticaodaValidao1);
    // The AUT item belongs to the authentication sample's own pop-up menu.
    m_ui->LBL_AutDigital->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_ui->LBL_AutDigital->addAction(m_ui->OcultaronomeAUTdaImpresso1);
}

void TForm_pos::connectHandlers()
{
    // g turns a member function into a slot that runs it under platform::guarded with this window.
    // Every plain click below uses it, so a handler's exception goes to guarded.
    auto g = [this](auto fn) {
        return [this, fn] { platform::guarded([this, fn] { (this->*fn)(); }, this); };
    };
    auto& u = *m_ui;
    connect(u.botaoSalvarAtivo, &QToolButton::clicked, this, g(&TForm_pos::botaoSalvarAtivoClick));
    connect(u.BOTAO_IMPRIMIR, &QToolButton::clicked, this, g(&TForm_pos::BOTAO_IMPRIMIRClick));
    connect(u.Image58, &QToolButton::clicked, this, g(&TForm_pos::Image58Click));
    connect(u.Img_botaoImprimir, &QToolButton::clicked, this, g(&TForm_pos::Img_botaoImprimirClick));
    connect(u.Img_gerarImagem, &QToolButton::clicked, this, g(&TForm_pos::Img_gerarImagemClick));
    u.Label115->installEventFilter(this);
    connect(u.Image55, &QToolButton::clicked, this, g(&TForm_pos::Image55Click));
    // close ends in reject, where unsaved changes are asked about.
    connect(u.Image71, &QToolButton::clicked, this, &QDialog::close);
    connect(u.BOTAO_OPCOES, &QToolButton::clicked, this, [this] { Pop_Opcoes->popup(QCursor::pos()); });
    connect(u.BotaoGrade, &QToolButton::clicked, this, g(&TForm_pos::OcultarGrades1Click));
    connect(u.BotaoGradeSem, &QToolButton::clicked, this, g(&TForm_pos::OcultarGrades1Click));
    connect(u.BotaoObterImagem, &QToolButton::clicked, this, [this] {
        // The picture panel opens under the prize panel: at 193 when the taller three-row panel is
        // shown, at 156 otherwise.
        m_ui->Panel_obterImagem->move(1147, m_ui->Img_painelPremiosMaior->isHidden() ? 156 : 193);
        m_ui->Panel_obterImagem->show();
        m_ui->Panel_obterImagem->raise();
    });
    connect(u.Image62, &QToolButton::clicked, u.Panel_obterImagem, &QWidget::hide);
    connect(u.Image54, &QToolButton::clicked, this, g(&TForm_pos::Image54Click));
    connect(u.Image61, &QToolButton::clicked, this, g(&TForm_pos::Image61Click));
    connect(u.btn_confirmarExport, &QPushButton::clicked, this, g(&TForm_pos::btn_confirmarExportClick));
    connect(u.Img_fecharExportaPos, &QToolButton::clicked, u.Panel_exportarPos, &QWidget::hide);
    u.img_barra_exporta->installEventFilter(this);
    u.Edit_DE->installEventFilter(this);
    u.Edit_ATE->installEventFilter(this);
    u.Label59->installEventFilter(this);
    u.Label60->installEventFilter(this);
    u.Label65->installEventFilter(this);
    connect(u.RadioButton6, &QRadioButton::clicked, this, g(&TForm_pos::EmModoNormal1Click));
    connect(u.RadioButton8, &QRadioButton::clicked, this, g(&TForm_pos::EmModoExtendido1Click));
    connect(u.ObterImagem1, &QAction::triggered, this, g(&TForm_pos::ObterImagem1Click));
    connect(u.EmModoNormal1, &QAction::triggered, this, g(&TForm_pos::EmModoNormal1Click));
    connect(u.EmModoExtendido1, &QAction::triggered, this, g(&TForm_pos::EmModoExtendido1Click));
    connect(u.RemoverImagem1, &QAction::triggered, this, g(&TForm_pos::RemoverImagem1Click));
    connect(u.OcultarGrades1, &QAction::triggered, this, g(&TForm_pos::OcultarGrades1Click));
    connect(u.UsaroCdigodaAutenticaodaValidao1, &QAction::triggered, this,
            g(&TForm_pos::UsaroCdigodaAutenticaodaValidao1Click));
    connect(u.OcultaronomeAUTdaImpresso1, &QAction::triggered, this,
            g(&TForm_pos::OcultaronomeAUTdaImpresso1Click));
    // Each digit item stores how many digits the total in play shows; the count is copied into its
    // slot.
    const std::pair<QAction*, int> digitItems[] = {
        {u.N3Dgitos1, 3}, {u.N4Dgitos1, 4}, {u.N5Dgitos1, 5}, {u.N6Dgitos1, 6}};
    for (const auto& [action, digits] : digitItems)
        connect(action, &QAction::triggered, this,
                [this, d = digits] { platform::guarded([this, d] { NDigitosClick(d); }, this); });

    // Position controls.
    connect(u.ED_COL, &QLineEdit::textChanged, this, g(&TForm_pos::ED_COLChange));
    connect(u.ED_LIN, &QLineEdit::textChanged, this, g(&TForm_pos::ED_LINChange));
    connect(u.CMB_COL, &QComboBox::activated, this, g(&TForm_pos::CMB_COLSelect));
    connect(u.CMB_LIN, &QComboBox::activated, this, g(&TForm_pos::CMB_LINSelect));
    // The spin boxes write their value into ED_COL and ED_LIN, whose textChanged then moves the
    // column, row or whole block.
    connect(u.UpDown1, &QSpinBox::valueChanged, this, g(&TForm_pos::UpDown1Click));
    connect(u.UpDown2, &QSpinBox::valueChanged, this, g(&TForm_pos::UpDown2Click));
    for (QLineEdit* e : {u.Ed_col_Mod2, u.Ed_Linha_Mod2, u.ed_espMod2})
        connect(e, &QLineEdit::textChanged, this, g(&TForm_pos::Ed_Mod2Change));
    const std::pair<QSpinBox*, QLineEdit*> mod2[] = {
        {u.UpDown5, u.Ed_col_Mod2}, {u.UpDown7, u.Ed_Linha_Mod2}, {u.Up_modEspMod2, u.ed_espMod2}};
    // The Linha spins write their edits, whose textChanged runs Ed_Mod2Change; the edits in turn
    // set the spins under a QSignalBlocker, which stops the loop.
    for (const auto& [spin, edit] : mod2)
        connect(spin, &QSpinBox::valueChanged, this, [e = edit](int v) { e->setText(QString::number(v)); });
    // Acts on every change of the box, by mouse or keyboard.
    connect(u.check_2P, &QCheckBox::toggled, this, g(&TForm_pos::check_2PClick));
    // Both arrangement radios go through RadioButtonModoMouseUp with the name stored in the
    // settings.
    connect(u.RadioButton10, &QRadioButton::clicked, this,
            [this] { platform::guarded([this] { RadioButtonModoMouseUp(QStringLiteral("Bloco")); }, this); });
    connect(u.RadioButton9, &QRadioButton::clicked, this,
            [this] { platform::guarded([this] { RadioButtonModoMouseUp(QStringLiteral("Linha")); }, this); });

    // Fonts and colours.
    // The size list keeps its own items: a typed size is applied by Enter when it is one of
    // them, and by the save otherwise (which refuses a size out of range).
    u.cmb_fonte->setInsertPolicy(QComboBox::NoInsert);
    connect(u.cmb_fonte, &QComboBox::activated, this, g(&TForm_pos::CMB_FONTESelect));
    connect(u.cmb_fonte, &QComboBox::editTextChanged, this, g(&TForm_pos::marcarAlterado));
    connect(u.ColorBox1, &QComboBox::activated, this, g(&TForm_pos::ColorBox1Select));
    connect(u.ColorBox2, &QComboBox::activated, this, g(&TForm_pos::ColorBox2Select));

    // Card numbers.
    const std::pair<QLineEdit*, QSpinBox*> positions[] = {{u.ED_POS_CAB_COL, u.up_cab},
                                                          {u.ED_POS_CAB_LIN, u.up_cab2},
                                                          {u.ED_POS_ROD_COL, u.up_rod},
                                                          {u.ED_POS_ROD_LIN, u.UP_ROD2}};
    for (const auto& [edit, spin] : positions) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, e = edit, s = spin] { platform::guarded([&] { ED_POS_Change(e, s); }, this); });
        // Like the block fields, each card-number spin writes its edit, and the edit's change
        // moves the card number.
        connect(spin, &QSpinBox::valueChanged, this, [e = edit](int v) { e->setText(QString::number(v)); });
    }
    connect(u.cmb_fontecab, &QComboBox::activated, this, g(&TForm_pos::cmb_fontecabSelect));
    connect(u.cmb_fonterod, &QComboBox::activated, this, g(&TForm_pos::cmb_fonterodSelect));
    connect(u.cmb_fontecab, &QComboBox::editTextChanged, this, g(&TForm_pos::marcarAlterado));
    connect(u.cmb_fonterod, &QComboBox::editTextChanged, this, g(&TForm_pos::marcarAlterado));

    // Guide lines.
    for (QWidget* w : {u.SH_QUADRO_PONTE, static_cast<QWidget*>(u.SH_VERTICAL),
                       u.SH_COBERTURA_MOVER_LINHAGUIA, static_cast<QWidget*>(u.SH_HORIZONTAL2)}) {
        // Mouse tracking delivers moves to guideMouse even with no button held; guideMouse acts
        // only on moves while dragging.
        w->installEventFilter(this);
        w->setMouseTracking(true);
    }
}

void TForm_pos::FormCreate()
{
    auto& u = *m_ui;
    // No block is highlighted yet; -1 tells Cor_padrao that there is no colour to restore.
    QuadroRealcado = 0;
    CorAntesRealce = -1;
    u.Panel3->resize(1150, 1180);
    // A blank prize total gives 0 prizes; otherwise parseWhole converts it, for example "5" gives
    // 5.
    TotalPremios = quint8(
        m_context.choice.totalPremio.trimmed().isEmpty() ? 0 : parseWhole(m_context.choice.totalPremio));
    u.LBL_PREMIO->setText(QString::number(TotalPremios));
    // 1 lets the ED_COL and ED_LIN handlers move numbers; code that fills those fields itself sets
    // it to 0 meanwhile.
    AplicarEdicaoPos = 1;

    const common::CardModel* model = common::CardModel::find(m_context.ModeloAtual);
    // An unknown model or a missing database throws here. The constructor then leaves m_opened
    // false, so the window opens blank.
    if (!model)
        throw common::UserError(
            QStringLiteral("Modelo de cartela desconhecido: %1").arg(m_context.ModeloAtual));
    if (!m_context.database)
        throw common::UserError(QStringLiteral("O banco de dados do bingo não está aberto."));
    // The model names its own layout table file; m_store reads and writes the layout rows through
    // this table.
    tab_pos = std::make_unique<data::Table>(m_context.database, model->layoutTableFile());
    m_store = std::make_unique<LayoutStore>(*tab_pos);

    // Row items 1 to the model's rows in use, then "TD" for the whole block. "TD" is always the
    // last item, which ReposicionarNoInicio and the export select by count() - 1.
    u.CMB_LIN->clear();
    const int rows = common::layouttable::rowsInUse(m_context.ModeloAtual);
    for (int r = 1; r <= rows; ++r)
        u.CMB_LIN->addItem(QString::number(r));
    u.CMB_LIN->addItem(QStringLiteral("TD"));
    for (int b = 1; b <= numberlabels::kBlocks; ++b)
        for (int c = 1; c <= 5; ++c)
            for (int r = 1; r <= 5; ++r)
                numberLabel(b, c, r)->setText(numberlabels::sampleCaption(m_context.ModeloAtual, c, r));

    // The picture boxes by format and disposition, all empty.
    const int disposition = m_context.FormatoAtual == QLatin1String("P3") ? 1 : m_context.choice.disposition;
    // P3 always uses disposition 1, whatever the generation window chose; disposicao() and
    // AtivaPos_Disposicao apply the same rule.
    pictureOfFormat()->setGeometry(pagegeometry::pictureBox(m_context.FormatoAtual, disposition));
    // All three boxes start empty and hidden; showBackground shows only the current format's box.
    for (QLabel* box : {u.IMG_FUNDOA4, u.img_fundoA5, u.img_fundoP3}) {
        box->clear();
        box->hide();
    }
    AtivaPos_Disposicao();

    // The background of the page. A missing or unreadable file keeps its stored path, so
    // that the next save does not lose it; only "Remover Imagem" clears it.
    const LayoutRow first = m_store->require(firstRowKey());
    // loadBackground resolves the stored path against the program folder and reports a failure in
    // bg.error while keeping bg.path.
    const auto bg = loadBackground(first.imagemFundo, first.modoImagem, m_context.programFolder);
    ArquivoImagemFundo = bg.path;
    ModoImagemFundo = bg.mode;
    if (bg.error)
        m::error(bg.error->text, bg.error->caption, this);
    if (!bg.image.isNull())
        showBackground(bg.image);
    (ModoImagemFundo == QLatin1String("E") ? u.RadioButton8 : u.RadioButton6)->setChecked(true);
}

void TForm_pos::AtivaPos_Disposicao()
{
    auto& u = *m_ui;
    const int disposition = m_context.FormatoAtual == QLatin1String("P3") ? 1 : m_context.choice.disposition;
    const QSize page = pagegeometry::pageSize(m_context.FormatoAtual, disposition);
    const int surfaceW = u.Panel3->width(), surfaceH = u.Panel3->height();
    // Grey masks right of and below the page, lines on its right and bottom edges, and the
    // part of the top ruler beyond the page.
    const bool narrower = page.width() < surfaceW - 40;
    // The right-hand mask, line and ruler cover are shown only when the page is more than 40
    // pixels narrower than the surface. For example, a page 802 wide on a 1150 surface shows them.
    u.ShapeFundo_dir->setGeometry(page.width(), 18, surfaceW - page.width(), surfaceH - 18);
    u.ShapeFundo_dir->setVisible(narrower);
    u.Shape_linha1->setGeometry(page.width() - 3, 16, 3, page.height() - 16);
    u.Shape_linha1->setVisible(narrower);
    // The bottom mask is always shown, from the page's bottom edge to the surface's end.
    u.ShapeFundo_inf->setGeometry(0, page.height(), surfaceW, surfaceH - page.height());
    u.ShapeFundo_inf->show();
    u.shape_linha2->setGeometry(19, page.height() - 3, page.width() - 19, 3);
    u.Shape_limite_regua_a4Hor->setGeometry(page.width(), 71, 1147 - page.width(), 22);
    u.Shape_limite_regua_a4Hor->setVisible(narrower);
}

QLabel* TForm_pos::pictureOfFormat() const
{
    // A5 and A4 have boxes of their own; any other format, P3 included, uses the P3 box.
    if (m_context.FormatoAtual == QLatin1String("A5"))
        return m_ui->img_fundoA5;
    if (m_context.FormatoAtual == QLatin1String("A4"))
        return m_ui->IMG_FUNDOA4;
    return m_ui->img_fundoP3;
}

void TForm_pos::showBackground(const QImage& image)
{
    // The loaded image is kept in m_background, beside the pixmap the label shows.
    m_background = image;
    QLabel* box = pictureOfFormat();
    box->setPixmap(QPixmap::fromImage(image));
    box->show();
    // The mode is applied to all three boxes, so a later format switch keeps it.
    applyPictureMode();
}

void TForm_pos::applyPictureMode()
{
    const bool stretched = ModoImagemFundo == QLatin1String("E");
    for (QLabel* box : {m_ui->IMG_FUNDOA4, m_ui->img_fundoA5, m_ui->img_fundoP3})
        box->setScaledContents(stretched);
}

QLabel* TForm_pos::numberLabel(int block, int column, int row) const
{
    // For example, block 2, column 3, row 4 gives ((1 x 5) + 2) x 5 + 3 = 38. Block, column and
    // row must be 1 based and in range, as at() requires.
    return m_numbers.at(((block - 1) * 5 + (column - 1)) * 5 + (row - 1));
}

QLabel* TForm_pos::prizeCaption(int n) const
{
    // n runs from 1 to 15; the lists were filled in button order.
    return m_prizeCaptions.at(n - 1);
}

QLabel* TForm_pos::prizePicture(int n) const
{
    return m_prizePictures.at(n - 1);
}

int TForm_pos::colourOf(const QComboBox* box)
{
    // The colour is the current item's data, so a box with no current item gives 0 (Black).
    return box->currentData().toInt();
}

void TForm_pos::setColour(QComboBox* box, int windowsColour)
{
    int index = box->findData(windowsColour);
    if (index < 0) {
        // A stored colour outside the sixteen is kept as a colour of its own.
        QPixmap swatch(14, 14);
        // The added item is captioned with its number and found by findData the next time the same
        // value comes.
        swatch.fill(report::fromWindowsColor(windowsColour));
        box->addItem(QIcon(swatch), QString::number(windowsColour), windowsColour);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

bool TForm_pos::unsaved() const
{
    // The active save button is the unsaved mark: marcarAlterado shows it and every save and load
    // hides it.
    return !m_ui->botaoSalvarAtivo->isHidden();
}

void TForm_pos::marcarAlterado()
{
    // During a block load (m_loading above 0) the fields being filled fire their change signals,
    // and none of them may show an edit.
    if (m_loading > 0)
        return;
    m_ui->botaoSalvarAtivo->show();
    m_ui->botaoSalvarInativo->hide();
}

LayoutRowKey TForm_pos::firstRowKey() const
{
    // The first row of the page holds the card-level values: card numbers, colours, background and
    // authentication code.
    return LayoutRowKey::firstRow(TotalPremios, m_context.FormatoAtual, m_context.choice.chance);
}

LayoutRowKey TForm_pos::keyOfPrize(int prize) const
{
    // The chance comes from the last character of the set name. For example, "CONJ_2" gives 2, and
    // an empty set gives 1.
    const int chance = ConjuntoAtual.isEmpty() ? 1 : ConjuntoAtual.right(1).toInt();
    return LayoutRowKey::of(TotalPremios, prize, m_context.FormatoAtual, m_context.choice.chance, chance);
}

void TForm_pos::setEditText(QLineEdit* edit, const QString& text)
{
    // Writing only a different text avoids a textChanged, and with it the handlers that move
    // numbers and mark an edit.
    if (edit->text() != text)
        edit->setText(text);
}

// ---- Opening ------------------------------------------------------------------------

void TForm_pos::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        // m_shown confines the screen fitting and FormShow to the first show. If FormShow fails
        // after a successful FormCreate, a zero-delay timer rejects the window once the show event
        // has returned.
        m_shown = true;
        // The design size (1552 x 840) is larger than the reference screen of 1366 x 768; the
        // window is maximised when it becomes active, but until then (or where the window
        // manager does not maximise it) it would reach past the screen's edges.
        if (const QScreen* s = screen()) {
            const QRect area = s->availableGeometry();
            // The frame is the decoration around the client area. For example, a 1552 x 840 window
            // on a 1366 x 728 area with no frame becomes 1366 x 728, centred, which here is the
            // area's corner.
            const QSize frame = frameGeometry().size() - size();
            const QSize fitted = size().boundedTo(area.size() - frame);
            if (fitted != size()) {
                resize(fitted);
                move(area.topLeft() + QPoint((area.width() - fitted.width() - frame.width()) / 2,
                                             (area.height() - fitted.height() - frame.height()) / 2));
            }
        }
        // A layout row that could not be read (its message was shown) leaves the page half
        // loaded: the blocks already read stand under the prize that failed, and a save would
        // write them into that prize's row. The designer does not open until the row is
        // mended. A layout table that could not be read at all opens blank: it saves nothing.
        if (!platform::guarded([this] { FormShow(); }, this) && m_opened)
            QTimer::singleShot(0, this, [this] { reject(); });
    }
}

// The designer works maximised: its rulers, guides and page offsets are laid out for the
// whole screen, so it is maximised again each time it becomes the active window.
void TForm_pos::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Only a gain of activation re-maximises, and only when the window is not maximised already.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        !(windowState() & Qt::WindowMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm_pos::FormShow()
{
    auto& u = *m_ui;
    if (shell::Form1)
        shell::Form1->TForm1_MostrarAvisoResolucao();
    // Both save buttons share one place, so exactly one of them is visible at a time.
    u.botaoSalvarInativo->move(1014, 14);
    u.botaoSalvarAtivo->move(1014, 14);
    u.botaoSalvarAtivo->hide();
    u.botaoSalvarInativo->show();
    u.ed_apoioPosCursor->setFocus();
    u.Memo3->setGeometry(u.Memo3->x(), 267, u.Memo3->width(), 440);
    // The prize captions must be set before blocks load, because LBL_PClick and the export take a
    // caption's text as the prize code.
    MostrarNumPremioBotao();
    AjusteTopoTotalPrep = 0;
    if (shell::Form1)
        shell::Form1->TForm1_VerificarBancoCartelas();
    u.ScrollBox1->verticalScrollBar()->setValue(0);
    ArrastandoGuiaVertical = ArrastandoGuiaHorizontal = GuiaVerticalFixada = GuiaHorizontalFixada = 0;
    u.SH_QUADRO_PONTE->move(0, 0);
    // The scroll box is resized by screen height: between 601 and 839 pixels it is 620 high, at
    // 840 and above 710 with a taller memo. At 600 or below it is left as designed, and 768 is
    // assumed when there is no screen.
    const int screenHeight = screen() ? screen()->geometry().height() : 768;
    if (screenHeight > 600 && screenHeight < 840) {
        u.ScrollBox1->resize(u.ScrollBox1->width(), 620);
    } else if (screenHeight >= 840) {
        u.ScrollBox1->resize(u.ScrollBox1->width(), 710);
        u.Memo3->resize(u.Memo3->width(), 532);
    }

    OpeningSettings settings;
    try {
        // RegistroPos is created here and released in FormClose; every later write checks it for
        // null.
        RegistroPos = std::make_unique<platform::Settings>();
        settings = designersettings::readOpening(*RegistroPos);
    } catch (const std::exception&) {
        // On failure the defaults of OpeningSettings apply; RegistroPos stays null only when its
        // creation threw.
        m::showMessage(QStringLiteral("Falha na criação de informações do Regedit do Windows"), this);
    }
    u.LBL_AutDigital->setVisible(settings.authenticationShown);
    u.UsaroCdigodaAutenticaodaValidao1->setChecked(settings.authenticationShown);
    u.UsaroCdigodaAutenticaodaValidao1->setText(
        settings.authenticationItemCaption.isEmpty()
            ? QStringLiteral("Mostrar o Código da Autenticação da Validação")
            : settings.authenticationItemCaption);
    if (!settings.authenticationCaption.isEmpty())
        u.LBL_AutDigital->setText(settings.authenticationCaption);
    if (!settings.autItemCaption.isEmpty())
        u.OcultaronomeAUTdaImpresso1->setText(settings.autItemCaption);
    // The stored digit count of the total in play is applied (the print forms print as
    // many digits as the caption shows).
    const QString total = m_context.choice.totalCart.trimmed();
    // The total's caption is rebuilt only for a whole number of 0 or more, with the stored digit
    // count.
    if (!total.isEmpty() && wholeOr(total, -1) >= 0)
        u.Cartela_TotalPrep->setText(designersettings::totalCaption(total, settings.totalDigits));
    u.Panel_mod2->move(453, 27);

    // The item's caption and icon offer the opposite of the grid's current state;
    // OcultarGrades1Click reads the caption to know it.
    u.OcultarGrades1->setText(settings.grid ? QStringLiteral("&Ocultar Grades")
                                            : QStringLiteral("&Exibir Grades"));
    u.OcultarGrades1->setIcon(QIcon(settings.grid ? QStringLiteral(":/designer/images/grade_sem.svg")
                                                  : QStringLiteral(":/designer/images/grade.svg")));
    Mostrar_grade(settings.grid);
    u.BotaoGradeSem->setVisible(settings.grid);
    u.BotaoGrade->setVisible(!settings.grid);

    ModoConjNumero = settings.modoConjNumero;
    // Only exactly "Bloco" ticks the block radio and hides the Linha fields; any other stored
    // value ticks Linha.
    const bool bloco = ModoConjNumero == QLatin1String("Bloco");
    (bloco ? u.RadioButton10 : u.RadioButton9)->setChecked(true);
    u.Panel_mod2->setVisible(!bloco);

    // The prize blocks are read from the layout table. When the opening could not read it,
    // the user was told then: the window opens blank instead of telling it again.
    if (m_opened) {
        // Every block of the page is loaded once so that all of them show. The view then goes back
        // to "01", which is read as prize 1 of chance 1 whatever the prize total.
        AtivarTodosPremios();
        PremioAtual = QStringLiteral("01");
        AtivarConjPremio(TotalPremios, m_context.choice.chance + 1, PremioAtual);
        ProcessarConjPremios();
    }
    unsetCursor();
    // The loads marked nothing, but this makes sure the opening ends with the window counted as
    // unchanged.
    u.botaoSalvarAtivo->hide();
    u.botaoSalvarInativo->show();
}

// ---- Prize panel and blocks -----------------------------------------------------------

void TForm_pos::MostrarNumPremioBotao()
{
    auto& u = *m_ui;
    const int chanceIndex = m_context.choice.chance;
    // Only buttons 6 to 15 are recaptioned; 1 to 5 keep the "01" to "05" they were made with.
    for (int n = 6; n <= 15; ++n)
        prizeCaption(n)->setText(prizecodes::buttonCaption(n, TotalPremios, chanceIndex));
    if (prizecodes::thirdRowShown(TotalPremios, chanceIndex)) {
        for (int n = 11; n <= 15; ++n) {
            prizePicture(n)->show();
            prizeCaption(n)->show();
        }
        // The switch to the taller panel happens once: the buttons and memo move down only while
        // the taller picture is still hidden, and nothing here moves them back.
        if (u.Img_painelPremiosMaior->isHidden()) {
            u.Img_painelPremiosMaior->move(1142, 1);
            u.Img_painelPremiosMaior->show();
            u.Img_painelPremios->hide();
            for (QWidget* w : {u.BotaoCodBarra, u.BotaoQRcode, u.BotaoGradeSem})
                w->move(w->x(), 203);
            for (QWidget* w : {u.BotaoObterImagem, u.BotaoMostrarTotal, u.BotaoExportarImpressao})
                w->move(w->x(), 254);
            u.Memo3->setGeometry(u.Memo3->x(), 306, u.Memo3->width(), 400);
        }
    }
    // The show-grid button takes the hide-grid button's place, so the two toggles appear in one
    // spot.
    u.BotaoGrade->move(u.BotaoGradeSem->pos());
    // The buttons are raised so that the panel pictures moved or shown above stay behind them.
    for (int n = 1; n <= 15; ++n) {
        prizePicture(n)->raise();
        prizeCaption(n)->raise();
    }
}

void TForm_pos::AtivarTodosPremios()
{
    // Each code of the walk becomes the current prize and its block is loaded and shown. No prizes
    // or an invalid chance walk nothing.
    for (const QString& code : prizecodes::walk(TotalPremios, m_context.choice.chance)) {
        PremioAtual = code;
        AtivarConjPremio(TotalPremios, m_context.choice.chance + 1, PremioAtual);
        ProcessarConjPremios();
    }
    // Loading all blocks is no edit, so the window stays counted as unchanged.
    m_ui->botaoSalvarAtivo->hide();
    m_ui->botaoSalvarInativo->show();
}

void TForm_pos::AtivarConjPremio(int prizes, int chances, const QString& code)
{
    // The count of chances goes back to the 0 to 2 index that buttonLooks expects.
    const auto looks = prizecodes::buttonLooks(prizes, chances - 1, code);
    const QPixmap black = QIcon(QStringLiteral(":/designer/images/botao_preto.svg")).pixmap(34, 34);
    const QPixmap red = QIcon(QStringLiteral(":/designer/images/botao_vermelho.svg")).pixmap(34, 34);
    for (int n = 1; n <= 15; ++n) {
        // A button is never set back to the inactive look, so buttons the page uses only change
        // between black and red.
        if (looks[n - 1] == prizecodes::ButtonLook::Inactive)
            continue; // a button is never set back to the inactive look
        const bool selected = looks[n - 1] == prizecodes::ButtonLook::Selected;
        prizePicture(n)->setPixmap(selected ? red : black);
        QPalette pal = prizeCaption(n)->palette();
        // The selected caption is white on red; the other used captions are silver on black.
        pal.setColor(QPalette::WindowText, selected ? QColor(Qt::white) : QColor(192, 192, 192));
        prizeCaption(n)->setPalette(pal);
        // The pointing cursor marks the caption as clickable; LBL_PClick refuses captions that
        // still have the arrow.
        prizeCaption(n)->setCursor(Qt::PointingHandCursor);
    }
}

int TForm_pos::QuadroDoPremioAtual() const
{
    return prizecodes::quadroDoPremio(PremioAtual, TotalPremios);
}

// Loads the block of PremioAtual: its positions, colour and size, and on the first load
// the card-level elements of the page. Loading is no edit: it marks nothing and saves
// nothing.
void TForm_pos::ProcessarConjPremios()
{
    auto& u = *m_ui;
    // m_loading counts nested loads, and the Done guard decrements it even when reading the row
    // throws, so marcarAlterado and Ed_Mod2Change are silenced only while a block loads.
    ++m_loading;
    struct Done
    {
        int& n;
        ~Done() { --n; }
    } done{m_loading};

    // The previously highlighted block gets its colour back before another block loads.
    Cor_padrao(CorAntesRealce);
    CorAntesRealce = -1;
    u.shp_quadroC2->hide();
    const int prize = prizecodes::numeroDoPremio(PremioAtual, TotalPremios);
    // The chance set must be updated before keyOfPrize, which reads the chance from ConjuntoAtual.
    ConjuntoAtual = prizecodes::conjunto(PremioAtual, m_context.choice.chance, ConjuntoAtual);
    // The block count is taken only for chance indexes 0 to 2; otherwise NumQuadros keeps its last
    // value.
    if (m_context.choice.chance >= 0 && m_context.choice.chance <= 2)
        NumQuadros = quint8(prizecodes::numQuadros(TotalPremios, m_context.choice.chance));

    if (!m_firstLoadDone) {
        // The card-level values are loaded on the first block load of the window only; later loads
        // leave the edited card numbers alone.
        loadCardLevel(m_store->require(firstRowKey()));
        m_firstLoadDone = true;
    }

    const LayoutRow row = m_store->require(keyOfPrize(prize));
    for (int i = 1; i <= 5; ++i) {
        // Stored positions are converted to surface positions by field name; botaoSalvarAtivoClick
        // converts them back with toStored.
        PosLinha[i - 1] = layoutoffsets::toSurface(QStringLiteral("LINHA%1").arg(i), row.linha[i - 1]);
        PosColuna[i - 1] = layoutoffsets::toSurface(QStringLiteral("COL%1").arg(i), row.col[i - 1]);
    }
    setColour(u.ColorBox1, row.cor);
    // Only the Linha arrangement reads the one-line values. Each edit is filled while
    // Ed_Mod2Change ignores it, and each spin is set under a blocker so that it does not write its
    // edit again.
    if (ModoConjNumero == QLatin1String("Linha")) {
        PosLinMod2 = row.posLinMod2;
        PosColMod2 = row.posColMod2;
        EspMod2 = row.dlMod2;
        const std::tuple<QLineEdit*, QSpinBox*, int> fields[] = {{u.ed_espMod2, u.Up_modEspMod2, EspMod2},
                                                                 {u.Ed_Linha_Mod2, u.UpDown7, PosLinMod2},
                                                                 {u.Ed_col_Mod2, u.UpDown5, PosColMod2}};
        for (const auto& [edit, spin, value] : fields) {
            edit->setText(QString::number(value));
            const QSignalBlocker b(spin);
            spin->setValue(value);
        }
    }
    // The block is laid out from the positions just read, before its size and colour are applied.
    Ativa_np1();
    // The font size is set only when the row stores one; otherwise the chooser keeps its previous
    // text.
    if (row.fonte)
        u.cmb_fonte->setEditText(QString::number(*row.fonte));
    // The block's size and colour on its numbers (without the save the font chooser does).
    const int block = QuadroDoPremioAtual();
    if (block >= 1 && block <= 15) {
        // A size text that is no whole number gives 0, so the labels fall back to their 27-pixel
        // design height.
        const int size = wholeOr(u.cmb_fonte->currentText(), 0);
        // Models of 24 and 25 numbers use five rows; the others use four.
        const int rows = m_context.ModeloAtual >= 24 ? 5 : 4;
        for (int c = 1; c <= 5; ++c) {
            for (int r = 1; r <= rows; ++r) {
                setFontSize(numberLabel(block, c, r), size, 27);
                setFontColour(numberLabel(block, c, r), row.cor);
            }
        }
    }
    // Both choosers go back to their first item and neither counts as chosen last, so no column or
    // row handle follows into the new block.
    u.CMB_COL->setCurrentIndex(0);
    u.CMB_LIN->setCurrentIndex(0);
    m_colUsedLast = m_linUsedLast = false;
    // The fields show the first column and row; the spins are set under blockers so they do not
    // write the fields back.
    setEditText(u.ED_COL, QString::number(PosColuna[0]));
    {
        const QSignalBlocker b1(u.UpDown1);
        u.UpDown1->setValue(PosColuna[0]);
    }
    setEditText(u.ED_LIN, QString::number(PosLinha[0]));
    {
        const QSignalBlocker b2(u.UpDown2);
        u.UpDown2->setValue(PosLinha[0]);
    }
    // Controls that are disabled are enabled again once a block has loaded.
    if (!u.cmb_fonte->isEnabled()) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 u.cmb_fonte, u.cmb_fontecab, u.cmb_fonterod, u.ED_POS_CAB_COL, u.ED_POS_ROD_COL,
                 u.ED_POS_CAB_LIN, u.ED_POS_ROD_LIN, u.up_cab, u.up_rod, u.up_cab2, u.UP_ROD2, u.CMB_COL,
                 u.CMB_LIN, u.ED_COL, u.ED_LIN, u.UpDown1, u.UpDown2})
            w->setEnabled(true);
    }
    // The stored conference line is drawn at once while its sample is hidden.
    if (conferenceCell(1)->isHidden()) {
        // m_confQuiet lets UsarLinhadeConferncia1Click draw the stored line without behaving as a
        // user click.
        m_confQuiet = true;
        UsarLinhadeConferncia1Click();
        m_confQuiet = false;
    }
    // Two per sheet is restored on each block load, and only when the settings object exists.
    if (RegistroPos)
        Usa2PaginasPorFolha = totalconference::restoreTwoPerSheet(
                                  *RegistroPos, TotalPremios, m_context.FormatoAtual, m_context.choice.chance)
                                  ? 1
                                  : 0;
    // The block's name is placed last, above the frame that Ativa_np1 has just set.
    PosicaoNomeTipo();
}

void TForm_pos::loadCardLevel(const LayoutRow& first)
{
    namespace off = layoutoffsets;
    // Card-number columns and fonts are optional in the row; an absent value leaves the field as
    // it is.
    auto& u = *m_ui;
    if (first.cabCol)
        u.ED_POS_CAB_COL->setText(QString::number(*first.cabCol));
    // Row positions of the card numbers are converted from stored to surface values, as the block
    // rows are.
    u.ED_POS_CAB_LIN->setText(QString::number(off::toSurface(QStringLiteral("CAB_LIN"), first.cabLin)));
    if (first.rodCol)
        u.ED_POS_ROD_COL->setText(QString::number(*first.rodCol));
    u.ED_POS_ROD_LIN->setText(QString::number(off::toSurface(QStringLiteral("ROD_LIN"), first.rodLin)));
    if (first.tfonte)
        u.cmb_fontecab->setEditText(QString::number(*first.tfonte));
    if (first.tfonte2)
        u.cmb_fonterod->setEditText(QString::number(*first.tfonte2));
    loadMarks(first);
    // A stored authentication position of 0 or less is replaced by 70 by 40.
    PosAutCol = first.autDigCol > 0 ? first.autDigCol : 70;
    PosAutLin = first.autDigLin > 0 ? first.autDigLin : 40;
    u.LBL_AutDigital->move(PosAutCol, PosAutLin);
    setColour(u.ColorBox2, first.corCr);
    for (QLabel* l : {u.Cartela_cab, u.Cartela_rod, u.Cartela_TotalPrep})
        setFontColour(l, first.corCr);
    // The spins are set under blockers so that they do not rewrite the edits filled above.
    const QSignalBlocker b1(u.up_cab), b2(u.up_cab2), b3(u.up_rod), b4(u.UP_ROD2);
    u.up_cab->setValue(first.cabCol.value_or(0));
    u.up_cab2->setValue(off::toSurface(QStringLiteral("CAB_LIN"), first.cabLin));
    u.up_rod->setValue(first.rodCol.value_or(0));
    u.UP_ROD2->setValue(off::toSurface(QStringLiteral("ROD_LIN"), first.rodLin));
    // Without a stored size the top card number gets 29 pixels and the bottom one 27.
    setFontSize(u.Cartela_cab, first.tfonte.value_or(0), 29);
    setFontSize(u.Cartela_rod, first.tfonte2.value_or(0), 27);
    u.Cartela_cab->adjustSize();
    u.Cartela_rod->adjustSize();
    Ativa_cab_rod();
    // The total of cards in play, after the top card number when the page uses it.
    const bool total = first.usaTotalPrep == QLatin1String("S");
    // The total label is shown only when the row stores "S".
    u.Cartela_TotalPrep->setVisible(total);
    if (total) {
        // A stored size of 0 gives the 14-point default.
        const int size = totalconference::chosenFontSize(QString::number(first.tamFontTotalPrep), 14);
        QFont f = u.Cartela_TotalPrep->font();
        f.setPointSize(size);
        u.Cartela_TotalPrep->setFont(f);
        u.Cartela_TotalPrep->adjustSize();
        const QFont cab = u.Cartela_cab->font();
        // A card number sized in pixels is converted at 96 dpi. For example, 29 px gives 29 x 72 /
        // 96 = 21 points, and against a 14-point total that makes AjusteTopoTotalPrep 5.
        const int cabPoints = cab.pointSize() > 0 ? cab.pointSize() : cab.pixelSize() * 72 / 96;
        AjusteTopoTotalPrep = quint8(totalconference::ajusteTopoTotalPrep(cabPoints, size));
        u.Cartela_TotalPrep->move(
            totalconference::totalLabelPos(u.Cartela_cab->geometry(), AjusteTopoTotalPrep));
    }
}

void TForm_pos::LBL_PClick(int n)
{
    QLabel* caption = prizeCaption(n);
    // An inactive button (arrow cursor) does nothing, so prizes the page does not use can never be
    // opened.
    if (caption->cursor().shape() == Qt::ArrowCursor)
        return;
    // The current block is saved before the view leaves it.
    SalvarPendentes();
    // The export panel closes on a prize click, except for the click that the export itself makes.
    if (!m_exportando)
        m_ui->Panel_exportarPos->hide();
    // The caption text is the prize code; MostrarNumPremioBotao keeps the captions in step with
    // the page.
    PremioAtual = caption->text();
    AtivarConjPremio(TotalPremios, m_context.choice.chance + 1, PremioAtual);
    ProcessarConjPremios();
}

void TForm_pos::Ativa_np1()
{
    // A current code that names no block leaves the surface as it is.
    const int b = QuadroDoPremioAtual();
    if (b < 1 || b > 15)
        return;
    const int model = m_context.ModeloAtual;
    const int rows = common::layouttable::rowsInUse(model);
    const bool linha = ModoConjNumero == QLatin1String("Linha");
    auto& u = *m_ui;
    // The column or row handle, from the labels' places before this layout.
    if (!linha && u.CMB_COL->currentText() != QLatin1String("TD") &&
        u.CMB_LIN->currentText() != QLatin1String("TD")) {
        // The handle spans column c from its first to its last row in use, or row `row` across all
        // five columns. A chooser with no item (index -1) places none.
        if (m_colUsedLast && u.CMB_COL->currentIndex() >= 0) {
            const int c = u.CMB_COL->currentIndex() + 1;
            const QRect r =
                numberlabels::handleRect(numberLabel(b, c, 1)->pos(), numberLabel(b, c, rows)->pos());
            u.shp_quadroC2->setGeometry(r);
        } else if (m_linUsedLast && u.CMB_LIN->currentIndex() >= 0) {
            const int row = u.CMB_LIN->currentIndex() + 1;
            const QRect r =
                numberlabels::handleRect(numberLabel(b, 1, row)->pos(), numberLabel(b, 5, row)->pos());
            u.shp_quadroC2->setGeometry(r);
        }
    }
    // The block's labels are shown the first time it is laid out, and only for the rows in use.
    if (numberLabel(b, 1, 1)->isHidden()) {
        for (int c = 1; c <= 5; ++c)
            for (int r = 1; r <= rows; ++r)
                numberLabel(b, c, r)->show();
    }
    // The positions are copied into numberlabels::layout, which returns the top-left corner of
    // each label for the arrangement.
    numberlabels::BlockPositions p;
    std::copy(std::begin(PosColuna), std::end(PosColuna), p.colunas);
    std::copy(std::begin(PosLinha), std::end(PosLinha), p.linhas);
    p.posColMod2 = PosColMod2;
    p.posLinMod2 = PosLinMod2;
    p.espMod2 = EspMod2;
    for (const auto& pl : numberlabels::layout(model, p, linha))
        numberLabel(b, pl.column, pl.row)->move(pl.topLeft);
    // The frame spans from the first label to the label of column 5 and the last row in use.
    u.shp_quadroC->setGeometry(
        numberlabels::frameRect(numberLabel(b, 1, 1)->pos(), numberLabel(b, 5, rows)->pos()));
    u.shp_quadroC->show();
}

void TForm_pos::PosicaoNomeTipo()
{
    auto& u = *m_ui;
    const QRect frame = u.shp_quadroC->geometry();
    // The name comes from the prize and chance of PremioAtual together with the page's chance
    // index.
    const int prize = prizecodes::numeroDoPremio(PremioAtual, TotalPremios);
    const int chance = prizecodes::chanceOfCode(PremioAtual, TotalPremios);
    u.LBL_NOMETIPO->setText(numberlabels::blockName(prize, chance, m_context.choice.chance));
    u.LBL_NOMETIPO->adjustSize();
    // The name stands 13 pixels above the frame, and the export label sits under the frame's
    // bottom-right corner.
    u.LBL_NOMETIPO->move(frame.left(), frame.top() - 13);
    u.LBL_NOMETIPO->show();
    u.LBL_EXPORTAPOS->move(frame.right() - u.LBL_EXPORTAPOS->width(), frame.bottom() + 2);
    u.LBL_EXPORTAPOS->show();
}

// ---- Position controls ----------------------------------------------------------------

void TForm_pos::ED_COLChange()
{
    // 0 while code fills the field itself (start position, export), so only typed or spun values
    // move numbers.
    if (AplicarEdicaoPos == 0)
        return;
    marcarAlterado();
    auto& u = *m_ui;
    // An emptied field counts as an edit but moves nothing until a number is typed.
    if (u.ED_COL->text().isEmpty())
        return;
    const int value = parseWhole(u.ED_COL->text());
    {
        const QSignalBlocker b(u.UpDown1);
        u.UpDown1->setValue(value);
    }
    if (u.CMB_COL->currentText() != QLatin1String("TD")) {
        // Column items are named like "B-1": mid(2) keeps "1", which is column 1. A text that
        // gives no column from 1 to 5 changes nothing.
        const int column = u.CMB_COL->currentText().mid(2).toInt();
        if (column >= 1 && column <= 5)
            PosColuna[column - 1] = value;
    } else {
        // With "TD" the whole block moves by the change since m_colRef. For example, a reference
        // of 18 and a new value of 25 add 7 to every column, and the reference becomes the new
        // first column.
        const int d = u.UpDown1->value() - m_colRef;
        for (int& c : PosColuna)
            c += d;
        m_colRef = PosColuna[0];
    }
    Ativa_np1();
    PosicaoNomeTipo();
}

void TForm_pos::ED_LINChange()
{
    if (AplicarEdicaoPos == 0)
        return;
    marcarAlterado();
    auto& u = *m_ui;
    if (u.ED_LIN->text().isEmpty())
        return;
    const int value = parseWhole(u.ED_LIN->text());
    {
        const QSignalBlocker b(u.UpDown2);
        u.UpDown2->setValue(value);
    }
    if (u.CMB_LIN->currentText() != QLatin1String("TD")) {
        const int row = u.CMB_LIN->currentText().toInt();
        if (row >= 1 && row <= 5)
            PosLinha[row - 1] = value;
    } else {
        // Only the rows in use move with "TD"; unused rows keep their values.
        const int d = u.UpDown2->value() - m_linRef;
        const int rows = common::layouttable::rowsInUse(m_context.ModeloAtual);
        for (int r = 0; r < rows; ++r)
            PosLinha[r] += d;
        m_linRef = PosLinha[0];
    }
    Ativa_np1();
    PosicaoNomeTipo();
}

void TForm_pos::CMB_COLSelect()
{
    auto& u = *m_ui;
    const int b = QuadroDoPremioAtual();
    // The chosen column is highlighted; the block's own colour and number are recorded so that
    // Cor_padrao can put it back later.
    Ativar_cor_col(b);
    CorAntesRealce = colourOf(u.ColorBox1);
    QuadroRealcado = quint8(b);
    m_linUsedLast = false;
    m_colUsedLast = true;
    Ativa_np1();
    // Choosing "TD" starts a whole-block move: the reference is the first column, the field shows
    // it, and no single-column handle is shown.
    if (u.CMB_COL->currentText() == QLatin1String("TD")) {
        m_colRef = PosColuna[0];
        setEditText(u.ED_COL, QString::number(m_colRef));
        u.shp_quadroC2->hide();
    } else {
        u.shp_quadroC2->show();
        // The item's index selects its PosColuna entry, so the field shows where that column
        // stands now.
        setEditText(u.ED_COL, QString::number(PosColuna[u.CMB_COL->currentIndex()]));
    }
}

void TForm_pos::CMB_LINSelect()
{
    auto& u = *m_ui;
    const int b = QuadroDoPremioAtual();
    Ativar_cor_lin(b);
    CorAntesRealce = colourOf(u.ColorBox1);
    QuadroRealcado = quint8(b);
    m_colUsedLast = false;
    m_linUsedLast = true;
    Ativa_np1();
    if (u.CMB_LIN->currentText() == QLatin1String("TD")) {
        m_linRef = PosLinha[0];
        setEditText(u.ED_LIN, QString::number(m_linRef));
        u.shp_quadroC2->hide();
    } else {
        u.shp_quadroC2->show();
        // The same holds for rows: the item's index selects its PosLinha entry.
        setEditText(u.ED_LIN, QString::number(PosLinha[u.CMB_LIN->currentIndex()]));
    }
}

void TForm_pos::UpDown1Click()
{
    Ativar_cor_col(QuadroDoPremioAtual());
    // Writing the field runs ED_COLChange, which applies the value to the column or the whole
    // block.
    m_ui->ED_COL->setText(QString::number(m_ui->UpDown1->value()));
}

void TForm_pos::UpDown2Click()
{
    Ativar_cor_lin(QuadroDoPremioAtual());
    m_ui->ED_LIN->setText(QString::number(m_ui->UpDown2->value()));
}

void TForm_pos::Ed_Mod2Change()
{
    // Loading a block fills the three edits one after the other from its row.
    if (m_loading > 0)
        return;
    // Each non-empty field is parsed and mirrors its spin; an empty field keeps its last value.
    marcarAlterado();
    auto& u = *m_ui;
    const std::tuple<QLineEdit*, QSpinBox*, int*> fields[] = {{u.Ed_col_Mod2, u.UpDown5, &PosColMod2},
                                                              {u.Ed_Linha_Mod2, u.UpDown7, &PosLinMod2},
                                                              {u.ed_espMod2, u.Up_modEspMod2, &EspMod2}};
    for (const auto& [edit, spin, value] : fields) {
        if (edit->text().isEmpty())
            continue;
        *value = parseWhole(edit->text());
        const QSignalBlocker b(spin);
        spin->setValue(*value);
    }
    // In the Bloco arrangement these values are kept but not laid out.
    if (ModoConjNumero == QLatin1String("Linha")) {
        Ativa_np1();
        PosicaoNomeTipo();
    }
}

// ---- Fonts and colours ----------------------------------------------------------------

void TForm_pos::CMB_FONTESelect()
{
    marcarAlterado();
    auto& u = *m_ui;
    const int b = QuadroDoPremioAtual();
    if (b >= 1 && b <= 15) {
        // The typed size is checked under the block's name; a refused size stops the handler
        // before any label changes.
        const int size = checkedFontSize(u.cmb_fonte->currentText(), nomeDoBloco());
        const int colour = colourOf(u.ColorBox1);
        // Models of 24 and 25 numbers recolour five rows, the others four; the last row then keeps
        // its colour.
        const int rows = m_context.ModeloAtual >= 24 ? 5 : 4;
        for (int c = 1; c <= 5; ++c) {
            for (int r = 1; r <= rows; ++r) {
                setFontSize(numberLabel(b, c, r), size, 27);
                setFontColour(numberLabel(b, c, r), colour);
            }
        }
    }
    // A new size or colour of the block is saved at once, without waiting for the save button.
    botaoSalvarAtivoClick();
}

void TForm_pos::ColorBox1Select()
{
    // A colour choice runs the same path, which applies the chosen colour with the current size
    // and saves.
    CMB_FONTESelect();
}

void TForm_pos::ColorBox2Select()
{
    // The card-number colour is applied through the card font handler and then saved.
    cmb_fontecabSelect();
    botaoSalvarAtivoClick();
}

void TForm_pos::Cor_padrao(int colour)
{
    // Nothing is restored without a recorded colour (-1) or with a highlighted block outside 1 to
    // 15. All 25 labels of that block are recoloured.
    if (CorAntesRealce < 0 || QuadroRealcado < 1 || QuadroRealcado > 15)
        return;
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 5; ++r)
            setFontColour(numberLabel(QuadroRealcado, c, r), colour);
}

void TForm_pos::Ativar_cor_col(int block)
{
    auto& u = *m_ui;
    const bool bothTD =
        u.CMB_COL->currentText() == QLatin1String("TD") && u.CMB_LIN->currentText() == QLatin1String("TD");
    // The previous highlight is undone with the colour recorded before it; Ativar_cor_lin restores
    // with the box's current colour instead.
    Cor_padrao(CorAntesRealce);
    if (bothTD ||
        (ModoConjNumero == QLatin1String("Linha") && u.shp_quadroC->cursor().shape() == Qt::SizeAllCursor))
        return;
    // The highlight is red unless the block is red, in which case it is maroon.
    const int highlight = colourOf(u.ColorBox1) == kRed ? kMaroon : kRed;
    if (block < 1 || block > 15)
        return;
    static const QStringList codes = {"B-1", "I-2", "N-3", "G-4", "O-5"};
    for (int c = 1; c <= 5; ++c) {
        // A column item highlights its own column, and "TD" (with a row item chosen) highlights
        // all five columns.
        if (u.CMB_COL->currentText() == codes[c - 1] || u.CMB_COL->currentText() == QLatin1String("TD"))
            for (int r = 1; r <= 5; ++r)
                setFontColour(numberLabel(block, c, r), highlight);
    }
}

void TForm_pos::Ativar_cor_lin(int block)
{
    auto& u = *m_ui;
    const bool bothTD =
        u.CMB_COL->currentText() == QLatin1String("TD") && u.CMB_LIN->currentText() == QLatin1String("TD");
    Cor_padrao(colourOf(u.ColorBox1));
    if (bothTD ||
        (ModoConjNumero == QLatin1String("Linha") && u.shp_quadroC->cursor().shape() == Qt::SizeAllCursor))
        return;
    const int highlight = colourOf(u.ColorBox1) == kRed ? kMaroon : kRed;
    if (block < 1 || block > 15)
        return;
    for (int r = 1; r <= 5; ++r) {
        // A row item highlights its row across all columns, and "TD" highlights every row.
        if (u.CMB_LIN->currentText() == QString::number(r) || u.CMB_LIN->currentText() == QLatin1String("TD"))
            for (int c = 1; c <= 5; ++c)
                setFontColour(numberLabel(block, c, r), highlight);
    }
}

// ---- Card numbers ----------------------------------------------------------------------

void TForm_pos::ED_POS_Change(QLineEdit* edit, QSpinBox* spin)
{
    marcarAlterado();
    // An emptied field counts as an edit but leaves the card number where it was.
    if (edit->text().isEmpty())
        return;
    const int value = parseWhole(edit->text());
    {
        const QSignalBlocker b(spin);
        spin->setValue(value);
    }
    Ativa_cab_rod();
}

void TForm_pos::Ativa_cab_rod()
{
    auto& u = *m_ui;
    // A field that is no whole number keeps that coordinate at the label's current value.
    u.Cartela_cab->move(wholeOr(u.ED_POS_CAB_COL->text(), u.Cartela_cab->x()),
                        wholeOr(u.ED_POS_CAB_LIN->text(), u.Cartela_cab->y()));
    u.Cartela_rod->move(wholeOr(u.ED_POS_ROD_COL->text(), u.Cartela_rod->x()),
                        wholeOr(u.ED_POS_ROD_LIN->text(), u.Cartela_rod->y()));
    // The total label follows the top card number, at its right edge and AjusteTopoTotalPrep
    // lower.
    u.Cartela_TotalPrep->move(u.Cartela_cab->x() + u.Cartela_cab->width(),
                              u.Cartela_cab->y() + AjusteTopoTotalPrep);
    u.Cartela_cab->show();
    u.Cartela_rod->show();
}

void TForm_pos::cmb_fontecabSelect()
{
    auto& u = *m_ui;
    // The size is checked under the top card number's name; 0 gives the 29-pixel design height.
    setFontSize(u.Cartela_cab, checkedFontSize(u.cmb_fontecab->currentText(), cardNumberTopName()), 29);
    u.Cartela_cab->adjustSize();
    const int colour = colourOf(u.ColorBox2);
    for (QLabel* l : {u.Cartela_cab, u.Cartela_rod, u.Cartela_TotalPrep})
        setFontColour(l, colour);
    // The total label is moved again because the top card number's width changed with its font.
    u.Cartela_TotalPrep->move(u.Cartela_cab->x() + u.Cartela_cab->width(),
                              u.Cartela_cab->y() + AjusteTopoTotalPrep);
    marcarAlterado();
}

void TForm_pos::cmb_fonterodSelect()
{
    auto& u = *m_ui;
    setFontSize(u.Cartela_rod, checkedFontSize(u.cmb_fonterod->currentText(), cardNumberBottomName()), 27);
    u.Cartela_rod->adjustSize();
    marcarAlterado();
}

// ---- Background picture and grid --------------------------------------------------------

void TForm_pos::ObterImagem1Click()
{
    // A picture chosen with no mode yet starts in normal mode.
    if (ModoImagemFundo.isEmpty())
        ModoImagemFundo = QStringLiteral("N");
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Obter Imagem"), QString(),
                                     QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif)"));
    if (!file.isEmpty())
        Open_figuraCanClose(file);
}

bool TForm_pos::Open_figuraCanClose(const QString& file)
{
    // Only "N" or empty count as normal; any other stored mode is written as "E".
    const QString mode = ModoImagemFundo == QLatin1String("N") || ModoImagemFundo.isEmpty()
                             ? QStringLiteral("N")
                             : QStringLiteral("E");
    // Nothing changes when the chosen path is not a file.
    if (!QFileInfo(file).isFile())
        throw common::UserError(QStringLiteral("Não foi possível abrir o arquivo %1.").arg(file));
    const QString path = QFileInfo(file).absoluteFilePath();
    // A path cut to fit the layout's field would name no file at the next opening, and the
    // picture would be gone without a word; it is refused before anything changes.
    if (path.size() > kPictureFileWidth)
        throw common::UserError(
            QStringLiteral("O caminho da imagem \"%1\" passa de %2 caracteres e não cabe no layout. Copie a "
                           "imagem para uma pasta de caminho mais curto e escolha-a de lá.")
                .arg(QDir::toNativeSeparators(path))
                .arg(kPictureFileWidth));
    // The path and mode are stored and saved before the picture is loaded. A picture that then
    // fails to load is reported, but its path stays in the layout.
    ArquivoImagemFundo = path;
    ModoImagemFundo = mode;
    marcarAlterado();
    botaoSalvarAtivoClick();
    const auto bg = loadBackground(ArquivoImagemFundo, ModoImagemFundo);
    if (bg.error) {
        m::error(bg.error->text, bg.error->caption, this);
        return false;
    }
    showBackground(bg.image);
    return true;
}

void TForm_pos::EmModoNormal1Click()
{
    // The mode applies to all three boxes and is saved at once.
    ModoImagemFundo = QStringLiteral("N");
    applyPictureMode();
    m_ui->RadioButton6->setChecked(true);
    marcarAlterado();
    botaoSalvarAtivoClick();
}

void TForm_pos::EmModoExtendido1Click()
{
    ModoImagemFundo = QStringLiteral("E");
    applyPictureMode();
    m_ui->RadioButton8->setChecked(true);
    marcarAlterado();
    botaoSalvarAtivoClick();
}

// The picture buttons of the background panel; in the print module they refuse and change
// nothing, since the picture must be changed where the main program runs.
void TForm_pos::Image54Click()
{
    // In the print module the button refuses and nothing changes.
    if (refusePictureChange())
        return;
    ObterImagem1Click();
}

void TForm_pos::Image61Click()
{
    if (refusePictureChange())
        return;
    RemoverImagem1Click();
}

bool TForm_pos::refusePictureChange()
{
    if (!platform::isPrintModule())
        return false;
    m::show(
        m::message(m::Kind::Information,
                   QStringLiteral(
                       "Não está disponível trocar de Imagem ou mesmo alterar imagens ja inclusa para uso. "
                       "Caso queira realmente alterar essa imagem, terá que fazê-la lá no computador que "
                       "tem o Programa Valtremonia Oficial e depois deverá usar o mesmo processo de "
                       "enviar via Módulo Compacto de Impressão."),
                   m::kValtremonia6),
        this);
    return true;
}

void TForm_pos::RemoverImagem1Click()
{
    if (!m::question(QStringLiteral("Deseja Realmente Remover a Imagem de Fundo?"), m::kValtremonia, this,
                     true))
        return;
    for (QLabel* box : {m_ui->IMG_FUNDOA4, m_ui->img_fundoA5, m_ui->img_fundoP3}) {
        // Stretching is turned off so that a later picture starts in normal mode, matching the
        // cleared mode.
        box->setScaledContents(false);
        box->clear();
        box->hide();
    }
    m_background = QImage();
    // The cleared path and mode are saved at once, so the next opening shows no picture.
    ArquivoImagemFundo.clear();
    ModoImagemFundo.clear();
    marcarAlterado();
    botaoSalvarAtivoClick();
}

void TForm_pos::OcultarGrades1Click()
{
    auto& u = *m_ui;
    // The grid counts as shown while the item's caption contains "cultar"; the click stores and
    // applies the opposite state.
    const bool shown = u.OcultarGrades1->text().contains(QLatin1String("cultar"));
    if (RegistroPos)
        RegistroPos->writeBool(QStringLiteral("Grade"), !shown);
    u.OcultarGrades1->setText(shown ? QStringLiteral("&Exibir Grades") : QStringLiteral("&Ocultar Grandes"));
    u.OcultarGrades1->setIcon(QIcon(shown ? QStringLiteral(":/designer/images/grade.svg")
                                          : QStringLiteral(":/designer/images/grade_sem.svg")));
    Mostrar_grade(!shown);
    u.BotaoGrade->setVisible(shown);
    u.BotaoGradeSem->setVisible(!shown);
}

void TForm_pos::Mostrar_grade(bool show)
{
    m_ui->grade->setVisible(show);
    m_ui->Label43->setVisible(show);
}

// ---- Settings of the options menu --------------------------------------------------------

void TForm_pos::RadioButtonModoMouseUp(const QString& modo)
{
    auto& u = *m_ui;
    // The arrangement is stored at once in the settings value that FormShow reads.
    ModoConjNumero = modo;
    if (RegistroPos)
        RegistroPos->writeString(QStringLiteral("ConjNumeroMod"), modo);
    const bool linha = modo == QLatin1String("Linha");
    u.Panel_mod2->setVisible(linha);
    // The Linha arrangement has no column or row handle: the frame loses its cursor and both
    // choosers lose their item.
    if (linha) {
        u.shp_quadroC->unsetCursor();
        u.CMB_COL->setCurrentIndex(-1);
        u.CMB_LIN->setCurrentIndex(-1);
    }
    // The pending save runs after ModoConjNumero has changed, so it is written under the new
    // arrangement. Then every block is reloaded and laid out again, and the view returns to "01".
    SalvarPendentes();
    AtivarTodosPremios();
    PremioAtual = QStringLiteral("01");
    AtivarConjPremio(TotalPremios, m_context.choice.chance + 1, PremioAtual);
    ProcessarConjPremios();
}

void TForm_pos::UsaroCdigodaAutenticaodaValidao1Click()
{
    auto& u = *m_ui;
    const bool on = u.UsaroCdigodaAutenticaodaValidao1->isChecked();
    // The check state is stored under "C.A" as 1 or 0, and the sample and the item's caption
    // follow it.
    if (RegistroPos)
        RegistroPos->writeInteger(QStringLiteral("C.A"), on ? 1 : 0);
    u.LBL_AutDigital->setVisible(on);
    u.UsaroCdigodaAutenticaodaValidao1->setText(
        on ? QStringLiteral("Ocultar o Código da Autenticação da Validação")
           : QStringLiteral("Mostrar o Código da Autenticação da Validação"));
}

void TForm_pos::OcultaronomeAUTdaImpresso1Click()
{
    auto& u = *m_ui;
    // A caption containing "Aut" means the prefix is shown; the click removes it (storing 0) or
    // puts it back (storing 1).
    const bool withAut = u.LBL_AutDigital->text().contains(QLatin1String("Aut"));
    if (RegistroPos)
        RegistroPos->writeInteger(QStringLiteral("MostrarAUT"), withAut ? 0 : 1);
    u.LBL_AutDigital->setText(withAut ? QStringLiteral("0000000000") : QStringLiteral("Aut0000000000"));
    u.OcultaronomeAUTdaImpresso1->setText(withAut ? QStringLiteral("Mostrar o nome AUT na Impressão")
                                                  : QStringLiteral("Ocultar o nome AUT na Impressão"));
}

void TForm_pos::NDigitosClick(int digits)
{
    // The digit count is stored, and the caption is rebuilt from the prepared total with that many
    // digits.
    if (RegistroPos)
        RegistroPos->writeInteger(QStringLiteral("FormatNumTotalPrep"), digits);
    m_ui->Cartela_TotalPrep->setText(designersettings::totalCaption(m_context.choice.totalCart, digits));
    m_ui->Cartela_TotalPrep->adjustSize();
}

// ---- Save and print ------------------------------------------------------------------------

// The save: every control is checked first; then the page's first row (card level) and the
// block's row are written in one transaction, and the generation window's choices go to
// DadosGerarImp.ini.
void TForm_pos::botaoSalvarAtivoClick()
{
    namespace off = layoutoffsets;
    auto& u = *m_ui;
    // The page keys come from the current prize and ConjuntoAtual, so the block row written is the
    // one ProcessarConjPremios loaded.
    PageSave page;
    page.modelNumbers = m_context.ModeloAtual;
    page.firstRow = firstRowKey();
    page.blockRow = keyOfPrize(prizecodes::numeroDoPremio(PremioAtual, TotalPremios));
    page.linhaArrangement = ModoConjNumero == QLatin1String("Linha");
    PageSaveTexts texts;
    texts.cabCol = u.ED_POS_CAB_COL->text();
    texts.cabLin = u.ED_POS_CAB_LIN->text();
    texts.rodCol = u.ED_POS_ROD_COL->text();
    texts.rodLin = u.ED_POS_ROD_LIN->text();
    texts.tfonte = u.cmb_fontecab->currentText();
    texts.tfonte2 = u.cmb_fonterod->currentText();
    texts.fonte = u.cmb_fonte->currentText();
    texts.posColMod2 = u.Ed_col_Mod2->text();
    texts.posLinMod2 = u.Ed_Linha_Mod2->text();
    texts.dlMod2 = u.ed_espMod2->text();
    // Sizes are checked in this order: the top card number, the bottom card number and, after
    // fillPageSave, the block. A refused size stops the save before m_store->save is reached.
    checkedFontSize(texts.tfonte, cardNumberTopName());
    checkedFontSize(texts.tfonte2, cardNumberBottomName());
    fillPageSave(page, texts);
    checkedFontSize(texts.fonte, nomeDoBloco());
    // Row positions go back from surface to stored values, mirroring loadCardLevel.
    page.cabLin = off::toStored(QStringLiteral("CAB_LIN"), page.cabLin);
    page.rodLin = off::toStored(QStringLiteral("ROD_LIN"), page.rodLin);
    // The authentication code is saved where its sample label stands now.
    page.autDigCol = u.LBL_AutDigital->x();
    page.autDigLin = u.LBL_AutDigital->y();
    page.corCr = colourOf(u.ColorBox2);
    page.imagemFundo = ArquivoImagemFundo;
    page.modoImagem = ModoImagemFundo;
    page.cor = colourOf(u.ColorBox1);
    for (int i = 1; i <= 5; ++i) {
        // Every column and row is converted by its own field name before it is stored.
        page.col[i - 1] = off::toStored(QStringLiteral("COL%1").arg(i), PosColuna[i - 1]);
        page.linha[i - 1] = off::toStored(QStringLiteral("LINHA%1").arg(i), PosLinha[i - 1]);
    }
    m_store->save(page);
    // The saved choices reopen the designer for messaging card lists, which the print
    // module does not send.
    if (!platform::isPrintModule() &&
        designersettings::writeDadosGerarImp(m_context.programFolder, m_context.choice).unconfirmed())
        m::warning(platform::unconfirmedText(designersettings::dadosGerarImpPath(m_context.programFolder)),
                   m::kValtremonia, this);
    // The saved look comes back only after the layout and the settings file have been written. A
    // throw earlier leaves the active save button showing, so unsaved() still reports the change.
    u.botaoSalvarAtivo->hide();
    u.botaoSalvarInativo->show();
    // After each save the user is warned of the elements just written whose corner lies off the
    // page.
    avisarForaDaPagina(elementosGravados());
}

QString TForm_pos::nomeDoBloco() const
{
    return numberlabels::blockName(prizecodes::numeroDoPremio(PremioAtual, TotalPremios),
                                   prizecodes::chanceOfCode(PremioAtual, TotalPremios),
                                   m_context.choice.chance);
}

int TForm_pos::disposicao() const
{
    // P3 always uses disposition 1, as in FormCreate.
    return m_context.FormatoAtual == QLatin1String("P3") ? 1 : m_context.choice.disposition;
}

// What a save has just written, where the surface shows it: the block being edited and the
// card numbers (and the authentication code while it is used).
QList<pagegeometry::PlacedElement> TForm_pos::elementosGravados() const
{
    auto& u = *m_ui;
    // The places are the surface positions being edited, not the stored ones.
    pagegeometry::BlockPlaces places;
    std::copy(std::begin(PosColuna), std::end(PosColuna), places.colunas);
    std::copy(std::begin(PosLinha), std::end(PosLinha), places.linhas);
    places.rows = common::layouttable::rowsInUse(m_context.ModeloAtual);
    places.linha = ModoConjNumero == QLatin1String("Linha");
    places.numbers = m_context.ModeloAtual;
    places.posColMod2 = PosColMod2;
    places.posLinMod2 = PosLinMod2;
    places.espMod2 = EspMod2;
    auto elements = pagegeometry::blockElements(nomeDoBloco(), places);
    elements << pagegeometry::PlacedElement{QStringLiteral("Número da cartela (cabeçalho)"),
                                            u.Cartela_cab->pos()}
             << pagegeometry::PlacedElement{QStringLiteral("Número da cartela (rodapé)"),
                                            u.Cartela_rod->pos()};
    // The authentication code counts only while its sample is shown.
    if (!u.LBL_AutDigital->isHidden())
        elements << pagegeometry::PlacedElement{QStringLiteral("Código da Autenticação"),
                                                u.LBL_AutDigital->pos()};
    return elements;
}

// Every element the print of the page places, from the stored rows of all its blocks.
QList<pagegeometry::PlacedElement> TForm_pos::elementosImpressos()
{
    const bool linha = ModoConjNumero == QLatin1String("Linha");
    // Chance indexes 1 and 2 walk 2 and 3 chances; any other index walks one.
    const int chances =
        m_context.choice.chance >= 1 && m_context.choice.chance <= 2 ? m_context.choice.chance + 1 : 1;
    auto elements =
        pagegeometry::cardElements(m_store->require(firstRowKey()), !m_ui->LBL_AutDigital->isHidden());
    // Every block row is read from the store. For example, 5 prizes with double chance read 10
    // block rows plus the first row.
    for (int chance = 1; chance <= chances; ++chance) {
        for (int prize = 1; prize <= TotalPremios; ++prize) {
            const LayoutRow row = m_store->require(LayoutRowKey::of(
                TotalPremios, prize, m_context.FormatoAtual, m_context.choice.chance, chance));
            elements << pagegeometry::blockElements(
                numberlabels::blockName(prize, chance, m_context.choice.chance),
                pagegeometry::placesOf(row, m_context.ModeloAtual, linha));
        }
    }
    return elements;
}

void TForm_pos::avisarForaDaPagina(const QList<pagegeometry::PlacedElement>& elements)
{
    const auto warning = pagegeometry::outsideWarning(
        pagegeometry::outsideThePage(pagegeometry::pageSize(m_context.FormatoAtual, disposicao()), elements));
    // No element off the page gives an empty warning and no message.
    if (!warning.isEmpty())
        m::show(warning, this);
}

// Every path that leaves the block or hands the layout to a print saves what is pending.
void TForm_pos::SalvarPendentes()
{
    // A save runs only when something is marked unsaved.
    if (unsaved())
        botaoSalvarAtivoClick();
}

void TForm_pos::BOTAO_IMPRIMIRClick()
{
    auto& u = *m_ui;
    // The panel prints with a preview until the image panel switches to card images.
    ModoGerarImagem = 0;
    u.Panel_impre_pos->move(883, 71);
    u.Panel_impre_pos->show();
    u.Panel_impre_pos->raise();
    u.check_NaoValid->setChecked(false);
    // A panel with a pending change is saved and closed before the print.
    if (u.Panel_conferencia->isVisible() && u.btn_salvarconf->isEnabled())
        btn_salvarconfClick();
    // The barcode and QR-code panels close only when their own save succeeds; otherwise they stay
    // open with their change.
    if (u.PANEL_CODBARRA->isVisible() && u.BTN_SALVAR_BARRA->isEnabled() && GravarPosCodBar()) {
        u.PANEL_CODBARRA->hide();
        u.BTN_SALVAR_BARRA->setEnabled(false);
        u.Contorno_botao_Op_ativo->hide();
    }
    if (u.PANEL_CS->isVisible() && u.BTN_SALVAR_QRC_CS->isEnabled() && GravarPosQRC()) {
        u.PANEL_CS->hide();
        u.BTN_SALVAR_QRC_CS->setEnabled(false);
        u.Contorno_botao_Op_ativo->hide();
    }
    // The layout is saved last, after the panels' own rows.
    SalvarPendentes();
    // The box is ticked silently to show the restored choice, without running check_2PClick and
    // its settings write.
    if (Usa2PaginasPorFolha == 1) {
        const QSignalBlocker quiet(u.check_2P);
        u.check_2P->setChecked(true);
    }
}

// The print form reads the stored rows, so what is pending on the page (the conference line
// and the layout) is saved before the panel opens.
void TForm_pos::Image58Click()
{
    auto& u = *m_ui;
    if (u.Panel_conferencia->isVisible() && u.btn_salvarconf->isEnabled())
        btn_salvarconfClick();
    // Pending edits are saved before the print panel opens, as in BOTAO_IMPRIMIRClick.
    SalvarPendentes();
    u.Panel_impre_pos->move(882, 55);
    u.Panel_impre_pos->show();
    u.Panel_impre_pos->raise();
    if (Usa2PaginasPorFolha == 1) {
        const QSignalBlocker quiet(u.check_2P);
        u.check_2P->setChecked(true);
    }
}

// The window's function keys count whatever the modifiers; the key goes on afterwards.
void TForm_pos::keyPressEvent(QKeyEvent* event)
{
    // F5, F10 and F8 act whatever modifiers are held, and the event still goes on to QDialog.
    if (event->key() == Qt::Key_F5)
        platform::guarded([this] { ComoExportaremPDFcomqualidade1Click(); }, this);
    else if (event->key() == Qt::Key_F10)
        platform::guarded([this] { ReposicionarNoInicio(); }, this);
    else if (event->key() == Qt::Key_F8)
        platform::guarded([this] { AbrirExportarPos(); }, this);
    QDialog::keyPressEvent(event);
}

void TForm_pos::ReposicionarNoInicio()
{
    auto& u = *m_ui;
    const auto grid = designerkeys::startGrid(m_context.ModeloAtual);
    // Both choosers go to their last item, "TD" for rows, so the next change of a field moves the
    // whole block.
    u.CMB_COL->setCurrentIndex(u.CMB_COL->count() - 1);
    u.CMB_LIN->setCurrentIndex(u.CMB_LIN->count() - 1);
    u.shp_quadroC2->hide();
    {
        // The fields show the first column and row; the block is placed from the grid below.
        const quint8 apply = AplicarEdicaoPos;
        // The fields are filled without moving anything, and the previous state of
        // AplicarEdicaoPos is restored afterwards.
        AplicarEdicaoPos = 0;
        setEditText(u.ED_COL, QStringLiteral("18"));
        setEditText(u.ED_LIN, QStringLiteral("18"));
        const QSignalBlocker b1(u.UpDown1), b2(u.UpDown2);
        u.UpDown1->setValue(18);
        u.UpDown2->setValue(18);
        AplicarEdicaoPos = apply;
    }
    // The start grid gives five columns, and as many rows as it holds.
    for (int c = 0; c < 5; ++c)
        PosColuna[c] = grid.columns.at(c);
    for (int r = 0; r < int(grid.rows.size()); ++r)
        PosLinha[r] = grid.rows.at(r);
    const auto chooser = designerkeys::startChooser();
    // Both references start from the chooser's start value, so the first "TD" move counts from the
    // "18" the fields show.
    m_colRef = chooser.reference;
    m_linRef = chooser.reference;
    u.ScrollBox1->verticalScrollBar()->setValue(0);
    // The block is highlighted with its own colour recorded for the restore.
    CorAntesRealce = colourOf(u.ColorBox1);
    QuadroRealcado = quint8(QuadroDoPremioAtual());
    Ativar_cor_col(QuadroRealcado);
    marcarAlterado();
    Ativa_np1();
    PosicaoNomeTipo();
    m::showMessage(
        QStringLiteral("Numeros reposicionados no Inicio da Página de Montagem. Verifique e volte a "
                       "ajustar como Desejar"),
        this);
}

void TForm_pos::AbrirExportarPos()
{
    auto& u = *m_ui;
    // The targets depend on the chance index and prize total; none is chosen until the user picks
    // one.
    u.CMB_PREMIO_EXP->clear();
    u.CMB_PREMIO_EXP->addItems(exportpositions::targets(m_context.choice.chance, TotalPremios));
    u.CMB_PREMIO_EXP->setCurrentIndex(-1);
    u.LBL_Premio_Exportar->setText(PremioAtual);
    u.Panel_exportarPos->move(698, 252);
    u.Panel_exportarPos->show();
    u.Panel_exportarPos->raise();
    // The spacing is measured when the panel opens; later moves of the source do not change it.
    CalcularPosExporta();
}

// The source's spacing as its numbers stand now; numbers moved later do not change it.
void TForm_pos::CalcularPosExporta()
{
    // An invalid block leaves the spacing empty.
    m_exportSpacing = {};
    const int b = QuadroDoPremioAtual();
    if (b < 1 || b > 15)
        return;
    int columns[5], rows[5];
    for (int i = 1; i <= 5; ++i) {
        // Columns are measured on row 1 and rows on column 1.
        columns[i - 1] = numberLabel(b, i, 1)->x();
        rows[i - 1] = numberLabel(b, 1, i)->y();
    }
    m_exportSpacing = exportpositions::measure(columns, rows);
}

// The target keeps its first column and row and takes the source's spacing; its row is
// written at once and the panel stays open for another target.
void TForm_pos::btn_confirmarExportClick()
{
    auto& u = *m_ui;
    // No choice gives an empty text, which the refusal check reports.
    const QString chosen = u.CMB_PREMIO_EXP->currentIndex() < 0 ? QString() : u.CMB_PREMIO_EXP->currentText();
    if (const auto refusal = exportpositions::refusal(chosen, u.LBL_Premio_Exportar->text())) {
        m::show(*refusal, this);
        return;
    }
    const QString esp = u.ed_espMod2->text();
    const QString col = u.Ed_col_Mod2->text();
    int button = 0;
    // The target's button is found by its caption text.
    for (int n = 1; n <= 15 && !button; ++n)
        if (prizeCaption(n)->text() == chosen)
            button = n;
    // The flag keeps the export panel open while the click switches from the source to the target,
    // which saves the source first.
    m_exportando = true;
    LBL_PClick(button);
    m_exportando = false;
    // If the click did not reach the target (for example, an inactive button), nothing is copied.
    if (PremioAtual != chosen)
        return;
    // In the Linha arrangement only the spacing and column texts of the source are copied, and the
    // target is saved.
    if (ModoConjNumero == QLatin1String("Linha")) {
        u.ed_espMod2->setText(esp);
        u.Ed_col_Mod2->setText(col);
        botaoSalvarAtivoClick();
        return;
    }
    // The target keeps its first column and row, and the rest follows the source's spacing.
    const auto block = exportpositions::apply(PosColuna[0], PosLinha[0], m_exportSpacing);
    const int rows = common::layouttable::rowsInUse(m_context.ModeloAtual);
    for (int i = 0; i < 5; ++i)
        PosColuna[i] = block.col[i];
    // At least three rows are copied even when the model uses fewer.
    for (int i = 0; i < std::max(3, rows); ++i)
        PosLinha[i] = block.row[i];
    // The fields are filled without moving numbers, and the references are set for a later "TD"
    // move.
    AplicarEdicaoPos = 0;
    setEditText(u.ED_COL, QString::number(block.col[0]));
    setEditText(u.ED_LIN, QString::number(block.row[0]));
    {
        const QSignalBlocker b1(u.UpDown1), b2(u.UpDown2);
        u.UpDown1->setValue(block.col[0]);
        u.UpDown2->setValue(block.row[0]);
    }
    AplicarEdicaoPos = 1;
    m_colRef = block.col[0];
    m_linRef = block.row[0];
    Ativa_np1();
    botaoSalvarAtivoClick();
    const int b = QuadroDoPremioAtual();
    QScrollBar* bar = u.ScrollBox1->verticalScrollBar();
    // The page scrolls only when scrollTo says the target's first row is out of view.
    if (const auto to = exportpositions::scrollTo(block.row[0], numberLabel(b, 1, 1)->height(), bar->value()))
        bar->setValue(*to);
    // Both choosers end on "TD", so the focused column field moves the whole target block.
    u.CMB_COL->setCurrentIndex(u.CMB_COL->count() - 1);
    u.CMB_LIN->setCurrentIndex(u.CMB_LIN->count() - 1);
    PosicaoNomeTipo();
    u.ED_COL->setFocus();
}

// Two card pages per sheet: offered for single chance on formats other than A4; a refused
// tick is undone and explained.
void TForm_pos::check_2PClick()
{
    auto& u = *m_ui;
    const auto choice = totalconference::decideTwoPerSheet(m_context.choice.chance, m_context.FormatoAtual,
                                                           u.check_2P->isChecked(), TotalPremios);
    // The flag follows the decision, so a refused tick leaves it at 0.
    Usa2PaginasPorFolha = choice.flag ? 1 : 0;
    if (RegistroPos)
        totalconference::storeTwoPerSheet(*RegistroPos, choice);
    // The refused box is cleared under a blocker so the handler does not run again, and then the
    // reason is shown.
    if (!choice.message.isEmpty()) {
        {
            const QSignalBlocker quiet(u.check_2P);
            u.check_2P->setChecked(false);
        }
        m::show(choice.message, this);
    }
}

void TForm_pos::Img_botaoImprimirClick()
{
    auto& u = *m_ui;
    // A range notice stops the print here; a thrown range error goes to the guard around this
    // click.
    if (const auto notice =
            checkPrintRange(u.Edit_DE->text(), u.Edit_ATE->text(), m_context.choice.totalCart)) {
        m::showMessage(notice->text, this);
        return;
    }
    // Two pages per sheet would print the first grid only with double and triple chance.
    const auto refusal = totalconference::twoPerSheetPrintRefusal(
        m_context.choice.chance, u.check_2P->isChecked() || Usa2PaginasPorFolha == 1);
    // A refused two-per-sheet print stops before anything is saved.
    if (!refusal.isEmpty()) {
        m::show(refusal, this);
        return;
    }
    // The print reads stored rows, so pending edits are saved first.
    SalvarPendentes();
    // Card images are made without a word to the user; a print warns of what it would lose.
    if (ModoGerarImagem == 0)
        avisarForaDaPagina(elementosImpressos());
    // A model without a registered handler prints nothing; the panel closes all the same.
    if (const PrintHandler handler = printHandler(m_context.ModeloAtual))
        handler(printRequest());
    u.Panel_impre_pos->hide();
    unsetCursor();
}

// The image panel is a child of the window, over the page, hidden until used.
void TForm_pos::makeImagePanel()
{
    auto& u = *m_ui;
    // The image panel reaches the designer only through these callbacks and the shared field
    // widgets.
    cardimages::Panel_GerarIMG::Host host;
    host.model = m_context.ModeloAtual;
    host.database = m_context.database;
    host.programFolder = m_context.programFolder;
    host.cardList = u.Ed_numCartWhats;
    host.de = u.Edit_DE;
    host.ate = u.Edit_ATE;
    host.printRequest = [this] { return printRequest(); };
    host.securityMarkShown = [this] {
        auto& w = *m_ui;
        return !w.LBL_AutDigital->isHidden() || !w.IMG_QRCODE->isHidden() || !w.LBL_COD_CS->isHidden() ||
               !w.IMG_CODBARRA1->isHidden();
    };
    host.savePending = [this] { SalvarPendentes(); };
    // The mode is the static shared by all designer windows.
    host.setImageMode = [](quint8 on) { ModoGerarImagem = on; };
    host.setDragging = [this](quint8 on) { ArrastandoElemento = on; };
    host.closePrintPanel = [this] { Image55Click(); };
    host.closeDesigner = [this] { close(); };
    Panel_GerarIMG = new cardimages::Panel_GerarIMG(host, this);
    // The card-image controls follow cardImagesOffered when the window is built; a later
    // setCardImagesOffered changes only Img_gerarImagemClick.
    for (QWidget* control : {static_cast<QWidget*>(u.Label15), static_cast<QWidget*>(u.Label116),
                             static_cast<QWidget*>(u.Ed_numCartWhats), static_cast<QWidget*>(u.Label115),
                             static_cast<QWidget*>(u.Img_gerarImagem)})
        control->setVisible(cardImagesOffered());
}

namespace {
// One setting is shared by every designer window.
bool s_cardImagesOffered = true;
}

void TForm_pos::setCardImagesOffered(bool offered)
{
    s_cardImagesOffered = offered;
}

bool TForm_pos::cardImagesOffered()
{
    return s_cardImagesOffered;
}

void TForm_pos::Img_gerarImagemClick()
{
    // The click does nothing when card images are not offered.
    if (!s_cardImagesOffered)
        return;
    Panel_GerarIMG->Img_gerarImagemClick();
}

void TForm_pos::Label115Click()
{
    Panel_GerarIMG->Label115Click();
}

void TForm_pos::Image55Click()
{
    m_ui->Panel_impre_pos->hide();
    unsetCursor();
}

PrintRequest TForm_pos::printRequest() const
{
    auto& u = *m_ui;
    PrintRequest r;
    r.modelNumbers = m_context.ModeloAtual;
    r.choice = m_context.choice;
    r.formato = u.LBL_FORMATO->text();
    r.totalPremios = TotalPremios;
    r.numQuadros = NumQuadros;
    // Two per sheet counts when the box is ticked or the restored flag is set.
    r.twoPerSheet = u.check_2P->isChecked() || Usa2PaginasPorFolha == 1;
    r.modoConjNumero = ModoConjNumero;
    r.conjuntoAtual = ConjuntoAtual;
    // A hidden box, or a shown box with no pixmap, gives a null image; only a shown picture is
    // handed on.
    auto picture = [](const QLabel* box) {
        return box->isHidden() || !box->pixmap().isNull()
                   ? (box->isHidden() ? QImage() : box->pixmap().toImage())
                   : QImage();
    };
    r.imagemA4 = picture(u.IMG_FUNDOA4);
    r.imagemA5 = picture(u.img_fundoA5);
    r.imagemP3 = picture(u.img_fundoP3);
    r.modoImagemFundo = ModoImagemFundo;
    r.cartelaCab = u.Cartela_cab->geometry();
    r.cartelaCabColor = u.Cartela_cab->palette().color(QPalette::WindowText);
    r.totalCaption = u.Cartela_TotalPrep->text();
    r.ajusteTopoTotalPrep = AjusteTopoTotalPrep;
    r.autVisible = !u.LBL_AutDigital->isHidden();
    r.autCaption = u.LBL_AutDigital->text();
    r.de = wholeOr(u.Edit_DE->text(), 0);
    r.ate = wholeOr(u.Edit_ATE->text(), 0);
    // Validated cards are never left out in the print module.
    r.naoValid = u.check_NaoValid->isChecked() && !platform::isPrintModule();
    r.imageMode = ModoGerarImagem == 1;
    r.database = m_context.database;
    // The lookup opens the table of its own, so the request stays usable after the designer.
    r.row = [db = QPointer<data::Database>(m_context.database),
             file = tab_pos->tableName()](const LayoutRowKey& key) -> std::optional<LayoutRow> {
        // The lookup holds a QPointer to the database and the table's name, opening a fresh table
        // each call. Once the database is gone it returns no row.
        if (!db)
            return std::nullopt;
        data::Table table(db, file);
        return LayoutStore(table).find(key);
    };
    return r;
}

// ---- Closing ------------------------------------------------------------------------------

// The close button, "Sair" and Esc all end here (the dialog's close event rejects it), so
// every way out asks about unsaved changes; "Não" to the question keeps nothing unsaved but
// closes, a failed save keeps the window open.
void TForm_pos::reject()
{
    // Only when FormClose agrees does the dialog reject and close.
    if (FormClose())
        QDialog::reject();
}

bool TForm_pos::FormClose()
{
    // Without unsaved changes, or with "Não", the window closes at once. With "Sim" a failed save
    // keeps it open, except when the program is ending.
    if (unsaved() &&
        m::question(
            QStringLiteral(
                "Você fez alterações na personalização da cartela e não salvou, deseja salvar agora?"),
            m::kValtremonia60, this, true)) {
        // A save that fails keeps the window open, so that nothing is lost; at the session's
        // end the window closes all the same, the changes lost with the program.
        if (!platform::guarded([this] { botaoSalvarAtivoClick(); }, this) &&
            !platform::terminationRequested())
            return false;
    }
    // The settings object is released; later writes find it null and skip.
    RegistroPos.reset();
    // A pending send flag of the main window is cleared, and the window records that the
    // generation window should close too.
    if (shell::Form1 && shell::Form1->EnvioWhatsApp == 1) {
        shell::Form1->EnvioWhatsApp = 0;
        m_closeGenerationWindow = true;
    }
    return true;
}

// ---- Mouse ----------------------------------------------------------------------------------

bool TForm_pos::eventFilter(QObject* watched, QEvent* event)
{
    auto& u = *m_ui;
    if (event->type() == QEvent::MouseButtonRelease) {
        // Every caption, but only button 1's picture, opens a prize; the release is then consumed.
        for (int n = 1; n <= 15; ++n) {
            if (watched == prizeCaption(n) || (n == 1 && watched == prizePicture(1))) {
                platform::guarded([this, n] { LBL_PClick(n); }, this);
                return true;
            }
        }
        // These labels act as links to the picture, remove and print actions.
        if (watched == u.Label59)
            platform::guarded([this] { ObterImagem1Click(); }, this);
        else if (watched == u.Label60)
            platform::guarded([this] { RemoverImagem1Click(); }, this);
        else if (watched == u.Label65)
            platform::guarded([this] { BOTAO_IMPRIMIRClick(); }, this);
        else if (watched == u.Label115)
            platform::guarded([this] { Label115Click(); }, this);
    }
    if (watched == u.Label67 && event->type() == QEvent::MouseButtonRelease) {
        platform::guarded([this] { Label67Click(); }, this);
        return true;
    }
    // The help panel's links open the shipped documents from the program folder.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == u.Label99 || watched == u.Label83 || watched == u.Label87)) {
        // The three links map to three documents by file name in the program folder.
        const QString file = watched == u.Label99   ? QStringLiteral("ArtBasicaCorel.cdr")
                             : watched == u.Label83 ? QStringLiteral("ArtBasicaWord.docx")
                                                    : QStringLiteral("Nortapdf.exe");
        platform::openDocumentOrTell(QDir(m_context.programFolder).filePath(file), this,
                                     m::kValtremonia6Caps);
        return true;
    }
    if (watched == u.ScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        const auto* we = static_cast<QWheelEvent*>(event);
        QScrollBar* bar = u.ScrollBox1->verticalScrollBar();
        // One notch is 120 units, with the sign flipped so that turning up scrolls up. For
        // example, -240 gives 2 notches down.
        const int notches = -we->angleDelta().y() / 120;
        if (notches != 0)
            bar->setValue(
                designerkeys::wheelScroll(bar->value(), notches, bar->singleStep(), bar->maximum()));
        // Wheel events on the viewport are always consumed, even a part-notch that scrolls
        // nothing.
        return true;
    }
    // The panel title bars and the element drags take the mouse first; an event they handle goes
    // no further.
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
         event->type() == QEvent::MouseButtonRelease) &&
        (panelBarMouse(watched, event) || dragMouse(watched, event)))
        return true;
    // The print range takes digits, "-", Backspace, Tab and Enter; other characters are dropped.
    if (event->type() == QEvent::KeyPress && (watched == u.Edit_DE || watched == u.Edit_ATE)) {
        // Only the typed text's first character is tested; keys with no text, such as arrows,
        // always pass.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && !designerkeys::printRangeAccepts(text.at(0)))
            return true;
    }
    // The guide lines' mouse events are handled and then still passed to QDialog.
    if (watched == u.SH_QUADRO_PONTE || watched == u.SH_VERTICAL ||
        watched == u.SH_COBERTURA_MOVER_LINHAGUIA || watched == u.SH_HORIZONTAL2)
        guideMouse(watched, event);
    return QDialog::eventFilter(watched, event);
}

// The blue guide lines, pulled out of the rulers. Positions are taken in the coordinates of
// the page (vertical line) and of the window (horizontal line), with the thresholds of a
// maximised window mapped to those coordinates.
void TForm_pos::guideMouse(QObject* watched, QEvent* event)
{
    auto& u = *m_ui;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return;
    const auto* me = static_cast<QMouseEvent*>(event);
    // The vertical line is placed in page coordinates and the horizontal one in window
    // coordinates.
    const QPoint onPage = u.Panel3->mapFromGlobal(me->globalPosition().toPoint());
    const QPoint onWindow = mapFromGlobal(me->globalPosition().toPoint());
    const int x = onPage.x(), y = onWindow.y();
    // The horizontal line stays between 79 and 1125.
    auto placeHorizontal = [&](int top) {
        u.SH_HORIZONTAL2->move(u.SH_HORIZONTAL2->x(), qBound(79, top, 1125));
    };

    if (watched == u.SH_QUADRO_PONTE || watched == u.SH_VERTICAL) {
        if (type == QEvent::MouseButtonPress) {
            ArrastandoGuiaVertical = 1;
            // A press near the ruler (x at most 20) brings the hidden vertical line out.
            if (x <= 20 && u.SH_VERTICAL->isHidden())
                u.SH_VERTICAL->show();
        } else if (type == QEvent::MouseMove && ArrastandoGuiaVertical) {
            // Passing x 20 fixes the line. Once fixed, dragging back to x 10 or less removes it
            // and ends the drag.
            if (x > 20)
                GuiaVerticalFixada = 1;
            if (GuiaVerticalFixada && x <= 10) {
                ArrastandoGuiaVertical = GuiaVerticalFixada = 0;
                u.SH_VERTICAL->hide();
            }
            // The line follows the mouse, up to 1125 when the line itself is dragged or 777 when
            // it is pulled from the bridge shape.
            u.SH_VERTICAL->move(qMin(x, watched == u.SH_VERTICAL ? 1125 : 777), u.SH_VERTICAL->y());
        } else if (type == QEvent::MouseButtonRelease) {
            ArrastandoGuiaVertical = 0;
            if (x > 20)
                GuiaVerticalFixada = 1;
            // A line released before it ever passed x 20 is hidden again.
            if (!GuiaVerticalFixada)
                u.SH_VERTICAL->hide();
        }
        return;
    }
    // The horizontal line, pulled from the top ruler.
    if (type == QEvent::MouseButtonPress) {
        ArrastandoGuiaHorizontal = 1;
        if (u.SH_HORIZONTAL2->isHidden())
            u.SH_HORIZONTAL2->show();
        u.SH_HORIZONTAL2->raise();
    } else if (type == QEvent::MouseMove && ArrastandoGuiaHorizontal) {
        // Passing y 99 fixes the horizontal line. Once fixed, dragging back to y 92 or less
        // removes it without moving it.
        if (y >= 99)
            GuiaHorizontalFixada = 1;
        if (GuiaHorizontalFixada && y <= 92) {
            ArrastandoGuiaHorizontal = GuiaHorizontalFixada = 0;
            u.SH_HORIZONTAL2->hide();
            return;
        }
        placeHorizontal(y);
    } else if (type == QEvent::MouseButtonRelease) {
        ArrastandoGuiaHorizontal = 0;
        if (!GuiaHorizontalFixada)
            u.SH_HORIZONTAL2->hide();
    }
}

} // namespace designer
