#pragma once

#include "platform/durablefile.h"

#include <QString>
#include <QStringList>

namespace platform {

// What a write came to, as the work that made it tells it to the user: in its own box, once.
// A writer returns it (or fills it) and never leaves a text for some later box to tell.
struct WriteOutcome
{
    enum class State {
        Written,     // in place, and the drive confirmed it
        Unconfirmed, // in place, but the drive did not confirm that it reached the disk
        Refused,     // not written; `reason` says why, in the program's words, naming the file
    };
    State state = State::Written;
    QString reason;

    bool written() const { return state != State::Refused; }
    bool unconfirmed() const { return state == State::Unconfirmed; }
};

// Writes `bytes` whole to `path` (writeWholeFile) and returns what came of it: Written;
// Unconfirmed, the new file in place without the drive's word that it reached the disk
// (`reason` is then the one sentence that tells it); or Refused, `path` as it was and
// `reason` saying why in the program's words, naming the file (also logged). Every writer
// that tells its own box takes the outcome from here.
WriteOutcome writeWhole(const QString& path, const QByteArray& bytes, const WholeFile& how = {});
// The same for a copy of the file at `source` (copyWholeFile).
WriteOutcome copyWhole(const QString& source, const QString& path, const WholeFile& how = {});

// The one sentence that tells files in place whose reaching the disk the drive did not
// confirm: the file at `path` (or a folder), or the files `names` inside `folder`. Every box
// that tells such a write uses it.
QString unconfirmedText(const QString& path);
QString unconfirmedText(const QStringList& names, const QString& folder);

// The text that tells a file the drive refused, in the box of the work that wrote it:
// `headline`, the work's own words (may be empty); the `reason` the write gave (the whole-file
// writes of platform/durablefile.h name the file and say why), as a sentence of its own;
// `kept`, what stays as it was (may be empty); and what to do where that helps: freeing
// space, when the drive had no room. Where the reason says it all (a protected or pulled-out
// drive, a folder the user may not write, a failing disk) no advice follows it.
QString refusedText(const QString& headline, const QString& reason, const QString& kept = {});
// The advice refusedText adds after `reason`: what to do about a drive that had no room;
// empty for any other reason.
QString refusalAdvice(const QString& reason);
// The advice for a new copy written beside an earlier one that it replaces only once it is
// whole (`earlier`, a file or folder of about `bytes`): where the drive had no room, that
// the new one needs about that size free beside the earlier, which is never deleted unasked;
// empty for any other reason.
QString roomBesideAdvice(const QString& reason, const QString& earlier, qint64 bytes);
// Whether the drive refused for want of room (the reason of a whole-file write).
bool noRoom(const QString& reason);

} // namespace platform
