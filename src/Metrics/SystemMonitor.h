#pragma once
#include "KivoCore/Clock.h"
#include "Metrics/BatterySampler.h"
#include "Metrics/Busyness.h"
#include "Metrics/CPUSampler.h"
#include "Metrics/DiskSampler.h"
#include "Metrics/MetricSources.h"
#include "Metrics/NetworkSampler.h"
#include "Models/MetricRecords.h"

#include <QObject>
#include <optional>
#include <vector>

class QTimer;

namespace kivo {

// The once-a-second heartbeat: samples CPU, network and memory, computes the
// load and its cause and publishes them; while `detailed` is on it also
// publishes a full snapshot every tick. Lives on the thread that made it
// (the main thread); start, stop and sampleNow may be called from any thread.
class SystemMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr int kHistoryLength = 60;

    // Builds the samplers and takes their baselines; does not start the timer.
    explicit SystemMonitor(double interval, MetricSources sources = MetricSources::live(),
                           const Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~SystemMonitor() override;

    // Starts the repeating timer after fresh baselines; nothing when it runs.
    void start();
    // Stops the timer; nothing when it does not run. It may start again.
    void stop();
    bool isRunning() const;

    // A full sample at once: publishes `snapshot` and `cpuUsage` and returns
    // the snapshot. Leaves memory, histories, cause and load alone.
    SystemSnapshot sampleNow();
    // One timer sample; the timer calls it every interval.
    void tick();

    const std::optional<SystemSnapshot>& snapshot() const { return snapshot_; }
    double cpuUsage() const { return cpuUsage_; }
    const std::vector<double>& cpuHistory() const { return cpuHistory_; }
    const std::vector<double>& downHistory() const { return downHistory_; }
    const std::vector<double>& upHistory() const { return upHistory_; }
    const std::optional<MemoryStats>& memory() const { return memory_; }
    LoadCause loadCause() const { return loadCause_; }
    double load() const { return load_; }

    bool detailed() const { return detailed_; }
    void setDetailed(bool on) { detailed_ = on; }

    // Drops the first (oldest) value and appends the new one.
    static std::vector<double> push(std::vector<double> values, double value);

signals:
    void snapshotChanged(const kivo::SystemSnapshot& snapshot);
    void memoryChanged(const kivo::MemoryStats& memory);
    void cpuUsageChanged(double cpuUsage);
    void cpuHistoryChanged(const std::vector<double>& history);
    void downHistoryChanged(const std::vector<double>& history);
    void upHistoryChanged(const std::vector<double>& history);
    void loadCauseChanged(kivo::LoadCause cause);
    // Always last of a tick: cause, memory and use are already in place.
    void loadChanged(double load);

private:
    bool onOwnThread() const;
    void startHere();
    void stopHere();
    SystemSnapshot sampleNowHere();
    SystemSnapshot fullSnapshot(const CPUStats& cpu, const MemoryStats& memory);
    void publishCpuUsage(const CPUStats& cpu);

    const Clock& clock_;
    MetricSources sources_;
    double interval_;
    QTimer* timer_ = nullptr;
    CPUSampler cpu_;
    DiskSampler disk_;
    BatterySampler battery_;
    NetworkSampler network_;

    std::optional<SystemSnapshot> snapshot_;
    double cpuUsage_ = 0;
    std::vector<double> cpuHistory_;
    std::vector<double> downHistory_;
    std::vector<double> upHistory_;
    std::optional<MemoryStats> memory_;
    LoadCause loadCause_ = LoadCause::cpu;
    double load_ = 0;
    bool detailed_ = false;
};

} // namespace kivo
