/*
 * Checks that DogSpriteCache turns each kind of source into Pictures for the seven poses and the
 * extra motions at a given pixel size, render style and outfit: the procedural dog profile, raw
 * custom frames, catalogue characters, photo sprites and a SpriteLook. The expected pictures are
 * built independently from DogRenderer::cgImage, Wardrobe::dress, RenderStyle and nearest
 * Picture::resampled, then compared for equality, for shared objects or pixel by pixel. Local
 * fakes stand in for the custom-character services and for a photo sprite, and they record their
 * calls so tests can count how often they are consulted and with what. The services fake is
 * installed only for the scope of a ServicesInstalled guard. The stored-outfit test points the
 * defaults store at a fresh, uniquely named store inside a temporary home.
 */
#include "KivoCore/DogExtras.h"
#include "KivoCore/DogPreset.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRenderer.h"
#include "KivoCore/FrameTiming.h"
#include "Models/AppDefaults.h"
#include "Sprite/CatCatalog.h"
#include "Sprite/DogSpriteCache.h"
#include "Sprite/RenderStyle.h"
#include "Sprite/SpriteLook.h"
#include "Sprite/Wardrobe.h"
#include "SpriteFakes.h"

#include <QPainter>

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::test;

namespace {

Outfit hat(const char* id)
{
    // Only the head slot is set; every other slot keeps its default.
    Outfit o;
    o.head = QString::fromLatin1(id);
    return o;
}

std::vector<int> repWidths(const Picture& p)
{
    // Lists the representations' widths in order, which shows at a glance which densities a
    // picture carries.
    std::vector<int> out;
    for (const QImage& r : p.representations())
        out.push_back(r.width());
    return out;
}

QImage art(const std::vector<uint8_t>& frame, int w = 34, int h = 20)
{
    // The last argument is false, unlike the smooth images elsewhere that are built with true.
    return DogRenderer::cgImage(frame, w, h, false);
}

// Same size and the same bytes in every pixel (a painter's target carries no colour space).
bool samePixels(const QImage& a, const QImage& b)
{
    // The size and format are checked first because the row comparison below reads width * 4
    // bytes, which holds only for a shared 32-bit format. Any padding past the row's pixels is not
    // compared.
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.width()) * 4) != 0)
            return false;
    return true;
}

// Nearest-neighbour enlargement of art by a whole factor.
QImage enlarged(const QImage& image, int factor)
{
    // Nearest sampling (false), so each art pixel becomes a solid factor x factor block.
    return Picture::resampled(image, image.size() * factor, false);
}

// Stands in for the custom characters' side: a known styled result and a
// marker halving, counting calls.
class FakeServices final : public CustomSpriteServices {
public:
    CustomCharacter styled(const CustomCharacter& character, RenderStyle style) const override
    {
        // The counters and the recorded style are mutable because the overrides are const.
        ++styledCalls;
        lastStyle = style;
        // With no result set, the character comes back unchanged.
        return result ? *result : character;
    }
    std::vector<uint8_t> halved(const std::vector<uint8_t>& frame) const override
    {
        // Ignores the frame it is given and always returns half, so the tests can recognise where
        // the halved frame ends up.
        ++halvedCalls;
        return half;
    }

    std::optional<CustomCharacter> result;
    std::vector<uint8_t> half = blockFrame(0, 33, 0, 19, 255, 0, 0);
    mutable int styledCalls = 0;
    mutable int halvedCalls = 0;
    mutable std::optional<RenderStyle> lastStyle;
};

class ServicesInstalled {
public:
    // Uninstalling in the destructor also runs when an ASSERT leaves the test early, so later
    // tests never see the fake.
    explicit ServicesInstalled(std::shared_ptr<const CustomSpriteServices> s) { CustomSpriteServices::install(s); }
    ~ServicesInstalled() { CustomSpriteServices::install(nullptr); }
};

// A photo sprite that hands out plain pictures and records what it was asked.
class FakeReal final : public RealSpriteBase, public RealSpriteImages {
public:
    // Identity: only this very object counts as the same sprite.
    bool sameSprite(const RealSpriteBase& other) const override { return &other == this; }
    std::vector<std::vector<Picture>> poseImages(double pixelSize, const std::vector<double>& scales) const override
    {
        // Every call is recorded as its pixel size and scale list.
        asked.emplace_back(pixelSize, scales);
        std::vector<std::vector<Picture>> out;
        // Seven poses, one picture each, with red 20 + i so that the poses can be told apart.
        for (int i = 0; i < 7; ++i)
            out.push_back({picture(pixelSize, uint8_t(20 + i))});
        return out;
    }
    std::vector<Picture> extraImages(ExtraMotion motion, double pixelSize,
                                     const std::vector<double>& scales) const override
    {
        // Only eat has frames, two of them. Every other motion is empty, which is why the cache
        // ends up with one extra.
        if (motion != ExtraMotion::eat)
            return {};
        return {picture(pixelSize, 99), picture(pixelSize, 98)};
    }
    static Picture picture(double pixelSize, uint8_t red)
    {
        // The body is drawn on a 68 x 40 grid, while the picture's size in points is the 34 x 20
        // art times the pixel size.
        const QImage body = art(blockFrame(8, 25, 3, 19, red, 160, 160, 68, 40), 68, 40);
        return Picture(QSizeF(34 * pixelSize, 20 * pixelSize), {body}, true);
    }
    mutable std::vector<std::pair<double, std::vector<double>>> asked;
};

} // namespace

TEST(DogSpriteCache, ProceduralDogAtEveryPixelSize)
{
    const DogProfile dog = DogProfile::defaultDog();
    const auto frames = DogRenderer::frames(dog);
    const auto extras = DogExtras::byMotion(dog);
    struct Case {
        double pixelSize;
        std::vector<int> widths;
    };
    // The widths are 34 * pixelSize times each scale. Sizes 1, 1.5 and 2 carry 1x, 2x and 3x;
    // sizes 2.5, 3 and 4 carry only 1x and 2x.
    const Case cases[] = {
        {1, {34, 68, 102}},  {2, {68, 136, 204}}, {2.5, {85, 170}},
        {3, {102, 204}},     {4, {136, 272}},     {1.5, {51, 102, 153}},
    };
    for (const Case& c : cases) {
        const DogSpriteCache cache(dog, std::nullopt, c.pixelSize, RenderStyle::auto_, std::nullopt);
        EXPECT_EQ(cache.imageSize(), QSizeF(34 * c.pixelSize, 20 * c.pixelSize));
        EXPECT_FALSE(cache.smooth());
        ASSERT_EQ(cache.framesByPose().size(), 7u);
        for (DogPose pose : DogPose::allCases()) {
            const auto& list = cache.frames(pose);
            ASSERT_EQ(list.size(), frames[pose.rawValue()].size());
            for (size_t i = 0; i < list.size(); ++i) {
                EXPECT_EQ(repWidths(list[i]), c.widths) << c.pixelSize;
                EXPECT_EQ(list[i].size(), cache.imageSize());
                EXPECT_FALSE(list[i].smooth());
                // Whole-number enlargements are exact blocks of the art.
                const QImage want = art(frames[pose.rawValue()][i]);
                for (const QImage& rep : list[i].representations())
                    if (rep.width() % 34 == 0) {
                        EXPECT_EQ(rep, enlarged(want, rep.width() / 34)) << c.pixelSize << " " << rep.width();
                    }
            }
        }
        // The procedural dog's two extras are hungry and eat.
        ASSERT_EQ(cache.extras().size(), 2u);
        EXPECT_EQ(cache.frames(DogPose::lying, ExtraMotion::hungry).size(), extras.at(ExtraMotion::hungry).size());
        // The eat extra's first picture is nearest-resampled to the rounded size, for example 85 x
        // 50 at pixel size 2.5.
        EXPECT_EQ(cache.frames(DogPose::lying, ExtraMotion::eat)[0].representations()[0],
                  Picture::resampled(art(extras.at(ExtraMotion::eat)[0]),
                                     QSize(int(std::round(34 * c.pixelSize)), int(std::round(20 * c.pixelSize))),
                                     false));
        // The procedural dog has no alternative takes, no lines and no own frame seconds.
        EXPECT_TRUE(cache.takes().empty());
        EXPECT_TRUE(cache.takeLines().empty());
        EXPECT_TRUE(cache.seconds().empty());
        EXPECT_EQ(cache.takeCount(ExtraMotion::hungry), 1);
        EXPECT_EQ(cache.takeCount(ExtraMotion::special), 0);
        EXPECT_FALSE(cache.framesForExtra(ExtraMotion::special));
        // No special frames: the pose's frames, still the special timing.
        EXPECT_EQ(cache.frames(DogPose::run, ExtraMotion::special).size(), frames[DogPose::run].size());
        // Special uses 0.12 s and hungry 0.38 s at this load, while the pose alone follows
        // FrameTiming.
        EXPECT_DOUBLE_EQ(cache.frameDuration(DogPose::run, 0.5, ExtraMotion::special), 0.12);
        EXPECT_DOUBLE_EQ(cache.frameDuration(DogPose::run, 0.5), FrameTiming::pose(DogPose::run, 0.5));
        EXPECT_DOUBLE_EQ(cache.frameDuration(DogPose::run, 0.5, ExtraMotion::hungry), 0.38);
    }
}

TEST(DogSpriteCache, IllustrationDogIsDrawnFromDoubledArt)
{
    const DogProfile dog = DogProfile::defaultDog();
    const auto frame = DogRenderer::frames(dog)[DogPose::walk][0];
    // Three EPX doublings take 34 x 20 to 272 x 160.
    const RenderStyle::Rgba big = RenderStyle::doubled(frame, 34, 20);
    ASSERT_EQ(big.width, 272);

    const DogSpriteCache one(dog, std::nullopt, 1, RenderStyle::illustration, std::nullopt);
    EXPECT_TRUE(one.smooth());
    const Picture& p = one.frames(DogPose::walk)[0];
    EXPECT_TRUE(p.smooth());
    // At pixel size 1 the illustration keeps 34 and 68, and the doubled 272-wide art takes the
    // place of a 102-wide (3x) representation.
    EXPECT_EQ(repWidths(p), (std::vector<int>{34, 68, 272}));
    EXPECT_EQ(p.representations()[2], DogRenderer::cgImage(big.bytes, 272, 160, true));
    EXPECT_EQ(one.extras().size(), 2u);

    const DogSpriteCache two(dog, std::nullopt, 2, RenderStyle::illustration, std::nullopt);
    const Picture& q = two.frames(DogPose::walk)[0];
    EXPECT_EQ(q.size(), QSizeF(68, 40));
    EXPECT_TRUE(q.isDrawn());
    // Asked for 272 x 160, which is 4 pixels per point at size 68 x 40, the picture gives exactly
    // the doubled art.
    const QImage shown = q.bitmap(QSize(272, 160), Appearance::light);
    EXPECT_EQ(shown, DogRenderer::cgImage(big.bytes, 272, 160, true));

    // The pixel style draws the dog as pixel art, as auto does.
    const DogSpriteCache pixel(dog, std::nullopt, 2, RenderStyle::pixel, std::nullopt);
    EXPECT_FALSE(pixel.smooth());
    // At pixel size 2 the second representation is 136 wide, a 4x block enlargement of the raw 34
    // x 20 frame.
    EXPECT_EQ(pixel.frames(DogPose::walk)[0].representations()[1], enlarged(art(frame), 4));
}

TEST(DogSpriteCache, DogWearsItsOutfitInEveryPoseAndExtra)
{
    const DogProfile dog = DogProfile::presets()[2].profile;
    Outfit outfit = hat("crown");
    outfit.shirt = QStringLiteral("#3EC48F");
    // Pixel size 2, so the first representation of each frame is a 2x enlargement of the dressed
    // art.
    const DogSpriteCache dressed(dog, std::nullopt, 2, RenderStyle::auto_, outfit);
    const auto want = Wardrobe::dress(DogRenderer::frames(dog), outfit);
    for (DogPose pose : DogPose::allCases())
        for (size_t i = 0; i < want[pose.rawValue()].size(); ++i)
            EXPECT_EQ(dressed.frames(pose)[i].representations()[0], enlarged(art(want[pose.rawValue()][i]), 2));
    // The eat extra is dressed as a one-list set, and its only list is taken.
    const auto eat = Wardrobe::dress({DogExtras::byMotion(dog).at(ExtraMotion::eat)}, outfit)[0];
    EXPECT_EQ(dressed.frames(DogPose::walk, ExtraMotion::eat)[1].representations()[0], enlarged(art(eat[1]), 2));

    // Nudges alone leave the dog undressed.
    Outfit nudges;
    nudges.nudges = std::map<QString, OutfitNudge>{{QStringLiteral("head"), OutfitNudge{3, 3}}};
    // This outfit carries nudges only and no items.
    const DogSpriteCache plain(dog, std::nullopt, 1, RenderStyle::auto_, nudges);
    const auto raw = DogRenderer::frames(dog);
    // At pixel size 1 the first representation is the raw art itself.
    EXPECT_EQ(plain.frames(DogPose::sprint)[0].representations()[0], art(raw[DogPose::sprint][0]));
}

TEST(DogSpriteCache, CustomFramesUseTheHalvedFrameForGridSize)
{
    const auto services = std::make_shared<FakeServices>();
    const ServicesInstalled installed(services);
    // The custom frames are drawn on the double 68 x 40 grid.
    const auto big = blockFrame(10, 50, 4, 36, 30, 200, 90, 68, 40);
    const DogSpriteCache::PoseFrames custom{{big}, {big, big}, {big, big, big}};

    const DogSpriteCache cache(DogProfile::defaultDog(), custom, 1, RenderStyle::auto_, std::nullopt);
    // Every reader may index the seven poses: the missing ones show the walk.
    ASSERT_EQ(cache.framesByPose().size(), 7u);
    EXPECT_EQ(cache.frames(DogPose::slowWalk).size(), 2u);
    for (DogPose pose : {DogPose::fastWalk, DogPose::run, DogPose::sprint, DogPose::exhausted})
        EXPECT_EQ(cache.frames(pose).size(), 3u);
    EXPECT_TRUE(cache.extras().empty());
    EXPECT_EQ(cache.takeCount(ExtraMotion::hungry), 0);

    const Picture& p = cache.frames(DogPose::lying)[0];
    // At pixel size 1 the first width comes from the halved frame, the second is the frame as
    // given, and the third is its 1.5x nearest resample to 102 x 60.
    EXPECT_EQ(repWidths(p), (std::vector<int>{34, 68, 102}));
    EXPECT_EQ(p.representations()[0], art(services->half));
    EXPECT_EQ(p.representations()[1], art(big, 68, 40));
    EXPECT_EQ(p.representations()[2], Picture::resampled(art(big, 68, 40), QSize(102, 60), false));
    // 1 + 2 + 3 = 6 frames were given, and halved ran once for each of them, not once more for the
    // poses that borrow a list.
    EXPECT_EQ(services->halvedCalls, 6);

    // Without the custom side installed, the grid size is reduced from the full frame.
    CustomSpriteServices::install(nullptr);
    const DogSpriteCache alone(DogProfile::defaultDog(), custom, 1, RenderStyle::auto_, std::nullopt);
    EXPECT_EQ(alone.frames(DogPose::lying)[0].representations()[0],
              Picture::resampled(art(big, 68, 40), QSize(34, 20), true));

    // Two lists only: nothing to borrow from, the other poses are empty; a
    // damaged frame gives a picture without bitmaps rather than a crash.
    const DogSpriteCache shortList(DogProfile::defaultDog(), DogSpriteCache::PoseFrames{{big}, {std::vector<uint8_t>(7, 1)}},
                                   2, RenderStyle::auto_, hat("crown"));
    ASSERT_EQ(shortList.framesByPose().size(), 7u);
    EXPECT_TRUE(shortList.frames(DogPose::walk).empty());
    EXPECT_TRUE(shortList.frames(DogPose::slowWalk)[0].representations().empty());
}

TEST(DogSpriteCache, CatalogueCharacterPosesTakesAndLines)
{
    auto c = std::make_shared<FakeCharacter>(QStringLiteral("fake"));
    const auto walk1 = blockFrame(5, 20, 3, 18, 200);
    const auto walk2 = blockFrame(6, 21, 3, 18, 190);
    // Only walk has frames, two pictures at the plain 34 x 20 grid.
    c->poses[DogPose::walk] = {pixelPicture(walk1), pixelPicture(walk2)};
    c->extras[ExtraMotion::eat] = {pixelPicture(blockFrame(1, 9, 9, 18, 100))};
    c->extras[ExtraMotion::hungry] = {};
    const Picture takeA = pixelPicture(blockFrame(2, 9, 9, 18, 110));
    const Picture takeB = pixelPicture(blockFrame(3, 9, 9, 18, 120));
    // The eat variants are four takes: the main frames, then takeA, then an empty one, then takeB.
    // Hungry has variants but no frames of its own.
    c->variants = std::map<ExtraMotion::Value, std::vector<std::vector<Picture>>>{
        {ExtraMotion::eat, {c->extras[ExtraMotion::eat], {takeA}, {}, {takeB}}},
        {ExtraMotion::hungry, {{}, {takeA}}},
    };
    // Lines are keyed by motion and take index.
    c->lineTable[{int(ExtraMotion::eat), 0}] = {QStringLiteral("냠")};
    c->lineTable[{int(ExtraMotion::eat), 2}] = {QStringLiteral("또"), QStringLiteral("냠냠")};
    // Own frame seconds are keyed by pose or motion name.
    c->seconds[QStringLiteral("walk")] = 0.2;
    c->seconds[QStringLiteral("eat")] = 0.5;

    const DogSpriteCache cache(c, 1, RenderStyle::auto_, std::nullopt);
    EXPECT_EQ(cache.imageSize(), QSizeF(34, 20));
    EXPECT_FALSE(cache.smooth());
    // Every pose without frames shows the walk; at pixel size 1 the very pictures.
    for (DogPose pose : DogPose::allCases()) {
        ASSERT_EQ(cache.frames(pose).size(), 2u);
        // The cache shares the character's own picture objects instead of rebuilding them.
        EXPECT_TRUE(cache.frames(pose)[1].isSameObject(c->poses[DogPose::walk][1]));
    }
    // Empty hungry frames: no entry, whatever the variants say.
    EXPECT_FALSE(cache.framesForExtra(ExtraMotion::hungry));
    EXPECT_EQ(cache.takeCount(ExtraMotion::hungry), 0);
    EXPECT_TRUE(cache.lines(ExtraMotion::hungry, 0).isEmpty());
    EXPECT_FALSE(cache.takes().count(ExtraMotion::hungry));

    // Eat: the main take and two further ones (the empty variant dropped).
    EXPECT_EQ(cache.takeCount(ExtraMotion::eat), 3);
    EXPECT_TRUE(cache.frames(DogPose::walk, ExtraMotion::eat, 1)[0].isSameObject(takeA));
    EXPECT_TRUE(cache.frames(DogPose::walk, ExtraMotion::eat, 2)[0].isSameObject(takeB));
    // Take 0, an out-of-range take 3 and a negative take all fall back to the main eat frames.
    for (int v : {0, 3, -1})
        EXPECT_TRUE(cache.frames(DogPose::walk, ExtraMotion::eat, v)[0].isSameObject(c->extras[ExtraMotion::eat][0]))
            << v;
    ASSERT_EQ(cache.takeLines().at(ExtraMotion::eat).size(), 3u);
    EXPECT_EQ(cache.lines(ExtraMotion::eat, 0), QStringList{QStringLiteral("냠")});
    EXPECT_TRUE(cache.lines(ExtraMotion::eat, 1).isEmpty());
    EXPECT_EQ(cache.lines(ExtraMotion::eat, 2).size(), 2);
    EXPECT_TRUE(cache.lines(ExtraMotion::eat, 3).isEmpty());
    EXPECT_TRUE(cache.lines(ExtraMotion::eat, -1).isEmpty());

    // Own seconds at every load; the rest by the standard timing.
    for (double load : {0.0, 0.4, 1.0})
        EXPECT_DOUBLE_EQ(cache.frameDuration(DogPose::walk, load), 0.2);
    EXPECT_DOUBLE_EQ(cache.frameDuration(DogPose::run, 0.9), FrameTiming::pose(DogPose::run, 0.9));
    // Eat uses the character's 0.5 s; hungry has no entry and keeps the standard 0.38 s.
    EXPECT_DOUBLE_EQ(cache.frameDuration(DogPose::run, 0.9, ExtraMotion::eat), 0.5);
    EXPECT_DOUBLE_EQ(cache.frameDuration(DogPose::run, 0.9, ExtraMotion::hungry), 0.38);
    EXPECT_EQ(cache.seconds(), c->seconds);
}

TEST(DogSpriteCache, CharacterWithOneTakePerExtra)
{
    const AnimatedCharacterPtr cat = CatCatalog::all().front();
    // Pixel size 3 gives a 102 x 60 image.
    const DogSpriteCache cache(cat, 3, RenderStyle::auto_, std::nullopt);
    EXPECT_EQ(cache.imageSize(), QSizeF(102, 60));
    for (ExtraMotion m : {ExtraMotion::hungry, ExtraMotion::eat}) {
        EXPECT_EQ(cache.takeCount(m), 1);
        EXPECT_EQ(cache.takeLines().at(m).size(), 1u);
    }
    EXPECT_EQ(cache.takeCount(ExtraMotion::special), 0);
    EXPECT_TRUE(cache.takes().empty());
    // Enlarged as pixel art: every 3 x 3 block of a 1x-scale bitmap is one art pixel.
    const QImage shown = cache.frames(DogPose::walk)[0].bitmap(QSize(102, 60), Appearance::light);
    const QImage own = cat->frames(DogPose::walk)[0].bitmap(QSize(34, 20), Appearance::light);
    // At 3 pixels per point the bitmap is a 3x block enlargement of the cat's own 1x bitmap.
    EXPECT_EQ(shown, enlarged(own, 3));
}

TEST(DogSpriteCache, CatalogueStylesAndGrids)
{
    // Smooth art at double density.
    auto smooth = std::make_shared<FakeCharacter>(QStringLiteral("smooth"));
    smooth->smooth_ = true;
    // Density 2 means the art is drawn on a 68 x 40 grid for the 34 x 20 size.
    smooth->density = 2;
    const auto body = blockFrame(10, 50, 6, 38, 180, 120, 90, 68, 40);
    // Smoothing the 68-wide art gives a 34-wide reduction followed by the art itself.
    smooth->poses[DogPose::walk] = {BarArt::smooth(art(body, 68, 40))};

    // The same character is smooth under auto and pixel-art under the pixel style.
    const DogSpriteCache asDrawn(smooth, 2, RenderStyle::auto_, std::nullopt);
    EXPECT_TRUE(asDrawn.smooth());
    const DogSpriteCache asPixels(smooth, 2, RenderStyle::pixel, std::nullopt);
    EXPECT_FALSE(asPixels.smooth());
    // Pixelated at 68 x 40, shown at 2 points per art pixel: blocks of 2 at 2x.
    const QImage px = asPixels.frames(DogPose::run)[0].bitmap(QSize(136, 80), Appearance::light);
    // The smooth picture is rastered at 68 x 40, pixelated, then enlarged by 2 in blocks.
    EXPECT_EQ(px, enlarged(art(RenderStyle::pixelate(RenderStyle::raster(smooth->poses[DogPose::walk][0], 68, 40, true,
                                                                           false)),
                               68, 40),
                           2));

    // Pixel art in the illustration style is smooth and dressed on a double grid.
    auto pixel = std::make_shared<FakeCharacter>(QStringLiteral("pixel"));
    pixel->poses[DogPose::walk] = {pixelPicture(blockFrame(4, 25, 4, 18, 200))};
    // At pixel size 1, 272 wide means 4 image pixels per cell of the 68 x 40 grid.
    const DogSpriteCache illustrated(pixel, 1, RenderStyle::illustration, hat("beret"));
    EXPECT_TRUE(illustrated.smooth());
    const QImage big = illustrated.frames(DogPose::walk)[0].bitmap(QSize(272, 160), Appearance::light);
    // On the 68 x 40 grid the head spans columns 8..51 from row 8: anchor x 30,
    // the beret 2 pixels a dot from column 23, its stalk at 29..30, rows 4..5.
    const PixelColor stalk = Wardrobe::ink().at(QChar('r'));
    // Adding 2 samples the middle of grid cell (30, 4), inside the stalk.
    EXPECT_EQ(big.pixelColor(30 * 4 + 2, 4 * 4 + 2), QColor(stalk.r, stalk.g, stalk.b));
    // Cell 34 on the same row lies beyond the beret and stays clear.
    EXPECT_EQ(big.pixelColor(34 * 4 + 2, 4 * 4 + 2).alpha(), 0);

    // Pixel art of density 4 keeps its own grid: one art pixel of the item is
    // a block of up to 4 image pixels.
    auto dense = std::make_shared<FakeCharacter>(QStringLiteral("dense"));
    dense->density = 4;
    // 136 x 80 art shown at a 34 x 20 point size.
    dense->size = QSizeF(34, 20);
    const auto denseBody = blockFrame(20, 107, 16, 75, 200, 90, 60, 136, 80);
    dense->poses[DogPose::walk] = {pixelPicture(denseBody, 136, 80)};
    const DogSpriteCache dressed(dense, 1, RenderStyle::auto_, hat("beret"));
    const QImage sharp = dressed.frames(DogPose::walk)[0].bitmap(QSize(136, 80), Appearance::light);
    // Head 20..107 (88 wide) / 7 rounds to 13, capped at the unit 4; centre 64,
    // top 16: the stalk is the block x 64 - 14 + 12 = 62 .. 65, rows 8 .. 11.
    EXPECT_EQ(sharp.pixelColor(62, 8), QColor(stalk.r, stalk.g, stalk.b));
    EXPECT_EQ(sharp.pixelColor(65, 11), QColor(stalk.r, stalk.g, stalk.b));
    // 61 and 66 lie just outside the block on either side.
    EXPECT_EQ(sharp.pixelColor(61, 8).alpha(), 0);
    EXPECT_EQ(sharp.pixelColor(66, 8).alpha(), 0);
    const PixelColor felt = Wardrobe::ink().at(QChar('R'));
    // Row 12, just below the stalk, is the felt colour.
    EXPECT_EQ(sharp.pixelColor(62, 12), QColor(felt.r, felt.g, felt.b));
}

TEST(DogSpriteCache, CatalogueWearsTheStoredOutfitUnlessGivenOne)
{
    TempHome home;
    // Settings and defaults are written under the temporary home, and the uniquely named store
    // keeps other runs' outfits out.
    home.applyToThisProcess();
    AppDefaults::setStore(DefaultsStore::open(QStringLiteral("test.cache.") +
                                              QUuid::createUuid().toString(QUuid::WithoutBraces)));
    // The outfit is stored under "pal", yet the assertions below show the character "pal-hd"
    // wearing it.
    AppSettings::shared().setOutfits({{QStringLiteral("pal"), hat("crown")}});

    auto c = std::make_shared<FakeCharacter>(QStringLiteral("pal-hd"));
    const auto frame = blockFrame(6, 24, 6, 18, 200);
    c->poses[DogPose::walk] = {pixelPicture(frame)};
    const QImage bare = art(frame);

    // With no outfit argument, the stored outfit is looked up.
    const DogSpriteCache stored(c, 1, RenderStyle::auto_);
    const QImage worn = stored.frames(DogPose::walk)[0].bitmap(QSize(34, 20), Appearance::light);
    EXPECT_EQ(worn, art(Wardrobe::dress({{frame}}, hat("crown"))[0][0]));
    EXPECT_NE(worn, bare);

    // An explicit nullopt wears nothing and shares the character's own picture.
    const DogSpriteCache none(c, 1, RenderStyle::auto_, std::nullopt);
    EXPECT_TRUE(none.frames(DogPose::walk)[0].isSameObject(c->poses[DogPose::walk][0]));
    // A given outfit replaces the stored one.
    const DogSpriteCache other(c, 1, RenderStyle::auto_, hat("cap"));
    EXPECT_EQ(other.frames(DogPose::walk)[0].bitmap(QSize(34, 20), Appearance::light),
              art(Wardrobe::dress({{frame}}, hat("cap"))[0][0]));
}

TEST(DogSpriteCache, OutlineFollowsTheDarkBarWithoutARebuild)
{
    const AnimatedCharacterPtr tan = OriginalCatalog::character(QStringLiteral("original-tan-cat"));
    // ASSERT stops the test if the catalogue does not have this character.
    ASSERT_TRUE(tan);
    const DogSpriteCache cache(tan, 2, RenderStyle::auto_, hat("beret"));
    const Picture& p = cache.frames(DogPose::walk)[0];
    const QImage light = p.bitmap(QSize(136, 80), Appearance::light);
    const QImage dark = p.bitmap(QSize(136, 80), Appearance::dark);
    // One picture gives different light and dark bitmaps, so the appearance is chosen when
    // drawing.
    EXPECT_NE(light, dark);
    const QImage ownDark = tan->frames(DogPose::walk)[0].bitmap(QSize(34, 20), Appearance::dark);
    // Wherever the beret is not, the dark picture is the character's dark art, 4x.
    const QImage bigDark = enlarged(ownDark, 4);
    int same = 0, differ = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 136; ++x)
            (dark.pixel(x, y) == bigDark.pixel(x, y) ? same : differ)++;
    EXPECT_GT(differ, 0);
    // More than 90% of the 10880 pixels, that is over 9792, must match, and the beret accounts for
    // the rest.
    EXPECT_GT(same, 136 * 80 * 9 / 10);
}

TEST(DogSpriteCache, PhotoSpriteIsDressedSmoothly)
{
    const FakeReal real;
    const DogSpriteCache cache(real, 2, hat("crown"));
    EXPECT_FALSE(cache.smooth());
    EXPECT_EQ(cache.imageSize(), QSizeF(68, 40));
    ASSERT_EQ(real.asked.size(), 1u);
    // The photo sprite is asked once, with pixel size 2 and scales 1, 2 and 3.
    EXPECT_EQ(real.asked[0].first, 2.0);
    EXPECT_EQ(real.asked[0].second, (std::vector<double>{1, 2, 3}));
    ASSERT_EQ(cache.framesByPose().size(), 7u);
    EXPECT_EQ(cache.extras().size(), 1u);
    EXPECT_EQ(cache.frames(DogPose::walk, ExtraMotion::eat).size(), 2u);
    EXPECT_EQ(cache.takeCount(ExtraMotion::hungry), 0);
    // Dressed with the crown, the walk picture is drawn.
    EXPECT_TRUE(cache.frames(DogPose::walk)[0].isDrawn());

    const FakeReal bigger;
    const DogSpriteCache three(bigger, 3, std::nullopt);
    // At pixel size 3 only scales 1 and 2 are asked for.
    EXPECT_EQ(bigger.asked[0].second, (std::vector<double>{1, 2}));
    // With no outfit at pixel size 3, the walk picture is not drawn.
    EXPECT_FALSE(three.frames(DogPose::walk)[0].isDrawn());
}

TEST(DogSpriteCache, LookChoosesTheSource)
{
    SettingsFixture fixture;
    const auto services = std::make_shared<FakeServices>();
    const ServicesInstalled installed(services);

    // A dressed pixel custom character: its own frames, no extras.
    CustomCharacter custom;
    custom.id = QUuid::createUuid();
    custom.frames = {{blockFrame(10, 50, 4, 36, 30, 200, 90, 68, 40)}};
    SpriteLook look;
    look.character = SpriteCharacter::custom;
    look.custom = custom;
    look.style = RenderStyle::pixel;
    const DogSpriteCache pixel(look, 1);
    // Building from the look asks the services to style the custom character exactly once, with
    // the look's style.
    EXPECT_EQ(services->styledCalls, 1);
    EXPECT_EQ(services->lastStyle, RenderStyle::pixel);
    // The second representation at pixel size 1 is the 68 x 40 frame as given.
    EXPECT_EQ(pixel.frames(DogPose::lying)[0].representations()[1], art(custom.frames[0][0], 68, 40));
    EXPECT_TRUE(pixel.extras().empty());

    // Styled into a photo sprite: the photo's pictures.
    auto real = std::make_shared<FakeReal>();
    CustomCharacter photo = custom;
    photo.real = real;
    // From here the styled call returns a character carrying the photo sprite.
    services->result = photo;
    const DogSpriteCache fromPhoto(look, 2);
    // The photo sprite was asked once, and its single eat extra comes through.
    EXPECT_EQ(real->asked.size(), 1u);
    EXPECT_EQ(fromPhoto.extras().size(), 1u);

    // A catalogue character wears exactly the look's outfit, never a stored one.
    fixture.settings->setOutfits({{QStringLiteral("cat-persian"), hat("crown")}});
    SpriteLook cat;
    cat.character = SpriteCharacter::cat;
    cat.readyID = QStringLiteral("cat-persian");
    const DogSpriteCache bare(cat, 1);
    // The crown stored for cat-persian is not worn; the cache shares the catalogue's own picture.
    EXPECT_TRUE(bare.frames(DogPose::walk)[0].isSameObject(cat.ready()->frames(DogPose::walk)[0]));
    EXPECT_EQ(bare.takeCount(ExtraMotion::eat), 1);

    // A catalogue entry that is missing: the procedural dog of the profile.
    cat.readyID = QStringLiteral("cat-nowhere");
    cat.profile = DogProfile::presets()[4].profile;
    // The unknown id falls back to DogRenderer frames of the look's profile, with both procedural
    // extras.
    const DogSpriteCache dog(cat, 1);
    EXPECT_EQ(dog.frames(DogPose::walk)[0].representations()[0],
              art(DogRenderer::frames(cat.profile)[DogPose::walk][0]));
    EXPECT_EQ(dog.extras().size(), 2u);
}

TEST(DogSpriteCache, ScaledPictures)
{
    const auto frame = blockFrame(3, 9, 2, 17, 200);
    const Picture p = pixelPicture(frame);
    // At factor 1 the very same picture comes back, whether smooth or not.
    EXPECT_TRUE(DogSpriteCache::scaled(p, 1, false).isSameObject(p));
    EXPECT_TRUE(DogSpriteCache::scaled(p, 1, true).isSameObject(p));

    const Picture two = DogSpriteCache::scaled(p, 2, false);
    EXPECT_EQ(two.size(), QSizeF(68, 40));
    for (int s : {1, 2, 3})
        EXPECT_EQ(two.bitmap(QSize(68 * s, 40 * s), Appearance::light), enlarged(art(frame), 2 * s)) << s;

    // Drawn on a painter at 2 device pixels per point: still exact blocks.
    QImage device(136, 80, QImage::Format_RGBA8888_Premultiplied);
    // A clear 136 x 80 target, drawn at painter scale 2, so 4 device pixels cover each art pixel.
    device.fill(Qt::transparent);
    {
        QPainter painter(&device);
        painter.scale(2, 2);
        two.draw(painter, QRectF(0, 0, 68, 40), Appearance::light);
    }
    // samePixels is used because the painter's target carries no colour space.
    EXPECT_TRUE(samePixels(device, enlarged(art(frame), 4)));

    // Smooth scaling softens the block's edge.
    const QImage soft = DogSpriteCache::scaled(p, 4, true).bitmap(QSize(136, 80), Appearance::light);
    // The block starts at art column 3, which is device column 12 at 4x. Column 11, just outside
    // it, gets partial alpha, strictly between clear and opaque.
    EXPECT_GT(soft.pixelColor(3 * 4 - 1, 40).alpha(), 0);
    EXPECT_LT(soft.pixelColor(3 * 4 - 1, 40).alpha(), 255);
}

TEST(DogSpriteCache, PixelSizeThatIsNotAPositiveNumberActsAsOne)
{
    // Zero, a negative size and NaN all give the 34 x 20 image and the widths of pixel size 1.
    for (double bad : {0.0, -2.0, std::nan("")}) {
        const DogSpriteCache cache(DogProfile::defaultDog(), std::nullopt, bad, RenderStyle::auto_, std::nullopt);
        EXPECT_EQ(cache.imageSize(), QSizeF(34, 20)) << bad;
        EXPECT_EQ(repWidths(cache.frames(DogPose::walk)[0]), (std::vector<int>{34, 68, 102}));
    }
}
