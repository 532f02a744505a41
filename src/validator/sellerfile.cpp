/*
 * Loads the sellers file into memory and answers lookups on it: by typed code as a number, in
 * code-text order, by name prefix, and the seller text stored with a validation. load must run
 * before the lookups; until then, or after a missing file, the list is empty.
 */
#include "validator/sellerfile.h"

#include "common/usererror.h"
#include "exchangefiles/exchangefiles.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace validator {

using common::TRegVendedorExp;

void SellerFile::load(const QString& path)
{
    // State is cleared first, so a missing file or a read that throws leaves an empty list and
    // exists() false.
    m_exists = false;
    m_damage.clear();
    m_sellers.clear();
    if (!QFileInfo(path).isFile())
        return;
    exchangefiles::SellersFile file;
    try {
        file = exchangefiles::readSellersFile(path);
    } catch (const common::UserError& e) {
        throw common::UserError(
            QStringLiteral("Não foi possível ler o arquivo de vendedores TabVendedor.dat.\n\n%1")
                .arg(e.text()));
    }
    m_exists = file.exists;
    m_sellers = file.records;
    QStringList found;
    // Each kind of damage found adds a reason; they are joined with "; " and the message also
    // gives how many whole sellers were read.
    if (file.trailingBytes > 0)
        found << QStringLiteral("o arquivo termina no meio de um registro");
    if (!file.damagedRecords.isEmpty())
        found << QStringLiteral("%1 registro(s) têm campos com tamanho inválido")
                     .arg(file.damagedRecords.size());
    if (!found.isEmpty())
        m_damage =
            QStringLiteral("O arquivo de vendedores TabVendedor.dat está danificado (%1). Foram lidos %2 "
                           "vendedores. Favor vá ao Valtremonia e faça nova Transferência do Validador com a "
                           "Tabela de Vendedores.")
                .arg(found.join(QStringLiteral("; ")))
                .arg(m_sellers.size());
}

static std::optional<qint64> codeNumber(const QString& text)
{
    bool ok = false;
    // Leading and trailing blanks are dropped, so " 007" reads as 7; text that is not a number
    // gives nullopt.
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<TRegVendedorExp> SellerFile::find(const QString& typedCode) const
{
    const auto wanted = codeNumber(typedCode);
    if (!wanted)
        return std::nullopt;
    for (const auto& s : m_sellers)
        if (codeNumber(s.Codvend) == wanted)
            return s;
    return std::nullopt;
}

QList<TRegVendedorExp> SellerFile::byCode() const
{
    QList<TRegVendedorExp> out = m_sellers;
    // Codes are compared as text, so "10" sorts before "9"; stable_sort keeps sellers with equal
    // codes in file order.
    std::stable_sort(out.begin(), out.end(), [](const TRegVendedorExp& a, const TRegVendedorExp& b) {
        return a.Codvend < b.Codvend;
    });
    return out;
}

int SellerFile::findByName(const QList<TRegVendedorExp>& list, const QString& typed)
{
    if (list.isEmpty())
        return -1;
    if (typed.isEmpty())
        return 0;
    // Only the typed text is put in capitals; stored names are compared as they are.
    const QString prefix = typed.toUpper();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).Nome.startsWith(prefix))
            return i;
    return -1;
}

QString SellerFile::recordText(const QString& typedCode, const QString& name)
{
    // The name is cut to 40 here, and buildRecord cuts the whole text to 50.
    return typedCode + QLatin1Char('-') + name.left(40);
}

} // namespace validator
