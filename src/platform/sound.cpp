#include "platform/sound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace platform::sound {

namespace {
Recorder& recorder()
{
    static Recorder r;
    return r;
}
} // namespace

void setRecorder(Recorder r)
{
    recorder() = std::move(r);
}

void play(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return;
    if (recorder()) {
        recorder()(path);
        return;
    }
    // One player for the program: a new sound replaces the one still playing.
    static QSoundEffect* player = nullptr;
    if (!player)
        player = new QSoundEffect(QCoreApplication::instance());
    player->stop();
    player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    player->play();
}

} // namespace platform::sound
