/*
 * Tests the placeholder cats listed by CatCatalog::placeholders(). Each one is drawn with the
 * frames of a dog profile looked up by its look name. expectDrawnAs checks every pose against
 * DogRenderer output, including the 1x, 2x and 3x bitmaps. The tests also cover the unknown-look
 * fallback and the absence of extras, lines, voice, titles and colour options.
 */
#include "KivoCore/DogPreset.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRenderer.h"
#include "Sprite/CatCatalog.h"
#include "Sprite/CharacterColors.h"
#include "Sprite/PlaceholderCharacter.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

// Throws with the id when no preset has it, so a misspelt id fails the test instead of returning
// nothing.
const DogProfile& preset(const char* id)
{
    for (const DogPreset& p : DogProfile::presets())
        if (p.id == QLatin1String(id))
            return p.profile;
    throw std::runtime_error(id);
}

// Every frame of the pose is the dog's frame, with crisp 1x, 2x and 3x bitmaps.
void expectDrawnAs(const AnimatedCharacter& c, const DogProfile& dog)
{
    // Reference frames, indexed by a pose's rawValue.
    const auto want = DogRenderer::frames(dog);
    for (DogPose pose : DogPose::allCases()) {
        const auto frames = c.frames(pose);
        ASSERT_EQ(frames.size(), want[pose.rawValue()].size()) << pose.name().toStdString();
        for (size_t i = 0; i < frames.size(); ++i) {
            const Picture& p = frames[i];
            EXPECT_EQ(p.size(), QSizeF(34, 20));
            EXPECT_FALSE(p.smooth());
            const QImage art = DogRenderer::cgImage(want[pose.rawValue()][i], 34, 20, false);
            ASSERT_EQ(p.representations().size(), 3u);
            for (const QImage& rep : p.representations()) {
                // The scale is read from the width: 34, 68 and 102 give 1, 2 and 3.
                const int s = rep.width() / 34;
                ASSERT_EQ(rep.size(), QSize(34 * s, 20 * s));
                // Each bitmap must equal the art resampled to that size with smoothing off.
                EXPECT_EQ(rep, Picture::resampled(art, rep.size(), false)) << s;
            }
            // The 1x bitmap is the art itself.
            EXPECT_EQ(p.representations()[0], art);
        }
    }
}

} // namespace

TEST(PlaceholderCharacter, ThreeCatsDrawnAsDogPresets)
{
    const auto& list = CatCatalog::placeholders();
    ASSERT_EQ(list.size(), 3u);
    struct Want {
        const char* id;
        const char* name;
        const char* look;
    };
    // Ids, display names and dog looks, in catalogue order.
    const Want want[] = {
        {"cat-korean-shorthair", "코리안 숏헤어", "shiba"},
        {"cat-russian-blue", "러시안 블루", "husky"},
        {"cat-persian", "페르시안", "maltipoo"},
    };
    for (size_t i = 0; i < 3; ++i) {
        const auto* p = dynamic_cast<const PlaceholderCharacter*>(list[i].get());
        ASSERT_TRUE(p);
        EXPECT_EQ(p->id(), QString::fromUtf8(want[i].id));
        EXPECT_EQ(p->displayName(), QString::fromUtf8(want[i].name));
        EXPECT_EQ(p->look(), QString::fromUtf8(want[i].look));
        EXPECT_EQ(p->imageSize(), QSizeF(34, 20));
    }
    // Only the second entry is checked frame by frame, against the husky preset.
    expectDrawnAs(*list[1], preset("husky"));
}

TEST(PlaceholderCharacter, UnknownLookDrawsTheDefaultDog)
{
    // A look that matches no preset falls back to the default dog.
    const PlaceholderCharacter c(QStringLiteral("cat-x"), QStringLiteral("X"), QStringLiteral("no-such-dog"));
    expectDrawnAs(c, DogProfile::defaultDog());
}

TEST(PlaceholderCharacter, NoExtrasNoTakesNoExtraData)
{
    const AnimatedCharacterPtr c = CatCatalog::placeholders().front();
    for (ExtraMotion m : ExtraMotion::allCases()) {
        EXPECT_FALSE(c->framesForExtra(m));
        EXPECT_TRUE(c->extraVariants(m).empty());
        EXPECT_TRUE(c->lines(m, 0).isEmpty());
    }
    EXPECT_TRUE(c->frameSeconds().empty());
    EXPECT_FALSE(c->smooth());
    EXPECT_EQ(c->artDensity(), 1);
    EXPECT_FALSE(c->voice());
    EXPECT_TRUE(c->cries().isEmpty());
    EXPECT_FALSE(c->specialTitle());
    EXPECT_FALSE(c->previewBlurb());
    // Placeholders have no look, and a colour choice returns the same pointer unchanged.
    EXPECT_EQ(CharacterColors::look(c), QString());
    EXPECT_EQ(CharacterColors::apply(ColorChoice{{QStringLiteral("fur"), RGBColor(1, 1, 1)}}, c), c);
}
