#pragma once
#include "Platform/ThermalSource.h"

#include <memory>

namespace kivo {

class LinuxSourceFile;

// <sysRoot>/class/thermal/thermal_zone*: the zones and their trip points are
// found once (they are fixed by firmware); the temperatures are re-read with
// pread on descriptors kept open.
class LinuxThermalSource final : public ThermalSource {
public:
    explicit LinuxThermalSource(const std::string& sysRoot = "/sys");
    ~LinuxThermalSource() override;
    std::vector<ThermalZone> read() override;

private:
    struct Zone {
        ThermalZone info;
        std::unique_ptr<LinuxSourceFile> temp;
    };
    std::vector<Zone> zones_;
};

} // namespace kivo
