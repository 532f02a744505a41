/*
 * Checks what the raffle and ticket print areas hold before a print starts. Each check returns the
 * first refusal found, pairing a message with the field to focus, or fills the first and last
 * ticket numbers when every check passes. The checks run in a fixed order. Callbacks for the list
 * format, the bank's contents and cards without a security code are called only when their turn is
 * reached and the callback is set, so the costlier lookups happen only after the cheaper checks
 * pass.
 */
#include "raffles/printchecks.h"

#include "raffles/rafflebank.h"

#include <QRegularExpression>

namespace raffles {

using platform::messages::Kind;
using platform::messages::kValtremonia6;
using platform::messages::message;

// Writes to *value only on success; a refusal leaves the caller's variable untouched.
std::optional<PrintRefusal> readRangeField(const QString& text, const QString& caption, const QString& field,
                                           int* value)
{
    // At most nine digits keeps toInt inside int's range, since 999,999,999 is below
    // 2,147,483,647.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    // Surrounding spaces are ignored, so " 12 " reads as 12.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return PrintRefusal{message(Kind::Warning,
                                    QStringLiteral("Favor, informe o número em \"%1\".").arg(caption),
                                    kValtremonia6),
                            field};
    // "12a" fails the pattern. "0" and "000" pass the pattern but fail the test against 1.
    if (!digits.match(t).hasMatch() || t.toInt() < 1)
        return PrintRefusal{
            message(Kind::Warning,
                    QStringLiteral(
                        "O valor \"%1\" em \"%2\" não é válido: informe um número inteiro a partir de 1.")
                        .arg(t.left(30), caption),
                    kValtremonia6),
            field};
    *value = t.toInt();
    return std::nullopt;
}

std::optional<PrintRefusal>
checkRafflePrint(const RafflePrintRequest& r,
                 const std::function<platform::messages::Message()>& listFormatCheck,
                 const std::function<bool()>& bankHoldsBlock, int* first, int* last)
{
    // Unsaved edits refuse the print before any field is read.
    if (r.editing)
        return PrintRefusal{
            message(Kind::Warning,
                    QStringLiteral("Você editou dados da Rifa mas não Gravou. Salve ou Cancele a "
                                   "Edição de Dados para poder Iniciar a Impressão!"),
                    kValtremonia6),
            {}};
    if (r.blockIndex < 0)
        return PrintRefusal{message(Kind::Plain, QStringLiteral("Favor, escolha o BLOCO DE BILHETES")), {}};
    if (r.printMode < 0)
        return PrintRefusal{message(Kind::Plain, QStringLiteral("Favor, escolha o MODO DE IMPRESSÃO")), {}};
    // The list's format check runs only while its panel is shown; any non-empty message it returns
    // refuses the print with no field to focus.
    if (r.listPanelShown && listFormatCheck) {
        const auto m = listFormatCheck();
        if (!m.isEmpty())
            return PrintRefusal{m, {}};
    }
    if (!r.printBlock && !r.printList)
        return PrintRefusal{
            message(Kind::Error,
                    QStringLiteral("Favor, marque uma das Opções: \"Imprimir Bloco de Bilhetes\" ou "
                                   "\"Imprimir só a Lista de Repetidos\" "),
                    kValtremonia6),
            {}};
    // Start is read and refused before end. The two are not compared to each other here.
    int start = 0;
    int end = 0;
    if (auto refusal =
            readRangeField(r.start, QStringLiteral("Do Bilhete:"), QStringLiteral("ED_INI"), &start))
        return refusal;
    if (auto refusal = readRangeField(r.end, QStringLiteral("ATÉ"), QStringLiteral("ED_FIM"), &end))
        return refusal;
    const Block block = blockAt(r.blockIndex);
    // When both options are marked, the block's limit applies and the list count is ignored.
    // Example: a block of 500 tickets with "600" in ATÉ is refused and the focus goes to ED_FIM.
    if (r.printBlock) {
        const int total = ticketsInBlock(block, r.type);
        if (end > total)
            return PrintRefusal{
                message(Kind::Error,
                        QStringLiteral("Você está tentado imprimir um Bilhete ACIMA do Limite do Bloco "
                                       "Escolhido. Seu Limite para imprimir, está entre o Bilhete 1 e ") +
                            QString::number(total),
                        kValtremonia6),
                QStringLiteral("ED_FIM")};
    } else if (end > r.listCount) {
        return PrintRefusal{
            message(Kind::Error,
                    QStringLiteral("Você está tentado imprimir um Bilhete ACIMA do Limite da Lista de "
                                   "Repetidos Digitada. Seu Limite para imprimir, está entre o Bilhete "
                                   "1 e ") +
                        QString::number(r.listCount),
                    kValtremonia6),
            QStringLiteral("ED_FIM")};
    }
    // The bank is asked last, and only when a block prints, because it runs queries against the
    // database.
    if (r.printBlock && bankHoldsBlock && !bankHoldsBlock()) {
        return PrintRefusal{message(Kind::Error, missingBlockText(block, r.type), kValtremonia6), {}};
    }
    *first = start;
    *last = end;
    return std::nullopt;
}

// The order here differs from the raffle check: the range fields and the card total come before
// the unsaved-edit check.
std::optional<PrintRefusal> checkTicketPrint(const TicketPrintRequest& r,
                                             const std::function<int(int first, int last)>& cardsWithoutCode,
                                             int* first, int* last)
{
    int start = 0;
    int end = 0;
    if (auto refusal = readRangeField(r.start, QStringLiteral("DE:"), QStringLiteral("Ed_de"), &start))
        return refusal;
    if (auto refusal = readRangeField(r.end, QStringLiteral("ATÉ"), QStringLiteral("Ed_fim"), &end))
        return refusal;
    bool ok = false;
    // A blank or non-numeric total, or one below 1, means no cards were prepared.
    const int total = r.totalCartelas.trimmed().toInt(&ok);
    if (!ok || total < 1)
        return PrintRefusal{
            message(Kind::Error,
                    QStringLiteral(
                        "Nenhuma cartela foi preparada para o evento: prepare as cartelas antes de imprimir "
                        "os ingressos."),
                    kValtremonia6),
            {}};
    if (end > total)
        return PrintRefusal{
            message(Kind::Error,
                    QStringLiteral(
                        "Não é possível imprimir ingressos além das %1 cartelas preparadas para o evento!")
                        .arg(total),
                    kValtremonia6),
            QStringLiteral("Ed_fim")};
    if (r.editing)
        return PrintRefusal{
            message(Kind::Warning,
                    QStringLiteral("Você editou dados do Bilhete mas não Gravou. Salve ou Cancele a "
                                   "Edição de Dados para poder Iniciar a Impressão!"),
                    kValtremonia6),
            {}};
    // The count of cards without a code is asked only for the chosen range, and only when a QR
    // code prints.
    if (r.printsQrCode && cardsWithoutCode) {
        const int lacking = cardsWithoutCode(start, end);
        if (lacking > 0)
            return PrintRefusal{
                message(Kind::Error,
                        QStringLiteral(
                            "%1 cartela(s) do intervalo ainda não têm Código de Segurança. Gere os códigos "
                            "de segurança das cartelas antes de imprimir ingressos com QR Code.")
                            .arg(lacking),
                        kValtremonia6),
                {}};
    }
    *first = start;
    *last = end;
    return std::nullopt;
}

} // namespace raffles
