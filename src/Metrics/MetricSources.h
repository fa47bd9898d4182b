#pragma once
#include "Platform/BatterySource.h"
#include "Platform/CpuSource.h"
#include "Platform/DiskSource.h"
#include "Platform/MemorySource.h"
#include "Platform/NetworkSource.h"
#include "Platform/SystemInfoSource.h"
#include "Platform/ThermalSource.h"

#include <memory>
#include <string>

namespace kivo {

// Where a system monitor reads the machine from; tests put fakes or fixture
// trees in place of the real /proc and /sys.
struct MetricSources {
    std::shared_ptr<CpuSource> cpu;
    std::shared_ptr<MemorySource> memory;
    std::shared_ptr<NetworkSource> network;
    std::shared_ptr<BatterySource> battery;
    std::shared_ptr<DiskSource> disk;
    std::shared_ptr<ThermalSource> thermal;
    std::shared_ptr<SystemInfoSource> system;

    // Fresh readers of the running machine.
    static MetricSources live();
    // Fresh readers of the given /proc and /sys folders; the disk is the root folder.
    static MetricSources forRoots(const std::string& procRoot, const std::string& sysRoot);
};

} // namespace kivo
