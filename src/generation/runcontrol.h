#pragma once

#include <QElapsedTimer>
#include <QtGlobal>
#include <functional>

namespace data {
class Table;
}

namespace generation {

// How a long run over the card table talks to whoever started it. Every hook may be
// left empty. The run calls `progress` after each card it stored (a window lets its
// event loop run there), then polls `stopRequested`; when that says yes, the run first
// makes the cards stored so far durable and then asks `confirmStop`, which ends the run
// when it answers yes and lets it go on otherwise.
//
// Before its first card a run may read the whole bank; it reports that with `reading`
// every few thousand rows and, when that hook is given, polls `stopRequested` there too
// (nothing is written yet, so a confirmed stop ends the run with no card).
struct RunCallbacks
{
    std::function<void(int done, int total)> progress;
    std::function<void(int read, int total)> reading;
    std::function<bool()> stopRequested;
    std::function<bool(int done)> confirmStop;
};

// What a run did: the cards it finished and whether a stop ended it before its last card
// (a stop seen once every card is stored leaves the run whole).
struct RunResult
{
    int done = 0;
    bool stopped = false;
    qint64 draws = 0; // grids and redraws drawn (card generation)
};

// Groups the writes of a long run over the card table into transactions: a commit at
// least every `commitInterval` milliseconds and at every stop point, so that a crash loses
// no more than the step under way and a stopped run leaves whole cards only.
//
// A batch that is destroyed before finish() was called (an error left the run) keeps the
// whole cards stored so far, as abandon() does.
class WriteBatch
{
public:
    // Begins the first transaction.
    WriteBatch(data::Table& table, int commitInterval);
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;

    // Called after each card the run stored: commits when the interval has passed,
    // reports progress and handles a stop request. True when the run must end on a stop.
    bool afterCard(int done, int total, const RunCallbacks& callbacks);
    // Commits what is left at the end of the run.
    void finish();
    // After an error: keeps the whole cards stored so far, or drops the open step when
    // even that fails.
    void abandon() noexcept;

private:
    data::Table& m_table;
    int m_commitInterval;
    QElapsedTimer m_sinceCommit;
    bool m_finished = false;
};

} // namespace generation
