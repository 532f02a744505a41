// splash_grabber <seconds> [folder for pictures]
//
// Looks at the whole screen of the display it runs on, as a person in front of it would:
// grabs the root window over and over and prints one line per grab saying what the
// program's splash window shows there, whatever window painted it:
//   none      no splash window on the screen (nothing, or a window not painted: its title
//             is looked for)
//   empty     the splash, its step line empty
//   reading   the splash, its step line reading "Lendo o banco de cartelas (cartelas.db): ..."
//   checking  the splash, its step line reading "Conferindo o banco de cartelas (cartelas.db)..."
//   other     the splash, its step line something else
// Prints "ready" before the first grab. Ends after <seconds>, or one second after a splash
// that was seen has left the screen. With a folder, keeps there the first grab of each kind
// as <kind>.png, to be looked at.
#include "shell/tform_splash.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const QString kReading = QStringLiteral("Lendo o banco de cartelas (cartelas.db): ");
const QString kChecking = QStringLiteral("Conferindo o banco de cartelas (cartelas.db)...");

// The splash as the program paints it with `step` on its step line.
QImage splashWith(const QString& step)
{
    shell::TForm_splash splash;
    splash.Timer1->stop();
    splash.Gauge1->setValue(100);
    splash.setStep(step);
    return splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The share of the pixels of `area` (in the splash's own coordinates) that differ from
// the reference, the splash's top left corner at `at` on the screen.
double differs(const QImage& screen, QPoint at, const QImage& reference, const QRect& area)
{
    int off = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = screen.pixel(at.x() + x, at.y() + y);
            const QRgb b = reference.pixel(x, y);
            const int d = qMax(qMax(std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b))),
                               std::abs(qBlue(a) - qBlue(b)));
            if (d > 48)
                ++off;
        }
    return double(off) / double(area.width() * area.height());
}

// Where the splash lies on the screen, found by its title: the first pixel of the title in
// the reference, looked for on the screen, then the whole title compared there.
std::optional<QPoint> findSplash(const QImage& screen, const QImage& reference, const QRect& title)
{
    QPoint anchor(-1, -1);
    for (int y = title.top(); y <= title.bottom() && anchor.x() < 0; ++y)
        for (int x = title.left(); x <= title.right(); ++x)
            if (reference.pixel(x, y) == qRgb(255, 200, 0)) {
                anchor = QPoint(x, y);
                break;
            }
    if (anchor.x() < 0)
        return std::nullopt;
    const QRgb colour = reference.pixel(anchor);
    for (int y = anchor.y(); y + reference.height() - anchor.y() <= screen.height(); ++y)
        for (int x = anchor.x(); x + reference.width() - anchor.x() <= screen.width(); ++x) {
            if (screen.pixel(x, y) != colour)
                continue;
            const QPoint at(x - anchor.x(), y - anchor.y());
            if (differs(screen, at, reference, title) < 0.02)
                return at;
        }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const int seconds = QString::fromLocal8Bit(argv[1]).toInt();
    const QString pictures = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    const QImage empty = splashWith(QString());
    const QImage reading = splashWith(kReading + QStringLiteral("50%"));
    const QImage checking = splashWith(kChecking);
    shell::TForm_splash probe;
    const QRect line = probe.LBL_ETAPA->geometry();
    // The reading text up to its percentage, which changes as the bank is read.
    const QRect readingPart(line.left(), line.top(),
                            QFontMetrics(probe.LBL_ETAPA->font()).horizontalAdvance(kReading), line.height());
    const QRect title(96, 16, 200, 32);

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
        QString kind = QStringLiteral("none");
        if (const auto at = findSplash(shot, empty, title)) {
            if (differs(shot, *at, empty, line) < 0.02)
                kind = QStringLiteral("empty");
            else if (differs(shot, *at, reading, readingPart) < 0.02)
                kind = QStringLiteral("reading");
            else if (differs(shot, *at, checking, line) < 0.02)
                kind = QStringLiteral("checking");
            else
                kind = QStringLiteral("other");
        }
        std::printf("%lld %s\n", clock.elapsed(), qPrintable(kind));
        std::fflush(stdout);
        if (!pictures.isEmpty() && !kept.contains(kind)) {
            kept.insert(kind);
            shot.save(QDir(pictures).filePath(kind + QStringLiteral(".png")));
        }
        if (kind != QLatin1String("none")) {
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
