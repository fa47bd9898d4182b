#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kivo {

class CatPalette;

// Which body part covers a cell of the cat canvas.
class CatPart {
public:
    enum Value : uint8_t { none, outline, farLeg, farEar, tail, body, nearLeg, head, ear, prop, fx };

    constexpr CatPart(Value v = none) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static std::optional<CatPart> fromRaw(int raw);
    constexpr int rawValue() const { return int(v_); }
    // farLeg through prop; the outline and effects sit outside the cat.
    constexpr bool isSolid() const { return v_ >= farLeg && v_ <= prop; }

private:
    Value v_;
};

// Which of the profile's three coat colours a cell takes.
class CatTone {
public:
    enum Value : uint8_t { base, sec, acc };

    constexpr CatTone(Value v = base) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static std::optional<CatTone> fromRaw(int raw);
    constexpr int rawValue() const { return int(v_); }

private:
    Value v_;
};

// A detail colour drawn over the cell's coat colour.
class CatInk {
public:
    enum Value : uint8_t {
        none, line, pupil, iris, glint, nose, pink, tongue, tongueDark, sweat, sweatDark,
        zz, mark, bowl, bowlDark, bowlLight, food, foodDark, ruff, silver
    };

    constexpr CatInk(Value v = none) : v_(v) {}
    constexpr operator Value() const { return v_; }

    static std::optional<CatInk> fromRaw(int raw);
    constexpr int rawValue() const { return int(v_); }

private:
    Value v_;
};

struct CatCell {
    CatPart part = CatPart::none;
    CatTone tone = CatTone::base;
    CatInk ink = CatInk::none;

    bool operator==(const CatCell& o) const
    {
        return part == o.part && tone == o.tone && ink == o.ink;
    }
};

// The cat's cell canvas, row-major with row 0 at the top. Everything written
// outside it is dropped, so painting steps never check their own edges.
struct CatGrid {
    struct Bounds {
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        bool operator==(const Bounds&) const = default;
    };

    int width = 0;
    int height = 0;
    std::vector<CatCell> cells;

    CatGrid() = default;
    CatGrid(int width, int height);

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Outside the grid reads as the empty cell.
    CatCell at(int x, int y) const { return contains(x, y) ? cells[size_t(y) * width + x] : CatCell{}; }
    // Outside the grid does nothing.
    void set(int x, int y, CatCell cell)
    {
        if (contains(x, y))
            cells[size_t(y) * width + x] = cell;
    }
    void put(int x, int y, CatPart part, CatTone tone, CatInk ink) { set(x, y, CatCell{part, tone, ink}); }
    bool isSolid(int x, int y) const { return contains(x, y) && at(x, y).part.isSolid(); }

    // One cell of outline around every solid cell, sides only; effects touching the cat become outline.
    void drawOutline();
    // Cells that are neither empty nor effects; nothing when there are none.
    std::optional<Bounds> bounds() const;
    // outWidth x height RGBA pixels showing grid columns x0 ... x0 + outWidth - 1.
    std::vector<uint8_t> rgba(const CatPalette& palette, int x0, int outWidth) const;

    bool operator==(const CatGrid&) const = default;
};

} // namespace kivo
