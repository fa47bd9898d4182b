/*
 * Produces a profile's sprite frames in three passes: paint every rig of every pose onto a
 * 58-column work grid, find the union of the painted columns, then convert each grid to 34-wide
 * RGBA bytes using one crop start shared by all frames. The cgImage overloads and context create
 * QImages in the common format and reject any size above kMaxPixels.
 */
#include "KivoCore/DogRenderer.h"

#include "KivoCore/DogPainter.h"
#include "KivoCore/DogPalette.h"
#include "KivoCore/DogRig.h"

#include <QColorSpace>
#include <cstring>

namespace kivo::DogRenderer {

namespace {
// Larger bitmaps than this are refused rather than risking an allocation the process cannot make.
constexpr qint64 kMaxPixels = qint64(1) << 28;
}

std::vector<std::vector<ArtGrid>> grids(const DogProfile& profile)
{
    // One painter, built once from the profile, paints every pose.
    const DogPainter painter(profile);
    std::vector<std::vector<ArtGrid>> out;
    for (DogPose pose : DogPose::allCases()) {
        std::vector<ArtGrid> list;
        for (const FrameRig& rig : DogRig::rigs(pose)) {
            // Each grid is 58 by 20, and the body is placed starting at column 20.
            ArtGrid grid(workWidth, SpriteCanvas::height);
            painter.paint(rig, grid, workOriginX);
            list.push_back(std::move(grid));
        }
        out.push_back(std::move(list));
    }
    return out;
}

std::optional<std::pair<int, int>> union_(const std::vector<std::vector<ArtGrid>>& grids)
{
    std::optional<std::pair<int, int>> out;
    for (const auto& pose : grids)
        for (const ArtGrid& grid : pose) {
            const auto b = grid.bounds();
            if (!b)
                continue;
            // The first grid with painted cells sets the range; blank grids are skipped and cannot
            // widen it.
            if (!out)
                out = std::pair{b->minX, b->maxX};
            else
                out = std::pair{std::min(out->first, b->minX), std::max(out->second, b->maxX)};
        }
    return out;
}

int cropStart(const std::optional<std::pair<int, int>>& columns)
{
    // 12 is (58 − 34) / 2, which centres the 34-column window in the 58-column work grid.
    if (!columns)
        return 12;
    // Example: painted columns 15...40 give a span of 26 and a free width of 8, so the start is 15
    // − 4 = 11. A span of 25 leaves 9 free, and 9 / 2 = 4, so 4 columns sit on the left and 5 on
    // the right. A span of 36 gives (34 − 36) / 2 = −1, so the start is first + 1.
    const int span = columns->second - columns->first + 1;
    // Truncating toward zero: an odd free width leaves the extra column on the right,
    // and a dog wider than the canvas is cut evenly at both sides.
    return columns->first - (SpriteCanvas::width - span) / 2;
}

std::vector<std::vector<std::vector<uint8_t>>> frames(const DogProfile& profile)
{
    // Every grid is painted before any is converted: the crop needs them all.
    const auto all = grids(profile);
    const int x0 = cropStart(union_(all));
    const DogPalette palette(profile);
    std::vector<std::vector<std::vector<uint8_t>>> out;
    out.reserve(all.size());
    for (const auto& pose : all) {
        std::vector<std::vector<uint8_t>> list;
        list.reserve(pose.size());
        for (const ArtGrid& grid : pose)
            list.push_back(grid.rgba(palette, x0, SpriteCanvas::width));
        out.push_back(std::move(list));
    }
    return out;
}

QImage cgImage(const uint8_t* rgba, size_t size, int width, int height, bool interpolate)
{
    // The pixel count is computed in 64 bits before the limit check, so large sizes cannot
    // overflow int. 1 << 28 is 268,435,456 pixels, and a null pointer is refused here as well.
    if (width <= 0 || height <= 0 || qint64(width) * height > kMaxPixels || !rgba)
        return {};
    const size_t needed = size_t(width) * size_t(height) * 4;
    if (size < needed)
        return {};
    // QImage is null when it cannot allocate, and that is passed on as a null result.
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return {};
    // Copies one scan line at a time, so the input's tightly packed stride of width × 4 never
    // depends on QImage's bytesPerLine.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), rgba + size_t(y) * size_t(width) * 4, size_t(width) * 4);
    image.setColorSpace(QColorSpace::SRgb);
    image.setText(QStringLiteral("interpolate"), interpolate ? QStringLiteral("true") : QStringLiteral("false"));
    return image;
}

QImage cgImage(const std::vector<uint8_t>& rgba, int width, int height, bool interpolate)
{
    return cgImage(rgba.data(), rgba.size(), width, height, interpolate);
}

// Uses the same size bounds as cgImage.
std::optional<QImage> context(int width, int height)
{
    if (width <= 0 || height <= 0 || qint64(width) * height > kMaxPixels)
        return std::nullopt;
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    // A new QImage's pixels are uninitialised, so it is cleared to transparent before anyone
    // draws.
    image.fill(Qt::transparent);
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

} // namespace kivo::DogRenderer
