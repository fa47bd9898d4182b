/*
 * Converts 8-bit RGB to hue, saturation and value in unit ranges and back, using the usual
 * six-sector hexcone formulas.
 */
#include "KivoCore/ColorSpace.h"

#include <algorithm>
#include <cmath>

namespace kivo::ColorSpace {

namespace {
uint8_t toByte(double x)
{
    const double r = std::round(x * 255);
    // NaN and negative inputs both fail this test and give 0.
    if (!(r > 0))
        return 0;
    return r >= 255 ? 255 : uint8_t(r);
}
} // namespace

HSV toHSV(const RGBColor& c)
{
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double spread = mx - mn;
    HSV out;
    out.v = mx;
    out.s = mx > 0 ? spread / mx : 0;
    if (spread > 0) {
        double h;
        if (mx == r)
            h = (g - b) / spread;
        else if (mx == g)
            h = (b - r) / spread + 2;
        else
            h = (r - g) / spread + 4;
        h /= 6;
        // Red as maximum with blue above green gives a negative hue: (1, 0, 0.5) yields -1/12,
        // stored as 11/12.
        out.h = h < 0 ? h + 1 : h;
    }
    return out;
}

RGBColor fromHSV(double h, double s, double v)
{
    s = std::clamp(s, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    // fmod keeps the sign, so -0.25 becomes 0.75 and 1.0 becomes 0.
    h = std::fmod(h, 1.0);
    if (h < 0)
        h += 1;
    const double h6 = h * 6;
    const double sector = std::floor(h6);
    const double f = h6 - sector;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double r, g, b;
    // The modulo folds a sector of 6, which h6 can reach by rounding when h is just below 1, back
    // to the red case.
    switch (int(sector) % 6) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    return RGBColor(toByte(r), toByte(g), toByte(b));
}

} // namespace kivo::ColorSpace
