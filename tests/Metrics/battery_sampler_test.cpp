#include "FakeSources.h"
#include "Metrics/BatterySampler.h"
#include "Platform/LinuxBatterySource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::test;

namespace {
std::optional<BatteryStats> readTree(const QString& name)
{
    LinuxBatterySource source(fixture(name).toStdString());
    const auto reading = source.read();
    if (!reading)
        return std::nullopt;
    return BatterySampler::fromReading(*reading);
}
} // namespace

TEST(BatterySampler, PassesOverAPeripheralListedFirst)
{
    const auto b = readTree("power-charging");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->percent, 67); // the laptop's, not the mouse's 12
    EXPECT_TRUE(b->isCharging);
    EXPECT_TRUE(b->isPluggedIn); // mains online, USB offline
    EXPECT_FALSE(b->isCharged);
    // No time from the driver: (60 − 40.2) Wh at 15 W is 79.2 minutes.
    EXPECT_EQ(b->minutesRemaining, 79);
    EXPECT_EQ(b->cycleCount, 123);
    EXPECT_NEAR(*b->healthPrecise, 60.0 / 62.0 * 100.0, 1e-9);
    EXPECT_EQ(b->healthPercent, 97);
    EXPECT_DOUBLE_EQ(*b->levelPrecise, 67.0);
    EXPECT_DOUBLE_EQ(*b->temperatureCelsius, 30.5); // tenths of a degree
}

TEST(BatterySampler, PassesOverAnEmptyBayAndReadsChargeCounters)
{
    const auto b = readTree("power-discharging");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->percent, 50);
    EXPECT_FALSE(b->isCharging);
    EXPECT_FALSE(b->isPluggedIn);
    EXPECT_FALSE(b->isCharged);
    EXPECT_EQ(b->minutesRemaining, 120); // 2.5 Ah at 1.25 A
    EXPECT_EQ(b->cycleCount, std::nullopt); // 0 means the driver does not count
    EXPECT_EQ(b->healthPrecise, 100.0);     // above its design capacity, capped
    EXPECT_EQ(b->healthPercent, 100);
    EXPECT_DOUBLE_EQ(*b->levelPrecise, 50.0);
    EXPECT_EQ(b->temperatureCelsius, std::nullopt);
}

TEST(BatterySampler, NoBattery)
{
    EXPECT_FALSE(readTree("power-desktop"));
    EXPECT_FALSE(LinuxBatterySource("/nonexistent-sys").read());
}

TEST(BatterySampler, FiguresFromTheKernelReading)
{
    BatteryReading r;
    r.now = 2;
    r.full = 3;
    r.status = "Full";
    BatteryStats b = BatterySampler::fromReading(r);
    EXPECT_EQ(b.percent, 67); // 66.67 rounded
    EXPECT_NEAR(*b.levelPrecise, 200.0 / 3.0, 1e-12); // not rounded
    EXPECT_TRUE(b.isCharged);

    r.full = 0;
    b = BatterySampler::fromReading(r);
    EXPECT_EQ(b.percent, 0);
    EXPECT_EQ(b.levelPrecise, std::nullopt);

    // The driver's own times win; while charging the time to empty is never used.
    BatteryReading t;
    t.status = "Charging";
    t.timeToEmpty = 3600;
    t.timeToFull = 8100;
    EXPECT_EQ(BatterySampler::fromReading(t).minutesRemaining, 135);
    t.timeToFull.reset();
    EXPECT_EQ(BatterySampler::fromReading(t).minutesRemaining, std::nullopt);
    t.status = "Discharging";
    for (int64_t seconds : {-1, 0, 59}) {
        t.timeToEmpty = seconds;
        EXPECT_EQ(BatterySampler::fromReading(t).minutesRemaining, std::nullopt) << seconds;
    }
    t.timeToEmpty = 300;
    EXPECT_EQ(BatterySampler::fromReading(t).minutesRemaining, 5);

    // Plugged in but holding ("Not charging"): no estimate from the draw.
    BatteryReading hold;
    hold.status = "Not charging";
    hold.now = 50;
    hold.full = 100;
    hold.rate = 10;
    EXPECT_EQ(BatterySampler::fromReading(hold).minutesRemaining, std::nullopt);
    // Some drivers report the draw as a negative current.
    hold.status = "Discharging";
    hold.rate = -10;
    EXPECT_EQ(BatterySampler::fromReading(hold).minutesRemaining, 300);

    BatteryReading over;
    over.capacityPercent = 104;
    EXPECT_EQ(BatterySampler::fromReading(over).percent, 100);
    EXPECT_EQ(BatterySampler::fromReading(over).levelPrecise, 100.0);
}

TEST(BatterySampler, ReadsAtMostEveryTenSeconds)
{
    auto source = std::make_shared<FakeBattery>();
    source->reading = BatteryReading{};
    source->reading->capacityPercent = 40;
    FakeClock clock;
    BatterySampler sampler(source, clock);
    EXPECT_EQ(source->reads, 0); // nothing read before the first sample

    EXPECT_EQ(sampler.sample()->percent, 40);
    source->reading->capacityPercent = 39;
    clock.advance(5);
    EXPECT_EQ(sampler.sample()->percent, 40);
    EXPECT_EQ(source->reads, 1);
    clock.advance(5);
    EXPECT_EQ(sampler.sample()->percent, 39);
    EXPECT_EQ(source->reads, 2);

    // No battery is cached like a result.
    source->reading.reset();
    clock.advance(10);
    EXPECT_FALSE(sampler.sample());
    clock.advance(1);
    EXPECT_FALSE(sampler.sample());
    EXPECT_EQ(source->reads, 3);

    // A clock that went back reads at once.
    source->reading = BatteryReading{};
    clock.setMonotonic(clock.monotonic() - 100);
    EXPECT_TRUE(sampler.sample());
    EXPECT_EQ(source->reads, 4);
}
