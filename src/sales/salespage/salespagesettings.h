#pragma once

#include "platform/writeoutcome.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace sales {

// The organiser's choices the sales page window keeps in section GERAR_HTML of ConfigT.ini.
struct SalesPageSettings
{
    QString ddd;
    QString fone;
    int tipoPix = 0; // item of the key kind: 0 CPF, 1 Celular, 2 E-mail
    QString chavePix;
};

// ConfigT.ini beside the program.
QString configIniPath(const QString& programFolder);
// The settings when ConfigT.ini exists; none otherwise.
std::optional<SalesPageSettings> readSalesPageSettings(const QString& programFolder);
// Writes them, in one replacement of the file, when ConfigT.ini exists (the file belongs to
// the display's settings and is not created here). Throws common::UserError with the drive's
// reason when the write fails; settings in place whose reaching the disk the drive did not
// confirm are returned so, for the window to tell.
[[nodiscard]] platform::WriteOutcome writeSalesPageSettings(const QString& programFolder,
                                                            const SalesPageSettings& settings);

// The rules box's lines, kept in TextoInfAdd.txt beside the program (windows-1252).
QString rulesFilePath(const QString& programFolder);
QStringList readRulesLines(const QString& programFolder);
// Throws common::UserError with the drive's reason when the file cannot be written; lines in
// place whose reaching the disk the drive did not confirm are returned so.
[[nodiscard]] platform::WriteOutcome writeRulesLines(const QString& programFolder, const QStringList& lines);

// The folder the page is written to: HTML_W beside the program.
QString salesPageFolder(const QString& programFolder);
inline const QString kSalesPageFile = QStringLiteral("VendoCartelas.html");

// The messaging service's site whose "/send" page the page opens, from the program's
// settings (value EnderecoEnvioMensagem, created with the default the first time). Only an
// http or https address with a host and nothing after the path is taken; anything else
// throws common::UserError naming the setting, so no page is written with it.
QString sendPageAddress();
inline const QString kSendPageSetting = QStringLiteral("EnderecoEnvioMensagem");
inline const QString kDefaultSendPage = QStringLiteral("https://api.whatsapp.com");

} // namespace sales
