#pragma once
#include "KivoCore/ExtraMotion.h"
#include "KivoCore/PixelColor.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kivo {

// An original's art text turned into 34 x 20 RGBA frames. The text is
// frames.json with an "extras" member: extra-motion raw name -> frames.
struct OriginalFrames {
    using Frame = std::vector<uint8_t>; // 2720 bytes, RGBA from the top-left

    std::vector<std::vector<Frame>> poseRGBA;    // seven lists, DogPose order
    std::map<ExtraMotion, std::vector<Frame>> extraRGBA; // only motions the text has
    PixelColor outline;                          // most frequent edge colour of walk frame 0
    std::map<QString, QString> palette;          // the palette in force

    OriginalFrames() = default;
    // A replacement palette (one-character key -> "#RRGGBB") replaces the
    // art's palette whole, unchecked: a bad value draws grey, a missing key
    // leaves its pixels transparent. Never throws.
    explicit OriginalFrames(const QString& json,
                            const std::optional<std::map<QString, QString>>& replacement = std::nullopt);

    bool operator==(const OriginalFrames&) const = default;
};

} // namespace kivo
