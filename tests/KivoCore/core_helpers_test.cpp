/*
 * Checks the small core helpers: number formatting that ignores the process locale and rounds
 * halves away from zero, UUID text and strict parsing, data and config folders taken from the XDG
 * variables, the fake clock and random source, and the `L` text lookup with its language override.
 * Several tests change process-wide state (the numeric locale, environment variables, the language
 * override), and the locale and override tests put it back before they end.
 */
#include "KivoCore/Clock.h"
#include "KivoCore/Localization.h"
#include "KivoCore/NumberFormat.h"
#include "KivoCore/Paths.h"
#include "KivoCore/Rng.h"
#include "KivoCore/Uuid.h"
#include "TestSupport.h"

#include <clocale>
#include <gtest/gtest.h>

using namespace kivo;

TEST(NumberFormat, IgnoresTheProcessLocale)
{
    // Passing nullptr only queries the locale; the result is copied into a std::string because a
    // later setlocale call may overwrite the text the pointer refers to.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    // A comma-decimal locale, when the machine has one; the format must not follow it.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(cformat("%.1f", 0.5), "0.5");
    EXPECT_EQ(cformat("%.3f ms", 1.23456), "1.235 ms");
    EXPECT_EQ(cformat("%d:%02d", 3, 7), "3:07");
    // Restores the saved locale so later tests in the same process see the locale they started
    // with.
    std::setlocale(LC_NUMERIC, saved.c_str());
    // printf rounds exact ties to even; the half-away helper does not.
    EXPECT_EQ(cformat("%.0f", 12.5), "12");
    // 12.5 goes to 13 and -12.5 to -13, while the printf-based call above gives 12.
    EXPECT_EQ(roundToInt(12.5), 13);
    EXPECT_EQ(roundToInt(-12.5), -13);
    EXPECT_EQ(shortestDouble(0.1), "0.1");
}

TEST(Uuid, UpperCaseTextAndStrictParse)
{
    const QString id = Uuid::make();
    EXPECT_EQ(id, id.toUpper());
    // 36 characters: 32 hex digits and four hyphens.
    EXPECT_EQ(id.size(), 36);
    EXPECT_FALSE(Uuid::parse(id).isNull());
    EXPECT_FALSE(Uuid::parse(id.toLower()).isNull());
    // Braces around the id, or text that is not a bare UUID at all, parse to null; lower case is
    // accepted.
    EXPECT_TRUE(Uuid::parse(QStringLiteral("{") + id + QStringLiteral("}")).isNull());
    EXPECT_TRUE(Uuid::parse(QStringLiteral("../x")).isNull());
}

TEST(Paths, FollowXdgVariables)
{
    test::TempHome home;
    home.applyToThisProcess();
    EXPECT_EQ(Paths::dataDir(), home.dataHome() + QStringLiteral("/Pomibar"));
    EXPECT_EQ(Paths::defaultsDir(), home.configHome() + QStringLiteral("/Pomibar/defaults"));
    // A relative XDG_DATA_HOME is ignored, as the XDG spec requires, and the folder falls back to
    // .local/share under the home folder.
    qputenv("XDG_DATA_HOME", "relative/path");
    EXPECT_EQ(Paths::dataDir(), home.home() + QStringLiteral("/.local/share/Pomibar"));
}

TEST(Clock, FakeMovesBothClocks)
{
    // Wall time starts at 1000 and monotonic time at 5; advancing by 2.5 moves both by the same
    // amount.
    FakeClock c(1000.0, 5.0);
    c.advance(2.5);
    EXPECT_DOUBLE_EQ(c.now(), 1002.5);
    EXPECT_DOUBLE_EQ(c.monotonic(), 7.5);
    EXPECT_DOUBLE_EQ(c.sinceReferenceDate(), 1002.5 - 978307200.0);
    // The real clock is only checked for a positive monotonic reading.
    EXPECT_GT(Clock::system().monotonic(), 0.0);
}

TEST(Rng, PinnedDrawsAndRanges)
{
    FakeRng r;
    r.pushUniform(0.25);
    EXPECT_NEAR(r.uniform(), 0.25, 1e-12);
    // Unpinned draws must stay in the inclusive range 3 to 5.
    for (int i = 0; i < 200; ++i) {
        const auto v = r.uniformInt(3, 5);
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 5);
    }
    EXPECT_EQ(r.uniformInt(4, 4), 4);
    // With the bounds reversed, the first argument comes back.
    EXPECT_EQ(r.uniformInt(5, 1), 5);
}

TEST(Localization, KoreanUnlessEnglishComesFirst)
{
    // false selects the Korean texts, which are also the lookup keys, so they come back unchanged.
    Lang::setOverride(false);
    EXPECT_EQ(L(QStringLiteral("취소")), QStringLiteral("취소"));
    EXPECT_EQ(L(QStringLiteral("%1개 중 %2개"), 3, 7), QStringLiteral("3개 중 7개"));
    // A value that holds a placeholder of its own stays as written.
    EXPECT_EQ(L(QStringLiteral("폴더를 만들지 못했어요: %1 (%2)"), QStringLiteral("/tmp/a%2b"), QStringLiteral("권한")),
              QStringLiteral("폴더를 만들지 못했어요: /tmp/a%2b (권한)"));
    // 0.5 is written as "0.5", and the "%1" passed as a value is not substituted again.
    EXPECT_EQ(L(QStringLiteral("%1 %2"), 0.5, QStringLiteral("%1")), QStringLiteral("0.5 %1"));
    Lang::setOverride(true);
    // A text without an English entry falls back to its Korean source.
    EXPECT_EQ(L(QStringLiteral("없는 문장 %1"), 1), QStringLiteral("없는 문장 1"));
    // Clears the override so no later test inherits a forced language.
    Lang::setOverride(std::nullopt);
}
