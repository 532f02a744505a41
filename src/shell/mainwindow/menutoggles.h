#pragma once

#include <QString>

namespace platform {
class Settings;
}

namespace shell {

// The two settings that the main window's maintenance menu switches: MENOSPONTOS (the
// conference keeps the list of the cards with the fewest points) and USARQRCODE (security
// codes print as QR codes). The entry captions always name what the next click does.

inline const QString kHabilitarMenosPontos = QStringLiteral("Habilitar uso de Menos Pontos");
inline const QString kDesabilitarMenosPontos = QStringLiteral("Desabilitar uso de Menos Pontos");
inline const QString kAtivarQRCode = QStringLiteral("Ativar uso de QRCODE");
inline const QString kDesativarQRCode = QStringLiteral("Desativar uso de QRCODE");

struct ToggleOutcome
{
    QString caption;    // the entry's new caption
    QString message;    // the notice shown after the switch
    QString usarQRCode; // the value the main window keeps (QR-code switch only)
};

// Caption of the fewest-points entry for a stored value.
QString menosPontosCaption(int value);
// Caption of the QR-code entry for a stored value ("S" or anything else).
QString usarQRCodeCaption(const QString& value);

// Each switch throws, and changes nothing the window shows, when the value cannot be stored.

// Writes 1 when MENOSPONTOS was 0, else 0.
ToggleOutcome toggleMenosPontos(platform::Settings& settings);
// Writes "S" when USARQRCODE was not "S" (a missing value reads as empty), else "N".
ToggleOutcome toggleUsarQRCode(platform::Settings& settings);

} // namespace shell
