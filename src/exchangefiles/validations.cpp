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
const QString kTransferredBank = QStringLiteral("BANCO_TRANSFERIDO");
// The whole records of a store: a last record cut short (the validator killed as it wrote
// it) is no validation.
qint64 wholeRecords(const QString& path)
{
    const QFileInfo file(path);
    return file.isFile() ? file.size() / common::TRegCartelaValida::kSize : 0;
}

QString cards(qint64 count, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

std::optional<int> count(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace

QString TransferSettings::text() const
{
    const common::CardModel* card = common::CardModel::find(model);
    const QString name = card ? card->displayName : QStringLiteral("de %1 números").arg(model);
    return QStringLiteral("cartelas %1, %2")
        .arg(name, cards(preparedCount, QStringLiteral("preparada"), QStringLiteral("preparadas")));
}

bool continuesUnder(const std::optional<TransferSettings>& begun, const TransferSettings& now)
{
    return begun && begun->bank == now.bank && begun->model == now.model &&
           now.preparedCount >= begun->preparedCount;
}

std::optional<TransferSettings> readTransferSettings(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const std::optional<int> model =
        count(platform::IniFile(path).readString(transfer::kSection, QStringLiteral("Modelo")));
    if (!model || !common::CardModel::find(*model))
        return std::nullopt;
    try {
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
    if (parts.size() < 2)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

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
    if (model && prepared)
        kept.begunUnder = TransferSettings{*model, *prepared, ini.readString(kSection, kBank).trimmed()};
    return kept;
}

platform::WriteOutcome noteBegunUnder(const QString& folder, const TransferSettings& settings)
{
    return platform::IniFile(QDir(folder).filePath(kSettingsFileName))
        .writeStrings({{kSection, kModel, QString::number(settings.model)},
                       {kSection, kPrepared, QString::number(settings.preparedCount)},
                       {kSection, kBank, settings.bank}});
}

platform::WriteOutcome noteTransferredBank(const QString& folder, const QString& bank)
{
    return platform::IniFile(QDir(folder).filePath(kSettingsFileName))
        .writeString(kSection, kTransferredBank, bank);
}

QString otherTransferText(const Kept& kept, const TransferSettings& now)
{
    const auto& begun = kept.begunUnder;
    QString text;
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
    return text +
           QStringLiteral("\n\nNada disso foi apagado: continua na pasta como estava. Para que essas "
                          "validações não entrem no banco de outro evento, o Validador não valida "
                          "nenhuma cartela até que elas sejam exportadas e importadas no evento em que "
                          "foram feitas, e depois apagadas com \"Zerar Validações\".");
}

} // namespace exchangefiles::validations
