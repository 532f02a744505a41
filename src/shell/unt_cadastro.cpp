#include "shell/unt_cadastro.h"

#include "common/cardmodel.h"
#include "common/eventrecord.h"
#include "common/scrambler.h"
#include "common/shortdate.h"
#include "common/usererror.h"
#include "platform/messages.h"
#include "report/output.h"
#include "report/preview.h"
#include "shell/hotspot.h"
#include "shell/modelactivation.h"
#include "shell/modelart.h"
#include "shell/prizelist.h"
#include "shell/tform1base.h"
#include "shell/unt_modelobingos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopeGuard>

namespace shell {

quint8 ModeloEscolhido = 0;

namespace {

const QString kAspasProibidas =
    QStringLiteral("Proíbido usar Apóstofro ou Aspas nessa área, devido a geração de Páginas HTML");

QFont arial(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QLabel* caption(QWidget* parent, const QString& text, const QPoint& at, int pixels = 11, bool bold = true)
{
    auto* label = new QLabel(text, parent);
    label->setFont(arial(pixels, bold));
    label->setStyleSheet(QStringLiteral("color: #10305a; background: transparent;"));
    label->move(at);
    label->adjustSize();
    return label;
}

QGroupBox* box(QWidget* parent, const QString& name, const QString& title, const QRect& geometry)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    group->setGeometry(geometry);
    group->setFont(arial(12, true));
    group->setStyleSheet(QStringLiteral(
        "QGroupBox { background: #f4f7fb; border: 1px solid #8aa2c0; border-radius: 6px;"
        " margin-top: 8px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; color: #0d2c54; }"));
    return group;
}

// Fields whose edits refuse a typed apostrophe or double quote (they reach HTML pages).
bool refusesQuotes(const QString& field)
{
    static const QStringList header = {QStringLiteral("TITULO"), QStringLiteral("PROMOVIDO"),
                                       QStringLiteral("Local"), QStringLiteral("ORGANIZAÇÃO"),
                                       QStringLiteral("RODAPÉ")};
    return header.contains(field) || common::eventrecord::prizeFields().contains(field);
}

QPixmap infoIcon(const QSize& size)
{
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1e, 0x88, 0xe5));
    p.drawEllipse(QRectF(1, 1, size.width() - 2, size.height() - 2));
    p.setPen(Qt::white);
    p.setFont(arial(size.height() * 2 / 3, true));
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("i"));
    return pix;
}

QPixmap eyeIcon(const QSize& size)
{
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath eye;
    const double w = size.width(), h = size.height();
    eye.moveTo(1, h / 2);
    eye.quadTo(w / 2, -h * 0.3, w - 1, h / 2);
    eye.quadTo(w / 2, h * 1.3, 1, h / 2);
    p.setPen(QPen(QColor(0x0d, 0x2c, 0x54), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(eye);
    p.setBrush(QColor(0x1e, 0x88, 0xe5));
    p.drawEllipse(QPointF(w / 2, h / 2), h * 0.28, h * 0.28);
    return pix;
}

QPixmap closeIcon(const QSize& size)
{
    QPixmap pix(size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc6, 0x28, 0x28));
    p.drawEllipse(QRectF(1, 1, size.width() - 2, size.height() - 2));
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    const double m = size.width() * 0.3;
    p.drawLine(QPointF(m, m), QPointF(size.width() - m, size.height() - m));
    p.drawLine(QPointF(size.width() - m, m), QPointF(m, size.height() - m));
    return pix;
}

} // namespace

TForm_cadastro::TForm_cadastro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_cadastro"));
    setWindowTitle(QStringLiteral("VALTREMONIA 6.0 [ Cadastro ]"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(847, 610);
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog#Form_cadastro { background: #dfe7f1; }"));
    buildWindow();
    buildPrizePanel();
    buildTipsPanel();
    // Enter moves between the edits; it never presses a button.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    if (parent) {
        const QRect p = parent->window()->frameGeometry();
        move(p.center() - rect().center());
    }
}

TForm_cadastro::~TForm_cadastro()
{
    if (Form1)
        Form1->img_cadastroTag = 0;
}

QLineEdit* TForm_cadastro::addTextEdit(QWidget* parent, const QString& name, const QString& field, int width,
                                       const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setProperty("field", field);
    edit->setGeometry(geometry);
    edit->setFont(arial(13));
    if (width > 0)
        edit->setMaxLength(width);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { setField(field, text); });
    return edit;
}

void TForm_cadastro::buildWindow()
{
    const QString hint = QStringLiteral("Não use ( ' )apóstofro no título ");
    auto* cab = box(this, QStringLiteral("GroupBox1"), QStringLiteral("CABEÇALHO"), {10, 6, 400, 210});
    cab->setToolTip(hint);
    caption(cab, QStringLiteral("TÍTULO DO BINGO"), {14, 26});
    DBEdit1 = addTextEdit(cab, QStringLiteral("DBEdit1"), QStringLiteral("TITULO"), 80, {14, 44, 372, 28});
    DBEdit1->setToolTip(hint);
    caption(cab, QStringLiteral("PROMOVIDO POR"), {14, 82});
    DBEdit2 =
        addTextEdit(cab, QStringLiteral("DBEdit2"), QStringLiteral("PROMOVIDO"), 100, {14, 100, 372, 28});
    caption(cab, QStringLiteral("LOCAL"), {14, 138});
    DBEdit3 = addTextEdit(cab, QStringLiteral("DBEdit3"), QStringLiteral("Local"), 100, {14, 156, 372, 28});

    auto* rod = box(this, QStringLiteral("GroupBox2"), QStringLiteral("RODAPÉ"), {10, 224, 400, 106});
    DBEDIT4 =
        addTextEdit(rod, QStringLiteral("DBEDIT4"), QStringLiteral("ORGANIZAÇÃO"), 150, {14, 30, 372, 28});
    DBEdit5 = addTextEdit(rod, QStringLiteral("DBEdit5"), QStringLiteral("RODAPÉ"), 150, {14, 66, 372, 28});

    auto* dados = box(this, QStringLiteral("GroupBox3"), QString(), {10, 338, 400, 78});
    caption(dados, QStringLiteral("DATA DO EVENTO"), {14, 14});
    DBDateEdit1 = new QLineEdit(dados);
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setGeometry(14, 34, 104, 28);
    DBDateEdit1->setFont(arial(13));
    DBDateEdit1->setInputMask(QStringLiteral("00/00/00;_"));
    DBDateEdit1->installEventFilter(this);
    connect(DBDateEdit1, &QLineEdit::textEdited, this, [this] {
        m_dateEdited = true;
        Edit();
    });
    caption(dados, QStringLiteral("HORÁRIO"), {128, 14});
    DBEdit6 = new QLineEdit(dados);
    DBEdit6->setObjectName(QStringLiteral("DBEdit6"));
    DBEdit6->setGeometry(128, 34, 64, 28);
    DBEdit6->setFont(arial(13));
    DBEdit6->setInputMask(QStringLiteral("00:00;_"));
    DBEdit6->installEventFilter(this);
    connect(DBEdit6, &QLineEdit::textEdited, this, [this] {
        m_timeEdited = true;
        Edit();
    });
    caption(dados, QStringLiteral("PREÇO"), {202, 14});
    RxDBCalcEdit1 = new QDoubleSpinBox(dados);
    RxDBCalcEdit1->setObjectName(QStringLiteral("RxDBCalcEdit1"));
    RxDBCalcEdit1->setGeometry(202, 34, 100, 28);
    RxDBCalcEdit1->setFont(arial(13));
    RxDBCalcEdit1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    RxDBCalcEdit1->setPrefix(QStringLiteral("R$ "));
    RxDBCalcEdit1->setDecimals(2);
    RxDBCalcEdit1->setRange(0, 9999999.99);
    RxDBCalcEdit1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    RxDBCalcEdit1->installEventFilter(this);
    connect(RxDBCalcEdit1, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (!m_loading)
            setField(QStringLiteral("Valor"), value);
    });
    caption(dados, QStringLiteral("SÉRIE/EDIÇÃO"), {312, 14});
    DBEdit7 = addTextEdit(dados, QStringLiteral("DBEdit7"), QStringLiteral("Serie"), 10, {312, 34, 74, 28});

    auto* premios = box(this, QStringLiteral("GroupBox4"), QString(), {10, 424, 400, 78});
    caption(premios, QStringLiteral("INFORME OS PRÊMIOS"), {14, 32}, 13);
    LBL_TOTAL_PREMIOS = new QLabel(QStringLiteral("00"), premios);
    LBL_TOTAL_PREMIOS->setObjectName(QStringLiteral("LBL_TOTAL_PREMIOS"));
    LBL_TOTAL_PREMIOS->setGeometry(186, 14, 48, 48);
    LBL_TOTAL_PREMIOS->setAlignment(Qt::AlignCenter);
    LBL_TOTAL_PREMIOS->setFont(arial(18, true));
    LBL_TOTAL_PREMIOS->setStyleSheet(
        QStringLiteral("color: white; background: #c62828; border: 2px solid #7f0000; border-radius: 24px;"));
    BitBtn1 = new QPushButton(QStringLiteral("Premiações"), premios);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(252, 20, 134, 38);
    BitBtn1->setFont(arial(13, true));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { run(&TForm_cadastro::BitBtn1Click); });

    auto* modelo =
        box(this, QStringLiteral("GroupBox5"), QStringLiteral("MODELO DO BINGO"), {420, 6, 417, 496});
    const QSize picture(120, 156);
    const QList<QPair<int, QPoint>> places = {
        {15, {14, 30}}, {20, {148, 30}}, {24, {282, 30}}, {25, {81, 222}}, {10, {215, 222}}};
    for (const auto& [model, at] : places) {
        auto* image =
            new Hotspot(QStringLiteral("img_modelo") + QString::number(model), QRect(at, picture), modelo);
        image->setPixmap(modelart::modelPicture(model, picture));
        connect(image, &Hotspot::clicked, this,
                [this, model = model] { platform::guarded([&] { img_modeloClick(model); }, this); });
        switch (model) {
        case 15:
            img_modelo15 = image;
            break;
        case 20:
            img_modelo20 = image;
            break;
        case 24:
            img_modelo24 = image;
            break;
        case 25:
            img_modelo25 = image;
            break;
        default:
            img_modelo10 = image;
            break;
        }
    }
    Shp_selecionado = new QFrame(modelo);
    Shp_selecionado->setObjectName(QStringLiteral("Shp_selecionado"));
    Shp_selecionado->resize(picture);
    Shp_selecionado->setStyleSheet(
        QStringLiteral("QFrame { border: 3px solid #ff0000; background: transparent; }"));
    Shp_selecionado->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shp_selecionado->hide();

    img_sobre_75_25 = new Hotspot(QStringLiteral("img_sobre_75_25"), {81 + 49, 384, 22, 22}, modelo);
    img_sobre_75_25->setPixmap(infoIcon({22, 22}));
    img_sobre_75_25->setToolTip(QStringLiteral("Mais opções sobre esse Modelo"));
    connect(img_sobre_75_25, &Hotspot::clicked, this, [this] { run(&TForm_cadastro::img_sobre_75_25Click); });
    Image4 = new Hotspot(QStringLiteral("Image4"), {215 + 49, 384, 22, 22}, modelo);
    Image4->setPixmap(infoIcon({22, 22}));
    connect(Image4, &Hotspot::clicked, this, [this] { run(&TForm_cadastro::Image4Click); });

    auto* eye = new QLabel(modelo);
    eye->setPixmap(eyeIcon({30, 18}));
    eye->setGeometry(122, 440, 30, 18);
    Img_modelo = new Hotspot(QStringLiteral("Img_modelo"), {156, 434, 160, 30}, modelo);
    Img_modelo->setText(QStringLiteral("Ver modelo Escolhido"));
    Img_modelo->setFont(arial(13, true));
    Img_modelo->setStyleSheet(QStringLiteral("color: #0d47a1; text-decoration: underline;"));
    Img_modelo->setToolTip(QStringLiteral("Ver como é esse Modelo"));
    connect(Img_modelo, &Hotspot::clicked, this, [this] { run(&TForm_cadastro::Img_modeloClick); });

    BTN_GRAVARDADOS = new QPushButton(QStringLiteral("GRAVAR DADOS"), this);
    BTN_GRAVARDADOS->setObjectName(QStringLiteral("BTN_GRAVARDADOS"));
    BTN_GRAVARDADOS->setGeometry(284, 526, 280, 58);
    BTN_GRAVARDADOS->setFont(arial(17, true));
    BTN_GRAVARDADOS->setEnabled(false);
    connect(BTN_GRAVARDADOS, &QPushButton::clicked, this,
            [this] { run(&TForm_cadastro::BTN_GRAVARDADOSClick); });
}

void TForm_cadastro::buildPrizePanel()
{
    Panel_premios = new QFrame(this);
    Panel_premios->setObjectName(QStringLiteral("Panel_premios"));
    Panel_premios->setGeometry(376, 32, 461, 570);
    Panel_premios->setStyleSheet(QStringLiteral(
        "QFrame#Panel_premios { background: #263238; border: 2px solid #90a4ae; border-radius: 6px; }"));
    auto* title = new QLabel(QStringLiteral("Nº DE PRÊMIOS"), Panel_premios);
    title->setFont(arial(14, true));
    title->setStyleSheet(QStringLiteral("color: #ffeb3b; background: transparent;"));
    title->setGeometry(14, 12, 130, 22);
    CMB_TOTALPREMIO = new QComboBox(Panel_premios);
    CMB_TOTALPREMIO->setObjectName(QStringLiteral("CMB_TOTALPREMIO"));
    CMB_TOTALPREMIO->setGeometry(148, 10, 64, 26);
    CMB_TOTALPREMIO->setFont(arial(13, true));
    for (int i = 1; i <= 15; ++i)
        CMB_TOTALPREMIO->addItem(QString::number(i));
    connect(CMB_TOTALPREMIO, &QComboBox::activated, this,
            [this] { run(&TForm_cadastro::CMB_TOTALPREMIOChange); });
    auto* hint =
        new QLabel(QStringLiteral("<== Escolha Aqui o Total de Premios a Usar em seu Bingo."), Panel_premios);
    hint->setWordWrap(true);
    hint->setFont(arial(11, true));
    hint->setStyleSheet(QStringLiteral("color: #80deea; background: transparent;"));
    hint->setGeometry(220, 6, 230, 34);

    const QStringList fields = common::eventrecord::prizeFields();
    for (int i = 0; i < 15; ++i) {
        const int y = 48 + i * 31;
        auto* label = new QLabel(QString::number(i + 1) + QStringLiteral("º"), Panel_premios);
        label->setObjectName(QStringLiteral("LBL_%1").arg(i + 1));
        label->setGeometry(10, y + 5, 38, 18);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(arial(13, true));
        label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        auto* shape = new QFrame(Panel_premios);
        shape->setObjectName(QStringLiteral("Shp%1").arg(i + 1));
        shape->setGeometry(54, y, 392, 28);
        shape->setStyleSheet(QStringLiteral("QFrame { background: black; border: none; }"));
        auto* edit = addTextEdit(Panel_premios, QStringLiteral("campo%1").arg(i + 1), fields.at(i), 50,
                                 {57, y + 3, 386, 22});
        LBL_.append(label);
        Shp.append(shape);
        campo.append(edit);
    }
    auto button = [this](const QString& name, const QString& text, const QRect& geometry,
                         void (TForm_cadastro::*handler)()) {
        auto* b = new QPushButton(text, Panel_premios);
        b->setObjectName(name);
        b->setGeometry(geometry);
        b->setFont(arial(13, true));
        connect(b, &QPushButton::clicked, this, [this, handler] { run(handler); });
        return b;
    };
    btn_salvarpremios = button(QStringLiteral("btn_salvarpremios"), QStringLiteral("CONFIRMAR"),
                               {14, 522, 150, 36}, &TForm_cadastro::btn_salvarpremiosClick);
    btn_salvarpremios->setEnabled(false);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("Dicas"), {176, 522, 120, 36},
                     &TForm_cadastro::BitBtn2Click);
    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("FECHAR"), {308, 522, 138, 36},
                     &TForm_cadastro::BitBtn3Click);
    showPrizeRows(4);
    Panel_premios->hide();
}

void TForm_cadastro::buildTipsPanel()
{
    Panel_dica = new QFrame(this);
    Panel_dica->setObjectName(QStringLiteral("Panel_dica"));
    Panel_dica->setGeometry(136, 105, 570, 330);
    Panel_dica->setStyleSheet(QStringLiteral(
        "QFrame#Panel_dica { background: #fffde7; border: 2px solid #f9a825; border-radius: 6px; }"));
    auto* title = new QLabel(QStringLiteral("Dicas e Informações úteis..."), Panel_dica);
    title->setFont(arial(15, true));
    title->setStyleSheet(QStringLiteral("color: #e65100; background: transparent;"));
    title->setGeometry(16, 10, 480, 24);
    Image8 = new Hotspot(QStringLiteral("Image8"), {538, 8, 24, 24}, Panel_dica);
    Image8->setPixmap(closeIcon({24, 24}));
    connect(Image8, &Hotspot::clicked, this, [this] { run(&TForm_cadastro::Image8Click); });
    const QStringList tips = {
        QStringLiteral(
            "Os prêmios informados aqui servem somente para controle quando as cartelas forem desenhadas "
            "no Personalizador: nele os prêmios entram na arte impressa da cartela."),
        QStringLiteral(
            "Até 5 prêmios imprimem em A4 e A5, com chance única, dupla e tripla; com 6 prêmios ainda "
            "em A4 ou A5; com mais de 6 prêmios, somente em A4."),
        QStringLiteral(
            "Com 1 prêmio saem até 4 mini cartelas numa folha, somente nos modelos pré-prontos (ou "
            "apenas os números, para uma arte pré-impressa)."),
        QStringLiteral("Com mais de 10 prêmios, as cartelas só podem ser criadas pelo Personalizador."),
    };
    for (int i = 0; i < tips.size(); ++i) {
        auto* tip = new QLabel(QStringLiteral("%1) %2").arg(i + 1).arg(tips.at(i)), Panel_dica);
        tip->setWordWrap(true);
        tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        tip->setFont(arial(13));
        tip->setStyleSheet(QStringLiteral("color: #212121; background: transparent;"));
        tip->setGeometry(16, 46 + i * 68, 538, 60);
    }
    Panel_dica->hide();
}

void TForm_cadastro::run(void (TForm_cadastro::*handler)())
{
    platform::guarded([this, handler] { (this->*handler)(); }, this);
}

// --- Record state ------------------------------------------------------------------------

void TForm_cadastro::loadFromRecord()
{
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });
    m_row.clear();
    const QSqlRecord row = Form1->tabIdent->firstRow();
    for (int i = 0; i < row.count(); ++i)
        m_row.insert(row.fieldName(i), row.value(i));
    m_pending.clear();
    m_editing = false;
    m_dateEdited = false;
    m_timeEdited = false;
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        const QString field = edit->property("field").toString();
        if (!field.isEmpty()) {
            edit->setText(m_row.value(field).toString());
            edit->setCursorPosition(0);
        }
    }
    const QDate date = QDate::fromString(m_row.value(QStringLiteral("REALIZAR")).toString(), Qt::ISODate);
    DBDateEdit1->setText(common::formatShortDate(date));
    const QTime time = QTime::fromString(m_row.value(QStringLiteral("HORARIO")).toString(), Qt::ISODate);
    DBEdit6->setText(time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString());
    RxDBCalcEdit1->setValue(m_row.value(QStringLiteral("Valor")).toDouble());
}

QVariant TForm_cadastro::fieldValue(const QString& field) const
{
    return m_pending.contains(field) ? m_pending.value(field) : m_row.value(field);
}

void TForm_cadastro::setField(const QString& field, const QVariant& value)
{
    if (m_loading)
        return;
    m_pending.insert(field, value);
    Edit();
}

void TForm_cadastro::Edit()
{
    if (m_editing)
        return;
    m_editing = true;
    BTN_GRAVARDADOS->setEnabled(true);
    if (!Panel_premios->isHidden())
        btn_salvarpremios->setEnabled(true);
}

void TForm_cadastro::Post()
{
    // Text columns hold '' when blank, never NULL.
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it.value().typeId() == QMetaType::QString && it.value().toString().isNull())
            it.value() = QStringLiteral("");
        else if (it.value().typeId() == QMetaType::QByteArray && it.value().toByteArray().isNull())
            it.value() = QByteArray("");
    }
    Form1->tabIdent->updateFirstRow(m_pending);
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        m_row.insert(it.key(), it.value());
    m_pending.clear();
    m_editing = false;
    m_dateEdited = false;
    m_timeEdited = false;
    btn_salvarpremios->setEnabled(false);
}

// Discards the typed values: the controls show the stored record again, so that nothing
// of a discarded edit reaches the record later.
void TForm_cadastro::Cancel()
{
    loadFromRecord();
}

QString TForm_cadastro::prizeCountText(int model) const
{
    const common::CardModel* m = common::CardModel::find(model);
    if (!m)
        return QString();
    return common::unscrambleText(fieldValue(m->perModelField(QStringLiteral("Total_premio"))).toByteArray(),
                                  Form1->scramblerKey());
}

Hotspot* TForm_cadastro::modelImage(int model) const
{
    switch (model) {
    case 15:
        return img_modelo15;
    case 20:
        return img_modelo20;
    case 24:
        return img_modelo24;
    case 25:
        return img_modelo25;
    case 10:
        return img_modelo10;
    default:
        return nullptr;
    }
}

void TForm_cadastro::moveSelection(int model)
{
    Hotspot* image = modelImage(model);
    if (!image) {
        Shp_selecionado->hide();
        return;
    }
    Shp_selecionado->move(image->x(), image->y() + 1);
    Shp_selecionado->show();
    Shp_selecionado->raise();
}

// --- Showing and model choice ------------------------------------------------------------

void TForm_cadastro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    platform::guarded([this] { FormShow(); }, this);
}

void TForm_cadastro::FormShow()
{
    setWindowTitle(Form1->windowTitle() + QStringLiteral(" [ Cadastro ]"));
    Form1->tabIdent->open();
    loadFromRecord();
    const auto activation = activationFor(m_row.value(QStringLiteral("ModeloB")).toString());
    if (!activation) {
        // An unknown model: nothing is chosen until the organiser picks one.
        ModeloEscolhido = 0;
        moveSelection(0);
        LBL_TOTAL_PREMIOS->setText(QStringLiteral("00"));
        return;
    }
    Form1->tabcart->close();
    Form1->tabcart->setTableName(activation->tableName);
    Form1->ModeloAtual = activation->modeloAtual;
    LBL_TOTAL_PREMIOS->setText(prizeCountText(activation->modeloAtual));
    moveSelection(activation->modeloAtual);
    ModeloEscolhido = activation->modeloAtual;
}

// The choice stays in the window until it is saved: the main window's model and ball count
// change with the save only.
void TForm_cadastro::img_modeloClick(int model)
{
    if (!modelImage(model))
        return;
    moveSelection(model);
    ModeloEscolhido = quint8(model);
    LBL_TOTAL_PREMIOS->setText(prizeCountText(model));
    Edit();
    BTN_GRAVARDADOS->setEnabled(true);
}

// --- Saving ------------------------------------------------------------------------------

bool TForm_cadastro::applyDateText()
{
    if (!m_dateEdited)
        return true;
    const QString text = DBDateEdit1->text();
    // The empty mask assigns nothing: the stored date stays.
    if (common::isEmptyDateMask(text))
        return true;
    const auto date = common::parseShortDate(text);
    if (!date) {
        platform::messages::error(QStringLiteral("Data inválida!"), QStringLiteral("Atenção"), this);
        DBDateEdit1->setFocus();
        return false;
    }
    m_pending.insert(QStringLiteral("REALIZAR"), date->toString(Qt::ISODate));
    return true;
}

void TForm_cadastro::applyTimeText()
{
    if (!m_timeEdited)
        return;
    QString text = DBEdit6->text();
    if (text.remove(QLatin1Char(':')).trimmed().isEmpty()) {
        m_pending.insert(QStringLiteral("HORARIO"), QVariant());
        return;
    }
    const QTime time = QTime::fromString(DBEdit6->text().trimmed(), QStringLiteral("H:m"));
    if (!time.isValid()) {
        DBEdit6->setFocus();
        throw common::UserError(QStringLiteral("'%1' não é um horário válido.").arg(DBEdit6->text()));
    }
    m_pending.insert(QStringLiteral("HORARIO"), time.toString(QStringLiteral("HH:mm:ss")));
}

void TForm_cadastro::BTN_GRAVARDADOSClick()
{
    try {
        gravar();
    } catch (...) {
        // A refused save leaves the record in edit state: it can be saved again.
        if (m_editing)
            BTN_GRAVARDADOS->setEnabled(true);
        throw;
    }
}

void TForm_cadastro::gravar()
{
    if (DBEdit1->text().contains(QChar(0x00B4)))
        throw common::UserError(QStringLiteral(
            "Você digitou um caracte Não Permitido para o Titulo do bingo, que foi um [ ´ ]apóstrofo, "
            "favor deixe sem ou mude o título!"));
    if (!m_editing)
        return;
    const auto activation = activationForModel(ModeloEscolhido);
    if (!activation)
        throw common::UserError(QStringLiteral("Escolha o MODELO DO BINGO antes de gravar os dados."));
    if (!applyDateText()) {
        BTN_GRAVARDADOS->setEnabled(true);
        return;
    }
    applyTimeText();
    if (Form1->ModeloAtual != ModeloEscolhido)
        m_pending.insert(QStringLiteral("Art_capa"), QString());
    m_pending.insert(QStringLiteral("ModeloB"), QString::number(activation->totalBolas) + QLatin1Char('x') +
                                                    QString::number(ModeloEscolhido));
    Post();
    BTN_GRAVARDADOS->setEnabled(false);
    platform::messages::showMessage(QStringLiteral("Dados gravados com sucesso!"), this);
    Form1->applyModelActivation(*activation);
    LBL_TOTAL_PREMIOS->setText(prizeCountText(ModeloEscolhido));
    Form1->readEventTexts(Form1->tabIdent->firstRow());
}

// --- Prize panel -------------------------------------------------------------------------

void TForm_cadastro::showPrizeRows(int count)
{
    for (int i = 0; i < 15; ++i) {
        const bool visible = i < count;
        LBL_.at(i)->setVisible(visible);
        Shp.at(i)->setVisible(visible);
        campo.at(i)->setVisible(visible);
    }
}

void TForm_cadastro::BitBtn1Click()
{
    Panel_premios->move(376, 32);
    Panel_premios->show();
    Panel_premios->raise();
    // A model whose prize count was never set shows no rows and no choice until a count is
    // picked.
    const auto count = prizeCount(LBL_TOTAL_PREMIOS->text());
    CMB_TOTALPREMIO->setCurrentIndex(count ? *count - 1 : -1);
    showPrizeRows(count.value_or(0));
}

void TForm_cadastro::CMB_TOTALPREMIOChange()
{
    const int count = CMB_TOTALPREMIO->currentText().toInt();
    showPrizeRows(count);
    btn_salvarpremios->setEnabled(true);
    Edit();
    if (count > 10)
        platform::messages::warning(
            QStringLiteral(
                "Lembrando que, cartelas com mais de 10 prêmios so pode ser criada em modo PERSONALIADOR. "
                "Modelos Pré-Prontos só abaixo de 10 prêmios."),
            platform::messages::kValtremonia, this);
}

void TForm_cadastro::btn_salvarpremiosClick()
{
    const auto hidePanel = qScopeGuard([this] { Panel_premios->hide(); });
    const common::CardModel* model = common::CardModel::find(ModeloEscolhido);
    if (m_editing && model && CMB_TOTALPREMIO->currentIndex() >= 0)
        m_pending.insert(model->perModelField(QStringLiteral("Total_premio")),
                         common::scrambleText(CMB_TOTALPREMIO->currentText(), Form1->scramblerKey()));
    if (m_editing) {
        btn_salvarpremios->setEnabled(false);
        BTN_GRAVARDADOS->setEnabled(false);
        BTN_GRAVARDADOSClick();
    }
}

void TForm_cadastro::BitBtn3Click()
{
    if (btn_salvarpremios->isEnabled() &&
        !platform::messages::question(
            QStringLiteral("Você editou dados dos Prêmios, deseja sair sem Confirmar os Prêmios escolhidos?"),
            platform::messages::kValtremonia6, this))
        return;
    Panel_premios->hide();
}

void TForm_cadastro::BitBtn2Click()
{
    Panel_dica->move(136, 105);
    Panel_dica->show();
    Panel_dica->raise();
}

void TForm_cadastro::Image8Click()
{
    Panel_dica->hide();
}

// --- Model information and samples -------------------------------------------------------

void TForm_cadastro::img_sobre_75_25Click()
{
    platform::messages::information(
        QStringLiteral(
            "Nesse modelo também se pode fazer uso de TEQUINA. Caso queira dar premiação a quem acertar 5 "
            "bolas na vertical/horizontal ou cruzados"),
        platform::messages::kValtremonia, this);
}

void TForm_cadastro::Image4Click()
{
    platform::messages::information(
        QStringLiteral(
            "Nesse modelo não está disponível criar cartelas em Modelos Pré-prontos, mas somente criando "
            "via Personalizador!"),
        platform::messages::kValtremonia, this);
}

void TForm_cadastro::Img_modeloClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool cursorSet = true;
    const auto restore = qScopeGuard([&cursorSet] {
        if (cursorSet)
            QApplication::restoreOverrideCursor();
    });
    TForm_ModeloBingos gallery;
    const report::PreparedReport pages = gallery.prepare(ModeloEscolhido);
    gallery.tab_cab->open();
    QApplication::restoreOverrideCursor();
    cursorSet = false;
    if (!pages.pages.isEmpty())
        report::preview(pages, this);
}

// --- Keys and closing --------------------------------------------------------------------

bool TForm_cadastro::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    const QString field = widget ? widget->property("field").toString() : QString();
    const bool prizeEdit = common::eventrecord::prizeFields().contains(field);
    if (prizeEdit && m_pending.contains(field))
        btn_salvarpremios->setEnabled(true);
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !prizeEdit) {
        focusNextChild();
        return true;
    }
    if (refusesQuotes(field) && (key->text() == QLatin1String("'") || key->text() == QLatin1String("\""))) {
        platform::messages::showMessage(kAspasProibidas, this);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TForm_cadastro::FormCloseQuery()
{
    if (!btn_salvarpremios->isEnabled() && !BTN_GRAVARDADOS->isEnabled())
        return true;
    if (!platform::messages::question(
            QStringLiteral("Você editou dados do Cadastro do Bingo e Não Gravou... deseja sair sem Gravar?"),
            platform::messages::kValtremonia6, this))
        return false;
    Panel_premios->hide();
    Cancel();
    btn_salvarpremios->setEnabled(false);
    BTN_GRAVARDADOS->setEnabled(false);
    return true;
}

void TForm_cadastro::done(int result)
{
    if (!m_closing) {
        if (!FormCloseQuery())
            return;
    }
    m_closing = false;
    Form1->img_cadastroTag = 0;
    QDialog::done(result);
}

void TForm_cadastro::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The question was answered: the close that follows does not ask again.
    m_closing = true;
    Form1->img_cadastroTag = 0;
    QDialog::closeEvent(event);
}

} // namespace shell
