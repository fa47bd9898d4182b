/*
 * Tests CatProfile's JSON decoding and encoding, its equality and the built-in presets. Each test
 * builds a complete record, edits one thing, and decodes it. Decoding ignores unknown keys,
 * refuses any missing, mistyped or out-of-range field, and keeps an absent traits list apart from
 * an empty one. Encoding gives text that decodes back to an equal profile. The preset tests pin
 * the count, order and some contents of the twelve breeds and check that each has an English name.
 */
#include "KivoCore/CatProfile.h"
#include "KivoCore/Localization.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

// A complete record; tests take keys away or change them.
Json::Value record()
{
    // The parse result is dereferenced directly, so this text must stay valid JSON; the extra key
    // shows that unknown keys pass.
    return *Json::parse(R"({
        "name": "나비", "ears": "folded", "tail": "short", "coat": "calico", "build": "large",
        "fluffy": true, "shortLegs": false,
        "baseColor": {"r": 1, "g": 2, "b": 3}, "secondaryColor": {"r": 4, "g": 5, "b": 6},
        "accentColor": {"r": 7, "g": 8, "b": 9}, "eyeColor": {"r": 10, "g": 11, "b": 12},
        "noseColor": {"r": 13, "g": 14, "b": 15}, "extra": "ignored"
    })");
}

} // namespace

TEST(CatProfile, DecodesEveryFieldAndIgnoresUnknownKeys)
{
    const auto p = CatProfile::fromJson(record());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, QStringLiteral("나비"));
    EXPECT_EQ(p->ears, CatEars::folded);
    EXPECT_EQ(p->tail, CatTail::short_);
    EXPECT_EQ(p->coat, CatCoat::calico);
    EXPECT_EQ(p->build, CatBuild::large);
    EXPECT_TRUE(p->fluffy);
    EXPECT_FALSE(p->shortLegs);
    EXPECT_EQ(p->baseColor, RGBColor(1, 2, 3));
    EXPECT_EQ(p->noseColor, RGBColor(13, 14, 15));
    // The record has no traits key, so traits stays disengaged rather than holding an empty list.
    EXPECT_FALSE(p->traits);
}

TEST(CatProfile, AbsentTraitsDifferFromEmptyTraits)
{
    Json::Value withEmpty = record();
    // An empty array decodes to an engaged, empty list, while JSON null decodes the same as an
    // absent key.
    withEmpty["traits"] = Json::Value::array();
    Json::Value withNull = record();
    withNull["traits"] = nullptr;

    const auto absent = CatProfile::fromJson(record());
    const auto empty = CatProfile::fromJson(withEmpty);
    const auto null = CatProfile::fromJson(withNull);
    ASSERT_TRUE(absent && empty && null);
    EXPECT_FALSE(absent->traits);
    EXPECT_FALSE(null->traits);
    ASSERT_TRUE(empty->traits);
    EXPECT_TRUE(empty->traits->empty());
    for (CatTrait t : {CatTrait::flatFace, CatTrait::chubby, CatTrait::silverBack, CatTrait::lynxTufts}) {
        EXPECT_FALSE(absent->has(t));
        EXPECT_FALSE(empty->has(t));
    }
    // Equality tells absent and empty lists apart, even though has answers false for every trait
    // in both.
    EXPECT_FALSE(*absent == *empty);
    EXPECT_TRUE(*absent == *null);

    // Twelve keys without a list, thirteen with an empty one.
    EXPECT_EQ(absent->toJson().size(), 12u);
    EXPECT_FALSE(absent->toJson().contains("traits"));
    EXPECT_EQ(empty->toJson().size(), 13u);
    EXPECT_EQ(Json::write(empty->toJson()["traits"]), "[]");
}

TEST(CatProfile, StrictDecodingRefusesBadRecords)
{
    // Each case makes one edit to a valid record, and decoding must then return nothing, so one
    // bad field rejects the whole record. Enum text is matched case-sensitively, and a colour must
    // be an object with channels from 0 to 255.
    struct Case {
        const char* what;
        void (*edit)(Json::Value&);
    } cases[] = {
        {"unknown trait", [](Json::Value& v) { v["traits"] = Json::Value::array({"wings"}); }},
        {"trait not a string", [](Json::Value& v) { v["traits"] = Json::Value::array({1}); }},
        {"traits not a list", [](Json::Value& v) { v["traits"] = "chubby"; }},
        {"capitalised case", [](Json::Value& v) { v["ears"] = "Folded"; }},
        {"missing accent", [](Json::Value& v) { v.erase("accentColor"); }},
        {"missing name", [](Json::Value& v) { v.erase("name"); }},
        {"null build", [](Json::Value& v) { v["build"] = nullptr; }},
        {"fluffy as text", [](Json::Value& v) { v["fluffy"] = "true"; }},
        {"shortLegs as number", [](Json::Value& v) { v["shortLegs"] = 0; }},
        {"name as number", [](Json::Value& v) { v["name"] = 5; }},
        {"channel above 255", [](Json::Value& v) { v["eyeColor"]["g"] = 256; }},
        {"colour as hex text", [](Json::Value& v) { v["noseColor"] = "#FFFFFF"; }},
        {"colour missing b", [](Json::Value& v) { v["baseColor"].erase("b"); }},
    };
    for (const auto& c : cases) {
        Json::Value v = record();
        c.edit(v);
        EXPECT_FALSE(CatProfile::fromJson(v)) << c.what;
    }
    // A top-level array or string is refused as well.
    EXPECT_FALSE(CatProfile::fromJson(Json::Value::array()));
    EXPECT_FALSE(CatProfile::fromJson(Json::Value("text")));
}

TEST(CatProfile, RoundTripsThroughJsonText)
{
    // Each preset goes to JSON text and back and must compare equal to the original.
    for (const CatPreset& preset : CatProfile::presets()) {
        const auto text = Json::write(preset.profile.toJson());
        const auto back = CatProfile::fromJson(*Json::parse(text));
        ASSERT_TRUE(back) << text;
        EXPECT_TRUE(*back == preset.profile) << preset.id.toStdString();
    }
    CatProfile p = CatProfile::defaultCat();
    // A list with more than one trait must survive the round trip too.
    p.traits = std::vector<CatTrait>{CatTrait::chubby, CatTrait::lynxTufts};
    const auto back = CatProfile::fromJson(*Json::parse(Json::write(p.toJson())));
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == p);
}

TEST(CatProfile, EqualityComparesEveryFieldAndNamesCanonically)
{
    const CatProfile a = CatProfile::defaultCat();
    CatProfile b = a;
    EXPECT_TRUE(a == b);
    // Flipping the lowest bit of one channel is enough to break equality.
    b.accentColor.b ^= 1;
    EXPECT_FALSE(a == b);
    b = a;
    b.shortLegs = !b.shortLegs;
    EXPECT_FALSE(a == b);
    b = a;
    // Trait lists of the same length but with different members are not equal.
    b.traits = std::vector<CatTrait>{CatTrait::chubby};
    CatProfile c = a;
    c.traits = std::vector<CatTrait>{CatTrait::lynxTufts};
    EXPECT_FALSE(b == c);

    // "나비" composed and decomposed into jamo is one name.
    CatProfile composed = a, decomposed = a;
    composed.name = QStringLiteral("나비");
    // The two strings differ unit by unit, yet the profiles compare equal, so names are compared
    // after Unicode normalisation.
    decomposed.name = QString::fromUtf8("\xE1\x84\x82\xE1\x85\xA1\xE1\x84\x87\xE1\x85\xB5");
    EXPECT_NE(composed.name, decomposed.name);
    EXPECT_TRUE(composed == decomposed);
}

TEST(CatProfile, EnumerationsCodeAsRawTexts)
{
    // The raw text drops the trailing underscore of long_ and short_, and fromRaw returns nothing
    // for any other capitalisation.
    EXPECT_EQ(CatTail(CatTail::long_).rawValue(), QStringLiteral("long"));
    EXPECT_EQ(CatTail::fromRaw(QStringLiteral("short")), CatTail::short_);
    EXPECT_FALSE(CatTail::fromRaw(QStringLiteral("Long")));
    EXPECT_EQ(CatCoat::allCases().size(), 6u);
    EXPECT_EQ(CatCoat::allCases()[5], CatCoat::bicolor);
    EXPECT_EQ(CatBuild::fromRaw(QStringLiteral("small")), CatBuild::small);
    EXPECT_EQ(CatTrait::fromRaw(QStringLiteral("silverBack")), CatTrait::silverBack);
    EXPECT_FALSE(CatTrait::fromRaw(QStringLiteral("silverback")));
}

TEST(CatPresets, TwelveBreedsInOrder)
{
    const auto& presets = CatProfile::presets();
    // The id order fixes the positions that other tests index by, such as 2 for calico, 5 for
    // persian and 8 for scottish-fold.
    ASSERT_EQ(presets.size(), 12u);
    const char* ids[] = {"korean-shorthair", "cheese-tabby", "calico", "tuxedo", "russian-blue", "persian",
                         "siamese", "munchkin", "scottish-fold", "norwegian-forest", "british-shorthair",
                         "black-cat"};
    for (size_t i = 0; i < presets.size(); ++i) {
        EXPECT_EQ(presets[i].id, QString::fromLatin1(ids[i]));
        // Each preset's display name equals its profile's name.
        EXPECT_EQ(presets[i].name, presets[i].profile.name);
    }
    EXPECT_TRUE(CatProfile::defaultCat() == presets[0].profile);
    EXPECT_TRUE(presets[5].profile.has(CatTrait::flatFace));
    EXPECT_FALSE(presets[5].profile.has(CatTrait::chubby));
    EXPECT_TRUE(presets[7].profile.shortLegs);
    EXPECT_FALSE(presets[7].profile.fluffy);

    // Spot checks across both tables.
    const CatProfile& fold = presets[8].profile;
    EXPECT_EQ(fold.ears, CatEars::folded);
    EXPECT_EQ(fold.coat, CatCoat::bicolor);
    EXPECT_EQ(fold.secondaryColor.hex(), QStringLiteral("#F4F3F0"));
    const CatProfile& british = presets[10].profile;
    EXPECT_EQ(british.tail, CatTail::short_);
    EXPECT_EQ(british.noseColor.hex(), QStringLiteral("#5A606A"));
    EXPECT_EQ(*british.traits, std::vector<CatTrait>{CatTrait::chubby});
    // The black cat has no traits list at all, not an empty one.
    EXPECT_FALSE(presets[11].profile.traits);
    EXPECT_EQ(presets[0].name, QStringLiteral("코리안 숏헤어(고등어)"));
}

TEST(CatPresets, EnglishNamesExistForEveryBreed)
{
    // Lang::english must find an English name for each preset name.
    for (const CatPreset& preset : CatProfile::presets())
        EXPECT_TRUE(Lang::english(preset.name)) << preset.id.toStdString();
}
