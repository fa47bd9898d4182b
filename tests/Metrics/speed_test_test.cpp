/*
 * Tests the speed-test pieces: turning measurement output into a reading, a reading's stored JSON
 * form, the row's number text, the server base taken from the environment, the help text's English
 * entry, pet signal delivery, and how SpeedTest stores readings and runs measurements.
 * HeldMeasurer stands in for the real measurer. run() returns while its function is still blocked,
 * so the function runs off the test thread until the test releases it. That lets the test watch
 * isRunning and a second run() mid-measurement. waitFor pumps the Qt event loop so results sent
 * back from the measuring thread reach SpeedTest.
 */
#include "KivoCore/Localization.h"
#include "Metrics/SpeedMeasurer.h"
#include "Metrics/SpeedRow.h"
#include "Metrics/SpeedTest.h"
#include "Models/DefaultsStore.h"
#include "Pet/PetSignals.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <condition_variable>
#include <mutex>

using namespace kivo;

namespace {

// A measurer that holds each measurement until the test lets one finish, and
// answers the readings it was given in turn.
class HeldMeasurer {
public:
    // Answers are used front to back, one for each measurement the test lets finish.
    explicit HeldMeasurer(std::deque<std::optional<SpeedTest::Reading>> answers) : answers_(std::move(answers)) {}

    // The lambda captures this, so the HeldMeasurer must outlive the SpeedTest that calls it; the
    // test declares the measurer first for that reason.
    SpeedTest::Measure function()
    {
        return [this] {
            // Counted before waiting, so calls() reports a measurement that has started even while
            // it is held.
            ++calls_;
            std::unique_lock lock(mutex_);
            // The predicate covers spurious wakeups and a release that came before the call began,
            // whose permit is still banked.
            wake_.wait(lock, [this] { return permits_ > 0; });
            // Each permit lets exactly one call through.
            --permits_;
            auto answer = answers_.front();
            answers_.pop_front();
            return answer;
        };
    }
    // Lets one measurement, under way or still to come, finish.
    void release()
    {
        std::lock_guard lock(mutex_);
        // Permits add up, so a release given before the measurement reaches its wait is not lost.
        ++permits_;
        // notify_all is harmless here: the predicate still passes only as many calls as there are
        // permits.
        wake_.notify_all();
    }
    // Atomic, so the test thread reads it without taking the mutex.
    int calls() const { return calls_.load(); }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    int permits_ = 0;
    std::deque<std::optional<SpeedTest::Reading>> answers_;
    std::atomic<int> calls_{0};
};

// Polls for up to 10 s, processing events every 5 ms so signals queued from the measuring thread
// are delivered here. It returns a final check, so a condition met right at the timeout still
// counts.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return done();
}

} // namespace

TEST(SpeedTestParse, ReadsThroughputsInBitsPerSecond)
{
    // The date is passed through unchanged into each reading.
    const double date = 789'000'000.5;
    struct Case {
        const char* output;
        std::optional<SpeedTest::Reading> expected;
    };
    // Throughputs arrive in bits per second and readings hold Mbps: 50000000 gives 50 and 12500000
    // gives 12.5. A case is rejected if both values are zero, either is negative or missing or not
    // a number, the top level is not an object, or the JSON is broken or empty.
    const Case cases[] = {
        {R"({"dl_throughput": 50000000, "ul_throughput": 12500000})", SpeedTest::Reading{50, 12.5, date}},
        {R"({"ul_throughput": 12500000.0, "other": "x", "dl_throughput": 5e7})", SpeedTest::Reading{50, 12.5, date}},
        // One direction at zero stands when the other moved.
        {R"({"dl_throughput": 0, "ul_throughput": 5000000})", SpeedTest::Reading{0, 5, date}},
        {R"({"dl_throughput": 0, "ul_throughput": 0})", std::nullopt},
        {R"({"dl_throughput": -1, "ul_throughput": 0})", std::nullopt},
        {R"({"dl_throughput": 50000000})", std::nullopt},
        {R"({"dl_throughput": "50000000", "ul_throughput": 1})", std::nullopt},
        {R"({"dl_throughput": true, "ul_throughput": 1})", std::nullopt},
        {R"({"dl_throughput": null, "ul_throughput": 1})", std::nullopt},
        {R"([50000000, 12500000])", std::nullopt},
        {R"(42)", std::nullopt},
        {R"({"dl_throughput": 5)", std::nullopt},
        {"", std::nullopt},
    };
    // Streaming the output names the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(SpeedTest::parse(QByteArray(c.output), date), c.expected) << c.output;
}

TEST(SpeedTestReading, StoredFormCountsSecondsFrom2001AndReadsAnyKeyOrder)
{
    const SpeedTest::Reading reading{94.25, 12.5, 789'000'000.125};
    // toJson writes the keys in a fixed order with no spaces, yet fromJson accepts any order.
    EXPECT_EQ(reading.toJson(), QByteArray(R"({"downMbps":94.25,"upMbps":12.5,"date":789000000.125})"));
    EXPECT_EQ(SpeedTest::Reading::fromJson(reading.toJson()), reading);
    EXPECT_EQ(SpeedTest::Reading::fromJson(R"({"date": 3, "upMbps": 2, "downMbps": 1})"),
              (SpeedTest::Reading{1, 2, 3}));

    // Rejected inputs are a missing date, a non-number date, an array, non-JSON text and an empty
    // input.
    for (const char* bad : {R"({"downMbps": 1, "upMbps": 2})", R"({"downMbps": 1, "upMbps": 2, "date": "x"})",
                            R"([1, 2, 3])", "not json", ""})
        EXPECT_EQ(SpeedTest::Reading::fromJson(QByteArray(bad)), std::nullopt) << bad;
}

TEST(SpeedRow, NumberHasOneDecimalBelowTenAndNoneFromTen)
{
    // Below ten the value keeps one decimal, so 9.96 gives "10.0"; from ten up it is rounded to a
    // whole number, where 12.5 gives "12" and 13.5 gives "14".
    const std::pair<double, const char*> cases[] = {
        {9.94, "9.9"}, {9.96, "10.0"}, {10, "10"}, {0, "0.0"}, {123.4, "123"}, {12.5, "12"}, {13.5, "14"},
        {0.05, "0.1"}, {940.6, "941"},
    };
    for (const auto& [mbps, text] : cases)
        EXPECT_EQ(SpeedRow::number(mbps), QString::fromLatin1(text)) << mbps;
}

TEST(SpeedMeasurerConfig, TakesOnlyAWebURLFromTheEnvironment)
{
    // The saved value is restored afterwards; isNull tells an unset variable from an empty one.
    const QByteArray saved = qgetenv("POMIBAR_SPEED_TEST_URL");
    // Only http or https with a host is taken, trimmed of spaces; anything else, empty included,
    // falls back to the default base.
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {" https://speed.example.org/base/ ", "https://speed.example.org/base/"},
        {"", "https://speed.cloudflare.com"},
        {"file:///etc/passwd", "https://speed.cloudflare.com"},
        {"ftp://example.org", "https://speed.cloudflare.com"},
        {"http://", "https://speed.cloudflare.com"},
        {"not a url", "https://speed.cloudflare.com"},
    };
    for (const auto& [value, base] : cases) {
        qputenv("POMIBAR_SPEED_TEST_URL", value);
        EXPECT_EQ(SpeedMeasurer::Config::fromEnvironment().base.toString(), QString::fromLatin1(base)) << value;
    }
    qputenv("POMIBAR_SPEED_TEST_URL", saved);
    // qputenv with a null value leaves the variable set but empty, so it is unset to restore the
    // original state.
    if (saved.isNull())
        qunsetenv("POMIBAR_SPEED_TEST_URL");
}

TEST(SpeedTest, HelpTextHasAnEnglishEntry)
{
    // The source text must match exactly, since Lang::english looks up its entry by that text.
    EXPECT_EQ(SpeedTest::helpText(),
              QStringLiteral("인터넷 속도 측정 서버로 약 15초 동안 다운로드·업로드 속도를 잽니다. 데이터를 꽤 씁니다."));
    EXPECT_TRUE(Lang::english(SpeedTest::helpText()).has_value());
}

TEST(PetSignals, DeliversBeforeSendReturnsAndKeepsNothing)
{
    // Sent before any connection exists; heard ending at 1 shows it was not kept for the later
    // listener.
    PetSignals::shared().send(PetSignal::speedTest); // nobody listens: lost
    int heard = 0;
    QObject listener;
    QObject::connect(&PetSignals::shared(), &PetSignals::events, &listener, [&](const PetSignal& s) {
        EXPECT_EQ(s, PetSignal::speedTest);
        ++heard;
    });
    PetSignals::shared().send(PetSignal::speedTest);
    // The count is checked right after send, so delivery happens inside send.
    EXPECT_EQ(heard, 1);
}

TEST(SpeedTest, KeepsItsReadingAcrossRestartsAndLeavesUnreadableDataAlone)
{
    // The store is written under a throwaway home.
    test::TempHome home;
    home.applyToThisProcess();
    auto store = DefaultsStore::open(QStringLiteral("kivo.test.speed"));

    // An incomplete reading reads as none and is not overwritten (checked next).
    store->setData(QStringLiteral("speedTest"), QByteArray("{\"downMbps\": 1}"));
    EXPECT_EQ(SpeedTest(*store).last(), std::nullopt);
    EXPECT_EQ(store->data(QStringLiteral("speedTest")), QByteArray("{\"downMbps\": 1}"));

    const SpeedTest::Reading reading{94.5, 12.25, 789'000'000.75};
    {
        SpeedTest speed(*store);
        int published = 0;
        QObject::connect(&speed, &SpeedTest::lastChanged, [&] { ++published; });
        // save updates last(), emits lastChanged once and writes the toJson form.
        speed.save(reading);
        EXPECT_EQ(speed.last(), reading);
        EXPECT_EQ(published, 1);
    }
    EXPECT_EQ(store->data(QStringLiteral("speedTest")),
              QByteArray(R"({"downMbps":94.5,"upMbps":12.25,"date":789000000.75})"));
    // A new instance loads the stored reading and starts idle and not failed.
    SpeedTest restarted(*store);
    EXPECT_EQ(restarted.last(), reading);
    EXPECT_FALSE(restarted.isRunning());
    EXPECT_FALSE(restarted.failed());
}

TEST(SpeedTest, RunsOneMeasurementAtATimeAndKeepsTheLastReadingOnFailure)
{
    test::TempHome home;
    home.applyToThisProcess();
    auto store = DefaultsStore::open(QStringLiteral("kivo.test.speed"));
    const SpeedTest::Reading first{50, 12.5, 100};
    const SpeedTest::Reading second{80, 20, 200};
    // Answers in order of finished measurements: success, failure, success.
    HeldMeasurer measurer({first, std::nullopt, second});
    SpeedTest speed(*store, measurer.function());
    int petHeard = 0;
    QObject listener;
    // The listener is the context, so the connection to the shared PetSignals goes when the test
    // ends.
    QObject::connect(&PetSignals::shared(), &PetSignals::events, &listener, [&](PetSignal) { ++petHeard; });

    // A second request while one runs starts nothing.
    speed.run();
    EXPECT_TRUE(speed.isRunning());
    // Waits until the measurement is held before issuing the second run().
    ASSERT_TRUE(waitFor([&] { return measurer.calls() == 1; }));
    // Ignored because one is running; calls() stays 1.
    speed.run();
    measurer.release();
    ASSERT_TRUE(waitFor([&] { return !speed.isRunning(); }));
    EXPECT_EQ(measurer.calls(), 1);
    EXPECT_EQ(speed.last(), first);
    EXPECT_FALSE(speed.failed());
    EXPECT_EQ(SpeedTest::Reading::fromJson(*store->data(QStringLiteral("speedTest"))), first);
    // A success tells the pet once.
    EXPECT_EQ(petHeard, 1);

    // A failure keeps the earlier reading, stored and shown, and tells the pet nothing.
    speed.run();
    measurer.release();
    ASSERT_TRUE(waitFor([&] { return !speed.isRunning(); }));
    EXPECT_TRUE(speed.failed());
    EXPECT_EQ(speed.last(), first);
    EXPECT_EQ(SpeedTest::Reading::fromJson(*store->data(QStringLiteral("speedTest"))), first);
    EXPECT_EQ(petHeard, 1);

    // The next one clears the failure as it starts and replaces the reading.
    speed.run();
    // run() clears the failure at once, while last() still shows the earlier reading.
    EXPECT_FALSE(speed.failed());
    EXPECT_EQ(speed.last(), first);
    measurer.release();
    ASSERT_TRUE(waitFor([&] { return !speed.isRunning(); }));
    EXPECT_EQ(speed.last(), second);
    EXPECT_EQ(petHeard, 2);
    // Three calls for three finished runs; the ignored run made none.
    EXPECT_EQ(measurer.calls(), 3);
}
