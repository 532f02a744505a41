#include "shell/mainwindow/menutoggles.h"

#include "platform/settings.h"

namespace shell {

QString menosPontosCaption(int value)
{
    return value != 0 ? kDesabilitarMenosPontos : kHabilitarMenosPontos;
}

QString usarQRCodeCaption(const QString& value)
{
    return value == QLatin1String("S") ? kDesativarQRCode : kAtivarQRCode;
}

ToggleOutcome toggleMenosPontos(platform::Settings& settings)
{
    const int was = settings.readInteger(QStringLiteral("MENOSPONTOS"), 0);
    const int now = was == 0 ? 1 : 0;
    settings.writeInteger(QStringLiteral("MENOSPONTOS"), now);
    settings.sync();
    ToggleOutcome out;
    out.caption = menosPontosCaption(now);
    out.message = was != 0 ? QStringLiteral("Uso de Menor Ponto Desabilitado!")
                           : QStringLiteral("Uso de Menor Ponto Habilitado com Sucesso!");
    return out;
}

ToggleOutcome toggleUsarQRCode(platform::Settings& settings)
{
    const bool wasOn = settings.readString(QStringLiteral("UsarQRCode")) == QLatin1String("S");
    ToggleOutcome out;
    out.usarQRCode = wasOn ? QStringLiteral("N") : QStringLiteral("S");
    settings.writeString(QStringLiteral("UsarQRCode"), out.usarQRCode);
    settings.sync();
    out.caption = usarQRCodeCaption(out.usarQRCode);
    out.message =
        wasOn ? QStringLiteral("Uso de QRCORDE Desativado") : QStringLiteral("Uso de QRCORDE Ativado");
    return out;
}

} // namespace shell
