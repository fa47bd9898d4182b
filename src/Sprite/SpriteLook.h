#pragma once
#include "KivoCore/CatProfile.h"
#include "KivoCore/CustomCharacter.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/ExtraMotion.h"
#include "KivoCore/FriendLook.h"
#include "KivoCore/Outfit.h"
#include "KivoCore/RGBColor.h"
#include "Sprite/AnimatedCharacter.h"
#include "Sprite/RenderStyle.h"

#include <QString>
#include <map>
#include <optional>

namespace kivo {

class AppSettings;

// Everything that decides how the shown character is drawn, and nothing else:
// components keep the look their sprite cache was built from and build a new
// cache only when a freshly made look differs. Names are blanked, so renaming
// the dog or a custom character never rebuilds images.
struct SpriteLook {
    // The procedural dog's look; its name is always empty.
    DogProfile profile = DogProfile::defaultDog();
    // The kind actually shown, after every fallback.
    SpriteCharacter character = SpriteCharacter::dog;
    // Only for the custom kind; its name is always empty.
    std::optional<CustomCharacter> custom;
    // Catalogue id of a cat or an original (possibly ending in "-hd").
    std::optional<QString> readyID;
    // Colour-part id -> colour, for an original.
    std::optional<std::map<QString, RGBColor>> colors;
    // The user's look of a catalogue cat.
    std::optional<CatProfile> cat;
    RenderStyle style = RenderStyle::auto_;
    // Only an outfit that sets at least one item.
    std::optional<Outfit> outfit;

    // The plain default dog in the "auto" style.
    SpriteLook();
    // The look this machine shows, from its settings.
    explicit SpriteLook(const AppSettings& settings);
    // A friend's character in this machine's render style (the only thing
    // taken from the settings). A custom character, or a catalogue entry this
    // machine lacks, is shown as the procedural dog of the friend's profile.
    static SpriteLook fromFriend(const FriendLook& look);
    static SpriteLook fromFriend(const FriendLook& look, const AppSettings& settings);

    // The catalogue character the look shows, with its colours or cat look
    // applied; null for the dog, custom characters and unknown entries. The
    // render style picks a pixel original's "-hd" twin and back where the
    // catalogue has one.
    AnimatedCharacterPtr ready() const;

    bool operator==(const SpriteLook&) const = default;
};

} // namespace kivo
