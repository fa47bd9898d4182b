/*
 * Finds the thermal zones under sysfs once, at construction. For each zone it records the name and
 * the lowest passive, hot and critical trip temperatures, and it opens a LinuxSourceFile for the
 * zone's temperature. read then re-reads only those temperature files and returns copies of each
 * zone's info with the current temperature added. Zones that appear after construction are never
 * seen, and a zone whose reading fails is left out of that sample.
 */
#include "Platform/LinuxThermalSource.h"
#include "Platform/LinuxSourceFile.h"

#include <algorithm>

namespace kivo {

using namespace SourceText;

namespace {
// Zones report millidegrees; firmware fills unused slots with nonsense such as
// -274000 or 0, which are no trip points.
std::optional<double> celsiusFrom(std::optional<int64_t> milli)
{
    // For example, 95000 becomes 95.0. Zero, negative and unreadable values give nothing.
    if (!milli || *milli <= 0)
        return std::nullopt;
    return double(*milli) / 1000.0;
}

void keepLowest(std::optional<double>& slot, double value)
{
    if (!slot || value < *slot)
        slot = value;
}
} // namespace

LinuxThermalSource::LinuxThermalSource(const std::string& sysRoot)
{
    const std::string base = sysRoot + "/class/thermal";
    const auto names = listDir(base);
    if (!names)
        return;
    for (const std::string& name : *names) {
        // Only entries whose names begin with "thermal_zone" are zones; other entries in the
        // folder are skipped.
        if (name.rfind("thermal_zone", 0) != 0)
            continue;
        const std::string dir = base + "/" + name;
        Zone zone;
        // When type cannot be read, the directory name serves as the zone's name.
        zone.info.name = readLine(dir + "/type").value_or(name);
        // Trip points are probed from 0 upward, and the first missing _type ends the scan, so a
        // gap in the numbering hides any later trips. A trip with an unusable temperature is
        // skipped and the scan goes on.
        for (int i = 0;; ++i) {
            const std::string prefix = dir + "/trip_point_" + std::to_string(i);
            const auto type = readLine(prefix + "_type");
            if (!type)
                break;
            const auto temp = celsiusFrom(readInt(prefix + "_temp"));
            if (!temp)
                continue;
            if (*type == "passive")
                keepLowest(zone.info.passive, *temp);
            else if (*type == "hot")
                keepLowest(zone.info.hot, *temp);
            else if (*type == "critical")
                keepLowest(zone.info.critical, *temp);
            // "active" trips only switch fans on; they say nothing about distress.
        }
        // Sixty-four bytes holds a millidegree number, and the buffer grows on its own if it ever
        // has to.
        zone.temp = std::make_unique<LinuxSourceFile>(dir + "/temp", 64);
        zones_.push_back(std::move(zone));
    }
}

LinuxThermalSource::~LinuxThermalSource() = default;

std::vector<ThermalZone> LinuxThermalSource::read()
{
    std::vector<ThermalZone> out;
    out.reserve(zones_.size());
    for (Zone& zone : zones_) {
        const auto text = zone.temp->read();
        if (!text)
            continue;
        // Only the first line is parsed. Unlike trip points, a zero or negative reading is kept;
        // for example, "45500\n" gives 45.5.
        const auto milli = parseNumber<int64_t>(text->substr(0, text->find('\n')));
        if (!milli)
            continue;
        ThermalZone z = zone.info;
        z.celsius = double(*milli) / 1000.0;
        out.push_back(std::move(z));
    }
    return out;
}

} // namespace kivo
