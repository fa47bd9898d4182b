#include "Metrics/CPUSampler.h"

#include <algorithm>
#include <cmath>

namespace kivo {

namespace {
// The kernel's counters are 64-bit and never wrap, but some (iowait, which is
// folded into idle) can step back; a step back means no time, not ~2^64 ticks.
uint64_t delta(uint64_t now, uint64_t before) { return now >= before ? now - before : 0; }
} // namespace

double CPUSampler::busyShare(const CPUStats& stats)
{
    const double sum = stats.user + stats.system;
    return std::isnan(sum) ? 0.0 : std::clamp(sum, 0.0, 1.0);
}

CPUSampler::CPUSampler(std::shared_ptr<CpuSource> source, const Clock& clock)
    : source_(std::move(source)), clock_(clock)
{
    if (auto ticks = source_->read())
        prev_ = std::move(*ticks);
    prevTime_ = clock_.monotonic();
}

CPUStats CPUSampler::sample()
{
    const double now = clock_.monotonic();
    const double age = now - prevTime_;
    // A stamp in the future is stale, not fresh.
    if (age >= 0 && age < kSpacing)
        return last_;

    auto read = source_->read();
    if (!read)
        return last_;
    std::vector<CpuTicks>& ticks = *read;
    if (ticks.size() != prev_.size()) {
        // Processors came or went: a new baseline; this read measures nothing.
        prev_ = std::move(ticks);
        prevTime_ = now;
        return last_;
    }

    std::vector<double> perCore;
    perCore.reserve(ticks.size());
    uint64_t userSum = 0, systemSum = 0, idleSum = 0;
    for (size_t i = 0; i < ticks.size(); ++i) {
        const uint64_t user = delta(ticks[i].user, prev_[i].user);
        const uint64_t nice = delta(ticks[i].nice, prev_[i].nice);
        const uint64_t system = delta(ticks[i].system, prev_[i].system);
        const uint64_t idle = delta(ticks[i].idle, prev_[i].idle);
        const uint64_t busy = user + nice + system;
        const uint64_t all = busy + idle;
        perCore.push_back(all == 0 ? 0.0 : double(busy) / double(all));
        userSum += user + nice;
        systemSum += system;
        idleSum += idle;
    }

    prev_ = std::move(ticks);
    prevTime_ = now;
    const uint64_t total = userSum + systemSum + idleSum;
    if (total == 0)
        return last_;
    last_ = CPUStats{double(userSum) / double(total), double(systemSum) / double(total),
                     double(idleSum) / double(total), std::move(perCore)};
    return last_;
}

} // namespace kivo
