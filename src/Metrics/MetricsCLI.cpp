/*
 * Builds a plain-text report of one SystemSnapshot, with Korean labels, and runs a small command
 * that samples the machine twice and prints that report followed by the time each sample took. The
 * report's order is fixed: header, CPU with per-core shares and pose, memory and its breakdown,
 * disk, battery, network with each interface, then uptime and thermal state.
 */
#include "Metrics/MetricsCLI.h"
#include "KivoCore/Clock.h"
#include "KivoCore/DogPose.h"
#include "KivoCore/Fmt.h"
#include "KivoCore/NumberFormat.h"
#include "Metrics/ByteCount.h"
#include "Metrics/MemorySampler.h"
#include "Metrics/SystemMonitor.h"

#include <QDateTime>
#include <algorithm>
#include <climits>
#include <cmath>
#include <thread>

namespace kivo::MetricsCLI {

namespace {

const QString kIndent = QStringLiteral("         ");

// Counts above INT64_MAX are clamped before the signed conversion that ByteCount::format needs.
QString memory(uint64_t bytes)
{
    return ByteCount::format(int64_t(std::min<uint64_t>(bytes, uint64_t(INT64_MAX))), ByteCount::Style::memory);
}

// The format string takes the value unscaled, so callers pass values already in percent or
// degrees.
QString percentOrDash(const std::optional<double>& value, const char* format)
{
    return value ? qformat(format, *value) : QStringLiteral("-");
}

QString thermalText(ThermalState state)
{
    switch (state) {
    case ThermalState::nominal: return QStringLiteral("정상");
    case ThermalState::fair: return QStringLiteral("따뜻함");
    case ThermalState::serious: return QStringLiteral("뜨거움");
    case ThermalState::critical: return QStringLiteral("위험");
    }
    // Reached only for a value outside the four listed states.
    return QStringLiteral("알 수 없음");
}

// The date as the report has always shown it: UTC with its offset.
QString describeDate(double secondsSince1970)
{
    // The milliseconds are floored, so 1.9999 s shows as second 1, never rounded up into the next
    // second.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(secondsSince1970 * 1000)), Qt::UTC);
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

} // namespace

QString rate(double bytesPerSecond)
{
    // The fraction is dropped; a value the count cannot hold is clamped rather than trapping.
    int64_t whole = 0;
    // 9.2e18 sits just below INT64_MAX; negative and NaN rates fail the > 0 test and show as zero.
    if (bytesPerSecond >= 9.2e18)
        whole = INT64_MAX;
    else if (bytesPerSecond > 0)
        whole = int64_t(bytesPerSecond);
    return ByteCount::format(whole, ByteCount::Style::file) + QStringLiteral("/s");
}

QStringList report(const SystemSnapshot& s)
{
    QStringList out;
    out << QStringLiteral("키보메이트 · metrics dump  ") + describeDate(s.timestamp);
    out << QString();

    // The headline share goes through busyShare, so it stays within 0...100 % even when the user
    // and system figures printed after it do not.
    const double total = CPUSampler::busyShare(s.cpu);
    out << QStringLiteral("CPU      사용 ") + qformat("%.1f%%", total * 100) + QStringLiteral("  user ") +
               qformat("%.1f%%", s.cpu.user * 100) + QStringLiteral("  system ") + qformat("%.1f%%", s.cpu.system * 100) +
               QStringLiteral("  idle ") + qformat("%.1f%%", s.cpu.idle * 100);
    QStringList cores;
    for (double c : s.cpu.perCore)
        cores << qformat("%.0f", c * 100);
    out << kIndent + QStringLiteral("코어 ") + QString::number(s.cpu.perCore.size()) + QStringLiteral("개: ") +
               cores.join(QLatin1Char(' '));
    // The dog pose is picked from the same clamped total printed above.
    const DogPose pose = DogPose::forCPU(total);
    out << kIndent + QStringLiteral("자세 ") + pose.name() + QStringLiteral(" (") + pose.label() + QStringLiteral(")");

    const MemoryStats& m = s.memory;
    out << QStringLiteral("메모리   전체 ") + memory(m.total) + QStringLiteral("  사용 ") +
               memory(MemorySampler::used(m)) +
               QStringLiteral("  압력 ") + qformat("%.1f%%", m.pressure * 100) + QStringLiteral(" (") +
               m.pressureLevel.rawValue() + QStringLiteral(")");
    out << kIndent + QStringLiteral("앱 ") + memory(m.app) + QStringLiteral("  wired ") + memory(m.wired) +
               QStringLiteral("  압축 ") + memory(m.compressed) + QStringLiteral("  캐시 ") + memory(m.cachedFiles) +
               QStringLiteral("  여유 ") + memory(m.free) + QStringLiteral("  스왑 ") + memory(m.swapUsed);

    if (const auto& d = s.disk) {
        // Available space larger than the total shows as 0 used rather than wrapping around.
        const uint64_t diskUsed = d->available > d->total ? 0 : d->total - d->available;
        out << QStringLiteral("저장공간 ") + d->volumeName + QStringLiteral(": 전체 ") + Fmt::disk(d->total) +
                   QStringLiteral("  사용 ") + Fmt::disk(diskUsed) + QStringLiteral("  남음 ") + Fmt::disk(d->available);
    } else {
        out << QStringLiteral("저장공간 읽기 실패");
    }

    if (const auto& b = s.battery) {
        // The first matching state wins: charged, then charging, then plugged in, then on battery.
        const QString state = b->isCharged    ? QStringLiteral("충전 완료")
                              : b->isCharging ? QStringLiteral("충전 중")
                              : b->isPluggedIn ? QStringLiteral("전원 연결")
                                               : QStringLiteral("배터리 사용");
        // Example: 125 minutes prints as "2:05"; with no estimate the label for "calculating" is
        // shown instead.
        const QString remaining = b->minutesRemaining
                                      ? qformat("%d:%02d", *b->minutesRemaining / 60, *b->minutesRemaining % 60)
                                      : QStringLiteral("계산 중");
        const QString cycles = b->cycleCount ? QString::number(*b->cycleCount) : QStringLiteral("-");
        const QString health = b->healthPercent ? QString::number(*b->healthPercent) + QStringLiteral("%") : QStringLiteral("-");
        out << QStringLiteral("배터리   ") + QString::number(b->percent) + QStringLiteral("%  ") + state +
                   QStringLiteral("  남은 시간 ") + remaining + QStringLiteral("  사이클 ") + cycles +
                   QStringLiteral("  성능 ") + health;
        out << kIndent + QStringLiteral("정밀 잔량 ") + percentOrDash(b->levelPrecise, "%.1f%%") +
                   QStringLiteral("  성능 최대치 ") + percentOrDash(b->healthPrecise, "%.1f%%") +
                   QStringLiteral("  온도 ") + percentOrDash(b->temperatureCelsius, "%.1f°C");
    } else {
        out << QStringLiteral("배터리   없음");
    }

    out << QStringLiteral("네트워크 합계 ↓ ") + rate(s.network.downloadBytesPerSec) + QStringLiteral("  ↑ ") +
               rate(s.network.uploadBytesPerSec);
    // Per-interface totals are raw byte counts with a "B" suffix, not passed through ByteCount.
    for (const NetworkInterfaceStats& i : s.network.interfaces)
        out << kIndent + i.bsdName + QStringLiteral(" (") + i.displayName + QStringLiteral(") ") +
                   i.ipv4.value_or(QStringLiteral("IPv4 없음")) + QStringLiteral("  ↓ ") + rate(i.downloadBytesPerSec) +
                   QStringLiteral("  ↑ ") + rate(i.uploadBytesPerSec) + QStringLiteral("  누적 ↓ ") +
                   QString::number(i.totalReceived) + QStringLiteral(" B  ↑ ") + QString::number(i.totalSent) +
                   QStringLiteral(" B");

    // The fraction is dropped; a value the count cannot hold is clamped, as a
    // cast of it would be undefined.
    long long secs = 0;
    // Negative and NaN uptimes show as zero; very large ones are clamped to LLONG_MAX.
    if (s.uptime >= 9.2e18)
        secs = LLONG_MAX;
    else if (s.uptime > 0)
        secs = (long long)s.uptime;
    // Example: 90,061 s is 1 day, 1 hour and 1 minute; seconds are not shown.
    out << QStringLiteral("가동     ") + QString::number(secs / 86400) + QStringLiteral("일 ") +
               QString::number((secs % 86400) / 3600) + QStringLiteral("시간 ") + QString::number((secs % 3600) / 60) +
               QStringLiteral("분  열 상태 ") + thermalText(s.thermalState);
    return out;
}

// The inputs are nanoseconds and the line shows milliseconds to three decimals.
QString costLine(double firstNanoseconds, double nextNanoseconds)
{
    return qformat("샘플 비용 %.3f ms (첫 샘플), %.3f ms (다음 샘플)", firstNanoseconds / 1e6, nextNanoseconds / 1e6);
}

void run(const std::function<void(const QString&)>& print)
{
    const Clock& clock = Clock::system();
    SystemMonitor monitor(1);
    // Waits one second after construction, so the first timed sample does not come straight after
    // the monitor is built.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    double t0 = clock.monotonic();
    const SystemSnapshot snapshot = monitor.sampleNow();
    // The seconds from the clock are turned into nanoseconds, which costLine expects.
    const double first = (clock.monotonic() - t0) * 1e9;

    // The 300 ms pause is longer than CPUSampler::kSpacing of 250 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    t0 = clock.monotonic();
    // This sample's result is discarded; only its duration is reported.
    monitor.sampleNow();
    const double next = (clock.monotonic() - t0) * 1e9;

    // The report shows the first snapshot; the cost line always comes last.
    for (const QString& line : report(snapshot))
        print(line);
    print(costLine(first, next));
}

} // namespace kivo::MetricsCLI
