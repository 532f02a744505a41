#pragma once

#include <QString>
#include <QStringList>

namespace common {
class CardModel;
}

namespace generation {

// The mark of a card bank: a random name that a model's bank of an event takes when it is
// made anew (a new event, a generation into an empty bank, and so a recreation, the bank F12
// puts back) and keeps while cards are added to it or prepared. Two events whose banks have
// the same model and the same count still have two marks, so the validations made for one
// are never taken for the other's (exchangefiles/validations.h). The mark is kept in the
// folder "tmp" of the event's own folder (the program folder for the default event), beside
// the notes of its recreations: tmp/Banco.ini for 75x20, tmp/Banco25.ini ...
namespace bankmark {

QString path(const QString& eventFolder, const common::CardModel& model);

// The bank's mark; empty when it has none (a bank made by an earlier version, or a mark
// file lost).
QString read(const QString& eventFolder, const common::CardModel& model);

// Gives the bank a new mark and returns it. Throws common::UserError naming the file and the
// drive's reason, followed by `kept` (what the caller left undone), when it cannot be
// written; the bank then keeps its former mark.
QString renew(const QString& eventFolder, const common::CardModel& model, const QString& kept = {});

// The bank's mark, given it now (renew) when it has none.
QString ensure(const QString& eventFolder, const common::CardModel& model, const QString& kept = {});

// Gives a new mark to every bank whose card table is among `fileNames` (bare names, the
// working or the at-rest one, without regard to case): the banks a restore is about to put
// in place of the event's, which are not the banks the validations made since were made for.
// Throws as renew() does; the banks renewed before the refusal keep their new marks.
void renewBanksAmong(const QString& eventFolder, const QStringList& fileNames, const QString& kept = {});

} // namespace bankmark
} // namespace generation
