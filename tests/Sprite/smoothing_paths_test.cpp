// The sprite pixel work checked against plain, obviously right forms of it:
// EPX pixel by pixel with clamped neighbours, every smooth reduction against
// the shared step-by-step downsample, nearest-neighbour pixel by pixel.
#include "KivoCore/BarArt.h"
#include "KivoCore/DogRenderer.h"
#include "Sprite/BarArtImages.h"
#include "Sprite/RenderStyle.h"
#include "Sprite/SmoothArt.h"

#include <QColorSpace>
#include <gtest/gtest.h>
#include <random>

using namespace kivo;

namespace {

using Bytes = std::vector<uint8_t>;

// Random art of few colours (so EPX's equal-neighbour rules fire often),
// premultiplied, some pixels clear.
Bytes blotches(int w, int h, unsigned seed)
{
    // A fixed seed makes each case the same art on every run, so a failure can be replayed.
    std::mt19937 rng(seed);
    // Each palette word is spread low byte first into a pixel's four bytes, so byte 3 of the pixel
    // comes from the word's top byte.
    const uint32_t palette[] = {0x00000000, 0xFF000000, 0xFFFFFFFF, 0xFF2060C0, 0x80402010};
    Bytes out(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < out.size(); i += 4) {
        // Drawing from only five values makes equal neighbours common, which is what exercises
        // EPX's equality branches.
        const uint32_t v = palette[rng() % 5];
        for (int c = 0; c < 4; ++c)
            out[i + size_t(c)] = uint8_t(v >> (8 * c));
    }
    return out;
}

// Premultiplied noise with every alpha, and so every rounding case.
QImage noise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // Alpha takes every value 0..255, one per pixel.
            const int a = int(rng() % 256);
            // Each colour channel is drawn from 0..a, so it never exceeds alpha and the bytes stay
            // valid premultiplied data; a clear pixel is forced to all zeros.
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] = uint8_t(a == 0 ? 0 : rng() % unsigned(a + 1));
            row[x * 4 + 3] = uint8_t(a);
        }
    }
    return image;
}

// Reference EPX: each source pixel p becomes a 2 x 2 block, chosen from its neighbours above (a),
// right (b), left (c) and below (d).
RenderStyle::Rgba plainEpx(const Bytes& in, int w, int h)
{
    // Coordinates are clamped to the edge, so a border pixel counts itself as its missing
    // neighbour. For a 1 x 1 image all four neighbours equal p, and every branch keeps p.
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        // Returns a copy of the four bytes, so the equality tests below compare whole pixels byte
        // for byte.
        return Bytes(in.begin() + long(i), in.begin() + long(i) + 4);
    };
    // The output is 2w x 2h, which is 16 bytes per source pixel.
    RenderStyle::Rgba out{Bytes(size_t(w) * size_t(h) * 16), w * 2, h * 2};
    auto put = [&](int x, int y, const Bytes& p) {
        std::copy(p.begin(), p.end(), out.bytes.begin() + long((size_t(y) * size_t(out.width) + size_t(x)) * 4));
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Bytes p = at(x, y), a = at(x, y - 1), b = at(x + 1, y), c = at(x - 1, y), d = at(x, y + 1);
            // The top-left corner takes the upper pixel only when left and upper agree and the
            // opposite pair differ. The three other corners are the same rule turned a quarter
            // each time.
            put(2 * x, 2 * y, c == a && c != d && a != b ? a : p);
            put(2 * x + 1, 2 * y, a == b && a != c && b != d ? b : p);
            put(2 * x, 2 * y + 1, d == c && a != c && b != d ? c : p);
            put(2 * x + 1, 2 * y + 1, b == d && c != d && a != b ? d : p);
        }
    return out;
}

} // namespace

TEST(SmoothingPaths, EpxMatchesThePixelByPixelRule)
{
    struct Case {
        int w, h;
    };
    unsigned seed = 1;
    // The 1-wide and 1-high cases put every pixel on an edge, where clamping decides the
    // neighbours.
    for (const Case c : {Case{1, 1}, Case{1, 7}, Case{7, 1}, Case{2, 2}, Case{34, 20}, Case{68, 40}, Case{13, 9}}) {
        const Bytes art = blotches(c.w, c.h, seed++);
        EXPECT_EQ(RenderStyle::epx(art, c.w, c.h), plainEpx(art, c.w, c.h)) << c.w << "x" << c.h;
    }
    // Doubling to 272 is EPX applied again and again.
    const Bytes art = blotches(34, 20, 99);
    RenderStyle::Rgba expected{art, 34, 20};
    // Starting at 34 wide, three passes give 68, 136 and then 272.
    while (expected.width < 272)
        expected = plainEpx(expected.bytes, expected.width, expected.height);
    EXPECT_EQ(RenderStyle::doubled(art, 34, 20), expected);
}

TEST(SmoothingPaths, DoubledImageIsTheDoubledBytes)
{
    // Direct passes for art under 272 wide; the plain path for art already
    // wide enough, without rows, or short of bytes (a clear picture).
    struct Case {
        int w, h;
        size_t bytes;
    };
    unsigned seed = 40;
    for (const Case c : {Case{34, 20, 34 * 20 * 4}, Case{1, 3, 12}, Case{271, 2, 271 * 2 * 4}, Case{136, 80, 136 * 80 * 4},
                         Case{272, 4, 272 * 4 * 4}, Case{34, 0, 0}, Case{34, 20, 100}, Case{0, 5, 0}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + std::to_string(c.bytes));
        // The height is raised to at least 1 so that blotches has bytes to give. The resize then
        // cuts them to the case's byte count, which leaves nothing for 0 bytes and too few for the
        // 100-byte case.
        Bytes art = blotches(c.w, std::max(c.h, 1), seed++);
        art.resize(c.bytes);
        const RenderStyle::Rgba big = RenderStyle::doubled(art, c.w, c.h);
        // The expected image wraps the same doubled bytes with the last argument true, the form
        // that carries the interpolate text checked below.
        const QImage expected = DogRenderer::cgImage(big.bytes, big.width, big.height, true);
        const QImage image = SmoothArt::doubled(art, c.w, c.h);
        EXPECT_EQ(image, expected);
        EXPECT_EQ(image.isNull(), expected.isNull());
        if (!image.isNull()) {
            EXPECT_EQ(image.format(), QImage::Format_RGBA8888_Premultiplied);
            EXPECT_EQ(image.colorSpace(), expected.colorSpace());
            EXPECT_EQ(image.text(QStringLiteral("interpolate")), QStringLiteral("true"));
        }
    }
}

TEST(SmoothingPaths, SmoothReductionsAreTheDownsampledArt)
{
    // Even sizes halve exactly all the way; the odd ones and 50 wide take
    // uneven steps.
    struct Case {
        int w, h;
    };
    unsigned seed = 7;
    for (const Case c : {Case{272, 160}, Case{544, 320}, Case{136, 100}, Case{270, 161}, Case{50, 30}, Case{139, 81}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const QImage art = noise(c.w, c.h, seed++);
        const Picture p = BarArt::smooth(art);
        std::vector<QImage> expected;
        // Each of 34 and 68 that is narrower than the art adds a reduction, with its height scaled
        // in 64-bit integer division. For 270 x 161 that gives 34 x 20 (5474 / 270) and 68 x 40
        // (10948 / 270). For 50 x 30 only 34 x 20 is added.
        for (int target : {34, 68})
            if (c.w > target)
                expected.push_back(*BarArt::downsample(art, target, int(qint64(target) * c.h / c.w)));
        // The art at full size is always the last representation.
        expected.push_back(art);
        ASSERT_EQ(p.representations().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(p.representations()[i], expected[i]) << i;
    }
    // Art in another pixel format is reduced the same way.
    const QImage argb = noise(272, 160, 3).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const Picture p = BarArt::smooth(argb);
    ASSERT_EQ(p.representations().size(), 3u);
    EXPECT_EQ(p.representations()[0], *BarArt::downsample(argb, 34, 20));
    EXPECT_EQ(p.representations()[1], *BarArt::downsample(argb, 68, 40));
}

TEST(SmoothingPaths, NearestResamplingTakesThePixelUnderEachCentre)
{
    // A 5 x 3 source, so every output coordinate maps back into five columns and three rows.
    const QImage source = noise(5, 3, 11);
    // Whole factors (each way on its own), uneven ones and reductions.
    for (const QSize size : {QSize(10, 6), QSize(40, 24), QSize(15, 3), QSize(5, 9), QSize(7, 4), QSize(3, 2), QSize(12, 5)}) {
        const QImage out = Picture::resampled(source, size, false);
        ASSERT_EQ(out.size(), size);
        ASSERT_EQ(out.format(), QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // Integer form of floor((x + 0.5) * 5 / width). For width 10 and x 3 it gives 35 /
                // 20 = 1. For width 3 and x 1 it gives 15 / 6 = 2.
                const int sx = (2 * x + 1) * 5 / (2 * size.width());
                const int sy = (2 * y + 1) * 3 / (2 * size.height());
                const auto word = [](const QImage& image, int px, int py) {
                    // The pixel is read as one 32-bit word, so all four bytes are compared at
                    // once.
                    return reinterpret_cast<const uint32_t*>(image.constScanLine(py))[px];
                };
                ASSERT_EQ(word(out, x, y), word(source, sx, sy)) << size.width() << "x" << size.height() << " at " << x
                                                                 << "," << y;
            }
    }
}
