#include "FakeSources.h"
#include "Metrics/ThermalRules.h"
#include "Platform/LinuxThermalSource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::test;

TEST(ThermalRules, EachZoneAgainstItsOwnTripPoints)
{
    struct Case {
        double celsius;
        std::optional<double> passive, hot, critical;
        ThermalState state;
    };
    const Case cases[] = {
        {60, 95, {}, 105, ThermalState::nominal},
        {84.9, 95, {}, 105, ThermalState::nominal},
        {85, 95, {}, 105, ThermalState::fair},      // within 10 °C of throttling
        {95, 95, {}, 105, ThermalState::serious},   // throttling
        {105, 95, {}, 105, ThermalState::critical},
        {90, {}, 90, {}, ThermalState::serious},    // hot without passive
        {81, {}, 90, {}, ThermalState::fair},
        {96, {}, {}, 105, ThermalState::fair},      // only a critical trip
        {104, {}, {}, 105, ThermalState::fair},
        {120, {}, {}, {}, ThermalState::nominal},   // nothing to judge against
    };
    for (const Case& c : cases) {
        ThermalZone z{"zone", c.celsius, c.passive, c.hot, c.critical};
        EXPECT_EQ(ThermalRules::state({z}), c.state) << c.celsius;
    }
    EXPECT_EQ(ThermalRules::state({}), ThermalState::nominal);
    // The hottest verdict wins.
    EXPECT_EQ(ThermalRules::state({{"a", 100, 95, {}, 105}, {"b", 30, {}, {}, 100}}), ThermalState::serious);
}

TEST(LinuxThermalSource, ReadsZonesAndTripPoints)
{
    QTemporaryDir sys;
    copyFixture(fixture("thermal-laptop"), sys.path());
    LinuxThermalSource source(sys.path().toStdString());
    const auto zones = source.read();
    ASSERT_EQ(zones.size(), 2u); // the cooling device is no zone
    EXPECT_EQ(zones[0], (ThermalZone{"x86_pkg_temp", 88.0, 95.0, std::nullopt, 105.0}));
    // Fan trips say nothing about distress and a 0 trip is an unused slot.
    EXPECT_EQ(zones[1], (ThermalZone{"acpitz", 50.0, std::nullopt, std::nullopt, 119.0}));
    EXPECT_EQ(ThermalRules::current(source), ThermalState::fair);

    // The temperatures are read afresh every time.
    const QString temp = sys.path() + "/class/thermal/thermal_zone0/temp";
    for (const auto& [milli, state] : {std::pair{"96000\n", ThermalState::serious}, std::pair{"105000\n", ThermalState::critical},
                                       std::pair{"40000\n", ThermalState::nominal}}) {
        ASSERT_TRUE(writeFile(temp, milli));
        EXPECT_EQ(ThermalRules::current(source), state) << milli;
    }
    // An unreadable zone is left out rather than read as 0 °C.
    ASSERT_TRUE(writeFile(temp, "garbage\n"));
    EXPECT_EQ(source.read().size(), 1u);
}

TEST(LinuxThermalSource, NoZonesOrNoTripsIsNominal)
{
    LinuxThermalSource none("/nonexistent-sys");
    EXPECT_TRUE(none.read().empty());
    EXPECT_EQ(ThermalRules::current(none), ThermalState::nominal);

    LinuxThermalSource noTrips(fixture("thermal-no-trips").toStdString());
    ASSERT_EQ(noTrips.read().size(), 1u);
    EXPECT_EQ(ThermalRules::current(noTrips), ThermalState::nominal);
}
