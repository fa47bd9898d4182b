#include "KivoCore/CatGrid.h"
#include "KivoCore/CatRig.h"

#include <gtest/gtest.h>

using namespace kivo;

TEST(CatGrid, EdgesDropWritesAndReadEmpty)
{
    CatGrid g(58, 20);
    const CatCell body{CatPart::body, CatTone::sec, CatInk::none};
    for (auto [x, y] : {std::pair{-1, 0}, {58, 0}, {0, -1}, {0, 20}}) {
        g.set(x, y, body);
        g.put(x, y, CatPart::head, CatTone::acc, CatInk::line);
        EXPECT_EQ(g.at(x, y), CatCell{}) << x << "," << y;
        EXPECT_FALSE(g.isSolid(x, y));
    }
    EXPECT_EQ(g, CatGrid(58, 20));
    g.set(57, 19, body);
    EXPECT_EQ(g.at(57, 19), body);
    EXPECT_EQ(g.cells[19 * 58 + 57], body);

    EXPECT_TRUE(CatGrid(0, 20).cells.empty());
    EXPECT_TRUE(CatGrid(58, 0).cells.empty());
    EXPECT_FALSE(CatGrid(0, 0).bounds());
}

TEST(CatGrid, SolidPartsAreFarLegThroughProp)
{
    for (int raw = 0; raw <= 10; ++raw) {
        const CatPart p = *CatPart::fromRaw(raw);
        EXPECT_EQ(p.isSolid(), raw >= 2 && raw <= 9) << raw;
    }
    EXPECT_FALSE(CatPart::fromRaw(11));
    EXPECT_FALSE(CatTone::fromRaw(3));
    EXPECT_EQ(CatTone::fromRaw(2), CatTone::acc);
    EXPECT_EQ(CatInk::fromRaw(19), CatInk::silver);
    EXPECT_FALSE(CatInk::fromRaw(20));
    EXPECT_FALSE(CatInk::fromRaw(-1));
}

TEST(CatGrid, OutlineIsOneCellThickOnTheSides)
{
    CatGrid g(7, 7);
    g.put(3, 3, CatPart::body, CatTone::base, CatInk::none);
    g.put(4, 3, CatPart::fx, CatTone::base, CatInk::sweat);   // an effect touching the cat
    g.put(0, 0, CatPart::fx, CatTone::base, CatInk::zz);      // an effect away from it
    g.put(6, 6, CatPart::outline, CatTone::acc, CatInk::none); // existing outline never changes
    g.drawOutline();

    const CatCell outline{CatPart::outline, CatTone::base, CatInk::none};
    EXPECT_EQ(g.at(2, 3), outline);
    EXPECT_EQ(g.at(4, 3), outline);
    EXPECT_EQ(g.at(3, 2), outline);
    EXPECT_EQ(g.at(3, 4), outline);
    // No diagonals, and new outline cells do not grow more outline.
    EXPECT_EQ(g.at(2, 2), CatCell{});
    EXPECT_EQ(g.at(5, 3), CatCell{});
    EXPECT_EQ(g.at(0, 0).part, CatPart::fx);
    EXPECT_EQ(g.at(6, 6), (CatCell{CatPart::outline, CatTone::acc, CatInk::none}));
    int outlines = 0;
    for (const CatCell& c : g.cells)
        outlines += c.part == CatPart::outline;
    EXPECT_EQ(outlines, 5);
}

TEST(CatGrid, BoundsCountOutlineButNotEffects)
{
    CatGrid g(58, 20);
    g.put(1, 1, CatPart::fx, CatTone::base, CatInk::zz);
    EXPECT_FALSE(g.bounds());
    g.put(30, 8, CatPart::outline, CatTone::base, CatInk::none);
    g.put(22, 18, CatPart::nearLeg, CatTone::base, CatInk::none);
    g.put(50, 0, CatPart::fx, CatTone::base, CatInk::mark);
    EXPECT_EQ(g.bounds(), (CatGrid::Bounds{22, 30, 8, 18}));
}

TEST(CatRig, PoseRigsFollowTheDogGait)
{
    for (DogPose pose : DogPose::allCases()) {
        const auto dog = DogRig::rigs(pose);
        const auto cat = CatRig::rigs(pose);
        ASSERT_EQ(cat.size(), dog.size());
        for (size_t i = 0; i < cat.size(); ++i) {
            EXPECT_EQ(cat[i].gait, dog[i]);
            EXPECT_FALSE(cat[i].mouthOpen);
            EXPECT_EQ(cat[i].bowl, CatRig::Bowl::none);
            EXPECT_EQ(cat[i].glyph, 0);
            EXPECT_FALSE(cat[i].crumbs);
            EXPECT_EQ(cat[i].dip, 0);
        }
    }
    using M = CatRig::Mode;
    using T = CatRig::Tail;
    using E = CatRig::Eyes;
    const auto lying = CatRig::rigs(DogPose::lying);
    EXPECT_EQ(lying.size(), 3u);
    EXPECT_EQ(lying[1].mode, M::lying);
    EXPECT_EQ(lying[1].tail, T::wrap);
    EXPECT_EQ(lying[1].eyes, E::closed);
    EXPECT_EQ(lying[1].gait.breath, 1);

    // Walking tails wave on the dog's wag frames.
    for (DogPose pose : {DogPose::slowWalk, DogPose::walk, DogPose::fastWalk}) {
        const auto rigs = CatRig::rigs(pose);
        const T expected[] = {T::up, T::wave, T::up, T::wave};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(rigs[i].tail, expected[i]);
            EXPECT_EQ(rigs[i].mode, M::stand);
            EXPECT_EQ(rigs[i].eyes, E::open);
        }
    }
    EXPECT_EQ(CatRig::rigs(DogPose::run)[0].tail, T::flow);
    EXPECT_EQ(CatRig::rigs(DogPose::sprint)[5].tail, T::flow);
    const auto tired = CatRig::rigs(DogPose::exhausted);
    EXPECT_EQ(tired.size(), 6u);
    EXPECT_EQ(tired[3].tail, T::low);
    EXPECT_EQ(tired[3].eyes, E::tired);
    EXPECT_TRUE(tired[3].gait.tongue);
    EXPECT_TRUE(tired[3].gait.sweat);
}

TEST(CatRig, ExtraMotionRigs)
{
    EXPECT_TRUE(CatRig::rigs(ExtraMotion::special).empty());
    for (ExtraMotion motion : {ExtraMotion::hungry, ExtraMotion::eat}) {
        const auto rigs = CatRig::rigs(motion);
        ASSERT_EQ(rigs.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            FrameRig gait;
            gait.frame = i;
            EXPECT_EQ(rigs[size_t(i)].gait, gait);
        }
    }
    // The hungry cat looks up from the empty bowl with its mouth open and a rising question mark.
    const auto hungry = CatRig::rigs(ExtraMotion::hungry);
    EXPECT_EQ(hungry[1].dip, 1);
    EXPECT_EQ(hungry[2].mode, CatRig::Mode::stand);
    EXPECT_TRUE(hungry[2].mouthOpen);
    EXPECT_EQ(hungry[2].glyph, 1);
    EXPECT_EQ(hungry[3].glyph, 2);
    EXPECT_EQ(hungry[3].tail, CatRig::Tail::wave);
    EXPECT_EQ(hungry[3].bowl, CatRig::Bowl::empty);
    // The eating cat drops crumbs on the dipped frames.
    for (const CatRig& r : CatRig::rigs(ExtraMotion::eat)) {
        EXPECT_EQ(r.mode, CatRig::Mode::atBowl);
        EXPECT_EQ(r.eyes, CatRig::Eyes::happy);
        EXPECT_EQ(r.bowl, CatRig::Bowl::full);
        EXPECT_EQ(r.crumbs, r.dip == 1);
    }
}
