/*
 * Lists the recorded rounds from RoundStore in a read-only grid. m_rows keeps the same records in
 * the order of the model's rows, so a selected row index reads its record. Delete, delete-all and
 * clear-winner write through RoundStore and then call reload, which rebuilds both and keeps the
 * selection where it can. BitBtn2Click replays the last recorded round into the open conference:
 * it sets the chance and condition options, restarts the round, and includes each recorded ball
 * through the conference's include handler, optionally also sending it to the draw window.
 * BitBtn3Click prints the rounds through the report preview.
 */
#include "draw/unt_conf_gravada.h"

#include "common/usererror.h"
#include "draw/conferencerules.h"
#include "draw/roundreport.h"
#include "draw/roundstore.h"
#include "draw/unt_conferencia.h"
#include "draw/unt_sorteio.h"
#include "draw/unt_telaexterna.h"
#include "platform/messages.h"
#include "report/preview.h"
#include "report/report.h"
#include "shell/dm_bingo.h"
#include "shell/tform1base.h"

#include <QHeaderView>
#include <QMenu>
#include <QScopeGuard>
#include <QStandardItemModel>

namespace draw {

namespace m = platform::messages;

namespace {

QList<QSqlRecord> readRounds()
{
    // With no record file, the list is empty and no pending winners are written.
    if (!shell::dm->Database1->exists(RoundStore::roundRecordFile()))
        return {};
    // The running round's row holds every winner before it is read.
    if (TForm_conferencia* conf = Form_conferencia; conf && conf->round() && conf->round()->running())
        conf->round()->store().writePendingWinners();
    // The running round's pending winners are written first, so the rows read below include them.
    return RoundStore::recordedRounds(*shell::dm->Database1);
}

} // namespace

TForm_CONF_GRAVADA::TForm_CONF_GRAVADA(QWidget* parent)
    : QDialog(parent), m_model(new QStandardItemModel(this))
{
    setupUi(this);
    setFixedSize(size());
    // No answer is chosen for the draw-window question until the operator picks one. The
    // reactivation refuses to go on without one while the panel shows.
    CMB_DADOS_SORTEIO->setCurrentIndex(-1);
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        // A disabled title entry.
        menu.addAction(QStringLiteral("              **** OPÇÕES****"))->setEnabled(false);
        menu.addSeparator();
        QAction* excluir = menu.addAction(QStringLiteral("     Excluir Rodada Selecionada"));
        menu.addSeparator();
        QAction* ver = menu.addAction(QStringLiteral("Ver Pedras em Lista ( duplo click )"));
        menu.addSeparator();
        QAction* apagar = menu.addAction(QStringLiteral("Apagar Nome do Ganhador"));
        // exec blocks until a choice is made. It returns null when the menu is dismissed, and then
        // no branch runs.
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
    // Each button's slot runs inside guarded, so a UserError thrown by a click handler is shown
    // instead of leaving the slot.
    auto guarded = [this](QAbstractButton* b, void (TForm_CONF_GRAVADA::*fn)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, fn] { platform::guarded([this, fn] { (this->*fn)(); }, this); });
    };
    guarded(BitBtn1, &TForm_CONF_GRAVADA::BitBtn1Click);
    guarded(BitBtn2, &TForm_CONF_GRAVADA::BitBtn2Click);
    guarded(BitBtn3, &TForm_CONF_GRAVADA::BitBtn3Click);
    connect(Image2, &QAbstractButton::clicked, Panel_lista_pedra, &QWidget::hide);
    // The panel asking whether to include the balls in the draw window shows only when
    // img_sorteioTag is 1.
    if (shell::Form1->img_sorteioTag == 1)
        Panel_IncluirSorteio->show();
    reload();
}

TForm_CONF_GRAVADA::~TForm_CONF_GRAVADA() = default;

void TForm_CONF_GRAVADA::reload()
{
    // If the kept row no longer exists, the first row is chosen. For example, deleting row 4 of 5
    // leaves 4 rows and selects row 0.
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
            // The stored ISO date shows as dd/MM/yyyy. Text that is not an ISO date shows empty.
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
    // A running round numbered 0 refuses nothing. codGrav 0 stands for every row, so delete-all is
    // refused whenever a round runs, and a single row is refused only when it is the running
    // round.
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
    RoundStore::deleteRecordedRound(*shell::dm->Database1, cod);
    reload();
}

void TForm_CONF_GRAVADA::BitBtn1Click()
{
    if (refuseRunningRow(0))
        return;
    if (!m::question(QStringLiteral("Deseja Zerar essas Rodadas Registradas?"), m::kValtremonia6Caps, this))
        return;
    RoundStore::deleteAllRecordedRounds(*shell::dm->Database1);
    reload();
    m::showMessage(QStringLiteral("Dados zerados com Sucesso!"), this);
}

void TForm_CONF_GRAVADA::ApagarGanhadorClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The winner names are cleared without the running-round check that deletions make.
    RoundStore::clearRecordedWinners(*shell::dm->Database1,
                                     m_rows[row].value(QStringLiteral("COD_GRAV")).toLongLong());
    reload();
}

void TForm_CONF_GRAVADA::VerPedrasClick()
{
    const int row = selectedRow();
    ListBox1->clear();
    // The panel opens even with no row selected, and then it shows an empty list.
    Panel_lista_pedra->move(311, 34);
    Panel_lista_pedra->show();
    Panel_lista_pedra->raise();
    if (row < 0)
        return;
    QString balls = m_rows[row].value(QStringLiteral("PEDRAS_CHAM")).toString();
    const int count = m_rows[row].value(QStringLiteral("NUM_PEDRA_CHAM")).toInt();
    // The count of a damaged row may exceed the balls it keeps (by millions): the list
    // ends with the last ball kept.
    for (int i = 0; i < count && !balls.isEmpty(); ++i) {
        ListBox1->addItem(balls.left(2));
        balls = balls.mid(3);
    }
}

void TForm_CONF_GRAVADA::BitBtn2Click()
{
    const int row = selectedRow();
    // Only the last row may be reactivated, including when nothing is selected.
    if (row < 0 || row != m_rows.size() - 1) {
        m::warning(
            QStringLiteral("Somente o último Registro é permitido a Reativação da Conferência. Se o último "
                           "não lhe interessa, exclua os que estiverem à frente do registro que você deseja "
                           "Reativar"),
            m::kValtremonia6Caps, this);
        return;
    }
    // The throw reaches the guard around the button's slot, which shows it.
    if (!Panel_IncluirSorteio->isHidden() && CMB_DADOS_SORTEIO->currentIndex() < 0)
        throw common::UserError(
            QStringLiteral("Favor, decida se os dados irão também para Tela de Sorteio Eletrônico!"));
    TForm_conferencia* conf = Form_conferencia;
    if (!conf)
        return;
    // A conference already started cannot take a replay.
    if (conf->bitbtn15->text() == QLatin1String("ZERAR"))
        throw common::UserError(QStringLiteral(
            "Você não pode clicar não botão de INICIAR da Tela de Conferência para depois vir Reativar uma "
            "Conferência Gravada. Feche essa Tela e feche a Tela de Conferência ( ou Zere ), depois reabra "
            "essa "
            "tela de Gravações (F10)."));
    const QSqlRecord rec = m_rows[row];
    // Rounds whose winner card is recorded are refused.
    if (!rec.value(QStringLiteral("CART_GANHA")).toString().trimmed().isEmpty()) {
        m::warning(
            QStringLiteral("Selecione somente rodadas que não foi gravado o Ganhador ainda para que seja "
                           "permitido a Reativação da Conferência!"),
            m::kValtremonia6Caps, this);
        return;
    }
    // A row that the replay cannot take whole (another model's balls, a damaged row) is
    // refused before anything changes: a partial replay would rewrite the row without the
    // balls it skipped.
    QString problem;
    // The recorded text is parsed against the active model's ball count. nullopt comes with the
    // reason in problem, before anything is changed.
    const auto recorded = recordedBalls(rec.value(QStringLiteral("PEDRAS_CHAM")).toString(),
                                        rec.value(QStringLiteral("NUM_PEDRA_CHAM")).toInt(),
                                        shell::activeCardModel().balls, &problem);
    if (!recorded) {
        m::warning(QStringLiteral("Essa rodada não pode ser reativada: %1. Nada foi alterado.").arg(problem),
                   m::kValtremonia6Caps, this);
        return;
    }
    platform::messages::Message ask = m::message(
        m::Kind::Question, QStringLiteral("Deseja reativar a Conferência dessa Rodada?"), m::kValtremonia);
    // Declining closes this window without touching the conference.
    if (!m::show(ask, this)) {
        close();
        return;
    }
    const QString red = QStringLiteral("color: rgb(255,0,0); font: bold 11px \"Arial\";");
    const QString tipo = rec.value(QStringLiteral("TIPO_CHANCE")).toString();
    // Any chance type other than ÚNICA or DUPLA selects the third option.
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
    // The round's own number and prize go back to the round panel before the round restarts,
    // so that its draw files carry them.
    if (conf->telaExterna &&
        conf->telaExterna->restoreRoundData(rec.value(QStringLiteral("COD_GRAV")).toLongLong()))
        conf->RodadaAnterior = conf->telaExterna->Ed_NumRodada->text();
    // The count of balls parsed, used for the globe total and passed to the draw window.
    const int count = int(recorded->size());
    // About 27% opacity while the replay runs.
    setWindowOpacity(70.0 / 255.0);
    conf->ReativandoRodada = 1;
    conf->TotalGloboTela = 0;
    // A start the drive or the tables refuse ends the replay before it began: the
    // conference is no longer in a replay and this window comes back, and the refusal is
    // shown as any other.
    auto notReplaying = qScopeGuard([this, conf] {
        conf->ReativandoRodada = 0;
        setWindowOpacity(1.0);
    });
    // If the start throws, the guard undoes the replay flag and the opacity, and the exception
    // reaches the button's guard.
    conf->bitbtn15Click();
    // Dismissed only after a normal return, so the checks below handle a start that returned
    // without starting.
    notReplaying.dismiss();
    // A start that returned with the caption still "INICIAR", or with the round not running, ends
    // the replay as if it never began.
    if (conf->bitbtn15->text() == QLatin1String("INICIAR") || !conf->round()->running()) {
        conf->ReativandoRodada = 0;
        setWindowOpacity(1.0);
        close();
        return;
    }
    // The replayed balls continue the round's own row; a new round later gets a new one.
    conf->round()->continueRecordedRound(rec.value(QStringLiteral("COD_GRAV")).toLongLong());
    // The balls go to the draw window only when the operator chose Sim, the panel shows, the
    // feature tag is 1 and the draw window exists.
    const bool toDrawWindow = CMB_DADOS_SORTEIO->currentText() == QLatin1String("Sim") &&
                              !Panel_IncluirSorteio->isHidden() && shell::Form1->img_sorteioTag == 1 &&
                              Form_sorteio;
    // A ball whose inclusion failed (its error was shown) is not drawn in the globe nor
    // taken to the draw window, and the replay does not end as a success.
    QStringList missing;
    for (int ball : *recorded) {
        // Both buttons are enabled before every ball, whatever state the previous include left
        // them in.
        conf->BitBtn9->setEnabled(true);
        conf->BitBtn14->setEnabled(true);
        // Two digits, so 7 is entered as "07".
        const QString shown = QStringLiteral("%1").arg(ball, 2, 10, QLatin1Char('0'));
        conf->Txt_pedra->setText(shown);
        // Marked in the globe before the include and taken back if the panel did not call it.
        conf->PedrasGloboTela.mark(ball);
        platform::guarded([conf] { conf->BitBtn14Click(); }, this);
        if (!conf->isCalledOnPanel(ball)) {
            conf->PedrasGloboTela.takeBack(ball);
            missing << shown;
            continue;
        }
        if (toDrawWindow) {
            try {
                // Passes the full recorded count even when some balls were missing. A failure is
                // shown and the replay goes on.
                Form_sorteio->incluirPedraReativada(ball, count);
            } catch (const std::exception& e) {
                m::showMessage(
                    QStringLiteral("Houve falha ao levar os dados pra Tela de Sorteio Eletrônico Separada. "
                                   "ERRO: ") +
                        QString::fromUtf8(e.what()),
                    this);
            }
        }
    }
    conf->RodadaReativada = 1;
    setWindowOpacity(1.0);
    // For example, 30 recorded balls with 2 missing leave a globe total of 28.
    conf->TotalGloboTela = quint8(count - missing.size());
    if (missing.isEmpty())
        m::information(QStringLiteral("Processo concluido com Sucesso!"), m::kValtremonia6Caps, this);
    else
        m::warning(QStringLiteral("A rodada foi reativada sem as pedras %1, que não puderam ser incluídas. "
                                  "Confira as pedras chamadas e inclua as que faltam.")
                       .arg(missing.join(QLatin1Char('-'))),
                   m::kValtremonia6Caps, this);
    // Set after the success or the warning message, either way.
    conf->RodadaContinuada = 1;
    close();
}

report::Report TForm_CONF_GRAVADA::relatorio()
{
    return recordedRoundsReport();
}

void TForm_CONF_GRAVADA::BitBtn3Click()
{
    report::Report r = relatorio();
    QList<QSqlRecord> rows = readRounds();
    for (QSqlRecord& row : rows)
        row.setValue(QStringLiteral("DATA_GRAV"),
                     QDate::fromString(row.value(QStringLiteral("DATA_GRAV")).toString(), Qt::ISODate));
    report::preview(r.prepare(report::SqlRecordDataSet(recordedRoundsForPrinting(rows))), this);
}

} // namespace draw
