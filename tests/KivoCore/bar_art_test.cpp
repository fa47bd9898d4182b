#include "KivoCore/BarArt.h"
#include "KivoCore/DogPalette.h"
#include "KivoCore/DogPose.h"
#include "KivoCore/DogPreset.h"
#include "KivoCore/DogRenderer.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

using Frame = std::vector<uint8_t>;

// A frame drawn from rows of letters; "." is transparent.
Frame draw(const std::vector<std::string>& rows, const std::map<char, std::array<uint8_t, 4>>& inks)
{
    const int w = int(rows.front().size());
    Frame f(rows.size() * size_t(w) * 4, 0);
    for (size_t y = 0; y < rows.size(); ++y)
        for (int x = 0; x < w; ++x) {
            const auto it = inks.find(rows[y][size_t(x)]);
            if (it != inks.end())
                std::copy(it->second.begin(), it->second.end(), f.begin() + long((y * size_t(w) + size_t(x)) * 4));
        }
    return f;
}

std::array<uint8_t, 4> at(const Frame& f, int w, int x, int y)
{
    const size_t i = size_t(y * w + x) * 4;
    return {f[i], f[i + 1], f[i + 2], f[i + 3]};
}

const std::map<char, std::array<uint8_t, 4>> kInks = {
    {'o', {20, 10, 5, 255}}, {'f', {200, 150, 100, 255}}, {'e', {20, 10, 5, 255}}, {'q', {1, 2, 3, 1}}, {'r', {90, 0, 0, 255}},
};
constexpr std::array<uint8_t, 4> kLight = {140, 134, 168, 255};

} // namespace

TEST(BarArt, OutlineColourIsTheMostFrequentEdgeColour)
{
    // The body colour has more pixels in all, but fewer on the edge.
    const Frame f = draw({
                             "........",
                             ".oooooo.",
                             ".offffo.",
                             ".offffo.",
                             ".offffo.",
                             ".offffo.",
                             ".oooooo.",
                         },
                         kInks);
    EXPECT_EQ(BarArt::outlineColor(f, 8, 7), PixelColor(20, 10, 5));
    // Pixels on the image border are edge pixels too.
    EXPECT_EQ(BarArt::outlineColor(draw({"ff", "ff"}, kInks), 2, 2), PixelColor(200, 150, 100));
    // Alpha 1 counts as opaque.
    EXPECT_EQ(BarArt::outlineColor(draw({"...", ".q.", "..."}, kInks), 3, 3), PixelColor(1, 2, 3));
    // Nothing opaque, or a wrong byte count: black.
    EXPECT_EQ(BarArt::outlineColor(Frame(4 * 4 * 4, 0), 4, 4), PixelColor(0, 0, 0));
    EXPECT_EQ(BarArt::outlineColor(Frame(10, 255), 4, 4), PixelColor(0, 0, 0));
}

TEST(BarArt, OutlineTiesGoToTheColourMetFirst)
{
    // Two red and two outline edge pixels: red's first edge pixel comes first in scan order.
    EXPECT_EQ(BarArt::outlineColor(draw({"r.o", "o.r"}, kInks), 3, 2), PixelColor(90, 0, 0));
    EXPECT_EQ(BarArt::outlineColor(draw({"o.r", "r.o"}, kInks), 3, 2), PixelColor(20, 10, 5));
}

TEST(BarArt, DarkBarVariantLightensOnlyOutlineEdges)
{
    const PixelColor outline(20, 10, 5);
    // A 3 x 3 block of outline colour: the border lightens, the centre stays.
    const Frame block = draw({"ooo", "ooo", "ooo"}, kInks);
    const Frame dark = BarArt::darkBarVariant(block, outline, 3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(at(dark, 3, x, y), (x == 1 && y == 1) ? kInks.at('o') : kLight) << x << "," << y;
    EXPECT_EQ(block, draw({"ooo", "ooo", "ooo"}, kInks)); // the input is untouched

    // An eye in the outline colour inside the body stays; one beside a see-through gap lightens;
    // other colours on the edge stay.
    const Frame face = draw({
                                "ooooo",
                                "ofeff",
                                "offfo",
                                "oe.fo",
                                "ooooo",
                            },
                            kInks);
    const Frame out = BarArt::darkBarVariant(face, outline, 5, 5);
    EXPECT_EQ(at(out, 5, 2, 1), kInks.at('e'));
    EXPECT_EQ(at(out, 5, 4, 1), kInks.at('f'));
    EXPECT_EQ(at(out, 5, 0, 0), kLight);
    EXPECT_EQ(at(out, 5, 1, 3), kLight); // beside the gap
    // Alpha is kept.
    const Frame faint = draw({"q"}, kInks);
    EXPECT_EQ(at(BarArt::darkBarVariant(faint, PixelColor(1, 2, 3), 1, 1), 1, 0, 0), (std::array<uint8_t, 4>{140, 134, 168, 1}));

    // Nothing opaque, zero height, or a wrong byte count: unchanged.
    EXPECT_EQ(BarArt::darkBarVariant(Frame(36, 0), PixelColor(0, 0, 0), 3, 3), Frame(36, 0));
    EXPECT_EQ(BarArt::darkBarVariant(Frame(8, 7), PixelColor(7, 7, 7), 2, 0), Frame(8, 7));
    EXPECT_EQ(BarArt::darkBarVariant(Frame(8, 7), PixelColor(7, 7, 7), 5, 5), Frame(8, 7));
}

TEST(BarArt, DownsampleHalvesStepByStep)
{
    // Columns alternating black and white: each halving step averages pairs to grey.
    QImage stripes(272, 160, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 272; ++x)
            stripes.setPixelColor(x, y, (x % 2) ? QColor(255, 255, 255) : QColor(0, 0, 0));
    const auto small = BarArt::downsample(stripes, 34, 20);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(34, 20));
    EXPECT_EQ(small->format(), QImage::Format_RGBA8888_Premultiplied);
    const QColor mid = small->pixelColor(17, 10);
    EXPECT_NEAR(mid.red(), 128, 2);
    EXPECT_EQ(mid.alpha(), 255);

    // The own size, or more than half of it, is one draw at the target.
    const auto same = BarArt::downsample(stripes, 272, 160);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->size(), QSize(272, 160));
    EXPECT_EQ(same->pixelColor(1, 0), QColor(255, 255, 255));
    EXPECT_EQ(BarArt::downsample(stripes, 200, 100)->size(), QSize(200, 100));

    EXPECT_FALSE(BarArt::downsample(stripes, 0, 20));
    EXPECT_FALSE(BarArt::downsample(QImage(), 34, 20));
}

TEST(BarArt, RenderedDogsOutlineAndDarkVariant)
{
    // Real dog art: the outline found is the palette's outline, and the dark-bar
    // variant only changes outline pixels on the figure's edge.
    for (const auto& preset : {DogProfile::presets().front(), DogProfile::presets().back()}) {
        const auto frames = DogRenderer::frames(preset.profile);
        const Frame& walk = frames[DogPose::walk][0];
        const PixelColor outline = BarArt::outlineColor(walk, 34, 20);
        EXPECT_EQ(outline, DogPalette(preset.profile).outline) << preset.id.toStdString();
        const Frame dark = BarArt::darkBarVariant(walk, outline, 34, 20);
        int changed = 0;
        for (size_t i = 0; i < walk.size(); i += 4) {
            if (std::equal(walk.begin() + long(i), walk.begin() + long(i) + 4, dark.begin() + long(i)))
                continue;
            ++changed;
            EXPECT_EQ(PixelColor(walk[i], walk[i + 1], walk[i + 2]), outline);
            EXPECT_EQ(PixelColor(dark[i], dark[i + 1], dark[i + 2]), BarArt::darkBarOutline);
            EXPECT_EQ(dark[i + 3], walk[i + 3]);
        }
        EXPECT_GT(changed, 20);
    }
}
