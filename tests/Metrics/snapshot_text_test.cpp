/*
 * Checks the plain-language text built from a snapshot: the summary lines, the verdicts that
 * explain slowness, and the grouping of busy processes under application names. Thresholds are
 * probed on both sides of each boundary: CPU share at 0.3 and 0.7, free disk at a tenth, battery
 * at 20 percent and uptime at one week. The last test reads an executable link from a temporary
 * directory laid out like /proc to turn CPU windows into busy application names.
 */
#include "FakeSources.h"
#include "Metrics/SystemSnapshotText.h"
#include "Platform/LinuxSystemInfoSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::test;
namespace T = kivo::SystemSnapshotText;

namespace {
// A snapshot that triggers no warning: 10 percent CPU from user plus system, half of memory in
// use, 40 percent of the disk free and one day up.
SystemSnapshot healthy()
{
    SystemSnapshot s;
    s.cpu = {0.06, 0.04, 0.9, {}};
    s.memory.total = 16ull << 30;
    s.memory.app = 6ull << 30;
    s.memory.wired = 1ull << 30;
    s.memory.compressed = 1ull << 30;
    s.disk = DiskStats{"/", 500000000000ull, 200000000000ull};
    s.uptime = 86400;
    return s;
}

QStringList qs(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out << QString::fromUtf8(i);
    return out;
}
} // namespace

TEST(SystemSnapshotText, Lines)
{
    SystemSnapshot s = healthy();
    s.network.downloadBytesPerSec = 2500000;
    s.network.uploadBytesPerSec = 1200;
    // Memory use counts app, wired and compressed together, 8 of 16 GB here; the network line uses
    // decimal units, so 1200 bytes shows as 1.2 kB/s.
    EXPECT_EQ(T::lines(s, std::nullopt), qs({"CPU: 10.0%", "메모리: 50.0% (8.0 GB / 16.0 GB, 압력 보통)",
                                             "저장 공간: 200.0 GB 남음 (전체 500.0 GB)", "발열: 보통",
                                             "네트워크: 다운로드 2.5 MB/s, 업로드 1.2 kB/s", "켜진 지: 1일"}));

    // User and system together exceed one, at 1.2 here, and are shown as 100.0%.
    s.cpu = {0.9, 0.3, 0, {}};
    s.memory = MemoryStats{};
    s.memory.pressureLevel = MemoryPressureLevel::critical;
    s.disk.reset();
    s.battery = BatteryStats{};
    s.battery->percent = 64;
    s.battery->isPluggedIn = true;
    s.thermalState = ThermalState::fair;
    // An empty busy list prints a line saying none, while nullopt leaves that line out.
    const QStringList l = T::lines(s, QStringList{});
    EXPECT_EQ(l[0], "CPU: 100.0%");
    EXPECT_EQ(l[1], "메모리: 0.0% (0 MB / 0 MB, 압력 매우 높음)");
    EXPECT_EQ(l[2], "배터리: 64% (전원 연결)");
    EXPECT_EQ(l[3], "발열: 조금 따뜻함");
    EXPECT_EQ(l.last(), "바쁜 앱: 없음");

    s.battery->isCharging = true;
    // A negative share is shown as 0.0%.
    s.cpu = {-1, 0, 0, {}};
    // Only the first three busy names are listed.
    const QStringList c = T::lines(s, qs({"a", "b", "c", "d"}));
    EXPECT_EQ(c[0], "CPU: 0.0%");
    EXPECT_EQ(c[2], "배터리: 64% (충전 중)");
    EXPECT_EQ(c.last(), "바쁜 앱: a, b, c");
}

TEST(SystemSnapshotText, Verdicts)
{
    EXPECT_EQ(T::verdicts(healthy()),
              qs({"지금 숫자로는 느릴 뚜렷한 이유 없음", "CPU 여유 있음", "메모리 넉넉함", "저장 공간 넉넉함"}));

    struct Cpu {
        double share;
        const char* verdict;
    };
    for (const Cpu& c : {Cpu{0.3, "CPU는 조금 바쁘지만 괜찮음"}, Cpu{0.7, "CPU가 많이 바쁨, 느린 이유일 수 있음"},
                         Cpu{0.2999, "CPU 여유 있음"}}) {
        SystemSnapshot s = healthy();
        // 0.2999 sits just under the 0.3 boundary and still counts as spare; 0.3 itself and 0.7
        // fall into the busier verdicts.
        s.cpu = {c.share, 0, 1 - c.share, {}};
        EXPECT_TRUE(T::verdicts(s).contains(QString::fromUtf8(c.verdict))) << c.share;
    }

    SystemSnapshot busy = healthy();
    busy.cpu = {0.9, 0, 0.1, {}};
    busy.memory.pressureLevel = MemoryPressureLevel::critical;
    EXPECT_EQ(T::verdicts(busy), qs({"CPU가 많이 바쁨, 느린 이유일 수 있음", "메모리가 아주 부족함, 느린 가장 큰 이유",
                                     "저장 공간 넉넉함"}));

    SystemSnapshot disk = healthy();
    // 50 of 500 GB free is exactly a tenth and still counts as enough; 49.5 GB falls below it and
    // leads the list.
    disk.disk->available = 50000000000ull; // 10 % exactly
    EXPECT_TRUE(T::verdicts(disk).contains("저장 공간 넉넉함"));
    disk.disk->available = 49500000000ull;
    EXPECT_EQ(T::verdicts(disk).first(), "저장 공간이 거의 참, 정리 필요");
    // With a zero total no disk verdict is given, yet the disk line is still printed.
    disk.disk->total = 0;
    const QStringList noJudgement = T::verdicts(disk);
    EXPECT_FALSE(noJudgement.contains("저장 공간 넉넉함"));
    EXPECT_FALSE(noJudgement.contains("저장 공간이 거의 참, 정리 필요"));
    EXPECT_TRUE(T::lines(disk, std::nullopt)[2].startsWith("저장 공간: "));

    struct Battery {
        int percent;
        bool charging, plugged, problem;
    };
    // At 20 percent and not charging the battery is a problem even when plugged in; charging, or
    // 21 percent, is not.
    for (const Battery& b : {Battery{20, false, true, true}, Battery{20, true, true, false}, Battery{21, false, false, false}}) {
        SystemSnapshot s = healthy();
        s.battery = BatteryStats{};
        s.battery->percent = b.percent;
        s.battery->isCharging = b.charging;
        s.battery->isPluggedIn = b.plugged;
        EXPECT_EQ(T::verdicts(s).contains("배터리 부족, 충전 필요"), b.problem) << b.percent;
    }

    SystemSnapshot old = healthy();
    // 604800 s is exactly seven days and is not yet too long; one second more adds the restart
    // verdict at the end.
    old.uptime = 604800;
    EXPECT_FALSE(T::verdicts(old).contains("오래 켜 둠, 재시동하면 나아질 수 있음"));
    old.uptime = 604801;
    EXPECT_EQ(T::verdicts(old).first(), "지금 숫자로는 느릴 뚜렷한 이유 없음");
    EXPECT_EQ(T::verdicts(old).last(), "오래 켜 둠, 재시동하면 나아질 수 있음");

    SystemSnapshot hot = healthy();
    hot.thermalState = ThermalState::serious;
    EXPECT_EQ(T::verdicts(hot).first(), "맥이 뜨거워서 스스로 속도를 낮추는 중");
}

TEST(SystemSnapshotText, TopNames)
{
    using E = T::ProcessEntry;
    // Two helpers inside one bundle count as one app; a lone process under a tenth does not.
    EXPECT_EQ(T::topNames({E{"Helper", "/Applications/Slack.app/Contents/Frameworks/Helper.app/Contents/MacOS/Helper", 0.06},
                           E{"Slack", "/Applications/Slack.app/Contents/MacOS/Slack", 0.06}, E{"idle", std::nullopt, 0.09}}),
              QStringList{"Slack"});
    // The list stops at three names, ordered from the highest share down.
    EXPECT_EQ(T::topNames({E{"d", std::nullopt, 0.5}, E{"b", std::nullopt, 2.0}, E{"c", std::nullopt, 0.5},
                           E{"a", "/usr/bin/a", 0.7}}),
              qs({"b", "a", "c"}));
    EXPECT_EQ(T::topNames({}), QStringList{});
}

TEST(SystemSnapshotText, LinuxApplicationsCountAsOne)
{
    // Each executable path is paired with the application it should count toward, or with nullopt
    // when it belongs to none, as for a general tool under /usr/bin or a file directly inside a
    // library folder.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"/usr/lib/firefox/firefox", QStringLiteral("firefox")},
        {"/usr/lib/chromium/chrome_crashpad_handler", QStringLiteral("chromium")},
        {"/opt/Slack/slack", QStringLiteral("Slack")},
        {"/snap/code/174/usr/share/code/code", QStringLiteral("code")},
        {"/tmp/.mount_EditorAbC123/usr/bin/editor", QStringLiteral("Editor")},
        {"/usr/bin/python3", std::nullopt},
        {"/usr/lib/ssh-agent", std::nullopt},
        {"/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/WebKitWebProcess", QStringLiteral("webkit2gtk-4.1")},
        {"/usr/lib/aarch64-linux-gnu/libexec/kf5/kioslave5", QStringLiteral("kf5")},
        {"/usr/lib/x86_64-linux-gnu/libexec/polkit-agent-helper-1", std::nullopt},
        {"/usr/lib/x86_64-linux-gnu/helper", std::nullopt},
        {"/opt/tool", std::nullopt},
    };
    for (const auto& [path, app] : cases)
        EXPECT_EQ(T::applicationOf(QString::fromUtf8(path)), app) << path;

    using E = T::ProcessEntry;
    // A browser's content processes add up under the browser.
    EXPECT_EQ(T::topNames({E{"Isolated Web Co", "/usr/lib/firefox/firefox", 0.06},
                           E{"firefox", "/usr/lib/firefox/firefox", 0.06}, E{"python3", "/usr/bin/python3", 0.09}}),
              QStringList{"firefox"});
}

TEST(SystemSnapshotText, BusyAppsFromWatchedWindows)
{
    QTemporaryDir proc;
    QDir().mkpath(proc.path() + "/100");
    ASSERT_TRUE(QFile::link("/usr/lib/firefox/firefox", proc.path() + "/100/exe"));
    LinuxSystemInfoSource system(proc.path().toStdString());

    using W = T::CPUWindow;
    // No windows give nullopt.
    EXPECT_EQ(T::busyApps({}, system), std::nullopt);
    // A window that spans no time is skipped.
    EXPECT_EQ(T::busyApps({W{100, "firefox", 10, 5, 10, 9}}, system), std::nullopt);
    // 3 CPU seconds over 10 s is 0.3 cores; 0.5 over 10 is not enough.
    EXPECT_EQ(T::busyApps({W{100, "firefox", 0, 1, 10, 4}, W{200, "cron", 0, 0, 10, 0.5}}, system), QStringList{"firefox"});
    // cron alone reaches 0.05 cores, which is under the bar, so the result is an empty list rather
    // than nullopt.
    EXPECT_EQ(T::busyApps({W{200, "cron", 0, 0, 10, 0.5}}, system), QStringList{});
}
