/*
 * Tests the built-in originals from OriginalCharacterSet2. The set must match OriginalInfo entry
 * by entry, and lookup by id must be exact. Frames are built from RGBA art, switch to a dark-bar
 * variant and are made only once. recolored and CharacterColors::apply must return a new
 * character, leaving the catalogue's own object, palette and pictures unchanged. A fur choice may
 * repaint only the F and f palette keys.
 */
#include "KivoCore/BarArt.h"
#include "KivoCore/DogRenderer.h"
#include "KivoCore/OriginalFrames.h"
#include "KivoCore/OriginalInfo.h"
#include "Sprite/CharacterColors.h"
#include "Sprite/OriginalCharacterSet2.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

// Id of the first original; named() with it must return all().front().
const QString tanCat = QStringLiteral("original-tan-cat");

// Renders a 34 x 20 RGBA frame with smoothing off, the same way frames are drawn, so bitmaps can
// be compared pixel for pixel.
QImage art(const std::vector<uint8_t>& frame)
{
    return DogRenderer::cgImage(frame, 34, 20, false);
}

} // namespace

TEST(OriginalCharacterSet2, TheBuiltInOriginalsInOrder)
{
    const auto& all = OriginalCharacterSet2::all();
    const auto& infos = OriginalInfo::all();
    // ASSERT, so indexing infos[i] in the loop stays in range.
    ASSERT_EQ(all.size(), infos.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->id(), infos[i].id);
        EXPECT_EQ(all[i]->displayName(), infos[i].displayName);
        EXPECT_EQ(all[i]->specialTitle(), infos[i].specialName);
        EXPECT_EQ(all[i]->previewBlurb(), infos[i].blurb);
        // The palette must equal one parsed fresh from the info's JSON.
        EXPECT_EQ(all[i]->palette(), OriginalFrames(infos[i].json).palette);
    }

    EXPECT_EQ(OriginalCharacterSet2::named(tanCat), all.front());
    // Lookup is exact: an empty id, different case, an added suffix or a leading space all find
    // nothing.
    for (const char* other : {"", "Original-Tan-Cat", "original-tan-cat-hd", " original-tan-cat"})
        EXPECT_FALSE(OriginalCharacterSet2::named(QString::fromUtf8(other))) << other;
}

TEST(OriginalCharacterSet2, FramesFollowTheMenuBar)
{
    const auto cat = OriginalCharacterSet2::named(tanCat);
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->imageSize(), QSizeF(34, 20));
    EXPECT_FALSE(cat->smooth());
    EXPECT_EQ(cat->artDensity(), 1);
    EXPECT_TRUE(cat->frameSeconds().empty());

    const auto sprint = cat->frames(DogPose::sprint);
    // The sprint pose has 6 frames, and the special extra below has 8.
    ASSERT_EQ(sprint.size(), 6u);
    const auto special = cat->framesForExtra(ExtraMotion::special);
    ASSERT_TRUE(special);
    EXPECT_EQ(special->size(), 8u);
    for (const Picture& p : sprint)
        EXPECT_EQ(p.size(), QSizeF(34, 20));

    // Light bar: the art itself; dark bar: its lightened outline.
    const auto& frame = cat->poseRGBA()[DogPose::sprint][2];
    // A 34 x 20 bitmap is the 1x size, so it must equal the art with no resampling.
    EXPECT_EQ(sprint[2].bitmap({34, 20}, Appearance::light), art(frame));
    const QImage dark = sprint[2].bitmap({34, 20}, Appearance::dark);
    EXPECT_EQ(dark, art(BarArt::darkBarVariant(frame, cat->outline(), 34, 20)));
    // Guards against the dark variant being identical to the light one.
    EXPECT_NE(dark, art(frame));

    // Made once: asking again hands out the same pictures.
    EXPECT_TRUE(cat->frames(DogPose::sprint)[0].isSameObject(sprint[0]));
    EXPECT_TRUE((*cat->framesForExtra(ExtraMotion::special))[0].isSameObject((*special)[0]));
    const auto takes = cat->extraVariants(ExtraMotion::special);
    // Originals have a single take, made of the same Picture objects as framesForExtra.
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_TRUE(takes[0][7].isSameObject((*special)[7]));
    // Motions the art has no frames for.
    for (ExtraMotion m : {ExtraMotion::hungry, ExtraMotion::eat}) {
        // Only motions the art really lacks are checked, so the test holds whichever extras the
        // art provides.
        if (!cat->extraRGBA().count(m)) {
            EXPECT_FALSE(cat->framesForExtra(m));
        }
    }
}

TEST(OriginalCharacterSet2, RecolouredCopyKeepsIdAndTexts)
{
    const auto cat = OriginalCharacterSet2::named(tanCat);
    auto palette = cat->palette();
    // ASSERT, because the test below depends on the "F" key being present.
    ASSERT_TRUE(palette.count(QStringLiteral("F")));
    palette[QStringLiteral("F")] = QStringLiteral("#2040C0");

    // The cast checks that recolouring keeps the concrete type.
    const auto copy = std::dynamic_pointer_cast<const OriginalCharacterSet2>(cat->recolored(palette));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->id(), cat->id());
    EXPECT_EQ(copy->displayName(), cat->displayName());
    EXPECT_EQ(copy->specialTitle(), cat->specialTitle());
    EXPECT_EQ(copy->json(), cat->json());
    EXPECT_EQ(copy->palette(), palette);
    // The copy's frames are rebuilt from the same JSON with the new palette.
    EXPECT_EQ(copy->poseRGBA(), OriginalFrames(cat->json(), palette).poseRGBA);
    EXPECT_NE(copy->poseRGBA(), cat->poseRGBA());
    // The original keeps its palette, frames and pictures.
    EXPECT_EQ(cat->palette(), OriginalFrames(cat->json()).palette);
    // The catalogue still hands out the unchanged original.
    EXPECT_EQ(OriginalCharacterSet2::named(tanCat), cat);
    EXPECT_FALSE(copy->frames(DogPose::walk)[0].isSameObject(cat->frames(DogPose::walk)[0]));
}

TEST(OriginalCharacterSet2, FurChosenAsItIsKeepsBothFurKeys)
{
    const AnimatedCharacterPtr cat = OriginalCharacterSet2::named(tanCat);
    const auto palette = std::dynamic_pointer_cast<const PaletteCharacter>(cat)->palette();
    // Picks a fur colour equal to the current "F" value.
    const ColorChoice same = {{QStringLiteral("fur"), RGBColor::fromHex(palette.at(QStringLiteral("F")))}};
    const auto shown = CharacterColors::apply(same, cat);
    // Even an unchanged choice yields a new object, whose palette is identical to the original's.
    ASSERT_NE(shown, cat);
    const auto repainted = std::dynamic_pointer_cast<const PaletteCharacter>(shown)->palette();
    EXPECT_EQ(repainted, palette);

    // A real choice repaints the fur and nothing else.
    const ColorChoice blue = {{QStringLiteral("fur"), RGBColor(40, 80, 200)}};
    const auto blueCat = std::dynamic_pointer_cast<const PaletteCharacter>(CharacterColors::apply(blue, cat));
    const auto bluePalette = blueCat->palette();
    // RGBColor(40, 80, 200) is hex 28, 50, C8, so "F" becomes "#2850C8".
    EXPECT_EQ(bluePalette.at(QStringLiteral("F")), QStringLiteral("#2850C8"));
    // The lowercase "f" key changes along with the fur.
    EXPECT_NE(bluePalette.at(QStringLiteral("f")), palette.at(QStringLiteral("f")));
    // Every key other than F and f must keep its colour.
    for (const auto& [key, color] : palette) {
        if (key != QStringLiteral("F") && key != QStringLiteral("f")) {
            EXPECT_EQ(bluePalette.at(key), color) << key.toStdString();
        }
    }
    EXPECT_EQ(blueCat->id(), tanCat);
}
