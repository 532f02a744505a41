/*
 * Runs the window that prints QR-code card labels and keeps the settings of each label sheet. On
 * the first show, FormShow loads the saved size and series caption, and AtivarModelo pulls that
 * size's sheet from m_store into m_sheet and the sample widgets. Small edits to the background
 * path, its scaling and the text colour are saved to the store at once. Margin, column and height
 * changes wait in Panel_editar until BTN_SALVAR saves them. Button2Click reads the range, checks
 * m_sheet, collects the label records and opens a preview.
 */
#include "sales/labels/Unt_Form_etiq.h"

#include "common/rtftext.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/fileresolver.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/textprompt.h"
#include "report/output.h"
#include "report/preview.h"
#include "report/wincolor.h"
#include "sales/labels/labelreport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <cmath>

namespace sales::labels {

namespace {

// Test hook held in a function-local static. It stays empty unless setLabelInputSink fills it, and
// rocarNome1Click then uses the real input box.
LabelInputSink& inputSink()
{
    static LabelInputSink sink;
    return sink;
}

// Works the same way as inputSink. While it is empty, Image54Click opens the real file dialog.
PictureChooser& pictureChooser()
{
    static PictureChooser chooser;
    return chooser;
}

// The standard colours of the text colour chooser, as Windows colour values.
const QList<std::pair<const char*, quint32>>& standardColours()
{
    static const QList<std::pair<const char*, quint32>> colours = {
        {"Preto", 0x000000},         {"Marrom", 0x000080},       {"Verde", 0x008000},
        {"Oliva", 0x008080},         {"Azul-marinho", 0x800000}, {"Roxo", 0x800080},
        {"Azul-petróleo", 0x808000}, {"Cinza", 0x808080},        {"Prata", 0xC0C0C0},
        {"Vermelho", 0x0000FF},      {"Lima", 0x00FF00},         {"Amarelo", 0x00FFFF},
        {"Azul", 0xFF0000},          {"Fúcsia", 0xFF00FF},       {"Água", 0xFFFF00},
        {"Branco", 0xFFFFFF},
    };
    return colours;
}

// The sample's QR code: the code of a sample security code, drawn once.
QPixmap sampleQrCode()
{
    // Builds a 60 × 60 pixel custom page whose single detail band holds one QR element, then
    // renders its first page to make the static sample picture.
    report::Report r;
    r.paper = report::Paper::Custom;
    r.customSizeMm = QSizeF(report::pxToMm(60), report::pxToMm(60));
    report::Band band(QStringLiteral("b"), report::BandKind::Detail, 60);
    report::Element qr = report::Element::qrCode(QStringLiteral("qr"), QString(), QRectF(0, 0, 60, 60));
    qr.text = QStringLiteral("CS/AMOSTRA000001");
    band.add(qr);
    r.addBand(band);
    report::RowDataSet one;
    // A single empty row makes the detail band print exactly once, so the prepared report has a
    // page to render.
    one.append({});
    const QImage image = report::renderPage(r.prepare(one).pages.first());
    return QPixmap::fromImage(image);
}

// Turns typed text into a measure in millimetres. The text is trimmed and a decimal comma is
// accepted. For example, " 12,5 " becomes "12.5" and then 12.5. Anything below 0, above 1000, or
// not a number gives nullopt.
std::optional<double> millimetres(const QString& typed)
{
    QString text = typed.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    // toDouble also reads "nan" and "inf", which are no measure.
    if (!ok || !std::isfinite(value) || value < 0 || value > 1000)
        return std::nullopt;
    return value;
}

// The inverse of millimetres for display: one decimal and a comma. For example, 3 becomes "3,0"
// and 12.5 becomes "12,5".
QString millimetresText(double value)
{
    return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

void setLabelInputSink(LabelInputSink sink)
{
    inputSink() = std::move(sink);
}

void setPictureChooser(PictureChooser chooser)
{
    pictureChooser() = std::move(chooser);
}

TForm_etiquetas::TForm_etiquetas(const LabelContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_store(*context.eventDatabase)
{
    setupUi(this);
    // A fixed-size dialog, placed at the centre of the primary screen's free area when there is a
    // screen.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    CMB_ESTILO->addItems(
        {QStringLiteral("QRCode Pequeno"), QStringLiteral("QRCode Medio"), QStringLiteral("QRCode Grande")});
    for (const auto& [name, value] : standardColours()) {
        QPixmap swatch(14, 14);
        swatch.fill(report::fromWindowsColor(value));
        // Each item carries its Windows colour value as data. ColorBox2Select stores that data,
        // and AtivarModelo finds a sheet's colour by it.
        ColorBox2->addItem(QIcon(swatch), QString::fromUtf8(name), value);
    }
    DBCMB_NumCol->addItems(
        {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    IMG_amostraQR->setPixmap(sampleQrCode());
    Panel_amostra->lower();
    IMG_amostraFundo->lower();

    m_seriesMenu = new QMenu(this);
    m_seriesMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_seriesMenu->addAction(rocarNome1);

    // Wraps a member handler so that it runs inside platform::guarded with this window. The
    // throwing handlers, such as Button2Click and BTN_SALVARClick, are connected only through this
    // wrapper.
    auto run = [this](void (TForm_etiquetas::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }, this); };
    };
    connect(CMB_ESTILO, &QComboBox::activated, this, run(&TForm_etiquetas::CMB_ESTILOChange));
    connect(Button2, &QPushButton::clicked, this, run(&TForm_etiquetas::Button2Click));
    connect(Button1, &QPushButton::clicked, this, run(&TForm_etiquetas::Button1Click));
    connect(Button3, &QPushButton::clicked, this, run(&TForm_etiquetas::Button3Click));
    connect(BTN_SALVAR, &QPushButton::clicked, this, run(&TForm_etiquetas::BTN_SALVARClick));
    connect(btn_cancelar, &QPushButton::clicked, this, run(&TForm_etiquetas::btn_cancelarClick));
    connect(Image57, &QToolButton::clicked, this, run(&TForm_etiquetas::Image57Click));
    connect(Image5, &QToolButton::clicked, this, run(&TForm_etiquetas::Image5Click));
    connect(Image54, &QToolButton::clicked, this, run(&TForm_etiquetas::Image54Click));
    connect(ed_imgFundo, &QLineEdit::textChanged, this, run(&TForm_etiquetas::ed_imgFundoChange));
    connect(RDB_ImgFNormal, &QRadioButton::clicked, this, run(&TForm_etiquetas::RDB_ImgFNormalClick));
    connect(RDB_ImgFExtendida, &QRadioButton::clicked, this, run(&TForm_etiquetas::RDB_ImgFExtendidaClick));
    connect(ColorBox2, &QComboBox::activated, this, run(&TForm_etiquetas::ColorBox2Select));
    connect(rocarNome1, &QAction::triggered, this, run(&TForm_etiquetas::rocarNome1Click));
    // Right-clicking the series caption opens the menu holding rocarNome1 at the click point,
    // which is mapped to screen coordinates.
    connect(LBL_NomeSerie, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_seriesMenu->popup(LBL_NomeSerie->mapToGlobal(at)); });
    // textEdited comes only from typing, not from setText. Because of that, showSheetInEditor
    // filling the boxes does not by itself enable the save buttons.
    for (QLineEdit* e : {DBED_EspCol, DBED_Altura, DBED_Esq, DBED_Dir, DBED_Sup, DBED_Inf})
        connect(e, &QLineEdit::textEdited, this, run(&TForm_etiquetas::Tab_modeloAfterEdit));
    connect(DBCMB_NumCol, &QComboBox::activated, this, run(&TForm_etiquetas::Tab_modeloAfterEdit));
    // Needed so that eventFilter sees the path box lose focus, which is what stores the path.
    ed_imgFundo->installEventFilter(this);
}

TForm_etiquetas::~TForm_etiquetas()
{
    // The path box loses its focus while the window is taken apart: nothing is stored then.
    ed_imgFundo->removeEventFilter(this);
}

void TForm_etiquetas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs once, on the first show that the application asked for. Shows that come from
    // the window system, or repeat shows, do not reload the settings.
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        platform::guarded([this] { FormShow(); }, this);
    }
}

void TForm_etiquetas::done(int result)
{
    // FormClose runs before the base done, so the chosen size is written on every close path that
    // goes through done.
    platform::guarded([this] { FormClose(); }, this);
    QDialog::done(result);
}

// Leaving the path box stores it.
bool TForm_etiquetas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ed_imgFundo && event->type() == QEvent::FocusOut)
        platform::guarded([this] { ed_imgFundoExit(); }, this);
    return QDialog::eventFilter(watched, event);
}

LabelSize TForm_etiquetas::chosenSize() const
{
    // An empty combo reports index -1, which is clamped to 0, so a LabelSize is only ever made
    // from 0, 1 or 2.
    return LabelSize(std::clamp(CMB_ESTILO->currentIndex(), 0, 2));
}

void TForm_etiquetas::FormShow()
{
    m_store.ensure();
    platform::Settings settings;
    m_opened = LabelSettings::read(settings);
    // setCurrentIndex does not emit activated, so the sheet is loaded by the explicit AtivarModelo
    // call instead of through CMB_ESTILOChange.
    CMB_ESTILO->setCurrentIndex(m_opened.sizeIndex);
    AtivarModelo();
    NomeSerieEtiqueta = m_opened.seriesCaption;
    LBL_NomeSerie->setText(NomeSerieEtiqueta.left(kSeriesCaptionWidth));
    LBL_Serie->setText(m_context.serie);
}

void TForm_etiquetas::FormClose()
{
    platform::Settings settings;
    LabelSettings::writeSizeOnClose(settings, m_opened, CMB_ESTILO->currentIndex());
}

void TForm_etiquetas::CMB_ESTILOChange()
{
    AtivarModelo();
}

void TForm_etiquetas::AtivarModelo()
{
    const LabelSize size = chosenSize();
    m_sheet = m_store.sheet(size);
    {
        // Blocking textChanged stops ed_imgFundoChange from firing on setText. It is called once
        // explicitly just below.
        const QSignalBlocker block(ed_imgFundo);
        ed_imgFundo->setText(m_sheet.imgMarcD);
    }
    ed_imgFundoChange();
    LBL_NumCol->setText(QString::number(m_sheet.numCol));
    LBL_Altura->setText(millimetresText(m_sheet.altura));
    LarguraConteudoEtiqueta = contentWidth(size);
    // An imgNormal of 1 means a stretched background. Any other value is shown as normal.
    RDB_ImgFExtendida->setChecked(m_sheet.imgNormal == 1);
    RDB_ImgFNormal->setChecked(m_sheet.imgNormal != 1);
    IMG_amostraFundo->setScaledContents(m_sheet.imgNormal == 1);
    int colour = ColorBox2->findData(m_sheet.corFonte);
    // A sheet colour that is not one of the standard colours gets a "Personalizada" item holding
    // that value. Later sheets with the same value then find it instead of adding another.
    if (colour < 0) {
        ColorBox2->addItem(QStringLiteral("Personalizada"), m_sheet.corFonte);
        colour = ColorBox2->count() - 1;
    }
    ColorBox2->setCurrentIndex(colour);
    colourSample();
}

void TForm_etiquetas::colourSample()
{
    const QColor colour = report::fromWindowsColor(m_sheet.corFonte);
    // Converts the Windows colour value to a QColor name for a style sheet. The style sheet is
    // applied to the sample's text labels and to the colour combo itself.
    const QString sheet = QStringLiteral("color: %1;").arg(colour.name());
    for (QWidget* w :
         std::initializer_list<QWidget*>{LBL_amNu, LBL_amCartela, LBL_NomeSerie, LBL_Serie, ColorBox2})
        w->setStyleSheet(sheet);
}

void TForm_etiquetas::saveSheet()
{
    m_store.save(m_sheet);
}

QString TForm_etiquetas::backgroundFile() const
{
    const QString typed = QDir::fromNativeSeparators(ed_imgFundo->text().trimmed());
    // Empty, absolute and folderless paths are returned as typed. A relative path such as
    // "fundo.jpg" is resolved against the program folder.
    if (typed.isEmpty() || QDir::isAbsolutePath(typed) || m_context.programFolder.isEmpty())
        return typed;
    return data::resolvePath(m_context.programFolder, typed);
}

void TForm_etiquetas::ed_imgFundoChange()
{
    const QString path = backgroundFile();
    QPixmap picture;
    // Only an existing file is loaded. Otherwise the null pixmap clears the sample, and
    // ed_imgFundoExit later reads that as "no picture".
    if (!path.isEmpty() && QFileInfo(path).isFile())
        picture.load(path);
    IMG_amostraFundo->setPixmap(picture);
}

void TForm_etiquetas::ed_imgFundoExit()
{
    // The preview decides what is stored. A path that loaded is kept as typed (trimmed, not
    // resolved). Anything else empties both the box and the sheet's path. In both cases the sheet
    // is saved.
    if (!IMG_amostraFundo->pixmap().isNull()) {
        m_sheet.imgMarcD = ed_imgFundo->text().trimmed();
    } else {
        const QSignalBlocker block(ed_imgFundo);
        ed_imgFundo->clear();
        m_sheet.imgMarcD.clear();
    }
    saveSheet();
}

void TForm_etiquetas::Image54Click()
{
    const QString chosen =
        pictureChooser()
            ? pictureChooser()(this)
            : QFileDialog::getOpenFileName(this, QStringLiteral("Obter uma imagem de Fundo em formato .JPG"),
                                           QString(), QStringLiteral("JPG (*.jpg *.jpeg)"));
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    // setText fires textChanged, which loads the preview before ed_imgFundoExit checks it.
    ed_imgFundo->setText(chosen);
    ed_imgFundo->setFocus();
    // A new picture with no scaling chosen defaults to normal, and that choice is saved straight
    // away.
    if (!RDB_ImgFNormal->isChecked() && !RDB_ImgFExtendida->isChecked()) {
        RDB_ImgFNormal->setChecked(true);
        RDB_ImgFNormalClick();
    }
    ed_imgFundoExit();
}

void TForm_etiquetas::RDB_ImgFNormalClick()
{
    // Both buttons are set explicitly, so that exactly one is checked and matches imgNormal before
    // the save.
    RDB_ImgFExtendida->setChecked(false);
    RDB_ImgFNormal->setChecked(true);
    IMG_amostraFundo->setScaledContents(false);
    m_sheet.imgNormal = 0;
    saveSheet();
}

void TForm_etiquetas::RDB_ImgFExtendidaClick()
{
    RDB_ImgFNormal->setChecked(false);
    RDB_ImgFExtendida->setChecked(true);
    IMG_amostraFundo->setScaledContents(true);
    m_sheet.imgNormal = 1;
    saveSheet();
}

void TForm_etiquetas::ColorBox2Select()
{
    // The item data is the Windows colour value, as added in the constructor or by AtivarModelo.
    m_sheet.corFonte = ColorBox2->currentData().toUInt();
    saveSheet();
    colourSample();
}

void TForm_etiquetas::rocarNome1Click()
{
    const QString caption = QStringLiteral("Valtremonia 6");
    const QString prompt = QStringLiteral("Digite o Nome que deseja como Série ou Ediçãou ou Extração ");
    std::optional<QString> answer;
    if (inputSink()) {
        // A test sink may return nullopt, which keeps the current caption.
        answer = inputSink()(caption, prompt, NomeSerieEtiqueta);
    } else {
        // A cancelled box keeps the caption as it was.
        answer = platform::askText(this, caption, prompt, NomeSerieEtiqueta).value_or(NomeSerieEtiqueta);
    }
    NomeSerieEtiqueta = answer.value_or(NomeSerieEtiqueta);
    platform::Settings settings;
    // The caption is written even when it did not change. The label shows only its first
    // kSeriesCaptionWidth characters.
    LabelSettings::writeSeriesCaption(settings, NomeSerieEtiqueta);
    LBL_NomeSerie->setText(NomeSerieEtiqueta.left(kSeriesCaptionWidth));
}

void TForm_etiquetas::Button2Click()
{
    // The range first: a mistyped box prints nothing.
    const LabelRange range = parseLabelRange(Edit_De->text(), Edit_Ate->text(), Edit_Pos->text());
    // A sheet that its labels cannot be laid out on (a damaged row) prints nothing.
    try {
        checkLabelSheet(m_sheet);
    } catch (const common::UserError& e) {
        // Re-thrown with the sheet's name from the size combo, so the user knows which sheet to
        // correct under "Editar...".
        throw common::UserError(
            QStringLiteral(
                "A folha de etiquetas \"%1\" não pode ser usada:\n%2\n\nCorrija-a em \"Editar...\".")
                .arg(CMB_ESTILO->currentText(), e.text()));
    }
    QImage background;
    const QString path = backgroundFile();
    if (!path.isEmpty()) {
        background.load(path);
        // A picture that cannot be read is only a warning. Printing goes on with a null image.
        if (background.isNull()) {
            platform::messages::warning(
                QStringLiteral(
                    "A imagem de fundo \"%1\" não pôde ser lida. As etiquetas serão impressas sem ela.")
                    .arg(QDir::toNativeSeparators(path)),
                platform::messages::kValtremonia, this);
        }
    }
    const QList<LabelRecord> labels = labelRecords(*m_context.eventDatabase, m_context.cardTableFile, range,
                                                   m_context.serie, NomeSerieEtiqueta);
    // At least 1, because a maximum equal to the minimum of 0 turns a QProgressBar into a busy
    // indicator when there are no labels.
    Gauge1->setMaximum(qMax(1, int(labels.size())));
    Gauge1->setValue(0);
    Gauge1->show();
    LabelPrint print = labelPrint(m_sheet, chosenSize(), labels, background);
    Gauge1->setValue(Gauge1->maximum());
    Gauge1->hide();
    report::preview(print.prepare(), this);
}

void TForm_etiquetas::Button1Click()
{
    // The editor is always refilled from m_sheet, and the save and cancel buttons stay off until
    // the user edits something.
    showSheetInEditor();
    BTN_SALVAR->setEnabled(false);
    btn_cancelar->setEnabled(false);
    Panel_editar->show();
    Panel_editar->raise();
}

void TForm_etiquetas::showSheetInEditor()
{
    // Raised while the boxes are filled, so that Tab_modeloAfterEdit ignores any change this
    // causes.
    m_fillingEditor = true;
    // findText gives -1 for a column count outside 2 to 5, which leaves the combo with no current
    // item.
    DBCMB_NumCol->setCurrentIndex(DBCMB_NumCol->findText(QString::number(m_sheet.numCol)));
    DBED_EspCol->setText(millimetresText(m_sheet.espCol));
    DBED_Altura->setText(millimetresText(m_sheet.altura));
    DBED_Esq->setText(millimetresText(m_sheet.margPagEsq));
    DBED_Dir->setText(millimetresText(m_sheet.margPagDir));
    DBED_Sup->setText(millimetresText(m_sheet.margPagSup));
    DBED_Inf->setText(millimetresText(m_sheet.margPagInf));
    m_fillingEditor = false;
}

LabelSheet TForm_etiquetas::sheetFromEditor() const
{
    // Starts from m_sheet, so fields the editor does not show (picture path, scaling, colour) are
    // kept.
    LabelSheet s = m_sheet;
    s.numCol = DBCMB_NumCol->currentText().toInt();
    const std::pair<QLineEdit*, double*> fields[] = {{DBED_EspCol, &s.espCol},  {DBED_Altura, &s.altura},
                                                     {DBED_Esq, &s.margPagEsq}, {DBED_Dir, &s.margPagDir},
                                                     {DBED_Sup, &s.margPagSup}, {DBED_Inf, &s.margPagInf}};
    for (const auto& [edit, value] : fields) {
        const auto mm = millimetres(edit->text());
        // The first box that fails stops the read with an error quoting its text, for example
        // "abc". Nothing is saved then.
        if (!mm)
            throw common::UserError(
                QStringLiteral("\"%1\" não é uma medida válida em milímetros (exemplo: 12,5).")
                    .arg(edit->text()));
        *value = *mm;
    }
    return s;
}

void TForm_etiquetas::Tab_modeloAfterEdit()
{
    // Reacts only to user edits while the editor panel is open.
    if (m_fillingEditor || !Panel_editar->isVisible())
        return;
    BTN_SALVAR->setEnabled(true);
    btn_cancelar->setEnabled(true);
}

void TForm_etiquetas::BTN_SALVARClick()
{
    const LabelSheet edited = sheetFromEditor();
    // m_sheet is replaced only after the store has taken the edited sheet. If sheetFromEditor
    // throws, both the store and m_sheet stay as they were.
    m_store.save(edited);
    m_sheet = edited;
    BTN_SALVAR->setEnabled(false);
    btn_cancelar->setEnabled(false);
    LBL_NumCol->setText(QString::number(m_sheet.numCol));
    LBL_Altura->setText(millimetresText(m_sheet.altura));
}

void TForm_etiquetas::btn_cancelarClick()
{
    // Declining the question leaves the edits and the panel as they are.
    if (!platform::messages::question(QStringLiteral("Deseja cancelar a Edição?"),
                                      platform::messages::kValtremonia, this))
        return;
    showSheetInEditor();
    BTN_SALVAR->setEnabled(false);
    btn_cancelar->setEnabled(false);
    Panel_editar->hide();
}

void TForm_etiquetas::Image57Click()
{
    // Pending edits are shown by an enabled save button. The panel hides whatever the answer is.
    if (BTN_SALVAR->isEnabled()) {
        if (platform::messages::question(QStringLiteral("Deseja cancelar a Edição?"),
                                         platform::messages::kValtremonia, this)) {
            showSheetInEditor();
            BTN_SALVAR->setEnabled(false);
            btn_cancelar->setEnabled(false);
        }
    }
    Panel_editar->hide();
}

void TForm_etiquetas::Button3Click()
{
    // The guide is LeiaEtiqueta.rtf in the program folder. Its RTF is turned into plain text for
    // RichEdit1, and a file that cannot be opened throws with its native path.
    const QString path = QDir(m_context.programFolder).filePath(QStringLiteral("LeiaEtiqueta.rtf"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw common::UserError(QStringLiteral("O arquivo de orientações %1 não foi encontrado.")
                                    .arg(QDir::toNativeSeparators(path)));
    RichEdit1->setPlainText(common::rtfToPlainText(file.readAll()));
    Panel_leia->show();
    Panel_leia->raise();
}

void TForm_etiquetas::Image5Click()
{
    // Closes the guide panel opened by Button3Click.
    Panel_leia->hide();
}

} // namespace sales::labels
