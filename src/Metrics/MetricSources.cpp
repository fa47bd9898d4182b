/*
 * Assembles one set of Linux readers for CPU, memory, network, battery, disk, thermal state and
 * system info, each a fresh shared instance reading the given /proc and /sys roots.
 */
#include "Metrics/MetricSources.h"
#include "Platform/LinuxBatterySource.h"
#include "Platform/LinuxCpuSource.h"
#include "Platform/LinuxDiskSource.h"
#include "Platform/LinuxMemorySource.h"
#include "Platform/LinuxNetworkSource.h"
#include "Platform/LinuxSystemInfoSource.h"
#include "Platform/LinuxThermalSource.h"

namespace kivo {

MetricSources MetricSources::live() { return forRoots("/proc", "/sys"); }

MetricSources MetricSources::forRoots(const std::string& procRoot, const std::string& sysRoot)
{
    MetricSources s;
    s.cpu = std::make_shared<LinuxCpuSource>(procRoot);
    s.memory = std::make_shared<LinuxMemorySource>(procRoot);
    s.network = std::make_shared<LinuxNetworkSource>(procRoot, sysRoot);
    s.battery = std::make_shared<LinuxBatterySource>(sysRoot);
    // The disk reader always gets "/", whatever roots are passed, so fixture trees do not redirect
    // it.
    s.disk = std::make_shared<LinuxDiskSource>("/");
    s.thermal = std::make_shared<LinuxThermalSource>(sysRoot);
    s.system = std::make_shared<LinuxSystemInfoSource>(procRoot);
    return s;
}

} // namespace kivo
