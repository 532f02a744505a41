#pragma once

#include "platform/message.h"

#include <QString>
#include <QStringList>

namespace raffles {

// Where an entry ticket carries a code.
enum class CodeUse { None, TicketOnly, TicketAndStub };
inline const QString kNoCode = QStringLiteral("Nenhum");
inline const QString kTicketOnly = QStringLiteral("So no Bilhete");
inline const QString kTicketAndStub = QStringLiteral("Bilhete e Canhoto");
inline const QString kWithoutStub = QStringLiteral("Sem Canhoto");
inline const QString kWithStub = QStringLiteral("Com Canhoto");
CodeUse codeUseOf(const QString& text);
QStringList codeUseTexts();

// The four codes a ticket prints.
struct TicketCodes
{
    bool ticketQr = false;
    bool stubQr = false;
    bool ticketBarcode = false;
    bool stubBarcode = false;
};

// The codes of a ticket type and the two uses. A ticket without stub that holds "Bilhete e
// Canhoto" (the type changed after the code was chosen) prints the code on the ticket.
TicketCodes ticketCodes(bool withStub, CodeUse qr, CodeUse barcode);

// Height in pixels of the stub text: room below it for the stub's codes.
int stubTextHeightPx(const TicketCodes& codes);

// A code choice that a ticket without stub cannot take; empty when the choice stands.
platform::messages::Message refuseCodeChoice(bool withStub, CodeUse use, bool qrCode);

} // namespace raffles
