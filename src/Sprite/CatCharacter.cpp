/*
 * Wraps one cat profile as a character whose pictures are rendered lazily. The first call to art()
 * renders every pose and extra motion and caches them in art_. frames() and framesForExtra() then
 * read that cache through the base class's lookup helpers. presets() builds one shared character
 * per profile preset, once.
 */
#include "Sprite/CatCharacter.h"

#include "KivoCore/CatRenderer.h"
#include "Sprite/CatRendererImages.h"

namespace kivo {

CatCharacter::CatCharacter(QString id, CatProfile profile)
    : id_(std::move(id)), displayName_(profile.name), profile_(std::move(profile))
{
}

const std::vector<std::shared_ptr<const CatCharacter>>& CatCharacter::presets()
{
    static const std::vector<std::shared_ptr<const CatCharacter>> list = [] {
        std::vector<std::shared_ptr<const CatCharacter>> out;
        for (const CatPreset& preset : CatProfile::presets())
            out.push_back(std::make_shared<const CatCharacter>(QStringLiteral("cat-") + preset.id, preset.profile));
        return out;
    }();
    return list;
}

const CatCharacter::Art& CatCharacter::art() const
{
    if (!art_) {
        const CatRenderer::Result rendered = CatRenderer::render(profile_);
        Art made;
        for (const auto& pose : rendered.poses) {
            std::vector<Picture> images;
            images.reserve(pose.size());
            for (const auto& frame : pose)
                images.push_back(CatRenderer::image(frame, 1));
            made.poses.push_back(std::move(images));
        }
        for (const auto& [motion, frames] : rendered.extras) {
            std::vector<Picture> images;
            images.reserve(frames.size());
            for (const auto& frame : frames)
                images.push_back(CatRenderer::image(frame, 1));
            made.extras.emplace(motion, std::move(images));
        }
        art_ = std::move(made);
    }
    return *art_;
}

std::vector<Picture> CatCharacter::frames(DogPose pose) const
{
    return poseFrames(art().poses, pose);
}

std::optional<std::vector<Picture>> CatCharacter::framesForExtra(ExtraMotion motion) const
{
    return extraFrames(art().extras, motion);
}

QSizeF CatCharacter::imageSize() const
{
    return QSizeF(SpriteCanvas::width, SpriteCanvas::height);
}

} // namespace kivo
