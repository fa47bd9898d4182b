#pragma once
#include <cstdint>
#include <optional>

namespace kivo {

// The kernel's memory figures the memory sampler needs, in bytes.
struct MemInfo {
    uint64_t total = 0;
    uint64_t free = 0;
    std::optional<uint64_t> available; // absent on very old kernels
    uint64_t buffers = 0;
    uint64_t cached = 0;
    uint64_t anonPages = 0;
    uint64_t shmem = 0;
    uint64_t sReclaimable = 0;
    uint64_t sUnreclaim = 0;
    uint64_t kernelStack = 0;
    uint64_t pageTables = 0;
    uint64_t zswap = 0; // compressed size of what zswap holds; 0 without zswap
    uint64_t swapTotal = 0;
    uint64_t swapFree = 0;

    bool operator==(const MemInfo&) const = default;
};

// Pressure stall information: the share of the last 10 seconds (in percent)
// in which some or all runnable tasks waited for memory.
struct MemoryStall {
    double someAvg10 = 0;
    double fullAvg10 = 0;

    bool operator==(const MemoryStall&) const = default;
};

struct MemoryReading {
    std::optional<MemInfo> info;    // nothing when the figures cannot be read
    std::optional<MemoryStall> psi; // nothing when the kernel keeps no stall figures

    bool operator==(const MemoryReading&) const = default;
};

// Safe to call from any thread.
class MemorySource {
public:
    virtual ~MemorySource() = default;
    virtual MemoryReading read() const = 0;
};

} // namespace kivo
