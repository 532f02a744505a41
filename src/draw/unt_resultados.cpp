#include "draw/unt_resultados.h"

#include "data/table.h"
#include "draw/rankingmodel.h"
#include "draw/unt_conf.h"
#include "draw/unt_conferencia.h"
#include "platform/messages.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>

namespace draw {

namespace m = platform::messages;

TForm_resultados::TForm_resultados(TForm_conferencia* conferencia, QWidget* parent)
    : QDialog(parent), m_conferencia(conferencia), m_statistics(new QStandardItemModel(this))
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
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm_resultados::pageShown);
}

TForm_resultados::~TForm_resultados() = default;

void TForm_resultados::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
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
    const bool wasVisible = isVisible();
    hide();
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
    if (wasVisible)
        show();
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
    const QStringList fields = {"Cartela",    "Identifica",       "Cidade", "Fone",    "Validado",
                                "Valid_tipo", "Tipo_ganha_maior", "Lote",   "Vendedor"};
    m_statistics->clear();
    m_statistics->setHorizontalHeaderLabels(fields);
    const int s = score.toInt();
    QSqlQuery q =
        cards->exec(QStringLiteral("SELECT \"%1\" FROM %2 WHERE (\"PONTOS\"=? OR \"PONTOS_C2\"=? OR "
                                   "\"PONTOS_C3\"=?) AND \"Codigo_cab\"=1 ORDER BY \"Cartela\"")
                        .arg(fields.join(QStringLiteral("\",\"")), cards->sqlName()),
                    {s, s, s});
    while (q.next()) {
        QList<QStandardItem*> items;
        for (int i = 0; i < fields.size(); ++i)
            items << new QStandardItem(
                i == 0 ? QStringLiteral("%1").arg(q.value(0).toInt(), 6, 10, QLatin1Char('0'))
                       : q.value(i).toString());
        m_statistics->appendRow(items);
    }
}

} // namespace draw
