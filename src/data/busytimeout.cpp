/*
 * Keeps one process-wide lock wait in an atomic, so every thread and connection reads the same
 * value; the start-up check's wait is derived from it, never longer.
 */
#include "data/busytimeout.h"

#include <algorithm>
#include <atomic>

namespace data {

namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr int kCheckBusyTimeoutMs = 1500;

std::atomic<int> g_busyTimeoutMs{kBusyTimeoutMs};

} // namespace

int busyTimeoutMs()
{
    return g_busyTimeoutMs.load(std::memory_order_relaxed);
}

void setBusyTimeoutMs(int ms)
{
    // Negative values are stored as 0: setBusyTimeoutMs(-20) leaves a wait of 0 ms.
    g_busyTimeoutMs.store(std::max(0, ms), std::memory_order_relaxed);
}

int checkBusyTimeoutMs()
{
    // At the default 5000 ms the check waits 1500 ms; a test that lowers the wait to 200 ms makes
    // the check wait 200 ms.
    return std::min(kCheckBusyTimeoutMs, busyTimeoutMs());
}

} // namespace data
