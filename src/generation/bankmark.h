#pragma once

#include "exchangefiles/validations.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace common {
class CardModel;
}

namespace generation {

// The mark of a card bank: a random name that a model's bank of an event takes when it is
// made anew (a new event, a generation into an empty bank, a recreation, the bank F12 puts
// back, a restore of a backup) and when a bingo on it ends ("Zerar" clears its sales and
// keeps its cards), and keeps while cards are added to it or prepared. Validations belong to
// one bingo on one bank: two events whose banks have the same model and the same count still
// have two marks, and so do two bingos on the same bank, so the validations made for one are
// never taken for the other's (exchangefiles/validations.h). The mark is kept in the folder
// "tmp" of the event's own folder (the program folder for the default event), beside the
// notes of its recreations: tmp/Banco.ini for 75x20, tmp/Banco25.ini ... Beside the mark the
// file keeps the bank's marks in order, each with why and when it was given, so that
// validations made for a former mark are told by the renewal that ended it.
namespace bankmark {

QString path(const QString& eventFolder, const common::CardModel& model);

// The bank's mark; empty when it has none (a bank made by an earlier version, or a mark
// file lost).
QString read(const QString& eventFolder, const common::CardModel& model);

using Reason = exchangefiles::validations::Renewal::Reason;

// Gives the bank a new mark for `reason` and returns it; the former mark stays in the file,
// ended by this renewal, and the file keeps the newest 100 marks. A mark file that cannot be
// read whole (unreadable, damaged) is not replaced: its former marks would be lost. Throws common::UserError
// naming the file and the drive's reason, followed by `kept` (what the caller left undone), when it cannot be
// read or written; the bank then keeps its former mark.
QString renew(const QString& eventFolder, const common::CardModel& model, Reason reason,
              const QString& kept = {});

// The bank's mark, given it now (renew, the mark lost) when it has none. A mark file that
// cannot be read whole throws as renew() does.
QString ensure(const QString& eventFolder, const common::CardModel& model, const QString& kept = {});

// Every renewal of the bank's mark since its mark `mark`, in order: why and when each mark
// that followed it was given. For a mark the file does not know, every renewal from the one
// that found the bank's mark lost, when the file begins with one. Empty for the bank's current
// mark; nothing for a mark of another event's bank and for an empty `mark`. A mark file that
// cannot be read whole throws common::UserError naming it: what happened since is not known.
std::optional<QList<exchangefiles::validations::Renewal>>
renewalsSince(const QString& eventFolder, const common::CardModel& model, const QString& mark);

// Of renewals in order, the one that tells what became of validations made before them: the
// first "Zerar" (their bingo ended), else the first that gave the cards other numbers, else the
// first that kept them (a restore, a lost mark); nothing when none tells.
std::optional<exchangefiles::validations::Renewal>
telling(const QList<exchangefiles::validations::Renewal>& renewals);

// telling() of renewalsSince(): what became of the validations made for the bank's former
// mark `mark`. Throws as renewalsSince() does.
std::optional<exchangefiles::validations::Renewal>
renewalEnding(const QString& eventFolder, const common::CardModel& model, const QString& mark);

// The mark file as it is now, to be put back when the work a renewal went with fails.
struct Saved
{
    QString path;
    std::optional<QByteArray> bytes; // nothing when there was no file
    QString unread;                  // why a file that was there could not be read
};
Saved save(const QString& eventFolder, const common::CardModel& model);
// Puts the mark file back as save() found it (written whole, or removed when there was none).
// Returns why it could not, empty when it did.
QString putBack(const Saved& saved);

// Gives a new mark to every bank whose card table is among `fileNames` (bare names, the
// working or the at-rest one, without regard to case): the banks a restore is about to put
// in place of the event's, which are not the banks the validations made since were made for.
// The reason of their renewal is the restore. Throws as renew() does; the banks renewed
// before the refusal keep their new marks.
void renewBanksAmong(const QString& eventFolder, const QStringList& fileNames, const QString& kept = {});

} // namespace bankmark
} // namespace generation
