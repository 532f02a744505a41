/*
 * Turns the operator's typed card entry into a checked CardEntry, checks it against the
 * prepared-card count and the store, and builds the fixed record of one validated card.
 * parseCardEntry must run first, since both checks take its result; buildRecord then takes the
 * chance chooser's index and either today's date or the sale fields.
 */
#include "validator/cardentry.h"

#include "common/usererror.h"
#include "validator/sellerfile.h"

namespace validator {

using common::UserError;

CardEntry parseCardEntry(const QString& typed)
{
    CardEntry entry;
    // The trimmed text is kept in the entry because every refusal message quotes it.
    entry.text = typed.trimmed();
    // Both sides must be whole numbers: "10-" and "-5" are refused.
    const cardentry::EntrySides sides = cardentry::splitEntry(entry.text);
    cardentry::checkBothSides(sides, entry.text);
    cardentry::checkNoCardZero(sides);
    const auto first = cardentry::wholeNumber(sides.before);
    // A single number gives last equal to first, so "42" yields range false, first 42, last 42.
    const auto last = sides.range ? cardentry::wholeNumber(sides.after) : first;
    if (!first || !last)
        throw UserError(cardentry::invalidEntryText(entry.text));
    entry.first = *first;
    entry.range = sides.range;
    entry.last = *last;
    // For "10-5", first is 10 and last is 5, and the message suggests "5-10", since last is given
    // before first.
    if (entry.last < entry.first)
        throw UserError(
            QStringLiteral("A sequência [ %1 ] termina antes de começar. Informe primeiro o menor número "
                           "e depois o maior. Ex.: %2-%3")
                .arg(entry.text)
                .arg(entry.last)
                .arg(entry.first));
    return entry;
}

void checkPreparedBound(const CardEntry& entry, int preparedCount)
{
    if (entry.first > preparedCount)
        throw UserError(
            QStringLiteral("Você digitou uma cartela que está acima do Limite de cartelas que foi "
                           "Preparada para o Evento!"));
    // A single card has last equal to first, so only a range needs this second check: with 100
    // prepared, "95-105" passes the first check and is refused here.
    if (entry.range && entry.last > preparedCount)
        throw UserError(
            QStringLiteral("Você está tentando validar um Lote que o último número ultrapassa o Limite "
                           "de cartelas Preparada para o Bingo!"));
}

void checkNotValidated(const CardEntry& entry, const QSet<qint64>& stored)
{
    if (!entry.range) {
        if (stored.contains(entry.first))
            throw UserError(QStringLiteral("Cartela não Disponível para Validação. A mesma já foi validada"));
        return;
    }
    // Every number of the range is looked up and the first stored one stops the loop, so the
    // message names the lowest validated card; the cost grows with the range's width.
    for (qint64 n = entry.first; n <= entry.last; ++n) {
        if (stored.contains(n))
            throw UserError(
                QStringLiteral("A Cartela [") + QString::number(n) +
                QStringLiteral("] está na sequencia entre [") + entry.text +
                QStringLiteral("] e a mesma já foi Validada. Favor defina Sequencias entre cartelas "
                               "que não tenham sido validadas ainda."));
    }
}

QString chanceTypeText(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("Unc");
    case 1:
        return QStringLiteral("Ch2");
    case 2:
        return QStringLiteral("Ch3");
    }
    // Any other index gives an empty type.
    return QString();
}

QString storedDate(const QDate& date)
{
    // An invalid date, such as an empty date field, is stored as empty text.
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

common::TRegCartelaValida buildRecord(qint64 card, int chanceIndex, bool extraFields,
                                      const SaleFields& fields, const QDate& today)
{
    common::TRegCartelaValida r;
    r.Cartela = QString::number(card);
    r.Validado = QStringLiteral("Sim");
    r.Tipo = chanceTypeText(chanceIndex);
    if (!extraFields) {
        r.Data = storedDate(today);
        return r;
    }
    r.Data = storedDate(fields.date);
    // Each text is cut to its field's width: 50, 60 and 30 characters.
    r.Comprador = fields.buyer.left(50);
    r.Endereco = fields.address.left(60);
    r.Cidade = fields.city.left(30);
    QString digits;
    // Only the digits are kept: "(11) 9876-5432" gives "1198765432".
    for (QChar c : fields.phone)
        if (c.isDigit())
            digits += c;
    r.Fone = digits.left(15);
    // The seller is written only when a name was found; an empty typed code then gives "-name".
    if (!fields.sellerName.isEmpty())
        r.Vendedor = SellerFile::recordText(fields.sellerCode, fields.sellerName).left(50);
    return r;
}

} // namespace validator
