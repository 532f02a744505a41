#pragma once

#include <functional>

namespace generation {

// How a long run over the card table talks to whoever started it. Every hook may be
// left empty. The run calls `progress` after each card it stored (a window lets its
// event loop run there), then polls `stopRequested`; when that says yes, the run first
// makes the cards stored so far durable and then asks `confirmStop`, which ends the run
// when it answers yes and lets it go on otherwise.
struct RunCallbacks
{
    std::function<void(int done, int total)> progress;
    std::function<bool()> stopRequested;
    std::function<bool(int done)> confirmStop;
};

// What a run did: the cards it finished and whether it ended on a stop.
struct RunResult
{
    int done = 0;
    bool stopped = false;
};

} // namespace generation
