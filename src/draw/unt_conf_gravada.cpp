#include "draw/unt_conf_gravada.h"

#include "common/usererror.h"
#include "data/table.h"
#include "draw/roundstore.h"
#include "draw/unt_conferencia.h"
#include "draw/unt_sorteio.h"
#include "platform/messages.h"
#include "report/preview.h"
#include "report/report.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"

#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>
#include <memory>

namespace draw {

namespace m = platform::messages;

namespace {

data::Table roundTable()
{
    return data::Table(shell::dm->Database1, RoundStore::roundRecordFile());
}

QList<QSqlRecord> readRounds()
{
    data::Table t(shell::dm->Database1, RoundStore::roundRecordFile());
    QList<QSqlRecord> rows;
    if (!shell::dm->Database1->exists(RoundStore::roundRecordFile()))
        return rows;
    // The running round's row holds every winner before it is read.
    if (TForm_conferencia* conf = Form_conferencia; conf && conf->round() && conf->round()->running())
        conf->round()->store().writePendingWinners();
    QSqlQuery q = t.exec(QStringLiteral("SELECT * FROM %1 ORDER BY COD_GRAV").arg(t.sqlName()));
    while (q.next())
        rows << q.record();
    return rows;
}

} // namespace

TForm_CONF_GRAVADA::TForm_CONF_GRAVADA(QWidget* parent)
    : QDialog(parent), m_model(new QStandardItemModel(this))
{
    setupUi(this);
    setFixedSize(size());
    CMB_DADOS_SORTEIO->setCurrentIndex(-1);
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("              **** OPÇÕES****"))->setEnabled(false);
        menu.addSeparator();
        QAction* excluir = menu.addAction(QStringLiteral("     Excluir Rodada Selecionada"));
        menu.addSeparator();
        QAction* ver = menu.addAction(QStringLiteral("Ver Pedras em Lista ( duplo click )"));
        menu.addSeparator();
        QAction* apagar = menu.addAction(QStringLiteral("Apagar Nome do Ganhador"));
        QAction* chosen = menu.exec(DBGrid1->viewport()->mapToGlobal(at));
        platform::guarded(
            [&] {
                if (chosen == excluir)
                    ExcluirRodadaClick();
                else if (chosen == ver)
                    VerPedrasClick();
                else if (chosen == apagar)
                    ApagarGanhadorClick();
            },
            this);
    });
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { platform::guarded([this] { VerPedrasClick(); }, this); });
    auto guarded = [this](QAbstractButton* b, void (TForm_CONF_GRAVADA::*fn)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, fn] { platform::guarded([this, fn] { (this->*fn)(); }, this); });
    };
    guarded(BitBtn1, &TForm_CONF_GRAVADA::BitBtn1Click);
    guarded(BitBtn2, &TForm_CONF_GRAVADA::BitBtn2Click);
    guarded(BitBtn3, &TForm_CONF_GRAVADA::BitBtn3Click);
    connect(Image2, &QAbstractButton::clicked, Panel_lista_pedra, &QWidget::hide);
    if (shell::Form1->img_sorteioTag == 1)
        Panel_IncluirSorteio->show();
    reload();
}

TForm_CONF_GRAVADA::~TForm_CONF_GRAVADA() = default;

void TForm_CONF_GRAVADA::reload()
{
    const int keep = selectedRow();
    m_rows = readRounds();
    m_model->clear();
    const auto def = RoundStore::roundRecordDefinition();
    QStringList headers;
    for (const auto& c : def.columns)
        headers << c.name;
    m_model->setHorizontalHeaderLabels(headers);
    for (const QSqlRecord& r : m_rows) {
        QList<QStandardItem*> items;
        for (const QString& h : headers) {
            QVariant v = r.value(h);
            if (h == QLatin1String("DATA_GRAV"))
                v = QDate::fromString(v.toString(), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
            items << new QStandardItem(v.toString());
        }
        m_model->appendRow(items);
    }
    DBGrid1->resizeColumnsToContents();
    if (!m_rows.isEmpty())
        selectRow(keep >= 0 && keep < m_rows.size() ? keep : 0);
}

int TForm_CONF_GRAVADA::selectedRow() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TForm_CONF_GRAVADA::selectRow(int row)
{
    DBGrid1->setCurrentIndex(m_model->index(row, 0));
    DBGrid1->selectRow(row);
}

bool TForm_CONF_GRAVADA::refuseRunningRow(qint64 codGrav)
{
    TForm_conferencia* conf = Form_conferencia;
    if (!conf || !conf->round() || !conf->round()->running())
        return false;
    const qint64 running = conf->round()->store().currentRound();
    if (running == 0 || (codGrav != 0 && codGrav != running))
        return false;
    m::warning(QStringLiteral("Essa rodada está em andamento na Tela de Conferência e não pode ser excluída. "
                              "Zere a conferência antes."),
               m::kValtremonia6Caps, this);
    return true;
}

void TForm_CONF_GRAVADA::ExcluirRodadaClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const qint64 cod = m_rows[row].value(QStringLiteral("COD_GRAV")).toLongLong();
    if (refuseRunningRow(cod))
        return;
    if (!m::question(QStringLiteral("Deseja o Registro dessa Rodada?"), m::kValtremonia6Caps, this))
        return;
    data::Table t = roundTable();
    t.exec(QStringLiteral("DELETE FROM %1 WHERE COD_GRAV=?").arg(t.sqlName()), {cod});
    reload();
}

void TForm_CONF_GRAVADA::BitBtn1Click()
{
    if (refuseRunningRow(0))
        return;
    if (!m::question(QStringLiteral("Deseja Zerar essas Rodadas Registradas?"), m::kValtremonia6Caps, this))
        return;
    data::Table t = roundTable();
    t.exec(QStringLiteral("DELETE FROM %1").arg(t.sqlName()));
    reload();
    m::showMessage(QStringLiteral("Dados zerados com Sucesso!"), this);
}

void TForm_CONF_GRAVADA::ApagarGanhadorClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    data::Table t = roundTable();
    t.exec(QStringLiteral("UPDATE %1 SET CART_GANHA='' WHERE COD_GRAV=?").arg(t.sqlName()),
           {m_rows[row].value(QStringLiteral("COD_GRAV"))});
    reload();
}

void TForm_CONF_GRAVADA::VerPedrasClick()
{
    const int row = selectedRow();
    ListBox1->clear();
    Panel_lista_pedra->move(311, 34);
    Panel_lista_pedra->show();
    Panel_lista_pedra->raise();
    if (row < 0)
        return;
    QString balls = m_rows[row].value(QStringLiteral("PEDRAS_CHAM")).toString();
    const int count = m_rows[row].value(QStringLiteral("NUM_PEDRA_CHAM")).toInt();
    for (int i = 0; i < count; ++i) {
        ListBox1->addItem(balls.left(2));
        balls = balls.mid(3);
    }
}

void TForm_CONF_GRAVADA::BitBtn2Click()
{
    const int row = selectedRow();
    if (row < 0 || row != m_rows.size() - 1) {
        m::warning(
            QStringLiteral("Somente o último Registro é permitido a Reativação da Conferência. Se o último "
                           "não lhe interessa, exclua os que estiverem à frente do registro que você deseja "
                           "Reativar"),
            m::kValtremonia6Caps, this);
        return;
    }
    if (!Panel_IncluirSorteio->isHidden() && CMB_DADOS_SORTEIO->currentIndex() < 0)
        throw common::UserError(
            QStringLiteral("Favor, decida se os dados irão também para Tela de Sorteio Eletrônico!"));
    TForm_conferencia* conf = Form_conferencia;
    if (!conf)
        return;
    if (conf->bitbtn15->text() == QLatin1String("ZERAR"))
        throw common::UserError(QStringLiteral(
            "Você não pode clicar não botão de INICIAR da Tela de Conferência para depois vir Reativar uma "
            "Conferência Gravada. Feche essa Tela e feche a Tela de Conferência ( ou Zere ), depois reabra "
            "essa "
            "tela de Gravações (F10)."));
    const QSqlRecord rec = m_rows[row];
    if (!rec.value(QStringLiteral("CART_GANHA")).toString().trimmed().isEmpty()) {
        m::warning(
            QStringLiteral("Selecione somente rodadas que não foi gravado o Ganhador ainda para que seja "
                           "permitido a Reativação da Conferência!"),
            m::kValtremonia6Caps, this);
        return;
    }
    platform::messages::Message ask = m::message(
        m::Kind::Question, QStringLiteral("Deseja reativar a Conferência dessa Rodada?"), m::kValtremonia);
    if (!m::show(ask, this)) {
        close();
        return;
    }
    const QString red = QStringLiteral("color: rgb(255,0,0); font: bold 11px \"Arial\";");
    const QString tipo = rec.value(QStringLiteral("TIPO_CHANCE")).toString();
    if (tipo == QStringLiteral("ÚNICA")) {
        conf->RDB_C1->setChecked(true);
        conf->LBL_CONF1->setStyleSheet(red);
    } else if (tipo == QLatin1String("DUPLA")) {
        conf->RDB_C2->setChecked(true);
        conf->LBL_CONF2->setStyleSheet(red);
    } else {
        conf->RDB_C3->setChecked(true);
        conf->LBL_CONF3->setStyleSheet(red);
    }
    if (rec.value(QStringLiteral("COND_CONF")).toString() == QLatin1String("VALIDADAS")) {
        conf->RDB_COND1->setChecked(true);
        conf->SoValidadas = 1;
        conf->LBL_COND1->setStyleSheet(red);
    } else {
        conf->RDB_COND2->setChecked(true);
        conf->SoValidadas = 0;
        conf->LBL_COND2->setStyleSheet(red);
        conf->LBL_COND2_1->setStyleSheet(red);
    }
    QString balls = rec.value(QStringLiteral("PEDRAS_CHAM")).toString();
    const int count = rec.value(QStringLiteral("NUM_PEDRA_CHAM")).toInt();
    setWindowOpacity(70.0 / 255.0);
    conf->ReativandoRodada = 1;
    conf->TotalGloboTela = 0;
    conf->bitbtn15Click();
    if (conf->bitbtn15->text() == QLatin1String("INICIAR") || !conf->round()->running()) {
        conf->ReativandoRodada = 0;
        setWindowOpacity(1.0);
        close();
        return;
    }
    // The replayed balls continue the round's own row; a new round later gets a new one.
    conf->round()->continueRecordedRound(rec.value(QStringLiteral("COD_GRAV")).toLongLong());
    const bool toDrawWindow = CMB_DADOS_SORTEIO->currentText() == QLatin1String("Sim") &&
                              !Panel_IncluirSorteio->isHidden() && shell::Form1->img_sorteioTag == 1 &&
                              Form_sorteio;
    for (int i = 0; i < count; ++i) {
        conf->BitBtn9->setEnabled(true);
        conf->BitBtn14->setEnabled(true);
        const QString ball = balls.left(2);
        conf->Txt_pedra->setText(ball);
        conf->PedrasGloboTela.mark(ball.trimmed().toInt());
        conf->BitBtn14Click();
        if (toDrawWindow) {
            try {
                Form_sorteio->incluirPedraReativada(ball.trimmed().toInt(), count);
            } catch (const std::exception& e) {
                m::showMessage(
                    QStringLiteral("Houve falha ao levar os dados pra Tela de Sorteio Eletrônico Separada. "
                                   "ERRO: ") +
                        QString::fromUtf8(e.what()),
                    this);
            }
        }
        balls = balls.mid(3);
    }
    conf->RodadaReativada = 1;
    setWindowOpacity(1.0);
    conf->TotalGloboTela = quint8(count);
    m::information(QStringLiteral("Processo concluido com Sucesso!"), m::kValtremonia6Caps, this);
    conf->RodadaContinuada = 1;
    close();
}

report::Report TForm_CONF_GRAVADA::relatorio()
{
    using namespace report;
    Report r;
    r.name = QStringLiteral("TQR_RODADA_GRAVADA");
    r.title = QStringLiteral("Relatório de Rodadas");
    r.paper = Paper::A4;
    r.margins = {10, 10, 10, 10};
    r.printIfEmpty = true;
    const QFont bold9 = fontPt(QStringLiteral("Arial"), 9, true);
    const QFont plain8 = fontPt(QStringLiteral("Arial"), 8);
    Band& header = r.addBand(Band(QStringLiteral("PageHeader"), BandKind::PageHeader, 30));
    header.add(Element::shapeOf(QStringLiteral("Shape_cab"), ShapeKind::Rectangle, {0, 0, 718, 28},
                                QPen(Qt::black), QBrush(Qt::black)));
    Element title =
        Element::label(QStringLiteral("QRLabel_titulo"), QStringLiteral("RELATÓRIO DE RODADAS GRAVADAS"),
                       {0, 2, 718, 26}, fontPt(QStringLiteral("Arial"), 16, true), false);
    title.color = Qt::white;
    title.alignment = Qt::AlignCenter;
    header.add(title);
    Band& titles = r.addBand(Band(QStringLiteral("Title"), BandKind::Title, 28));
    const struct
    {
        const char* text;
        int x, w;
    } heads[] = {{"NOME DO EVENTO", 1, 336}, {"RODADA", 336, 54}, {"DATA/HORA", 392, 99},
                 {"Nº PEDRAS", 490, 69},     {"CHANCE", 557, 70}, {"CONDIÇÃO", 626, 91}};
    int k = 0;
    for (const auto& h : heads) {
        titles.add(Element::shapeOf(QStringLiteral("Box%1").arg(++k), ShapeKind::Rectangle,
                                    QRectF(h.x, 2, h.w, 24)));
        Element e = Element::label(QStringLiteral("Head%1").arg(k), QString::fromUtf8(h.text),
                                   QRectF(h.x, 6, h.w, 18), bold9, false);
        e.alignment = Qt::AlignCenter;
        titles.add(e);
    }
    Band& detail = r.addBand(Band(QStringLiteral("Detail"), BandKind::Detail, 97));
    const QFont bold10 = fontPt(QStringLiteral("Arial"), 10, true);
    const QFont plain9 = fontPt(QStringLiteral("Arial"), 9);
    detail.add(Element::dataText(QStringLiteral("NOME_EVENTO"), QStringLiteral("NOME_EVENTO"),
                                 {3, 4, 332, 16}, plain9));
    detail.add(Element::dataText(QStringLiteral("RODADA"), QStringLiteral("RODADA"), {339, 4, 51, 16}, bold10,
                                 Qt::AlignHCenter));
    detail.add(Element::dataText(QStringLiteral("DATA_GRAV"), QStringLiteral("DATA_GRAV"), {397, 4, 50, 16},
                                 plain8));
    detail.add(Element::dataText(QStringLiteral("HORA_INICIO"), QStringLiteral("HORA_INICIO"),
                                 {450, 4, 41, 16}, plain8));
    detail.add(Element::dataText(QStringLiteral("NUM_PEDRA_CHAM"), QStringLiteral("NUM_PEDRA_CHAM"),
                                 {492, 4, 64, 16}, bold10, Qt::AlignHCenter));
    detail.add(Element::dataText(QStringLiteral("TIPO_CHANCE"), QStringLiteral("TIPO_CHANCE"),
                                 {559, 4, 67, 16}, plain9, Qt::AlignHCenter));
    detail.add(Element::dataText(QStringLiteral("COND_CONF"), QStringLiteral("COND_CONF"), {627, 4, 89, 16},
                                 plain9, Qt::AlignHCenter));
    detail.add(Element::label(QStringLiteral("Lbl_pedras"), QStringLiteral("PEDRAS CHAMADAS"),
                              {192, 22, 150, 14}, bold9));
    detail.add(Element::label(QStringLiteral("Lbl_ganha"), QStringLiteral("CARTELA(S) GANHADORA(S)"),
                              {541, 22, 170, 14}, bold9));
    detail.add(Element::shapeOf(QStringLiteral("Box_pedras"), ShapeKind::Rectangle, {3, 37, 503, 56}));
    Element pedras = Element::dataText(QStringLiteral("PEDRAS_CHAM"), QStringLiteral("PEDRAS_CHAM"),
                                       {6, 40, 497, 50}, plain9);
    pedras.wordWrap = true;
    detail.add(pedras);
    detail.add(Element::shapeOf(QStringLiteral("Box_ganha"), ShapeKind::Rectangle, {520, 39, 197, 53}));
    Element ganha = Element::dataText(QStringLiteral("CART_GANHA"), QStringLiteral("CART_GANHA"),
                                      {523, 42, 191, 47}, plain8, Qt::AlignHCenter);
    ganha.wordWrap = true;
    ganha.color = Qt::blue;
    detail.add(ganha);
    Band& footer = r.addBand(Band(QStringLiteral("PageFooter"), BandKind::PageFooter, 32));
    footer.add(Element::line(QStringLiteral("Linha"), LineDirection::Horizontal, {0, 2, 718, 2}));
    footer.add(Element::label(QStringLiteral("Lbl_software"),
                              QStringLiteral("SOFTWARE GERADOR: Valtremonia Versão 6.0"), {2, 10, 400, 18},
                              fontPt(QStringLiteral("Arial"), 10)));
    Element page = Element::label(QStringLiteral("PageNumber"), QStringLiteral("Página"), {616, 10, 100, 18},
                                  fontPt(QStringLiteral("Arial"), 10), false);
    footer.add(page);
    // The footer prints once per page: it counts the pages of the run.
    auto pageNo = std::make_shared<int>(0);
    footer.beforePrint = [pageNo](Band& band, const Record&) {
        band.element(QStringLiteral("PageNumber")).text = QStringLiteral("Página %1").arg(++*pageNo);
    };
    return r;
}

void TForm_CONF_GRAVADA::BitBtn3Click()
{
    report::Report r = relatorio();
    QList<QSqlRecord> rows = readRounds();
    for (QSqlRecord& row : rows)
        row.setValue(QStringLiteral("DATA_GRAV"),
                     QDate::fromString(row.value(QStringLiteral("DATA_GRAV")).toString(), Qt::ISODate));
    report::preview(r.prepare(report::SqlRecordDataSet(rows)), this);
}

} // namespace draw
