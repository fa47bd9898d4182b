// The "--speed-test" mode through the built binary, against loopback peers.
#include "KivoCore/Clock.h"
#include "Metrics/SpeedRow.h"
#include "Metrics/SpeedTest.h"
#include "Models/AppDefaults.h"
#include "Models/DefaultsStore.h"
#include "TestSupport.h"
#include "speed_test_server.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

// Holds the exit status and output of one run, its wall time in seconds, and the raw speed-test
// value left in the defaults store afterwards, if any.
struct SpeedRun {
    test::RunResult result;
    double seconds;
    std::optional<QByteArray> stored;
};

// Runs the binary against the given base URL in a fresh temporary home, then applies that home to
// this process so that the defaults store opened here reads what the child wrote.
SpeedRun speedTest(const QString& base)
{
    test::TempHome home;
    QProcessEnvironment env = home.environment();
    env.insert(QStringLiteral("POMIBAR_SPEED_TEST_URL"), base);
    QElapsedTimer t;
    t.start();
    // Time is taken around the child process only, so the quick-failure check measures the run
    // itself.
    SpeedRun run{test::runPomibar({QStringLiteral("--speed-test")}, env), double(t.elapsed()) / 1000.0, std::nullopt};
    home.applyToThisProcess();
    run.stored = DefaultsStore::open(AppDefaults::appDomain())->data(QStringLiteral("speedTest"));
    return run;
}

} // namespace

TEST(SpeedTestCli, NoServerFailsQuicklyAndStoresNothing)
{
    const SpeedRun run = speedTest(QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort()));
    EXPECT_EQ(run.result.exitCode, 1);
    EXPECT_EQ(run.result.errText(), QStringLiteral("측정 실패\n"));
    EXPECT_TRUE(run.result.out.isEmpty());
    EXPECT_LT(run.seconds, 10);
    EXPECT_FALSE(run.stored);
}

TEST(SpeedTestCli, PrintsBothSpeedsAndStoresTheReading)
{
    // 2,000,000 bytes per second is 16 Mbit/s per connection, so readings above 20 Mbps need more
    // than one stream running at once.
    test::SpeedServer server({.rate = 2'000'000});
    const double before = Clock::system().sinceReferenceDate();
    const SpeedRun run = speedTest(server.base());
    ASSERT_EQ(run.result.exitCode, 0) << run.result.errText().toStdString();
    EXPECT_TRUE(run.result.err.isEmpty()) << run.result.errText().toStdString();

    const QRegularExpression line(QStringLiteral("^다운로드 (\\d+(?:\\.\\d)?) Mbps · 업로드 (\\d+(?:\\.\\d)?) Mbps\n$"));
    const auto match = line.match(run.result.outText());
    ASSERT_TRUE(match.hasMatch()) << run.result.outText().toStdString();

    // What was printed is what was kept, dated in seconds since 2001.
    ASSERT_TRUE(run.stored);
    const auto reading = SpeedTest::Reading::fromJson(*run.stored);
    ASSERT_TRUE(reading) << run.stored->constData();
    // Both numbers go through the same formatter as the printed line, so the stored values must
    // round to the printed text.
    EXPECT_EQ(SpeedRow::number(reading->downMbps), match.captured(1));
    EXPECT_EQ(SpeedRow::number(reading->upMbps), match.captured(2));
    EXPECT_GT(reading->downMbps, 20);
    EXPECT_GT(reading->upMbps, 20);
    EXPECT_GE(reading->date, before);
    EXPECT_LE(reading->date, Clock::system().sinceReferenceDate());
}
