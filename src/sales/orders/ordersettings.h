#pragma once

#include <QString>

namespace sales::orders {

// "Enviar Cartela por Zap": whether the order panel sends the card's image after each order
// validated, kept in ConfigT.ini beside the program (section Validar, key EnviarDirVZap,
// written as 1 or 0). Reading gives false when the file or the key is missing.
bool readSendCardImage(const QString& programFolder);
// Throws common::UserError naming the file when it cannot be written.
void writeSendCardImage(const QString& programFolder, bool send);

} // namespace sales::orders
