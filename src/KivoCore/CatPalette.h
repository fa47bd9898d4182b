#pragma once
#include "KivoCore/CatGrid.h"
#include "KivoCore/CatProfile.h"
#include "KivoCore/DogPalette.h"

#include <array>

namespace kivo {

// The colours of one cat, derived from its profile, and the rule that colours a finished cell.
class CatPalette {
public:
    // One coat colour with its derived shades.
    struct Tone {
        PixelColor c;
        PixelColor shade;
        PixelColor light;
        PixelColor ruff;
        bool operator==(const Tone&) const = default;
    };

    std::array<Tone, 3> tones; // by CatTone: base, sec, acc
    PixelColor outline;
    PixelColor line;
    PixelColor pink;
    PixelColor iris;
    PixelColor nose;

    explicit CatPalette(const CatProfile& profile);

    // Colour of the outline where it borders only a prop (the bowl).
    static PixelColor propLine();
    // The colour of a fixed ink; nothing for inks that come from the profile or the tone.
    static std::optional<PixelColor> fixedInk(CatInk ink);

    // The colour cell (x, y) of a finished grid shows; asked only for cells with a part.
    PixelColor color(const CatGrid& grid, int x, int y) const;

    bool operator==(const CatPalette&) const = default;
};

} // namespace kivo
