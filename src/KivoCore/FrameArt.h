#pragma once
#include "KivoCore/DogPose.h"
#include "KivoCore/Json.h"
#include "KivoCore/PixelColor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kivo {

// A drawing that does not follow the frames.json rules; the message is the whole user-facing text.
struct ArtFailure {
    QString message;
    QString description() const { return message; }
    bool operator==(const ArtFailure&) const = default;
};

// Hand- or AI-drawn art as text: one-character palette keys and, per pose,
// frames of 20 rows of 34 characters ("." is transparent).
struct FrameArt {
    // Ordered maps, so walking and writing them is the same on every run.
    std::map<QString, QString> palette;
    std::map<QString, std::vector<QStringList>> poses;

    static constexpr int width = 34;
    static constexpr int height = 20;
    static constexpr int maxColors = 16;
    // The parser itself takes any size; callers reading AI output or files
    // refuse anything larger than this before parsing.
    static constexpr qsizetype maxInputBytes = 1024 * 1024;

    static QString key(DogPose pose);
    // Closed range of allowed frame counts: 1...8 for lying, 2...8 otherwise.
    static std::pair<int, int> frameRange(DogPose pose);
    // 299 r + 587 g + 114 b below 100000: usable as the outline colour.
    static bool isDark(const PixelColor& color);

    // Reads frames.json text (tolerating chatter and code fences around the
    // object) into canonical art; throws ArtFailure with a localised message.
    static FrameArt parse(const QByteArray& bytes);

    // Seven lists (DogPose order) of 34 x 20 RGBA frames.
    std::vector<std::vector<std::vector<uint8_t>>> nativeFrames(bool flipped) const;
    // The opposite conversion; nothing when the frames use more than 16 colours.
    static std::optional<FrameArt> from(const std::vector<std::vector<std::vector<uint8_t>>>& frames);

    // The written form: pretty, keys sorted at every level; empty on failure.
    QByteArray json() const;
    // Keyed record {"palette": {text: text}, "poses": {text: [[text]]}}; decoding checks types only.
    Json::Value toJson() const;
    static std::optional<FrameArt> fromJson(const Json::Value& value);

    bool operator==(const FrameArt&) const = default;
};

} // namespace kivo
