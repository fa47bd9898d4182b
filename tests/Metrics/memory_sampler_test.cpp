/*
 * Runs MemorySampler through LinuxMemorySource, which reads fixture meminfo and pressure files
 * from a temporary folder, and through fromReading with hand-built MemInfo and MemoryStall values.
 * The tests fix how kernel fields combine into the app, wired, compressed and cached figures. They
 * fix pressure as 1 − available/total, and the level as coming from stall figures when there are
 * any and from the available share otherwise. Other cases cover missing files, an unset available
 * figure and counters that would underflow.
 */
#include "FakeSources.h"
#include "Metrics/MemorySampler.h"
#include "Platform/LinuxMemorySource.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::test;

namespace {
// meminfo values are in kB, so the expectations multiply by this to match the sampler's byte
// counts.
constexpr uint64_t KiB = 1024;

// A temporary folder used as the /proc root; an ASSERT_TRUE in these void helpers ends only the
// helper, not the test.
struct ProcMemory {
    QTemporaryDir dir;
    std::string root() const { return dir.path().toStdString(); }
    void meminfo(const QString& name) { ASSERT_TRUE(writeFile(dir.path() + "/meminfo", readFile(fixture(name)))); }
    void pressure(const QString& name)
    {
        ASSERT_TRUE(writeFile(dir.path() + "/pressure/memory", readFile(fixture(name))));
    }
};
} // namespace

TEST(MemorySampler, MapsMeminfoToTheMemoryFigures)
{
    ProcMemory proc;
    proc.meminfo("meminfo/busy-laptop.txt");
    proc.pressure("meminfo/pressure-normal.txt");
    // A source rooted at the temporary folder makes the sampler read the fixtures instead of the
    // machine.
    const MemoryStats m = MemorySampler::sample(LinuxMemorySource(proc.root()));

    EXPECT_EQ(m.total, 16000000 * KiB);
    EXPECT_EQ(m.app, (8000000 + 500000) * KiB);                 // AnonPages + Shmem
    EXPECT_EQ(m.wired, (20000 + 80000 + 200000) * KiB);         // KernelStack + PageTables + SUnreclaim
    EXPECT_EQ(m.compressed, 300000 * KiB);                      // Zswap
    EXPECT_EQ(m.cachedFiles, (100000 + 3000000 - 500000 + 400000) * KiB); // Buffers + Cached − Shmem + SReclaimable
    EXPECT_EQ(m.free, 1000000 * KiB);
    EXPECT_EQ(m.swapUsed, 500000 * KiB);
    EXPECT_DOUBLE_EQ(m.pressure, 0.75); // a quarter available
    EXPECT_EQ(m.pressureLevel, MemoryPressureLevel::normal);
    EXPECT_LE(m.app + m.wired + m.compressed, m.total);
}

TEST(MemorySampler, LevelFromStallFigures)
{
    struct Case {
        const char* file;
        MemoryPressureLevel level;
    };
    for (const Case& c : {Case{"meminfo/pressure-normal.txt", MemoryPressureLevel::normal},
                          Case{"meminfo/pressure-warning.txt", MemoryPressureLevel::warning},
                          Case{"meminfo/pressure-critical.txt", MemoryPressureLevel::critical}}) {
        ProcMemory proc;
        proc.meminfo("meminfo/idle-vm.txt");
        proc.pressure(c.file);
        EXPECT_EQ(MemorySampler::sample(LinuxMemorySource(proc.root())).pressureLevel, c.level) << c.file;
    }
}

TEST(MemorySampler, StallThresholds)
{
    // Stall figures decide alone when the kernel keeps them, even with little available.
    struct Case {
        double some, full;
        MemoryPressureLevel level;
    };
    // Pressure stays 0.99, that is 1 − 10/1000, in every row, while the level follows some ≥ 10
    // for warning and full ≥ 5 for critical.
    MemInfo tight;
    tight.total = 1000;
    tight.available = 10; // 1 % available
    for (const Case& c : {Case{0, 0, MemoryPressureLevel::normal}, Case{9.99, 4.99, MemoryPressureLevel::normal},
                          Case{10.0, 0, MemoryPressureLevel::warning}, Case{80, 4.99, MemoryPressureLevel::warning},
                          Case{5.0, 5.0, MemoryPressureLevel::critical}}) {
        const MemoryStats m = MemorySampler::fromReading({tight, MemoryStall{c.some, c.full}});
        EXPECT_EQ(m.pressureLevel, c.level) << c.some << " " << c.full;
        EXPECT_DOUBLE_EQ(m.pressure, 0.99);
    }
}

TEST(MemorySampler, WithoutStallFiguresAvailableMemoryDecides)
{
    struct Case {
        uint64_t available;
        MemoryPressureLevel level;
        double pressure;
    };
    // Below 5 % available is critical and below 15 % is warning: 49 of 1000 is 4.9 % and 50 is
    // exactly 5 %. Available above total gives pressure 0, not a negative figure.
    for (const Case& c : {Case{49, MemoryPressureLevel::critical, 0.951}, Case{50, MemoryPressureLevel::warning, 0.95},
                          Case{149, MemoryPressureLevel::warning, 0.851}, Case{150, MemoryPressureLevel::normal, 0.85},
                          Case{1000, MemoryPressureLevel::normal, 0.0}, Case{1200, MemoryPressureLevel::normal, 0.0}}) {
        MemInfo info;
        info.total = 1000;
        info.available = c.available;
        const MemoryStats m = MemorySampler::fromReading({info, std::nullopt});
        EXPECT_EQ(m.pressureLevel, c.level) << c.available;
        EXPECT_NEAR(m.pressure, c.pressure, 1e-12) << c.available;
    }

    // Through the files: a kernel without /proc/pressure.
    ProcMemory proc;
    proc.meminfo("meminfo/busy-laptop.txt");
    const MemoryStats m = MemorySampler::sample(LinuxMemorySource(proc.root()));
    EXPECT_EQ(m.pressureLevel, MemoryPressureLevel::normal);
    EXPECT_DOUBLE_EQ(m.pressure, 0.75);
}

TEST(MemorySampler, UnreadableFiguresGiveZeros)
{
    ProcMemory proc;
    // Only the pressure file is written, so meminfo cannot be read.
    proc.pressure("meminfo/pressure-critical.txt");
    const MemoryStats m = MemorySampler::sample(LinuxMemorySource(proc.root()));
    EXPECT_EQ(m.total, 0u);
    EXPECT_EQ(m.app, 0u);
    EXPECT_EQ(m.pressure, 0.0);
    EXPECT_EQ(m.pressureLevel, MemoryPressureLevel::critical); // the stall file still counts

    // A kernel without MemAvailable: no pressure figure, nothing to judge by.
    MemInfo old;
    old.total = 1000;
    old.free = 1;
    // available is left unset, and the result is normal rather than the critical that 0 of 1000
    // gives in the table above.
    const MemoryStats o = MemorySampler::fromReading({old, std::nullopt});
    EXPECT_EQ(o.pressure, 0.0);
    EXPECT_EQ(o.pressureLevel, MemoryPressureLevel::normal);
}

TEST(MemorySampler, CountersThatDisagreeNeverWrap)
{
    MemInfo odd;
    odd.total = 100;
    odd.shmem = 50; // more shared memory than cache, and swap free above its total
    odd.cached = 10;
    odd.swapTotal = 5;
    odd.swapFree = 9;
    // Cached − Shmem would be 10 − 50 and swapTotal − swapFree would be 5 − 9; both are clamped to
    // 0 instead of wrapping as unsigned values.
    const MemoryStats m = MemorySampler::fromReading({odd, std::nullopt});
    EXPECT_EQ(m.cachedFiles, 0u);
    EXPECT_EQ(m.swapUsed, 0u);
}

TEST(LinuxMemorySource, ReadsTheRunningMachine)
{
    // Live figures vary, so only bounds are checked.
    const MemoryStats m = MemorySampler::sample();
    EXPECT_GT(m.total, 0u);
    EXPECT_GT(m.free, 0u);
    EXPECT_GE(m.pressure, 0.0);
    EXPECT_LE(m.pressure, 1.0);
    EXPECT_LE(m.app + m.wired + m.compressed, m.total);
}
