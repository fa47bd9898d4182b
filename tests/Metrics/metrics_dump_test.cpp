/*
 * Feeds hand-built snapshots to the report formatter and compares the lines exactly. It then
 * changes single fields to check how a missing disk, the battery states, a missing remaining time
 * and an oversized uptime are printed, and ends with the cost line and the rate formatter's
 * clamping at both ends.
 */
#include "Metrics/MetricsCLI.h"

#include <gtest/gtest.h>

using namespace kivo;

TEST(MetricsCLI, ReportOfAFullSnapshot)
{
    SystemSnapshot s;
    s.timestamp = 1767225600.75; // 2026-01-01 00:00:00.75 UTC
    s.cpu = {0.8, 0.45, 0.0, {1.0, 0.125, 0.0}};
    s.memory = {8ull << 30, 1ull << 30, 512ull << 20, 0, 2ull << 30, 3ull << 30, 0, 0.256, MemoryPressureLevel::warning};
    s.disk = DiskStats{"root", 1000000000ull, 2000000000ull};
    BatteryStats b;
    b.percent = 42;
    b.isPluggedIn = true;
    b.minutesRemaining = 5;
    b.healthPercent = 93;
    b.levelPrecise = 200.0 / 3.0;
    b.temperatureCelsius = 30.55;
    s.battery = b;
    s.network.downloadBytesPerSec = 1234.9;
    s.network.uploadBytesPerSec = 0;
    s.network.interfaces = {{"wlp2s0", "Wi-Fi", QString("192.168.1.23"), 999.9, 2500000, 10, 20},
                            {"eth1", "eth1", std::nullopt, 0, 0, 0, 5}};
    // 90061.9 s is 1 day, 1 hour, 1 minute and 1.9 seconds; the report shows only days, hours and
    // minutes.
    s.uptime = 90061.9;
    s.thermalState = ThermalState::serious;

    const QStringList expected = {
        "키보메이트 · metrics dump  2026-01-01 00:00:00 +0000",
        "",
        "CPU      사용 100.0%  user 80.0%  system 45.0%  idle 0.0%",
        "         코어 3개: 100 12 0", // 12.5 rounds to even
        "         자세 exhausted (헉헉 땀 뻘뻘)",
        "메모리   전체 8 GB  사용 1.5 GB  압력 25.6% (warning)",
        "         앱 1 GB  wired 512 MB  압축 Zero KB  캐시 2 GB  여유 3 GB  스왑 Zero KB",
        "저장공간 root: 전체 1.0 GB  사용 0.0 GB  남음 2.0 GB",
        "배터리   42%  전원 연결  남은 시간 0:05  사이클 -  성능 93%",
        "         정밀 잔량 66.7%  성능 최대치 -  온도 30.6°C",
        "네트워크 합계 ↓ 1 KB/s  ↑ Zero KB/s",
        "         wlp2s0 (Wi-Fi) 192.168.1.23  ↓ 2.5 MB/s  ↑ 999 bytes/s  누적 ↓ 20 B  ↑ 10 B",
        "         eth1 (eth1) IPv4 없음  ↓ Zero KB/s  ↑ Zero KB/s  누적 ↓ 5 B  ↑ 0 B",
        "가동     1일 1시간 1분  열 상태 뜨거움",
    };
    EXPECT_EQ(MetricsCLI::report(s), expected);

    s.disk.reset();
    s.battery->isCharged = true;
    s.battery->minutesRemaining = 135;
    s.battery->cycleCount = 12;
    const QStringList l = MetricsCLI::report(s);
    EXPECT_EQ(l[7], "저장공간 읽기 실패");
    EXPECT_EQ(l[8], "배터리   42%  충전 완료  남은 시간 2:15  사이클 12  성능 93%");
    s.battery.reset();
    EXPECT_EQ(MetricsCLI::report(s)[8], "배터리   없음");
    EXPECT_EQ(MetricsCLI::report(s)[9], "네트워크 합계 ↓ 1 KB/s  ↑ Zero KB/s");
    s.battery = BatteryStats{};
    s.battery->minutesRemaining.reset();
    EXPECT_EQ(MetricsCLI::report(s)[8], "배터리   0%  배터리 사용  남은 시간 계산 중  사이클 -  성능 -");

    // An uptime too large for a count of seconds is held at the largest one.
    s.uptime = 1e300;
    // 1e300 is held at 9223372036854775807 seconds, the largest signed 64-bit count, which splits
    // into 106751991167300 days, 15 hours and 30 minutes, with 7 seconds dropped.
    EXPECT_EQ(MetricsCLI::report(s).last(), "가동     106751991167300일 15시간 30분  열 상태 뜨거움");

    // Costs are given in nanoseconds: 1234567 ns prints as 1.235 ms and 89000 ns as 0.089 ms.
    EXPECT_EQ(MetricsCLI::costLine(1234567, 89000), "샘플 비용 1.235 ms (첫 샘플), 0.089 ms (다음 샘플)");
    EXPECT_EQ(MetricsCLI::rate(-5), "Zero KB/s");
    // The rate is likewise held at the largest signed 64-bit count, about 9.22 times 10 to the 18
    // bytes, printed in EB.
    EXPECT_EQ(MetricsCLI::rate(1e300), "9.22 EB/s");
}
