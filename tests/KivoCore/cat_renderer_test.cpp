#include "KivoCore/CatPalette.h"
#include "KivoCore/CatRenderer.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

std::vector<std::vector<CatRig>> allRigs()
{
    std::vector<std::vector<CatRig>> rigs;
    for (DogPose pose : DogPose::allCases())
        rigs.push_back(CatRig::rigs(pose));
    rigs.push_back(CatRig::rigs(ExtraMotion::hungry));
    rigs.push_back(CatRig::rigs(ExtraMotion::eat));
    return rigs;
}

int alphaAt(const CatRenderer::Frame& f, int x, int y) { return f[(size_t(y) * 34 + size_t(x)) * 4 + 3]; }

} // namespace

TEST(CatRenderer, FrameCountsAndSizes)
{
    for (const CatPreset& preset : CatProfile::presets()) {
        const auto r = CatRenderer::render(preset.profile);
        ASSERT_EQ(r.poses.size(), 7u);
        const size_t counts[] = {3, 4, 4, 4, 4, 6, 6};
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(r.poses[i].size(), counts[i]);
            for (const auto& f : r.poses[i])
                EXPECT_EQ(f.size(), 2720u);
        }
        ASSERT_EQ(r.extras.size(), 2u);
        for (ExtraMotion m : {ExtraMotion::hungry, ExtraMotion::eat}) {
            ASSERT_EQ(r.extras.count(m), 1u);
            EXPECT_EQ(r.extras.at(m).size(), 4u);
            for (const auto& f : r.extras.at(m))
                EXPECT_EQ(f.size(), 2720u);
        }
        EXPECT_EQ(r.extras.count(ExtraMotion::special), 0u);
    }
}

TEST(CatRenderer, OneWindowForEveryFrame)
{
    const CatProfile& profile = CatProfile::presets()[5].profile; // persian: large and fluffy
    const auto grids = CatRenderer::grids(profile, allRigs());
    const auto u = CatRenderer::union_(grids);
    ASSERT_TRUE(u);
    const int x0 = CatRenderer::windowStart(u);
    const CatPalette palette(profile);
    const auto r = CatRenderer::render(profile);

    std::vector<CatRenderer::Frame> frames;
    for (const auto& list : r.poses)
        frames.insert(frames.end(), list.begin(), list.end());
    for (ExtraMotion m : {ExtraMotion::hungry, ExtraMotion::eat})
        frames.insert(frames.end(), r.extras.at(m).begin(), r.extras.at(m).end());

    size_t i = 0;
    bool leftUsed = false, rightUsed = false;
    for (const auto& list : grids)
        for (const CatGrid& g : list) {
            ASSERT_LT(i, frames.size());
            EXPECT_EQ(frames[i], g.rgba(palette, x0, 34)) << i;
            for (int y = 0; y < 20; ++y) {
                leftUsed |= alphaAt(frames[i], u->minX - x0, y) == 255;
                rightUsed |= alphaAt(frames[i], u->maxX - x0, y) == 255;
            }
            ++i;
        }
    EXPECT_EQ(i, frames.size());
    // The union's edge columns are inside the frame and painted somewhere.
    EXPECT_TRUE(leftUsed);
    EXPECT_TRUE(rightUsed);
    EXPECT_GE(u->minX - x0, 0);
    EXPECT_LT(u->maxX - x0, 34);
}

TEST(CatRenderer, WindowStart)
{
    using S = CatRenderer::Span;
    EXPECT_EQ(CatRenderer::windowStart(std::nullopt), 12);
    EXPECT_EQ(CatRenderer::windowStart(S{20, 45}), 16); // 20 - (33 - 25) / 2
    EXPECT_EQ(CatRenderer::windowStart(S{20, 44}), 16); // odd spare column goes to the right
    EXPECT_EQ(CatRenderer::windowStart(S{10, 10}), -6);
    EXPECT_EQ(CatRenderer::windowStart(S{0, 57}), 12); // wider than the frame: cut on both sides
    EXPECT_EQ(CatRenderer::windowStart(S{0, 34}), 0);  // 0 - (33 - 34) / 2 truncates to 0

    // Grids holding only effects have no union.
    CatGrid fx(58, 20);
    fx.put(3, 3, CatPart::fx, CatTone::base, CatInk::zz);
    EXPECT_FALSE(CatRenderer::union_({{fx}, {CatGrid(58, 20)}}));
    EXPECT_FALSE(CatRenderer::union_({}));
    CatGrid a(58, 20), b(58, 20);
    a.put(22, 5, CatPart::body, CatTone::base, CatInk::none);
    b.put(40, 18, CatPart::outline, CatTone::base, CatInk::none);
    EXPECT_EQ(CatRenderer::union_({{a}, {fx, b}}), (S{22, 40}));
}

TEST(CatRenderer, FramesByMotion)
{
    const CatProfile& p = CatProfile::defaultCat();
    EXPECT_FALSE(CatRenderer::frames(p, ExtraMotion::special));
    const auto r = CatRenderer::render(p);
    EXPECT_EQ(CatRenderer::frames(p), r.poses);
    EXPECT_EQ(CatRenderer::frames(p, ExtraMotion::eat), r.extras.at(ExtraMotion::eat));
    // Same profile, same pixels.
    EXPECT_EQ(CatRenderer::render(p), r);
}

TEST(CatRenderer, FramesSurviveAPngRoundTrip)
{
    // The frames are plain RGBA: written as PNG and read back they keep every byte.
    const auto r = CatRenderer::render(CatProfile::presets()[2].profile); // calico
    const CatRenderer::Frame& walk = r.poses[DogPose::walk][1];
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("walk.png"));
    QImage(walk.data(), 34, 20, 34 * 4, QImage::Format_RGBA8888).save(path);
    const QImage back = QImage(path).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(back.size(), QSize(34, 20));
    for (int y = 0; y < 20; ++y)
        ASSERT_EQ(0, memcmp(back.constScanLine(y), walk.data() + y * 34 * 4, 34 * 4)) << y;

    // Transparent pixels are all zero; painted ones opaque.
    int opaque = 0;
    for (size_t i = 0; i < walk.size(); i += 4) {
        if (walk[i + 3] == 0) {
            EXPECT_EQ(walk[i] | walk[i + 1] | walk[i + 2], 0);
        } else {
            ++opaque;
            EXPECT_EQ(walk[i + 3], 255);
        }
    }
    EXPECT_GT(opaque, 150);
}
