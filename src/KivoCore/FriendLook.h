#pragma once
#include "KivoCore/CatProfile.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/ExtraMotion.h"
#include "KivoCore/Json.h"
#include "KivoCore/Outfit.h"
#include "KivoCore/RGBColor.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

// How this Mac's character looks, as told to friends so they can draw it.
struct FriendLook {
    SpriteCharacter character = SpriteCharacter::dog;
    // Catalogue id of a "cat" or "original" character.
    std::optional<QString> id;
    std::optional<DogProfile> profile;
    // Colour per part id, for recolouring an "original".
    std::optional<std::map<QString, RGBColor>> colors;
    std::optional<CatProfile> cat;
    std::optional<Outfit> outfit;
    // Id of the chair the character sits on.
    std::optional<QString> seat;

    // Largest compact form a received look may have; exactly this many bytes pass.
    static constexpr size_t maxReceivedBytes = 4096;

    // "dog" and nothing else: what a refused look becomes, drawn as the default dog.
    static FriendLook plain();

    // Tells whether an id names a chair of this Mac's chair catalogue.
    using ChairLookup = std::function<bool(const QString& id)>;
    // Cleans a look that arrived from a peer before it is stored or shown:
    // a custom character, or a look whose compact form is over the limit,
    // becomes the plain look; a seat naming no chair here is dropped.
    static FriendLook received(const FriendLook& look, const ChairLookup& isChair);
    // The same with the chair catalogue installed at start-up (no chair at all
    // until one is installed).
    static FriendLook received(const FriendLook& look);
    static void setChairCatalog(ChairLookup isChair);

    // Absent fields are left out, never written as null.
    Json::Value toJson() const;
    // The compact form sent to peers (the byte count the size check uses).
    std::string compactJson() const;
    // "character" is required and must name one of the four kinds; a missing
    // or null optional member is absent; any member that does not decode
    // fails the whole look. Other keys are ignored.
    static std::optional<FriendLook> fromJson(const Json::Value& value);
    static std::optional<FriendLook> fromJsonText(std::string_view text);

    bool operator==(const FriendLook&) const = default;
};

} // namespace kivo
