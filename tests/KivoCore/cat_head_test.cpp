#include "KivoCore/CatPainter.h"
#include "KivoCore/CatStamps.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

// A medium cat standing with the default rig has its head origin at (27, 6).
constexpr int ox = 27, oy = 6;

CatProfile cat(std::optional<std::vector<CatTrait>> traits = std::nullopt, CatEars ears = CatEars::pointy)
{
    CatProfile p = CatProfile::defaultCat();
    p.coat = CatCoat::solid;
    p.ears = ears;
    p.traits = std::move(traits);
    return p;
}

CatGrid paint(const CatProfile& p, const CatRig& rig)
{
    CatGrid g(58, 20);
    CatPainter(p).paint(rig, g, 20);
    return g;
}

CatInk inkAt(const CatGrid& g, int c, int r) { return g.at(ox + c, oy + r).ink; }

CatRig withEyes(CatRig::Eyes eyes)
{
    CatRig r;
    r.eyes = eyes;
    return r;
}

int topRowOf(const CatGrid& g, CatPart part)
{
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.at(x, y).part == part)
                return y;
    return -1;
}

} // namespace

TEST(CatHead, EyeStates)
{
    using E = CatRig::Eyes;
    struct Case {
        E eyes;
        CatInk upperLeft, upperRight, lower;
    } cases[] = {
        {E::open, CatInk::pupil, CatInk::glint, CatInk::iris},
        {E::closed, CatInk::none, CatInk::none, CatInk::line},
        {E::tired, CatInk::line, CatInk::line, CatInk::iris},
        {E::happy, CatInk::line, CatInk::line, CatInk::none},
    };
    for (const auto& c : cases)
        for (bool flat : {false, true}) {
            const CatGrid g = paint(cat(flat ? std::optional(std::vector<CatTrait>{CatTrait::flatFace}) : std::nullopt),
                                    withEyes(c.eyes));
            for (int left : {5, 9}) {
                EXPECT_EQ(inkAt(g, left, 3), c.upperLeft) << int(c.eyes) << " flat " << flat;
                EXPECT_EQ(inkAt(g, left + 1, 3), c.upperRight) << int(c.eyes) << " flat " << flat;
                EXPECT_EQ(inkAt(g, left, 4), c.lower) << int(c.eyes) << " flat " << flat;
                EXPECT_EQ(inkAt(g, left + 1, 4), c.lower) << int(c.eyes) << " flat " << flat;
                EXPECT_EQ(g.at(ox + left, oy + 3).part, CatPart::head);
            }
        }
}

TEST(CatHead, NoseAndMouth)
{
    const CatGrid normal = paint(cat(), CatRig{});
    EXPECT_EQ(inkAt(normal, 7, 5), CatInk::nose);
    EXPECT_EQ(inkAt(normal, 6, 6), CatInk::line);
    EXPECT_EQ(inkAt(normal, 7, 6), CatInk::none); // closed mouth is plain muzzle
    const CatGrid flat = paint(cat(std::vector<CatTrait>{CatTrait::flatFace}), CatRig{});
    EXPECT_EQ(inkAt(flat, 7, 4), CatInk::nose);
    EXPECT_EQ(inkAt(flat, 7, 5), CatInk::line);

    EXPECT_EQ(CatStamps::head()[6][7], 'o');
    EXPECT_EQ(CatStamps::flatHead()[6][7], 'o');
}

TEST(CatHead, OpenMouthAndWaggingTongue)
{
    CatRig open;
    open.mouthOpen = true;
    const CatGrid g = paint(cat(), open);
    EXPECT_EQ(inkAt(g, 7, 6), CatInk::tongueDark);
    for (const CatCell& c : g.cells)
        EXPECT_NE(c.ink, CatInk::tongue);

    // Even frames stick the tongue out sideways, odd frames let it hang.
    for (int frame : {0, 1, 2, 3}) {
        CatRig r;
        r.gait.tongue = true;
        r.gait.frame = frame;
        const CatGrid t = paint(cat(), r);
        EXPECT_EQ(inkAt(t, 7, 6), CatInk::tongueDark);
        EXPECT_EQ(inkAt(t, 7, 7), CatInk::tongue);
        const bool odd = frame % 2 == 1;
        EXPECT_EQ(inkAt(t, 7, 8) == CatInk::tongue, odd) << frame;
        EXPECT_EQ(inkAt(t, 8, 7) == CatInk::tongue, !odd) << frame;
        EXPECT_EQ(t.at(ox + 7, oy + 7), (CatCell{CatPart::head, CatTone::base, CatInk::tongue}));
    }
}

TEST(CatHead, EarShapes)
{
    // Pointy ears lose a row with the flat face; folded ears do not change.
    EXPECT_EQ(topRowOf(paint(cat(), CatRig{}), CatPart::ear), oy - 2);
    EXPECT_EQ(topRowOf(paint(cat(std::vector<CatTrait>{CatTrait::flatFace}), CatRig{}), CatPart::ear), oy - 1);
    const CatGrid folded = paint(cat(std::nullopt, CatEars::folded), CatRig{});
    const CatGrid foldedFlat = paint(cat(std::vector<CatTrait>{CatTrait::flatFace}, CatEars::folded), CatRig{});
    EXPECT_EQ(topRowOf(folded, CatPart::ear), oy - 1);
    for (int r = -1; r <= 0; ++r)
        for (int c = 0; c < 12; ++c) {
            const CatCell a = folded.at(ox + c, oy + r), b = foldedFlat.at(ox + c, oy + r);
            EXPECT_EQ(a.part == CatPart::ear, b.part == CatPart::ear) << c << "," << r;
        }
    EXPECT_EQ(CatStamps::ears(CatEars::folded, true).near, CatStamps::ears(CatEars::folded, false).near);

    // Inner ears are pink on both ears; the near ear covers the head.
    const CatGrid g = paint(cat(), CatRig{});
    EXPECT_EQ(g.at(ox + 2, oy - 1), (CatCell{CatPart::ear, CatTone::base, CatInk::pink}));
    EXPECT_EQ(g.at(ox + 8, oy - 1), (CatCell{CatPart::farEar, CatTone::base, CatInk::pink}));
    EXPECT_EQ(g.at(ox + 1, oy).part, CatPart::ear);
}

TEST(CatHead, CalicoEarsTakeDifferentTones)
{
    CatProfile p = cat();
    p.coat = CatCoat::calico;
    const CatGrid g = paint(p, CatRig{});
    // Far ear: tone(ear, 1, r) is the accent; near ear: tone(ear, 0, r) the second colour.
    EXPECT_EQ(g.at(ox + 9, oy - 2).tone, CatTone::acc);
    EXPECT_EQ(g.at(ox + 1, oy - 2).tone, CatTone::sec);
}

TEST(CatHead, RuffCheeksAndTufts)
{
    CatProfile fluffy = cat();
    fluffy.fluffy = true;
    const CatGrid f = paint(fluffy, CatRig{});
    for (auto [dx, dy] : CatStamps::ruff()) {
        const CatCell c = f.at(ox + dx, oy + dy);
        if (dx < 0 || dy == 8) { // beside or under the face, not covered by the stamp
            EXPECT_EQ(c.ink, CatInk::ruff) << dx << "," << dy;
        }
    }

    const CatGrid chubby = paint(cat(std::vector<CatTrait>{CatTrait::chubby}), CatRig{});
    // Chubby moves the body, and the head with it, one row up.
    const int cy = oy - 1;
    for (auto [dx, dy] : CatStamps::cheeks())
        EXPECT_EQ(chubby.at(ox + dx, cy + dy).part, CatPart::head) << dx << "," << dy;
    EXPECT_EQ(chubby.at(ox - 1, cy + 4), (CatCell{CatPart::head, CatTone::base, CatInk::none}));

    const CatGrid lynx = paint(cat(std::vector<CatTrait>{CatTrait::lynxTufts}), CatRig{});
    // Near tip (1, -2) and far tip (9, -2): two cells of line straight above each.
    for (int x : {1, 9})
        for (int up : {1, 2})
            EXPECT_EQ(lynx.at(ox + x, oy - 2 - up), (CatCell{CatPart::ear, CatTone::base, CatInk::line})) << x;
}

TEST(CatHead, CellsAboveTheGridAreDropped)
{
    CatRig r;
    r.gait.headDY = -6; // head origin on row 0
    const CatProfile p = cat(std::vector<CatTrait>{CatTrait::lynxTufts});
    const CatGrid g = paint(p, r);
    EXPECT_EQ(g.at(ox + 4, 0).part, CatPart::head);
    // Only the bottom row of each ear remains.
    EXPECT_EQ(topRowOf(g, CatPart::ear), 0);
    int ear = 0;
    for (const CatCell& c : g.cells)
        ear += c.part == CatPart::ear;
    EXPECT_EQ(ear, 3);
}
