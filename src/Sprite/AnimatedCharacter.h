#pragma once
#include "KivoCore/DogPose.h"
#include "KivoCore/ExtraMotion.h"
#include "KivoCore/Persona.h"
#include "Sprite/Picture.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kivo {

// A ready-made character found by id in a catalogue: the built-in cats and
// originals, installed packs and placeholders. Shared by reference; every
// operation is const, so one character can serve several sprite caches.
//
// Only identity, frames and size are required; the rest answers as a character
// without such data does.
class AnimatedCharacter {
public:
    virtual ~AnimatedCharacter() = default;

    // Stable id stored in the settings and sent to friends.
    virtual QString id() const = 0;
    virtual QString displayName() const = 0;
    // Frames of a pose in play order.
    virtual std::vector<Picture> frames(DogPose pose) const = 0;
    // Frames of an extra motion; nothing when the character has none.
    virtual std::optional<std::vector<Picture>> framesForExtra(ExtraMotion motion) const = 0;
    // Size of one frame in points at pixel size 1.
    virtual QSizeF imageSize() const = 0;

    // Title of the special motion.
    virtual std::optional<QString> specialTitle() const { return std::nullopt; }
    // One line for the character picker.
    virtual std::optional<QString> previewBlurb() const { return std::nullopt; }
    // Seconds per frame, keyed by a pose's case name or a motion's raw value.
    virtual std::map<QString, double> frameSeconds() const { return {}; }
    // True when the art is smooth illustration rather than pixel art.
    virtual bool smooth() const { return false; }
    // Image pixels per art pixel (1 for 34 x 20 art).
    virtual int artDensity() const { return 1; }
    virtual std::optional<PersonaStyle> voice() const { return std::nullopt; }
    virtual QStringList cries() const { return {}; }
    // Every take of an extra motion; the first is the motion's own frames.
    // By default that one take when the character has such frames, else none.
    virtual std::vector<std::vector<Picture>> extraVariants(ExtraMotion motion) const;
    // Speech lines of one take of an extra motion.
    virtual QStringList lines(ExtraMotion motion, int variant) const { return {}; }

protected:
    // The pose's entry of a list kept per pose; no frames past its end.
    static std::vector<Picture> poseFrames(const std::vector<std::vector<Picture>>& poses, DogPose pose);
    // The motion's entry; nothing when it has none.
    static std::optional<std::vector<Picture>> extraFrames(const std::map<ExtraMotion, std::vector<Picture>>& extras,
                                                           ExtraMotion motion);
};

// Characters are shared, never copied: catalogues, caches and views hold the
// same object.
using AnimatedCharacterPtr = std::shared_ptr<const AnimatedCharacter>;

} // namespace kivo
