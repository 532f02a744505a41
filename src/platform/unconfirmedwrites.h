#pragma once

#include <QString>

namespace platform {

// Writes the drive did not confirm: the data is in the file and the work that wrote it goes
// on as done, but the user must be told once that the drive did not confirm it reached the
// disk. The table layer notes the text where it meets such a write (on any thread); the
// message boxes tell it (platform/messages.h): in the next box the work shows, or at the
// end of the handler that wrote when it shows none.

// Notes the text that tells one such write; a text already waiting is not noted twice.
void noteUnconfirmedWrite(const QString& text);

// Whether a text is waiting to be told.
bool unconfirmedWritesWaiting();

// The texts waiting, one paragraph each, and forgets them; empty when none waits.
QString takeUnconfirmedWrites();

} // namespace platform
