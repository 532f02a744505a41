#pragma once

#include <QString>
#include <functional>

namespace platform::sound {

// Plays a WAV file without waiting for it. A file that does not exist plays nothing and
// shows nothing, as the system's sounds always behave.
void play(const QString& path);

// Tests install a recorder: it receives the path of every sound that would play (an
// existing file only) instead of playing it. An empty function plays sounds again.
using Recorder = std::function<void(const QString& path)>;
void setRecorder(Recorder recorder);

} // namespace platform::sound
