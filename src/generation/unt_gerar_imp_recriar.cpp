// The recreation panel of the generation window: recreating the card bank of the current
// model, its preview, the one-time copy that F12 puts back, and the rules for leaving.

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "data/database.h"
#include "data/table.h"
#include "generation/chancecounts.h"
#include "generation/randomsource.h"
#include "generation/recreation.h"
#include "generation/recreationpanel.h"
#include "generation/runfailure.h"
#include "generation/securitycode.h"
#include "generation/unt_gerar_imp.h"
#include "platform/messages.h"
#include "platform/programfolder.h"
#include "platform/programmode.h"
#include "platform/termination.h"
#include "platform/writeoutcome.h"
#include "shell/events/unt_backrest.h"
#include "shell/tform1base.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>

namespace generation {

namespace m = platform::messages;
using shell::Form1;

namespace {

const QString kBackupPrompt = QStringLiteral("Você Precisa fazer um Backup dessa Nova Base Criada, de "
                                             "preferência em um Pen-Drive...pois caso você tenha "
                                             "problemas em seu HD, e o bingo esteja em Andamento, terá que "
                                             "restaurar com essa Base que nao é a Padrão do "
                                             "Programa, para dá continuidade");

QString suffixOf(int index)
{
    return index == 1 ? QStringLiteral("C2") : index == 2 ? QStringLiteral("C3") : QString();
}

} // namespace

void TForm_gerar_imp::buildRecreationPanel()
{
    recriar = new RecreationPanel(Panel_recriar);
    recriar->setGeometry(0, 0, Panel_recriar->width(), Panel_recriar->height());
    // The generator's count and progress controls of the panel (placed in the form) lie over it.
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_SALDO_RECRIAR, prog_g2, lbl_faltam2})
        w->raise();
    Label_recriar->hide();
    // The print module keeps no backup of its folder: the main program holds the event.
    if (platform::isPrintModule())
        recriar->btn_backup->hide();
    // A generation or security-code run started elsewhere in the window locks the panel too.
    m_runLocked << recriar->BitBtn1 << recriar->btn_backup << recriar->BTN_GerarQRC_recriar
                << recriar->btn_pararQrCode_recriar << recriar->ComboBox1 << recriar->DBNavigator1;

    auto guarded = [this](void (TForm_gerar_imp::*handler)()) {
        return [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }, this); };
    };
    connect(recriar->BitBtn1, &QPushButton::clicked, this, guarded(&TForm_gerar_imp::BitBtn1Click));
    connect(recriar->Image7, &QToolButton::clicked, this, guarded(&TForm_gerar_imp::Image7Click));
    connect(recriar->btn_backup, &QPushButton::clicked, this, guarded(&TForm_gerar_imp::btn_backupClick));
    connect(recriar->ComboBox1, &QComboBox::activated, this,
            [this](int) { platform::guarded([this] { ComboBox1Select(); }, this); });
    connect(recriar->BTN_GerarQRC_recriar, &QPushButton::clicked, this, [this] {
        BTN_GerarQRCClick();
        platform::guarded(
            [this] {
                if (securitycode::cardsWithoutCode(*Form1->tabcart) == 0) {
                    recriar->BTN_GerarQRC_recriar->hide();
                    recriar->btn_pararQrCode_recriar->hide();
                }
            },
            this);
    });
    connect(recriar->btn_pararQrCode_recriar, &QPushButton::clicked, this,
            [this] { btn_pararQrCodeClick(); });
    connect(prog_g, &QProgressBar::valueChanged, recriar->Prog_QrCode, [this](int v) {
        recriar->Prog_QrCode->setRange(prog_g->minimum(), prog_g->maximum());
        recriar->Prog_QrCode->setValue(v);
    });
    const QList<QToolButton*> nav = {recriar->NavFirst, recriar->NavPrior, recriar->NavNext,
                                     recriar->NavLast};
    for (int i = 0; i < nav.size(); ++i)
        connect(nav[i], &QToolButton::clicked, this,
                [this, i] { platform::guarded([this, i] { DBNavigator1Click(i); }, this); });
}

void TForm_gerar_imp::openRecreationPanel()
{
    platform::guarded([this] { BTN_RECRIARClick(); }, this);
}

void TForm_gerar_imp::BTN_RECRIARClick()
{
    Panel_recriar->move(1, 33);
    Panel_recriar->show();
    Panel_recriar->raise();
    // The rules text ships with the installation; a missing file leaves the box empty.
    QFile rules(QDir(platform::programFolder()).filePath(QStringLiteral("inf_recria.rtf")));
    if (rules.open(QIODevice::ReadOnly))
        recriar->RichEdit1->setHtml(QString::fromUtf8(rules.readAll()));
    else
        recriar->RichEdit1->clear();
    m_previewOpen = false;
    recriar->showCard({}, {});
    LBL_SALDO_RECRIAR->setText(recreationOffer());
    BASEDADOS(QString());
    // The keys go to the panel, not to the controls it covers (see keyPressEvent).
    recriar->RichEdit1->setFocus(Qt::OtherFocusReason);
}

// A recreation left unfinished is mended only by a bank of its count made whole again: the
// panel offers that count even when the bank now holds fewer cards (emptied, cut short or
// generated anew), since a recreation of fewer cards would leave it unfinished.
QString TForm_gerar_imp::recreationOffer() const
{
    const QString balance = ED_SALDOATUAL->text();
    const common::CardModel* model = currentModel();
    if (!model || !Form1 || !Form1->tabcart)
        return balance;
    const std::optional<int> noted =
        recreation::unfinishedCount(Form1->tabcart->database()->folder(), *model);
    if (!noted || *noted <= balance.trimmed().toInt())
        return balance;
    return QString::number(*noted);
}

void TForm_gerar_imp::BASEDADOS(const QString& suffix)
{
    recriar->showModelPanel(Form1 ? Form1->ModeloAtual : 0);
    MostrarDados(suffix);
}

void TForm_gerar_imp::MostrarDados(const QString& suffix)
{
    if (!m_previewOpen || !Form1) {
        recriar->showCard({}, suffix);
        return;
    }
    data::Table& cards = *Form1->tabcart;
    QSqlQuery q = cards.exec(QStringLiteral("SELECT * FROM %1 WHERE Cartela = ?").arg(cards.sqlName()),
                             {m_previewCard});
    recriar->showCard(q.next() ? q.record() : QSqlRecord(), suffix);
}

// Choosing a chance opens the preview on the bank as it is; browsing it is only looking:
// it does not count as a new bank.
void TForm_gerar_imp::ComboBox1Select()
{
    if (!m_previewOpen) {
        Form1->tabcart->open();
        m_previewOpen = true;
        DBNavigator1Click(0);
        return;
    }
    MostrarDados(suffixOf(recriar->ComboBox1->currentIndex()));
}

void TForm_gerar_imp::DBNavigator1Click(int button)
{
    if (!m_previewOpen)
        return;
    data::Table& cards = *Form1->tabcart;
    QSqlQuery q =
        cards.exec(QStringLiteral("SELECT MIN(Cartela), MAX(Cartela) FROM %1").arg(cards.sqlName()));
    const int first = q.next() ? q.value(0).toInt() : 0;
    const int last = q.value(1).toInt();
    switch (button) {
    case 0:
        m_previewCard = first;
        break;
    case 1:
        m_previewCard = qMax(first, m_previewCard - 1);
        break;
    case 2:
        m_previewCard = qMin(last, m_previewCard + 1);
        break;
    default:
        m_previewCard = last;
        break;
    }
    MostrarDados(suffixOf(recriar->ComboBox1->currentIndex()));
}

void TForm_gerar_imp::lockRecreation(bool running)
{
    m_running = running;
    m_recreating = running;
    for (QWidget* w : std::initializer_list<QWidget*>{
             recriar->BitBtn1, recriar->btn_backup, recriar->BTN_GerarQRC_recriar,
             recriar->btn_pararQrCode_recriar, recriar->ComboBox1, recriar->DBNavigator1})
        w->setEnabled(!running);
}

void TForm_gerar_imp::BitBtn1Click()
{
    PararGeracao = 0;
    const int count = LBL_SALDO_RECRIAR->text().trimmed().toInt();
    if (count <= 0) {
        m::information(
            QStringLiteral("Favor, informe a quantidade de Cartelas a Recriar, observando o Limite do Saldo "
                           "do Seu Banco de Dados, não poderá ultrapassá-lo!"),
            m::kValtremonia6, this);
        return;
    }
    if (!m::question(
            QStringLiteral("Deseja realmente Recriar Novos números pra Sua Cartelas? As anteriores serão "
                           "apagadas e serão criadas Novas, Confirma?"),
            m::kValtremonia6, this)) {
        m::showMessage(QStringLiteral("Processo Cancelado!"), this);
        return;
    }
    m::showMessage(
        QStringLiteral("Esse processo não pode ser paralizado, caso ocorra isso, terá que recomeçar!"), this);
    // A box closed by the session's end is no answer: the handler stops there, with the bank
    // untouched, and the windows close under it.
    if (platform::terminationRequested())
        return;
    const common::CardModel& model = requireModel();
    data::Table& cards = *Form1->tabcart;
    cards.close();
    Form1->Tab_atual_conf->close();
    cards.database()->closeFile(cards.tableName());
    m_previewOpen = false;
    recriar->showCard({}, {});
    platform::WriteOutcome copyWritten;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto arrow = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // Nothing is deleted unless the copy to come back to is there and sound.
        recreation::ensureOneTimeCopy(cards.database()->folder(), model, &copyWritten);
    }
    m::warning(
        QStringLiteral("O sistema ira apagar a quantidade de cartelas atual e iniciará o processo das Novas "
                       "Cartelas... AGUARDE TODO O PROCESSO CONCLUIR... NÃO INTERROMPA!") +
            (copyWritten.unconfirmed()
                 ? QStringLiteral("\n\n") + platform::unconfirmedText(recreation::oneTimeCopyPath(
                                                cards.database()->folder(), model))
                 : QString()),
        m::kValtremonia6, this);
    if (platform::terminationRequested())
        return;
    QCoreApplication::processEvents();

    recreation::RecreationHooks hooks;
    prog_g2->setRange(0, count);
    hooks.run.progress = [&](int done, int total) {
        if (!progressDue(done == total))
            return;
        prog_g2->setValue(done);
        lbl_faltam2->setText(QString::number(total - done));
        QCoreApplication::processEvents();
    };
    hooks.run.reading = [&](int read, int total) {
        if (read > 0 && read < total)
            letEventsThrough(true);
    };
    // The stop was asked and confirmed by the panel's own question.
    hooks.run.stopRequested = [] { return PararGeracao == 1 || platform::terminationRequested(); };
    hooks.run.confirmStop = [&](int done) {
        // The gauge shows the exact count of the cards made when the run stops.
        prog_g2->setValue(done);
        lbl_faltam2->setText(QString::number(count - done));
        return true;
    };
    hooks.beforeChance = [&](int chance) {
        if (PararGeracao == 1 || platform::terminationRequested())
            return false;
        static const QString texts[] = {
            QStringLiteral("Será Iniciado o Processo da Recriação da CHANCE 1. Confirme"),
            QStringLiteral(
                "Processo de Recriação da Chance 1 foi Concluida com Sucesso...Agora Continuaremos o "
                "Processo da Recriação da CHANCE 2. Confirme!"),
            QStringLiteral("Concluída a Chance 2...Última Etapa... Recriação da CHANCE 3. Confirme!")};
        m::warning(texts[chance - 1], m::kValtremonia6, this);
        recriar->LBL_CHANCE->setText(QStringLiteral("Chance %1").arg(chance));
        prog_g2->setValue(0);
        return PararGeracao != 1 && !platform::terminationRequested();
    };

    recreation::RecreationResult result;
    std::optional<m::Message> failure;
    {
        lockRecreation(true);
        const auto unlock = qScopeGuard([this] { lockRecreation(false); });
        // A bank recreated before is deleted now: until this run ends whole there is no new
        // bank to back up, and a stopped or failed run leaves none (its backup would put
        // the broken bank in place of the last good one).
        m_recreated = false;
        SeededRandom random;
        try {
            result = recreation::recreate(cards, model.numbers, count, random, hooks);
        } catch (const std::exception& e) {
            failure = runFailureMessage(e, cards.filePath());
        }
        // A run of fewer cards than a recreation left unfinished leaves its bank unfinished.
        m_recreated = !failure && result.bankWhole();
        // A new bank wants its own backup, whatever was backed up before.
        if (m_recreated)
            recriar->btn_backup->setProperty("Tag", 0);
    }
    PararGeracao = 0;
    prog_g2->setValue(0);
    lbl_faltam2->setText(QStringLiteral("0"));
    // What the next start would tell of a whole run that left a larger recreation unfinished.
    const QString stillUnfinished = !failure && result.whole() && result.noteStands
                                        ? recreation::unfinishedRecreations(cards.database()->folder())
                                        : QString();
    cards.open();
    m_previewOpen = true;
    DBNavigator1Click(0);
    MostrarSaldoDivido();
    LBL_SALDO_RECRIAR->setText(recreationOffer());
    // The note of a run that did not end whole stays for the next start to tell; one the drive
    // did not confirm may not be there after a power cut, and the user is told so with the stop.
    const QString noteUnconfirmed = !m_recreated && result.noteWritten.unconfirmed()
                                        ? QStringLiteral("\n\n") + platform::unconfirmedText(result.note)
                                        : QString();
    if (failure) {
        failure->text += noteUnconfirmed;
        m::show(*failure, this);
    } else if (result.stopped) {
        // The way out named is one the windows take: the count this panel now offers, which is
        // the noted one; beside a note of unknown size no count is known to make the bank whole,
        // and the copy F12 puts back or a restore is the way.
        const QString wayOut = result.noted > 0
                                   ? QStringLiteral("Recrie novamente as %1 cartelas antes de usá-las.")
                                         .arg(LBL_SALDO_RECRIAR->text().trimmed())
                                   : recreation::wayBackToAWholeBank(
                                         recreation::hasOneTimeCopy(cards.database()->folder(), model));
        m::warning(QStringLiteral(
                       "A Recriação foi PARADA durante a Chance %1 e não foi concluída: o banco de cartelas "
                       "ficou incompleto (%2 cartelas na Chance 1, %3 na Chance 2 e %4 na Chance 3). %5")
                           .arg(result.lastChance)
                           .arg(result.cards[0])
                           .arg(result.cards[1])
                           .arg(result.cards[2])
                           .arg(wayOut) +
                       noteUnconfirmed,
                   m::kValtremonia6, this);
    } else if (!m_recreated) {
        // A whole run beside a note of unknown size: the panel offers every known count, so
        // only that note outlives a whole run, and the start's text names its ways out.
        m::warning(QStringLiteral("A Recriação de %1 cartelas foi concluída, mas o banco de cartelas de uma "
                                  "recriação anterior continua incompleto.")
                           .arg(count) +
                       (stillUnfinished.isEmpty() ? QString() : QStringLiteral("\n\n") + stillUnfinished),
                   m::kValtremonia6, this);
    } else {
        m::warning(QStringLiteral(
                       "Processo Concluído com Sucesso. Analise as cartelas criadas, se gostou, ENCERRE O "
                       "PROGRAMA É REABRA... É IMPORTANTE ENCERRAR. Depois REABRA O PROGRAMA e prepare a "
                       "quantidade de Cartelas Desejada e Comece seu Novo Bingo."),
                   m::kValtremonia6, this);
    }
    // The security codes are due on a new bank only: a stopped or failed run is recreated
    // again first.
    recriar->BTN_GerarQRC_recriar->setVisible(m_recreated);
    recriar->btn_pararQrCode_recriar->setVisible(m_recreated);
    if (m_recreated)
        m::warning(QStringLiteral(
                       "O sistema identificou cartelas criadas que não foram gerado os QrCodes. Favor veja o "
                       "botão GERAR QRCODES ( na cor azul aqui nessa tela ), click nele!"),
                   m::kValtremonia, this);
    if (m_leaveAfterRun) {
        m_leaveAfterRun = false;
        Image7Click();
    }
}

void TForm_gerar_imp::Image7Click()
{
    if (m_running) {
        // The only way to stop a recreation: the question means what it says. Another run
        // (the security codes) has its own stop button, and the panel stays.
        if (m_recreating &&
            m::question(
                QStringLiteral("Você está com um Processo de Recriar cartelas em Andamento, se Fechar essa "
                               "Tela, será paralizado e você terá que Recomerçar do Zero, Confirmar Saída?"),
                m::kValtremonia6, this)) {
            PararGeracao = 1;
            m_leaveAfterRun = true;
        }
        return;
    }
    if (recriar->BTN_GerarQRC_recriar->isVisible())
        m::warning(QStringLiteral(
                       "Você Precisa Gerar todos os QRCodes de suas cartels. Caso não queira gerar agora, "
                       "não faça o backup, deixe para fazer depois após gerar!"),
                   m::kValtremonia6, this);
    if (platform::terminationRequested())
        return;
    if (backupDue()) {
        if (m::question(kBackupPrompt + QStringLiteral(". Deseja Fazer o Backup AGORA?"), m::kValtremonia6,
                        this)) {
            btn_backupClick();
            endProgram();
            return;
        }
    }
    Panel_recriar->hide();
}

bool TForm_gerar_imp::backupDue() const
{
    return m_recreated && recriar->btn_backup->property("Tag").toInt() == 0 && !platform::isPrintModule();
}

bool TForm_gerar_imp::recreationPanelAllowsClose()
{
    if (backupDue()) {
        m::warning(kBackupPrompt + QStringLiteral("!"), m::kValtremonia6, this);
        // The session's end closed the notice: no backup is started, and the window closes.
        if (platform::terminationRequested())
            return true;
        btn_backupClick();
        // The window has ended with the program's end: nothing is left to close.
        endProgram();
        return false;
    }
    Panel_recriar->hide();
    return false;
}

void TForm_gerar_imp::btn_backupClick()
{
    if (!m_recreated) {
        // A recreation left unfinished left a broken bank: it is told as the start tells it,
        // and no backup of it is advised, since it would replace the last good one.
        const QString unfinished =
            Form1 && Form1->tabcart ? recreation::unfinishedRecreations(Form1->tabcart->database()->folder())
                                    : QString();
        if (!unfinished.isEmpty()) {
            m::warning(QStringLiteral("Não detectamos Nova Base Recriada no Momento.\n\n") + unfinished +
                           QStringLiteral("\n\nNão faça o backup desta base: ele tomaria o lugar do último "
                                          "backup, que pode ser o único com o banco de cartelas completo."),
                       m::kValtremonia6, this);
            return;
        }
        m::showMessage(
            QStringLiteral(
                "Não detectamos Nova Base Recriada no Momento. Caso tenha feito e saído dessa Tela "
                "sem Fazer o Backup, na Tela Principal do programa vá em MANUTENÇÃO e faça o "
                "Backup Normalmente"),
            this);
        return;
    }
    openBackupWindow();
    recriar->btn_backup->setProperty("Tag", 1);
}

void TForm_gerar_imp::openBackupWindow()
{
    shell::events::TForm_backRest window(this);
    window.exec();
}

// The main window is not closed from here: its closing puts the tables at rest, under this
// window's own loop, which still runs below the handler that called this and works on them.
// The window ends instead, and the one that opened it closes the main window once that loop
// has returned.
void TForm_gerar_imp::endProgram()
{
    m_endProgram = true;
    leaveTheWindow();
    QDialog::done(QDialog::Rejected);
}

// F12: puts back the card table as it was before the first recreation of this event.
void TForm_gerar_imp::restoreBankBackup()
{
    if (!m::question(
            QStringLiteral("RESTAURAR BASE DE DADOS ORIGINAL ANTES A QUALQUER PROCESSO DE RECRIAÇÃO?"),
            m::kValtremonia6, this)) {
        m::showMessage(QStringLiteral("Processo Cancelado!"), this);
        return;
    }
    platform::guarded(
        [this] {
            const common::CardModel& model = requireModel();
            data::Table& cards = *Form1->tabcart;
            const QString folder = cards.database()->folder();
            if (!recreation::hasOneTimeCopy(folder, model)) {
                m::warning(
                    QStringLiteral("Não foi possível localizar a base de dados ( %1) feita automática pelo "
                                   "sistema no momento da Recriação de cartelas anteriores")
                        .arg(model.atRestFile()),
                    m::kValtremonia6, this);
                return;
            }
            cards.close();
            Form1->Tab_atual_conf->close();
            cards.database()->closeFile(cards.tableName());
            m_previewOpen = false;
            recriar->showCard({}, {});
            platform::WriteOutcome written;
            recreation::restoreOneTimeCopy(folder, model, &written);
            const QString restored = QStringLiteral("Base anterior restaurada...o programa será ENCERRADO "
                                                    "para que você reabra e testar se ficou OK!");
            if (written.unconfirmed())
                m::warning(restored + QStringLiteral("\n\n") +
                               platform::unconfirmedText(cards.database()->filePath(cards.tableName())),
                           m::applicationCaption(), this);
            else
                m::showMessage(restored, this);
            endProgram();
        },
        this);
}

} // namespace generation
