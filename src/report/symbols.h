#pragma once

#include <QString>
#include <vector>

namespace report {

// The modules of an interleaved 2 of 5 code of `value`, left to right, true for a bar:
// start pattern, digit pairs (wide elements three modules), stop pattern, no quiet zone.
// An odd count of digits gets a leading zero; a value that holds anything but digits, or
// nothing, has no code (an empty list).
std::vector<bool> interleaved2of5Modules(const QString& value);

// The modules of a QR code of `value`, without quiet zone.
struct QrMatrix
{
    int size = 0; // modules per side; 0 when the value cannot be encoded
    std::vector<bool> modules;
    bool dark(int x, int y) const { return modules[std::size_t(y) * std::size_t(size) + std::size_t(x)]; }
};
QrMatrix qrMatrix(const QString& value);

// White modules kept around a QR code inside its printed square.
constexpr int kQrQuietModules = 2;

} // namespace report
