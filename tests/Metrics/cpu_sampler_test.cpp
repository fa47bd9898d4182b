#include "FakeSources.h"
#include "KivoCore/Clock.h"
#include "Metrics/CPUSampler.h"
#include "Platform/LinuxCpuSource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::test;

namespace {

// A /proc folder whose stat file the test swaps between reads.
struct ProcStat {
    QTemporaryDir dir;
    void use(const QString& fixtureName) { ASSERT_TRUE(writeFile(dir.path() + "/stat", readFile(fixture(fixtureName)))); }
    std::string root() const { return dir.path().toStdString(); }
};

} // namespace

TEST(CPUSampler, MeasuresTickDeltasPerCoreAndInTotal)
{
    ProcStat proc;
    proc.use("proc-stat-8core-a.txt");
    FakeClock clock;
    CPUSampler sampler(std::make_shared<LinuxCpuSource>(proc.root()), clock);

    proc.use("proc-stat-8core-b.txt");
    clock.advance(1.0);
    const CPUStats s = sampler.sample();

    // Deltas in the fixture: user+nice 220, system (with irq, softirq, steal) 55,
    // idle (with iowait) 425 ticks; guest time is already inside user.
    EXPECT_DOUBLE_EQ(s.user, 220.0 / 700.0);
    EXPECT_DOUBLE_EQ(s.system, 55.0 / 700.0);
    EXPECT_DOUBLE_EQ(s.idle, 425.0 / 700.0);
    EXPECT_DOUBLE_EQ(s.user + s.system + s.idle, 1.0);
    const std::vector<double> expected = {0.75, 0.1, 0.0, 0.4, 0.0, 1.0, 0.2, 0.3};
    ASSERT_EQ(s.perCore.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(s.perCore[i], expected[i]) << "core " << i;
}

TEST(CPUSampler, ReadsNothingWithin250msAndStartsIdle)
{
    auto cpu = std::make_shared<FakeCpu>();
    FakeClock clock;
    CPUSampler sampler(cpu, clock);
    EXPECT_EQ(cpu->reads, 1); // the baseline

    clock.advance(0.1);
    const CPUStats first = sampler.sample();
    EXPECT_EQ(first, (CPUStats{0, 0, 1, {}}));
    EXPECT_EQ(cpu->reads, 1);

    // 0.1 s later still inside the window of the baseline: the window is not moved.
    clock.advance(0.1);
    cpu->add(0, 10, 0, 10);
    EXPECT_EQ(sampler.sample(), first);
    EXPECT_EQ(cpu->reads, 1);

    clock.advance(0.05); // exactly 250 ms after the baseline
    const CPUStats measured = sampler.sample();
    EXPECT_EQ(cpu->reads, 2);
    EXPECT_DOUBLE_EQ(measured.user, 0.5);

    // Two samples 100 ms apart return the same numbers, the second without a read.
    clock.advance(0.1);
    cpu->add(0, 0, 0, 10);
    EXPECT_EQ(sampler.sample(), measured);
    EXPECT_EQ(cpu->reads, 2);
}

TEST(CPUSampler, AStampInTheFutureCountsAsStale)
{
    auto cpu = std::make_shared<FakeCpu>();
    FakeClock clock(1.7e9, 1000.0);
    CPUSampler sampler(cpu, clock);
    clock.setMonotonic(900.0);
    cpu->add(0, 0, 5, 15);
    const CPUStats s = sampler.sample();
    EXPECT_EQ(cpu->reads, 2);
    EXPECT_DOUBLE_EQ(s.system, 0.25);
}

TEST(CPUSampler, ACounterThatGoesBackwardsCountsNothing)
{
    ProcStat proc;
    proc.use("proc-stat-iowait-a.txt");
    FakeClock clock;
    CPUSampler sampler(std::make_shared<LinuxCpuSource>(proc.root()), clock);

    // On cpu0 idle rose by 100 while iowait fell by 200: the idle counter the
    // sampler sees went back by 100, which must count as 0, not as ~2^64.
    proc.use("proc-stat-iowait-b.txt");
    clock.advance(1.0);
    const CPUStats s = sampler.sample();
    ASSERT_EQ(s.perCore.size(), 2u);
    EXPECT_DOUBLE_EQ(s.perCore[0], 1.0);
    EXPECT_DOUBLE_EQ(s.perCore[1], 0.1);
    EXPECT_DOUBLE_EQ(s.user, 60.0 / 200.0);
    EXPECT_DOUBLE_EQ(s.system, 50.0 / 200.0);
    EXPECT_DOUBLE_EQ(s.idle, 90.0 / 200.0);
}

TEST(CPUSampler, AChangeInProcessorsStartsANewBaseline)
{
    ProcStat proc;
    proc.use("proc-stat-iowait-a.txt");
    FakeClock clock;
    CPUSampler sampler(std::make_shared<LinuxCpuSource>(proc.root()), clock);
    proc.use("proc-stat-iowait-b.txt");
    clock.advance(1.0);
    const CPUStats two = sampler.sample();

    // Eight processors now: this sample reports the previous statistics...
    proc.use("proc-stat-8core-a.txt");
    clock.advance(1.0);
    EXPECT_EQ(sampler.sample(), two);

    // ...and the next one measures from the eight-processor baseline.
    proc.use("proc-stat-8core-b.txt");
    clock.advance(1.0);
    const CPUStats eight = sampler.sample();
    EXPECT_EQ(eight.perCore.size(), 8u);
    EXPECT_DOUBLE_EQ(eight.user, 220.0 / 700.0);

    // Two processors went offline.
    proc.use("proc-stat-6core.txt");
    clock.advance(1.0);
    EXPECT_EQ(sampler.sample(), eight);
}

TEST(CPUSampler, AFailedReadKeepsTheLastStatistics)
{
    auto cpu = std::make_shared<FakeCpu>();
    FakeClock clock;
    CPUSampler sampler(cpu, clock);
    clock.advance(1.0);
    cpu->add(0, 3, 1, 0);
    const CPUStats s = sampler.sample();
    EXPECT_DOUBLE_EQ(s.user, 0.75);

    cpu->ticks.reset();
    clock.advance(1.0);
    EXPECT_EQ(sampler.sample(), s);

    // The baseline was not moved by the failed read.
    cpu->ticks = std::vector<CpuTicks>{{3, 1, 4, 0}};
    clock.advance(1.0);
    EXPECT_DOUBLE_EQ(sampler.sample().idle, 1.0);
}

TEST(CPUSampler, FirstReadFailingMeansTheNextReadIsTheBaseline)
{
    auto cpu = std::make_shared<FakeCpu>();
    cpu->ticks.reset();
    FakeClock clock;
    CPUSampler sampler(cpu, clock);
    cpu->ticks = std::vector<CpuTicks>{{10, 10, 10, 0}, {5, 5, 5, 5}};
    clock.advance(1.0);
    EXPECT_EQ(sampler.sample(), (CPUStats{0, 0, 1, {}}));
    cpu->add(1, 1, 1, 2);
    clock.advance(1.0);
    const CPUStats s = sampler.sample();
    EXPECT_EQ(s.perCore, (std::vector<double>{0.0, 0.5}));
}

TEST(LinuxCpuSource, ParsesTheStatLines)
{
    // Older kernels have fewer columns; "cpu" alone is the sum and not a processor.
    const auto ticks = LinuxCpuSource::parse("cpu  9 9 9 9\n"
                                             "cpu0 1 2 3 4\n"
                                             "cpu1 10 20 30 40 50 60 70 80 90 100\n"
                                             "intr 5 6 7\n");
    ASSERT_TRUE(ticks);
    ASSERT_EQ(ticks->size(), 2u);
    EXPECT_EQ((*ticks)[0], (CpuTicks{1, 3, 4, 2}));
    EXPECT_EQ((*ticks)[1], (CpuTicks{10, 30 + 60 + 70 + 80, 40 + 50, 20}));

    EXPECT_FALSE(LinuxCpuSource::parse(""));
    EXPECT_FALSE(LinuxCpuSource::parse("cpu0 1 2 x 4\n"));
    EXPECT_FALSE(LinuxCpuSource::parse("cpu0 1 2\n"));
    EXPECT_FALSE(LinuxCpuSource("/nonexistent-proc").read());
}

TEST(LinuxCpuSource, ReadsTheRunningMachine)
{
    LinuxCpuSource source;
    const auto first = source.read();
    ASSERT_TRUE(first);
    EXPECT_GE(first->size(), 1u);
    // The same descriptor reads again.
    const auto second = source.read();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->size(), first->size());
}
