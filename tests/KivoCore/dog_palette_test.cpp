/*
 * Checks DogPalette, which derives named pixel colours and a few flags from a DogProfile and then
 * chooses one colour per art cell through color(). The tests read the derived fields directly,
 * then compare color() results against those same fields. A cell test therefore passes only if the
 * right rule picks among base, shade, light, secondary, ink and outline tones. The colour helpers
 * mix, lit, shaded and luminance are checked alone with fixed numbers. CoatPattern::covers is
 * checked against every zone value from 0 to 10.
 */
#include "KivoCore/DogPalette.h"
#include "KivoCore/DogPreset.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

// Converts Latin-1 hex text to a PixelColor; expected colours are compared exactly, so any change
// in rounding inside the palette fails these tests.
PixelColor hex(const char* text) { return PixelColor::fromHex(QString::fromLatin1(text)); }

// Starts from the default dog but forces pointy ears and a non-fluffy coat, so isTeddy is false
// and the teddy ear and muzzle rules stay out of the way; only the two coat colours and the
// pattern vary.
DogProfile withColors(const char* base, const char* secondary, CoatPattern pattern = CoatPattern::solid)
{
    DogProfile p = DogProfile::defaultDog();
    p.ears = EarStyle::pointy;
    p.fluffy = false;
    p.pattern = pattern;
    p.baseColor = RGBColor::fromHex(QString::fromLatin1(base));
    p.secondaryColor = RGBColor::fromHex(QString::fromLatin1(secondary));
    return p;
}

// Short aliases keep the five-argument color() calls readable: the cell, then four neighbouring
// parts.
constexpr ArtPart N = ArtPart::none;
constexpr ArtPart Bd = ArtPart::body;

} // namespace

TEST(DogPalette, DefaultDogColours)
{
    // The default dog is a teddy with a light muzzle, so its muzzle is checked against a formula
    // rather than a fixed hex.
    const DogPalette p(DogProfile::defaultDog());
    EXPECT_EQ(p.base, hex("#D8B290"));
    EXPECT_EQ(p.shade, hex("#AD8664"));
    EXPECT_EQ(p.light, hex("#F6D3B4"));
    EXPECT_EQ(p.mid, hex("#C7A07E"));
    EXPECT_EQ(p.line, hex("#61462D"));
    EXPECT_EQ(p.outline, hex("#61462D"));
    EXPECT_EQ(p.secShade, hex("#D8C4B2"));
    EXPECT_EQ(p.secLight, hex("#FFF8F3"));
    EXPECT_EQ(p.secMid, hex("#E1D7CE"));
    EXPECT_FALSE(p.eyeRing);
    EXPECT_TRUE(p.teddyEars);
    EXPECT_FALSE(p.hangingEars);
    EXPECT_TRUE(p.lightMuzzle);
    // Since mix(a, b, 1) gives a, a weight of 0.5 is an even blend of the lit base with white.
    EXPECT_EQ(p.muzzle, DogPalette::mix(DogPalette::lit(RGBColor(216, 178, 144)), PixelColor(255, 255, 255), 0.5));
    EXPECT_EQ(p.nose, hex("#3B2C26"));
    EXPECT_EQ(p.tongue, hex("#F27A92"));
    EXPECT_EQ(p.zz, hex("#7E9CCB"));
}

TEST(DogPalette, GreyStaysGreyAndDarkDogsGetAReadableOutline)
{
    // A grey coat must give grey shade and mid tones, so equal channels are enough to check it.
    const DogPalette grey(withColors("#808080", "#FFFFFF"));
    EXPECT_EQ(grey.shade.r, grey.shade.g);
    EXPECT_EQ(grey.shade.g, grey.shade.b);
    EXPECT_EQ(grey.mid.r, grey.mid.b);
    // Hue 0 and saturation 0.15 at brightness 0.4 x 0.45 of 128/255.
    EXPECT_EQ(grey.line, PixelColor(58, 49, 49)); // a very dark reddish grey
    // At this brightness the outline needs no lifting and is the line colour itself.
    EXPECT_EQ(grey.outline, grey.line);

    // A near-black coat gets an outline that differs from its line, and a lit eye ring.
    const DogPalette dark(withColors("#1A1A1A", "#FFFFFF"));
    EXPECT_NE(dark.outline, dark.line);
    EXPECT_EQ(dark.outline, PixelColor(143, 143, 143)); // brightness 0.56 of a grey
    ASSERT_TRUE(dark.eyeRing);
    EXPECT_EQ(*dark.eyeRing, DogPalette::lit(RGBColor(0x1A, 0x1A, 0x1A)));
    // A very dark but coloured dog keeps its hue in the outline with about a third of its saturation,
    // while its line stays near black at full saturation.
    const DogPalette darkRed(withColors("#300A0A", "#FFFFFF"));
    EXPECT_EQ(darkRed.outline, PixelColor(143, 103, 103));
    EXPECT_EQ(darkRed.line, PixelColor(22, 0, 0));

    // A dark mask on a light dog rings the eye in the base colour.
    const DogPalette masked(withColors("#D6B386", "#2E2723", CoatPattern::mask));
    ASSERT_TRUE(masked.eyeRing);
    EXPECT_EQ(*masked.eyeRing, hex("#D6B386"));
}

// mix puts weight t on its first colour, so t = 1 returns a and t = 0 returns b.
TEST(DogPalette, ColourFunctions)
{
    const PixelColor a(10, 200, 30), b(250, 0, 100);
    EXPECT_EQ(DogPalette::mix(a, b, 1), a);
    EXPECT_EQ(DogPalette::mix(a, b, 0), b);
    // 0.6 of black plus 0.4 of white is 0.4 × 255 = 102 per channel.
    EXPECT_EQ(DogPalette::mix(PixelColor(0, 0, 0), PixelColor(255, 255, 255), 0.6), PixelColor(102, 102, 102));
    EXPECT_EQ(DogPalette::mix(PixelColor(1, 1, 1), PixelColor(0, 0, 0), 0.5), PixelColor(1, 1, 1)); // half away from zero
    EXPECT_NEAR(DogPalette::luminance(RGBColor(255, 255, 255)), 1.0, 1e-12);
    EXPECT_NEAR(DogPalette::luminance(RGBColor(0, 0, 0)), 0.0, 1e-12);
    EXPECT_NEAR(DogPalette::luminance(RGBColor(255, 0, 0)), 0.2126, 1e-12);
    // Dark colours are lifted by brightness, light ones by a factor with less saturation.
    EXPECT_EQ(DogPalette::lit(RGBColor(0, 0, 0)), PixelColor(36, 36, 36));
    EXPECT_EQ(DogPalette::lit(RGBColor(255, 255, 255)), PixelColor(255, 255, 255));
    // shaded scales each channel by the factor: 200 × 0.5 = 100.
    EXPECT_EQ(DogPalette::shaded(RGBColor(200, 200, 200), 0.5), PixelColor(100, 100, 100));
}

TEST(DogPalette, CoatPatternCovers)
{
    // Each pattern with the zones it must cover; solid covers none.
    struct Case {
        CoatPattern pattern;
        std::vector<ArtZone::Value> zones;
    } cases[] = {
        {CoatPattern::solid, {}},
        {CoatPattern::mask, {ArtZone::chin, ArtZone::muzzle, ArtZone::face}},
        {CoatPattern::saddle, {ArtZone::back, ArtZone::tail}},
        {CoatPattern::whiteChest, {ArtZone::belly, ArtZone::chest, ArtZone::chin}},
        {CoatPattern::socks, {ArtZone::paw}},
        {CoatPattern::spots, {ArtZone::face, ArtZone::ear, ArtZone::spot}},
    };
    for (const auto& c : cases)
        for (int z = 0; z <= 10; ++z) {
            const bool expected = std::find(c.zones.begin(), c.zones.end(), ArtZone::Value(z)) != c.zones.end();
            // A failure message names the pattern by its raw text and the zone number.
            EXPECT_EQ(c.pattern.covers(ArtZone(ArtZone::Value(z))), expected) << c.pattern.rawValue().toStdString() << z;
        }
}

// The first neighbour argument is the cell above, as the ear and belly cases read it. Nothing or
// an effect above a cell gives its light tone.
TEST(DogPalette, BodyShadingAndHighlights)
{
    DogProfile solid = withColors("#D8843F", "#F6E6CC");
    const DogPalette s(solid);
    const ArtCell belly{Bd, ArtZone::belly, ArtInk::none};
    const ArtCell chest{Bd, ArtZone::chest, ArtInk::none};
    // A solid belly with body above is shaded whether nothing or an outline lies next, but a near
    // leg there lifts it to base.
    EXPECT_EQ(s.color(belly, Bd, N, Bd, Bd), s.shade);
    EXPECT_EQ(s.color(belly, Bd, ArtPart::outline, Bd, Bd), s.shade);
    EXPECT_EQ(s.color(belly, Bd, ArtPart::nearLeg, Bd, Bd), s.base);
    EXPECT_EQ(s.color(belly, N, N, Bd, Bd), s.light);

    // whiteChest covers belly and chest, so those cells switch to secondary tones.
    solid.pattern = CoatPattern::whiteChest;
    const DogPalette w(solid);
    EXPECT_EQ(w.color(chest, Bd, N, Bd, Bd), w.sec);
    EXPECT_EQ(w.color(belly, Bd, N, Bd, Bd), w.secShade);
    // An fx part above counts as open, like none, and gives the secondary light.
    EXPECT_EQ(w.color(belly, ArtPart::fx, N, Bd, Bd), w.secLight);
    // back is not covered by whiteChest; an outline above also counts as open and gives light.
    EXPECT_EQ(w.color(ArtCell{Bd, ArtZone::back, ArtInk::none}, ArtPart::outline, Bd, Bd, Bd), w.light);

    // Inks win over everything; lids are drawn as lines.
    EXPECT_EQ(w.color(ArtCell{ArtPart::head, ArtZone::face, ArtInk::lid}, N, N, N, N), w.line);
    EXPECT_EQ(w.color(ArtCell{ArtPart::fx, ArtZone::coat, ArtInk::sweatDark}, N, N, N, N), w.sweatDark);
    EXPECT_EQ(w.color(ArtCell{ArtPart::outline, ArtZone::coat, ArtInk::none}, N, N, N, N), w.outline);
    // A far leg cell is shaded even with no neighbours.
    EXPECT_EQ(w.color(ArtCell{ArtPart::farLeg, ArtZone::coat, ArtInk::none}, N, N, N, N), w.shade);
}

TEST(DogPalette, EarsAndHeads)
{
    // A teddy's ear cell right below the head is the line colour, even where the pattern covers ears.
    DogProfile teddy = DogProfile::defaultDog();
    teddy.pattern = CoatPattern::spots;
    // spots covers the ear zone, so ear cells that are not line-coloured use secondary tones.
    const DogPalette t(teddy);
    const ArtCell ear{ArtPart::ear, ArtZone::ear, ArtInk::none};
    EXPECT_EQ(t.color(ear, ArtPart::head, ArtPart::ear, ArtPart::ear, ArtPart::ear), t.line);
    EXPECT_EQ(t.color(ear, ArtPart::ear, ArtPart::ear, ArtPart::ear, Bd), t.line);
    // With nothing above, the covered ear takes the secondary light.
    EXPECT_EQ(t.color(ear, N, ArtPart::ear, ArtPart::ear, ArtPart::ear), t.secLight);
    EXPECT_EQ(t.color(ear, ArtPart::ear, ArtPart::ear, ArtPart::ear, ArtPart::outline), t.sec);
    EXPECT_EQ(t.color(ear, ArtPart::ear, Bd, ArtPart::ear, ArtPart::ear), t.secLight);
    const ArtCell farEar{ArtPart::farEar, ArtZone::ear, ArtInk::none};
    // The far ear is checked under the head with two different fourth neighbours: nothing gives
    // the secondary light, a head gives plain sec.
    EXPECT_EQ(t.color(farEar, ArtPart::head, Bd, Bd, N), t.secLight);
    EXPECT_EQ(t.color(farEar, ArtPart::head, Bd, Bd, ArtPart::head), t.sec);

    // Hanging ears are mid-toned and cast a shadow on the head beside and below them.
    DogProfile beagle = withColors("#C98642", "#2B2522", CoatPattern::saddle);
    // long_ ears make hangingEars true.
    beagle.ears = EarStyle::long_;
    const DogPalette b(beagle);
    EXPECT_TRUE(b.hangingEars);
    EXPECT_EQ(b.color(ear, N, N, N, N), b.mid);
    const ArtCell head{ArtPart::head, ArtZone::coat, ArtInk::none};
    // A head cell with an ear above is shaded; with nothing above it gets light.
    EXPECT_EQ(b.color(head, ArtPart::ear, ArtPart::head, ArtPart::head, ArtPart::head), b.shade);
    EXPECT_EQ(b.color(head, N, ArtPart::head, ArtPart::head, ArtPart::head), b.light);
    EXPECT_EQ(b.color(ArtCell{ArtPart::farEar, ArtZone::ear, ArtInk::none}, N, N, N, N), b.shade);

    // Standing ears follow the general rule.
    const DogPalette shiba(withColors("#D8843F", "#F6E6CC"));
    // A pointy ear under open sky is light; with an ear above it is base.
    EXPECT_EQ(shiba.color(ear, N, ArtPart::ear, N, N), shiba.light);
    EXPECT_EQ(shiba.color(ear, ArtPart::ear, ArtPart::head, N, N), shiba.base);
}

TEST(DogPalette, FluffyMuzzleAndEyeRing)
{
    // Preset index 1 is the golden profile in the preset table.
    DogProfile golden = DogProfile::presets()[1].profile; // fluffy, not teddy
    const DogPalette g(golden);
    const ArtCell chin{ArtPart::head, ArtZone::chin, ArtInk::none};
    EXPECT_EQ(g.color(chin, ArtPart::head, N, ArtPart::head, ArtPart::head), g.muzzle);
    // For a fluffy dog that is not a teddy the muzzle is the lit base itself, not blended with
    // white as on the default dog.
    EXPECT_EQ(g.muzzle, DogPalette::lit(golden.baseColor));
    EXPECT_EQ(g.color(ArtCell{ArtPart::head, ArtZone::coat, ArtInk::none}, ArtPart::head, ArtPart::head, N, N), g.base);

    // Darkening the base is enough to make eyeRing present.
    golden.baseColor = RGBColor(20, 20, 24);
    const DogPalette dark(golden);
    ASSERT_TRUE(dark.eyeRing);
    const ArtCell face{ArtPart::head, ArtZone::face, ArtInk::none};
    // The face zone with nothing around takes the eye ring rather than the light tone.
    EXPECT_EQ(dark.color(face, N, N, N, N), *dark.eyeRing); // before the top highlight
}
