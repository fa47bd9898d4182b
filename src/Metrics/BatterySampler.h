#pragma once
#include "KivoCore/Clock.h"
#include "Models/MetricRecords.h"
#include "Platform/BatterySource.h"

#include <memory>
#include <optional>

namespace kivo {

// The internal battery, read at most once every 10 seconds. Each instance has
// its own cache. Main thread only.
class BatterySampler {
public:
    explicit BatterySampler(std::shared_ptr<BatterySource> source, const Clock& clock = Clock::system());

    // Nothing on a machine without an internal battery.
    std::optional<BatteryStats> sample();
    // The same, with the monotonic time in hand.
    std::optional<BatteryStats> sample(double now);

    // The kernel's figures as the rest of the system reads them.
    static BatteryStats fromReading(const BatteryReading& reading);

    static constexpr double kCacheSeconds = 10.0;

private:
    std::shared_ptr<BatterySource> source_;
    const Clock& clock_;
    std::optional<BatteryStats> cached_;
    std::optional<double> readAt_;
};

} // namespace kivo
