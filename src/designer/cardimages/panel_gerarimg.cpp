/*
 * Holds the card-image panel: it lists the cards typed in the print panel (or expanded from its
 * range), renders them as JPEG files, marks the rendered ones as sent, and shows the selected
 * card's image beside its buyer's phone so it can be copied and sent through the messaging web
 * page. A second page lists the cards already marked sent, filtered, and lets one be cleared or
 * queued to render again. m_entries is the state behind the render list: its rows match
 * ListCartela_IMG row for row, and each entry's ok flag decides whether its image may be previewed
 * or copied. The Host gives the print panel's fields, the database, the card model and the
 * callbacks into the designer.
 */
#include "designer/cardimages/panel_gerarimg.h"

#include "common/usererror.h"
#include "data/database.h"
#include "designer/cardimages/cardimagerenderer.h"
#include "designer/cardimages/clipboardfile.h"
#include "designer/cardimages/imagefolder.h"
#include "designer/cardimages/messaging.h"
#include "designer/cardimages/sentcards.h"
#include "designer/layoutstore.h"
#include "designer/printrange.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/textprompt.h"
#include "platform/waitcursor.h"
#include "shell/tform1base.h"
#include "ui_panel_gerarimg.h"

#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this free function; the comma
// expression in the constructor's initialiser runs it before the Ui object is made and setupUi
// loads the form.
static void initCardImageResources()
{
    Q_INIT_RESOURCE(cardimages);
}

namespace designer::cardimages {

namespace m = platform::messages;

namespace {

// The two notice names Timer1Timer tells apart; any other value of AvisoPiscante stops the timer
// at its next tick.
const QString kAvisoCopia = QStringLiteral("Aviso_copia");
const QString kAvisoGerada = QStringLiteral("Aviso_CartelaGerada");
const QString kSelecione =
    QStringLiteral("Favor click em uma das Imagens de Cartela já Geradas para Selecioná-la!");

bool isEnterOrTab(const QKeyEvent* key)
{
    // Tab counts as confirming, so leaving a field with Tab does what Enter does.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab;
}

} // namespace

Panel_GerarIMG::Panel_GerarIMG(const Host& host, QWidget* parent)
    : QFrame(parent), m_ui((initCardImageResources(), std::make_unique<Ui::Panel_GerarIMG>())), m_host(host)
{
    m_ui->setupUi(this);
    // The panel starts hidden; Img_gerarImagemClick shows it.
    hide();
    auto& u = *m_ui;
    // Turns a member-function pointer into a slot that calls it through platform::guarded with
    // this panel.
    auto g = [this](auto fn) {
        return [this, fn] { platform::guarded([this, fn] { (this->*fn)(); }, this); };
    };
    // Eight columns, in the order showSentList fills each row's cells.
    u.DBGrid3->setColumnCount(8);
    u.DBGrid3->setHorizontalHeaderLabels({QStringLiteral("CART. Nº"), QStringLiteral("COMPRADOR"),
                                          QStringLiteral("FONE"), QStringLiteral("CIDADE"),
                                          QStringLiteral("LOTE"), QStringLiteral("AutDigital"),
                                          QStringLiteral("VENDEDOR"), QStringLiteral("Validou em")});
    Pop_CartelasParaGerar = new QMenu(this);
    Pop_CartelasParaGerar->setObjectName(QStringLiteral("Pop_CartelasParaGerar"));
    Pop_CartelasParaGerar->addAction(u.ExcluirdaLista1);
    Pop_OpcaoGerEnviada = new QMenu(this);
    Pop_OpcaoGerEnviada->setObjectName(QStringLiteral("Pop_OpcaoGerEnviada"));
    Pop_OpcaoGerEnviada->addAction(u.Opcoes1);
    Pop_OpcaoGerEnviada->addAction(u.GerarNovamenteessaCartela1);
    Pop_OpcaoGerEnviada->addAction(u.ExcluirdaListadeMarcadaEnviada1);

    connect(u.BTN_Sapp, &QPushButton::clicked, this, g(&Panel_GerarIMG::BTN_SappClick));
    connect(u.Image70, &QToolButton::clicked, this, g(&Panel_GerarIMG::Image70Click));
    connect(u.ExcluirdaLista1, &QAction::triggered, this, g(&Panel_GerarIMG::ExcluirdaLista1Click));
    connect(u.img_copiar1, &QToolButton::clicked, this, g(&Panel_GerarIMG::img_copiar1Click));
    connect(u.BTN_Whats, &QPushButton::clicked, this, g(&Panel_GerarIMG::BTN_WhatsClick));
    connect(u.Image68, &QToolButton::clicked, this, g(&Panel_GerarIMG::Image68Click));
    connect(u.BitBtn1, &QPushButton::clicked, this, g(&Panel_GerarIMG::BitBtn1Click));
    connect(u.BitBtn3, &QPushButton::clicked, this, g(&Panel_GerarIMG::BitBtn3Click));
    connect(u.cmb_PesqImg, &QComboBox::activated, this, g(&Panel_GerarIMG::cmb_PesqImgCloseUp));
    connect(u.GerarNovamenteessaCartela1, &QAction::triggered, this,
            g(&Panel_GerarIMG::GerarNovamenteessaCartela1Click));
    connect(u.ExcluirdaListadeMarcadaEnviada1, &QAction::triggered, this,
            g(&Panel_GerarIMG::ExcluirdaListadeMarcadaEnviada1Click));
    connect(u.ListCartela_IMG, &QListWidget::currentRowChanged, this,
            g(&Panel_GerarIMG::ListCartela_IMGClick));
    // A scroll area's context-menu position is in viewport coordinates, so it is mapped from the
    // viewport to the screen.
    connect(u.ListCartela_IMG, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        Pop_CartelasParaGerar->popup(m_ui->ListCartela_IMG->viewport()->mapToGlobal(at));
    });
    connect(u.DBGrid3, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        Pop_OpcaoGerEnviada->popup(m_ui->DBGrid3->viewport()->mapToGlobal(at));
    });
    // Once two area-code digits are typed, focus moves to the phone field.
    connect(u.Ed_DDD, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.size() == 2)
            m_ui->Ed_Telefone->setFocus();
    });
    connect(&Timer1, &QTimer::timeout, this, g(&Panel_GerarIMG::Timer1Timer));
    // Mouse events of a list reach its viewport, not the list, so the filter is installed there;
    // eventFilter tells the watched widgets apart.
    u.ListCartela_IMG->viewport()->installEventFilter(this);
    u.Img_barraGerarImagem->installEventFilter(this);
    u.Label117->installEventFilter(this);
    u.Ed_DDD->installEventFilter(this);
    u.Ed_Telefone->installEventFilter(this);
    u.Ed_Diversos->installEventFilter(this);
}

Panel_GerarIMG::~Panel_GerarIMG() = default;

bool Panel_GerarIMG::messagingMode() const
{
    // Without Form1 the panel is never in messaging mode.
    return shell::Form1 && shell::Form1->EnvioWhatsApp == 1;
}

// ---- The render list -------------------------------------------------------------------

void Panel_GerarIMG::showEntries()
{
    auto* list = m_ui->ListCartela_IMG;
    // Signals are blocked so that clearing and refilling the list does not fire currentRowChanged
    // into ListCartela_IMGClick; the old row is selected again only when it still exists.
    const QSignalBlocker quiet(list);
    const int row = list->currentRow();
    list->clear();
    for (const RenderEntry& e : m_entries)
        list->addItem(e.text());
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row);
}

void Panel_GerarIMG::setEntries(const QList<int>& cards)
{
    m_entries.clear();
    for (int card : cards)
        m_entries.append({card, false});
    // Run outside the blocker, so currentRowChanged fires with -1, which ListCartela_IMGClick
    // ignores; the reset also keeps showEntries from restoring the old row on the new list.
    m_ui->ListCartela_IMG->setCurrentRow(-1);
    showEntries();
}

void Panel_GerarIMG::Img_gerarImagemClick()
{
    // A layout that cannot give images is refused before the field or the list changes.
    const PrintRequest request = m_host.printRequest();
    if (const QString refusal = imageRefusal(request); !refusal.isEmpty())
        throw common::UserError(refusal);
    // The normalised text is written back, so the field always ends with ";".
    const QString text = terminatedList(m_host.cardList->text());
    m_host.cardList->setText(text);
    // "0;" means the range applies; with "ate" empty the list is left as it was. "de" 10 and "ate"
    // 12 list cards 10, 11 and 12; "ate" below "de" lists none and skips the range check.
    if (text == QLatin1String("0;")) {
        if (!m_host.ate->text().trimmed().isEmpty()) {
            const int first = cardNumber(m_host.de->text());
            const int last = cardNumber(m_host.ate->text());
            // A range past the prepared cards is refused here as the run would refuse it,
            // before its cards are listed.
            if (last >= first)
                checkPrintRange(m_host.de->text(), m_host.ate->text(), request.choice.totalCart);
            setEntries(rangeCards(first, last));
        }
    } else {
        // parseCardList throws on a bad token before the list is replaced.
        setEntries(parseCardList(text));
    }
    if (m_host.closePrintPanel)
        m_host.closePrintPanel();
    move(144, 145);
    show();
    raise();
    m_ui->PaneControl->setCurrentIndex(0);
}

void Panel_GerarIMG::ExcluirdaLista1Click()
{
    const int row = m_ui->ListCartela_IMG->currentRow();
    // With no row selected, nothing is removed.
    if (row < 0 || row >= m_entries.size())
        return;
    m_entries.removeAt(row);
    m_ui->ListCartela_IMG->setCurrentRow(-1);
    showEntries();
}

void Panel_GerarIMG::Image70Click()
{
    hide();
    // Closing resets the card field to "0;" and empties the list and preview; in messaging mode
    // the designer is closed too.
    m_host.cardList->setText(QStringLiteral("0;"));
    setEntries({});
    clearPreview();
    m_ui->LBL_CartelaSelecionada->setText(QStringLiteral("000000"));
    if (messagingMode() && m_host.closeDesigner)
        m_host.closeDesigner();
}

void Panel_GerarIMG::Label115Click()
{
    m::information(
        QStringLiteral("Digite um número de cartela já validado e click em Gerar Imagem. Caso sejam "
                       "números alternados, poderá separar por Ponto e Vírgula, exemplo:\n\n250;4;1025\n\n"
                       "Caso sejam números em sequência, você poderá digitar logo acima no campo DE: xxx "
                       "ATÉ xxx e clicar no botão Gerar Imagem."),
        QStringLiteral("Valtemonia"), this);
}

void Panel_GerarIMG::Label117Click()
{
    // The wait cursor lasts until the function returns, error or not.
    const platform::WaitCursor busy;
    const QString folder = imageFolder(m_host.programFolder);
    if (!platform::openUrl(QUrl::fromLocalFile(folder)))
        throw common::UserError(
            QStringLiteral("Não foi possível abrir a pasta \"%1\".").arg(QDir::toNativeSeparators(folder)));
}

// ---- The rendering run ---------------------------------------------------------------------

void Panel_GerarIMG::BTN_SappClick()
{
    // The steps run in order: the security-mark check, saving pending changes, the layout refusal,
    // then gathering the cards; any refusal ends the run before a file is touched.
    auto& u = *m_ui;
    if (m_host.securityMarkShown && !m_host.securityMarkShown())
        throw common::UserError(QStringLiteral(
            "É ideal usar algum ítem de segurança, como o Código de Autenticação da Validação, "
            "QrCode/CS ou ao menos um Código de Barras em cartelas criadas que possam ser usadas "
            "para Envio por WhatsApp ou email.\n Favor vá ao menu OPÇÕES e inclua um desses itens, "
            "depois volte a gerar suas cartelas para Whatsapp!"));
    if (m_host.savePending)
        m_host.savePending();
    const PrintRequest request = m_host.printRequest();
    if (const QString refusal = imageRefusal(request); !refusal.isEmpty())
        throw common::UserError(refusal);

    const bool messaging = messagingMode();
    // In list mode the cards come from m_entries, the list the panel shows, not from the field
    // text again.
    const bool listMode = !isRangeText(m_host.cardList->text());
    data::Database& db = *m_host.database;
    QList<int> cards;
    QString stop; // a card already marked ends the run there
    if (!listMode) {
        // A notice from the range check is shown and the run ends with nothing rendered.
        if (const auto notice =
                checkPrintRange(m_host.de->text(), m_host.ate->text(), request.choice.totalCart)) {
            m::show(*notice, this);
            return;
        }
        const int de = cardNumber(m_host.de->text()), ate = cardNumber(m_host.ate->text());
        // Outside messaging mode a range holding any marked card is refused as a whole; in
        // messaging mode marked cards are rendered again.
        if (!messaging)
            if (const auto marked = firstMarkedInRange(db, m_host.model, de, ate))
                throw common::UserError(rangeStopText(*marked));
        cards = rangeCards(de, ate);
    } else {
        // The list is taken up to its first marked card; the stop text is thrown only after the
        // cards before it are rendered and marked. List 4;7;9 with 7 marked renders 4, then
        // reports 7.
        for (const RenderEntry& e : std::as_const(m_entries)) {
            if (!messaging && isMarked(db, m_host.model, e.card)) {
                stop = listStopText(e.card);
                break;
            }
            cards.append(e.card);
        }
        // When the first entry is already marked no card is taken and the range fields stay as
        // they were.
        if (!cards.isEmpty()) {
            m_host.de->setText(QString::number(cards.last()));
            m_host.ate->setText(QString::number(cards.last()));
        }
    }

    // Pages without a background picture get the event's title lines; in messaging mode
    // the organiser is told so once per program run.
    const bool noBackground = request.imagemA4.isNull() && request.imagemA5.isNull();
    if (noBackground && messaging && shell::Form1 && shell::Form1->img_validarTag == 0) {
        m::warning(
            QStringLiteral("Você não está usando IMAGEM DE FUNDO na cartela, assim o sistem vai gerar "
                           "Cartelas Virtuais com inclusão automática do TÍTULO DO EVENTO + DATA/HORA E "
                           "LOCAL. Caso esses dados cubram os dados de algum prêmio ou Nº da Cartela, ajuste "
                           "os premios e número mais para baixo desse Título"),
            m::kValtremoniaCaps, this);
        shell::Form1->img_validarTag = 1;
    }

    CardImageJob job;
    job.request = request;
    job.cards = cards;
    job.folder = imageFolder(m_host.programFolder);
    // The earlier run's images go only when this run draws a card: a run stopped at its first
    // card, already marked, or with no card to draw, leaves them for the organiser to send.
    job.emptyFolder = true;
    job.titles = TitleLines{shell::Form1 ? shell::Form1->TituloEvento : QString(),
                            shell::Form1 ? shell::Form1->LocalDataEvento : QString()};
    // Events are processed without user input, so the gauge repaints while no click can reach the
    // disabled panel mid-run.
    job.progress = [this](int done, int) {
        m_ui->Gauge1->setValue(done);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    CardImageRun run;
    {
        const platform::WaitCursor busy;
        // Image mode is 1 for the whole run and goes back to 0 when the block is left, also when
        // an error propagates.
        struct ImageMode
        {
            const Host& host;
            explicit ImageMode(const Host& h) : host(h)
            {
                if (host.setImageMode)
                    host.setImageMode(1);
            }
            ~ImageMode()
            {
                if (host.setImageMode)
                    host.setImageMode(0);
            }
        } imageMode(m_host);
        setEnabled(false);
        // A maximum of 0 would turn the bar into an indefinite busy indicator, so an empty run
        // still gets 1.
        u.Gauge1->setMaximum(qMax(1, int(cards.size())));
        u.Gauge1->setValue(0);
        u.Gauge1->show();
        // Runs on both paths: run.rendered holds the files written even after an error, so those
        // cards are marked and ticked before the error goes on.
        auto finish = [&] {
            u.Gauge1->hide();
            setEnabled(true);
            // What was rendered is marked, also when the run stopped on an error.
            QList<int> done;
            for (const RenderedCard& r : std::as_const(run.rendered))
                done.append(r.card);
            markSent(db, m_host.model, done);
            // Every entry whose card was rendered is ticked, a card listed twice included.
            for (RenderEntry& e : m_entries)
                if (done.contains(e.card))
                    e.ok = true;
            showEntries();
        };
        try {
            renderCardImages(job, run);
        } catch (...) {
            finish();
            throw;
        }
        finish();
    }
    // The stop is reported only after the cards before it were marked.
    if (!stop.isEmpty())
        throw common::UserError(stop);

    if (run.rendered.isEmpty()) {
        m::warning(
            QStringLiteral("Nenhuma imagem foi gerada: as cartelas pedidas não estão preparadas para o "
                           "evento ou ficaram de fora por \"Não Incluir Cartelas Já Validadas\"."),
            m::kValtremonia, this);
        return;
    }
    u.LBL_AvisoImagemGerada->show();
    startNotice(kAvisoGerada);

    // The first rendered card is shown and put on the clipboard.
    int first = -1;
    // The first OK entry in list order is selected, previewed and copied.
    for (int i = 0; i < m_entries.size() && first < 0; ++i)
        if (m_entries[i].ok)
            first = i;
    if (first >= 0) {
        {
            // Blocked so that the row change does not copy through ListCartela_IMGClick before
            // MostrarCartelaSelec has loaded this card's preview.
            const QSignalBlocker quiet(u.ListCartela_IMG);
            u.ListCartela_IMG->setCurrentRow(first);
        }
        MostrarCartelaSelec();
        img_copiar1Click();
    }
}

// ---- Preview, clipboard, send page ----------------------------------------------------------

bool Panel_GerarIMG::previewHasPicture() const
{
    // The preview holds a picture only after MostrarCartelaSelec loaded one; clearPreview empties
    // it.
    return !m_ui->IMG_PreviaCart->pixmap().isNull();
}

void Panel_GerarIMG::clearPreview()
{
    m_ui->IMG_PreviaCart->clear();
}

QString Panel_GerarIMG::imageOf(int index) const
{
    // An index outside the list gives the default entry, card 0, and so the path of
    // "Cartela0.jpg".
    return imageFilePath(imageFolder(m_host.programFolder), m_entries.value(index).card);
}

void Panel_GerarIMG::MostrarCartelaSelec()
{
    auto& u = *m_ui;
    if (m_entries.isEmpty())
        return;
    u.ListCartela_IMG->setFocus();
    // With no current row the first entry is shown.
    IndiceImagemSelecionada = qMax(0, u.ListCartela_IMG->currentRow());
    const RenderEntry entry = m_entries.value(IndiceImagemSelecionada);
    // A card without an image shows nothing: its buyer's phone must not stand beside
    // another card's picture.
    if (!entry.ok) {
        clearPreview();
        return;
    }
    // The file is read from the folder each time; a missing or unreadable file throws and the
    // preview keeps what it showed.
    const QPixmap picture(imageOf(IndiceImagemSelecionada));
    if (picture.isNull())
        throw common::UserError(
            QStringLiteral("A imagem \"%1\" não foi encontrada. Gere a imagem da cartela novamente.")
                .arg(QDir::toNativeSeparators(imageOf(IndiceImagemSelecionada))));
    u.IMG_PreviaCart->setPixmap(picture);
    u.LBL_CartelaSelecionada->setText(QStringLiteral("%1").arg(entry.card, 6, 10, QLatin1Char('0')));
    u.Ed_DDD->clear();
    u.Ed_Telefone->clear();
    const QString temporary = shell::Form1 ? shell::Form1->DDDTemporario : QString();
    // The phone stored for this card in the database is split; the warning is shown when the
    // temporary area code stands in.
    const PhoneFields phone = splitPhone(storedPhone(*m_host.database, m_host.model, entry.card), temporary);
    if (phone.warnDefaultDdd)
        m::warning(defaultDddWarning(), m::kValtremonia, this);
    {
        // Blocked so that loading a two-digit area code does not move focus to the phone field
        // through the textChanged handler.
        const QSignalBlocker quiet(u.Ed_DDD);
        u.Ed_DDD->setText(phone.ddd);
    }
    u.Ed_Telefone->setText(phone.number);
}

void Panel_GerarIMG::ListCartela_IMGClick()
{
    const int row = m_ui->ListCartela_IMG->currentRow();
    // Copies on a row change only when the entry was rendered and a preview is shown, so a reset
    // to -1 or an unrendered card copies nothing.
    if (previewHasPicture() && row >= 0 && m_entries.value(row).ok)
        CopyFileToClipboard(imageOf(row));
}

void Panel_GerarIMG::img_copiar1Click()
{
    const int row = m_ui->ListCartela_IMG->currentRow();
    if (row < 0 || row >= m_entries.size()) {
        m::warning(kSelecione, m::kValtremonia, this);
        return;
    }
    // A missing file throws here, before the preview is hidden and the notice starts.
    CopyFileToClipboard(imageOf(row));
    // Hidden while copied; Timer1Timer shows it again on the notice's second tick.
    m_ui->IMG_PreviaCart->hide();
    startNotice(kAvisoCopia);
}

void Panel_GerarIMG::BTN_WhatsClick()
{
    auto& u = *m_ui;
    // A picture in the preview is required, so no send page opens for an unrendered card.
    if (!previewHasPicture()) {
        m::warning(kSelecione, m::kValtremonia, this);
        return;
    }
    if (u.Ed_DDD->text().isEmpty()) {
        m::information(QStringLiteral("Favor informar o DDD do Telefone a Acessar!"), m::kValtremonia, this);
        u.Ed_DDD->setFocus();
        return;
    }
    if (u.Ed_Telefone->text().isEmpty()) {
        m::information(QStringLiteral("Favor informar o Nº do Telefone a Acessar!"), m::kValtremonia, this);
        u.Ed_Telefone->setFocus();
        return;
    }
    platform::Settings settings;
    const QUrl url =
        sendUrl(sendAddress(settings), u.Ed_DDD->text(), u.Ed_Telefone->text(), greeting(currentTime()));
    // The page opens first and the image is copied after, ready to paste into it; the copied file
    // is the card MostrarCartelaSelec last showed, not necessarily the current row.
    if (!platform::openUrl(url))
        throw common::UserError(QStringLiteral("Não foi possível abrir a página de envio \"%1\".")
                                    .arg(url.toString(QUrl::FullyEncoded)));
    CopyFileToClipboard(imageOf(IndiceImagemSelecionada));
    clearPreview();
}

void Panel_GerarIMG::startNotice(const QString& which)
{
    AvisoPiscante = which;
    // Ticks every 300 ms; timerTag is not reset here, so the count carries on from a notice still
    // blinking.
    Timer1.start(300);
}

void Panel_GerarIMG::Timer1Timer()
{
    auto& u = *m_ui;
    QLabel* notice = AvisoPiscante == kAvisoCopia    ? u.LBL_Aviso_Copiado
                     : AvisoPiscante == kAvisoGerada ? u.LBL_AvisoImagemGerada
                                                     : nullptr;
    if (!notice) {
        Timer1.stop();
        return;
    }
    // Each tick flips the label; after the fifth tick, about 1.5 seconds in, it is hidden and the
    // count returns to 0.
    notice->setVisible(notice->isHidden());
    ++timerTag;
    if (AvisoPiscante == kAvisoCopia && timerTag == 2)
        u.IMG_PreviaCart->show();
    if (timerTag >= 5) {
        Timer1.stop();
        notice->hide();
        timerTag = 0;
        // At the end of the generated-image notice the first entry's preview is loaded again when
        // that entry is OK.
        if (AvisoPiscante == kAvisoGerada && !m_entries.isEmpty() && m_entries.first().ok)
            MostrarCartelaSelec();
    }
}

void Panel_GerarIMG::Image68Click()
{
    const auto ddd = platform::askText(
        this, QStringLiteral("Controle de DDD WhatSapp"),
        QStringLiteral(
            "Informe o DDD padrão que será usado Temporariamente ou deixe em Branco para zerar algum que "
            "foi Definido!"),
        QString());
    // Only digits are kept; a cancelled or blank answer clears the temporary area code, and the
    // DDD field is then left as it is.
    const QString answer = ddd ? phoneDigits(*ddd) : QString();
    if (shell::Form1)
        shell::Form1->DDDTemporario = answer;
    if (!answer.isEmpty())
        m_ui->Ed_DDD->setText(answer);
}

// ---- The list of marked cards ---------------------------------------------------------------

void Panel_GerarIMG::showSentList(const QList<SentCard>& cards)
{
    auto* grid = m_ui->DBGrid3;
    // The row count replaces the old rows; setItem takes ownership of each new item.
    grid->setRowCount(int(cards.size()));
    for (int r = 0; r < cards.size(); ++r) {
        const SentCard& c = cards[r];
        const QStringList cells{
            QString::number(c.card), c.comprador, c.fone, c.cidade, c.lote, c.autDigital, c.vendedor, c.pago};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            // The card number goes into the first cell's user data, so currentSentCard reads it as
            // an int whatever the cell shows.
            if (col == 0)
                item->setData(Qt::UserRole, c.card);
            grid->setItem(r, col, item);
        }
    }
    if (!cards.isEmpty())
        grid->selectRow(0);
    m_ui->Lbl_total_img->setText(QString::number(cards.size()));
}

void Panel_GerarIMG::BitBtn1Click()
{
    const platform::WaitCursor busy;
    showSentList(sentCards(*m_host.database, m_host.model).cards);
}

void Panel_GerarIMG::BitBtn3Click()
{
    auto& u = *m_ui;
    // The combo index is clamped to 0 through 3 before it is cast to a filter.
    const auto filter = SentFilter(qBound(0, u.cmb_PesqImg->currentIndex(), 3));
    // The no-authentication filter needs no text, so the field is cleared; for the other filters
    // an empty field only gets focus, and the search still runs.
    if (filter == SentFilter::NoAuthentication)
        u.Ed_Diversos->clear();
    if (u.Ed_Diversos->text().trimmed().isEmpty() && filter != SentFilter::NoAuthentication)
        u.Ed_Diversos->setFocus();
    SentList list;
    {
        const platform::WaitCursor busy;
        list = filteredSentCards(*m_host.database, m_host.model, filter, u.Ed_Diversos->text());
    }
    showSentList(list.cards);
    if (!list.notice.isEmpty())
        m::show(list.notice, this);
}

void Panel_GerarIMG::cmb_PesqImgCloseUp()
{
    m_ui->Ed_Diversos->setFocus();
    // The no-authentication filter searches as soon as it is chosen; the others wait for Enter or
    // the button.
    if (m_ui->cmb_PesqImg->currentIndex() == int(SentFilter::NoAuthentication))
        BitBtn3Click();
}

int Panel_GerarIMG::currentSentCard() const
{
    const int row = m_ui->DBGrid3->currentRow();
    // -1 when no row is current or its first cell is empty; callers then do nothing.
    if (row < 0 || !m_ui->DBGrid3->item(row, 0))
        return -1;
    return m_ui->DBGrid3->item(row, 0)->data(Qt::UserRole).toInt();
}

void Panel_GerarIMG::GerarNovamenteessaCartela1Click()
{
    const int card = currentSentCard();
    if (card < 0)
        return;
    // The card loses its mark, becomes the only entry of the render list and both range ends, and
    // the sent list is read again.
    clearSent(*m_host.database, m_host.model, card);
    setEntries({card});
    clearPreview();
    m_ui->LBL_CartelaSelecionada->setText(QStringLiteral("000000"));
    m_ui->PaneControl->setCurrentIndex(0);
    m_host.de->setText(QString::number(card));
    m_host.ate->setText(QString::number(card));
    BitBtn1Click();
}

void Panel_GerarIMG::ExcluirdaListadeMarcadaEnviada1Click()
{
    const int card = currentSentCard();
    if (card < 0)
        return;
    // The question defaults to No; declining leaves the mark.
    if (!m::question(
            QStringLiteral("Deseja retirar essa cartela da Lista de Cartelas que foi gerada Imagem e "
                           "Marcada como enviada"),
            m::kValtremonia, this, false))
        return;
    clearSent(*m_host.database, m_host.model, card);
    BitBtn1Click();
}

// ---- Mouse and keys ---------------------------------------------------------------------------

bool Panel_GerarIMG::eventFilter(QObject* watched, QEvent* event)
{
    auto& u = *m_ui;
    const auto type = event->type();
    // Returns false so the list still handles the release; the row changed on the press, so
    // currentRow already names the clicked card.
    if (watched == u.ListCartela_IMG->viewport() && type == QEvent::MouseButtonRelease) {
        platform::guarded([this] { MostrarCartelaSelec(); }, this);
        return false;
    }
    if (watched == u.Label117 && type == QEvent::MouseButtonRelease) {
        platform::guarded([this] { Label117Click(); }, this);
        return true;
    }
    // Dragging the bar moves the panel: press starts, move relocates, release ends; all three
    // events are consumed.
    if (watched == u.Img_barraGerarImagem && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                                              type == QEvent::MouseButtonRelease)) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress) {
            if (m_host.setDragging)
                m_host.setDragging(1);
            m_dragging = true;
            u.Img_barraGerarImagem->setCursor(Qt::SizeAllCursor);
        } else if (type == QEvent::MouseMove && m_dragging) {
            u.Img_barraGerarImagem->setCursor(Qt::ClosedHandCursor);
            // move() takes parent coordinates, so the pointer's global position is mapped into the
            // parent; the panel's top-left stays 200 and 110 pixels up-left of the pointer.
            const QPoint at = parentWidget() ? parentWidget()->mapFromGlobal(me->globalPosition().toPoint())
                                             : me->globalPosition().toPoint();
            move(at.x() - 200, at.y() - 110);
        } else if (type == QEvent::MouseButtonRelease) {
            if (m_host.setDragging)
                m_host.setDragging(0);
            m_dragging = false;
            u.Img_barraGerarImagem->setCursor(Qt::SizeAllCursor);
        }
        return true;
    }
    if (type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == u.Ed_DDD && isEnterOrTab(key)) {
            u.Ed_Telefone->setFocus();
            return true;
        }
        if (watched == u.Ed_Telefone && isEnterOrTab(key)) {
            platform::guarded([this] { BTN_WhatsClick(); }, this);
            return true;
        }
        if (watched == u.Ed_Diversos) {
            if (isEnterOrTab(key)) {
                platform::guarded([this] { BitBtn3Click(); }, this);
                return true;
            }
            // A card number takes digits only (and the comma, Backspace, Tab and Enter).
            const QString text = key->text();
            // With the card filter, a printable key other than a digit or comma is swallowed;
            // Backspace and similar keys carry no printable text and pass.
            if (u.cmb_PesqImg->currentIndex() == int(SentFilter::Card) && !text.isEmpty() &&
                text.at(0).isPrint() && !text.at(0).isDigit() && text.at(0) != QLatin1Char(','))
                return true;
        }
    }
    // Events not handled above go to QFrame's own filter.
    return QFrame::eventFilter(watched, event);
}

} // namespace designer::cardimages
