#pragma once
#include "KivoCore/Json.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace kivo {

// Moves one worn item by whole pixels of the character art. Any integer is
// kept; the wardrobe clamps when it draws.
struct OutfitNudge {
    int64_t dx = 0;
    int64_t dy = 0;

    // {"dx", "dy"}, both always written.
    Json::Value toJson() const;
    // Strict: both keys required, each a signed 64-bit integer.
    static std::optional<OutfitNudge> fromJson(const Json::Value& value);

    bool operator==(const OutfitNudge&) const = default;
};

// What a character wears: an item id per slot and per-slot nudges. Ids and
// slot names the wardrobe lacks are kept as given; they draw nothing.
struct Outfit {
    std::optional<QString> head;
    std::optional<QString> eyes;
    std::optional<QString> neck;
    std::optional<QString> shirt;
    // Keyed by slot name ("head", "eyes", "neck", "shirt").
    std::optional<std::map<QString, OutfitNudge>> nudges;

    // Absent fields are left out, never written as null.
    Json::Value toJson() const;
    // A missing or null member is absent; a member of the wrong type, or a
    // nudge that does not decode, fails the whole outfit. Other keys are ignored.
    static std::optional<Outfit> fromJson(const Json::Value& value);
    static std::optional<Outfit> fromJsonText(std::string_view text);

    bool operator==(const Outfit&) const = default;
};

} // namespace kivo
