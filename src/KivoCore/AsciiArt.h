#pragma once
#include "KivoCore/PixelColor.h"

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace kivo::AsciiArt {

// A character (one user-perceived character) to its pixel colour.
using Palette = std::map<QString, PixelColor>;

// A 34 x 20 RGBA frame from text rows: empty lines are dropped, at most 20 lines of
// at most 34 characters are read, and characters the palette lacks stay transparent.
std::vector<uint8_t> rgba(const QString& art, const Palette& palette);

} // namespace kivo::AsciiArt
