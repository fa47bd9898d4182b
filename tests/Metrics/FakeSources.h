/*
 * Test doubles for the metric source interfaces. Each fake returns whatever a test puts in its
 * public fields, and most also tally their calls so a test can check how often a sampler or the
 * monitor really read. Fakes holds one of each behind shared pointers, so the test and the code
 * under test share the same objects. Only FakeDisk blocks: with gate set, its read waits on a
 * condition variable until allow() is called, so a test can hold a background read open.
 * copyFixture and fixture find fixture files and copy them to where a test may change them.
 */
#pragma once
// In-memory sources that count their reads, for the samplers and the monitor.
#include "Metrics/MetricSources.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace kivo::test {

struct FakeCpu : CpuSource {
    // Starts as one processor with all counters zero, which gives a sampler a usable baseline;
    // resetting it to nullopt makes read() report a failure.
    std::optional<std::vector<CpuTicks>> ticks = std::vector<CpuTicks>{{0, 0, 0, 0}};
    int reads = 0;
    std::optional<std::vector<CpuTicks>> read() override
    {
        ++reads;
        return ticks;
    }
    // Adds to one processor's counters.
    void add(size_t cpu, uint64_t user, uint64_t system, uint64_t idle, uint64_t nice = 0)
    {
        // Requires ticks to hold a vector with an entry at index cpu.
        auto& t = (*ticks)[cpu];
        t.user += user;
        t.system += system;
        t.idle += idle;
        t.nice += nice;
    }
};

struct FakeMemory : MemorySource {
    MemoryReading reading;
    // Mutable because read() is const, and atomic so reads from more than one thread are counted
    // without a data race.
    mutable std::atomic<int> reads{0};
    MemoryReading read() const override
    {
        ++reads;
        return reading;
    }
};

struct FakeNetwork : NetworkSource {
    // Present but empty by default; nullopt makes readCounters() report a failure.
    std::optional<std::vector<InterfaceCounters>> counters = std::vector<InterfaceCounters>{};
    std::map<std::string, std::string> addresses;
    std::optional<std::string> primary;
    std::optional<std::map<std::string, std::string>> names = std::map<std::string, std::string>{};
    int counterReads = 0;
    int nameReads = 0;
    std::optional<std::vector<InterfaceCounters>> readCounters() override
    {
        ++counterReads;
        return counters;
    }
    std::map<std::string, std::string> ipv4Addresses() override { return addresses; }
    std::optional<std::string> primaryInterface() override { return primary; }
    std::optional<std::map<std::string, std::string>> displayNames() override
    {
        ++nameReads;
        return names;
    }
    // Adds to every entry whose name matches and ignores unknown names; counters must hold a
    // value.
    void add(const std::string& name, uint64_t rx, uint64_t tx)
    {
        for (auto& c : *counters)
            if (c.name == name) {
                c.rx += rx;
                c.tx += tx;
            }
    }
};

struct FakeBattery : BatterySource {
    std::optional<BatteryReading> reading;
    int reads = 0;
    std::optional<BatteryReading> read() override
    {
        ++reads;
        return reading;
    }
};

// A disk whose reads wait until the test lets them through.
struct FakeDisk : DiskSource {
    std::mutex m;
    // One condition variable serves the started, finished and allowed predicates, which is why
    // every change uses notify_all.
    std::condition_variable cv;
    // Permits handed out by allow(); each gated read uses one, and permits given before a read
    // starts are kept for it.
    int allowed = 0;
    int started = 0;
    int finished = 0;
    std::optional<DiskReading> reading = DiskReading{"data", 1000, 250};
    bool gate = false; // when true, each read waits for allow()

    // started is raised and announced before any wait, so waitStarted() sees a read that is still
    // blocked.
    std::optional<DiskReading> read() override
    {
        std::unique_lock lock(m);
        ++started;
        cv.notify_all();
        if (gate)
            cv.wait(lock, [&] { return allowed > 0; });
        if (gate)
            --allowed;
        ++finished;
        cv.notify_all();
        return reading;
    }
    void allow()
    {
        std::lock_guard lock(m);
        ++allowed;
        cv.notify_all();
    }
    // Returns false if fewer than count reads have finished after 10 seconds, so a stuck test
    // fails instead of hanging.
    bool waitFinished(int count)
    {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return finished >= count; });
    }
    bool waitStarted(int count)
    {
        std::unique_lock lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return started >= count; });
    }
    int startedCount()
    {
        std::lock_guard lock(m);
        return started;
    }
};

struct FakeThermal : ThermalSource {
    std::vector<ThermalZone> zones;
    std::vector<ThermalZone> read() override { return zones; }
};

struct FakeSystemInfo : SystemInfoSource {
    // 90061.5 s is one day, one hour, one minute and 1.5 seconds, so every uptime unit is
    // non-zero.
    double seconds = 90061.5;
    std::optional<std::string> processor;
    std::optional<std::string> prettyName;
    std::optional<std::string> kernel;
    double uptime() const override { return seconds; }
    // Never finds an executable, whatever the process id.
    std::optional<std::string> executablePath(pid_t) const override { return std::nullopt; }
    std::optional<std::string> processorName() const override { return processor; }
    std::optional<std::string> osPrettyName() const override { return prettyName; }
    std::optional<std::string> kernelRelease() const override { return kernel; }
};

struct Fakes {
    std::shared_ptr<FakeCpu> cpu = std::make_shared<FakeCpu>();
    std::shared_ptr<FakeMemory> memory = std::make_shared<FakeMemory>();
    std::shared_ptr<FakeNetwork> network = std::make_shared<FakeNetwork>();
    std::shared_ptr<FakeBattery> battery = std::make_shared<FakeBattery>();
    std::shared_ptr<FakeDisk> disk = std::make_shared<FakeDisk>();
    std::shared_ptr<FakeThermal> thermal = std::make_shared<FakeThermal>();
    std::shared_ptr<FakeSystemInfo> system = std::make_shared<FakeSystemInfo>();

    // Copies the pointers, not the fakes, so changes a test makes through Fakes reach the
    // samplers.
    MetricSources sources() const { return {cpu, memory, network, battery, disk, thermal, system}; }
};

// Copies a fixture folder (or file) to a path, so a test may change it.
inline void copyFixture(const QString& from, const QString& to)
{
    // A missing path is neither a file nor a folder with entries, so nothing is copied.
    QFileInfo info(from);
    if (info.isFile()) {
        writeFile(to, readFile(from));
        return;
    }
    QDir dir(from);
    // Hidden entries are included, so dot-files in fixtures are copied too; the recursion rebuilds
    // the same relative layout under to.
    for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        copyFixture(e.absoluteFilePath(), to + QLatin1Char('/') + e.fileName());
}

inline QString fixture(const QString& name) { return fixturesDir() + QLatin1Char('/') + name; }

} // namespace kivo::test
