/*
 * Holds the dog's semantic cell canvas and the passes that run over it once the parts are placed.
 * The outline, haunch and ear passes add outline cells or inks from tests on side neighbours,
 * bounds measures the drawn extent, and rgba turns cells into pixels through a DogPalette. All
 * neighbour reads go through at, so cells off the grid count as empty. drawOutline outlines only
 * cells that are already solid, so parts added after it get no outline.
 */
#include "KivoCore/ArtGrid.h"

#include "KivoCore/DogPalette.h"

namespace kivo {

namespace {
// Left, right, up and down only; diagonal neighbours are never tested.
constexpr int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
}

// Both sizes must be positive, or both become 0; for example (5, -1) gives a 0 x 0 grid, not 5 x
// 0.
ArtGrid::ArtGrid(int w, int h)
    : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0), cells(size_t(width) * size_t(height))
{
}

void ArtGrid::drawOutline()
{
    // Collect first, then write: the outline is one cell thick and never grows from itself.
    std::vector<size_t> collected;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Only empty cells can become outline, so effects and existing outline cells are never
            // turned into outline.
            if (at(x, y).part != ArtPart::none)
                continue;
            for (const auto& d : kNeighbours)
                if (isSolid(x + d[0], y + d[1])) {
                    // The break stops at the first solid neighbour, so each cell is collected
                    // once.
                    collected.push_back(size_t(x + y * width));
                    break;
                }
        }
    for (size_t i : collected)
        cells[i] = ArtCell{ArtPart::outline, ArtZone::coat, ArtInk::none};
}

void ArtGrid::drawHaunchLine()
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            ArtCell& cell = cells[size_t(x + y * width)];
            // Cells that already carry ink keep it; only plain body cells beside a near leg are
            // lined.
            if (cell.part != ArtPart::body || cell.ink != ArtInk::none)
                continue;
            for (const auto& d : kNeighbours)
                if (at(x + d[0], y + d[1]).part == ArtPart::nearLeg) {
                    cell.ink = ArtInk::line;
                    break;
                }
        }
}

void ArtGrid::drawEarLine()
{
    // Only inks change, so the parts and zones the decision reads stay as they were.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (at(x, y).part != ArtPart::ear)
                continue;
            // Only the left and lower neighbours are tested; cells off the grid read as empty and
            // are skipped as not solid.
            const ArtPoint besides[2] = {{x - 1, y}, {x, y + 1}}; // left, below
            for (const ArtPoint& n : besides) {
                const ArtCell other = at(n.x, n.y);
                if (!other.isSolid() || other.part == ArtPart::farEar || other.part == ArtPart::head
                    || other.part == ArtPart::ear)
                    continue;
                // Against the chest the line goes on the ear cell itself; against any other solid
                // part it goes on the neighbour. For example, an ear at (4, 3) above a leg at (4,
                // 4) inks (4, 4).
                if (other.zone == ArtZone::chest)
                    cells[size_t(x + y * width)].ink = ArtInk::line;
                else
                    cells[size_t(n.x + n.y * width)].ink = ArtInk::line;
            }
        }
}

std::optional<ArtBounds> ArtGrid::bounds() const
{
    std::optional<ArtBounds> b;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const ArtPart p = at(x, y).part;
            // Effects do not widen the box, but outline cells do.
            if (p == ArtPart::none || p == ArtPart::fx)
                continue;
            if (!b)
                b = ArtBounds{x, x, y, y};
            else {
                b->minX = std::min(b->minX, x);
                b->maxX = std::max(b->maxX, x);
                b->minY = std::min(b->minY, y);
                b->maxY = std::max(b->maxY, y);
            }
        }
    return b;
}

std::vector<uint8_t> ArtGrid::rgba(const DogPalette& palette, int x0, int outWidth) const
{
    // A width of zero or less gives an empty frame.
    if (outWidth <= 0)
        return {};
    std::vector<uint8_t> out(size_t(outWidth) * size_t(height) * 4, 0);
    for (int y = 0; y < height; ++y)
        for (int j = 0; j < outWidth; ++j) {
            const int x = x0 + j;
            // Columns off the grid stay transparent, so x0 may be negative or run past the right
            // edge to pad the frame.
            if (x < 0 || x >= width)
                continue;
            const ArtCell cell = at(x, y);
            if (cell.part == ArtPart::none)
                continue;
            // The palette also receives the parts above, below, left and right of the cell;
            // neighbours off the grid arrive as none.
            const PixelColor c =
                palette.color(cell, at(x, y - 1).part, at(x, y + 1).part, at(x - 1, y).part, at(x + 1, y).part);
            uint8_t* p = &out[(size_t(y) * size_t(outWidth) + size_t(j)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    return out;
}

} // namespace kivo
