#pragma once
#include "KivoCore/ArtGrid.h"
#include "KivoCore/PixelColor.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace kivo {

// Review sheets of the character art, written as PNG files by the render modes:
// contact sheets, menu-bar sheets, the customisation matrix, the icon pictures,
// the style reference and an art check.
namespace SpritePreview {

using Frame = std::vector<uint8_t>;          // 34 x 20 (2,720 bytes) or 68 x 40 (10,880 bytes) RGBA
using Frames = std::vector<std::vector<Frame>>; // per pose, in pose order

// Writes every sheet of the built-in dogs into the folder (created when missing)
// and reports art problems on standard error. Throws FileError.
void renderAll(const QString& folder);

// One row per pose, one 272 x 160 cell per frame, 12-pixel gaps and margins.
QImage sheet(const Frames& frames);
// Every preset's first walk and sprint frames at twice their size, six presets a row.
QImage menubar(PixelColor background);
// The default dog varied one option at a time, one row per option.
QImage customizationMatrix();
// The 1024 x 1024 icon picture: one dog (small) or three characters.
QImage icon(bool small);
// The sample characters standing on one baseline, eight times enlarged.
QImage styleReference();

// Art problems of the presets, one line each.
QStringList problems();
// The problems of one preset's painted grids (per pose, as the dog renderer paints them).
QStringList problems(const QString& presetId, const std::vector<std::vector<ArtGrid>>& grids);

// Extent of the pixels of a 34 x 20 frame whose alpha is not 0; nothing when there is none.
std::optional<ArtBounds> opaqueBounds(const Frame& frame);
// The frame with everything but its largest 8-connected opaque part cleared; ties
// keep the part found first in row order. A frame without opaque pixels comes back unchanged.
Frame largestPart(const Frame& frame);

// Every frame of one character pack folder at its sizes (8 times for pixel art;
// 1, 2 and its density times for smooth art), light panel on the left, dark on
// the right, written to one PNG file. Throws the pack reader's PackArt::Invalid
// when the folder is no valid pack (and writes nothing), FileError otherwise.
void renderPack(const QString& packFolder, const QString& outputFile);

// The default dog, the built-in cats and the built-in originals in each render
// style, one row per style, written to one PNG file at 2 pixels per point.
// Every row is drawn from sprite caches; the cats and originals wear the
// outfits the settings in force keep for them (the dog never does). The
// settings are only read. Throws FileError.
void renderStyles(const QString& outputFile);

// Writes an image as a PNG file, whole. Throws FileError.
void writePNG(const QImage& image, const QString& path);

} // namespace SpritePreview

} // namespace kivo
