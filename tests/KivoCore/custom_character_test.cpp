/*
 * Checks the custom character model: slot names, labels and which present slot stands in for a
 * missing one; strict coding of the photo look; reading the metadata JSON strictly and writing it
 * back with sorted keys; ISO dates kept to whole seconds; and equality of whole characters,
 * sprites included. The kMeta fixture is a valid file that the reading tests parse and then break
 * one rule at a time.
 */
#include "KivoCore/CustomCharacter.h"
#include "KivoCore/PhotoLook.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

// A stand-in for the photo sprite: equal when the tags are.
class TaggedSprite final : public RealSpriteBase {
public:
    // Two sprites count as the same only when both are TaggedSprite and their tags match.
    explicit TaggedSprite(int tag) : tag_(tag) {}
    bool sameSprite(const RealSpriteBase& other) const override
    {
        // The dynamic_cast yields null for a sprite of any other subclass, so such a sprite
        // compares unequal.
        const auto* o = dynamic_cast<const TaggedSprite*>(&other);
        return o && o->tag_ == tag_;
    }

private:
    int tag_;
};

// A complete metadata file with seven frame counts and three slots. The trailing "extra" key is
// unknown, and reading must still succeed.
const char* kMeta = R"({
  "aiSlots" : ["busy"],
  "canvasHeight" : 40,
  "canvasWidth" : 68,
  "chibi" : false,
  "created" : "2024-05-01T10:15:30Z",
  "cries" : ["멍", "왈왈"],
  "flipped" : true,
  "frameCounts" : [3, 4, 4, 4, 4, 6, 6],
  "id" : "0F8E6A52-5B1C-4E55-9F0A-1C2D3E4F5A6B",
  "lightRim" : false,
  "look" : {"style" : "pixel", "size" : "large", "outline" : "bold"},
  "name" : "콩이",
  "persona" : "shy",
  "slots" : ["rest", "normal", "busy"],
  "version" : 1,
  "extra" : "ignored"
})";

} // namespace

TEST(CustomSlot, RawValuesLabelsAndStandIns)
{
    EXPECT_EQ(CustomSlot::fromRaw(QStringLiteral("busy")), CustomSlot::busy);
    // Raw names are case-sensitive, so "Busy" yields an empty optional.
    EXPECT_FALSE(CustomSlot::fromRaw(QStringLiteral("Busy")));
    EXPECT_EQ(CustomSlot(CustomSlot::rest).label(), QStringLiteral("쉴 때"));

    using S = CustomSlot;
    // Each case gives the slot asked for, the slots a character has, and the slot expected to be
    // drawn for it.
    struct Case {
        S slot;
        std::set<S> present;
        std::optional<S> expected;
    };
    // For example, rest with normal and busy present gives normal, busy with only rest gives rest,
    // and a slot that is present stands in for itself. With nothing present, the result is empty.
    const Case cases[] = {
        {S::normal, {}, std::nullopt},
        {S::busy, {S::rest}, S::rest},
        {S::rest, {S::normal, S::busy}, S::normal},
        {S::rest, {S::busy}, S::busy},
        {S::busy, {S::busy, S::normal}, S::busy},
        {S::normal, {S::rest, S::busy}, S::busy},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.slot.source(c.present), c.expected) << c.slot.rawValue().toStdString();
}

TEST(PhotoLook, CodingIsStrictAndOrdered)
{
    const PhotoLook look{PhotoLook::Style::pixel, PhotoLook::Size::small, PhotoLook::Outline::none};
    // toJson writes the keys compactly, in the order style, size, outline.
    EXPECT_EQ(Json::write(look.toJson()), R"({"style":"pixel","size":"small","outline":"none"})");
    EXPECT_EQ(PhotoLook::fromJsonText(Json::write(look.toJson())), look);
    // A default look is real, medium, thin.
    EXPECT_EQ(PhotoLook{}, (PhotoLook{PhotoLook::Style::real, PhotoLook::Size::medium, PhotoLook::Outline::thin}));

    // Reading fails on an unknown value, a missing key, a wrong letter case or a null value.
    for (const char* bad : {R"({"style":"real","size":"huge","outline":"thin"})",
                            R"({"style":"real","size":"medium"})", R"({"style":"Real","size":"medium","outline":"thin"})",
                            R"({"style":"real","size":null,"outline":"thin"})"})
        EXPECT_FALSE(PhotoLook::fromJsonText(bad)) << bad;
    EXPECT_EQ(PhotoLook::Outline(PhotoLook::Outline::bold).label(), QStringLiteral("진하게"));
}

TEST(CustomCharacterMeta, ReadsAFileAndWritesItSorted)
{
    const auto meta = CustomCharacterMeta::fromJsonText(kMeta);
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->id, QStringLiteral("0F8E6A52-5B1C-4E55-9F0A-1C2D3E4F5A6B"));
    EXPECT_EQ(meta->name, QStringLiteral("콩이"));
    EXPECT_EQ(meta->chibi, false);
    EXPECT_EQ(meta->frameCounts, (std::vector<int64_t>{3, 4, 4, 4, 4, 6, 6}));
    EXPECT_EQ(meta->slots_, (std::vector<CustomSlot>{CustomSlot::rest, CustomSlot::normal, CustomSlot::busy}));
    EXPECT_EQ(meta->aiSlots, std::vector<CustomSlot>{CustomSlot::busy});
    EXPECT_EQ(meta->look, (PhotoLook{PhotoLook::Style::pixel, PhotoLook::Size::large, PhotoLook::Outline::bold}));
    EXPECT_EQ(meta->persona, QStringLiteral("shy"));
    // The ISO text in kMeta is read as Unix seconds with no fraction.
    EXPECT_EQ(meta->created, 1714558530.0);
    // kMeta has no "kind" key, so the member stays empty.
    EXPECT_FALSE(meta->kind);

    // json() pretty-prints with two-space indents and " : " between keys and values. Reading its
    // output back must give an equal meta.
    const QByteArray written = meta->json();
    EXPECT_EQ(CustomCharacterMeta::fromJsonText(written.toStdString()), meta);
    // Keys sorted at every level, the look's too.
    EXPECT_TRUE(written.startsWith("{\n  \"aiSlots\" : [\n    \"busy\"\n  ],\n  \"canvasHeight\" : 40,"))
        << written.toStdString();
    // The nested look object is also sorted (outline, size, style), unlike the order toJson itself
    // writes.
    EXPECT_TRUE(written.contains("\"look\" : {\n    \"outline\" : \"bold\",\n    \"size\" : \"large\",\n    \"style\" : \"pixel\"\n  }"))
        << written.toStdString();

    // Optional members that are absent or null are left out on writing.
    auto minimal = *meta;
    minimal.chibi.reset();
    minimal.look.reset();
    minimal.aiSlots.reset();
    minimal.persona.reset();
    minimal.cries.reset();
    // kind is given a value so that a present optional is also written and read back.
    minimal.kind = QStringLiteral("frames");
    const QByteArray small = minimal.json();
    for (const char* key : {"\"chibi\"", "\"look\"", "\"aiSlots\"", "\"persona\"", "\"cries\""})
        EXPECT_FALSE(small.contains(key)) << key;
    // The reduced file must still read back equal, with the dropped members empty.
    EXPECT_EQ(CustomCharacterMeta::fromJsonText(small.toStdString()), minimal);
}

TEST(CustomCharacterMeta, StrictReading)
{
    // The fixture is parsed once; each edit below works on its own copy, made at the start of the
    // loop.
    const Json::Value good = *Json::parse(kMeta);
    ASSERT_TRUE(CustomCharacterMeta::fromJson(good));
    // Each edit breaks one rule: a required key removed, an enum name that is unknown or wrongly
    // cased, a value of the wrong JSON type, a fractional count, or a date that is not a
    // whole-second UTC or offset timestamp.
    const std::vector<std::pair<const char*, std::function<void(Json::Value&)>>> edits = {
        {"no version", [](Json::Value& v) { v.erase("version"); }},
        {"no canvasWidth", [](Json::Value& v) { v.erase("canvasWidth"); }},
        {"no slots", [](Json::Value& v) { v.erase("slots"); }},
        {"unknown slot name", [](Json::Value& v) { v["slots"] = Json::Value::parse(R"(["normal","sad"])"); }},
        {"unknown ai slot name", [](Json::Value& v) { v["aiSlots"] = Json::Value::parse(R"(["Rest"])"); }},
        {"flag as text", [](Json::Value& v) { v["lightRim"] = "false"; }},
        {"chibi as a number", [](Json::Value& v) { v["chibi"] = 1; }},
        {"frame count as text", [](Json::Value& v) { v["frameCounts"][0] = "3"; }},
        {"fractional frame count", [](Json::Value& v) { v["frameCounts"][0] = 3.5; }},
        {"look value unknown", [](Json::Value& v) { v["look"]["size"] = "huge"; }},
        {"look without outline", [](Json::Value& v) { v["look"].erase("outline"); }},
        {"date with a fraction", [](Json::Value& v) { v["created"] = "2024-05-01T10:15:30.7Z"; }},
        {"date without a zone", [](Json::Value& v) { v["created"] = "2024-05-01T10:15:30"; }},
        {"date as a number", [](Json::Value& v) { v["created"] = 736251330.0; }},
        {"impossible date", [](Json::Value& v) { v["created"] = "2024-02-30T10:15:30Z"; }},
        {"kind as a number", [](Json::Value& v) { v["kind"] = 1; }},
        {"cries with a number", [](Json::Value& v) { v["cries"] = Json::Value::parse(R"(["멍", 2])"); }},
    };
    for (const auto& [what, edit] : edits) {
        Json::Value v = good;
        edit(v);
        EXPECT_FALSE(CustomCharacterMeta::fromJson(v)) << what;
    }

    // Free texts are kept as read: the loader decides what "auto" or an odd kind mean.
    Json::Value loose = good;
    loose["persona"] = "auto";
    loose["kind"] = "photos";
    // A null chibi is accepted and read as absent, while the number 1 above is rejected.
    loose["chibi"] = nullptr;
    const auto m = CustomCharacterMeta::fromJson(loose);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->persona, QStringLiteral("auto"));
    EXPECT_EQ(m->kind, QStringLiteral("photos"));
    EXPECT_FALSE(m->chibi);
}

TEST(CustomCharacterMeta, DatesKeepWholeSeconds)
{
    // 2024-05-01 10:15:30.7 UTC is written without its fraction and reads back at :30.
    const double t = 1714558530.7;
    // The .7 is dropped on writing.
    EXPECT_EQ(CustomCharacterMeta::isoDate(t), QStringLiteral("2024-05-01T10:15:30Z"));
    EXPECT_EQ(CustomCharacterMeta::parseIsoDate(QStringLiteral("2024-05-01T10:15:30Z")), 1714558530.0);
    // A +09:00 offset is converted to the same instant as the Z form.
    EXPECT_EQ(CustomCharacterMeta::parseIsoDate(QStringLiteral("2024-05-01T19:15:30+09:00")), 1714558530.0);
    // -0.5 becomes one second before the epoch, so negative times round down rather than toward
    // zero.
    EXPECT_EQ(CustomCharacterMeta::isoDate(-0.5), QStringLiteral("1969-12-31T23:59:59Z"));
    // A space in place of the "T" is rejected.
    EXPECT_FALSE(CustomCharacterMeta::parseIsoDate(QStringLiteral("2024-05-01 10:15:30Z")));
}

TEST(CustomCharacter, EqualityAndDefaultName)
{
    EXPECT_EQ(CustomCharacter::defaultName(), QStringLiteral("나만의 캐릭터"));

    CustomCharacter a;
    a.id = QUuid::createUuid();
    a.name = QStringLiteral("콩이");
    // One RGBA frame of 68 × 40 × 4 = 10880 bytes, so byte 5000 changed below lies inside it.
    a.frames = {{std::vector<uint8_t>(68 * 40 * 4, 0)}};
    a.voice = PersonaStyle::shy;
    a.cries = {QStringLiteral("멍")};
    CustomCharacter b = a;
    EXPECT_EQ(a, b);

    // Changing one byte breaks equality, so frames are compared by their pixel bytes.
    b.frames[0][0][5000] = 1;
    EXPECT_NE(a, b);
    b = a;
    b.voice.reset();
    EXPECT_NE(a, b);
    b = a;
    b.look.style = PhotoLook::Style::pixel;
    EXPECT_NE(a, b);

    // Sprites compare by their own rule; none equals only none.
    a.real = std::make_shared<TaggedSprite>(1);
    b = a;
    // These are two distinct objects with the same tag; they are equal because comparison goes
    // through sameSprite, not pointer identity.
    b.real = std::make_shared<TaggedSprite>(1);
    EXPECT_EQ(a, b);
    b.real = std::make_shared<TaggedSprite>(2);
    EXPECT_NE(a, b);
    b.real.reset();
    // A missing sprite never equals a present one, in either order of comparison.
    EXPECT_NE(a, b);
    EXPECT_NE(b, a);
}
