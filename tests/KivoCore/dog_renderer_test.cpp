/*
 * Checks DogRenderer, which paints each pose's rig grids, finds the painted column range with
 * union_, centres a 34-column window on it with cropStart and returns each frame as 34 × 20 RGBA
 * bytes. The tests check crop arithmetic, frame shape and alpha, chosen pixels of the shiba in
 * every pose, and the QImage wrappers. They also confirm that a frame scaled and saved as PNG
 * reads back pixel-exact.
 */
#include "KivoCore/DogPalette.h"
#include "KivoCore/DogPreset.h"
#include "KivoCore/DogRenderer.h"
#include "KivoCore/DogRig.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

// Returns an empty profile after ADD_FAILURE when the id is unknown.
DogProfile preset(const char* id)
{
    for (const auto& p : DogProfile::presets())
        if (p.id == QLatin1String(id))
            return p.profile;
    ADD_FAILURE() << id;
    return {};
}

// Reads row-major RGBA from a 34-wide frame: pixel (2, 1) starts at byte (34 + 2) × 4 = 144. Each
// pixel read must be opaque.
PixelColor pixel(const std::vector<uint8_t>& frame, int x, int y)
{
    const size_t i = (size_t(y) * 34 + size_t(x)) * 4;
    EXPECT_EQ(frame[i + 3], 255) << x << "," << y;
    return PixelColor(frame[i], frame[i + 1], frame[i + 2]);
}

} // namespace

// From these cases, the start is the first painted column minus (34 − span) / 2, with division
// truncating toward zero: 20 − (34 − 26) / 2 = 16, and 5 − (34 − 36) / 2 = 6. No painted columns
// gives 12.
TEST(DogRenderer, CropCentresThePaintedColumns)
{
    EXPECT_EQ(DogRenderer::cropStart(std::pair{20, 45}), 16); // span 26
    EXPECT_EQ(DogRenderer::cropStart(std::pair{10, 42}), 10); // span 33: the odd column goes right
    EXPECT_EQ(DogRenderer::cropStart(std::pair{5, 40}), 6);   // span 36: cut at both sides
    EXPECT_EQ(DogRenderer::cropStart(std::pair{0, 34}), 0);   // span 35: (34 - 35) / 2 truncates to 0
    EXPECT_EQ(DogRenderer::cropStart(std::nullopt), 12);
}

// union_ takes lists of grids per pose and returns the lowest and highest painted columns. It
// returns nothing when there are no grids or only fx cells.
TEST(DogRenderer, UnionIgnoresEffectsAndEmptyGrids)
{
    std::vector<std::vector<ArtGrid>> grids(7);
    EXPECT_FALSE(DogRenderer::union_(grids));
    grids[0].push_back(ArtGrid(58, 20));
    grids[3].push_back(ArtGrid(58, 20));
    grids[3][0].put(2, 2, ArtPart::fx, ArtZone::coat, ArtInk::zz);
    EXPECT_FALSE(DogRenderer::union_(grids));
    grids[0][0].put(30, 5, ArtPart::outline, ArtZone::coat, ArtInk::none);
    grids[3][0].put(22, 9, ArtPart::body, ArtZone::coat, ArtInk::none);
    // The outline cell counts as painted, so columns 22 to 30 come from two different poses.
    EXPECT_EQ(DogRenderer::union_(grids), (std::pair{22, 30}));
}

// Every byte is fully opaque or fully transparent, and transparent pixels carry zero colour.
TEST(DogRenderer, FramesOfEveryPresetHaveTheRigShapeAndNoPartialAlpha)
{
    for (const DogPreset& p : DogProfile::presets()) {
        const auto frames = DogRenderer::frames(p.profile);
        ASSERT_EQ(frames.size(), 7u);
        for (DogPose pose : DogPose::allCases()) {
            const auto& list = frames[size_t(pose.rawValue())];
            ASSERT_EQ(list.size(), DogRig::rigs(pose).size()) << p.id.toStdString();
            for (const auto& f : list) {
                // 34 columns × 20 rows × 4 bytes = 2720.
                ASSERT_EQ(f.size(), 2720u);
                for (size_t i = 0; i < f.size(); i += 4) {
                    ASSERT_TRUE(f[i + 3] == 0 || f[i + 3] == 255);
                    if (f[i + 3] == 0) {
                        ASSERT_TRUE(f[i] == 0 && f[i + 1] == 0 && f[i + 2] == 0);
                    }
                }
            }
        }
        // The dog is centred: its painted columns leave at most one more free column on the right.
        int minX = 34, maxX = -1;
        for (const auto& list : frames)
            for (const auto& f : list)
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < 34; ++x)
                        if (f[(size_t(y) * 34 + size_t(x)) * 4 + 3]) {
                            minX = std::min(minX, x);
                            maxX = std::max(maxX, x);
                        }
        // left counts free columns before the dog, right counts them after it.
        const int left = minX, right = 33 - maxX;
        EXPECT_GE(left, 0);
        EXPECT_TRUE(right == left || right == left + 1) << p.id.toStdString() << " " << left << " " << right;
    }
}

TEST(DogRenderer, ChosenPixelsOfEveryPose)
{
    // The shiba's painted columns run 16 ... 43 (span 28), so the window starts at 13.
    const DogProfile shiba = preset("shiba");
    const auto grids = DogRenderer::grids(shiba);
    // Span 28 leaves 6 free columns, half of them on the left: 16 − 3 = 13.
    const int x0 = DogRenderer::cropStart(DogRenderer::union_(grids));
    ASSERT_EQ(x0, 13);
    const auto frames = DogRenderer::frames(shiba);
    const DogPalette pal(shiba);

    // The nose of frame 0 of each pose, from the head origin each rig gives; the outline is right of it.
    const std::pair<int, int> noses[7] = {{39, 14}, {41, 11}, {40, 9}, {41, 9}, {41, 9}, {42, 8}, {42, 9}};
    for (DogPose pose : DogPose::allCases()) {
        const auto [nx, ny] = noses[pose.rawValue()];
        const auto& f = frames[size_t(pose.rawValue())][0];
        // Grid columns are shifted by x0 into frame columns; rows are unchanged.
        EXPECT_EQ(pixel(f, nx - x0, ny), PixelColor(shiba.noseColor)) << pose.name().toStdString();
        EXPECT_EQ(pixel(f, nx + 1 - x0, ny), pal.outline) << pose.name().toStdString();
    }

    // DogPose values index the frame lists directly.
    const auto& walk = frames[DogPose::walk][0];
    EXPECT_EQ(pixel(walk, 35 - x0, 8), PixelColor::fromHex(QStringLiteral("#1F1A1B"))); // eye
    EXPECT_EQ(pixel(walk, 36 - x0, 8), PixelColor(255, 255, 255));                       // glint
    EXPECT_EQ(pixel(walk, 32 - x0, 3), pal.light);    // ear tip under open sky
    EXPECT_EQ(pixel(walk, 32 - x0, 5), pal.base);     // ear below ear
    EXPECT_EQ(pixel(walk, 25 - x0, 14), pal.secShade); // white-chested belly over open ground
    EXPECT_EQ(pixel(walk, 31 - x0, 17), pal.base);    // near front leg, paw zone, not socks
    EXPECT_EQ(pixel(walk, 28 - x0, 16), pal.shade);   // far leg

    const auto& lying = frames[DogPose::lying][0];
    EXPECT_EQ(pixel(lying, 35 - x0, 5), pal.zz);
    EXPECT_EQ(pixel(lying, 34 - x0, 14), pal.line); // sleeping eye lid
    EXPECT_EQ(pixel(lying, 25 - x0, 15), pal.line); // haunch line

    // Frame 1 of exhausted must show exactly three tongue and two sweat pixels, counting both
    // shades of each.
    const auto& exhausted = frames[DogPose::exhausted][1];
    int tongue = 0, sweat = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 34; ++x) {
            const size_t i = (size_t(y) * 34 + size_t(x)) * 4;
            const PixelColor c(exhausted[i], exhausted[i + 1], exhausted[i + 2]);
            tongue += exhausted[i + 3] && (c == pal.tongue || c == pal.tongueDark);
            sweat += exhausted[i + 3] && (c == pal.sweat || c == pal.sweatDark);
        }
    EXPECT_EQ(tongue, 3);
    EXPECT_EQ(sweat, 2);
}

TEST(DogRenderer, ImagesKeepTheBytesInRgbaOrder)
{
    // One opaque pixel followed by one fully transparent pixel.
    std::vector<uint8_t> bytes = {200, 100, 50, 255, 0, 0, 0, 0};
    const QImage image = DogRenderer::cgImage(bytes, 2, 1, false);
    ASSERT_FALSE(image.isNull());
    // Bytes are wrapped as premultiplied RGBA8888, and the interpolate flag is stored as an image
    // text.
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(200, 100, 50, 255));
    EXPECT_EQ(image.pixelColor(1, 0).alpha(), 0);
    EXPECT_EQ(image.text(QStringLiteral("interpolate")), QStringLiteral("false"));
    EXPECT_EQ(DogRenderer::cgImage(bytes, 2, 1, true).text(QStringLiteral("interpolate")), QStringLiteral("true"));
    bytes[0] = 1; // the image holds its own copy
    EXPECT_EQ(image.pixelColor(0, 0).red(), 200);
    EXPECT_EQ(image.constBits()[0], 200);

    // Bad input gives no image rather than a read past the end.
    EXPECT_TRUE(DogRenderer::cgImage(bytes, 3, 1, false).isNull());
    EXPECT_TRUE(DogRenderer::cgImage(bytes, 0, 1, false).isNull());
    EXPECT_TRUE(DogRenderer::cgImage(bytes, -2, -1, false).isNull());
    EXPECT_TRUE(DogRenderer::cgImage({}, 1, 1, false).isNull());
}

TEST(DogRenderer, ContextsAreTransparentOrAbsent)
{
    // A new context is fully transparent in the premultiplied RGBA format; zero, negative or huge
    // sizes give no context.
    const auto ctx = DogRenderer::context(3, 2);
    ASSERT_TRUE(ctx);
    EXPECT_EQ(ctx->size(), QSize(3, 2));
    EXPECT_EQ(ctx->format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(ctx->pixelColor(2, 1).alpha(), 0);
    EXPECT_FALSE(DogRenderer::context(0, 5));
    EXPECT_FALSE(DogRenderer::context(5, -1));
    EXPECT_FALSE(DogRenderer::context(1 << 20, 1 << 20));
}

TEST(DogRenderer, FrameSavedAsPngReadsBackPixelExact)
{
    const auto frames = DogRenderer::frames(DogProfile::defaultDog());
    const auto& f = frames[DogPose::run][2];
    const QImage art = DogRenderer::cgImage(f, 34, 20, false);
    // FastTransformation enlarges without filtering, so each source pixel becomes an 8 × 8 block
    // of one colour.
    const QImage big = art.scaled(34 * 8, 20 * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run-2.png"));
    ASSERT_TRUE(big.save(path));
    const QImage back = QImage(path).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(back.size(), QSize(272, 160));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 34; ++x) {
            const uint8_t* p = &f[(size_t(y) * 34 + size_t(x)) * 4];
            const QColor expected = p[3] ? QColor(p[0], p[1], p[2], 255) : QColor(0, 0, 0, 0);
            // Two opposite corners of each block are checked; transparent pixels are checked only
            // for zero alpha.
            for (auto [dx, dy] : {std::pair{0, 0}, {7, 7}}) {
                const QColor got = back.pixelColor(x * 8 + dx, y * 8 + dy);
                if (p[3])
                    ASSERT_EQ(got, expected) << x << "," << y;
                else
                    ASSERT_EQ(got.alpha(), 0) << x << "," << y;
            }
        }
}
