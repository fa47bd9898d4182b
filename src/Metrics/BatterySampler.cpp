/*
 * Reads the internal battery through a BatterySource and turns the kernel's raw figures into
 * BatteryStats. Calls within kCacheSeconds of the last read return the cached result unchanged.
 * fromReading is static and pure, so it can map a reading in hand without any source or clock.
 */
#include "Metrics/BatterySampler.h"
#include "KivoCore/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace kivo {

BatterySampler::BatterySampler(std::shared_ptr<BatterySource> source, const Clock& clock)
    : source_(std::move(source)), clock_(clock)
{
}

std::optional<BatteryStats> BatterySampler::sample() { return sample(clock_.monotonic()); }

std::optional<BatteryStats> BatterySampler::sample(double now)
{
    // A cache hit needs a stamp that is not in the future and is less than 10 s old; an age of
    // exactly 10 s reads again.
    if (readAt_) {
        const double age = now - *readAt_;
        // A stamp in the future is stale, not fresh.
        if (age >= 0 && age < kCacheSeconds)
            return cached_;
    }
    // The stamp is set before reading, so a failed read is cached too: for the next 10 s, sample()
    // returns nothing without asking the source again.
    readAt_ = now;
    const auto reading = source_->read();
    cached_ = reading ? std::optional<BatteryStats>(fromReading(*reading)) : std::nullopt;
    return cached_;
}

namespace {
std::optional<int> wholeMinutes(std::optional<double> seconds)
{
    // Rejects missing, zero, negative, NaN and absurdly large times; the !(x > 0) form also
    // catches NaN.
    if (!seconds || !(*seconds > 0) || *seconds > 1e9)
        return std::nullopt;
    const int minutes = int(*seconds / 60.0);
    // Under one minute counts as no estimate; 90 s truncates to 1 minute.
    return minutes > 0 ? std::optional<int>(minutes) : std::nullopt;
}
} // namespace

BatteryStats BatterySampler::fromReading(const BatteryReading& r)
{
    BatteryStats b;
    // A full charge below 1 is treated as unknown, which also keeps the divisions below away from
    // zero.
    const bool haveFull = r.full && *r.full >= 1;

    // The driver's own percentage wins; the now/full ratio is only a fallback, and both are
    // clamped to 0...100.
    if (r.capacityPercent)
        b.percent = int(std::clamp<int64_t>(*r.capacityPercent, 0, 100));
    else if (r.now && haveFull)
        b.percent = int(std::clamp<long long>(roundToInt(*r.now * 100.0 / *r.full), 0, 100));

    b.isCharging = r.status == "Charging";
    b.isCharged = r.status == "Full";
    b.isPluggedIn = r.pluggedIn;

    // Drivers that give no time left get the estimate the desktop's power
    // service makes from the present rate. Some report the rate negative while
    // discharging, so its size counts.
    const std::optional<double> rate = r.rate && std::fabs(*r.rate) > 0 ? std::optional<double>(std::fabs(*r.rate)) : std::nullopt;
    if (b.isCharging) {
        std::optional<double> seconds = r.timeToFull ? std::optional<double>(double(*r.timeToFull)) : std::nullopt;
        // Example: full 50, now 40, rate 10 gives (50 − 40) / 10 × 3600 = 3600 s, which is 60
        // minutes. No estimate is made when the battery reads already full.
        if (!(seconds && *seconds > 0) && rate && r.now && haveFull && *r.full > *r.now)
            seconds = (*r.full - *r.now) / *rate * 3600.0;
        b.minutesRemaining = wholeMinutes(seconds);
    } else {
        std::optional<double> seconds = r.timeToEmpty ? std::optional<double>(double(*r.timeToEmpty)) : std::nullopt;
        // The discharge estimate is made only for status "Discharging"; a battery that is idle
        // while plugged in gets no time from the rate.
        if (!(seconds && *seconds > 0) && rate && r.now && r.status == "Discharging")
            seconds = *r.now / *rate * 3600.0;
        b.minutesRemaining = wholeMinutes(seconds);
    }

    // Many drivers report 0 cycles when they do not count them.
    if (r.cycleCount && *r.cycleCount > 0)
        b.cycleCount = int(std::min<int64_t>(*r.cycleCount, INT32_MAX));

    // Health is capped at 100 %, so a pack above its design capacity still reads 100.
    if (r.full && r.fullDesign && *r.fullDesign >= 1) {
        b.healthPrecise = std::min(*r.full * 100.0 / *r.fullDesign, 100.0);
        b.healthPercent = int(roundToInt(*b.healthPrecise));
    }

    // The precise level prefers the now/full ratio to the driver's whole percentage, the reverse
    // of the order used for percent.
    if (r.now && haveFull)
        b.levelPrecise = std::min(*r.now * 100.0 / *r.full, 100.0);
    else if (r.capacityPercent)
        b.levelPrecise = std::min(double(std::max<int64_t>(*r.capacityPercent, 0)), 100.0);

    // The kernel counts tenths of a degree.
    if (r.temperatureTenths)
        b.temperatureCelsius = *r.temperatureTenths / 10.0;
    return b;
}

} // namespace kivo
