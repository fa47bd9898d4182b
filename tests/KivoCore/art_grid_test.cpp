#include "KivoCore/ArtGrid.h"
#include "KivoCore/AsciiArt.h"
#include "KivoCore/DogPalette.h"
#include "KivoCore/DogPreset.h"
#include "KivoCore/DogStamps.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

const ArtCell kOutline{ArtPart::outline, ArtZone::coat, ArtInk::none};

void body(ArtGrid& g, int x, int y, ArtZone zone = ArtZone::coat) { g.put(x, y, ArtPart::body, zone, ArtInk::none); }

int countPart(const ArtGrid& g, ArtPart p)
{
    int n = 0;
    for (const ArtCell& c : g.cells)
        n += c.part == p;
    return n;
}

} // namespace

TEST(ArtGrid, EnumerationsFromRawValues)
{
    EXPECT_EQ(ArtPart::fromRaw(9), ArtPart::fx);
    EXPECT_FALSE(ArtPart::fromRaw(10));
    EXPECT_EQ(ArtZone::fromRaw(10), ArtZone::spot);
    EXPECT_FALSE(ArtZone::fromRaw(11));
    EXPECT_EQ(ArtInk::fromRaw(10), ArtInk::zz);
    EXPECT_FALSE(ArtInk::fromRaw(-1));
    EXPECT_EQ(ArtCell{}, (ArtCell{ArtPart::none, ArtZone::coat, ArtInk::none}));
}

TEST(ArtGrid, ReadsAndWritesOutsideAreHarmless)
{
    ArtGrid g(4, 3);
    ASSERT_EQ(g.cells.size(), 12u);
    g.put(-1, 0, ArtPart::body, ArtZone::coat, ArtInk::none);
    g.put(4, 0, ArtPart::body, ArtZone::coat, ArtInk::none);
    g.put(0, 3, ArtPart::body, ArtZone::coat, ArtInk::none);
    EXPECT_EQ(countPart(g, ArtPart::none), 12);
    EXPECT_EQ(g.at(-5, 99), ArtCell{});
    EXPECT_FALSE(g.isSolid(-1, 0));
    g.put(3, 2, ArtPart::head, ArtZone::face, ArtInk::eye);
    EXPECT_EQ(g.cells[3 + 2 * 4], (ArtCell{ArtPart::head, ArtZone::face, ArtInk::eye}));
    EXPECT_TRUE(g.isSolid(3, 2));
    g.put(2, 2, ArtPart::fx, ArtZone::coat, ArtInk::sweat);
    EXPECT_FALSE(g.isSolid(2, 2));
    EXPECT_EQ(ArtGrid(-3, 5).cells.size(), 0u);
}

TEST(ArtGrid, OutlineIsOneCellThickAndStable)
{
    ArtGrid g(5, 5);
    body(g, 2, 2);
    g.drawOutline();
    EXPECT_EQ(countPart(g, ArtPart::outline), 4);
    for (auto [x, y] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}})
        EXPECT_EQ(g.at(x, y), kOutline) << x << "," << y;
    for (auto [x, y] : {std::pair{1, 1}, {3, 3}, {1, 3}, {3, 1}})
        EXPECT_EQ(g.at(x, y), ArtCell{});

    ArtGrid two(5, 1);
    body(two, 1, 0);
    body(two, 3, 0);
    two.drawOutline();
    EXPECT_EQ(two.at(2, 0), kOutline);
    EXPECT_EQ(two.at(0, 0), kOutline);
    EXPECT_EQ(two.at(4, 0), kOutline);
    const ArtGrid once = two;
    two.drawOutline();
    EXPECT_EQ(two, once);

    // Effects never get an outline, and outline does not grow from outline.
    ArtGrid fx(3, 3);
    fx.put(1, 1, ArtPart::fx, ArtZone::coat, ArtInk::zz);
    fx.drawOutline();
    EXPECT_EQ(countPart(fx, ArtPart::outline), 0);
}

TEST(ArtGrid, BoundsSkipEffectsButCountOutline)
{
    ArtGrid g(10, 6);
    g.put(1, 1, ArtPart::fx, ArtZone::coat, ArtInk::sweat);
    EXPECT_FALSE(g.bounds());
    g.set(7, 4, kOutline);
    EXPECT_EQ(g.bounds(), (ArtBounds{7, 7, 4, 4}));
    body(g, 3, 2);
    EXPECT_EQ(g.bounds(), (ArtBounds{3, 7, 2, 4}));
}

TEST(ArtGrid, HaunchLineMarksBodyBesideNearLegsOnly)
{
    ArtGrid g(5, 3);
    for (int x = 0; x < 5; ++x)
        body(g, x, 0);
    g.put(2, 1, ArtPart::nearLeg, ArtZone::coat, ArtInk::none);
    body(g, 1, 1);
    g.put(4, 1, ArtPart::farLeg, ArtZone::coat, ArtInk::none);
    g.put(0, 0, ArtPart::body, ArtZone::coat, ArtInk::eye); // has its own ink: stays
    g.drawHaunchLine();
    EXPECT_EQ(g.at(2, 0).ink, ArtInk::line); // above the leg
    EXPECT_EQ(g.at(1, 1).ink, ArtInk::line); // left of the leg
    EXPECT_EQ(g.at(1, 0).ink, ArtInk::none);
    EXPECT_EQ(g.at(4, 0).ink, ArtInk::none); // above a far leg
    EXPECT_EQ(g.at(0, 0).ink, ArtInk::eye);
    EXPECT_EQ(g.at(2, 1).ink, ArtInk::none); // the leg itself
}

TEST(ArtGrid, EarLineBesideChestMarksTheEarElseTheNeighbour)
{
    ArtGrid g(4, 4);
    g.put(1, 1, ArtPart::ear, ArtZone::ear, ArtInk::none);
    body(g, 0, 1, ArtZone::chest); // left of the ear, chest zone
    body(g, 1, 2, ArtZone::belly); // below the ear, other zone
    g.drawEarLine();
    EXPECT_EQ(g.at(1, 1).ink, ArtInk::line);
    EXPECT_EQ(g.at(0, 1).ink, ArtInk::none);
    EXPECT_EQ(g.at(1, 2).ink, ArtInk::line);

    // Head, ears and far ears beside the puff never qualify; nor do cells right or above.
    ArtGrid h(4, 4);
    h.put(1, 1, ArtPart::ear, ArtZone::ear, ArtInk::none);
    h.put(0, 1, ArtPart::head, ArtZone::coat, ArtInk::none);
    h.put(1, 2, ArtPart::farEar, ArtZone::ear, ArtInk::none);
    body(h, 2, 1);
    body(h, 1, 0);
    h.drawEarLine();
    for (const ArtCell& c : h.cells)
        EXPECT_EQ(c.ink, ArtInk::none);
}

TEST(ArtGrid, RgbaCropsAndLeavesEmptyTransparent)
{
    const DogPalette pal(DogProfile::defaultDog());
    ArtGrid g(6, 2);
    for (int x = 0; x < 6; ++x)
        g.set(x, 0, kOutline);
    const auto a = g.rgba(pal, 0, 6);
    ASSERT_EQ(a.size(), 6u * 2 * 4);
    EXPECT_EQ(a[0], pal.outline.r);
    EXPECT_EQ(a[3], 255);
    EXPECT_EQ(a[6 * 4 + 3], 0); // row 1 is empty

    const auto shifted = g.rgba(pal, -2, 6);
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(shifted[size_t(j) * 4 + 3], j < 2 ? 0 : 255) << j;
    for (uint8_t byte : g.rgba(pal, 6, 6))
        EXPECT_EQ(byte, 0);
    EXPECT_TRUE(g.rgba(pal, 0, 0).empty());
}

TEST(ArtGrid, RgbaColoursFromNeighboursBeyondTheWindow)
{
    // A body cell whose neighbour above lies outside the output window still sees it.
    const DogPalette pal(DogProfile::defaultDog());
    ArtGrid g(3, 3);
    body(g, 1, 0);
    body(g, 1, 1);
    g.set(1, 2, kOutline);
    const auto out = g.rgba(pal, 1, 1);
    EXPECT_EQ(PixelColor(out[0], out[1], out[2]), pal.light); // open above
    EXPECT_EQ(PixelColor(out[4], out[5], out[6]), pal.shade); // body above, outline below
}

TEST(Stamp, PlacesByAnchorAndSkipsDots)
{
    const Stamp s({1, 2}, {"x..", "xx.", ".xx"});
    std::vector<std::tuple<int, int, char>> cells;
    s.forEachCell({10, 5}, [&](int x, int y, char c) { cells.emplace_back(x, y, c); });
    const std::vector<std::tuple<int, int, char>> expected = {
        {9, 3, 'x'}, {9, 4, 'x'}, {10, 4, 'x'}, {10, 5, 'x'}, {11, 5, 'x'}};
    EXPECT_EQ(cells, expected);
}

TEST(DogStamps, HeadPointsAndShapes)
{
    const HeadStamp plain = DogStamps::head(SnoutStyle::medium, false);
    EXPECT_EQ(plain.stamp.anchor, (ArtPoint{4, 6}));
    EXPECT_EQ(plain.topEar, (ArtPoint{2, 0}));
    EXPECT_EQ(plain.sideEar, (ArtPoint{1, 1}));
    EXPECT_EQ(plain.mouth, (ArtPoint{9, 6}));
    EXPECT_EQ(plain.puffNear, (ArtPoint{0, 0}));
    EXPECT_EQ(plain.stamp.rows.size(), 7u);
    EXPECT_EQ(plain.stamp.rows[4], "hhhhhfEEmmmn");

    const HeadStamp fluffyLong = DogStamps::head(SnoutStyle::long_, true);
    EXPECT_EQ(fluffyLong.stamp.anchor, (ArtPoint{5, 7}));
    EXPECT_EQ(fluffyLong.topEar, (ArtPoint{3, 0}));
    EXPECT_EQ(fluffyLong.sideEar, (ArtPoint{2, 2}));
    EXPECT_EQ(fluffyLong.mouth, (ArtPoint{11, 7}));
    EXPECT_EQ(fluffyLong.stamp.rows.size(), 8u);

    const HeadStamp& teddy = DogStamps::teddyHead();
    EXPECT_EQ(teddy.mouth, (ArtPoint{8, 7}));
    EXPECT_EQ(teddy.puffNear, (ArtPoint{-4, 2}));
    EXPECT_EQ(teddy.puffFar, (ArtPoint{10, 0}));
    EXPECT_EQ(teddy.stamp.rows[3], "hhhhhegfhegh");
    EXPECT_EQ(&DogStamps::teddyHead(), &teddy); // built once and shared
}

TEST(DogStamps, EarTailAndMarkStamps)
{
    EXPECT_EQ(DogStamps::ear(EarStyle::folded, true, true), DogStamps::ear(EarStyle::folded, true, false));
    const Stamp longFluffyFlow = DogStamps::ear(EarStyle::long_, true, true);
    EXPECT_EQ(longFluffyFlow.anchor, (ArtPoint{6, 0}));
    EXPECT_EQ(longFluffyFlow.rows, (std::vector<std::string>{"xxxxxxx", "xxxxxxx", "...xxxx"}));
    EXPECT_EQ(DogStamps::ear(EarStyle::floppy, true, false).rows.size(), 7u);

    // The curly tail streams back with its resting picture on another anchor.
    const Stamp rest = DogStamps::tail(TailStyle::curly, TailPose::rest);
    const Stamp flow = DogStamps::tail(TailStyle::curly, TailPose::flow);
    EXPECT_EQ(rest.rows, flow.rows);
    EXPECT_EQ(flow.anchor, (ArtPoint{3, 3}));
    EXPECT_EQ(DogStamps::tail(TailStyle::curly, TailPose::down), rest);
    EXPECT_EQ(DogStamps::tail(TailStyle::straight, TailPose::down).rows, (std::vector<std::string>{"...tt", "ttt.."}));
    EXPECT_EQ(DogStamps::tail(TailStyle::short_, TailPose::flow), DogStamps::tail(TailStyle::short_, TailPose::down));
    EXPECT_EQ(DogStamps::zBig().rows[1], "..z.");
    EXPECT_EQ(DogStamps::zSmall().rows.size(), 4u);
    EXPECT_EQ(DogStamps::puffNear().rows.size(), 6u);
    EXPECT_EQ(DogStamps::puffFar().rows.size(), 5u);
}

TEST(AsciiArt, DropsEmptyLinesAndUnknownCharacters)
{
    const AsciiArt::Palette pal = {{QStringLiteral("a"), PixelColor(10, 20, 30)}};
    const auto frame = AsciiArt::rgba(QStringLiteral("\n\nab"), pal);
    ASSERT_EQ(frame.size(), 2720u);
    EXPECT_EQ(frame[0], 10);
    EXPECT_EQ(frame[1], 20);
    EXPECT_EQ(frame[2], 30);
    EXPECT_EQ(frame[3], 255);
    int painted = 0;
    for (size_t i = 3; i < frame.size(); i += 4)
        painted += frame[i] != 0;
    EXPECT_EQ(painted, 1);
}

TEST(AsciiArt, ReadsAtMostTwentyLinesOfThirtyFourCharacters)
{
    const AsciiArt::Palette pal = {{QStringLiteral("#"), PixelColor(1, 2, 3)}};
    QString art;
    for (int i = 0; i < 25; ++i)
        art += QString(40, QLatin1Char('#')) + QLatin1Char('\n');
    const auto frame = AsciiArt::rgba(art, pal);
    ASSERT_EQ(frame.size(), 2720u);
    for (size_t i = 3; i < frame.size(); i += 4)
        EXPECT_EQ(frame[i], 255);
    // Characters are user-perceived characters: an emoji takes one column.
    const AsciiArt::Palette emoji = {{QStringLiteral("🐶"), PixelColor(9, 9, 9)}, {QStringLiteral("x"), PixelColor(1, 1, 1)}};
    const auto e = AsciiArt::rgba(QStringLiteral("🐶x"), emoji);
    EXPECT_EQ(e[3], 255);
    EXPECT_EQ(e[4], 1);
    EXPECT_EQ(e[7], 255);
}
