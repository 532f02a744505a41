#pragma once

#include "platform/writeoutcome.h"

#include <QString>

namespace sales::orders {

// "Enviar Cartela por Zap": whether the order panel sends the card's image after each order
// validated, kept in ConfigT.ini beside the program (section Validar, key EnviarDirVZap,
// written as 1 or 0). Reading gives false when the file or the key is missing.
bool readSendCardImage(const QString& programFolder);
// Throws common::UserError with the drive's reason, naming the file, when it cannot be
// written; a choice in place whose reaching the disk the drive did not confirm is returned so.
[[nodiscard]] platform::WriteOutcome writeSendCardImage(const QString& programFolder, bool send);

} // namespace sales::orders
