/*
 * Builds every picture of a sprite look up front, in the constructor. The constructors pick one of
 * three builders: buildReal for photo sprites, buildCharacter for catalogue characters (each
 * picture restyled, dressed, then scaled), and buildProfile for the procedural dog or raw custom
 * frames (each RGBA frame rendered at several screen scales through picture and multiResolution).
 * Each builder sets imageSize_ and smooth_ and fills the pose list and extras, ending with one
 * list per pose. After construction the getters only look up these members.
 */
#include "Sprite/DogSpriteCache.h"

#include "KivoCore/DogExtras.h"
#include "KivoCore/DogRenderer.h"
#include "KivoCore/FrameTiming.h"
#include "Models/AppSettings.h"
#include "Sprite/BarArtImages.h"
#include "Sprite/CustomSpriteServices.h"
#include "Sprite/SmoothArt.h"
#include "Sprite/SpriteLook.h"
#include "Sprite/Wardrobe.h"

#include <QColorSpace>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace kivo {

namespace {

// Frame lengths in RGBA bytes: picture() tells a double-size custom frame from a canvas-size one
// by its length alone.
constexpr size_t kLargeFrameBytes = size_t(CustomCharacter::frameWidth) * CustomCharacter::frameHeight * 4;
constexpr size_t kSmallFrameBytes = size_t(SpriteCanvas::width) * SpriteCanvas::height * 4;
constexpr size_t kPoseCount = DogPose::allCases().size();

// NaN, infinities, zero and negative sizes all become 1, e.g. 0 or -3 gives 1.
double saneSize(double pixelSize)
{
    return std::isfinite(pixelSize) && pixelSize > 0 ? pixelSize : 1;
}

QSizeF canvasSize(double pixelSize)
{
    return QSizeF(SpriteCanvas::width * pixelSize, SpriteCanvas::height * pixelSize);
}

// Nearest-neighbour by a whole factor: each pixel a k x k block, each row
// copied k times. The same pixels as Picture::resampled, built far faster, as
// caches are made for many components at start-up.
QImage blockEnlarged(const QImage& source, int k)
{
    // Premultiplied RGBA makes each pixel one 32-bit word, so a whole pixel can be copied with a
    // single fill.
    const QImage src = source.format() == QImage::Format_RGBA8888_Premultiplied
                           ? source
                           : source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage out(src.width() * k, src.height() * k, QImage::Format_RGBA8888_Premultiplied);
    // A failed allocation gives a null image, which multiResolution skips rather than storing.
    if (out.isNull())
        return {};
    out.setColorSpace(QColorSpace::SRgb);
    const size_t rowBytes = size_t(out.width()) * 4;
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
        // Only the first output row of each source row is filled pixel by pixel; the other k - 1
        // rows are byte copies of it. Example: a 34-wide source at k = 3 fills a 102-pixel row,
        // then copies it into rows 3y + 1 and 3y + 2.
        auto* first = reinterpret_cast<uint32_t*>(out.scanLine(y * k));
        for (int x = 0; x < src.width(); ++x)
            std::fill_n(first + size_t(x) * size_t(k), k, in[x]);
        for (int j = 1; j < k; ++j)
            std::memcpy(out.scanLine(y * k + j), first, rowBytes);
    }
    return out;
}

// Pixel art pre-rendered for every screen scale: enlargements nearest-neighbour,
// reductions smooth. For double-density art, targets narrower than the full
// frame but at least as wide as the halved one are drawn from the halved one.
Picture multiResolution(const QImage& base, QSizeF size, const std::vector<double>& scales, const QImage& oneX)
{
    std::vector<QImage> reps;
    if (!base.isNull()) {
        for (double s : scales) {
            // Target bitmap size for this screen scale, e.g. 34 x 20 points at scale 2 gives 68 x
            // 40 pixels.
            const int w = int(std::round(size.width() * s));
            const int h = int(std::round(size.height() * s));
            if (w <= 0 || h <= 0)
                continue;
            // With a 68-wide base and a 34-wide halved frame: a 34-wide target uses the halved
            // frame, while 102-wide and 17-wide targets use the base. When oneX is the base
            // itself, the base is always chosen.
            const QImage& source = (w >= base.width() || w < oneX.width()) ? base : oneX;
            const int k = w / source.width();
            // Block enlargement only for an exact whole multiple in both directions, e.g. 34 x 20
            // to 102 x 60 at k = 3; any other size is resampled, smoothly when the source is wider
            // than the target.
            QImage rep = k > 1 && source.width() * k == w && source.height() * k == h
                             ? blockEnlarged(source, k)
                             : Picture::resampled(source, QSize(w, h), source.width() > w);
            if (!rep.isNull())
                reps.push_back(std::move(rep));
        }
    }
    return Picture(size, std::move(reps), false);
}

// The procedural dog's raw frames and extras of one profile.
struct ProfileArt {
    DogProfile profile;
    DogSpriteCache::PoseFrames poses;
    std::map<ExtraMotion, std::vector<std::vector<uint8_t>>> extras;
};

// Drawing the dog is the larger part of a pixel-style cache, and one look is
// cached for several components and pixel sizes in a row; the art of the few
// profiles drawn last is kept. The profile decides every pixel, so a kept
// entry is exactly what drawing again would give.
std::shared_ptr<const ProfileArt> profileArt(const DogProfile& profile)
{
    // At most four profiles are kept; when full, the oldest inserted entry is dropped, and a hit
    // does not move its entry.
    constexpr size_t kKept = 4;
    static std::mutex mutex;
    static std::vector<std::shared_ptr<const ProfileArt>> kept;
    // The name compares as exact text here: no two spellings share an entry.
    auto same = [&](const ProfileArt& art) { return art.profile.name == profile.name && art.profile == profile; };
    {
        std::lock_guard lock(mutex);
        // The lookup holds the lock, but drawing happens after it is released, so other callers
        // are not blocked while a profile is drawn.
        for (const auto& art : kept)
            if (same(*art))
                return art;
    }
    auto art = std::make_shared<const ProfileArt>(
        ProfileArt{profile, DogRenderer::frames(profile), DogExtras::byMotion(profile)});
    std::lock_guard lock(mutex);
    if (kept.size() >= kKept)
        kept.erase(kept.begin());
    kept.push_back(art);
    return art;
}

} // namespace

DogSpriteCache::DogSpriteCache(const SpriteLook& look, double pixelSize) : pixelSize_(saneSize(pixelSize))
{
    std::optional<CustomCharacter> styled;
    // Without installed services the stored custom character is used as it is, unstyled.
    if (look.custom) {
        const auto services = CustomSpriteServices::installed();
        styled = services ? services->styled(*look.custom, look.style) : *look.custom;
    }
    if (styled && styled->real) {
        // A photo sprite is used only when it also implements RealSpriteImages; otherwise
        // construction falls through to the other paths.
        if (const auto* images = dynamic_cast<const RealSpriteImages*>(styled->real.get())) {
            buildReal(*images, look.outfit);
            return;
        }
    }
    if (const AnimatedCharacterPtr ready = look.ready()) {
        buildCharacter(*ready, look.style, look.outfit);
        return;
    }
    // A custom character's styled frames stand in for the profile's drawn art; without a custom
    // character the profile is drawn.
    buildProfile(look.profile, styled ? std::optional<PoseFrames>(styled->frames) : std::nullopt, look.style,
                 look.outfit);
}

DogSpriteCache::DogSpriteCache(const DogProfile& profile, const std::optional<PoseFrames>& custom, double pixelSize,
                               RenderStyle style, const std::optional<Outfit>& outfit)
    : pixelSize_(saneSize(pixelSize))
{
    buildProfile(profile, custom, style, outfit);
}

DogSpriteCache::DogSpriteCache(const AnimatedCharacterPtr& character, double pixelSize, RenderStyle style)
    : pixelSize_(saneSize(pixelSize))
{
    // A null character gives a blank canvas-size cache: padPoses fills all seven poses with empty
    // lists.
    if (!character) {
        imageSize_ = canvasSize(pixelSize_);
        padPoses();
        return;
    }
    // The outfit is the one stored in the shared settings for this character's id.
    buildCharacter(*character, style, Wardrobe::outfit(character->id(), AppSettings::shared()));
}

DogSpriteCache::DogSpriteCache(const AnimatedCharacterPtr& character, double pixelSize, RenderStyle style,
                               const std::optional<Outfit>& outfit)
    : pixelSize_(saneSize(pixelSize))
{
    if (!character) {
        imageSize_ = canvasSize(pixelSize_);
        padPoses();
        return;
    }
    buildCharacter(*character, style, outfit);
}

DogSpriteCache::DogSpriteCache(const RealSpriteImages& real, double pixelSize, const std::optional<Outfit>& outfit)
    : pixelSize_(saneSize(pixelSize))
{
    buildReal(real, outfit);
}

std::vector<double> DogSpriteCache::scales(double pixelSize)
{
    // Small pixel sizes also get a 3x bitmap, e.g. pixel size 1 gives scales 1, 2 and 3, while
    // pixel size 4 gives 1 and 2.
    if (pixelSize <= 2)
        return {1, 2, 3};
    return {1, 2};
}

Picture DogSpriteCache::picture(const std::vector<uint8_t>& frame, RenderStyle style) const
{
    // The length alone picks the width: 10,880 bytes gives 68 wide and 10,880 / 4 / 68 = 40 high;
    // any other length is read as 34 wide with its height taken from the length.
    const int w = frame.size() == kLargeFrameBytes ? CustomCharacter::frameWidth : SpriteCanvas::width;
    const int h = int(frame.size() / 4 / size_t(w));

    // Illustration style doubles the frame, draws it smooth, then scales it smoothly by the pixel
    // size rather than pre-rendering per screen scale.
    if (style == RenderStyle::illustration) {
        const Picture art = BarArt::smooth(SmoothArt::doubled(frame, w, h));
        return scaled(art, pixelSize_, true);
    }

    const QImage base = DogRenderer::cgImage(frame, w, h, false);
    QImage oneX = base;
    // The halved frame is used only when services are installed and return exactly 2,720 bytes;
    // otherwise oneX stays the full frame.
    if (frame.size() == kLargeFrameBytes) {
        if (const auto services = CustomSpriteServices::installed()) {
            const auto half = services->halved(frame);
            if (half.size() == kSmallFrameBytes)
                oneX = DogRenderer::cgImage(half, SpriteCanvas::width, SpriteCanvas::height, false);
        }
    }
    return multiResolution(base, imageSize_, scales(pixelSize_), oneX);
}

void DogSpriteCache::buildProfile(const DogProfile& profile, const std::optional<PoseFrames>& custom,
                                  RenderStyle style, const std::optional<Outfit>& outfit)
{
    imageSize_ = canvasSize(pixelSize_);
    // Custom frames arrive already adapted to the style; only illustration
    // draws smooth here.
    smooth_ = style == RenderStyle::illustration;

    // Profile art is fetched only without custom frames, so art is null exactly when custom is
    // set.
    const auto art = custom ? nullptr : profileArt(profile);
    // The outfit is put on the raw RGBA frames before rendering, so every screen scale shows it.
    const PoseFrames poses = Wardrobe::dress(custom ? *custom : art->poses, outfit);
    for (const auto& group : poses) {
        std::vector<Picture> pictures;
        pictures.reserve(group.size());
        for (const auto& frame : group)
            pictures.push_back(picture(frame, style));
        framesByPose_.push_back(std::move(pictures));
    }
    padPoses();

    // Custom frames carry no extra motions, so the cache keeps only their poses.
    if (custom)
        return;
    for (const auto& [motion, frames] : art->extras) {
        // A motion without frames gets no entry, so frames() falls back to the pose for it.
        if (frames.empty())
            continue;
        // The single frame list is wrapped as one group so the pose-level dress call can be
        // reused; its only group is then read back.
        const auto dressed = Wardrobe::dress({frames}, outfit);
        std::vector<Picture> pictures;
        pictures.reserve(frames.size());
        for (const auto& frame : dressed.front())
            pictures.push_back(picture(frame, style));
        extras_[motion] = std::move(pictures);
    }
}

void DogSpriteCache::buildCharacter(const AnimatedCharacter& character, RenderStyle style,
                                    const std::optional<Outfit>& outfit)
{
    const QSizeF own = character.imageSize();
    imageSize_ = own * pixelSize_;
    const bool drawnSmooth = character.smooth();
    const int artDensity = character.artDensity();
    // Auto follows how the character was drawn; any other style is smooth only for illustration.
    const bool smoothing = style == RenderStyle::auto_ ? drawnSmooth : style == RenderStyle::illustration;
    smooth_ = smoothing;
    const auto worn = Wardrobe::worn(outfit);

    // The grid the outfit is placed on: the art's own pixels for pixel art,
    // double density for anything drawn smooth.
    const int density = drawnSmooth ? 2 : (artDensity < 2 ? 1 : artDensity);
    const int m = smoothing ? 2 : density;
    const int gridWidth = int(own.width() * m);
    const int gridHeight = int(own.height() * m);

    // Order matters: restyle first, dress on the unscaled grid so outfit pixels line up with the
    // art, then scale to the pixel size.
    auto pipeline = [&](const std::vector<Picture>& images) {
        std::vector<Picture> out;
        out.reserve(images.size());
        for (const Picture& image : images)
            out.push_back(style.restyle(image, drawnSmooth, artDensity));
        out = Wardrobe::dress(out, worn, gridWidth, gridHeight, smoothing);
        if (pixelSize_ != 1)
            for (Picture& p : out)
                p = scaled(p, pixelSize_, smoothing);
        return out;
    };

    // A pose without frames of its own shows the walk.
    const std::vector<Picture> fallback = character.frames(DogPose::walk);
    for (DogPose pose : DogPose::allCases()) {
        const std::vector<Picture> own = character.frames(pose);
        framesByPose_.push_back(pipeline(own.empty() ? fallback : own));
    }

    for (ExtraMotion motion : ExtraMotion::allCases()) {
        const auto main = character.framesForExtra(motion);
        if (main && !main->empty())
            extras_[motion] = pipeline(*main);

        // The first variant is the extra's own frames, already in extras_, so it is dropped; empty
        // takes are removed before numbering.
        std::vector<std::vector<Picture>> variants = character.extraVariants(motion);
        if (!variants.empty())
            variants.erase(variants.begin());
        std::erase_if(variants, [](const auto& v) { return v.empty(); });

        // Takes and lines are kept only when the first take has frames.
        if (!extras_.count(motion))
            continue;
        if (!variants.empty()) {
            std::vector<std::vector<Picture>> made;
            made.reserve(variants.size());
            for (const auto& v : variants)
                made.push_back(pipeline(v));
            takes_[motion] = std::move(made);
        }
        std::vector<QStringList> lines;
        // One more entry than further takes: with 2 takes, lines for variants 0, 1 and 2.
        for (int v = 0; v <= int(variants.size()); ++v)
            lines.push_back(character.lines(motion, v));
        takeLines_[motion] = std::move(lines);
    }

    seconds_ = character.frameSeconds();
}

void DogSpriteCache::buildReal(const RealSpriteImages& real, const std::optional<Outfit>& outfit)
{
    imageSize_ = canvasSize(pixelSize_);
    // Reported as pixel art even though photos are dressed smoothly below.
    smooth_ = false;
    const auto worn = Wardrobe::worn(outfit);
    // The same scale list as pixel art, passed to the sprite so its bitmaps match.
    const auto scaleList = scales(pixelSize_);
    // Photos are dressed at double density and smoothly, like smooth art.
    for (const auto& list : real.poseImages(pixelSize_, scaleList))
        framesByPose_.push_back(Wardrobe::dress(list, worn, CustomCharacter::frameWidth,
                                                CustomCharacter::frameHeight, true));
    padPoses();
    for (ExtraMotion motion : ExtraMotion::allCases()) {
        const auto images = real.extraImages(motion, pixelSize_, scaleList);
        if (!images.empty())
            extras_[motion] = Wardrobe::dress(images, worn, CustomCharacter::frameWidth,
                                              CustomCharacter::frameHeight, true);
    }
}

void DogSpriteCache::padPoses()
{
    // Every reader indexes the seven poses; a custom character stored with
    // fewer lists shows its walk frames for the missing ones.
    const size_t walk = size_t(DogPose(DogPose::walk).rawValue());
    // The walk list is read before any resize; with too few lists to reach it, the filler is
    // empty.
    const std::vector<Picture> filler = walk < framesByPose_.size() ? framesByPose_[walk] : std::vector<Picture>{};
    // Lists past the seventh are cut off.
    if (framesByPose_.size() > kPoseCount)
        framesByPose_.resize(kPoseCount);
    while (framesByPose_.size() < kPoseCount)
        framesByPose_.push_back(filler);
}

const std::vector<Picture>& DogSpriteCache::frames(DogPose pose, std::optional<ExtraMotion> extra, int variant) const
{
    if (extra) {
        const auto main = extras_.find(*extra);
        if (main != extras_.end()) {
            const auto t = takes_.find(*extra);
            // Variant k from 1 to the take count maps to takes[k - 1], e.g. with 2 takes variant 2
            // gives takes[1]; 0, negatives and larger numbers give the first take.
            if (t != takes_.end() && variant > 0 && size_t(variant) <= t->second.size())
                return t->second[size_t(variant) - 1];
            return main->second;
        }
    }
    static const std::vector<Picture> none;
    const size_t i = size_t(pose.rawValue());
    // A pose outside the list returns a shared static empty list, so the reference stays valid.
    return i < framesByPose_.size() ? framesByPose_[i] : none;
}

std::optional<std::vector<Picture>> DogSpriteCache::framesForExtra(ExtraMotion motion) const
{
    const auto it = extras_.find(motion);
    if (it == extras_.end())
        return std::nullopt;
    return it->second;
}

int DogSpriteCache::takeCount(ExtraMotion motion) const
{
    if (!extras_.count(motion))
        return 0;
    const auto t = takes_.find(motion);
    // The first take plus the further ones, e.g. 2 further takes give 3.
    return 1 + (t == takes_.end() ? 0 : int(t->second.size()));
}

QStringList DogSpriteCache::lines(ExtraMotion motion, int variant) const
{
    const auto it = takeLines_.find(motion);
    // Negative or too-large variants, and motions without a first take, give no lines.
    if (it == takeLines_.end() || variant < 0 || size_t(variant) >= it->second.size())
        return {};
    return it->second[size_t(variant)];
}

double DogSpriteCache::frameDuration(DogPose pose, double cpu, std::optional<ExtraMotion> extra) const
{
    if (extra) {
        // Extras are looked up by motion raw value and poses by case name; the load value affects
        // only the pose fallback.
        const auto it = seconds_.find(extra->rawValue());
        return it != seconds_.end() ? it->second : FrameTiming::extra(extra);
    }
    const auto it = seconds_.find(pose.name());
    return it != seconds_.end() ? it->second : FrameTiming::pose(pose, cpu);
}

Picture DogSpriteCache::scaled(const Picture& image, double factor, bool smooth)
{
    // Factor 1 returns the same picture unchanged.
    if (factor == 1)
        return image;
    return Picture::drawn(image.size() * factor, smooth,
                          [image, smooth](QPainter& painter, const QRectF& rect, Appearance appearance) {
                              if (smooth || image.isDrawn()) {
                                  image.draw(painter, rect, appearance,
                                             smooth ? Sampling::smooth : Sampling::automatic);
                                  return;
                              }
                              // Pixel art: nearest-neighbour when the bitmap drawn
                              // from is enlarged, smooth when it is reduced.
                              const QTransform t = painter.deviceTransform();
                              // The lengths of the device matrix's columns give the actual
                              // on-screen scale, including any rotation.
                              const double sx = std::hypot(t.m11(), t.m12());
                              const double sy = std::hypot(t.m21(), t.m22());
                              // Device pixels the rect covers, e.g. a 34-point rect at device
                              // scale 2 covers 68 pixels.
                              const QSize pixels(qRound(rect.width() * sx), qRound(rect.height() * sy));
                              const Picture& shown = appearance == Appearance::dark && image.hasDarkVariant()
                                                         ? image.darkVariant()
                                                         : image;
                              const QImage best = shown.bestRepresentation(pixels);
                              // Nearest sampling only when the chosen bitmap is enlarged: with a
                              // 34-wide best bitmap and 68 target pixels it is nearest, with a
                              // 102-wide best bitmap it is smooth.
                              image.draw(painter, rect, appearance,
                                         pixels.width() > best.width() ? Sampling::nearest : Sampling::smooth);
                          });
}

} // namespace kivo
