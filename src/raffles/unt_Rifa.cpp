/*
 * Edits raffle models through m_register, previews a sample ticket with the model's text, price
 * and picture, keeps a list of extra (repeated) numbers, and prints either a block's tickets or
 * the prepared list through TRel_rifas into a preview. Every signal reaches its handler through
 * run, so each handler runs inside platform::guarded and a thrown common::UserError ends the
 * action there. m_loading keeps programmatic field changes from starting an edit, and m_basic,
 * m_narrow and m_wide hold the picture of the current mode that printing hands to RafflePage.
 * FormShow must open the register before Tab_cadrifaAfterScroll reads it, and the list must be
 * prepared before it prints.
 */
#include "raffles/unt_Rifa.h"

#include "common/usererror.h"
#include "data/database.h"
#include "platform/messages.h"
#include "platform/onelineedits.h"
#include "platform/programmode.h"
#include "platform/termination.h"
#include "platform/textprompt.h"
#include "raffles/printchecks.h"
#include "raffles/rafflebank.h"
#include "raffles/raffletables.h"
#include "raffles/trel_rifas.h"
#include "report/dataset.h"
#include "report/fonts.h"
#include "report/preview.h"
#include "report/richtext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTextCharFormat>

namespace raffles {

namespace msg = platform::messages;
using msg::kValtremonia;
using msg::kValtremonia6;
using msg::kValtremonia60;

// Static, so every window shares it. Button3Click sets it to the last list opened with entries,
// and Button4Click offers it as the name to save under.
QString TForm_rifa::ArquivoListaAtual;
// Static callback set by setTransferWindowOpener. While it is empty, F5 shows only its notice.
TForm_rifa::TransferWindowOpener TForm_rifa::s_transferOpener;

namespace {

// The colour box: the standard colours by name.
const QList<QPair<QString, QColor>>& standardColours()
{
    // Built once on first call. The order here is the order of the colour box, and each QColor
    // goes into the item's data, where ColorBox1Select reads it back.
    static const QList<QPair<QString, QColor>> list = {
        {QStringLiteral("Preto"), QColor(0, 0, 0)},
        {QStringLiteral("Marrom"), QColor(128, 0, 0)},
        {QStringLiteral("Verde"), QColor(0, 128, 0)},
        {QStringLiteral("Oliva"), QColor(128, 128, 0)},
        {QStringLiteral("Azul-marinho"), QColor(0, 0, 128)},
        {QStringLiteral("Roxo"), QColor(128, 0, 128)},
        {QStringLiteral("Verde-azulado"), QColor(0, 128, 128)},
        {QStringLiteral("Cinza"), QColor(128, 128, 128)},
        {QStringLiteral("Prata"), QColor(192, 192, 192)},
        {QStringLiteral("Vermelho"), QColor(255, 0, 0)},
        {QStringLiteral("Lima"), QColor(0, 255, 0)},
        {QStringLiteral("Amarelo"), QColor(255, 255, 0)},
        {QStringLiteral("Azul"), QColor(0, 0, 255)},
        {QStringLiteral("Fúcsia"), QColor(255, 0, 255)},
        {QStringLiteral("Água"), QColor(0, 255, 255)},
        {QStringLiteral("Branco"), QColor(255, 255, 255)},
    };
    return list;
}

// An empty path, or a file QImage cannot read, gives a null image, which RafflePage takes as "no
// picture".
QImage loadPicture(const QString& path)
{
    QImage image;
    if (!path.isEmpty())
        image.load(path);
    return image;
}

} // namespace

// The colour box, the font list and the number fields are set up the same way in the
// ticket window: shared here.
void fillStyleTools(QComboBox* sizes, QComboBox* fonts, QComboBox* colours)
{
    // If "12" is not in the list, findText returns -1 and no size is selected.
    sizes->setCurrentIndex(sizes->findText(QStringLiteral("12")));
    fonts->clear();
    fonts->addItems(QFontDatabase::families());
    // Courier New is the starting font; where it is not installed its metric stand-in is
    // shown, not whatever family happens to sort first.
    const int courier = fonts->findText(report::installedFamily(QStringLiteral("Courier New")));
    // When no installed family matches, the index stays where addItems left it, on the first
    // family.
    if (courier >= 0)
        fonts->setCurrentIndex(courier);
    colours->clear();
    // Each item gets a small swatch icon, the colour's name as text and the QColor as data.
    for (const auto& [name, colour] : standardColours()) {
        QPixmap swatch(14, 14);
        swatch.fill(colour);
        colours->addItem(QIcon(swatch), name, colour);
    }
    colours->setCurrentIndex(colours->findText(QStringLiteral("Azul")));
}

// The pattern takes digits and commas only, of any length, empty included. The event filter sends
// key presses to filterOwner, whose eventFilter turns Enter into a move to the next field. The
// validator is parented to the edit and goes with it.
void restrictToNumbers(QLineEdit* edit, QObject* filterOwner)
{
    static const QRegularExpression digits(QStringLiteral("[0-9,]*"));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
    edit->installEventFilter(filterOwner);
}

// m_register is the models table keyed on "Codigo". Every handler below is reached through run.
TForm_rifa::TForm_rifa(data::Database& database, const QString& programFolder, QWidget* parent)
    : QDialog(parent), m_db(database), m_programFolder(programFolder),
      m_register(database, kModelsFile, QStringLiteral("Codigo"))
{
    // setupUi must come first: every widget used below is created here.
    setupUi(this);
    // The two list-entry fields and the print range start and end accept only numbers.
    for (QLineEdit* e : {Ed_pedra_inc, Ed_pedra_inc2, ED_INI, ED_FIM})
        restrictToNumbers(e, this);
    platform::keepEditsOnOneLine(this);
    // Label12's double-click and a press on the basic picture have no signals of their own;
    // eventFilter catches them.
    Label12->installEventFilter(this);
    img_fundobasica->installEventFilter(this);
    // The print module has no transfer on F5: its key hint keeps only the bank.
    if (platform::isPrintModule())
        Label_teclas->setText(QStringLiteral("F10: Banco de Números da Rifa"));

    auto* excluir = new QAction(QStringLiteral("Excluir Número"), ListBox1);
    excluir->setObjectName(QStringLiteral("ExcluirNmero1"));
    connect(excluir, &QAction::triggered, this, [this] { run(&TForm_rifa::ExcluirNmero1Click); });
    // For a list widget the requested position is in viewport coordinates, so it is mapped from
    // the viewport to place the menu under the click.
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this, excluir](const QPoint& p) {
        QMenu menu(this);
        menu.addAction(excluir);
        menu.exec(ListBox1->viewport()->mapToGlobal(p));
    });
    // Both background pictures get the same two-choice menu. The choice sets m_stretched and the
    // scaling of both labels at once; printing copies m_stretched, but btn_gravarClick does not
    // write it to the model.
    auto backgroundMenu = [this](QWidget* picture) {
        connect(picture, &QWidget::customContextMenuRequested, this, [this, picture](const QPoint& p) {
            QMenu menu(this);
            menu.addAction(QStringLiteral("Usar Imagem em Modo Normal"), this,
                           [this] { useBackgroundsStretched(false); });
            menu.addAction(QStringLiteral("Usar Imagem em Modo Extendido"), this,
                           [this] { useBackgroundsStretched(true); });
            menu.exec(picture->mapToGlobal(p));
        });
    };
    backgroundMenu(img_fundoSemCanhoto);
    backgroundMenu(img_fundoTotal);

    // Each button goes through run, so its handler runs inside platform::guarded with this window
    // as parent.
    connect(btn_novo, &QPushButton::clicked, this, [this] { run(&TForm_rifa::btn_novoClick); });
    connect(btn_gravar, &QPushButton::clicked, this, [this] { run(&TForm_rifa::btn_gravarClick); });
    connect(btn_exc, &QPushButton::clicked, this, [this] { run(&TForm_rifa::btn_excClick); });
    connect(btn_loc, &QPushButton::clicked, this, [this] { run(&TForm_rifa::btn_locClick); });
    // The navigator moves the register and then reloads every field. AtivaBotao disables these
    // four buttons while an edit is open.
    connect(btn_primeiro, &QToolButton::clicked, this, [this] {
        m_register.first();
        run(&TForm_rifa::Tab_cadrifaAfterScroll);
    });
    connect(btn_anterior, &QToolButton::clicked, this, [this] {
        m_register.prior();
        run(&TForm_rifa::Tab_cadrifaAfterScroll);
    });
    connect(btn_proximo, &QToolButton::clicked, this, [this] {
        m_register.next();
        run(&TForm_rifa::Tab_cadrifaAfterScroll);
    });
    connect(btn_ultimo, &QToolButton::clicked, this, [this] {
        m_register.last();
        run(&TForm_rifa::Tab_cadrifaAfterScroll);
    });
    connect(Image2, &QToolButton::clicked, this, [this] { run(&TForm_rifa::Image2Click); });
    connect(CMB_IMAGEM, &QComboBox::activated, this, [this] { run(&TForm_rifa::CMB_IMAGEMSelect); });
    connect(DBC_TIPO, &QComboBox::activated, this, [this] { run(&TForm_rifa::DBC_TIPOChange); });
    connect(img_negrito_acende, &QToolButton::clicked, this,
            [this] { run(&TForm_rifa::img_negrito_acendeClick); });
    connect(img_sublinhado_amarelo, &QToolButton::clicked, this,
            [this] { run(&TForm_rifa::img_sublinhado_amareloClick); });
    connect(cmb_tam, &QComboBox::activated, this, [this] { run(&TForm_rifa::cmb_tamSelect); });
    connect(cmb_fonte, &QComboBox::activated, this, [this] { run(&TForm_rifa::cmb_fonteSelect); });
    connect(ColorBox1, &QComboBox::activated, this, [this] { run(&TForm_rifa::ColorBox1Select); });
    // Only ASCII a to z are raised, so accented letters stay as typed, e.g. "rifa nº1" becomes
    // "RIFA Nº1". setText does not emit textEdited, so the handler is not re-entered.
    connect(DBEdit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Letters a to z are typed as capitals.
        QString upper = text;
        for (QChar& c : upper) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = c.toUpper();
        }
        if (upper != text) {
            // setText moves the cursor to the end, so the typing position is kept and restored.
            const int pos = DBEdit1->cursorPosition();
            DBEdit1->setText(upper);
            DBEdit1->setCursorPosition(pos);
        }
        beginEdit();
    });
    // An emptied path field resets the picture mode through DBEdit2Change.
    connect(DBEdit2, &QLineEdit::textEdited, this, [this] {
        beginEdit();
        run(&TForm_rifa::DBEdit2Change);
    });
    // The sample's price label follows the field as it is typed.
    connect(DBEdit3, &QLineEdit::textEdited, this, [this] {
        beginEdit();
        LBL_VALOR_RIFA->setText(DBEdit3->text());
    });
    // textChanged also fires when setFieldsFromModel or btn_novoClick fill the editor. m_loading
    // stops those changes from opening an edit, and the sample is refreshed by the caller instead.
    connect(DBRichEdit1, &QTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        beginEdit();
        showSampleText();
    });

    connect(ComboBox1, &QComboBox::activated, this, [this] { run(&TForm_rifa::ComboBox1Select); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { run(&TForm_rifa::ComboBox2Select); });
    connect(RDB_1, &QRadioButton::clicked, this, [this] { run(&TForm_rifa::RDB_1Click); });
    connect(RDB_2, &QRadioButton::clicked, this, [this] { run(&TForm_rifa::RDB_2Click); });
    connect(BTN_PREPARAR, &QPushButton::clicked, this, [this] { run(&TForm_rifa::BTN_PREPARARClick); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { run(&TForm_rifa::BitBtn1Click); });
    connect(Button6, &QPushButton::clicked, this, [this] { run(&TForm_rifa::Button6Click); });
    connect(BTN_INCLURPEDRA, &QPushButton::clicked, this, [this] { run(&TForm_rifa::BTN_INCLURPEDRAClick); });
    connect(Button1, &QPushButton::clicked, this, [this] { run(&TForm_rifa::Button1Click); });
    connect(Button4, &QPushButton::clicked, this, [this] { run(&TForm_rifa::Button4Click); });
    connect(Button3, &QPushButton::clicked, this, [this] { run(&TForm_rifa::Button3Click); });
    connect(Button5, &QPushButton::clicked, this, [this] { run(&TForm_rifa::Button5Click); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { run(&TForm_rifa::BitBtn2Click); });
    connect(Image3, &QToolButton::clicked, this, [this] { run(&TForm_rifa::Image3Click); });
}

TForm_rifa::~TForm_rifa() = default;

// Static, so one opener serves every raffle window.
void TForm_rifa::setTransferWindowOpener(TransferWindowOpener opener)
{
    s_transferOpener = std::move(opener);
}

// The single way handlers are called: platform::guarded receives the call together with this
// window.
void TForm_rifa::run(void (TForm_rifa::*handler)())
{
    platform::guarded([this, handler] { (this->*handler)(); }, this);
}

void TForm_rifa::showEvent(QShowEvent* event)
{
    // Override cursors stack, so the loop pops every layer rather than one.
    QDialog::showEvent(event);
    // The main window shows the hourglass until the raffle window is up.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// The register must be open before Tab_cadrifaAfterScroll reads its values. Both block boxes and
// the print-mode box start with nothing selected, so Total_bilhetes leaves the total alone until a
// block is chosen.
void TForm_rifa::FormShow()
{
    m_register.open();
    m_list.setUnprepared();
    fillStyleTools(cmb_tam, cmb_fonte, ColorBox1);
    ComboBox1->clear();
    ComboBox1->addItems(blockTexts());
    ComboBox1->setCurrentIndex(-1);
    ComboBox3->clear();
    ComboBox3->addItems(blockTexts());
    ComboBox3->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    Tab_cadrifaAfterScroll();
    DBEdit1->setFocus();
}

// Relative paths are joined to the program folder with backslashes turned to '/', e.g.
// "imagens\a.jpg" becomes the program folder plus "/imagens/a.jpg". Absolute paths come back
// unchanged, and an empty path gives an empty string.
QString TForm_rifa::resolvedPicture(const QString& path) const
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (info.isRelative())
        return QDir(m_programFolder).filePath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return path;
}

// The picture shown when a model has none or its file is gone: beside the program in the
// main program, in the print module's own folder, where the transfer writes it.
QString TForm_rifa::defaultPicture() const
{
    return QDir(m_programFolder)
        .filePath(platform::isPrintModule() ? QStringLiteral("SemImagem.jpg")
                                            : QStringLiteral("Rifa/SemImagem.jpg"));
}

// mkpath runs on every call and also succeeds when the folder already exists. Its result is not
// checked.
QString TForm_rifa::listFolder() const
{
    const QString folder = QDir(m_programFolder).filePath(QStringLiteral("Rifa"));
    QDir().mkpath(folder);
    return folder;
}

// Only index 1 means two numbers. Index 0, and -1 with nothing selected, count as one number.
TicketType TForm_rifa::ticketType() const
{
    return DBC_TIPO->currentIndex() == 1 ? TicketType::TwoNumbers : TicketType::OneNumber;
}

// Follows the block box's index, -1 included when nothing is chosen. Callers such as
// Total_bilhetes check isValid before use.
Block TForm_rifa::chosenBlock() const
{
    return blockAt(ComboBox1->currentIndex());
}

void TForm_rifa::setFieldsFromModel()
{
    // rtfToDocument fires textChanged on the editor; m_loading makes that handler return before it
    // opens an edit.
    m_loading = true;
    DBEdit1->setText(m_register.value(QStringLiteral("Nome_rifa")).toString());
    DBEdit2->setText(m_register.value(QStringLiteral("Imagem_rifa")).toString());
    DBEdit3->setText(m_register.value(QStringLiteral("Valor_rifa")).toString());
    report::rtfToDocument(m_register.value(QStringLiteral("Texto_rifa")).toString(),
                          *DBRichEdit1->document());
    const QString tipo = m_register.value(QStringLiteral("Tipo")).toString();
    // The two-number type is added only on demand, when the box holds a single item, so a model
    // saved with two numbers can still be shown.
    if (ticketTypeOf(tipo) == TicketType::TwoNumbers && DBC_TIPO->count() == 1)
        DBC_TIPO->addItem(kTwoNumbers);
    // A blank type selects nothing. A type not found in the box also gives -1 from findText.
    DBC_TIPO->setCurrentIndex(tipo.isEmpty() ? -1 : DBC_TIPO->findText(tipo.trimmed()));
    m_loading = false;
    // Called after m_loading drops, because the textChanged handler skipped the refresh during
    // loading.
    showSampleText();
}

void TForm_rifa::showSampleText()
{
    // The sample gets its own clone, parented to it. Later edits reach it only at the next call.
    Txt_amostra->setDocument(DBRichEdit1->document()->clone(Txt_amostra));
}

void TForm_rifa::showPricePanel()
{
    LBL_VALOR_RIFA->setText(DBEdit3->text());
    // The panel hides only when both the price field and the model's saved date are blank.
    const bool empty = DBEdit3->text().trimmed().isEmpty() &&
                       m_register.value(QStringLiteral("Data_rifa")).toString().trimmed().isEmpty();
    // A background picture carries its own price: the panel shows with the basic picture
    // or none.
    Panel_data_valor->setVisible(!empty && CMB_IMAGEM->currentIndex() < 2);
}

void TForm_rifa::Tab_cadrifaAfterScroll()
{
    // Fields load first, so DBEdit2 holds the path Ativa_image reads and DBC_TIPO the type
    // Ativa_tipo reads.
    setFieldsFromModel();
    // A list prepared for the previous model is marked unprepared, so printing prepares it again.
    m_list.setUnprepared();
    Ativa_tipo();
    const QString path = m_register.value(QStringLiteral("Imagem_rifa")).toString();
    if (!path.isEmpty()) {
        const int mode = m_register.value(QStringLiteral("Imagem_tipo")).toInt();
        // The saved mode is clamped to the four positions of CMB_IMAGEM, e.g. a stored 7 shows as
        // mode 3.
        CMB_IMAGEM->setCurrentIndex(qBound(0, mode, 3));
        const bool found = Ativa_image(CMB_IMAGEM->currentIndex());
        // The notice appears only when a picture mode is set and its file is gone. A path saved
        // with mode 0 says nothing.
        if (!found && CMB_IMAGEM->currentIndex() > 0)
            msg::showMessage(
                QStringLiteral("Não foi possível mais encontrar a Imagem da Rifa na pasta onde ela foi "
                               "gravada (") +
                    path + QStringLiteral(" )"),
                this);
    } else {
        CMB_IMAGEM->setCurrentIndex(0);
        Ativa_image(0);
    }
    showPricePanel();
    AtivaBotao();
}

// While an edit is open only saving and cancelling apply: "Novo" becomes "Cancelar", and delete
// and locate are off.
void TForm_rifa::AtivaBotao()
{
    const bool editing = m_register.isEditing();
    btn_gravar->setEnabled(editing);
    btn_exc->setEnabled(!editing);
    btn_loc->setEnabled(!editing);
    btn_novo->setText(editing ? QStringLiteral("Cancelar") : QStringLiteral("Novo"));
    // Moving to another model would drop what was typed without a word: like "Localizar",
    // the navigator waits until the edit is saved or cancelled.
    for (QToolButton* b : {btn_primeiro, btn_anterior, btn_proximo, btn_ultimo})
        b->setEnabled(!editing);
}

// Repeated keystrokes open the edit once. Nothing happens while fields are being loaded.
void TForm_rifa::beginEdit()
{
    if (m_loading || m_register.isEditing())
        return;
    m_register.edit();
    AtivaBotao();
}

// Returns whether the chosen file exists; mode 0 returns true. All three images are cleared first,
// so at most the image of the current mode is non-null when printing reads them.
bool TForm_rifa::Ativa_image(int mode)
{
    m_basic = QImage();
    m_narrow = QImage();
    m_wide = QImage();
    img_fundobasica->clear();
    img_fundoSemCanhoto->clear();
    img_fundoTotal->clear();
    // Mode 0 and any out-of-range value show the plain sample with no picture.
    if (mode <= 0 || mode > 3) {
        // Without a picture the whole sample shows: stub fields, text and price.
        for (QWidget* w : {static_cast<QWidget*>(LBL_NOME_CANH), static_cast<QWidget*>(LBL_FONE_CANH),
                           static_cast<QWidget*>(Shp_nome1), static_cast<QWidget*>(Shp_nome2),
                           static_cast<QWidget*>(Shp_fone), static_cast<QWidget*>(Shp_canhoto),
                           static_cast<QWidget*>(Txt_amostra)})
            w->show();
        img_fundobasica->hide();
        img_fundoSemCanhoto->hide();
        img_fundoTotal->hide();
        showPricePanel();
        return true;
    }
    const QString path = resolvedPicture(DBEdit2->text());
    const bool found = !path.isEmpty() && QFileInfo(path).isFile();
    // A missing file loads the default picture but still returns false. For example, mode 2 with a
    // deleted file puts SemImagem into m_narrow and returns false.
    QImage image = loadPicture(found ? path : defaultPicture());
    // The stub fields show in modes 1 and 2. In mode 3 the wide picture covers the stub too.
    const bool stub = mode != 3;
    for (QWidget* w : {static_cast<QWidget*>(LBL_NOME_CANH), static_cast<QWidget*>(LBL_FONE_CANH),
                       static_cast<QWidget*>(Shp_nome1), static_cast<QWidget*>(Shp_nome2),
                       static_cast<QWidget*>(Shp_fone), static_cast<QWidget*>(Shp_canhoto)})
        w->setVisible(stub);
    Txt_amostra->setVisible(mode == 1);
    Panel_data_valor->setVisible(mode == 1);
    img_fundobasica->setVisible(mode == 1);
    img_fundoSemCanhoto->setVisible(mode == 2);
    img_fundoTotal->setVisible(mode == 3);
    if (mode == 1) {
        m_basic = image;
        img_fundobasica->setPixmap(QPixmap::fromImage(image));
    } else if (mode == 2) {
        m_narrow = image;
        // The backgrounds are set at fixed positions each time they are shown.
        img_fundoSemCanhoto->move(142, 6);
        img_fundoSemCanhoto->setPixmap(QPixmap::fromImage(image));
    } else {
        m_wide = image;
        img_fundoTotal->move(3, 7);
        img_fundoTotal->setPixmap(QPixmap::fromImage(image));
    }
    // The stretch chosen earlier is applied again to the new pictures.
    useBackgroundsStretched(m_stretched);
    if (mode == 1)
        showPricePanel();
    return found;
}

void TForm_rifa::useBackgroundsStretched(bool stretched)
{
    m_stretched = stretched;
    img_fundoSemCanhoto->setScaledContents(stretched);
    img_fundoTotal->setScaledContents(stretched);
    // With scaling off, the picture keeps its natural size and is anchored at the top-left corner.
    img_fundoSemCanhoto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    img_fundoTotal->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TForm_rifa::Ativa_tipo()
{
    const bool two = ticketType() == TicketType::TwoNumbers;
    // The second-number labels on header and stub show only for two-number tickets.
    for (QWidget* w : {LBL_NUMCAB2, LBL_NUMCAB2_N, LBL_NUMCANH2, LBL_NUMCANH2_N})
        w->setVisible(two);
    // The basic picture moves down a few pixels for two numbers.
    img_fundobasica->move(img_fundobasica->x(), two ? 43 : 40);
    MostrarCamposNum();
    Total_bilhetes();
}

void TForm_rifa::MostrarCamposNum()
{
    const bool two = ticketType() == TicketType::TwoNumbers;
    Ed_pedra_inc2->setVisible(two);
    BTN_INCLURPEDRA->move(BTN_INCLURPEDRA->x(), two ? 49 : 23);
}

// Without a valid block nothing changes, and the label keeps its last total.
void TForm_rifa::Total_bilhetes()
{
    const Block block = chosenBlock();
    if (!block.isValid())
        return;
    // The count depends on the type as well as the block.
    TotalBilhetesBloco = ticketsInBlock(block, ticketType());
    LBL_TOTAL_BIL->setText(QString::number(TotalBilhetesBloco));
}

void TForm_rifa::btn_novoClick()
{
    // The same button cancels while editing: the edit is dropped and the current model reloaded.
    if (m_register.isEditing()) {
        m_register.cancel();
        Tab_cadrifaAfterScroll();
        return;
    }
    m_register.insert();
    // The register is already inserting, so the clears run under m_loading; otherwise the editor's
    // textChanged would try to open an edit again.
    m_loading = true;
    DBEdit1->clear();
    DBEdit2->clear();
    DBEdit3->clear();
    DBRichEdit1->clear();
    // A new model starts as one-number with no picture.
    DBC_TIPO->setCurrentIndex(0);
    CMB_IMAGEM->setCurrentIndex(0);
    m_loading = false;
    showSampleText();
    Ativa_image(0);
    Ativa_tipo();
    showPricePanel();
    AtivaBotao();
    DBEdit1->setFocus();
}

void TForm_rifa::btn_gravarClick()
{
    // Type and picture mode are required. -1 means nothing was chosen.
    if (DBC_TIPO->currentIndex() < 0) {
        msg::warning(QStringLiteral("Favor, informe o TIPO"), kValtremonia60, this);
        return;
    }
    if (CMB_IMAGEM->currentIndex() < 0) {
        msg::warning(QStringLiteral("Favor, informe a posição da Imagem"), kValtremonia60, this);
        return;
    }
    // An edit is opened even when none is open, so saving without a change still posts.
    if (!m_register.isEditing())
        m_register.edit();
    QVariantMap values;
    // Fields are cut to fixed lengths: name 50, picture path 250 and price 10 characters.
    // Image2Click refuses longer paths before they get here.
    values.insert(QStringLiteral("Nome_rifa"), DBEdit1->text().left(50));
    values.insert(QStringLiteral("Texto_rifa"), report::documentToRtf(*DBRichEdit1->document()));
    values.insert(QStringLiteral("Imagem_rifa"), DBEdit2->text().left(250));
    // The mode's index is stored and is read back, clamped, by Tab_cadrifaAfterScroll.
    values.insert(QStringLiteral("Imagem_tipo"), CMB_IMAGEM->currentIndex());
    values.insert(QStringLiteral("Valor_rifa"), DBEdit3->text().left(10));
    values.insert(QStringLiteral("Tipo"), DBC_TIPO->currentText());
    m_register.post(values);
    // With no path the label shows the default picture, but m_basic keeps it only in mode 1, so
    // other modes print no basic picture.
    if (DBEdit2->text().isEmpty()) {
        m_basic = loadPicture(defaultPicture());
        img_fundobasica->setPixmap(QPixmap::fromImage(m_basic));
        m_basic = CMB_IMAGEM->currentIndex() == 1 ? m_basic : QImage();
    }
    showPricePanel();
    AtivaBotao();
    msg::showMessage(QStringLiteral("Dados da Rifa gravados com Sucesso!"), this);
}

void TForm_rifa::btn_excClick()
{
    // Nothing to delete in an empty table.
    if (m_register.isEmpty())
        return;
    if (!msg::question(QStringLiteral("Deseja Excluir esse Cadastro de Rifa?"),
                       QStringLiteral("Exclusão de Rifa"), this)) {
        msg::showMessage(QStringLiteral("Processo Cancelado!"), this);
        return;
    }
    m_register.remove();
    // Reloads whichever model the register holds after the removal.
    Tab_cadrifaAfterScroll();
    msg::showMessage(QStringLiteral("Rifa Excluída com Sucesso!"), this);
}

void TForm_rifa::btn_locClick()
{
    bool ok = false;
    const QString typed = askText(QStringLiteral("Informe Parte do Nome da Rifa a Localizar"),
                                  QStringLiteral("Localizar"), &ok);
    if (!ok || typed.isEmpty())
        return;
    // Names are typed in capitals (see the DBEdit1 handler), so the search text is raised too
    // before matching the start of Nome_rifa.
    if (m_register.locatePrefix(QStringLiteral("Nome_rifa"), typed.toUpper()))
        Tab_cadrifaAfterScroll();
    else
        msg::showMessage(QStringLiteral("Rifa não localizada!"), this);
}

void TForm_rifa::Image2Click()
{
    // The print module prints the pictures the transfer brought; it does not change them.
    if (platform::isPrintModule()) {
        // Refused in the print module.
        msg::showMessage(platform::kNotInPrintModule, this);
        return;
    }
    // The edit opens before the file dialog.
    beginEdit();
    const QString chosen = chooseImageFile();
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    // The path field keeps what the table keeps: a longer path would be cut to a name of no
    // file, and the picture lost without a word. It is refused before anything changes.
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // The throw reaches platform::guarded through run, and the path field is left as it was.
    if (const QString refusal = pictureTooLongText(path); !refusal.isEmpty())
        throw common::UserError(refusal, kValtremonia6);
    // The absolute path is stored, so the picture does not depend on the working folder.
    DBEdit2->setText(path);
    // Redraws the picture in the mode already chosen.
    CMB_IMAGEMSelect();
    msg::showMessage(QStringLiteral("OK!  Favor escolha a Posição da Imagem para que a mesma apareça!"),
                     this);
    CMB_IMAGEM->setFocus();
}

void TForm_rifa::CMB_IMAGEMSelect()
{
    const int mode = CMB_IMAGEM->currentIndex();
    Ativa_image(mode);
    const QString head =
        QStringLiteral("Esse tipo de Imagem já deverá conter:\n\n- O texto informando o Prêmio e "
                       "descrição de tudo, ");
    const QString tail =
        QStringLiteral("\n\nObs.: A Imagem e os Textos, devem ser Criadas no CorelDraw ou outro "
                       "programa similar, e exportado em .JPG");
    // Background modes get a notice: mode 2 must carry everything except the stub details, mode 3
    // the stub details too.
    if (mode == 2)
        msg::showMessage(head + QStringLiteral("exceto detalhes do Canhoto.") + tail, this);
    else if (mode == 3)
        msg::showMessage(head + QStringLiteral("Inclusive detalhes do Canhoto.") + tail, this);
    beginEdit();
}

void TForm_rifa::DBEdit2Change()
{
    // Clearing the path returns the sample to mode 0.
    if (DBEdit2->text().isEmpty()) {
        CMB_IMAGEM->setCurrentIndex(0);
        Ativa_image(0);
    }
}

void TForm_rifa::DBC_TIPOChange()
{
    beginEdit();
    Ativa_tipo();
    // Two-number tickets halve the count of tickets. The notice explains that the second number is
    // random and never repeats.
    if (ticketType() == TicketType::TwoNumbers)
        msg::warning(
            QStringLiteral("ATENÇÃO..\n\n\nA quantidade de Bilhete será Dividida por 2, economizando papel. "
                           "Assim cada Bilhete conterá 2 números, e o 2º será aleatório, mas eles não se "
                           "repetem nem Entre Si, nem com o 1º Número."),
            kValtremonia6, this);
}

void TForm_rifa::Label12DblClick()
{
    // Adds the two-number type when the box holds only one item.
    if (DBC_TIPO->count() == 1)
        DBC_TIPO->addItem(kTwoNumbers);
    // The print module offers both types and leaves the choice to the user.
    DBC_TIPO->setCurrentIndex(platform::isPrintModule() ? -1 : 0);
}

void TForm_rifa::applyCharFormat(const QTextCharFormat& format)
{
    beginEdit();
    // The format is merged into the selection and also into the editor's current format, so text
    // typed next takes it too.
    QTextCursor cursor = DBRichEdit1->textCursor();
    cursor.mergeCharFormat(format);
    DBRichEdit1->mergeCurrentCharFormat(format);
}

void TForm_rifa::img_negrito_acendeClick()
{
    QTextCharFormat f;
    // Bold toggles against the weight at the cursor: bold or heavier turns normal, anything
    // lighter turns bold.
    f.setFontWeight(DBRichEdit1->currentCharFormat().fontWeight() >= QFont::Bold ? QFont::Normal
                                                                                 : QFont::Bold);
    applyCharFormat(f);
}

void TForm_rifa::img_sublinhado_amareloClick()
{
    QTextCharFormat f;
    // Underline toggles against the format at the cursor.
    f.setFontUnderline(!DBRichEdit1->currentCharFormat().fontUnderline());
    applyCharFormat(f);
}

void TForm_rifa::cmb_tamSelect()
{
    QTextCharFormat f;
    // The size text, e.g. "12", converts to 12.0 points.
    f.setFontPointSize(cmb_tam->currentText().toDouble());
    applyCharFormat(f);
}

void TForm_rifa::cmb_fonteSelect()
{
    QTextCharFormat f;
    f.setFontFamilies({cmb_fonte->currentText()});
    applyCharFormat(f);
}

void TForm_rifa::ColorBox1Select()
{
    QTextCharFormat f;
    // The colour comes from the item data set in fillStyleTools.
    f.setForeground(ColorBox1->currentData().value<QColor>());
    applyCharFormat(f);
}

void TForm_rifa::ComboBox1Select()
{
    // A new block changes the total and drops any prepared list.
    Total_bilhetes();
    m_list.setUnprepared();
    // Printing returns to the whole block, which also resets the end of the range to 50.
    RDB_1->setChecked(true);
    RDB_1Click();
}

void TForm_rifa::ComboBox2Select()
{
    // Index 1 shows the list panel and enables the list option. Any other choice hides it and
    // withdraws the list option.
    if (ComboBox2->currentIndex() == 1) {
        Panel_repetir->move(570, 160);
        Panel_repetir->show();
        Panel_impressao->move(Panel_impressao->x(), 413);
        RDB_2->setEnabled(true);
        RDB_1->setChecked(true);
        RDB_1Click();
    } else {
        Panel_repetir->hide();
        Panel_impressao->move(Panel_impressao->x(), 162);
        // An auto-exclusive radio button cannot be unchecked directly, so exclusivity is switched
        // off for the uncheck.
        RDB_2->setAutoExclusive(false);
        RDB_2->setChecked(false);
        RDB_2->setAutoExclusive(true);
        RDB_2->setEnabled(false);
    }
}

void TForm_rifa::RDB_1Click()
{
    // Whole-block printing starts with the range end at 50.
    ED_FIM->setText(QStringLiteral("50"));
    BTN_PREPARAR->hide();
}

void TForm_rifa::RDB_2Click()
{
    BTN_PREPARAR->move(280, 137);
    // The prepare button shows only while the list is not prepared.
    BTN_PREPARAR->setVisible(!m_list.isPrepared());
}

void TForm_rifa::BTN_PREPARARClick()
{
    // Checks run in order: an option is chosen, the list has entries, and the entries fit the
    // type. Only then is the list prepared.
    if (!RDB_1->isChecked() && !RDB_2->isChecked()) {
        msg::error(
            QStringLiteral("Favor, escolha se deseja imprimir o Bloco Todo ou A Lista de Repetidos..."),
            kValtremonia6, this);
        return;
    }
    if (m_list.isEmpty()) {
        msg::information(
            QStringLiteral("A lista de Bilhetes Extras(Repetidos), está VAZIA. Favor, abra uma Lista "
                           "Gravada ou Inclua novos Números de Bilhetes "),
            kValtremonia6, this);
        return;
    }
    const auto format = m_list.formatCheck(ticketType(), msg::Kind::Error);
    if (!format.isEmpty()) {
        msg::show(format, this);
        return;
    }
    if (prepara_repetidos())
        msg::information(QStringLiteral("OK, lista de Bilhetes Extras(Repetidos) prontos pra Imprimir. Pode "
                                        "informar agora o Intervalo a Imprimir e click no botão IMPRIMIR"),
                         kValtremonia6, this);
}

bool TForm_rifa::prepara_repetidos()
{
    // The range is at least 0..1, so an empty list does not give a 0..0 gauge.
    Gauge1->setRange(0, qMax(1, m_list.count()));
    Gauge1->setValue(0);
    Gauge1->show();
    platform::messages::Message refusal;
    try {
        refusal = m_list.prepare(m_db, chosenBlock(), RDB_2->isChecked());
    } catch (...) {
        Gauge1->hide();
        throw;
    }
    if (!refusal.isEmpty()) {
        Gauge1->hide();
        msg::show(refusal, this);
        return false;
    }
    Gauge1->setValue(Gauge1->maximum());
    Gauge1->hide();
    LBL_PROGRESSO->hide();
    BTN_PREPARAR->hide();
    QSqlQuery q = m_db.exec(
        kRepeatedFile, QStringLiteral("SELECT COUNT(*) FROM %1").arg(data::Database::sqlName(kRepeatedFile)));
    // The range end becomes the count of prepared rows, so printing covers the whole prepared list
    // by default.
    ED_FIM->setText(QString::number(q.next() ? q.value(0).toInt() : 0));
    return true;
}

void TForm_rifa::BitBtn1Click()
{
    // Snapshot of the window's state for checkRafflePrint. Since btn_gravar is enabled only while
    // an edit is open, request.editing tells an unsaved model.
    RafflePrintRequest request;
    request.editing = btn_gravar->isEnabled();
    request.blockIndex = ComboBox1->currentIndex();
    request.printMode = ComboBox2->currentIndex();
    request.listPanelShown = !Panel_repetir->isHidden();
    request.type = ticketType();
    request.printBlock = RDB_1->isChecked();
    request.printList = RDB_2->isChecked();
    request.start = ED_INI->text();
    request.end = ED_FIM->text();
    request.listCount = m_list.count();
    RaffleBank bank(m_db);
    const Block block = chosenBlock();
    int first = 0;
    int last = 0;
    // The format and bank checks are passed as callbacks, so they run only when checkRafflePrint
    // asks. first and last receive the range to print.
    const auto refusal = checkRafflePrint(
        request, [&] { return m_list.formatCheck(ticketType(), msg::Kind::Error); },
        [&] { return bank.holds(block, ticketType()); }, &first, &last);
    if (refusal) {
        msg::show(refusal->message, this);
        // A refusal may name a child widget by object name; that widget gets focus.
        if (QWidget* field = findChild<QWidget*>(refusal->focus); field && !refusal->focus.isEmpty())
            field->setFocus();
        return;
    }
    QList<QSqlRecord> rows;
    // A block prints the bank's tickets from first to last.
    if (request.printBlock) {
        rows = bank.tickets(block, first, last);
    } else {
        if (m_list.isEmpty()) {
            msg::show(msg::message(msg::Kind::Question,
                                   QStringLiteral("Você marcou que Deseja Imprimir a Lista de Números "
                                                  "Extras(Repetidos), mas essa Lista Está Vazia!"),
                                   kValtremonia6),
                      this);
            return;
        }
        if (!m_list.isPrepared()) {
            // An unprepared list is prepared here, and the range end is taken from the count that
            // prepara_repetidos wrote to ED_FIM.
            if (!prepara_repetidos())
                return;
            last = ED_FIM->text().toInt();
        }
        rows = preparedTickets(m_db, first, last);
    }
    // The page takes the window as it stands. Only the image of the current picture mode is
    // non-null, so only that picture prints.
    TRel_rifas rel;
    RafflePage page;
    page.digits = block.digits;
    page.twoNumbers = ticketType() == TicketType::TwoNumbers;
    page.text = report::documentToRtf(*DBRichEdit1->document());
    page.basic = m_basic;
    page.narrow = m_narrow;
    page.wide = m_wide;
    page.stretched = m_stretched;
    // The price and date print only when the sample's panel is showing.
    page.priceShown = !Panel_data_valor->isHidden();
    page.price = LBL_VALOR_RIFA->text();
    page.date = m_register.value(QStringLiteral("Data_rifa")).toString();
    rel.setupRaffle(page);
    // The rows feed the report as a data set, and the prepared report opens in the preview.
    const report::SqlRecordDataSet data(rows);
    report::preview(rel.QRP_RIFA.prepare(data), this);
}

void TForm_rifa::Button6Click()
{
    msg::information(
        QStringLiteral(
            "Caso você queira criar uma Art em CorelDraw ou outro aplicativo, faça-o do tamanho de um "
            "Bilhete, e converta-o em imagem,e com isso, poderá usá-la aqui, definindo o TIPO como "
            "\"Imagem/Art Fundo Sem Canhoto\". Nesta imagem é ideal que já venha com todo o Texto indicando "
            "as premiações e detalhes do Canhoto, deixando apenas os espaços para o Nº DO BILHETE, que aqui "
            "o sistema coloca."),
        kValtremonia6, this);
}

void TForm_rifa::refreshList()
{
    // Rebuilt from m_list in full after every change; the count label follows.
    ListBox1->clear();
    ListBox1->addItems(m_list.entries());
    LBL_TOTAL_REP->setText(QString::number(m_list.count()));
}

void TForm_rifa::BTN_INCLURPEDRAClick()
{
    bool focusSecond = false;
    const auto refusal =
        m_list.add(Ed_pedra_inc->text(), !Ed_pedra_inc2->isHidden() ? Ed_pedra_inc2->text() : QString(),
                   ticketType(), chosenBlock(), &focusSecond);
    if (!refusal.isEmpty()) {
        msg::show(refusal, this);
        (focusSecond ? Ed_pedra_inc2 : Ed_pedra_inc)->setFocus();
        return;
    }
    // The list now differs from any file, so closing the window will ask before it is lost.
    m_listSaved = false;
    Ed_pedra_inc->clear();
    Ed_pedra_inc2->clear();
    Ed_pedra_inc->setFocus();
    refreshList();
    // After adding, printing returns to the whole block.
    RDB_1->setChecked(true);
    RDB_1Click();
    Total_bilhetes();
}

void TForm_rifa::ExcluirNmero1Click()
{
    const int row = ListBox1->currentRow();
    // Deletes only when the current row is also selected, so a stale current row after a click
    // elsewhere removes nothing.
    if (row < 0 || !ListBox1->currentItem() || !ListBox1->currentItem()->isSelected())
        return;
    m_list.remove(row);
    m_listSaved = false;
    refreshList();
}

void TForm_rifa::Button1Click()
{
    if (!msg::question(QStringLiteral("Deseja Limpa esta Lista?"), kValtremonia60, this))
        return;
    // m_listSaved is not changed here; an empty list never triggers the question in reject.
    m_list.clear();
    refreshList();
}

void TForm_rifa::Button4Click()
{
    if (m_list.isEmpty()) {
        msg::warning(QStringLiteral("Lista de Números a Repetir está Vazia!"), kValtremonia, this);
        return;
    }
    // The last list opened is offered as the name; otherwise the dialog opens in the list folder.
    const QString chosen = chooseListToSave(listFolder(), ArquivoListaAtual);
    if (chosen.isEmpty())
        return;
    const QString path = rifFileName(chosen);
    const platform::WriteOutcome saved = saveRif(path, m_list.entries());
    // Marked saved even when the drive did not confirm the write.
    m_listSaved = true;
    // Saved either way; a list the drive did not confirm is told so in the same box.
    if (saved.unconfirmed())
        msg::warning(platform::unconfirmedText(path), kValtremonia6, this);
    else
        msg::showMessage(QStringLiteral("Dados Gravados com sucesso!"), this);
}

void TForm_rifa::Button3Click()
{
    const QString path = chooseListToOpen(listFolder());
    if (path.isEmpty())
        return;
    QFile file(path);
    // A list that cannot be opened ends the action with the system's reason.
    if (!file.open(QIODevice::ReadOnly))
        throw common::UserError(QStringLiteral("Não foi possível abrir a lista %1: %2")
                                    .arg(QDir::toNativeSeparators(path), file.errorString()),
                                kValtremonia6);
    const QStringList entries = readRif(file.readAll());
    // The file's entries replace the list. An empty file gives an empty list.
    m_list.assign(entries);
    m_listSaved = true;
    refreshList();
    if (!entries.isEmpty()) {
        // The path is remembered only for a list with entries. A format mismatch is shown as a
        // warning, not a refusal, since the type can still change.
        ArquivoListaAtual = path;
        const auto warning = m_list.formatCheck(ticketType(), msg::Kind::Warning);
        if (!warning.isEmpty())
            msg::show(warning, this);
    }
    // Both options are cleared, so the user chooses again what to print.
    for (QRadioButton* r : {RDB_1, RDB_2}) {
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    Total_bilhetes();
}

// A build locks the window; afterwards each control returns to the state it had before, so
// that "Gravar Dados" (whose state tells an edited model) and the other controls that were
// off stay off.
void TForm_rifa::setControlsEnabled(bool enabled)
{
    // Only direct children of the window are locked, except the build panel, plus the four build
    // controls named explicitly.
    if (!enabled) {
        m_enabledBefore.clear();
        QList<QWidget*> locked;
        for (QWidget* w : findChildren<QWidget*>())
            if (w->parent() == this && w != Panel_criarbanco)
                locked << w;
        locked << ComboBox3 << Button5 << BitBtn2 << Image3;
        for (QWidget* w : locked) {
            // WA_ForceDisabled marks a widget disabled by itself rather than through its parent;
            // that is the state saved for restoring.
            m_enabledBefore.insert(w, !w->testAttribute(Qt::WA_ForceDisabled));
            w->setEnabled(false);
        }
        return;
    }
    // Each widget returns to its own saved state, then the map is emptied.
    for (auto it = m_enabledBefore.cbegin(); it != m_enabledBefore.cend(); ++it)
        it.key()->setEnabled(it.value());
    m_enabledBefore.clear();
}

void TForm_rifa::Button5Click()
{
    // processEvents in the progress callback lets clicks through during a build; this flag stops a
    // second build from starting.
    if (m_building)
        return;
    m_building = true;
    setControlsEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::messages::Message result;
    try {
        result =
            RaffleBank(m_db).build(ComboBox3->currentIndex(), [this](int value, int maximum, int counter) {
                Gauge2->setRange(0, qMax(1, maximum));
                Gauge2->setValue(value);
                if (counter >= 0)
                    ED_QT->setText(QString::number(counter));
                QApplication::processEvents();
            });
    } catch (...) {
        // On an exception the cursor, the controls and the flag are restored before the error goes
        // on.
        QApplication::restoreOverrideCursor();
        setControlsEnabled(true);
        m_building = false;
        throw;
    }
    QApplication::restoreOverrideCursor();
    setControlsEnabled(true);
    m_building = false;
    msg::show(result, this);
}

void TForm_rifa::BitBtn2Click()
{
    // Shows whatever checkTableReport returns for the database.
    msg::show(checkTableReport(m_db), this);
}

void TForm_rifa::Image3Click()
{
    // Closes the panel F10 opened.
    Panel_criarbanco->hide();
}

// Esc and the close button end here. The repeated list lives only in the window, so a list
// typed and not written to a file is not thrown away without asking.
void TForm_rifa::reject()
{
    // A bank build runs to its end with the window on screen: closing it under the build
    // would leave the build running unseen and the main window free to start another.
    if (m_building)
        return;
    // At the session's end the unsaved list is dropped without the question: the program
    // ends whatever the answer.
    if (!m_list.isEmpty() && !m_listSaved && !platform::terminationRequested() &&
        !msg::question(QStringLiteral("A Lista de Números a Repetir não foi gravada e será perdida. Deseja "
                                      "fechar assim mesmo?"),
                       kValtremonia6, this))
        return;
    // Reached only when no build runs and the list is empty, saved, at the session's end, or given
    // up by the user.
    QDialog::reject();
}

void TForm_rifa::keyPressEvent(QKeyEvent* event)
{
    // F10 shows the bank panel at a fixed place and raises it above its siblings.
    if (event->key() == Qt::Key_F10) {
        Panel_criarbanco->move(93, 247);
        Panel_criarbanco->show();
        Panel_criarbanco->raise();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        // The print module has no transfer of its own to start.
        if (platform::isPrintModule())
            return;
        msg::information(
            QStringLiteral("Se você criou LISTA DE NÚMEROS REPETIDOS, você deverá localizar esse arquivo "
                           "e colocá-lo no mesmo local onde será gravado o Módulo de Impressão."),
            kValtremonia6, this);
        // The session's end closed the notice, and the windows with it.
        if (platform::terminationRequested())
            return;
        // The opener runs inside platform::guarded, so an error in it stays within this key press.
        if (s_transferOpener)
            platform::guarded([this] { s_transferOpener(this); }, this);
        return;
    }
    // Any other key gets the dialog's own handling, Esc included, which ends in reject.
    QDialog::keyPressEvent(event);
}

bool TForm_rifa::eventFilter(QObject* watched, QEvent* event)
{
    // Double-clicking Label12 offers the two-number type (Label12DblClick).
    if (watched == Label12 && event->type() == QEvent::MouseButtonDblClick) {
        run(&TForm_rifa::Label12DblClick);
        return true;
    }
    // A press on the basic picture works like the choose-picture button.
    if (watched == img_fundobasica && event->type() == QEvent::MouseButtonPress) {
        run(&TForm_rifa::Image2Click);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // For the number fields registered in restrictToNumbers, Enter moves focus to the next
        // field instead of reaching the dialog's default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TForm_rifa::chooseImageFile()
{
    // Opens in the program folder; only the listed picture extensions show.
    return QFileDialog::getOpenFileName(
        this, QStringLiteral("Imagem da Rifa"), m_programFolder,
        QStringLiteral("Imagens (*.jpg *.jpeg *.JPG *.bmp *.BMP *.png *.PNG)"));
}

QString TForm_rifa::chooseListToSave(const QString& folder, const QString& proposed)
{
    // A remembered list path opens the dialog on that file; otherwise it opens in the list folder.
    return QFileDialog::getSaveFileName(this, QStringLiteral("Gravar Lista"),
                                        proposed.isEmpty() ? folder : proposed,
                                        QStringLiteral("Arquivo de Rifa (*.Rif *.rif *.RIF)"));
}

QString TForm_rifa::chooseListToOpen(const QString& folder)
{
    return QFileDialog::getOpenFileName(this, QStringLiteral("Usar uma Lista Gravada"), folder,
                                        QStringLiteral("Arquivos Rifas (*.Rif *.rif *.RIF)"));
}

QString TForm_rifa::askText(const QString& title, const QString& prompt, bool* ok)
{
    // A cancelled prompt sets *ok false and returns an empty string.
    const auto answer = platform::askText(this, title, prompt, QString());
    *ok = answer.has_value();
    return answer.value_or(QString());
}

} // namespace raffles
