/*
 * Pins the text that the Fmt unit helpers, the uptime strings and ByteCount produce, including the
 * boundary values where a unit switches and inputs that are negative, NaN or out of range.
 */
#include "KivoCore/Fmt.h"
#include "KivoCore/Localization.h"
#include "Metrics/ByteCount.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>

using namespace kivo;

TEST(Fmt, UnitFormats)
{
    // The next setlocale call may overwrite the string this one returns, so it is copied before
    // the locale is changed.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    // If that locale is missing, setlocale fails and keeps the current one; the expected texts use
    // a point either way.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a decimal-comma region, when the machine has it

    EXPECT_EQ(Fmt::mem(0), "0 MB");
    // Memory uses 1024-based units: one byte under 1 GiB still shows in MB, rounded up to 1024.
    EXPECT_EQ(Fmt::mem(1073741823ull), "1024 MB");
    EXPECT_EQ(Fmt::mem(1073741824ull), "1.0 GB");
    EXPECT_EQ(Fmt::mem(1610612736ull), "1.5 GB");

    // Disk uses 1000-based units: 999.96 GB rounds to 1000.0 but stays in GB until the count
    // reaches 10^12.
    EXPECT_EQ(Fmt::disk(999960000000ull), "1000.0 GB");
    EXPECT_EQ(Fmt::disk(1000000000000ull), "1.00 TB");
    EXPECT_EQ(Fmt::disk(0), "0.0 GB");

    EXPECT_EQ(Fmt::rate(-1), "0.0 kB/s");
    EXPECT_EQ(Fmt::rate(NAN), "0.0 kB/s");
    EXPECT_EQ(Fmt::rate(0), "0.0 kB/s");
    EXPECT_EQ(Fmt::rate(999999), "1000.0 kB/s");
    EXPECT_EQ(Fmt::rate(1000000), "1.0 MB/s");
    EXPECT_EQ(Fmt::rate(2500000000.0), "2.5 GB/s");

    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Fmt, Uptime)
{
    Lang::setOverride(false);
    struct Case {
        double seconds;
        const char* text;
    };
    for (const Case& c : {Case{59.9, "0분"}, Case{3600, "1시간 0분"}, Case{86399, "23시간 59분"}, Case{86400, "1일"},
                          Case{89999, "1일"}, Case{90000, "1일 1시간"}, Case{200000, "2일 7시간"}, Case{7260, "2시간 1분"}})
        EXPECT_EQ(Fmt::uptime(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
    // Past the range of a 64-bit count the days stay at its largest value.
    EXPECT_EQ(Fmt::uptime(1e300), QStringLiteral("106751991167300일 15시간"));
    Lang::setOverride(std::nullopt);
}

TEST(ByteCount, FileAndMemoryStyles)
{
    using ByteCount::Style;
    struct Case {
        int64_t bytes;
        Style style;
        const char* text;
    };
    const Case cases[] = {
        {0, Style::file, "Zero KB"},
        {1, Style::file, "1 byte"},
        {999, Style::file, "999 bytes"},
        {1000, Style::file, "1 KB"},
        {1023, Style::memory, "1023 bytes"},
        {1024, Style::memory, "1 KB"},
        {12345, Style::file, "12 KB"},
        {999499, Style::file, "999 KB"},
        {999600, Style::file, "1 MB"},       // never "1000 KB"
        {1500000, Style::file, "1.5 MB"},
        {2000000, Style::file, "2 MB"},      // no trailing zeros
        {1250000000, Style::file, "1.25 GB"},
        {3 * 1073741824ll, Style::memory, "3 GB"},
        {25275392000ll, Style::memory, "23.54 GB"},
        {INT64_MAX, Style::memory, "8 EB"},
        {-2048, Style::memory, "-2 KB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ByteCount::format(c.bytes, c.style), QString::fromUtf8(c.text)) << c.bytes;
}
