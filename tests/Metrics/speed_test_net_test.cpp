/*
 * Runs the speed measurer directly against a loopback test peer with shortened phases. A paced
 * peer must give readings near the expected rate within a bounded time. A stalling peer, an
 * unreachable port and a path that answers 404 must each end without a reading and well before the
 * full duration.
 */
#include "Metrics/SpeedMeasurer.h"
#include "Metrics/SpeedTest.h"
#include "speed_test_server.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace kivo;
using kivo::test::SpeedServer;

namespace {

// Two-second phases and one-megabyte download requests keep each test short; the 15 s deadline
// lies beyond both phases, so it does not cut a normal run.
SpeedMeasurer::Config shortConfig(const QString& base)
{
    SpeedMeasurer::Config c;
    c.base = QUrl(base);
    c.downloadSeconds = 2;
    c.uploadSeconds = 2;
    c.stallSeconds = 2;
    c.deadlineSeconds = 15;
    c.downloadChunk = 1'000'000;
    return c;
}

struct Timed {
    std::optional<SpeedTest::Reading> reading;
    QByteArray output;
    double seconds;
};

Timed measure(const SpeedMeasurer::Config& config)
{
    QElapsedTimer t;
    t.start();
    const QByteArray output = SpeedMeasurer::run(config);
    // The output is parsed with 0 as the second argument; output that does not parse yields
    // nullopt.
    return {SpeedTest::parse(output, 0), output, double(t.elapsed()) / 1000.0};
}

} // namespace

TEST(SpeedMeasurerNet, MeasuresAPacedServerInBothDirections)
{
    // Four streams, each held to 1 MB/s by the server: 32 Mbit/s each way.
    SpeedServer server({.rate = 1'000'000});
    const Timed t = measure(shortConfig(server.base()));
    ASSERT_TRUE(t.reading) << t.output.constData();
    // 1 MB/s per stream is 8 Mbit/s, and four streams make 32; the bounds allow from half of that
    // to 1.2 times it.
    EXPECT_GT(t.reading->downMbps, 32 * 0.5) << t.output.constData();
    EXPECT_LT(t.reading->downMbps, 32 * 1.2) << t.output.constData();
    EXPECT_GT(t.reading->upMbps, 32 * 0.5) << t.output.constData();
    EXPECT_LT(t.reading->upMbps, 32 * 1.2) << t.output.constData();
    EXPECT_LT(t.seconds, 8);
    // Streams went on with new requests after each one finished.
    EXPECT_GT(server.requests(), 8);
}

TEST(SpeedMeasurerNet, AStallingServerEndsWithNoReading)
{
    SpeedServer server({.stall = true});

    // Requests that move nothing are dropped after the stall time.
    SpeedMeasurer::Config dropped = shortConfig(server.base());
    dropped.downloadSeconds = 10;
    dropped.uploadSeconds = 10;
    dropped.stallSeconds = 1;
    Timed t = measure(dropped);
    EXPECT_FALSE(t.reading) << t.output.constData();
    EXPECT_LT(t.seconds, 6);

    // Whatever else holds, the deadline ends it.
    SpeedMeasurer::Config cut = dropped;
    cut.stallSeconds = 60;
    cut.deadlineSeconds = 2;
    t = measure(cut);
    EXPECT_FALSE(t.reading);
    // A run cut by the deadline prints nothing at all.
    EXPECT_TRUE(t.output.isEmpty());
    EXPECT_GE(t.seconds, 1.9);
    EXPECT_LT(t.seconds, 5);
}

TEST(SpeedMeasurerNet, NoServerOrNoSpeedTestThereEndsAtOnce)
{
    SpeedServer server({});
    const QString bases[] = {
        QStringLiteral("http://127.0.0.1:%1").arg(kivo::test::closedPort()),
        server.base() + QStringLiteral("/elsewhere"), // answers 404
    };
    for (const QString& base : bases) {
        SpeedMeasurer::Config config; // full length: only the failure may end it early
        config.base = QUrl(base);
        const Timed t = measure(config);
        EXPECT_FALSE(t.reading) << base.toStdString() << " " << t.output.constData();
        EXPECT_LT(t.seconds, 3) << base.toStdString();
    }
}
