#pragma once
#include "Models/MetricRecords.h"

#include <array>
#include <optional>

namespace kivo {

// What decided the last load.
class LoadCause {
public:
    enum Value { cpu = 0, memory, heat };

    constexpr LoadCause(Value v = cpu) : v_(v) {}
    constexpr operator Value() const { return v_; }
    static constexpr std::array<LoadCause, 3> allCases() { return {cpu, memory, heat}; }

private:
    Value v_;
};

// One number between 0 and 1 that says how hard the machine works. CPU use is
// the base; memory pressure and heat can only raise it, so a machine that is
// short of memory or hot reads as busy even with idle processors.
namespace Busyness {

struct Score {
    double load = 0;
    LoadCause cause = LoadCause::cpu;
    bool operator==(const Score&) const = default;
};

// Ties keep the earlier cause: CPU over memory over heat.
Score score(double cpu, const std::optional<MemoryStats>& memory, ThermalState thermal);

} // namespace Busyness

} // namespace kivo
