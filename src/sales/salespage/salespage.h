#pragma once

#include "common/cardmodel.h"
#include "platform/writeoutcome.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <functional>

namespace data {
class Table;
}

namespace sales {

// What the sales page shows besides the cards: the event, the block it offers, the
// organiser's phone that receives the orders, the payment key and the messaging service's
// send page.
struct SalesPageOptions
{
    QString title; // the event's title
    QString date;  // "dd/mm/yy"
    QString time;  // "HH:MM"
    int prizeCount = 0;
    QString prizeText; // what "Premios" shows, with line breaks
    int blockFrom = 0;
    int blockTo = 0;
    QString ddd;     // digits
    QString phone;   // digits
    QString pixKind; // "CPF", "Celular" or "E-mail"
    QString pixKey;
    QString sendAddress; // the send page's site, "https://host" (the page adds "/send")
};

// Writes the sales page: the head, script, style and buy box, then one block per card,
// then the end. Lines end in CR LF, the first line is empty, and the text is windows-1252.
// The page is streamed into `out`; writeSalesPage gives it a temporary file beside the
// target that takes the target's name only when the page is whole. A write `out` refuses
// stops the page: nothing more is written, and the refusal is left to the one who made `out`
// to tell, with the drive's reason.
class SalesPageWriter
{
public:
    SalesPageWriter(QIODevice& out, const common::CardModel& model, const SalesPageOptions& options);

    void addCard(int cartela, const QList<int>& numbers);
    // Ends the page; false when `out` refused a write of it.
    bool finish();
    int cards() const { return m_cards; }
    bool refused() const { return m_refused; }

private:
    void line(const QString& text);
    void flush();
    QIODevice& m_out;
    bool m_refused = false;
    const common::CardModel& m_model;
    SalesPageOptions m_options;
    QString m_prizeScript; // the prize text as a script string, the same for every card
    QByteArray m_buffer;
    int m_cards = 0;
};

// Writes the page with the cards `selected` (card numbers in ascending order) that are
// still prepared and unsold when the page is written, in card order; `progress` hears the
// count written so far. Returns the number of cards on the page. A page the drive refused
// throws common::UserError with the drive's reason, the former page kept; a page in place
// whose reaching the disk the drive did not confirm is written, and `outcome` (when given)
// says so, for the window to tell.
int writeSalesPage(const QString& path, data::Table& cards, const common::CardModel& model,
                   const SalesPageOptions& options, const QList<int>& selected,
                   const std::function<void(int)>& progress = {}, platform::WriteOutcome* outcome = nullptr);

} // namespace sales
