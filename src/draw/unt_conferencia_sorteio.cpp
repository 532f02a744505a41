// The conference window's part of the draw: the draw file for the outside screens, the
// result exports, the round's statistics and the recorded rounds window.

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/fileresolver.h"
#include "data/table.h"
#include "draw/drawfile/orderedjson.h"
#include "draw/resultexport.h"
#include "draw/unt_conf.h"
#include "draw/unt_conf_gravada.h"
#include "draw/unt_conferencia.h"
#include "draw/unt_resultados.h"
#include "draw/unt_sorteio.h"
#include "draw/unt_telaexterna.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "platform/messages.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QSqlQuery>

namespace draw {

namespace m = platform::messages;

// Builds the external screen and the callbacks the full-screen display calls. The two toolbar
// buttons run their handlers inside platform::guarded, with this window passed to it.
void TForm_conferencia::setupDrawExtras()
{
    telaExterna = new TelaExterna(this);
    EnviarTelaExt = [this](const QString& acao) { telaExterna->EnviarTelaExt(acao); };
    // F7 of the full-screen display: while no card has won, the window shows the scores.
    AbrirResultados = [this] {
        // The label's text shows whether any card has won yet. While it still reads the score
        // heading, the results window opens under the score-status heading; otherwise the empty
        // heading keeps the window's own.
        abrirResultados(Label78->text() == QStringLiteral("PONTUAÇÃO DAS CARTELAS")
                            ? QStringLiteral("STATUS DA PONTUAÇÃO DAS CARTELAS")
                            : QString());
    };
    // The full-screen display's "Acessar Tela Giro da Sorte": over the display, in the
    // enlarged view, ending with it.
    AbrirGiroDaSorte = [] { TForm_sorteio::abrirGiroDaSorte(QApplication::activeModalWidget()); };
    connect(IMG_REL_PEDRA, &QToolButton::clicked, this,
            [this] { platform::guarded([this] { IMG_REL_PEDRAClick(); }, this); });
    connect(Image5, &QToolButton::clicked, this,
            [this] { platform::guarded([this] { Image5Click(); }, this); });
}

// Reads the called count and the top score back from their labels, where non-numeric text gives 0.
// It then takes the balls marked on the panel and the ranking's top cards. Without an engine, only
// the first three are filled and the card list stays empty.
RoundResult TForm_conferencia::resultado() const
{
    RoundResult r;
    r.called = LBL_TOTALPEDRAS_CHAM->text().toInt();
    r.top = Lbl_maiorponto->text().toInt();
    // A TotalBolas of 0 falls back to 75 balls.
    const int total = shell::Form1->TotalBolas ? shell::Form1->TotalBolas : 75;
    for (int ball = 1; ball <= total; ++ball)
        if (isCalledOnPanel(ball))
            r.balls << ball;
    const ConferenceEngine* e = m_round ? m_round->engine() : nullptr;
    if (!e)
        return r;
    QList<int> numbers;
    for (int card : e->ranking().topCards)
        numbers << e->cards().number[card];
    // Names and sale marks of the listed cards, read in chunks with bound values.
    QHash<int, ResultCard> read;
    auto* cards = shell::Form1->Tab_atual_conf;
    // The card numbers go into the IN list 400 placeholders at a time. For example, 950 cards run
    // three queries of 400, 400 and 150.
    for (int from = 0; from < numbers.size(); from += 400) {
        const QList<int> part = numbers.mid(from, 400);
        QVariantList params;
        QStringList marks;
        for (int n : part) {
            params << n;
            marks << QStringLiteral("?");
        }
        QSqlQuery q =
            cards->exec(QStringLiteral("SELECT \"Cartela\",\"Identifica\",\"Validado\" FROM %1 WHERE "
                                       "\"Cartela\" IN (%2)")
                            .arg(cards->sqlName(), marks.join(QLatin1Char(','))),
                        params);
        // Rows are keyed by card number, so a repeated row overwrites the earlier one.
        while (q.next())
            read.insert(q.value(0).toInt(),
                        {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    }
    // Walks the ranking's own order rather than the query's. A card the table lacks is still
    // listed, with an empty name and mark.
    for (int n : numbers)
        r.cards << read.value(n, ResultCard{n, QString(), QString()});
    return r;
}

void TForm_conferencia::IMG_REL_PEDRAClick()
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("Pop_exportResut"));
    menu.addAction(QStringLiteral("*** Gerar Resultado ***"))->setEnabled(false);
    menu.addSeparator();
    QAction* html = menu.addAction(QStringLiteral("Formato Página HTML"));
    QAction* text = menu.addAction(QStringLiteral("Formato Texto"));
    QAction* json = menu.addAction(QStringLiteral("Formato JSON"));
    // Closing the menu without a choice returns null, which matches no action, so nothing is
    // exported. The disabled title can't be chosen.
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == html)
        exportarResultado(0);
    else if (chosen == text)
        exportarResultado(1);
    else if (chosen == json)
        exportarResultado(2);
}

// The format codes are 0 for HTML, 1 for text and 2 for JSON. The file is written under the
// program folder and then opened. A failed write throws a UserError that names the path in native
// separators.
void TForm_conferencia::exportarResultado(int format)
{
    const RoundResult r = resultado();
    // JSON is exported even when the top score is 0; the other two formats show the no-result text
    // instead.
    if (format != 2 && r.top == 0) {
        m::showMessage(noResultText(), this);
        return;
    }
    const QString name = format == 0   ? resultHtmlFileName()
                         : format == 1 ? resultTextFileName()
                                       : resultJsonFileName();
    const QByteArray bytes = format == 0 ? resultHtml(r) : format == 1 ? resultText(r) : resultJson(r);
    const QString path = data::resolvePath(platform::Application::programFolder(), name);
    QString error;
    if (!drawfile::writeWhole(path, bytes, &error))
        throw common::UserError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                    .arg(QDir::toNativeSeparators(path), error));
    platform::openDocumentOrTell(QFileInfo(path).absoluteFilePath(), this);
}

// Opens the statistics window. It needs a running conference, meaning a non-zero top score, and it
// refuses page 1 of the conference.
void TForm_conferencia::Image5Click()
{
    if (Lbl_maiorponto->text().toInt() == 0) {
        m::warning(
            QStringLiteral("Não existe conferência em Andamento. Inicie uma conferência e informe pedras da "
                           "rodada para obter esses dados!"),
            m::kValtremonia, this);
        return;
    }
    if (PageControl1->currentIndex() == 1)
        throw common::UserError(
            QStringLiteral("Recurso disponível somente para acompanhamento de Sorteios de \"Mais Pontos\""));
    TForm_conf window(this);
    window.setWindowTitle(QStringLiteral("Valtremonia 6.0"));
    window.setFixedSize(430, 260);
    window.Panel_Est->move(0, 0);
    window.Panel_Est->show();
    window.Panel_Est->raise();
    const int n = shell::activeCardModel().numbers;
    QLabel* scores[5] = {window.LBL_PONTO1, window.LBL_PONTO2, window.LBL_PONTO3, window.LBL_PONTO4,
                         window.LBL_PONTO5};
    // The five score labels count down from one below the card's number count. A 25-number card
    // gives 24, 23, 22, 21, 20.
    for (int k = 0; k < 5; ++k)
        scores[k]->setText(QString::number(n - 1 - k));
    // Must follow the labels being set, because the statistics read LBL_PONTO1 to choose their
    // starting score.
    CalculaEstatistica(&window);
    // Points at this window's own member. The modal window is destroyed before this method
    // returns.
    window.roundClock = &RodadaDecorrida;
    window.VerEstatistica = [this](const QString& score, const QString& total) {
        TForm_resultados results(this);
        results.VerPontuacao(score, total);
        results.exec();
    };
    window.exec();
}

// The Restore destructor puts the cursor back even when a step below throws.
void TForm_conferencia::CalculaEstatistica(TForm_conf* window)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore
    {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const int total = shell::Form1->TotalBolas ? shell::Form1->TotalBolas : 75;
    // The remaining count is total minus called, so 75 − 30 = 45.
    window->LBL_RESTAM->setText(QString::number(total - LBL_TOTALPEDRAS_CHAM->text().toInt()));
    window->Timer1.setInterval(1000);
    window->Timer1.start();
    // The scores are counted in the card table: it receives the round's scores first.
    if (m_round && m_round->running())
        m_round->bringCardTableUpToDate();
    // Passes one above the first score label, which is the card's number count, e.g. 24 + 1 = 25.
    // The rows fill the five label pairs in order, and any label without a row keeps its text.
    const auto rows = roundStatistics(*shell::Form1->Tab_atual_conf, window->LBL_PONTO1->text().toInt() + 1);
    QLabel* totals[5] = {window->LBL_PONTO1_TOTAL, window->LBL_PONTO2_TOTAL, window->LBL_PONTO3_TOTAL,
                         window->LBL_PONTO4_TOTAL, window->LBL_PONTO5_TOTAL};
    QLabel* paid[5] = {window->LBL_PONTO1_PAGAS, window->LBL_PONTO2_PAGAS, window->LBL_PONTO3_PAGAS,
                       window->LBL_PONTO4_PAGAS, window->LBL_PONTO5_PAGAS};
    for (int k = 0; k < 5 && k < rows.size(); ++k) {
        totals[k]->setText(QString::number(rows[k].total));
        paid[k]->setText(QString::number(rows[k].paid));
    }
}

void TForm_conferencia::atualizarTelaSorteio(bool winner)
{
    // Acts only when img_sorteioTag is 1 and the open draw window belongs to this conference.
    if (shell::Form1->img_sorteioTag != 1 || !Form_sorteio || Form_sorteio->conferencia() != this)
        return;
    Form_sorteio->Lbl_Avisa_ganha->setVisible(winner);
    Form_sorteio->Progresso_pontosSorteio->setRange(0, 100);
    // The bar is full once the round has an engine and empty otherwise.
    Form_sorteio->Progresso_pontosSorteio->setValue(m_round && m_round->engine() ? 100 : 0);
}

void TForm_conferencia::abrirResultados(const QString& heading)
{
    TForm_resultados window(this);
    // An empty heading keeps the one from the window's design.
    if (!heading.isEmpty())
        window.LBL_NOMERESULTADOS->setText(heading);
    window.exec();
}

void TForm_conferencia::abrirRodadasGravadas()
{
    // A long winners list waits for the round row (see RoundStore::recordBall): the row is
    // made whole before the window reads it.
    if (!platform::guarded(
            [this] {
                if (m_round && m_round->running())
                    m_round->store().writePendingWinners();
            },
            this))
        return;
    TForm_CONF_GRAVADA window(this);
    window.exec();
}

} // namespace draw
