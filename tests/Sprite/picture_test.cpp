#include "Sprite/Picture.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

const QRgb kRed = qRgba(255, 0, 0, 255);
const QRgb kBlue = qRgba(0, 0, 255, 255);
const QRgb kGreen = qRgba(0, 255, 0, 255);
const QRgb kClear = qRgba(0, 0, 0, 0);

// A bitmap from rows of letters: r red, b blue, g green, anything else clear.
QImage art(const std::vector<std::string>& rows)
{
    QImage image(int(rows.front().size()), int(rows.size()), QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            image.setPixel(x, y, c == 'r' ? kRed : c == 'b' ? kBlue : c == 'g' ? kGreen : kClear);
        }
    return image;
}

// A transparent canvas of w x h device pixels at the given screen scale.
QImage canvas(int w, int h, double scale)
{
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    return image;
}

QImage drawn(const Picture& picture, int w, int h, double scale, Appearance appearance,
             Sampling sampling = Sampling::automatic)
{
    QImage out = canvas(w, h, scale);
    QPainter painter(&out);
    picture.draw(painter, QRectF(0, 0, w / scale, h / scale), appearance, sampling);
    painter.end();
    return out;
}

bool onlyColoursOf(const QImage& image, const std::vector<QRgb>& colours)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::find(colours.begin(), colours.end(), image.pixel(x, y)) == colours.end())
                return false;
    return true;
}

} // namespace

TEST(Picture, PixelArtIsEnlargedNearestNeighbourAtEveryScale)
{
    const Picture p(QSizeF(2, 2), {art({"rb", "gr"})}, false);
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        // 8 x 8 device pixels: every art pixel is an exact 4 x 4 block.
        const QImage out = drawn(p, 8, 8, scale, Appearance::light);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const QRgb want = (y < 4) ? (x < 4 ? kRed : kBlue) : (x < 4 ? kGreen : kRed);
                ASSERT_EQ(out.pixel(x, y), want) << x << "," << y;
            }
    }
}

TEST(Picture, UnevenEnlargementKeepsExactColours)
{
    // 3 -> 7 pixels wide has no whole ratio: pixels come out uneven, never blended.
    const Picture p(QSizeF(3, 1), {art({"rbg"})}, false);
    const QImage out = drawn(p, 7, 2, 1, Appearance::light);
    EXPECT_TRUE(onlyColoursOf(out, {kRed, kBlue, kGreen}));
    EXPECT_EQ(out.pixel(0, 0), kRed);
    EXPECT_EQ(out.pixel(3, 0), kBlue);
    EXPECT_EQ(out.pixel(6, 1), kGreen);
}

TEST(Picture, EachScaleDrawsItsOwnBitmap)
{
    // Marked bitmaps show which one a screen scale uses.
    const Picture p(QSizeF(2, 1), {art({"rr"}), art({"bbbb", "bbbb"}), art({"gggggg", "gggggg", "gggggg"})}, false);
    EXPECT_EQ(drawn(p, 2, 1, 1, Appearance::light).pixel(0, 0), kRed);
    EXPECT_EQ(drawn(p, 4, 2, 2, Appearance::light).pixel(3, 1), kBlue);
    EXPECT_EQ(drawn(p, 6, 3, 3, Appearance::light).pixel(5, 2), kGreen);
    // 2.5x: pixel art enlarges the widest bitmap not wider than the target.
    EXPECT_EQ(drawn(p, 5, 3, 2.5, Appearance::light).pixel(4, 2), kBlue);
    // A bitmap of the exact size is handed out as is.
    EXPECT_EQ(p.bitmap(QSize(4, 2), Appearance::light).cacheKey(), p.representations()[1].cacheKey());
}

TEST(Picture, ReductionsAndSmoothArtAreSmoothed)
{
    const QImage stripes = art({"rbrbrbrb", "rbrbrbrb"});
    const Picture pixel(QSizeF(4, 1), {stripes}, false);
    // Drawn at half its bitmap: pixel art is reduced with smoothing (red and blue mix)...
    const QImage reduced = drawn(pixel, 4, 1, 1, Appearance::light);
    EXPECT_FALSE(onlyColoursOf(reduced, {kRed, kBlue}));
    // ...unless nearest-neighbour is asked for, which picks whole pixels.
    EXPECT_TRUE(onlyColoursOf(drawn(pixel, 4, 1, 1, Appearance::light, Sampling::nearest), {kRed, kBlue}));

    // Smooth art is smoothed when enlarged, too.
    const Picture smooth(QSizeF(2, 1), {art({"rb"})}, true);
    EXPECT_FALSE(onlyColoursOf(drawn(smooth, 16, 8, 1, Appearance::light), {kRed, kBlue}));
    EXPECT_TRUE(onlyColoursOf(drawn(Picture(QSizeF(2, 1), {art({"rb"})}, false), 16, 8, 1, Appearance::light),
                              {kRed, kBlue}));
}

TEST(Picture, DarkVariantIsChosenWhenDrawn)
{
    const Picture light(QSizeF(1, 1), {art({"r"}), art({"rr", "rr"})}, false);
    const Picture dark(QSizeF(1, 1), {art({"b"}), art({"bb", "bb"})}, false);
    const Picture both = Picture::adaptive(light, dark);
    EXPECT_TRUE(both.hasDarkVariant());
    EXPECT_TRUE(both.darkVariant().isSameObject(dark));
    for (double scale : {1.0, 2.0}) {
        const int px = int(scale);
        EXPECT_EQ(drawn(both, px, px, scale, Appearance::light).pixel(0, 0), kRed);
        EXPECT_EQ(drawn(both, px, px, scale, Appearance::dark).pixel(px - 1, px - 1), kBlue);
    }
    EXPECT_EQ(both.bitmap(QSize(3, 3), Appearance::dark).pixel(2, 2), kBlue);
    // Without a dark variant the one picture serves both.
    EXPECT_EQ(drawn(light, 1, 1, 1, Appearance::dark).pixel(0, 0), kRed);
}

TEST(Picture, HandlerDrawsWithThePaintersScaleAndAppearance)
{
    double seenScale = 0;
    std::vector<Appearance> seen;
    const Picture p = Picture::drawn(QSizeF(4, 2), false, [&](QPainter& painter, const QRectF& r, Appearance a) {
        seenScale = painter.deviceTransform().m11();
        seen.push_back(a);
        painter.fillRect(r, a == Appearance::dark ? QColor(kBlue) : QColor(kRed));
    });
    EXPECT_TRUE(p.isDrawn());
    const QImage out = drawn(p, 8, 4, 2, Appearance::dark);
    EXPECT_DOUBLE_EQ(seenScale, 2.0);
    EXPECT_EQ(out.pixel(7, 3), kBlue);
    const QImage bitmap = p.bitmap(QSize(12, 6), Appearance::light);
    EXPECT_EQ(bitmap.size(), QSize(12, 6));
    EXPECT_EQ(bitmap.pixel(11, 5), kRed);
    EXPECT_EQ(seen, (std::vector<Appearance>{Appearance::dark, Appearance::light}));
}

TEST(Picture, BitmapsAreRgbaPremultipliedAndKept)
{
    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(200, 100, 50, 255));
    argb.setPixel(1, 0, qRgba(0, 0, 0, 0));
    const Picture p(QSizeF(2, 1), {argb}, false);
    const QImage rep = p.representations().front();
    ASSERT_EQ(rep.format(), QImage::Format_RGBA8888_Premultiplied);
    ASSERT_GE(rep.sizeInBytes(), 8);
    const uchar* bytes = rep.constBits();
    EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[7]}),
              (std::vector<int>{200, 100, 50, 255, 0, 0}));

    const QImage big = p.bitmap(QSize(6, 3), Appearance::light);
    EXPECT_EQ(big.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(big.pixel(2, 2), qRgba(200, 100, 50, 255));
    EXPECT_EQ(big.pixel(3, 0), kClear);
    // Asked again, the same bitmap comes back instead of a new resampling.
    EXPECT_EQ(p.bitmap(QSize(6, 3), Appearance::light).cacheKey(), big.cacheKey());
}

TEST(Picture, CopiesShareOneObject)
{
    const Picture a(QSizeF(1, 1), {art({"r"})}, false);
    const Picture copy = a;
    const Picture other(QSizeF(1, 1), {art({"r"})}, false);
    EXPECT_TRUE(copy.isSameObject(a));
    EXPECT_FALSE(other.isSameObject(a));
    EXPECT_FALSE(Picture().isSameObject(Picture()));
    // The null picture draws nothing and has no bitmap.
    EXPECT_TRUE(Picture().bitmap(QSize(2, 2), Appearance::light).isNull());
    EXPECT_EQ(drawn(Picture(), 2, 2, 1, Appearance::light).pixel(1, 1), kClear);
}
