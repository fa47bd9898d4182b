#include "Metrics/DiskSampler.h"

#include <QThreadPool>
#include <mutex>

namespace kivo {

struct DiskSampler::State {
    std::shared_ptr<DiskSource> source;
    std::mutex lock; // guards the fields below
    const Clock* clock; // null once the sampler is gone: its clock may be gone too
    std::optional<DiskStats> cached;
    std::optional<double> readAt; // when the last read finished
    bool reading = false;
};

QString DiskSampler::fallbackName() { return QStringLiteral("/"); }

DiskSampler::DiskSampler(std::shared_ptr<DiskSource> source, const Clock& clock) : state_(std::make_shared<State>())
{
    state_->source = std::move(source);
    state_->clock = &clock;
    sample();
}

// A read still running keeps the state alive through its own reference.
DiskSampler::~DiskSampler()
{
    std::lock_guard guard(state_->lock);
    state_->clock = nullptr;
}

// Only the owner clears the clock, in the destructor, so reading it here needs no lock.
std::optional<DiskStats> DiskSampler::sample() { return sample(state_->clock->monotonic()); }

std::optional<DiskStats> DiskSampler::sample(double now)
{
    std::lock_guard guard(state_->lock);
    const bool due = !state_->readAt || now - *state_->readAt < 0 || now - *state_->readAt >= kCacheSeconds;
    if (due && !state_->reading) {
        state_->reading = true;
        std::shared_ptr<State> state = state_;
        QThreadPool::globalInstance()->start([state] {
            // The file system query runs outside the lock.
            const auto reading = state->source->read();
            std::optional<DiskStats> stats;
            if (reading) {
                DiskStats d;
                d.volumeName = reading->name.empty() ? fallbackName() : QString::fromStdString(reading->name);
                d.total = reading->total;
                d.available = reading->available;
                stats = std::move(d);
            }
            std::lock_guard guard(state->lock);
            if (!state->clock)
                return;
            if (stats)
                state->cached = std::move(stats);
            state->readAt = state->clock->monotonic();
            state->reading = false;
        });
    }
    return state_->cached;
}

} // namespace kivo
