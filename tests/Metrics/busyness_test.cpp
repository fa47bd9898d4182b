/*
 * Checks Busyness::score against a table of CPU use, memory state and thermal state, where each
 * row gives the expected load and the cause that the score names.
 */
#include "Metrics/Busyness.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kivo;

namespace {
MemoryStats memoryAt(MemoryPressureLevel level, double pressure = 0)
{
    MemoryStats m;
    m.pressureLevel = level;
    m.pressure = pressure;
    return m;
}
} // namespace

TEST(Busyness, ScoreTable)
{
    struct Case {
        double cpu;
        std::optional<MemoryStats> memory;
        ThermalState thermal;
        double load;
        LoadCause cause;
    };
    // Rows built with this change only the pressure figure. Their expected loads fit (p − 0.5) ×
    // 1.2 capped at 0.6, so 0.75 gives 0.3 and 1.7 gives 0.6.
    const auto normal = [](double p) { return memoryAt(MemoryPressureLevel::normal, p); };
    // The expected load is the largest single part: warning memory and serious heat give 0.7,
    // critical memory or heat gives 0.9, fair heat adds nothing, and CPU use is capped at 1.0.
    // Ties go to cpu, then memory, then heat.
    const Case cases[] = {
        {0.2, normal(0.75), ThermalState::nominal, 0.3, LoadCause::memory},
        {0.2, normal(0.95), ThermalState::fair, 0.54, LoadCause::memory},
        {0.4, memoryAt(MemoryPressureLevel::warning), ThermalState::nominal, 0.7, LoadCause::memory},
        {0.8, memoryAt(MemoryPressureLevel::warning), ThermalState::serious, 0.8, LoadCause::cpu},
        {0.3, memoryAt(MemoryPressureLevel::critical), ThermalState::serious, 0.9, LoadCause::memory},
        {0.3, std::nullopt, ThermalState::critical, 0.9, LoadCause::heat},
        {1.4, normal(0.1), ThermalState::nominal, 1.0, LoadCause::cpu},
        // Ties keep the earlier cause.
        {0.7, memoryAt(MemoryPressureLevel::warning), ThermalState::nominal, 0.7, LoadCause::cpu},
        {0.1, memoryAt(MemoryPressureLevel::warning), ThermalState::serious, 0.7, LoadCause::memory},
        // Normal pressure is capped at 0.6 and below 0.5 adds nothing.
        {0.0, normal(1.7), ThermalState::nominal, 0.6, LoadCause::memory},
        {0.0, normal(0.4), ThermalState::nominal, 0.0, LoadCause::cpu},
        {0.0, normal(NAN), ThermalState::nominal, 0.0, LoadCause::cpu},
        // Negative or undefined use counts as 0.
        {-0.5, std::nullopt, ThermalState::nominal, 0.0, LoadCause::cpu},
        {NAN, std::nullopt, ThermalState::fair, 0.0, LoadCause::cpu},
        {-0.5, std::nullopt, ThermalState::serious, 0.7, LoadCause::heat},
    };
    for (const Case& c : cases) {
        const Busyness::Score s = Busyness::score(c.cpu, c.memory, c.thermal);
        EXPECT_NEAR(s.load, c.load, 1e-12) << c.cpu;
        EXPECT_EQ(s.cause, c.cause) << c.cpu;
    }
}
