#include "KivoCore/Localization.h"
#include "Metrics/SpeedMeasurer.h"
#include "Metrics/SpeedRow.h"
#include "Metrics/SpeedTest.h"
#include "Pet/PetSignals.h"

#include <gtest/gtest.h>

using namespace kivo;

TEST(SpeedTestParse, ReadsThroughputsInBitsPerSecond)
{
    const double date = 789'000'000.5;
    struct Case {
        const char* output;
        std::optional<SpeedTest::Reading> expected;
    };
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
    for (const Case& c : cases)
        EXPECT_EQ(SpeedTest::parse(QByteArray(c.output), date), c.expected) << c.output;
}

TEST(SpeedTestReading, StoredFormCountsSecondsFrom2001AndReadsAnyKeyOrder)
{
    const SpeedTest::Reading reading{94.25, 12.5, 789'000'000.125};
    EXPECT_EQ(reading.toJson(), QByteArray(R"({"downMbps":94.25,"upMbps":12.5,"date":789000000.125})"));
    EXPECT_EQ(SpeedTest::Reading::fromJson(reading.toJson()), reading);
    EXPECT_EQ(SpeedTest::Reading::fromJson(R"({"date": 3, "upMbps": 2, "downMbps": 1})"),
              (SpeedTest::Reading{1, 2, 3}));

    for (const char* bad : {R"({"downMbps": 1, "upMbps": 2})", R"({"downMbps": 1, "upMbps": 2, "date": "x"})",
                            R"([1, 2, 3])", "not json", ""})
        EXPECT_EQ(SpeedTest::Reading::fromJson(QByteArray(bad)), std::nullopt) << bad;
}

TEST(SpeedRow, NumberHasOneDecimalBelowTenAndNoneFromTen)
{
    const std::pair<double, const char*> cases[] = {
        {9.94, "9.9"}, {9.96, "10.0"}, {10, "10"}, {0, "0.0"}, {123.4, "123"}, {12.5, "12"}, {13.5, "14"},
        {0.05, "0.1"}, {940.6, "941"},
    };
    for (const auto& [mbps, text] : cases)
        EXPECT_EQ(SpeedRow::number(mbps), QString::fromLatin1(text)) << mbps;
}

TEST(SpeedMeasurerConfig, TakesOnlyAWebURLFromTheEnvironment)
{
    const QByteArray saved = qgetenv("POMIBAR_SPEED_TEST_URL");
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
    if (saved.isNull())
        qunsetenv("POMIBAR_SPEED_TEST_URL");
}

TEST(SpeedTest, HelpTextHasAnEnglishEntry)
{
    EXPECT_EQ(SpeedTest::helpText(),
              QStringLiteral("인터넷 속도 측정 서버로 약 15초 동안 다운로드·업로드 속도를 잽니다. 데이터를 꽤 씁니다."));
    EXPECT_TRUE(Lang::english(SpeedTest::helpText()).has_value());
}

TEST(PetSignals, DeliversBeforeSendReturnsAndKeepsNothing)
{
    PetSignals::shared().send(PetSignal::speedTest); // nobody listens: lost
    int heard = 0;
    QObject listener;
    QObject::connect(&PetSignals::shared(), &PetSignals::events, &listener, [&](const PetSignal& s) {
        EXPECT_EQ(s, PetSignal::speedTest);
        ++heard;
    });
    PetSignals::shared().send(PetSignal::speedTest);
    EXPECT_EQ(heard, 1);
}
