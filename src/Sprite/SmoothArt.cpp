#include "Sprite/SmoothArt.h"

#include "KivoCore/DogRenderer.h"
#include "Sprite/RenderStyle.h"

#include <QColorSpace>
#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // are the edge pixels themselves.
    const size_t inRow = size_t(w) * 4;
    const size_t outRow = inRow * 2;
    for (int y = 0; y < h; ++y) {
        const uint8_t* above = in + size_t(std::max(y - 1, 0)) * inRow;
        const uint8_t* here = in + size_t(y) * inRow;
        const uint8_t* below = in + size_t(std::min(y + 1, h - 1)) * inRow;
        uint8_t* top = out + size_t(2 * y) * outRow;
        uint8_t* bottom = top + outRow;
        auto one = [&](int x) {
            const uint32_t p = load(here, x);
            const uint32_t a = load(above, x);
            const uint32_t b = load(here, std::min(x + 1, w - 1));
            const uint32_t c = load(here, std::max(x - 1, 0));
            const uint32_t d = load(below, x);
            storePair(top, 2 * x, (c == a && c != d && a != b) ? a : p, (a == b && a != c && b != d) ? b : p);
            storePair(bottom, 2 * x, (d == c && a != c && b != d) ? c : p, (b == d && c != d && a != b) ? d : p);
        };
        one(0);
        int x = 1;
#if defined(__SSE2__)
        // Four pixels at a time wherever both side neighbours are inside the
        // row; each rule becomes a mask choosing between a neighbour and the pixel.
        for (; x + 4 < w; x += 4) {
            auto at = [](const uint8_t* row, int i) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + size_t(i) * 4));
            };
            const __m128i p = at(here, x), a = at(above, x), b = at(here, x + 1), c = at(here, x - 1), d = at(below, x);
            const __m128i ca = _mm_cmpeq_epi32(c, a), cd = _mm_cmpeq_epi32(c, d);
            const __m128i ab = _mm_cmpeq_epi32(a, b), bd = _mm_cmpeq_epi32(b, d);
            const __m128i notCdAb = _mm_or_si128(cd, ab), notCaBd = _mm_or_si128(ca, bd);
            auto pick = [&](__m128i mask, __m128i v) {
                return _mm_or_si128(_mm_and_si128(mask, v), _mm_andnot_si128(mask, p));
            };
            const __m128i topLeft = pick(_mm_andnot_si128(notCdAb, ca), a);
            const __m128i topRight = pick(_mm_andnot_si128(notCaBd, ab), b);
            const __m128i bottomLeft = pick(_mm_andnot_si128(notCaBd, cd), c);
            const __m128i bottomRight = pick(_mm_andnot_si128(notCdAb, bd), d);
            auto put = [](uint8_t* row, int i, __m128i v) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + size_t(i) * 4), v);
            };
            put(top, 2 * x, _mm_unpacklo_epi32(topLeft, topRight));
            put(top, 2 * x + 4, _mm_unpackhi_epi32(topLeft, topRight));
            put(bottom, 2 * x, _mm_unpacklo_epi32(bottomLeft, bottomRight));
            put(bottom, 2 * x + 4, _mm_unpackhi_epi32(bottomLeft, bottomRight));
        }
#endif
        for (; x < w; ++x)
            one(x);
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
    QImage image;
    if (direct)
        image = QImage(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull() || image.bytesPerLine() != qsizetype(width) * 4) {
        // Art already wide enough, empty, short of bytes or of no sane size.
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
