#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace kivo {

// What the kernel tells about the internal battery, in its own units.
// Capacities and rate are either all energy (µWh, µW) or all charge (µAh, µA).
struct BatteryReading {
    std::optional<int64_t> capacityPercent;
    std::string status; // "Charging", "Discharging", "Full", "Not charging", "Unknown"
    std::optional<double> now;
    std::optional<double> full;
    std::optional<double> fullDesign;
    std::optional<double> rate;           // present draw or charge rate
    std::optional<int64_t> timeToFull;    // seconds
    std::optional<int64_t> timeToEmpty;   // seconds
    std::optional<int64_t> cycleCount;
    std::optional<double> temperatureTenths; // tenths of a degree Celsius
    bool pluggedIn = false; // a mains or USB supply is online

    bool operator==(const BatteryReading&) const = default;
};

class BatterySource {
public:
    virtual ~BatterySource() = default;
    // Nothing when the machine has no internal battery.
    virtual std::optional<BatteryReading> read() = 0;
};

} // namespace kivo
