/*
 * Shows one card of the active card model against the called balls, on a grid made once per model
 * size and kept in m_pictures under the model's number count. showCard parses the card number,
 * points Form1's card table at the model's file, and passes the checkCard result to showCheck for
 * painting. The called-ball test is stored, so the chance list and F7 can show another chance or
 * card the same way. Timer1 writes the round's running time from roundClock, and closing the
 * window stops it. showCardCheck opens a modal copy with no ball called.
 */
#include "draw/unt_conf.h"

#include "common/cardmodel.h"
#include "common/usererror.h"
#include "draw/cardpicture.h"
#include "draw/unt_conferencia.h"
#include "platform/messages.h"
#include "platform/textprompt.h"
#include "shell/tform1base.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTime>

namespace draw {

const QColor TForm_conf::kSilver(192, 192, 192);
const QColor TForm_conf::kAqua(0, 255, 255);

TForm_conf::TForm_conf(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setFixedSize(size());
    // No chance is chosen until showCard picks the first.
    CMB_TIPO->setCurrentIndex(-1);
    Timer1.setInterval(0);
    connect(&Timer1, &QTimer::timeout, this, &TForm_conf::Timer1Timer);
    connect(CMB_TIPO, &QComboBox::activated, this,
            [this] { platform::guarded([this] { CMB_TIPOCloseUp(); }, this); });
    // A cancelled prompt answers "0", which F7 treats as no card.
    askCardNumber = [this] {
        return platform::askText(this, QStringLiteral("Conferir Número da Cartela"),
                                 QStringLiteral("Informe a Cartela:"), QStringLiteral("0"))
            .value_or(QStringLiteral("0"));
    };
    // Each statistics button is paired with its row's score and total labels. A click passes the
    // labels' texts as they read at that moment.
    const QList<std::pair<QToolButton*, std::pair<QLabel*, QLabel*>>> rows = {
        {Image6, {LBL_PONTO1, LBL_PONTO1_TOTAL}},
        {Image7, {LBL_PONTO2, LBL_PONTO2_TOTAL}},
        {Image9, {LBL_PONTO3, LBL_PONTO3_TOTAL}},
        {Image8, {LBL_PONTO4, LBL_PONTO4_TOTAL}},
        {Image10, {LBL_PONTO5, LBL_PONTO5_TOTAL}}};
    for (const auto& [button, labels] : rows) {
        button->setText(QStringLiteral("..."));
        // The list reads the card table: a failure is told here, it must not leave the slot.
        connect(button, &QToolButton::clicked, this, [this, labels] {
            if (VerEstatistica)
                platform::guarded([&] { VerEstatistica(labels.first->text(), labels.second->text()); }, this);
        });
    }
}

TForm_conf::~TForm_conf() = default;

QWidget* TForm_conf::panelOf(int modelNumbers) const
{
    switch (modelNumbers) {
    case 20:
        return Panel20;
    case 25:
        return Panel25;
    case 24:
        return Panel24;
    case 15:
        return Panel15;
    // Any other count, such as 12, falls to Panel10.
    default:
        return Panel10;
    }
}

CardPicture* TForm_conf::picture(int modelNumbers) const
{
    // m_pictures has 26 slots, 0 to 25; any other count gives null.
    return modelNumbers >= 0 && modelNumbers <= 25 ? m_pictures[modelNumbers] : nullptr;
}

CardPicture* TForm_conf::showModelPanel(const common::CardModel& model)
{
    for (int n : {20, 25, 24, 15, 10})
        panelOf(n)->setVisible(n == model.numbers);
    if (!m_pictures[model.numbers]) {
        CardPicture::Look look{Qt::black, Qt::black, Qt::white, QColor(40, 40, 40), Qt::white};
        // A 20-number model uses "CF_", and a 25-number model uses "CF25_".
        const QString prefix =
            model.numbers == 20 ? QStringLiteral("CF_") : QStringLiteral("CF%1_").arg(model.numbers);
        // The panel owns the grid through Qt's parenting. The cached pointer makes later calls
        // reuse it.
        m_pictures[model.numbers] = new CardPicture(model, look, prefix, panelOf(model.numbers));
        panelOf(model.numbers)->resize(m_pictures[model.numbers]->size());
    }
    return m_pictures[model.numbers];
}

void TForm_conf::showCheck(const common::CardModel& model, const CardCheck& check, bool complete)
{
    CardPicture* pic = showModelPanel(model);
    LBL_CARTELACONF->setText(check.header);
    // The lot labels show only when the check carries a lot.
    LBL_NomeLotePesq->setVisible(!check.lote.isEmpty());
    LBL_LotePesq->setVisible(!check.lote.isEmpty());
    LBL_LotePesq->setText(check.lote);
    LBL_ID_ValidPesq->setText(check.validated);
    LBL_NomeAutentic->show();
    LBL_Autentic->setText(check.autDigital);
    if (!complete) {
        // The card could not be read: nothing of the card shown before stays under the new
        // header, neither its numbers nor its count.
        for (QLabel* cell : pic->cells()) {
            cell->clear();
            cell->setStyleSheet(
                QStringLiteral("color: %1; font: bold 21px \"Arial\"; background: transparent;")
                    .arg(kSilver.name()));
        }
        Label4->clear();
        Label5->clear();
        LBL_TL_FALTAM->clear();
        Shape3->hide();
        LBL_TL_FALTAM->hide();
        return;
    }
    // Bounded by both lists, so a check with fewer cells than the grid leaves the remaining cells
    // untouched.
    for (int i = 0; i < pic->cells().size() && i < check.cells.size(); ++i) {
        QLabel* cell = pic->cells()[i];
        cell->setText(check.cells[i].text);
        const QColor c = check.cells[i].called ? kAqua : kSilver;
        cell->setStyleSheet(
            QStringLiteral("color: %1; font: bold 21px \"Arial\"; background: transparent;").arg(c.name()));
    }
    Label4->setText(check.label4);
    Label5->setText(check.label5);
    LBL_TL_FALTAM->setText(check.count);
    // The shape and the count label show only when there is a count text.
    Shape3->setVisible(!check.count.isEmpty());
    LBL_TL_FALTAM->setVisible(!check.count.isEmpty());
    Label5->show();
}

void TForm_conf::showCard(const QString& cartela, std::function<bool(int)> isCalled)
{
    // Kept so that CMB_TIPOCloseUp and F7 can show cards again with the same test.
    m_isCalled = std::move(isCalled);
    const auto& model = shell::activeCardModel();
    // The chance is the combo index plus one, so the first entry is chance 1.
    if (CMB_TIPO->currentIndex() < 0)
        CMB_TIPO->setCurrentIndex(0);
    const int chance = CMB_TIPO->currentIndex() + 1;
    const auto number = parseCardNumber(cartela);
    CardCheck partial;
    // Padded to six digits. A number that cannot be parsed shows "000000".
    partial.header = QStringLiteral("%1").arg(number.value_or(0), 6, 10, QLatin1Char('0'));
    partial.validated = QStringLiteral("Não");
    if (!number) {
        showCheck(model, partial, false);
        // The header is painted before the throw, so the window shows which card was refused.
        throw common::UserError(QStringLiteral("A cartela %1 não existe no banco de cartelas do modelo %2.")
                                    .arg(partial.header, model.displayName));
    }
    auto* table = shell::Form1->Tab_numcart;
    // Form1's shared card table is switched to this model's file before every check.
    table->setTableName(model.cardTableFile());
    try {
        // partial goes to checkCard, so any failure still shows what had been filled before it,
        // and the error is rethrown to the caller's guard.
        const CardCheck c = checkCard(*table, model, *number, chance, m_isCalled, &partial);
        showCheck(model, c, true);
    } catch (...) {
        showCheck(model, partial, false);
        throw;
    }
}

void TForm_conf::CMB_TIPOCloseUp()
{
    // Does nothing before the first card is shown. It rereads the header label, so the same card
    // appears with the newly chosen chance.
    if (m_isCalled)
        showCard(LBL_CARTELACONF->text(), m_isCalled);
}

void TForm_conf::F7()
{
    const QString answer = askCardNumber ? askCardNumber() : QStringLiteral("0");
    // "0", a cancelled prompt or " 0 " after trimming all leave the window as it is.
    if (answer.trimmed() == QLatin1String("0"))
        return;
    // Only a card number goes to the check.
    const auto number = parseCardNumber(answer);
    if (!number) {
        platform::messages::warning(cardNumberRefusal(), platform::messages::kValtremonia6, this);
        return;
    }
    if (m_isCalled)
        showCard(QString::number(*number), m_isCalled);
}

void TForm_conf::Timer1Timer()
{
    // The running time of the round, measured (a round may pass midnight).
    const qint64 ms = roundClock && roundClock->isValid() ? roundClock->elapsed() : 0;
    // For example, 3,725,000 ms gives 3725 s and "01:02:05". Hours are not wrapped at 24.
    const qint64 s = ms / 1000;
    LBL_TEMPORODADA->setText(QStringLiteral("%1:%2:%3")
                                 .arg(s / 3600, 2, 10, QLatin1Char('0'))
                                 .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
                                 .arg(s % 60, 2, 10, QLatin1Char('0')));
}

void TForm_conf::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc closes only the statistics view.
        if (Panel_Est->isVisible())
            close();
        return; // in the card view Esc does nothing
    }
    if (event->key() == Qt::Key_F7) {
        platform::guarded([this] { F7(); }, this);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm_conf::closeEvent(QCloseEvent* event)
{
    // Every close stops the clock and clears Form1's result-check flag.
    Timer1.stop();
    Timer1.setInterval(0);
    if (shell::Form1)
        shell::Form1->ChecagemPeloResultado = 0;
    QDialog::closeEvent(event);
}

void showCardCheck(qint64 card, int chanceIndex, QWidget* parent)
{
    TForm_conf check(parent);
    if (chanceIndex >= 0)
        check.CMB_TIPO->setCurrentIndex(chanceIndex);
    // The test never holds, so no number shows as called.
    check.showCard(QString::number(card), [](int) { return false; });
    check.exec();
}

} // namespace draw
