#pragma once

#include "platform/message.h"

#include <QList>
#include <QString>

namespace common {
class CardModel;
}
namespace data {
class Table;
}

namespace generation {

// The prepared total, state and prize count of one model as the event record keeps them
// (the totals scrambled). `model` null means none of the five models: nothing prepared,
// "Inativo", and the prize count of 75x20.
struct EventTotals
{
    QString totalCart = QStringLiteral("0");
    QString situacao = QStringLiteral("Inativo");
    QString totalPremio = QStringLiteral("0");

    static EventTotals load(data::Table& eventRecord, const common::CardModel* model, quint8 key);
    // Writes the model's prepared total (scrambled) and its state.
    static void store(data::Table& eventRecord, const common::CardModel& model, quint8 key, int total,
                      const QString& situacao);
};

// What the organiser asked for on the window.
struct PrepareRequest
{
    QString quantity; // Edit7: cards to add (ignored when re-preparing)
    QString prepared; // Lbl_totalCart: the event's prepared total, "-1" right after a deleted bank
    QString prizes;   // Lbl_TotalPremio
    int bankSize = 0; // ED_SALDOATUAL
    bool reprepare = false;
};

struct PrepareResult
{
    enum class Status { Refused, Adjusted, Prepared };
    Status status = Status::Refused;
    int total = 0;                              // the event's prepared total afterwards (Adjusted, Prepared)
    QList<platform::messages::Message> notices; // in the order they are shown
    bool focusQuantity = false;
};

// The cards of a card table marked as prepared: the bank's own prepared count, which the
// windows' labels and the event record follow and may lag behind ("-1" after "Excluir Todas").
int preparedCards(data::Table& cards);

// Marks the cards in play for the event and keeps the event record's total in line.
//
// The prepared cards are always exactly the cards 1 to T of the bank, T being the event's
// total: preparing marks the cards after T (and any card below the new total that lost its
// mark), re-preparing marks 1 to T again, and no mark is ever taken away except by
// zeroing, so a card in play never leaves it.
class CardPreparation
{
public:
    CardPreparation(data::Table& cards, data::Table& eventRecord, const common::CardModel& model, quint8 key);

    // Cards of the table marked as prepared.
    int preparedCount();

    // "Preparar" and "Repreparar Total Já Preparada...". Throws common::UserError for a
    // new bank that was not zeroed and for a quantity that is not a whole number of zero
    // or more.
    PrepareResult prepare(const PrepareRequest& request);

    // "Zerar": every card loses its mark, its scores and its sales data; the model's total
    // becomes 0 and its state "Inativo". The bingo on the bank ends: the bank takes a
    // new mark (generation/bankmark.h) with the clearing: when either fails common::UserError
    // is thrown with nothing cleared and the former mark in place. Returns the number of
    // cards cleared.
    int zero();

private:
    // Marks every card from 1 to the highest of `upTo` and the highest marked card;
    // cards newly marked and the cards from..upTo get their scores set to 0. Returns the
    // prepared count afterwards.
    int markFirstCards(int from, int upTo);

    data::Table& m_cards;
    data::Table& m_event;
    const common::CardModel& m_model;
    quint8 m_key;
};

} // namespace generation
