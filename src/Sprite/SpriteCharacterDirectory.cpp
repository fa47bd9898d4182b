/*
 * Resolves the characters chosen in the settings against the cat and originals catalogues, and
 * colours each entry that is found with the requested cat look or colour map. Custom ids resolve
 * to nothing, and names, voices and cries are read straight off the character. install hands a
 * fresh instance to the given settings, or to the shared ones, so later lookups go through these
 * catalogues.
 */
#include "Sprite/SpriteCharacterDirectory.h"

#include "Models/AppSettings.h"
#include "Sprite/AnimatedCharacter.h"
#include "Sprite/CatCatalog.h"
#include "Sprite/CharacterColors.h"
#include "Sprite/OriginalCatalog.h"

namespace kivo {

CharacterDirectory::Character SpriteCharacterDirectory::cat(const QString& id,
                                                            const std::optional<CatProfile>& look) const
{
    // An id missing from the catalogue yields null; only a cat that is found gets the look
    // applied.
    const AnimatedCharacterPtr found = CatCatalog::character(id);
    return found ? CharacterColors::cat(found, look) : nullptr;
}

CharacterDirectory::Character SpriteCharacterDirectory::original(const QString& id,
                                                                 const std::optional<ColorMap>& colors) const
{
    const AnimatedCharacterPtr found = OriginalCatalog::character(id);
    return found ? CharacterColors::apply(colors, found) : nullptr;
}

std::shared_ptr<const CustomCharacter> SpriteCharacterDirectory::custom(const QString&) const
{
    // Gives null for every id, whatever it is.
    return nullptr;
}

QString SpriteCharacterDirectory::displayName(const AnimatedCharacter& character) const
{
    return character.displayName();
}

std::optional<PersonaStyle> SpriteCharacterDirectory::voice(const AnimatedCharacter& character) const
{
    return character.voice();
}

QStringList SpriteCharacterDirectory::cries(const AnimatedCharacter& character) const
{
    return character.cries();
}

void SpriteCharacterDirectory::install(AppSettings& settings)
{
    // Each install replaces the settings' directory with a new instance; the instance holds no
    // state of its own.
    settings.setDirectory(std::make_shared<const SpriteCharacterDirectory>());
}

void SpriteCharacterDirectory::install()
{
    install(AppSettings::shared());
}

} // namespace kivo
