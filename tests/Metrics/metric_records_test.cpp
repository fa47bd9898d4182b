/*
 * Checks that the metric record types compare member by member, nested lists and optional parts
 * included. It also checks that the memory pressure level converts to and from its exact lowercase
 * raw string and JSON string, and that other spellings and non-string JSON raise a type error.
 */
#include "Models/MetricRecords.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kivo;

TEST(MetricRecords, MemberWiseEquality)
{
    const CPUStats a{0.2, 0.1, 0.7, {0.3, 0.1}};
    EXPECT_EQ(a, (CPUStats{0.2, 0.1, 0.7, {0.3, 0.1}}));
    EXPECT_NE(a, (CPUStats{0.2, 0.1, 0.7, {0.3, 0.2}}));
    EXPECT_NE(a, (CPUStats{0.2, 0.1, 0.7, {0.3}}));
    const CPUStats nan{NAN, 0, 0, {}};
    // NaN never compares equal to itself, so member-wise comparison makes a record holding one
    // unequal even to itself.
    EXPECT_NE(nan, nan);

    BatteryStats b;
    BatteryStats c = b;
    c.cycleCount = 0;
    EXPECT_NE(b, c);

    NetworkInterfaceStats e0{"eth0", "Ethernet", std::nullopt, 0, 0, 1, 2};
    NetworkInterfaceStats later = e0;
    later.totalReceived = 99;
    // The id stays the same when a counter changes, while equality still sees the changed total.
    EXPECT_EQ(e0.id(), later.id());
    EXPECT_NE(e0, later);

    SystemSnapshot bare; // no disk, no battery
    EXPECT_FALSE(bare.disk);
    EXPECT_FALSE(bare.battery);
    EXPECT_EQ(bare, SystemSnapshot{});
}

TEST(MetricRecords, PressureLevelRawValuesAndJson)
{
    EXPECT_EQ(MemoryPressureLevel::fromRaw("warning"), MemoryPressureLevel::warning);
    EXPECT_EQ(MemoryPressureLevel::fromRaw("Warning"), std::nullopt);
    EXPECT_EQ(nlohmann::json(MemoryPressureLevel(MemoryPressureLevel::critical)).dump(), "\"critical\"");
    EXPECT_EQ(nlohmann::json::parse("\"normal\"").get<MemoryPressureLevel>(), MemoryPressureLevel::normal);
    EXPECT_THROW(nlohmann::json::parse("\"high\"").get<MemoryPressureLevel>(), nlohmann::json::type_error);
    EXPECT_THROW(nlohmann::json::parse("2").get<MemoryPressureLevel>(), nlohmann::json::type_error);
}
