/*
 * Tests RenderStyle. It covers the raw values and captions, then the pixel steps: pixelate to six
 * levels, EPX doubling, repeated doubling up to 272 wide, and rasterising a Picture to RGBA bytes.
 * restyle must leave art alone when it already matches the style, pixelate smooth art for the
 * pixel style, and double pixel art for the illustration style. The byte helpers treat an image as
 * tightly packed RGBA rows of 4 bytes per pixel, with pixel (x, y) at index (y*w+x)*4.
 */
#include "KivoCore/DogPose.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRenderer.h"
#include "KivoCore/Localization.h"
#include "Sprite/BarArtImages.h"
#include "Sprite/RenderStyle.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

using Bytes = std::vector<uint8_t>;
using Pixel = std::array<uint8_t, 4>;

// Opaque black and white, the two colours the EPX tests use.
const Pixel kBlack = {0, 0, 0, 255};
const Pixel kWhite = {255, 255, 255, 255};

// Builds w*h copies of one pixel; w or h of 0 gives an empty buffer.
Bytes fill(int w, int h, Pixel p)
{
    Bytes out;
    for (int i = 0; i < w * h; ++i)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Overwrites one pixel in place; the caller keeps x and y inside the w-wide buffer.
void set(Bytes& b, int w, int x, int y, Pixel p)
{
    std::copy(p.begin(), p.end(), b.begin() + long((size_t(y) * size_t(w) + size_t(x)) * 4));
}

// Reads one pixel back as four bytes.
Pixel at(const Bytes& b, int w, int x, int y)
{
    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
    return {b[i], b[i + 1], b[i + 2], b[i + 3]};
}

// The picture's black pixels as one text row per image row ("#" black, "." other).
std::vector<std::string> blackMap(const RenderStyle::Rgba& r)
{
    std::vector<std::string> rows;
    for (int y = 0; y < r.height; ++y) {
        std::string row;
        for (int x = 0; x < r.width; ++x)
            row += at(r.bytes, r.width, x, y) == kBlack ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Copies only width*4 bytes per scanline, dropping any row padding QImage adds, so the result
// lines up with packed Bytes.
Bytes bytesOf(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    Bytes out;
    for (int y = 0; y < rgba.height(); ++y)
        out.insert(out.end(), rgba.constScanLine(y), rgba.constScanLine(y) + size_t(rgba.width()) * 4);
    return out;
}

std::vector<int> widths(const Picture& p)
{
    std::vector<int> out;
    for (const QImage& r : p.representations())
        out.push_back(r.width());
    return out;
}

// The first walk frame of the default dog: real pixel art, 34 x 20.
const Bytes& dogFrame()
{
    // Rendered once and kept in a static, because several tests reuse the same frame.
    static const Bytes frame = DogRenderer::frames(DogProfile::defaultDog())[DogPose::walk][0];
    return frame;
}

// A smooth-drawn picture: a soft radial blob with partial alpha at its rim.
Picture smoothBlob()
{
    // 272 x 160 is 34 x 20 points at density 8.
    QImage art(272, 160, QImage::Format_RGBA8888_Premultiplied);
    art.fill(Qt::transparent);
    QPainter painter(&art);
    // Antialiasing leaves partly transparent pixels at the rim, which the pixel style must turn
    // fully opaque or fully clear.
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(136, 80), 80);
    g.setColorAt(0, QColor(250, 180, 60));
    g.setColorAt(1, QColor(90, 40, 160));
    painter.setBrush(g);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(136, 80), 110, 70);
    painter.end();
    // Wraps the drawing as smooth art.
    return BarArt::smooth(art);
}

} // namespace

TEST(RenderStyle, RawValuesAndCaptions)
{
    std::vector<QString> raws;
    for (RenderStyle s : RenderStyle::allCases())
        raws.push_back(s.rawValue());
    // Raw values are listed in allCases order.
    EXPECT_EQ(raws, (std::vector<QString>{"auto", "pixel", "illustration"}));
    for (RenderStyle s : RenderStyle::allCases())
        EXPECT_EQ(RenderStyle::fromRaw(s.rawValue()), s);
    // fromRaw is exact: wrong case, a plural, an empty string or a leading space all fail.
    for (const char* text : {"Auto", "pixels", "", " pixel"})
        EXPECT_FALSE(RenderStyle::fromRaw(QString::fromUtf8(text))) << text;

    EXPECT_EQ(RenderStyle(RenderStyle::pixel).label(), QStringLiteral("도트"));
    EXPECT_EQ(RenderStyle(RenderStyle::illustration).note(),
              QStringLiteral("도트 그림은 매끈하게, 사진 캐릭터는 실사로 보여 줘요"));
    // Every caption has an English entry.
    for (RenderStyle s : RenderStyle::allCases()) {
        EXPECT_TRUE(Lang::english(s.label())) << s.label().toStdString();
        EXPECT_TRUE(Lang::english(s.note())) << s.note().toStdString();
    }
    // Forces English captions; the override is reset to nullopt afterwards, so later tests see the
    // default language again.
    Lang::setOverride(true);
    EXPECT_EQ(RenderStyle(RenderStyle::auto_).label(), QStringLiteral("Auto"));
    EXPECT_EQ(RenderStyle(RenderStyle::pixel).note(), QStringLiteral("Shows every character as crisp pixel art"));
    Lang::setOverride(std::nullopt);
}

TEST(RenderStyle, PixelateLandsOnSixLevels)
{
    struct Case {
        Pixel in, out;
    };
    // Each channel lands on the nearest multiple of 51. For example 25, 26 and 127 give 0, 51 and
    // 102, and 128, 229 and 230 give 153, 204 and 255; an alpha of 128 or more becomes 255.
    const std::vector<Case> cases = {
        {{200, 10, 10, 127}, {0, 0, 0, 0}},           // under half alpha: clear
        {{128, 64, 0, 128}, {255, 102, 0, 255}},      // premultiplied colour is undone first
        {{255, 255, 255, 255}, {255, 255, 255, 255}}, // white stays
        {{25, 26, 127, 255}, {0, 51, 102, 255}},      // level boundaries
        {{128, 229, 230, 255}, {153, 204, 255, 255}},
    };
    for (const Case& c : cases) {
        const Bytes out = RenderStyle::pixelate(Bytes(c.in.begin(), c.in.end()));
        EXPECT_EQ(at(out, 1, 0, 0), c.out) << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]) << ","
                                           << int(c.in[3]);
    }
    EXPECT_TRUE(RenderStyle::pixelate({}).empty());
    // Fewer than 4 bytes is no whole pixel, so the same length comes back zeroed.
    EXPECT_EQ(RenderStyle::pixelate({9, 9, 9}), (Bytes{0, 0, 0}));
    // A trailing partial pixel is left clear, the whole one before it converted.
    EXPECT_EQ(RenderStyle::pixelate({255, 0, 0, 255, 7, 7}), (Bytes{255, 0, 0, 255, 0, 0}));
}

TEST(RenderStyle, EpxDoublesSmallPictures)
{
    // A 1 x 1 input becomes 2 x 2, with the one pixel copied four times.
    const RenderStyle::Rgba one = RenderStyle::epx(Bytes{1, 2, 3, 4}, 1, 1);
    EXPECT_EQ(one.width, 2);
    EXPECT_EQ(one.height, 2);
    EXPECT_EQ(one.bytes, (Bytes{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));

    Bytes corner = fill(2, 2, kWhite);
    set(corner, 2, 0, 0, kBlack);
    // A lone black corner pixel fills three of its four EPX quadrants, and the quadrant facing the
    // white interior stays white.
    EXPECT_EQ(blackMap(RenderStyle::epx(corner, 2, 2)), (std::vector<std::string>{"##..", "#...", "....", "...."}));

    Bytes diagonal = fill(3, 3, kWhite);
    for (int i = 0; i < 3; ++i)
        set(diagonal, 3, i, i, kBlack);
    // EPX joins the diagonal into a thick staircase instead of enlarging it into blocks.
    EXPECT_EQ(blackMap(RenderStyle::epx(diagonal, 3, 3)),
              (std::vector<std::string>{"##....", "#.#...", ".###..", "..###.", "...#.#", "....##"}));
    // Non-square: the right and bottom edges clamp to the last column and row.
    const RenderStyle::Rgba wide = RenderStyle::epx(fill(3, 1, kWhite), 3, 1);
    EXPECT_EQ(wide.width, 6);
    EXPECT_EQ(wide.height, 2);
    EXPECT_EQ(wide.bytes, fill(6, 2, kWhite));
}

TEST(RenderStyle, EpxOfEmptyOrShortInput)
{
    // A zero width gives no bytes, but the height is still doubled, from 5 to 10.
    const RenderStyle::Rgba empty = RenderStyle::epx({}, 0, 5);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 10);
    EXPECT_TRUE(empty.bytes.empty());
    // Fewer bytes than the size says are never read past: the picture comes out clear.
    const RenderStyle::Rgba shortInput = RenderStyle::epx(fill(2, 1, kWhite), 2, 2);
    EXPECT_EQ(shortInput.width, 4);
    EXPECT_EQ(shortInput.height, 4);
    EXPECT_EQ(shortInput.bytes, Bytes(64, 0));
}

TEST(RenderStyle, RepeatedDoublingStopsAt272)
{
    struct Case {
        int w, h, endW, endH;
    };
    // Doubling repeats while the width is below 272: 34 becomes 68, then 136, then 272, and 271
    // becomes 542. A width of 300 is left alone, and a width of 0 stops at once, so its height of
    // 3 is not doubled either.
    for (const Case c : {Case{34, 20, 272, 160}, Case{68, 40, 272, 160}, Case{136, 80, 272, 160},
                         Case{272, 160, 272, 160}, Case{300, 2, 300, 2}, Case{271, 1, 542, 2}, Case{0, 3, 0, 3}}) {
        const RenderStyle::Rgba r = RenderStyle::doubled(fill(c.w, c.h, kWhite), c.w, c.h);
        EXPECT_EQ(r.width, c.endW) << c.w;
        EXPECT_EQ(r.height, c.endH) << c.w;
        EXPECT_EQ(r.bytes.size(), size_t(c.endW) * size_t(c.endH) * 4) << c.w;
    }
}

TEST(RenderStyle, RasterDrawsPixelArtExactlyForTheAppearance)
{
    const Bytes& frame = dogFrame();
    // An adaptive picture, carrying both the light art and its dark-bar variant.
    const Picture art = BarArt::adaptive(frame, BarArt::outlineColor(frame, 34, 20), 34, 20);
    // The last flag picks the dark appearance; both flags false give the light bitmap.
    const Bytes light = RenderStyle::raster(art, 68, 40, false, false);
    ASSERT_EQ(light.size(), size_t(68 * 40 * 4));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 68; ++x)
            ASSERT_EQ(at(light, 68, x, y), at(frame, 34, x / 2, y / 2)) << x << "," << y;
    // The dark appearance draws the dark-bar variant.
    const Bytes dark = RenderStyle::raster(art, 34, 20, false, true);
    EXPECT_EQ(dark, BarArt::darkBarVariant(frame, BarArt::outlineColor(frame, 34, 20), 34, 20));
    EXPECT_NE(dark, frame);
    // A zero width gives no bytes.
    EXPECT_TRUE(RenderStyle::raster(art, 0, 20, false, false).empty());
}

TEST(RenderStyle, AutoAndMatchingArtAreLeftAsTheyAre)
{
    const Picture pixelArt = BarArt::image(dogFrame(), 34, 20);
    const Picture smooth = smoothBlob();
    // restyle returns the very same Picture when the style is auto or already matches the art.
    EXPECT_TRUE(RenderStyle(RenderStyle::auto_).restyle(pixelArt, false, 1).isSameObject(pixelArt));
    EXPECT_TRUE(RenderStyle(RenderStyle::auto_).restyle(smooth, true, 2).isSameObject(smooth));
    EXPECT_TRUE(RenderStyle(RenderStyle::pixel).restyle(pixelArt, false, 1).isSameObject(pixelArt));
    EXPECT_TRUE(RenderStyle(RenderStyle::illustration).restyle(smooth, true, 2).isSameObject(smooth));
}

TEST(RenderStyle, PixelStylePixelatesSmoothArt)
{
    // Smooth density-2 input comes out as pixel art of 34 x 20 points, with 68- and 272-wide
    // bitmaps.
    const Picture out = RenderStyle(RenderStyle::pixel).restyle(smoothBlob(), true, 2);
    EXPECT_EQ(out.size(), QSizeF(34, 20));
    EXPECT_FALSE(out.smooth());
    EXPECT_EQ(widths(out), (std::vector<int>{68, 272}));
    // Its 68 x 40 bitmap is the pixelated raster: opaque or clear, six levels.
    const Bytes bytes = bytesOf(out.representations().front());
    ASSERT_EQ(bytes.size(), size_t(68 * 40 * 4));
    int opaque = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        // Alpha is only 0 or 255, clear pixels are all zero, and opaque channels are multiples of
        // 51.
        ASSERT_TRUE(bytes[i + 3] == 0 || bytes[i + 3] == 255);
        if (bytes[i + 3] == 0) {
            ASSERT_EQ(bytes[i] | bytes[i + 1] | bytes[i + 2], 0);
            continue;
        }
        ++opaque;
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(bytes[i + size_t(c)] % 51, 0);
    }
    // More than a third of the pixels must stay opaque, so the blob was not wiped out.
    EXPECT_GT(opaque, 68 * 40 / 3);
}

TEST(RenderStyle, IllustrationDoublesPixelArtTo272)
{
    const RenderStyle style = RenderStyle::illustration;
    for (int density : {1, 2, 8}) {
        SCOPED_TRACE(density);
        const int w = 34 * density, h = 20 * density;
        // Pixel art at this density: the dog frame enlarged nearest-neighbour.
        const Bytes art = RenderStyle::raster(BarArt::image(dogFrame(), 34, 20), w, h, false, false);
        const Picture out = style.restyle(BarArt::image(art, w, h), false, density);
        EXPECT_TRUE(out.smooth());
        EXPECT_FALSE(out.hasDarkVariant());
        EXPECT_EQ(out.size(), QSizeF(34, 20));
        // Whatever the density, the result carries 34-, 68- and 272-wide bitmaps.
        EXPECT_EQ(widths(out), (std::vector<int>{34, 68, 272}));
        // The full-size bitmap is the art doubled with EPX up to 272 (not at all at density 8).
        const RenderStyle::Rgba expected = RenderStyle::doubled(art, w, h);
        EXPECT_EQ(bytesOf(out.representations().back()), expected.bytes);
        if (density == 8) {
            EXPECT_EQ(expected.bytes, art);
        }
    }
}

TEST(RenderStyle, IllustrationFollowsTheAppearanceWhenTheArtDoes)
{
    const Bytes& frame = dogFrame();
    const PixelColor outline = BarArt::outlineColor(frame, 34, 20);
    // Input that has a dark variant keeps one after restyling.
    const Picture out = RenderStyle(RenderStyle::illustration).restyle(BarArt::adaptive(frame, outline, 34, 20), false, 1);
    ASSERT_TRUE(out.hasDarkVariant());
    const RenderStyle::Rgba light = RenderStyle::doubled(frame, 34, 20);
    const RenderStyle::Rgba dark = RenderStyle::doubled(BarArt::darkBarVariant(frame, outline, 34, 20), 34, 20);
    // Asking for 272 x 160 returns the full-size doubled bitmap for each appearance.
    EXPECT_EQ(bytesOf(out.bitmap(QSize(272, 160), Appearance::light)), light.bytes);
    EXPECT_EQ(bytesOf(out.bitmap(QSize(272, 160), Appearance::dark)), dark.bytes);
    // Drawn at 2x into a 34 x 20-point canvas, the dark one shows the lightened outline.
    QImage canvas(68, 40, QImage::Format_RGBA8888_Premultiplied);
    canvas.fill(Qt::transparent);
    canvas.setDevicePixelRatio(2);
    QPainter painter(&canvas);
    // A 34 x 20-point rect at device pixel ratio 2 covers the whole 68 x 40 canvas.
    out.draw(painter, QRectF(0, 0, 34, 20), Appearance::dark);
    painter.end();
    bool lavender = false;
    for (int y = 0; y < 40 && !lavender; ++y)
        for (int x = 0; x < 68 && !lavender; ++x)
            lavender = canvas.pixel(x, y) == qRgba(140, 134, 168, 255);
    EXPECT_TRUE(lavender);
}
