#include "draw/unt_resultados.h"

#include "data/table.h"
#include "draw/rankingmodel.h"
#include "draw/unt_conf.h"
#include "draw/unt_conferencia.h"
#include "platform/messages.h"
#include "shell/tform1base.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCache>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSqlRecord>
#include <algorithm>
#include <vector>

namespace draw {

namespace m = platform::messages;

// The cards of one statistics row. A row can list hundreds of thousands of cards on a
// large bank: the model keeps their numbers only, and reads the other fields of a card
// when the grid shows it (through the card's key, a few cards at a time as it scrolls).
class ScoreCardsModel : public QAbstractTableModel
{
public:
    explicit ScoreCardsModel(QObject* parent) : QAbstractTableModel(parent) {}

    static const QStringList& fields()
    {
        static const QStringList list = {"Cartela",    "Identifica",       "Cidade", "Fone",    "Validado",
                                         "Valid_tipo", "Tipo_ganha_maior", "Lote",   "Vendedor"};
        return list;
    }

    void setCards(data::Table* cards, std::vector<int> cartelas)
    {
        beginResetModel();
        m_cards = cards;
        m_list = std::move(cartelas);
        m_cache.clear();
        m_readFailure = false;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_list.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(fields().size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_list.size()))
            return {};
        const int cartela = m_list[index.row()];
        if (index.column() == 0)
            return QStringLiteral("%1").arg(cartela, 6, 10, QLatin1Char('0'));
        return row(cartela).value(fields().at(index.column())).toString();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 &&
            section < fields().size())
            return fields().at(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QSqlRecord row(int cartela) const
    {
        if (auto* cached = m_cache.object(cartela))
            return *cached;
        if (m_readFailure || !m_cards)
            return {};
        // Read while the grid paints: a failure must not leave this function. The card's
        // number stays shown; one failure is enough, every further read would wait for
        // the same lock.
        try {
            QSqlQuery q =
                m_cards->exec(QStringLiteral("SELECT \"%1\" FROM %2 WHERE \"Cartela\"=?")
                                  .arg(fields().mid(1).join(QStringLiteral("\",\"")), m_cards->sqlName()),
                              {cartela});
            auto* rec = new QSqlRecord(q.next() ? q.record() : QSqlRecord());
            m_cache.insert(cartela, rec);
            return *rec;
        } catch (const std::exception&) {
            m_readFailure = true;
            return {};
        }
    }

    data::Table* m_cards = nullptr;
    std::vector<int> m_list;
    mutable QCache<int, QSqlRecord> m_cache{2000};
    mutable bool m_readFailure = false;
};

namespace {

// The width of the rows `grid` shows with the vertical scroll bar beside them: the room its
// columns have whether or not the list is longer than the grid.
int rowsWidth(const QTableView* grid)
{
    return grid->contentsRect().width() - grid->verticalScrollBar()->sizeHint().width();
}

// Sets each column of `grid` as wide as its longest text, the header's or a row's, so that a
// long buyer's name or "Chance 1" is read whole; no column is wider than `widest`. Qt
// measures the rows a screen of the list holds from its first row shown: a list can hold
// every prepared card, whose fields are read as the list shows them. `anew` measures a list
// just filled; otherwise a column only widens, for a longer text scrolled into view.
void fitColumns(QTableView* grid, int widest, bool anew)
{
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    grid->ensurePolished(); // the list's own font, from its style sheet
    QHeaderView* header = grid->horizontalHeader();
    const int rowHeight = std::max(1, grid->verticalHeader()->defaultSectionSize());
    header->setResizeContentsPrecision(grid->height() / rowHeight + 1);
    const QAbstractItemView* view = grid; // the view's measure of a column, public there
    for (int column = 0; column < model->columnCount(); ++column) {
        const int width =
            std::min(widest, std::max(header->sectionSizeHint(column), view->sizeHintForColumn(column)));
        if (anew || width > header->sectionSize(column))
            header->resizeSection(column, width);
    }
}

} // namespace

TForm_resultados::TForm_resultados(TForm_conferencia* conferencia, QWidget* parent)
    : QDialog(parent), m_conferencia(conferencia), m_statistics(new ScoreCardsModel(this))
{
    setupUi(this);
    setFixedSize(size());
    DBGrid5->setModel(conferencia->maisPontos());
    DBGrid1->setModel(conferencia->menosPontos());
    DBGrid_est->setModel(m_statistics);
    for (QTableView* grid : {DBGrid5, DBGrid1, DBGrid_est}) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(30);
    }
    for (QTableView* grid : {DBGrid5, DBGrid1}) {
        connect(grid, &QTableView::doubleClicked, this, [this] { ChecarCartela1Click(); });
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
            QMenu menu(this);
            menu.addAction(QStringLiteral("*** OPÇÃO ***"))->setEnabled(false);
            QAction* check = menu.addAction(QStringLiteral("Checar Cartela..."));
            if (menu.exec(grid->viewport()->mapToGlobal(at)) == check)
                ChecarCartela1Click();
        });
    }
    for (QTableView* grid : {DBGrid5, DBGrid1, DBGrid_est}) {
        connect(grid->model(), &QAbstractItemModel::modelReset, grid,
                [grid] { fitColumns(grid, rowsWidth(grid), true); });
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, grid,
                [grid] { fitColumns(grid, rowsWidth(grid), false); });
    }
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm_resultados::pageShown);
}

TForm_resultados::~TForm_resultados() = default;

void TForm_resultados::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
    growToColumns();
}

void TForm_resultados::growToColumns()
{
    // What the screen leaves the window to grow by, its frame included. A window that is not
    // on the screen yet has no frame from the window manager: it will get one like the
    // conference's.
    const QScreen* where = screen();
    const QRect available = where ? where->availableGeometry() : geometry();
    const QWidget* conference = m_conferencia->window();
    const int frame = std::max(frameGeometry().width() - width(),
                               conference->frameGeometry().width() - conference->width());
    const int room = std::max(0, available.width() - frame - width());
    // The lists the window shows: the statistics list over the others when it is up, else
    // those of the pages shown.
    QList<QTableView*> shown;
    if (!Panel_VerPontuacao->isHidden())
        shown = {DBGrid_est};
    else
        for (int page = 0; page < PageControl1->count(); ++page)
            if (PageControl1->isTabVisible(page))
                shown << (page == 0 ? DBGrid5 : DBGrid1);
    int grow = 0;
    for (QTableView* grid : {DBGrid5, DBGrid1, DBGrid_est}) {
        fitColumns(grid, rowsWidth(grid) + room, true);
        if (shown.contains(grid))
            grow = std::max(grow, grid->horizontalHeader()->length() - rowsWidth(grid));
    }
    grow = std::min(grow, room);
    if (grow <= 0)
        return;
    // Every part that spans the window grows with it; the window stays centred where it
    // stood, inside the screen.
    setFixedSize(width() + grow, height());
    for (QWidget* w :
         {static_cast<QWidget*>(LBL_NOMERESULTADOS), static_cast<QWidget*>(Panel_barra),
          static_cast<QWidget*>(PageControl1), static_cast<QWidget*>(DBGrid5), static_cast<QWidget*>(DBGrid1),
          static_cast<QWidget*>(Label_duplo), static_cast<QWidget*>(Panel_VerPontuacao),
          static_cast<QWidget*>(Label_est), static_cast<QWidget*>(DBGrid_est)})
        w->resize(w->width() + grow, w->height());
    QRect placed = frameGeometry();
    placed.moveLeft(std::clamp(placed.left() - grow / 2, available.left(),
                               std::max(available.left(), available.right() + 1 - placed.width())));
    move(placed.topLeft());
}

void TForm_resultados::FormShow()
{
    PageControl1->setTabVisible(0, m_conferencia->PageControl1->isTabVisible(0));
    PageControl1->setTabVisible(1, m_conferencia->Panel_desat_menosPonto->isHidden());
    lbl_totalcart->setText(m_conferencia->LBL_TOTALPEDRAS_CHAM->text());
    LBL_PONTOS->setText(m_conferencia->Lbl_maiorponto->text());
    pageShown(PageControl1->currentIndex());
}

void TForm_resultados::pageShown(int page)
{
    if (page == 0) {
        lbl_cartpontuada->setText(QString::number(m_conferencia->QtdeMaisPontos));
        LBL_PONTOS->setText(QString::number(m_conferencia->MaiorPontuacao));
    } else {
        lbl_cartpontuada->setText(QString::number(m_conferencia->QtdeMenosPontos));
        LBL_PONTOS->setText(QString::number(m_conferencia->MenorPontuacao));
    }
}

void TForm_resultados::ChecarCartela1Click()
{
    shell::Form1->ChecagemPeloResultado = 1;
    // The check opens above this window, which stays in view under it: hiding a window that
    // runs in its own modal loop (as every opener runs this one) would end that loop, and the
    // list would be gone when the check closes.
    TForm_conf check(m_conferencia);
    const ConferenceEngine* e = m_conferencia->round() ? m_conferencia->round()->engine() : nullptr;
    const int points = LBL_PONTOS->text().toInt();
    try {
        const bool mais = PageControl1->currentIndex() == 0;
        RankingModel* list = mais ? m_conferencia->maisPontos() : m_conferencia->menosPontos();
        QTableView* grid = mais ? DBGrid5 : DBGrid1;
        if (!e || list->rowCount() == 0 || !grid->currentIndex().isValid())
            throw std::runtime_error("no card");
        const int row = grid->currentIndex().row();
        const int card = list->cardAt(row);
        int item = -1;
        // On MAIS PONTOS the last grid with the score wins; on MENOS PONTOS the first.
        for (int g = 1; g <= 3; ++g)
            if (e->score(card, g) == points && (mais || item < 0))
                item = g - 1;
        if (item >= 0)
            check.CMB_TIPO->setCurrentIndex(item);
        const int cartela = list->cartelaAt(row);
        m_conferencia->exibir_conf(&check, cartela > 0 ? QString::number(cartela) : QStringLiteral("0"));
    } catch (const std::exception&) {
        m::showMessage(
            QStringLiteral("Você não escolheu nenhuma cartela da lista. Click em uma delas antes, ou "
                           "pressione F7 pra consultar qualquer uma...\n\n Obs.: Você pode dar um duplo "
                           "click em alguma da lista"),
            this);
    }
    check.exec();
    shell::Form1->ChecagemPeloResultado = 0;
}

void TForm_resultados::VerPontuacao(const QString& score, const QString& total)
{
    Panel_VerPontuacao->move(0, 0);
    Panel_VerPontuacao->show();
    Panel_VerPontuacao->raise();
    LBL_NOMERESULTADOS->raise();
    LBL_NOMERESULTADOS->setText(QStringLiteral("VALTREMONIA - ESTATÍSTICAS"));
    LBL_TOTALCART_EST->setText(QStringLiteral("Total: ") + total + QStringLiteral(" Cartelas"));
    LBL_TOTALPONTOS->setText(score);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore
    {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    data::Table* cards = shell::Form1->Tab_atual_conf;
    const int s = score.toInt();
    // Only the cards' numbers are read here; the grid reads the fields of the cards it shows.
    QSqlQuery q =
        cards->exec(QStringLiteral("SELECT \"Cartela\" FROM %1 WHERE (\"PONTOS\"=? OR \"PONTOS_C2\"=? OR "
                                   "\"PONTOS_C3\"=?) AND \"Codigo_cab\"=1 ORDER BY \"Cartela\"")
                        .arg(cards->sqlName()),
                    {s, s, s});
    std::vector<int> cartelas;
    while (q.next())
        cartelas.push_back(q.value(0).toInt());
    m_statistics->setCards(cards, std::move(cartelas));
}

} // namespace draw
