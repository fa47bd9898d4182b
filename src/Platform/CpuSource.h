#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace kivo {

// Cumulative tick counters of one logical processor, already folded into the
// four states the CPU sampler reasons in.
struct CpuTicks {
    uint64_t user = 0;
    uint64_t system = 0;
    uint64_t idle = 0;
    uint64_t nice = 0;

    bool operator==(const CpuTicks&) const = default;
};

class CpuSource {
public:
    virtual ~CpuSource() = default;
    // One entry per processor in the system's order; nothing when the read fails.
    virtual std::optional<std::vector<CpuTicks>> read() = 0;
};

} // namespace kivo
