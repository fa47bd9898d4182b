#include "FakeSources.h"
#include "Metrics/DiskSampler.h"
#include "Platform/LinuxDiskSource.h"

#include <QThread>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::test;

namespace {
// Samples until the background read has landed.
std::optional<DiskStats> settle(DiskSampler& sampler, FakeDisk& disk, int reads)
{
    EXPECT_TRUE(disk.waitFinished(reads));
    for (int i = 0; i < 200; ++i) {
        if (auto s = sampler.sample())
            return s;
        QThread::msleep(5);
    }
    return std::nullopt;
}

// The worker stores its result only after the source has returned, so a test
// samples again until it sees what it waits for rather than sleeping a while.
template <class Pred> std::optional<DiskStats> sampleUntil(DiskSampler& sampler, Pred done)
{
    std::optional<DiskStats> s;
    for (int i = 0; i < 2000; ++i) {
        s = sampler.sample();
        if (done(s))
            break;
        QThread::msleep(5);
    }
    return s;
}
} // namespace

TEST(DiskSampler, FirstSampleIsEmptyWhileTheReadRuns)
{
    auto disk = std::make_shared<FakeDisk>();
    disk->gate = true;
    FakeClock clock;
    DiskSampler sampler(disk, clock);
    ASSERT_TRUE(disk->waitStarted(1));
    EXPECT_FALSE(sampler.sample());
    // Quick samples while it runs queue nothing more.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(sampler.sample());
    EXPECT_EQ(disk->startedCount(), 1);

    disk->allow();
    const auto s = settle(sampler, *disk, 1);
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, (DiskStats{"data", 1000, 250}));
    EXPECT_EQ(disk->startedCount(), 1);
}

TEST(DiskSampler, RefreshesThirtySecondsAfterTheLastReadFinished)
{
    auto disk = std::make_shared<FakeDisk>();
    FakeClock clock;
    DiskSampler sampler(disk, clock);
    ASSERT_TRUE(settle(sampler, *disk, 1));

    disk->reading = DiskReading{"", 1000, 100};
    clock.advance(29.9);
    EXPECT_EQ(sampler.sample()->available, 250u);
    EXPECT_EQ(disk->startedCount(), 1);

    clock.advance(0.1);
    EXPECT_EQ(sampler.sample()->available, 250u); // the cached value, at once
    ASSERT_TRUE(disk->waitFinished(2));
    const auto s = sampleUntil(sampler, [](const auto& s) { return s && s->available == 100u; });
    EXPECT_EQ(s->available, 100u);
    EXPECT_EQ(s->volumeName, DiskSampler::fallbackName()); // a file system without a label
    EXPECT_EQ(disk->startedCount(), 2);
}

TEST(DiskSampler, AFailedReadKeepsTheLastResultAndWaitsItsTurn)
{
    auto disk = std::make_shared<FakeDisk>();
    FakeClock clock;
    DiskSampler sampler(disk, clock);
    ASSERT_TRUE(settle(sampler, *disk, 1));

    disk->reading.reset();
    clock.advance(30);
    sampler.sample();
    ASSERT_TRUE(disk->waitFinished(2));
    QThread::msleep(20);
    EXPECT_EQ(sampler.sample()->total, 1000u);
    clock.advance(10);
    EXPECT_EQ(sampler.sample()->total, 1000u);
    EXPECT_EQ(disk->startedCount(), 2);

    // A stamp in the future is stale: the next read starts once the failed one is done.
    clock.setMonotonic(clock.monotonic() - 100);
    sampleUntil(sampler, [&](const auto&) { return disk->startedCount() >= 3; });
    EXPECT_TRUE(disk->waitStarted(3));
}

TEST(DiskSampler, OutlivedByItsRead)
{
    auto disk = std::make_shared<FakeDisk>();
    disk->gate = true;
    {
        DiskSampler sampler(disk);
        ASSERT_TRUE(disk->waitStarted(1));
    }
    disk->allow();
    EXPECT_TRUE(disk->waitFinished(1));
}

TEST(LinuxDiskSource, ReadsTheRootFolder)
{
    const auto r = LinuxDiskSource().read();
    ASSERT_TRUE(r);
    EXPECT_GT(r->total, 0u);
    EXPECT_LE(r->available, r->total);
    EXPECT_FALSE(LinuxDiskSource("/nonexistent-folder").read());
}
