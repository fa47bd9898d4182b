/*
 * Checks KivoArt, the drawable character. It covers the built-in list of dog and then cat presets,
 * characters made from a PackArt with their fallbacks for missing poses, extras and frame seconds,
 * persona and say lines, and scaling frames into images. It also covers the image-list memo shared
 * by copies, and a frame-drawing function that runs once even under concurrent use. packValue
 * leaves sprint empty and gives eat an empty list, so the fallback paths have cases to fall back
 * from.
 */
#include "KivoCore/CatProfile.h"
#include "KivoCore/CatRenderer.h"
#include "KivoCore/DogPreset.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRenderer.h"
#include "KivoCore/FrameTiming.h"
#include "KivoCore/KivoArt.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace kivo;

namespace {

using Frame = KivoArt::Frame;

// A w x h frame of one colour (premultiplied bytes as given).
Frame solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    // w * h pixels of 4 bytes each, all set to the same RGBA values.
    Frame f(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < f.size(); i += 4)
        f[i] = r, f[i + 1] = g, f[i + 2] = b, f[i + 3] = a;
    return f;
}

// A small pack value: every pose with one frame of its own colour, sprint empty.
PackArt packValue(int density = 1, bool smooth = false)
{
    PackArt p;
    p.id = QStringLiteral("pack-test");
    p.displayName = QStringLiteral("Tester");
    p.density = density;
    p.smooth = smooth;
    for (DogPose pose : DogPose::allCases())
        p.poseRGBA.push_back(pose == DogPose::sprint ? std::vector<Frame>{}
                                                     : std::vector<Frame>{solid(34 * density, 20 * density, uint8_t(10 * pose.rawValue()), 0, 0)});
    p.extraRGBA[ExtraMotion::special] = {solid(34 * density, 20 * density, 0, 200, 0), solid(34 * density, 20 * density, 0, 201, 0)};
    p.extraRGBA[ExtraMotion::eat] = {};
    p.sayLines[QStringLiteral("special.3")] = {QStringLiteral("third")};
    // Seconds are keyed by pose or extra name. hungry, eat and walk have no entry, so their times
    // fall back.
    p.frameSeconds[QStringLiteral("special")] = 0.5;
    p.frameSeconds[QStringLiteral("run")] = 0.07;
    return p;
}

} // namespace

TEST(KivoArt, BuiltInCharactersInOrder)
{
    const auto& all = KivoArt::builtIn();
    const auto& dogs = DogProfile::presets();
    const auto& cats = CatProfile::presets();
    // Presets are listed with all dogs first and then cats, so the first cat sits at index
    // dogs.size() and carries the "cat-" prefix.
    ASSERT_GE(all.size(), dogs.size() + cats.size());
    EXPECT_EQ(all.front().id, KivoArt::defaultID);
    EXPECT_EQ(all[dogs.size()].id, QStringLiteral("cat-") + cats.front().id);
    EXPECT_EQ(all[dogs.size()].kind, SpriteCharacter::cat);

    const auto bramble = KivoArt::builtIn(QStringLiteral("dog-bramble"));
    ASSERT_TRUE(bramble);
    EXPECT_EQ(bramble->displayName, dogs.front().name);
    EXPECT_EQ(bramble->kind, SpriteCharacter::dog);
    EXPECT_EQ(bramble->poses(), DogRenderer::frames(dogs.front().profile));
    // A missing or unknown id gives nothing.
    EXPECT_FALSE(KivoArt::builtIn(std::nullopt));
    EXPECT_FALSE(KivoArt::builtIn(QStringLiteral("dog-nobody")));

    const KivoArt& cat = all[dogs.size()];
    const auto rendered = CatRenderer::render(cats.front().profile);
    EXPECT_EQ(cat.poses(), rendered.poses);
    // The built-in cat has a hungry extra but no special one, so asking for special falls back to
    // the pose's own frames.
    EXPECT_EQ(cat.extras().count(ExtraMotion::hungry), 1u);
    EXPECT_EQ(cat.extras().count(ExtraMotion::special), 0u);
    EXPECT_EQ(cat.frames(DogPose::walk, ExtraMotion::special), rendered.poses[DogPose::walk]);
    // Built-in characters speak in their kind's default way.
    EXPECT_EQ(cat.persona(PersonaStyle::auto_).style, PersonaStyle::proud);
    EXPECT_EQ(cat.persona(PersonaStyle::auto_).cries, Persona::catCries());
    EXPECT_EQ(bramble->persona(PersonaStyle::auto_).style, PersonaStyle::friendly);
    EXPECT_EQ(bramble->persona(PersonaStyle::auto_).name, dogs.front().name);
}

TEST(KivoArt, FramesAndSecondsFallBack)
{
    const KivoArt art = KivoArt::fromPack(packValue());
    EXPECT_EQ(art.kind, SpriteCharacter::original);
    // Sprint has no frames: it plays walk.
    EXPECT_EQ(art.frames(DogPose::sprint), art.frames(DogPose::walk));
    // An extra with an empty list counts as absent.
    EXPECT_EQ(art.extras().count(ExtraMotion::eat), 0u);
    EXPECT_EQ(art.frames(DogPose::run, ExtraMotion::eat), art.frames(DogPose::run));
    // eat is absent, so its time is the pose's time, and the pack's entry for run (0.07) wins over
    // the passed 0.5.
    EXPECT_DOUBLE_EQ(art.seconds(DogPose::run, ExtraMotion::eat, 0.5), 0.07);
    // Without a pack entry, the pose's time comes from FrameTiming::pose with the passed value.
    EXPECT_DOUBLE_EQ(art.seconds(DogPose::walk, ExtraMotion::eat, 0.2), FrameTiming::pose(DogPose::walk, 0.2));
    // An extra it has: its own seconds, else the built-in default.
    EXPECT_EQ(art.frames(DogPose::run, ExtraMotion::special).size(), 2u);
    EXPECT_DOUBLE_EQ(art.seconds(DogPose::run, ExtraMotion::special, 0.5), 0.5);
    // hungry is absent, so again the run time of 0.07 applies.
    EXPECT_DOUBLE_EQ(art.seconds(DogPose::run, ExtraMotion::hungry, 0.5), 0.07);

    PackArt p = packValue();
    p.frameSeconds.clear();
    p.extraRGBA[ExtraMotion::hungry] = {solid(34, 20, 1, 1, 1)};
    p.extraRGBA[ExtraMotion::eat] = {solid(34, 20, 1, 1, 1)};
    const KivoArt plain = KivoArt::fromPack(p);
    // With frameSeconds cleared, the extras take fixed times: 0.38 for hungry, 0.22 for eat and
    // 0.12 for special.
    EXPECT_DOUBLE_EQ(plain.seconds(DogPose::lying, ExtraMotion::hungry, 0), 0.38);
    EXPECT_DOUBLE_EQ(plain.seconds(DogPose::lying, ExtraMotion::eat, 0), 0.22);
    EXPECT_DOUBLE_EQ(plain.seconds(DogPose::lying, ExtraMotion::special, 0), 0.12);
}

TEST(KivoArt, KeysLinesAndPersonaOfAPack)
{
    // keys gives the pose name, plus the extra's name when an extra is asked for.
    EXPECT_EQ(KivoArt::keys(DogPose::run), QSet<QString>{QStringLiteral("run")});
    EXPECT_EQ(KivoArt::keys(DogPose::run, ExtraMotion::special), (QSet<QString>{QStringLiteral("run"), QStringLiteral("special")}));

    PackArt p = packValue();
    p.voice = PersonaStyle::shy;
    p.cries = {QStringLiteral("삐")};
    const KivoArt art = KivoArt::fromPack(p);
    // Index 2 finds the lines stored under "special.3"; index 0 has none.
    EXPECT_EQ(art.lines(ExtraMotion::special, 2), QStringList{QStringLiteral("third")});
    EXPECT_TRUE(art.lines(ExtraMotion::special, 0).isEmpty());
    const Persona own = art.persona(PersonaStyle::auto_);
    EXPECT_EQ(own.style, PersonaStyle::shy);
    EXPECT_EQ(own.cries, QStringList{QStringLiteral("삐")});
    EXPECT_EQ(own.name, QStringLiteral("Tester"));
    // An explicit style overrides the pack's voice, while auto_ uses the voice.
    EXPECT_EQ(art.persona(PersonaStyle::polite).style, PersonaStyle::polite);

    const KivoArt quiet = KivoArt::fromPack(packValue());
    // A pack with neither voice nor cries speaks in the friendly style with neutral cries.
    EXPECT_EQ(quiet.persona(PersonaStyle::auto_).style, PersonaStyle::friendly);
    EXPECT_EQ(quiet.persona(PersonaStyle::auto_).cries, Persona::neutralCries());
}

TEST(KivoArt, ImagesScalePixelArtExactlyAndSmoothArtDown)
{
    // Pixel art at scale 2: every art pixel becomes a 2 x 2 block.
    Frame f(34 * 20 * 4, 0);
    f[(3 * 34 + 5) * 4 + 0] = 250, f[(3 * 34 + 5) * 4 + 3] = 255;
    // A 34 x 20 pixel-art character whose frame function yields nothing; image works only on the
    // frame passed in.
    const KivoArt pixel("x", "x", SpriteCharacter::original, 34, 20, false, [] { return KivoArt::Frames{}; });
    const auto big = pixel.image(f, 2);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), QSize(68, 40));
    EXPECT_EQ(big->format(), QImage::Format_RGBA8888_Premultiplied);
    // Art pixel (5, 3) covers image pixels 10 to 11 by 6 to 7 at scale 2, and its neighbour at
    // (12, 6) stays transparent.
    for (auto [x, y] : {std::pair{10, 6}, {11, 6}, {10, 7}, {11, 7}})
        EXPECT_EQ(big->pixelColor(x, y), QColor(250, 0, 0)) << x << "," << y;
    EXPECT_EQ(big->pixelColor(12, 6).alpha(), 0);
    // Scales below 1 count as 1; a frame of the wrong size draws nothing.
    EXPECT_EQ(pixel.image(f, 0.5)->size(), QSize(34, 20));
    // 100 bytes do not match 34 x 20 x 4, so no image is made.
    EXPECT_FALSE(pixel.image(Frame(100, 0), 1));

    // Density 4: 136 x 80 art, drawn down to 34 x 20 at scale 1 with interpolation.
    const KivoArt hd = KivoArt::fromPack(packValue(4, true));
    EXPECT_EQ(hd.width, 136);
    EXPECT_EQ(hd.height, 80);
    // Alternating opaque white and clear columns average out to about half alpha when smoothed
    // down by a factor of four.
    Frame stripes(136 * 80 * 4, 0);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 136; x += 2) {
            uint8_t* px = stripes.data() + (y * 136 + x) * 4;
            px[0] = px[1] = px[2] = px[3] = 255;
        }
    const auto small = hd.image(stripes, 1);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(34, 20));
    EXPECT_NEAR(small->pixelColor(17, 10).alpha(), 128, 3);
    // At scale 2 the image is 68 x 40 whatever the density, since the size follows the 34 x 20
    // canvas.
    const auto images = hd.images(DogPose::walk, std::nullopt, 2);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].size(), QSize(68, 40));
}

TEST(KivoArt, MemoKeepsAtMostFourListsAndIsSharedByCopies)
{
    const KivoArt art = KivoArt::fromPack(packValue());
    const KivoArt copy = art;
    // cachedImages memoises by pose, extra and scale, and the copy gets the same QImage, as the
    // equal cacheKey shows.
    const auto first = art.cachedImages(DogPose::walk, std::nullopt, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(copy.cachedImages(DogPose::walk, std::nullopt, 1)[0].cacheKey(), first[0].cacheKey());
    // Four more keys: the fifth empties the memo, so the first is made again and the last is kept.
    art.cachedImages(DogPose::run, std::nullopt, 1);
    art.cachedImages(DogPose::run, ExtraMotion::special, 1);
    art.cachedImages(DogPose::run, std::nullopt, 2);
    const auto fifth = art.cachedImages(DogPose::lying, std::nullopt, 1);
    EXPECT_EQ(art.cachedImages(DogPose::lying, std::nullopt, 1)[0].cacheKey(), fifth[0].cacheKey());
    EXPECT_NE(art.cachedImages(DogPose::walk, std::nullopt, 1)[0].cacheKey(), first[0].cacheKey());
}

TEST(KivoArt, FramesAreDrawnOnceAcrossThreads)
{
    auto calls = std::make_shared<std::atomic<int>>(0);
    // The frame function counts its calls; eight threads then ask copies of art for frames, and
    // the function must still run only once.
    const KivoArt art("x", "x", SpriteCharacter::original, 34, 20, false, [calls] {
        ++*calls;
        KivoArt::Frames f;
        f.poses.assign(7, {solid(34, 20, 9, 9, 9)});
        return f;
    });
    // Making the character does not draw it: drawing waits until frames are first asked for.
    EXPECT_EQ(calls->load(), 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([art] { (void)art.frames(DogPose::walk); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(calls->load(), 1);
    EXPECT_EQ(art.poses().size(), 7u);
}
