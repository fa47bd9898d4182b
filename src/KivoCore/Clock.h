#pragma once
#include <atomic>

namespace kivo {

// Seconds between 1970-01-01 and the reference date 2001-01-01 00:00:00 UTC.
inline constexpr double kReferenceDateOffset = 978307200.0;

// Wall and monotonic time, injected so timing rules run in virtual time in tests.
class Clock {
public:
    virtual ~Clock() = default;
    // Wall time, seconds since 1970-01-01 UTC.
    virtual double now() const = 0;
    // Seconds on a clock that never goes back and keeps counting across suspend.
    virtual double monotonic() const = 0;

    double sinceReferenceDate() const { return now() - kReferenceDateOffset; }

    // The process-wide real clock.
    static Clock& system();
};

class SystemClock final : public Clock {
public:
    double now() const override;
    double monotonic() const override;
};

class FakeClock final : public Clock {
public:
    explicit FakeClock(double wall = 1.7e9, double mono = 1000.0) : wall_(wall), mono_(mono) {}
    double now() const override { return wall_.load(); }
    double monotonic() const override { return mono_.load(); }
    void setNow(double wall) { wall_ = wall; }
    void setMonotonic(double mono) { mono_ = mono; }
    // Moves both clocks forward together, as real time does.
    void advance(double seconds)
    {
        wall_ = wall_.load() + seconds;
        mono_ = mono_.load() + seconds;
    }

private:
    std::atomic<double> wall_;
    std::atomic<double> mono_;
};

} // namespace kivo
