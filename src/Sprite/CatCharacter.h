#pragma once
#include "KivoCore/CatProfile.h"
#include "Sprite/AnimatedCharacter.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kivo {

// The procedural cat of one look as a ready-made character. Nothing is drawn
// when it is made: the first frame request renders every pose and extra motion
// at once, and the pictures are kept for the object's life. A changed look
// needs a new object.
//
// Main thread only: the lazy pictures are not guarded.
class CatCharacter final : public AnimatedCharacter {
public:
    CatCharacter(QString id, CatProfile profile);

    // One character per cat preset, in preset order, with id "cat-" + the
    // preset's id; built once, rendered only when first shown.
    static const std::vector<std::shared_ptr<const CatCharacter>>& presets();

    QString id() const override { return id_; }
    // The profile's name.
    QString displayName() const override { return displayName_; }
    const CatProfile& profile() const { return profile_; }

    std::vector<Picture> frames(DogPose pose) const override;
    std::optional<std::vector<Picture>> framesForExtra(ExtraMotion motion) const override;
    // Always the 34 x 20 art canvas.
    QSizeF imageSize() const override;

    // True once the frames have been rendered.
    bool isRendered() const { return art_.has_value(); }

private:
    struct Art {
        std::vector<std::vector<Picture>> poses;
        std::map<ExtraMotion, std::vector<Picture>> extras;
    };
    const Art& art() const;

    QString id_;
    QString displayName_;
    CatProfile profile_;
    mutable std::optional<Art> art_;
};

} // namespace kivo
