/*
 * Hashes and checks passwords with libsodium's crypto_pwhash string functions and starts the
 * library on first use; a process-wide flag set by useLeastCost picks the work and memory limits
 * of new hashes.
 */
#include "shell/login/passwordhash.h"

#include "common/usererror.h"

#include <sodium.h>

namespace shell {

namespace {

// libsodium must be initialised once before its first use; later calls are cheap no-ops,
// but a function-local static keeps it to one call per run.
void ensureSodium()
{
    // The static keeps sodium_init's first result, so after a failed start every later call throws
    // again.
    static const int ready = sodium_init();
    if (ready < 0)
        throw common::UserError(QStringLiteral("Não foi possível iniciar a proteção de senhas."));
}

bool g_leastCost = false;

} // namespace

void PasswordHash::useLeastCost()
{
    g_leastCost = true;
}

QString PasswordHash::hash(const QString& password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const unsigned long long ops =
        g_leastCost ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t memory = g_leastCost ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    // A nonzero result means the memory limit could not be met.
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), ops, memory) != 0)
        throw common::UserError(QStringLiteral("Memória insuficiente para proteger a senha."));
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString& stored, const QString& typed)
{
    ensureSodium();
    const QByteArray hashText = stored.toLatin1();
    // Empty text, or text too long for the hash string buffer, is refused before libsodium reads
    // it.
    if (hashText.isEmpty() || hashText.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hashText.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

} // namespace shell
