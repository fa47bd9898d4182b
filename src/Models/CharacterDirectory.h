#pragma once
#include "KivoCore/CatProfile.h"
#include "KivoCore/CustomCharacter.h"
#include "KivoCore/Persona.h"
#include "KivoCore/RGBColor.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>

namespace kivo {

// A catalogue character (built-in cat, original, pack); defined with the sprites.
class AnimatedCharacter;

// What the settings look up in the character catalogues and the custom
// character store. Both live above the settings, so the app installs an
// implementation at start-up; until then nothing is found.
class CharacterDirectory {
public:
    using Character = std::shared_ptr<const AnimatedCharacter>;
    // Colour-part id to colour.
    using ColorMap = std::map<QString, RGBColor>;

    virtual ~CharacterDirectory() = default;

    // The first built-in cat with this id, drawn in the given look (as the
    // catalogue has it when the look is none); null when no cat has the id.
    virtual Character cat(const QString& id, const std::optional<CatProfile>& look) const = 0;
    // The first original or pack character with this id, recoloured with the
    // map (unchanged when it is none or empty); null when none has the id.
    virtual Character original(const QString& id, const std::optional<ColorMap>& colors) const = 0;
    // The user-made character whose UUID this text names; null for a text
    // that is not a UUID or names no stored character.
    virtual std::shared_ptr<const CustomCharacter> custom(const QString& id) const = 0;

    // What the settings read of a catalogue character.
    virtual QString displayName(const AnimatedCharacter& character) const = 0;
    virtual std::optional<PersonaStyle> voice(const AnimatedCharacter& character) const = 0;
    virtual QStringList cries(const AnimatedCharacter& character) const = 0;
};

} // namespace kivo
