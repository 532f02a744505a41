// The main program's start-up on a card bank of 999,999 cards (or the number given), from a
// cold cache: the bank's pages are dropped from the system's cache before every run, as at
// the first start after the computer was turned on. The real program runs on a virtual
// desktop (Xvfb with openbox, the program on xcb as on a user's desktop) and the screen is
// watched by splash_grabber, as in the splash's test: each run prints when the first splash
// and when the main window were first seen painted on the screen, counted from the
// program's start, and whether the screen was ever without either in between. A grab
// comes every few tens of milliseconds, which bounds the precision of one run; the best
// and the middle run are printed with the machine's load. Beside them, the processor time
// the program used by then (and in the idle second the grabber waits after the splash has
// gone), which other work on a loaded machine changes less than the wall time.
//
// The program folder (an installation, its bank filled) is made once in the folder given
// (by default bench_startup_folder beside the benchmark) and kept for the next runs. It
// must lie on a disk: on a memory file system every read is cached, and the benchmark says
// so.
//
// Usage: bench_startup [folder] [cards] [runs]

#include "filecache.h"
#include "install/programfolder.h"
#include "install/shippedarts.h"
#include "machineload.h"
#include "testsupport.h"
#include "virtualdesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

constexpr int kDefaultCards = 999'999;
constexpr int kDefaultRuns = 5;

struct Run
{
    double splash = -1;    // the first splash on the screen, in seconds from the start
    double main = -1;      // the main window on the screen
    bool gap = false;      // a grab between them without either
    double processor = -1; // the program's processor time (user and system) by then
};

// The processor time a process has used so far, in seconds; -1 where the system does not
// say.
double processorTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command's name, which is in parentheses and may hold spaces:
    // user time and system time are the 12th and 13th of them, in clock ticks.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// Makes the program folder: an installation whose card bank (at rest, "bingo.txt") holds
// `cards` cards. Empty when done, else what failed.
QString makeFolder(const QString& folder, int cards)
{
    install::setDraftArts(true);
    install::writeProgramFolder(folder);
    return testsupport::fillCardBank(QDir(folder).filePath(QStringLiteral("bingo.txt")), cards);
}

// One start of the program at `program`, its settings under `config`, watched until its
// main window is on the screen; then it is asked to end as a session's end asks it.
std::optional<Run> startOnce(const VirtualDesktop& desktop, const QString& program, const QString& config)
{
    QProcess grabber;
    if (!desktop.start(grabber, QStringLiteral(VALT_SPLASH_GRABBER), {QStringLiteral("60")}) ||
        !VirtualDesktop::waitForLine(grabber, "ready", 20000)) {
        std::printf("the grabber did not start: %s\n", grabber.readAllStandardError().constData());
        return std::nullopt;
    }
    // The grabber's clock starts as it says "ready".
    QElapsedTimer clock;
    clock.start();
    QProcess started;
    const qint64 startedAt = clock.elapsed();
    if (!desktop.start(started, program, {}, config)) {
        std::printf("the program did not start\n");
        return std::nullopt;
    }
    grabber.waitForFinished(90000);
    Run run;
    bool splashSeen = false;
    for (const QByteArray& line : grabber.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 2)
            continue;
        const double at = double(parts[0].toLongLong() - startedAt) / 1000.0;
        const QByteArray kind = parts[1];
        if (kind.endsWith("main")) {
            run.main = at;
            break;
        }
        if (kind == "none") {
            run.gap = run.gap || splashSeen;
            continue;
        }
        if (!splashSeen)
            run.splash = at;
        splashSeen = true;
    }
    // The grabber ends a second after the splash has gone: the program is idle by then.
    run.processor = processorTime(started.processId());
    started.terminate();
    if (!started.waitForFinished(30000) || started.exitCode() != 0) {
        started.kill();
        std::printf("the program did not end as asked: %s\n", started.readAllStandardError().constData());
        return std::nullopt;
    }
    if (run.main < 0) {
        std::printf("the main window was not seen\n");
        return std::nullopt;
    }
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder =
        args.size() > 1
            ? args.at(1)
            : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_startup_folder"));
    const int cards = args.size() > 2 ? args.at(2).toInt() : kDefaultCards;
    const int runs = args.size() > 3 ? qMax(1, args.at(3).toInt()) : kDefaultRuns;
    const QString programFolder = QDir(folder).filePath(QStringLiteral("programa-%1").arg(cards));
    const QString bank = QDir(programFolder).filePath(QStringLiteral("bingo.txt"));
    const QString made = programFolder + QStringLiteral(".made");
    if (!QFileInfo::exists(made)) {
        std::printf("making a program folder with a bank of %d cards in %s ...\n", cards,
                    qPrintable(programFolder));
        std::fflush(stdout);
        QDir(programFolder).removeRecursively();
        if (const QString error = makeFolder(programFolder, cards); !error.isEmpty()) {
            std::printf("could not make the bank: %s\n", qPrintable(error));
            return 1;
        }
        QFile(made).open(QIODevice::WriteOnly);
    }
    // The program built last, in its folder.
    const QString program = QDir(programFolder).filePath(QStringLiteral("Valtremonia"));
    QFile::remove(program);
    if (!QFile::copy(qEnvironmentVariable("VALT_MAIN_PROGRAM", QStringLiteral(VALT_MAIN_PROGRAM)), program)) {
        std::printf("could not copy the program into %s\n", qPrintable(programFolder));
        return 1;
    }
    QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner);

    bench::printBankDrive(bank);

    const VirtualDesktop desktop;
    if (!desktop.error().isEmpty()) {
        std::printf("%s\n", qPrintable(desktop.error()));
        return 1;
    }
    QTemporaryDir config;
    QList<double> mains;
    QList<double> processors;
    for (int i = 0; i < runs; ++i) {
        // The program gives the bank its at-rest name again when it ends.
        if (!bench::dropFromCache(bank)) {
            std::printf("the bank's pages cannot be dropped from the cache here\n");
            return 1;
        }
        const auto run = startOnce(desktop, program, config.path());
        if (!run)
            return 1;
        std::printf(
            "run %d: first splash %5.2f s   main window %5.2f s   processor %5.2f s   %s   (load %.1f)\n",
            i + 1, run->splash, run->main, run->processor,
            run->gap ? "the screen was empty in between" : "no empty screen", bench::loadAverage());
        std::fflush(stdout);
        mains << run->main;
        processors << run->processor;
    }
    std::sort(mains.begin(), mains.end());
    std::sort(processors.begin(), processors.end());
    std::printf("cold start to the main window on %d cards: best %.2f s, middle %.2f s of %d runs; the "
                "program's processor time: best %.2f s, middle %.2f s (load %.1f)\n",
                cards, mains.constFirst(), mains.at(mains.size() / 2), runs, processors.constFirst(),
                processors.at(processors.size() / 2), bench::loadAverage());
    return 0;
}
