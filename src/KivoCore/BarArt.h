#pragma once
#include "KivoCore/PixelColor.h"

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace kivo::BarArt {

// Outline colour used on dark menu bars.
inline constexpr PixelColor darkBarOutline{140, 134, 168};

// The art's outline colour: the most frequent colour among edge pixels (opaque
// pixels with a transparent or missing direct neighbour). Of equally frequent
// colours the one whose first edge pixel comes first in scan order wins.
// Black for a frame without opaque pixels or of the wrong byte count.
PixelColor outlineColor(const std::vector<uint8_t>& rgba, int width, int height);

// A copy whose outline-coloured edge pixels are lightened for a dark menu bar;
// outline-coloured inner pixels (eyes, lines) stay. A frame of the wrong byte
// count comes back unchanged.
std::vector<uint8_t> darkBarVariant(const std::vector<uint8_t>& rgba, PixelColor outline, int width, int height);

// Reduces an image smoothly in steps that never more than halve it; nothing
// when a step's image cannot be made (an empty target).
std::optional<QImage> downsample(const QImage& image, int width, int height);

} // namespace kivo::BarArt
