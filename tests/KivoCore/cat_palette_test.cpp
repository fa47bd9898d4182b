/*
 * Checks how CatPalette turns a CatProfile into colours and how it picks one colour for a CatGrid
 * cell. The first test pins the derived outline, line, pink and per-tone shade, light and ruff
 * colours of a few profiles as hex text. The other palette tests fill small grids with put and
 * read one cell back through color: an ink overrides the part, an outline beside only a prop takes
 * the prop line, and the neighbours above and below decide between highlight and shade. The last
 * test crops a grid through rgba and checks where each column lands.
 */
#include "KivoCore/CatPalette.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

// Compares colours as hex text so a failure prints a readable value; only r, g and b are passed
// on.
QString hex(const PixelColor& c) { return RGBColor(c.r, c.g, c.b).hex(); }

// Finds a preset by id; an unknown id throws runtime_error carrying the id, which fails the
// calling test.
const CatProfile& preset(const char* id)
{
    for (const CatPreset& p : CatProfile::presets())
        if (p.id == QLatin1String(id))
            return p.profile;
    throw std::runtime_error(id);
}

// Only the base colour differs from the default cat, so the other expected colours in these rows
// change because of the base alone.
CatProfile withBase(RGBColor base)
{
    CatProfile p = CatProfile::defaultCat();
    p.baseColor = base;
    return p;
}

} // namespace

TEST(CatPalette, DerivedColoursOfKnownCats)
{
    struct Case {
        const char* what;
        CatProfile profile;
        // A null pink skips that check, as in the plain black row.
        const char *outline, *line, *pink, *shade, *light, *ruff;
    } cases[] = {
        {"default cat", CatProfile::defaultCat(), "#423A2E", "#423A2E", "#E2A0AA", "#7D7567", "#B5B0A6", "#B5B0A6"},
        {"black cat", preset("black-cat"), "#8A8891", "#0E0D10", "#956873", "#1A191F", "#43414B", "#43414B"},
        {"white", withBase(RGBColor(255, 255, 255)), "#6E625C", "#6B6B6B", "#F5B5C1", "#E0DBD7", "#FFFFFF", "#EAE3DA"},
        {"black", withBase(RGBColor(0, 0, 0)), "#83828A", "#0E0D10", nullptr, "#000000", "#242424", "#242424"},
    };
    for (const auto& c : cases) {
        const CatPalette pal(c.profile);
        const auto& base = pal.tones[CatTone::base];
        EXPECT_EQ(hex(pal.outline), QLatin1String(c.outline)) << c.what;
        EXPECT_EQ(hex(pal.line), QLatin1String(c.line)) << c.what;
        if (c.pink) {
            EXPECT_EQ(hex(pal.pink), QLatin1String(c.pink)) << c.what;
        }
        EXPECT_EQ(hex(base.shade), QLatin1String(c.shade)) << c.what;
        EXPECT_EQ(hex(base.light), QLatin1String(c.light)) << c.what;
        EXPECT_EQ(hex(base.ruff), QLatin1String(c.ruff)) << c.what;
        EXPECT_EQ(base.c, PixelColor(c.profile.baseColor));
    }

    // The default cat's pale accent shades towards warm grey.
    const CatPalette pal(CatProfile::defaultCat());
    const auto& acc = pal.tones[CatTone::acc];
    EXPECT_EQ(hex(acc.shade), QStringLiteral("#D3CCC3"));
    EXPECT_EQ(hex(acc.light), QStringLiteral("#FFFBF2"));
    EXPECT_EQ(hex(acc.ruff), QStringLiteral("#DBD1C2"));
    EXPECT_EQ(hex(pal.iris), QStringLiteral("#B9C94A"));
    EXPECT_EQ(hex(pal.nose), QStringLiteral("#E88A9A"));
    EXPECT_EQ(hex(CatPalette::propLine()), QStringLiteral("#5B3A40"));
}

TEST(CatPalette, InksWinOverParts)
{
    const CatProfile profile = CatProfile::defaultCat();
    const CatPalette pal(profile);
    struct Case {
        CatInk ink;
        CatTone tone;
        PixelColor expected;
    } cases[] = {
        {CatInk::glint, CatTone::acc, PixelColor::fromHex(QStringLiteral("#FFFFFF"))},
        {CatInk::pupil, CatTone::base, PixelColor::fromHex(QStringLiteral("#1B1719"))},
        {CatInk::foodDark, CatTone::base, PixelColor::fromHex(QStringLiteral("#7C4A20"))},
        {CatInk::silver, CatTone::sec, PixelColor::fromHex(QStringLiteral("#C9D3DF"))},
        {CatInk::line, CatTone::base, pal.line},
        {CatInk::pink, CatTone::base, pal.pink},
        {CatInk::iris, CatTone::base, pal.iris},
        {CatInk::nose, CatTone::base, pal.nose},
        {CatInk::ruff, CatTone::acc, pal.tones[CatTone::acc].ruff},
    };
    // Each ink is tried on four parts, outline and fx among them, with a tone unrelated to the
    // ink, and the expected colour never changes: the ink alone decides it.
    for (CatPart part : {CatPart::outline, CatPart::farLeg, CatPart::head, CatPart::fx})
        for (const auto& c : cases) {
            // The cell at (1, 1) has an empty neighbour on every side.
            CatGrid g(3, 3);
            g.put(1, 1, part, c.tone, c.ink);
            EXPECT_EQ(pal.color(g, 1, 1), c.expected) << int(c.ink.rawValue()) << " on part " << part.rawValue();
        }
}

TEST(CatPalette, OutlineBesideOnlyAPropTakesThePropLine)
{
    const CatPalette pal(CatProfile::defaultCat());
    CatGrid g(5, 1);
    // Prop at 1, outline at 2, effect at 3. The effect does not count as solid, so the outline
    // sees only the prop.
    g.put(1, 0, CatPart::prop, CatTone::base, CatInk::bowl);
    g.put(2, 0, CatPart::outline, CatTone::base, CatInk::none);
    g.put(3, 0, CatPart::fx, CatTone::base, CatInk::zz);
    EXPECT_EQ(pal.color(g, 2, 0), CatPalette::propLine());
    // With a cat part on its right, the outline touches the cat and falls back to the cat's
    // outline.
    g.put(3, 0, CatPart::head, CatTone::base, CatInk::none);
    EXPECT_EQ(pal.color(g, 2, 0), pal.outline);
    // An outline touching nothing solid at all keeps the cat's outline.
    g.put(4, 0, CatPart::outline, CatTone::base, CatInk::none);
    // Now the outline at 4 has an empty cell on its left and the grid edge on its right.
    g.put(3, 0, CatPart::none, CatTone::base, CatInk::none);
    EXPECT_EQ(pal.color(g, 4, 0), pal.outline);
}

TEST(CatPalette, HighlightOnTopShadeUnderneath)
{
    const CatProfile profile = CatProfile::defaultCat();
    const CatPalette pal(profile);
    const auto& sec = pal.tones[CatTone::sec];
    CatGrid g(3, 4);
    for (int y = 0; y < 4; ++y)
        g.put(1, y, CatPart::body, CatTone::sec, CatInk::none);
    EXPECT_EQ(pal.color(g, 1, 0), sec.light); // row 0: highlight first, whatever lies below
    // Row 1, with body above and below, gets neither highlight nor shade.
    EXPECT_EQ(pal.color(g, 1, 1), sec.c);
    EXPECT_EQ(pal.color(g, 1, 3), sec.shade); // bottom row of the grid is an underside

    // Above an empty cell or an effect the body is shaded; other parts are not.
    CatGrid h(3, 4);
    h.put(1, 0, CatPart::head, CatTone::base, CatInk::none);
    h.put(1, 1, CatPart::body, CatTone::base, CatInk::none);
    h.put(1, 2, CatPart::fx, CatTone::base, CatInk::none);
    h.put(2, 0, CatPart::head, CatTone::base, CatInk::none);
    h.put(2, 1, CatPart::head, CatTone::base, CatInk::none);
    // (1, 1) is body with head above and an effect below, so it is shaded.
    EXPECT_EQ(pal.color(h, 1, 1), pal.tones[CatTone::base].shade);
    // (2, 1) is head with an empty cell below, yet it is not shaded.
    EXPECT_EQ(pal.color(h, 2, 1), pal.tones[CatTone::base].c);
    // An outline cell above reads as open, so the cell below it is lit.
    h.put(0, 0, CatPart::outline, CatTone::base, CatInk::none);
    h.put(0, 1, CatPart::tail, CatTone::acc, CatInk::none);
    // (0, 1) is tail under an outline, so it is lit like a top row.
    EXPECT_EQ(pal.color(h, 0, 1), pal.tones[CatTone::acc].light);
    // Far parts are always in shade.
    h.put(0, 2, CatPart::farEar, CatTone::acc, CatInk::none);
    // The far ear at (0, 2) has tail above it and is still shaded.
    EXPECT_EQ(pal.color(h, 0, 2), pal.tones[CatTone::acc].shade);
}

TEST(CatGrid, RgbaCropsThroughTheWindow)
{
    const CatPalette pal(CatProfile::defaultCat());
    CatGrid g(58, 20);
    for (int x = 0; x < 58; ++x)
        g.put(x, 0, CatPart::fx, CatTone::base, CatInk::glint);
    g.put(3, 19, CatPart::outline, CatTone::base, CatInk::none);

    // With start -2 and width 34, output column i shows grid column i - 2, so output columns 0 and
    // 1 lie left of the grid. The rows are written one after another as RGBA bytes: 34 * 20 * 4.
    const auto px = g.rgba(pal, -2, 34);
    ASSERT_EQ(px.size(), 34u * 20 * 4);
    const auto pixel = [&](int i, int y) {
        const uint8_t* p = &px[(size_t(y) * 34 + size_t(i)) * 4];
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    // Columns left of the grid are transparent; effects are drawn with full alpha.
    EXPECT_EQ(pixel(0, 0), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(pixel(1, 0), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(pixel(2, 0), (std::array<int, 4>{255, 255, 255, 255}));
    // Grid column 3 shows at output column 5.
    EXPECT_EQ(pixel(5, 19), (std::array<int, 4>{pal.outline.r, pal.outline.g, pal.outline.b, 255}));
    EXPECT_EQ(pixel(5, 18), (std::array<int, 4>{0, 0, 0, 0}));

    // Past the right edge is transparent too.
    const auto right = g.rgba(pal, 40, 34);
    // With start 40, output column 17 is grid column 57, the last glint cell, so it is opaque.
    // Column 18 would be grid column 58, past the edge, so its alpha is 0.
    EXPECT_EQ(right[(17 * 1) * 4 + 3], 255);
    EXPECT_EQ(right[(18 * 1) * 4 + 3], 0);
}
