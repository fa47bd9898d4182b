#pragma once
#include "KivoCore/DogPose.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/ExtraMotion.h"
#include "KivoCore/Outfit.h"
#include "Sprite/AnimatedCharacter.h"
#include "Sprite/Picture.h"
#include "Sprite/RenderStyle.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kivo {

class RealSpriteImages;
struct SpriteLook;

// The ready-to-draw pictures of one look at one pixel size: every pose, the
// extra motions with their further takes and speech lines, and the seconds a
// frame stays up. All rendering, restyling, dressing and scaling happens in the
// constructor; afterwards the cache only hands pictures out, so an animation
// tick draws nothing. Immutable; shared by reference (DogSpriteCachePtr).
//
// The pixel size is how many points one art pixel takes on screen (1 in the
// menu bar). A size that is not positive and finite is taken as 1.
class DogSpriteCache {
public:
    // Raw RGBA frames, one list per pose in DogPose order.
    using PoseFrames = std::vector<std::vector<std::vector<uint8_t>>>;

    // The usual entry: the photo sprite of a custom character, else the
    // catalogue character of the look, else the procedural dog of its profile
    // (with a custom character's frames when it has one).
    DogSpriteCache(const SpriteLook& look, double pixelSize);

    // The procedural dog of a profile, or the given custom frames instead of
    // its art (custom frames have no extra motions).
    DogSpriteCache(const DogProfile& profile, const std::optional<PoseFrames>& custom, double pixelSize,
                   RenderStyle style, const std::optional<Outfit>& outfit);

    // A catalogue character wearing the outfit stored for its id.
    DogSpriteCache(const AnimatedCharacterPtr& character, double pixelSize, RenderStyle style);
    // A catalogue character wearing exactly the given outfit (none included).
    DogSpriteCache(const AnimatedCharacterPtr& character, double pixelSize, RenderStyle style,
                   const std::optional<Outfit>& outfit);

    // A photo-style sprite.
    DogSpriteCache(const RealSpriteImages& real, double pixelSize, const std::optional<Outfit>& outfit);

    // Size of every frame picture in points.
    QSizeF imageSize() const { return imageSize_; }
    // True when the frames are smooth-drawn rather than pixel art.
    bool smooth() const { return smooth_; }
    // Always seven lists, indexed by the pose's raw value; a pose a custom
    // character has no list for shows its walk frames (or none).
    const std::vector<std::vector<Picture>>& framesByPose() const { return framesByPose_; }
    // The first take of every extra motion the character has frames for.
    const std::map<ExtraMotion, std::vector<Picture>>& extras() const { return extras_; }
    // The further takes of an extra motion, in order.
    const std::map<ExtraMotion, std::vector<std::vector<Picture>>>& takes() const { return takes_; }
    // Speech lines per take: entry 0 for the first take, k for further take k.
    const std::map<ExtraMotion, std::vector<QStringList>>& takeLines() const { return takeLines_; }
    // The character's own frame seconds, by pose case name or motion raw value.
    const std::map<QString, double>& seconds() const { return seconds_; }

    // The frames to play: take `variant` of the extra (0 the first, k further
    // take k; any other number the first) when the cache has the extra, else
    // the pose's frames.
    const std::vector<Picture>& frames(DogPose pose, std::optional<ExtraMotion> extra = std::nullopt,
                                       int variant = 0) const;
    // The first take of the extra; nothing when the cache has none.
    std::optional<std::vector<Picture>> framesForExtra(ExtraMotion motion) const;
    // How many takes the extra has (0 without frames).
    int takeCount(ExtraMotion motion) const;
    // The take's speech lines; empty for a take without lines.
    QStringList lines(ExtraMotion motion, int variant) const;
    // Seconds one frame stays up: the character's own value for the pose or
    // extra, else the standard timing at that load (0 to 1).
    double frameDuration(DogPose pose, double cpu, std::optional<ExtraMotion> extra = std::nullopt) const;

    // The picture drawn at `factor` times its size: the same object for a
    // factor of 1; else enlarged nearest-neighbour (reduced smoothly) unless
    // `smooth`, which always samples smoothly.
    static Picture scaled(const Picture& image, double factor, bool smooth);

    // The screen scales pixel art is pre-rendered for: 1, 2 and 3 up to pixel
    // size 2, 1 and 2 above it.
    static std::vector<double> scales(double pixelSize);

private:
    void buildProfile(const DogProfile& profile, const std::optional<PoseFrames>& custom, RenderStyle style,
                      const std::optional<Outfit>& outfit);
    void buildCharacter(const AnimatedCharacter& character, RenderStyle style, const std::optional<Outfit>& outfit);
    void buildReal(const RealSpriteImages& real, const std::optional<Outfit>& outfit);
    Picture picture(const std::vector<uint8_t>& frame, RenderStyle style) const;
    void padPoses();

    double pixelSize_ = 1;
    QSizeF imageSize_;
    bool smooth_ = false;
    std::vector<std::vector<Picture>> framesByPose_;
    std::map<ExtraMotion, std::vector<Picture>> extras_;
    std::map<ExtraMotion, std::vector<std::vector<Picture>>> takes_;
    std::map<ExtraMotion, std::vector<QStringList>> takeLines_;
    std::map<QString, double> seconds_;
};

using DogSpriteCachePtr = std::shared_ptr<const DogSpriteCache>;

} // namespace kivo
