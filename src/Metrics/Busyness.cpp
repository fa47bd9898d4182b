/*
 * Folds CPU share, memory pressure and thermal state into one load score, keeping the cause that
 * set the highest value. Each later candidate replaces the current one only when it is strictly
 * greater.
 */
#include "Metrics/Busyness.h"

#include <algorithm>
#include <cmath>

namespace kivo::Busyness {

Score score(double cpu, const std::optional<MemoryStats>& memory, ThermalState thermal)
{
    Score s;
    s.load = std::isnan(cpu) ? 0.0 : std::clamp(cpu, 0.0, 1.0);
    s.cause = LoadCause::cpu;

    if (memory) {
        double candidate = 0;
        switch (memory->pressureLevel) {
        case MemoryPressureLevel::normal:
            // NaN pressure fails every comparison below and ends at 0.
            candidate = (memory->pressure - 0.5) * 1.2;
            candidate = candidate > 0 ? std::min(candidate, 0.6) : 0.0;
            break;
        case MemoryPressureLevel::warning: candidate = 0.7; break;
        case MemoryPressureLevel::critical: candidate = 0.9; break;
        }
        // The comparison is strict, so a tie keeps the CPU cause.
        if (candidate > s.load) {
            s.load = candidate;
            s.cause = LoadCause::memory;
        }
    }

    double heat = 0;
    if (thermal == ThermalState::serious)
        heat = 0.7;
    else if (thermal == ThermalState::critical)
        heat = 0.9;
    if (heat > s.load) {
        s.load = heat;
        s.cause = LoadCause::heat;
    }
    return s;
}

} // namespace kivo::Busyness
