// splash_grabber <seconds> [folder for pictures]
//
// Looks at the whole screen of the display it runs on, as a person in front of it would:
// grabs the root window over and over and prints one line per grab, "<ms> <kind>", saying
// what the screen shows of the main program's start-up (the kinds of StartUpScreen: none,
// empty, reading, checking, other, main, or a splash's kind with "+main"). Prints "ready" before the first
// grab. Ends after <seconds>, or one second after a splash that was seen has left the screen. With a folder,
// keeps there the first grab of each kind as <kind>.png, to be looked at.
#include "startupscreen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const int seconds = QString::fromLocal8Bit(argv[1]).toInt();
    const QString pictures = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    const StartUpScreen startUp;
    QScreen* screen = QGuiApplication::primaryScreen();
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    QSet<QString> kept;
    qint64 splashGone = -1;
    bool seen = false;
    while (clock.elapsed() < seconds * 1000) {
        const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        const QString kind = startUp.look(shot);
        std::printf("%lld %s\n", clock.elapsed(), qPrintable(kind));
        std::fflush(stdout);
        if (!pictures.isEmpty() && !kept.contains(kind)) {
            kept.insert(kind);
            shot.save(QDir(pictures).filePath(kind + QStringLiteral(".png")));
        }
        const bool splash = kind != QLatin1String("none") && kind != QLatin1String("main");
        if (splash) {
            seen = true;
            splashGone = -1;
        } else if (seen && splashGone < 0) {
            splashGone = clock.elapsed();
        }
        if (splashGone >= 0 && clock.elapsed() - splashGone > 1000)
            break;
        QThread::msleep(20);
    }
    return 0;
}
