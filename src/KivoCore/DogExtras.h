#pragma once
#include "KivoCore/DogPainter.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/ExtraMotion.h"
#include "KivoCore/PixelColor.h"

#include <map>
#include <string>
#include <vector>

namespace kivo {

// The procedural dog's own extra motions: begging beside an empty bowl and eating from a full one,
// on the pose frames' window whenever the scene fits it, so the dog does not jump sideways.
namespace DogExtras {

struct Layout {
    int x0 = 0;    // work-grid column shown as frame column 0
    int bowlX = 0; // work-grid column of the bowl's left edge
    int width = 0; // columns of everything the extras draw
    bool operator==(const Layout&) const = default;
};

// Exactly two entries: hungry and eat, four frames each.
std::map<ExtraMotion, std::vector<std::vector<uint8_t>>> byMotion(const DogProfile& profile);
// The 34 x 20 RGBA frames of one motion; special has none.
std::vector<std::vector<uint8_t>> rgba(const DogProfile& profile, ExtraMotion motion);
// The window and bowl position; builds the painter from the profile when none is given.
Layout layout(const DogProfile& profile, const DogPainter* painter = nullptr);

} // namespace DogExtras

// The dog's food bowl, drawn straight into finished frames in fixed colours.
namespace Bowl {

constexpr int width = 7;
const std::vector<std::string>& empty();
// The top four rows are the heap of food with its outline, the bottom three the bowl.
const std::vector<std::string>& full();
const std::map<char, PixelColor>& colors();
// Colour of the sniff puffs.
PixelColor puff();
// Draws the bowl standing on the bottom row with its left edge at frame column x, over
// whatever is there, and the crumb of the given phase (none below 1) only on a clear pixel.
void draw(bool full, std::vector<uint8_t>& frame, int x, int crumbs);

} // namespace Bowl

// Pixel setters on a 34 x 20 RGBA frame; points outside it, or a frame of another size, are skipped.
namespace ExtraImages {

void put(std::vector<uint8_t>& frame, int x, int y, PixelColor color);
// Writes only on a transparent pixel.
void putIfClear(std::vector<uint8_t>& frame, int x, int y, PixelColor color);

} // namespace ExtraImages

} // namespace kivo
