#include "KivoCore/CatPainter.h"
#include "KivoCore/CatStamps.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

constexpr int origin = 20;

CatProfile plain(CatBuild build = CatBuild::medium, CatCoat coat = CatCoat::solid)
{
    CatProfile p = CatProfile::defaultCat();
    p.build = build;
    p.coat = coat;
    p.traits.reset();
    return p;
}

CatProfile withTraits(CatProfile p, std::vector<CatTrait> traits)
{
    p.traits = std::move(traits);
    return p;
}

CatGrid paint(const CatProfile& p, const CatRig& rig)
{
    CatGrid g(58, 20);
    CatPainter(p).paint(rig, g, origin);
    return g;
}

// The head origin, found by the open eyes' first pupil at stamp cell (5, 3).
std::pair<int, int> headOrigin(const CatGrid& g)
{
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.at(x, y).ink == CatInk::pupil)
                return {x - 5, y - 3};
    return {-100, -100};
}

int topBodyRow(const CatGrid& g, int x)
{
    for (int y = 0; y < g.height; ++y)
        if (g.at(x, y).part == CatPart::body)
            return y;
    return -1;
}

} // namespace

TEST(CatPainter, BodyMeasuresByBuildAndTraits)
{
    struct Case {
        CatProfile profile;
        int len, legLen, bodyH;
    } cases[] = {
        {plain(CatBuild::small), 11, 4, 4},
        {plain(CatBuild::medium), 12, 4, 4},
        {plain(CatBuild::large), 13, 4, 5},
        {withTraits(plain(), {CatTrait::silverBack}), 12, 5, 4},
        {[] { auto p = withTraits(plain(), {CatTrait::silverBack}); p.shortLegs = true; return p; }(), 12, 2, 4},
        {withTraits(plain(CatBuild::large), {CatTrait::chubby}), 13, 4, 6},
    };
    for (const auto& c : cases) {
        const CatPainter painter(c.profile);
        EXPECT_EQ(painter.len, c.len);
        EXPECT_EQ(painter.legLen, c.legLen);
        EXPECT_EQ(painter.bodyH(), c.bodyH);
    }
    // Chubby slips an extra full row in before the belly row.
    const CatPainter chubby(withTraits(plain(), {CatTrait::chubby}));
    const std::vector<CatPainter::Inset> rows = {{1, 1}, {0, 0}, {0, 0}, {0, 0}, {1, 1}};
    EXPECT_EQ(chubby.rows, rows);
}

TEST(CatPainter, StandingLayoutOfAMediumCat)
{
    const CatGrid g = paint(plain(), CatRig{});
    // hipY 14, body rows 11 to 14, head origin (origin + 7, 6).
    EXPECT_EQ(headOrigin(g), std::pair(origin + 7, 6));
    EXPECT_EQ(topBodyRow(g, origin + 5), 11);
    EXPECT_EQ(g.at(origin + 5, 14).part, CatPart::body);
    EXPECT_EQ(g.at(origin + 5, 15).part, CatPart::outline);

    const CatGrid large = paint(plain(CatBuild::large), CatRig{});
    EXPECT_EQ(topBodyRow(large, origin + 5), 10);
    EXPECT_EQ(headOrigin(large), std::pair(origin + 8, 5));

    // Chubby raises the body top by one row; the head follows it.
    const CatGrid chubby = paint(withTraits(plain(), {CatTrait::chubby}), CatRig{});
    EXPECT_EQ(topBodyRow(chubby, origin + 5), 10);
    EXPECT_EQ(headOrigin(chubby), std::pair(origin + 7, 5));
}

TEST(CatPainter, StraightLegIsATwoColumnBarEndingInAPaw)
{
    // Tuxedo paws take the second tone, legs the first, so the zones show.
    const CatGrid g = paint(plain(CatBuild::medium, CatCoat::tuxedo), CatRig{});
    const int hipX = origin + 12 - 4; // near front leg
    for (int y = 14; y <= 18; ++y)
        for (int x = hipX; x <= hipX + 1; ++x) {
            const CatCell c = g.at(x, y);
            EXPECT_EQ(c.part, CatPart::nearLeg) << x << "," << y;
            EXPECT_EQ(c.tone, y == 18 ? CatTone::sec : CatTone::base) << x << "," << y;
        }
    EXPECT_EQ(g.at(hipX, 19).part, CatPart::outline);
    EXPECT_EQ(g.at(hipX + 2, 17).part, CatPart::outline);
}

TEST(CatPainter, LiftIsCappedBelowTheHip)
{
    CatRig rig;
    rig.gait.frontNear = LegPose{0, 10, 0};
    const CatGrid g = paint(plain(), rig);
    const int hipX = origin + 12 - 4;
    // lift 10 becomes 3: the foot ends on row 15, just under the hip row.
    EXPECT_EQ(g.at(hipX, 15).part, CatPart::nearLeg);
    EXPECT_EQ(g.at(hipX + 1, 15).part, CatPart::nearLeg);
    EXPECT_EQ(g.at(hipX + 1, 16).part, CatPart::outline);
}

TEST(CatPainter, LegsOfOneSideAreSeparatedByALine)
{
    // Both near legs swung together: the back leg, drawn last, gets a line where it meets the front one.
    CatRig rig;
    rig.gait.backNear = LegPose{2, 0, 0};
    rig.gait.frontNear = LegPose{-2, 0, 0};
    const CatProfile p = plain(CatBuild::small);
    CatGrid g(58, 20);
    CatPainter(p).paint(rig, g, 0);
    // Nothing of one near leg touches the other near leg directly from the left, right or below:
    // every such pair is separated by an outline cell or belongs to one connected leg.
    int separators = 0;
    for (int y = 15; y <= 18; ++y)
        for (int x = 0; x < 20; ++x)
            separators += g.at(x, y).part == CatPart::outline && g.at(x - 1, y).part == CatPart::nearLeg
                && g.at(x + 1, y).part == CatPart::nearLeg;
    EXPECT_GT(separators, 0);
}

TEST(CatPainter, ToneRules)
{
    using Z = CatPainter::Zone;
    struct Case {
        CatCoat coat;
        Z zone;
        int dx, dy;
        CatTone expected;
    } cases[] = {
        {CatCoat::solid, Z::chest, 0, 0, CatTone::base},
        {CatCoat::tabby, Z::back, 1, 0, CatTone::sec},
        {CatCoat::tabby, Z::back, 4, 0, CatTone::sec},
        {CatCoat::tabby, Z::back, 10, 0, CatTone::base}, // dx < len - 3 (9) fails
        {CatCoat::tabby, Z::back, 2, 0, CatTone::base},
        {CatCoat::tabby, Z::back, -2, 0, CatTone::base}, // remainder keeps the sign: -2 % 3 = -2
        {CatCoat::tabby, Z::chin, 0, 0, CatTone::acc},
        {CatCoat::tabby, Z::tailTip, 0, 0, CatTone::sec},
        {CatCoat::tabby, Z::leg, 0, 1, CatTone::sec},
        {CatCoat::tabby, Z::leg, 0, 2, CatTone::base},
        {CatCoat::tabby, Z::tail, 0, 4, CatTone::sec},
        {CatCoat::tabby, Z::face, 0, 0, CatTone::base},
        {CatCoat::calico, Z::coat, 3, 2, CatTone::acc},
        {CatCoat::calico, Z::back, 3, 3, CatTone::base},
        {CatCoat::calico, Z::back, 5, 1, CatTone::sec},
        {CatCoat::calico, Z::back, 8, 1, CatTone::sec},
        {CatCoat::calico, Z::back, 9, 1, CatTone::base},
        {CatCoat::calico, Z::belly, 0, 0, CatTone::base},
        {CatCoat::calico, Z::tail, 0, 2, CatTone::sec},
        {CatCoat::calico, Z::tailTip, 0, 0, CatTone::acc},
        {CatCoat::calico, Z::ear, 0, 2, CatTone::sec},
        {CatCoat::calico, Z::ear, 1, 0, CatTone::acc},
        {CatCoat::tuxedo, Z::paw, 0, 0, CatTone::sec},
        {CatCoat::tuxedo, Z::leg, 0, 0, CatTone::base},
        {CatCoat::pointed, Z::leg, 0, 0, CatTone::sec},
        {CatCoat::pointed, Z::forehead, 0, 0, CatTone::base},
        {CatCoat::bicolor, Z::leg, 0, 0, CatTone::sec},
        {CatCoat::bicolor, Z::face, 0, 0, CatTone::base},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CatPainter(plain(CatBuild::medium, c.coat)).tone(c.zone, c.dx, c.dy), c.expected)
            << c.coat.rawValue().toStdString() << " zone " << int(c.zone) << " " << c.dx << "," << c.dy;

    // Lynx tufts tip the tail in the accent whatever the coat.
    const CatPainter lynx(withTraits(plain(), {CatTrait::lynxTufts}));
    EXPECT_EQ(lynx.tone(Z::tailTip, 0, 0), CatTone::acc);
    EXPECT_EQ(lynx.tone(Z::tail, 0, 0), CatTone::base);
}

TEST(CatPainter, SilverBackInksOnlyTheTopRowOfBodyAndHead)
{
    const CatProfile p = withTraits(plain(), {CatTrait::silverBack});
    const CatGrid g = paint(p, CatRig{});
    // legLen 5: hipY 13, body rows 10 to 13.
    const int top = 10;
    for (int dx = 1; dx < 12 - 1; ++dx) {
        const CatCell c = g.at(origin + dx, top);
        if (c.part == CatPart::body) {
            EXPECT_EQ(c.ink, dx < 9 ? CatInk::silver : CatInk::none) << dx;
        }
    }
    EXPECT_EQ(g.at(origin + 5, top + 1).ink, CatInk::none);
    // On the head only stamp row 0 is silver, never the ears.
    const auto [ox, oy] = headOrigin(g);
    EXPECT_EQ(g.at(ox + 4, oy).ink, CatInk::silver);
    EXPECT_EQ(g.at(ox + 4, oy + 1).ink, CatInk::none);
    for (const CatCell& c : g.cells)
        if (c.part == CatPart::ear || c.part == CatPart::farEar) {
            EXPECT_NE(c.ink, CatInk::silver);
        }
}

TEST(CatPainter, QuestionMarkStaysInsideTheGridAndOffTheCat)
{
    CatRig rig;
    rig.glyph = 1;
    rig.gait.headDY = -3; // head origin on row 2: the mark would start at row -1
    const CatGrid g = paint(plain(), rig);
    const auto [hx, hy] = headOrigin(g);
    ASSERT_EQ(hy, 2);
    const auto& q = CatStamps::question();
    for (int r = 0; r < int(q.size()); ++r)
        for (int c = 0; c < int(q[size_t(r)].size()); ++c) {
            const CatCell cell = g.at(hx + 12 + c, r);
            if (q[size_t(r)][size_t(c)] == '.')
                EXPECT_NE(cell.ink, CatInk::mark);
            else if (cell.part == CatPart::fx)
                EXPECT_EQ(cell.ink, CatInk::mark);
            else
                EXPECT_NE(cell.part, CatPart::none); // left to whatever was there
        }
    EXPECT_EQ(g.at(hx + 12, 0), (CatCell{CatPart::fx, CatTone::base, CatInk::mark}));
}

TEST(CatPainter, EffectsComeAfterTheOutlineAndOnlyIntoEmptyCells)
{
    // The same frame with and without an effect differs only in effect cells that were empty.
    const auto onlyEffectsDiffer = [](const CatGrid& with, const CatGrid& without, CatInk a, CatInk b) {
        int changed = 0;
        for (size_t i = 0; i < with.cells.size(); ++i)
            if (!(with.cells[i] == without.cells[i])) {
                ++changed;
                EXPECT_EQ(without.cells[i], CatCell{});
                EXPECT_EQ(with.cells[i].part, CatPart::fx);
                EXPECT_TRUE(with.cells[i].ink == a || with.cells[i].ink == b);
            }
        return changed;
    };
    for (CatRig rig : CatRig::rigs(DogPose::exhausted)) {
        const CatGrid with = paint(plain(), rig);
        rig.gait.sweat = false;
        EXPECT_GT(onlyEffectsDiffer(with, paint(plain(), rig), CatInk::sweat, CatInk::sweatDark), 0);
    }
    // Crumbs fall at two fixed cells beside the bowl; where the dipped head already covers them
    // nothing is drawn.
    for (CatRig rig : CatRig::rigs(ExtraMotion::eat)) {
        if (!rig.crumbs)
            continue;
        const CatGrid with = paint(plain(CatBuild::small), rig);
        rig.crumbs = false;
        EXPECT_LE(onlyEffectsDiffer(with, paint(plain(CatBuild::small), rig), CatInk::food, CatInk::food), 2);
    }
}

TEST(CatPainter, BowlSitsOnTheGroundAndLinesTheChin)
{
    const CatRig rig = CatRig::rigs(ExtraMotion::eat)[1]; // full bowl, head dipped
    const CatGrid g = paint(plain(), rig);
    const int front = origin + 12;
    const auto& rows = CatStamps::bowlFull();
    for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 7; ++j)
            if (rows[size_t(r)][size_t(j)] != '.') {
                EXPECT_EQ(g.at(front + 2 + j, 15 + r).part, CatPart::prop) << j << "," << r;
            }
    EXPECT_EQ(g.at(front + 2 + 1, 15).ink, CatInk::food);
    EXPECT_EQ(g.at(front + 2 + 2, 15).ink, CatInk::foodDark);
    EXPECT_EQ(g.at(front + 2, 16).ink, CatInk::bowlLight);
    EXPECT_EQ(g.at(front + 2, 17).ink, CatInk::bowl);
    // The dipped head (origin row 10) reaches into the rim row; where it meets the bowl it gets a line.
    int lined = 0;
    for (int x = front + 2; x < front + 9; ++x)
        lined += g.at(x, 14).part == CatPart::head && g.at(x, 14).ink == CatInk::line;
    EXPECT_GT(lined, 0);
}

TEST(CatPainter, LyingCatCurlsItsTailAndSleeps)
{
    const auto rigs = CatRig::rigs(DogPose::lying);
    const CatProfile p = plain(CatBuild::medium, CatCoat::tabby);
    const int a = origin + 12;
    const CatGrid g = paint(p, rigs[0]);
    // Body rows 14 to 18, narrower at the top; the paws stick out in front.
    EXPECT_EQ(g.at(origin + 2, 14).part, CatPart::body);
    EXPECT_EQ(g.at(origin + 1, 14).part, CatPart::outline);
    for (int x = a - 1; x <= a + 1; ++x)
        EXPECT_EQ(g.at(x, 18).part, CatPart::nearLeg);
    // A long tail: ten cells along row 18 plus the curl behind, its upper edge lined on row 17.
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(g.at(origin + k, 18).part, CatPart::tail) << k;
        // The chin covers the last one.
        if (k < 9) {
            EXPECT_EQ(g.at(origin + k, 17).ink, CatInk::line) << k;
        }
    }
    EXPECT_EQ(g.at(origin + 10, 18).part, CatPart::body);
    EXPECT_EQ(g.at(origin - 1, 17).part, CatPart::tail);
    // Tabby tail tip is the second tone.
    EXPECT_EQ(g.at(origin + 9, 18).tone, CatTone::sec);
    // Head at (a - 6, 10) with closed eyes: a line under each eye, none above.
    EXPECT_EQ(g.at(a - 6 + 5, 14).ink, CatInk::line);
    EXPECT_EQ(g.at(a - 6 + 5, 13).ink, CatInk::none);
    // Breathing lifts the back by one row.
    EXPECT_EQ(g.at(origin + 5, 13).part, CatPart::outline);
    EXPECT_EQ(paint(p, rigs[1]).at(origin + 5, 13).part, CatPart::body);

    // A sleep mark on every lying frame, growing from frame 2.
    for (const CatRig& rig : rigs) {
        const CatGrid f = paint(p, rig);
        int zz = 0;
        for (const CatCell& c : f.cells)
            zz += c.ink == CatInk::zz;
        EXPECT_EQ(zz, rig.gait.frame < 2 ? 8 : 10) << rig.gait.frame;
    }
}

TEST(CatPainter, SweatDropsSkipOccupiedCells)
{
    const auto rigs = CatRig::rigs(DogPose::exhausted);
    for (const CatRig& rig : rigs) {
        const CatGrid g = paint(plain(), rig);
        int drops = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.at(x, y).ink == CatInk::sweat) {
                    ++drops;
                    EXPECT_EQ(g.at(x, y + 1).ink, CatInk::sweatDark);
                }
        EXPECT_LE(drops, 2);
    }
}
