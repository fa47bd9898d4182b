#include "Sprite/SmoothArt.h"

#include "KivoCore/DogRenderer.h"
#include "Sprite/RenderStyle.h"

#include <QColorSpace>
#include <algorithm>
#include <cstring>
#include <memory>

namespace kivo::SmoothArt {

namespace {

// Far above any art doubled here; larger pictures take the plain path.
constexpr qint64 kDirectPixels = qint64(1) << 24;

uint32_t load(const uint8_t* row, int x)
{
    uint32_t v;
    std::memcpy(&v, row + size_t(x) * 4, 4);
    return v;
}

// Two neighbouring pixels at once.
void storePair(uint8_t* row, int x, uint32_t left, uint32_t right)
{
    const uint32_t pair[2] = {left, right};
    std::memcpy(row + size_t(x) * 4, pair, 8);
}

} // namespace

void epx(const uint8_t* in, int w, int h, uint8_t* out)
{
    // Pixels compare as whole 32-bit words; the neighbours outside the picture
    // are the edge pixels themselves. The left and right neighbours slide
    // along the row, so each pixel is loaded once per row that reads it.
    const size_t inRow = size_t(w) * 4;
    const size_t outRow = inRow * 2;
    for (int y = 0; y < h; ++y) {
        const uint8_t* above = in + size_t(std::max(y - 1, 0)) * inRow;
        const uint8_t* here = in + size_t(y) * inRow;
        const uint8_t* below = in + size_t(std::min(y + 1, h - 1)) * inRow;
        uint8_t* top = out + size_t(2 * y) * outRow;
        uint8_t* bottom = top + outRow;
        uint32_t p = load(here, 0);
        uint32_t c = p;
        for (int x = 0; x < w; ++x) {
            const uint32_t b = x + 1 < w ? load(here, x + 1) : p;
            const uint32_t a = load(above, x);
            const uint32_t d = load(below, x);
            if (a == d && b == c) {
                // Every corner rule needs a != d or b != c: flat areas and
                // straight lines keep the pixel.
                storePair(top, 2 * x, p, p);
                storePair(bottom, 2 * x, p, p);
            } else {
                storePair(top, 2 * x, (c == a && c != d && a != b) ? a : p, (a == b && a != c && b != d) ? b : p);
                storePair(bottom, 2 * x, (d == c && a != c && b != d) ? c : p, (b == d && c != d && a != b) ? d : p);
            }
            c = p;
            p = b;
        }
    }
}

QImage doubled(const std::vector<uint8_t>& rgba, int w, int h)
{
    int passes = 0;
    int width = w;
    while (width >= 1 && width < doubleBelow) {
        width *= 2;
        ++passes;
    }
    const int height = passes > 0 && h > 0 && h <= (INT32_MAX >> passes) ? h << passes : 0;
    const bool direct = passes > 0 && height > 0 && qint64(width) * height <= kDirectPixels
                        && rgba.size() >= size_t(w) * size_t(h) * 4;
    if (!direct) {
        // Art already wide enough, empty, short of bytes or of no sane size.
        const RenderStyle::Rgba big = RenderStyle::doubled(rgba, w, h);
        return DogRenderer::cgImage(big.bytes, big.width, big.height, true);
    }

    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull()) {
        const RenderStyle::Rgba big = RenderStyle::doubled(rgba, w, h);
        return DogRenderer::cgImage(big.bytes, big.width, big.height, true);
    }
    // The passes before the last go through two scratch buffers (never
    // cleared: every pass writes all its pixels); the last one writes the
    // image's own pixels, whose rows are contiguous for this format.
    const size_t scratchBytes = size_t(width / 2) * size_t(height / 2) * 4;
    std::unique_ptr<uint8_t[]> scratch[2];
    const uint8_t* in = rgba.data();
    int pw = w, ph = h;
    for (int pass = 0; pass < passes; ++pass) {
        uint8_t* out;
        if (pass + 1 == passes) {
            out = image.bits();
        } else {
            auto& buffer = scratch[pass % 2];
            if (!buffer)
                buffer = std::make_unique_for_overwrite<uint8_t[]>(scratchBytes);
            out = buffer.get();
        }
        epx(in, pw, ph, out);
        in = out;
        pw *= 2;
        ph *= 2;
    }
    image.setColorSpace(QColorSpace::SRgb);
    image.setText(QStringLiteral("interpolate"), QStringLiteral("true"));
    return image;
}

} // namespace kivo::SmoothArt
