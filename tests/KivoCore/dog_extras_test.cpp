#include "KivoCore/DogExtras.h"
#include "KivoCore/DogPalette.h"
#include "KivoCore/DogPreset.h"
#include "KivoCore/DogRenderer.h"

#include <gtest/gtest.h>

using namespace kivo;

namespace {

using Frame = std::vector<uint8_t>;

DogProfile preset(const char* id)
{
    for (const auto& p : DogProfile::presets())
        if (p.id == QLatin1String(id))
            return p.profile;
    ADD_FAILURE() << id;
    return {};
}

bool opaque(const Frame& f, int x, int y) { return f[(size_t(y) * 34 + size_t(x)) * 4 + 3] == 255; }

PixelColor at(const Frame& f, int x, int y)
{
    const size_t i = (size_t(y) * 34 + size_t(x)) * 4;
    return PixelColor(f[i], f[i + 1], f[i + 2]);
}

// Checks that the bowl picture covers the bottom rows of the frame from column x.
void expectBowl(const Frame& f, bool full, int x, const std::string& what)
{
    const auto& rows = full ? Bowl::full() : Bowl::empty();
    const int top = 20 - int(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t j = 0; j < rows[r].size(); ++j) {
            const int px = x + int(j), py = top + int(r);
            if (rows[r][j] == '.' || px < 0 || px > 33)
                continue;
            ASSERT_TRUE(opaque(f, px, py)) << what;
            ASSERT_EQ(at(f, px, py), Bowl::colors().at(rows[r][j])) << what << " " << px << "," << py;
        }
}

// Topmost row holding the colour, or -1.
int topRowOf(const Frame& f, PixelColor c)
{
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 34; ++x)
            if (opaque(f, x, y) && at(f, x, y) == c)
                return y;
    return -1;
}

} // namespace

TEST(DogExtras, MotionsAndFrameCounts)
{
    const DogProfile dog = DogProfile::defaultDog();
    EXPECT_TRUE(DogExtras::rgba(dog, ExtraMotion::special).empty());
    const auto all = DogExtras::byMotion(dog);
    ASSERT_EQ(all.size(), 2u);
    for (ExtraMotion m : {ExtraMotion::hungry, ExtraMotion::eat}) {
        ASSERT_TRUE(all.count(m));
        ASSERT_EQ(all.at(m).size(), 4u);
        for (const Frame& f : all.at(m))
            EXPECT_EQ(f.size(), 2720u);
        EXPECT_EQ(all.at(m), DogExtras::rgba(dog, m));
    }
}

TEST(DogExtras, BowlStandsOnTheBottomRowInEveryFrame)
{
    for (const DogPreset& p : DogProfile::presets()) {
        const auto lay = DogExtras::layout(p.profile);
        const auto all = DogExtras::byMotion(p.profile);
        for (const Frame& f : all.at(ExtraMotion::eat))
            expectBowl(f, true, lay.bowlX - lay.x0, p.id.toStdString() + " eat");
        for (const Frame& f : all.at(ExtraMotion::hungry))
            expectBowl(f, false, lay.bowlX - lay.x0, p.id.toStdString() + " hungry");
    }
}

TEST(DogExtras, NoseTipOnTheRowOfEachStep)
{
    // A nose colour no other pixel has; the empty bowl leaves noses above row 15 in view.
    for (const char* id : {"shiba", "golden", "dachshund", "poodle", "bulldog", "bramble", "beagle"}) {
        DogProfile p = preset(id);
        p.noseColor = RGBColor(1, 254, 3);
        const auto hungry = DogExtras::rgba(p, ExtraMotion::hungry);
        const int expected[3] = {10, 14, 11};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(topRowOf(hungry[size_t(i)], PixelColor(p.noseColor)), expected[i]) << id << " frame " << i;
    }
}

TEST(DogExtras, ExtrasShareThePoseWindowWhenTheyFit)
{
    for (const char* id : {"shiba", "bramble", "golden", "beagle"}) {
        const DogProfile p = preset(id);
        const int poseStart = DogRenderer::cropStart(DogRenderer::union_(DogRenderer::grids(p)));
        EXPECT_EQ(DogExtras::layout(p).x0, poseStart) << id;
    }
    // The shiba's bowl sits three columns behind its nose tip lowered to row 14.
    const auto lay = DogExtras::layout(preset("shiba"));
    EXPECT_EQ(lay, (DogExtras::Layout{13, 37, 26}));
    // A scene wider than the window is centred on its own.
    const auto wide = DogExtras::layout(preset("dachshund"));
    EXPECT_EQ(wide.width, 34);
    const DogPainter painter(preset("dachshund"));
    EXPECT_EQ(DogExtras::layout(preset("dachshund"), &painter), wide);
}

TEST(DogExtras, QuestionMarkAndSniffPuffsOnlyFillClearPixels)
{
    const DogProfile shiba = preset("shiba");
    const auto hungry = DogExtras::rgba(shiba, ExtraMotion::hungry);
    const PixelColor white(255, 255, 255);
    const PixelColor markLine = PixelColor::fromHex(QStringLiteral("#3A3440"));
    // Frame 0: nose tip on row 10, so the mark starts on row 2 one column right of the nose.
    const Frame& f0 = hungry[0];
    int nx = -1;
    for (int x = 33; x >= 0 && nx < 0; --x)
        if (opaque(f0, x, 10) && at(f0, x, 10) == PixelColor(shiba.noseColor))
            nx = x;
    ASSERT_GE(nx, 0);
    EXPECT_EQ(at(f0, nx + 1, 2), white);
    EXPECT_EQ(at(f0, nx + 2, 2), white);
    EXPECT_EQ(at(f0, nx + 3, 3), white);
    EXPECT_EQ(at(f0, nx + 2, 6), white);
    EXPECT_EQ(at(f0, nx + 1, 1), markLine);
    EXPECT_FALSE(opaque(f0, nx + 1, 0));
    // Frame 1 sniffs in phase 2: puffs at (+2, -2) and (+4, -3) from the nose tip on row 14.
    const Frame& f1 = hungry[1];
    int sx = -1;
    for (int x = 33; x >= 0 && sx < 0; --x)
        if (opaque(f1, x, 14) && at(f1, x, 14) == PixelColor(shiba.noseColor))
            sx = x;
    ASSERT_GE(sx, 0);
    EXPECT_EQ(at(f1, sx + 2, 12), Bowl::puff());
    EXPECT_EQ(at(f1, sx + 4, 11), Bowl::puff());
}

TEST(DogExtras, EachFrameDrawsItsOwnEffects)
{
    const DogProfile shiba = preset("shiba");
    const PixelColor markLine = PixelColor::fromHex(QStringLiteral("#3A3440"));
    auto pixelsOf = [](const Frame& f, PixelColor c) {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 34; ++x)
                if (opaque(f, x, y) && at(f, x, y) == c)
                    out.push_back({x, y});
        return out;
    };
    // Begging: a question mark on the raised frames, sniff puffs on the lowered ones; the last
    // frame puffs in the first phase (one column apart), the second frame in the other (two apart).
    const auto hungry = DogExtras::rgba(shiba, ExtraMotion::hungry);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(pixelsOf(hungry[i], markLine).empty(), i % 2 == 1) << i;
        const auto puffs = pixelsOf(hungry[i], Bowl::puff());
        ASSERT_EQ(puffs.size(), i % 2 == 1 ? 2u : 0u) << i;
    }
    const auto puffs1 = pixelsOf(hungry[1], Bowl::puff());
    EXPECT_EQ(puffs1[0].first - puffs1[1].first, 2);
    EXPECT_EQ(puffs1[0].second - puffs1[1].second, -1);
    const auto puffs3 = pixelsOf(hungry[3], Bowl::puff());
    EXPECT_EQ(puffs3[0].first - puffs3[1].first, 1);
    EXPECT_EQ(puffs3[0].second - puffs3[1].second, -1);

    // Eating: the crumb flies off the right rim on the second frame only.
    const auto lay = DogExtras::layout(shiba);
    const int bx = lay.bowlX - lay.x0;
    const auto eat = DogExtras::rgba(shiba, ExtraMotion::eat);
    for (size_t i = 0; i < 4; ++i) {
        const bool crumb = opaque(eat[i], bx + 6, 12) && at(eat[i], bx + 6, 12) == Bowl::colors().at('K');
        EXPECT_EQ(crumb, i == 1) << i;
    }
}

TEST(Bowl, DrawsOverTheDogButCrumbsOnlyOnClearPixels)
{
    Frame busy(2720, 0);
    for (size_t i = 0; i < busy.size(); i += 4) {
        busy[i] = 9;
        busy[i + 3] = 255;
    }
    Bowl::draw(true, busy, 10, 1);
    expectBowl(busy, true, 10, "over the dog");
    EXPECT_EQ(at(busy, 16, 12), PixelColor(9, 0, 0)); // the crumb's pixel was occupied

    Frame clear(2720, 0);
    Bowl::draw(true, clear, 10, 1);
    EXPECT_EQ(at(clear, 16, 12), Bowl::colors().at('K')); // off the right rim
    Frame left(2720, 0);
    Bowl::draw(true, left, 10, 2);
    EXPECT_EQ(at(left, 10, 11), Bowl::colors().at('K')); // off the left rim
    Frame none(2720, 0);
    Bowl::draw(false, none, 10, 0);
    int painted = 0;
    for (size_t i = 3; i < none.size(); i += 4)
        painted += none[i] != 0;
    EXPECT_EQ(painted, 7 + 7 + 7 + 5 + 3);
    EXPECT_EQ(at(none, 11, 16), Bowl::colors().at('I'));

    // Partly outside the frame: only what fits is drawn.
    Frame edge(2720, 0);
    Bowl::draw(false, edge, -3, 2);
    EXPECT_EQ(at(edge, 0, 15), Bowl::colors().at('o'));
    EXPECT_FALSE(opaque(edge, 33, 15));
}

TEST(ExtraImages, PixelSettersStayInsideTheFrame)
{
    Frame f(2720, 0);
    ExtraImages::put(f, 33, 19, PixelColor(1, 2, 3));
    EXPECT_EQ(at(f, 33, 19), PixelColor(1, 2, 3));
    ExtraImages::putIfClear(f, 33, 19, PixelColor(7, 7, 7));
    EXPECT_EQ(at(f, 33, 19), PixelColor(1, 2, 3));
    ExtraImages::put(f, 34, 0, PixelColor(1, 1, 1));
    ExtraImages::put(f, 0, -1, PixelColor(1, 1, 1));
    ExtraImages::put(f, -1, 5, PixelColor(1, 1, 1));
    int painted = 0;
    for (size_t i = 3; i < f.size(); i += 4)
        painted += f[i] != 0;
    EXPECT_EQ(painted, 1);
    // A frame of the wrong size is left alone rather than written past its end.
    Frame shortFrame(16, 0);
    ExtraImages::put(shortFrame, 3, 0, PixelColor(1, 1, 1));
    Bowl::draw(true, shortFrame, 0, 1);
    EXPECT_EQ(shortFrame, Frame(16, 0));
}
