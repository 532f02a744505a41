/*
 * Turns a value into the module pattern of a barcode through ZXing's MultiFormatWriter, with no
 * margin, and copies the resulting bit matrix into plain containers. Invalid input and any
 * std::exception from the writer both give an empty result, which callers read as no code.
 */
#include "report/symbols.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <exception>

namespace report {

std::vector<bool> interleaved2of5Modules(const QString& value)
{
    QString digits = value.trimmed();
    if (digits.isEmpty())
        return {};
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    }
    // Interleaved 2 of 5 encodes digits in pairs, so "123" becomes "0123".
    if (digits.size() % 2 != 0)
        digits.prepend(QLatin1Char('0'));
    try {
        const ZXing::BitMatrix m = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::ITF)
                                       .setMargin(0)
                                       .encode(digits.toStdString(), 0, 1);
        // The matrix is asked for one module high, so row 0 alone holds the bar pattern, one bool
        // per module.
        std::vector<bool> bars(std::size_t(m.width()));
        for (int x = 0; x < m.width(); ++x)
            bars[std::size_t(x)] = m.get(x, 0);
        return bars;
    } catch (const std::exception&) {
        return {};
    }
}

QrMatrix qrMatrix(const QString& value)
{
    if (value.isEmpty())
        return {};
    try {
        const ZXing::BitMatrix m = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                       .setMargin(0)
                                       .encode(value.toStdWString(), 0, 0);
        QrMatrix q;
        q.size = m.width();
        // Row-major, y * size + x, the same order QrMatrix::dark reads.
        q.modules.resize(std::size_t(q.size) * std::size_t(q.size));
        for (int y = 0; y < q.size; ++y)
            for (int x = 0; x < q.size; ++x)
                q.modules[std::size_t(y) * std::size_t(q.size) + std::size_t(x)] = m.get(x, y);
        return q;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace report
