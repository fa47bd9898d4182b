#pragma once
#include "KivoCore/RGBColor.h"

namespace kivo::ColorSpace {

// Hue in turns (0 for a grey), saturation and value (brightness), each 0...1.
struct HSV {
    double h = 0, s = 0, v = 0;
};

HSV toHSV(const RGBColor& c);
// Saturation and value are clamped to 0...1 and the hue wrapped into one turn;
// channels round to the nearest byte, halves away from zero.
RGBColor fromHSV(double h, double s, double v);

} // namespace kivo::ColorSpace
