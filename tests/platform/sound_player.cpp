// Plays the draw's sounds in the order a fast run of turns plays them: the globe, the
// ball leaving it and the ball's narration, one after another, many times, with the
// events only now and then handled, as when the operator clicks ahead of the sounds.
// The test runs it as its own program so that a crash or a hang shows as such.
#include "platform/sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int turns = QByteArray(argv[2]).toInt();
    const QStringList sounds = {"Bolagira.WAV", "Sortear.WAV", "07.WAV"};
    for (int i = 0; i < turns; ++i) {
        for (const QString& s : sounds)
            platform::sound::play(folder.filePath(s));
        if (i % 4 == 0)
            QCoreApplication::processEvents();
        if (i % 2 == 0)
            QThread::usleep(100);
    }
    return 0;
}
