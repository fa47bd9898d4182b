#pragma once
#include "Sprite/Picture.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kivo {

// How every character is shown: as drawn, as crisp pixel art, or with pixel art
// smoothed into an illustration. Coded as its raw text.
class RenderStyle {
public:
    // `auto_` shows each character as drawn ("auto" is a C++ keyword).
    enum Value { auto_, pixel, illustration };

    constexpr RenderStyle(Value v = auto_) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<RenderStyle, 3> allCases() { return {auto_, pixel, illustration}; }
    // Exact, case-sensitive match; any other text gives no style.
    static std::optional<RenderStyle> fromRaw(const QString& raw);

    QString rawValue() const;
    QString label() const;
    QString note() const;

    // RGBA bytes (premultiplied) with their size in pixels.
    struct Rgba {
        std::vector<uint8_t> bytes;
        int width = 0;
        int height = 0;
        bool operator==(const Rgba&) const = default;
    };

    // The picture to show for one frame of art in this style. `drawnSmooth` says
    // the art is smooth-drawn; `density` is image pixels per art pixel.
    Picture restyle(const Picture& image, bool drawnSmooth, int density) const;

    // The picture drawn into width x height pixels of RGBA bytes, smoothly or
    // nearest-neighbour, for the light or the dark appearance. All zero when no
    // bitmap of that size can be made; empty for a size that is not positive.
    static std::vector<uint8_t> raster(const Picture& image, int width, int height, bool smooth, bool dark);

    // Every pixel made fully opaque or fully clear, each colour channel on one of
    // six levels (0, 51, ... 255). Same length as the input.
    static std::vector<uint8_t> pixelate(const std::vector<uint8_t>& rgba);

    // Doubles w x h pixels with the EPX (Scale2x) rule: edges stay sharp and
    // diagonal steps are rounded off. Bytes fewer than w x h x 4 give a clear
    // 2w x 2h picture.
    static Rgba epx(const std::vector<uint8_t>& rgba, int w, int h);

    // EPX applied while the width is from 1 to 271, so 34-wide art ends 272 wide
    // and art 272 wide or more stays as it is.
    static Rgba doubled(const std::vector<uint8_t>& rgba, int w, int h);

    // True when the originals' catalogue holds a character of exactly this id;
    // pairs a pixel character with its "-hd" twin.
    static bool hasOriginal(const QString& id);

private:
    Value v_;
};

inline size_t qHash(RenderStyle style, size_t seed = 0) noexcept
{
    return size_t(int(style)) ^ seed;
}

} // namespace kivo
