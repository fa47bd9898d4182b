#pragma once
#include "Models/MetricRecords.h"
#include "Platform/ThermalSource.h"

#include <vector>

namespace kivo::ThermalRules {

// The hottest verdict over all zones, each judged against its own trip points:
// at or above critical → critical; at or above hot or passive (throttling) →
// serious; within 10 °C below the first throttling point (passive, else hot,
// else critical) → fair; otherwise nominal. A machine without zones, or with
// zones without trip points, is nominal: there is nothing to judge against.
ThermalState state(const std::vector<ThermalZone>& zones);

// Reads the source and judges it.
ThermalState current(ThermalSource& source);

} // namespace kivo::ThermalRules
