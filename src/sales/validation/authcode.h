#pragma once

#include <QString>
#include <QStringList>

namespace generation {
class RandomSource;
}

namespace sales::validation {

// The alphabet of the cards' authentication codes: 80 one-character entries in the
// windows-1252 range (digits, capitals without I and W, signs and accented capitals; no
// blank, no quote). Digits come three times, so they are drawn more often.
const QStringList& authCodeAlphabet();

// A new 8-character authentication code: each character the alphabet's entry at an index
// drawn uniformly from 0 to 78 (the last entry is never drawn). The window hands in one
// cryptographic source for its whole life, so the cards of a range get codes of their own.
QString newAuthCode(generation::RandomSource& random);

} // namespace sales::validation
