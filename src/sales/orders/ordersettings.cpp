/*
 * Reads and writes the option to send the card image after each validated order. The option lives
 * in the Validar section of the file that sales::configIniPath names for the program folder.
 */
#include "sales/orders/ordersettings.h"

#include "platform/inifile.h"
#include "sales/salespage/salespagesettings.h"

#include <QFile>

namespace sales::orders {

namespace {

const QString kSection = QStringLiteral("Validar");
const QString kKey = QStringLiteral("EnviarDirVZap");

} // namespace

bool readSendCardImage(const QString& programFolder)
{
    const QString path = sales::configIniPath(programFolder);
    // A missing file reads as false without being opened.
    if (!QFile::exists(path))
        return false;
    return platform::IniFile(path).readBool(kSection, kKey, false);
}

platform::WriteOutcome writeSendCardImage(const QString& programFolder, bool send)
{
    return platform::IniFile(sales::configIniPath(programFolder)).writeBool(kSection, kKey, send);
}

} // namespace sales::orders
