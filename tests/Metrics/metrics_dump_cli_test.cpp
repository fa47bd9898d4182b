/*
 * Runs the built binary with --metrics-dump in a temporary home and walks its standard output line
 * by line, matching each line against a pattern in a fixed order. The index i moves through the
 * header, CPU, memory, disk, battery, network and uptime lines. Battery detail and per-interface
 * lines are consumed only when present, and the test ends by requiring that every line was
 * matched.
 */
#include "KivoCore/DogPose.h"
#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::test;

namespace {
// Returns the match even when it fails, so later captured() calls yield empty strings instead of
// stopping the test; the failure is still recorded.
QRegularExpressionMatch must(const QString& line, const char* pattern)
{
    const QRegularExpression re(QString::fromUtf8(pattern));
    const auto m = re.match(line);
    EXPECT_TRUE(m.hasMatch()) << line.toStdString() << "\n  does not match " << pattern;
    return m;
}

// Accepts each form the size formatter prints: a zero in KB, singular and plural bytes, or a
// number with a unit from KB to EB.
const char* kSize = R"((?:Zero KB|1 byte|\d+ bytes|\d+(?:\.\d+)? [KMGTPE]B))";
} // namespace

TEST(MetricsDump, PrintsEveryLineOfTheReport)
{
    TempHome home;
    const RunResult r = runPomibar({"--metrics-dump"}, home.environment());
    ASSERT_FALSE(r.timedOut);
    ASSERT_EQ(r.exitCode, 0) << r.errText().toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.errText().toStdString();

    QStringList lines = r.outText().split('\n');
    // split leaves an empty last element when the output ends with a newline; removing it keeps
    // the final count check exact.
    ASSERT_EQ(lines.takeLast(), ""); // ends with a line break
    // Header, blank, 3 CPU, 2 memory, disk, battery (this machine has none),
    // network total, its interfaces, uptime, cost.
    ASSERT_GE(lines.size(), 11);
    int i = 0;
    must(lines[i++], R"(^키보메이트 · metrics dump  \d{4}-\d\d-\d\d \d\d:\d\d:\d\d \+0000$)");
    EXPECT_EQ(lines[i++], "");

    const auto cpu = must(lines[i++], R"(^CPU      사용 (\d+\.\d)%  user \d+\.\d%  system \d+\.\d%  idle \d+\.\d%$)");
    const double use = cpu.captured(1).toDouble();
    const auto cores = must(lines[i++], R"(^         코어 (\d+)개: (\d+(?: \d+)*)$)");
    EXPECT_EQ(cores.captured(2).split(' ').size(), cores.captured(1).toInt());
    const auto pose = must(lines[i++], R"(^         자세 (\w+) \((.+)\)$)");
    // The pose agrees with the printed use (to its tenth of a percent).
    const DogPose low = DogPose::forCPU((use - 0.05) / 100), high = DogPose::forCPU((use + 0.05) / 100);
    EXPECT_TRUE(pose.captured(1) == low.name() || pose.captured(1) == high.name()) << lines[i - 1].toStdString();
    EXPECT_EQ(pose.captured(2), DogPose::fromName(pose.captured(1))->label());

    const QString size = QString::fromUtf8(kSize);
    must(lines[i++], ("^메모리   전체 " + size + "  사용 " + size + R"(  압력 \d+\.\d% \((normal|warning|critical)\)$)")
                         .toUtf8());
    must(lines[i++], ("^         앱 " + size + "  wired " + size + "  압축 " + size + "  캐시 " + size + "  여유 " + size +
                      "  스왑 " + size + "$")
                         .toUtf8());
    must(lines[i++], R"(^저장공간 .+: 전체 \d+\.\d+ [GT]B  사용 \d+\.\d+ [GT]B  남음 \d+\.\d+ [GT]B$)");
    // This machine has no battery; one with a battery prints two lines.
    if (lines[i] == "배터리   없음") {
        ++i;
    } else {
        must(lines[i++], R"(^배터리   \d+%  (충전 완료|충전 중|전원 연결|배터리 사용)  남은 시간 (\d+:\d\d|계산 중)  사이클 (\d+|-)  성능 (\d+%|-)$)");
        must(lines[i++], R"(^         정밀 잔량 (\d+\.\d%|-)  성능 최대치 (\d+\.\d%|-)  온도 (-?\d+\.\d°C|-)$)");
    }
    const QString rate = size + "/s";
    must(lines[i++], ("^네트워크 합계 ↓ " + rate + "  ↑ " + rate + "$").toUtf8());
    while (i < lines.size() && lines[i].startsWith("         "))
        must(lines[i++], ("^         \\S+ \\(.+\\) (?:\\d+\\.\\d+\\.\\d+\\.\\d+|IPv4 없음)  ↓ " + rate + "  ↑ " + rate +
                          "  누적 ↓ \\d+ B  ↑ \\d+ B$")
                             .toUtf8());
    // Without thermal zones (as here) the state is nominal.
    const auto uptime = must(lines[i++], R"(^가동     \d+일 \d+시간 \d+분  열 상태 (정상|따뜻함|뜨거움|위험)$)");
    if (QDir(QStringLiteral("/sys/class/thermal")).entryList({QStringLiteral("thermal_zone*")}, QDir::Dirs).isEmpty()) {
        EXPECT_EQ(uptime.captured(1), QStringLiteral("정상"));
    }
    must(lines[i++], R"(^샘플 비용 \d+\.\d{3} ms \(첫 샘플\), \d+\.\d{3} ms \(다음 샘플\)$)");
    EXPECT_EQ(i, lines.size());
}
