/*
 * Maps the code-use texts to CodeUse, works out which QR and bar codes a ticket and its stub
 * print, gives the stub text a height that depends on the stub's codes, and refuses a "Bilhete e
 * Canhoto" choice on a ticket without stub.
 */
#include "raffles/ticketcodes.h"

namespace raffles {

using platform::messages::Kind;

CodeUse codeUseOf(const QString& text)
{
    // Spaces around the text are ignored; any text other than the two code labels gives None.
    const QString t = text.trimmed();
    if (t == kTicketOnly)
        return CodeUse::TicketOnly;
    if (t == kTicketAndStub)
        return CodeUse::TicketAndStub;
    return CodeUse::None;
}

QStringList codeUseTexts()
{
    return {kNoCode, kTicketOnly, kTicketAndStub};
}

TicketCodes ticketCodes(bool withStub, CodeUse qr, CodeUse barcode)
{
    TicketCodes c;
    c.ticketQr = qr != CodeUse::None;
    c.ticketBarcode = barcode != CodeUse::None;
    // A stub code needs both a stub and TicketAndStub: with no stub, TicketAndStub still turns on
    // the ticket's code but not the stub's.
    c.stubQr = withStub && qr == CodeUse::TicketAndStub;
    c.stubBarcode = withStub && barcode == CodeUse::TicketAndStub;
    return c;
}

int stubTextHeightPx(const TicketCodes& codes)
{
    // The QR decides first: with both stub codes on the height is 60, with only a stub barcode 90,
    // and with none 130.
    if (codes.stubQr)
        return 60;
    if (codes.stubBarcode)
        return 90;
    return 130;
}

platform::messages::Message refuseCodeChoice(bool withStub, CodeUse use, bool qrCode)
{
    if (withStub || use != CodeUse::TicketAndStub)
        return {};
    return platform::messages::message(
        Kind::Warning,
        qrCode
            ? QStringLiteral(
                  "Você escolheu a opção de SEM CANHOTO portanto não pode usar essa opçao BILHETE E "
                  "CANHOTO no QrCode!")
            : QStringLiteral("Você escolheu a opção SEM CANHOTO portanto não pode usar essa opçao BILHETE E "
                             "CANHOTO no Código de Barra!"),
        platform::messages::kValtremonia6);
}

} // namespace raffles
