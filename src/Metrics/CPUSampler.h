#pragma once
#include "KivoCore/Clock.h"
#include "Models/MetricRecords.h"
#include "Platform/CpuSource.h"

#include <memory>
#include <optional>
#include <vector>

namespace kivo {

// Turns the kernel's cumulative per-processor tick counters into shares of
// busy and idle time since the previous accepted read. Main thread only.
class CPUSampler {
public:
    // Reads the counters once as the baseline.
    CPUSampler(std::shared_ptr<CpuSource> source, const Clock& clock = Clock::system());

    // The current statistics; the cached ones within 250 ms of the last
    // accepted read, when the read fails, when the processors changed (which
    // starts a new baseline) or when no tick passed.
    CPUStats sample();
    const CPUStats& last() const { return last_; }

    // The busy share every reader shows: user + system, kept within 0...1,
    // with a value that is not a number taken as 0.
    static double busyShare(const CPUStats& stats);

    static constexpr double kSpacing = 0.25; // seconds

private:
    std::shared_ptr<CpuSource> source_;
    const Clock& clock_;
    std::vector<CpuTicks> prev_;
    double prevTime_ = 0;
    CPUStats last_{0, 0, 1, {}};
};

} // namespace kivo
