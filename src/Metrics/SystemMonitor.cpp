#include "Metrics/SystemMonitor.h"
#include "Metrics/MemorySampler.h"
#include "Metrics/ThermalRules.h"

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace kivo {

namespace {
constexpr double kMinInterval = 0.25;
constexpr double kMinNetworkGap = 10.0;
} // namespace

// Members are built in declaration order, which is the order the samplers
// must take their baselines: CPU, disk (first background read), battery
// (nothing read yet), then the network with its first counters and names.
SystemMonitor::SystemMonitor(double interval, MetricSources sources, const Clock& clock, QObject* parent)
    : QObject(parent),
      clock_(clock),
      sources_(std::move(sources)),
      interval_(std::max(interval, kMinInterval)),
      cpu_(sources_.cpu, clock),
      disk_(sources_.disk, clock),
      battery_(sources_.battery, clock),
      network_(std::max(5.0 * interval, kMinNetworkGap), sources_.network, clock),
      cpuHistory_(kHistoryLength, 0.0),
      downHistory_(kHistoryLength, 0.0),
      upHistory_(kHistoryLength, 0.0)
{
}

// The timer is a child and dies with the monitor, so it never outlives it.
SystemMonitor::~SystemMonitor() = default;

bool SystemMonitor::onOwnThread() const { return QThread::currentThread() == thread(); }

void SystemMonitor::start()
{
    if (onOwnThread())
        startHere();
    else
        QMetaObject::invokeMethod(this, [this] { startHere(); }, Qt::QueuedConnection);
}

void SystemMonitor::stop()
{
    if (onOwnThread())
        stopHere();
    else
        QMetaObject::invokeMethod(this, [this] { stopHere(); }, Qt::QueuedConnection);
}

bool SystemMonitor::isRunning() const { return timer_ != nullptr; }

void SystemMonitor::startHere()
{
    if (timer_)
        return;
    // Fresh baselines: the first tick measures about one interval, not the pause.
    cpu_.sample();
    network_.update();
    timer_ = new QTimer(this);
    // Coarse timers may fire a few percent early or late, which lets the
    // system batch wake-ups; nothing here needs a precise second.
    timer_->setTimerType(Qt::CoarseTimer);
    timer_->setInterval(int(std::lround(interval_ * 1000.0)));
    connect(timer_, &QTimer::timeout, this, &SystemMonitor::tick);
    timer_->start();
}

void SystemMonitor::stopHere()
{
    if (!timer_)
        return;
    timer_->stop();
    // Stop may come from a slot of this very tick; delete once it has returned.
    timer_->deleteLater();
    timer_ = nullptr;
}

std::vector<double> SystemMonitor::push(std::vector<double> values, double value)
{
    if (!values.empty())
        values.erase(values.begin());
    values.push_back(value);
    return values;
}

void SystemMonitor::publishCpuUsage(const CPUStats& cpu)
{
    cpuUsage_ = CPUSampler::busyShare(cpu);
    emit cpuUsageChanged(cpuUsage_);
}

void SystemMonitor::tick()
{
    const CPUStats cpu = cpu_.sample();
    network_.update();
    const MemoryStats memory = MemorySampler::sample(*sources_.memory);

    if (detailed_) {
        snapshot_ = fullSnapshot(cpu, memory);
        emit snapshotChanged(*snapshot_);
    }
    memory_ = memory;
    emit memoryChanged(memory);
    publishCpuUsage(cpu);
    cpuHistory_ = push(std::move(cpuHistory_), cpuUsage_);
    emit cpuHistoryChanged(cpuHistory_);
    downHistory_ = push(std::move(downHistory_), network_.downloadBytesPerSec());
    emit downHistoryChanged(downHistory_);
    upHistory_ = push(std::move(upHistory_), network_.uploadBytesPerSec());
    emit upHistoryChanged(upHistory_);

    const ThermalState thermal = ThermalRules::current(*sources_.thermal);
    const Busyness::Score score = Busyness::score(cpuUsage_, memory, thermal);
    loadCause_ = score.cause;
    emit loadCauseChanged(loadCause_);
    load_ = score.load;
    emit loadChanged(load_);
}

SystemSnapshot SystemMonitor::sampleNow()
{
    if (onOwnThread())
        return sampleNowHere();
    // Waits for the monitor's thread; the caller must not be a thread that
    // thread is itself waiting for.
    SystemSnapshot result;
    QMetaObject::invokeMethod(this, [this, &result] { result = sampleNowHere(); }, Qt::BlockingQueuedConnection);
    return result;
}

SystemSnapshot SystemMonitor::sampleNowHere()
{
    const CPUStats cpu = cpu_.sample();
    network_.update();
    const MemoryStats memory = MemorySampler::sample(*sources_.memory);
    snapshot_ = fullSnapshot(cpu, memory);
    emit snapshotChanged(*snapshot_);
    publishCpuUsage(cpu);
    return *snapshot_;
}

SystemSnapshot SystemMonitor::fullSnapshot(const CPUStats& cpu, const MemoryStats& memory)
{
    SystemSnapshot s;
    s.timestamp = clock_.now();
    const double now = clock_.monotonic();
    s.disk = disk_.sample(now);
    s.battery = battery_.sample(now);
    s.network = network_.stats();
    s.uptime = sources_.system->uptime();
    s.thermalState = ThermalRules::current(*sources_.thermal);
    s.cpu = cpu;
    s.memory = memory;
    return s;
}

} // namespace kivo
