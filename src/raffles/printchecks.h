#pragma once

#include "platform/message.h"
#include "raffles/raffleblocks.h"

#include <QString>
#include <functional>
#include <optional>

namespace raffles {

// A refusal of a print: the message and the field that takes the focus (empty: none).
struct PrintRefusal
{
    platform::messages::Message message;
    QString focus;
};

// A range field read as a whole number of at least 1; a refusal naming the field otherwise.
std::optional<PrintRefusal> readRangeField(const QString& text, const QString& caption, const QString& field,
                                           int* value);

// What the raffle window's print area holds when "Imprimir" is pressed.
struct RafflePrintRequest
{
    bool editing = false;
    int blockIndex = -1;
    int printMode = -1;
    bool listPanelShown = false;
    TicketType type = TicketType::OneNumber;
    bool printBlock = false; // "Imprimir Bloco de Bilhetes"
    bool printList = false;  // "Imprimir só a Lista de Repetidos"
    QString start;
    QString end;
    int listCount = 0;
};

// The raffle print's checks in their order; the list's format check and the bank's
// contents are asked only when their turn comes. Fills `first` and `last` when all pass.
std::optional<PrintRefusal>
checkRafflePrint(const RafflePrintRequest& request,
                 const std::function<platform::messages::Message()>& listFormatCheck,
                 const std::function<bool()>& bankHoldsBlock, int* first, int* last);

// What the ticket window holds when "Preparar/Imprimir" is pressed.
struct TicketPrintRequest
{
    QString start;
    QString end;
    QString totalCartelas; // cards prepared for the event, as text
    bool editing = false;
    bool printsQrCode = false;
};

// The ticket print's checks in their order; the count of cards of the range without a
// security code is asked only when a QR code prints.
std::optional<PrintRefusal> checkTicketPrint(const TicketPrintRequest& request,
                                             const std::function<int(int first, int last)>& cardsWithoutCode,
                                             int* first, int* last);

} // namespace raffles
