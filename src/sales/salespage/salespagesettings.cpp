/*
 * Reads and writes what the sales page window keeps between uses: the phone and payment key in
 * section GERAR_HTML of ConfigT.ini, the rules box's lines in TextoInfAdd.txt, and the send page
 * address in the program's settings. Every file path is resolved against the program folder
 * through data::resolvePath. Both ConfigT.ini functions do nothing when that file is absent. The
 * write functions return the WriteOutcome when the bytes are in place (confirmed or not), and a
 * refused rules write becomes a common::UserError.
 */
#include "sales/salespage/salespagesettings.h"

#include "common/ansi.h"
#include "common/usererror.h"
#include "data/fileresolver.h"
#include "platform/durablefile.h"
#include "platform/inifile.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace sales {

namespace {

const QString kSection = QStringLiteral("GERAR_HTML");
const QString kRulesFile = QStringLiteral("TextoInfAdd.txt");

} // namespace

QString configIniPath(const QString& programFolder)
{
    return data::resolvePath(programFolder, QStringLiteral("ConfigT.ini"));
}

std::optional<SalesPageSettings> readSalesPageSettings(const QString& programFolder)
{
    const QString path = configIniPath(programFolder);
    if (!QFile::exists(path))
        return std::nullopt;
    platform::IniFile ini(path);
    SalesPageSettings s;
    s.ddd = ini.readString(kSection, QStringLiteral("DDD"));
    s.fone = ini.readString(kSection, QStringLiteral("FONE"));
    // Zero, the CPF item, is passed as the default.
    s.tipoPix = ini.readInteger(kSection, QStringLiteral("TIPOPIX"), 0);
    s.chavePix = ini.readString(kSection, QStringLiteral("CHAVEPIX"));
    return s;
}

platform::WriteOutcome writeSalesPageSettings(const QString& programFolder, const SalesPageSettings& s)
{
    const QString path = configIniPath(programFolder);
    // A missing ConfigT.ini gives a default WriteOutcome, and the file is not created here.
    if (!QFile::exists(path))
        return {};
    // All four keys go in one writeStrings call; TIPOPIX is stored as decimal text.
    return platform::IniFile(path).writeStrings(
        {{kSection, QStringLiteral("DDD"), s.ddd},
         {kSection, QStringLiteral("FONE"), s.fone},
         {kSection, QStringLiteral("TIPOPIX"), QString::number(s.tipoPix)},
         {kSection, QStringLiteral("CHAVEPIX"), s.chavePix}});
}

QString rulesFilePath(const QString& programFolder)
{
    return data::resolvePath(programFolder, kRulesFile);
}

QStringList readRulesLines(const QString& programFolder)
{
    QFile file(rulesFilePath(programFolder));
    // A missing or unreadable file gives an empty list; FormShow uses QFile::exists to tell a
    // missing file from an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = common::fromAnsi(file.readAll());
    // Only CR LF pairs are turned into line feeds, so a lone CR stays in its line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // The final line break leaves an empty last element, which is dropped: "a\r\nb\r\n" gives
    // ["a", "b"], and an empty file gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

platform::WriteOutcome writeRulesLines(const QString& programFolder, const QStringList& lines)
{
    const QString path = rulesFilePath(programFolder);
    QByteArray bytes;
    // Every line, the last included, ends in CR LF, so a read followed by a write keeps the same
    // lines.
    for (const QString& line : lines)
        bytes += common::toAnsi(line) + "\r\n";
    const platform::WriteOutcome outcome = platform::writeWhole(path, bytes);
    // A written outcome is returned even when it is unconfirmed; only a refusal reaches the throw.
    if (outcome.written())
        return outcome;
    throw common::UserError(platform::refusedText(QString(), outcome.reason,
                                                  QStringLiteral("O texto anterior continua no arquivo.")));
}

QString salesPageFolder(const QString& programFolder)
{
    return data::resolvePath(programFolder, QStringLiteral("HTML_W"));
}

QString sendPageAddress()
{
    platform::Settings settings;
    const QString stored = settings.stringOrCreate(kSendPageSetting, kDefaultSendPage).trimmed();
    // The stored value is trimmed and parsed in strict mode, so malformed text makes the URL
    // invalid.
    const QUrl url(stored, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Only an http or https address with a host and no query, fragment or user info is accepted.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        throw common::UserError(
            QStringLiteral(
                "O endereço da página de envio de mensagens gravado nas configurações (%1) não é um "
                "endereço http ou https válido: \"%2\". Corrija-o antes de gerar a página.")
                .arg(kSendPageSetting, stored));
    QString address = url.toString(QUrl::FullyEncoded);
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

} // namespace sales
