#include "common/usererror.h"
#include "draw/roundstore.h"
#include "install/shippedtables.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cmath>

namespace install {

// The round record ships empty; every event gets its own copy.
QList<ShippedTable> drawTables()
{
    return {{draw::RoundStore::roundRecordDefinition(), {}, QString()}};
}

// The winner sound "TemGanhador.wav": a rising three-note chime, made here (16-bit mono PCM).
static QByteArray winnerChime()
{
    const int rate = 22050;
    const double notes[] = {659.25, 783.99, 1046.5, 1318.5};
    const double length = 0.22;
    QByteArray pcm;
    for (double f : notes) {
        const int n = int(rate * length);
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / rate;
            const double envelope = std::exp(-4.0 * t) * std::min(1.0, i / 200.0);
            const double v =
                envelope * (0.6 * std::sin(2 * M_PI * f * t) + 0.25 * std::sin(4 * M_PI * f * t));
            const qint16 s = qint16(std::lround(v * 12000));
            char b[2];
            qToLittleEndian(s, b);
            pcm.append(b, 2);
        }
    }
    QByteArray wav;
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    u32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

void writeDrawFiles(const QString& folder)
{
    const QString target = QDir(folder).filePath(QStringLiteral("TemGanhador.wav"));
    if (QFile::exists(target))
        return;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(winnerChime()) < 0)
        throw common::UserError(
            QStringLiteral("Não foi possível gravar %1").arg(QDir::toNativeSeparators(target)));
}

} // namespace install
