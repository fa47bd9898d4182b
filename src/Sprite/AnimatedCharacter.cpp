/*
 * Default extra-motion takes, plus the lookups that concrete characters use to answer frames() and
 * framesForExtra() from the per-pose lists and per-motion maps they keep.
 */
#include "Sprite/AnimatedCharacter.h"

namespace kivo {

std::vector<std::vector<Picture>> AnimatedCharacter::extraVariants(ExtraMotion motion) const
{
    auto main = framesForExtra(motion);
    // Absent frames or an empty frame list give no takes at all, rather than one empty take.
    if (!main || main->empty())
        return {};
    return {std::move(*main)};
}

std::vector<Picture> AnimatedCharacter::poseFrames(const std::vector<std::vector<Picture>>& poses, DogPose pose)
{
    const size_t i = size_t(pose.rawValue());
    return i < poses.size() ? poses[i] : std::vector<Picture>{};
}

std::optional<std::vector<Picture>>
AnimatedCharacter::extraFrames(const std::map<ExtraMotion, std::vector<Picture>>& extras, ExtraMotion motion)
{
    const auto it = extras.find(motion);
    if (it == extras.end())
        return std::nullopt;
    return it->second;
}

} // namespace kivo
