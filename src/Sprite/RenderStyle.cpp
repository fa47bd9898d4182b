/*
 * Stores the display style as text and gives its labels, and restyles a character picture. Auto
 * returns the picture unchanged. Pixel rasterises smooth art at 68×40 and reduces its colours.
 * Illustration rasterises pixel art at the canvas size times a density for the light and dark
 * looks, and smooths each by repeated doubling. The byte helpers work on 4 bytes per pixel in rows
 * with no padding.
 */
#include "Sprite/RenderStyle.h"

#include "KivoCore/DogRenderer.h"
#include "KivoCore/Localization.h"
#include "Sprite/BarArtImages.h"
#include "Sprite/OriginalCatalog.h"
#include "Sprite/SmoothArt.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace kivo {

namespace {

// A smooth-drawn frame is pixelated at double density.
constexpr int kPixelWidth = 68;
constexpr int kPixelHeight = 40;

// Far above any art's density; keeps the canvas sizes from overflowing.
constexpr int kMaxDensity = 4096;

// Any non-positive side counts as 0 bytes, so callers never size a buffer from a negative product.
size_t byteCount(int w, int h)
{
    return (w > 0 && h > 0) ? size_t(w) * size_t(h) * 4 : 0;
}

} // namespace

// Only an exact match on the stored text is accepted; unknown or differently cased text gives
// nothing.
std::optional<RenderStyle> RenderStyle::fromRaw(const QString& raw)
{
    for (RenderStyle s : allCases())
        if (s.rawValue() == raw)
            return s;
    return std::nullopt;
}

QString RenderStyle::rawValue() const
{
    switch (v_) {
    case auto_: return QStringLiteral("auto");
    case pixel: return QStringLiteral("pixel");
    case illustration: return QStringLiteral("illustration");
    }
    // Reached only for a value outside the three cases, and then gives empty text.
    return {};
}

QString RenderStyle::label() const
{
    switch (v_) {
    case auto_: return L(QStringLiteral("자동"));
    case pixel: return L(QStringLiteral("도트"));
    case illustration: return L(QStringLiteral("일러스트"));
    }
    return {};
}

QString RenderStyle::note() const
{
    switch (v_) {
    case auto_: return L(QStringLiteral("캐릭터마다 그려진 그대로 보여 줘요"));
    case pixel: return L(QStringLiteral("모든 캐릭터를 또렷한 도트로 보여 줘요"));
    case illustration: return L(QStringLiteral("도트 그림은 매끈하게, 사진 캐릭터는 실사로 보여 줘요"));
    }
    return {};
}

std::vector<uint8_t> RenderStyle::raster(const Picture& image, int width, int height, bool smooth, bool dark)
{
    if (width <= 0 || height <= 0)
        return {};
    auto context = DogRenderer::context(width, height);
    // The context refuses only sizes too large to allocate; those give nothing
    // rather than a buffer of the same impossible size.
    if (!context)
        return {};
    {
        // The painter lives in its own scope, so it has finished painting before the pixels are
        // copied out below.
        QPainter painter(&*context);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        image.draw(painter, QRectF(0, 0, width, height), dark ? Appearance::dark : Appearance::light,
                   smooth ? Sampling::smooth : Sampling::nearest);
    }
    // Rows are copied one at a time because the context's scan lines may be longer than width × 4.
    std::vector<uint8_t> out(byteCount(width, height), 0);
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(out.data() + size_t(y) * row, context->constScanLine(y), row);
    return out;
}

std::vector<uint8_t> RenderStyle::pixelate(const std::vector<uint8_t>& rgba)
{
    std::vector<uint8_t> out(rgba.size(), 0);
    const size_t pixels = rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = rgba.data() + i * 4;
        const int a = p[3];
        // Pixels under half alpha stay fully transparent zeros, and every other pixel becomes
        // fully opaque; there is no partial alpha.
        if (a < 128)
            continue;
        uint8_t* q = out.data() + i * 4;
        for (int c = 0; c < 3; ++c) {
            // Each channel is scaled by 255/alpha, then snapped to six levels, 0 to 5 times 51.
            // For example, a value of 200 gives (1000 + 127) / 255 = 4, which becomes 204.
            const int v = std::min(int(p[c]) * 255 / a, 255);
            q[c] = uint8_t((v * 5 + 127) / 255 * 51);
        }
        q[3] = 255;
    }
    return out;
}

RenderStyle::Rgba RenderStyle::epx(const std::vector<uint8_t>& rgba, int w, int h)
{
    Rgba out;
    out.width = std::max(w, 0) * 2;
    out.height = std::max(h, 0) * 2;
    // Bad input still gives a zeroed buffer of the doubled size. For example, 34×20 gives 68×40,
    // which is 10880 bytes.
    if (w <= 0 || h <= 0 || rgba.size() < byteCount(w, h)) {
        out.bytes.assign(byteCount(out.width, out.height), 0);
        return out;
    }
    out.bytes.resize(byteCount(out.width, out.height));
    SmoothArt::epx(rgba.data(), w, h, out.bytes.data());
    return out;
}

RenderStyle::Rgba RenderStyle::doubled(const std::vector<uint8_t>& rgba, int w, int h)
{
    // Input that is too narrow to double, or already wide enough, is returned as it is with its
    // own sizes.
    if (w < 1 || w >= SmoothArt::doubleBelow)
        return Rgba{rgba, w, h};
    // Each pass reads the one before; the input itself is never copied.
    Rgba current = epx(rgba, w, h);
    // Each pass doubles both sides, so a 34-wide input goes to 68, then 136, and so on, stopping
    // at the first width not below doubleBelow.
    while (current.width < SmoothArt::doubleBelow)
        current = epx(current.bytes, current.width, current.height);
    return current;
}

Picture RenderStyle::restyle(const Picture& image, bool drawnSmooth, int density) const
{
    switch (v_) {
    case auto_:
        return image;
    case pixel: {
        if (!drawnSmooth)
            return image;
        // The picture is drawn smoothly at 68×40 and reduced to opaque, six-level pixels.
        const auto bytes = pixelate(raster(image, kPixelWidth, kPixelHeight, true, false));
        return BarArt::image(bytes, kPixelWidth, kPixelHeight);
    }
    case illustration: {
        if (drawnSmooth)
            return image;
        // A density no art has (beyond any bitmap's size) rasterises to nothing.
        const bool sane = density > 0 && density <= kMaxDensity;
        // When the density is outside 1 to kMaxDensity, both sides are 0, so raster returns empty
        // bytes.
        const int width = sane ? SpriteCanvas::width * density : 0;
        const int height = sane ? SpriteCanvas::height * density : 0;
        const auto light = raster(image, width, height, false, false);
        const auto dark = raster(image, width, height, false, true);
        auto smoothed = [&](const std::vector<uint8_t>& bytes) {
            return BarArt::smooth(SmoothArt::doubled(bytes, width, height));
        };
        const Picture result = smoothed(light);
        // Identical light and dark rasters mean the art has no distinct dark look. One picture is
        // then returned, and the smoothing runs only once.
        if (dark == light)
            return result;
        return Picture::adaptive(result, smoothed(dark));
    }
    }
    return image;
}

bool RenderStyle::hasOriginal(const QString& id)
{
    // Searches the live catalogue, so installed packs count too; the match on id is exact.
    for (const auto& c : OriginalCatalog::all())
        if (c && c->id() == id)
            return true;
    return false;
}

} // namespace kivo
