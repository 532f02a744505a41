// Plays the sound files given in the order a fast run of turns plays the draw's sounds (the
// globe, the ball leaving it, the narration), one after another, many times, with the
// events only now and then handled, as when the operator clicks ahead of the sounds.
// The test runs it as its own program so that a crash or a hang shows as such.
#include "platform/sound.h"

#include <QCoreApplication>
#include <QThread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return 2;
    const int turns = args.first().toInt();
    const QStringList sounds = args.mid(1);
    for (int i = 0; i < turns; ++i) {
        for (const QString& s : sounds)
            platform::sound::play(s);
        if (i % 4 == 0)
            QCoreApplication::processEvents();
        if (i % 2 == 0)
            QThread::usleep(100);
    }
    return 0;
}
