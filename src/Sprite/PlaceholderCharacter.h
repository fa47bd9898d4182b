#pragma once
#include "Sprite/AnimatedCharacter.h"

#include <QString>

namespace kivo {

// A stand-in the character picker shows in the cats' row while the cat
// catalogue is empty: a cat's id and name drawn as one of the dog presets.
class PlaceholderCharacter final : public AnimatedCharacter {
public:
    PlaceholderCharacter(QString id, QString displayName, QString look)
        : id_(std::move(id)), displayName_(std::move(displayName)), look_(std::move(look))
    {
    }

    QString id() const override { return id_; }
    QString displayName() const override { return displayName_; }
    // The id of the dog preset it is drawn as.
    const QString& look() const { return look_; }

    // The pose's frames of the dog preset named by look() (the default dog when
    // no preset has that id), drawn at pixel size 1 as pixel art with no
    // outfit; the poses of the look drawn last are kept, since a cache asks for
    // all seven in a row.
    std::vector<Picture> frames(DogPose pose) const override;
    // Placeholders have no extra motions.
    std::optional<std::vector<Picture>> framesForExtra(ExtraMotion) const override { return std::nullopt; }
    QSizeF imageSize() const override;

private:
    QString id_;
    QString displayName_;
    QString look_;
};

} // namespace kivo
