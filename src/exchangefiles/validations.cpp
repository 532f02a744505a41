/*
 * Reads and writes what the validator folder keeps about its stored validations and the transfer
 * they belong to, and words the message shown when they do not belong to the transfer in force.
 * read() counts the whole records in the store and previous files, takes the batch count, and
 * reads the transfer the validations were begun under and any renewal that ended its bank from the
 * settings INI. readTransfer() reads configValid.sys and adds the bank that the last transfer
 * noted in that INI. continuesUnder() decides whether the kept validations may go on under the
 * current transfer, and otherTransferText() explains why they may not.
 */
#include "exchangefiles/validations.h"

#include "common/cardmodel.h"
#include "common/fixedrecord.h"
#include "common/usererror.h"
#include "exchangefiles/transfersettings.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace exchangefiles::validations {

namespace {

const QString kSection = QStringLiteral("VALIDACOES");
const QString kModel = QStringLiteral("MODELO");
const QString kPrepared = QStringLiteral("PREPARADAS");
// The bank the validations were begun under, beside MODELO and PREPARADAS.
const QString kBank = QStringLiteral("BANCO");
// The bank of the transfer in force, noted by the transfer beside its configValid.sys.
// The bank of the previous store's validations, noted as the store moved there.
const QString kPreviousBank = QStringLiteral("BANCO_ANTERIOR");
const QString kTransferredBank = QStringLiteral("BANCO_TRANSFERIDO");
// The renewal of the transferred bank's mark that ended the bank the validations kept were
// begun under: that bank's mark, why and when; noted by the transfer beside its bank.
const QString kEndedBank = QStringLiteral("RENOVACAO_BANCO");
const QString kEndedReason = QStringLiteral("RENOVACAO_MOTIVO");
const QString kEndedWhen = QStringLiteral("RENOVACAO_DATA");

// Maps each reason to the code stored under RENOVACAO_MOTIVO. code() and fromCode() both scan this
// list, so a reason absent from it is written as an empty code and reads back as Unknown; Unknown
// itself has no code.
const QList<std::pair<Renewal::Reason, QString>>& reasonCodes()
{
    using R = Renewal::Reason;
    static const QList<std::pair<R, QString>> codes = {
        {R::NewEvent, QStringLiteral("NovoEvento")},  {R::NewBank, QStringLiteral("NovoBanco")},
        {R::Recreation, QStringLiteral("Recriacao")}, {R::PutBack, QStringLiteral("F12")},
        {R::Restore, QStringLiteral("Restauracao")},  {R::Lost, QStringLiteral("MarcaPerdida")},
        {R::Zeroed, QStringLiteral("Zerar")},
    };
    return codes;
}

QString whenText(const QDateTime& when)
{
    // Includes the leading space and "em" so callers can append the result directly; an invalid
    // date, such as one that failed to parse, gives nothing.
    return when.isValid()
               ? QStringLiteral(" em %1").arg(when.toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm")))
               : QString();
}
// The whole records of a store: a last record cut short (the validator killed as it wrote
// it) is no validation.
qint64 wholeRecords(const QString& path)
{
    const QFileInfo file(path);
    // Integer division drops a partial last record; a missing file counts zero.
    return file.isFile() ? file.size() / common::TRegCartelaValida::kSize : 0;
}

QString cards(qint64 count, const QString& one, const QString& many)
{
    // The singular is used only for exactly 1, so zero reads as plural: "0 cartelas validadas".
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

std::optional<int> count(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Rejects non-numbers and negatives; surrounding spaces are allowed.
    return ok && n >= 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace

QString Renewal::code(Reason reason)
{
    for (const auto& [r, code] : reasonCodes())
        if (r == reason)
            return code;
    return {};
}

Renewal::Reason Renewal::fromCode(const QString& code)
{
    for (const auto& [r, known] : reasonCodes())
        if (known.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return r;
    return Reason::Unknown;
}

bool Renewal::explains() const
{
    // A new event and an unknown reason give no wording for the kept validations, so read() does
    // not keep them as endedBy and otherTransferText does not word them.
    return reason != Reason::Unknown && reason != Reason::NewEvent;
}

QString Renewal::whenText() const
{
    return validations::whenText(when);
}

QString Renewal::beforeText() const
{
    const QString at = whenText();
    switch (reason) {
    case Reason::Zeroed:
        return QStringLiteral("antes do \"Zerar\" que encerrou aquele bingo%1").arg(at);
    case Reason::Restore:
        return QStringLiteral("antes da restauração de um backup%1").arg(at);
    case Reason::PutBack:
        return QStringLiteral("antes de a base anterior ser posta de volta (F12)%1").arg(at);
    case Reason::Recreation:
        return QStringLiteral("antes da recriação das cartelas%1").arg(at);
    case Reason::Lost:
        return QStringLiteral("antes de o banco receber uma nova marca%1 (o arquivo da marca se perdeu)")
            .arg(at);
    // NewBank, and any reason not named above, falls back to the general wording: the bank's cards
    // were deleted and generated again.
    default:
        return QStringLiteral("antes de todas as suas cartelas serem excluídas e geradas de novo%1").arg(at);
    }
}

bool Renewal::renumbers() const
{
    // These are the reasons after which the bank's cards carry other numbers, so the kept
    // validations no longer match them. Zeroed, Restore and Lost are worded separately in
    // otherTransferText.
    return reason == Reason::Recreation || reason == Reason::PutBack || reason == Reason::NewBank;
}

QString TransferSettings::text() const
{
    const common::CardModel* card = common::CardModel::find(model);
    // A model CardModel does not know still gets a text built from its number.
    const QString name = card ? card->displayName : QStringLiteral("de %1 números").arg(model);
    return QStringLiteral("cartelas %1, %2")
        .arg(name, cards(preparedCount, QStringLiteral("preparada"), QStringLiteral("preparadas")));
}

bool continuesUnder(const std::optional<TransferSettings>& begun, const TransferSettings& now)
{
    // Continuing needs a begun transfer on record with the same bank text and model, and at least
    // as many prepared cards now: 500 begun and 600 now continues, 600 begun and 500 now does not.
    // Two empty banks compare equal.
    return begun && begun->bank == now.bank && begun->model == now.model &&
           now.preparedCount >= begun->preparedCount;
}

std::optional<TransferSettings> readTransferSettings(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const std::optional<int> model =
        count(platform::IniFile(path).readString(transfer::kSection, QStringLiteral("Modelo")));
    // A Modelo that is missing, negative or unknown to CardModel makes the file count as no
    // transfer.
    if (!model || !common::CardModel::find(*model))
        return std::nullopt;
    try {
        // readPreparedCount reopens the file with the default key, and its UserError for a bad
        // TotalP becomes no transfer. The bank is left empty here for readTransfer to fill.
        return TransferSettings{*model, transfer::readPreparedCount(path), {}};
    } catch (const common::UserError&) {
        return std::nullopt;
    }
}

std::optional<TransferSettings> readTransfer(const QString& folder)
{
    const QDir dir(folder);
    std::optional<TransferSettings> settings = readTransferSettings(dir.filePath(transfer::kFileName));
    const QString base = dir.filePath(kSettingsFileName);
    // The bank comes from the validator's own settings file, where the transfer noted it, not from
    // configValid.sys; without that file the bank stays empty.
    if (settings && QFileInfo(base).isFile())
        settings->bank = platform::IniFile(base).readString(kSection, kTransferredBank).trimmed();
    return settings;
}

QString Kept::text() const
{
    QStringList parts;
    if (stored > 0)
        parts << cards(stored, QStringLiteral("cartela validada"), QStringLiteral("cartelas validadas")) +
                     QStringLiteral(" em ") + kStoreFileName;
    if (previous > 0)
        parts << cards(previous, QStringLiteral("cartela validada"), QStringLiteral("cartelas validadas")) +
                     QStringLiteral(" em ") + kPreviousFileName;
    if (processed > 0)
        parts << cards(processed, QStringLiteral("cartela contada"), QStringLiteral("cartelas contadas")) +
                     QStringLiteral(" no lote em ") + kSettingsFileName;
    // With zero or one part the text is returned as is, and it is empty when nothing is kept;
    // three parts join as "a, b e c".
    if (parts.size() < 2)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

// The record counts are taken even without the settings file; only the batch count, the begun
// transfer and the renewal depend on it.
Kept read(const QString& folder)
{
    const QDir dir(folder);
    Kept kept;
    kept.stored = wholeRecords(dir.filePath(kStoreFileName));
    kept.previous = wholeRecords(dir.filePath(kPreviousFileName));
    const QString settings = dir.filePath(kSettingsFileName);
    if (!QFileInfo(settings).isFile())
        return kept;
    const platform::IniFile ini(settings);
    // The validator counts the batch only with its control on (BatchControl).
    if (ini.readString(QStringLiteral("CONTROLE_LOTE"), QStringLiteral("USAR_LOTE")).trimmed() ==
        QLatin1String("S"))
        kept.processed =
            count(ini.readString(QStringLiteral("CONTROLE_LOTE"), QStringLiteral("TOTAL_PROCESSADO"))
                      .section(QLatin1Char(','), 0, 0)
                      .section(QLatin1Char('.'), 0, 0))
                .value_or(0);
    const std::optional<int> model = count(ini.readString(kSection, kModel));
    const std::optional<int> prepared = count(ini.readString(kSection, kPrepared));
    // Both MODELO and PREPARADAS must parse for begunUnder to be set; a missing BANCO reads as
    // empty.
    if (model && prepared)
        kept.begunUnder = TransferSettings{*model, *prepared, ini.readString(kSection, kBank).trimmed()};
    // The renewal a transfer found for the bank these validations were begun under, and for
    // no other.
    if (kept.begunUnder && !kept.begunUnder->bank.isEmpty() &&
        ini.readString(kSection, kEndedBank).trimmed() == kept.begunUnder->bank) {
        // An unparsable date gives an invalid QDateTime, which whenText leaves out of the message.
        const Renewal renewal{
            Renewal::fromCode(ini.readString(kSection, kEndedReason)),
            QDateTime::fromString(ini.readString(kSection, kEndedWhen).trimmed(), Qt::ISODate)};
        // NewEvent and Unknown renewals are dropped, so endedBy stays empty.
        if (renewal.explains())
            kept.endedBy = renewal;
    }
    return kept;
}

platform::WriteOutcome noteBegunUnder(const QString& folder, const TransferSettings& settings)
{
    // Writes the three keys that read() takes back as begunUnder.
    return platform::IniFile(QDir(folder).filePath(kSettingsFileName))
        .writeStrings({{kSection, kModel, QString::number(settings.model)},
                       {kSection, kPrepared, QString::number(settings.preparedCount)},
                       {kSection, kBank, settings.bank}});
}

QString storeBank(const QString& folder)
{
    const QString settings = QDir(folder).filePath(kSettingsFileName);
    // Empty both when the settings file is missing and when it has no BANCO.
    return QFileInfo(settings).isFile() ? platform::IniFile(settings).readString(kSection, kBank).trimmed()
                                        : QString();
}

QString previousBank(const QString& folder)
{
    const QString settings = QDir(folder).filePath(kSettingsFileName);
    return QFileInfo(settings).isFile()
               ? platform::IniFile(settings).readString(kSection, kPreviousBank).trimmed()
               : QString();
}

platform::WriteOutcome notePreviousBank(const QString& folder, const QString& bank)
{
    return platform::IniFile(QDir(folder).filePath(kSettingsFileName))
        .writeString(kSection, kPreviousBank, bank);
}

platform::WriteOutcome noteTransferredBank(const QString& folder, const QString& bank,
                                           const std::optional<Renewal>& endedBy, const QString& ended)
{
    platform::IniFile ini(QDir(folder).filePath(kSettingsFileName));
    QList<platform::IniFile::Value> values = {{kSection, kTransferredBank, bank}};
    // A renewal is noted only together with the mark of the bank it ended. Without one, keys left
    // by an earlier transfer are blanked rather than removed, and read() then finds an empty
    // RENOVACAO_BANCO, which matches no begun bank that has a mark.
    if (endedBy && !ended.isEmpty())
        values << platform::IniFile::Value{kSection, kEndedBank, ended}
               << platform::IniFile::Value{kSection, kEndedReason, Renewal::code(endedBy->reason)}
               << platform::IniFile::Value{kSection, kEndedWhen, endedBy->when.toString(Qt::ISODate)};
    else if (ini.valueExists(kSection, kEndedBank))
        // A renewal an earlier transfer found tells nothing of the validations kept now.
        values << platform::IniFile::Value{kSection, kEndedBank, QString()}
               << platform::IniFile::Value{kSection, kEndedReason, QString()}
               << platform::IniFile::Value{kSection, kEndedWhen, QString()};
    return ini.writeStrings(values);
}

QString otherTransferText(const Kept& kept, const TransferSettings& now)
{
    const auto& begun = kept.begunUnder;
    const QString erased = QStringLiteral("\n\nNada disso foi apagado: continua na pasta como estava. ");
    // A renewal noted for the begun bank decides the wording before any bank comparison below,
    // with one text for each group of reasons.
    if (begun && kept.endedBy && kept.endedBy->explains()) {
        using R = Renewal::Reason;
        const Renewal& renewal = *kept.endedBy;
        const QString when = whenText(renewal.when);
        // With the mark lost, the kept validations may belong to this event, so unlike the Zeroed
        // and renumbering cases the user is told to import them if they do.
        if (renewal.reason == R::Lost)
            return QStringLiteral(
                       "A pasta do Validador guarda %1, feitas para uma transferência (%2) de um banco "
                       "de cartelas cuja marca não está mais neste evento: o banco de cartelas deste "
                       "evento estava sem a sua marca (o arquivo da marca se perdeu, ou o banco veio "
                       "de uma versão anterior) e recebeu uma nova%3, e elas podem ter sido feitas "
                       "para ele antes disso; a transferência atual é de %4.")
                       .arg(kept.text(), begun->text(), when, now.text()) +
                   erased +
                   QStringLiteral("Se elas foram feitas para este evento, exporte-as e importe-as nele. O "
                                  "Validador não valida nenhuma cartela desta transferência até que elas "
                                  "sejam exportadas, importadas no evento em que foram feitas, e depois "
                                  "apagadas com \"Zerar Validações\".");
        const QString before = renewal.beforeText();
        const QString text =
            QStringLiteral("A pasta do Validador guarda %1, feitas para o banco de cartelas deste "
                           "evento %2 (%3); a transferência atual é de %4.")
                .arg(kept.text(), before, begun->text(), now.text());
        if (renewal.reason == R::Zeroed)
            return text + erased +
                   QStringLiteral(
                       "Elas são do bingo que o \"Zerar\" encerrou: exporte-as e guarde o arquivo "
                       "exportado, mas não as importe neste evento, ou as vendas daquele bingo "
                       "entram no novo bingo como vendidas e pagas. O Validador não valida nenhuma "
                       "cartela do novo bingo até que elas sejam exportadas e depois apagadas com "
                       "\"Zerar Validações\".");
        if (renewal.renumbers())
            return text + erased +
                   QStringLiteral(
                       "Depois delas as cartelas deste banco receberam outros números: elas são de "
                       "cartelas que os compradores têm com os números de antes, e que o banco não tem "
                       "mais. Exporte-as e guarde o arquivo exportado, mas não as importe neste evento, "
                       "ou cartelas com outros números entram como vendidas e pagas a esses compradores. "
                       "O Validador não valida nenhuma cartela desta transferência até que elas sejam "
                       "exportadas e depois apagadas com \"Zerar Validações\".");
        // Only Restore reaches here: every other reason that explains() accepts is handled above.
        return text + erased +
               QStringLiteral("Se o backup restaurado é deste mesmo bingo, com as mesmas cartelas, elas são "
                              "deste bingo: exporte-as e importe-as nele; se não, exporte-as e guarde o "
                              "arquivo exportado, mas não as importe. O Validador não valida nenhuma cartela "
                              "desta transferência até que elas sejam exportadas, e depois apagadas com "
                              "\"Zerar Validações\".");
    }
    QString text;
    // No begun transfer is on record, so the validations cannot be tied to any transfer.
    if (!begun)
        text = QStringLiteral("A pasta do Validador guarda %1, e não há registro da transferência para a "
                              "qual elas foram feitas; a transferência atual é de %2.")
                   .arg(kept.text(), now.text());
    else if (!begun->bank.isEmpty() && !now.bank.isEmpty() && begun->bank != now.bank)
        text = QStringLiteral("A pasta do Validador guarda %1, feitas para o banco de cartelas de outro "
                              "evento (%2); a transferência atual é de %3, de outro banco de cartelas.")
                   .arg(kept.text(), begun->text(), now.text());
    else if (begun->bank.isEmpty() && !now.bank.isEmpty())
        text = QStringLiteral("A pasta do Validador guarda %1, feitas para uma transferência (%2) que não "
                              "registrou o banco de cartelas: não há como saber se são deste evento; a "
                              "transferência atual é de %3.")
                   .arg(kept.text(), begun->text(), now.text());
    else
        text = QStringLiteral("A pasta do Validador guarda %1, feitas para outra transferência (%2); a "
                              "transferência atual é de %3.")
                   .arg(kept.text(), begun->text(), now.text());
    return text + erased +
           QStringLiteral("Para que essas validações não entrem no banco de outro evento, o Validador não "
                          "valida nenhuma cartela até que elas sejam exportadas e importadas no evento em "
                          "que foram feitas, e depois apagadas com \"Zerar Validações\".");
}

} // namespace exchangefiles::validations
