/*
 * Picks a colour for each ArtGrid cell of a profile. The constructor derives shade, light and mid
 * variants of the base and secondary colours through HSV, plus line and outline colours and fixed
 * feature colours. color then decides in order: fixed inks, part rules, neighbour-based edge
 * lighting, fluffy flat fills. CoatPattern::covers picks which zones use the secondary set.
 */
#include "KivoCore/DogPalette.h"

#include "KivoCore/ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace kivo {

namespace {

// Channel value to a byte: nearest, halves away from zero, clamped.
uint8_t toByte(double x)
{
    const double r = std::round(x);
    // NaN and anything rounding to zero or below give 0.
    if (!(r > 0))
        return 0;
    return r >= 255 ? 255 : uint8_t(r);
}

PixelColor fromHSV(double h, double s, double v) { return PixelColor(ColorSpace::fromHSV(h, s, v)); }

bool isOpen(ArtPart p) { return p == ArtPart::none || p == ArtPart::outline || p == ArtPart::fx; }

bool isLimbOrBody(ArtPart p)
{
    return p == ArtPart::farLeg || p == ArtPart::body || p == ArtPart::tail || p == ArtPart::nearLeg;
}

} // namespace

// Zones this returns true for take the secondary colour set in color.
bool CoatPattern::covers(ArtZone zone) const
{
    switch (v_) {
    case solid: return false;
    case mask: return zone == ArtZone::chin || zone == ArtZone::muzzle || zone == ArtZone::face;
    case saddle: return zone == ArtZone::back || zone == ArtZone::tail;
    case whiteChest: return zone == ArtZone::belly || zone == ArtZone::chest || zone == ArtZone::chin;
    case socks: return zone == ArtZone::paw;
    case spots: return zone == ArtZone::face || zone == ArtZone::ear || zone == ArtZone::spot;
    }
    return false;
}

// t weights a: t 0.6 gives 60% of a and 40% of b per channel.
PixelColor DogPalette::mix(const PixelColor& a, const PixelColor& b, double t)
{
    return PixelColor(toByte(a.r * t + b.r * (1 - t)), toByte(a.g * t + b.g * (1 - t)),
                      toByte(a.b * t + b.b * (1 - t)));
}

PixelColor DogPalette::shaded(const RGBColor& c, double f)
{
    const ColorSpace::HSV x = ColorSpace::toHSV(c);
    // Brightness is scaled by f, and a coloured tone also gains saturation: f 0.8 maps s to 1.08 *
    // s + 0.06. Near-grey colours keep their saturation, so they stay grey.
    const double s = x.s > 0.05 ? std::min(1.0, x.s * (1 + 0.4 * (1 - f)) + 0.3 * (1 - f)) : x.s;
    return fromHSV(x.h, s, x.v * f);
}

PixelColor DogPalette::lit(const RGBColor& c)
{
    const ColorSpace::HSV x = ColorSpace::toHSV(c);
    // Dark colours gain a fixed 0.14 in brightness. Others lose some saturation and brighten,
    // capped at 1.
    if (x.v < 0.35)
        return fromHSV(x.h, x.s, x.v + 0.14);
    return fromHSV(x.h, x.s * 0.8, std::min(1.0, x.v * 1.08 + 0.05));
}

double DogPalette::luminance(const RGBColor& c)
{
    auto linear = [](uint8_t ch) {
        const double v = ch / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // sRGB channels are linearised, then weighted with the Rec. 709 coefficients.
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

DogPalette::DogPalette(const DogProfile& profile)
{
    const RGBColor B = profile.baseColor;
    const RGBColor S = profile.secondaryColor;
    const ColorSpace::HSV hb = ColorSpace::toHSV(B);
    const PixelColor white(255, 255, 255);

    base = PixelColor(B);
    shade = shaded(B, 0.8);
    light = lit(B);
    mid = shaded(B, 0.92);
    sec = PixelColor(S);
    // A very light secondary colour is shaded towards the primary shadow, not darkened to grey.
    secShade = luminance(S) > 0.6 ? mix(PixelColor(S), shade, 0.6) : shaded(S, 0.8);
    secLight = lit(S);
    secMid = shaded(S, 0.92);
    // Line brightness never exceeds 0.4, so eye lids and lines stay dark.
    line = fromHSV(hb.h, std::min(1.0, 1.15 * hb.s + 0.15), std::min(0.4, 0.45 * hb.v));
    // A near-black dog gets a mid-bright outline in its own hue so its shape still reads.
    outline = luminance(B) < 0.075 ? fromHSV(hb.h, 0.35 * hb.s, 0.56) : line;
    eye = PixelColor::fromHex(QStringLiteral("#1F1A1B"));
    glint = PixelColor::fromHex(QStringLiteral("#FFFFFF"));
    nose = PixelColor(profile.noseColor);
    tongue = PixelColor::fromHex(QStringLiteral("#F27A92"));
    tongueDark = PixelColor::fromHex(QStringLiteral("#C74D69"));
    sweat = PixelColor::fromHex(QStringLiteral("#6CC6F7"));
    sweatDark = PixelColor::fromHex(QStringLiteral("#2C8BD6"));
    zz = PixelColor::fromHex(QStringLiteral("#7E9CCB"));
    pattern = profile.pattern;
    teddyEars = profile.isTeddy();
    hangingEars = (profile.ears == EarStyle::floppy || profile.ears == EarStyle::long_) && !teddyEars;
    lightMuzzle = profile.fluffy;
    muzzle = teddyEars ? mix(lit(B), white, 0.5) : lit(B);

    // The colour that covers the face; a very dark face gets a ring so the eye shows.
    const bool faceIsSecondary = pattern == CoatPattern::mask || pattern == CoatPattern::spots;
    const RGBColor R = faceIsSecondary ? S : B;
    if (luminance(R) < 0.1)
        eyeRing = luminance(B) < 0.1 ? lit(R) : PixelColor(B);
}

// The caller passes the parts of the four neighbours. The first matching rule below wins.
PixelColor DogPalette::color(const ArtCell& cell, ArtPart above, ArtPart below, ArtPart left, ArtPart right) const
{
    const bool C = pattern.covers(cell.zone);
    const PixelColor& Base = C ? sec : base;
    const PixelColor& Shade = C ? secShade : shade;
    const PixelColor& Light = C ? secLight : light;
    const PixelColor& Mid = C ? secMid : mid;

    switch (cell.ink) {
    case ArtInk::none: break;
    case ArtInk::line:
    case ArtInk::lid: return line;
    case ArtInk::eye: return eye;
    case ArtInk::glint: return glint;
    case ArtInk::nose: return nose;
    case ArtInk::tongue: return tongue;
    case ArtInk::tongueDark: return tongueDark;
    case ArtInk::sweat: return sweat;
    case ArtInk::sweatDark: return sweatDark;
    case ArtInk::zz: return zz;
    }

    if (cell.part == ArtPart::outline)
        return outline;
    if (cell.part == ArtPart::farLeg)
        return Shade;
    if (cell.part == ArtPart::farEar) {
        // A teddy far ear is lit on an open top or right edge.
        if (teddyEars)
            return isOpen(above) || isOpen(right) ? Light : Base;
        return Shade;
    }
    if (cell.part == ArtPart::head && cell.zone == ArtZone::face && eyeRing)
        return *eyeRing;
    if (cell.part == ArtPart::ear) {
        if (teddyEars) {
            const bool rightIsOther = !(right == ArtPart::none || right == ArtPart::outline
                                        || right == ArtPart::ear || right == ArtPart::fx);
            // The near teddy ear gets a line where it meets the head above or below, or any other
            // part to its right.
            if (above == ArtPart::head || below == ArtPart::head || rightIsOther)
                return line;
            const bool leftLets = left == ArtPart::none || left == ArtPart::outline || left == ArtPart::fx
                                  || isLimbOrBody(left);
            if (isOpen(above) || leftLets || isLimbOrBody(below))
                return Light;
            return Base;
        }
        if (hangingEars)
            return Mid;
    } else if (cell.part == ArtPart::head && hangingEars && (left == ArtPart::ear || above == ArtPart::ear)) {
        return Shade; // the shadow under a hanging ear
    }

    // Any cell with open space above is the lit top edge.
    if (isOpen(above))
        return Light;
    // The body's underside is shaded, but a chest in the secondary colour stays unshaded.
    if (cell.part == ArtPart::body && (below == ArtPart::none || below == ArtPart::outline)) {
        if (!C)
            return shade;
        return cell.zone == ArtZone::chest ? sec : secShade;
    }
    // Fluffy dogs get flat colour, with a lighter chin and muzzle in the primary colour.
    if (lightMuzzle) {
        if (C)
            return sec;
        if (cell.zone == ArtZone::chin || cell.zone == ArtZone::muzzle)
            return muzzle;
        return base;
    }
    return Base;
}

} // namespace kivo
