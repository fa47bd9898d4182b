#include "Sprite/PlaceholderCharacter.h"

#include "KivoCore/DogPreset.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRenderer.h"
#include "Sprite/DogSpriteCache.h"

namespace kivo {

namespace {

const DogProfile& profileOf(const QString& look)
{
    for (const DogPreset& preset : DogProfile::presets())
        if (preset.id == look)
            return preset.profile;
    return DogProfile::defaultDog();
}

} // namespace

std::vector<Picture> PlaceholderCharacter::frames(DogPose pose) const
{
    // Drawn as the dog is shown in the menu bar; placeholders appear only in
    // the picker's fallback row, so nothing is kept between calls.
    const DogSpriteCache cache(profileOf(look_), std::nullopt, 1, RenderStyle::auto_, std::nullopt);
    return cache.framesByPose()[size_t(pose.rawValue())];
}

QSizeF PlaceholderCharacter::imageSize() const
{
    return QSizeF(SpriteCanvas::width, SpriteCanvas::height);
}

} // namespace kivo
