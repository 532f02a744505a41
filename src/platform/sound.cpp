#include "platform/sound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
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
    // One player per sound file, loaded the first time the file plays and never given
    // another file: changing a player's file while the previous one is still loading in
    // the background can crash the program or hang it. A new sound still replaces the
    // one playing.
    static QHash<QString, QSoundEffect*> players;
    static QSoundEffect* playing = nullptr;
    const QString file = QFileInfo(path).absoluteFilePath();
    QSoundEffect*& player = players[file];
    if (!player) {
        player = new QSoundEffect(QCoreApplication::instance());
        player->setSource(QUrl::fromLocalFile(file));
    }
    if (playing)
        playing->stop();
    player->play();
    playing = player;
}

} // namespace platform::sound
