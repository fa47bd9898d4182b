// The cost of sampling the running machine: one full snapshot (what the
// dashboard pays every second while open) and one monitor tick (what the
// application pays every second for its whole life). A virtual clock moves a
// second per iteration so the samplers' spacing never turns a read into a
// cache hit.
#include "KivoCore/Clock.h"
#include "Metrics/SystemMonitor.h"
#include "Platform/LinuxCpuSource.h"
#include "Platform/LinuxMemorySource.h"
#include "Platform/LinuxNetworkSource.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace kivo;

static void BM_FullSample(benchmark::State& state)
{
    FakeClock clock(1.7e9, 1000.0);
    SystemMonitor monitor(1, MetricSources::live(), clock);
    for (auto _ : state) {
        clock.advance(1.0);
        benchmark::DoNotOptimize(monitor.sampleNow());
    }
}
BENCHMARK(BM_FullSample)->Unit(benchmark::kMicrosecond);

static void BM_MonitorTick(benchmark::State& state)
{
    FakeClock clock(1.7e9, 1000.0);
    SystemMonitor monitor(1, MetricSources::live(), clock);
    for (auto _ : state) {
        clock.advance(1.0);
        monitor.tick();
        benchmark::DoNotOptimize(monitor.load());
    }
}
BENCHMARK(BM_MonitorTick)->Unit(benchmark::kMicrosecond);

// The parts of a tick, to see where its time goes.
static void BM_CpuRead(benchmark::State& state)
{
    LinuxCpuSource source;
    for (auto _ : state)
        benchmark::DoNotOptimize(source.read());
}
BENCHMARK(BM_CpuRead)->Unit(benchmark::kMicrosecond);

static void BM_MemoryRead(benchmark::State& state)
{
    LinuxMemorySource source;
    for (auto _ : state)
        benchmark::DoNotOptimize(source.read());
}
BENCHMARK(BM_MemoryRead)->Unit(benchmark::kMicrosecond);

static void BM_NetworkCounters(benchmark::State& state)
{
    LinuxNetworkSource source;
    for (auto _ : state)
        benchmark::DoNotOptimize(source.readCounters());
}
BENCHMARK(BM_NetworkCounters)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
