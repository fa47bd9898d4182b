#pragma once
#include "KivoCore/CatProfile.h"
#include "KivoCore/RGBColor.h"
#include "Sprite/PaletteCharacter.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace kivo {

// One colour the user may pick for a character: the palette keys it repaints,
// the first of them its anchor.
struct ColorPart {
    QString id;    // the key in the user's colour choice, e.g. "fur"
    QString label; // caption of its colour picker
    QStringList keys;

    bool operator==(const ColorPart&) const = default;
};

// The user's colours for one character: colour part id -> colour.
using ColorChoice = std::map<QString, RGBColor>;

// Personal looks of catalogue characters: palette originals repainted in the
// user's colours, catalogue cats re-made from an edited profile. The last
// result of each is kept (one entry each), so asking again with the same inputs
// gives the very same character object and draws nothing.
//
// Main thread only: the two kept results are not guarded.
namespace CharacterColors {

// Character id -> its colour parts; characters without an entry have none.
const std::map<QString, std::vector<ColorPart>>& parts();

// The character to show with a colour choice: the character itself without a
// choice or when it is not palette-drawn; else its recoloured copy, reused
// while the character id and the choice stay the same.
AnimatedCharacterPtr apply(const std::optional<ColorChoice>& choice, const AnimatedCharacterPtr& character);

// The recoloured character, made anew every time (the kept result is left alone).
AnimatedCharacterPtr recolored(const AnimatedCharacterPtr& character, const std::optional<ColorChoice>& choice);

// The palette with each chosen part repainted: the part's anchor key takes the
// chosen colour, and its other keys keep their hue offset and their saturation
// and brightness ratios to the anchor (differences for a grey or near-black
// anchor). Colours are read from the given palette only.
PaletteCharacter::Palette palette(const PaletteCharacter::Palette& palette, const std::vector<ColorPart>& parts,
                                  const ColorChoice& choice);

// Text key of a colour choice: "|part=#RRGGBB" per entry in part id order;
// empty for an absent or empty choice.
QString signature(const std::optional<ColorChoice>& choice);

// Text key of a character's colouring: its palette for a palette character,
// its whole profile for a cat, empty otherwise. Only compared, never shown.
QString look(const AnimatedCharacterPtr& character);

// The cat to show with an edited profile: the character itself without a
// profile, when it is not a cat or when the profile is its own; else a cat of
// the same id drawn from the profile, reused while id and profile stay the same.
AnimatedCharacterPtr cat(const AnimatedCharacterPtr& character, const std::optional<CatProfile>& profile);

} // namespace CharacterColors

} // namespace kivo
