#pragma once
#include "Platform/BatterySource.h"

namespace kivo {

// <sysRoot>/class/power_supply: the first supply (in name order) of type
// "Battery" that powers the machine itself (scope not "Device", which marks
// mice, keyboards and pads) and is present. Plugged in means any "Mains" or
// USB-type supply reports online.
class LinuxBatterySource final : public BatterySource {
public:
    explicit LinuxBatterySource(const std::string& sysRoot = "/sys");
    std::optional<BatteryReading> read() override;

private:
    std::string base_;
};

} // namespace kivo
