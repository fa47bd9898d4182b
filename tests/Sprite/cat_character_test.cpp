/*
 * Checks CatCharacter, the AnimatedCharacter drawn from a CatProfile. Its twelve presets follow
 * CatProfile::presets in order under "cat-" ids. It stays unrendered until the first frame request
 * and then hands back the same Picture objects for every pose and extra. Its extras and timing
 * follow the renderer's output. Its frames enlarge as hard-edged pixel blocks at any scale.
 */
#include "KivoCore/CatProfile.h"
#include "KivoCore/CatRenderer.h"
#include "KivoCore/DogRenderer.h"
#include "Sprite/CatCharacter.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

QImage canvas(int w, int h, double scale = 1)
{
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    return image;
}

// Reference image of a renderer frame at the 34 x 20 art size.
QImage art(const CatRenderer::Frame& frame)
{
    return DogRenderer::cgImage(frame, 34, 20, false);
}

} // namespace

TEST(CatCharacter, PresetsAreTheTwelveBreedsUnderCatIds)
{
    const auto& presets = CatCharacter::presets();
    const auto& breeds = CatProfile::presets();
    ASSERT_EQ(presets.size(), 12u);
    ASSERT_EQ(breeds.size(), 12u);
    EXPECT_EQ(presets.front()->id(), QStringLiteral("cat-korean-shorthair"));
    for (size_t i = 0; i < presets.size(); ++i) {
        // Position i in each list is the same breed, with "cat-" put before the breed id.
        EXPECT_EQ(presets[i]->id(), QStringLiteral("cat-") + breeds[i].id);
        EXPECT_EQ(presets[i]->displayName(), breeds[i].name);
        EXPECT_EQ(presets[i]->profile(), breeds[i].profile);
        EXPECT_EQ(presets[i]->imageSize(), QSizeF(34, 20));
    }
    // The list is made once and shared.
    EXPECT_EQ(&CatCharacter::presets(), &presets);
}

TEST(CatCharacter, RendersOnceOnTheFirstFrameRequest)
{
    CatProfile look = CatProfile::presets()[3].profile;
    // The profile's name, not the id, becomes the display name.
    look.name = QStringLiteral("나비");
    const CatCharacter cat(QStringLiteral("cat-test"), look);
    EXPECT_EQ(cat.displayName(), QStringLiteral("나비"));
    // Construction alone draws nothing.
    EXPECT_FALSE(cat.isRendered());

    const auto lying = cat.frames(DogPose::lying);
    EXPECT_TRUE(cat.isRendered());
    // A separate full render gives the expected frame counts and pixels to compare against.
    const CatRenderer::Result want = CatRenderer::render(look);
    ASSERT_EQ(lying.size(), want.poses[DogPose::lying].size());
    for (size_t i = 0; i < lying.size(); ++i) {
        EXPECT_EQ(lying[i].size(), QSizeF(34, 20));
        EXPECT_FALSE(lying[i].smooth());
        EXPECT_EQ(lying[i].bitmap({34, 20}, Appearance::light), art(want.poses[DogPose::lying][i])) << i;
    }

    // Every pose and extra came from that one render: the same pictures again.
    for (DogPose pose : DogPose::allCases()) {
        // Two requests for one pose must return the same objects, which shows the frames were not
        // rendered again.
        const auto a = cat.frames(pose), b = cat.frames(pose);
        ASSERT_EQ(a.size(), want.poses[pose.rawValue()].size()) << pose.name().toStdString();
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_TRUE(a[i].isSameObject(b[i]));
    }
    const auto hungry = cat.framesForExtra(ExtraMotion::hungry);
    ASSERT_TRUE(hungry);
    ASSERT_EQ(hungry->size(), want.extras.at(ExtraMotion::hungry).size());
    EXPECT_TRUE((*hungry)[0].isSameObject((*cat.framesForExtra(ExtraMotion::hungry))[0]));
}

TEST(CatCharacter, ExtrasFollowTheRenderer)
{
    const auto& cat = *CatCharacter::presets().front();
    // The renderer makes no special motion for cats.
    EXPECT_FALSE(cat.framesForExtra(ExtraMotion::special));
    EXPECT_TRUE(cat.extraVariants(ExtraMotion::special).empty());

    const auto eat = cat.framesForExtra(ExtraMotion::eat);
    ASSERT_TRUE(eat && !eat->empty());
    // With no takes of its own, a cat's eat motion is one take made of its eat frames.
    const auto takes = cat.extraVariants(ExtraMotion::eat);
    ASSERT_EQ(takes.size(), 1u);
    ASSERT_EQ(takes[0].size(), eat->size());
    EXPECT_TRUE(takes[0][0].isSameObject((*eat)[0]));
    EXPECT_TRUE(cat.frameSeconds().empty());
    EXPECT_FALSE(cat.smooth());
    EXPECT_EQ(cat.artDensity(), 1);
}

TEST(CatCharacter, DrawnLargerEveryArtPixelIsASolidBlock)
{
    const auto& cat = *CatCharacter::presets()[1];
    const Picture frame = cat.frames(DogPose::walk)[1];
    const QImage want = art(CatRenderer::frames(cat.profile())[DogPose::walk][1]);

    // Into 68 x 40 points on a plain bitmap, and into 34 x 20 points on a 2x
    // bitmap and a 3x one: each art pixel a block, never a blend.
    struct Case {
        QSize rect;
        double scale;
        int block;
    };
    // The block size is the point scale times the pixel ratio: 68 / 34 * 1 = 2, 34 / 34 * 2 = 2
    // and 34 / 34 * 3 = 3 pixels per art pixel.
    for (const Case& c : {Case{{68, 40}, 1, 2}, Case{{34, 20}, 2, 2}, Case{{34, 20}, 3, 3}}) {
        QImage out = canvas(int(c.rect.width() * c.scale), int(c.rect.height() * c.scale), c.scale);
        {
            QPainter painter(&out);
            frame.draw(painter, QRectF(QPointF(0, 0), c.rect), Appearance::light);
        }
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                ASSERT_EQ(out.pixel(x, y), want.pixel(x / c.block, y / c.block)) << c.block << ": " << x << "," << y;
    }
}
