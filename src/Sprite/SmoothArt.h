#pragma once
#include <QImage>
#include <cstdint>
#include <vector>

// The pixel work that turns pixel art into the illustration style's smooth
// art, shared by the render style and the sprite caches.
namespace kivo::SmoothArt {

// Art is doubled until it is at least this wide: eight times the art canvas.
inline constexpr int doubleBelow = 272;

// One EPX (Scale2x) pass: w x h pixels (both positive, all w x h x 4 bytes
// present) into the 2w x 2h pixels at `out`.
void epx(const uint8_t* in, int w, int h, uint8_t* out);

// RenderStyle::doubled(rgba, w, h) as an image, as DogRenderer::cgImage makes
// smooth art of it (sRGB, marked for interpolation; null where that gives
// none), without the buffers and copies between the passes.
QImage doubled(const std::vector<uint8_t>& rgba, int w, int h);

} // namespace kivo::SmoothArt
