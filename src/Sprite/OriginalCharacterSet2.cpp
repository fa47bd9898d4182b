/*
 * Turns the built-in originals' art text into characters. Each object parses its text into frames
 * once, when it is built. On the first request for pose or extra-motion frames, it turns every
 * frame into a picture that follows the appearance and keeps the result. all() builds one object
 * per OriginalInfo entry on first use, and named() searches that list. Recolouring never changes
 * an existing object: it parses the same text again with the new palette into a new object whose
 * pictures are not yet made.
 */
#include "Sprite/OriginalCharacterSet2.h"

#include "KivoCore/DogRenderer.h"
#include "KivoCore/OriginalInfo.h"
#include "Sprite/BarArtImages.h"

namespace kivo {

namespace {

// Converts the frames one by one, keeping their order. Each is drawn by BarArt::adaptive on the
// fixed sprite canvas with the shared outline colour.
std::vector<Picture> images(const std::vector<OriginalFrames::Frame>& frames, PixelColor outline)
{
    std::vector<Picture> out;
    out.reserve(frames.size());
    for (const auto& frame : frames)
        out.push_back(BarArt::adaptive(frame, outline, SpriteCanvas::width, SpriteCanvas::height));
    return out;
}

} // namespace

// frames_ reads the member json_, not the moved-from parameter. This works only because json_ is
// declared before frames_. Moving frames_ above json_ in the class would parse a moved-from
// string.
OriginalCharacterSet2::OriginalCharacterSet2(QString id, QString displayName, QString specialName, QString blurb,
                                             QString json, const std::optional<Palette>& palette)
    : id_(std::move(id)),
      displayName_(std::move(displayName)),
      specialName_(std::move(specialName)),
      blurb_(std::move(blurb)),
      json_(std::move(json)),
      frames_(json_, palette)
{
}

const std::vector<std::shared_ptr<const OriginalCharacterSet2>>& OriginalCharacterSet2::all()
{
    // Built once on the first call as a function-local static, in OriginalInfo::all() order, with
    // no replacement palette.
    static const std::vector<std::shared_ptr<const OriginalCharacterSet2>> list = [] {
        std::vector<std::shared_ptr<const OriginalCharacterSet2>> out;
        for (const OriginalInfo& info : OriginalInfo::all())
            out.push_back(std::make_shared<const OriginalCharacterSet2>(info.id, info.displayName, info.specialName,
                                                                        info.blurb, info.json));
        return out;
    }();
    return list;
}

std::shared_ptr<const OriginalCharacterSet2> OriginalCharacterSet2::named(const QString& id)
{
    // A linear scan over all() where the first exact match wins, so a recoloured copy is never
    // found here.
    for (const auto& c : all())
        if (c->id() == id)
            return c;
    return nullptr;
}

const std::vector<std::vector<Picture>>& OriginalCharacterSet2::poseImages() const
{
    // Made on the first call only and kept in the mutable member, so later calls return the same
    // vectors; the outer index follows poseRGBA.
    if (!poseImages_) {
        std::vector<std::vector<Picture>> made;
        for (const auto& pose : frames_.poseRGBA)
            made.push_back(images(pose, frames_.outline));
        poseImages_ = std::move(made);
    }
    return *poseImages_;
}

const std::map<ExtraMotion, std::vector<Picture>>& OriginalCharacterSet2::extraImages() const
{
    // Uses the same lazy scheme as poseImages, keyed by motion exactly as extraRGBA is.
    if (!extraImages_) {
        std::map<ExtraMotion, std::vector<Picture>> made;
        for (const auto& [motion, frames] : frames_.extraRGBA)
            made.emplace(motion, images(frames, frames_.outline));
        extraImages_ = std::move(made);
    }
    return *extraImages_;
}

std::vector<Picture> OriginalCharacterSet2::frames(DogPose pose) const
{
    return poseFrames(poseImages(), pose);
}

std::optional<std::vector<Picture>> OriginalCharacterSet2::framesForExtra(ExtraMotion motion) const
{
    return extraFrames(extraImages(), motion);
}

QSizeF OriginalCharacterSet2::imageSize() const
{
    return QSizeF(SpriteCanvas::width, SpriteCanvas::height);
}

AnimatedCharacterPtr OriginalCharacterSet2::recolored(const Palette& palette) const
{
    // Built from the stored text rather than the parsed frames, so the copy parses again and makes
    // its own pictures.
    return std::make_shared<const OriginalCharacterSet2>(id_, displayName_, specialName_, blurb_, json_, palette);
}

} // namespace kivo
