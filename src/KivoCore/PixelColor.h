#pragma once
#include "KivoCore/RGBColor.h"

#include <QString>
#include <cstdint>

namespace kivo {

// The colour of every painted art pixel; the same shape as RGBColor.
struct PixelColor {
    uint8_t r = 0, g = 0, b = 0;

    constexpr PixelColor() = default;
    constexpr PixelColor(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr explicit PixelColor(const RGBColor& c) : r(c.r), g(c.g), b(c.b) {}

    // Reads "#RRGGBB" as RGBColor::fromHex does: unreadable text gives grey.
    static PixelColor fromHex(const QString& text) { return PixelColor(RGBColor::fromHex(text)); }

    constexpr RGBColor rgb() const { return RGBColor(r, g, b); }
    bool operator==(const PixelColor&) const = default;
};

} // namespace kivo
