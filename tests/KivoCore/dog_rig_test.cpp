/*
 * Checks the per-pose rig tables returned by DogRig::rigs and the per-build measurements of
 * BuildMetrics. The first test also checks that each FrameRig's frame field equals its index, so
 * the later tests can index the returned lists directly by frame. The other tests compare whole
 * tables or chosen entries against fixed numbers, so any edit to a table must also change the
 * matching expectation here.
 */
#include "KivoCore/DogRig.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

// Collects the earDY of each frame in order, so a whole pose's ear offsets compare as one vector.
std::vector<int> earDYs(DogPose pose)
{
    std::vector<int> out;
    for (const FrameRig& r : DogRig::rigs(pose))
        out.push_back(r.earDY);
    return out;
}

} // namespace

TEST(DogRig, FrameCountsAndNumbering)
{
    // Expected frame counts indexed by DogPose rawValue, so the order must follow
    // DogPose::allCases; rawValue 0 is lying, whose three frames are checked below.
    const size_t counts[] = {3, 4, 4, 4, 4, 6, 6};
    for (DogPose p : DogPose::allCases()) {
        const auto rigs = DogRig::rigs(p);
        // The streamed pose name labels which pose had the wrong count.
        ASSERT_EQ(rigs.size(), counts[p.rawValue()]) << p.name().toStdString();
        for (size_t i = 0; i < rigs.size(); ++i)
            EXPECT_EQ(rigs[i].frame, int(i));
    }
}

TEST(DogRig, EarLagOfTheGallops)
{
    // The gallop patterns are not constant. Exhausted must give the same vector as sprint, which
    // the exhausted test below also requires field by field.
    EXPECT_EQ(earDYs(DogPose::run), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(earDYs(DogPose::sprint), (std::vector<int>{1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(earDYs(DogPose::exhausted), (std::vector<int>{1, 0, 0, 1, 0, 1}));
    // Stored, not computed, for the walks.
    EXPECT_EQ(earDYs(DogPose::slowWalk), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(earDYs(DogPose::walk), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(earDYs(DogPose::fastWalk), (std::vector<int>{1, 1, 1, 1}));
}

TEST(DogRig, LyingBreathesOnTheMiddleFrame)
{
    const auto rigs = DogRig::rigs(DogPose::lying);
    // All three lying frames share tail, ears and a default-constructed near front leg. Only frame
    // 1 has breath 1, so the breath goes 0, 1, 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rigs[i].lying);
        EXPECT_EQ(rigs[i].tail, TailPose::down);
        EXPECT_EQ(rigs[i].ears, EarPose::rest);
        EXPECT_EQ(rigs[i].breath, i == 1 ? 1 : 0);
        EXPECT_EQ(rigs[i].frontNear, LegPose{});
    }
}

TEST(DogRig, ExhaustedIsTheSprintWithALowerHeadTongueAndSweat)
{
    const auto sprint = DogRig::rigs(DogPose::sprint);
    const auto tired = DogRig::rigs(DogPose::exhausted);
    // Each expected exhausted frame is the sprint frame with headDY one larger and the three flags
    // set. Every other field must match, so a change to a sprint frame has to carry over to
    // exhausted.
    for (size_t i = 0; i < 6; ++i) {
        FrameRig expected = sprint[i];
        expected.headDY += 1;
        expected.tongue = expected.tired = expected.sweat = true;
        EXPECT_EQ(tired[i], expected) << i;
        // The sprint frames have none of these flags, so the whole difference comes from the
        // exhausted derivation.
        EXPECT_FALSE(sprint[i].tongue || sprint[i].tired || sprint[i].sweat);
        EXPECT_EQ(sprint[i].ears, EarPose::flow);
        EXPECT_EQ(sprint[i].tail, TailPose::flow);
    }
}

TEST(DogRig, ChosenTableEntries)
{
    const auto walk = DogRig::rigs(DogPose::walk);
    // LegPose values are compared as three numbers in brace order, so a reordering of LegPose's
    // fields breaks these checks.
    EXPECT_EQ(walk[0].frontNear, (LegPose{2, 0, 0}));
    EXPECT_EQ(walk[1].bob, -1);
    EXPECT_EQ(walk[1].backNear, (LegPose{0, 1, -1}));
    EXPECT_EQ(walk[3].tail, TailPose::wag);
    const auto slow = DogRig::rigs(DogPose::slowWalk);
    EXPECT_EQ(slow[2].headDX, 1);
    EXPECT_EQ(slow[2].headDY, 2);
    EXPECT_EQ(slow[3].backFar, (LegPose{0, 1, -1}));
    const auto fast = DogRig::rigs(DogPose::fastWalk);
    EXPECT_EQ(fast[1].frontFar, (LegPose{0, 2, 1}));
    const auto run = DogRig::rigs(DogPose::run);
    EXPECT_EQ(run[2].frontNear, (LegPose{-2, 2, 1}));
    EXPECT_EQ(run[2].backFar, (LegPose{3, 1, 0}));
    EXPECT_EQ(run[0].headDY, 1);
    const auto sprint = DogRig::rigs(DogPose::sprint);
    EXPECT_EQ(sprint[4].frontNear, (LegPose{-1, 2, 2}));
    EXPECT_EQ(sprint[2].frontFar, LegPose{});
    EXPECT_EQ(sprint[5].headDX, 2);
}

TEST(BuildMetrics, PerBuild)
{
    // The second argument changes headOffset for large but not for medium: large with true gives
    // {2, 3}, large with false {2, 2}, and medium with true {2, 2}.
    const BuildMetrics big(BodyBuild::large, true);
    EXPECT_EQ(big.bodyLen, 15);
    EXPECT_EQ(big.legLen, 5);
    EXPECT_EQ(big.legW, 3);
    EXPECT_EQ(big.bodyH(), 6);
    EXPECT_EQ(big.headOffset, (BuildMetrics::Point{2, 3}));
    EXPECT_EQ(big.rows.back(), (BuildMetrics::Inset{5, 1}));

    EXPECT_EQ(BuildMetrics(BodyBuild::large, false).headOffset, (BuildMetrics::Point{2, 2}));
    EXPECT_EQ(BuildMetrics(BodyBuild::medium, true).headOffset, (BuildMetrics::Point{2, 2}));
    EXPECT_EQ(BuildMetrics(BodyBuild::medium, false).rows[3], (BuildMetrics::Inset{1, 0}));
    const BuildMetrics small(BodyBuild::small, false);
    EXPECT_EQ(small.legW, 2);
    EXPECT_EQ(small.bodyH(), 5);
    const BuildMetrics longDog(BodyBuild::long_, false);
    EXPECT_EQ(longDog.bodyLen, 16);
    EXPECT_EQ(longDog.legLen, 2);
}
