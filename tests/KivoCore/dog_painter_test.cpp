#include "KivoCore/DogPainter.h"
#include "KivoCore/DogPreset.h"

#include <gtest/gtest.h>
#include <set>

using namespace kivo;

namespace {

DogProfile preset(const char* id)
{
    for (const auto& p : DogProfile::presets())
        if (p.id == QLatin1String(id))
            return p.profile;
    ADD_FAILURE() << id;
    return {};
}

ArtGrid painted(const DogProfile& profile, const FrameRig& rig)
{
    ArtGrid grid(58, 20);
    DogPainter(profile).paint(rig, grid, 20);
    return grid;
}

FrameRig rigOf(DogPose pose, int frame) { return DogRig::rigs(pose)[size_t(frame)]; }

ArtCell cell(ArtPart part, ArtZone zone, ArtInk ink = ArtInk::none) { return {part, zone, ink}; }

std::set<std::pair<int, int>> cellsWithInk(const ArtGrid& g, ArtInk ink)
{
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.at(x, y).ink == ink)
                out.insert({x, y});
    return out;
}

// Topmost row holding a cell of the given ink, or -1.
int topRowOf(const ArtGrid& g, ArtInk ink)
{
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.at(x, y).ink == ink)
                return y;
    return -1;
}

} // namespace

// A small, short-coated shiba (body 12, legs 4, leg width 2) walking, frame 0, body from column 20.
TEST(DogPainter, NearFrontLegOfASmallDogInStride)
{
    const ArtGrid g = painted(preset("shiba"), rigOf(DogPose::walk, 0));
    const std::vector<std::pair<int, std::pair<int, int>>> rows = {
        {14, {29, 30}}, {15, {29, 31}}, {16, {30, 31}}, {17, {30, 32}}, {18, {31, 32}}};
    for (const auto& [y, span] : rows) {
        for (int x = span.first; x <= span.second; ++x) {
            EXPECT_EQ(g.at(x, y).part, ArtPart::nearLeg) << x << "," << y;
            if (y >= 15) {
                EXPECT_EQ(g.at(x, y).zone, y >= 17 ? ArtZone::paw : ArtZone::coat) << x << "," << y;
            }
        }
        if (y < 18) {
            EXPECT_NE(g.at(span.second + 1, y).part, ArtPart::nearLeg) << y;
        }
    }
    EXPECT_EQ(g.at(33, 18), cell(ArtPart::nearLeg, ArtZone::paw)); // the extra paw cell
    EXPECT_EQ(g.at(30, 18).part, ArtPart::outline);                 // no fluffy paw behind
    EXPECT_EQ(g.at(28, 16).part, ArtPart::farLeg);
}

TEST(DogPainter, ShortLegsLiftOneRowAndHaveOnePawRow)
{
    // A long-bodied dog (legs 2) in a fast-walk passing frame: the far front foot asks for a lift of 2.
    const ArtGrid g = painted(preset("dachshund"), rigOf(DogPose::fastWalk, 1));
    EXPECT_EQ(g.at(32, 16), cell(ArtPart::farLeg, ArtZone::coat));
    EXPECT_EQ(g.at(32, 17), cell(ArtPart::farLeg, ArtZone::paw));
    EXPECT_NE(g.at(32, 18).part, ArtPart::farLeg);
    // A grounded near leg has its only paw row on the ground.
    EXPECT_EQ(g.at(33, 17), cell(ArtPart::nearLeg, ArtZone::coat));
    EXPECT_EQ(g.at(33, 18), cell(ArtPart::nearLeg, ArtZone::paw));
}

TEST(DogPainter, TouchingNearLegsAreSeparatedByALine)
{
    // The hind leg swings forward until its extra paw lands on the front foot.
    FrameRig rig = rigOf(DogPose::walk, 0);
    rig.frontNear = {};
    rig.backNear = {6, 0, 0};
    const ArtGrid g = painted(preset("shiba"), rig);
    EXPECT_EQ(g.at(29, 18), cell(ArtPart::nearLeg, ArtZone::paw)); // painted over by the hind leg
    EXPECT_EQ(g.at(30, 18).part, ArtPart::outline);                 // first leg's cell beside it
    EXPECT_EQ(g.at(31, 18), cell(ArtPart::nearLeg, ArtZone::paw)); // front leg's extra paw stays
    for (int x = 26; x <= 28; ++x)
        EXPECT_EQ(g.at(x, 18), cell(ArtPart::nearLeg, ArtZone::paw)) << x;
    EXPECT_EQ(g.at(29, 17), cell(ArtPart::nearLeg, ArtZone::paw));
}

TEST(DogPainter, TailsBehindOrOnTheBack)
{
    // A straight tail hangs behind the rump and the torso covers it.
    const ArtGrid beagle = painted(preset("beagle"), rigOf(DogPose::walk, 0));
    const int beagleTop = 18 - 5 - 5 + 1; // hips at 13, five torso rows
    EXPECT_EQ(beagle.at(20, beagleTop + 1).part, ArtPart::body);
    EXPECT_EQ(beagle.at(19, beagleTop + 1), cell(ArtPart::tail, ArtZone::tail));
    // A curly tail lies on the back, over the torso.
    const ArtGrid shiba = painted(preset("shiba"), rigOf(DogPose::walk, 0));
    EXPECT_EQ(shiba.at(21, 10), cell(ArtPart::tail, ArtZone::tail));
    EXPECT_EQ(shiba.at(22, 10), cell(ArtPart::tail, ArtZone::tail));
    EXPECT_EQ(shiba.at(23, 10), cell(ArtPart::body, ArtZone::back));
}

TEST(DogPainter, HeadEarsAndFaceOfAStandingDog)
{
    const ArtGrid g = painted(preset("shiba"), rigOf(DogPose::walk, 0));
    // Head origin (29, 5): anchor (4, 6) on (front column 31 + 2, top 10 + 1).
    EXPECT_EQ(g.at(35, 8), cell(ArtPart::head, ArtZone::face, ArtInk::eye));
    EXPECT_EQ(g.at(36, 8), cell(ArtPart::head, ArtZone::face, ArtInk::glint));
    EXPECT_EQ(g.at(35, 9), cell(ArtPart::head, ArtZone::face, ArtInk::eye));
    EXPECT_EQ(g.at(34, 9), cell(ArtPart::head, ArtZone::face));
    EXPECT_EQ(g.at(40, 9), cell(ArtPart::head, ArtZone::muzzle, ArtInk::nose));
    EXPECT_EQ(g.at(37, 11), cell(ArtPart::head, ArtZone::chin));
    EXPECT_EQ(g.at(32, 3), cell(ArtPart::ear, ArtZone::ear));
    EXPECT_EQ(g.at(31, 5), cell(ArtPart::ear, ArtZone::ear));
    EXPECT_EQ(g.at(30, 3), cell(ArtPart::farEar, ArtZone::ear)); // standing ears have a far twin
    EXPECT_EQ(g.at(29, 5), cell(ArtPart::farEar, ArtZone::ear));
    EXPECT_EQ(g.at(32, 2).part, ArtPart::outline);
    // The torso's zones: back on top, chest in front, belly below.
    EXPECT_EQ(g.at(25, 11), cell(ArtPart::body, ArtZone::back));
    EXPECT_EQ(g.at(20, 11), cell(ArtPart::body, ArtZone::coat));
    EXPECT_EQ(g.at(28, 13), cell(ArtPart::body, ArtZone::coat));
    EXPECT_EQ(g.at(32, 12), cell(ArtPart::body, ArtZone::chest)); // the chest front column
    EXPECT_EQ(g.at(25, 14), cell(ArtPart::body, ArtZone::belly));

    // Hanging ears: no far ear.
    const ArtGrid beagle = painted(preset("beagle"), rigOf(DogPose::walk, 0));
    for (const ArtCell& c : beagle.cells)
        EXPECT_NE(c.part, ArtPart::farEar);
}

TEST(DogPainter, LyingDogWithHaunchLinesAndSleepMarks)
{
    const DogProfile shiba = preset("shiba");
    const ArtGrid g = painted(shiba, rigOf(DogPose::lying, 0));
    // Asleep: the lower eye row is a lid line, the upper eye row plain face.
    EXPECT_EQ(g.at(34, 14), cell(ArtPart::head, ArtZone::face, ArtInk::lid));
    EXPECT_EQ(g.at(35, 14), cell(ArtPart::head, ArtZone::face, ArtInk::lid));
    EXPECT_EQ(g.at(34, 13), cell(ArtPart::head, ArtZone::face));
    EXPECT_EQ(g.at(39, 14), cell(ArtPart::head, ArtZone::muzzle, ArtInk::nose));
    // Folded hind leg, its paw, the front legs stretched forward.
    EXPECT_EQ(g.at(22, 14), cell(ArtPart::nearLeg, ArtZone::coat));
    EXPECT_EQ(g.at(26, 18), cell(ArtPart::nearLeg, ArtZone::paw));
    EXPECT_EQ(g.at(33, 18), cell(ArtPart::nearLeg, ArtZone::paw));
    EXPECT_EQ(g.at(31, 18), cell(ArtPart::nearLeg, ArtZone::coat));
    EXPECT_EQ(g.at(32, 17), cell(ArtPart::farLeg, ArtZone::paw));
    // Haunch lines only on body cells beside a near leg.
    EXPECT_EQ(g.at(25, 15), cell(ArtPart::body, ArtZone::back, ArtInk::line));
    EXPECT_EQ(g.at(28, 17), cell(ArtPart::body, ArtZone::chest, ArtInk::line));
    for (const auto& [x, y] : cellsWithInk(g, ArtInk::line)) {
        EXPECT_EQ(g.at(x, y).part, ArtPart::body) << x << "," << y;
        const bool besideLeg = g.at(x - 1, y).part == ArtPart::nearLeg || g.at(x + 1, y).part == ArtPart::nearLeg
                               || g.at(x, y - 1).part == ArtPart::nearLeg || g.at(x, y + 1).part == ArtPart::nearLeg;
        EXPECT_TRUE(besideLeg) << x << "," << y;
    }
    // Sleep marks of frame 0: a small z 7 columns right of the head origin (28, 10),
    // one free row above the head's outline.
    const std::set<std::pair<int, int>> z0 = {{35, 5}, {36, 5}, {37, 5}, {37, 6}, {36, 7}, {35, 8}, {36, 8}, {37, 8}};
    EXPECT_EQ(cellsWithInk(g, ArtInk::zz), z0);
    EXPECT_EQ(g.at(35, 5), cell(ArtPart::fx, ArtZone::coat, ArtInk::zz));
    // Frame 2 draws the big z, further right and higher.
    const ArtGrid g2 = painted(shiba, rigOf(DogPose::lying, 2));
    const auto z2 = cellsWithInk(g2, ArtInk::zz);
    ASSERT_FALSE(z2.empty());
    EXPECT_EQ(z2.begin()->first, 37);
    EXPECT_EQ(z2.size(), 10u);
}

TEST(DogPainter, BreathingRaisesTheBackByOneRow)
{
    const DogProfile shiba = preset("shiba");
    const ArtGrid still = painted(shiba, rigOf(DogPose::lying, 0));
    const ArtGrid breathing = painted(shiba, rigOf(DogPose::lying, 1));
    // Lying body top T = 15; the breath row is 14, columns 23 ... 27, where the folded
    // hind leg keeps column 23 and draws a haunch line on 24.
    EXPECT_EQ(breathing.at(23, 14).part, ArtPart::nearLeg);
    EXPECT_EQ(breathing.at(24, 14), cell(ArtPart::body, ArtZone::back, ArtInk::line));
    for (int x = 24; x <= 27; ++x) {
        EXPECT_NE(still.at(x, 14).part, ArtPart::body) << x;
        EXPECT_EQ(breathing.at(x, 14).part, ArtPart::body) << x;
        EXPECT_EQ(breathing.at(x, 14).zone, ArtZone::back) << x;
    }
    EXPECT_NE(breathing.at(28, 14).part, ArtPart::body);
}

TEST(DogPainter, ExhaustedTongueSwingsAndSweatStaysOffTheDog)
{
    for (const char* id : {"shiba", "golden", "bramble", "dachshund"}) {
        const DogProfile profile = preset(id);
        for (const FrameRig& rig : DogRig::rigs(DogPose::exhausted)) {
            const ArtGrid g = painted(profile, rig);
            const auto dark = cellsWithInk(g, ArtInk::tongueDark);
            const auto tongue = cellsWithInk(g, ArtInk::tongue);
            ASSERT_EQ(dark.size(), 1u) << id;
            ASSERT_EQ(tongue.size(), 2u) << id;
            const auto [mx, my] = *dark.begin();
            EXPECT_TRUE(tongue.count({mx, my + 1})) << id;
            if (rig.frame % 2 == 0)
                EXPECT_TRUE(tongue.count({mx - 1, my + 1})) << id << rig.frame;
            else
                EXPECT_TRUE(tongue.count({mx, my + 2})) << id << rig.frame;

            // Drops land only where nothing else is: without them, every other cell is the same.
            FrameRig dry = rig;
            dry.sweat = false;
            const ArtGrid without = painted(profile, dry);
            int drops = 0;
            for (size_t i = 0; i < g.cells.size(); ++i) {
                if (g.cells[i].part == ArtPart::fx) {
                    EXPECT_EQ(without.cells[i], ArtCell{}) << id;
                    ++drops;
                } else {
                    EXPECT_EQ(g.cells[i], without.cells[i]) << id;
                }
            }
            EXPECT_EQ(drops % 2, 0);
        }
    }
}

TEST(DogPainter, TiredTeddyRaisesItsHeadTwoRows)
{
    const FrameRig tired = rigOf(DogPose::exhausted, 0);
    FrameRig fresh = tired;
    fresh.tired = false;
    const int rowTired = topRowOf(painted(DogProfile::defaultDog(), tired), ArtInk::nose);
    const int rowFresh = topRowOf(painted(DogProfile::defaultDog(), fresh), ArtInk::nose);
    EXPECT_EQ(rowFresh - rowTired, 1); // lifted by 2 instead of 1
    // Other dogs keep their head where it is.
    EXPECT_EQ(topRowOf(painted(preset("shiba"), tired), ArtInk::nose),
              topRowOf(painted(preset("shiba"), fresh), ArtInk::nose));
    // Tired eyes: the upper eye row becomes a lid.
    EXPECT_FALSE(cellsWithInk(painted(preset("shiba"), tired), ArtInk::lid).empty());
    EXPECT_TRUE(cellsWithInk(painted(preset("shiba"), fresh), ArtInk::lid).empty());
}

TEST(DogPainter, TeddyEarPuffsAndChest)
{
    const DogProfile teddy = DogProfile::defaultDog();
    const FrameRig rig = rigOf(DogPose::walk, 0);
    const ArtGrid g = painted(teddy, rig);
    // Small fluffy body: front column 31, hips on row 14, top 10; head anchor (5, 7) on
    // (31 + 2, 10 + 1 - 1 lift) gives the head origin (28, 3).
    EXPECT_EQ(g.at(33, 6), cell(ArtPart::head, ArtZone::face, ArtInk::eye));
    EXPECT_EQ(g.at(34, 6), cell(ArtPart::head, ArtZone::face, ArtInk::glint));
    EXPECT_EQ(g.at(37, 7), cell(ArtPart::head, ArtZone::face, ArtInk::eye));
    EXPECT_EQ(g.at(36, 8), cell(ArtPart::head, ArtZone::muzzle, ArtInk::nose));
    EXPECT_EQ(g.at(37, 8), cell(ArtPart::head, ArtZone::muzzle, ArtInk::nose));
    EXPECT_EQ(g.at(32, 2).part, ArtPart::outline);
    // Near puff at origin + (-4, 2) lowered by the ear lag 1; far puff at origin + (10, 0).
    EXPECT_EQ(g.at(26, 6).part, ArtPart::ear);
    EXPECT_EQ(g.at(25, 6).part, ArtPart::outline);
    EXPECT_EQ(g.at(24, 8).part, ArtPart::ear);
    EXPECT_EQ(g.at(24, 7).part, ArtPart::outline);
    EXPECT_EQ(g.at(39, 3).part, ArtPart::farEar);
    // Ear lines: on the body beside the puff, and on the puff cell over the chest.
    EXPECT_EQ(g.at(24, 10), cell(ArtPart::body, ArtZone::back, ArtInk::line));
    EXPECT_EQ(g.at(30, 10), cell(ArtPart::ear, ArtZone::ear, ArtInk::line));
    // The chest zone runs over the top of the near front leg.
    EXPECT_EQ(g.at(28, 14).part, ArtPart::nearLeg);
    EXPECT_EQ(g.at(28, 14).zone, ArtZone::chest);
}

TEST(DogPainter, SpotsOnTheBack)
{
    const ArtGrid g = painted(preset("jack-russell"), rigOf(DogPose::walk, 0));
    // Small body, top row 10: spots at (20 + 6 - 1, 10) and at (20, 10).
    for (auto [x, y] : {std::pair{25, 10}, {26, 10}, {27, 10}, {25, 11}, {26, 11}, {27, 11}, {26, 12}, {21, 10}, {20, 11}, {21, 11}, {22, 11}})
        EXPECT_EQ(g.at(x, y), cell(ArtPart::body, ArtZone::spot)) << x << "," << y;
    EXPECT_EQ(g.at(24, 10).zone, ArtZone::back);
    EXPECT_EQ(g.at(20, 10).part, ArtPart::outline); // the rump's top corner is left out
}

TEST(DogPainter, PaintsOnlyWhatFitsTheGrid)
{
    // A grid narrower than the dog: everything beyond it is dropped without harm.
    ArtGrid small(30, 20);
    DogPainter(preset("golden")).paint(rigOf(DogPose::sprint, 0), small, 20);
    EXPECT_TRUE(small.bounds());
    ArtGrid none(0, 0);
    DogPainter(preset("golden")).paint(rigOf(DogPose::lying, 2), none, 20);
    EXPECT_TRUE(none.cells.empty());
}
