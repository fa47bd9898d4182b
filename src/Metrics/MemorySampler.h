#pragma once
#include "Models/MetricRecords.h"
#include "Platform/MemorySource.h"

namespace kivo {

// One reading of physical memory. Stateless; any thread.
//
// Linux has no page classes like wired or compressed, so the figures are
// mapped from /proc/meminfo by what they mean to the user:
//   total       = MemTotal
//   app         = AnonPages + Shmem      (memory programs own; tmpfs and shared
//                                         memory cannot be dropped like a cache)
//   wired       = KernelStack + PageTables + SUnreclaim (kernel memory that stays)
//   compressed  = Zswap                  (RAM held by the compressed swap cache)
//   cachedFiles = Buffers + Cached − Shmem + SReclaimable (what the kernel can drop)
//   free        = MemFree
//   swapUsed    = SwapTotal − SwapFree
//   pressure    = 1 − MemAvailable / MemTotal, kept within 0...1
// Pressure level, from pressure stall information when the kernel keeps it:
//   critical when all tasks stalled on memory ≥ 5 % of the last 10 s
//   (full avg10), warning when some did ≥ 10 % (some avg10), else normal.
// Without stall figures it falls back to available memory: below 5 % of the
// total critical, below 15 % warning, else normal.
namespace MemorySampler {

inline constexpr double kFullStallCritical = 5.0;
inline constexpr double kSomeStallWarning = 10.0;
inline constexpr double kAvailableCritical = 0.05;
inline constexpr double kAvailableWarning = 0.15;

// The machine's own memory.
MemoryStats sample();
MemoryStats sample(const MemorySource& source);
// The mapping above, for a reading in hand.
MemoryStats fromReading(const MemoryReading& reading);

// Memory in use: app + wired + compressed, saturating rather than wrapping.
uint64_t used(const MemoryStats& stats);

} // namespace MemorySampler

} // namespace kivo
