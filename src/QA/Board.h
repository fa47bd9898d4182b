#pragma once
#include "KivoCore/PixelColor.h"

#include <QImage>
#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

namespace kivo {

// The pixel canvas of the sprite sheets: sRGB RGBA bytes (premultiplied), with
// positions taken from the top-left corner as the picture is seen in the file.
// Art is enlarged by whole factors nearest-neighbour, so every art pixel stays a
// crisp block.
class Board {
public:
    // A canvas of the size, filled opaque with the colour or left transparent.
    // Throws FileError (writeUnknown) when no bitmap of that size can be made.
    Board(int width, int height, std::optional<PixelColor> background = std::nullopt);

    // The drawing so far.
    const QImage& ctx() const { return ctx_; }
    int width() const { return ctx_.width(); }
    int height() const { return ctx_.height(); }

    // Fills the rectangle opaque.
    void fill(const QRect& rect, PixelColor color);
    // Draws an image stretched over the rectangle, over what is there. Pixel art
    // is resampled nearest-neighbour; `smooth` asks for smoothing instead.
    void draw(const QImage& image, const QRect& target, bool smooth = false);
    // The same for RGBA bytes of width x height; nothing is drawn when the bytes
    // are too few for that size.
    void draw(const std::vector<uint8_t>& rgba, int width, int height, const QRect& target);

    // Direct access for drawing that is not pixel art (the icon's shapes).
    QImage& canvas() { return ctx_; }

private:
    QImage ctx_;
};

} // namespace kivo
