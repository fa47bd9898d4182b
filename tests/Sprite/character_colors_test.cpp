/*
 * Checks CharacterColors: the colour parts known per character, how chosen part colours rewrite a
 * palette, the signature of a choice, look strings, and the characters kept by apply and cat.
 * Swatch is a PaletteCharacter whose recolored() bumps a shared counter, so tests can see whether
 * a character was built or reused. Plain is neither palette-drawn nor a cat. In palette(), a
 * part's first key is its anchor: the chosen colour replaces it, other keys move hue by the
 * anchor's hue shift and scale saturation and brightness by its ratios. apply() hands back its
 * kept character while the choice stays the same and builds another when it changes.
 */
#include "KivoCore/CatProfile.h"
#include "Sprite/CatCharacter.h"
#include "Sprite/CharacterColors.h"

#include <gtest/gtest.h>
#include <memory>

using namespace kivo;
using Palette = PaletteCharacter::Palette;

namespace {

// A palette-drawn character that counts how often it is recoloured.
class Swatch final : public PaletteCharacter {
public:
    // All swatches made from one share one counter, so recolouring a recoloured swatch still
    // counts in the same place.
    Swatch(QString id, Palette palette, std::shared_ptr<int> recolors)
        : id_(std::move(id)), palette_(std::move(palette)), recolors_(std::move(recolors))
    {
    }
    QString id() const override { return id_; }
    QString displayName() const override { return id_; }
    std::vector<Picture> frames(DogPose) const override { return {}; }
    std::optional<std::vector<Picture>> framesForExtra(ExtraMotion) const override { return std::nullopt; }
    QSizeF imageSize() const override { return {34, 20}; }
    Palette palette() const override { return palette_; }
    AnimatedCharacterPtr recolored(const Palette& palette) const override
    {
        ++*recolors_;
        // The new swatch keeps the id and counter and takes the given palette.
        return std::make_shared<const Swatch>(id_, palette, recolors_);
    }

private:
    QString id_;
    Palette palette_;
    std::shared_ptr<int> recolors_;
};

// A character that is neither palette-drawn nor a cat.
class Plain final : public AnimatedCharacter {
public:
    // Carries the tan cat's id, which has colour parts, so whatever apply refuses depends on the
    // type, not the id.
    QString id() const override { return QStringLiteral("original-tan-cat"); }
    QString displayName() const override { return id(); }
    std::vector<Picture> frames(DogPose) const override { return {}; }
    std::optional<std::vector<Picture>> framesForExtra(ExtraMotion) const override { return std::nullopt; }
    QSizeF imageSize() const override { return {34, 20}; }
};

QString hex(int r, int g, int b)
{
    return RGBColor(uint8_t(r), uint8_t(g), uint8_t(b)).hex();
}

} // namespace

TEST(CharacterColors, TheTanCatHasFiveColourParts)
{
    const auto& parts = CharacterColors::parts();
    // Only the tan cat has colour parts.
    ASSERT_EQ(parts.size(), 1u);
    const auto& tan = parts.at(QStringLiteral("original-tan-cat"));
    // Each part is an id, a label and its palette keys, the first key being the anchor.
    const std::vector<ColorPart> want = {
        {QStringLiteral("fur"), QStringLiteral("털색"), {QStringLiteral("F"), QStringLiteral("f")}},
        {QStringLiteral("cap"), QStringLiteral("모자색"), {QStringLiteral("T"), QStringLiteral("t")}},
        {QStringLiteral("hoodie"), QStringLiteral("후드티색"), {QStringLiteral("L"), QStringLiteral("l")}},
        {QStringLiteral("shorts"), QStringLiteral("바지색"), {QStringLiteral("D")}},
        {QStringLiteral("board"), QStringLiteral("보드색"), {QStringLiteral("V")}},
    };
    EXPECT_EQ(tan, want);
}

// A made-up palette whose anchor is dark enough for its brightness to double:
// A (100, 60, 20) is hue 1/12, saturation 0.8, brightness 100/255.
TEST(CharacterColors, OtherKeysKeepTheirRatiosToTheAnchor)
{
    const Palette p = {
        {QStringLiteral("A"), hex(100, 60, 20)}, // anchor
        {QStringLiteral("a"), hex(50, 30, 10)},  // same hue, half as bright
        {QStringLiteral("r"), hex(80, 20, 20)},  // hue 0, saturation 0.75
        {QStringLiteral("p"), hex(204, 102, 0)}, // bright enough to hit the ceiling
        {QStringLiteral("Z"), hex(1, 2, 3)},     // in no part
    };
    // "x" is missing from the palette and is skipped; "Z" belongs to no part and passes through
    // unchanged.
    const std::vector<ColorPart> parts = {
        {QStringLiteral("body"), QStringLiteral("몸"), {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("p"), QStringLiteral("x")}},
    };

    struct Case {
        const char* what;
        RGBColor chosen;
        Palette want;
    };
    // Twice as bright: r (80, 20, 20) becomes (160, 40, 40), and p would reach 408 but is capped
    // at 255, giving (255, 128, 0) since 102 * 255 / 204 = 127.5. The hue moves from 1/12 to 7/12,
    // so r's hue 0 becomes 1/2 at (20, 80, 80). Saturation 0.8 to 0.4 halves r's 0.75 to 0.375: 80
    // * 0.625 = 50.
    const Case cases[] = {
        {"twice as bright",
         {200, 120, 40},
         {{"A", hex(200, 120, 40)}, {"a", hex(100, 60, 20)}, {"r", hex(160, 40, 40)}, {"p", hex(255, 128, 0)}, {"Z", hex(1, 2, 3)}}},
        {"another hue",
         {20, 60, 100},
         {{"A", hex(20, 60, 100)}, {"a", hex(10, 30, 50)}, {"r", hex(20, 80, 80)}, {"p", hex(0, 102, 204)}, {"Z", hex(1, 2, 3)}}},
        {"half the saturation",
         {100, 80, 60},
         {{"A", hex(100, 80, 60)}, {"a", hex(50, 40, 30)}, {"r", hex(80, 50, 50)}, {"p", hex(204, 153, 102)}, {"Z", hex(1, 2, 3)}}},
    };
    for (const Case& c : cases) {
        // The choice is keyed by part id, so every key in "body" follows its anchor "A".
        const Palette got = CharacterColors::palette(p, parts, {{QStringLiteral("body"), c.chosen}});
        EXPECT_EQ(got, c.want) << c.what;
    }
}

TEST(CharacterColors, GreyOrBlackAnchorsShiftByDifferences)
{
    const std::vector<ColorPart> parts = {{QStringLiteral("coat"), {}, {QStringLiteral("G"), QStringLiteral("g")}}};
    // A grey anchor has no saturation to scale: the key takes the chosen
    // saturation; brightness still keeps its ratio (0.5 -> 127.5 rounds up).
    Palette got = CharacterColors::palette({{"G", hex(128, 128, 128)}, {"g", hex(64, 64, 64)}}, parts,
                                           {{QStringLiteral("coat"), RGBColor(255, 0, 0)}});
    EXPECT_EQ(got, (Palette{{"G", hex(255, 0, 0)}, {"g", hex(128, 0, 0)}}));

    // A black anchor: brightness moves by the difference too.
    got = CharacterColors::palette({{"G", hex(0, 0, 0)}, {"g", hex(10, 10, 10)}}, parts,
                                   {{QStringLiteral("coat"), RGBColor(0, 0, 100)}});
    // g's 10 plus the chosen 100 gives 110, with the anchor's new blue hue and full saturation.
    EXPECT_EQ(got, (Palette{{"G", hex(0, 0, 100)}, {"g", hex(0, 0, 110)}}));
}

TEST(CharacterColors, PaletteSkipsWhatItCannotAnchor)
{
    const Palette p = {{"A", hex(100, 60, 20)}, {"a", hex(50, 30, 10)}, {"B", hex(10, 200, 10)}};
    const RGBColor red(255, 0, 0);

    // No parts, a choice for a part the character lacks, a part whose first
    // key is missing (its other keys untouched), a part without keys.
    EXPECT_EQ(CharacterColors::palette(p, {}, {{QStringLiteral("body"), red}}), p);
    const std::vector<ColorPart> body = {{QStringLiteral("body"), {}, {QStringLiteral("A"), QStringLiteral("a")}}};
    EXPECT_EQ(CharacterColors::palette(p, body, {{QStringLiteral("tail"), red}}), p);
    const std::vector<ColorPart> missing = {{QStringLiteral("body"), {}, {QStringLiteral("Q"), QStringLiteral("a")}},
                                            {QStringLiteral("leg"), {}, {}}};
    // Anchor "Q" is missing, so the body part leaves "a" alone, and the keyless leg part changes
    // nothing.
    EXPECT_EQ(CharacterColors::palette(p, missing, {{QStringLiteral("body"), red}, {QStringLiteral("leg"), red}}), p);
    // An empty palette stays empty: no keys are invented.
    EXPECT_TRUE(CharacterColors::palette({}, body, {{QStringLiteral("body"), red}}).empty());

    // Every part reads the original palette, not what an earlier part wrote:
    // "a" is anchored at its own old colour, and "A" keeps its old ratio to it.
    const std::vector<ColorPart> overlapping = {{QStringLiteral("body"), {}, {QStringLiteral("A"), QStringLiteral("a")}},
                                                {QStringLiteral("shade"), {}, {QStringLiteral("a"), QStringLiteral("A")}}};
    // Body's anchor "A" is (100, 60, 20) and shade's anchor "a" is (50, 30, 10), both taken from
    // the original palette.
    const Palette got = CharacterColors::palette(
        p, overlapping, {{QStringLiteral("body"), RGBColor(200, 120, 40)}, {QStringLiteral("shade"), RGBColor(10, 30, 50)}});
    EXPECT_EQ(got.at("a"), hex(10, 30, 50));
    // Both keys end with shade's values; A, twice as bright as a, comes out as (20, 60, 100), not
    // body's (200, 120, 40).
    EXPECT_EQ(got.at("A"), hex(20, 60, 100));
    // A key in no part is left as it was.
    EXPECT_EQ(got.at("B"), hex(10, 200, 10));
}

TEST(CharacterColors, SignatureIsOrderedByPartId)
{
    EXPECT_EQ(CharacterColors::signature(std::nullopt), QString());
    EXPECT_EQ(CharacterColors::signature(ColorChoice{}), QString());
    ColorChoice choice;
    choice[QStringLiteral("fur")] = RGBColor(1, 2, 3);
    choice[QStringLiteral("cap")] = RGBColor(255, 0, 0);
    // Entries come out as "|id=#RRGGBB", cap before fur even though fur was set first.
    EXPECT_EQ(CharacterColors::signature(choice), QStringLiteral("|cap=#FF0000|fur=#010203"));
}

TEST(CharacterColors, ApplyKeepsOneRecolouredCharacter)
{
    auto recolors = std::make_shared<int>(0);
    const AnimatedCharacterPtr swatch =
        std::make_shared<const Swatch>(QStringLiteral("swatch-apply"), Palette{{"A", hex(100, 60, 20)}}, recolors);
    const ColorChoice red = {{QStringLiteral("body"), RGBColor(255, 0, 0)}};
    ColorChoice redder = red;
    // Changing one channel by one is enough to make a different choice.
    redder[QStringLiteral("body")].g = 1;

    // No choice: the very same character, nothing made.
    EXPECT_EQ(CharacterColors::apply(std::nullopt, swatch), swatch);
    EXPECT_EQ(CharacterColors::apply(ColorChoice{}, swatch), swatch);
    // Neither an absent choice nor an empty one builds anything.
    EXPECT_EQ(*recolors, 0);

    const auto first = CharacterColors::apply(red, swatch);
    EXPECT_NE(first, swatch);
    EXPECT_EQ(first->id(), swatch->id());
    // An equal choice in a separate copy returns the kept character without recolouring.
    EXPECT_EQ(CharacterColors::apply(ColorChoice(red), swatch), first);
    EXPECT_EQ(*recolors, 1);

    // One channel changed: a new character; back to the first choice: made
    // again, since only the latest is kept.
    const auto second = CharacterColors::apply(redder, swatch);
    EXPECT_NE(second, first);
    const auto third = CharacterColors::apply(red, swatch);
    EXPECT_NE(third, first);
    // Three builds: red, redder, then red again.
    EXPECT_EQ(*recolors, 3);

    // A part the character has no entry for: the palette stays, yet the
    // character is made and kept under the new signature.
    const ColorChoice tail = {{QStringLiteral("tail"), RGBColor(0, 0, 255)}};
    const auto tailed = CharacterColors::apply(tail, swatch);
    EXPECT_EQ(*recolors, 4);
    EXPECT_EQ(std::dynamic_pointer_cast<const PaletteCharacter>(tailed)->palette(), Palette({{"A", hex(100, 60, 20)}}));
    // The same choice again reuses the kept character, so the count stays at 4.
    EXPECT_EQ(CharacterColors::apply(tail, swatch), tailed);

    // `recolored` never touches the kept one.
    EXPECT_NE(CharacterColors::recolored(swatch, tail), tailed);
    EXPECT_EQ(CharacterColors::apply(tail, swatch), tailed);
    // Only the direct recolored call built anything: the count goes from 4 to 5.
    EXPECT_EQ(*recolors, 5);
}

TEST(CharacterColors, OnlyPaletteCharactersAreRecoloured)
{
    const ColorChoice choice = {{QStringLiteral("fur"), RGBColor(255, 0, 0)}};
    const AnimatedCharacterPtr plain = std::make_shared<const Plain>();
    // Plain comes back unchanged even though its id has colour parts.
    EXPECT_EQ(CharacterColors::apply(choice, plain), plain);
    EXPECT_EQ(CharacterColors::recolored(plain, choice), plain);
    const AnimatedCharacterPtr cat = CatCharacter::presets().front();
    // apply leaves cats as they are; their looks change through cat() instead.
    EXPECT_EQ(CharacterColors::apply(choice, cat), cat);
    // A character that is neither palette-drawn nor a cat has an empty look.
    EXPECT_EQ(CharacterColors::look(plain), QString());
}

TEST(CharacterColors, LookFollowsPaletteAndProfile)
{
    auto recolors = std::make_shared<int>(0);
    const auto a = std::make_shared<const Swatch>(QStringLiteral("s"), Palette{{"b", "#000001"}, {"A", "#FF0000"}}, recolors);
    const auto b = std::make_shared<const Swatch>(QStringLiteral("s"), Palette{{"b", "#000002"}, {"A", "#FF0000"}}, recolors);
    // Keys and values are joined in key order, uppercase "A" before "b".
    EXPECT_EQ(CharacterColors::look(a), QStringLiteral("A#FF0000b#000001"));
    EXPECT_NE(CharacterColors::look(a), CharacterColors::look(b));

    const auto& preset = *CatCharacter::presets().front();
    CatProfile same = preset.profile();
    // Hangul composed or spelled out in jamo is one name.
    same.name = same.name.normalized(QString::NormalizationForm_D);
    const auto twin = std::make_shared<const CatCharacter>(preset.id(), same);
    // The NFD-spelled name gives the same look as the composed preset name.
    EXPECT_EQ(CharacterColors::look(twin), CharacterColors::look(CatCharacter::presets().front()));

    // One bit of eye colour, the fluffy flag, or traits turning from absent to empty (or back)
    // each changes the look.
    for (auto edit : std::vector<std::function<void(CatProfile&)>>{
             [](CatProfile& p) { p.eyeColor.b ^= 1; },
             [](CatProfile& p) { p.fluffy = !p.fluffy; },
             [](CatProfile& p) { p.traits = p.traits ? std::nullopt : std::optional<std::vector<CatTrait>>(std::vector<CatTrait>{}); },
         }) {
        CatProfile edited = preset.profile();
        edit(edited);
        const auto other = std::make_shared<const CatCharacter>(preset.id(), edited);
        EXPECT_NE(CharacterColors::look(other), CharacterColors::look(twin));
    }
}

TEST(CharacterColors, CatKeepsOneRemadeCat)
{
    const AnimatedCharacterPtr preset = CatCharacter::presets()[2];
    const auto& own = static_cast<const CatCharacter&>(*preset).profile();

    // No profile, or the preset's own profile, returns the preset itself.
    EXPECT_EQ(CharacterColors::cat(preset, std::nullopt), preset);
    EXPECT_EQ(CharacterColors::cat(preset, own), preset);
    const AnimatedCharacterPtr plain = std::make_shared<const Plain>();
    // A character that is not a cat is returned unchanged.
    EXPECT_EQ(CharacterColors::cat(plain, own), plain);

    CatProfile edited = own;
    edited.name = QStringLiteral("치즈");
    edited.baseColor = RGBColor(240, 170, 60);
    const auto remade = CharacterColors::cat(preset, edited);
    ASSERT_NE(remade, preset);
    const auto* cat = dynamic_cast<const CatCharacter*>(remade.get());
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->id(), preset->id());
    EXPECT_EQ(cat->displayName(), QStringLiteral("치즈"));
    EXPECT_EQ(cat->profile(), edited);
    // The remade cat is built but not yet rendered.
    EXPECT_FALSE(cat->isRendered());
    // An equal profile in a new copy returns the kept cat.
    EXPECT_EQ(CharacterColors::cat(preset, CatProfile(edited)), remade);

    // The same profile on another cat is another character.
    const auto other = CharacterColors::cat(CatCharacter::presets()[3], edited);
    // The same profile on preset 3 builds a separate cat with preset 3's id.
    EXPECT_NE(other, remade);
    EXPECT_EQ(other->id(), CatCharacter::presets()[3]->id());
}
