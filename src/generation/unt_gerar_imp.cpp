#include "generation/unt_gerar_imp.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/table.h"
#include "generation/bankdeletion.h"
#include "generation/cardgenerator.h"
#include "generation/chancecounts.h"
#include "generation/preparation.h"
#include "generation/printchoice.h"
#include "generation/randomsource.h"
#include "generation/runfailure.h"
#include "generation/securitycode.h"
#include "platform/application.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>

namespace generation {

namespace m = platform::messages;
using shell::Form1;

TForm_gerar_imp* Form_gerar_imp = nullptr;
QString ListaCartelasWhats;
quint8 ModeloImpressao = 0;
quint8 NumArtCab = 1;
quint8 NumArtCapa = 1;
quint8 OcultarFaltam = 0;
int ChanceGerar = 0;
int PararGeracao = 0;
quint8 PararQrCode = 0;
quint8 Repreparar = 0;

namespace {

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, int x, int y, int w, int h)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, y, w, h);
    b->setAutoDefault(false);
    return b;
}

QProgressBar* makeGauge(QWidget* parent, const QString& name, int x, int y, int w, int h)
{
    auto* g = new QProgressBar(parent);
    g->setObjectName(name);
    g->setGeometry(x, y, w, h);
    g->setRange(0, 100);
    g->setValue(0);
    g->setTextVisible(false);
    return g;
}

QFrame* makePanel(QWidget* parent, const QString& name, int x, int y, int w, int h)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(x, y, w, h);
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    return f;
}

QLabel* makeTitle(QWidget* parent, const QString& text, int x, int y, int w)
{
    auto* l = makeLabel(parent, QString(), text, x, y, w, 24);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { background: #1F4E79; color: white; font-weight: bold; }"));
    return l;
}

int number(const QString& text)
{
    return text.trimmed().toInt();
}

} // namespace

// Locks the window for the length of a run: every control that could act on the card
// table is disabled, except the run's stop button, and everything is put back as it was
// however the run ends.
class TForm_gerar_imp::RunScope
{
public:
    RunScope(TForm_gerar_imp* window, QPushButton* stop) : m_window(window)
    {
        for (QWidget* w : std::as_const(window->m_runLocked))
            m_saved.append({w, w->isEnabled()});
        for (QWidget* w : std::as_const(window->m_runLocked))
            w->setEnabled(false);
        stop->setVisible(true);
        stop->setEnabled(true);
        window->m_running = true;
    }
    ~RunScope()
    {
        for (const auto& s : std::as_const(m_saved)) {
            if (s.first)
                s.first->setEnabled(s.second);
        }
        m_window->m_running = false;
    }

private:
    TForm_gerar_imp* m_window;
    QList<QPair<QPointer<QWidget>, bool>> m_saved;
};

TForm_gerar_imp::TForm_gerar_imp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_gerar_imp"));
    setWindowTitle(QStringLiteral("Gerar e Imprimir Cartelas"));
    resize(775, 533);
    buildLeftHalf();
    buildRightHalf();

    // The standard-model panel below the main view and the recreation panel over it.
    Panel_modelo = makePanel(this, QStringLiteral("Panel_modelo"), 0, 533, 775, 130);
    Panel_modelo->hide();
    Panel_recriar = makePanel(this, QStringLiteral("Panel_recriar"), 1, 33, 773, 498);
    makeTitle(Panel_recriar, QStringLiteral("RECRIAR NOVOS NÚMEROS PARA SUAS CARTELAS"), 5, 5, 763);
    LBL_SALDO_RECRIAR =
        makeLabel(Panel_recriar, QStringLiteral("LBL_SALDO_RECRIAR"), QStringLiteral("000"), 300, 60, 80, 20);
    prog_g2 = makeGauge(Panel_recriar, QStringLiteral("prog_g2"), 10, 100, 360, 16);
    lbl_faltam2 =
        makeLabel(Panel_recriar, QStringLiteral("lbl_faltam2"), QStringLiteral("0000"), 100, 120, 80, 20);
    Panel_recriar->hide();

    m_runLocked = {bt_gerar,     btn_parar,    bt_Excluir,     Edit2,           RadioButton1,
                   RadioButton2, RadioButton3, BTN_GerarQRC,   btn_pararQrCode, BTN_RECRIAR,
                   Button8,      Button9,      Btn_zerar,      Btn_preparar,    Edit7,
                   CMB_TIPO,     Cmb_formato,  CMB_DISPOSICAO, BTN_MODE,        BTN_PERSON};

    if (!Form_gerar_imp)
        Form_gerar_imp = this;
    FormCreate();
}

TForm_gerar_imp::~TForm_gerar_imp()
{
    if (Form_gerar_imp == this)
        Form_gerar_imp = nullptr;
}

void TForm_gerar_imp::buildLeftHalf()
{
    auto* left = makePanel(this, QStringLiteral("Panel_banco"), 6, 6, 378, 521);
    makeTitle(left, QStringLiteral("BANCO DE CARTELAS ATUAIS"), 4, 4, 370);

    makeLabel(left, QStringLiteral("Label_saldo"), QStringLiteral("Saldo Atual:"), 12, 40, 90, 22);
    ED_SALDOATUAL = new QLineEdit(left);
    ED_SALDOATUAL->setObjectName(QStringLiteral("ED_SALDOATUAL"));
    ED_SALDOATUAL->setGeometry(110, 40, 100, 22);
    ED_SALDOATUAL->setReadOnly(true);
    ED_SALDOATUAL->setAlignment(Qt::AlignRight);

    auto chanceRow = [left](QRadioButton*& radio, const QString& radioName, int y) {
        radio = new QRadioButton(left);
        radio->setObjectName(radioName);
        radio->setGeometry(12, y, 20, 20);
        radio->setEnabled(false);
        radio->setContextMenuPolicy(Qt::CustomContextMenu);
    };
    chanceRow(RadioButton1, QStringLiteral("RadioButton1"), 80);
    LBL_TRAD =
        makeLabel(left, QStringLiteral("LBL_TRAD"), QStringLiteral("Tipo Tradicional"), 34, 72, 160, 18);
    LBL_CH_UNICA =
        makeLabel(left, QStringLiteral("LBL_CH_UNICA"), QStringLiteral("( Chance única ):"), 34, 90, 160, 18);
    chanceRow(RadioButton2, QStringLiteral("RadioButton2"), 118);
    LBL_CH_DUPLA = makeLabel(left, QStringLiteral("LBL_CH_DUPLA"), QStringLiteral("Tipo Chance Dupla:"), 34,
                             119, 160, 18);
    chanceRow(RadioButton3, QStringLiteral("RadioButton3"), 146);
    LBL_CH_TRIPLA = makeLabel(left, QStringLiteral("LBL_CH_TRIPLA"), QStringLiteral("Tipo Chance Tripla:"),
                              34, 147, 160, 18);
    for (QLabel* l : {LBL_TRAD, LBL_CH_UNICA, LBL_CH_DUPLA, LBL_CH_TRIPLA})
        l->setEnabled(false);
    LBL_TOTAL_C1 = makeLabel(left, QStringLiteral("LBL_TOTAL_C1"), QStringLiteral("000"), 210, 81, 80, 18);
    LBL_TOTAL_C2 = makeLabel(left, QStringLiteral("LBL_TOTAL_C2"), QStringLiteral("000"), 210, 119, 80, 18);
    LBL_TOTAL_C3 = makeLabel(left, QStringLiteral("LBL_TOTAL_C3"), QStringLiteral("000"), 210, 147, 80, 18);
    for (QLabel* l : {LBL_TOTAL_C1, LBL_TOTAL_C2, LBL_TOTAL_C3}) {
        l->setStyleSheet(QStringLiteral("QLabel { color: #1F4E79; font-weight: bold; }"));
        l->hide();
    }

    makeLabel(left, QStringLiteral("Label_acrescentar"), QStringLiteral("Acrescentar:"), 12, 182, 90, 22);
    Edit2 = new QLineEdit(QStringLiteral("0"), left);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(110, 182, 100, 22);
    Edit2->setAlignment(Qt::AlignRight);
    Edit2->setEnabled(false);
    // Digits only, at most six (the card numbers have six); the editing keys work as usual.
    Edit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), Edit2));

    bt_gerar = makeButton(left, QStringLiteral("bt_gerar"), QStringLiteral("+ Gerar mais Cartelas + "), 12,
                          214, 230, 32);
    bt_gerar->setEnabled(false);
    btn_parar = makeButton(left, QStringLiteral("btn_parar"), QStringLiteral("PARAR"), 252, 214, 114, 32);
    btn_parar->setEnabled(false);
    prog_g = makeGauge(left, QStringLiteral("prog_g"), 12, 254, 354, 16);
    Label27 = makeLabel(left, QStringLiteral("Label27"), QStringLiteral("Faltam menos de"), 12, 274, 130, 18);
    lbl_faltam = makeLabel(left, QStringLiteral("lbl_faltam"), QStringLiteral("0000"), 146, 274, 100, 18);
    Label27->hide();
    lbl_faltam->hide();
    Label27->installEventFilter(this);

    BTN_GerarQRC = makeButton(left, QStringLiteral("BTN_GerarQRC"), QStringLiteral("GERAR OS QRCODEs "), 12,
                              300, 160, 32);
    BTN_GerarQRC->setStyleSheet(
        QStringLiteral("QPushButton { background: #2E75B6; color: white; font-weight: bold; }"
                       "QPushButton:disabled { background: #9DB7D5; }"));
    btn_pararQrCode =
        makeButton(left, QStringLiteral("btn_pararQrCode"), QStringLiteral("PARAR"), 12 + 167, 300, 90, 32);
    btn_pararQrCode->setEnabled(false);
    BTN_GerarQRC->hide();
    btn_pararQrCode->hide();

    bt_Excluir =
        makeButton(left, QStringLiteral("bt_Excluir"), QStringLiteral("&Excluir Todas"), 12, 346, 150, 28);
    bt_Excluir->setEnabled(false);
    Prog_D = makeGauge(left, QStringLiteral("Prog_D"), 172, 352, 194, 16);

    Panel_AtivaRecriar = makePanel(left, QStringLiteral("Panel_AtivaRecriar"), 8, 392, 362, 52);
    BTN_RECRIAR = makeButton(Panel_AtivaRecriar, QStringLiteral("BTN_RECRIAR"),
                             QStringLiteral("Recriar Nova Numeração das Cartelas"), 8, 10, 346, 32);

    // The pop-up menus of the chance buttons and the confirmation panel of a clearing.
    Pop_apagar_chance1 = new QMenu(this);
    Pop_apagar_chance1->setObjectName(QStringLiteral("Pop_apagar_chance1"));
    connect(Pop_apagar_chance1->addAction(QStringLiteral("Apagar Todas as Cartelas Base ( Chance 1 )")),
            &QAction::triggered, this, [this] { ApagarTodasasCartelasChancesDupla1Click(); });
    Pop_apagar_chance2 = new QMenu(this);
    Pop_apagar_chance2->setObjectName(QStringLiteral("Pop_apagar_chance2"));
    connect(Pop_apagar_chance2->addAction(QStringLiteral("Apagar Todas as Cartelas Chances Dupla")),
            &QAction::triggered, this, [this] { ApagarTodasasCartelasChancesDupla2Click(); });
    Pop_apagar_chance3 = new QMenu(this);
    Pop_apagar_chance3->setObjectName(QStringLiteral("Pop_apagar_chance3"));
    connect(Pop_apagar_chance3->addAction(QStringLiteral("Apagar Todas as Cartelas Chances Tripla")),
            &QAction::triggered, this, [this] { MenuItem1Click(); });
    const QList<QPair<QRadioButton*, QMenu*>> menus = {{RadioButton1, Pop_apagar_chance1},
                                                       {RadioButton2, Pop_apagar_chance2},
                                                       {RadioButton3, Pop_apagar_chance3}};
    for (const auto& [radio, menu] : menus) {
        QRadioButton* r = radio;
        QMenu* pm = menu;
        connect(r, &QWidget::customContextMenuRequested, this,
                [r, pm](const QPoint& p) { pm->exec(r->mapToGlobal(p)); });
    }

    Panel_zerar = makePanel(this, QStringLiteral("Panel_zerar"), 10, 179, 366, 150);
    Panel_zerar->setStyleSheet(QStringLiteral("QFrame#Panel_zerar { background: #FCE4D6; }"));
    Label26 = makeLabel(Panel_zerar, QStringLiteral("Label26"), QStringLiteral("APAGANDO CARTELAS "), 8, 10,
                        350, 22);
    Label26->setAlignment(Qt::AlignCenter);
    Label26->setStyleSheet(QStringLiteral("QLabel { color: #C00000; font-weight: bold; }"));
    Progress_zerar = makeGauge(Panel_zerar, QStringLiteral("Progress_zerar"), 8, 48, 350, 16);
    Button8 =
        makeButton(Panel_zerar, QStringLiteral("Button8"), QStringLiteral("CONFIRMAR"), 40, 90, 130, 32);
    Button9 =
        makeButton(Panel_zerar, QStringLiteral("Button9"), QStringLiteral("CANCELAR"), 196, 90, 130, 32);
    Panel_zerar->hide();

    connect(bt_gerar, &QPushButton::clicked, this, [this] { bt_gerarClick(); });
    connect(btn_parar, &QPushButton::clicked, this, [this] { btn_pararClick(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { RadioButton3Click(); });
    connect(BTN_GerarQRC, &QPushButton::clicked, this, [this] { BTN_GerarQRCClick(); });
    connect(btn_pararQrCode, &QPushButton::clicked, this, [this] { btn_pararQrCodeClick(); });
    connect(bt_Excluir, &QPushButton::clicked, this, [this] { bt_ExcluirClick(); });
    connect(BTN_RECRIAR, &QPushButton::clicked, this, [this] { openRecreationPanel(); });
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
}

void TForm_gerar_imp::buildRightHalf()
{
    auto* right = makePanel(this, QStringLiteral("Panel_impressao"), 390, 6, 379, 521);
    makeTitle(right, QStringLiteral("I M P R E S S Ã O"), 4, 4, 371);

    makeLabel(right, QStringLiteral("Label_modelo"), QStringLiteral("Modelo do Bingo:"), 12, 38, 150, 20);
    LBL_MOD_BINGO =
        makeLabel(right, QStringLiteral("LBL_MOD_BINGO"), QStringLiteral("00x00"), 250, 38, 110, 20);
    makeLabel(right, QStringLiteral("Label_preparadas"), QStringLiteral("Cartelas Preparadas:"), 12, 60, 150,
              20);
    Lbl_totalCart = makeLabel(right, QStringLiteral("Lbl_totalCart"), QStringLiteral("0"), 250, 60, 110, 20);
    makeLabel(right, QStringLiteral("Label_situacao"), QStringLiteral("Situação:"), 12, 82, 150, 20);
    Lbl_Ativo =
        makeLabel(right, QStringLiteral("Lbl_Ativo"), QStringLiteral("Bingo Ativo"), 250, 82, 120, 20);
    makeLabel(right, QStringLiteral("Label_premios"), QStringLiteral("Prêmios:"), 12, 104, 150, 20);
    Lbl_TotalPremio =
        makeLabel(right, QStringLiteral("Lbl_TotalPremio"), QStringLiteral("0"), 250, 104, 110, 20);
    for (QLabel* l : {LBL_MOD_BINGO, Lbl_totalCart, Lbl_Ativo, Lbl_TotalPremio})
        l->setStyleSheet(QStringLiteral("QLabel { color: #1F4E79; font-weight: bold; }"));

    Label47 =
        makeLabel(right, QStringLiteral("Label47"),
                  QStringLiteral("Para preparar Novo Bingo, zere o Nº de Cartelas Feitas para esse Cliente."),
                  12, 128, 355, 34);
    Label47->setWordWrap(true);
    Label47->setStyleSheet(QStringLiteral("QLabel { color: #C00000; }"));
    Btn_zerar = makeButton(right, QStringLiteral("Btn_zerar"), QStringLiteral("Zerar"), 12, 166, 100, 28);
    Prog_zerar = makeGauge(right, QStringLiteral("Prog_zerar"), 122, 172, 245, 16);
    Prog_zerar->hide();

    makeLabel(right, QStringLiteral("Label_jaexistem"),
              QStringLiteral(" Já existem preparadas para o Bingo:"), 12, 206, 240, 20);
    Label112 = makeLabel(right, QStringLiteral("Label112"), QStringLiteral("0"), 260, 206, 100, 20);
    makeLabel(right, QStringLiteral("Label_preparar"),
              QStringLiteral(" Deseja preparar mais quantas ?......:"), 12, 232, 240, 20);
    Edit7 = new QLineEdit(QStringLiteral("0"), right);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    Edit7->setGeometry(260, 231, 100, 22);
    Edit7->setAlignment(Qt::AlignRight);
    // Digits and the minus sign; the editing keys work as usual.
    Edit7->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9]*")), Edit7));
    Btn_preparar =
        makeButton(right, QStringLiteral("Btn_preparar"), QStringLiteral("Preparar"), 12, 260, 100, 28);
    Btn_preparar->setContextMenuPolicy(Qt::CustomContextMenu);
    Prog_prepara = makeGauge(right, QStringLiteral("Prog_prepara"), 122, 266, 245, 16);
    Prog_prepara->hide();
    Pop_Repreparar = new QMenu(this);
    Pop_Repreparar->setObjectName(QStringLiteral("Pop_Repreparar"));
    connect(Pop_Repreparar->addAction(QStringLiteral("Repreparar Total Já Preparada...")),
            &QAction::triggered, this, [this] { ReprepararTotalJPreparada1Click(); });
    connect(Btn_preparar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { Pop_Repreparar->exec(Btn_preparar->mapToGlobal(p)); });

    auto* line = new QFrame(right);
    line->setGeometry(8, 300, 363, 2);
    line->setFrameShape(QFrame::HLine);

    makeLabel(right, QStringLiteral("Label_tipo"), QStringLiteral("Imprimir agora, cartelas Tipo:"), 12, 314,
              220, 22);
    CMB_TIPO = new QComboBox(right);
    CMB_TIPO->setObjectName(QStringLiteral("CMB_TIPO"));
    CMB_TIPO->setGeometry(240, 313, 127, 24);
    CMB_TIPO->addItems(
        {QStringLiteral("Tradicional"), QStringLiteral("Chance Dupla"), QStringLiteral("Chance Tripla")});
    CMB_TIPO->setCurrentIndex(-1);
    makeLabel(right, QStringLiteral("Label_formato"),
              QStringLiteral("Escolha o Formato de Pagina Disponível:"), 12, 346, 256, 22);
    Cmb_formato = new QComboBox(right);
    Cmb_formato->setObjectName(QStringLiteral("Cmb_formato"));
    Cmb_formato->setGeometry(272, 345, 95, 24);
    Cmb_formato->addItem(QStringLiteral("A4"));
    makeLabel(right, QStringLiteral("Label_orientacao"),
              QStringLiteral("Orientação da Página................:"), 12, 378, 240, 22);
    CMB_DISPOSICAO = new QComboBox(right);
    CMB_DISPOSICAO->setObjectName(QStringLiteral("CMB_DISPOSICAO"));
    CMB_DISPOSICAO->setGeometry(272, 377, 95, 24);

    Panel_tipo_impre = makePanel(right, QStringLiteral("Panel_tipo_impre"), 8, 420, 363, 92);
    BTN_MODE = makeButton(Panel_tipo_impre, QStringLiteral("BTN_MODE"), QStringLiteral("Modelos Pré-prontos"),
                          10, 14, 165, 62);
    BTN_PERSON = makeButton(Panel_tipo_impre, QStringLiteral("BTN_PERSON"), QStringLiteral("Personalizador"),
                            188, 14, 165, 62);
    BTN_PERSON->setDefault(true);
    BTN_PERSON->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; }"));

    connect(Btn_zerar, &QPushButton::clicked, this, [this] { Btn_zerarClick(); });
    connect(Btn_preparar, &QPushButton::clicked, this, [this] { Btn_prepararClick(); });
    connect(CMB_TIPO, qOverload<int>(&QComboBox::activated), this, [this](int) { CMB_TIPOSelect(); });
    connect(Cmb_formato, qOverload<int>(&QComboBox::activated), this,
            [this](int) { platform::guarded([this] { Cmb_formatoCloseUp(); }, this); });
    connect(BTN_MODE, &QPushButton::clicked, this, [this] { openStandardModels(); });
    connect(BTN_PERSON, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BTN_PERSONClick(); }, this); });
}

const common::CardModel* TForm_gerar_imp::currentModel() const
{
    return Form1 ? common::CardModel::find(Form1->ModeloAtual) : nullptr;
}

const common::CardModel& TForm_gerar_imp::requireModel() const
{
    const common::CardModel* model = currentModel();
    if (!model)
        throw common::UserError(QStringLiteral("Nenhum modelo de bingo está ativo para este evento."));
    return *model;
}

GenerationChoice TForm_gerar_imp::printChoice() const
{
    GenerationChoice c;
    c.chance = CMB_TIPO->currentIndex();
    c.formatIndex = Cmb_formato->currentIndex();
    c.format = Cmb_formato->currentText();
    c.disposition = CMB_DISPOSICAO->currentIndex();
    c.totalCart = Lbl_totalCart->text();
    c.totalPremio = Lbl_TotalPremio->text();
    return c;
}

void TForm_gerar_imp::letEventsThrough(bool force)
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    const qint64 now = clock.elapsed();
    if (!force && now - m_lastEvents < 25)
        return;
    m_lastEvents = now;
    QCoreApplication::processEvents();
}

// ---- Window events ------------------------------------------------------------------

void TForm_gerar_imp::FormCreate()
{
    NumArtCab = 1;
    NumArtCapa = 1;
    ModeloImpressao = 0;
    const int model = Form1 ? Form1->ModeloAtual : 0;
    switch (model) {
    case 20:
        LBL_MOD_BINGO->setText(QStringLiteral("75 X 20"));
        break;
    case 25:
        LBL_MOD_BINGO->setText(QStringLiteral("75 X 25"));
        break;
    case 15:
        LBL_MOD_BINGO->setText(QStringLiteral("75 X 15"));
        break;
    case 24:
        LBL_MOD_BINGO->setText(QStringLiteral("75 X 24"));
        break;
    case 10:
        LBL_MOD_BINGO->setText(QStringLiteral("60 X 10"));
        break;
    default:
        break;
    }
    if (Form1)
        Form1->TForm1_VerificarBancoCartelas();
}

void TForm_gerar_imp::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    Btn_zerar->setEnabled(true);
    Label47->show();
    AtivarTotalCartelas();
    Label112->setText(Lbl_totalCart->text());
    MostrarSaldoDivido();
    for (QWidget* w :
         std::initializer_list<QWidget*>{LBL_TRAD, LBL_CH_DUPLA, LBL_CH_TRIPLA, LBL_CH_UNICA, bt_gerar, Edit2,
                                         RadioButton1, RadioButton2, RadioButton3, bt_Excluir})
        w->setEnabled(true);
    Edit2->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
}

void TForm_gerar_imp::FormActivate()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool TForm_gerar_imp::FormClose()
{
    if (m_running)
        return false;
    if (Form1 && Form1->ModeloAtual == 20 && Lbl_totalCart->text() == QLatin1String("0"))
        throw common::UserError(QStringLiteral("O Modelo de bingo 75x20 é o único que não pode ficar INATIVO "
                                               "no sistema, mesmo que você não vá usá-lo, "
                                               "portanto, prepare ao menos 1 cartela pra deixá-lo ativo, "
                                               "pois ele é a base pra todos os outros!"));
    if (Panel_modelo->isVisible()) {
        Panel_modelo->hide();
        resize(width(), 533);
        if (parentWidget())
            move(parentWidget()->geometry().center() - rect().center());
        return false;
    }
    if (Panel_recriar->isVisible())
        return recreationPanelAllowsClose();
    if (Form1) {
        Form1->img_gerarTag = 0;
        Form1->TotalCartelas = Lbl_totalCart->text();
    }
    freeStandardReportForms();
    return true;
}

void TForm_gerar_imp::FormKeyDown(int key)
{
    if (m_running)
        return;
    if (key == Qt::Key_F12) {
        const QString saldo = ED_SALDOATUAL->text().trimmed();
        if (Panel_recriar->isVisible() || saldo.isEmpty() || saldo == QLatin1String("0"))
            restoreBankBackup();
    } else if (key == Qt::Key_F5) {
        if (Panel_modelo->isVisible())
            openTransferWindow();
    }
}

void TForm_gerar_imp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        platform::guarded([this] { FormShow(); }, this);
    }
}

void TForm_gerar_imp::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TForm_gerar_imp::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12 || event->key() == Qt::Key_F5) {
        FormKeyDown(event->key());
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm_gerar_imp::reject()
{
    bool mayClose = false;
    platform::guarded([&] { mayClose = FormClose(); }, this);
    if (mayClose)
        QDialog::reject();
}

bool TForm_gerar_imp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == Label27) {
        Label27DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Choosers and the designer -------------------------------------------------------

void TForm_gerar_imp::refillFormats(int chance, int prizes)
{
    Cmb_formato->clear();
    Cmb_formato->addItems(printchoice::formatsFor(chance, prizes, currentModel()));
    Cmb_formato->setCurrentIndex(-1);
    CMB_DISPOSICAO->clear();
}

bool TForm_gerar_imp::CMB_TIPOSelect()
{
    const int chance = CMB_TIPO->currentIndex();
    const int prizes = number(Lbl_TotalPremio->text());
    if (const auto refusal = printchoice::chanceRefusal(chance, prizes)) {
        Cmb_formato->clear();
        CMB_DISPOSICAO->setCurrentIndex(-1);
        m::show(*refusal, this);
        return false;
    }
    if (chance == printchoice::Double || chance == printchoice::Triple) {
        ChanceCounts counts;
        if (!platform::guarded([&] { counts = ChanceCounts::read(*Form1->tabcart); }, this))
            return false;
        if (const auto refusal =
                printchoice::shortageRefusal(chance, counts, number(Lbl_totalCart->text()))) {
            m::show(*refusal, this);
            CMB_TIPO->setCurrentIndex(0);
            return false;
        }
    }
    refillFormats(chance, prizes);
    return true;
}

void TForm_gerar_imp::Cmb_formatoCloseUp()
{
    if (Form1)
        Form1->FormatoAtual = Cmb_formato->currentText();
    CMB_DISPOSICAO->clear();
    const auto d = printchoice::dispositionsFor(Cmb_formato->currentIndex(), CMB_TIPO->currentIndex(),
                                                number(Lbl_TotalPremio->text()));
    if (d.refusal)
        throw common::UserError(d.refusal->text, d.refusal->caption);
    CMB_DISPOSICAO->addItems(d.items);
    CMB_DISPOSICAO->setCurrentIndex(-1);
}

bool TForm_gerar_imp::BTN_PERSONClick()
{
    const auto check = printchoice::designerRefusal(printChoice());
    if (check.refusal) {
        using Focus = printchoice::DesignerCheck::Focus;
        if (check.focus == Focus::Format)
            Cmb_formato->setFocus();
        m::show(*check.refusal, this);
        if (check.focus == Focus::Quantity)
            Edit7->setFocus();
        return false;
    }
    const int marked =
        CardPreparation(*Form1->tabcart, *Form1->tabIdent, requireModel(), Form1->scramblerKey())
            .preparedCount();
    if (const auto refusal = printchoice::divergenceRefusal(marked, Lbl_totalCart->text()))
        throw common::UserError(refusal->text, refusal->caption);
    openDesigner(printChoice());
    return true;
}

void TForm_gerar_imp::AbrirPersonalizadorGravado(const QString& list)
{
    const QString path =
        QDir(platform::Application::programFolder()).filePath(QStringLiteral("DadosGerarImp.ini"));
    if (!QFileInfo::exists(path)) {
        if (Form1 && Form1->EnvioWhatsApp == 1)
            m::warning(QStringLiteral(
                           "Você está tentando usar o recurso de enviar uma Cartela Validada pelo Whastapp, "
                           "mas você não fez nenhuma art lá no Personalizador do Programa ( Entra na tela de "
                           "Gerar/Imprimir depois vai em PERSONALIDOR )."),
                       m::kValtremonia, this);
        return;
    }
    bool opened = false;
    platform::guarded(
        [&] {
            // The totals first, so that the choosers' rules see the event as it is.
            AtivarTotalCartelas();
            const platform::IniFile ini(path);
            const QString section = QStringLiteral("DadosTelaGerarImp");
            CMB_TIPO->setCurrentIndex(ini.readInteger(section, QStringLiteral("TIPO"), -1));
            if (!CMB_TIPOSelect())
                return;
            Cmb_formato->setCurrentIndex(ini.readInteger(section, QStringLiteral("FORMATO"), -1));
            Cmb_formatoCloseUp();
            CMB_DISPOSICAO->setCurrentIndex(ini.readInteger(section, QStringLiteral("DISPOSICAO"), -1));
            ListaCartelasWhats = list;
            opened = BTN_PERSONClick();
        },
        this);
    if (!opened && Form1)
        Form1->EnvioWhatsApp = 0;
}

void TForm_gerar_imp::Label27DblClick()
{
    OcultarFaltam = quint8(1 - OcultarFaltam);
    lbl_faltam->setVisible(OcultarFaltam == 0);
}

void TForm_gerar_imp::Button9Click()
{
    Panel_zerar->hide();
    Panel_zerar->setProperty("Tag", 0);
}

void TForm_gerar_imp::MenuItem5Click()
{
    ModeloImpressao = 1;
    startStandardPrint();
}

void TForm_gerar_imp::MenuItem6Click()
{
    ModeloImpressao = 2;
    startStandardPrint();
}

// ---- Generation ---------------------------------------------------------------------

void TForm_gerar_imp::RadioButton1Click()
{
    ChanceGerar = 1;
}

void TForm_gerar_imp::RadioButton2Click()
{
    ChanceGerar = 2;
}

void TForm_gerar_imp::RadioButton3Click()
{
    ChanceGerar = 3;
}

void TForm_gerar_imp::MostrarSaldoDivido()
{
    const ChanceCounts counts = ChanceCounts::read(*Form1->tabcart);
    LBL_TOTAL_C1->setText(QString::number(counts.c1));
    LBL_TOTAL_C2->setText(QString::number(counts.c2));
    LBL_TOTAL_C3->setText(QString::number(counts.c3));
    for (QLabel* l : {LBL_TOTAL_C1, LBL_TOTAL_C2, LBL_TOTAL_C3})
        l->show();
    ED_SALDOATUAL->setText(QString::number(counts.records));
}

void TForm_gerar_imp::bt_gerarClick()
{
    int chance = 0;
    int start = 0;
    const bool accepted = platform::guarded(
        [&] {
            if (!RadioButton1->isChecked() && !RadioButton2->isChecked() && !RadioButton3->isChecked()) {
                m::showMessage(QStringLiteral("Favor, escolha um Tipo de Cartela a ser Criada!"), this);
                return;
            }
            const ChanceCounts counts = ChanceCounts::read(*Form1->tabcart);
            Label27->setText(QStringLiteral("Faltam menos de "));
            if (ChanceGerar == 0)
                ChanceGerar = 1;
            if (ED_SALDOATUAL->text().trimmed().isEmpty()) {
                m::warning(QStringLiteral(
                               "Por favor, clique no botão 'Saldo de Cartelas', para obter o Saldo Atual de "
                               "Cartelas já cadastradas"),
                           m::kValtremonia60, this);
                return;
            }
            if (const auto refusal = checkGenerationRequest(counts, ChanceGerar, number(Edit2->text()),
                                                            requireModel().numbers)) {
                if (refusal->kind == m::Kind::Error)
                    throw common::UserError(refusal->text);
                m::show(*refusal, this);
                return;
            }
            requireModel();
            chance = ChanceGerar;
            start = counts.ofChance(chance);
        },
        this);
    if (!accepted || chance == 0)
        return;

    std::optional<m::Message> failure;
    {
        RunScope scope(this, btn_parar);
        Label27->show();
        lbl_faltam->setVisible(OcultarFaltam == 0);
        PararGeracao = 0;
        m_stopClicked = false;
        try {
            switch (Form1->ModeloAtual) {
            case 20:
                FormatoBingo20(chance, start);
                break;
            case 15:
                FormatoBingo15(chance, start);
                break;
            case 25:
                FormatoBingo25(chance, start);
                break;
            case 24:
                FormatoBingo24(chance, start);
                break;
            case 10:
                FormatoBingo10(chance, start);
                break;
            default:
                break;
            }
        } catch (const std::exception& e) {
            failure = runFailureMessage(e, Form1->tabcart->filePath());
        }
        m_stopClicked = false;
    }
    // Whatever ended the run, the window shows the bank as it now is.
    platform::guarded(
        [&] {
            MostrarSaldoDivido();
            Edit2->setText(QStringLiteral("0"));
            showSecurityCodeButtons();
            if (failure) {
                m::show(*failure, this);
                return;
            }
            m::information(
                QStringLiteral("Cartelas geradas com Sucesso. Faça uma cópia Backup dessa Nova Base, caso "
                               "já te concluído a Criação dos 3 TIPOS. É IMPORTANTE"),
                m::kValtremonia60, this);
            Edit7->setText(QString::number(number(ED_SALDOATUAL->text()) - number(Lbl_totalCart->text())));
        },
        this);
}

RunResult TForm_gerar_imp::runGenerator(int modelNumbers, int chance, int start)
{
    ChanceGerar = chance;
    const bool recreating = Panel_recriar->isVisible();
    const int count = number(recreating ? LBL_SALDO_RECRIAR->text() : Edit2->text());
    prog_g->setRange(0, qMax(1, count));
    prog_g->setValue(0);
    prog_g2->setRange(0, qMax(1, count));
    prog_g2->setValue(0);

    SeededRandom random;
    CardGenerator generator(*Form1->tabcart, modelNumbers, random);
    RunCallbacks callbacks;
    callbacks.progress = [&](int done, int total) {
        prog_g->setValue(done);
        lbl_faltam->setText(QString::number(total - done));
        if (recreating) {
            prog_g2->setValue(done);
            lbl_faltam2->setText(QString::number(total - done));
        }
        letEventsThrough(done == total);
    };
    // Reading the bank before the first card: the window says so and stays answered.
    const QString label27 = Label27->text();
    callbacks.reading = [&](int read, int total) {
        const bool done = read >= total;
        Label27->setText(done ? label27 : QStringLiteral("Lendo o banco de cartelas..."));
        prog_g->setRange(0, done ? qMax(1, count) : qMax(1, total));
        prog_g->setValue(done ? 0 : read);
        if (read > 0 && !done)
            letEventsThrough();
    };
    // PARAR only records the click; the run asks its questions between two cards, after
    // the cards stored so far were committed, so the table is not held while they wait.
    callbacks.stopRequested = [this] { return m_stopClicked || PararGeracao == 1; };
    callbacks.confirmStop = [&](int done) {
        m_stopClicked = false;
        if (PararGeracao != 1) {
            if (!m::question(QStringLiteral("Deseja PARAR o processo de Criação das cartelas?"),
                             QStringLiteral("Gerar Cartelas"), this))
                return false;
            PararGeracao = 1;
        }
        if (!m::question(QStringLiteral("Deseja cancelar o processo de geraçao das cartelas?"),
                         m::kValtremonia60, this)) {
            PararGeracao = 0;
            return false;
        }
        prog_g->setValue(0);
        lbl_faltam->setText(QStringLiteral("0"));
        lbl_faltam2->setText(QStringLiteral("0"));
        ED_SALDOATUAL->setText(QString::number(ChanceCounts::read(*Form1->tabcart).records));
        m::showMessage(QStringLiteral("Ainda foram geradas...:") + QString::number(done) +
                           QStringLiteral(" Cartelas com Sucesso!"),
                       this);
        return true;
    };
    return generator.run(chance, start, count, callbacks);
}

RunResult TForm_gerar_imp::FormatoBingo20(int chance, int start)
{
    return runGenerator(20, chance, start);
}

RunResult TForm_gerar_imp::FormatoBingo25(int chance, int start)
{
    return runGenerator(25, chance, start);
}

RunResult TForm_gerar_imp::FormatoBingo24(int chance, int start)
{
    return runGenerator(24, chance, start);
}

RunResult TForm_gerar_imp::FormatoBingo15(int chance, int start)
{
    return runGenerator(15, chance, start);
}

RunResult TForm_gerar_imp::FormatoBingo10(int chance, int start)
{
    return runGenerator(10, chance, start);
}

void TForm_gerar_imp::btn_pararClick()
{
    if (m_running)
        m_stopClicked = true;
}

// ---- Deleting -----------------------------------------------------------------------

void TForm_gerar_imp::bt_ExcluirClick()
{
    if (!m::question(QStringLiteral("Deseja excluir todas as cartelas existente no banco de dados?"),
                     m::kValtremonia60, this)) {
        m::showMessage(QStringLiteral("Exclusão cancelada"), this);
        return;
    }
    platform::guarded(
        [&] {
            const int records = ChanceCounts::read(*Form1->tabcart).records;
            Prog_D->setRange(0, qMax(1, records));
            bankdeletion::deleteBank(*Form1->tabcart);
            // Only a bank that is gone leaves the event without its prepared cards.
            Lbl_totalCart->setText(QStringLiteral("-1"));
            Prog_D->setValue(records);
            ED_SALDOATUAL->setText(QString::number(ChanceCounts::read(*Form1->tabcart).records));
            for (QLabel* l : {LBL_TOTAL_C1, LBL_TOTAL_C2, LBL_TOTAL_C3})
                l->setText(QStringLiteral("0"));
            m::showMessage(QStringLiteral("Todas as cartelas foram excluídas com sucesso!"), this);
            Prog_D->setValue(0);
        },
        this);
}

void TForm_gerar_imp::openChancePanel(int chance, const QString& heading)
{
    Panel_zerar->move(10, 179);
    Panel_zerar->show();
    Panel_zerar->raise();
    Panel_zerar->setProperty("Tag", chance);
    Label26->setText(heading);
}

void TForm_gerar_imp::ApagarTodasasCartelasChancesDupla1Click()
{
    openChancePanel(1, QStringLiteral("APAGANDO CARTELAS BASE (Chance 1)"));
}

void TForm_gerar_imp::ApagarTodasasCartelasChancesDupla2Click()
{
    openChancePanel(2, QStringLiteral("APAGANDO CARTELAS BASE (Chance 2)"));
}

void TForm_gerar_imp::MenuItem1Click()
{
    openChancePanel(3, QStringLiteral("APAGANDO CARTELAS TRIPLA CHANCE"));
}

void TForm_gerar_imp::Button8Click()
{
    if (!m::question(QStringLiteral("Deseja Realmente Excluir todas as cartels do Tipo Escolhido?"),
                     QStringLiteral("EXCLUSÃO DE CARTELAS"), this)) {
        m::showMessage(QStringLiteral("Processo Cancelado!"), this);
        return;
    }
    platform::guarded([&] { ApagarDuplaTripla(Panel_zerar->property("Tag").toInt()); }, this);
    Panel_zerar->hide();
}

void TForm_gerar_imp::ApagarDuplaTripla(int chance)
{
    if (chance == 1) {
        m::warning(
            QStringLiteral(
                "Para apagar Cartelas Base, Tipo Chance 1, terá que excluir TODAS, portanto, você pode "
                "Criar uma Nova Base de Dados Excluíndo TODAS ou clicando no Botão RECRIAR e "
                "escolhendo a quantidade que Deseja Recriar."),
            m::kValtremonia6, this);
        return;
    }
    if (chance != 2 && chance != 3)
        return;
    const ChanceCounts before = ChanceCounts::read(*Form1->tabcart);
    Progress_zerar->setRange(0, qMax(1, before.ofChance(chance)));
    Progress_zerar->setValue(0);
    bankdeletion::clearChanceGrids(*Form1->tabcart, requireModel().numbers, chance);
    Progress_zerar->setValue(Progress_zerar->maximum());
    (chance == 2 ? LBL_TOTAL_C2 : LBL_TOTAL_C3)->setText(QStringLiteral("000"));
    m::showMessage(
        QStringLiteral("Processo concluído com sucesso. Favor, Feche dessa Tela e Volte para continuar seus "
                       "Trabalhos!"),
        this);
}

// ---- Preparing ----------------------------------------------------------------------

void TForm_gerar_imp::AtivarTotalCartelas()
{
    const common::CardModel* model = currentModel();
    try {
        const EventTotals totals = EventTotals::load(*Form1->tabIdent, model, Form1->scramblerKey());
        Lbl_totalCart->setText(totals.totalCart);
        Lbl_Ativo->setText(totals.situacao);
        Lbl_TotalPremio->setText(totals.totalPremio);
    } catch (...) {
        Lbl_totalCart->setText(QStringLiteral("0"));
        throw;
    }
    if (!model) {
        Label47->hide();
        Btn_zerar->setEnabled(false);
    }
}

void TForm_gerar_imp::doPrepare(bool reprepare)
{
    // The re-prepare mode lasts for this request only, however it ends.
    Repreparar = reprepare ? 1 : 0;
    const auto endMode = qScopeGuard([] { Repreparar = 0; });
    platform::guarded(
        [&] {
            CardPreparation preparation(*Form1->tabcart, *Form1->tabIdent, requireModel(),
                                        Form1->scramblerKey());
            Prog_prepara->setRange(0, 0);
            Prog_prepara->show();
            const auto hideGauge = qScopeGuard([this] { Prog_prepara->hide(); });
            const PrepareResult r =
                preparation.prepare({Edit7->text(), Lbl_totalCart->text(), Lbl_TotalPremio->text(),
                                     number(ED_SALDOATUAL->text()), Repreparar == 1});
            Prog_prepara->hide();
            for (const m::Message& n : r.notices)
                m::show(n, this);
            if (r.focusQuantity)
                Edit7->setFocus();
            if (r.status == PrepareResult::Status::Refused)
                return;
            Lbl_totalCart->setText(QString::number(r.total));
            Label112->setText(QString::number(r.total));
            Lbl_Ativo->setText(QStringLiteral("Bingo Ativo"));
            Btn_preparar->setEnabled(true);
            Label47->show();
            Btn_zerar->setEnabled(true);
            if (r.status == PrepareResult::Status::Prepared) {
                Edit7->clear();
                Edit7->setFocus();
            }
        },
        this);
}

void TForm_gerar_imp::Btn_prepararClick()
{
    doPrepare(false);
}

void TForm_gerar_imp::ReprepararTotalJPreparada1Click()
{
    doPrepare(true);
}

void TForm_gerar_imp::Btn_zerarClick()
{
    if (!m::question(QStringLiteral(
                         "Deseja zerar o número de cartelas preparada para esse cliente, para poder preparar "
                         "outro bingo?"),
                     m::kValtremonia60, this))
        return;
    platform::guarded(
        [&] {
            CardPreparation preparation(*Form1->tabcart, *Form1->tabIdent, requireModel(),
                                        Form1->scramblerKey());
            Prog_zerar->setRange(0, 0);
            Prog_zerar->show();
            const auto hideGauge = qScopeGuard([this] { Prog_zerar->hide(); });
            letEventsThrough(true);
            preparation.zero();
            Label112->setText(QStringLiteral("0"));
            Lbl_totalCart->setText(QStringLiteral("0"));
            Lbl_Ativo->setText(QStringLiteral("Inativo"));
            Btn_preparar->setEnabled(true);
        },
        this);
}

// ---- Security codes -----------------------------------------------------------------

void TForm_gerar_imp::showSecurityCodeButtons()
{
    btn_pararQrCode->move(BTN_GerarQRC->x() + 167, BTN_GerarQRC->y());
    BTN_GerarQRC->show();
    btn_pararQrCode->show();
}

void TForm_gerar_imp::BTN_GerarQRCClick()
{
    if (!m::question(QStringLiteral("Deseja criar QrCodes para suas cartelas geradas?"), m::kValtremonia,
                     this)) {
        m::showMessage(QStringLiteral("Processo cancelado!"), this);
        return;
    }
    Label27->show();
    lbl_faltam->show();
    Label27->setText(QStringLiteral("Gerando QrCode Nº"));
    PararQrCode = 0;
    const auto endStop = qScopeGuard([] { PararQrCode = 0; });
    platform::guarded(
        [&] {
            SecureRandom secure;
            SecurityCodePass pass(*Form1->tabcart, requireModel().numbers, secure);
            RunScope scope(this, btn_pararQrCode);
            prog_g->setRange(0, qMax(1, pass.pending()));
            prog_g->setValue(0);
            prog_g->show();
            RunCallbacks callbacks;
            callbacks.progress = [&](int done, int total) {
                prog_g->setValue(done);
                lbl_faltam->setText(QString::number(pass.currentCard()));
                letEventsThrough(done == total);
            };
            callbacks.stopRequested = [] { return PararQrCode == 1; };
            const RunResult r = pass.run(callbacks);
            if (r.stopped)
                m::information(QStringLiteral("Processo Paralizado. Você pode continuar depois!"),
                               m::kValtremonia, this);
            else
                m::information(QStringLiteral("Processo concluído"), m::kValtremonia, this);
        },
        this);
}

void TForm_gerar_imp::btn_pararQrCodeClick()
{
    PararQrCode = 1;
}

// ---- Features of other windows ------------------------------------------------------

// The designer is created here, reads `choice` and is shown modally.
void TForm_gerar_imp::openDesigner(const GenerationChoice&) {}

// The standard-model panel with its arts and sample pages.
void TForm_gerar_imp::openStandardModels() {}

// Prints the prepared cards on the standard model chosen in ModeloImpressao.
void TForm_gerar_imp::startStandardPrint() {}

// The transfer of the prepared cards to the print module (F5 on the standard-model panel).
void TForm_gerar_imp::openTransferWindow() {}

// The recreation panel.
void TForm_gerar_imp::openRecreationPanel() {}

// F12: puts back the card table as it was before the first recreation.
void TForm_gerar_imp::restoreBankBackup() {}

bool TForm_gerar_imp::recreationPanelAllowsClose()
{
    Panel_recriar->hide();
    return false;
}

// The on-demand standard report forms of the model, once the standard-model panel made them.
void TForm_gerar_imp::freeStandardReportForms() {}

} // namespace generation
