#pragma once
#include "KivoCore/FrameArt.h"
#include "KivoCore/Json.h"
#include "KivoCore/Persona.h"
#include "KivoCore/PhotoLook.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace kivo {

// The (up to) three pictures of a photo-made character, by pose group.
class CustomSlot {
public:
    enum Value { rest, normal, busy };

    constexpr CustomSlot(Value v = normal) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<CustomSlot, 3> allCases() { return {rest, normal, busy}; }
    // Exact match of "rest", "normal" or "busy"; any other text gives no slot.
    static std::optional<CustomSlot> fromRaw(const QString& raw);

    QString rawValue() const;
    QString label() const;
    // The slot whose picture stands in for this one: itself, else normal, busy,
    // rest, whichever has a picture first; nothing when none has. So one
    // picture serves every pose group.
    std::optional<CustomSlot> source(const std::set<CustomSlot>& present) const;

private:
    Value v_;
};

// The photo-style sprite of a custom character. Its pictures and drawing live
// with the sprites; a character value only holds it and compares it.
class RealSpriteBase {
public:
    virtual ~RealSpriteBase() = default;
    // Same look, flags, slots and picture sizes; picture contents are not compared.
    virtual bool sameSprite(const RealSpriteBase& other) const = 0;
};

// A character the user made, from photos or as drawn art.
struct CustomCharacter {
    // Its upper-case text names the character's folder.
    QUuid id;
    // As typed; may be empty (shown as defaultName()).
    QString name;
    bool lightRim = false;
    bool flipped = false;
    // Big-head proportions for the pixel-art base.
    bool chibi = true;
    // Time of first creation, seconds since 1970 (kept across edits).
    double created = 0;
    // One list per pose in DogPose order; each frame 68 x 40 RGBA, premultiplied, rows from the top.
    std::vector<std::vector<std::vector<uint8_t>>> frames;
    // The drawn art when the character was drawn as art text.
    std::optional<FrameArt> art;
    PhotoLook look;
    // Set when the character is shown in the real-photo style.
    std::shared_ptr<const RealSpriteBase> real;
    // No voice of its own when none ("auto" is never kept).
    std::optional<PersonaStyle> voice;
    // Already cleaned: at most six, each one to eight characters.
    QStringList cries;

    static constexpr int frameWidth = 68;
    static constexpr int frameHeight = 40;

    // "나만의 캐릭터" in the app's language, fixed at first use.
    static const QString& defaultName();

    // Every field, frames byte for byte and the sprite by its own equality, so
    // any change of frames, look or voice makes a different character.
    bool operator==(const CustomCharacter& other) const;
};

// The content of a character folder's character.json.
struct CustomCharacterMeta {
    int64_t version = 1;
    // Upper-case UUID text; must equal the folder's name.
    QString id;
    QString name;
    bool lightRim = false;
    bool flipped = false;
    // Absent means on.
    std::optional<bool> chibi;
    // Seconds since 1970; written and read to the whole second.
    double created = 0;
    int64_t canvasWidth = CustomCharacter::frameWidth;
    int64_t canvasHeight = CustomCharacter::frameHeight;
    // Frames of each pose, in DogPose order.
    std::vector<int64_t> frameCounts;
    // Slots with a stored picture, in slot order ("slots" is a Qt keyword).
    std::vector<CustomSlot> slots_;
    // "frames" for drawn art; any other text counts as absent.
    std::optional<QString> kind;
    // Absent means pixel, medium, thin.
    std::optional<PhotoLook> look;
    // Slots whose picture an AI tool drew.
    std::optional<std::vector<CustomSlot>> aiSlots;
    // Raw name of the voice; "auto" or an unknown name mean no voice.
    std::optional<QString> persona;
    std::optional<QStringList> cries;

    static constexpr int64_t currentVersion = 1;

    // Keys are the field names; absent optionals are left out.
    Json::Value toJson() const;
    // The file form: pretty, keys of every object sorted, "\/" escapes.
    QByteArray json() const;
    // Strict: a missing required key, a value of the wrong JSON type, an
    // unknown slot name or look value, or a date not in the
    // "2024-05-01T10:15:30Z" form makes the whole file unreadable. Unknown
    // keys are ignored; a null optional member counts as absent.
    static std::optional<CustomCharacterMeta> fromJson(const Json::Value& value);
    static std::optional<CustomCharacterMeta> fromJsonText(std::string_view text);

    // The internet date-time form in UTC with whole seconds and a trailing "Z"
    // (fractions are dropped, not rounded).
    static QString isoDate(double seconds);
    // Reads that form, or one with a "+HH:MM"/"-HH:MM" offset; nothing otherwise.
    static std::optional<double> parseIsoDate(const QString& text);

    bool operator==(const CustomCharacterMeta&) const = default;
};

} // namespace kivo
