/*
 * Judges each thermal zone's temperature against that zone's own trip points and reports the worst
 * verdict across all zones.
 */
#include "Metrics/ThermalRules.h"

namespace kivo::ThermalRules {

namespace {
constexpr double kFairMargin = 10.0;

ThermalState zoneState(const ThermalZone& z)
{
    const double t = z.celsius;
    if (z.critical && t >= *z.critical)
        return ThermalState::critical;
    if ((z.hot && t >= *z.hot) || (z.passive && t >= *z.passive))
        return ThermalState::serious;
    const std::optional<double> first = z.passive ? z.passive : z.hot ? z.hot : z.critical;
    // With passive at 90 and no hot point, 82 °C is fair (80 or more) and 90 °C is serious.
    if (first && t >= *first - kFairMargin)
        return ThermalState::fair;
    return ThermalState::nominal;
}
} // namespace

ThermalState state(const std::vector<ThermalZone>& zones)
{
    ThermalState worst = ThermalState::nominal;
    for (const ThermalZone& z : zones) {
        const ThermalState s = zoneState(z);
        // The worst state is picked by its integer value, so the enum's declared order must rise
        // with severity.
        if (int(s) > int(worst))
            worst = s;
    }
    return worst;
}

ThermalState current(ThermalSource& source) { return state(source.read()); }

} // namespace kivo::ThermalRules
