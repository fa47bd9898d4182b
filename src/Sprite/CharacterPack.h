#pragma once
#include "KivoCore/PackArt.h"
#include "Sprite/AnimatedCharacter.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kivo {

// An installed character pack as a ready-made character. Reading a pack
// decodes its frames; the pictures are made only when first asked for, one
// group at a time (all poses, all extras, all takes), and then kept.
//
// Main thread only: the lazy pictures are not guarded.
class CharacterPack final : public AnimatedCharacter {
public:
    // Reads one pack folder with every frame; throws the reader's
    // PackArt::Invalid unchanged.
    static std::shared_ptr<const CharacterPack> fromFolder(const QString& folder);
    explicit CharacterPack(PackArt art);

    // Every pack of the packs folder that reads, in folder-name order; refused
    // packs are reported by the reader (standard error and PackArt::skipped()).
    // A missing or empty folder gives none.
    static std::vector<std::shared_ptr<const CharacterPack>> loadAll(const QString& root = PackArt::defaultRoot());

    // Start-up: the installed packs appended to the originals' catalogue, in
    // their order, so they are chosen and shown by id like a built-in original.
    // Gives how many were added.
    static int installAll(const QString& root = PackArt::defaultRoot());

    // The pack's checked content.
    const PackArt& art() const { return art_; }
    // One list per pose in pose order.
    const std::vector<std::vector<Picture>>& poseImages() const;
    // One entry per extra motion the pack has.
    const std::map<ExtraMotion, std::vector<Picture>>& extraImages() const;
    // The further takes (2 onward) of each extra that has them.
    const std::map<ExtraMotion, std::vector<std::vector<Picture>>>& takeImages() const;

    QString id() const override { return art_.id; }
    QString displayName() const override { return art_.displayName; }
    std::vector<Picture> frames(DogPose pose) const override;
    std::optional<std::vector<Picture>> framesForExtra(ExtraMotion motion) const override;
    // 34 x 20 points whatever the density.
    QSizeF imageSize() const override;
    std::optional<QString> specialTitle() const override { return art_.specialTitle; }
    std::optional<QString> previewBlurb() const override { return art_.previewBlurb; }
    std::map<QString, double> frameSeconds() const override { return art_.frameSeconds; }
    bool smooth() const override { return art_.smooth; }
    int artDensity() const override { return art_.density; }
    std::optional<PersonaStyle> voice() const override { return art_.voice; }
    QStringList cries() const override { return art_.cries; }
    // The extra's own frames, then its further takes; none when the pack has
    // no frames for the extra.
    std::vector<std::vector<Picture>> extraVariants(ExtraMotion motion) const override;
    QStringList lines(ExtraMotion motion, int variant) const override { return art_.lines(motion, variant); }

private:
    std::vector<Picture> images(const std::vector<PackArt::Frame>& frames) const;

    const PackArt art_;
    mutable std::optional<std::vector<std::vector<Picture>>> poseImages_;
    mutable std::optional<std::map<ExtraMotion, std::vector<Picture>>> extraImages_;
    mutable std::optional<std::map<ExtraMotion, std::vector<std::vector<Picture>>>> takeImages_;
};

} // namespace kivo
