#pragma once
#include "KivoCore/CatGrid.h"
#include "KivoCore/CatProfile.h"
#include "KivoCore/CatRig.h"

#include <utility>
#include <vector>

namespace kivo {

// Paints one frame of the procedural cat into a cell canvas: parts, coat tones
// and inks, no colours. Made once per profile and used for every frame.
class CatPainter {
public:
    // Where a cell lies on the cat; the coat pattern picks its tone from this.
    enum class Zone { coat, back, belly, chest, muzzle, chin, face, forehead, paw, leg, tail, tailTip, ear };

    struct Inset {
        int rump = 0;  // columns the body row starts after the origin
        int chest = 0; // columns it ends before the front
        bool operator==(const Inset&) const = default;
    };

    static constexpr int ground = 18; // the row the feet stand on

    CatProfile p;
    int len = 0;    // body length in columns
    int legLen = 0; // rows from the hips to the ground
    std::vector<Inset> rows;

    explicit CatPainter(const CatProfile& profile);

    int bodyH() const { return int(rows.size()); }

    // Paints one complete frame into an empty grid with the cat's rear at originX.
    void paint(const CatRig& rig, CatGrid& grid, int originX) const;
    // The coat tone of a cell at (dx, dy) inside the part being drawn.
    CatTone tone(Zone zone, int dx, int dy) const;

private:
    using Point = std::pair<int, int>;

    Point paintStanding(const CatRig& rig, CatGrid& grid, int originX) const;
    Point paintLying(const CatRig& rig, CatGrid& grid, int originX) const;
    void leg(CatGrid& grid, int hx, int hy, const LegPose& pose, CatPart part) const;
    void tail(CatGrid& grid, CatRig::Tail pose, int rx, int ry) const;
    void torso(CatGrid& grid, int x0, int top) const;
    void bowl(CatGrid& grid, CatRig::Bowl kind, int x) const;
    void sweat(CatGrid& grid, Point h, int phase) const;
    void sleepZ(CatGrid& grid, Point h, int phase) const;
    void drawHead(CatGrid& grid, Point origin, const CatRig& rig) const;
};

} // namespace kivo
