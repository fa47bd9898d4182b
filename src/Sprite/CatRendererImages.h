#pragma once
#include "KivoCore/CatRenderer.h"
#include "Sprite/Picture.h"

// The picture side of the cat renderer: its RGBA frames as images.
namespace kivo::CatRenderer {

// One 34 x 20 frame as a picture of 34 x 20 points times the pixel size, drawn
// on demand and always nearest-neighbour, so the cat stays pixel-sharp at any
// size it is drawn at. A frame of the wrong byte count draws nothing.
Picture image(const Frame& rgba, double pixelSize = 1);

} // namespace kivo::CatRenderer
