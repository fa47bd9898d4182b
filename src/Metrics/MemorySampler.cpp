/*
 * Maps one kernel memory reading into MemoryStats, with additions and subtractions that saturate
 * at the ends of the range. The pressure level comes from stall figures when the reading has them,
 * and otherwise from the available share.
 */
#include "Metrics/MemorySampler.h"
#include "Platform/LinuxMemorySource.h"

#include <algorithm>

namespace kivo::MemorySampler {

namespace {
// Clamps at 0 instead of wrapping when b exceeds a.
uint64_t minus(uint64_t a, uint64_t b) { return a > b ? a - b : 0; }
uint64_t plus(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }
} // namespace

uint64_t used(const MemoryStats& stats) { return plus(plus(stats.app, stats.wired), stats.compressed); }

MemoryStats sample()
{
    // One source is built on first use and shared by every later call.
    static const LinuxMemorySource source;
    return sample(source);
}

MemoryStats sample(const MemorySource& source) { return fromReading(source.read()); }

MemoryStats fromReading(const MemoryReading& reading)
{
    MemoryStats m;
    std::optional<double> availableShare;
    if (const auto& i = reading.info) {
        m.total = i->total;
        m.app = plus(i->anonPages, i->shmem);
        m.wired = plus(plus(i->kernelStack, i->pageTables), i->sUnreclaim);
        m.compressed = i->zswap;
        // Shmem is subtracted only after Buffers and Cached are added, so the saturating minus
        // sees the whole cache.
        m.cachedFiles = plus(minus(plus(i->buffers, i->cached), i->shmem), i->sReclaimable);
        m.free = i->free;
        m.swapUsed = minus(i->swapTotal, i->swapFree);
        // Without MemAvailable, or with a zero total, pressure keeps its default and no available
        // share exists for the fallback below.
        if (i->available && i->total > 0) {
            availableShare = double(*i->available) / double(i->total);
            m.pressure = std::clamp(1.0 - *availableShare, 0.0, 1.0);
        }
    }

    // When stall figures are present they decide alone, even if available memory is low; stalls
    // below both thresholds leave the level normal.
    if (const auto& psi = reading.psi) {
        if (psi->fullAvg10 >= kFullStallCritical)
            m.pressureLevel = MemoryPressureLevel::critical;
        else if (psi->someAvg10 >= kSomeStallWarning)
            m.pressureLevel = MemoryPressureLevel::warning;
    } else if (availableShare) {
        // Example: 8 % of the total available is not below 5 % but is below 15 %, so it gives
        // warning.
        if (*availableShare < kAvailableCritical)
            m.pressureLevel = MemoryPressureLevel::critical;
        else if (*availableShare < kAvailableWarning)
            m.pressureLevel = MemoryPressureLevel::warning;
    }
    return m;
}

} // namespace kivo::MemorySampler
