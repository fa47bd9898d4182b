/*
 * Prepares dog art for the menu bar. outlineColor finds the most frequent colour among the edge
 * pixels of an RGBA frame. darkBarVariant recolours just those edge pixels with darkBarOutline.
 * downsample shrinks a QImage in steps of at most a halving, each step drawn into an image from
 * DogRenderer::context. The two RGBA helpers share the fits check and the isEdge test, so they
 * agree on which pixels count as edges.
 */
#include "KivoCore/BarArt.h"

#include "KivoCore/DogRenderer.h"

#include <QPainter>

#include <unordered_map>

namespace kivo::BarArt {

namespace {

// The byte count must be exactly width * height * 4; a negative size fails, while 0 x 0 with an
// empty buffer passes.
bool fits(const std::vector<uint8_t>& rgba, int width, int height)
{
    return width >= 0 && height >= 0 && rgba.size() == size_t(width) * size_t(height) * 4;
}

// Coordinates off the frame count as transparent, so any opaque pixel on the frame border is an
// edge pixel.
bool opaqueAt(const std::vector<uint8_t>& rgba, int width, int height, int x, int y)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // Reads the alpha byte at offset 3; any nonzero alpha counts as opaque.
    return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3] != 0;
}

bool isEdge(const std::vector<uint8_t>& rgba, int width, int height, int x, int y)
{
    return opaqueAt(rgba, width, height, x, y) &&
           (!opaqueAt(rgba, width, height, x - 1, y) || !opaqueAt(rgba, width, height, x + 1, y) ||
            !opaqueAt(rgba, width, height, x, y - 1) || !opaqueAt(rgba, width, height, x, y + 1));
}

} // namespace

PixelColor outlineColor(const std::vector<uint8_t>& rgba, int width, int height)
{
    if (!fits(rgba, width, height))
        return PixelColor(0, 0, 0);
    std::unordered_map<uint32_t, int> counts;
    std::vector<uint32_t> firstSeen;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!isEdge(rgba, width, height, x, y))
                continue;
            const uint8_t* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            // Packs RGB as 0xRRGGBB and drops alpha, so one colour at different alphas is counted
            // together.
            const uint32_t c = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            // firstSeen keeps colours in scan order of their first edge pixel, giving a fixed
            // order for ties that iterating the unordered_map would not.
            if (counts[c]++ == 0)
                firstSeen.push_back(c);
        }
    }
    uint32_t best = 0;
    int bestCount = 0;
    for (uint32_t c : firstSeen) {
        // Strict > keeps the earlier colour on a tie. With no edge pixels, best stays 0 and the
        // result is black.
        if (counts[c] > bestCount) {
            best = c;
            bestCount = counts[c];
        }
    }
    return PixelColor(uint8_t(best >> 16), uint8_t(best >> 8), uint8_t(best));
}

std::vector<uint8_t> darkBarVariant(const std::vector<uint8_t>& rgba, PixelColor outline, int width, int height)
{
    // A zero height or a buffer of the wrong size is returned as it came in.
    if (height == 0 || !fits(rgba, width, height))
        return rgba;
    std::vector<uint8_t> out = rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
            // Both tests are needed: colour alone would also recolour inner lines such as eyes,
            // and the edge test alone would recolour edges of other colours.
            if (rgba[at] != outline.r || rgba[at + 1] != outline.g || rgba[at + 2] != outline.b)
                continue;
            // The edge test reads the input frame, not out, so recoloured pixels never affect
            // later decisions.
            if (!isEdge(rgba, width, height, x, y))
                continue;
            out[at] = darkBarOutline.r;
            out[at + 1] = darkBarOutline.g;
            out[at + 2] = darkBarOutline.b;
        }
    }
    return out;
}

std::optional<QImage> downsample(const QImage& image, int width, int height)
{
    if (image.isNull())
        return std::nullopt;
    QImage current = image;
    for (;;) {
        // This is the final step once halving again would undershoot the target width. For
        // example, 128 wide to 22 goes 128 to 64 to 32, then 44 >= 32 makes the last step go from
        // 32 to 22. Height halves in step with width.
        const bool last = width * 2 >= current.width();
        const int stepWidth = last ? width : current.width() / 2;
        const int stepHeight = last ? height : current.height() / 2;
        // A target of zero or less, or a halving that reaches zero, gives nothing.
        if (stepWidth <= 0 || stepHeight <= 0)
            return std::nullopt;
        // Every step lands in the renderer's pixel format; the reduction is
        // area-averaged, and never more than a halving keeps thin outlines visible.
        auto step = DogRenderer::context(stepWidth, stepHeight);
        if (!step)
            return std::nullopt;
        const QImage reduced = current.scaled(stepWidth, stepHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (reduced.isNull())
            return std::nullopt;
        {
            QPainter painter(&*step);
            // Source mode copies the scaled pixels, alpha included, instead of blending them over
            // what the new context already holds.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, reduced);
        }
        // The next step scales from this result, so every intermediate image is in the renderer's
        // format.
        current = *step;
        if (last)
            return current;
    }
}

} // namespace kivo::BarArt
