/*
 * Runs the write-off window of one delivery. The constructor fills the fields from the delivery.
 * Enter moves focus from edit to edit. Leaving the sold count proposes the commission paid.
 * Confirming parses every field, stores the write-off through the SellerStore, runs the
 * after-write callback, tells the user and closes the window. Input problems are thrown as
 * common::UserError, and the confirm click runs inside platform::guarded with this window.
 */
#include "sales/sellers/Unt_BaixaTelaApoio.h"

#include "common/shortdate.h"
#include "common/usererror.h"
#include "platform/messages.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace sales::sellers {

namespace {

// A date edit that is left empty holds today.
QString dateOrToday(const QDate& date)
{
    // An invalid QDate, which a delivery carries when that date was never set, is shown as the
    // current date.
    return common::formatShortDate(date.isValid() ? date : QDate::currentDate());
}

// Reads a date edit's shown text. A blank edit counts as today and a whole date is returned as
// typed. An incomplete or invalid date throws a UserError that names `what` and quotes the typed
// text.
QDate typedDate(const QLineEdit* edit, const QString& what)
{
    const common::ShownDate typed = common::readShownDate(edit->displayText());
    switch (typed.kind) {
    case common::ShownDate::Blank:
        return QDate::currentDate();
    case common::ShownDate::Whole:
        return typed.date;
    case common::ShownDate::Incomplete:
        throw common::UserError(common::incompleteDateText(what, edit->displayText()));
    case common::ShownDate::Invalid:
        break;
    }
    // Invalid dates fall out of the switch to here, as would any kind the switch does not list.
    throw common::UserError(QStringLiteral("A %1 \"%2\" não é válida.").arg(what, edit->text()));
}

} // namespace

TForm_BaixaTelaApoio::TForm_BaixaTelaApoio(SellerStore& store, const Delivery& delivery,
                                           std::function<void()> afterWrite, QWidget* parent)
    : QDialog(parent), m_store(store), m_delivery(delivery), m_afterWrite(std::move(afterWrite))
{
    setupUi(this);
    // A fixed-size dialog frame.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Centred on the primary screen; when there is none, the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Data_entrega->setText(common::formatShortDate(delivery.dataEntrega));
    Rx_TOTAL_ENT->setText(QString::number(delivery.totalCart));
    // A delivery that has not been written off has no sold count, so the field starts at 0.
    Rx_qut->setText(QString::number(delivery.totalVend.value_or(0)));
    Data_devolucao->setText(dateOrToday(delivery.dataDev));
    C_comissao->setText(moneyText(delivery.comisPaga));
    Data_pagto->setText(dateOrToday(delivery.dataPagComis));

    // editingFinished fires on Enter or when the edit loses focus, so the proposal is made either
    // way.
    connect(Rx_qut, &QLineEdit::editingFinished, this, [this] { Rx_qutExit(); });
    connect(Btn_confirma, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { Btn_confirmaClick(); }, this); });
    // Only these four edits get the Enter handling of eventFilter. The delivery date and the
    // delivered total are not filtered.
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{Rx_qut, Data_devolucao, C_comissao, Data_pagto})
        e->installEventFilter(this);
    // Input on all three date edits goes through the shared short-date insert rule.
    for (platform::MaskedLineEdit* date : {Data_entrega, Data_devolucao, Data_pagto})
        date->setInsertRule(&common::shortDateInput);
}

TForm_BaixaTelaApoio::~TForm_BaixaTelaApoio() = default;

bool TForm_BaixaTelaApoio::eventFilter(QObject* watched, QEvent* event)
{
    // Return or Enter moves focus from the payment date to the confirm button and from any other
    // filtered edit to the next child. The key is consumed, so the dialog itself never sees it.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Data_pagto)
                Btn_confirma->setFocus();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// For example, 12 sold at a commission of 150 cents per card sets C_comissao to moneyText(1800).
void TForm_BaixaTelaApoio::Rx_qutExit()
{
    // A count that is no number, or whose commission passes what the system keeps, proposes
    // nothing; the confirmation says what is wrong.
    if (const auto sold = parseWholeNumber(Rx_qut->text()))
        if (const auto due = multiplyMoney(*sold, m_delivery.comissao))
            C_comissao->setText(moneyText(*due));
}

// Checks run in order: sold count, commission paid, return date, then payment date. The first
// failure throws before anything is stored. The store then checks the sold count against the
// delivered cards and refuses a negative payment.
void TForm_BaixaTelaApoio::Btn_confirmaClick()
{
    const auto sold = parseWholeNumber(Rx_qut->text());
    if (!sold)
        throw common::UserError(
            QStringLiteral("A quantidade vendida \"%1\" não é um número inteiro de cartelas.")
                .arg(Rx_qut->text()));
    const auto paid = parseMoney(C_comissao->text());
    if (!paid)
        throw common::UserError(
            QStringLiteral("A comissão paga \"%1\" não é um valor válido (exemplo: 15,00).")
                .arg(C_comissao->text()));
    WriteOff w;
    w.sold = *sold;
    w.paid = *paid;
    w.returnDate = typedDate(Data_devolucao, QStringLiteral("data de devolução"));
    w.paymentDate = typedDate(Data_pagto, QStringLiteral("data de pagamento"));
    // writeOff reads the delivery again by its Itens and may throw. In that case the callback, the
    // message and accept are all skipped.
    m_store.writeOff(m_delivery.itens, w);
    if (m_afterWrite)
        m_afterWrite();
    platform::messages::showMessage(QStringLiteral("Dados da Baixa Gravados com Sucesso!"), this);
    accept();
}

} // namespace sales::sellers
