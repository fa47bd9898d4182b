/*
 * Checks how BarArt turns raw RGBA frames and QImages into Pictures with several bitmaps, and what
 * AnimatedCharacter answers for a character that overrides only the required queries. Pixel art is
 * enlarged nearest-neighbour to fixed multiples of the 34 x 20 bar size. Smooth art gets its
 * reductions plus itself. Adaptive pictures switch to a dark outline variant when drawn for the
 * dark appearance. The helpers read bitmap sizes, make transparent frames and make transparent
 * HiDPI canvases.
 */
#include "KivoCore/DogPose.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRenderer.h"
#include "Sprite/AnimatedCharacter.h"
#include "Sprite/BarArtImages.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

using Bytes = std::vector<uint8_t>;

// Keeps representation order, so comparisons also check that bitmaps come smallest first.
std::vector<QSize> sizes(const Picture& p)
{
    std::vector<QSize> out;
    for (const QImage& r : p.representations())
        out.push_back(r.size());
    return out;
}

Bytes clear(int w, int h)
{
    // Exactly w * h * 4 zero bytes: a fully transparent frame of the right length.
    return Bytes(size_t(w) * size_t(h) * 4, 0);
}

QImage canvas(int w, int h, double scale)
{
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    // The device pixel ratio lets a 34 x 20 point rectangle cover scale times as many pixels, for
    // example 68 x 40 at scale 2.
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace

TEST(BarArtImages, PixelArtGetsCrispBitmapsUpTo8x)
{
    const Bytes frame = DogRenderer::frames(DogProfile::defaultDog())[DogPose::run][1];
    const Picture p = BarArt::image(frame, 34, 20);
    EXPECT_EQ(p.size(), QSizeF(34, 20));
    EXPECT_FALSE(p.smooth());
    // 34 x 20 art gives the 1x, 2x and 8x bitmaps.
    ASSERT_EQ(sizes(p), (std::vector<QSize>{{34, 20}, {68, 40}, {272, 160}}));
    // Each bitmap is the art enlarged nearest-neighbour: every art pixel a solid block.
    const QImage art = DogRenderer::cgImage(frame, 34, 20, false);
    for (const QImage& rep : p.representations()) {
        // s is 1, 2 or 8, and output pixel (x, y) must equal art pixel (x / s, y / s); at 8x,
        // pixel (17, 9) reads art (2, 1).
        const int s = rep.width() / 34;
        for (int y = 0; y < rep.height(); ++y)
            for (int x = 0; x < rep.width(); ++x)
                ASSERT_EQ(rep.pixel(x, y), art.pixel(x / s, y / s)) << s << ": " << x << "," << y;
    }

    struct Case {
        int w, h;
        std::vector<QSize> reps;
    };
    // The bitmaps are whichever of 34 x 20, 68 x 40 and 272 x 160 are no smaller than the art: 68
    // x 40 keeps 2x and 8x, 136 x 80 gets only 8x, and 300 x 160 gets none.
    for (const Case& c : {Case{68, 40, {{68, 40}, {272, 160}}}, Case{272, 160, {{272, 160}}}, Case{136, 80, {{272, 160}}},
                          Case{300, 160, {}}}) {
        EXPECT_EQ(sizes(BarArt::image(clear(c.w, c.h), c.w, c.h)), c.reps) << c.w;
    }
    // Too few bytes for the size: a picture without bitmaps, nothing read.
    EXPECT_TRUE(BarArt::image(clear(34, 19), 34, 20).representations().empty());
}

TEST(BarArtImages, SmoothArtGetsItsReductionsThenItself)
{
    struct Case {
        int w, h;
        std::vector<QSize> reps;
    };
    // Reductions keep the aspect ratio at widths 34 and 68: 136 x 100 gives 34 x 25 (100 * 34 /
    // 136) and 68 x 50, then itself, and 34 x 20 art gets no reduction.
    for (const Case& c : {Case{272, 160, {{34, 20}, {68, 40}, {272, 160}}}, Case{50, 30, {{34, 20}, {50, 30}}},
                          Case{34, 20, {{34, 20}}}, Case{136, 100, {{34, 25}, {68, 50}, {136, 100}}}}) {
        QImage art(c.w, c.h, QImage::Format_RGBA8888_Premultiplied);
        // A plain fill, since only the bitmap sizes are checked here.
        art.fill(QColor(10, 200, 30));
        const Picture p = BarArt::smooth(art);
        EXPECT_TRUE(p.smooth());
        // The point size stays 34 x 20 whatever the art's pixel size.
        EXPECT_EQ(p.size(), QSizeF(34, 20));
        EXPECT_EQ(sizes(p), c.reps) << c.w;
    }
}

TEST(BarArtImages, AdaptiveSwitchesOutlineWithTheAppearance)
{
    const Bytes frame = DogRenderer::frames(DogProfile::defaultDog())[DogPose::walk][0];
    // The outline colour is read from the frame itself and then passed to both adaptive and
    // darkBarVariant.
    const PixelColor outline = BarArt::outlineColor(frame, 34, 20);
    const Picture p = BarArt::adaptive(frame, outline, 34, 20);
    ASSERT_TRUE(p.hasDarkVariant());
    const QImage lightArt = DogRenderer::cgImage(frame, 34, 20, false);
    const QImage darkArt = DogRenderer::cgImage(BarArt::darkBarVariant(frame, outline, 34, 20), 34, 20, false);
    // The two variants must differ, or the loop could not tell which one was drawn.
    ASSERT_NE(lightArt, darkArt);
    for (double scale : {1.0, 2.0}) {
        for (Appearance a : {Appearance::light, Appearance::dark}) {
            // The same 34 x 20 point rectangle is drawn on a 1x and a 2x canvas, and each output
            // pixel maps back to art pixel (x / scale, y / scale).
            QImage out = canvas(int(34 * scale), int(20 * scale), scale);
            QPainter painter(&out);
            p.draw(painter, QRectF(0, 0, 34, 20), a);
            painter.end();
            const QImage& want = a == Appearance::dark ? darkArt : lightArt;
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x)
                    ASSERT_EQ(out.pixel(x, y), want.pixel(int(x / scale), int(y / scale))) << scale << ": " << x << "," << y;
        }
    }
}

namespace {

// A character with nothing but the required answers.
class Plain : public AnimatedCharacter {
public:
    // Set by the test; every other extra motion answers nullopt.
    std::optional<std::vector<Picture>> hungry;
    QString id() const override { return QStringLiteral("plain"); }
    QString displayName() const override { return QStringLiteral("Plain"); }
    std::vector<Picture> frames(DogPose) const override { return {}; }
    std::optional<std::vector<Picture>> framesForExtra(ExtraMotion motion) const override
    {
        return motion == ExtraMotion::hungry ? hungry : std::nullopt;
    }
    QSizeF imageSize() const override { return {34, 20}; }
};

} // namespace

TEST(AnimatedCharacter, DefaultsOfACharacterWithoutExtraData)
{
    Plain c;
    EXPECT_FALSE(c.specialTitle());
    EXPECT_FALSE(c.previewBlurb());
    EXPECT_TRUE(c.frameSeconds().empty());
    EXPECT_FALSE(c.smooth());
    EXPECT_EQ(c.artDensity(), 1);
    EXPECT_FALSE(c.voice());
    EXPECT_TRUE(c.cries().isEmpty());
    EXPECT_TRUE(c.lines(ExtraMotion::hungry, 0).isEmpty());

    // One take, the motion's own frames, only when it has frames.
    EXPECT_TRUE(c.extraVariants(ExtraMotion::hungry).empty());
    // A motion that has an empty frame list still yields no takes.
    c.hungry = std::vector<Picture>{};
    EXPECT_TRUE(c.extraVariants(ExtraMotion::hungry).empty());
    const Picture frame = BarArt::image(clear(34, 20), 34, 20);
    c.hungry = std::vector<Picture>{frame, frame};
    const auto takes = c.extraVariants(ExtraMotion::hungry);
    ASSERT_EQ(takes.size(), 1u);
    ASSERT_EQ(takes[0].size(), 2u);
    // The take holds the very picture framesForExtra returned, not a redrawn one.
    EXPECT_TRUE(takes[0][1].isSameObject(frame));
    EXPECT_TRUE(c.extraVariants(ExtraMotion::eat).empty());
}
