#pragma once

#include "common/layoutrow.h"

#include <QString>
#include <QVariantMap>

namespace platform {
class Settings;
}

namespace designer {

// The card-level marks of a page (two barcodes, the security code as a QR code or as
// text, the authentication code): what the panels show from the page's first row, the
// defaults of a mark switched on, and the fields a save writes. The surface shows the
// barcodes 6 pixels above their stored rows.
namespace cardmarks {

// The controls of one barcode's group. Positions are the texts of the fields as shown.
struct BarcodeControls
{
    bool used = false;
    QString top;    // surface top (stored row - 6)
    QString left;   // surface left
    int height = 0; // the option chosen: 33, 25 or 0 when neither
};

// The group of barcode `which` (1 or 2) as the panel opens on the page's first row: a
// stored height of 33 selects "33", any other height of a used barcode selects "25".
BarcodeControls loadBarcode(const common::LayoutRow& first, int which);
// Switching a barcode on: empty or non-positive fields take the barcode's default place
// (barcode 1 top 30 left 200, barcode 2 top 600 left 250) and a missing height its default
// (33 for barcode 1, 25 for barcode 2).
void switchBarcodeOn(BarcodeControls& controls, int which);

// What a save of the two barcodes writes and what it refuses.
struct BarcodeSave
{
    QVariantMap values; // fields of the page's first row to write
    QString refusal;    // the message shown; empty when both were written
};
// A used barcode without a height is refused with its message and not written; a refusal
// of barcode 1 stops the save, one of barcode 2 keeps barcode 1 written. Positions that
// are no whole number throw the conversion error before anything is decided.
BarcodeSave saveBarcodes(const BarcodeControls& one, const BarcodeControls& two);

// The security code's panel.
struct SecurityControls
{
    bool qr = false;   // "Usar QRCODE"
    bool text = false; // "Usar só o CS"
    QString qrTop, qrLeft, csTop, csLeft;
    int qrSize = 0; // 85, 72 or 0 when neither option is chosen
    int csFont = 10;
};

// Both groups load the one stored position; the text's font is 10 when none is stored.
SecurityControls loadSecurity(const common::LayoutRow& first);
// Ticking (or clearing) one check box: the other is cleared, an empty or non-positive
// position of the ticked group becomes top 30, left 200, and a QR size defaults to 85.
void setQr(SecurityControls& controls, bool ticked);
void setText(SecurityControls& controls, bool ticked);

struct SecuritySave
{
    QVariantMap values;
    QString refusal;
};
// Tipo_Seg "Q" with the QR group's place and size, "C" with the text group's place and
// font, or empty; a QR code without a size is refused.
SecuritySave saveSecurity(const SecurityControls& controls);

// Which security sample shows for a stored row.
enum class SecurityElement { None, QrCode, Text };
SecurityElement securityElement(const QString& tipoSeg);

// The authentication code's sample, its menu entry and the entry of its pop-up menu.
struct AuthenticationState
{
    bool shown = false;
    QString sampleCaption;
    QString menuCaption; // "Mostrar/Ocultar o Código da Autenticação da Validação"
    bool menuChecked = false;
    QString nameCaption; // "Mostrar/Ocultar o nome AUT na Impressão"
};

// As the designer opens: creates "C.A" with 0 and "MostrarAUT" with 1 when missing.
AuthenticationState openAuthentication(platform::Settings& settings);
// The menu entry: switches the code on ("C.A" 1) or off ("C.A" 0).
AuthenticationState switchAuthentication(platform::Settings& settings, const AuthenticationState& now);
// The pop-up entry: a caption holding "Aut" switches the printed name off ("MostrarAUT" 0).
AuthenticationState switchAutName(platform::Settings& settings, const AuthenticationState& now);

} // namespace cardmarks
} // namespace designer
