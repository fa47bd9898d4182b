#include "KivoCore/Outfit.h"

#include <gtest/gtest.h>

using namespace kivo;

TEST(Outfit, WritesOnlyPresentFieldsAndReadsThemBack)
{
    Outfit o;
    o.head = QStringLiteral("cap/red");
    o.shirt = QStringLiteral("hoodie");
    o.nudges = std::map<QString, OutfitNudge>{{QStringLiteral("head"), {100, -2}}};
    // Absent slots are left out, never null; "/" is escaped as in every stored form.
    EXPECT_EQ(Json::write(o.toJson()),
              R"({"head":"cap\/red","shirt":"hoodie","nudges":{"head":{"dx":100,"dy":-2}}})");
    const auto back = Outfit::fromJsonText(Json::write(o.toJson()));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, o);
    // The record keeps any offset; clamping is the wardrobe's business.
    EXPECT_EQ(back->nudges->at(QStringLiteral("head")).dx, 100);

    EXPECT_EQ(Json::write(Outfit{}.toJson()), "{}");
    EXPECT_EQ(Outfit::fromJsonText("{}"), Outfit{});
}

TEST(Outfit, NullAndUnknownMembersAndNudgesOnly)
{
    const auto o = Outfit::fromJsonText(
        R"({"head":null,"hat":"x","nudges":{"eyes":{"dx":1,"dy":2},"tail":{"dx":0,"dy":0}}})");
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->head);
    EXPECT_FALSE(o->eyes);
    // Unknown slot names are kept as given; they move nothing when drawn.
    ASSERT_TRUE(o->nudges);
    EXPECT_EQ(o->nudges->size(), 2u);
    EXPECT_EQ(o->nudges->at(QStringLiteral("eyes")), (OutfitNudge{1, 2}));
}

TEST(Outfit, DecodingFailures)
{
    const char* bad[] = {
        R"({"head":5})",                               // an item id that is not text
        R"({"nudges":[]})",                            // nudges not an object
        R"({"nudges":{"head":{"dx":1}}})",             // dy missing
        R"({"nudges":{"head":{"dx":1,"dy":null}}})",   // dy null
        R"({"nudges":{"head":{"dx":1.5,"dy":0}}})",    // not a whole number
        R"({"nudges":{"head":{"dx":"1","dy":0}}})",    // a text number
        R"({"nudges":{"head":{"dx":9223372036854775808,"dy":0}}})", // past signed 64 bits
        R"([])",
        R"(not json)",
    };
    for (const char* text : bad)
        EXPECT_FALSE(Outfit::fromJsonText(text)) << text;

    // The largest and smallest 64-bit values and an exact real all read.
    const auto edge = Outfit::fromJsonText(
        R"({"nudges":{"a":{"dx":9223372036854775807,"dy":-9223372036854775808},"b":{"dx":3.0,"dy":-0.0}}})");
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->nudges->at(QStringLiteral("a")).dx, INT64_MAX);
    EXPECT_EQ(edge->nudges->at(QStringLiteral("a")).dy, INT64_MIN);
    EXPECT_EQ(edge->nudges->at(QStringLiteral("b")), (OutfitNudge{3, 0}));
}
