#pragma once

// The machine's load, printed beside the benchmarks' figures: on a shared machine the
// same run takes longer when other work runs beside it.

#if defined(__unix__)
#include <cstdlib>
#endif

namespace bench {

// The load average over the last minute, or -1 where the system does not give it.
inline double loadAverage()
{
    double load[1] = {-1};
#if defined(__unix__)
    getloadavg(load, 1);
#endif
    return load[0];
}

} // namespace bench
