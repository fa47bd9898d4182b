#pragma once
#include "KivoCore/Outfit.h"
#include "KivoCore/PixelColor.h"
#include "Sprite/Picture.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kivo {

class AppSettings;
struct SpriteLook;

// Small pixel-art accessories any character can wear: hats, glasses, neck
// pieces and shirt tints. No character carries placement data: where an item
// goes is found in every frame from its opaque pixels, then steadied across
// one animation so items do not jitter.
namespace Wardrobe {

class Slot {
public:
    enum Value { head, eyes, neck, shirt };

    constexpr Slot(Value v = head) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static constexpr std::array<Slot, 4> allCases() { return {head, eyes, neck, shirt}; }
    // Exact match of a raw value; any other text gives no slot.
    static std::optional<Slot> fromRaw(const QString& raw);
    QString rawValue() const;

private:
    Value v_;
};

struct Item {
    QString id;
    Slot slot;
    // Display name, already in the app's language.
    QString name;
    // Rows of ink letters, top row first; "." and letters without ink are clear.
    // Empty for shirts.
    QStringList art;
    // The art row laid on the slot's reference line.
    int pin = 0;
    // The shirt colour "#RRGGBB"; none for the other slots.
    std::optional<QString> hex;
    // A season prize, offered only when owned or worn.
    bool season = false;

    bool operator==(const Item&) const = default;
};

// Where a frame's head is.
struct Anchor {
    int x = 0;      // centre column of the head
    int top = 0;    // first row holding an opaque pixel
    int width = 0;  // width of the head
    int height = 0; // from the first to the last opaque row

    struct Rows {
        int first = 0;
        int count = 0;
        bool operator==(const Rows&) const = default;
    };
    // The rows a shirt tints.
    Rows band() const;

    bool operator==(const Anchor&) const = default;
};

using Frame = std::vector<uint8_t>;
using Frames = std::vector<Frame>;

// Ink letter -> colour of the items' art (14 entries).
const std::map<QChar, PixelColor>& ink();

// The 28 items in catalogue order.
const std::vector<Item>& items();
std::vector<Item> items(Slot slot);
// The first item with this id; nothing without an id or for an unknown one.
std::optional<Item> item(const std::optional<QString>& id);

// An outfit that sets none of head, eyes, neck or shirt counts as none:
// nudges alone dress nothing.
std::optional<Outfit> worn(const std::optional<Outfit>& outfit);

// The key the look's outfit is stored under: a catalogue id without a trailing
// "-hd", "custom:" + the custom character's upper-case UUID, else "dog".
QString key(const SpriteLook& look);

// The worn outfit stored for a character id (a trailing "-hd" dropped).
std::optional<Outfit> outfit(const QString& id, const AppSettings& settings);

// The head of a w x h RGBA frame; nothing for a clear frame or one with fewer
// bytes than its size needs.
std::optional<Anchor> anchor(const Frame& frame, int w, int h);

// Every anchor made present and kept within `slack` of the first present one,
// all with its width and height; unchanged when none is present.
std::vector<std::optional<Anchor>> steady(const std::vector<std::optional<Anchor>>& anchors, int slack);

// A clear w x h layer holding only the outfit, placed on the anchor. Art pixels
// become blocks of at most unit x unit pixels.
Frame overlay(const Frame& frame, int w, int h, const Outfit& outfit, const Anchor& anchor, int unit);

// The layer laid over the base, pixel by pixel where both have one.
Frame composite(const Frame& base, const Frame& layer);

// Raw frames dressed, one group per animation. Frames of 68 x 40 or 34 x 20
// are dressed; a frame of any other byte count is left as it is.
std::vector<Frames> dress(const std::vector<Frames>& groups, const std::optional<Outfit>& outfit);

// The pictures of one animation dressed; `gridWidth` x `gridHeight` is the art
// grid they were drawn on. Each dressed picture draws the original and the
// outfit over it when shown, so a dark-appearance variant keeps switching.
std::vector<Picture> dress(const std::vector<Picture>& images, const std::optional<Outfit>& outfit, int gridWidth,
                           int gridHeight, bool smooth);

} // namespace Wardrobe

} // namespace kivo
