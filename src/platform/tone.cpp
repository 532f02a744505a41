/*
 * Plays a sine tone without blocking: play synthesizes 16-bit mono samples into a buffer that an
 * audio sink reads after play returns, so both live in members until the next play or the
 * destructor stops the sink.
 */
#include "platform/tone.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <cmath>
#include <numbers>

namespace platform {

Tone::Tone(QObject* parent) : QObject(parent) {}

Tone::~Tone()
{
    if (m_sink)
        m_sink->stop();
}

void Tone::play(int hertz, int milliseconds)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // With no output device or an unsupported format, nothing plays.
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;
    // 200 ms gives 22050 * 200 / 1000 = 4410 samples, 8820 bytes.
    const int samples = format.sampleRate() * milliseconds / 1000;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(pcm.data());
    for (int i = 0; i < samples; ++i)
        out[i] = qint16(12000 * std::sin(2 * std::numbers::pi * hertz * i / format.sampleRate()));
    // Stopped before its buffer is replaced and freed.
    if (m_sink)
        m_sink->stop();
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->setData(pcm);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(device, format);
    m_sink->start(m_buffer.get());
}

} // namespace platform
