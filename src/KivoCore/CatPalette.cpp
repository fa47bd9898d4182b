/*
 * Builds one cat's colours from its profile and turns each cell of a finished grid into a colour.
 * The constructor expands the three profile colours into tones with shade, light and ruff
 * variants, and derives the line, outline, pink, iris and nose colours. color() resolves a cell's
 * ink first; only cells without ink are shaded by their part and by the parts of the cells around
 * them. The fixed-ink table is built once, on the first call to fixedInk.
 */
#include "KivoCore/CatPalette.h"

namespace kivo {

namespace {

PixelColor hex(const char* text) { return PixelColor::fromHex(QString::fromLatin1(text)); }

// Luminance above 0.6 counts as a pale coat here, the same cut-off the constructor uses for its
// outline.
CatPalette::Tone toneOf(const RGBColor& c)
{
    CatPalette::Tone t;
    t.c = PixelColor(c);
    t.light = DogPalette::lit(c);
    if (DogPalette::luminance(c) > 0.6) {
        // Pale coats shade towards a warm grey instead of darkening into mud.
        t.shade = DogPalette::mix(PixelColor(c), hex("#B9AFA6"), 0.55);
        // Pale coats get their own ruff blend; darker coats reuse the light variant as ruff.
        t.ruff = DogPalette::mix(PixelColor(c), hex("#C2AE96"), 0.65);
    } else {
        t.shade = DogPalette::shaded(c, 0.8);
        t.ruff = t.light;
    }
    return t;
}

} // namespace

CatPalette::CatPalette(const CatProfile& p)
{
    // The order must match CatTone's raw values, because color() indexes tones with
    // cell.tone.rawValue().
    tones = {toneOf(p.baseColor), toneOf(p.secondaryColor), toneOf(p.accentColor)};

    const double lb = DogPalette::luminance(p.baseColor);
    double pinkWeight;
    // Luminance below 0.075 takes this branch; everything else, pale or mid, takes the else
    // branch.
    if (lb < 0.075) {
        // A near-black cat would vanish inside a dark outline: give it a light grey one.
        line = hex("#0E0D10");
        outline = DogPalette::mix(PixelColor(p.baseColor), hex("#A4A2AC"), 0.2);
        pinkWeight = 0.55;
    } else {
        line = DogPalette::shaded(p.baseColor, 0.42);
        // A pale coat gets a fixed outline colour, while mid tones use the same colour for line
        // and outline.
        outline = lb > 0.6 ? hex("#6E625C") : line;
        pinkWeight = 0.8;
    }
    // The weight chosen above sets how strongly the fixed pink is blended with the coat colour, so
    // near-black cats get a different pink.
    pink = DogPalette::mix(hex("#F3A2B2"), PixelColor(p.baseColor), pinkWeight);
    iris = PixelColor(p.eyeColor);
    nose = PixelColor(p.noseColor);
}

PixelColor CatPalette::propLine()
{
    static const PixelColor c = hex("#5B3A40");
    return c;
}

std::optional<PixelColor> CatPalette::fixedInk(CatInk ink)
{
    // clang-format off
    static const std::pair<CatInk::Value, const char*> table[] = {
        {CatInk::pupil,      "#1B1719"}, {CatInk::zz,        "#7E9CCB"},
        {CatInk::glint,      "#FFFFFF"}, {CatInk::mark,      "#F08A2C"},
        {CatInk::tongue,     "#F27A92"}, {CatInk::bowl,      "#E2606C"},
        {CatInk::tongueDark, "#C74D69"}, {CatInk::bowlDark,  "#A93E4C"},
        {CatInk::sweat,      "#6CC6F7"}, {CatInk::bowlLight, "#F6A9AE"},
        {CatInk::sweatDark,  "#2C8BD6"}, {CatInk::food,      "#B8743A"},
        {CatInk::silver,     "#C9D3DF"}, {CatInk::foodDark,  "#7C4A20"},
    };
    // clang-format on
    static const auto byInk = [] {
        // Sized so that every raw value up to silver has a slot; inks missing from the table stay
        // empty.
        std::array<std::optional<PixelColor>, CatInk::silver + 1> out;
        for (const auto& [k, text] : table)
            out[k] = hex(text);
        return out;
    }();
    return byInk[ink.rawValue()];
}

PixelColor CatPalette::color(const CatGrid& grid, int x, int y) const
{
    const CatCell cell = grid.at(x, y);
    const Tone& t = tones[cell.tone.rawValue()];

    // Ink wins over part: an inked cell never looks at its neighbours. The default branch
    // dereferences fixedInk, so every ink not handled above must be in the table.
    switch (cell.ink) {
    case CatInk::none: break;
    case CatInk::line: return line;
    case CatInk::iris: return iris;
    case CatInk::nose: return nose;
    case CatInk::pink: return pink;
    case CatInk::ruff: return t.ruff;
    default: return *fixedInk(cell.ink);
    }

    const auto open = [](CatPart p) { return p == CatPart::none || p == CatPart::outline || p == CatPart::fx; };

    // Any solid neighbour other than a prop gives the normal outline. Prop to the left and body
    // below gives outline; prop to the left and open elsewhere gives propLine; no solid neighbour
    // gives outline.
    if (cell.part == CatPart::outline) {
        // An outline that only borders the bowl takes the bowl's own dark line.
        const CatPart around[4] = {grid.at(x - 1, y).part, grid.at(x + 1, y).part, grid.at(x, y - 1).part,
                                   grid.at(x, y + 1).part};
        bool prop = false;
        for (CatPart p : around) {
            if (p == CatPart::prop)
                prop = true;
            else if (!open(p))
                return outline;
        }
        return prop ? propLine() : outline;
    }
    if (cell.part == CatPart::farLeg || cell.part == CatPart::farEar)
        return t.shade;
    // An open cell above marks a top edge. This test comes before the underside test, so a one-row
    // body cell with open space above and below gets light.
    if (open(grid.at(x, y - 1).part))
        return t.light;
    if (cell.part == CatPart::body && open(grid.at(x, y + 1).part))
        return t.shade;
    return t.c;
}

} // namespace kivo
