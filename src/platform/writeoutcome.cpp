/*
 * Turns the whole-file writers' results into WriteOutcome values and builds the Portuguese texts
 * that tell them. Unconfirmed writes share one sentence shape, and refusals get a composed
 * paragraph. Advice is added only when noRoom finds, in the reason, the refusalText of a no-space
 * error, so that advice depends on reasons built with that same text.
 */
#include "platform/writeoutcome.h"

#include "platform/durablefile.h"

#include <QDir>
#include <QLocale>
#include <cerrno>

namespace platform {

namespace {

QString sentence(const QString& what)
{
    return QStringLiteral(
               "A gravação de %1 foi feita, mas a unidade de disco não confirmou que ela chegou ao "
               "disco. Verifique se a unidade (disco ou pen drive) continua conectada e funcionando; "
               "se ela for retirada ou o computador for desligado antes de a unidade gravar, a "
               "gravação pode se perder.")
        .arg(what);
}

} // namespace

WriteOutcome writeWhole(const QString& path, const QByteArray& bytes, const WholeFile& how)
{
    QString reason;
    bool unconfirmed = false;
    // Success returns a default outcome: Written, with an empty reason. On failure the unconfirmed
    // flag the writer sets picks Unconfirmed over Refused, and both cases are logged with the
    // native path.
    if (writeWholeFile(path, bytes, how, &reason, &unconfirmed))
        return {};
    qWarning("%s: %s", qPrintable(QDir::toNativeSeparators(path)), qPrintable(reason));
    return {unconfirmed ? WriteOutcome::State::Unconfirmed : WriteOutcome::State::Refused, reason};
}

WriteOutcome copyWhole(const QString& source, const QString& path, const WholeFile& how)
{
    QString reason;
    bool unconfirmed = false;
    if (copyWholeFile(source, path, how, &reason, &unconfirmed))
        return {};
    qWarning("%s: %s", qPrintable(QDir::toNativeSeparators(path)), qPrintable(reason));
    return {unconfirmed ? WriteOutcome::State::Unconfirmed : WriteOutcome::State::Refused, reason};
}

QString unconfirmedText(const QString& path)
{
    return sentence(QDir::toNativeSeparators(path));
}

QString unconfirmedText(const QStringList& names, const QString& folder)
{
    // A single name reads as one full path. Two or more are joined with commas before the folder:
    // names a and b in folder F give "a, b na pasta F".
    if (names.size() == 1)
        return unconfirmedText(QDir(folder).filePath(names.first()));
    return sentence(QStringLiteral("%1 na pasta %2")
                        .arg(names.join(QStringLiteral(", ")), QDir::toNativeSeparators(folder)));
}

QString refusedText(const QString& headline, const QString& reason, const QString& kept)
{
    QStringList parts;
    if (!headline.isEmpty())
        parts << headline;
    // The reason becomes a sentence of its own: trimmed, its first letter upper-cased, and a full
    // stop added if missing, so "  disk full" becomes "Disk full.". Empty parts are skipped, so
    // the join never leaves double spaces.
    QString why = reason.trimmed();
    if (!why.isEmpty()) {
        why[0] = why[0].toUpper();
        if (!why.endsWith(QLatin1Char('.')))
            why += QLatin1Char('.');
        parts << why;
    }
    if (!kept.isEmpty())
        parts << kept;
    if (const QString advice = refusalAdvice(reason); !advice.isEmpty())
        parts << advice;
    return parts.join(QLatin1Char(' '));
}

bool noRoom(const QString& reason)
{
    // EDQUOT is not defined on every platform, hence the guard. Where it exists, a quota refusal
    // also counts as no room.
    bool full = reason.contains(refusalText(ENOSPC));
#ifdef EDQUOT
    full = full || reason.contains(refusalText(EDQUOT));
#endif
    return full;
}

QString refusalAdvice(const QString& reason)
{
    if (!noRoom(reason))
        return {};
    return QStringLiteral(
        "Libere espaço na unidade (apague ou mova arquivos que não são mais necessários, ou "
        "use outro pen drive) e tente novamente.");
}

QString roomBesideAdvice(const QString& reason, const QString& earlier, qint64 bytes)
{
    if (!noRoom(reason))
        return {};
    const QString size =
        QLocale(QLocale::Portuguese, QLocale::Brazil)
            .formattedDataSize(qMax<qint64>(bytes, 1), 1, QLocale::DataSizeTraditionalFormat);
    return QStringLiteral(
               "A nova cópia é gravada ao lado da anterior, %1, que só é substituída quando a nova "
               "está completa e nunca é apagada sem que você peça: a unidade precisa ter livre cerca "
               "de %2, o tamanho dela. Libere esse espaço (apague ou mova arquivos que não são mais "
               "necessários, ou use outro pen drive) e tente novamente.")
        .arg(QDir::toNativeSeparators(earlier), size);
}

} // namespace platform
