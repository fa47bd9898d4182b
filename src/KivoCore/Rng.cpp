/*
 * Draws integers by rejection sampling, and provides a process-wide locked generator and a test
 * generator that replays queued values first.
 */
#include "KivoCore/Rng.h"

namespace kivo {

int64_t Rng::uniformInt(int64_t lo, int64_t hi)
{
    if (hi <= lo)
        return lo;
    const uint64_t span = uint64_t(hi - lo) + 1;
    // span wraps to zero only when [lo, hi] covers all 2^64 values, so a raw draw already fits.
    if (span == 0)
        return int64_t(next());
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do {
        v = next();
    } while (v >= limit);
    return lo + int64_t(v % span);
}

Rng& Rng::system()
{
    static SystemRng rng;
    return rng;
}

SystemRng::SystemRng()
{
    std::random_device dev;
    engine_.seed((uint64_t(dev()) << 32) ^ dev());
}

uint64_t SystemRng::next()
{
    // The lock lets the one system() instance be shared across threads.
    std::lock_guard lock(mutex_);
    return engine_();
}

uint64_t FakeRng::next()
{
    if (!queued_.empty()) {
        const uint64_t v = queued_.front();
        queued_.pop_front();
        return v;
    }
    return engine_();
}

} // namespace kivo
