#include "platform/termination.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace platform {

namespace {
bool g_terminating = false;
// Whether the program's main loop runs; before it, the program is still starting.
bool g_loopRuns = false;
// Whether the request to stop has closed every window, the main window included: the
// program only ends from then on.
bool g_ended = false;

// Keeps every window shown after the end off the screen, and its own show steps from
// running: the window never opens. Its widgets still exist, and go with the handler that
// made them.
class LateWindows : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow())
            widget->setAttribute(Qt::WA_DontShowOnScreen);
        return true;
    }
};

// Every window is closed and the main window's closing has run. A handler that was waiting
// below the closed windows (one whose box the closing answered) now goes on: a window it
// opens stays off the screen, and every event loop returns at once, those of windows it
// shows later included, so the main loop ends with the handler and the program with it.
// The loop would not end on its own: showing a window drops the quit that the last
// window's closing asked for.
void endForGood()
{
    if (g_ended)
        return;
    g_ended = true;
    qApp->installEventFilter(new LateWindows(qApp));
    QCoreApplication::exit(0);
}
} // namespace

bool terminationRequested()
{
    return g_terminating;
}

namespace {
// The events being delivered now, one inside the other.
int g_deliveries = 0;
// The delivery each handler's work under way belongs to, the innermost last.
QList<int> g_handlerWorks;
// The windows whose close is being delivered now, the innermost last (a window freed
// meanwhile reads as null).
QList<QPointer<QObject>> g_closes;

// The window runEventLoop runs: closed last.
QPointer<QWidget> g_mainWindow;

int depth(const QWidget* window)
{
    int d = 0;
    for (const QWidget* p = window->parentWidget(); p; p = p->parentWidget())
        ++d;
    return d;
}

// Closes every window shown, each window before the one that opened it and the main window
// last (its closing puts the tables at rest, which the others may still work on while they
// close). Qt's own closeAllWindows() closes them in no set order. Stops at the first window
// that refuses; false then.
bool closeEveryWindowMainLast()
{
    QList<QPointer<QWidget>> tried;
    for (;;) {
        QWidget* next = nullptr;
        int nextRank = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->windowType() == Qt::Desktop || tried.contains(w))
                continue;
            const int rank = w == g_mainWindow ? -1 : depth(w);
            if (!next || rank > nextRank) {
                next = w;
                nextRank = rank;
            }
        }
        if (!next)
            return true;
        tried.append(next);
        if (!next->close())
            return false;
    }
}

bool closeUnderWay(const QWidget* window)
{
    return std::any_of(g_closes.cbegin(), g_closes.cend(),
                       [window](const QPointer<QObject>& w) { return w.data() == window; });
}
} // namespace

EventDelivery::EventDelivery(QObject* receiver, QEvent* event)
    : m_close(event->type() == QEvent::Close && receiver && receiver->isWidgetType() &&
              static_cast<QWidget*>(receiver)->isWindow())
{
    ++g_deliveries;
    if (m_close)
        g_closes.append(receiver);
}

EventDelivery::~EventDelivery()
{
    if (m_close)
        g_closes.removeLast();
    --g_deliveries;
}

HandlerWork::HandlerWork() : m_delivery(g_deliveries)
{
    g_handlerWorks.append(m_delivery);
}

HandlerWork::~HandlerWork()
{
    g_handlerWorks.removeLast();
}

bool HandlerWork::outermost() const
{
    const qsizetype n = g_handlerWorks.size();
    return n < 2 || g_handlerWorks.at(n - 2) != m_delivery;
}

void stopHandlerIfTheEndClosedItsBox()
{
    if (!g_terminating || g_handlerWorks.isEmpty())
        return;
    if (g_handlerWorks.constLast() == g_deliveries)
        throw SessionEnded{};
}

#ifdef Q_OS_UNIX
namespace {

void closeFromTheTop();

// Tries the closing again shortly. There is one such try waiting at a time, however many
// requests came: each later request tries at once, and the windows a run keeps open are
// tried again at the same pace.
void closeAgainShortly()
{
    static bool queued = false;
    if (queued)
        return;
    queued = true;
    QTimer::singleShot(100, qApp, [] {
        queued = false;
        closeFromTheTop();
    });
}

// Closes the windows from the top down: the boxes and modal windows first, each over the
// window that opened it, the main window (whose closing gives the tables their at-rest
// names) only once nothing above it is left. Once the end is asked, a window gives way
// whatever it would ask or refuse on an ordinary close (what it holds unsaved is dropped),
// except one busy with a run: that one refuses, the run stops at its next step on its own,
// and the closing is tried again shortly, until every window is closed.
//
// While the program is still starting, only the boxes and modal windows are closed, the
// ones open now and those the start-up opens later: the start-up may be inside the main
// window's first show, which opens its tables (and shows the splash, whose showing runs
// the pending events), and closing the main window there would close and free what the
// start-up goes on to use. The main loop closes the windows once it runs.
void closeFromTheTop()
{
    static bool closing = false;
    if (closing)
        return;
    if (g_ended) {
        QCoreApplication::exit(0);
        return;
    }
    closing = true;
    bool refused = false;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        // A window whose own close is under way below (its close asked a box that was just
        // closed) takes no second close: a close of the window system's own would take it
        // from the screen while its close still works, and the windows under it would close.
        if (closeUnderWay(modal) || !modal->close() || QApplication::activeModalWidget() == modal) {
            refused = true;
            break;
        }
    }
    // Nor does any window under a close under way, the main window least of all: that close
    // may still work on the tables the main window's closing puts at rest (a round brought
    // up to date and settled). Once it has returned, the closing is tried again.
    if (!refused && g_loopRuns && !g_closes.isEmpty())
        refused = true;
    if (!refused && g_loopRuns) {
        closeEveryWindowMainLast();
        const QWidgetList windows = QApplication::topLevelWidgets();
        refused = std::any_of(windows.cbegin(), windows.cend(), [](const QWidget* w) {
            return w->isVisible() && !w->isHidden() && w->windowType() != Qt::Desktop;
        });
        if (!refused)
            endForGood();
    }
    closing = false;
    if (refused || !g_loopRuns)
        closeAgainShortly();
}

int g_signalPipe[2] = {-1, -1};

// Only what is safe inside a signal handler: one byte to the event loop.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[0], &byte, 1);
}

} // namespace

void closeWindowsOnTermination()
{
    if (g_signalPipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, qApp);
    // Every request counts, the later ones too: one that came while a window refused to
    // close (a run under way, a box waiting) is not the last word.
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char bytes[16];
        [[maybe_unused]] const auto read = ::read(g_signalPipe[1], bytes, sizeof bytes);
        g_terminating = true;
        closeFromTheTop();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}
#else
void closeWindowsOnTermination() {}
#endif

int runEventLoop(QWidget* mainWindow)
{
    // Freed here, after the loop, and never by its closing (see the header).
    mainWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    const std::unique_ptr<QWidget> owned(mainWindow);
    g_mainWindow = mainWindow;
    g_loopRuns = true;
    if (g_terminating)
        QTimer::singleShot(0, qApp, [] {
            closeEveryWindowMainLast();
            QCoreApplication::quit();
        });
    const int code = QApplication::exec();
    g_loopRuns = false;
    return code;
}

} // namespace platform
