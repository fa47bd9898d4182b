/*
 * Wraps decoded pack art as a character whose pictures are built only when first needed.
 * fromFolder and loadAll hold each PackArt in a shared immutable pack, and installAll appends the
 * loaded packs to the originals' catalogue. Each picture group (poses, extras, takes) is converted
 * through images() on its first request and stored in a mutable optional, so later calls return
 * the same vectors. frames, framesForExtra and extraVariants all read through these lazy getters.
 */
#include "Sprite/CharacterPack.h"

#include "KivoCore/DogRenderer.h"
#include "Sprite/BarArtImages.h"
#include "Sprite/OriginalCatalog.h"

namespace kivo {

std::shared_ptr<const CharacterPack> CharacterPack::fromFolder(const QString& folder)
{
    return std::make_shared<const CharacterPack>(PackArt::fromFolder(folder));
}

CharacterPack::CharacterPack(PackArt art) : art_(std::move(art)) {}

std::vector<std::shared_ptr<const CharacterPack>> CharacterPack::loadAll(const QString& root)
{
    std::vector<std::shared_ptr<const CharacterPack>> out;
    for (PackArt& art : PackArt::loadAll(root))
        out.push_back(std::make_shared<const CharacterPack>(std::move(art)));
    return out;
}

int CharacterPack::installAll(const QString& root)
{
    const auto packs = loadAll(root);
    auto& catalog = OriginalCatalog::all();
    // Appending at the end keeps the built-in originals first, so the packs follow them in
    // folder-name order.
    catalog.insert(catalog.end(), packs.begin(), packs.end());
    return int(packs.size());
}

std::vector<Picture> CharacterPack::images(const std::vector<PackArt::Frame>& frames) const
{
    // One pixel grid for the whole pack: every frame is converted at this width and height.
    const int w = art_.pixelWidth(), h = art_.pixelHeight();
    std::vector<Picture> out;
    out.reserve(frames.size());
    for (const auto& frame : frames) {
        // Smooth packs turn the raw frame into an image and smooth it; pixel packs take the
        // adaptive path, which also receives the pack's outline setting.
        if (art_.smooth)
            out.push_back(BarArt::smooth(DogRenderer::cgImage(frame, w, h, true)));
        else
            out.push_back(BarArt::adaptive(frame, art_.outline, w, h));
    }
    return out;
}

const std::vector<std::vector<Picture>>& CharacterPack::poseImages() const
{
    // The optional is empty only before the first call; once set, even an empty result is kept, so
    // a pack without poses is not rebuilt on each call.
    if (!poseImages_) {
        std::vector<std::vector<Picture>> made;
        for (const auto& pose : art_.poseRGBA)
            made.push_back(images(pose));
        // The group is built in a local and moved in whole, so the member never holds a partly
        // built list.
        poseImages_ = std::move(made);
    }
    return *poseImages_;
}

const std::map<ExtraMotion, std::vector<Picture>>& CharacterPack::extraImages() const
{
    if (!extraImages_) {
        std::map<ExtraMotion, std::vector<Picture>> made;
        for (const auto& [motion, frames] : art_.extraRGBA)
            made.emplace(motion, images(frames));
        extraImages_ = std::move(made);
    }
    return *extraImages_;
}

const std::map<ExtraMotion, std::vector<std::vector<Picture>>>& CharacterPack::takeImages() const
{
    if (!takeImages_) {
        std::map<ExtraMotion, std::vector<std::vector<Picture>>> made;
        for (const auto& [motion, takes] : art_.takeRGBA) {
            std::vector<std::vector<Picture>> list;
            for (const auto& take : takes)
                list.push_back(images(take));
            made.emplace(motion, std::move(list));
        }
        takeImages_ = std::move(made);
    }
    return *takeImages_;
}

std::vector<Picture> CharacterPack::frames(DogPose pose) const
{
    return poseFrames(poseImages(), pose);
}

std::optional<std::vector<Picture>> CharacterPack::framesForExtra(ExtraMotion motion) const
{
    return extraFrames(extraImages(), motion);
}

QSizeF CharacterPack::imageSize() const
{
    return QSizeF(SpriteCanvas::width, SpriteCanvas::height);
}

std::vector<std::vector<Picture>> CharacterPack::extraVariants(ExtraMotion motion) const
{
    const auto& extras = extraImages();
    const auto it = extras.find(motion);
    if (it == extras.end())
        return {};
    // The extra's own frames become entry 0 and its takes follow, so entry k is take k + 1; a
    // motion that has takes but no extra frames still gives nothing.
    std::vector<std::vector<Picture>> out{it->second};
    const auto& takes = takeImages();
    if (const auto t = takes.find(motion); t != takes.end())
        out.insert(out.end(), t->second.begin(), t->second.end());
    return out;
}

} // namespace kivo
