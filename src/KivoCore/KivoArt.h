#pragma once
#include "KivoCore/DogPose.h"
#include "KivoCore/ExtraMotion.h"
#include "KivoCore/PackArt.h"
#include "KivoCore/Persona.h"

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kivo {

// Any drawable character of the module as raw RGBA art: dog and cat presets,
// built-in originals and installed packs, with lazily drawn frames, frame
// durations, scaled images, a persona and speech lines. A value; copies share
// the drawn frames and the image memo.
class KivoArt {
public:
    using Frame = std::vector<uint8_t>;
    struct Frames {
        std::vector<std::vector<Frame>> poses; // always seven lists, DogPose order
        std::map<ExtraMotion, std::vector<Frame>> extras;
    };

    QString id;
    QString displayName;
    SpriteCharacter kind = SpriteCharacter::dog;
    int width = 34;
    int height = 20;
    bool smooth = false;
    std::optional<PersonaStyle> voice;
    QStringList cries;
    std::map<QString, QStringList> say;
    std::map<QString, double> frameSeconds;

    static inline const QString defaultID = QStringLiteral("dog-bramble");

    // Every built-in character (dog presets, cat presets, originals), made once;
    // nothing is painted until a character's frames are first read.
    static const std::vector<KivoArt>& builtIn();
    static std::optional<KivoArt> builtIn(const std::optional<QString>& id);
    // A pack's character.
    static KivoArt fromPack(const PackArt& pack);
    static std::vector<KivoArt> packs(const QString& folder, const PackArt::Keys& keys = std::nullopt);
    // The frame keys one animation needs, to load packs partly.
    static QSet<QString> keys(DogPose pose, std::optional<ExtraMotion> extra = std::nullopt);

    KivoArt(QString id, QString displayName, SpriteCharacter kind, int width, int height, bool smooth,
            std::function<Frames()> make);

    // The drawn frames; drawn once on first read, empty extras dropped.
    const std::vector<std::vector<Frame>>& poses() const;
    const std::map<ExtraMotion, std::vector<Frame>>& extras() const;

    // The extra's frames when the character has them, else the pose's; a pose
    // without frames plays the walk frames.
    std::vector<Frame> frames(DogPose pose, std::optional<ExtraMotion> extra = std::nullopt) const;
    double seconds(DogPose pose, std::optional<ExtraMotion> extra, double cpu) const;

    // One frame scaled to 34·s x 20·s pixels (s at least 1); nothing when it cannot be drawn.
    std::optional<QImage> image(const Frame& frame, double scale) const;
    std::vector<QImage> images(DogPose pose, std::optional<ExtraMotion> extra, double scale) const;
    // The same through a small memo shared by copies (at most four lists).
    std::vector<QImage> cachedImages(DogPose pose, std::optional<ExtraMotion> extra, double scale) const;

    Persona persona(PersonaStyle chosen) const;
    // Lines of an extra's take: "hungry" for take 0, "hungry.2" for take 1, ...
    QStringList lines(ExtraMotion extra, int variant) const;

private:
    struct Drawn;
    struct Memo;
    std::shared_ptr<Drawn> art_;
    std::shared_ptr<Memo> memo_;
    const Frames& drawn() const;
};

} // namespace kivo
