#pragma once

#include <QString>

namespace shell {

// Stored passwords of the users table: a salted, memory-hard hash in libsodium's own text
// form ("$argon2id$..."), so that neither the table nor any window holds a password that
// can be read back. The whole password counts, whatever its length.
class PasswordHash
{
public:
    // The longest password the password boxes take (the login dialog and the users window
    // share it, so that every password saved can also be typed at the login).
    static constexpr int kMaxLength = 64;

    // The stored form of a password; a new salt every time.
    static QString hash(const QString& password);
    // True when `typed` is the password whose stored form is `stored`. A stored value that is
    // no hash (empty, damaged) matches nothing.
    static bool verify(const QString& stored, const QString& typed);

    // Makes the hashes made from now on cost libsodium's least work instead of its
    // interactive limits. A stored hash names the cost it was made with, so every hash is
    // checked as made; only the tests, which hash and check passwords by the hundred, use it.
    static void useLeastCost();
};

} // namespace shell
