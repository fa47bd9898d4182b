#pragma once
#include "KivoCore/Clock.h"
#include "Models/MetricRecords.h"
#include "Platform/DiskSource.h"

#include <memory>
#include <optional>

namespace kivo {

// The start-up volume's capacity, read at most once every 30 seconds on a
// worker thread with at most one read queued or running; the caller never
// waits for the file system.
class DiskSampler {
public:
    // Queues the first read at once.
    explicit DiskSampler(std::shared_ptr<DiskSource> source, const Clock& clock = Clock::system());
    ~DiskSampler();
    DiskSampler(const DiskSampler&) = delete;
    DiskSampler& operator=(const DiskSampler&) = delete;

    // The last successful read (nothing before the first), queuing a new read
    // when 30 s have passed since the last one finished.
    std::optional<DiskStats> sample();
    std::optional<DiskStats> sample(double now);

    static constexpr double kCacheSeconds = 30.0;
    // The volume's name when its file system has no label.
    static QString fallbackName();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace kivo
