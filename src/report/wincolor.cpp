/*
 * Converts between the stored Windows colour integers and QColor. Only the low three bytes carry
 * red, green and blue, and the reverse conversion drops alpha.
 */
#include "report/wincolor.h"

namespace report {

QColor fromWindowsColor(qint64 value)
{
    const quint32 v = quint32(value);
    if (v == 0x1FFFFFFFu || v == 0x20000000u)
        return {};
    // A high byte of 0x80 marks a system colour, with its index in the low byte.
    if ((v & 0xFF000000u) == 0x80000000u) {
        switch (v & 0xFFu) {
        case 5: // window
            return QColor(255, 255, 255);
        case 13: // highlight
            return QColor(0, 120, 215);
        case 15: // button face
            return QColor(240, 240, 240);
        case 16: // button shadow
            return QColor(160, 160, 160);
        case 17: // grey text
            return QColor(109, 109, 109);
        default: // window text, button text and the rest
            return QColor(0, 0, 0);
        }
    }
    // Example: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

qint64 toWindowsColor(const QColor& color)
{
    return qint64(color.red()) | (qint64(color.green()) << 8) | (qint64(color.blue()) << 16);
}

} // namespace report
