/*
 * Runs the sales page window. The operator enters a card block and looks it up (Button1Click),
 * which fills the checkable list CDS_CartelasW from shell::Form1's card table. The operator then
 * marks cards if wanted, enters the phone and payment key, and generates the page with
 * writeSalesPage into HTML_W; the file is also copied to the clipboard. Generation refuses to run
 * unless the block in the edits still matches the block that was looked up. The stored choices and
 * the rules text are loaded on first show and written back once on close, through done().
 */
#include "sales/salespage/unt_GerarHTML.h"

#include "common/eventrecord.h"
#include "common/usererror.h"
#include "draw/unt_conf.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/programfolder.h"
#include "sales/salespage/pagetext.h"
#include "sales/salespage/salespage.h"
#include "sales/salespage/salespagesettings.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QUrl>

namespace sales {

namespace m = platform::messages;

namespace {

// Column 0 has no title because it holds the mark box; the order matches the columns in data()'s
// switch and the widths set in the constructor.
const QStringList kHeaders = {QString(),
                              QStringLiteral("Nº Cartela"),
                              QStringLiteral("VALIDADA"),
                              QStringLiteral("DATA PAGTO"),
                              QStringLiteral("COMPRADOR"),
                              QStringLiteral("ENDEREÇO"),
                              QStringLiteral("CIDADE/UF"),
                              QStringLiteral("LOTE"),
                              QStringLiteral("VENDEDOR")};

// Used by both the box's textChanged handler and FormShow, so text loaded from the file is trimmed
// to the same size.
constexpr int kRulesLimit = 350;

} // namespace

// --- The lookup's cards ----------------------------------------------------------------

void CDS_CartelasW::setRows(QList<PageCardRow> rows)
{
    // A new row set clears every mark, with one mark slot per row.
    beginResetModel();
    m_rows = std::move(rows);
    m_marks = QList<bool>(m_rows.size(), false);
    endResetModel();
}

// Returns the row's new mark state, which DBGrid1CellClick turns into plus or minus one on the
// count.
bool CDS_CartelasW::toggle(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_marks[row] = !m_marks[row];
    emit dataChanged(index(row, 0), index(row, 0));
    return m_marks[row];
}

// With markedOnly false, every row's card number is returned, in list order.
QList<int> CDS_CartelasW::cards(bool markedOnly) const
{
    QList<int> out;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!markedOnly || m_marks.at(i))
            out << m_rows.at(i).cartela;
    }
    return out;
}

int CDS_CartelasW::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CDS_CartelasW::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(kHeaders.size());
}

QVariant CDS_CartelasW::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const PageCardRow& r = m_rows.at(index.row());
    // Column 0 answers only the check state and shows no text; marks change only through toggle.
    if (index.column() == 0)
        return role == Qt::CheckStateRole ? QVariant(m_marks.at(index.row()) ? Qt::Checked : Qt::Unchecked)
                                          : QVariant();
    if (role == Qt::TextAlignmentRole && index.column() == 1)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 1:
        // The card number is padded to six digits with zeros, so 42 shows as "000042".
        return QStringLiteral("%1").arg(r.cartela, 6, 10, QLatin1Char('0'));
    case 2:
        return r.validado;
    case 3:
        return r.pago;
    case 4:
        return r.identifica;
    case 5:
        return r.endereco;
    case 6:
        return r.cidade;
    case 7:
        return r.lote;
    case 8:
        return r.vendedor;
    default:
        return {};
    }
}

QVariant CDS_CartelasW::headerData(int section, Qt::Orientation orientation, int role) const
{
    // value() gives an empty string for a section outside kHeaders.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return kHeaders.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// --- The window ----------------------------------------------------------------------

TForm_GerarHTML::TForm_GerarHTML(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    // The size is fixed to the designer size set by setupUi.
    setFixedSize(size());
    // The block and the phone take digits only.
    for (QLineEdit* edit : {Edit_DE, Edit_ATE, Ed_DDD, Ed_Telefone})
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    m_cards = new CDS_CartelasW(this);
    DBGrid1->setModel(m_cards);
    // One width per kHeaders column, nine in all.
    const int widths[] = {24, 70, 60, 72, 160, 160, 110, 70, 120};
    for (int c = 0; c < int(std::size(widths)); ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    connect(Button1, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { Button1Click(); }, this); });
    connect(BTN_GERAR, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BTN_GERARClick(); }, this); });
    connect(BTN_ABRIR, &QPushButton::clicked, this, [this] { BTN_ABRIRClick(); });
    connect(DBGrid1, &QTableView::clicked, this, &TForm_GerarHTML::DBGrid1CellClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TForm_GerarHTML::DBGrid1DblClick);
    // Moving the current row in the list refreshes the number grid below it.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { platform::guarded([this] { CDS_CartelasWAfterScroll(); }, this); });
    connect(Check_ApenasMarcas, &QCheckBox::clicked, this, &TForm_GerarHTML::Check_ApenasMarcasMouseUp);
    connect(Ed_Telefone, &QLineEdit::editingFinished, this, [this] { Ed_TelefoneExit(); });
    // The payment key edit runs the same check as the phone, and that check looks only at the
    // phone's text.
    connect(ED_PIX, &QLineEdit::editingFinished, this, [this] { Ed_TelefoneExit(); });
    connect(Rich_regra, &QTextEdit::textChanged, this, [this] {
        // The box holds at most 350 characters, pasted text included.
        const QString text = Rich_regra->toPlainText();
        // Pasting 400 characters leaves the first 350. The signal blocker stops setPlainText from
        // running this handler again.
        if (text.size() > kRulesLimit) {
            QSignalBlocker block(Rich_regra);
            Rich_regra->setPlainText(text.left(kRulesLimit));
            Rich_regra->moveCursor(QTextCursor::End);
        }
    });
    // The filter blocks quote keys in the rules box and handles clicks on the instruction label
    // and on its close image.
    Rich_regra->installEventFilter(this);
    LBL_CliqueAqui->installEventFilter(this);
    Img_FecharInstru->installEventFilter(this);
    // DBGrid1DblClick calls through this function object, which by default opens the card check
    // for the card.
    showCardCheck = [this](int cartela) { openCardCheck(cartela); };
}

TForm_GerarHTML::~TForm_GerarHTML() = default;

const common::CardModel& TForm_GerarHTML::currentModel() const
{
    // With no main form, model 0 is looked up. When no model is found, a UserError is thrown
    // instead of returning a dangling reference.
    const auto* model = common::CardModel::find(shell::Form1 ? shell::Form1->ModeloAtual : 0);
    if (!model)
        throw common::UserError(QStringLiteral("Nenhum modelo de bingo está ativo."));
    return *model;
}

QString TForm_GerarHTML::pagePath() const
{
    return QDir(salesPageFolder(platform::programFolder())).filePath(kSalesPageFile);
}

void TForm_GerarHTML::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show, not when the window is shown again.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm_GerarHTML::FormShow()
{
    const QString folder = platform::programFolder();
    if (const auto s = readSalesPageSettings(folder)) {
        Ed_DDD->setText(s->ddd);
        Ed_Telefone->setText(s->fone);
        // The stored item is clamped to the combo's range, so 7 with three items selects the last
        // item.
        CMB_TIPOPIX->setCurrentIndex(qBound(0, s->tipoPix, CMB_TIPOPIX->count() - 1));
        ED_PIX->setText(s->chavePix);
    }
    // A failure while loading the event is reported and the window still opens. Fields set before
    // the throw keep their new values.
    try {
        ObterDadosPremio();
        shell::Form1->TForm1_ListaPremios(quint8(m_prizeCount));
    } catch (const std::exception& e) {
        // A UserError's own text is preferred over what().
        const auto* user = dynamic_cast<const common::UserError*>(&e);
        m::error(
            QStringLiteral("Houve uma falha ao obter dados do Bingo em Andamento nessa tela. Tente resolver "
                           "fechando o sistema e reabrindo.\n\nDetalhes do erro: ") +
                (user ? user->text() : QString::fromLocal8Bit(e.what())),
            m::applicationCaption(), this);
    }
    setMarked(0);
    const QStringList rules = readRulesLines(folder);
    // An existing empty file clears the box's designer text, while a missing file leaves it. The
    // blocker keeps the limit handler quiet, so left() applies the limit here.
    if (!rules.isEmpty() || QFile::exists(rulesFilePath(folder))) {
        QSignalBlocker block(Rich_regra);
        Rich_regra->setPlainText(rules.join(QLatin1Char('\n')).left(kRulesLimit));
    }
}

void TForm_GerarHTML::ObterDadosPremio()
{
    const auto& model = currentModel();
    const QSqlRecord row = shell::Form1->tabIdent->firstRow();
    if (row.isEmpty())
        throw common::UserError(QStringLiteral("O cadastro do bingo não tem nenhum registro."));
    m_title = row.value(QStringLiteral("TITULO")).toString();
    const QDate date = QDate::fromString(row.value(QStringLiteral("REALIZAR")).toString(), Qt::ISODate);
    m_date = date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : QString();
    // The record holds ISO times, so "19:30:00" shows as "19:30"; unparsable values become empty.
    const QTime time = QTime::fromString(row.value(QStringLiteral("HORARIO")).toString(), Qt::ISODate);
    m_time = time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString();
    m_prizeNames.clear();
    for (const QString& field : common::eventrecord::prizeFields())
        m_prizeNames << row.value(field).toString();
    // The prize count comes from the per-model field, read through readScrambledEventField. A
    // non-numeric value gives 0, and the result is clamped to 0..15.
    const QString count =
        shell::Form1->readScrambledEventField(model.perModelField(QStringLiteral("Total_premio")));
    m_prizeCount = qBound(0, count.trimmed().toInt(), 15);
    // Points the main form's card table at the model's table; the lookup and the number grid read
    // it through tabcart.
    shell::Form1->setCardTable(model.tabelaCartelas());
}

void TForm_GerarHTML::setMarked(int count)
{
    // The mark count and its label are always updated together.
    m_marked = count;
    LBL_Marcadas->setText(QString::number(count));
}

void TForm_GerarHTML::Button1Click()
{
    // setRows clears every mark, so the marked-only box and the mark count are reset to match.
    Check_ApenasMarcas->setChecked(false);
    setMarked(0);
    const CardBlock block = parseBlock(Edit_DE->text(), Edit_ATE->text());
    // Called only for its throw, so a lookup with no active model stops before touching the table.
    currentModel();
    m_cards->setRows(offeredCards(*shell::Form1->tabcart, block));
    // Remembered so BTN_GERARClick can refuse a block edited after the lookup.
    m_lookupBlock = block;
    const QString total = QString::number(m_cards->rowCount());
    LBL_Total->setText(total);
    Ed_Disponivel->setText(total);
    m_keptAvailable = m_cards->rowCount();
    // Selecting the first row fires currentRowChanged, which fills the number grid. An empty list
    // fires no signal, so the grid is cleared directly.
    if (m_cards->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_cards->index(0, 1));
    else
        CDS_CartelasWAfterScroll();
}

void TForm_GerarHTML::CDS_CartelasWAfterScroll()
{
    const QModelIndex current = DBGrid1->currentIndex();
    DBGrid2->clear();
    // With no current row, the label shows "000" and the number grid is emptied.
    if (!current.isValid()) {
        Label18->setText(QStringLiteral("000"));
        DBGrid2->setRowCount(0);
        DBGrid2->setColumnCount(0);
        return;
    }
    const int cartela = m_cards->rows().at(current.row()).cartela;
    // Padded to three digits, so 7 shows "007"; longer numbers show in full.
    Label18->setText(QStringLiteral("%1").arg(cartela, 3, 10, QLatin1Char('0')));
    const QList<int> numbers = cardNumbers(*shell::Form1->tabcart, currentModel(), cartela);
    DBGrid2->setColumnCount(int(numbers.size()));
    DBGrid2->setRowCount(1);
    QStringList headers;
    for (int i = 0; i < numbers.size(); ++i) {
        headers << QStringLiteral("N%1").arg(i + 1);
        auto* item = new QTableWidgetItem(QString::number(numbers.at(i)));
        item->setTextAlignment(Qt::AlignCenter);
        DBGrid2->setItem(0, i, item);
    }
    DBGrid2->setHorizontalHeaderLabels(headers);
}

void TForm_GerarHTML::DBGrid1CellClick(const QModelIndex& index)
{
    if (!index.isValid() || index.column() != 0)
        return;
    setMarked(m_marked + (m_cards->toggle(index.row()) ? 1 : -1));
}

void TForm_GerarHTML::DBGrid1DblClick(const QModelIndex& index)
{
    // Double clicks on the mark column are ignored, since that column only toggles marks.
    if (!index.isValid() || index.column() == 0 || !showCardCheck)
        return;
    const int cartela = m_cards->rows().at(index.row()).cartela;
    // Wrapped here because this slot's connection has no guard of its own.
    platform::guarded([&] { showCardCheck(cartela); }, this);
}

void TForm_GerarHTML::openCardCheck(int cartela)
{
    draw::showCardCheck(cartela, -1, this);
}

void TForm_GerarHTML::Check_ApenasMarcasMouseUp()
{
    // Checking the box saves the available count and shows 0; unchecking it shows the saved count
    // again.
    if (Check_ApenasMarcas->isChecked()) {
        m_keptAvailable = Ed_Disponivel->text().toInt();
        Ed_Disponivel->setText(QStringLiteral("0"));
    } else {
        Ed_Disponivel->setText(QString::number(m_keptAvailable));
    }
}

bool TForm_GerarHTML::Ed_TelefoneExit()
{
    const QString phone = Ed_Telefone->text();
    // An empty phone passes here; BTN_GERARClick requires one.
    if (phone.isEmpty() || digitsOnly(phone))
        return true;
    Ed_Telefone->setFocus();
    m::showMessage(QStringLiteral("Favor, digite apenas NÚMEROS!"), this);
    return false;
}

void TForm_GerarHTML::BTN_GERARClick()
{
    if (LBL_Total->text() == QLatin1String("00")) {
        m::error(
            QStringLiteral("Não existe cartela disponível no Intervalo do Bloco Consultado para Gerar Página "
                           "HTML de Venda. Favor click no botão CONSULTAR"),
            m::applicationCaption(), this);
        return;
    }
    // The page offers the block its orders name: the block whose cards the list holds.
    const CardBlock block = parseBlock(Edit_DE->text(), Edit_ATE->text());
    // Covers both a window with no lookup yet and block edits made after the lookup.
    if (!m_lookupBlock || m_lookupBlock->from != block.from || m_lookupBlock->to != block.to) {
        m::error(QStringLiteral("O Bloco de Cartelas foi alterado depois da consulta. Favor click no botão "
                                "CONSULTAR para consultar as cartelas do bloco %1 ao %2.")
                     .arg(block.from)
                     .arg(block.to),
                 m::applicationCaption(), this);
        return;
    }
    // When cards are marked, generation switches to marked-only exactly as a click on the box
    // would, so cards() below returns only the marked cards.
    if (m_marked > 0 && !Check_ApenasMarcas->isChecked()) {
        Check_ApenasMarcas->setChecked(true);
        Check_ApenasMarcasMouseUp();
    }
    if (Ed_DDD->text().trimmed().isEmpty()) {
        m::showMessage(QStringLiteral("Faltou informa o DDD do Telefone que receberá os pedidos de Compras!"),
                       this);
        return;
    }
    if (Ed_Telefone->text().trimmed().isEmpty()) {
        m::showMessage(QStringLiteral("Faltou informa o Número Telefone que receberá os pedidos de Compras!"),
                       this);
        return;
    }
    // The phone goes into the page's link: digits only, area code included.
    if (!digitsOnly(Ed_DDD->text()) || !digitsOnly(Ed_Telefone->text())) {
        (digitsOnly(Ed_DDD->text()) ? Ed_Telefone : Ed_DDD)->setFocus();
        m::showMessage(QStringLiteral("Favor, digite apenas NÚMEROS!"), this);
        return;
    }
    // The model is fetched only after all checks pass.
    const auto& model = currentModel();

    SalesPageOptions o;
    o.title = m_title;
    o.date = m_date;
    o.time = m_time;
    o.prizeCount = m_prizeCount;
    // The prize text combines the prize names up to the count with the rules box's lines.
    o.prizeText = cardPrizeText(model, prizeListLines(m_prizeNames, m_prizeCount),
                                rulesText(Rich_regra->toPlainText().split(QLatin1Char('\n'))));
    o.blockFrom = block.from;
    o.blockTo = block.to;
    o.ddd = Ed_DDD->text();
    o.phone = Ed_Telefone->text();
    o.pixKind = CMB_TIPOPIX->currentText();
    o.pixKey = ED_PIX->text();
    // A bad stored address throws here, before any folder or file is touched.
    o.sendAddress = sendPageAddress();

    const QString folder = salesPageFolder(platform::programFolder());
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw common::UserError(
            QStringLiteral("Não foi possível criar a pasta %1").arg(QDir::toNativeSeparators(folder)));
    const QList<int> cards = m_cards->cards(Check_ApenasMarcas->isChecked());

    platform::WriteOutcome page;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The range is at least 1, so an empty card list still gives a valid bar.
        G_Gerando->setRange(0, qMax(1, int(cards.size())));
        G_Gerando->setValue(0);
        G_Gerando->show();
        const QList<QWidget*> controls = {Button1, BTN_GERAR, BTN_ABRIR, DBGrid1, Check_ApenasMarcas};
        for (QWidget* w : controls)
            w->setEnabled(false);
        // Controls, the bar and the cursor are restored even when writeSalesPage throws.
        const auto restore = qScopeGuard([&] {
            for (QWidget* w : controls)
                w->setEnabled(true);
            G_Gerando->hide();
            QApplication::restoreOverrideCursor();
        });
        writeSalesPage(
            pagePath(), *shell::Form1->tabcart, model, o, cards,
            [this](int written) {
                // The bar moves every 200 cards. processEvents skips user input, so the disabled
                // window repaints but takes no clicks.
                if (written % 200 == 0) {
                    G_Gerando->setValue(written);
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                }
            },
            &page);
        // Reached only when writeSalesPage did not throw, so only a written page is copied.
        CopyFileToClipboard(pagePath());
    }
    // A page in place whose reaching the disk the drive did not confirm is generated too, and
    // the same box says so.
    m::warning(
        QStringLiteral("Página HTML para vendas no whtasApp GERADA COM SUCESSO com o nome [ "
                       "VendoCartelas.html ].") +
            (page.unconfirmed() ? QStringLiteral("\n\n") + platform::unconfirmedText(pagePath()) : QString()),
        m::kValtremonia, this);
}

void TForm_GerarHTML::CopyFileToClipboard(const QString& path)
{
    // The file itself as a file list, so that it pastes into a messaging client.
    auto* mime = new QMimeData;
    // The absolute path is placed as a URL list, so the file itself is pasted rather than its
    // name.
    mime->setUrls({QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())});
    // The clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TForm_GerarHTML::BTN_ABRIRClick()
{
    const QString folder = salesPageFolder(platform::programFolder());
    // HTML_W does not exist until the first generation creates it.
    if (!QFileInfo(folder).isDir()) {
        m::warning(
            QStringLiteral("Não existe ainda a pasta \\HTML_W criada automaticamente pelo sistema. Ao Gerar "
                           "uma página HTML de Vendas ele irá criar e ai você poderá acessá-la."),
            m::kValtremonia, this);
        return;
    }
    platform::openDocumentOrTell(QFileInfo(folder).absoluteFilePath(), this);
}

void TForm_GerarHTML::FormClose()
{
    const QString folder = platform::programFolder();
    QStringList unconfirmed;
    // This write does nothing when ConfigT.ini is missing. The names of the files whose writes
    // were not confirmed are collected into one warning. A throw here skips the rules write.
    if (writeSalesPageSettings(
            folder, {Ed_DDD->text(), Ed_Telefone->text(), CMB_TIPOPIX->currentIndex(), ED_PIX->text()})
            .unconfirmed())
        unconfirmed << QFileInfo(configIniPath(folder)).fileName();
    // Each line of the box is written with CR LF by writeRulesLines.
    if (writeRulesLines(folder, Rich_regra->toPlainText().split(QLatin1Char('\n'))).unconfirmed())
        unconfirmed << QFileInfo(rulesFilePath(folder)).fileName();
    if (!unconfirmed.isEmpty())
        m::warning(platform::unconfirmedText(unconfirmed, folder), m::kValtremonia, this);
}

void TForm_GerarHTML::done(int result)
{
    // The flag makes FormClose run once, even if done is called again.
    if (!m_closed) {
        m_closed = true;
        platform::guarded([this] { FormClose(); }, this);
    }
    QDialog::done(result);
}

bool TForm_GerarHTML::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Rich_regra && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only typed quote keys are blocked; the rules text is placed in the page.
        if (key->text() == QLatin1String("'") || key->text() == QLatin1String("\"")) {
            m::showMessage(
                QStringLiteral("Proíbido usar Apóstofro ou Aspas nessa área, devido a geração do HTML"),
                this);
            return true;
        }
    }
    // A click on the label shows the instruction panel above the other widgets, and a click on the
    // close image hides it.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == LBL_CliqueAqui) {
            Panel_Instru->show();
            Panel_Instru->raise();
            return true;
        }
        if (watched == Img_FecharInstru) {
            Panel_Instru->hide();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void openSalesPageWindow(QWidget* parent)
{
    // The window is modal and lives on the stack, so it is destroyed when exec returns.
    TForm_GerarHTML window(parent);
    window.exec();
}

} // namespace sales
