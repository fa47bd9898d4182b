/*
 * Implements the cat canvas: checked conversions from raw ints for the three cell enums, plus grid
 * passes that outline the cat, measure its drawn extent and turn cells into RGBA pixels. For the
 * pixels, a CatPalette is handed the whole grid at each cell. Sizes are clamped at zero, so cells
 * always holds width * height entries.
 */
#include "KivoCore/CatGrid.h"

#include "KivoCore/CatPalette.h"

#include <algorithm>

namespace kivo {

// Accepts 0 through fx; anything else, such as -1 or 11, gives nothing.
std::optional<CatPart> CatPart::fromRaw(int raw)
{
    if (raw < 0 || raw > int(fx))
        return std::nullopt;
    return CatPart(Value(raw));
}

std::optional<CatTone> CatTone::fromRaw(int raw)
{
    if (raw < 0 || raw > int(acc))
        return std::nullopt;
    return CatTone(Value(raw));
}

std::optional<CatInk> CatInk::fromRaw(int raw)
{
    if (raw < 0 || raw > int(silver))
        return std::nullopt;
    return CatInk(Value(raw));
}

// Each side is clamped on its own, so (5, -2) gives a 5 x 0 grid with no cells.
CatGrid::CatGrid(int w, int h)
    : width(std::max(0, w))
    , height(std::max(0, h))
    , cells(size_t(width) * size_t(height))
{
}

void CatGrid::drawOutline()
{
    // Collect first, then write, so new outline cells never spawn more outline.
    std::vector<int> collected;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const CatPart p = at(x, y).part;
            // Both empty cells and effect cells that touch the cat become outline; existing
            // outline and solid cells are skipped.
            if (p != CatPart::none && p != CatPart::fx)
                continue;
            if (isSolid(x - 1, y) || isSolid(x + 1, y) || isSolid(x, y - 1) || isSolid(x, y + 1))
                collected.push_back(y * width + x);
        }
    for (int i : collected)
        cells[size_t(i)] = CatCell{CatPart::outline, CatTone::base, CatInk::none};
}

std::optional<CatGrid::Bounds> CatGrid::bounds() const
{
    std::optional<Bounds> b;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const CatPart p = at(x, y).part;
            // Effects do not widen the box; outline cells do.
            if (p == CatPart::none || p == CatPart::fx)
                continue;
            if (!b) {
                b = Bounds{x, x, y, y};
                continue;
            }
            b->minX = std::min(b->minX, x);
            b->maxX = std::max(b->maxX, x);
            b->minY = std::min(b->minY, y);
            b->maxY = std::max(b->maxY, y);
        }
    return b;
}

std::vector<uint8_t> CatGrid::rgba(const CatPalette& palette, int x0, int outWidth) const
{
    // A negative width is treated as zero, giving an empty frame.
    outWidth = std::max(0, outWidth);
    std::vector<uint8_t> out(size_t(outWidth) * size_t(height) * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int i = 0; i < outWidth; ++i) {
            const int x = x0 + i;
            // Columns off the grid and empty cells stay transparent.
            if (!contains(x, y) || at(x, y).part == CatPart::none)
                continue;
            // The palette gets the grid and the position rather than the cell, so it can inspect
            // neighbours itself.
            const PixelColor c = palette.color(*this, x, y);
            uint8_t* px = &out[(size_t(y) * outWidth + i) * 4];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = 255;
        }
    return out;
}

} // namespace kivo
