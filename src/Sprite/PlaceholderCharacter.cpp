#include "Sprite/PlaceholderCharacter.h"

#include "KivoCore/DogPreset.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRenderer.h"
#include "Sprite/DogSpriteCache.h"

#include <memory>
#include <mutex>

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
    // Drawn as the dog is shown in the menu bar. A sprite cache asks for every
    // pose in a row, so the poses of the look drawn last are kept: the look
    // alone decides every pixel, and one kept look bounds the memory.
    static std::mutex mutex;
    static QString keptLook;
    static std::shared_ptr<const std::vector<std::vector<Picture>>> kept;

    std::shared_ptr<const std::vector<std::vector<Picture>>> poses;
    {
        std::lock_guard lock(mutex);
        if (kept && keptLook == look_)
            poses = kept;
    }
    if (!poses) {
        const DogSpriteCache cache(profileOf(look_), std::nullopt, 1, RenderStyle::auto_, std::nullopt);
        poses = std::make_shared<const std::vector<std::vector<Picture>>>(cache.framesByPose());
        std::lock_guard lock(mutex);
        keptLook = look_;
        kept = poses;
    }
    return (*poses)[size_t(pose.rawValue())];
}

QSizeF PlaceholderCharacter::imageSize() const
{
    return QSizeF(SpriteCanvas::width, SpriteCanvas::height);
}

} // namespace kivo
