#pragma once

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

// The one sentence that tells files in place whose reaching the disk the drive did not
// confirm: the file at `path` (or a folder), or the files `names` inside `folder`. Every box
// that tells such a write uses it.
QString unconfirmedText(const QString& path);
QString unconfirmedText(const QStringList& names, const QString& folder);

} // namespace platform
