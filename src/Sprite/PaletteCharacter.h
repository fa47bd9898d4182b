#pragma once
#include "Sprite/AnimatedCharacter.h"

#include <QString>
#include <map>

namespace kivo {

// A catalogue character drawn from a palette, so the user's colours can
// repaint it: one-character keys to "#RRGGBB" texts.
class PaletteCharacter : public AnimatedCharacter {
public:
    using Palette = std::map<QString, QString>;

    // The palette in force.
    virtual Palette palette() const = 0;
    // A new character with the same id and frame layout drawn with a whole new
    // palette; the receiver is unchanged.
    virtual AnimatedCharacterPtr recolored(const Palette& palette) const = 0;
};

} // namespace kivo
