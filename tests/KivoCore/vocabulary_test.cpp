/*
 * Tests the small value types behind the pet's animation: how CPU load maps to a DogPose, the raw
 * and name lookups of the enums, the per-frame durations FrameTiming gives, and RGBColor's hex and
 * JSON forms. Each case table covers band edges and bad input such as negatives, NaN, infinity and
 * malformed hex.
 */
#include "KivoCore/DogPose.h"
#include "KivoCore/ExtraMotion.h"
#include "KivoCore/FrameTiming.h"
#include "KivoCore/RGBColor.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace kivo;

TEST(DogPose, LoadCutPoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each band includes its lower edge: 0.05, 0.15, 0.30, 0.45, 0.65 and 0.85 start new poses;
    // negative load gives lying and NaN gives exhausted.
    const std::pair<double, DogPose> cases[] = {
        {0, DogPose::lying}, {0.0499, DogPose::lying}, {0.05, DogPose::slowWalk},
        {0.1499, DogPose::slowWalk}, {0.15, DogPose::walk}, {0.30, DogPose::fastWalk},
        {0.45, DogPose::run}, {0.65, DogPose::sprint}, {0.8499, DogPose::sprint},
        {0.85, DogPose::exhausted}, {1.5, DogPose::exhausted}, {-1, DogPose::lying},
        {nan, DogPose::exhausted},
    };
    for (const auto& [load, pose] : cases)
        EXPECT_EQ(DogPose::forCPU(load), pose) << load;
}

TEST(DogPose, RawValuesNamesAndLabels)
{
    // Raw values run from 0 to 6, so 7 and -1 are rejected; name lookup is case-sensitive.
    EXPECT_EQ(DogPose::fromRaw(6), DogPose::exhausted);
    EXPECT_FALSE(DogPose::fromRaw(7));
    EXPECT_FALSE(DogPose::fromRaw(-1));
    EXPECT_EQ(DogPose::fromName(QStringLiteral("slowWalk")), DogPose::slowWalk);
    EXPECT_FALSE(DogPose::fromName(QStringLiteral("SlowWalk")));
    EXPECT_EQ(DogPose(DogPose::sprint).label(), QStringLiteral("전속력 질주!"));
    EXPECT_EQ(ExtraMotion::fromRaw(QStringLiteral("eat")), ExtraMotion::eat);
    EXPECT_FALSE(ExtraMotion::fromRaw(QStringLiteral("Eat")));
    EXPECT_EQ(SpriteCharacter::fromRaw(QStringLiteral("original")), SpriteCharacter::original);
    EXPECT_FALSE(SpriteCharacter::fromRaw(QStringLiteral("pack")));
}

TEST(FrameTiming, BandsClampAndFloor)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        DogPose pose;
        double cpu, seconds;
    } cases[] = {
        {DogPose::lying, 0.9, 0.6}, {DogPose::walk, 0.15, 0.16}, {DogPose::walk, 0.225, 0.14},
        {DogPose::walk, 0.30, 0.12}, {DogPose::walk, 0.9, 0.12}, {DogPose::walk, 0, 0.16},
        {DogPose::sprint, 0.75, 0.0625}, {DogPose::exhausted, 1.0, 0.045},
        {DogPose::exhausted, 5.0, 0.045}, {DogPose::exhausted, inf, 0.055},
        {DogPose::exhausted, nan, 0.055},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FrameTiming::pose(c.pose, c.cpu), c.seconds, 1e-12) << c.pose.name().toStdString() << " " << c.cpu;
    // hungry and eat have fixed durations, and no extra motion uses the same 0.12 as special.
    EXPECT_DOUBLE_EQ(FrameTiming::extra(ExtraMotion::hungry), 0.38);
    EXPECT_DOUBLE_EQ(FrameTiming::extra(ExtraMotion::eat), 0.22);
    EXPECT_DOUBLE_EQ(FrameTiming::extra(ExtraMotion::special), 0.12);
    EXPECT_DOUBLE_EQ(FrameTiming::extra(std::nullopt), 0.12);
}

TEST(RGBColor, HexParsingNeverFails)
{
    const RGBColor tan(216, 178, 144), grey(128, 128, 128);
    // Up to the # characters and surrounding whitespace, input must be six characters read as one
    // hex number, so a sign passes: +12345 is 0x012345, giving 1, 35, 69. Anything else, including
    // a negative value, gives grey.
    const std::pair<const char*, RGBColor> cases[] = {
        {"#D8B290", tan}, {"d8b290", tan}, {"  #d8b290 ", tan}, {"##D8B290##", tan},
        {"#D8B29", grey}, {"#D8B2900", grey}, {"#D8B29G", grey}, {"", grey},
        {"+12345", RGBColor(1, 35, 69)}, {"-00000", RGBColor(0, 0, 0)}, {"-12345", grey},
        {"#D8 B290", grey}, {"가나다라마바", grey},
    };
    for (const auto& [text, colour] : cases)
        EXPECT_EQ(RGBColor::fromHex(QString::fromUtf8(text)), colour) << text;
    // hex writes uppercase with two zero-padded digits per channel.
    EXPECT_EQ(tan.hex(), QStringLiteral("#D8B290"));
    EXPECT_EQ(RGBColor(0, 10, 255).hex(), QStringLiteral("#000AFF"));
}

TEST(RGBColor, StrictKeyedCoding)
{
    EXPECT_EQ(RGBColor::fromJson(RGBColor(1, 2, 3).toJson()), RGBColor(1, 2, 3));
    // fromJson needs all three keys as integers from 0 to 255; strings, fractions or missing keys
    // give nothing.
    EXPECT_FALSE(RGBColor::fromJson(*Json::parse(R"({"r":1,"g":2})")));
    EXPECT_FALSE(RGBColor::fromJson(*Json::parse(R"({"r":256,"g":2,"b":3})")));
    EXPECT_FALSE(RGBColor::fromJson(*Json::parse(R"({"r":"1","g":2,"b":3})")));
    EXPECT_FALSE(RGBColor::fromJson(*Json::parse(R"({"r":1.5,"g":2,"b":3})")));
    // write keeps the key order r, g, b.
    EXPECT_EQ(Json::write(RGBColor(1, 2, 3).toJson()), R"({"r":1,"g":2,"b":3})");
}
