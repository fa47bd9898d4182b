#pragma once
#include "KivoCore/BarArt.h"
#include "KivoCore/PixelColor.h"
#include "Sprite/Picture.h"

#include <QImage>
#include <cstdint>
#include <vector>

// Menu-bar images made from art: the picture side of the art helpers in
// KivoCore/BarArt.h. Every picture here is 34 x 20 points.
namespace kivo::BarArt {

// Pixel art of `width` x `height` pixels as a picture with bitmaps of 1x, 2x
// and 8x, as far as the art is not wider than them (34-wide art gets 1, 2 and 8;
// 68-wide 2 and 8; 272-wide 8; wider art none), each enlarged nearest-neighbour.
// Bytes fewer than width x height x 4 give a picture without bitmaps.
Picture image(const std::vector<uint8_t>& rgba, int width, int height);

// Smooth art as a picture: its reductions to 34 and 68 pixels wide where it is
// wider (reduced in halving steps), then the art itself.
Picture smooth(const QImage& art);

// Pixel art that follows the menu bar: the art under the light appearance, its
// dark-bar variant (lightened outer outline) under the dark one.
Picture adaptive(const std::vector<uint8_t>& rgba, PixelColor outline, int width, int height);

} // namespace kivo::BarArt
