/*
 * Tests CatRenderer, which draws a profile's rigs into CatGrids and turns them into 34 by 20 RGBA
 * frames through one crop window shared by every frame. Rig lists come per pose in
 * DogPose::allCases order, then for the hungry and eat motions. grids builds the grids, union_
 * finds the column span of their solid cells, cropStart places the window from that span, and
 * render or frames return the finished frames. The tests cover frame counts and sizes, the window
 * rule with worked spans, agreement between render and the grid path, byte-exact survival through
 * PNG, and a per-breed pixel digest.
 */
#include "KivoCore/CatPalette.h"
#include "KivoCore/CatRenderer.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

// Lists come in the order render emits frames, so the i-th grid matches the i-th rendered frame in
// the window test.
std::vector<std::vector<CatRig>> allRigs()
{
    std::vector<std::vector<CatRig>> rigs;
    for (DogPose pose : DogPose::allCases())
        rigs.push_back(CatRig::rigs(pose));
    rigs.push_back(CatRig::rigs(ExtraMotion::hungry));
    rigs.push_back(CatRig::rigs(ExtraMotion::eat));
    return rigs;
}

// Alpha byte at column x, row y of a 34-pixel-wide RGBA frame.
int alphaAt(const CatRenderer::Frame& f, int x, int y) { return f[(size_t(y) * 34 + size_t(x)) * 4 + 3]; }

} // namespace

TEST(CatRenderer, FrameCountsAndSizes)
{
    for (const CatPreset& preset : CatProfile::presets()) {
        const auto r = CatRenderer::render(preset.profile);
        ASSERT_EQ(r.poses.size(), 7u);
        // Frames per pose in DogPose order: lying 3, slowWalk through run 4 each, sprint and
        // exhausted 6 each. Each frame is 34 * 20 * 4 = 2720 bytes.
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
        // Only hungry and eat have extra frames; special has none.
        EXPECT_EQ(r.extras.count(ExtraMotion::special), 0u);
    }
}

TEST(CatRenderer, OneWindowForEveryFrame)
{
    const CatProfile& profile = CatProfile::presets()[5].profile; // persian: large and fluffy
    const auto grids = CatRenderer::grids(profile, allRigs());
    // The union spans the solid columns of every grid of every motion, and one start x0 taken from
    // it crops all frames.
    const auto u = CatRenderer::union_(grids);
    ASSERT_TRUE(u);
    const int x0 = CatRenderer::cropStart(u);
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
            // Each rendered frame must equal its own grid cropped at the shared x0, so no frame
            // gets a window of its own.
            EXPECT_EQ(frames[i], g.rgba(palette, x0, 34)) << i;
            for (int y = 0; y < 20; ++y) {
                // An alpha of 255 in either edge column of the union, in any frame, shows that the
                // column is painted.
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
    // With no union the start is 12, which is also (58 - 34) / 2.
    EXPECT_EQ(CatRenderer::cropStart(std::nullopt), 12);
    EXPECT_EQ(CatRenderer::cropStart(S{20, 45}), 16); // 20 - (33 - 25) / 2
    EXPECT_EQ(CatRenderer::cropStart(S{20, 44}), 16); // odd spare column goes to the right
    // Span 10 to 10 has width 0, so the start is 10 - 33 / 2 = 10 - 16 = -6, and the window
    // reaches left of the grid.
    EXPECT_EQ(CatRenderer::cropStart(S{10, 10}), -6);
    // Width 57 gives 0 - (33 - 57) / 2 = 0 + 12 = 12.
    EXPECT_EQ(CatRenderer::cropStart(S{0, 57}), 12); // wider than the frame: cut on both sides
    EXPECT_EQ(CatRenderer::cropStart(S{0, 34}), 0);  // 0 - (33 - 34) / 2 truncates to 0

    // Grids holding only effects have no union.
    CatGrid fx(58, 20);
    fx.put(3, 3, CatPart::fx, CatTone::base, CatInk::zz);
    // A grid holding only an fx cell and an empty grid add no solid columns, so there is no union.
    EXPECT_FALSE(CatRenderer::union_({{fx}, {CatGrid(58, 20)}}));
    EXPECT_FALSE(CatRenderer::union_({}));
    CatGrid a(58, 20), b(58, 20);
    a.put(22, 5, CatPart::body, CatTone::base, CatInk::none);
    b.put(40, 18, CatPart::outline, CatTone::base, CatInk::none);
    // A body at column 22 and an outline at column 40, in different lists, give the span 22 to 40;
    // the fx cell at column 3 is left out.
    EXPECT_EQ(CatRenderer::union_({{a}, {fx, b}}), (S{22, 40}));
}

TEST(CatRenderer, FramesByMotion)
{
    const CatProfile& p = CatProfile::defaultCat();
    // special has no rig list, so frames returns nothing for it.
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
    // Pose lists are indexed by DogPose; this is the second walk frame.
    const CatRenderer::Frame& walk = r.poses[DogPose::walk][1];
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("walk.png"));
    // QImage wraps the frame bytes with a row stride of 34 * 4 and saves them as PNG.
    QImage(walk.data(), 34, 20, 34 * 4, QImage::Format_RGBA8888).save(path);
    const QImage back = QImage(path).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(back.size(), QSize(34, 20));
    for (int y = 0; y < 20; ++y)
        ASSERT_EQ(0, memcmp(back.constScanLine(y), walk.data() + y * 34 * 4, 34 * 4)) << y;

    // Transparent pixels are all zero; painted ones opaque.
    int opaque = 0;
    for (size_t i = 0; i < walk.size(); i += 4) {
        // A transparent pixel must have all-zero colour bytes, and a painted pixel must have alpha
        // 255, so no partial alpha appears.
        if (walk[i + 3] == 0) {
            EXPECT_EQ(walk[i] | walk[i + 1] | walk[i + 2], 0);
        } else {
            ++opaque;
            EXPECT_EQ(walk[i + 3], 255);
        }
    }
    // More than 150 opaque pixels rules out a nearly empty frame passing the comparison.
    EXPECT_GT(opaque, 150);
}

TEST(CatRenderer, EveryBreedDrawsItsKnownPixels)
{
    // Each breed's frames, motion by motion, reduced to a 64-bit FNV-1a digest of the RGBA bytes.
    // The digests come from a separate drawing of the same breeds, so a single wrong stamp cell,
    // preset colour or shade shows up here as the breed and motion it touches.
    const auto digest = [](const std::vector<CatRenderer::Frame>& frames) {
        // 64-bit FNV-1a over the bytes of all frames in the list, in order: start from the offset
        // basis, then xor in each byte and multiply by the FNV prime.
        uint64_t h = 0xcbf29ce484222325ull;
        for (const auto& f : frames)
            for (uint8_t b : f) {
                h ^= b;
                h *= 0x100000001b3ull;
            }
        return h;
    };
    struct Case {
        const char* id;
        uint64_t lists[9]; // lying, slowWalk, walk, fastWalk, run, sprint, exhausted, hungry, eat
    } cases[] = {
        {"korean-shorthair", {0x08cb23240edc0aff, 0x54fb17840f7e8603, 0x695830431727d37e, 0xcc7654b544272d26, 0xa0d2e0c759eb47d3,
                              0x74ea4f09dcdef1a9, 0x4f105c6c64c97aea, 0xd248f2f6342a8d50, 0x9762561e543a2d01}},
        {"cheese-tabby", {0xb72c8af50b625096, 0x6a7311fa194ed478, 0x8ad7b13440ec182a, 0x8060ebf36a6eed12, 0xe6dc770df4697dfb,
                          0xad7742bc19c35225, 0xd8fcce5a2e66071d, 0x0a77ee054aea05d7, 0xee2d05a3859ca0dd}},
        {"calico", {0x9b5859443c24c95d, 0xc875f952787d6224, 0xe8c637f26c53c57c, 0xba02e25c0ed3c82b, 0xd11b8c2a33ebc9f1,
                    0xa06e0e0438a2a212, 0x446d3a60a3094266, 0x45dbf5327dc1a103, 0x4055d833e999b8b5}},
        {"tuxedo", {0xcb00fafb06f5be92, 0x47297699a93eb82f, 0x9180a2c7de9dbaba, 0xfe2d898d96525490, 0x37799f0fba15889f,
                    0x2be93d3dbb760f26, 0x04455a1dbfc768b9, 0x3c38fd39b8b44335, 0x2a2073d5a7e81409}},
        {"russian-blue", {0x894458ce5a185a92, 0x42aab4f32b1be635, 0x9997eb4fa21a9d42, 0x3ba0e5b0297e459e, 0x3dfcdb61d9acb19b,
                          0x2ee1eeafb29d755c, 0xac8a3f365affc572, 0x6b39d5016ef4d7f7, 0x4c0aa6583c0cf505}},
        {"persian", {0xbbff6a82f9875074, 0xf895f2ac7a2187c1, 0xeb7003e670d55bb9, 0x3ffe402af004028e, 0x66d4df85e9499080,
                     0x4fc33414f7a0b6f1, 0x31691b044e93ec29, 0x9363e6108ded874f, 0x933bfc7a7621f9c5}},
        {"siamese", {0x516cb034c1f49d02, 0xd5764f445457c8b4, 0x70878c1aa2ac615a, 0xfaec302f44a3e67c, 0x9012d09d65f655ec,
                     0xadef051e70028104, 0xddd6545eb4e26bab, 0x4ae77297dc44d9bf, 0xd6433e6802179589}},
        {"munchkin", {0xc23bc3af1ad6420a, 0x7784b88d7c0c2f2f, 0x4a9b312b5e0cc21e, 0xcd56e3008f17b65a, 0xac25e3475e9ee46e,
                      0xd003a9d0d8c393cd, 0xcac2c50d90c36e21, 0x5d000452d26581d3, 0xaff98e6f232ac121}},
        {"scottish-fold", {0x4e5a3b8438763b2f, 0x0e85a641930626b7, 0xe99b354429fb9930, 0xeea339b15cfe5a52, 0xf8e3e6fed933e152,
                           0x699dc21d4e7b0537, 0xa532110375d0dd09, 0xdd7d4cc8528a812b, 0xf5c769d5ec480d6d}},
        {"norwegian-forest", {0x33ef64576579dbfb, 0xdb9443f7362a361c, 0x9d5e078f23b24e01, 0x5dfaf002330338d6, 0x7586975bd4be36d5,
                              0x97bcb036f385f973, 0xc0bb802010558797, 0x6ef2ebb37de98365, 0xa14320833d770469}},
        {"british-shorthair", {0x770a9b42c6efdbae, 0x71b60c6650401bdc, 0x3502cd945ccc3ea4, 0x5b80d191b68d6adc, 0x19235a8e9c4590c9,
                               0x3ce07185e80f4cf0, 0x597a60bc923b2150, 0x6b7e0e075137ddf8, 0xfa1e9bb15e487e25}},
        {"black-cat", {0x049301cdd72efaab, 0x04139920fd2e66fa, 0x2c0851b71ea2ad8f, 0x455811474eb13eb9, 0x359ff3297dd26028,
                       0xd553a27100adc9cd, 0x3079b6d3603de965, 0x0f8d35371f69efe6, 0x3cfe74c579f8dd25}},
    };
    const auto& presets = CatProfile::presets();
    // One row per preset in the same order; the id check keeps each row bound to its breed.
    ASSERT_EQ(presets.size(), std::size(cases));
    for (size_t i = 0; i < presets.size(); ++i) {
        ASSERT_EQ(presets[i].id, QString::fromLatin1(cases[i].id));
        const auto r = CatRenderer::render(presets[i].profile);
        // Lists 0 to 6 are the poses in DogPose order, and 7 and 8 are the hungry and eat extras.
        for (size_t p = 0; p < 7; ++p)
            EXPECT_EQ(digest(r.poses[p]), cases[i].lists[p]) << cases[i].id << " pose " << p;
        EXPECT_EQ(digest(r.extras.at(ExtraMotion::hungry)), cases[i].lists[7]) << cases[i].id << " hungry";
        EXPECT_EQ(digest(r.extras.at(ExtraMotion::eat)), cases[i].lists[8]) << cases[i].id << " eat";
    }
}
