#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kivo {

struct DogPalette;

// Which body part covers a cell. Far parts lie behind the body; fx marks effects beside the dog.
class ArtPart {
public:
    enum Value : uint8_t { none, outline, farLeg, farEar, body, tail, nearLeg, head, ear, fx };
    constexpr ArtPart(Value v = none) : v_(v) {}
    constexpr operator Value() const { return v_; }
    static constexpr std::optional<ArtPart> fromRaw(int raw)
    {
        if (raw < 0 || raw > int(fx))
            return std::nullopt;
        return ArtPart(Value(raw));
    }
    constexpr uint8_t rawValue() const { return v_; }

private:
    Value v_;
};

// The coat zone of a cell: selects shading and, through the coat pattern, the colour.
class ArtZone {
public:
    enum Value : uint8_t { coat, back, belly, chest, chin, muzzle, face, paw, ear, tail, spot };
    constexpr ArtZone(Value v = coat) : v_(v) {}
    constexpr operator Value() const { return v_; }
    static constexpr std::optional<ArtZone> fromRaw(int raw)
    {
        if (raw < 0 || raw > int(spot))
            return std::nullopt;
        return ArtZone(Value(raw));
    }
    constexpr uint8_t rawValue() const { return v_; }

private:
    Value v_;
};

// A detail drawn on a cell; anything but none overrides the zone's colour.
class ArtInk {
public:
    enum Value : uint8_t { none, line, eye, glint, lid, nose, tongue, tongueDark, sweat, sweatDark, zz };
    constexpr ArtInk(Value v = none) : v_(v) {}
    constexpr operator Value() const { return v_; }
    static constexpr std::optional<ArtInk> fromRaw(int raw)
    {
        if (raw < 0 || raw > int(zz))
            return std::nullopt;
        return ArtInk(Value(raw));
    }
    constexpr uint8_t rawValue() const { return v_; }

private:
    Value v_;
};

struct ArtCell {
    ArtPart part = ArtPart::none;
    ArtZone zone = ArtZone::coat;
    ArtInk ink = ArtInk::none;

    // Solid cells are the dog itself; outline and effects are not.
    constexpr bool isSolid() const { return part != ArtPart::none && part != ArtPart::outline && part != ArtPart::fx; }
    bool operator==(const ArtCell&) const = default;
};

struct ArtPoint {
    int x = 0, y = 0;
    bool operator==(const ArtPoint&) const = default;
};

struct ArtBounds {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool operator==(const ArtBounds&) const = default;
};

// The semantic canvas the dog is painted into before any colour exists.
// Art coordinates: x to the right, y downwards, (0, 0) top-left.
struct ArtGrid {
    int width = 0;
    int height = 0;
    std::vector<ArtCell> cells; // row-major: (x, y) is cells[x + y * width]

    ArtGrid() = default;
    // A grid of empty cells; a negative size gives an empty grid.
    ArtGrid(int width, int height);

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Reading outside the grid gives the empty cell; writing outside does nothing.
    ArtCell at(int x, int y) const { return contains(x, y) ? cells[size_t(x + y * width)] : ArtCell{}; }
    void set(int x, int y, const ArtCell& cell)
    {
        if (contains(x, y))
            cells[size_t(x + y * width)] = cell;
    }
    void put(int x, int y, ArtPart part, ArtZone zone, ArtInk ink) { set(x, y, ArtCell{part, zone, ink}); }
    bool isSolid(int x, int y) const { return contains(x, y) && at(x, y).isSolid(); }

    // A one-cell outline around every solid cell; effects and outline cells get none.
    void drawOutline();
    // Lying dog: body cells touching the near legs get a line.
    void drawHaunchLine();
    // Teddy's near ear puff: a line between the puff and the body, leg or tail beside it.
    void drawEarLine();

    // Extent of every cell that is neither empty nor an effect; nothing when there is none.
    std::optional<ArtBounds> bounds() const;

    // An RGBA frame of outWidth x height pixels: output column j shows grid column x0 + j.
    std::vector<uint8_t> rgba(const DogPalette& palette, int x0, int outWidth) const;

    bool operator==(const ArtGrid&) const = default;
};

// An ASCII picture placed by its anchor; "." is transparent, rows may differ in length.
struct Stamp {
    std::vector<std::string> rows;
    ArtPoint anchor;

    Stamp() = default;
    Stamp(ArtPoint anchor, std::vector<std::string> rows) : rows(std::move(rows)), anchor(anchor) {}

    // The top-left corner when the anchor lands on the target.
    ArtPoint origin(ArtPoint target) const { return {target.x - anchor.x, target.y - anchor.y}; }
    // Calls f(x, y, character) for every drawn character placed with its anchor on target.
    template <class F> void forEachCell(ArtPoint target, F&& f) const
    {
        const ArtPoint o = origin(target);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c] != '.')
                    f(o.x + int(c), o.y + int(r), rows[r][c]);
    }

    bool operator==(const Stamp&) const = default;
};

} // namespace kivo
