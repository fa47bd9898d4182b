/*
 * Defines the character art value. Each KivoArt holds metadata plus two shared blocks: one holds
 * the frame-producing function and its lazily cached result, the other a small memo of scaled
 * images. drawn runs the producer once under a lock and normalises its result, and every frame,
 * duration and image accessor reads through drawn. builtIn makes dog and cat entries from the
 * presets once, and fromPack wraps a pack's RGBA data. Copies share both blocks, so drawing or
 * caching through one copy serves all of them.
 */
#include "KivoCore/KivoArt.h"

#include "KivoCore/CatProfile.h"
#include "KivoCore/CatRenderer.h"
#include "KivoCore/DogPreset.h"
#include "KivoCore/DogProfile.h"
#include "KivoCore/DogRenderer.h"
#include "KivoCore/FrameTiming.h"
#include "KivoCore/NumberFormat.h"

#include <QPainter>
#include <cmath>
#include <mutex>

namespace kivo {

// Holds the producer and its one-time result. made stays empty until the first drawn call, and
// lock serialises that call across all copies.
struct KivoArt::Drawn {
    std::function<Frames()> make;
    std::optional<Frames> made;
    std::mutex lock;
};

// Holds scaled image lists keyed by pose, extra and scale text; lock guards kept.
struct KivoArt::Memo {
    std::map<QString, std::vector<QImage>> kept;
    std::mutex lock;
};

namespace {

// The memo size at which cachedImages clears the memo before inserting.
constexpr size_t kMemoLists = 4;

} // namespace

KivoArt::KivoArt(QString id_, QString displayName_, SpriteCharacter kind_, int width_, int height_, bool smooth_,
                 std::function<Frames()> make)
    : id(std::move(id_)), displayName(std::move(displayName_)), kind(kind_), width(width_), height(height_), smooth(smooth_),
      art_(std::make_shared<Drawn>()), memo_(std::make_shared<Memo>())
{
    art_->make = std::move(make);
}

const KivoArt::Frames& KivoArt::drawn() const
{
    std::lock_guard lock(art_->lock);
    if (!art_->made) {
        // A null producer gives empty frames. poses is then resized to one list per DogPose case,
        // padding with empty lists or cutting extra ones, so indexing by pose stays in range.
        Frames f = art_->make ? art_->make() : Frames{};
        f.poses.resize(DogPose::allCases().size());
        // An extra without frames counts as absent everywhere.
        std::erase_if(f.extras, [](const auto& entry) { return entry.second.empty(); });
        art_->made = std::move(f);
    }
    // The reference stays valid after the lock is released because made is set once here and never
    // reset.
    return *art_->made;
}

const std::vector<std::vector<KivoArt::Frame>>& KivoArt::poses() const { return drawn().poses; }

const std::map<ExtraMotion, std::vector<KivoArt::Frame>>& KivoArt::extras() const { return drawn().extras; }

const std::vector<KivoArt>& KivoArt::builtIn()
{
    // Built once on the first call as a function-local static. Each entry captures its profile by
    // value, so painting waits until the entry's frames are first read.
    static const std::vector<KivoArt> all = [] {
        std::vector<KivoArt> list;
        for (const DogPreset& preset : DogProfile::presets()) {
            const DogProfile profile = preset.profile;
            list.emplace_back(QStringLiteral("dog-") + preset.id, preset.name, SpriteCharacter::dog, 34, 20, false, [profile] {
                Frames f;
                f.poses = DogRenderer::frames(profile);
                return f;
            });
        }
        for (const CatPreset& preset : CatProfile::presets()) {
            const CatProfile profile = preset.profile;
            list.emplace_back(QStringLiteral("cat-") + preset.id, preset.name, SpriteCharacter::cat, 34, 20, false, [profile] {
                CatRenderer::Result r = CatRenderer::render(profile);
                return Frames{std::move(r.poses), std::move(r.extras)};
            });
        }
        return list;
    }();
    return all;
}

std::optional<KivoArt> KivoArt::builtIn(const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const KivoArt& art : builtIn())
        if (art.id == *id)
            return art;
    return std::nullopt;
}

KivoArt KivoArt::fromPack(const PackArt& pack)
{
    const auto poses = pack.poseRGBA;
    const auto extras = pack.extraRGBA;
    // The producer captures poses and extras by value instead of referring to pack, which is only
    // borrowed for this call.
    KivoArt art(pack.id, pack.displayName, SpriteCharacter::original, pack.pixelWidth(), pack.pixelHeight(), pack.smooth,
                [poses, extras] { return Frames{poses, extras}; });
    art.voice = pack.voice;
    art.cries = pack.cries;
    art.say = pack.sayLines;
    art.frameSeconds = pack.frameSeconds;
    return art;
}

std::vector<KivoArt> KivoArt::packs(const QString& folder, const PackArt::Keys& keys)
{
    std::vector<KivoArt> list;
    for (const PackArt& pack : PackArt::loadAll(folder, keys))
        list.push_back(fromPack(pack));
    return list;
}

QSet<QString> KivoArt::keys(DogPose pose, std::optional<ExtraMotion> extra)
{
    // The set holds the pose's name and, when an extra is given, the extra's raw text.
    QSet<QString> set{pose.name()};
    if (extra)
        set.insert(extra->rawValue());
    return set;
}

std::vector<KivoArt::Frame> KivoArt::frames(DogPose pose, std::optional<ExtraMotion> extra) const
{
    // An extra with no frames was erased in drawn, so find misses and the pose is used instead. A
    // pose with no frames falls back to walk, which can itself be empty.
    const Frames& f = drawn();
    if (extra) {
        const auto it = f.extras.find(*extra);
        if (it != f.extras.end())
            return it->second;
    }
    if (!f.poses[pose].empty())
        return f.poses[pose];
    return f.poses[DogPose::walk];
}

double KivoArt::seconds(DogPose pose, std::optional<ExtraMotion> extra, double cpu) const
{
    // An extra counts only when the art has frames for it; otherwise the duration follows the
    // pose, matching what frames plays. A frameSeconds entry keyed by the extra's raw text comes
    // before the built-in defaults.
    if (extra && extras().count(*extra)) {
        const auto it = frameSeconds.find(extra->rawValue());
        if (it != frameSeconds.end())
            return it->second;
        // These are the defaults when the art gives no entry for the extra; for example, hungry
        // holds each frame for 0.38 s.
        switch (*extra) {
        case ExtraMotion::hungry: return 0.38;
        case ExtraMotion::eat: return 0.22;
        case ExtraMotion::special: return 0.12;
        }
    }
    // Pose durations come from a frameSeconds entry keyed by the pose name. Without one,
    // FrameTiming gives its load-dependent value.
    const auto it = frameSeconds.find(pose.name());
    if (it != frameSeconds.end())
        return it->second;
    return FrameTiming::pose(pose, cpu);
}

std::optional<QImage> KivoArt::image(const Frame& frame, double scale) const
{
    const QImage source = DogRenderer::cgImage(frame, width, height, smooth);
    if (source.isNull())
        return std::nullopt;
    // Scales below 1 count as 1. The target is 34x20 times the scale whatever the art's own size,
    // so scale 2.5 gives 85x50.
    const double s = scale >= 1 ? scale : 1;
    const int targetWidth = int(std::lround(34 * s));
    const int targetHeight = int(std::lround(20 * s));
    auto context = DogRenderer::context(targetWidth, targetHeight);
    if (!context)
        return std::nullopt;
    // Smooth art, and any reduction, is resampled by area; pixel art is enlarged by nearest neighbour.
    const bool interpolate = smooth || targetWidth < width;
    const QImage scaled = source.scaled(targetWidth, targetHeight, Qt::IgnoreAspectRatio,
                                        interpolate ? Qt::SmoothTransformation : Qt::FastTransformation);
    if (scaled.isNull())
        return std::nullopt;
    {
        // The painter lives in its own scope so it finishes painting before context is returned.
        QPainter painter(&*context);
        // Source mode copies the scaled pixels, alpha included, instead of blending them with what
        // the context already holds.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, scaled);
    }
    return context;
}

std::vector<QImage> KivoArt::images(DogPose pose, std::optional<ExtraMotion> extra, double scale) const
{
    std::vector<QImage> list;
    // Frames that fail to render are skipped, so the list can be shorter than the frame count.
    for (const Frame& frame : frames(pose, extra))
        if (auto img = image(frame, scale))
            list.push_back(std::move(*img));
    return list;
}

std::vector<QImage> KivoArt::cachedImages(DogPose pose, std::optional<ExtraMotion> extra, double scale) const
{
    // The key joins the pose's raw number, the extra's raw text or "-", and the shortest text of
    // the scale, separated by spaces.
    const QString key = QString::number(pose.rawValue()) + QLatin1Char(' ') + (extra ? extra->rawValue() : QStringLiteral("-")) +
                        QLatin1Char(' ') + QString::fromStdString(shortestDouble(scale));
    {
        std::lock_guard lock(memo_->lock);
        const auto it = memo_->kept.find(key);
        if (it != memo_->kept.end())
            return it->second;
    }
    // Images are made outside the lock, so two callers that miss the same key may both render it.
    // The later insert simply overwrites the earlier one.
    std::vector<QImage> made = images(pose, extra, scale);
    std::lock_guard lock(memo_->lock);
    // Emptied, not trimmed: a fifth key starts the memo afresh.
    if (memo_->kept.size() >= kMemoLists)
        memo_->kept.clear();
    // The memo stores its own copy, and the caller receives the list either way.
    memo_->kept[key] = made;
    return made;
}

Persona KivoArt::persona(PersonaStyle chosen) const
{
    return Persona::resolve(displayName, kind, id, chosen, voice, cries);
}

QStringList KivoArt::lines(ExtraMotion extra, int variant) const
{
    // Looks the speech lines up under the key PackArt::takeKey builds from the extra and the
    // variant; no entry gives an empty list.
    const auto it = say.find(PackArt::takeKey(extra, variant));
    return it == say.end() ? QStringList() : it->second;
}

} // namespace kivo
