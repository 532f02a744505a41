#pragma once

#include "raffles/ticketcodes.h"
#include "report/report.h"

#include <QImage>
#include <QString>

namespace raffles {

// What a raffle page prints besides the numbers: the model's text, price and pictures as
// the window shows them.
struct RafflePage
{
    int digits = 3;          // numbers zero-padded to the block's digits
    bool twoNumbers = false; // the second number on stub and ticket
    QString text;            // the model's formatted text (RTF)
    QImage basic;            // small picture at the ticket's top right; null: none
    QImage narrow;           // background right of the stub; null: none
    QImage wide;             // background of the whole strip; null: none
    bool stretched = true;   // backgrounds stretched (else natural size)
    bool priceShown = false;
    QString price;
    QString date;
};

// What a ticket page prints besides the card's number and codes.
struct TicketPage
{
    bool withStub = true;
    bool background = false; // the art carries every text: no text prints
    QString ticketText;      // RTF
    QString stubText;        // RTF
    QImage basic;
    QImage art;
    TicketCodes codes;
    int stubTextHeightPx = 130;
};

// The report form of raffle strips and entry tickets: the raffle page, eight strips a
// page; tickets with stub, seven a page; tickets without stub, two columns of seven.
// Positions are the pages' millimetres. Raffle rows carry Numero1 and Numero2; ticket
// rows Cartela, Cod_barra and QRV.
class TRel_rifas
{
public:
    TRel_rifas();

    report::Report QRP_RIFA;
    report::Report QRP_BILHETE;
    report::Report QRP_BILHETE2;

    void setupRaffle(const RafflePage& page);
    void setupTickets(const TicketPage& page);
    // The ticket page the last setupTickets chose.
    report::Report& ticketReport() { return m_withStub ? QRP_BILHETE : QRP_BILHETE2; }

private:
    bool m_withStub = true;
};

} // namespace raffles
