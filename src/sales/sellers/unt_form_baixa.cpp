#include "sales/sellers/unt_form_baixa.h"

#include "common/shortdate.h"
#include "common/usererror.h"
#include "platform/messages.h"
#include "report/preview.h"
#include "sales/sellers/Unt_BaixaTelaApoio.h"
#include "sales/sellers/sellerreports.h"
#include "sales/sellers/tablecells.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>

namespace sales::sellers {

namespace {

// The handlers test ComboBox1's index, not these texts: index 0 must stay the code mode and index
// 1 the name mode.
const QString kByCode = QStringLiteral("Código Vendedor");
const QString kByName = QStringLiteral("Nome Vendedor");

} // namespace

TForm_baixa::TForm_baixa(data::Database& eventDatabase, QWidget* parent)
    : QDialog(parent), m_store(eventDatabase)
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Centres the window on the primary screen's free area; without a screen it stays where Qt
    // puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    ComboBox1->addItems({kByCode, kByName});
    ComboBox1->setCurrentIndex(0);
    DBGrid1->setColumnCount(12);
    DBGrid1->setHorizontalHeaderLabels(
        {QStringLiteral("Item"), QStringLiteral("Cod."), QStringLiteral("Vendedor"),
         QStringLiteral("Data Entrega"), QStringLiteral("Entregues"), QStringLiteral("Comis.P/Cart."),
         QStringLiteral("Vendidas"), QStringLiteral("Devolução"), QStringLiteral("Data Dev."),
         QStringLiteral("Comissão Paga"), QStringLiteral("Data Pagto"), QStringLiteral("Saldo")});
    // Widths for the first eleven columns only; the twelfth, "Saldo", takes the rest through the
    // stretched last section.
    const int widths[] = {40, 36, 116, 76, 62, 80, 58, 64, 66, 92, 66};
    for (int c = 0; c < 11; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();

    // Wraps a member handler in a slot that calls it through platform::guarded with this dialog,
    // so every connection below is made the same way.
    auto run = [this](void (TForm_baixa::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }, this); };
    };
    connect(ComboBox1, &QComboBox::activated, this, run(&TForm_baixa::ComboBox1Change));
    // Choosing a name consults at once, as the button does.
    connect(CMB_NomeVend, &QComboBox::activated, this, run(&TForm_baixa::Button3Click));
    connect(Button3, &QPushButton::clicked, this, run(&TForm_baixa::Button3Click));
    connect(BitBtn17, &QPushButton::clicked, this, run(&TForm_baixa::BitBtn17Click));
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, run(&TForm_baixa::DBGrid1DblClick));
    Edit6->installEventFilter(this);
}

TForm_baixa::~TForm_baixa() = default;

void TForm_baixa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only non-spontaneous shows, those that show() or exec() cause, set the focus; a show from
    // the window system, such as a restore, does not.
    if (!event->spontaneous())
        platform::guarded([this] { FormShow(); }, this);
}

// Enter in the code consults it.
bool TForm_baixa::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit6 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::guarded([this] { Button3Click(); }, this);
            // The key is consumed so it goes no further once it has consulted.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_baixa::FormShow()
{
    Edit6->setFocus();
}

void TForm_baixa::ComboBox1Change()
{
    const bool byName = ComboBox1->currentIndex() == 1;
    Label3->setVisible(!byName);
    Edit6->setVisible(!byName);
    Label4->setVisible(byName);
    CMB_NomeVend->setVisible(byName);
    if (byName) {
        // The names are read again on each switch to name mode, and index -1 leaves none chosen,
        // so Button3Click does nothing until the user picks one.
        CMB_NomeVend->clear();
        CMB_NomeVend->addItems(m_store.namesForChooser());
        CMB_NomeVend->setCurrentIndex(-1);
    } else {
        Edit6->setFocus();
    }
}

bool TForm_baixa::allChosen() const
{
    return ComboBox1->currentIndex() == 1 && CMB_NomeVend->currentText() == kTodos;
}

void TForm_baixa::Button3Click()
{
    QList<Delivery> rows;
    QString heading;
    bool unknownSeller = false;
    if (ComboBox1->currentIndex() == 0) {
        const QString typed = Edit6->text().trimmed();
        if (typed.isEmpty())
            return;
        // Digits only: "12" gives 12, while "-3" or "1a" gives nothing and is refused.
        const auto code = parseWholeNumber(typed);
        if (!code)
            throw common::UserError(
                QStringLiteral("O código \"%1\" não é um número: informe o código do vendedor.").arg(typed));
        try {
            rows = m_store.writeOffListByCode(*code);
            // A seller with no deliveries is still named in the heading; only a code with no
            // seller raises the message below.
            if (rows.isEmpty()) {
                // A seller without deliveries is known: only a code without seller is news.
                if (const auto seller = m_store.seller(*code))
                    heading = seller->nome;
                else
                    unknownSeller = true;
            }
        } catch (const std::exception&) {
            throw common::UserError(QStringLiteral("Falha na pesquisa, veja o que foi informado."));
        }
    } else {
        const QString name = CMB_NomeVend->currentText();
        if (CMB_NomeVend->currentIndex() < 0 || name.isEmpty())
            return;
        try {
            rows = name == kTodos ? m_store.writeOffListAll() : m_store.writeOffListByName(name);
        } catch (const std::exception&) {
            throw common::UserError(QStringLiteral("Falha na pesquisa, veja o que foi informado."));
        }
        if (name == kTodos)
            heading = QStringLiteral("Todos os Vendedores");
        else if (rows.isEmpty())
            heading = name;
    }
    // The list is replaced even when empty, so the grid and the total drop the previous seller;
    // row indexes in the other handlers refer to this list.
    m_deliveries = rows;
    if (!rows.isEmpty() && heading.isEmpty())
        heading = rows.first().nome;
    Label35->setText(heading);
    fillGrid();
    // The list starts on its first delivery, which the print and the write-off take.
    if (!m_deliveries.isEmpty())
        DBGrid1->selectRow(0);
    Lbl_soma2->setText(moneyText(totalBalanceOwed(m_deliveries)));
    // The message comes after the grid is emptied, so the previous seller's rows are no longer on
    // screen.
    if (unknownSeller)
        platform::messages::showMessage(QStringLiteral("Vendedor não cadastrado"), this);
}

void TForm_baixa::fillGrid()
{
    DBGrid1->clearContents();
    DBGrid1->setRowCount(int(m_deliveries.size()));
    const Qt::Alignment right = Qt::AlignRight;
    for (int row = 0; row < m_deliveries.size(); ++row) {
        const Delivery& d = m_deliveries.at(row);
        DBGrid1->setItem(row, 0, cell(QString::number(d.itens), right));
        // The code with three digits, zero-padded: 7 shows "007".
        DBGrid1->setItem(row, 1, cell(QStringLiteral("%1").arg(d.codvend, 3, 10, QLatin1Char('0'))));
        DBGrid1->setItem(row, 2, cell(d.nome));
        DBGrid1->setItem(row, 3, cell(common::formatShortDate(d.dataEntrega)));
        DBGrid1->setItem(row, 4, cell(QString::number(d.totalCart), right));
        DBGrid1->setItem(row, 5, cell(moneyText(d.comissao), right));
        DBGrid1->setItem(row, 6, cell(countText(d.totalVend), right));
        DBGrid1->setItem(row, 7, cell(countText(d.devolucao), right));
        DBGrid1->setItem(row, 8, cell(common::formatShortDate(d.dataDev)));
        DBGrid1->setItem(row, 9, cell(moneyText(d.comisPaga), right));
        DBGrid1->setItem(row, 10, cell(common::formatShortDate(d.dataPagComis)));
        // Balance owed is totalComiss less comisPaga: 1500 earned and 500 paid shows 1000 cents.
        DBGrid1->setItem(row, 11, cell(moneyText(d.balanceOwed()), right));
    }
}

void TForm_baixa::DBGrid1DblClick()
{
    const int row = DBGrid1->currentRow();
    // The grid's rows mirror m_deliveries, so a row outside it means no delivery is chosen.
    if (row < 0 || row >= m_deliveries.size())
        return;
    // Only the number is kept: the reload the write-off window may trigger replaces m_deliveries.
    const qint64 item = m_deliveries.at(row).itens;
    // Read again from the store so the write-off starts from what is stored, not from the grid's
    // copy.
    const auto delivery = m_store.delivery(item);
    if (!delivery)
        throw common::UserError(QStringLiteral("A entrega escolhida não existe mais."));
    {
        TForm_BaixaTelaApoio apoio(
            m_store, *delivery, [this] { Button3Click(); }, this);
        // The hook is posted before exec so it runs from exec's own event loop, while apoio is
        // still alive.
        if (apoioShown)
            QMetaObject::invokeMethod(
                this, [this, &apoio] { apoioShown(apoio); }, Qt::QueuedConnection);
        // apoio lives in this inner block, so it is destroyed before the row is searched for
        // again.
        apoio.exec();
    }
    // Back to the delivery that was written off.
    for (int i = 0; i < m_deliveries.size(); ++i)
        if (m_deliveries.at(i).itens == item)
            DBGrid1->selectRow(i);
}

void TForm_baixa::BitBtn17Click()
{
    QList<Delivery> rows;
    if (allChosen()) {
        rows = m_store.writeOffListAll();
    } else {
        // The report is of the seller of the chosen delivery; without one there is nothing to
        // print, and a report of zero totals would read as a seller who sold nothing.
        const int row = DBGrid1->currentRow();
        if (row < 0 || row >= m_deliveries.size())
            throw common::UserError(
                QStringLiteral("Nenhuma entrega escolhida. Consulte o vendedor e escolha na lista uma "
                               "entrega dele para imprimir o relatório de vendas."));
        // That seller's deliveries are read again from the store rather than taken from the grid.
        rows = m_store.writeOffListByCode(m_deliveries.at(row).codvend);
    }
    SellerPrint print = salesPrint(rows, m_store.eventTitle());
    report::preview(print.prepare(), this);
}

} // namespace sales::sellers
