#pragma once
#include "Models/CharacterDirectory.h"

namespace kivo {

class AppSettings;

// The settings' view of the character catalogues: cats in the user's look,
// originals and packs in the user's colours. Custom characters are not found
// here yet: their store is not part of the app so far, so a chosen custom
// character shows the dog.
class SpriteCharacterDirectory final : public CharacterDirectory {
public:
    Character cat(const QString& id, const std::optional<CatProfile>& look) const override;
    Character original(const QString& id, const std::optional<ColorMap>& colors) const override;
    std::shared_ptr<const CustomCharacter> custom(const QString& id) const override;

    QString displayName(const AnimatedCharacter& character) const override;
    std::optional<PersonaStyle> voice(const AnimatedCharacter& character) const override;
    QStringList cries(const AnimatedCharacter& character) const override;

    // Start-up of the app and of every render mode: the settings resolve the
    // chosen characters through the catalogues from now on.
    static void install(AppSettings& settings);
    static void install();
};

} // namespace kivo
