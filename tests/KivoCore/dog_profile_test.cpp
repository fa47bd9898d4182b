/*
 * Checks DogProfile's JSON record, strict decoding, equality, the teddy test, the style
 * enumerations and the preset table. Each decoding case starts from a fresh default record,
 * changes one thing and expects fromJson to return an empty result. Round trips go through
 * Json::write and fromJsonText, so text encoding is covered as well. The preset table is pinned
 * entry by entry: ids, names and three hex colours in order.
 */
#include "KivoCore/DogPreset.h"
#include "KivoCore/DogProfile.h"

#include <gtest/gtest.h>
#include <QStringList>
#include <functional>
#include <set>

using namespace kivo;

namespace {

// Built fresh on each call, so one case's edits never leak into the next.
Json::Value defaultRecord() { return DogProfile::defaultDog().toJson(); }

} // namespace

// Iteration must meet the keys in the listed order, so the record keeps the order in which toJson
// writes them.
TEST(DogProfile, EncodesAllTenKeysAsRawTexts)
{
    const Json::Value v = defaultRecord();
    const char* keys[] = {"name", "ears", "tail", "snout", "build", "fluffy",
                          "pattern", "baseColor", "secondaryColor", "noseColor"};
    // Exactly ten keys: any added field fails here first.
    ASSERT_EQ(v.size(), 10u);
    int i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i)
        EXPECT_EQ(it.key(), keys[i]);
    // Styles are written as raw texts, so snout short_ appears as "short" without the trailing
    // underscore.
    EXPECT_EQ(v["ears"], "floppy");
    EXPECT_EQ(v["pattern"], "whiteChest");
    EXPECT_EQ(v["snout"], "short");
    EXPECT_EQ(v["fluffy"], true);
    // A colour is an object of three integer channels, not hex text.
    EXPECT_EQ(v["baseColor"], Json::Value::parse(R"({"r":216,"g":178,"b":144})"));
}

TEST(DogProfile, DecodingIsStrict)
{
    struct Case {
        const char* what;
        std::function<void(Json::Value&)> edit;
    };
    // Each case breaks one rule: wrong case in a style, a missing key, a wrong JSON type, an
    // unknown style, or a channel that is out of range or missing.
    const Case cases[] = {
        {"capitalised style text", [](Json::Value& v) { v["ears"] = "Floppy"; }},
        {"missing noseColor", [](Json::Value& v) { v.erase("noseColor"); }},
        {"fluffy as a string", [](Json::Value& v) { v["fluffy"] = "true"; }},
        {"fluffy as a number", [](Json::Value& v) { v["fluffy"] = 1; }},
        {"null name", [](Json::Value& v) { v["name"] = nullptr; }},
        {"numeric name", [](Json::Value& v) { v["name"] = 5; }},
        {"unknown build", [](Json::Value& v) { v["build"] = "huge"; }},
        {"channel above 255", [](Json::Value& v) { v["baseColor"]["r"] = 256; }},
        {"colour missing a channel", [](Json::Value& v) { v["secondaryColor"].erase("b"); }},
        {"colour as hex text", [](Json::Value& v) { v["baseColor"] = "#D8B290"; }},
    };
    // The untouched record must decode, so each later failure comes from its edit alone.
    ASSERT_TRUE(DogProfile::fromJson(defaultRecord()));
    for (const auto& c : cases) {
        Json::Value v = defaultRecord();
        c.edit(v);
        EXPECT_FALSE(DogProfile::fromJson(v)) << c.what;
    }
    // A top-level array and malformed text are rejected too.
    EXPECT_FALSE(DogProfile::fromJson(Json::Value::array()));
    EXPECT_FALSE(DogProfile::fromJsonText("{not json"));
}

TEST(DogProfile, UnknownKeysAreIgnoredAndEveryPresetRoundTrips)
{
    Json::Value v = defaultRecord();
    // An unknown key does not stop decoding and is dropped.
    v["collar"] = "red";
    EXPECT_EQ(DogProfile::fromJson(v), DogProfile::defaultDog());
    for (const DogPreset& p : DogProfile::presets()) {
        // Every preset survives toJson, then text, then fromJsonText, and compares equal.
        const auto back = DogProfile::fromJsonText(Json::write(p.profile.toJson()));
        ASSERT_TRUE(back) << p.id.toStdString();
        EXPECT_EQ(*back, p.profile) << p.id.toStdString();
    }
}

TEST(DogProfile, EqualityAndTeddy)
{
    DogProfile a = DogProfile::defaultDog();
    DogProfile b = a;
    b.name = QStringLiteral("콩이");
    EXPECT_NE(a, b);
    b = a;
    // Equality checks single colour channels: one unit in the nose's blue channel makes two
    // profiles differ.
    b.noseColor.b += 1;
    EXPECT_NE(a, b);
    // A composed and a decomposed spelling of one name are the same name.
    b = a;
    a.name = QStringLiteral("Zoë");
    // The name is written as "e" followed by a combining diaeresis, which must equal the
    // precomposed letter.
    b.name = QStringLiteral("Zoe\u0308");
    EXPECT_EQ(a, b);

    DogProfile t = DogProfile::defaultDog();
    // A non-fluffy dog is never a teddy.
    t.fluffy = false;
    EXPECT_FALSE(t.isTeddy());
    t.fluffy = true;
    t.tail = TailStyle::short_;
    t.build = BodyBuild::long_;
    t.pattern = CoatPattern::spots;
    // Tail, build, pattern and base colour do not affect isTeddy; changing the snout to medium
    // does.
    t.baseColor = RGBColor(1, 2, 3);
    EXPECT_TRUE(t.isTeddy());
    t.snout = SnoutStyle::medium;
    EXPECT_FALSE(t.isTeddy());
}

// allCases yields the styles in the order a picker shows them, each joined by its raw text.
TEST(DogProfile, StyleCasesInPickerOrder)
{
    QStringList ears, builds, patterns;
    for (EarStyle e : EarStyle::allCases())
        ears << e.rawValue();
    for (BodyBuild b : BodyBuild::allCases())
        builds << b.rawValue();
    for (CoatPattern p : CoatPattern::allCases())
        patterns << p.rawValue();
    EXPECT_EQ(ears.join(','), QStringLiteral("pointy,floppy,folded,long"));
    EXPECT_EQ(builds.join(','), QStringLiteral("small,medium,large,long"));
    EXPECT_EQ(patterns.join(','), QStringLiteral("solid,mask,saddle,whiteChest,socks,spots"));
    EXPECT_EQ(TailStyle::fromRaw(QStringLiteral("short")), TailStyle::short_);
    EXPECT_EQ(SnoutStyle::fromRaw(QStringLiteral("long")), SnoutStyle::long_);
    // fromRaw takes raw texts only: "long_" names no style and gives an empty result.
    EXPECT_FALSE(SnoutStyle::fromRaw(QStringLiteral("long_")));
}

TEST(DogPresets, TableAndDefaultDog)
{
    const auto& presets = DogProfile::presets();
    // Exactly 23 presets with 23 distinct ids, and each preset's name matches its profile's name.
    ASSERT_EQ(presets.size(), 23u);
    std::set<QString> ids;
    for (const auto& p : presets) {
        ids.insert(p.id);
        EXPECT_EQ(p.name, p.profile.name) << p.id.toStdString();
    }
    EXPECT_EQ(ids.size(), 23u);
    // The first preset is the default dog.
    EXPECT_EQ(presets[0].profile, DogProfile::defaultDog());

    const DogProfile& d = DogProfile::defaultDog();
    EXPECT_EQ(d.name, QStringLiteral("브램블"));
    EXPECT_TRUE(d.isTeddy());
    EXPECT_EQ(d.secondaryColor, RGBColor(245, 237, 230));
    EXPECT_EQ(d.noseColor, RGBColor(59, 44, 38));

    // Each id with its name and three colours, in table order.
    const char* expected[][5] = {
        {"bramble", "브램블", "#D8B290", "#F5EDE6", "#3B2C26"},
        {"golden", "골든 리트리버", "#D69A52", "#EFD3A0", "#2B1E18"},
        {"shiba", "시바견", "#D8843F", "#F6E6CC", "#1E1A18"},
        {"husky", "시베리안 허스키", "#5F6873", "#F4F4F2", "#1C1C1E"},
        {"labrador", "래브라도 리트리버", "#E8C98F", "#F3E2BD", "#3A2A22"},
        {"poodle", "푸들", "#2A2A2E", "#4A4A50", "#111113"},
        {"toy-poodle", "토이 푸들", "#A9582B", "#C9804E", "#2A1A14"},
        {"maltipoo", "말티푸", "#F1DEC4", "#FBF3E8", "#2B2220"},
        {"beagle", "비글", "#C98642", "#2B2522", "#1E1A18"},
        {"dachshund", "닥스훈트", "#A4532A", "#7A3A1C", "#1E1614"},
        {"bulldog", "불독", "#C98D5A", "#F6F1EA", "#231C1A"},
        {"border-collie", "보더콜리", "#232327", "#F4F4F1", "#141416"},
        {"chihuahua", "치와와", "#D9A15F", "#F0D2A4", "#2A1E1A"},
        {"pomeranian", "포메라니안", "#EC9A3E", "#F7C98A", "#221A18"},
        {"corgi", "웰시코기", "#DA8A3C", "#FAF6F0", "#1E1A18"},
        {"shepherd", "저먼 셰퍼드", "#C98A4B", "#27221F", "#161413"},
        {"doberman", "도베르만", "#211E1E", "#B3652F", "#141212"},
        {"jack-russell", "잭 러셀 테리어", "#F6F3EE", "#B7722F", "#1E1A18"},
        {"maltese", "말티즈", "#FAF8F3", "#FFFFFF", "#1C1A1A"},
        {"bichon", "비숑 프리제", "#FFFFFF", "#F4F1EA", "#161414"},
        {"samoyed", "사모예드", "#FBFAF6", "#FFFFFF", "#1A1818"},
        {"jindo", "진돗개", "#F0E6D2", "#FBF7EE", "#2A2220"},
        {"french-bulldog", "프렌치 불독", "#D6B386", "#2E2723", "#1A1614"},
    };
    // hex() must produce the upper-case "#RRGGBB" text used in the table.
    for (size_t i = 0; i < 23; ++i) {
        const auto& p = presets[i];
        EXPECT_EQ(p.id, QString::fromUtf8(expected[i][0]));
        EXPECT_EQ(p.name, QString::fromUtf8(expected[i][1]));
        EXPECT_EQ(p.profile.baseColor.hex(), QString::fromUtf8(expected[i][2])) << expected[i][0];
        EXPECT_EQ(p.profile.secondaryColor.hex(), QString::fromUtf8(expected[i][3])) << expected[i][0];
        EXPECT_EQ(p.profile.noseColor.hex(), QString::fromUtf8(expected[i][4])) << expected[i][0];
    }
}

TEST(DogPresets, ShapesOfChosenBreeds)
{
    // After ADD_FAILURE it returns a default profile, so a missing id is reported without crashing
    // the test.
    auto find = [](const char* id) {
        for (const auto& p : DogProfile::presets())
            if (p.id == QLatin1String(id))
                return p.profile;
        ADD_FAILURE() << id;
        return DogProfile{};
    };
    const DogProfile chi = find("chihuahua");
    EXPECT_EQ(chi.ears, EarStyle::pointy);
    EXPECT_EQ(chi.tail, TailStyle::curly);
    EXPECT_EQ(chi.snout, SnoutStyle::short_);
    EXPECT_EQ(chi.build, BodyBuild::small);
    EXPECT_FALSE(chi.fluffy);
    EXPECT_EQ(chi.pattern, CoatPattern::solid);

    const DogProfile dachs = find("dachshund");
    EXPECT_EQ(dachs.ears, EarStyle::long_);
    EXPECT_EQ(dachs.snout, SnoutStyle::long_);
    EXPECT_EQ(dachs.build, BodyBuild::long_);
    const DogProfile jack = find("jack-russell");
    EXPECT_EQ(jack.ears, EarStyle::folded);
    EXPECT_EQ(jack.tail, TailStyle::short_);
    EXPECT_EQ(jack.pattern, CoatPattern::spots);
    const DogProfile poodle = find("poodle");
    EXPECT_TRUE(poodle.fluffy);
    EXPECT_EQ(poodle.snout, SnoutStyle::long_);
    EXPECT_EQ(poodle.build, BodyBuild::large);
    // Only floppy, short-snouted, fluffy breeds get the teddy head.
    QStringList teddies;
    for (const auto& p : DogProfile::presets())
        if (p.profile.isTeddy())
            teddies << p.id;
    // The ids appear in table order because presets() is walked in order.
    EXPECT_EQ(teddies.join(','), QStringLiteral("bramble,maltipoo,bichon"));
}
