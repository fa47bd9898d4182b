#pragma once
#include "KivoCore/ArtGrid.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/PixelColor.h"

#include <optional>

namespace kivo {

// The two dozen colours the painted dog is made of, derived from a profile's three,
// and the rule that colours one cell of an ArtGrid.
struct DogPalette {
    PixelColor base, shade, light, mid;
    PixelColor sec, secShade, secLight, secMid;
    PixelColor outline;
    PixelColor line;
    PixelColor eye;
    PixelColor glint;
    PixelColor nose;
    PixelColor tongue;
    PixelColor tongueDark;
    PixelColor sweat;
    PixelColor sweatDark;
    PixelColor zz;
    CoatPattern pattern;
    bool hangingEars = false; // floppy or long ears on a dog that is not a teddy
    bool teddyEars = false;
    bool lightMuzzle = false; // chin and muzzle take the muzzle colour
    PixelColor muzzle;
    std::optional<PixelColor> eyeRing;

    DogPalette() = default;
    explicit DogPalette(const DogProfile& profile);

    // The colour of a cell given the parts of its four neighbours (none outside the canvas).
    PixelColor color(const ArtCell& cell, ArtPart above, ArtPart below, ArtPart left, ArtPart right) const;

    // Per channel a x t + b x (1 - t): the weight belongs to the first colour.
    static PixelColor mix(const PixelColor& a, const PixelColor& b, double t);
    // Darker by brightness factor f, with saturation raised so shadows stay rich; greys stay grey.
    static PixelColor shaded(const RGBColor& c, double f);
    static PixelColor lit(const RGBColor& c);
    // Relative luminance of sRGB, 0...1.
    static double luminance(const RGBColor& c);

    bool operator==(const DogPalette&) const = default;
};

} // namespace kivo
