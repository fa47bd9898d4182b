#pragma once
#include "KivoCore/CustomCharacter.h"
#include "KivoCore/ExtraMotion.h"
#include "Sprite/Picture.h"
#include "Sprite/RenderStyle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kivo {

// The pictures a photo-style sprite paints for the sprite cache. The photo
// sprite held by a custom character (CustomCharacter::real) offers them by
// implementing this beside RealSpriteBase.
class RealSpriteImages {
public:
    virtual ~RealSpriteImages() = default;
    // Per pose in DogPose order: pictures of 34 x 20 points times the pixel
    // size, each with one bitmap per screen scale painted from the photo.
    virtual std::vector<std::vector<Picture>> poseImages(double pixelSize, const std::vector<double>& scales) const = 0;
    // The same for one extra motion; empty when the sprite has none for it.
    virtual std::vector<Picture> extraImages(ExtraMotion motion, double pixelSize,
                                             const std::vector<double>& scales) const = 0;
};

// What the sprite cache needs from the custom characters' side: adapting a
// character to a render style (which regenerates its frames from the stored
// pictures) and halving a 68 x 40 frame for drawing at grid size. Installed at
// start-up; until one is, characters are shown as stored and halved frames are
// reduced smoothly from the full frame.
class CustomSpriteServices {
public:
    virtual ~CustomSpriteServices() = default;
    // The character as it is shown in the style.
    virtual CustomCharacter styled(const CustomCharacter& character, RenderStyle style) const = 0;
    // The 34 x 20 version of a 68 x 40 frame (10,880 bytes in, 2,720 out).
    virtual std::vector<uint8_t> halved(const std::vector<uint8_t>& frame) const = 0;

    // Main thread only, like the caches that read it.
    static void install(std::shared_ptr<const CustomSpriteServices> services);
    static std::shared_ptr<const CustomSpriteServices> installed();
};

} // namespace kivo
