/*
 * Reads the battery from the sysfs power_supply folder. One pass over its entries notes whether
 * any charger is online and picks the battery; that folder's attribute files then fill a
 * BatteryReading. Files that cannot be read leave their fields empty. Only an unlistable folder or
 * no qualifying battery gives nullopt.
 */
#include "Platform/LinuxBatterySource.h"
#include "Platform/LinuxSourceFile.h"

namespace kivo {

using namespace SourceText;

LinuxBatterySource::LinuxBatterySource(const std::string& sysRoot) : base_(sysRoot + "/class/power_supply") {}

namespace {
// A failed integer read stays nullopt instead of turning into 0.
std::optional<double> readNumber(const std::string& path)
{
    const auto v = readInt(path);
    if (!v)
        return std::nullopt;
    return double(*v);
}

// rfind at position 0 is a prefix test, so "USB", "USB_C" and "USB_PD" all count as chargers.
bool isChargerType(const std::string& type)
{
    return type == "Mains" || type.rfind("USB", 0) == 0;
}
} // namespace

std::optional<BatteryReading> LinuxBatterySource::read()
{
    const auto names = listDir(base_);
    if (!names)
        return std::nullopt;

    bool pluggedIn = false;
    std::optional<std::string> battery;
    for (const std::string& name : *names) {
        const std::string dir = base_ + "/" + name;
        const std::string type = readLine(dir + "/type").value_or("");
        if (isChargerType(type)) {
            if (readInt(dir + "/online").value_or(0) == 1)
                pluggedIn = true;
            continue;
        }
        // After a battery is chosen, later batteries are skipped but the loop goes on, so chargers
        // listed after it still set pluggedIn.
        if (type != "Battery" || battery)
            continue;
        if (readLine(dir + "/scope").value_or("") == "Device")
            continue;
        // A missing present file counts as present; only an explicit 0 skips the entry.
        if (readInt(dir + "/present").value_or(1) == 0)
            continue;
        battery = dir;
    }
    if (!battery)
        return std::nullopt;

    const std::string& dir = *battery;
    BatteryReading r;
    r.pluggedIn = pluggedIn;
    r.capacityPercent = readInt(dir + "/capacity");
    r.status = readLine(dir + "/status").value_or("");
    // Drivers report either energy (µWh) or charge (µAh); use one family throughout.
    const bool energy = exists(dir + "/energy_now") || exists(dir + "/energy_full");
    const std::string family = energy ? "energy" : "charge";
    r.now = readNumber(dir + "/" + family + "_now");
    r.full = readNumber(dir + "/" + family + "_full");
    r.fullDesign = readNumber(dir + "/" + family + "_full_design");
    // power_now goes with energy (µW) and current_now with charge (µA), keeping rate in the same
    // family as now and full.
    r.rate = readNumber(dir + (energy ? "/power_now" : "/current_now"));
    r.timeToFull = readInt(dir + "/time_to_full_now");
    r.timeToEmpty = readInt(dir + "/time_to_empty_now");
    r.cycleCount = readInt(dir + "/cycle_count");
    r.temperatureTenths = readNumber(dir + "/temp");
    return r;
}

} // namespace kivo
