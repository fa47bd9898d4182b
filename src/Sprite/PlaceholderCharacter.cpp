#include "Sprite/PlaceholderCharacter.h"

#include "KivoCore/DogPreset.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRenderer.h"

namespace kivo {

namespace {

const DogProfile& profileOf(const QString& look)
{
    for (const DogPreset& preset : DogProfile::presets())
        if (preset.id == look)
            return preset.profile;
    return DogProfile::defaultDog();
}

// One 34 x 20 frame as the dog is shown at pixel size 1: a bitmap per screen
// scale 1, 2 and 3, each enlarged nearest-neighbour.
Picture image(const std::vector<uint8_t>& frame)
{
    const QImage art = DogRenderer::cgImage(frame, SpriteCanvas::width, SpriteCanvas::height, false);
    std::vector<QImage> reps;
    if (!art.isNull())
        for (int scale : {1, 2, 3})
            reps.push_back(Picture::resampled(art, art.size() * scale, false));
    return Picture(QSizeF(SpriteCanvas::width, SpriteCanvas::height), std::move(reps), false);
}

} // namespace

std::vector<Picture> PlaceholderCharacter::frames(DogPose pose) const
{
    const auto poses = DogRenderer::frames(profileOf(look_));
    const size_t i = size_t(pose.rawValue());
    std::vector<Picture> out;
    if (i < poses.size())
        for (const auto& frame : poses[i])
            out.push_back(image(frame));
    return out;
}

QSizeF PlaceholderCharacter::imageSize() const
{
    return QSizeF(SpriteCanvas::width, SpriteCanvas::height);
}

} // namespace kivo
