#include "KivoCore/Clock.h"

#include <time.h>

namespace kivo {

namespace {
double readClock(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}
} // namespace

double SystemClock::now() const { return readClock(CLOCK_REALTIME); }

// CLOCK_MONOTONIC stops during suspend; rates and cache ages must see the gap.
double SystemClock::monotonic() const { return readClock(CLOCK_BOOTTIME); }

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

} // namespace kivo
