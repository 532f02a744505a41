/*
 * Flips one of two stored settings and builds what the window shows afterwards. Each toggle first
 * reads the raw stored value, then writes the flipped one and saves it through saveSwitched. If
 * the save fails, saveSwitched puts the raw value back and rethrows. The caption and the message
 * are built only after a successful save, so a failure returns no outcome at all. Each caption
 * names what the next click will do, not the current state.
 */
#include "shell/mainwindow/menutoggles.h"

#include "platform/settings.h"

namespace shell {

namespace {

// Stores a switched value; when it cannot be stored, the value read before the switch is
// put back, so that the rest of this session goes on with what the next start will find.
void saveSwitched(platform::Settings& settings, const QString& name, const QVariant& before)
{
    try {
        settings.save();
    } catch (...) {
        // An invalid value means the name was absent before the switch, so the name is removed
        // rather than written back as an empty string.
        if (before.isValid())
            settings.writeString(name, before.toString());
        else
            settings.remove(name);
        // Rethrown so that the caller sets no new caption and shows no message.
        throw;
    }
}

} // namespace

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
    const QVariant before = settings.value(QStringLiteral("MENOSPONTOS"));
    const int was = settings.readInteger(QStringLiteral("MENOSPONTOS"), 0);
    // Any non-zero stored value, for example 2, counts as on and flips to 0.
    const int now = was == 0 ? 1 : 0;
    settings.writeInteger(QStringLiteral("MENOSPONTOS"), now);
    saveSwitched(settings, QStringLiteral("MENOSPONTOS"), before);
    ToggleOutcome out;
    out.caption = menosPontosCaption(now);
    out.message = was != 0 ? QStringLiteral("Uso de Menor Ponto Desabilitado!")
                           : QStringLiteral("Uso de Menor Ponto Habilitado com Sucesso!");
    return out;
}

ToggleOutcome toggleUsarQRCode(platform::Settings& settings)
{
    const QVariant before = settings.value(QStringLiteral("UsarQRCode"));
    const bool wasOn = settings.readString(QStringLiteral("UsarQRCode")) == QLatin1String("S");
    ToggleOutcome out;
    out.usarQRCode = wasOn ? QStringLiteral("N") : QStringLiteral("S");
    settings.writeString(QStringLiteral("UsarQRCode"), out.usarQRCode);
    saveSwitched(settings, QStringLiteral("UsarQRCode"), before);
    out.caption = usarQRCodeCaption(out.usarQRCode);
    out.message =
        wasOn ? QStringLiteral("Uso de QRCORDE Desativado") : QStringLiteral("Uso de QRCORDE Ativado");
    return out;
}

} // namespace shell
