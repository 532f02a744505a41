#pragma once

#include <QByteArray>
#include <QString>

namespace common {

// The self-inverse byte substitution used for the values that the event record and the
// users table keep scrambled (prepared card counts, prize counts, user levels and
// permission values). Each byte c becomes (key - c - 1) mod 256, so the same call both
// scrambles and unscrambles, and the length never changes.
//
// The key is one byte shared by every program that reads these tables. Its default is
// chosen so that no digit or letter scrambles to a NUL, a blank or a quote; the installed
// value lives in the settings (see platform::Settings::scramblerKey).
constexpr quint8 kDefaultScramblerKey = 0xE7;

// The routine itself, on raw bytes.
QByteArray TForm1_Embaralhar(const QByteArray& text, quint8 key);

// A plain text as the bytes stored in a scrambled column (windows-1252 text, then scrambled).
QByteArray scrambleText(const QString& plain, quint8 key);
// The plain text of a stored scrambled value; empty bytes give an empty text.
QString unscrambleText(const QByteArray& stored, quint8 key);

// The plain text of a stored scrambled count (a prepared card total, a prize count).
// A count holds digits only; anything else means the data were scrambled with another
// key than this installation's, and common::UserError says so, naming `field`, so that
// nothing is computed from the garbage or written back under the new key.
QString unscrambleCount(const QByteArray& stored, quint8 key, const QString& field);

} // namespace common
