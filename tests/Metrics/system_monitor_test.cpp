/*
 * Tests SystemMonitor against fake sources and a fake clock. Construction primes the CPU and
 * network baselines. A tick that comes after the spacing reads the sources and publishes in a
 * fixed order ending with the load, and it builds a snapshot only while detailed is on. Also
 * covered: the 60-entry histories, the timer interval and network gap from the constructor
 * argument, re-priming on start, calls from other threads and one sample of the real machine. Rig
 * owns the fakes, and second() adds one second of synthetic work.
 */
#include "FakeSources.h"
#include "Metrics/SystemMonitor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kivo;
using namespace kivo::test;

namespace {

// Two cores at zero ticks, one interface, 800 of 1000 memory available and no stall. The monitor
// is declared last, so it is destroyed before the fakes and clock it was given.
struct Rig {
    Fakes fakes;
    FakeClock clock;
    std::unique_ptr<SystemMonitor> monitor;

    explicit Rig(double interval = 1.0)
    {
        fakes.cpu->ticks = std::vector<CpuTicks>{{0, 0, 0, 0}, {0, 0, 0, 0}};
        fakes.network->counters = std::vector<InterfaceCounters>{{"eth0", 0, 0}};
        MemInfo info;
        info.total = 1000;
        info.available = 800;
        fakes.memory->reading = {info, MemoryStall{}};
        // Built only after the fakes are filled, because construction reads them.
        monitor = std::make_unique<SystemMonitor>(interval, fakes.sources(), clock);
    }

    // One second of work: cpu0 busy `busy` of its ticks, 1000 bytes received.
    void second(double busy = 0.5)
    {
        // Cpu0 gets busy×100 busy ticks out of 100 and cpu1 stays idle, so overall use is busy/2:
        // 0.5 gives 0.25 and 0.6 gives 0.3.
        fakes.cpu->add(0, uint64_t(busy * 100), 0, uint64_t((1 - busy) * 100));
        fakes.cpu->add(1, 0, 0, 100);
        // 1000 bytes down and 250 up in one second, which the histories show as 1000 and 250.
        fakes.network->add("eth0", 1000, 250);
        clock.advance(1.0);
    }
};

// Runs a nested event loop so the monitor's timer and queued calls fire during the wait.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

TEST(SystemMonitor, StartsEmptyWithPrimedSamplers)
{
    Rig rig;
    SystemMonitor& m = *rig.monitor;
    EXPECT_FALSE(m.snapshot());
    EXPECT_EQ(m.cpuUsage(), 0.0);
    // Histories start as 60 zeros.
    EXPECT_EQ(m.cpuHistory(), std::vector<double>(60, 0.0));
    EXPECT_EQ(m.downHistory(), std::vector<double>(60, 0.0));
    EXPECT_EQ(m.upHistory(), std::vector<double>(60, 0.0));
    EXPECT_FALSE(m.memory());
    EXPECT_EQ(m.loadCause(), LoadCause::cpu);
    EXPECT_EQ(m.load(), 0.0);
    EXPECT_FALSE(m.detailed());
    EXPECT_FALSE(m.isRunning());

    // Construction read the CPU and network once each to set baselines, and the battery not at
    // all.
    EXPECT_EQ(rig.fakes.cpu->reads, 1);
    EXPECT_EQ(rig.fakes.network->counterReads, 1);
    EXPECT_EQ(rig.fakes.network->nameReads, 1);
    EXPECT_EQ(rig.fakes.battery->reads, 0);
    EXPECT_TRUE(rig.fakes.disk->waitStarted(1)); // the first disk read is on its way
}

TEST(SystemMonitor, PublishesInOrderWithLoadLast)
{
    Rig rig;
    SystemMonitor& m = *rig.monitor;
    std::vector<std::string> order;
    QObject::connect(&m, &SystemMonitor::snapshotChanged, [&] { order.push_back("snapshot"); });
    QObject::connect(&m, &SystemMonitor::memoryChanged, [&] { order.push_back("memory"); });
    QObject::connect(&m, &SystemMonitor::cpuUsageChanged, [&] { order.push_back("cpuUsage"); });
    QObject::connect(&m, &SystemMonitor::cpuHistoryChanged, [&] { order.push_back("cpuHistory"); });
    QObject::connect(&m, &SystemMonitor::downHistoryChanged, [&] { order.push_back("downHistory"); });
    QObject::connect(&m, &SystemMonitor::upHistoryChanged, [&] { order.push_back("upHistory"); });
    QObject::connect(&m, &SystemMonitor::loadCauseChanged, [&] { order.push_back("loadCause"); });
    // A subscriber to the load finds everything else of the tick in place.
    QObject::connect(&m, &SystemMonitor::loadChanged, [&](double load) {
        order.push_back("load");
        EXPECT_EQ(load, m.load());
        EXPECT_EQ(m.loadCause(), LoadCause::heat);
        EXPECT_TRUE(m.memory());
        EXPECT_DOUBLE_EQ(m.cpuUsage(), 0.3);
        EXPECT_DOUBLE_EQ(m.cpuHistory().back(), 0.3);
    });
    // 96 °C against a passive trip of 95 makes the thermal state serious; the load then comes out
    // as 0.7 with heat as the cause.
    rig.fakes.thermal->zones = {{"pkg", 96, 95, std::nullopt, 105}};

    rig.second(0.6);
    m.tick();
    // With detailed off there is no snapshot; memory is published on every tick, even though its
    // reading did not change.
    EXPECT_EQ(order, (std::vector<std::string>{"memory", "cpuUsage", "cpuHistory", "downHistory", "upHistory",
                                               "loadCause", "load"}));
    EXPECT_DOUBLE_EQ(m.load(), 0.7);
    EXPECT_FALSE(m.snapshot());

    order.clear();
    // With detailed on, the snapshot is published first.
    m.setDetailed(true);
    rig.second(0.6);
    m.tick();
    EXPECT_EQ(order, (std::vector<std::string>{"snapshot", "memory", "cpuUsage", "cpuHistory", "downHistory",
                                               "upHistory", "loadCause", "load"}));
    ASSERT_TRUE(m.snapshot());
    EXPECT_EQ(m.snapshot()->thermalState, ThermalState::serious);
    EXPECT_EQ(m.snapshot()->uptime, 90061.5);
    // 1000 bytes over one second.
    EXPECT_DOUBLE_EQ(m.snapshot()->network.downloadBytesPerSec, 1000.0);
}

TEST(SystemMonitor, ATickInsideTheSpacingReadsNothingNew)
{
    Rig rig;
    // 0.1 s after priming is inside the one-second spacing, so the tick reads nothing.
    rig.clock.advance(0.1);
    rig.monitor->tick();
    EXPECT_EQ(rig.fakes.cpu->reads, 1);
    EXPECT_EQ(rig.fakes.network->counterReads, 1);
    EXPECT_EQ(rig.monitor->cpuUsage(), 0.0);

    rig.second();
    rig.monitor->tick();
    EXPECT_EQ(rig.fakes.cpu->reads, 2);
    rig.clock.advance(0.2);
    rig.monitor->tick();
    // Inside the spacing neither tick nor sampleNow reads again, and the use from the full second
    // stands.
    rig.monitor->sampleNow();
    EXPECT_EQ(rig.fakes.cpu->reads, 2);
    EXPECT_EQ(rig.fakes.network->counterReads, 2);
    EXPECT_DOUBLE_EQ(rig.monitor->cpuUsage(), 0.25);
}

TEST(SystemMonitor, SampleNowRightAfterConstruction)
{
    Rig rig;
    bool memorySignal = false;
    QObject::connect(rig.monitor.get(), &SystemMonitor::memoryChanged, [&] { memorySignal = true; });
    // No ticks have passed, so the CPU is all idle with no per-core shares and the rates are zero.
    // This call reads the battery once, which construction did not.
    const SystemSnapshot s = rig.monitor->sampleNow();
    EXPECT_EQ(s.cpu, (CPUStats{0, 0, 1, {}}));
    EXPECT_EQ(s.network.downloadBytesPerSec, 0.0);
    EXPECT_EQ(s.network.uploadBytesPerSec, 0.0);
    EXPECT_EQ(s.timestamp, rig.clock.now());
    EXPECT_FALSE(s.battery);
    // sampleNow stores its snapshot even while detailed is off.
    EXPECT_EQ(rig.monitor->snapshot(), s);
    // Only the snapshot and the use are published.
    EXPECT_FALSE(memorySignal);
    EXPECT_FALSE(rig.monitor->memory());
    EXPECT_EQ(rig.monitor->cpuHistory(), std::vector<double>(60, 0.0));
    EXPECT_EQ(rig.fakes.battery->reads, 1);
}

TEST(SystemMonitor, SixtyEntryHistories)
{
    Rig rig;
    SystemMonitor& m = *rig.monitor;
    // 59 ticks push 59 values, leaving one initial zero at the front.
    for (int i = 1; i <= 59; ++i) {
        rig.second(0.5);
        m.tick();
    }
    EXPECT_EQ(m.cpuHistory().front(), 0.0); // still an initial zero
    EXPECT_DOUBLE_EQ(m.cpuHistory().back(), 0.25);
    // The 60th tick pushes out the last initial zero.
    rig.second(0.5);
    m.tick();
    EXPECT_EQ(m.cpuHistory(), std::vector<double>(60, 0.25));
    EXPECT_EQ(m.downHistory(), std::vector<double>(60, 1000.0));
    EXPECT_EQ(m.upHistory(), std::vector<double>(60, 250.0));
    // With busy 1.0, the use is 100 of 200 ticks, which is 0.5.
    rig.second(1.0);
    m.tick();
    EXPECT_EQ(m.cpuHistory().size(), 60u);
    EXPECT_DOUBLE_EQ(m.cpuHistory().back(), 0.5);

    // push drops the oldest value, appends the new one and keeps the size.
    EXPECT_EQ(SystemMonitor::push({1, 2, 3}, 4), (std::vector<double>{2, 3, 4}));
}

TEST(SystemMonitor, DetailedOffKeepsTheLastSnapshot)
{
    Rig rig;
    SystemMonitor& m = *rig.monitor;
    // The comma runs tick() first; still no snapshot while detailed is off.
    EXPECT_FALSE((m.tick(), m.snapshot()));
    m.setDetailed(true);
    rig.second();
    m.tick();
    const SystemSnapshot kept = *m.snapshot();
    // Turning detailed off freezes the snapshot; later ticks with a different load leave it as it
    // was.
    m.setDetailed(false);
    for (int i = 0; i < 3; ++i) {
        rig.second(0.9);
        m.tick();
        EXPECT_EQ(m.snapshot(), kept);
    }
}

TEST(SystemMonitor, LoadFollowsMemoryPressure)
{
    Rig rig;
    // This stall reading outweighs the 0.1 CPU use: the load becomes 0.9, its cause memory, and
    // the pressure level critical.
    rig.fakes.memory->reading.psi = MemoryStall{50, 9};
    rig.second(0.2);
    rig.monitor->tick();
    EXPECT_DOUBLE_EQ(rig.monitor->load(), 0.9);
    EXPECT_EQ(rig.monitor->loadCause(), LoadCause::memory);
    EXPECT_EQ(rig.monitor->memory()->pressureLevel, MemoryPressureLevel::critical);
}

TEST(SystemMonitor, IntervalAndNetworkGapFromTheArgument)
{
    struct Case {
        double argument;
        int timerMs;
        double gap;
    };
    // An argument of 0.1 gives a 250 ms timer, 1 gives 1000 ms and 4 gives 4000 ms; the network
    // gap is 10 s for the first two and 20 s for 4.
    for (const Case& c : {Case{0.1, 250, 10}, Case{1, 1000, 10}, Case{4, 4000, 20}}) {
        Rig rig(c.argument);
        // start adds exactly one child QTimer, of the coarse type.
        rig.monitor->start();
        const auto timers = rig.monitor->findChildren<QTimer*>();
        ASSERT_EQ(timers.size(), 1);
        EXPECT_EQ(timers[0]->interval(), c.timerMs);
        EXPECT_EQ(timers[0]->timerType(), Qt::CoarseTimer);
        // Stopped so that only the manual ticks below read the counters.
        rig.monitor->stop();

        // Traffic across exactly the gap is measured, across a bit more it is not.
        rig.fakes.network->add("eth0", 1000, 0);
        rig.clock.advance(c.gap);
        rig.monitor->tick();
        EXPECT_GT(rig.monitor->downHistory().back(), 0.0) << c.argument;
        rig.fakes.network->add("eth0", 1000, 0);
        rig.clock.advance(c.gap + 0.5);
        rig.monitor->tick();
        EXPECT_EQ(rig.monitor->downHistory().back(), 0.0) << c.argument;
    }
}

TEST(SystemMonitor, StartStopAndRestart)
{
    Rig rig(0.25);
    SystemMonitor& m = *rig.monitor;
    m.stop(); // idle: nothing
    EXPECT_FALSE(m.isRunning());

    rig.second();
    m.start();
    // The second start neither adds a timer nor re-primes, since the reads rise by one only.
    m.start();
    EXPECT_TRUE(m.isRunning());
    EXPECT_EQ(m.findChildren<QTimer*>().size(), 1);
    // Starting primed fresh baselines.
    EXPECT_EQ(rig.fakes.cpu->reads, 2);
    EXPECT_EQ(rig.fakes.network->counterReads, 2);

    int loads = 0;
    QObject::connect(&m, &SystemMonitor::loadChanged, [&] { ++loads; });
    // 700 ms at a 250 ms interval gives the timer room for at least one tick.
    spin(700);
    EXPECT_GE(loads, 1);

    rig.second();
    m.tick();
    const double usage = m.cpuHistory().back();
    m.stop();
    EXPECT_FALSE(m.isRunning());
    const int stopped = loads;
    // No load is published after stop.
    spin(400);
    EXPECT_EQ(loads, stopped);

    // Counters that moved during the pause are dropped by the new baseline.
    rig.fakes.cpu->add(0, 0, 0, 10000);
    rig.clock.advance(5);
    m.start();
    rig.second();
    m.tick();
    EXPECT_DOUBLE_EQ(m.cpuUsage(), 0.25);
    // The new tick shifted the earlier last value to index 58.
    EXPECT_EQ(m.cpuHistory()[58], usage); // the history continues
    m.stop();
}

TEST(SystemMonitor, CallsFromAnotherThread)
{
    Rig rig;
    SystemMonitor& m = *rig.monitor;
    rig.second();

    std::optional<SystemSnapshot> fromWorker;
    // sampleNow called from the worker blocks until the main thread serves it, so the main thread
    // spins its event loop below.
    QThread* worker = QThread::create([&] {
        m.start();
        fromWorker = m.sampleNow(); // waits for the main thread to take it
    });
    worker->start();
    // Spins for up to 500 × 10 ms.
    for (int i = 0; i < 500 && !worker->isFinished(); ++i)
        spin(10);
    ASSERT_TRUE(worker->wait(5000));
    delete worker;
    ASSERT_TRUE(fromWorker);
    EXPECT_EQ(m.snapshot(), fromWorker);
    EXPECT_TRUE(m.isRunning());

    // stop() returns without help from the main thread; events are processed so that its effect
    // lands before the check.
    QThread* stopper = QThread::create([&] { m.stop(); });
    stopper->start();
    ASSERT_TRUE(stopper->wait(5000));
    delete stopper;
    QCoreApplication::processEvents();
    EXPECT_FALSE(m.isRunning());
}

TEST(SystemMonitor, SamplesTheRunningMachine)
{
    // Real sources and clock, no fakes.
    SystemMonitor monitor(1);
    // Gives the real counters 300 ms to move past the primed baseline.
    QThread::msleep(300);
    const SystemSnapshot s = monitor.sampleNow();
    EXPECT_GT(s.memory.total, 0u);
    EXPECT_GT(s.uptime, 0.0);
    // The user, system and idle shares add up to one.
    EXPECT_NEAR(s.cpu.user + s.cpu.system + s.cpu.idle, 1.0, 1e-9);
    // One share per online processor; the processors this process may run on
    // (a CPU set or affinity mask) can be fewer.
    EXPECT_EQ(s.cpu.perCore.size(), size_t(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_GE(monitor.cpuUsage(), 0.0);
    EXPECT_LE(monitor.cpuUsage(), 1.0);
}
