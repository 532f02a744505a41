#pragma once

#include <QObject>
#include <memory>

class QAudioSink;
class QBuffer;

namespace platform {

// A short sine tone made on the fly (the validation beep), played without blocking.
class Tone : public QObject
{
    Q_OBJECT
public:
    explicit Tone(QObject* parent = nullptr);
    ~Tone() override;
    void play(int hertz, int milliseconds);

private:
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};

} // namespace platform
