#include "draw/unt_mostrarquina.h"

#include "common/usererror.h"
#include "data/table.h"
#include "draw/conferenceengine.h"
#include "draw/unt_conf.h"
#include "draw/unt_conferencia.h"
#include "platform/messages.h"
#include "platform/termination.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QSqlQuery>
#include <QTimer>
#include <utility>

namespace draw {

namespace m = platform::messages;

TForm_mostrarquina::TForm_mostrarquina(data::Table& cards, const ConferenceEngine& engine, QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::WindowCloseButtonHint, true);
    CMB_SEGUIR->setCurrentIndex(-1);
    const QStringList titles = {"Cartela", "Identificação", "Pagou?", "Cidade", "Endereco", "Fone"};
    dbgrid_quina->setColumnCount(titles.size());
    dbgrid_quina->setHorizontalHeaderLabels(titles);
    dbgrid_quina->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrid_quina->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrid_quina->verticalHeader()->hide();
    const auto& list = engine.ranking().quinaCards;
    dbgrid_quina->setRowCount(int(list.size()));
    for (int r = 0; r < int(list.size()); ++r) {
        const int cartela = engine.cards().number[list[r]];
        dbgrid_quina->setItem(r, 0, new QTableWidgetItem(QString::number(cartela)));
        // The card numbers are what the answer needs: a card table that cannot be read
        // (held by another program, damaged) leaves the names empty, and the window still
        // waits for the answer before the next ball. After one failure the other cards are
        // not tried, each would wait for the lock again.
        if (!m_unreadNames.isEmpty())
            continue;
        try {
            QSqlQuery q = cards.exec(
                QStringLiteral("SELECT Identifica, Validado, Cidade, Endereco, Fone FROM %1 WHERE Cartela=?")
                    .arg(cards.sqlName()),
                {cartela});
            q.next();
            for (int c = 0; c < 5; ++c)
                dbgrid_quina->setItem(r, c + 1, new QTableWidgetItem(q.value(c).toString()));
        } catch (const common::UserError& e) {
            m_unreadNames = e.text();
        } catch (const std::exception& e) {
            m_unreadNames = QString::fromUtf8(e.what());
        }
    }
    Label121->setText(QStringLiteral("%1").arg(list.size(), 2, 10, QLatin1Char('0')));
    connect(Button4, &QPushButton::clicked, this, &TForm_mostrarquina::Button4Click);
    connect(dbgrid_quina, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { dbgrid_quinaDblClick(row); });
}

void TForm_mostrarquina::Button4Click()
{
    if (CMB_SEGUIR->currentIndex() < 0) {
        m::warning(QStringLiteral("Definina como Continuar o Sorteio!"), m::kValtremonia, this);
        return;
    }
    if (!m::question(QStringLiteral("Deseja Prosseguir com o Sorteio?"), m::kValtremonia, this)) {
        m::showMessage(
            QStringLiteral("Processo cancelado! Para continuar o sorteio você terá que pagar ou não a(s) "
                           "cartels(s) e Definir a forma da continuação."),
            this);
        return;
    }
    m_goOn = CMB_SEGUIR->currentText() == QLatin1String("Sim");
    m_tag = 1;
    close();
}

void TForm_mostrarquina::dbgrid_quinaDblClick(int row)
{
    if (!Form_conferencia || row < 0)
        return;
    TForm_conf check(this);
    try {
        Form_conferencia->exibir_conf(&check, dbgrid_quina->item(row, 0)->text());
    } catch (const std::exception&) {
        return; // an error while filling frees the window without a message
    }
    check.exec();
}

void TForm_mostrarquina::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_unreadNames.isEmpty())
        return;
    QTimer::singleShot(0, this, [this] {
        const QString why = std::exchange(m_unreadNames, QString());
        m::warning(QStringLiteral("Os dados das cartelas com quina não puderam ser lidos: %1").arg(why),
                   m::kValtremonia, this);
    });
}

void TForm_mostrarquina::closeEvent(QCloseEvent* event)
{
    // At the session's end the window closes unanswered: no answer is recorded, and the
    // round's files keep the balls called.
    if (m_tag == 0 && !platform::terminationRequested()) {
        m::showMessage(
            QStringLiteral("O painel de aviso de Quina está aguardando sua posição. Antes de chamar outra "
                           "pedra, você terá que responder ao aviso."),
            this);
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TForm_mostrarquina::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close(); // goes through the refusal while unanswered
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace draw
