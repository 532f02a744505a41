#include "common/usererror.h"
#include "draw/roundstore.h"
#include "install/installfile.h"
#include "install/shippedtables.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace install {

// The round record ships empty; every event gets its own copy.
QList<ShippedTable> drawTables()
{
    return {{draw::RoundStore::roundRecordDefinition(), {}, QString()}};
}

static constexpr int kRate = 22050;

// A WAV file around 16-bit mono PCM samples.
static QByteArray wavOf(const QByteArray& pcm);

static void appendSample(QByteArray& pcm, double v)
{
    const qint16 s = qint16(std::lround(std::clamp(v, -1.0, 1.0) * 12000));
    char b[2];
    qToLittleEndian(s, b);
    pcm.append(b, 2);
}

// The globe turning, "Bolagira.WAV": balls rattling against the glass, short clicks of
// falling pitch over a low rumble, for about 0.8 s.
static QByteArray globeRattle()
{
    QByteArray pcm;
    const int n = int(kRate * 0.8);
    quint32 noise = 22222;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        noise = noise * 1664525u + 1013904223u;
        const double white = (double(noise >> 8) / double(1u << 24)) * 2.0 - 1.0;
        const double click = std::exp(-std::fmod(t, 0.07) * 90.0) * std::sin(2 * M_PI * (2200 - 900 * t) * t);
        const double rumble = 0.25 * std::sin(2 * M_PI * 70 * t) * white;
        const double fade = std::min(1.0, (0.8 - t) * 8.0);
        appendSample(pcm, fade * (0.55 * click + rumble));
    }
    return wavOf(pcm);
}

// A ball leaving the globe, "Sortear.WAV": a short rising pop and a bounce.
static QByteArray ballPop()
{
    QByteArray pcm;
    const int n = int(kRate * 0.45);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double pop = std::exp(-t * 18.0) * std::sin(2 * M_PI * (300 + 1400 * t) * t);
        const double bounce =
            t > 0.25 ? 0.5 * std::exp(-(t - 0.25) * 30.0) * std::sin(2 * M_PI * 520 * t) : 0.0;
        appendSample(pcm, 0.8 * pop + bounce);
    }
    return wavOf(pcm);
}

// The winner sound "TemGanhador.wav": a rising three-note chime, made here (16-bit mono PCM).
static QByteArray winnerChime()
{
    const int rate = kRate;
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
    return wavOf(pcm);
}

static QByteArray wavOf(const QByteArray& pcm)
{
    const int rate = kRate;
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

// Writes a sound that is missing or cut short; a whole one (maybe the organiser's own) stays.
static void writeOnce(const QString& folder, const QString& name, const QByteArray& bytes,
                      RewrittenFiles& rewritten, QStringList& failures)
{
    const QString target = QDir(folder).filePath(name);
    QString why;
    if (isWhole(target, {}, &why))
        return;
    try {
        writeInstalledFile(target, bytes);
        if (!why.isEmpty())
            rewritten.append({name, why});
    } catch (const common::UserError& e) {
        failures << e.text();
    }
}

// The draw's sounds; the narration folder "narracao" ships empty for the organiser's
// recordings. The pictures' timing file is the display's (shipped_display.cpp).
void writeDrawFiles(const QString& folder, RewrittenFiles& rewritten)
{
    QStringList failures;
    writeOnce(folder, QStringLiteral("TemGanhador.wav"), winnerChime(), rewritten, failures);
    writeOnce(folder, QStringLiteral("Bolagira.WAV"), globeRattle(), rewritten, failures);
    writeOnce(folder, QStringLiteral("Sortear.WAV"), ballPop(), rewritten, failures);
    throwFailures(failures);
}

} // namespace install
