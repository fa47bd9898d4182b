#pragma once
#include "KivoCore/Json.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace kivo {

// A colour of three 8-bit channels; coded as {"r","g","b"}, written as "#RRGGBB" only through hex().
struct RGBColor {
    uint8_t r = 0, g = 0, b = 0;

    constexpr RGBColor() = default;
    constexpr RGBColor(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}

    // Parses "#RRGGBB" text; never fails: anything unreadable gives grey (128, 128, 128).
    static RGBColor fromHex(const QString& text);
    QString hex() const;

    Json::Value toJson() const;
    // Strict: all three keys required, each an integer 0...255.
    static std::optional<RGBColor> fromJson(const Json::Value& value);

    bool operator==(const RGBColor&) const = default;
};

} // namespace kivo

template <> struct std::hash<kivo::RGBColor> {
    size_t operator()(const kivo::RGBColor& c) const noexcept
    {
        return (size_t(c.r) << 16) | (size_t(c.g) << 8) | size_t(c.b);
    }
};
