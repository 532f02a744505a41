/*
 * Edits the register of ticket and admission models (name, ticket and stub texts, picture and its
 * placement, ticket type, QR and barcode use) and previews a range of prepared cards printed with
 * the current model. The register's current row fills the fields through setFieldsFromModel, and
 * Tab_CadbilheteAfterScroll then lays out the picture, the ticket type and the codes. User edits
 * put the register into edit mode through beginEdit, and btn_gravarClick gathers the fields into a
 * value map and posts it. Handlers run through run so that a thrown UserError is shown instead of
 * escaping, and m_loading stops programmatic filling from starting an edit. The static
 * TextoEmEdicao tells the style tools which of the two text editors to format.
 */
#include "raffles/unt_bilhete.h"

#include "common/usererror.h"
#include "data/database.h"
#include "platform/messages.h"
#include "platform/onelineedits.h"
#include "platform/programmode.h"
#include "platform/textprompt.h"
#include "raffles/printchecks.h"
#include "raffles/raffletables.h"
#include "raffles/trel_rifas.h"
#include "report/dataset.h"
#include "report/preview.h"
#include "report/richtext.h"
#include "report/symbols.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextCharFormat>

namespace raffles {

// Used by the constructor to limit the range edits and by FormShow to fill the size, font and
// colour boxes.
void fillStyleTools(QComboBox* sizes, QComboBox* fonts, QComboBox* colours);
void restrictToNumbers(QLineEdit* edit, QObject* filterOwner);

namespace msg = platform::messages;
using msg::kValtremonia6;
using msg::kValtremonia60;

// Static, so it keeps its value between windows: "Bilh" selects the ticket editor and "Canh" the
// stub editor. FormShow and eventFilter set it, and editorInUse reads it.
QString TForm_bilhete::TextoEmEdicao;

namespace {

// The shipped art is stored under this bare name. picturePath maps the name to mod/ under the
// program folder, and btn_gravarClick turns the full path back into the name.
const QString kShippedArt = QStringLiteral("Art_ingresso.jpg");

// Draws the QR matrix centred on a white square of side pixels, with each module as wide as side
// divided by the matrix width plus a quiet zone on both sides. For example, side 50 and a span of
// 25 give 2-pixel modules, so a 21-module matrix takes 42 pixels at offset (50-42)/2 = 4. An empty
// matrix leaves the square plain white.
QPixmap qrPicture(const QString& value, int side)
{
    const report::QrMatrix qr = report::qrMatrix(value);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (qr.size > 0) {
        const int span = qr.size + 2 * report::kQrQuietModules;
        // qMax keeps each module at least one pixel wide even when the span is wider than the
        // side.
        const int module = qMax(1, side / span);
        const int offset = (side - module * qr.size) / 2;
        QPainter p(&image);
        for (int y = 0; y < qr.size; ++y)
            for (int x = 0; x < qr.size; ++x)
                if (qr.dark(x, y))
                    p.fillRect(offset + x * module, offset + y * module, module, module, Qt::black);
    }
    return QPixmap::fromImage(image);
}

// Paints each set module as a black bar one pixel wide, starting at x = 2 and running the full
// height. Unset modules stay transparent, so the label's background shows through the gaps.
QPixmap barPicture(const QString& value, const QSize& size)
{
    const std::vector<bool> bars = report::interleaved2of5Modules(value);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (std::size_t i = 0; i < bars.size(); ++i)
        if (bars[i])
            p.fillRect(QRect(2 + int(i), 0, 1, size.height()), Qt::black);
    return QPixmap::fromImage(image);
}

} // namespace

// The register works on the tickets table keyed by Codigo. cardTable names the prepared cards used
// for the sample and for printing, and preparedCards is handed to the print check as the total of
// cards.
TForm_bilhete::TForm_bilhete(data::Database& database, const QString& programFolder, const QString& cardTable,
                             const QString& preparedCards, QWidget* parent)
    : QDialog(parent), m_db(database), m_programFolder(programFolder), m_cardTable(cardTable),
      m_preparedCards(preparedCards), m_register(database, kTicketsFile, QStringLiteral("Codigo"))
{
    setupUi(this);
    restrictToNumbers(Ed_de, this);
    restrictToNumbers(Ed_fim, this);
    platform::keepEditsOnOneLine(this);
    // Focus events on the two editors record which one was used last, so that bold, underline,
    // size, font and colour apply to it.
    DBRichEdit1->installEventFilter(this);
    DBR_CANHOTO1->installEventFilter(this);

    connect(btn_novo, &QPushButton::clicked, this, [this] { run(&TForm_bilhete::btn_novoClick); });
    connect(btn_gravar, &QPushButton::clicked, this, [this] { run(&TForm_bilhete::btn_gravarClick); });
    connect(btn_exc, &QPushButton::clicked, this, [this] { run(&TForm_bilhete::btn_excClick); });
    connect(btn_loc, &QPushButton::clicked, this, [this] { run(&TForm_bilhete::btn_locClick); });
    // Each navigator button moves the register and then reloads the fields through run, so a model
    // whose picture is missing shows its error and still becomes current.
    auto nav = [this](QToolButton* b, void (ModelRegister::*move)()) {
        connect(b, &QToolButton::clicked, this, [this, move] {
            (m_register.*move)();
            run(&TForm_bilhete::Tab_CadbilheteAfterScroll);
        });
    };
    nav(btn_primeiro, &ModelRegister::first);
    nav(btn_anterior, &ModelRegister::prior);
    nav(btn_proximo, &ModelRegister::next);
    nav(btn_ultimo, &ModelRegister::last);
    connect(Image2, &QToolButton::clicked, this, [this] { run(&TForm_bilhete::Image2Click); });
    connect(CMB_IMAGEM, &QComboBox::activated, this, [this] { run(&TForm_bilhete::CMB_IMAGEMSelect); });
    connect(DBC_TIPO, &QComboBox::activated, this, [this] { run(&TForm_bilhete::DBC_TIPOChange); });
    connect(DBC_QRCODE, &QComboBox::activated, this, [this] { run(&TForm_bilhete::DBC_QRCODEChange); });
    connect(DBC_CODBAR, &QComboBox::activated, this, [this] { run(&TForm_bilhete::DBC_CODBARChange); });
    connect(img_negrito_acende, &QToolButton::clicked, this,
            [this] { run(&TForm_bilhete::img_negrito_acendeClick); });
    connect(img_sublinhado_amarelo, &QToolButton::clicked, this,
            [this] { run(&TForm_bilhete::img_sublinhado_amareloClick); });
    connect(cmb_tam, &QComboBox::activated, this, [this] { run(&TForm_bilhete::cmb_tamSelect); });
    connect(cmb_fonte, &QComboBox::activated, this, [this] { run(&TForm_bilhete::cmb_fonteSelect); });
    connect(ColorBox1, &QComboBox::activated, this, [this] { run(&TForm_bilhete::ColorBox1Select); });
    // Only ASCII a to z are raised to upper case; accented letters stay as typed. The cursor
    // position is saved and restored because setText moves the cursor to the end.
    connect(DBEdit2, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString upper = text;
        for (QChar& c : upper) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = c.toUpper();
        }
        if (upper != text) {
            const int pos = DBEdit2->cursorPosition();
            DBEdit2->setText(upper);
            DBEdit2->setCursorPosition(pos);
        }
        beginEdit();
    });
    // textEdited fires only on user typing, not on setText, so loading a model does not start an
    // edit here. Clearing the path by hand resets the picture mode.
    connect(DB_CAMINHO_IMAGEM, &QLineEdit::textEdited, this, [this] {
        beginEdit();
        run(&TForm_bilhete::DB_CAMINHO_IMAGEMChange);
    });
    // textChanged also fires when a model's RTF is loaded, which is why m_loading is checked
    // before starting an edit. Each change re-copies the document into the sample views.
    for (QTextEdit* e : {DBRichEdit1, DBR_CANHOTO1}) {
        connect(e, &QTextEdit::textChanged, this, [this] {
            if (m_loading)
                return;
            beginEdit();
            showSampleTexts();
        });
    }
    connect(BitBtn2, &QPushButton::clicked, this, [this] { run(&TForm_bilhete::BitBtn2Click); });
}

TForm_bilhete::~TForm_bilhete() = default;

// Routes a handler through platform::guarded with this window as parent, so errors thrown by the
// handler are reported there.
void TForm_bilhete::run(void (TForm_bilhete::*handler)())
{
    platform::guarded([this, handler] { (this->*handler)(); }, this);
}

// Focus starts in the ticket editor, so TextoEmEdicao starts on "Bilh" to match.
void TForm_bilhete::FormShow()
{
    DBRichEdit1->setFocus();
    TextoEmEdicao = QStringLiteral("Bilh");
    fillStyleTools(cmb_tam, cmb_fonte, ColorBox1);
    // The sample shows the first card's number and codes.
    if (!m_cardTable.isEmpty() && m_db.exists(m_cardTable)) {
        // Takes the lowest card numbered 10 or below and pads its number to six digits, so card 7
        // shows as "000007". The QR sample changes only when that card has a QRV value. With no
        // table or no row, the labels keep the default sample.
        QSqlQuery q =
            m_db.exec(m_cardTable, QStringLiteral("SELECT Cartela, Cod_barra, QRV FROM %1 WHERE Cartela "
                                                  "<= 10 ORDER BY Cartela LIMIT 1")
                                       .arg(data::Database::sqlName(m_cardTable)));
        if (q.next()) {
            m_sampleCard = q.value(0).toString().rightJustified(6, QLatin1Char('0'));
            if (!q.value(2).toString().isEmpty())
                m_sampleCode = q.value(2).toString();
        }
    }
    LBL_NUMCANH->setText(m_sampleCard);
    LBL_NUMBILH->setText(m_sampleCard);
    drawSampleCodes();
    // The sample values are read before the register opens, so the first model's layout draws
    // them.
    m_register.open();
    // A model whose picture is gone still opens the window: the error is shown and the
    // model stays current, to be given another picture.
    platform::guarded([this] { Tab_CadbilheteAfterScroll(); }, this);
}

void TForm_bilhete::drawSampleCodes()
{
    // The QR sides are 50 pixels on the ticket and 45 on the stub. The barcodes take each label's
    // current size.
    QR_bilhete->setPixmap(qrPicture(m_sampleCode, 50));
    QR_canhoto->setPixmap(qrPicture(m_sampleCode, 45));
    COD_bilhete->setPixmap(barPicture(m_sampleCard, COD_bilhete->size()));
    COD_canhoto->setPixmap(barPicture(m_sampleCard, COD_canhoto->size()));
}

void TForm_bilhete::setFieldsFromModel()
{
    // Set while filling so the textChanged and textEdited handlers do not treat loading as an
    // edit.
    m_loading = true;
    DBEdit1->setText(m_register.value(QStringLiteral("Codigo")).toString());
    DBEdit2->setText(m_register.value(QStringLiteral("Nome_bilh")).toString());
    DB_CAMINHO_IMAGEM->setText(m_register.value(QStringLiteral("Imagem_bilh")).toString());
    report::rtfToDocument(m_register.value(QStringLiteral("Texto_bilh")).toString(),
                          *DBRichEdit1->document());
    report::rtfToDocument(m_register.value(QStringLiteral("TextoCanhoto")).toString(),
                          *DBR_CANHOTO1->document());
    // findText returns -1 for a stored value that is not among the items, so the box then shows no
    // selection. Empty code fields show as kNoCode.
    auto select = [](QComboBox* box, const QString& text) {
        box->setCurrentIndex(box->findText(text.trimmed()));
    };
    select(DBC_TIPO, m_register.value(QStringLiteral("TipoBilhete")).toString());
    const QString qr = m_register.value(QStringLiteral("UsarQrCode")).toString();
    const QString bars = m_register.value(QStringLiteral("UsarCodBarra")).toString();
    select(DBC_QRCODE, qr.isEmpty() ? kNoCode : qr);
    select(DBC_CODBAR, bars.isEmpty() ? kNoCode : bars);
    m_loading = false;
    showSampleTexts();
}

void TForm_bilhete::showSampleTexts()
{
    // Each clone is parented to its sample view, which ties its lifetime to that view. The sample
    // is refreshed only by calls to this method.
    Txt_bilhete_amostra->setDocument(DBRichEdit1->document()->clone(Txt_bilhete_amostra));
    Txt_canhoto_amostra->setDocument(DBR_CANHOTO1->document()->clone(Txt_canhoto_amostra));
}

void TForm_bilhete::Tab_CadbilheteAfterScroll()
{
    setFieldsFromModel();
    // The stored picture mode is bounded to 0 (basic) or 1 (background art), and it is forced to 0
    // when there is no picture path.
    CMB_IMAGEM->setCurrentIndex(qBound(0, m_register.value(QStringLiteral("TipoImagem_bilh")).toInt(), 1));
    if (DB_CAMINHO_IMAGEM->text().isEmpty())
        CMB_IMAGEM->setCurrentIndex(0);
    AtivarBotao();
    // The type and codes apply even when the picture is gone; the missing picture is said
    // after them.
    AtivarTipoBilhete(DBC_TIPO->currentText());
    AjustarTamCampoCanhoto();
    Ativa_image(CMB_IMAGEM->currentIndex());
    // Applied again because Ativa_image resets the text visibility and the background geometry
    // that the ticket type decides.
    AtivarTipoBilhete(DBC_TIPO->currentText());
}

void TForm_bilhete::AtivarBotao()
{
    // While editing, only Save and Cancel (the New button relabelled) stay usable, so a half-typed
    // model is either posted or cancelled.
    const bool editing = m_register.isEditing();
    btn_gravar->setEnabled(editing);
    btn_loc->setEnabled(!editing);
    btn_exc->setEnabled(!editing);
    btn_novo->setText(editing ? QStringLiteral("Cancelar") : QStringLiteral("Novo"));
    // Moving to another model would drop what was typed without a word: like "Localizar",
    // the navigator waits until the edit is saved or cancelled.
    for (QToolButton* b : {btn_primeiro, btn_anterior, btn_proximo, btn_ultimo})
        b->setEnabled(!editing);
}

void TForm_bilhete::beginEdit()
{
    // Does nothing during loading or when already editing, so repeated keystrokes enter edit mode
    // only once.
    if (m_loading || m_register.isEditing())
        return;
    m_register.edit();
    AtivarBotao();
}

// Outside the print module, "art_ingresso.JPG" in any case becomes <program
// folder>/mod/Art_ingresso.jpg, a relative "fotos\a.jpg" becomes <program folder>/fotos/a.jpg, and
// an absolute path is returned unchanged. An empty field gives an empty path, meaning no picture.
QString TForm_bilhete::picturePath() const
{
    const QString path = DB_CAMINHO_IMAGEM->text();
    if (path.isEmpty())
        return {};
    // In the print module the transfer stores every picture by the bare name it copied it
    // under, in the module's own folder; the shipped art has no folder of its own there.
    if (platform::isPrintModule())
        return QFileInfo(path).isRelative()
                   ? QDir(m_programFolder)
                         .filePath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')))
                   : path;
    if (path.compare(kShippedArt, Qt::CaseInsensitive) == 0 || QFileInfo(path).isRelative())
        return QDir(m_programFolder)
            .filePath(path.compare(kShippedArt, Qt::CaseInsensitive) == 0
                          ? QStringLiteral("mod/") + kShippedArt
                          : QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return path;
}

bool TForm_bilhete::withStub() const
{
    return DBC_TIPO->currentText() == kWithStub;
}

// Stub texts are shown only when the texts are shown and the ticket type has a stub.
void TForm_bilhete::showTexts(bool shown)
{
    Txt_bilhete_amostra->setVisible(shown);
    DBRichEdit1->setVisible(shown);
    const bool stubTexts = shown && withStub();
    Txt_canhoto_amostra->setVisible(stubTexts);
    DBR_CANHOTO1->setVisible(stubTexts);
}

// Both images are cleared first, so a failed or empty load leaves no stale picture for printing.
// Mode 0 puts the picture beside the editable texts. Any other mode puts it behind as art, hides
// the texts and lowers the art under the other widgets.
void TForm_bilhete::Ativa_image(int mode)
{
    m_basic = QImage();
    m_art = QImage();
    img_basica->clear();
    img_fundo->clear();
    img_fundo->hide();
    const QString path = picturePath();
    if (path.isEmpty()) {
        showTexts(true);
        return;
    }
    // Thrown after clearing, so the window shows no picture while the model stays current. A file
    // that exists but cannot be decoded gives a null image without an error.
    if (!QFileInfo(path).isFile())
        throw common::UserError(
            QStringLiteral(
                "Não foi possível mais encontrar a Imagem do Bilhete/Ingresso na pasta onde ela foi "
                "gravada (") +
            DB_CAMINHO_IMAGEM->text() + QStringLiteral(" )"));
    QImage image(path);
    if (mode == 0) {
        m_basic = image;
        img_basica->setPixmap(QPixmap::fromImage(image));
        img_basica->show();
        showTexts(true);
    } else {
        m_art = image;
        img_fundo->setPixmap(QPixmap::fromImage(image));
        img_fundo->move(img_fundo->x(), 4);
        img_fundo->show();
        img_fundo->lower();
        img_basica->hide();
        showTexts(false);
    }
}

// Without a stub, the stub widgets are hidden, the background art is narrowed to 405 pixels from x
// = 120, and the cover pictures are raised over the stub area. With a stub, the art spans 522
// pixels from x = 1, and the stub texts and line appear only in basic picture mode.
void TForm_bilhete::AtivarTipoBilhete(const QString& type)
{
    const bool stub = type == kWithStub;
    if (!stub) {
        for (QWidget* w : {static_cast<QWidget*>(QR_canhoto), static_cast<QWidget*>(COD_canhoto),
                           static_cast<QWidget*>(LBL_NUMCANH), static_cast<QWidget*>(Txt_canhoto_amostra),
                           static_cast<QWidget*>(DBR_CANHOTO1), static_cast<QWidget*>(Shp_linha5)})
            w->hide();
        img_fundo->setGeometry(120, img_fundo->y(), 405, img_fundo->height());
        img_semcanhoto->show();
        img_semcanhoto->raise();
        img_semcanhoto2->show();
        img_semcanhoto2->raise();
    } else {
        img_fundo->setGeometry(1, img_fundo->y(), 522, img_fundo->height());
        img_semcanhoto->hide();
        img_semcanhoto2->hide();
        LBL_NUMCANH->show();
        const bool basic = CMB_IMAGEM->currentIndex() == 0;
        Txt_canhoto_amostra->setVisible(basic);
        DBR_CANHOTO1->setVisible(basic);
        Shp_linha5->setVisible(basic);
    }
    // The codes are recomputed at the end because which of them show depends on whether there is a
    // stub.
    MostrarQr_CodBarra();
}

void TForm_bilhete::MostrarQr_CodBarra()
{
    // When a box has no selection, the value stored in the register decides instead. ticketCodes
    // turns the two uses into the four visible positions.
    m_codes = ticketCodes(withStub(),
                          codeUseOf(DBC_QRCODE->currentIndex() >= 0
                                        ? DBC_QRCODE->currentText()
                                        : m_register.value(QStringLiteral("UsarQrCode")).toString()),
                          codeUseOf(DBC_CODBAR->currentIndex() >= 0
                                        ? DBC_CODBAR->currentText()
                                        : m_register.value(QStringLiteral("UsarCodBarra")).toString()));
    QR_bilhete->setVisible(m_codes.ticketQr);
    QR_canhoto->setVisible(m_codes.stubQr);
    COD_bilhete->setVisible(m_codes.ticketBarcode);
    COD_canhoto->setVisible(m_codes.stubBarcode);
}

void TForm_bilhete::AjustarTamCampoCanhoto()
{
    // Depends on m_codes, so it runs after MostrarQr_CodBarra. The height is kept for printing the
    // stub text.
    m_stubHeight = stubTextHeightPx(m_codes);
    Txt_canhoto_amostra->resize(Txt_canhoto_amostra->width(), m_stubHeight);
    DBR_CANHOTO1->resize(DBR_CANHOTO1->width(), m_stubHeight);
}

void TForm_bilhete::btn_novoClick()
{
    // While editing, this button is Cancel: the edit is dropped and the current model is reloaded.
    if (m_register.isEditing()) {
        m_register.cancel();
        Tab_CadbilheteAfterScroll();
        return;
    }
    DBEdit2->setFocus();
    m_register.insert();
    m_loading = true;
    DBEdit1->clear();
    DBEdit2->clear();
    DB_CAMINHO_IMAGEM->clear();
    DBRichEdit1->clear();
    DBR_CANHOTO1->clear();
    // The type is left unselected so that saving asks for it, while both code boxes fall back to
    // their first entry.
    DBC_TIPO->setCurrentIndex(-1);
    DBC_QRCODE->setCurrentIndex(0);
    DBC_CODBAR->setCurrentIndex(0);
    CMB_IMAGEM->setCurrentIndex(0);
    m_loading = false;
    Ativa_image(0);
    showSampleTexts();
    // All text areas are shown and the covers are hidden until a ticket type is chosen.
    Txt_bilhete_amostra->show();
    DBRichEdit1->show();
    Txt_canhoto_amostra->show();
    DBR_CANHOTO1->show();
    img_semcanhoto->hide();
    img_semcanhoto2->hide();
    MostrarQr_CodBarra();
    AjustarTamCampoCanhoto();
    AtivarBotao();
}

void TForm_bilhete::btn_gravarClick()
{
    QString path = DB_CAMINHO_IMAGEM->text();
    // The shipped art is stored by its bare name, so that the model finds it in any
    // program folder.
    const QString shipped = QDir(m_programFolder).filePath(QStringLiteral("mod/") + kShippedArt);
    // canonicalFilePath is empty for a file that does not exist, so the empty check keeps two
    // missing files from matching. Picking <program folder>/mod/Art_ingresso.jpg is therefore
    // saved as Art_ingresso.jpg.
    if (!platform::isPrintModule() && !path.isEmpty() && QFileInfo(path).isAbsolute() &&
        QFileInfo(path).canonicalFilePath() == QFileInfo(shipped).canonicalFilePath() &&
        !QFileInfo(shipped).canonicalFilePath().isEmpty()) {
        path = kShippedArt;
        DB_CAMINHO_IMAGEM->setText(path);
    }
    if (DBEdit2->text().trimmed().isEmpty()) {
        DBEdit2->setFocus();
        throw common::UserError(QStringLiteral("Favor informar um Nome para o Evento!"));
    }
    // A missing type warns and returns with the edit kept, while a missing name throws.
    if (DBC_TIPO->currentIndex() < 0) {
        msg::warning(QStringLiteral("Favor, informe o TIPO DO BILHETE"), kValtremonia60, this);
        DBC_TIPO->setFocus();
        return;
    }
    if (!m_register.isEditing())
        m_register.edit();
    QVariantMap values;
    // The name is cut to 50 characters and the path to 250 before posting.
    values.insert(QStringLiteral("Nome_bilh"), DBEdit2->text().left(50));
    values.insert(QStringLiteral("Texto_bilh"), report::documentToRtf(*DBRichEdit1->document()));
    values.insert(QStringLiteral("TextoCanhoto"), report::documentToRtf(*DBR_CANHOTO1->document()));
    values.insert(QStringLiteral("Imagem_bilh"), path.left(250));
    // qMax stores mode 0 when no picture mode is selected.
    values.insert(QStringLiteral("TipoImagem_bilh"), qMax(0, CMB_IMAGEM->currentIndex()));
    values.insert(QStringLiteral("TipoBilhete"), DBC_TIPO->currentText());
    values.insert(QStringLiteral("UsarQrCode"),
                  DBC_QRCODE->currentIndex() < 0 ? kNoCode : DBC_QRCODE->currentText());
    values.insert(QStringLiteral("UsarCodBarra"),
                  DBC_CODBAR->currentIndex() < 0 ? kNoCode : DBC_CODBAR->currentText());
    m_register.post(values);
    // Codigo is read back after posting, because an inserted model only receives its code then.
    DBEdit1->setText(m_register.value(QStringLiteral("Codigo")).toString());
    AtivarBotao();
    msg::showMessage(QStringLiteral("Dados do Bilhete/Ingresso gravados com Sucesso!"), this);
}

void TForm_bilhete::btn_excClick()
{
    // An empty register makes this a no-op. After a removal, whichever row the register lands on
    // is loaded.
    if (m_register.isEmpty())
        return;
    if (!msg::question(QStringLiteral("Deseja Excluir esse Cadastro de Bilhete/Ingresso?"),
                       QStringLiteral("Exclusão"), this)) {
        msg::showMessage(QStringLiteral("Processo Cancelado!"), this);
        return;
    }
    m_register.remove();
    msg::showMessage(QStringLiteral("Bilhete Excluído com Sucesso!"), this);
    Tab_CadbilheteAfterScroll();
}

void TForm_bilhete::btn_locClick()
{
    bool ok = false;
    const QString typed = askText(QStringLiteral("Pesquisa Evento"),
                                  QStringLiteral("Informe ao menos 4 caracteres inicais do evento:"), &ok);
    // A cancelled prompt returns silently. The text is not checked for the four characters the
    // prompt asks for.
    if (!ok)
        return;
    if (typed.isEmpty()) {
        msg::showMessage(QStringLiteral("Evento não localizado"), this);
        return;
    }
    // The search is upper-cased to match names, which are upper-cased as they are typed.
    if (m_register.locatePrefix(QStringLiteral("Nome_bilh"), typed.toUpper()))
        Tab_CadbilheteAfterScroll();
    else
        msg::showMessage(QStringLiteral("Evento não encontrado..."), this);
}

void TForm_bilhete::Image2Click()
{
    // Edit mode starts before the dialog opens, so cancelling the dialog still leaves the model in
    // edit.
    beginEdit();
    const QString chosen = chooseImageFile();
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    // The path field keeps what the table keeps: a longer path would be cut to a name of no
    // file. It is refused before anything changes.
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // pictureTooLongText returns empty when the path fits the stored field.
    if (const QString refusal = pictureTooLongText(path); !refusal.isEmpty())
        throw common::UserError(refusal, kValtremonia6);
    DB_CAMINHO_IMAGEM->setText(path);
    CMB_IMAGEMSelect();
    msg::showMessage(QStringLiteral("OK!  Favor escolha a Posição da Imagem para que a mesma apareça!"),
                     this);
    CMB_IMAGEM->setFocus();
}

void TForm_bilhete::CMB_IMAGEMSelect()
{
    // The ticket type is reapplied after Ativa_image because Ativa_image resets what the type
    // shows and hides.
    Ativa_image(CMB_IMAGEM->currentIndex());
    AtivarTipoBilhete(DBC_TIPO->currentText());
    if (CMB_IMAGEM->currentIndex() == 1)
        msg::showMessage(
            QStringLiteral(
                "Esse tipo de Imagem já deverá conter:\n\n- O texto informando a descrição de tudo.\n\nObs.: "
                "A Imagem e os Textos, devem ser Criadas no CorelDraw ou outro programa similar, seleciona a "
                "art e exportado em .JPG para usar aqui. As medidas base são:\n\n- Com Canhoto: "
                "Comprimento: até 11,2cm  Altura: até 3,8cm\n- Sem  Canhoto: Comprimento: até 9,7cm  Altura: "
                "até 3,8cm\n\n\nIMPORTANTE: Durante o processo de Exportação, escolha a opção MODO DE COR: "
                "RGB (24 bits )"),
            this);
    beginEdit();
    MostrarQr_CodBarra();
}

void TForm_bilhete::DB_CAMINHO_IMAGEMChange()
{
    // Only clearing the path acts here, returning the window to basic mode without a picture. A
    // typed path is applied when a picture mode is chosen.
    if (DB_CAMINHO_IMAGEM->text().isEmpty()) {
        CMB_IMAGEM->setCurrentIndex(0);
        Ativa_image(0);
        AtivarTipoBilhete(DBC_TIPO->currentText());
    }
}

void TForm_bilhete::DBC_TIPOChange()
{
    beginEdit();
    AtivarTipoBilhete(DBC_TIPO->currentText());
    AjustarTamCampoCanhoto();
}

void TForm_bilhete::DBC_QRCODEChange()
{
    beginEdit();
    // A refused choice is reported and reset to the first entry. The codes and the stub height are
    // recomputed either way. The true argument marks a QR choice, as opposed to a barcode.
    const auto refusal = refuseCodeChoice(withStub(), codeUseOf(DBC_QRCODE->currentText()), true);
    if (!refusal.isEmpty()) {
        msg::show(refusal, this);
        DBC_QRCODE->setCurrentIndex(0);
        DBC_QRCODE->setFocus();
    }
    MostrarQr_CodBarra();
    AjustarTamCampoCanhoto();
}

void TForm_bilhete::DBC_CODBARChange()
{
    beginEdit();
    const auto refusal = refuseCodeChoice(withStub(), codeUseOf(DBC_CODBAR->currentText()), false);
    if (!refusal.isEmpty()) {
        msg::show(refusal, this);
        DBC_CODBAR->setCurrentIndex(0);
        DBC_CODBAR->setFocus();
    }
    MostrarQr_CodBarra();
    AjustarTamCampoCanhoto();
}

QTextEdit* TForm_bilhete::editorInUse() const
{
    // Any value other than "Canh" selects the ticket editor.
    return TextoEmEdicao == QLatin1String("Canh") ? DBR_CANHOTO1 : DBRichEdit1;
}

void TForm_bilhete::applyCharFormat(const QTextCharFormat& format)
{
    beginEdit();
    QTextEdit* editor = editorInUse();
    // The cursor merge formats the selection, and the editor's own merge also makes the format
    // current for what is typed next.
    QTextCursor cursor = editor->textCursor();
    cursor.mergeCharFormat(format);
    editor->mergeCurrentCharFormat(format);
}

void TForm_bilhete::img_negrito_acendeClick()
{
    QTextCharFormat f;
    // Bold toggles on the weight at the cursor: Bold or heavier becomes Normal, and anything
    // lighter becomes Bold.
    f.setFontWeight(editorInUse()->currentCharFormat().fontWeight() >= QFont::Bold ? QFont::Normal
                                                                                   : QFont::Bold);
    applyCharFormat(f);
}

void TForm_bilhete::img_sublinhado_amareloClick()
{
    QTextCharFormat f;
    f.setFontUnderline(!editorInUse()->currentCharFormat().fontUnderline());
    applyCharFormat(f);
}

void TForm_bilhete::cmb_tamSelect()
{
    QTextCharFormat f;
    f.setFontPointSize(cmb_tam->currentText().toDouble());
    applyCharFormat(f);
}

void TForm_bilhete::cmb_fonteSelect()
{
    QTextCharFormat f;
    f.setFontFamilies({cmb_fonte->currentText()});
    applyCharFormat(f);
}

void TForm_bilhete::ColorBox1Select()
{
    QTextCharFormat f;
    // The colour comes from the item data that fillStyleTools stores.
    f.setForeground(ColorBox1->currentData().value<QColor>());
    applyCharFormat(f);
}

void TForm_bilhete::BitBtn2Click()
{
    TicketPrintRequest request;
    request.start = Ed_de->text();
    request.end = Ed_fim->text();
    request.totalCartelas = m_preparedCards;
    // Save is enabled only while editing, which tells the check that the model on screen is not
    // yet saved.
    request.editing = btn_gravar->isEnabled();
    request.printsQrCode = m_codes.ticketQr || m_codes.stubQr;
    const QString table = data::Database::sqlName(m_cardTable);
    int first = 0;
    int last = 0;
    // The callback counts cards in a range that have no QR value. checkTicketPrint uses it and, on
    // success, writes the card range to print into first and last.
    const auto refusal = checkTicketPrint(
        request,
        [&](int a, int b) {
            QSqlQuery q =
                m_db.exec(m_cardTable,
                          QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Cartela BETWEEN ? AND ? AND "
                                         "coalesce(QRV, '') = ''")
                              .arg(table),
                          {a, b});
            return q.next() ? q.value(0).toInt() : 0;
        },
        &first, &last);
    if (refusal) {
        msg::show(refusal->message, this);
        // Focus moves to the field named by the refusal only when one is named and found.
        if (QWidget* field = findChild<QWidget*>(refusal->focus); field && !refusal->focus.isEmpty())
            field->setFocus();
        return;
    }
    const auto rows =
        m_db.select(m_cardTable, {},
                    QStringLiteral("SELECT Cartela, Cod_barra, QRV FROM %1 WHERE Cartela >= ? AND "
                                   "Cartela <= ? ORDER BY Cartela")
                        .arg(table),
                    {first, last});
    TRel_rifas rel;
    TicketPage page;
    // The page is built from the window as it stands, not from the saved model, so unsaved changes
    // print too.
    page.withStub = withStub();
    page.background = CMB_IMAGEM->currentIndex() == 1;
    page.ticketText = report::documentToRtf(*DBRichEdit1->document());
    page.stubText = report::documentToRtf(*DBR_CANHOTO1->document());
    page.basic = m_basic;
    page.art = m_art;
    page.codes = m_codes;
    page.stubTextHeightPx = m_stubHeight;
    rel.setupTickets(page);
    const report::SqlRecordDataSet data(rows);
    report::preview(rel.ticketReport().prepare(data), this);
}

bool TForm_bilhete::eventFilter(QObject* watched, QEvent* event)
{
    // FocusIn on an editor switches the style tools' target.
    if (event->type() == QEvent::FocusIn) {
        if (watched == DBRichEdit1)
            TextoEmEdicao = QStringLiteral("Bilh");
        else if (watched == DBR_CANHOTO1)
            TextoEmEdicao = QStringLiteral("Canh");
    }
    if (event->type() == QEvent::KeyPress && (watched == Ed_de || watched == Ed_fim)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return or Enter in the range fields is consumed and moves focus to the next field,
        // instead of reaching the dialog.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TForm_bilhete::chooseImageFile()
{
    // The dialog starts in the program folder. An empty result means the dialog was cancelled.
    return QFileDialog::getOpenFileName(
        this, QStringLiteral("Imagem do Bilhete/Ingresso"), m_programFolder,
        QStringLiteral("Imagens (*.jpg *.jpeg *.JPG *.bmp *.BMP *.png *.PNG)"));
}

QString TForm_bilhete::askText(const QString& title, const QString& prompt, bool* ok)
{
    const auto answer = platform::askText(this, title, prompt, QString());
    *ok = answer.has_value();
    return answer.value_or(QString());
}

} // namespace raffles
