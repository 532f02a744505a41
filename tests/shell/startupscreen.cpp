#include "startupscreen.h"

#include "shell/tform_splash.h"

#include <QFontMetrics>
#include <QPixmap>
#include <cstdlib>
#include <optional>

namespace {

const QString kReading = QStringLiteral("Lendo o banco de cartelas (cartelas.db): ");
const QString kChecking = QStringLiteral("Conferindo o banco de cartelas (cartelas.db)...");
// The splash's title, where it is looked for.
const QRect kSplashTitle(96, 16, 200, 32);
// The main windows' title "VALTREMONIA 6.0" on their background pictures: the main
// program's and the print module's.
const QRect kMainTitle(160, 15, 300, 50);
const QRect kPrintModuleTitle(82, 18, 280, 34);

// The splash as the program paints it with `step` on its step line.
QImage splashWith(const QString& step)
{
    shell::TForm_splash splash;
    splash.Timer1->stop();
    splash.Gauge1->setValue(100);
    splash.LBL_ETAPA->setText(step);
    return splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether two pixels show the same colour, give or take what painting the same picture
// again may change (a gradient's rounding, the edge of a letter).
bool alike(QRgb a, QRgb b)
{
    return qMax(qMax(std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b))),
                std::abs(qBlue(a) - qBlue(b))) <= 48;
}

// The share of the pixels of `area` (in the reference's own coordinates) that differ from
// the reference, its top left corner at `at` on the screen; stops counting past `enough`.
double differs(const QImage& screen, QPoint at, const QImage& reference, const QRect& area, double enough = 1)
{
    const qint64 total = qint64(area.width()) * area.height();
    qint64 off = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!alike(screen.pixel(at.x() + x, at.y() + y), reference.pixel(x, y)) &&
                double(++off) / double(total) > enough)
                return double(off) / double(total);
        }
    return double(off) / double(total);
}

// Where the reference lies on the screen, found by its `area` (a title): the first pixel of
// the area that `ink` accepts, looked for on the screen, then the whole area compared there.
template <typename Ink>
std::optional<QPoint> find(const QImage& screen, const QImage& reference, const QRect& area, Ink ink)
{
    QPoint anchor(-1, -1);
    for (int y = area.top(); y <= area.bottom() && anchor.x() < 0; ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (ink(reference.pixel(x, y))) {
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
            if (differs(screen, at, reference, area, 0.02) < 0.02)
                return at;
        }
    return std::nullopt;
}

} // namespace

StartUpScreen::StartUpScreen()
    : m_empty(splashWith(QString())), m_reading(splashWith(kReading + QStringLiteral("50%"))),
      m_checking(splashWith(kChecking)),
      m_mainBackground(
          QImage(QStringLiteral(VALT_MAIN_WINDOW_BACKGROUND)).convertToFormat(QImage::Format_RGB32)),
      m_printModuleBackground(
          QImage(QStringLiteral(VALT_PRINT_MODULE_BACKGROUND)).convertToFormat(QImage::Format_RGB32))
{
    Q_ASSERT(!m_mainBackground.isNull() && !m_printModuleBackground.isNull());
    shell::TForm_splash probe;
    m_stepLine = probe.LBL_ETAPA->geometry();
    // The reading text up to its percentage, which changes as the bank is read.
    m_readingPart =
        QRect(m_stepLine.left(), m_stepLine.top(),
              QFontMetrics(probe.LBL_ETAPA->font()).horizontalAdvance(kReading), m_stepLine.height());
}

QString StartUpScreen::look(const QImage& screen) const
{
    // The white letters of the main windows' title.
    const auto mainTitle = [](QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) > 700; };
    const bool mainWindow = find(screen, m_mainBackground, kMainTitle, mainTitle) ||
                            find(screen, m_printModuleBackground, kPrintModuleTitle, mainTitle);
    const auto splashTitle = [](QRgb c) { return c == qRgb(255, 200, 0); };
    const auto at = find(screen, m_empty, kSplashTitle, splashTitle);
    if (!at)
        return mainWindow ? QStringLiteral("main") : QStringLiteral("none");
    QString kind = QStringLiteral("other");
    if (differs(screen, *at, m_empty, m_stepLine) < 0.02)
        kind = QStringLiteral("empty");
    else if (differs(screen, *at, m_reading, m_readingPart) < 0.02)
        kind = QStringLiteral("reading");
    else if (differs(screen, *at, m_checking, m_stepLine) < 0.02)
        kind = QStringLiteral("checking");
    return mainWindow ? kind + QStringLiteral("+main") : kind;
}
