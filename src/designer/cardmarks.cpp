/*
 * Converts the page's first layout row into the state of the card-mark panels, applies the
 * defaults a mark takes when switched on, and builds the field map a save writes or the message
 * that refuses it. The barcode and security groups each follow load, then edits through the switch
 * or set functions, then save. Save rebuilds every value from the controls, not from the row. The
 * authentication functions keep the state in the settings store instead of the row; each call
 * writes its setting and returns a freshly built AuthenticationState.
 */
#include "designer/cardmarks.h"

#include "designer/designersettings.h"
#include "designer/layoutoffsets.h"
#include "designer/layoutstore.h"
#include "platform/settings.h"

namespace designer::cardmarks {

namespace {

const QString kCaValue = QStringLiteral("C.A");
const QString kMostrarAut = QStringLiteral("MostrarAUT");

QString prefix(int which)
{
    // Gives "Codbarra1_" or "Codbarra2_", the stem shared by a barcode's Lin and Col fields.
    return QStringLiteral("Codbarra%1_").arg(which);
}

// An empty field or one below 1 counts as unset.
bool unset(const QString& text)
{
    bool ok = false;
    // Text that does not parse as a number also counts as unset.
    const int v = text.trimmed().toInt(&ok);
    return !ok || v < 1;
}

} // namespace

BarcodeControls loadBarcode(const common::LayoutRow& first, int which)
{
    const int col = which == 1 ? first.codbarra1Col : first.codbarra2Col;
    const int lin = which == 1 ? first.codbarra1Lin : first.codbarra2Lin;
    const int n = which == 1 ? first.nbarra1 : first.nbarra2;
    BarcodeControls c;
    // Lin goes through the shared offset table, so a stored row of 100 shows as 94. Col is shown
    // as stored.
    c.top = QString::number(layoutoffsets::toSurface(prefix(which) + QStringLiteral("Lin"), lin));
    c.left = QString::number(col);
    c.used = n > 0;
    // An unused barcode gets no height option. A used one with a stored count of 33 gets 33, and
    // any other positive count, for example 40, gets 25.
    c.height = !c.used ? 0 : (n == 33 ? 33 : 25);
    return c;
}

void switchBarcodeOn(BarcodeControls& c, int which)
{
    c.used = true;
    // Only fields that are still unset are filled, so a position the user already typed survives
    // switching on.
    if (unset(c.top))
        c.top = which == 1 ? QStringLiteral("30") : QStringLiteral("600");
    if (unset(c.left))
        c.left = which == 1 ? QStringLiteral("200") : QStringLiteral("250");
    if (c.height != 33 && c.height != 25)
        c.height = which == 1 ? 33 : 25;
}

BarcodeSave saveBarcodes(const BarcodeControls& one, const BarcodeControls& two)
{
    BarcodeSave out;
    // Barcode 1 is handled before barcode 2, so a refusal of barcode 1 returns before barcode 2 is
    // looked at.
    const BarcodeControls* groups[2] = {&one, &two};
    for (int i = 0; i < 2; ++i) {
        const int which = i + 1;
        const BarcodeControls& c = *groups[i];
        const QString p = prefix(which);
        const QString nbarra = QStringLiteral("Nbarra%1").arg(which);
        // An unused barcode writes only its Nbarra field as 0. Its stored Lin and Col are left
        // untouched.
        if (!c.used) {
            out.values.insert(nbarra, 0);
            continue;
        }
        if (c.height != 33 && c.height != 25) {
            out.refusal =
                QStringLiteral("Favor, informe a opção ALTURA desejada ( 33 ou 25 ) do Código de Barra %1")
                    .arg(which);
            return out;
        }
        const int top = parseWhole(c.top);
        const int left = parseWhole(c.left);
        // Converted back to the stored value, so the surface top 94 is written as 100, the inverse
        // of loadBarcode.
        out.values.insert(p + QStringLiteral("Lin"), layoutoffsets::toStored(p + QStringLiteral("Lin"), top));
        out.values.insert(p + QStringLiteral("Col"), left);
        out.values.insert(nbarra, c.height);
    }
    return out;
}

SecurityControls loadSecurity(const common::LayoutRow& first)
{
    SecurityControls c;
    // One stored position feeds both the QR group and the text group, whichever element the row
    // uses.
    c.qrTop = c.csTop = QString::number(first.qrvCsLin);
    c.qrLeft = c.csLeft = QString::number(first.qrvCsCol);
    c.csFont = first.tamFonteCs > 0 ? first.tamFonteCs : 10;
    switch (securityElement(first.tipoSeg)) {
    case SecurityElement::QrCode:
        c.qr = true;
        // Any stored size other than 85, including 0, opens as 72.
        c.qrSize = first.tamQrv == 85 ? 85 : 72;
        break;
    case SecurityElement::Text:
        c.text = true;
        break;
    case SecurityElement::None:
        break;
    }
    return c;
}

void setQr(SecurityControls& c, bool ticked)
{
    // Clearing a box does not tick the other one, so both can end up cleared and the save writes
    // no element.
    c.qr = ticked;
    if (ticked) {
        c.text = false;
        if (unset(c.qrTop))
            c.qrTop = QStringLiteral("30");
        if (unset(c.qrLeft))
            c.qrLeft = QStringLiteral("200");
    }
    // Runs even when the box is cleared, so the size option always ends up at 85 or 72 after this
    // call.
    if (c.qrSize != 85 && c.qrSize != 72)
        c.qrSize = 85;
}

void setText(SecurityControls& c, bool ticked)
{
    c.text = ticked;
    if (ticked) {
        c.qr = false;
        if (unset(c.csTop))
            c.csTop = QStringLiteral("30");
        if (unset(c.csLeft))
            c.csLeft = QStringLiteral("200");
    }
}

SecuritySave saveSecurity(const SecurityControls& c)
{
    SecuritySave out;
    // The QR group is checked first and wins when both flags are set. Only the chosen group's
    // position is written.
    if (c.qr) {
        if (c.qrSize != 85 && c.qrSize != 72) {
            out.refusal = QStringLiteral("Favor, informe a opção ALTURA desejada ( 85 ou 72 ) do QRCODE");
            return out;
        }
        const int top = parseWhole(c.qrTop);
        const int left = parseWhole(c.qrLeft);
        out.values = {{QStringLiteral("QRV_CS_Lin"), top},
                      {QStringLiteral("QRV_CS_Col"), left},
                      {QStringLiteral("Tipo_Seg"), QStringLiteral("Q")},
                      {QStringLiteral("Tam_QRV"), c.qrSize}};
    } else if (c.text) {
        const int top = parseWhole(c.csTop);
        const int left = parseWhole(c.csLeft);
        out.values = {{QStringLiteral("QRV_CS_Lin"), top},
                      {QStringLiteral("QRV_CS_Col"), left},
                      {QStringLiteral("Tipo_Seg"), QStringLiteral("C")},
                      {QStringLiteral("TamFonte_CS"), c.csFont}};
    } else {
        // Empty, not NULL: the column takes no NULL.
        out.values = {{QStringLiteral("Tipo_Seg"), QStringLiteral("")}};
    }
    return out;
}

SecurityElement securityElement(const QString& tipoSeg)
{
    // Case-sensitive exact match, so "q" or "Q " both give None.
    if (tipoSeg == QLatin1String("Q"))
        return SecurityElement::QrCode;
    if (tipoSeg == QLatin1String("C"))
        return SecurityElement::Text;
    return SecurityElement::None;
}

namespace {

AuthenticationState stateOf(bool shown, const QString& caption)
{
    AuthenticationState s;
    s.shown = shown;
    // The menu tick always mirrors whether the code is shown.
    s.menuChecked = shown;
    s.menuCaption = shown ? QStringLiteral("Ocultar o Código da Autenticação da Validação")
                          : QStringLiteral("Mostrar o Código da Autenticação da Validação");
    s.sampleCaption = caption;
    // Case-sensitive test. The design caption "Aut:0000000000" also contains "Aut", so the menu
    // offers to hide the name.
    s.nameCaption = caption.contains(QLatin1String("Aut"))
                        ? QStringLiteral("Ocultar o nome AUT na Impressão")
                        : QStringLiteral("Mostrar o nome AUT na Impressão");
    return s;
}

} // namespace

AuthenticationState openAuthentication(platform::Settings& settings)
{
    QString caption = designersettings::kAutDesignCaption;
    // First run: creates both keys and returns the hidden state with the design caption, without
    // reading anything back.
    if (!settings.contains(kCaValue)) {
        settings.writeInteger(kCaValue, 0);
        settings.writeInteger(kMostrarAut, 1);
        return stateOf(false, caption);
    }
    const bool shown = settings.readInteger(kCaValue, 0) == 1;
    // The caption changes only when the code is shown and MostrarAUT exists. A value of 1 gives
    // "Aut0000000000", and any other value gives the bare digits.
    if (shown && settings.contains(kMostrarAut))
        caption = settings.readInteger(kMostrarAut, 1) == 1 ? QStringLiteral("Aut0000000000")
                                                            : QStringLiteral("0000000000");
    return stateOf(shown, caption);
}

AuthenticationState switchAuthentication(platform::Settings& settings, const AuthenticationState& now)
{
    // Toggles from the menu tick, not from the stored value. MostrarAUT and the caption are left
    // as they are.
    const bool on = !now.menuChecked;
    settings.writeInteger(kCaValue, on ? 1 : 0);
    return stateOf(on, now.sampleCaption);
}

AuthenticationState switchAutName(platform::Settings& settings, const AuthenticationState& now)
{
    // The new state comes from the current caption. A caption with the name writes 0 and drops it,
    // and one without writes 1 and adds it. Shown is kept.
    const bool hadName = now.sampleCaption.contains(QLatin1String("Aut"));
    settings.writeInteger(kMostrarAut, hadName ? 0 : 1);
    return stateOf(now.shown, hadName ? QStringLiteral("0000000000") : QStringLiteral("Aut0000000000"));
}

} // namespace designer::cardmarks
