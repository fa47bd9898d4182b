/*
 * Checks FriendLook's JSON record. Every field must round-trip in a fixed key order, null or
 * absent members decode as absent, and any member of the wrong shape fails the whole look. It also
 * checks how received() filters a look by compact size, character kind and seat. fullLook sets
 * every optional field, and lookOfSize pads the id so the compact JSON hits an exact byte count.
 * The chair catalogue installed through setChairCatalog is shared state, so the last test resets
 * it to empty.
 */
#include "KivoCore/FriendLook.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

FriendLook fullLook()
{
    FriendLook look;
    look.character = SpriteCharacter::original;
    look.id = QStringLiteral("original-tan-cat");
    // The profile keeps an empty name, so the round trip must also carry an empty string.
    DogProfile dog = DogProfile::defaultDog();
    dog.name.clear();
    look.profile = dog;
    look.colors = std::map<QString, RGBColor>{{QStringLiteral("fur"), RGBColor(1, 2, 3)}};
    look.cat = CatProfile::defaultCat();
    Outfit outfit;
    outfit.eyes = QStringLiteral("glasses");
    look.outfit = outfit;
    look.seat = QStringLiteral("chair-red");
    return look;
}

// A look whose compact form is exactly `bytes` long, padded through its id.
FriendLook lookOfSize(size_t bytes, std::optional<QString> seat)
{
    FriendLook look;
    look.character = SpriteCharacter::cat;
    look.seat = seat;
    look.id = QString();
    // Measures the compact size with an empty id, then fills the id with enough x's to reach the
    // target. Each x is one unescaped byte, so bytes must be at least base.
    const size_t base = look.compactJson().size();
    look.id = QString(qsizetype(bytes - base), QLatin1Char('x'));
    return look;
}

bool isChair(const QString& id) { return id == QLatin1String("chair-red"); }

} // namespace

TEST(FriendLook, RoundTripsEveryField)
{
    const FriendLook look = fullLook();
    const auto back = FriendLook::fromJsonText(look.compactJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, look);

    const Json::Value v = look.toJson();
    std::vector<std::string> keys;
    for (auto it = v.begin(); it != v.end(); ++it)
        keys.push_back(it.key());
    // toJson must emit the members in this fixed order, not sorted.
    EXPECT_EQ(keys, (std::vector<std::string>{"character", "id", "profile", "colors", "cat", "outfit", "seat"}));
}

TEST(FriendLook, PlainLookAndAbsentFields)
{
    // plain() is a dog with every optional field absent, so it writes the character member alone.
    EXPECT_EQ(FriendLook::plain().compactJson(), R"({"character":"dog"})");
    const auto dogOnly = FriendLook::fromJsonText(R"({"character":"dog"})");
    ASSERT_TRUE(dogOnly);
    EXPECT_EQ(*dogOnly, FriendLook::plain());
    EXPECT_FALSE(dogOnly->profile); // the receiver draws its default dog

    // Null members are absent; unknown members are ignored.
    const auto nulls = FriendLook::fromJsonText(
        R"({"character":"cat","id":null,"profile":null,"colors":null,"cat":null,"outfit":null,"seat":null,"x":1})");
    ASSERT_TRUE(nulls);
    FriendLook expected;
    expected.character = SpriteCharacter::cat;
    EXPECT_EQ(*nulls, expected);

    // A colour map on a cat stays in the record (drawing ignores it).
    const auto catWithColors
        = FriendLook::fromJsonText(R"({"character":"cat","colors":{"fur":{"r":1,"g":2,"b":3}}})");
    ASSERT_TRUE(catWithColors);
    ASSERT_TRUE(catWithColors->colors);
    EXPECT_EQ(catWithColors->colors->at(QStringLiteral("fur")), RGBColor(1, 2, 3));
}

TEST(FriendLook, AnyUndecodableMemberFailsTheLook)
{
    const Json::Value good = fullLook().toJson();
    // Each edit breaks one member of an otherwise valid look. fromJson must then return nothing,
    // rather than dropping only that member.
    const std::vector<std::pair<const char*, std::function<void(Json::Value&)>>> edits = {
        {"no character", [](Json::Value& v) { v.erase("character"); }},
        {"unknown kind", [](Json::Value& v) { v["character"] = "robot"; }},
        {"kind in capitals", [](Json::Value& v) { v["character"] = "Dog"; }},
        {"numeric id", [](Json::Value& v) { v["id"] = 7; }},
        {"profile with an unknown ear", [](Json::Value& v) { v["profile"]["ears"] = "round"; }},
        {"colour as hex text", [](Json::Value& v) { v["colors"]["fur"] = "#010203"; }},
        {"cat missing its coat", [](Json::Value& v) { v["cat"].erase("coat"); }},
        {"nudge without dy", [](Json::Value& v) { v["outfit"]["nudges"] = Json::Value::parse(R"({"head":{"dx":1}})"); }},
        {"seat as a number", [](Json::Value& v) { v["seat"] = 1; }},
    };
    ASSERT_TRUE(FriendLook::fromJson(good));
    for (const auto& [what, edit] : edits) {
        Json::Value v = good;
        edit(v);
        EXPECT_FALSE(FriendLook::fromJson(v)) << what;
    }
}

TEST(FriendLook, ReceivedSizeLimit)
{
    const FriendLook atLimit = lookOfSize(FriendLook::maxReceivedBytes, QStringLiteral("chair-red"));
    // A look of exactly maxReceivedBytes (4096) passes unchanged; one byte more falls back to
    // plain().
    ASSERT_EQ(atLimit.compactJson().size(), 4096u);
    EXPECT_EQ(FriendLook::received(atLimit, isChair), atLimit);

    const FriendLook over = lookOfSize(FriendLook::maxReceivedBytes + 1, QStringLiteral("chair-red"));
    ASSERT_EQ(over.compactJson().size(), 4097u);
    EXPECT_EQ(FriendLook::received(over, isChair), FriendLook::plain());

    // Escaped slashes count as sent: 4095 characters with one "/" are 4097 bytes.
    FriendLook slashed = lookOfSize(FriendLook::maxReceivedBytes, std::nullopt);
    // Replacing two x's with one "/" keeps the size at 4096 bytes, because compactJson writes the
    // slash escaped as two bytes.
    slashed.id->replace(0, 2, QStringLiteral("/"));
    ASSERT_EQ(slashed.compactJson().size(), 4096u);
    // Appending a slash (two bytes) and removing one x (one byte) adds one byte, and received
    // measures that escaped form.
    slashed.id->append(QLatin1Char('/'));
    slashed.id->remove(1, 1);
    EXPECT_EQ(slashed.compactJson().size(), 4097u);
    EXPECT_EQ(FriendLook::received(slashed, isChair), FriendLook::plain());
}

TEST(FriendLook, ReceivedCustomAndSeats)
{
    FriendLook custom;
    custom.character = SpriteCharacter::custom;
    custom.id = QStringLiteral("x");
    // A custom character is never passed through: received replaces it with plain().
    EXPECT_EQ(FriendLook::received(custom, isChair), FriendLook::plain());

    FriendLook seated = fullLook();
    EXPECT_EQ(FriendLook::received(seated, isChair), seated);

    seated.seat = QStringLiteral("Chair-Red"); // exact match only
    FriendLook unseated = seated;
    unseated.seat.reset();
    // A seat the catalogue does not know drops only the seat; the rest of the look is kept.
    EXPECT_EQ(FriendLook::received(seated, isChair), unseated);
    EXPECT_EQ(FriendLook::received(unseated, isChair), unseated);

    // Through the installed catalogue: none installed means no chair at all.
    FriendLook::setChairCatalog({});
    EXPECT_EQ(FriendLook::received(fullLook()).seat, std::nullopt);
    FriendLook::setChairCatalog(isChair);
    EXPECT_EQ(FriendLook::received(fullLook()).seat, QStringLiteral("chair-red"));
    // Reset so the shared catalogue does not leak into later tests.
    FriendLook::setChairCatalog({});
}
