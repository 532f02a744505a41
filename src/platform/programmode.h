#pragma once

#include <QString>

namespace platform {

// Which program is running, for the few windows that both programs share and that behave
// differently in the compact print module. The print module's start-up sets it once,
// before any window exists; the main program leaves it off.
void setPrintModule(bool on);
bool isPrintModule();

// The plain notice of a feature the print module does not offer.
inline const QString kNotInPrintModule =
    QStringLiteral("Não disponível usando Módulo Compacto de Impressão!");

} // namespace platform
