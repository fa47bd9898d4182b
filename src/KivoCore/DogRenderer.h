#pragma once
#include "KivoCore/ArtGrid.h"
#include "KivoCore/DogProfile.h"

#include <QImage>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kivo {

// The art canvas of all built-in and pack art, in art pixels.
namespace SpriteCanvas {
constexpr int width = 34;
constexpr int height = 20;
} // namespace SpriteCanvas

// Turns a dog profile into cropped RGBA frames, and RGBA bytes into images, so every
// character image in the application has one pixel format (RGBA, premultiplied, sRGB).
namespace DogRenderer {

// The work grid every frame is painted on, and the column the body starts at.
constexpr int workWidth = 58;
constexpr int workOriginX = 20;

// Painted work grids: a list per pose in DogPose order, a grid per rig.
std::vector<std::vector<ArtGrid>> grids(const DogProfile& profile);
// Leftmost and rightmost painted column over every grid (effects excluded); nothing when none.
std::optional<std::pair<int, int>> union_(const std::vector<std::vector<ArtGrid>>& grids);
// The first work-grid column shown: the painted columns centred in 34, or 12 when nothing is painted.
int cropStart(const std::optional<std::pair<int, int>>& columns);
// 34 x 20 RGBA frames per pose, all cropped by one window so the dog never jumps sideways.
std::vector<std::vector<std::vector<uint8_t>>> frames(const DogProfile& profile);

// An image of RGBA bytes (alpha last, premultiplied). The bytes are copied. A null image when
// the size is not positive or the bytes are fewer than width x height x 4. The interpolation
// wish is kept as the image's "interpolate" text ("true" or "false") for whoever draws it scaled.
QImage cgImage(const std::vector<uint8_t>& rgba, int width, int height, bool interpolate);
QImage cgImage(const uint8_t* rgba, size_t size, int width, int height, bool interpolate);
// A transparent bitmap to draw into, in the same pixel format; nothing for a size that cannot be made.
std::optional<QImage> context(int width, int height);

} // namespace DogRenderer

} // namespace kivo
