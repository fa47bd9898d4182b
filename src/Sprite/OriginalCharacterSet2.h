#pragma once
#include "KivoCore/ExtraMotion.h"
#include "KivoCore/OriginalFrames.h"
#include "KivoCore/PixelColor.h"
#include "Sprite/PaletteCharacter.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kivo {

// A built-in original as a ready-made character: its art text read into
// frames, shown as pictures that follow a light or dark menu bar, and
// repaintable with a replacement palette. The pictures are made on first
// request and kept; a recoloured copy has its own.
//
// Main thread only: the lazy pictures are not guarded.
class OriginalCharacterSet2 final : public PaletteCharacter {
public:
    using Frame = OriginalFrames::Frame;

    // Reads the art text with the optional replacement palette.
    OriginalCharacterSet2(QString id, QString displayName, QString specialName, QString blurb, QString json,
                          const std::optional<Palette>& palette = std::nullopt);

    // One character per built-in original, in order, with the art's own palette;
    // built once.
    static const std::vector<std::shared_ptr<const OriginalCharacterSet2>>& all();
    // The first of all() with exactly this id, or nothing.
    static std::shared_ptr<const OriginalCharacterSet2> named(const QString& id);

    const QString& specialName() const { return specialName_; }
    const QString& blurb() const { return blurb_; }
    const std::vector<std::vector<Frame>>& poseRGBA() const { return frames_.poseRGBA; }
    const std::map<ExtraMotion, std::vector<Frame>>& extraRGBA() const { return frames_.extraRGBA; }
    PixelColor outline() const { return frames_.outline; }
    const QString& json() const { return json_; }

    QString id() const override { return id_; }
    QString displayName() const override { return displayName_; }
    std::vector<Picture> frames(DogPose pose) const override;
    std::optional<std::vector<Picture>> framesForExtra(ExtraMotion motion) const override;
    QSizeF imageSize() const override;
    std::optional<QString> specialTitle() const override { return specialName_; }
    std::optional<QString> previewBlurb() const override { return blurb_; }

    Palette palette() const override { return frames_.palette; }
    AnimatedCharacterPtr recolored(const Palette& palette) const override;

private:
    const std::vector<std::vector<Picture>>& poseImages() const;
    const std::map<ExtraMotion, std::vector<Picture>>& extraImages() const;

    QString id_;
    QString displayName_;
    QString specialName_;
    QString blurb_;
    QString json_;
    OriginalFrames frames_;
    mutable std::optional<std::vector<std::vector<Picture>>> poseImages_;
    mutable std::optional<std::map<ExtraMotion, std::vector<Picture>>> extraImages_;
};

} // namespace kivo
